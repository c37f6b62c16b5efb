// Steps 2 to 19: from the first session tables to the session redesign.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "core/components/database/migrations/migration_services.h"
#include "core/components/database/migrations/schema_changer.h"
#include "core/components/database/typed/migrator.h"

#include "core/app_session/domain/app_session_entries.h"
#include "core/helpers/json.h"

#include <stdexcept>

namespace zarvo::migration {

namespace {

QString text(const char* value) { return QString::fromLatin1(value); }

// ---- step 6 ----

QCoro::Task<void> clearSessionEntries(StepContext& context)
{
    if (!context.services.sessionEntries) {
        throw std::runtime_error("The app session's entries are not available to the schema upgrade");
    }
    co_await context.services.sessionEntries->clearAll();
}

QCoro::Task<void> clearSessionRows(StepContext& context)
{
    UserDao users = context.database.userDao().on(context.scope);
    TenantDao tenants = context.database.tenantDao().on(context.scope);
    LocationDao locations = context.database.locationDao().on(context.scope);
    co_await users.clear();
    co_await tenants.clearAll();
    co_await locations.clear();
}

// ---- step 9 ----

QCoro::Task<void> mergeItemQuantities(StepContext& context)
{
    SqlExecutor& scope = context.scope;
    const QStringList columns = co_await columnNames(scope, quotedListing(QStringLiteral("items")));
    for (const char* name : {"quantity", "minimum_quantity"}) {
        if (!columns.contains(text(name))) {
            co_await scope.execute(db::Statement(QStringLiteral("ALTER TABLE items ADD COLUMN ")
                                                 + currentColumn(QStringLiteral("items"), text(name)).definition()));
        }
    }
    const db::QueryResult interim = co_await scope.select(
        db::Statement("SELECT name FROM sqlite_master WHERE type='table' AND name='item_quantities'"));
    if (!interim.isEmpty()) {
        // Without an index on item_id every item would scan the whole table.
        co_await scope.execute(
            db::Statement("CREATE INDEX IF NOT EXISTS item_quantities_item_id ON item_quantities (item_id)"));
        co_await scope.execute(db::Statement(
            "UPDATE items SET "
            "quantity = coalesce((SELECT q.quantity FROM item_quantities q WHERE q.item_id = items.id ORDER BY q.id LIMIT 1), 0), "
            "minimum_quantity = coalesce((SELECT q.minimum_quantity FROM item_quantities q WHERE q.item_id = items.id "
            "ORDER BY q.id LIMIT 1), 0)"));
    }
    co_await scope.execute(db::Statement("DROP TABLE IF EXISTS item_quantities"));
}

// ---- step 19 ----

Json jsonOfValue(const db::SqlValue& value)
{
    if (value.isInteger()) {
        return value.integer();
    }
    if (value.isReal()) {
        return value.real();
    }
    if (value.isText()) {
        return value.text().toStdString();
    }
    if (value.isBlob()) {
        return value.blob().toStdString();
    }
    return nullptr;
}

// The location as the tenant's location_json: fourteen keys in this order.
QString locationJsonOf(const db::ResultRow& row)
{
    Json json = Json::object();
    const auto put = [&](const char* key, const char* column) { json[key] = jsonOfValue(valueOf(row, text(column))); };
    put("id", "location_id");
    put("nameAr", "name_ar");
    put("nameEn", "name_en");
    put("storeCode", "store_code");
    put("telephone", "telephone");
    put("cityId", "city_id");
    put("latitude", "latitude");
    put("longitude", "longitude");
    put("districtId", "district_id");
    put("streetId", "street_id");
    json["isActive"] = flagOf(row, QStringLiteral("is_active"));
    put("type", "type");
    put("code", "code");
    put("addressText", "address_text");
    return QString::fromStdString(json.dump());
}

QCoro::Task<void> sessionRedesign(StepContext& context)
{
    SqlExecutor& scope = context.scope;

    const std::optional<db::QueryResult> tenant = co_await readKept(scope, QStringLiteral("SELECT * FROM tenant WHERE id = 1"));
    const std::optional<db::QueryResult> tenantLocation =
        co_await readKept(scope, QStringLiteral("SELECT * FROM location WHERE id = 1"));
    co_await recreateTable(scope, QStringLiteral("tenant"));
    if (tenant && !tenant->isEmpty()) {
        const db::ResultRow row = tenant->row(0);
        TenantCompanion kept;
        kept.tenantId = textOf(row, QStringLiteral("tenant_id"));
        kept.domain = textOf(row, QStringLiteral("domain"));
        kept.companyDomain = textOf(row, QStringLiteral("company_domain"));
        kept.companyNameAr = textOf(row, QStringLiteral("company_name_ar"));
        kept.companyNameEn = textOf(row, QStringLiteral("company_name_en"));
        kept.primaryColor = textOf(row, QStringLiteral("primary_color"));
        kept.secondaryColor = textOf(row, QStringLiteral("secondary_color"));
        kept.gradientStartColor = textOf(row, QStringLiteral("gradient_start_color"));
        kept.gradientEndColor = textOf(row, QStringLiteral("gradient_end_color"));
        kept.logoSquarePath = textOf(row, QStringLiteral("logo_square_path")).value_or(QString());
        kept.companyTelephone = textOf(row, QStringLiteral("telephone_no"));
        kept.logoArPath = textOf(row, QStringLiteral("logo_ar_path"));
        kept.logoEnPath = textOf(row, QStringLiteral("logo_en_path"));
        kept.isUserDevice = flagOf(row, QStringLiteral("is_user_device"));
        kept.deviceId = textOf(row, QStringLiteral("device_id"));
        kept.deviceName = textOf(row, QStringLiteral("device_name"));
        kept.vatNumber = textOf(row, QStringLiteral("vat_number"));
        kept.commercialRegistration = textOf(row, QStringLiteral("commercial_registration"));
        if (tenantLocation && !tenantLocation->isEmpty()) {
            kept.locationJson = locationJsonOf(tenantLocation->row(0));
        } else {
            kept.locationJson = std::nullopt;
        }
        co_await scope.insert(kept);
    }

    const std::optional<db::QueryResult> user = co_await readKept(scope, QStringLiteral("SELECT * FROM user WHERE id = 1"));
    co_await recreateTable(scope, QStringLiteral("user"));
    if (user && !user->isEmpty()) {
        const db::ResultRow row = user->row(0);
        UserCompanion kept;
        kept.userId = integerOf(row, QStringLiteral("user_id"));
        kept.name = textOf(row, QStringLiteral("name"));
        kept.email = textOf(row, QStringLiteral("email"));
        kept.phoneNumber = textOf(row, QStringLiteral("phone_number"));
        co_await scope.insert(kept);
    }

    const std::optional<db::QueryResult> location = co_await readKept(scope, QStringLiteral("SELECT * FROM location WHERE id = 1"));
    co_await recreateTable(scope, QStringLiteral("location"));
    if (location && !location->isEmpty()) {
        const db::ResultRow row = location->row(0);
        LocationCompanion kept;
        kept.locationId = integerOf(row, QStringLiteral("location_id"));
        kept.nameAr = textOf(row, QStringLiteral("name_ar"));
        kept.nameEn = textOf(row, QStringLiteral("name_en"));
        kept.storeCode = textOf(row, QStringLiteral("store_code"));
        kept.telephone = textOf(row, QStringLiteral("telephone"));
        kept.cityId = integerOf(row, QStringLiteral("city_id"));
        kept.latitude = realOf(row, QStringLiteral("latitude"));
        kept.longitude = realOf(row, QStringLiteral("longitude"));
        kept.districtId = integerOf(row, QStringLiteral("district_id"));
        kept.streetId = integerOf(row, QStringLiteral("street_id"));
        kept.isActive = flagOf(row, QStringLiteral("is_active"));
        kept.type = textOf(row, QStringLiteral("type"));
        kept.code = textOf(row, QStringLiteral("code"));
        kept.locationUserId = integerOf(row, QStringLiteral("location_user_id"));
        kept.email = textOf(row, QStringLiteral("email"));
        kept.addressText = textOf(row, QStringLiteral("address_text"));
        co_await scope.insert(kept);
    }
}

// ---- the table ----

AddColumn byDefinition(const char* table, const char* column) { return AddColumn{text(table), text(column)}; }
AddColumn asText(const char* table, const char* column, const char* alternate = "")
{
    return AddColumn{text(table), text(column), AddForm::asText, text(alternate)};
}
AddColumn withType(const char* table, const char* column, const char* type)
{
    return AddColumn{text(table), text(column), AddForm::withType, text(type)};
}
AddColumn amongMissing(const char* table, const char* column)
{
    return AddColumn{text(table), text(column), AddForm::amongMissing};
}
CreateTable create(const char* table) { return CreateTable{text(table)}; }
RetireColumn retire(const char* table, const char* definition) { return RetireColumn{text(table), text(definition)}; }

// Step 12's identifier: a random version-4 UUID computed by SQLite.
QString freshUuidsFor(const char* table)
{
    return QStringLiteral(
               "UPDATE %1 SET uuid = lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || "
               "substr(hex(randomblob(2)),2) || '-' || substr('89ab', abs(random()) % 4 + 1, 1) || "
               "substr(hex(randomblob(2)),2) || '-' || hex(randomblob(6))) WHERE uuid IS NULL OR uuid = ''")
        .arg(text(table));
}

MigrationStep step(int version, const char* name, std::vector<LayoutChange> layout = {})
{
    MigrationStep out;
    out.version = version;
    out.name = text(name);
    out.layout = std::move(layout);
    return out;
}

} // namespace

const std::vector<LayoutChange>& initialLayout()
{
    // Of the first layout only the location table lives on into version 4.
    static const std::vector<LayoutChange> layout{create("location")};
    return layout;
}

std::vector<MigrationStep> stepsTo19()
{
    std::vector<MigrationStep> steps;

    // Files below version 4 are set aside rather than carried forward (the
    // runner's rule); these three entries describe their layout changes.
    steps.push_back(step(2, "v2_location_id_added", {byDefinition("location", "location_id")}));
    steps.push_back(step(3, "v3_user_device",
                         {byDefinition("tenant", "is_user_device"),
                          RunSql{QStringLiteral("UPDATE tenant SET is_user_device = 0 WHERE is_user_device IS NULL;")}}));
    steps.push_back(step(4, "v4_major_tables_refactor",
                         {create("tenant"), byDefinition("location", "email"), byDefinition("location", "location_user_id"),
                          create("user"), DropTable{QStringLiteral("permision")}}));

    steps.push_back(step(5, "v5_device_register", {byDefinition("tenant", "device_id"), byDefinition("tenant", "device_name")}));

    MigrationStep clearSession = step(6, "inline");
    clearSession.prepare = clearSessionEntries;
    clearSession.apply = clearSessionRows;
    clearSession.touchesStores = true;
    steps.push_back(std::move(clearSession));

    steps.push_back(step(7, "v7_pos_sync_tables",
                         {create("outbox_ops"), create("sync_state"), create("bootstrap_state"),
                          create("dataset_sync_progress"), create("categories"), create("items"), create("category_items"),
                          CreateInterimTable{QStringLiteral("item_quantities"),
                                             QStringLiteral("CREATE TABLE IF NOT EXISTS item_quantities ("
                                                            "id INTEGER NOT NULL PRIMARY KEY, "
                                                            "item_id INTEGER NOT NULL REFERENCES items(id), "
                                                            "quantity INTEGER NOT NULL DEFAULT 0, "
                                                            "minimum_quantity INTEGER NOT NULL DEFAULT 0, "
                                                            "location_id INTEGER NOT NULL DEFAULT 1, "
                                                            "created_at INTEGER NULL, updated_at INTEGER NULL, "
                                                            "deleted_at INTEGER NULL)")},
                          create("customers"), create("pos_sessions"), create("orders")}));

    steps.push_back(step(8, "v8_fix_dataset_sync_progress",
                         {DropTable{QStringLiteral("dataset_sync_progress")}, create("dataset_sync_progress")}));

    MigrationStep merge = step(9, "v9_merge_item_quantities",
                               {byDefinition("items", "quantity"), byDefinition("items", "minimum_quantity"),
                                DropTable{QStringLiteral("item_quantities")}});
    merge.apply = mergeItemQuantities;
    steps.push_back(std::move(merge));

    steps.push_back(step(10, "v10_order_tenders", {create("order_tenders")}));

    steps.push_back(step(11, "v11_zatca_schema",
                         {asText("tenant", "vat_number"), asText("tenant", "commercial_registration"),
                          asText("location", "address_text"), asText("orders", "qr_code_data", "pos_order_qr_code"),
                          create("order_items")}));

    steps.push_back(step(
        12, "v12_sync_id_reconciliation",
        {create("id_map"), withType("orders", "uuid", "TEXT"), withType("customers", "uuid", "TEXT"),
         withType("outbox_ops", "depends_on_type", "TEXT"), withType("outbox_ops", "depends_on_local_id", "TEXT"),
         withType("outbox_ops", "priority", "INTEGER NOT NULL DEFAULT 10"), RunSql{freshUuidsFor("orders")},
         RunSql{freshUuidsFor("customers")},
         CreateIndex{QStringLiteral("idx_orders_uuid"), QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_orders_uuid ON orders (uuid)")},
         CreateIndex{QStringLiteral("idx_customers_uuid"),
                     QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_customers_uuid ON customers (uuid)")}}));

    steps.push_back(step(13, "inline"));
    steps.push_back(step(14, "inline", {asText("pos_sessions", "personal_access_token")}));
    steps.push_back(step(15, "inline",
                         {asText("pos_sessions", "nearpay_jwt"), asText("pos_sessions", "cashier_info"),
                          asText("pos_sessions", "vat_number"), asText("pos_sessions", "cr_number")}));
    steps.push_back(step(16, "v16_rename_qr_code_column",
                         {RenameColumn{QStringLiteral("orders"), QStringLiteral("qr_code_data"), QStringLiteral("pos_order_qr_code")}}));
    steps.push_back(step(17, "inline", {asText("order_tenders", "meta")}));
    steps.push_back(step(18, "inline", {asText("pos_sessions", "pos_configuration")}));

    MigrationStep redesign =
        step(19, "v19_session_redesign",
             {retire("tenant", "id INTEGER"), retire("tenant", "telephone_no TEXT"),
              amongMissing("tenant", "company_telephone"), amongMissing("tenant", "role"),
              amongMissing("tenant", "employe_id"), amongMissing("tenant", "permission_json"),
              amongMissing("tenant", "location_json"), amongMissing("tenant", "updated_at"),
              retire("user", "active_tenant TEXT"), retire("user", "token TEXT"), amongMissing("user", "updated_at"),
              retire("location", "location_token TEXT"), amongMissing("location", "updated_at")});
    redesign.apply = sessionRedesign;
    steps.push_back(std::move(redesign));

    return steps;
}

} // namespace zarvo::migration
