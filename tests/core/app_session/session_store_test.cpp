// The session's local state on a real database file, preferences file and
// keyring: how a snapshot is read (repairs, back-fill, active-or-first, exact
// mode names, the device UUID), JSON columns that never fail to decode, where
// the credentials live, and writes that pair rows with session entries.

#include "session_fixture.h"

#include "core/app_session/data/permissions_payload.h"
#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/tenant_dao.h"

#include <QRegularExpression>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// The text fields derive from the id, so "acme" gets the domain "acme.example" and the company
// domain "acme.sa". The user id of 9 matches the default of user(), and the JSON test relies on it
// being non-zero to show that a decoded 0 is a real change.
TenantEntity tenant(const QString& id, QStringList permissions = {})
{
    TenantEntity t;
    t.id = id;
    t.domain = id + QStringLiteral(".example");
    t.userId = 9;
    t.companyNameAr = QStringLiteral("شركة ") + id;
    t.companyNameEn = QStringLiteral("Company ") + id;
    t.companyDomain = id + QStringLiteral(".sa");
    t.secondaryColor = t.primaryColor = t.gradientStartColor = t.gradientEndColor = QStringLiteral("#123456");
    t.logoSquarePath = QStringLiteral("https://cdn.example/") + id + QStringLiteral(".png");
    t.permissions = std::move(permissions);
    return t;
}

UserInfo user(qint64 id = 9)
{
    return UserInfo{id, QStringLiteral("Sara"), QStringLiteral("sara@example.sa"), std::nullopt};
}

LocationEntity branch()
{
    LocationEntity location;
    location.id = 11;
    location.nameAr = QStringLiteral("الفرع");
    location.nameEn = QStringLiteral("Branch");
    location.code = QStringLiteral("BR");
    return location;
}

// Holding this permission is what makes a personal device count as already set up in the back-fill
// cases. Elsewhere it marks a tenant row so that a rollback can be recognised.
const QString kChangeLocation = QStringLiteral("update location device");

// Each helper waits for its operation to finish, so a line in a test sees the full effect of the
// line before it.
class SessionStoreTest : public SessionTest {
protected:
    [[nodiscard]] bool usesBackend() const override { return false; }

    AppSessionSnapshotPtr read() { return waitFor(local()->readSnapshot()); }
    // Built at the first call with whatever prefs points to at that moment, then reused for the
    // rest of the test. A test that replaces prefs must do so before it first reaches local(), as
    // the credentials test does.
    std::shared_ptr<AppSessionLocalDataSource> local()
    {
        if (!m_local) {
            m_local = std::make_shared<AppSessionLocalDataSource>(*database, prefs);
        }
        return m_local;
    }
    // A repeated call replaces the tenant rows instead of adding to them: the active-tenant cases
    // go from two tenants to none and expect an empty list.
    void signedInWith(std::vector<TenantEntity> tenants) { waitFor(local()->persistAuthenticatedUser(tenants, user())); }
    // Writes the binding first and the location token as a separate step. An empty token skips the
    // second step and leaves any stored token alone, so a test that wants none must also clear it.
    void bind(bool storeMode, const QString& token = QStringLiteral("loc-token"))
    {
        waitFor(local()->persistLocationBinding(QStringLiteral("DEV-1"), QStringLiteral("Till 1"), storeMode, branch(),
                                                QStringLiteral("branch@example.sa"), 70, tenant(QStringLiteral("acme")),
                                                user()));
        if (!token.isEmpty()) {
            waitFor(tokens()->setLocationToken(token));
        }
    }
    // Made anew at each call, so it works on the current prefs even after a test has replaced
    // them.
    std::shared_ptr<BearerTokens> tokens() { return std::make_shared<BearerTokens>(prefs, HttpClientManager::instance()); }
    // Goes past the data source straight to the database, to plant column values and triggers that
    // the normal writes would not produce.
    void sql(const QString& text) { waitFor(database->execute(db::Statement(text))); }
    // Reads by the raw key instead of a typed accessor, so these checks pin the stored key names
    // as well as the values.
    std::optional<QString> entry(const QString& key) const { return prefs->text(key); }

private:
    std::shared_ptr<AppSessionLocalDataSource> m_local;
};

// A read creates the device UUID and back-fills the setup marker as side effects. Without a user
// row it must return null before doing either.
TEST_F(SessionStoreTest, NoUserRowMeansNoSnapshotAndNothingWritten)
{
    EXPECT_EQ(read(), nullptr);
    EXPECT_FALSE(entry(QStringLiteral("session.device_uuid")).has_value());
    EXPECT_FALSE(prefs->flag(QStringLiteral("session.has_completed_initial_setup")).has_value());
}

TEST_F(SessionStoreTest, TheDeviceUuidIsMadeOnceAndOutlivesUnbinding)
{
    signedInWith({tenant(QStringLiteral("acme"))});
    const AppSessionSnapshotPtr first = read();
    ASSERT_NE(first, nullptr);
    // Matches a random (version 4) UUID in lower case: the third group starts with 4 and the
    // fourth with 8, 9, a or b. The anchors also reject the braces that QUuid::toString() adds by
    // default.
    static const QRegularExpression v4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(v4.match(first->deviceUuid).hasMatch()) << first->deviceUuid.toStdString();
    EXPECT_EQ(read()->deviceUuid, first->deviceUuid);

    // Binding first gives the clearing a device mode, name, id and location token to remove;
    // otherwise the absence checks below would prove little.
    bind(true);
    waitFor(local()->clearAllDeviceState());
    EXPECT_EQ(entry(QStringLiteral("session.device_uuid")), first->deviceUuid);
    EXPECT_EQ(prefs->flag(QStringLiteral("session.has_completed_initial_setup")), true);
    EXPECT_EQ(prefs->flag(QStringLiteral("session.show_mode_choice_after_deactivation")), true);
    for (const char* key : {"session.device_mode", "session.device_name", "session.device_id", "session.token",
                            "session.location_token", "session.active_tenant_id"}) {
        EXPECT_FALSE(entry(QString::fromLatin1(key)).has_value()) << key;
    }
    // This entry is a boolean read through flag(), so it cannot join the text keys in the loop
    // above.
    EXPECT_FALSE(prefs->flag(QStringLiteral("session.is_logged_in")).has_value());

    // The clearing removed the user, and a read without one returns null, so a new sign-in is
    // needed before the UUID can be compared through a snapshot.
    signedInWith({tenant(QStringLiteral("acme"))});
    EXPECT_EQ(read()->deviceUuid, first->deviceUuid);
}

// With tenants a and b, a stored "b" selects b, while no entry or the unknown "zzz" selects a.
// With no tenants there is no active id, even though "a" is stored.
TEST_F(SessionStoreTest, TheActiveTenantIsTheStoredOneOrElseTheFirst)
{
    struct Case {
        std::vector<QString> tenants;
        std::optional<QString> stored;
        std::optional<QString> active;
    };
    const std::vector<Case> cases{
        {{"a", "b"}, std::nullopt, QStringLiteral("a")},
        {{"a", "b"}, QStringLiteral("b"), QStringLiteral("b")},
        {{"a", "b"}, QStringLiteral("zzz"), QStringLiteral("a")},
        {{}, QStringLiteral("a"), std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<TenantEntity> rows;
        for (const QString& id : c.tenants) {
            rows.push_back(tenant(id));
        }
        signedInWith(rows);
        // Set after the sign-in, so that nothing the sign-in may store can decide the case.
        if (c.stored) {
            waitFor(prefs->activeTenantId().set(*c.stored));
        } else {
            waitFor(prefs->activeTenantId().remove());
        }
        const AppSessionSnapshotPtr snapshot = read();
        EXPECT_EQ(snapshot->activeTenantId(), c.active) << c.stored.value_or("none").toStdString();
        EXPECT_EQ(snapshot->tenants.size(), c.tenants.size());
        // The stored id is never rewritten by a read.
        EXPECT_EQ(prefs->activeTenantId().read(), c.stored);
    }
}

// Names are compared with their case: "store" is a mode, but "Store" and "PERSONAL" fall back to
// unClaimed, just like a missing entry.
TEST_F(SessionStoreTest, TheModeIsReadByItsExactName)
{
    signedInWith({tenant(QStringLiteral("acme"))});
    // Without this token the read would repair the two bound modes, turning locationPersonal into
    // personal and store into unClaimed, and the name cases would fail.
    waitFor(tokens()->setLocationToken(QStringLiteral("loc-token")));
    const std::vector<std::pair<std::optional<QString>, DeviceMode>> cases{
        {std::nullopt, DeviceMode::unClaimed},
        {QStringLiteral("personal"), DeviceMode::personal},
        {QStringLiteral("locationPersonal"), DeviceMode::locationPersonal},
        {QStringLiteral("store"), DeviceMode::store},
        {QStringLiteral("Store"), DeviceMode::unClaimed},
        {QStringLiteral("PERSONAL"), DeviceMode::unClaimed},
        {QStringLiteral("unClaimed"), DeviceMode::unClaimed},
    };
    for (const auto& [stored, mode] : cases) {
        if (stored) {
            waitFor(prefs->deviceMode().set(*stored));
        } else {
            waitFor(prefs->deviceMode().remove());
        }
        EXPECT_EQ(read()->deviceMode, mode) << stored.value_or("none").toStdString();
    }
}

// The read itself performs the repair. A store device drops to unClaimed and its mode entry is
// removed; a locationPersonal device drops to personal, which is written back. In both cases the
// location row, device name and device id go too.
TEST_F(SessionStoreTest, ABoundDeviceWithoutItsLocationTokenLosesTheBinding)
{
    struct Case {
        bool storeMode;
        DeviceMode after;
        std::optional<QString> storedMode;
    };
    for (const Case& c : {Case{true, DeviceMode::unClaimed, std::nullopt},
                          Case{false, DeviceMode::personal, QStringLiteral("personal")}}) {
        signedInWith({tenant(QStringLiteral("acme"), {kChangeLocation})});
        // Starts as true so that the false expected for the non-store case is a change and not a
        // value left from before.
        waitFor(prefs->shouldShowModeChoiceAfterDeactivation().set(true));
        bind(c.storeMode, QString());
        // bind() with an empty token does not touch the stored one, so it is removed explicitly
        // here.
        waitFor(tokens()->setLocationToken(std::nullopt));

        // One read must both return the repaired state and store it; the checks below cover the
        // snapshot, then the database and the entries.
        const AppSessionSnapshotPtr snapshot = read();
        EXPECT_EQ(snapshot->deviceMode, c.after);
        EXPECT_FALSE(snapshot->boundLocation.has_value());
        EXPECT_FALSE(snapshot->deviceName.has_value());
        EXPECT_FALSE(snapshot->deviceId.has_value());
        EXPECT_FALSE(snapshot->locationToken.has_value());
        EXPECT_FALSE(waitFor(database->locationDao().get()).has_value());
        EXPECT_EQ(prefs->deviceMode().read(), c.storedMode);
        EXPECT_FALSE(prefs->deviceName().read().has_value());
        EXPECT_FALSE(prefs->deviceId().read().has_value());
        if (!c.storeMode) {
            EXPECT_EQ(prefs->shouldShowModeChoiceAfterDeactivation().read(), false);
        }
        waitFor(local()->clearStateExceptPosOrders());
    }
}

// Store and locationPersonal count as set up whatever the permissions. Personal counts only with
// the change-location permission, and a device without a mode does not count even with it.
TEST_F(SessionStoreTest, AnUnmarkedInitialSetupIsBackFilledByModeAndPermission)
{
    struct Case {
        const char* mode;
        bool mayChangeLocation;
        bool done;
    };
    const std::vector<Case> cases{
        {"store", false, true},           {"locationPersonal", false, true}, {"personal", true, true},
        {"personal", false, false},       {nullptr, true, false},
    };
    for (const Case& c : cases) {
        signedInWith({tenant(QStringLiteral("acme"), c.mayChangeLocation ? QStringList{kChangeLocation} : QStringList{})});
        // Reads in earlier cases store true, which would carry over and hide the result of the
        // later ones.
        waitFor(prefs->hasCompletedInitialSetup().remove());
        // Keeps the two bound modes from being repaired away before the back-fill looks at them.
        waitFor(tokens()->setLocationToken(QStringLiteral("loc-token")));
        if (c.mode) {
            waitFor(prefs->deviceMode().set(QString::fromLatin1(c.mode)));
        } else {
            waitFor(prefs->deviceMode().remove());
        }
        EXPECT_EQ(read()->hasCompletedInitialSetup, c.done) << (c.mode ? c.mode : "unClaimed");
        // A missing marker and a stored false are treated alike here; only a stored true is told
        // apart.
        EXPECT_EQ(prefs->hasCompletedInitialSetup().read().value_or(false), c.done);
    }
}

// A damaged column yields an empty or absent value for that field alone, and the rest of the
// tenant still decodes.
TEST_F(SessionStoreTest, StoredJsonColumnsNeverFailToDecode)
{
    signedInWith({tenant(QStringLiteral("acme"))});
    sql(QStringLiteral("UPDATE tenant SET role = 'Row role', employe_id = 'E-row', user_json = '{}', "
                       "departments_json = '[{\"id\":1,\"name\":\"Sales\",\"is_leader\":true},{\"id\":\"2\",\"name\":\"X\"}]', "
                       "location_json = '{\"id\":4,\"nameAr\":\"ف\",\"nameEn\":\"B\"}', permission_json = 'not json', "
                       "solutions_json = '[{\"key\":\"pos\"},{\"name\":{}}]', function_type_json = ''"));
    const TenantEntity decoded = read()->tenants.at(0);
    // The sign-in stored 9, but the id is taken from user_json, and an empty object has none, so
    // it becomes 0.
    EXPECT_EQ(decoded.userId, 0);
    // The role and employee id have columns of their own, which serve as the fallback when
    // user_json lacks them.
    EXPECT_EQ(decoded.role, QStringLiteral("Row role"));
    EXPECT_EQ(decoded.employeId, QStringLiteral("E-row"));
    EXPECT_TRUE(decoded.departments.empty()); // one element with a text id spoils the list
    ASSERT_TRUE(decoded.location.has_value());
    // The planted location has neither an active flag nor a code: the first defaults to true and
    // the second to an empty string.
    EXPECT_TRUE(decoded.location->isActive);
    EXPECT_EQ(decoded.location->code, QString());
    EXPECT_TRUE(decoded.permissions.isEmpty());
    EXPECT_TRUE(decoded.solutions.empty()); // one element without a key spoils the list
    EXPECT_FALSE(decoded.functionType.has_value());

    // Here user_json carries a role, which wins over the column's "Row role", but no employee id,
    // so "E-row" still comes from the column. The location '[1]' parses as JSON but is not an
    // object, so it counts as absent.
    sql(QStringLiteral("UPDATE tenant SET user_json = '{\"user_id\":5,\"role\":\"Json role\"}', location_json = '[1]'"));
    const TenantEntity second = read()->tenants.at(0);
    EXPECT_EQ(second.userId, 5);
    EXPECT_EQ(second.role, QStringLiteral("Json role"));
    EXPECT_EQ(second.employeId, QStringLiteral("E-row"));
    EXPECT_FALSE(second.location.has_value());
}

TEST_F(SessionStoreTest, AccessProfileWritesGoToTheNamedOrActiveRow)
{
    signedInWith({tenant(QStringLiteral("a")), tenant(QStringLiteral("b"))});
    // An id that matches no row makes the write without a name fall back to the first tenant, a,
    // by the same rule the snapshot uses.
    waitFor(prefs->activeTenantId().set(QStringLiteral("neither")));
    PermissionsPayload payload;
    payload.permissions = QStringList{QStringLiteral("scan codes")};
    payload.solutions = {TenantSolution{QStringLiteral("pos"), Json::object()}};

    // No tenant named: the active one, which matches no row, so the first.
    waitFor(local()->persistActiveTenantAccessProfile(payload, std::nullopt));
    // A tenant named that no row has: nothing is written.
    PermissionsPayload other;
    other.permissions = QStringList{QStringLiteral("edit orders")};
    // The fallback applies only when no tenant is named. If "zzz" fell back as well, row a would
    // end with "edit orders" and the check on it below would fail.
    waitFor(local()->persistActiveTenantAccessProfile(other, QStringLiteral("zzz")));
    // Row b is written because it is named, although it is not the active one.
    waitFor(local()->persistActiveTenantAccessProfile(other, QStringLiteral("b")));

    const AppSessionSnapshotPtr snapshot = read();
    EXPECT_EQ(snapshot->tenants[0].permissions, QStringList{QStringLiteral("scan codes")});
    EXPECT_EQ(snapshot->tenants[0].solutions.size(), 1);
    EXPECT_EQ(snapshot->tenants[1].permissions, QStringList{QStringLiteral("edit orders")});
    EXPECT_TRUE(snapshot->tenants[1].solutions.empty());
}

TEST_F(SessionStoreTest, RowsAndEntriesStayTogetherWhenTheLastStatementFails)
{
    // Every write that pairs rows with entries, failed at its last statement
    // by a trigger: the rows roll back and no entry was written.
    signedInWith({tenant(QStringLiteral("acme"), {kChangeLocation})});
    waitFor(prefs->deviceMode().set(QStringLiteral("personal")));
    waitFor(prefs->activeTenantId().set(QStringLiteral("acme")));
    // In SQLite, RAISE(ABORT) undoes only the failing statement. Rows written by earlier
    // statements come back only if the whole write runs in one transaction that is rolled back,
    // which is what this test pins.
    sql(QStringLiteral("CREATE TRIGGER refuse_location BEFORE INSERT ON location BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    // The exception leaves bind() at its first wait, so the location token is not stored either.
    EXPECT_ANY_THROW(bind(true));
    EXPECT_EQ(prefs->deviceMode().read(), QStringLiteral("personal"));
    EXPECT_FALSE(prefs->deviceName().read().has_value());
    EXPECT_FALSE(prefs->deviceId().read().has_value());
    // bind() passes acme without permissions, so finding the permission here shows that the
    // earlier row survived.
    EXPECT_EQ(read()->tenants.at(0).permissions, QStringList{kChangeLocation}); // the tenant rows are back
    EXPECT_EQ(read()->user.id, 9);
    // The next bind() inserts a location row and would be refused too if this trigger stayed.
    sql(QStringLiteral("DROP TRIGGER refuse_location"));

    // A row trigger fires only for rows that are really deleted, so there must be a location row
    // before the delete can be made to fail.
    bind(false);
    sql(QStringLiteral("CREATE TRIGGER keep_location BEFORE DELETE ON location BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_ANY_THROW(waitFor(local()->downgradeToPersonalMode()));
    EXPECT_EQ(prefs->deviceMode().read(), QStringLiteral("locationPersonal"));
    EXPECT_EQ(prefs->locationToken().read(), QStringLiteral("loc-token"));
    EXPECT_EQ(prefs->deviceId().read(), QStringLiteral("DEV-1"));

    // The same trigger is still in place and makes this wider clearing fail as well.
    EXPECT_ANY_THROW(waitFor(local()->clearAllDeviceState()));
    EXPECT_EQ(prefs->deviceMode().read(), QStringLiteral("locationPersonal"));
    EXPECT_EQ(prefs->activeTenantId().read(), QStringLiteral("acme"));
    EXPECT_NE(read(), nullptr);
    EXPECT_TRUE(read()->boundLocation.has_value());
}

// The mode decides what survives: without one nothing of the tenants or the location token is
// kept, personal keeps the tenants and the active id, and the two bound modes keep the location
// token too. The user and the user token go in each case.
TEST_F(SessionStoreTest, SignOutKeepsWhatTheModeNeeds)
{
    struct Case {
        const char* mode;
        bool keepsLocationToken;
        bool keepsTenants;
    };
    for (const Case& c : {Case{nullptr, false, false}, Case{"personal", false, true},
                          Case{"locationPersonal", true, true}, Case{"store", true, true}}) {
        signedInWith({tenant(QStringLiteral("acme"))});
        waitFor(prefs->activeTenantId().set(QStringLiteral("acme")));
        waitFor(tokens()->setUserToken(QStringLiteral("user-token")));
        // Stored even for the modes without a location, so that the mode alone decides whether it
        // is still there afterwards.
        waitFor(tokens()->setLocationToken(QStringLiteral("loc-token")));
        waitFor(prefs->isLoggedIn().set(true));
        if (c.mode) {
            waitFor(prefs->deviceMode().set(QString::fromLatin1(c.mode)));
        } else {
            waitFor(prefs->deviceMode().remove());
        }
        waitFor(local()->clearAuthenticatedState());
        const std::string name = c.mode ? c.mode : "unClaimed";
        EXPECT_EQ(read(), nullptr) << name;
        EXPECT_FALSE(keyring("session.token").has_value()) << name;
        EXPECT_FALSE(prefs->isLoggedIn().read().has_value()) << name;
        EXPECT_EQ(keyring("session.location_token").has_value(), c.keepsLocationToken) << name;
        // The snapshot is null once the user row is gone, so the remaining tenant rows have to be
        // listed directly.
        EXPECT_EQ(!waitFor(local()->listTenants()).empty(), c.keepsTenants) << name;
        EXPECT_EQ(prefs->activeTenantId().read().has_value(), c.keepsTenants) << name;
        EXPECT_EQ(prefs->deviceMode().read().has_value(), c.mode != nullptr) << name;
    }
}

TEST_F(SessionStoreTest, RenamingNeedsAnActiveTenant)
{
    // Caught by hand because the cause text and the mapped failure kind are both checked; the line
    // after the call fails the test if nothing is thrown.
    try {
        waitFor(local()->renameBoundDevice(QStringLiteral("DEV-1"), QStringLiteral("Till")));
        ADD_FAILURE() << "a rename without an active tenant went through";
    } catch (const ClientException& error) {
        EXPECT_EQ(error.cause(), QStringLiteral("renameBoundDevice: no active tenant — device is not bound"));
        EXPECT_EQ(Failure::fromException(error).kind(), FailureKind::validation);
    }
    // The refusal must come before any write, so the new name is not left behind in the entries.
    EXPECT_FALSE(prefs->deviceName().read().has_value());
}

TEST_F(SessionStoreTest, CredentialsLiveInTheKeyringAndNeverInTheFiles)
{
    // An older version's file held two of them in clear.
    waitFor(preferences->stringEntry(QStringLiteral("session.token")).set(QStringLiteral("legacy-user-token")));
    waitFor(preferences->stringEntry(QStringLiteral("session.saved_pass")).set(QStringLiteral("legacy-password")));
    // A second instance over the same two stores stands for a new start of the app: its load()
    // moves the planted values into the keyring and removes them from the preferences.
    prefs = std::make_shared<AppSessionPrefs>(preferences, secure);
    waitFor(prefs->load());
    EXPECT_EQ(keyring("session.token"), QStringLiteral("legacy-user-token"));
    EXPECT_EQ(keyring("session.saved_pass"), QStringLiteral("legacy-password"));
    EXPECT_EQ(prefs->token().read(), QStringLiteral("legacy-user-token"));
    EXPECT_FALSE(preferences->store()->contains(QStringLiteral("session.token")));
    EXPECT_FALSE(preferences->store()->contains(QStringLiteral("session.saved_pass")));

    signedInWith({tenant(QStringLiteral("acme"))});
    waitFor(tokens()->setUserToken(QStringLiteral("fresh-user-token")));
    waitFor(tokens()->setLocationToken(QStringLiteral("fresh-location-token")));
    EXPECT_EQ(keyring("session.token"), QStringLiteral("fresh-user-token"));
    EXPECT_EQ(read()->userToken, QStringLiteral("fresh-user-token"));
    // Searches the raw bytes instead of asking the accessors, so a secret is found under whatever
    // key or column it was written.
    const QByteArray onDisk = filesOnDisk();
    for (const char* secret : {"legacy-user-token", "legacy-password", "fresh-user-token", "fresh-location-token"}) {
        EXPECT_FALSE(onDisk.contains(secret)) << secret;
    }

    // An empty token is no token: the entry goes.
    waitFor(tokens()->setUserToken(QString()));
    EXPECT_FALSE(keyring("session.token").has_value());
    EXPECT_FALSE(prefs->token().read().has_value());
}

} // namespace
