// The scan card's wire format: the envelope, the reading rules of every
// field, the bilingual texts, the mapping to the desk's values, and the
// bounds past which a card from outside is refused whole.

#include "features/employee_scanner/data/scan_wire_models.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Throws on malformed JSON, so a typing slip in a literal ends the test instead of yielding a null
// card.
Json parse(const char* text) { return Json::parse(text); }

// Runs both steps, reading the JSON into a model and mapping that model to the entity. Exceptions
// from either step pass through, so tests that expect a refusal call fromMap directly and leave
// the mapping out of it.
ScanEntry entryOf(const Json& answer) { return ScanEntryModelMapper::fromMap(answer).toEntity(); }

TEST(ScanWire, AnEmptyObjectIsAVersionOneCardWithNothingInIt)
{
    const ScanEntry entry = entryOf(Json::object());
    // An absent version reads as 1, not 0, while an absent id stays nullopt and so can be told
    // apart from an id of 0.
    EXPECT_EQ(entry, (ScanEntry{1, QString(), std::nullopt, ScanHeader{}, {}, {}}));
}

TEST(ScanWire, TheEnvelopeIsReadOnlyWhenItHasAStatus)
{
    const Json card = parse(R"({"type":"loyalty_pass","id":7,"header":{"title":"Huda"}})");
    const ScanEntry bare = entryOf(card);
    EXPECT_EQ(entryOf(Json{{"status", "success"}, {"data", card}}), bare);
    EXPECT_EQ(bare.header.title, QStringLiteral("Huda"));
    EXPECT_EQ(bare.id, std::optional<qint64>(7));

    // An object without "status" is the card itself, even with "data".
    EXPECT_EQ(entryOf(Json{{"data", card}}).type, QString());

    // `source` is the text the error must carry for the status it found. The boolean status is
    // reported in its JSON form, "true".
    struct Case {
        const char* what;
        Json answer;
        const char* source;
    } refused[] = {
        {"a status other than success", Json{{"status", "error"}, {"data", card}}, "error"},
        {"a list under data", Json{{"status", "success"}, {"data", Json::array({card})}}, "success"},
        {"no data at all", Json{{"status", "success"}}, "success"},
        {"a status that is no text", Json{{"status", true}, {"data", card}}, "true"},
    };
    for (const Case& c : refused) {
        // A try block rather than EXPECT_THROW, because both what() and source() of the caught
        // error are compared. ADD_FAILURE records a missing throw and lets the loop go on to the
        // next case.
        try {
            (void)ScanEntryModelMapper::fromMap(c.answer);
            ADD_FAILURE() << c.what << " was read";
        } catch (const ScanFormatError& error) {
            EXPECT_STREQ(error.what(), "scan response not successful") << c.what;
            EXPECT_EQ(error.source(), QString::fromLatin1(c.source)) << c.what;
        }
    }
}

TEST(ScanWire, IntegersRoundHalfAwayFromZeroAndRefuseWhatIsNoInteger)
{
    // Ties move away from zero, so 2.5 gives 3 and -2.5 gives -3, while 1.4 drops to 1. Null
    // counts as absent and takes the default version 1. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold: it would come back as 9007199254740992.
    struct Case {
        Json version;
        qint64 read;
    } read[] = {{Json("2"), 2}, {Json(1.4), 1}, {Json(2.5), 3}, {Json(-2.5), -3}, {Json(" 3 "), 3}, {Json(nullptr), 1}, {Json("1e1"), 10},
                    // A whole text past 2^53 is read as written, not through a double.
                    {Json("9007199254740993"), 9007199254740993}};
    for (const Case& c : read) {
        EXPECT_EQ(entryOf(Json{{"version", c.version}}).version, c.read) << c.version.dump();
    }
    // Each value is tried twice, as the card's version and as an action's id, so both fields must
    // follow one integer rule. 1e30 is a number but lies far outside the qint64 range; true is not
    // taken for 1, and hexadecimal or "nan" text is not a number here.
    for (const Json& bad : {Json(1e30), Json("two"), Json(true), Json::array({1}), Json::object(), Json("0x1A"), Json("nan")}) {
        EXPECT_THROW((void)ScanEntryModelMapper::fromMap(Json{{"version", bad}}), ScanDecodeError) << bad.dump();
        EXPECT_THROW((void)ScanEntryModelMapper::fromMap(Json{{"actions", Json::array({{{"kind", "open_record"}, {"id", bad}}})}}),
                     ScanDecodeError)
            << "action id " << bad.dump();
    }
}

TEST(ScanWire, TextFieldsTakeTheTextFormOfAnyValueAndNestedShapesAreChecked)
{
    // The title is an object on purpose: a plain text field does not choose a language but takes
    // the compact JSON of the value, with no spaces added. The language lookup belongs to the
    // fields read as L10nText.
    const ScanEntry entry = entryOf(parse(R"({"type":12,"header":{"title":{"en":"x"}},
        "blocks":[{"kind":"metric","value":3.5},{"kind":"metric","value":true}]})"));
    EXPECT_EQ(entry.type, QStringLiteral("12"));
    EXPECT_EQ(entry.header.title, QStringLiteral(R"({"en":"x"})")) << "the header title is plain text";
    // std::get throws if the block was mapped to another alternative, so these two lines also
    // check that "metric" was recognised.
    EXPECT_EQ(std::get<ScanMetricBlock>(entry.blocks.at(0)).value, QStringLiteral("3.5"));
    EXPECT_EQ(std::get<ScanMetricBlock>(entry.blocks.at(1)).value, QStringLiteral("true"));

    // Each card has a single container of the wrong shape: text or an object where a list belongs,
    // a bare value where an object belongs. Unlike plain text fields, containers are not
    // converted, and one bad element refuses the whole card.
    for (const char* bad : {R"({"header":"title"})", R"({"blocks":{"kind":"metric"}})", R"({"blocks":["metric"]})",
                            R"({"actions":[1]})", R"({"blocks":[{"kind":"fields","fields":{}}]})",
                            R"({"header":{"badge":"VIP"}})"}) {
        EXPECT_THROW((void)ScanEntryModelMapper::fromMap(parse(bad)), ScanDecodeError) << bad;
    }
}

TEST(ScanWire, LocalisedTextsResolveByLanguage)
{
    // The fallback runs one way. Arabic falls back to English when "ar" is missing or empty, but a
    // text with only "ar" resolves to an empty string in English. A value that is no object serves
    // both languages.
    struct Case {
        Json raw;
        const char* english;
        const char* arabic;
    } cases[] = {
        {parse(R"({"en":"Gold","ar":"ذهبي"})"), "Gold", "ذهبي"},
        {parse(R"({"en":"Gold"})"), "Gold", "Gold"},
        {parse(R"({"en":"Gold","ar":""})"), "Gold", "Gold"},
        {Json("Plain"), "Plain", "Plain"},
        {parse(R"({"ar":"ذهبي"})"), "", "ذهبي"},
        {Json(nullptr), "", ""},
        {Json(42), "42", "42"},
    };
    for (const Case& c : cases) {
        // The function takes a pointer, and here it is never a null one: the Json(nullptr) case
        // passes the address of a JSON null.
        const L10nText text = l10nTextFromRaw(&c.raw);
        EXPECT_EQ(text.resolve(false), QString::fromUtf8(c.english)) << c.raw.dump();
        EXPECT_EQ(text.resolve(true), QString::fromUtf8(c.arabic)) << c.raw.dump();
    }
}

TEST(ScanWire, BadgesWithoutALabelInEitherLanguageAreDropped)
{
    // The badge has a colour but two empty labels, and the colour alone does not keep it. The
    // status has only an Arabic label, which is enough.
    const ScanEntry entry = entryOf(parse(R"({"header":{
        "badge":{"label":{"en":"","ar":""},"color":"#1E88E5"},
        "status":{"label":{"en":"","ar":"نشطة"}}}})"));
    EXPECT_FALSE(entry.header.badge.has_value());
    ASSERT_TRUE(entry.header.status.has_value());
    EXPECT_EQ(entry.header.status->label.resolve(true), QStringLiteral("نشطة"));
    EXPECT_FALSE(entryOf(parse(R"({"header":{"badge":{"color":"#fff"}}})")).header.badge.has_value());
}

TEST(ScanWire, KindsIntentsAndStylesAreComparedExactly)
{
    // Unrecognised names keep their place in the lists, so the indexes below match the positions
    // in this JSON. "Metric" at block 0 becomes an unknown block, and "fax" and "CALL" become
    // intents of kind none instead of vanishing.
    const ScanEntry entry = entryOf(parse(R"({"blocks":[
        {"kind":"Metric","value":"1"},
        {"kind":"fields","fields":[{"label":"Name"}],"intents":[
            {"intent":"map","value":"Riyadh"},{"intent":"view_map"},{"intent":"fax","value":"1"},
            {"intent":"call","value":"+966"},{"intent":"email","value":"a@b.test"},{"intent":"CALL","value":"1"}]}],
      "actions":[{"kind":"open_record","style":"PRIMARY","id":"4.5"},{"kind":"open_record","style":"primary"},
                 {"kind":"share","web_url":"https://x.test"}]})"));
    EXPECT_TRUE(std::holds_alternative<ScanUnknownBlock>(entry.blocks.at(0)));
    const auto& fields = std::get<ScanFieldsBlock>(entry.blocks.at(1));
    EXPECT_EQ(fields.fields.at(0).value, L10nText{}) << "a row without a value has an empty one";
    // "map" and "view_map" are two spellings of one intent, hence viewMap twice.
    const std::vector<ScanIntent> intents{ScanIntent::viewMap, ScanIntent::viewMap, ScanIntent::none,
                                          ScanIntent::call,    ScanIntent::email,   ScanIntent::none};
    // A fatal check, because the loop below indexes fields.intents by the expected size.
    ASSERT_EQ(fields.intents.size(), intents.size());
    for (std::size_t i = 0; i < intents.size(); ++i) {
        EXPECT_EQ(fields.intents[i].intent, intents[i]) << i;
    }
    EXPECT_EQ(fields.intents[1].value, QString()) << "an intent without a value";

    const auto& shouted = std::get<ScanOpenRecordAction>(entry.actions.at(0));
    // "PRIMARY" is not "primary", so the style falls to secondary and the action itself is kept.
    // Its id "4.5" is rounded to 5, and its absent target reads as empty text.
    EXPECT_EQ(shouted.style, ScanActionStyle::secondary);
    EXPECT_EQ(shouted.target, QString());
    EXPECT_EQ(shouted.id, std::optional<qint64>(5));
    EXPECT_EQ(std::get<ScanOpenRecordAction>(entry.actions.at(1)).style, ScanActionStyle::primary);
    EXPECT_EQ(std::get<ScanUnknownAction>(entry.actions.at(2)).webUrl, std::optional<QString>(QStringLiteral("https://x.test")));
}

TEST(ScanWire, ACardPastItsBoundsIsRefusedWhole)
{
    const auto blocks = [](int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back({{"kind", "metric"}, {"value", std::to_string(i)}});
        }
        return Json{{"blocks", list}};
    };
    // `key` picks the list under test. The same rows serve for "intents" although they name no
    // intent, since a contact line without one is still accepted and only the count decides.
    const auto rows = [](const char* key, int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back({{"label", "x"}, {"value", "y"}});
        }
        return Json{{"blocks", Json::array({{{"kind", "fields"}, {key, list}}})}};
    };
    const auto actions = [](int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back({{"kind", "open_record"}, {"id", i}});
        }
        return Json{{"actions", list}};
    };
    // Wraps the text `depth` times: a depth of 2 gives {"en":{"en":"deep"}}. The title accepts an
    // object in text form, so within the bound the nesting itself causes no refusal.
    const auto nested = [](int depth) {
        Json value = "deep";
        for (int i = 0; i < depth; ++i) {
            value = Json{{"en", value}};
        }
        return Json{{"header", {{"title", value}}}};
    };
    struct Case {
        const char* what;
        Json within;
        Json past;
    } cases[] = {
        {"blocks", blocks(kMaxScanBlocks), blocks(kMaxScanBlocks + 1)},
        {"rows", rows("fields", kMaxScanBlockLines), rows("fields", kMaxScanBlockLines + 1)},
        {"contact lines", rows("intents", kMaxScanBlockLines), rows("intents", kMaxScanBlockLines + 1)},
        {"actions", actions(kMaxScanActions), actions(kMaxScanActions + 1)},
        // The card's own object and its header take two levels.
        {"depth", nested(kMaxScanCardDepth - 2), nested(kMaxScanCardDepth - 1)},
    };
    // The two cards of a case differ by one entry or one level, which pins the limit from both
    // sides: exactly the maximum is read, one more is refused rather than cut down.
    for (const Case& c : cases) {
        EXPECT_NO_THROW((void)ScanEntryModelMapper::fromMap(c.within)) << c.what;
        EXPECT_THROW((void)ScanEntryModelMapper::fromMap(c.past), ScanDecodeError) << c.what;
    }
}

TEST(ScanWire, TextsFromTheCardLoseControlsAndOverridesAndAreBounded)
{
    // U+202E reverses the display order of what follows it, U+2066 and U+2069 open and close a
    // directional isolate, and U+0007 is a control character. Only these are removed; the letters
    // around them keep their stored order.
    const Json hostile{{"header", {{"title", "<img src=file:///x>\u202Egnp.exe\u0007"}}},
                       {"blocks", Json::array({{{"kind", "metric"}, {"value", std::string(5000, 'x')}, {"title", {{"en", "a\u2066b\u2069"}}}}})},
                       {"actions", Json::array({{{"kind", "share"}, {"web_url", "https://x.test/" + std::string(3000, 'a')}}})}};
    const ScanEntry entry = entryOf(hostile);
    EXPECT_EQ(entry.header.title, QStringLiteral("<img src=file:///x>gnp.exe")) << "markup is kept as typed, to be shown as text";
    const auto& metric = std::get<ScanMetricBlock>(entry.blocks.at(0));
    EXPECT_EQ(metric.value.size(), kMaxScanTextLength);
    EXPECT_EQ(metric.title->en, QStringLiteral("ab"));
    EXPECT_EQ(webUrlOf(entry.actions.at(0))->size(), 3015) << "a link is never cut";

    // A surrogate pair is never split at the bound.
    const QString emoji = QString(kMaxScanTextLength - 1, u'a') + QString::fromUtf8("😀");
    // The emoji takes two UTF-16 units, so the input is one unit over the bound. A cut exactly at
    // the bound would leave half of the pair; the whole pair goes instead, and the result is one
    // unit short of the maximum.
    EXPECT_EQ(cleanCardText(emoji).size(), kMaxScanTextLength - 1);
}

TEST(ScanWire, ModelsWriteTheKeysTheyRead)
{
    const Json card = parse(R"({"version":1,"type":"loyalty_pass","id":501,
        "header":{"badge":{"label":{"en":"Pass","ar":"بطاقة"},"color":"#1E88E5"},"title":"Huda"},
        "blocks":[{"kind":"fields","title":"Customer","fields":[{"label":"Name","value":"Huda"}],
                   "intents":[{"intent":"call","label":"Phone","value":"+966"}]}],
        "actions":[{"kind":"open_record","label":"Open","style":"primary","target":"customer","id":501,"web_url":"https://x.test"}]})");
    const ScanEntryModel model = ScanEntryModelMapper::fromMap(card);
    // A key written under another name than the one it is read by would be lost on the second
    // reading, and the models would differ. A new field is covered here only once the card above
    // contains it.
    EXPECT_EQ(ScanEntryModelMapper::fromMap(model.toJson()), model);
    const SignedUrlModel link = SignedUrlModelMapper::fromMap(parse(R"({"status":"success","data":{"web_url":"https://a.test/r?sig=s","expires_at":"2026-01-01T00:01:00Z"}})"));
    EXPECT_EQ(SignedUrlModelMapper::fromMap(link.toJson()), link);
    EXPECT_EQ(link.toString().contains(QStringLiteral("sig")), false) << "a signed link's text form names its host only";
    // "Huda" is both the header's title and a row's value, so the text form may show neither.
    EXPECT_FALSE(model.toString().contains(QStringLiteral("Huda")));
}

} // namespace
} // namespace zarvo
