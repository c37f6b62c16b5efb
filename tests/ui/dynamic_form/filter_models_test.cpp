// Described filter fields: the runtime field of each wire model, options
// from raw items, and the bounds and skips that keep outside JSON harmless.

#include "core/forms/dynamic_filter_models.h"
#include "core/networking/remote_options_fetcher.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Runs raw JSON through the filter-field pipeline and checks what each stage yields. A single
// description goes from parsing to the wire model to the runtime field through one helper, while
// lists go through decodeFilterFields, which drops unusable entries before toField sees them.
// Remote options take a separate path: an address is reduced to a route, and a payload becomes a
// page of options. The tests share no state, and the table tests print the failing row's input.
DynamicFilterField fieldOf(const char* json) { return toField(DynamicFilterFieldModel::fromJson(Json::parse(json))); }

TEST(FilterModelsTest, TheInputKindAndRemoteOfEachDescription)
{
    // `remote` tells whether the field ends up with a source to fetch from, which is not the same
    // as has_api being true.
    struct Case {
        const char* json;
        DynamicFilterInput input;
        bool remote;
    };
    // The declared type alone does not decide the control. A select with neither options nor an
    // API falls back to text, and a description with no type becomes a select once has_options or
    // has_api is set. A remote needs both has_api and an api object, so either one alone leaves it
    // empty. date_range and input_field keep their own control whatever else is present.
    const Case cases[] = {
        {R"({"meta":{"req_key":"a","input_type":"select"}})", DynamicFilterInput::text, false},
        {R"({"has_options":true,"meta":{"req_key":"a","input_type":"select"}})", DynamicFilterInput::select, false},
        {R"({"meta":{"req_key":"a","input_type":"date_range"}})", DynamicFilterInput::dateRange, false},
        {R"({"has_api":true,"api":{"full_url":"/x"},"meta":{"req_key":"a","input_type":"date_range"}})",
         DynamicFilterInput::dateRange, true},
        {R"({"has_api":true,"meta":{"req_key":"a"}})", DynamicFilterInput::select, false},
        {R"({"api":{"full_url":"/x"},"has_options":true,"meta":{"req_key":"a"}})", DynamicFilterInput::select, false},
        {R"({"has_options":true,"meta":{"req_key":"a","input_type":"input_field"}})", DynamicFilterInput::text, false},
    };
    for (const Case& c : cases) {
        const DynamicFilterField f = fieldOf(c.json);
        EXPECT_EQ(f.input, c.input) << c.json;
        EXPECT_EQ(f.remote.has_value(), c.remote) << c.json;
    }
    // The api object gives just an address, so the item path and value key checked below are
    // defaults. The inline option is kept although has_options is absent, and the null Arabic text
    // becomes an empty string rather than dropping its pair.
    const DynamicFilterField plain = fieldOf(
        R"({"has_api":true,"api":{"full_url":"/o"},"options":[{"id":4,"name":"Four"}],"display":{"en":"Status","ar":null},"meta":{"req_key":"s"}})");
    ASSERT_TRUE(plain.remote);
    EXPECT_EQ(plain.remote->itemsPath, QStringLiteral("data"));
    EXPECT_EQ(plain.remote->valueKey, QStringLiteral("id"));
    EXPECT_FALSE(plain.remote->paginationPath);
    EXPECT_EQ(plain.options.front().value, Json(4));
    EXPECT_EQ(plain.labels, (std::vector<std::pair<QString, QString>>{{"en", "Status"}, {"ar", ""}}));
    EXPECT_EQ(toString(DynamicFilterInput::dateRange), QStringLiteral("DynamicFilterInput.dateRange"));
}

TEST(FilterModelsTest, OptionsFromRawItems)
{
    struct Case {
        const char* raw;
        Json value;
        const char* en;
        std::optional<QString> ar;
    };
    // An explicit `value` wins over the key passed in, even when it is 0, so zero must not be
    // treated as absent. The English label tries name_en, then name, then the value as text: id 7
    // alone reads "7". The Arabic label prefers name_ar to first_name.ar and stays unset when
    // neither is there.
    const Case cases[] = {
        {R"({"value":0,"id":5})", Json(0), "0", std::nullopt},
        {R"({"id":7,"name":"Riyadh"})", Json(7), "Riyadh", std::nullopt},
        {R"({"id":7,"name_en":"A","name":"B"})", Json(7), "A", std::nullopt},
        {R"({"id":7})", Json(7), "7", std::nullopt},
        {R"({"id":3,"name":"X","first_name":{"ar":"س"}})", Json(3), "X", QStringLiteral("س")},
        {R"({"id":3,"name":"X","name_ar":"ع","first_name":{"ar":"س"}})", Json(3), "X", QStringLiteral("ع")},
    };
    for (const Case& c : cases) {
        const DynamicFilterOption o = DynamicFilterOption::fromRaw(Json::parse(c.raw), QStringLiteral("id"));
        EXPECT_EQ(o.value, c.value) << c.raw;
        EXPECT_EQ(o.labelEn, QString::fromUtf8(c.en)) << c.raw;
        EXPECT_EQ(o.labelAr, c.ar) << c.raw;
    }
}

TEST(FilterModelsTest, UnusableFieldsAreSkippedWithOneLineEach)
{
    // Must exist before the decode call, since the skip lines are counted from what it captures.
    test::LogCapture log;
    // Two of the eight entries survive. The others fail for one reason each: an unknown type, no
    // key, a key with spaces and a semicolon, markup as a date format, a string where a boolean
    // belongs, and an entry that is no object.
    const Json fields = Json::parse(R"([
      {"meta":{"req_key":"ok","input_type":"select"},"has_options":true},
      {"meta":{"req_key":"colour","input_type":"slider"}},
      {"meta":{"input_type":"select"}},
      {"meta":{"req_key":"a b; drop","input_type":"text"}},
      {"meta":{"req_key":"when","input_type":"date_range","format":"<img src=file:///etc/passwd>"}},
      {"meta":{"req_key":"flag","input_type":"text","supports_multiple":"yes"}},
      "not an object",
      {"meta":{"req_key":"items[]","input_type":"text"}}
    ])");
    const auto decoded = decodeFilterFields(fields);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].meta.reqKey, QStringLiteral("ok"));
    // Square brackets are allowed in a key, so a tighter key check would lose array-style
    // parameters.
    EXPECT_EQ(decoded[1].meta.reqKey, QStringLiteral("items[]"));
    // Eight entries less the two kept: one line per skip, never a second for the same entry.
    EXPECT_EQ(log.count(QStringLiteral("[Filters] skipped")), 6);
    EXPECT_TRUE(log.contains(QStringLiteral("key: colour, type: slider")));
}

TEST(FilterModelsTest, CountsAndTextsStayWithinTheirBounds)
{
    // Each input here has to be larger than its bound. If maxFields were raised above 150, this
    // list would come back whole and the comparison would fail, so the loop must grow with it.
    Json many = Json::array();
    for (int i = 0; i < 150; ++i) {
        many.push_back({{"meta", {{"req_key", "k" + std::to_string(i)}, {"input_type", "text"}}}});
    }
    EXPECT_EQ(decodeFilterFields(many).size(), std::size_t(FilterBounds::maxFields));

    Json options = Json::array();
    for (int i = 0; i < 1500; ++i) {
        options.push_back({{"id", i}, {"name", std::string(300, 'x')}});
    }
    // Too many options or too long a name does not reject the field: it still decodes, and toField
    // cuts the list and the label to size.
    Json field = {{"has_options", true}, {"options", options}, {"meta", {{"req_key", "big"}}}};
    const auto decoded = decodeFilterFields(Json::array({field}));
    ASSERT_EQ(decoded.size(), 1u);
    const DynamicFilterField f = toField(decoded[0]);
    EXPECT_EQ(f.options.size(), FilterBounds::maxOptions);
    EXPECT_EQ(f.options.front().labelEn.size(), FilterBounds::maxTextLength);

    // A remote page has its own limit per page, separate from the one for options sent inline.
    Json page = {{"data", Json::array()}};
    for (int i = 0; i < 500; ++i) {
        page["data"].push_back({{"id", i}});
    }
    EXPECT_EQ(parseOptionsPage(page, DynamicFilterRemote{}).items.size(), FilterBounds::maxItemsPerPage);
}

TEST(FilterModelsTest, OnlyOwnAddressesAreCalledAndOnlyTheirPath)
{
    struct Case {
        const char* url;
        std::optional<OptionsRoute> route;
    };
    // A path starting with one slash is accepted and loses its query, so a description cannot add
    // parameters. A full https address on the own domain gives its path plus the first label of
    // the host, here "demo". Two leading slashes name a host rather than a path, and are refused
    // like plain http, user info, other schemes, relative paths and empty text.
    const Case cases[] = {
        {"/api/filters/options/employees", OptionsRoute{"/api/filters/options/employees", std::nullopt}},
        {"/api/x?token=steal&page=9", OptionsRoute{"/api/x", std::nullopt}},
        {"https://demo.zarvodesk.sa/api/y?page=3", OptionsRoute{"/api/y", QStringLiteral("demo")}},
        {"https://evil.example/api/y", std::nullopt},
        {"http://demo.zarvodesk.sa/api/y", std::nullopt},
        {"//evil.example/api", std::nullopt},
        {"https://user@demo.zarvodesk.sa/api", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"api/relative", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(safeOptionsRoute(QString::fromUtf8(c.url)), c.route) << c.url;
    }
}

TEST(FilterModelsTest, PagesReadItemsAndTheirPaginationFallbacks)
{
    // Just the first payload has "rows". The others show the fallback when the configured path
    // finds nothing: first "data", then a "data" list nested inside "data".
    DynamicFilterRemote remote;
    remote.itemsPath = QStringLiteral("rows");
    struct Case {
        const char* payload;
        int items;
        bool hasMore;
    };
    // Several signs of a further page are understood: a next_page_url, current_page 1 below
    // last_page 3, or has_more. A null `next` means the end. The bare 7 is dropped, leaving one
    // item of two, and a top-level array gives an empty page instead of an error.
    const Case cases[] = {
        {R"({"rows":[{"id":1}],"pagination":{"next_page_url":"https://x/2"}})", 1, true},
        {R"({"data":{"data":[{"id":1},{"id":2}],"current_page":1,"last_page":3}})", 2, true},
        {R"({"data":[{"id":1},7],"has_more":false})", 1, false},
        {R"({"data":[],"next":null})", 0, false},
        {R"([1,2,3])", 0, false},
    };
    for (const Case& c : cases) {
        const RemoteOptionsPage page = parseOptionsPage(Json::parse(c.payload), remote);
        EXPECT_EQ(page.items.size(), c.items) << c.payload;
        EXPECT_EQ(page.hasMore, c.hasMore) << c.payload;
    }
    // A name given as an object fills both labels at once, with no name_en or name_ar needed.
    const RemoteOptionsPage bilingual = parseOptionsPage(
        Json::parse(R"({"data":[{"id":1,"name":{"en":"Noura","ar":"نورة"}}]})"), DynamicFilterRemote{});
    EXPECT_EQ(bilingual.items.front().labelEn, QStringLiteral("Noura"));
    EXPECT_EQ(bilingual.items.front().labelAr, QStringLiteral("نورة"));
}

} // namespace
} // namespace zarvo
