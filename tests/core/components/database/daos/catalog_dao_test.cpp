// The till's catalogue and the function types that hide items from it.

#include "dao_fixture.h"

#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/function_types_dao.h"

#include <tuple>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Sets only the id, type and active flag besides the name. The SKU, barcode and standard code stay
// unset unless a test fills them in, and a later upsert built this way leaves those columns of a
// stored row as they were.
ItemsCompanion itemOf(qint64 id, const QString& name, const QString& type = QStringLiteral("product"), bool active = true)
{
    ItemsCompanion item = ItemsCompanion::insert(name);
    item.id = id;
    item.type = type;
    item.isActive = active;
    return item;
}

FunctionTypesCompanion functionType(qint64 id, const QString& entity, const QString& key, std::optional<QString> features)
{
    FunctionTypesCompanion type = FunctionTypesCompanion::insert(entity, key);
    type.id = id;
    type.featuresJson = std::move(features);
    return type;
}

class CatalogDaoTest : public DaoTest {
protected:
    CatalogDao& dao() { return db().catalogDao(); }
    FunctionTypesDao& types() { return db().functionTypesDao(); }

    // Keeps the order of the rows, so comparing the result with a list checks the query's sort
    // order as well as its contents.
    template <class T>
    static QStringList namesOf(const std::vector<T>& rows)
    {
        QStringList names;
        for (const T& row : rows) {
            names << row.name;
        }
        return names;
    }
    // Takes the watch's value once and drops the watch; tests that must see later changes use a
    // Recorder instead.
    QStringList current(Watch<std::vector<Item>> watch) { return namesOf(run(watch.current())); }

    // Category 10 gets items 1, 2 and 3, category 11 gets items 1 and 4. Each item differs in one
    // respect the tests ask about: 2 is a voucher, 3 is inactive, 4 has an Arabic name.
    void seed()
    {
        std::vector<CatalogDao::ItemWithCategories> items;
        ItemsCompanion tea = itemOf(1, QStringLiteral("Green Tea"));
        tea.sku = QStringLiteral("TEA-1");
        tea.barcode = QStringLiteral("6281000000011");
        items.emplace_back(tea, QList<qint64>{10, 11});
        ItemsCompanion card = itemOf(2, QStringLiteral("Gift card"), QStringLiteral("voucher"));
        card.barcode = QStringLiteral("6281000000028");
        items.emplace_back(card, QList<qint64>{10});
        ItemsCompanion old = itemOf(3, QStringLiteral("Old tea"), QStringLiteral("product"), false);
        old.standardCode = QStringLiteral("STD-3");
        items.emplace_back(old, QList<qint64>{10});
        items.emplace_back(itemOf(4, QStringLiteral("شاي")), QList<qint64>{11});
        // Has a category but no id. The exact lists expected of category 10 leave it out, so such
        // an item must be passed over without failing the rest of the batch.
        items.emplace_back(ItemsCompanion::insert(QStringLiteral("no id")), QList<qint64>{10});
        run(dao().upsertItemsWithCategories(items));
    }
};

TEST_F(CatalogDaoTest, FeaturesDecodeOrGiveTheEmptyRecord)
{
    // Only a JSON object with a real boolean gives a value. Absent, empty, malformed or mistyped
    // text all end as the empty record, so a bad row never throws and never hides anything. An
    // explicit false is not the same as no value.
    const struct {
        std::optional<QString> text;
        std::optional<bool> availableForPos;
        bool empty;
    } cases[] = {
        {std::nullopt, std::nullopt, true},
        {QStringLiteral(""), std::nullopt, true},
        {QStringLiteral("[1,2]"), std::nullopt, true},
        {QStringLiteral("{not json"), std::nullopt, true},
        {QStringLiteral(R"({"is_available_for_pos":"no"})"), std::nullopt, true}, // a flag of the wrong type
        {QStringLiteral(R"({"is_available_for_pos":null})"), std::nullopt, true},
        {QStringLiteral(R"({"is_available_for_pos":false,"tracking":"lot"})"), false, false},
        {QStringLiteral(R"({"is_available_for_pos":true})"), true, false},
    };
    for (const auto& c : cases) {
        FunctionType row;
        row.featuresJson = c.text;
        const ItemFunctionFeatures features = FunctionTypesDao::itemFeaturesOf(row);
        EXPECT_EQ(features.isAvailableForPos, c.availableForPos) << c.text.value_or("(null)").toStdString();
        EXPECT_EQ(features == ItemFunctionFeatures::empty(), c.empty) << c.text.value_or("(null)").toStdString();
    }
}

TEST_F(CatalogDaoTest, HiddenItemTypesStayOffTheTill)
{
    seed();
    // Listens before any function type exists, so the replacement and the deletion below must both
    // reach it as changes.
    Recorder<QSet<QString>> hiddenTypes(types().watchHiddenItemTypes());
    EXPECT_TRUE(run(types().hiddenItemTypes()).isEmpty()) << "no function types: everything shows";
    // The expected order follows the ids 1 and 2; sorted by name, the gift card would come first.
    EXPECT_EQ(current(dao().watchItemsByCategory(10, {})), (QStringList{"Green Tea", "Gift card"}));

    // Only the voucher row may hide a type: it is of entity "item" and its flag is false. A null
    // flag, no features at all, or a false flag on a location leave the item types visible.
    run(types().replaceAll({functionType(1, "item", "voucher", R"({"is_available_for_pos": false})"),
                            functionType(2, "item", "product", R"({"is_available_for_pos": null})"),
                            functionType(3, "location", "store", R"({"is_available_for_pos": false})"),
                            functionType(4, "item", "service", std::nullopt)}));
    const QSet<QString> hidden = run(types().hiddenItemTypes());
    EXPECT_EQ(hidden, QSet<QString>{"voucher"});
    // Deliveries come through the event loop, so the value is waited for. The emptiness test has
    // to come first, because last() reads the back of the vector.
    ASSERT_TRUE(waitUntil([&] { return !hiddenTypes.values.empty() && hiddenTypes.last() == hidden; }));

    EXPECT_EQ(current(dao().watchItemsByCategory(10, hidden)), QStringList{"Green Tea"});
    // No category means the whole catalogue: item 4 is listed though it is only in category 11,
    // while the voucher and the inactive item stay out.
    EXPECT_EQ(current(dao().watchItemsByCategory(std::nullopt, hidden)), (QStringList{"Green Tea", "شاي"}));
    EXPECT_EQ(current(dao().searchItems(QStringLiteral("card"), hidden)), QStringList{});
    EXPECT_EQ(current(dao().searchItems(QStringLiteral("card"), {})), QStringList{"Gift card"});
    // Hiding holds for a scan too. The same barcode with an empty hidden set finds item 2, so it
    // is the set that makes the difference and not the code.
    EXPECT_EQ(run(dao().findItemByBarcode(QStringLiteral("6281000000028"), hidden)), std::nullopt);
    EXPECT_EQ(run(dao().findItemByBarcode(QStringLiteral("6281000000028"), {}))->id, 2);

    // Three of the four rows are of entity "item"; the location row is not among them.
    EXPECT_EQ(run(types().byEntity()).size(), 3u);
    EXPECT_EQ(run(types().option(QStringLiteral("store")))->id, 3);
    EXPECT_EQ(run(types().option(QStringLiteral("voucher"))), std::nullopt) << "an item type is no location option";
    // Row 1 was the only one hiding a type, so deleting it must empty the watched set.
    EXPECT_EQ(run(types().deleteById(1)), 1);
    ASSERT_TRUE(waitUntil([&] { return hiddenTypes.last().isEmpty(); }));

    // Two of one id: the whole replacement fails and the old rows stay.
    EXPECT_THROW(run(types().replaceAll({functionType(7, "item", "a", std::nullopt), functionType(7, "item", "b", std::nullopt)})),
                 db::SqlException);
    // Four rows less the deleted one. Had the old rows been cleared before the duplicate id
    // failed, the count would be 0 or 1 here.
    EXPECT_EQ(count(QStringLiteral("function_types")), 3);
    // Row 2 turns from a null flag to false, so "product" becomes hidden. "voucher" does not
    // return, as its row is gone.
    EXPECT_EQ(run(types().upsert(functionType(2, "item", "product", R"({"is_available_for_pos": false})"))), 2);
    EXPECT_EQ(run(types().hiddenItemTypes()), QSet<QString>{"product"});
}

TEST_F(CatalogDaoTest, ScansMatchExactlyAndFindInactiveItems)
{
    seed();
    const struct {
        const char* code;
        std::optional<qint64> found;
    } cases[] = {
        {"TEA-1", 1},          // the SKU
        {"tea-1", std::nullopt}, // another letter case
        {"6281000000011", 1},  // the barcode
        {"STD-3", 3},          // a standard code, of an inactive item
        {" TEA-1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // The id is read only when an item was found, so a miss compares as nullopt with the
        // expected value.
        const std::optional<Item> item = run(dao().findItemByBarcode(QString::fromUtf8(c.code), {}));
        EXPECT_EQ(item ? std::optional<qint64>(item->id) : std::nullopt, c.found) << c.code;
    }
    // Inactive: not browsed, not searched.
    EXPECT_FALSE(current(dao().watchItemsByCategory(10, {})).contains(QStringLiteral("Old tea")));
    EXPECT_EQ(current(dao().searchItems(QStringLiteral("TEA"), {})), QStringList{"Green Tea"});
    EXPECT_EQ(current(dao().searchItems(QStringLiteral("شا"), {})), QStringList{"شاي"});
    EXPECT_EQ(current(dao().searchItemsInCategory(QStringLiteral("tea"), 11, {})), QStringList{"Green Tea"});
    // Category 12 holds nothing in the seed, so the text match alone must not bring the tea in.
    EXPECT_EQ(current(dao().searchItemsInCategory(QStringLiteral("tea"), 12, {})), QStringList{});
}

// Names are stored as the JSON of their texts by language (or as plain
// text); a search looks at those texts, never at the keys, quotes and braces
// around them.
TEST_F(CatalogDaoTest, SearchMatchesTheTextsOfANameNotItsJson)
{
    std::vector<CatalogDao::ItemWithCategories> items;
    // Everything goes into category 10, so that the plain search and the search within that
    // category must give the same ids below.
    const auto add = [&items](qint64 id, const QString& name, std::optional<QString> sku = std::nullopt) {
        ItemsCompanion item = itemOf(id, name);
        item.sku = std::move(sku);
        items.emplace_back(item, QList<qint64>{10});
    };
    add(1, QStringLiteral(R"({"en":"Milk","ar":"حليب"})"));
    add(2, QStringLiteral(R"({"en":"Cardamom","ar":"هيل"})"));
    // In a raw literal the backslash reaches the database, so the stored text is valid JSON whose
    // decoded name holds one quote: 12" pizza.
    add(3, QStringLiteral(R"({"en":"12\" pizza","ar":"بيتزا"})"));
    add(4, QStringLiteral("Plain rice"));
    add(5, QStringLiteral(R"({"en":"Tea","ar":"شاي","fr":"Thé"})"), QStringLiteral("QX-77"));
    // The raw literal keeps these escapes as they are, so the stored column has no Arabic letters
    // in it. Finding the name takes decoding the JSON, not matching the column.
    add(6, QStringLiteral(R"({"en":"Dates","ar":"\u062a\u0645\u0631"})"));
    run(dao().upsertItemsWithCategories(items));

    const struct {
        const char* query;
        QStringList ids;
    } cases[] = {
        {"ar", {"2"}},              // the Arabic key is no match; "Cardamom" is
        {"r", {"2", "4"}},          // not the keys "ar" and "fr"
        {"\"", {"3"}},              // the quote inside a text, not those around it
        {"en", {}},
        {"{", {}},
        {":", {}},
        {"حليب", {"1"}},            // Arabic as written
        {"تمر", {"6"}},             // a name its writer escaped
        {"thé", {"5"}},             // any language of the name
        {"qx-", {"5"}},             // the SKU, any letter case
        {"pizza", {"3"}},
    };
    const auto idsOf = [](Watch<std::vector<Item>> watch) {
        QStringList ids;
        for (const Item& item : run(watch.current())) {
            ids << QString::number(item.id);
        }
        // Sorting makes the comparison independent of result order. It sorts as text, where "10"
        // comes before "2", so the expected lists must be in text order too.
        ids.sort();
        return ids;
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idsOf(dao().searchItems(QString::fromUtf8(c.query), {})), c.ids) << c.query;
        EXPECT_EQ(idsOf(dao().searchItemsInCategory(QString::fromUtf8(c.query), 10, {})), c.ids) << c.query;
    }
}

TEST_F(CatalogDaoTest, APercentSignMatchesEverythingUpToFifty)
{
    std::vector<CatalogDao::ItemWithCategories> items;
    // There must be more active items than kSearchLimit, or the cap would not show. They have no
    // category, which a search across the catalogue does not need.
    for (int i = 1; i <= 60; ++i) {
        items.emplace_back(itemOf(i, QStringLiteral("Item %1").arg(i)), QList<qint64>{});
    }
    items.emplace_back(itemOf(61, QStringLiteral("Inactive"), QStringLiteral("product"), false), QList<qint64>{});
    run(dao().upsertItemsWithCategories(items));
    EXPECT_EQ(current(dao().searchItems(QStringLiteral("%"), {})).size(), CatalogDao::kSearchLimit);
    // The underscore stands for exactly one character, so "Item 10" to "Item 19" match and "Item
    // 1", with nothing after the 1, does not.
    EXPECT_EQ(current(dao().searchItems(QStringLiteral("item 1_"), {})).size(), 10) << "_ is a wildcard too";
}

TEST_F(CatalogDaoTest, CategoryLinksFollowTheLatestItemAndTheCatalogueClears)
{
    seed();
    std::vector<CategoriesCompanion> categories;
    // Category 11 is named to sort before 10, so a list in id order would fail. 12 is a child of
    // 10 and 13 is inactive; neither may appear among the roots.
    for (const auto& [id, name, parent, active] :
         {std::tuple<qint64, const char*, std::optional<qint64>, bool>{10, R"({"en":"b"})", std::nullopt, true},
          {11, R"({"en":"a"})", std::nullopt, true},
          {12, R"({"en":"c"})", 10, true},
          {13, R"({"en":"d"})", std::nullopt, false}}) {
        CategoriesCompanion category = CategoriesCompanion::insert(QString::fromUtf8(name));
        category.id = id;
        category.parentId = parent;
        category.isActive = active;
        categories.push_back(category);
    }
    run(dao().upsertCategories(categories));
    // An empty batch is no request to clear: the categories just stored are still read below.
    run(dao().upsertCategories({}));
    EXPECT_EQ(namesOf(run(dao().watchRootCategories().current())), (QStringList{R"({"en":"a"})", R"({"en":"b"})"}));
    EXPECT_EQ(namesOf(run(dao().watchSubCategories(10).current())), QStringList{R"({"en":"c"})"});

    Recorder<std::vector<Item>> inCategory11(dao().watchItemsByCategory(11, {}));
    ASSERT_TRUE(waitUntil([&] { return inCategory11.count() >= 1; }));
    EXPECT_EQ(namesOf(inCategory11.last()), (QStringList{"Green Tea", "شاي"}));

    // Sent again with no categories: tea is in none; with another, only that
    // one; beside them an item the store did not hold gets its own.
    ItemsCompanion renamed = itemOf(1, QStringLiteral("Green Tea 2"));
    // Links are replaced per item sent. Item 1 loses 10 and 11, item 4 moves from 11 to 12, and
    // item 5 is new in 12, which leaves category 11 empty.
    run(dao().upsertItemsWithCategories(
        {{renamed, {}}, {itemOf(4, QStringLiteral("شاي")), {12}}, {itemOf(5, QStringLiteral("Mint")), {12}}}));
    ASSERT_TRUE(waitUntil([&] { return inCategory11.last().empty(); }));
    EXPECT_EQ(current(dao().watchItemsByCategory(12, {})), (QStringList{"شاي", "Mint"}));
    // count() puts its argument straight after FROM, so a WHERE clause can travel with the table
    // name.
    EXPECT_EQ(count(QStringLiteral("category_items WHERE item_id = 1")), 0);
    EXPECT_EQ(run(dao().findItemByBarcode(QStringLiteral("TEA-1"), {}))->name, QStringLiteral("Green Tea 2"))
        << "columns not sent stay";

    // Moves the clock away from the time of the upserts, so the equal updatedAt below can only
    // come from the stock update itself.
    clock.advance(std::chrono::seconds(30));
    EXPECT_EQ(run(dao().applyRemoteStockUpdate(1, 17)), 1);
    // The result is the number of rows changed; an unknown item gives 0 and no error.
    EXPECT_EQ(run(dao().applyRemoteStockUpdate(999, 17)), 0);
    const Item tea = *run(dao().findItemByBarcode(QStringLiteral("TEA-1"), {}));
    EXPECT_EQ(tea.quantity, 17);
    EXPECT_EQ(tea.updatedAt, clock.now());

    run(dao().clearCatalog());
    // Counts cannot be negative, so a sum of 0 means that each of the three tables is empty.
    EXPECT_EQ(count(QStringLiteral("items")) + count(QStringLiteral("categories")) + count(QStringLiteral("category_items")), 0);
}

} // namespace
