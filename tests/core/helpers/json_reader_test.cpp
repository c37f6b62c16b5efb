// Outside JSON read the one way: too-deep documents refused, numbers that
// are no integers or no numbers never converted, patterns matched against
// the whole text.

#include "core/app_session/domain/json_fields.h"
#include "core/forms/dynamic_filter_models.h"
#include "core/helpers/json_reader.h"
#include "core/networking/base_url_resolver.h"
#include "core/sync/dtos/wire_decoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace zarvo {
namespace {

std::string nested(int depth, char open = '[', char close = ']')
{
    return std::string(size_t(depth), open) + std::string(size_t(depth), close);
}

TEST(JsonReader, DocumentsNestedBeyondTheLimitAreRefused)
{
    struct Row {
        const char* name;
        std::string text;
        bool parses;
    };
    const Row rows[] = {
        {"at the limit", nested(json_reader::kMaxDepth), true},
        {"one level beyond", nested(json_reader::kMaxDepth + 1), false},
        {"17,000 levels", nested(17000), false},
        {"200,000 levels of objects", [] {
             std::string text;
             for (int i = 0; i < 200000; ++i) {
                 text += "{\"a\":";
             }
             return text + "1" + std::string(200000, '}');
         }(),
         false},
        {"brackets inside texts do not count", "{\"a\":\"" + nested(1000) + "\\\"[[[\"}", true},
        {"malformed", "{\"a\":", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(!json_reader::parse(row.text).is_discarded(), row.parses);
    }
}

TEST(JsonReader, ADocumentIsBuiltAsTheLibrarysParserBuildsIt)
{
    const char* const texts[] = {
        R"({"id":7,"name":{"en":"Mint","ar":"نعناع"},"categories":[{"id":1},{"id":2,"tags":["a",[],{}]}],"x":null})",
        // A repeated key: its first place, its last value.
        R"({"b":1,"a":{"deep":[1]},"b":{"again":true},"c":3,"a":[2]})",
        R"([-9223372036854775808,18446744073709551615,1.5e300,-0.0,0,"\u00e9\ud83d\ude00\n"])",
        R"("just a text")",
        "  42  ",
        "{}",
        "[[],[[]],{\"\":{}}]",
        R"({"page":[{"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":{"n":[1,2,3]},"k7":7,"k8":8,"k9":9}]})",
        // Malformed: nothing is built.
        R"({"a":1,})",
        R"({"a":1} trailing)",
        R"([1,2)",
        "",
        R"({"a":tru})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Json ours = json_reader::parse(std::string_view(text));
        const Json library = Json::parse(text, nullptr, false);
        ASSERT_EQ(ours.is_discarded(), library.is_discarded());
        if (!library.is_discarded()) {
            EXPECT_EQ(ours.dump(), library.dump());
            EXPECT_EQ(ours, library);
        }
    }
}

TEST(JsonReader, ANumberIsAnIntegerOnlyWhenItIsIntegralAndFits)
{
    struct Row {
        const char* json;
        std::optional<qint64> integer;
    };
    const Row rows[] = {
        {"7", 7},
        {"-7", -7},
        {"12.0", 12},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"1e30", std::nullopt},
        {"-1e30", std::nullopt},
        {"1e300", std::nullopt},
        {"12.5", std::nullopt},
        {"\"12\"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(json_reader::integralOf(Json::parse(row.json)), row.integer);
    }
}

// Each reader that makes an integer of the wire, over the same values: the
// strict one (integralOf), the session's and the sync records' (a real or a
// numeric text rounded), the reconciler's (truncated), and the stored
// columns' cursor (written integers only). None wraps, clamps or rounds a
// value that does not fit into one that does.
TEST(JsonReader, EveryIntegerReaderRefusesWhatDoesNotFit)
{
    using Whole = std::optional<qint64>;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const Whole none;
    struct Row {
        const char* json;
        Whole integral;
        Whole rounded;   // json_fields::toInteger and wire::decodeInt
        Whole truncated; // wire::toInt
        Whole cursor;    // TextCursor::readInteger
    };
    const Row rows[] = {
        {"0", 0, 0, 0, 0},
        {"-0", 0, 0, 0, 0},
        {"-0.0", 0, 0, 0, none},
        {"9223372036854775807", max, max, max, max},
        {"9223372036854775808", none, none, none, none},
        {"-9223372036854775808", min, min, min, min},
        // Read as a real, this is -2^63 exactly, the same real as INT64_MIN.
        {"-9223372036854775809", none, none, none, none},
        {"-9223372036854776000", none, none, none, none},
        {"18446744073709551615", none, none, none, none},
        {"18446744073709551616", none, none, none, none},
        {"12.0", 12, 12, 12, none},
        {"12.5", none, 13, 12, none},
        {"-12.5", none, -13, -12, none},
        {"1e3", 1000, 1000, 1000, none},
        {"1.5E3", 1500, 1500, 1500, none},
        {"-1e3", -1000, -1000, -1000, none},
        {"9.3e18", none, none, none, none},
        {"-9.3e18", none, none, none, none},
        {"1e19", none, none, none, none},
        {"1e300", none, none, none, none},
        {"\"12\"", none, 12, 12, none},
        {"\" 12 \"", none, 12, 12, none},
        {"\"+12\"", none, 12, 12, none},
        {"\"-0\"", none, 0, 0, none},
        {"\"1e3\"", none, 1000, 1000, none},
        {"\"12.5\"", none, 13, 12, none},
        // A whole text past 2^53 is read as written, not through a double.
        {"\"9007199254740993\"", none, 9007199254740993, 9007199254740993, none},
        {"\"9223372036854775807\"", none, max, max, none},
        {"\"-9223372036854775808\"", none, min, min, none},
        {"\"9223372036854775808\"", none, none, none, none},
        {"\"-9223372036854775809\"", none, none, none, none},
        {"\"12abc\"", none, none, none, none},
        {"\"0x1A\"", none, none, none, none},
        {"\"1 2\"", none, none, none, none},
        {"\"\"", none, none, none, none},
        {"true", none, none, none, none},
        {"[1]", none, none, none, none},
    };
    const auto quiet = [](auto read) -> Whole {
        try {
            return read();
        } catch (const JsonMappingException&) {
            return std::nullopt;
        } catch (const wire::WireDecodeException&) {
            return std::nullopt;
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const Json value = json_reader::parse(std::string_view(row.json));
        ASSERT_FALSE(value.is_discarded());
        EXPECT_EQ(json_reader::integralOf(value), row.integral);
        EXPECT_EQ(json_reader::integralOf(Json::parse(row.json)), row.integral) << "as the library parses it";
        EXPECT_EQ(quiet([&] { return Whole(json_fields::toInteger(value, "v")); }), row.rounded) << "the session's";
        const Json record{{"v", value}};
        EXPECT_EQ(quiet([&] { return wire::decodeInt(record, "v"); }), row.rounded) << "the sync record's";
        EXPECT_EQ(json_reader::lenientInteger(value), row.rounded) << "the lenient reader's";
        EXPECT_EQ(wire::toInt(&value), row.truncated) << "the reconciler's";
        const QString text = QString::fromUtf8(row.json);
        json_reader::TextCursor cursor(text);
        Whole read;
        if (cursor.peek() == json_reader::TextCursor::Kind::number) {
            ASSERT_TRUE(cursor.readInteger(read));
            EXPECT_TRUE(cursor.atEnd());
        }
        EXPECT_EQ(read, row.cursor) << "the cursor's";
    }
    // The reals themselves, as the decoders hand them on.
    EXPECT_EQ(json_reader::roundedOf(-9223372036854775808.0), std::nullopt);
    EXPECT_EQ(json_reader::truncatedOf(-9223372036854775808.0), std::nullopt);
    EXPECT_EQ(json_reader::roundedOf(std::nextafter(-9223372036854775808.0, 0.0)), qint64(-9223372036854774784));
    EXPECT_EQ(json_reader::truncatedOf(std::nextafter(9223372036854775808.0, 0.0)), qint64(9223372036854774784));
}

// The lenient flag and the strict id, each one rule for every decoder that
// reads them: a flag is a boolean, a number other than 0 or the text "true";
// an id is an integer or a whole text, never a real.
TEST(JsonReader, FlagsAndIdsReadByOneRule)
{
    using Whole = std::optional<qint64>;
    const Whole none;
    struct Row {
        const char* json;
        std::optional<bool> flag;
        Whole id;
    };
    const Row rows[] = {
        {"true", true, none},           {"false", false, none},
        {"1", true, 1},                 {"0", false, 0},
        {"-0.0", false, none},          {"0.5", true, none},
        {"2.0", true, none},            {"18446744073709551615", true, none},
        {"\"true\"", true, none},       {"\"True\"", false, none},
        {"\"1\"", false, 1},            {"\" 42 \"", false, 42},
        {"\"9007199254740993\"", false, 9007199254740993},
        {"\"12.0\"", false, none},      {"\"\"", false, none},
        {"[true]", std::nullopt, none}, {"{\"v\":true}", std::nullopt, none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const Json value = Json::parse(row.json);
        EXPECT_EQ(json_reader::lenientFlag(value), row.flag);
        std::optional<bool> session;
        try {
            session = json_fields::toFlag(value, "v");
        } catch (const JsonMappingException&) {
        }
        EXPECT_EQ(session, row.flag) << "the session's";
        // The sync records read a list or an object as no "true".
        EXPECT_EQ(wire::decodeFlag(Json{{"v", value}}, "v"), row.flag.value_or(false)) << "the sync record's";
        EXPECT_EQ(json_reader::integerOrText(value), row.id);
    }
}

// A text field takes the text form of whatever present value it holds; an
// absent key, a null or a holder that is no object give none, never "null".
TEST(JsonReader, ATextFieldIsTheTextFormOfAnyPresentValue)
{
    const Json holder = Json::parse(R"({"s":" a ","n":12,"r":12.5,"b":false,"o":{"k":1},"l":[1],"z":null,"e":""})");
    const std::pair<const char*, std::optional<QString>> rows[] = {
        {"s", QStringLiteral(" a ")}, {"n", QStringLiteral("12")},      {"r", QStringLiteral("12.5")},
        {"b", QStringLiteral("false")}, {"o", QStringLiteral("{\"k\":1}")}, {"l", QStringLiteral("[1]")},
        {"e", QString()},             {"z", std::nullopt},              {"absent", std::nullopt},
    };
    for (const auto& [key, text] : rows) {
        SCOPED_TRACE(key);
        EXPECT_EQ(json_reader::textOf(holder, key), text);
    }
    EXPECT_EQ(json_reader::textOf(Json::array({holder}), "s"), std::nullopt);
    EXPECT_EQ(json_reader::textOf(Json("s"), "s"), std::nullopt);
}

// An object's repeated keys are found by sorting its keys once: the
// comparisons grow as n log n, where a search among the keys before each
// one grew as n² (0.7 s for a fuzzed answer of 20,000 keys).
TEST(JsonReader, AnObjectsKeysAreComparedNLogNTimesWhateverTheyRepeat)
{
    constexpr std::size_t n = 4096;
    struct Row {
        const char* name;
        std::vector<std::string> keys;
    };
    const auto keysOf = [](auto keyAt) {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < n; ++i) {
            keys.push_back(keyAt(i));
        }
        return keys;
    };
    const Row rows[] = {
        {"all different", keysOf([](std::size_t i) { return "k" + std::to_string(i); })},
        {"all the same", keysOf([](std::size_t) { return std::string("k"); })},
        {"two keys in turn", keysOf([](std::size_t i) { return std::string(i % 2 ? "a" : "b"); })},
        {"descending, one long common start",
         keysOf([](std::size_t i) { return std::string(64, 'x') + std::to_string(n - i); })},
        {"each twice", keysOf([](std::size_t i) { return "k" + std::to_string(i % (n / 2)); })},
    };
    const double bound = 3.0 * double(n) * std::log2(double(n));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::size_t comparisons = 0;
        std::vector<std::size_t> places;
        json_reader::memberPlaces(
            n, [&](std::size_t i) -> std::string_view { return row.keys[i]; },
            [&](std::string_view a, std::string_view b) {
                ++comparisons;
                return a.compare(b);
            },
            places);
        EXPECT_LE(double(comparisons), bound);
        // Every key keeps its first place and its last value.
        std::map<std::string, std::pair<std::size_t, std::size_t>> firstAndLast;
        for (std::size_t i = 0; i < n; ++i) {
            auto [it, fresh] = firstAndLast.try_emplace(row.keys[i], i, i);
            it->second.second = i;
        }
        std::vector<std::size_t> expected(n, json_reader::kDroppedMember);
        for (const auto& [key, at] : firstAndLast) {
            expected[at.first] = at.second;
        }
        EXPECT_EQ(places, expected);
    }
}

// A wide object, repeats and all, parses as the library's parser reads it.
TEST(JsonReader, AWideObjectIsBuiltAsTheLibrarysParserBuildsIt)
{
    std::string text = "{";
    for (int i = 0; i < 3000; ++i) {
        // Every seventh key is one written before, with another value.
        const int key = i % 7 == 6 ? i / 2 : i;
        text += (i ? ",\"k" : "\"k") + std::to_string(key) + "\":{\"v\":" + std::to_string(i) + "}";
    }
    text += "}";
    const Json ours = json_reader::parse(text);
    const Json library = Json::parse(text);
    EXPECT_EQ(ours.size(), library.size());
    EXPECT_EQ(ours.dump(), library.dump());
}

TEST(JsonReader, OnlyPlainDecimalTextsAreNumbers)
{
    struct Row {
        const char* text;
        std::optional<double> number;
    };
    const Row rows[] = {
        {"12", 12.0},     {" -3.5 ", -3.5},        {"1e3", 1000.0},         {".5", 0.5},
        {"nan", std::nullopt}, {"NaN", std::nullopt}, {"inf", std::nullopt}, {"-infinity", std::nullopt},
        {"0x1A", std::nullopt}, {"", std::nullopt},   {"1e400", std::nullopt}, {"12abc", std::nullopt},
        {"١٢", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(json_reader::numberOfText(QString::fromUtf8(row.text)), row.number);
    }
}

// Money from the wire, one rule for every decoder: riyals as a number or a
// decimal text, grouped by threes or not, rounded half away from zero as the
// decimal reads; hostile or unbounded values are no amount.
TEST(JsonReader, AnAmountIsRiyalsAsANumberOrADecimalTextWithinTheBound)
{
    struct Row {
        const char* json;
        std::optional<qint64> halalas;
    };
    const Row rows[] = {
        {"12", 1200},           {"\"12.5\"", 1250},        {"\" -3.50 \"", -350},    {"0", 0},
        {"\"0.00\"", 0},        {"-0.0", 0},               {"1.005", 101},           {"\"1.005\"", 101},
        {"\"0.004\"", 0},       {"\"-0.005\"", -1},        {"\"1,234.50\"", 123450}, {"\"1,234,567.89\"", 123456789},
        {"1e12", 100000000000000}, {"-1e12", -100000000000000},
        {"1.0000000001e12", std::nullopt}, {"1e300", std::nullopt}, {"\"1e13\"", std::nullopt},
        {"\"nan\"", std::nullopt}, {"\"inf\"", std::nullopt},  {"\"0x1A\"", std::nullopt}, {"\"\"", std::nullopt},
        {"\"  \"", std::nullopt},  {"\"12abc\"", std::nullopt}, {"\"١٢\"", std::nullopt},
        {"\"1,2\"", std::nullopt}, {"\"12,34.5\"", std::nullopt}, {"\",123\"", std::nullopt}, {"\"1,234,5\"", std::nullopt},
        {"\"1,23.5\"", std::nullopt}, {"true", std::nullopt}, {"null", std::nullopt}, {"[1]", std::nullopt},
        {"{\"amount\":1}", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const std::optional<Halalas> read = json_reader::amountOf(Json::parse(row.json));
        EXPECT_EQ(read ? std::optional<qint64>(read->count()) : std::nullopt, row.halalas);
        const Json parsed = Json::parse(row.json);
        if (parsed.is_string()) {
            const std::optional<Halalas> text = json_reader::amountOfText(QString::fromStdString(parsed.get<std::string>()));
            EXPECT_EQ(text ? std::optional<qint64>(text->count()) : std::nullopt, row.halalas);
        }
    }
}

// The session's field rules refuse the same values as bad.
TEST(JsonReader, TheSessionFieldsRefuseHostileNumbers)
{
    for (const char* hostile : {"18446744073709551615", "1e30", "\"nan\"", "\"inf\"", "\"9223372036854775808\""}) {
        SCOPED_TRACE(hostile);
        EXPECT_THROW((void)json_fields::toInteger(Json::parse(hostile), "v"), JsonMappingException);
    }
    for (const char* hostile : {"\"nan\"", "\"inf\"", "\"-inf\""}) {
        SCOPED_TRACE(hostile);
        EXPECT_THROW((void)json_fields::toDecimal(Json::parse(hostile), "v"), JsonMappingException);
    }
    EXPECT_EQ(json_fields::toInteger(Json::parse("\"12\""), "v"), 12);
}

// A trailing line break once passed patterns anchored with "$".
TEST(JsonReader, AListOfTextsReadsStraightFromItsTextAsTheFullParserWouldReadIt)
{
    struct Row {
        const char* name;
        QString text;
        std::optional<QStringList> texts; // none: not such a list, the full parser decides
    };
    const std::vector<Row> rows{
        {"texts", QStringLiteral(R"(["orders.view","orders.edit"])"),
         QStringList{QStringLiteral("orders.view"), QStringLiteral("orders.edit")}},
        {"blanks between", QStringLiteral(" [ \"a\" ,\n\"b\" ] "), QStringList{QStringLiteral("a"), QStringLiteral("b")}},
        {"the empty list", QStringLiteral("[]"), QStringList{}},
        {"escapes", QStringLiteral(R"(["a\"b\\c\/d\n", "\u0627\u0644"])"),
         QStringList{QStringLiteral("a\"b\\c/d\n"), QStringLiteral("ال")}},
        {"an escaped pair of halves", QStringLiteral(R"(["\ud83d\ude00"])"), QStringList{QStringLiteral("😀")}},
        {"Arabic as it is", QStringLiteral(R"(["إدارة"])"), QStringList{QStringLiteral("إدارة")}},
        {"a lone escaped half", QStringLiteral(R"(["\ud83d"])"), std::nullopt},
        {"a bad escape", QStringLiteral(R"(["\x41"])"), std::nullopt},
        {"a short escape", QStringLiteral(R"(["\u06"])"), std::nullopt},
        {"a raw line break", QStringLiteral("[\"a\nb\"]"), std::nullopt},
        {"a number among them", QStringLiteral(R"(["a",1])"), std::nullopt},
        {"a nested list", QStringLiteral(R"([["a"]])"), std::nullopt},
        {"an object", QStringLiteral(R"({"a":"b"})"), std::nullopt},
        {"something after", QStringLiteral(R"(["a"] x)"), std::nullopt},
        {"a trailing comma", QStringLiteral(R"(["a",])"), std::nullopt},
        {"unclosed", QStringLiteral(R"(["a")"), std::nullopt},
        // Long texts are looked at eight units at a time: what ends a plain
        // run is found wherever it falls in a block.
        {"eight and sixteen units", QStringLiteral(R"(["abcdefgh","abcdefghijklmnop"])"),
         QStringList{QStringLiteral("abcdefgh"), QStringLiteral("abcdefghijklmnop")}},
        {"an escape late in a long text", QStringLiteral(R"(["permission.view\"all"])"),
         QStringList{QStringLiteral("permission.view\"all")}},
        {"a raw pair of halves late in a long text", QStringLiteral("[\"permissions-\U0001F600-x\"]"),
         QStringList{QStringLiteral("permissions-\U0001F600-x")}},
        {"a raw control character late in a long text", QStringLiteral("[\"permissions.vi\tew\"]"), std::nullopt},
        {"a raw lone half late in a long text", QString(QStringLiteral("[\"permissions.vi") + QChar(0xD83D) + QStringLiteral("ew\"]")),
         std::nullopt},
        {"a long text left open", QStringLiteral(R"(["permissions.view)"), std::nullopt},
    };
    json_reader::KnownTexts known;
    // A list replaced: one text the same in its place, one nearly the same.
    const QStringList replaced{QStringLiteral("orders.view"), QStringLiteral("orders.edi"), QStringLiteral("a")};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(json_reader::textList(row.text), row.texts);
        EXPECT_EQ(json_reader::textList(row.text, known), row.texts) << "with the texts read before";
        EXPECT_EQ(json_reader::textList(row.text, known, replaced), row.texts) << "beside the list it replaces";
        if (row.texts) {
            // Where it reads a list, the full parser reads the same one.
            const Json parsed = json_reader::parse(row.text.toUtf8());
            ASSERT_TRUE(parsed.is_array());
            QStringList full;
            for (const Json& element : parsed) {
                full << QString::fromStdString(element.get<std::string>());
            }
            EXPECT_EQ(full, *row.texts);
        }
    }
}

TEST(WholeTextPatterns, ATrailingLineBreakIsNoMatch)
{
    EXPECT_TRUE(BaseUrlResolver::isValidTenantLabel(QStringLiteral("demo")));
    EXPECT_FALSE(BaseUrlResolver::isValidTenantLabel(QStringLiteral("demo\n")));
    EXPECT_TRUE(isSafeRequestKey(QStringLiteral("filters[status][]")));
    EXPECT_FALSE(isSafeRequestKey(QStringLiteral("status\n")));
    EXPECT_TRUE(isSafeDateFormat(QStringLiteral("yyyy-MM-dd")));
    EXPECT_FALSE(isSafeDateFormat(QStringLiteral("yyyy-MM-dd\n")));
}

// A label's language code is bounded like every text of a described filter.
TEST(WholeTextPatterns, FilterLabelKeysAreBounded)
{
    const DynamicFilterFieldModel model = DynamicFilterFieldModel::fromJson(
        Json{{"meta", {{"req_key", "status"}, {"input_type", "text"}}}, {"display", {{std::string(100000, 'k'), "Status"}}}});
    const DynamicFilterField field = toField(model);
    ASSERT_EQ(field.labels.size(), 1u);
    EXPECT_EQ(field.labels.front().first.size(), FilterBounds::maxLabelKeyLength);
}

} // namespace
} // namespace zarvo
