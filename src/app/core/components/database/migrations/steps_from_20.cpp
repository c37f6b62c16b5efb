// Steps 20 to 44: the session entries move out of the legacy secure-store
// keys; the point-of-sale, payment, returns and e-invoicing additions.

#include "core/components/database/app_database.h"
#include "core/components/database/migrations/migration_services.h"
#include "core/components/database/migrations/pos_session_credentials.h"
#include "core/components/database/migrations/schema_changer.h"
#include "core/components/database/tables/tenant_table.h"
#include "core/components/database/tables/user_table.h"
#include "core/components/database/typed/migrator.h"

#include "core/app_session/app_session_entries.h"
#include "core/cache/cache_manager.h"

#include <stdexcept>

namespace zarvo::migration {

namespace {

QString text(const char* value) { return QString::fromLatin1(value); }

AppSessionEntries& entriesOf(StepContext& context)
{
    if (!context.services.sessionEntries) {
        throw std::runtime_error("The app session's entries are not available to the schema upgrade");
    }
    return *context.services.sessionEntries;
}

CacheManager& secureStoreOf(StepContext& context)
{
    if (!context.services.secureStore) {
        throw std::runtime_error("The secure store is not available to the schema upgrade");
    }
    return *context.services.secureStore;
}

// ---- steps 20, 27, 28: copy-rebuilds ----

// Step 20 copies these; step 27 also departments_json and user_json.
QCoro::Task<void> copyRebuildTenant(SqlExecutor& scope, bool withDepartmentsAndUser)
{
    const std::optional<db::QueryResult> kept = co_await readKept(scope, QStringLiteral("SELECT * FROM tenant"));
    co_await recreateTable(scope, QStringLiteral("tenant"));
    for (int i = 0; kept && i < kept->size(); ++i) {
        const db::ResultRow row = kept->row(i);
        TenantCompanion copy;
        copy.tenantId = textOf(row, QStringLiteral("tenant_id"));
        copy.domain = textOf(row, QStringLiteral("domain"));
        copy.companyDomain = textOf(row, QStringLiteral("company_domain"));
        copy.companyNameAr = textOf(row, QStringLiteral("company_name_ar"));
        copy.companyNameEn = textOf(row, QStringLiteral("company_name_en"));
        copy.primaryColor = textOf(row, QStringLiteral("primary_color"));
        copy.secondaryColor = textOf(row, QStringLiteral("secondary_color"));
        copy.gradientStartColor = textOf(row, QStringLiteral("gradient_start_color"));
        copy.gradientEndColor = textOf(row, QStringLiteral("gradient_end_color"));
        copy.logoSquarePath = textOf(row, QStringLiteral("logo_square_path")).value_or(QString());
        copy.companyTelephone = textOf(row, QStringLiteral("company_telephone"));
        copy.role = textOf(row, QStringLiteral("role"));
        copy.employeId = textOf(row, QStringLiteral("employe_id"));
        copy.permissionJson = textOf(row, QStringLiteral("permission_json")).value_or(QStringLiteral("[]"));
        copy.logoArPath = textOf(row, QStringLiteral("logo_ar_path"));
        copy.logoEnPath = textOf(row, QStringLiteral("logo_en_path"));
        copy.isUserDevice = flagOf(row, QStringLiteral("is_user_device"));
        copy.deviceId = textOf(row, QStringLiteral("device_id"));
        copy.deviceName = textOf(row, QStringLiteral("device_name"));
        copy.vatNumber = textOf(row, QStringLiteral("vat_number"));
        copy.commercialRegistration = textOf(row, QStringLiteral("commercial_registration"));
        copy.locationJson = textOf(row, QStringLiteral("location_json"));
        if (withDepartmentsAndUser) {
            copy.departmentsJson = textOf(row, QStringLiteral("departments_json")).value_or(QStringLiteral("[]"));
            copy.userJson = textOf(row, QStringLiteral("user_json"));
        }
        co_await scope.insert(copy);
    }
}

QCoro::Task<void> dropTenantLocalLogoPaths(StepContext& context) { co_await copyRebuildTenant(context.scope, false); }

QCoro::Task<void> dropCanChangeLocation(StepContext& context) { co_await copyRebuildTenant(context.scope, true); }

QCoro::Task<void> dropCanSetLocation(StepContext& context)
{
    SqlExecutor& scope = context.scope;
    const std::optional<db::QueryResult> kept = co_await readKept(scope, QStringLiteral("SELECT * FROM user"));
    co_await recreateTable(scope, QStringLiteral("user"));
    if (kept && !kept->isEmpty()) {
        const db::ResultRow row = kept->row(0);
        UserCompanion copy;
        copy.userId = integerOf(row, QStringLiteral("user_id"));
        copy.name = textOf(row, QStringLiteral("name"));
        copy.email = textOf(row, QStringLiteral("email"));
        copy.phoneNumber = textOf(row, QStringLiteral("phone_number"));
        co_await scope.insert(copy);
    }
}

// ---- steps 21, 22, 23, 25: the stores ----
//
// Each only fills what is unset or removes what is there, so running one
// again after its transaction was cut short changes nothing more.

QCoro::Task<void> hydrateSessionPrefs(StepContext& context)
{
    using namespace session_keys;
    AppSessionEntries& entries = entriesOf(context);
    CacheManager& legacy = secureStoreOf(context);

    if (!co_await entries.readText(text(kToken))) {
        const std::optional<QString> token = co_await legacy.getString(QStringLiteral("token"));
        if (token && !token->isEmpty()) {
            co_await entries.setText(text(kToken), *token);
        }
    }
    if (!co_await entries.readBool(text(kIsLoggedIn))) {
        const std::optional<bool> login = co_await legacy.getBool(QStringLiteral("login"));
        if (login) {
            co_await entries.setBool(text(kIsLoggedIn), *login);
        }
    }
    if (!co_await entries.readText(text(kSavedEmail))) {
        const std::optional<QString> email = co_await legacy.getString(QStringLiteral("email"));
        if (email) {
            co_await entries.setText(text(kSavedEmail), *email);
        }
    }
    if (!co_await entries.readText(text(kSavedPass))) {
        const std::optional<QString> pass = co_await legacy.getString(QStringLiteral("pass"));
        if (pass) {
            co_await entries.setText(text(kSavedPass), *pass);
        }
    }
    if (co_await entries.readText(text(kActiveTenantId)) || co_await entries.readText(text(kDeviceMode))) {
        co_return;
    }
    const db::QueryResult tenants = co_await context.scope.select(db::Statement("SELECT * FROM tenant"));
    for (int i = 0; i < tenants.size(); ++i) {
        const db::ResultRow row = tenants.row(i);
        const std::optional<QString> deviceId = textOf(row, QStringLiteral("device_id"));
        if (!deviceId) {
            continue;
        }
        co_await entries.setText(text(kActiveTenantId), textOf(row, QStringLiteral("tenant_id")).value_or(QString()));
        const bool userDevice = flagOf(row, QStringLiteral("is_user_device"));
        const QString mode = userDevice ? QStringLiteral("locationPersonal") : QStringLiteral("store");
        co_await entries.setText(text(kDeviceMode), mode);
        co_await entries.setText(text(kDeviceId), *deviceId);
        if (const std::optional<QString> name = textOf(row, QStringLiteral("device_name"))) {
            co_await entries.setText(text(kDeviceName), *name);
        }
        break;
    }
}

QCoro::Task<void> dropLegacySharedPrefKeys(StepContext& context)
{
    AppSessionEntries& entries = entriesOf(context);
    CacheManager& legacy = secureStoreOf(context);
    if (!co_await entries.readText(text(session_keys::kDeviceUuid))) {
        const std::optional<QString> uuid = co_await legacy.getString(QStringLiteral("device_uuid"));
        if (uuid && !uuid->isEmpty()) {
            co_await entries.setText(text(session_keys::kDeviceUuid), *uuid);
        }
    }
    for (const char* key :
         {"token", "login", "introOff", "email", "pass", "userToken", "device_uuid", "user", "role", "employeeID"}) {
        if (co_await legacy.containsKey(text(key))) {
            co_await legacy.remove(text(key));
        }
    }
}

QCoro::Task<void> splitUserLocationTokens(StepContext& context)
{
    using namespace session_keys;
    AppSessionEntries& entries = entriesOf(context);
    if (!co_await entries.readText(text(kToken))) {
        co_return;
    }
    const std::optional<QString> mode = co_await entries.readText(text(kDeviceMode));
    if (mode != QLatin1String("store") && mode != QLatin1String("locationPersonal")) {
        co_return;
    }
    // The flag first: cut short after it, the step still finds the token
    // next time and finishes.
    co_await entries.setBool(text(kIsLoggedIn), false);
    co_await entries.remove(text(kToken));
}

QCoro::Task<void> dropFirstEntryPref(StepContext& context)
{
    CacheManager& legacy = secureStoreOf(context);
    if (co_await legacy.containsKey(QStringLiteral("session.first_entry"))) {
        co_await legacy.remove(QStringLiteral("session.first_entry"));
    }
}

// ---- steps 35 and 42: table rebuilds ----

QCoro::Task<void> functionTypes(StepContext& context)
{
    SqlExecutor& scope = context.scope;
    co_await createTable(scope, QStringLiteral("function_types"));
    co_await addMissingColumns(scope, QStringLiteral("items"));
    co_await rebuildTable(scope, QStringLiteral("items"));
    co_await scope.execute(
        db::Statement("CREATE INDEX IF NOT EXISTS function_types_entity_key ON function_types (entity, key)"));
}

QCoro::Task<void> zatcaIcvSeries(StepContext& context)
{
    SqlExecutor& scope = context.scope;
    co_await addMissingColumns(scope, QStringLiteral("zatca_documents"));
    co_await rebuildTable(scope, QStringLiteral("zatca_documents"));
    co_await scope.execute(
        db::Statement("CREATE INDEX IF NOT EXISTS zatca_documents_order_uuid ON zatca_documents (order_uuid)"));
    co_await addMissingColumns(scope, QStringLiteral("zatca_egs"));
    co_await scope.execute(db::Statement(
        "UPDATE zatca_egs SET series_certificate_fingerprint = ( SELECT d.certificate_fingerprint FROM zatca_documents d "
        "WHERE d.unit_key = zatca_egs.unit_key ORDER BY d.icv_series DESC, d.icv DESC, d.id DESC LIMIT 1) "
        "WHERE series_certificate_fingerprint IS NULL"));
}

// ---- the table ----

AddColumn byDefinition(const char* table, const char* column) { return AddColumn{text(table), text(column)}; }
AddColumn amongMissing(const char* table, const char* column)
{
    return AddColumn{text(table), text(column), AddForm::amongMissing};
}
CreateTable create(const char* table) { return CreateTable{text(table)}; }
RetireColumn retire(const char* table, const char* definition) { return RetireColumn{text(table), text(definition)}; }

MigrationStep step(int version, const char* name, std::vector<LayoutChange> layout = {})
{
    MigrationStep out;
    out.version = version;
    out.name = text(name);
    out.layout = std::move(layout);
    return out;
}

MigrationStep storeStep(int version, const char* name, StepWork work)
{
    MigrationStep out = step(version, name);
    out.prepare = std::move(work);
    out.touchesStores = true;
    return out;
}

const std::vector<LayoutChange>& accessProfileLayout()
{
    static const std::vector<LayoutChange> layout{byDefinition("tenant", "solutions_json"),
                                                  byDefinition("tenant", "function_type_json")};
    return layout;
}

const std::vector<LayoutChange>& itemExtraFieldsLayout()
{
    static const std::vector<LayoutChange> layout{byDefinition("items", "extra_fields")};
    return layout;
}

QCoro::Task<void> repairV29Split(StepContext& context)
{
    const AddColumn environment = byDefinition("pos_sessions", "environment");
    co_await addColumn(context.scope, environment);
    co_await applyLayout(context.scope, accessProfileLayout());
}

QCoro::Task<void> itemExtraFieldsAgain(StepContext& context) { co_await applyLayout(context.scope, itemExtraFieldsLayout()); }

} // namespace

std::vector<MigrationStep> stepsFrom20()
{
    std::vector<MigrationStep> steps;

    MigrationStep logoPaths = step(20, "v20_drop_tenant_local_logo_paths",
                                   {retire("tenant", "logo_ar_local_path TEXT"), retire("tenant", "logo_square_local_path TEXT"),
                                    retire("tenant", "logo_en_local_path TEXT"), amongMissing("tenant", "user_json")});
    logoPaths.apply = dropTenantLocalLogoPaths;
    steps.push_back(std::move(logoPaths));

    steps.push_back(storeStep(21, "v21_hydrate_session_prefs", hydrateSessionPrefs));
    steps.push_back(storeStep(22, "v22_drop_legacy_shared_pref_keys", dropLegacySharedPrefKeys));
    steps.push_back(storeStep(23, "v23_split_user_location_tokens", splitUserLocationTokens));
    steps.push_back(step(24, "inline"));
    steps.push_back(storeStep(25, "v25_drop_first_entry_pref", dropFirstEntryPref));

    steps.push_back(step(26, "v26_tenant_departments",
                         {byDefinition("tenant", "departments_json"),
                          RunSql{QStringLiteral("UPDATE tenant SET departments_json = '[]' WHERE departments_json IS NULL OR departments_json = ''")}}));

    MigrationStep canChange = step(27, "v27_drop_can_change_location", {retire("tenant", "can_change_location INTEGER")});
    canChange.apply = dropCanChangeLocation;
    steps.push_back(std::move(canChange));

    MigrationStep canSet = step(28, "v28_drop_can_set_location", {retire("user", "can_set_location INTEGER")});
    canSet.apply = dropCanSetLocation;
    steps.push_back(std::move(canSet));

    steps.push_back(step(29, "v29_tenant_access_profile", accessProfileLayout()));

    MigrationStep repair = step(30, "v30_repair_v29_split", {byDefinition("pos_sessions", "environment")});
    repair.apply = repairV29Split;
    steps.push_back(std::move(repair));

    MigrationStep paymentConfig = step(31, "v31_payment_config", {byDefinition("pos_sessions", "payment_config")});
    paymentConfig.prepare = prepareCredentialSealing;
    paymentConfig.apply = addPaymentConfig;
    paymentConfig.finish = finishCredentialSealing;
    steps.push_back(std::move(paymentConfig));

    steps.push_back(step(32, "v32_customer_ref", {byDefinition("order_tenders", "customer_ref")}));
    steps.push_back(step(33, "v33_customer_ref_rename",
                         {RenameColumn{QStringLiteral("order_tenders"), QStringLiteral("tender_ref"),
                                       QStringLiteral("customer_ref"), true}}));
    steps.push_back(step(34, "v34_intent_uuid", {byDefinition("order_tenders", "intent_uuid")}));

    MigrationStep functionTypesStep =
        step(35, "v35_function_types",
             {create("function_types"), amongMissing("items", "type"), amongMissing("items", "wasfaty_code"),
              amongMissing("items", "wasfaty_generic_code"), amongMissing("items", "generic_name"),
              CreateIndex{QStringLiteral("function_types_entity_key"),
                          QStringLiteral("CREATE INDEX IF NOT EXISTS function_types_entity_key ON function_types (entity, key)")}});
    functionTypesStep.apply = functionTypes;
    functionTypesStep.rebuildsTables = true;
    steps.push_back(std::move(functionTypesStep));

    steps.push_back(step(36, "v36_item_extra_fields", itemExtraFieldsLayout()));
    MigrationStep again = step(37, "inline");
    again.apply = itemExtraFieldsAgain;
    steps.push_back(std::move(again));

    steps.push_back(step(38, "v38_zatca_chain", {create("zatca_egs"), create("zatca_documents"), create("zatca_document_acks")}));
    steps.push_back(step(39, "v39_order_completed_at", {byDefinition("orders", "completed_at")}));
    steps.push_back(step(40, "v40_item_vat_category",
                         {byDefinition("items", "tax_category"), byDefinition("items", "tax_exemption_reason_code"),
                          byDefinition("items", "tax_exemption_reason")}));
    steps.push_back(step(41, "v41_zatca_ack_message", {byDefinition("zatca_document_acks", "message")}));

    MigrationStep series = step(
        42, "v42_zatca_icv_series",
        {amongMissing("zatca_documents", "icv_series"),
         ReplaceUniqueKey{QStringLiteral("zatca_documents"), {QStringLiteral("unit_key"), QStringLiteral("icv")}},
         CreateIndex{QStringLiteral("zatca_documents_order_uuid"),
                     QStringLiteral("CREATE INDEX IF NOT EXISTS zatca_documents_order_uuid ON zatca_documents (order_uuid)")},
         amongMissing("zatca_egs", "icv_series"), amongMissing("zatca_egs", "server_icv_series"),
         amongMissing("zatca_egs", "series_certificate_fingerprint"),
         amongMissing("zatca_egs", "chain_restarts_with_new_certificate")});
    series.apply = zatcaIcvSeries;
    series.rebuildsTables = true;
    steps.push_back(std::move(series));

    steps.push_back(step(43, "v43_pos_session_location", {byDefinition("pos_sessions", "location_info")}));
    steps.push_back(step(44, "v44_pos_returns",
                         {create("pos_returns"), create("pos_return_lines"), create("pos_return_refunds"),
                          CreateIndex{QStringLiteral("pos_returns_order_uuid"),
                                      QStringLiteral("CREATE INDEX IF NOT EXISTS pos_returns_order_uuid ON pos_returns (order_uuid)")},
                          CreateIndex{QStringLiteral("pos_returns_pos_session_id"),
                                      QStringLiteral("CREATE INDEX IF NOT EXISTS pos_returns_pos_session_id ON pos_returns (pos_session_id)")}}));
    return steps;
}

} // namespace zarvo::migration
