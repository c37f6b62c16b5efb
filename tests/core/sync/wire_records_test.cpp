// The lenient reading of the back-end's records and how each becomes a row.

#include "core/sync/dtos/catalog_dtos.h"
#include "core/sync/dtos/customer_dto.h"
#include "core/sync/dtos/order_dto.h"
#include "core/sync/dtos/pos_session_dto.h"
#include "core/sync/dtos/wire_decoding.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using wire::WireDecodeException;

// Feeds JSON text to the wire readers and record types and checks the value, the row or the
// failure that comes out. The strict readers throw WireDecodeException for a value they cannot
// use, while the lenient ones, such as toInt, give none. Records go through a prepare function or
// straight into fromMap, and their companions then hold a value, a null or nothing for each
// column. No database or server takes part.
Json parse(const char* text) { return Json::parse(text); }

struct IntCase {
    const char* json;
    std::optional<qint64> expected; // none: the decode fails
};

TEST(WireDecoding, IntegersRoundHalfAwayAndReadNumericText)
{
    // Halves go away from zero, so -2.5 gives -3 and not -2. Text follows the same rule: "12.5" is
    // read as a number and becomes 13. A boolean is refused and not taken as 1.
    const IntCase cases[] = {
        {R"({"v": 12.6})", 13}, {R"({"v": -2.5})", -3}, {R"({"v": "12"})", 12}, {R"({"v": "12.5"})", 13},
        {R"({"v": 7})", 7},     {R"({"v": "x"})", std::nullopt}, {R"({"v": true})", std::nullopt},
        // Hostile values: no wrap to -1, no cast of what does not fit.
        {R"({"v": 18446744073709551615})", std::nullopt}, {R"({"v": 1e30})", std::nullopt},
        {R"({"v": "nan"})", std::nullopt}, {R"({"v": "inf"})", std::nullopt}, {R"({"v": "0x1A"})", std::nullopt},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.json);
        // No expected value means that the decode must throw. That differs from null or a missing
        // key, which are allowed and give none, as checked after the loop.
        if (c.expected) {
            EXPECT_EQ(wire::decodeInt(parse(c.json), "v"), c.expected);
        } else {
            EXPECT_THROW((void)wire::decodeInt(parse(c.json), "v"), WireDecodeException);
        }
    }
    EXPECT_EQ(wire::decodeInt(parse(R"({"v": null})"), "v"), std::nullopt);
    EXPECT_EQ(wire::decodeInt(parse(R"({})"), "v"), std::nullopt);
    // The reconciler's converters give none for the same values.
    for (const char* hostile : {R"({"v": 18446744073709551615})", R"({"v": 1e30})", R"({"v": "nan"})", R"({"v": "inf"})",
                                R"({"v": "-infinity"})"}) {
        SCOPED_TRACE(hostile);
        const Json map = parse(hostile);
        EXPECT_EQ(wire::toInt(wire::find(map, "v")), std::nullopt);
        // The two numbers are left out here because they are usable as doubles and only fail to
        // fit an integer. The texts are refused as doubles as well.
        if (!map.at("v").is_number()) {
            EXPECT_EQ(wire::toDouble(wire::find(map, "v")), std::nullopt);
            EXPECT_THROW((void)wire::decodeReal(map, "v"), WireDecodeException);
        }
    }
}

TEST(WireDecoding, FlagsAndTexts)
{
    // Of the texts only the exact "true" counts as set: "1" and "True" are false, although the
    // number 1 is true. An unknown text gives false and does not throw.
    const std::pair<const char*, bool> flags[] = {
        {R"({"v": "true"})", true}, {R"({"v": "1"})", false}, {R"({"v": "True"})", false},
        {R"({"v": 1})", true},      {R"({"v": 0})", false},   {R"({"v": false})", false},
    };
    for (const auto& [text, expected] : flags) {
        SCOPED_TRACE(text);
        EXPECT_EQ(wire::decodeFlag(parse(text), "v"), expected);
    }
    // A number keeps the form it was sent in: 12 stays "12", while 12.0 becomes "12.0".
    const std::pair<const char*, const char*> texts[] = {
        {R"({"v": 12})", "12"}, {R"({"v": 12.5})", "12.5"}, {R"({"v": 12.0})", "12.0"}, {R"({"v": true})", "true"}};
    for (const auto& [text, expected] : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(wire::decodeText(parse(text), "v"), QString::fromUtf8(expected));
    }
}

TEST(WireDecoding, IsoDateTimes)
{
    EXPECT_EQ(wire::parseIsoDateTime(QStringLiteral("2025-03-01T10:00:00Z")),
              QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC));
    // A space may stand in place of the T, and the offset is applied: 13:00 at +03:00 is 10:00
    // UTC, with the 250 milliseconds kept.
    EXPECT_EQ(wire::parseIsoDateTime(QStringLiteral("2025-03-01 13:00:00.250+03:00")),
              QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0, 250), Qt::UTC));
    // A date without a time means midnight in local time, not in UTC, because the text names no
    // zone.
    EXPECT_EQ(wire::parseIsoDateTime(QStringLiteral("1990-05-01")), QDateTime(QDate(1990, 5, 1), QTime(0, 0)));
    EXPECT_EQ(wire::parseIsoDateTime(QStringLiteral("01/05/1990")), std::nullopt);
    // It has the right shape but there is no month 13, so the parts are checked and not rolled
    // over into the next year.
    EXPECT_EQ(wire::parseIsoDateTime(QStringLiteral("2025-13-01")), std::nullopt);
}

TEST(ItemEntries, PreparedBeforeDecoding)
{
    const PreparedItem item = prepareItemEntry(parse(R"({"id": 5, "name": {"en": "Tea"}, "is_active": 0,
        "categories": [{"id": 3}, {"id": 9}], "category_ids": [4], "image": "own.png", "image_view_url": "https://x/p.png",
        "quantity": 12})"));
    // The categories list wins over category_ids, so the 4 does not appear.
    EXPECT_EQ(item.categoryIds, (QList<qint64>{3, 9}));
    // A translated name is kept as compact JSON text, without the space that the answer had.
    EXPECT_EQ(item.companion.name.value(), QStringLiteral(R"({"en":"Tea"})"));
    // image_view_url goes before image unless it is empty, as the fallback below shows.
    EXPECT_EQ(item.companion.image.value(), QStringLiteral("https://x/p.png"));
    EXPECT_FALSE(item.companion.isActive.value());
    EXPECT_EQ(item.companion.quantity.value(), 12);
    EXPECT_EQ(item.companion.type.value(), QStringLiteral("product"));
    EXPECT_TRUE(item.companion.sku.isNull()) << "a missing key clears the column";
    // Absent is a different state from null: sku is written as null when its key is missing, while
    // minimumQuantity is not part of the write at all.
    EXPECT_TRUE(item.companion.minimumQuantity.isAbsent());

    // Each preferred source is unusable here: categories is null and the URL is empty, so
    // category_ids and image are used. Without their keys, quantity becomes 0 and the item counts
    // as active.
    const PreparedItem fallback =
        prepareItemEntry(parse(R"({"id": 6, "name": "Cup", "categories": null, "category_ids": [4], "image": "own.png",
        "image_view_url": ""})"));
    EXPECT_EQ(fallback.categoryIds, QList<qint64>{4});
    EXPECT_EQ(fallback.companion.image.value(), QStringLiteral("own.png"));
    EXPECT_EQ(fallback.companion.quantity.value(), 0);
    EXPECT_TRUE(fallback.companion.isActive.value());

    // Stricter than decodeInt, which would round 2.5 to 3: a fractional quantity fails the whole
    // entry, just as a missing id does.
    EXPECT_THROW((void)prepareItemEntry(parse(R"({"id": 7, "name": "Half", "quantity": 2.5})")), WireDecodeException);
    EXPECT_THROW((void)prepareItemEntry(parse(R"({"name": "No id"})")), WireDecodeException);
    // Hostile integers are the field's bad value, never a wrapped -1.
    for (const char* hostile : {R"({"id": 8, "name": "Big", "quantity": 18446744073709551615})",
                                R"({"id": 8, "name": "Big", "categories": [{"id": 18446744073709551615}]})"}) {
        // The second text shows that a bad id inside categories fails the whole item and is not
        // just left out of the list.
        EXPECT_THROW((void)prepareItemEntry(parse(hostile)), WireDecodeException) << hostile;
    }
    // A flag only asks whether the number is zero, so a value too large for a signed integer still
    // means true.
    EXPECT_TRUE(prepareItemEntry(parse(R"({"id": 8, "name": "On", "is_active": 18446744073709551615})"))
                    .companion.isActive.value());
}

TEST(ItemEntries, ExtraFields)
{
    // Only a list with entries or a text that is not blank is kept. The text " x " keeps its
    // spaces, because trimming only decides whether it is blank. An object or a number gives none.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"[]", std::nullopt}, {R"(["a"])", QStringLiteral(R"(["a"])")}, {R"("  ")", std::nullopt},
        {R"(" x ")", QStringLiteral(" x ")}, {R"({"k": 1})", std::nullopt}, {"3", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ItemDto::encodeExtraFields(Json::parse(text)), expected);
    }
}

TEST(CatalogRecords, CategoriesFunctionTypesAndChanges)
{
    // A category without a name gets an empty JSON object as text.
    EXPECT_EQ(CategoryDto::fromMap(parse(R"({"id": 1})")).toCompanion().name.value(), QStringLiteral("{}"));
    // A plain text is refused as a category name, although prepareItemEntry accepts "Cup" for an
    // item.
    EXPECT_THROW((void)CategoryDto::fromMap(parse(R"({"id": 1, "name": "Tea"})")), WireDecodeException);

    EXPECT_EQ(FunctionTypeOptionDto::idOf(parse(R"({"id": "12"})")), 12);
    // idOf gives none for an id it cannot read, where the record decoders would throw.
    EXPECT_EQ(FunctionTypeOptionDto::idOf(parse(R"({"id": "x"})")), std::nullopt);
    for (const char* hostile : {R"({"id": 18446744073709551615})", R"({"id": "18446744073709551615"})"}) {
        EXPECT_EQ(FunctionTypeOptionDto::idOf(parse(hostile)), std::nullopt) << hostile;
    }
    // A missing entity or an empty key gives no row, so the caller can pass over the option. A key
    // of the wrong type, as in the check after these, is an error and throws.
    EXPECT_EQ(FunctionTypeOptionDto::toCompanion(parse(R"({"id": 1, "key": "k"})")), std::nullopt);
    EXPECT_EQ(FunctionTypeOptionDto::toCompanion(parse(R"({"id": 1, "entity": "item", "key": ""})")), std::nullopt);
    EXPECT_THROW((void)FunctionTypeOptionDto::toCompanion(parse(R"({"id": 1, "entity": "item", "key": 7})")),
                 WireDecodeException);
    // Only whole numbers count, also as text: "3" gives 3, while 2.5 is not rounded but becomes 0,
    // like null and a number that does not fit.
    const std::pair<const char*, qint64> orderIndexes[] = {
        {R"("3")", 3}, {"2.5", 0}, {"null", 0}, {"18446744073709551615", 0}};
    for (const auto& [text, expected] : orderIndexes) {
        // Held in a variable because intOr takes a pointer. JSON null is passed as nullptr.
        const Json value = Json::parse(text);
        EXPECT_EQ(FunctionTypeOptionDto::intOr(value.is_null() ? nullptr : &value), expected) << text;
    }
    const std::vector<FunctionTypesCompanion> listing = FunctionTypeOptionDto::fromListing(parse(R"([
        {"entity": "location", "options": [{"id": 1, "key": "shop", "entity": "other"}, 5]},
        {"id": 9, "entity": "item", "key": "gone", "is_deleted": 1, "options": [{"id": 2, "key": "x"}]}])"));
    // One row is left of the whole listing. The bare 5 is no option and is skipped, and the group
    // marked as deleted takes its own option with it.
    ASSERT_EQ(listing.size(), 1u);
    // The option takes the entity of its group, not the "other" that it names itself.
    EXPECT_EQ(listing[0].entity.value(), QStringLiteral("location"));
    EXPECT_EQ(listing[0].key.value(), QStringLiteral("shop"));

    EXPECT_EQ(ChangeEntry::fromMap(parse(R"({"entity_type": "item", "operation": "updated", "entity_id": "12",
        "timestamp": "t"})")).entityId, 12);
    // Missing, null and not a number all fail: a change without a usable id points at nothing, so
    // there is no fallback as there is for other integers.
    for (const char* bad : {R"({"entity_type": "item", "operation": "u", "timestamp": "t"})",
                            R"({"entity_type": "item", "operation": "u", "entity_id": null, "timestamp": "t"})",
                            R"({"entity_type": "item", "operation": "u", "entity_id": "x", "timestamp": "t"})"}) {
        EXPECT_THROW((void)ChangeEntry::fromMap(parse(bad)), WireDecodeException) << bad;
    }
}

TEST(CustomerAndOrderRecords, Decoding)
{
    const CustomerDto customer = CustomerDto::fromMap(prepareCustomerEntry(parse(R"({"id": 4, "is_active": 0,
        "date_of_birth": "1990-05-01", "is_deleted": true})")));
    // The preparing step fills the gaps: without global_id the id is used as text, so 4 becomes
    // "4", and a missing name becomes an empty one.
    EXPECT_EQ(customer.globalId, QStringLiteral("4"));
    EXPECT_EQ(customer.fullName, QString());
    const CustomersCompanion row = customer.toCompanion();
    EXPECT_FALSE(row.isActive.value());
    EXPECT_EQ(row.points.value(), 0);
    EXPECT_EQ(row.dateOfBirth.value(), QDateTime(QDate(1990, 5, 1), QTime(0, 0)));
    // The same kind of gap is an error when fromMap is called without the preparing step, even
    // though id, global_id and full_name are all there.
    EXPECT_THROW((void)CustomerDto::fromMap(parse(R"({"id": 4, "global_id": "g", "full_name": "n"})")),
                 WireDecodeException);

    const OrderDto order = prepareOrderEntry(parse(R"({"id": 12.6, "status": "completed", "send_to_pos": 1,
        "total_price": "12.50", "extras": {"a": 1}, "created_at": "nonsense"})"));
    // The id is rounded like any other integer, so 12.6 becomes 13.
    EXPECT_EQ(order.id, 13);
    EXPECT_EQ(order.sendToPos, true);
    const OrdersCompanion orderRow = order.toCompanion();
    EXPECT_EQ(orderRow.totalPrice.value(), 12.5);
    EXPECT_EQ(orderRow.extras.value(), QStringLiteral(R"({"a":1})"));
    // An unreadable created_at does not fail the order but writes null. completed_at was not sent,
    // so it stays out of the write altogether.
    EXPECT_TRUE(orderRow.createdAt.isNull());
    EXPECT_TRUE(orderRow.completedAt.isAbsent());
    // As with the other flags, the text "1" is not true, while the number 1 above is.
    EXPECT_EQ(OrderDto::fromMap(parse(R"({"id": 1, "status": "s", "send_to_pos": "1"})")).sendToPos, false);
    // What still fails an order: no status, an empty text where a price belongs, and extras sent
    // as a list where an object is expected.
    for (const char* bad : {R"({"id": 1})", R"({"id": 1, "status": "s", "total_price": ""})",
                            R"({"id": 1, "status": "s", "extras": []})"}) {
        EXPECT_THROW((void)prepareOrderEntry(parse(bad)), WireDecodeException) << bad;
    }
}

struct SessionCase {
    const char* name;
    const char* answer;
    std::optional<QString> paymentConfig;
    std::optional<QString> nearpayJwt;
    std::optional<QString> environment;
};

TEST(TillSessionRecord, TerminalSettingsNestedOrFlat)
{
    // The order of preference: the nested payment object, then the flat fields, then
    // payment_config as it came. An empty nested jwt is filled from the flat one, but a nested
    // object that has its own jwt is not given a provider or an environment.
    const SessionCase cases[] = {
        {"nested without jwt takes the flat one",
         R"({"payment": {"provider": "nearpay", "jwt": "", "environment": "E"}, "nearpay_jwt": "J"})",
         QStringLiteral(R"({"provider":"nearpay","jwt":"J","environment":"E"})"), QStringLiteral("J"), QStringLiteral("E")},
        {"nested jwt wins", R"({"payment": {"jwt": "K"}, "nearpay_jwt": "J"})", QStringLiteral(R"({"jwt":"K"})"),
         QStringLiteral("K"), std::nullopt},
        {"flat only", R"({"nearpay_jwt": "J"})", QStringLiteral(R"({"provider":"nearpay","jwt":"J","environment":""})"),
         QStringLiteral("J"), std::nullopt},
        {"nothing", R"({"payment_config": "kept"})", QStringLiteral("kept"), std::nullopt, std::nullopt},
        {"payment as text is dropped", R"({"payment": "x", "environment": "E"})",
         QStringLiteral(R"({"provider":"nearpay","jwt":"","environment":"E"})"), std::nullopt, QStringLiteral("E")},
    };
    for (const SessionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Json answer = parse(c.answer);
        // Every session needs these three fields. They are added here so that the cases show only
        // what differs.
        answer["id"] = 1;
        answer["opened_at"] = "2025-03-01T10:00:00Z";
        answer["status"] = "open";
        const PosSessionDto dto = PosSessionDto::fromBackendJson(answer);
        EXPECT_EQ(dto.paymentConfig, c.paymentConfig);
        EXPECT_EQ(dto.nearpayJwt, c.nearpayJwt);
        // With only a flat jwt the environment is "" inside the configuration text but none in the
        // record itself.
        EXPECT_EQ(dto.environment, c.environment);
    }
    const PosSessionDto withToken = PosSessionDto::fromBackendJson(parse(R"({"id": 2, "opened_at": "2025-03-01",
        "status": "open", "token": "T", "location": {"id": 3}, "opening_cash_amount": 150.5})"));
    EXPECT_EQ(withToken.personalAccessToken, QStringLiteral("T"));
    EXPECT_EQ(withToken.locationInfo, QStringLiteral(R"({"id":3})"));
    // The float keeps its halalas: 150.50 is what the cashier counted.
    EXPECT_EQ(withToken.openingCashAmount, Halalas(15050));
    // Text and number read alike, and half a halala is rounded up: 12.345 riyals become 1235
    // halalas and 0.005 becomes 1.
    for (const auto& [wire, halalas] : std::vector<std::pair<const char*, qint64>>{
             {"250.75", 25075}, {"\"250.75\"", 25075}, {"250", 25000}, {"0.005", 1}, {"12.345", 1235}}) {
        SCOPED_TRACE(wire);
        EXPECT_EQ(PosSessionDto::fromBackendJson(parse(QStringLiteral(R"({"id": 2, "opened_at": "2025-03-01", "status": "open", "opening_cash_amount": %1})")
                                                           .arg(QLatin1String(wire)).toStdString().c_str()))
                      .openingCashAmount,
                  Halalas(halalas));
    }
    // Multiplied by a hundred, this is far beyond what the integer count of halalas can hold, so
    // it must fail and not wrap.
    EXPECT_THROW((void)PosSessionDto::fromBackendJson(parse(R"({"id": 2, "opened_at": "2025-03-01", "status": "open",
        "opening_cash_amount": 1e300})")), WireDecodeException);
    // Looks for the token's value followed by the comma that would separate it from the next
    // field. A bare T could also occur elsewhere in the text.
    EXPECT_FALSE(withToken.toString().contains(QStringLiteral("T,"))) << withToken.toString().toStdString();
    EXPECT_TRUE(withToken.toString().contains(QStringLiteral("personalAccessToken: ***")));
    // The token key decides as soon as it is present: it is null here, so personal_access_token is
    // not used in its place.
    EXPECT_EQ(PosSessionDto::fromBackendJson(parse(R"({"id": 2, "opened_at": "x", "status": "open", "token": null,
        "personal_access_token": "P"})")).personalAccessToken, std::nullopt);
    // An unreadable opened_at passes fromBackendJson, as the check above shows, and fails only
    // when the row is made. Code that replaces a stored session must therefore build the row
    // before it gives up the old one.
    EXPECT_THROW((void)PosSessionDto::fromBackendJson(parse(R"({"id": 2, "opened_at": "x", "status": "open"})")).toCompanion(),
                 WireDecodeException);
}

} // namespace
} // namespace zarvo
