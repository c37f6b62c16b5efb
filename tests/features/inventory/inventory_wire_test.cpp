// The stock answers as the wire sends them: rows under either key, the id
// under either key, images cleaned, nameless categories dropped, statuses
// folded, lenient numbers and flags, the VAT-inclusive price, the filter's
// query items in order, and an answer that cannot be read refused whole.

#include "features/inventory/data/inventory_models.h"
#include "features/inventory/domain/inventory_repository.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Each call in these tests leaves the argument out, so next_page_url goes out as JSON null rather
// than as a missing key.
Json pagination(Json next = nullptr)
{
    return Json{{"total", 2}, {"per_page", 15}, {"current_page", 1}, {"next_page_url", std::move(next)}};
}

Json envelope(Json page)
{
    // A braced list made only of pairs that start with a text becomes a JSON object; other braced
    // lists become arrays. So message is an object here, and {a} further down is a list of one
    // row.
    return Json{{"status", "success"}, {"message", {{"en", "ok"}, {"ar", "تم"}}}, {"data", std::move(page)}};
}

// Gives a row that decodes as it stands, with the top-level keys of extra laid over it. A key
// already there is replaced whole, not merged, and a null is written as a null: a test that needs
// a key to be absent has to erase it.
Json row(Json extra = Json::object())
{
    Json r = {{"item_id", 7}, {"name", {{"en", "Saffron"}, {"ar", "زعفران"}}}, {"price", 100}};
    for (const auto& [key, value] : extra.items()) {
        r[key] = value;
    }
    return r;
}

// Runs both steps, reading and conversion, so an InventoryDecodeError from either one reaches the
// caller.
InventoryItemEntity decodeRow(const Json& r)
{
    return InventoryItemModel::fromJson(r).toEntity();
}

TEST(InventoryWire, RowsComeUnderEitherKeyAndStockListWinsWhenSet)
{
    // The two ids tell which list a page was read from.
    const Json a = row({{"item_id", 1}});
    const Json b = row({{"item_id", 2}});
    struct Case {
        const char* name;
        Json page;
        std::vector<qint64> ids;
    };
    // With both keys set the answer is {1}, not {1, 2}: the lists are not merged. The last case
    // shows that a key which is present but null gives way to the other, so testing for presence
    // alone would not do.
    const std::vector<Case> cases{
        {"stock_list", Json{{"stock_list", {a}}, {"pagination", pagination()}}, {1}},
        {"items", Json{{"items", {b}}, {"pagination", pagination()}}, {2}},
        {"both", Json{{"stock_list", {a}}, {"items", {b}}, {"pagination", pagination()}}, {1}},
        {"stock_list null", Json{{"stock_list", nullptr}, {"items", {b}}, {"pagination", pagination()}}, {2}},
    };
    for (const Case& c : cases) {
        const InventoryResponseEntity page = InventoryResponse::fromJson(envelope(c.page)).toEntity();
        std::vector<qint64> ids;
        for (const InventoryItemEntity& item : page.data.items) {
            ids.push_back(item.itemId);
        }
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST(InventoryWire, TheIdComesFromItemIdElseIdAndARowWithoutEitherRefusesThePage)
{
    // The base row's own item_id is also 7, but the null overwrites it, so this 7 can only come
    // from id.
    EXPECT_EQ(decodeRow(row({{"item_id", nullptr}, {"id", 7}})).itemId, 7);
    EXPECT_EQ(decodeRow(row({{"item_id", 3}, {"id", 7}})).itemId, 3);
    EXPECT_EQ(decodeRow(row({{"item_id", "12"}})).itemId, 12) << "a numeric text reads as the number";
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: going through one would give
    // 9007199254740992.
    EXPECT_EQ(decodeRow(row({{"item_id", "9007199254740993"}})).itemId, 9007199254740993)
        << "a whole text past 2^53 is read as written, not through a double";

    Json noId = row();
    noId.erase("item_id");
    // The first row is good and the second has neither key. The page throws instead of returning
    // the one good row.
    const Json page = envelope(Json{{"items", {row(), noId}}, {"pagination", pagination()}});
    EXPECT_THROW((void)InventoryResponse::fromJson(page), InventoryDecodeError);
    // A name that is not an object, or a price that is not a number, refuses it too.
    EXPECT_THROW((void)decodeRow(row({{"name", "Saffron"}})), InventoryDecodeError);
    EXPECT_THROW((void)decodeRow(row({{"price", "a lot"}})), InventoryDecodeError);
    EXPECT_THROW((void)InventoryResponse::fromJson(Json{{"status", "success"}, {"data", Json::object()}}),
                 InventoryDecodeError)
        << "an envelope without its message";
}

TEST(InventoryWire, ImagesAreCleanedAndTheViewAddressWinsWhenUsable)
{
    struct Case {
        Json extra;
        std::optional<QString> image;
    };
    // The view address is trimmed first. One that is blank, null or the text "null" counts as
    // missing, and image is then cleaned by the same rule: in the fourth case both fail and no
    // image is left.
    const std::vector<Case> cases{
        {Json{{"image_view_url", "  https://cdn/a.png "}, {"image", "b.png"}}, QStringLiteral("https://cdn/a.png")},
        {Json{{"image_view_url", "   "}, {"image", "b.png"}}, QStringLiteral("b.png")},
        {Json{{"image_view_url", "null"}, {"image", "b.png"}}, QStringLiteral("b.png")},
        {Json{{"image_view_url", nullptr}, {"image", "null"}}, std::nullopt},
        {Json::object(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeRow(row(c.extra)).image, c.image) << c.extra.dump();
    }
}

TEST(InventoryWire, FlagsDefaultToActiveAndNamelessCategoriesAreDropped)
{
    // Neither the row nor its category carries is_active, so both flags checked below are
    // defaults.
    const InventoryItemEntity plain = decodeRow(row({{"category", {{"id", 4}, {"name", {{"en", "Spices"}}}}}}));
    EXPECT_TRUE(plain.isActive);
    ASSERT_TRUE(plain.category.has_value());
    EXPECT_TRUE(plain.category->isActive);

    EXPECT_FALSE(decodeRow(row({{"is_active", 0}})).isActive);
    EXPECT_FALSE(decodeRow(row({{"is_active", "yes"}})).isActive) << "only the text \"true\" is true";
    EXPECT_TRUE(decodeRow(row({{"is_active", "true"}})).isActive);

    // Only the category is lost; the row itself still decodes.
    EXPECT_FALSE(decodeRow(row({{"category", {{"id", 4}, {"name", Json::object()}}}})).category.has_value());
    // A name in one language is enough to keep a category: this one has Arabic only. Its parent
    // has an empty name object, and dropping the parent leaves the child in place.
    const InventoryItemEntity nested = decodeRow(
        row({{"category", {{"id", 4}, {"name", {{"ar", "بهارات"}}}, {"parent", {{"id", 1}, {"name", Json::object()}}}}}}));
    ASSERT_TRUE(nested.category.has_value());
    EXPECT_EQ(nested.category->parent, nullptr) << "a nameless parent is left out the same way";
}

TEST(InventoryWire, QuantitiesAreWholeNumbers)
{
    EXPECT_EQ(decodeRow(row({{"quantity", "12"}})).quantity, 12);
    EXPECT_EQ(decodeRow(row({{"quantity", 12.0}})).quantity, 12);
    // Fractions round to the nearest whole number; cutting 2.6 off would give 2.
    EXPECT_EQ(decodeRow(row({{"quantity", 2.6}})).quantity, 3);
    // A missing quantity stays unset and is not turned into 0.
    EXPECT_EQ(decodeRow(row()).quantity, std::nullopt);

    const AddInventoryProductParams params = AddInventoryProductParams::of(5012, 12);
    // Both numbers are sent as texts. The comparison is on the dumped text, so the quotes, the key
    // order and the lack of spaces are all part of the check.
    EXPECT_EQ(params.toJson().dump(), R"({"item_id":"5012","quantity":"12"})");
}

TEST(InventoryWire, ThePriceShownCarriesTheRowsVatWhicheverWayTheRateIsWritten)
{
    struct Case {
        Json extra;
        const char* shown;
    };
    // 0.15 and 15 name the same rate: 100 × 1.15 = 115.00. A missing rate adds nothing, just like
    // 0. The last case checks the rounding to two decimals: 9.99 × 1.15 = 11.4885, shown as 11.49.
    const std::vector<Case> cases{
        {Json{{"tax_percent", 0.15}}, "115.00"},
        {Json{{"tax_percent", 15}}, "115.00"},
        {Json{{"tax_percent", "15"}}, "115.00"},
        {Json::object(), "100.00"},
        {Json{{"tax_percent", 0}}, "100.00"},
        {Json{{"tax_percent", 15}, {"price", 9.99}}, "11.49"},
    };
    for (const Case& c : cases) {
        const InventoryItemEntity item = decodeRow(row(c.extra));
        EXPECT_EQ(item.priceInclVat.text(), QString::fromLatin1(c.shown)) << c.extra.dump();
    }
    EXPECT_EQ(decodeRow(row({{"tax_percent", 0.15}})).vatPercent(), 15.0) << "what the table's Tax% shows";
    EXPECT_EQ(decodeRow(row({{"tax_percent", 0.15}})).price, 100.0) << "the wire price is kept as received";
}

TEST(InventoryWire, FilterListsDropNamelessCategoriesAndFoldTheStatuses)
{
    // The first type has a value but no name, and the second category has an empty name. The
    // statuses hold the inactive one first and the active one twice.
    const Json data = {{"item_types", {{{"id", 1}, {"value", "product"}}, {{"id", 2}, {"name", {{"en", "Service"}}}}}},
                       {"item_categories", {{{"id", 3}, {"name", {{"en", "Dates"}}}}, {{"id", 99}, {"name", Json::object()}}}},
                       {"item_statuses", {{{"is_active", 0}}, {{"is_active", 1}}, {{"is_active", 1}}}}};
    const StockFilterListsEntity lists = StockFilterListsResponse::fromJson(envelope(data)).toEntity();
    // Types and categories differ here: a nameless type is kept, while a nameless category is
    // removed.
    ASSERT_EQ(lists.itemTypes.size(), 2u);
    EXPECT_TRUE(lists.itemTypes[0].name.isEmpty()) << "a type without a name gets an empty one";
    ASSERT_EQ(lists.itemCategories.size(), 1u);
    EXPECT_EQ(lists.itemCategories[0].id, 3);
    // Three statuses fold to two, with active first although the inactive one came first on the
    // wire. The outer parentheses keep the macro from splitting its arguments at the comma inside
    // the braces.
    EXPECT_EQ(lists.itemStatuses, (std::vector<bool>{true, false}));

    struct Case {
        Json statuses;
        std::vector<bool> folded;
    };
    // An empty list and a null both fold to nothing. The text "0" reads as the number 0, so the
    // third case holds one distinct status. In the last, the null beside the 1 adds no false.
    const std::vector<Case> cases{{Json::array(), {}},
                                  {nullptr, {}},
                                  {Json{{{"is_active", 0}}, {{"is_active", "0"}}}, {false}},
                                  {Json{{{"is_active", 1}}, {{"is_active", nullptr}}}, {true}}};
    for (const Case& c : cases) {
        const Json one = {{"item_statuses", c.statuses}};
        EXPECT_EQ(StockFilterListsResponse::fromJson(envelope(one)).toEntity().itemStatuses, c.folded)
            << c.statuses.dump();
    }
    EXPECT_TRUE(StockFilterListsResponse::fromJson(envelope(Json::object())).toEntity().itemTypes.empty());
    // The nested braces are, from the outside in, the list, the status object and its one member;
    // with a layer less, item_statuses would be an object instead of a list.
    EXPECT_THROW((void)StockFilterListsResponse::fromJson(envelope(Json{{"item_statuses", {{{"is_active", "on"}}}}})),
                 InventoryDecodeError)
        << "a status is a number, not a flag";
}

TEST(InventoryWire, TheFilterBecomesQueryItemsInOrderAndCountsItsCriteria)
{
    const ItemTypeEntity three{3, InventoryText{QStringLiteral("Product"), std::nullopt}, QStringLiteral("product")};
    const ItemTypeEntity five{5, InventoryText{QStringLiteral("Service"), std::nullopt}, QStringLiteral("service")};
    InventoryCategoryEntity nine;
    nine.id = 9;
    nine.name.en = QStringLiteral("Dates");
    // Type three is added twice, but the expected items hold it once, in its first place before
    // five.
    const InventoryFilter filter = InventoryFilter{}
                                       .copyWith(InventoryActiveFilter::inactive)
                                       .withType(three)
                                       .withType(five)
                                       .withType(three)
                                       .withCategory(nine);
    // A key is repeated for each value picked under it, and the comparison covers the order:
    // active flag, types, then categories.
    const QList<std::pair<QString, QString>> expected{{QStringLiteral("filters[is_active][]"), QStringLiteral("0")},
                                                      {QStringLiteral("filters[type][]"), QStringLiteral("3")},
                                                      {QStringLiteral("filters[type][]"), QStringLiteral("5")},
                                                      {QStringLiteral("filters[category_id][]"), QStringLiteral("9")}};
    EXPECT_EQ(filter.toQuerySegments(), expected);
    // One active flag, two types and one category make 4. Taking out type three and the flag
    // leaves type five and category nine, so 2.
    EXPECT_EQ(filter.count(), 4);
    EXPECT_EQ(filter.withoutType(three).cleared(InventoryFilterSlot::active).count(), 2);
    EXPECT_TRUE(filter.cleared(InventoryFilterSlot::active)
                    .cleared(InventoryFilterSlot::types)
                    .cleared(InventoryFilterSlot::categories)
                    .isEmpty());

    // &, # and + have meanings of their own in a query string; here the text has to come through
    // whole and not yet encoded. The filter still holds both types, since the calls above returned
    // changed copies.
    const PageRequest request = inventoryPageRequest(QStringLiteral("R&D #1+x"), 15, 2, filter);
    const Json query = request.toQueryParams();
    EXPECT_EQ(query.at("search_query"), "R&D #1+x") << "the search travels as one value";
    EXPECT_FALSE(query.contains("search"));
    // The repeated keys of the segments are gathered into one array under a single key, with the
    // ids as texts, while page and per_page stay numbers.
    EXPECT_EQ(query.at("filters[type][]"), Json::array({"3", "5"}));
    EXPECT_EQ(query.at("page"), 2);
    EXPECT_EQ(query.at("per_page"), 15);
    EXPECT_FALSE(inventoryPageRequest(QString(), 15).toQueryParams().contains("search_query"));
}

TEST(InventoryWire, AQuantityIsRefusedBelowOneOrAboveAPositiveSource)
{
    struct Case {
        qint64 quantity;
        std::optional<qint64> source;
        const char* refusal; // none: accepted
    };
    // The lower bound holds even when the source is unknown, as -2 shows. The upper bound is
    // inclusive, so 10 of 10 passes, and it applies only to a source above zero: with 0 or none,
    // 500 is accepted.
    const std::vector<Case> cases{
        {0, 10, "Enter a quantity greater than zero"},
        {-2, std::nullopt, "Enter a quantity greater than zero"},
        {11, 10, "Quantity exceeds available stock"},
        {10, 10, nullptr},
        {500, 0, nullptr},
        {500, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<BilingualText> refusal = addQuantityRefusal(c.quantity, c.source);
        if (c.refusal) {
            // This has to stop the test on failure, because the next lines read through the
            // optional.
            ASSERT_TRUE(refusal.has_value()) << c.quantity;
            EXPECT_EQ(refusal->en, QString::fromLatin1(c.refusal));
            EXPECT_FALSE(refusal->ar.isEmpty());
        } else {
            EXPECT_FALSE(refusal.has_value()) << c.quantity;
        }
    }
    EXPECT_EQ(addQuantityRefusal(11, 10)->ar, QStringLiteral("الكمية أكبر من المخزون المتاح"));
}

} // namespace
} // namespace zarvo
