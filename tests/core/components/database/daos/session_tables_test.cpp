// The tenant, location and user tables through their data-access objects:
// what each write stores (JSON columns as text), what stays, streams, and
// the app session's writes inside one transaction.

#include "dao_fixture.h"

#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

// The domain is built from the id, so "old" gets "old.example" and rows with different ids also
// differ in domain. Apart from the id only the English name can vary, which is how two companions
// of one id are told apart.
TenantCompanion tenantRow(const QString& id, const QString& nameEn = QStringLiteral("Acme"))
{
    return TenantCompanion::insert(id, id + QStringLiteral(".example"), QStringLiteral("أكمي"), nameEn,
                                   QStringLiteral("acme.sa"), QStringLiteral("#111111"), QStringLiteral("#222222"),
                                   QStringLiteral("#333333"), QStringLiteral("#444444"), QStringLiteral("square.png"));
}

// Fields left unset here, such as the telephone and the district, turn up as null in the location
// JSON that the mutable-fields test compares letter by letter. Giving one of them a value means
// changing that text too.
LocationEntity riyadhBranch()
{
    LocationEntity location;
    location.id = 7;
    location.nameAr = QStringLiteral("فرع الرياض");
    location.nameEn = QStringLiteral("Riyadh branch");
    location.storeCode = QStringLiteral("R-01");
    location.cityId = 3;
    location.latitude = 24.7136;
    location.longitude = 46.6753;
    location.isActive = true;
    location.code = QStringLiteral("RYD");
    location.locationUserId = 99;              // not stored in the tenant row
    location.email = QStringLiteral("x@y.z");  // nor this
    return location;
}

// The id equals that of tenantRow("acme"), so an update finds the seeded row, while the domain,
// names, colours and square logo differ from it, so a column left unwritten would show. Role,
// employee number, location and telephone stay unset for the caller to add.
TenantEntity acmeEntity()
{
    TenantEntity tenant;
    tenant.id = QStringLiteral("acme");
    tenant.domain = QStringLiteral("acme.example.new");
    tenant.userId = 42;
    tenant.companyNameAr = QStringLiteral("أكمي الجديدة");
    tenant.companyNameEn = QStringLiteral("Acme New");
    tenant.companyDomain = QStringLiteral("acme.sa");
    tenant.secondaryColor = QStringLiteral("#aaaaaa");
    tenant.primaryColor = QStringLiteral("#bbbbbb");
    tenant.gradientStartColor = QStringLiteral("#cccccc");
    tenant.gradientEndColor = QStringLiteral("#dddddd");
    tenant.logoSquarePath = QStringLiteral("new-square.png");
    tenant.permissions = {QStringLiteral("view orders"), QStringLiteral("update location device")};
    DepartmentEntity sales;
    sales.id = 5;
    sales.name = QStringLiteral("Sales");
    sales.isLeader = true;
    tenant.departments = {sales};
    tenant.vatNumber = QStringLiteral("300000000000003");
    return tenant;
}

// One flag is false, one is true and the rest are unset, so a stored copy shows that false and
// unset are kept apart.
FunctionTypeOption driver()
{
    FunctionTypeOption option;
    option.key = QStringLiteral("driver");
    option.label = Json::parse(R"({"en":"Driver","ar":"سائق"})");
    option.features.posEnabled = false;
    option.features.allowOrderDelivery = true;
    return option;
}

class SessionTablesTest : public DaoTest {
protected:
    TenantDao& tenants() { return db().tenantDao(); }
    LocationDao& locations() { return db().locationDao(); }
    UserDao& users() { return db().userDao(); }

    // Reads through RawFile on the database path instead of the DAO under test, so a mistake in
    // the DAO's reading can't hide one in its writing. A row becomes its values joined by |, with
    // an SQL NULL shown as NULL, as in "[]|[]|NULL". The column list is pasted into the statement
    // as it is.
    QStringList tenantColumns(const QString& columns)
    {
        RawFile raw(path());
        // Rowid order stands for the order of insertion, which the list-order cases compare.
        const auto rows = raw.rows(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM tenant ORDER BY rowid"));
        QStringList out;
        for (const QStringList& row : rows) {
            out << row.join(u'|');
        }
        return out;
    }
};

TEST_F(SessionTablesTest, ReplaceAllKeepsTheLaterOfTwoCompanionsAndRollsBackWhole)
{
    Recorder<std::vector<TenantData>> watched(tenants().watch());
    // This row is in no expected list, so the first case also shows that the previous content is
    // deleted.
    run(tenants().replaceAll({tenantRow(QStringLiteral("old"))}));

    const struct {
        const char* what;
        std::vector<TenantCompanion> given;
        QStringList stored;
    } cases[] = {
        {"two of one id: the later wins",
         {tenantRow(QStringLiteral("a"), QStringLiteral("First")), tenantRow(QStringLiteral("b")),
          tenantRow(QStringLiteral("a"), QStringLiteral("Second"))},
         {"b|Acme", "a|Second"}},
        {"in list order", {tenantRow(QStringLiteral("z")), tenantRow(QStringLiteral("y"))}, {"z|Acme", "y|Acme"}},
        {"empty", {}, {}},
    };
    // The cases run on one database, each on what the one before it left. The empty list comes
    // last and has the rows z and y to remove.
    for (const auto& c : cases) {
        run(tenants().replaceAll(c.given));
        EXPECT_EQ(tenantColumns(QStringLiteral("tenant_id, company_name_en")), c.stored) << c.what;
        // Compared with the rows stored, not the companions given: the first case hands over three
        // and keeps two.
        EXPECT_EQ(run(tenants().list()).size(), size_t(c.stored.size())) << c.what;
    }
    ASSERT_TRUE(waitUntil([&] { return !watched.values.empty() && watched.last().empty(); }));

    // A companion missing a required column fails before any SQL; one the
    // database refuses undoes the delete too.
    run(tenants().replaceAll({tenantRow(QStringLiteral("keep"))}));
    // This companion has its required values, so it gets past the check that stops the incomplete
    // one and fails only at the trigger.
    const TenantCompanion refused = tenantRow(QStringLiteral("bad"));
    TenantCompanion missing;
    missing.tenantId = QStringLiteral("incomplete");
    // The valid companion stands first, so checking and inserting one companion at a time would
    // already have written it when the exception came.
    EXPECT_THROW(run(tenants().replaceAll({tenantRow(QStringLiteral("fine")), missing})), db::InvalidDataException);
    // In SQLite, ABORT undoes only the failing statement and leaves the transaction open. The
    // delete and the insert of "fine" before it disappear only if the DAO's whole transaction is
    // rolled back.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tenant WHEN NEW.tenant_id = 'bad' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(run(tenants().replaceAll({tenantRow(QStringLiteral("fine")), refused})), db::SqlException);
    // One check serves both failures: "keep" outlives the incomplete companion and the refused
    // insert alike.
    EXPECT_EQ(tenantColumns(QStringLiteral("tenant_id")), QStringList{"keep"});
}

TEST_F(SessionTablesTest, AccessProfileWritesWholeJsonColumns)
{
    run(tenants().replaceAll({tenantRow(QStringLiteral("acme"))}));
    TenantSolution pos;
    pos.key = QStringLiteral("pos");
    pos.name = Json::parse(R"({"en":"Point of sale"})");

    // The result is the number of rows changed, here the one tenant with this id. The function
    // type comes last and may be left out.
    EXPECT_EQ(run(tenants().updateAccessProfile({QStringLiteral("view orders")}, {pos}, QStringLiteral("acme"), driver())),
              1);
    EXPECT_EQ(tenantColumns(QStringLiteral("permission_json, solutions_json, function_type_json")),
              QStringList{QStringLiteral(R"(["view orders"]|[{"key":"pos","name":{"en":"Point of sale"}}]|)")
                          + driver().toJson()});
    // Decoding the stored text again shows that a reader gets back an equal value, unset flags
    // included.
    EXPECT_EQ(FunctionTypeOption::fromMap(Json::parse(tenantColumns(QStringLiteral("function_type_json")).first().toStdString())),
              driver());

    // Without a function type the column is cleared, also when one was stored.
    EXPECT_EQ(run(tenants().updateAccessProfile({}, {}, QStringLiteral("acme"))), 1);
    // Empty lists are written as [], and only the function type is cleared to NULL.
    EXPECT_EQ(tenantColumns(QStringLiteral("permission_json, solutions_json, function_type_json")),
              QStringList{"[]|[]|NULL"});

    // Without this step the time would equal that of the earlier writes, and updated_at could not
    // show that this update wrote it. The column holds whole seconds since the epoch.
    clock.advance(90s);
    EXPECT_EQ(run(tenants().updateFunctionType(driver(), QStringLiteral("acme"))), 1);
    EXPECT_EQ(tenantColumns(QStringLiteral("function_type_json, updated_at")),
              QStringList{driver().toJson() + u'|' + QString::number(clock.now().toSecsSinceEpoch())});

    // A tenant id no row has changes nothing.
    EXPECT_EQ(run(tenants().updateFunctionType(driver(), QStringLiteral("nobody"))), 0);
    EXPECT_EQ(run(tenants().updateAccessProfile({}, {}, QStringLiteral("nobody"))), 0);
    EXPECT_EQ(run(tenants().updateMutableFields(TenantEntity())), 0);
}

TEST_F(SessionTablesTest, MutableFieldsLeaveIdentityDeviceColumnsAndProfileAlone)
{
    // The device, solutions and function type columns are filled because they must survive the
    // update. The location is filled for the opposite reason: it must be replaced, even by NULL.
    TenantCompanion stored = tenantRow(QStringLiteral("acme"));
    stored.deviceId = QStringLiteral("dev-1");
    stored.deviceName = QStringLiteral("Till 1");
    stored.solutionsJson = QStringLiteral(R"([{"key":"pos","name":{}}])");
    stored.functionTypeJson = driver().toJson();
    stored.locationJson = QStringLiteral(R"({"id":1})");
    run(tenants().replaceAll({stored}));
    const QString keptBefore = tenantColumns(QStringLiteral("tenant_id, is_user_device, device_id, device_name, "
                                                             "solutions_json, function_type_json"))
                                   .first();

    // Both texts are compared exactly, key order included. NULL as the location means an SQL NULL,
    // not a JSON null inside the column.
    struct Case {
        const char* what;
        TenantEntity entity;
        const char* userJson;
        QString locationJson;
    };
    TenantEntity bare = acmeEntity();
    TenantEntity full = acmeEntity();
    full.role = QStringLiteral("cashier");
    full.employeId = QStringLiteral("E-9");
    full.location = riyadhBranch();
    full.companyTelephone = QStringLiteral("0110000000");
    full.logoArPath = QStringLiteral("ar.png");
    // The two columns treat absent values differently: user_json leaves the key out, as in
    // {"user_id":42}, while location_json writes it with null. The bare entity goes first and
    // clears the seeded location; the full one goes last because the checks after the loop read
    // its row.
    const Case cases[] = {
        {"no role, number or location", bare, R"({"user_id":42})", QStringLiteral("NULL")},
        {"with all of them", full, R"({"user_id":42,"employee_id_number":"E-9","role":"cashier"})",
         QStringLiteral(R"({"id":7,"nameAr":"فرع الرياض","nameEn":"Riyadh branch","storeCode":"R-01","telephone":null,)"
                        R"("cityId":3,"latitude":24.7136,"longitude":46.6753,"districtId":null,"streetId":null,)"
                        R"("isActive":true,"type":null,"code":"RYD","addressText":null})")},
    };
    for (const Case& c : cases) {
        clock.advance(1s);
        EXPECT_EQ(run(tenants().updateMutableFields(c.entity)), 1) << c.what;
        EXPECT_EQ(tenantColumns(QStringLiteral("user_json, location_json")).first(),
                  QString::fromUtf8(c.userJson) + u'|' + c.locationJson)
            << c.what;
        EXPECT_EQ(tenantColumns(QStringLiteral("tenant_id, is_user_device, device_id, device_name, solutions_json, "
                                               "function_type_json"))
                      .first(),
                  keptBefore)
            << c.what;
    }
    // From here the row is read through the DAO, so its decoding is tested along with what was
    // stored.
    const TenantData row = run(tenants().list()).front();
    EXPECT_EQ(row.domain, full.domain);
    EXPECT_EQ(row.companyNameEn, full.companyNameEn);
    EXPECT_EQ(row.companyTelephone, full.companyTelephone);
    EXPECT_EQ(row.role, full.role);
    EXPECT_EQ(row.employeId, full.employeId);
    EXPECT_EQ(row.logoArPath, full.logoArPath);
    EXPECT_EQ(row.logoEnPath, std::nullopt);
    EXPECT_EQ(row.logoSquarePath, full.logoSquarePath);
    EXPECT_EQ(row.vatNumber, full.vatNumber);
    EXPECT_EQ(row.permissionJson, QStringLiteral(R"(["view orders","update location device"])"));
    // The row spells the key is_leader, whereas TenantEntity::toJson writes isLeader, so the two
    // forms are not interchangeable.
    EXPECT_EQ(row.departmentsJson, QStringLiteral(R"([{"id":5,"name":"Sales","is_leader":true}])"));
    // The clock moved on before each pass, so this is the time of the last update and not of the
    // seeding.
    EXPECT_EQ(row.updatedAt, clock.now());
}

TEST_F(SessionTablesTest, TheLocationRowIsUpdatedInPlace)
{
    Recorder<std::optional<LocationData>> watched(locations().watch());
    EXPECT_EQ(run(locations().get()), std::nullopt);
    // The first value must arrive before the upsert, or the recorder might never see the empty
    // table.
    ASSERT_TRUE(waitUntil([&] { return watched.count() >= 1; }));
    EXPECT_EQ(watched.last(), std::nullopt);

    LocationCompanion first = LocationCompanion::insert(7, QStringLiteral("أ"), QStringLiteral("A"), true, QStringLiteral("A1"));
    first.email = QStringLiteral("a@example.com");
    EXPECT_EQ(run(locations().upsert(first)), 1);
    RawFile raw(path());
    const QString insertedAt = raw.value(QStringLiteral("SELECT updated_at FROM location"));
    // The clock does not move in this test, so writing updated_at a second time would store the
    // same number again. Shifting it back by 1000 seconds makes such a write visible.
    sql(QStringLiteral("UPDATE location SET updated_at = updated_at - 1000")); // as if inserted long ago

    // Adds the user id the first companion lacked and leaves out the email it had.
    LocationCompanion second = LocationCompanion::insert(8, QStringLiteral("ب"), QStringLiteral("B"), false, QStringLiteral("B2"));
    second.locationUserId = 31;
    EXPECT_EQ(run(locations().upsert(second)), 1);
    // The row id stays 1 although the location id goes from 7 to 8. The email keeps its value
    // because the second companion does not set it, and updated_at keeps the shifted time.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT id, location_id, name_en, is_active, code, location_user_id, email, updated_at "
                                      "FROM location")),
              (QList<QStringList>{{"1", "8", "B", "0", "B2", "31", "a@example.com",
                                   QString::number(insertedAt.toLongLong() - 1000)}}));
    ASSERT_TRUE(waitUntil([&] { return watched.last() && watched.last()->locationId == 8; }));

    EXPECT_EQ(run(locations().clear()), 1);
    ASSERT_TRUE(waitUntil([&] { return !watched.last(); }));
}

TEST_F(SessionTablesTest, AUserUpsertLeavesExactlyThatUser)
{
    Recorder<std::optional<UserData>> watched(users().watch());
    EXPECT_EQ(run(users().get()), std::nullopt);
    // Row 1 holds another user, which must be replaced, and row 2 must go too: overwriting row 1
    // alone would leave the stray behind.
    sql(QStringLiteral("INSERT INTO \"user\" (id, user_id, name) VALUES (1, 1, 'old'), (2, 2, 'stray')"));

    UserCompanion user = UserCompanion::insert(42, QStringLiteral("Noura"));
    user.email = QStringLiteral("noura@example.com");
    run(users().upsert(user));
    const std::optional<UserData> stored = run(users().get());
    ASSERT_TRUE(stored.has_value());
    // The row id is 1 whichever user is stored; 42 appears only as the user id.
    EXPECT_EQ(stored->id, 1);
    EXPECT_EQ(stored->userId, 42);
    EXPECT_EQ(stored->email, QStringLiteral("noura@example.com"));
    EXPECT_EQ(stored->phoneNumber, std::nullopt);
    EXPECT_EQ(count(QStringLiteral("\"user\"")), 1);
    ASSERT_TRUE(waitUntil([&] { return watched.last() && watched.last()->userId == 42; }));

    // A user missing a required column fails before the stored one goes.
    UserCompanion nameless;
    nameless.userId = 5;
    EXPECT_THROW(run(users().upsert(nameless)), db::InvalidDataException);
    EXPECT_EQ(run(users().get())->userId, 42);
    EXPECT_EQ(run(users().clear()), 1);
    ASSERT_TRUE(waitUntil([&] { return !watched.last(); }));
}

TEST_F(SessionTablesTest, TheSessionsWritesShareOneTransaction)
{
    // Both tables get a row first, so a rollback has something to bring back.
    run(users().upsert(UserCompanion::insert(1, QStringLiteral("Before"))));
    run(tenants().replaceAll({tenantRow(QStringLiteral("before"))}));

    // Sign-in stored, then a failure later in the same transaction: nothing of it stays.
    const auto signIn = [&](bool fail) {
        // The flag is copied because it is a parameter of signIn, whose call is over once it has
        // returned the task. A reference to it could be read after its lifetime.
        return db().transaction([&, fail](Transaction& tx) -> QCoro::Task<void> {
            // The writes are awaited one after another and the throw comes after the last, so the
            // rollback has finished writes to undo. No location row exists here, so the clear
            // deletes nothing.
            co_await users().on(tx).upsert(UserCompanion::insert(2, QStringLiteral("After")));
            co_await tenants().on(tx).replaceAll({tenantRow(QStringLiteral("after"))});
            co_await locations().on(tx).clear();
            if (fail) {
                throw std::runtime_error("preferences could not be written");
            }
        });
    };
    // The exception thrown in the body reaches the caller with its own type.
    EXPECT_THROW(run(signIn(true)), std::runtime_error);
    EXPECT_EQ(run(users().get())->name, QStringLiteral("Before"));
    EXPECT_EQ(tenantColumns(QStringLiteral("tenant_id")), QStringList{"before"});

    // The same body without the throw is kept, so it was the exception and not one of the writes
    // that undid the first attempt.
    run(signIn(false));
    EXPECT_EQ(run(users().get())->name, QStringLiteral("After"));
    EXPECT_EQ(tenantColumns(QStringLiteral("tenant_id")), QStringList{"after"});
}

} // namespace
