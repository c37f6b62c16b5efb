// Steps 20 to 44: the session entries move out of the legacy secure-store
// keys; the point-of-sale, payment, returns and e-invoicing additions.

#include "core/components/database/app_database.h"
#include "core/components/database/migrations/migration_services.h"
#include "core/components/database/migrations/pos_session_credentials.h"
#include "core/components/database/migrations/schema_changer.h"
#include "core/components/database/tables/tenant_table.h"
#include "core/components/database/tables/user_table.h"
#include "core/components/database/typed/migrator.h"

#include "core/app_session/domain/app_session_entries.h"
#include "core/cache/cache_manager.h"

#include <stdexcept>

namespace zarvo::migration {

namespace {

QString latin(const char* value) { return QString::fromLatin1(value); }

// A missing service stops the upgrade with an exception. Each step that needs the entries calls
// this before it reads or writes anything, so it fails with nothing half done.
AppSessionEntries& entriesOf(StepContext& context)
{
    if (!context.services.sessionEntries) {
        throw std::runtime_error("The app session's entries are not available to the schema upgrade");
    }
    return *context.services.sessionEntries;
}

// Same rule as entriesOf, for the store that holds the legacy keys.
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
    // The rows are read into memory before the table is dropped, as nothing else holds them
    // afterwards. If the read fails, for instance because there is no tenant table, kept is
    // nullopt and the step ends with a new, empty table.
    const std::optional<db::QueryResult> kept = co_await readKept(scope, QStringLiteral("SELECT * FROM tenant"));
    // The new table has today's definition, so it already contains columns that steps after this
    // one add. Those steps list the columns first and then find nothing to add.
    co_await recreateTable(scope, QStringLiteral("tenant"));
    for (int i = 0; kept && i < kept->size(); ++i) {
        const db::ResultRow row = kept->row(i);
        TenantCompanion copy;
        // Only the columns named in this loop survive. That is how a retired column disappears,
        // and also why a column whose data must outlast the step has to be named here.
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
        // A NULL or an absent column becomes an empty JSON list, the same form that step 26 gives
        // departments_json.
        copy.permissionJson = textOf(row, QStringLiteral("permission_json")).value_or(QStringLiteral("[]"));
        copy.logoArPath = textOf(row, QStringLiteral("logo_ar_path"));
        copy.logoEnPath = textOf(row, QStringLiteral("logo_en_path"));
        copy.isUserDevice = flagOf(row, QStringLiteral("is_user_device"));
        copy.deviceId = textOf(row, QStringLiteral("device_id"));
        copy.deviceName = textOf(row, QStringLiteral("device_name"));
        copy.vatNumber = textOf(row, QStringLiteral("vat_number"));
        copy.commercialRegistration = textOf(row, QStringLiteral("commercial_registration"));
        copy.locationJson = textOf(row, QStringLiteral("location_json"));
        // Step 20 passes false, so anything an old file holds in these two columns is not carried
        // over. Step 27 passes true, because by then step 26 has filled departments_json and the
        // copy must not lose it.
        if (withDepartmentsAndUser) {
            copy.departmentsJson = textOf(row, QStringLiteral("departments_json")).value_or(QStringLiteral("[]"));
            copy.userJson = textOf(row, QStringLiteral("user_json"));
        }
        co_await scope.insert(copy);
    }
}

// The three local logo path columns go because the copy does not name them.
QCoro::Task<void> dropTenantLocalLogoPaths(StepContext& context) { co_await copyRebuildTenant(context.scope, false); }

// can_change_location goes in the same way.
QCoro::Task<void> dropCanChangeLocation(StepContext& context) { co_await copyRebuildTenant(context.scope, true); }

// Works like the tenant rebuild, with can_set_location left out of the copy. Only the first row
// read is carried over; further rows are not.
QCoro::Task<void> dropCanSetLocation(StepContext& context)
{
    SqlExecutor& scope = context.scope;
    const std::optional<db::QueryResult> kept = co_await readKept(scope, QStringLiteral("SELECT * FROM user"));
    co_await recreateTable(scope, QStringLiteral("user"));
    // Tests both cases: nullopt when the read failed, and an empty result when the table had no
    // rows. In either case the new table stays empty.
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
    // For each entry the new value wins: the legacy key is read only when the entry is unset. The
    // legacy keys stay in place here; step 22 removes them, so it must not run before this step.
    AppSessionEntries& entries = entriesOf(context);
    CacheManager& legacy = secureStoreOf(context);

    if (!co_await entries.readText(latin(kToken))) {
        const std::optional<QString> token = co_await legacy.getString(QStringLiteral("token"));
        // An empty legacy token is not copied. splitUserLocationTokens goes by whether a token
        // entry can be read, so an empty one must not pass for a session. The saved email and
        // password below are copied even when empty.
        if (token && !token->isEmpty()) {
            co_await entries.setText(latin(kToken), *token);
        }
    }
    // The test is whether a value exists, not whether it is true: a stored false counts as set and
    // is not overwritten by the legacy value.
    if (!co_await entries.readBool(latin(kIsLoggedIn))) {
        const std::optional<bool> login = co_await legacy.getBool(QStringLiteral("login"));
        if (login) {
            co_await entries.setBool(latin(kIsLoggedIn), *login);
        }
    }
    if (!co_await entries.readText(latin(kSavedEmail))) {
        const std::optional<QString> email = co_await legacy.getString(QStringLiteral("email"));
        if (email) {
            co_await entries.setText(latin(kSavedEmail), *email);
        }
    }
    if (!co_await entries.readText(latin(kSavedPass))) {
        const std::optional<QString> pass = co_await legacy.getString(QStringLiteral("pass"));
        if (pass) {
            co_await entries.setText(latin(kSavedPass), *pass);
        }
    }
    // If either entry is set, the device's binding is already recorded, and none of the values
    // below are taken from the tenant table.
    if (co_await entries.readText(latin(kActiveTenantId)) || co_await entries.readText(latin(kDeviceMode))) {
        co_return;
    }
    // Derives the binding from the first tenant row whose device_id is not NULL, then stops.
    // Without such a row the four entries remain unset.
    const db::QueryResult tenants = co_await context.scope.select(db::Statement("SELECT * FROM tenant"));
    for (int i = 0; i < tenants.size(); ++i) {
        const db::ResultRow row = tenants.row(i);
        const std::optional<QString> deviceId = textOf(row, QStringLiteral("device_id"));
        if (!deviceId) {
            continue;
        }
        co_await entries.setText(latin(kActiveTenantId), textOf(row, QStringLiteral("tenant_id")).value_or(QString()));
        const bool userDevice = flagOf(row, QStringLiteral("is_user_device"));
        // An is_user_device of 1 gives "locationPersonal"; 0, NULL or an absent column gives
        // "store". splitUserLocationTokens compares against these same two strings, so they must
        // change together.
        const QString mode = userDevice ? QStringLiteral("locationPersonal") : QStringLiteral("store");
        co_await entries.setText(latin(kDeviceMode), mode);
        co_await entries.setText(latin(kDeviceId), *deviceId);
        if (const std::optional<QString> name = textOf(row, QStringLiteral("device_name"))) {
            co_await entries.setText(latin(kDeviceName), *name);
        }
        break;
    }
}

QCoro::Task<void> dropLegacySharedPrefKeys(StepContext& context)
{
    AppSessionEntries& entries = entriesOf(context);
    CacheManager& legacy = secureStoreOf(context);
    // This one key was not copied by step 21, so it is rescued here, before the loop below deletes
    // it. An identifier already among the entries is kept, and an empty legacy one is ignored.
    if (!co_await entries.readText(latin(session_keys::kDeviceUuid))) {
        const std::optional<QString> uuid = co_await legacy.getString(QStringLiteral("device_uuid"));
        if (uuid && !uuid->isEmpty()) {
            co_await entries.setText(latin(session_keys::kDeviceUuid), *uuid);
        }
    }
    // Of these, token, login, email and pass were copied by step 21 and device_uuid just above.
    // The rest are deleted without a copy.
    for (const char* key :
         {"token", "login", "introOff", "email", "pass", "userToken", "device_uuid", "user", "role", "employeeID"}) {
        if (co_await legacy.containsKey(latin(key))) {
            co_await legacy.remove(latin(key));
        }
    }
}

// Ends the user session on a device bound as "store" or "locationPersonal", including one that
// step 21 has just bound from the tenant table. Afterwards the login flag is false and the token
// is gone, while the saved email, password and device entries are untouched.
QCoro::Task<void> splitUserLocationTokens(StepContext& context)
{
    using namespace session_keys;
    AppSessionEntries& entries = entriesOf(context);
    if (!co_await entries.readText(latin(kToken))) {
        co_return;
    }
    const std::optional<QString> mode = co_await entries.readText(latin(kDeviceMode));
    // An unset mode differs from both strings, so a device without a binding keeps its token and
    // its login flag.
    if (mode != QLatin1String("store") && mode != QLatin1String("locationPersonal")) {
        co_return;
    }
    // The flag first: cut short after it, the step still finds the token
    // next time and finishes.
    co_await entries.setBool(latin(kIsLoggedIn), false);
    co_await entries.remove(latin(kToken));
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
    // rebuildTable selects every current column from the old table by name, so the missing ones
    // have to be added before it. A file whose items table already has its current definition
    // passes through both calls unchanged.
    co_await addMissingColumns(scope, QStringLiteral("items"));
    co_await rebuildTable(scope, QStringLiteral("items"));
    // Comes after the table it indexes. The step's layout lists the same index; IF NOT EXISTS lets
    // the statement run twice without an error.
    co_await scope.execute(
        db::Statement("CREATE INDEX IF NOT EXISTS function_types_entity_key ON function_types (entity, key)"));
}

QCoro::Task<void> zatcaIcvSeries(StepContext& context)
{
    SqlExecutor& scope = context.scope;
    // Adds icv_series, among others, which both the copy in the rebuild and the ordering in the
    // UPDATE below depend on.
    co_await addMissingColumns(scope, QStringLiteral("zatca_documents"));
    // ALTER TABLE cannot change a unique key, so the replacement of the one on unit_key and icv
    // has to come with the current definition, through the rebuild.
    co_await rebuildTable(scope, QStringLiteral("zatca_documents"));
    co_await scope.execute(
        db::Statement("CREATE INDEX IF NOT EXISTS zatca_documents_order_uuid ON zatca_documents (order_uuid)"));
    // Must come before the UPDATE, which writes series_certificate_fingerprint, one of the columns
    // this may add.
    co_await addMissingColumns(scope, QStringLiteral("zatca_egs"));
    // Gives each unit the certificate fingerprint of its latest document. The series is compared
    // before the counter: a document with icv_series 2 and icv 1 wins over one with icv_series 1
    // and icv 9, and the id breaks ties. A unit without documents gets NULL from the subquery, and
    // a fingerprint already set is left alone.
    co_await scope.execute(db::Statement(
        "UPDATE zatca_egs SET series_certificate_fingerprint = ( SELECT d.certificate_fingerprint FROM zatca_documents d "
        "WHERE d.unit_key = zatca_egs.unit_key ORDER BY d.icv_series DESC, d.icv DESC, d.id DESC LIMIT 1) "
        "WHERE series_certificate_fingerprint IS NULL"));
}

// ---- the table ----

AddColumn addByDefinition(const char* table, const char* column) { return AddColumn{latin(table), latin(column)}; }
// Only records the column: applyLayout does nothing for this form. The step's own apply has to
// bring the column in, through addMissingColumns or by creating the table anew.
AddColumn addAmongMissing(const char* table, const char* column)
{
    return AddColumn{latin(table), latin(column), AddForm::amongMissing};
}
CreateTable addTable(const char* table) { return CreateTable{latin(table)}; }
// Also a record only, as applyLayout has no branch for it. The column really goes when the step's
// copy leaves it out.
RetireColumn retireColumn(const char* table, const char* definition) { return RetireColumn{latin(table), latin(definition)}; }

// The plain form, enough for a step whose changes applyLayout can make by itself. Steps that need
// more set prepare, apply or finish on the result.
MigrationStep laterStep(int version, const char* name, std::vector<LayoutChange> layout = {})
{
    MigrationStep out;
    out.version = version;
    out.name = latin(name);
    out.layout = std::move(layout);
    return out;
}

// The work goes into prepare, not apply, and touchesStores marks the step. Work given here must
// bear being run again, since it can be done while the step's transaction is not.
MigrationStep storeStep(int version, const char* name, StepWork work)
{
    MigrationStep out = laterStep(version, name);
    out.prepare = std::move(work);
    out.touchesStores = true;
    return out;
}

// Shared by steps 29 and 30, so the two cannot drift apart. Being static, the list outlives the
// coroutine that reads it by reference.
const std::vector<LayoutChange>& accessProfileLayout()
{
    static const std::vector<LayoutChange> layout{addByDefinition("tenant", "solutions_json"),
                                                  addByDefinition("tenant", "function_type_json")};
    return layout;
}

// Shared by steps 36 and 37 in the same way.
const std::vector<LayoutChange>& itemExtraFieldsLayout()
{
    static const std::vector<LayoutChange> layout{addByDefinition("items", "extra_fields")};
    return layout;
}

// Adds the session's environment column and repeats step 29's two tenant columns. Each addition
// checks the column list first, so a file that has some or all of the three gets only those it
// lacks.
QCoro::Task<void> repairV29Split(StepContext& context)
{
    const AddColumn environment = addByDefinition("pos_sessions", "environment");
    co_await addColumn(context.scope, environment);
    co_await applyLayout(context.scope, accessProfileLayout());
}

// Repeats step 36's addition; in a file that already has extra_fields it changes nothing.
QCoro::Task<void> itemExtraFieldsAgain(StepContext& context) { co_await applyLayout(context.scope, itemExtraFieldsLayout()); }

} // namespace

// The steps are listed by ascending version, one for each number from 20 to 44, and some rely on
// the ones before: 22 deletes what 21 copied, 27 keeps what 26 filled, and 37 repeats 36. A step
// put in or moved must respect that.
std::vector<MigrationStep> stepsFrom20()
{
    std::vector<MigrationStep> steps;

    MigrationStep logoPaths = laterStep(20, "v20_drop_tenant_local_logo_paths",
                                   {retireColumn("tenant", "logo_ar_local_path TEXT"), retireColumn("tenant", "logo_square_local_path TEXT"),
                                    retireColumn("tenant", "logo_en_local_path TEXT"), addAmongMissing("tenant", "user_json")});
    logoPaths.apply = dropTenantLocalLogoPaths;
    steps.push_back(std::move(logoPaths));

    steps.push_back(storeStep(21, "v21_hydrate_session_prefs", hydrateSessionPrefs));
    steps.push_back(storeStep(22, "v22_drop_legacy_shared_pref_keys", dropLegacySharedPrefKeys));
    steps.push_back(storeStep(23, "v23_split_user_location_tokens", splitUserLocationTokens));
    // Has neither layout changes nor work of its own; it only fills the number between its
    // neighbours.
    steps.push_back(laterStep(24, "inline"));
    steps.push_back(storeStep(25, "v25_drop_first_entry_pref", dropFirstEntryPref));

    // The column has to come first in the list, because the UPDATE after it names it. NULL and ''
    // both become '[]', so the column then holds JSON text in each row.
    steps.push_back(laterStep(26, "v26_tenant_departments",
                         {addByDefinition("tenant", "departments_json"),
                          RunSql{QStringLiteral("UPDATE tenant SET departments_json = '[]' WHERE departments_json IS NULL OR departments_json = ''")}}));

    MigrationStep canChange = laterStep(27, "v27_drop_can_change_location", {retireColumn("tenant", "can_change_location INTEGER")});
    canChange.apply = dropCanChangeLocation;
    steps.push_back(std::move(canChange));

    MigrationStep canSet = laterStep(28, "v28_drop_can_set_location", {retireColumn("user", "can_set_location INTEGER")});
    canSet.apply = dropCanSetLocation;
    steps.push_back(std::move(canSet));

    steps.push_back(laterStep(29, "v29_tenant_access_profile", accessProfileLayout()));

    // The layout names only environment; the two tenant columns come from repairV29Split. It has
    // to stay ahead of step 31, whose work looks at the rows' environment.
    MigrationStep repair = laterStep(30, "v30_repair_v29_split", {addByDefinition("pos_sessions", "environment")});
    repair.apply = repairV29Split;
    steps.push_back(std::move(repair));

    // The only step here with work on both sides of its transaction: the key is loaded before it,
    // and the WAL can be truncated only once the commit is done.
    MigrationStep paymentConfig = laterStep(31, "v31_payment_config", {addByDefinition("pos_sessions", "payment_config")});
    paymentConfig.prepare = prepareCredentialSealing;
    paymentConfig.apply = addPaymentConfig;
    paymentConfig.finish = finishCredentialSealing;
    steps.push_back(std::move(paymentConfig));

    steps.push_back(laterStep(32, "v32_customer_ref", {addByDefinition("order_tenders", "customer_ref")}));
    // The last value is addWhenNeither: a table with neither name still ends up with the column.
    // After step 32 customer_ref is normally present.
    steps.push_back(laterStep(33, "v33_customer_ref_rename",
                         {RenameColumn{QStringLiteral("order_tenders"), QStringLiteral("tender_ref"),
                                       QStringLiteral("customer_ref"), true}}));
    steps.push_back(laterStep(34, "v34_intent_uuid", {addByDefinition("order_tenders", "intent_uuid")}));

    MigrationStep functionTypesStep =
        laterStep(35, "v35_function_types",
             {addTable("function_types"), addAmongMissing("items", "type"), addAmongMissing("items", "wasfaty_code"),
              addAmongMissing("items", "wasfaty_generic_code"), addAmongMissing("items", "generic_name"),
              CreateIndex{QStringLiteral("function_types_entity_key"),
                          QStringLiteral("CREATE INDEX IF NOT EXISTS function_types_entity_key ON function_types (entity, key)")}});
    functionTypesStep.apply = functionTypes;
    // Set on the two steps that call rebuildTable, which must find foreign-key enforcement already
    // off when it starts.
    functionTypesStep.rebuildsTables = true;
    steps.push_back(std::move(functionTypesStep));

    steps.push_back(laterStep(36, "v36_item_extra_fields", itemExtraFieldsLayout()));
    MigrationStep again = laterStep(37, "inline");
    again.apply = itemExtraFieldsAgain;
    steps.push_back(std::move(again));

    // Created from today's definitions, so in a file that passes through here the columns of steps
    // 41 and 42 already exist, and the rebuild in step 42 can find its table up to date.
    steps.push_back(laterStep(38, "v38_zatca_chain", {addTable("zatca_egs"), addTable("zatca_documents"), addTable("zatca_document_acks")}));
    steps.push_back(laterStep(39, "v39_order_completed_at", {addByDefinition("orders", "completed_at")}));
    steps.push_back(laterStep(40, "v40_item_vat_category",
                         {addByDefinition("items", "tax_category"), addByDefinition("items", "tax_exemption_reason_code"),
                          addByDefinition("items", "tax_exemption_reason")}));
    steps.push_back(laterStep(41, "v41_zatca_ack_message", {addByDefinition("zatca_document_acks", "message")}));

    // The unique key and the columns marked as among the missing are records only; zatcaIcvSeries
    // does that work, and it fills the fingerprints as well.
    MigrationStep series = laterStep(
        42, "v42_zatca_icv_series",
        {addAmongMissing("zatca_documents", "icv_series"),
         ReplaceUniqueKey{QStringLiteral("zatca_documents"), {QStringLiteral("unit_key"), QStringLiteral("icv")}},
         CreateIndex{QStringLiteral("zatca_documents_order_uuid"),
                     QStringLiteral("CREATE INDEX IF NOT EXISTS zatca_documents_order_uuid ON zatca_documents (order_uuid)")},
         addAmongMissing("zatca_egs", "icv_series"), addAmongMissing("zatca_egs", "server_icv_series"),
         addAmongMissing("zatca_egs", "series_certificate_fingerprint"),
         addAmongMissing("zatca_egs", "chain_restarts_with_new_certificate")});
    series.apply = zatcaIcvSeries;
    series.rebuildsTables = true;
    steps.push_back(std::move(series));

    steps.push_back(laterStep(43, "v43_pos_session_location", {addByDefinition("pos_sessions", "location_info")}));
    // The tables stand before their indexes because applyLayout runs the list in order, and CREATE
    // INDEX fails on a table that does not exist yet.
    steps.push_back(laterStep(44, "v44_pos_returns",
                         {addTable("pos_returns"), addTable("pos_return_lines"), addTable("pos_return_refunds"),
                          CreateIndex{QStringLiteral("pos_returns_order_uuid"),
                                      QStringLiteral("CREATE INDEX IF NOT EXISTS pos_returns_order_uuid ON pos_returns (order_uuid)")},
                          CreateIndex{QStringLiteral("pos_returns_pos_session_id"),
                                      QStringLiteral("CREATE INDEX IF NOT EXISTS pos_returns_pos_session_id ON pos_returns (pos_session_id)")}}));
    return steps;
}

} // namespace zarvo::migration
