// Files of every version from 4 to 43, made from the step table and seeded
// with a row per table, reach version 44 with the reviewed schema (but for
// the differences an upgraded file is meant to have) and keep their rows.

#include "migration_support.h"
#include "typical_rows.h"

using namespace zarvo;
using namespace zarvo::test;

namespace {

// What a carried-forward file has that a new one does not: the indexes
// steps 12 and 35 create, and, where step 7 made orders and customers
// without an identifier, the one step 12 adds (nullable, unique by its index).
SchemaDescription expectedAfterUpgradeFrom(int version)
{
    SchemaDescription expected = goldenSchema();
    expected.indexes[QStringLiteral("orders")].insert(QStringLiteral("idx_orders_uuid UNIQUE (uuid) by c"));
    expected.indexes[QStringLiteral("customers")].insert(QStringLiteral("idx_customers_uuid UNIQUE (uuid) by c"));
    expected.indexes[QStringLiteral("function_types")].insert(QStringLiteral("function_types_entity_key (entity, key) by c"));
    if (version >= 7 && version < 12) {
        for (const QString& table : {QStringLiteral("orders"), QStringLiteral("customers")}) {
            expected.columns[table].erase(QStringLiteral("uuid TEXT NOT NULL"));
            expected.columns[table].insert(QStringLiteral("uuid TEXT"));
            expected.indexes[table].erase(QStringLiteral("UNIQUE (uuid) by u"));
        }
    }
    return expected;
}

class UpgradeFromEveryVersion : public ::testing::TestWithParam<int> {};

TEST_P(UpgradeFromEveryVersion, ReachesTheReviewedSchemaAndKeepsItsRows)
{
    const int version = GetParam();
    Device device;
    {
        VersionedFile file(device.dbPath(), version);
        seedTypicalRows(file);
    }
    device.openAndClose();

    RawFile file(device.dbPath());
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA user_version")), QStringLiteral("44"));
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    const SchemaDescription actual = describeSchema(device.dbPath());
    const SchemaDescription expected = expectedAfterUpgradeFrom(version);
    EXPECT_TRUE(actual == expected) << "from version " << version << ":\n" << schemaDifferences(actual, expected).toStdString();

    const auto count = [&](const char* table) {
        return file.value(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toInt();
    };
    // Step 6 empties the session tables; step 8 restarts the download progress.
    const int session = version >= 6 ? 1 : 0;
    EXPECT_EQ(count("tenant"), session);
    EXPECT_EQ(count("user"), session);
    EXPECT_EQ(count("location"), session);
    const int pointOfSale = version >= 7 ? 1 : 0;
    for (const char* table : {"orders", "items", "customers", "outbox_ops", "categories", "category_items", "sync_state"}) {
        EXPECT_EQ(count(table), pointOfSale) << table;
    }
    EXPECT_EQ(count("dataset_sync_progress"), version >= 8 ? 1 : 0);
    EXPECT_EQ(count("order_tenders"), version >= 10 ? 1 : 0);
    EXPECT_EQ(count("order_items"), version >= 11 ? 1 : 0);
    EXPECT_EQ(count("zatca_documents"), version >= 38 ? 1 : 0);
    if (version >= 7) {
        EXPECT_EQ(file.value(QStringLiteral("SELECT quantity FROM items")), version >= 9 ? QStringLiteral("3") : QStringLiteral("4"));
        EXPECT_EQ(file.value(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'item_quantities'")), QStringLiteral("0"));
    }
    if (version >= 14) {
        // Tokens from before the encryption are sealed on the way.
        EXPECT_TRUE(ColumnCipher::isSealed(file.value(QStringLiteral("SELECT personal_access_token FROM pos_sessions"))));
        EXPECT_FALSE(fileAndWalBytes(device.dbPath()).contains("pat-typical"));
    }
    // A new file would have had no breadcrumb; every upgrade leaves one.
    ASSERT_EQ(device.crash->breadcrumbs.size(), size_t(1));
    EXPECT_EQ(device.crash->breadcrumbs[0].category, QStringLiteral("db.migration"));
    EXPECT_EQ(device.crash->breadcrumbs[0].message, QStringLiteral("DB migration starting: v%1 \u2192 v44").arg(version));
    EXPECT_TRUE(device.crash->reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Versions, UpgradeFromEveryVersion, ::testing::Range(4, 44),
                         [](const ::testing::TestParamInfo<int>& info) { return "v" + std::to_string(info.param); });

TEST(FixtureLayout, FollowsTheStepTable)
{
    // A few landmarks of the derived layouts, so a change to the step table
    // that silently changes the fixtures shows here.
    struct Case {
        int version;
        const char* table;
        const char* column;
        bool present;
    };
    const std::vector<Case> cases{
        {4, "tenant", "telephone_no", true},         {18, "tenant", "telephone_no", true},
        {19, "tenant", "telephone_no", false},       {19, "tenant", "company_telephone", true},
        {19, "tenant", "logo_ar_local_path", true},  {20, "tenant", "logo_ar_local_path", false},
        {26, "tenant", "can_change_location", true}, {27, "tenant", "can_change_location", false},
        {27, "user", "can_set_location", true},      {28, "user", "can_set_location", false},
        {8, "item_quantities", nullptr, true},       {9, "item_quantities", nullptr, false},
        {8, "items", "quantity", false},             {9, "items", "quantity", true},
        {11, "orders", "qr_code_data", true},        {15, "orders", "qr_code_data", true},
        {16, "orders", "pos_order_qr_code", true},   {10, "orders", "pos_order_qr_code", false},
        {11, "orders", "uuid", false},               {12, "orders", "uuid", true},
        {31, "order_tenders", "tender_ref", false},  {32, "order_tenders", "tender_ref", true},
        {33, "order_tenders", "customer_ref", true}, {41, "zatca_documents", "icv_series", false},
        {42, "zatca_documents", "icv_series", true}, {37, "zatca_documents", nullptr, false},
    };
    for (const Case& c : cases) {
        const Layout layout = layoutAt(c.version);
        const LayoutTable* table = layout.table(QLatin1String(c.table));
        const bool present = c.column ? table && table->hasColumn(QLatin1String(c.column)) : table != nullptr;
        EXPECT_EQ(present, c.present) << c.version << " " << c.table << "." << (c.column ? c.column : "");
    }
    const Layout v41 = layoutAt(41);
    EXPECT_TRUE(v41.table(QStringLiteral("zatca_documents"))->constraints.contains(QStringLiteral("UNIQUE (\"unit_key\", \"icv\")")));
    EXPECT_EQ(layoutAt(11).indexes.size(), size_t(0));
    EXPECT_EQ(layoutAt(12).indexes.size(), size_t(2));
}

} // namespace
