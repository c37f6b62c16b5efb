// The stored location function type follows the synced function-types row
// of its key on a store-mode device, and is written only when it changed.

#include "core/components/database/daos/dao_fixture.h"

#include "core/components/database/daos/function_types_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/sync/location_function_type_refresher.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

// Runs a real refresher against the fixture's database, one table-driven case at a time. A trigger
// logs updates of the tenant's function type column, so a case can check both the text left behind
// and how many writes it took. Each case clears the synced rows, stores one tenant, may insert one
// synced row, calls refresh once and then compares. The cases share one database, so the clearing
// at the top of the loop keeps them independent.
class FunctionTypeRefresherTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        // Every write of the stored function type, whatever its value.
        sql(QStringLiteral("CREATE TABLE written (tenant_id TEXT)"));
        // SQLite fires this whenever an UPDATE names the column, even if the new value equals the
        // old one, so a redundant write shows up as a row. Plain inserts do not fire it.
        sql(QStringLiteral("CREATE TRIGGER note_write AFTER UPDATE OF function_type_json ON tenant "
                           "BEGIN INSERT INTO written VALUES (NEW.tenant_id); END"));
    }
};

// A function type as the sign-in stores it; any other text as it is.
QString storedForm(const char* text)
{
    // Parsing throws on malformed text, so a case's stored text must be valid JSON even when it is
    // not an object, as with the array ["shop"].
    const Json value = Json::parse(text);
    return value.is_object() ? FunctionTypeOption::fromMap(value).toJson() : QString::fromUtf8(text);
}

struct SyncedRow {
    // The cases pair entity "location" and "item" with the same key, so a lookup by key alone
    // would pick up the wrong row.
    const char* entity;
    const char* key;
    const char* label; // JSON text, or none
    // A null pointer leaves the column NULL, which differs from "{}", an object present but
    // without switches.
    const char* features; // JSON text, or none
};

TEST_F(FunctionTypeRefresherTest, TheStoredTypeFollowsItsSyncedRowOnlyWhereItChanged)
{
    const char* shop = R"({"key":"shop","label":{"en":"Shop"},"features":{"pos_enabled":true,"has_pin_code":true}})";
    const struct {
        const char* what;
        DeviceMode mode;
        const char* stored; // the tenant's function type text, or none
        std::optional<SyncedRow> row;
        const char* expected; // what is stored afterwards (decoded to compare), or none
        // Rows expected in the written table: 0 means refresh issued no update of the column, not
        // merely that the value stayed equal.
        int writes;
    } cases[] = {
        {"a personal device is left alone", DeviceMode::personal, shop,
         SyncedRow{"location", "shop", R"({"en":"Store"})", R"({"pos_enabled":false})"}, shop, 0},
        {"a tenant without a function type keeps none", DeviceMode::store, nullptr,
         SyncedRow{"location", "shop", R"({"en":"Store"})", R"({"pos_enabled":false})"}, nullptr, 0},
        {"a stored text that is not a function type is left as it is", DeviceMode::store, R"(["shop"])",
         SyncedRow{"location", "shop", R"({"en":"Store"})", R"({"pos_enabled":false})"}, R"(["shop"])", 0},
        {"no synced row of the key: nothing changes", DeviceMode::store, shop,
         SyncedRow{"location", "kiosk", R"({"en":"Kiosk"})", R"({"pos_enabled":false})"}, shop, 0},
        {"an item type of the same key is not the location's", DeviceMode::store, shop,
         SyncedRow{"item", "shop", R"({"en":"Store"})", R"({"pos_enabled":false})"}, shop, 0},
        {"a new label and a switch turned off: taken, the other switches kept", DeviceMode::store, shop,
         SyncedRow{"location", "shop", R"({"en":"Store","ar":"متجر"})", R"({"pos_enabled":false})"},
         R"({"key":"shop","label":{"en":"Store","ar":"متجر"},"features":{"pos_enabled":false,"has_pin_code":true}})", 1},
        {"a row without label or features changes nothing and writes nothing", DeviceMode::store, shop,
         SyncedRow{"location", "shop", nullptr, R"({})"}, shop, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed because the synced row is inserted with the fixed id 1, which would collide with
        // the previous case's row.
        sql(QStringLiteral("DELETE FROM function_types"));
        sql(QStringLiteral("DELETE FROM written"));
        TenantCompanion tenant = TenantCompanion::insert(
            QStringLiteral("demo"), QStringLiteral("demo.example"), QStringLiteral("عرض"), QStringLiteral("Demo"),
            QStringLiteral("demo.sa"), QStringLiteral("#111111"), QStringLiteral("#222222"), QStringLiteral("#333333"),
            QStringLiteral("#444444"), QStringLiteral("square.png"));
        tenant.functionTypeJson = c.stored ? std::optional(storedForm(c.stored)) : std::nullopt;
        run(db().tenantDao().replaceAll({tenant}));
        // Cleared again after the tenant is stored, so that anything logged during the setup is
        // not counted against refresh.
        sql(QStringLiteral("DELETE FROM written"));
        if (c.row) {
            FunctionTypesCompanion row = FunctionTypesCompanion::insert(QString::fromUtf8(c.row->entity),
                                                                        QString::fromUtf8(c.row->key));
            row.id = 1;
            row.labelJson = c.row->label ? std::optional(QString::fromUtf8(c.row->label)) : std::nullopt;
            row.featuresJson = c.row->features ? std::optional(QString::fromUtf8(c.row->features)) : std::nullopt;
            run(db().insert(row));
        }

        const DeviceMode mode = c.mode;
        LocationFunctionTypeRefresher refresher(db().tenantDao(), db().functionTypesDao(), [mode] { return mode; });
        // In the changed-label case the stored switches are pos_enabled true and has_pin_code
        // true, and the row says just pos_enabled false. The result has pos_enabled false,
        // has_pin_code still true and the new label, with one write.
        run(refresher.refresh());

        const std::optional<QString> stored = run(db().tenantDao().list()).at(0).functionTypeJson;
        if (!c.expected) {
            EXPECT_FALSE(stored.has_value());
        } else {
            // Guards the dereference below; a failure here ends the whole test, so later cases do
            // not run.
            ASSERT_TRUE(stored.has_value());
            const Json expected = Json::parse(c.expected);
            // With exceptions off, malformed stored text becomes a discarded value instead of
            // throwing out of the test.
            const Json now = Json::parse(stored->toStdString(), nullptr, false);
            if (expected.is_object()) {
                // Both sides are decoded first, so a difference in key order or spacing of the
                // text does not fail the case.
                EXPECT_EQ(FunctionTypeOption::fromMap(now), FunctionTypeOption::fromMap(expected)) << stored->toStdString();
            } else {
                EXPECT_EQ(now, expected);
            }
        }
        EXPECT_EQ(count(QStringLiteral("written")), c.writes);
    }
}

} // namespace
} // namespace zarvo::test
