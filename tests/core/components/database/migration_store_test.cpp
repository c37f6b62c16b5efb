// The steps that carry the app session over from the secure store's legacy
// keys (6, 21, 22, 23, 25), against a real preferences file and the test
// keyring.

#include "migration_support.h"

using namespace zarvo;
using namespace zarvo::test;

namespace {

using Rows = QList<QStringList>;

// Gives an entry's text, with "<unset>" for an entry that has no value. A stored empty string
// comes back as "", so a test can tell "carried over empty" from "never written".
QString entryText(Device& device, const char* key) { return waitFor(device.entries->readText(QLatin1String(key))).value_or(QStringLiteral("<unset>")); }

std::optional<bool> entryBool(Device& device, const char* key) { return waitFor(device.entries->readBool(QLatin1String(key))); }

// Writes under the bare key, directly into the secure store and not through the session entries,
// which is how a test puts an old value in place before the upgrade runs.
void setLegacy(Device& device, const char* key, const char* value)
{
    waitFor(device.secureStore->setString(QLatin1String(key), QString::fromUtf8(value)));
}

bool hasLegacy(Device& device, const char* key) { return waitFor(device.secureStore->containsKey(QLatin1String(key))); }

// A tenant row in which only the id and the three device columns vary. The device id and name are
// SQL values so that a case can pass db::SqlValue() for NULL; the rest is filler that these tests
// do not check.
SeedRow tenantRow(const char* id, const db::SqlValue& deviceId, int userDevice, const db::SqlValue& deviceName)
{
    return {{"tenant_id", id}, {"domain", "acme"}, {"company_name_ar", "أ"}, {"company_name_en", "A"},
            {"company_domain", "acme.sa"}, {"secondary_color", "#0"}, {"primary_color", "#1"},
            {"gradient_start_color", "#2"}, {"gradient_end_color", "#3"}, {"logo_square_path", "sq"},
            {"is_user_device", userDevice}, {"device_id", deviceId}, {"device_name", deviceName}};
}

// Starts from a version 5 file and checks the state after the whole upgrade, so the cleared
// entries must also stay cleared through the later steps. The device UUID and the setup flag are
// the two values expected to survive.
TEST(MigrationStores, Step6ClearsTheSessionButKeepsTheDeviceIdentity)
{
    Device device;
    {
        // The inner block ends this object's life before openAndClose() works on the same path.
        VersionedFile file(device.dbPath(), 5);
        file.insert("user", {{"id", 1}, {"user_id", 7}, {"name", "Noura"}});
        file.insert("tenant", {{"tenant_id", "t-1"}, {"domain", "a"}, {"company_name_ar", "a"}, {"company_name_en", "a"},
                               {"company_domain", "a"}, {"secondary_color", "a"}, {"primary_color", "a"},
                               {"gradient_start_color", "a"}, {"gradient_end_color", "a"}, {"logo_square_path", "a"}});
    }
    using namespace session_keys;
    // The UUID is seeded with the rest but is missing from the list checked for "<unset>" below;
    // it has its own check for "value".
    for (const char* key : {kToken, kLocationToken, kSavedPass, kSavedEmail, kActiveTenantId, kDeviceMode, kDeviceId,
                            kDeviceName, kDeviceUuid}) {
        waitFor(device.entries->setText(QLatin1String(key), QStringLiteral("value")));
    }
    waitFor(device.entries->setBool(QLatin1String(kIsLoggedIn), true));
    // The setup flag is set on the preferences store itself, under its literal key, because the
    // later check looks for that key there.
    waitFor(device.preferences->set(QStringLiteral("session.has_completed_initial_setup"), true));

    device.openAndClose();

    for (const char* key : {kToken, kLocationToken, kSavedPass, kSavedEmail, kActiveTenantId, kDeviceMode, kDeviceId, kDeviceName}) {
        EXPECT_EQ(entryText(device, key), "<unset>") << key;
    }
    EXPECT_EQ(entryBool(device, kIsLoggedIn), std::nullopt);
    EXPECT_EQ(entryText(device, kDeviceUuid), "value");
    EXPECT_TRUE(device.preferences->contains(QStringLiteral("session.has_completed_initial_setup")));
    RawFile file(device.dbPath());
    // Counts cannot be negative, so a sum of 0 proves that user, tenant and location are each
    // empty.
    EXPECT_EQ(file.value("SELECT (SELECT count(*) FROM user) + (SELECT count(*) FROM tenant) + (SELECT count(*) FROM location)"), "0");
}

// Each case lists legacy values, entries that already exist, and the four entries expected
// afterwards. The file starts at version 20, so step 21 is the first to run.
TEST(MigrationStores, Step21FillsOnlyUnsetEntriesFromTheLegacyKeys)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> legacy;
        std::vector<std::pair<const char*, const char*>> present;
        QString token;
        std::optional<bool> loggedIn;
        QString email;
        QString pass;
    };
    using namespace session_keys;
    // In the second case the present token and email win, while "login" has no entry yet and is
    // taken as false. Empty text is treated differently by key: an empty legacy email is carried
    // as "", but an empty legacy token leaves the entry unset. A login of "yes" also leaves its
    // entry unset.
    const std::vector<Case> cases{
        {"everything carried", {{"token", "old-token"}, {"login", "true"}, {"email", ""}, {"pass", "p-secret"}}, {},
         "old-token", true, "", "p-secret"},
        {"present values win", {{"token", "old-token"}, {"login", "false"}, {"email", "old@a.sa"}},
         {{kToken, "new-token"}, {kSavedEmail, "new@a.sa"}}, "new-token", false, "new@a.sa", "<unset>"},
        {"login neither true nor false", {{"login", "yes"}, {"token", ""}}, {}, "<unset>", std::nullopt, "<unset>", "<unset>"},
    };
    for (const Case& c : cases) {
        // A new device for each case has its own folder and keyring service, so values from one
        // case cannot fill or block entries in the next.
        Device device;
        { VersionedFile file(device.dbPath(), 20); }
        for (const auto& [key, value] : c.legacy) {
            setLegacy(device, key, value);
        }
        for (const auto& [key, value] : c.present) {
            waitFor(device.entries->setText(QLatin1String(key), QLatin1String(value)));
        }
        device.openAndClose();

        EXPECT_EQ(entryText(device, kToken), c.token) << c.name;
        EXPECT_EQ(entryBool(device, kIsLoggedIn), c.loggedIn) << c.name;
        EXPECT_EQ(entryText(device, kSavedEmail), c.email) << c.name;
        EXPECT_EQ(entryText(device, kSavedPass), c.pass) << c.name;
        // Step 22 removes the legacy keys afterwards; the password never
        // reaches the preferences file.
        for (const auto& [key, value] : c.legacy) {
            EXPECT_FALSE(hasLegacy(device, key)) << c.name << " " << key;
        }
        // Reads the raw file and not the store, so the password would be found under whatever key
        // it was written. The text "secret" matches the "p-secret" of the first case.
        QFile preferences(device.preferencesPath());
        EXPECT_FALSE(preferences.open(QIODevice::ReadOnly) && preferences.readAll().contains("secret")) << c.name;
    }
}

// Three tenants are stored and the second must be chosen: t-1 has no device id, and t-3 has one
// but comes later. The flag is_user_device then decides the mode, 1 giving "locationPersonal" and
// 0 giving "store".
TEST(MigrationStores, Step21TakesTheDeviceBindingFromTheFirstTenantWithADevice)
{
    struct Case {
        const char* name;
        int userDevice;
        db::SqlValue deviceName;
        const char* mode;
        // The expected device name entry. A NULL device_name must leave the entry unset, not write
        // an empty text.
        const char* name2;
    };
    using namespace session_keys;
    const std::vector<Case> cases{
        {"user device", 1, "Till 2", "locationPersonal", "Till 2"},
        {"store device without a name", 0, db::SqlValue(), "store", "<unset>"},
    };
    for (const Case& c : cases) {
        Device device;
        {
            VersionedFile file(device.dbPath(), 20);
            // This row is a decoy: it has a name and the user-device flag, so choosing it by
            // anything other than its missing device id would show up as tenant "t-1".
            file.insert("tenant", tenantRow("t-1", db::SqlValue(), 1, "none"));
            file.insert("tenant", tenantRow("t-2", "dev-2", c.userDevice, c.deviceName));
            file.insert("tenant", tenantRow("t-3", "dev-3", 0, "Till 3"));
        }
        device.openAndClose();
        EXPECT_EQ(entryText(device, kActiveTenantId), "t-2") << c.name;
        EXPECT_EQ(entryText(device, kDeviceMode), c.mode) << c.name;
        EXPECT_EQ(entryText(device, kDeviceId), "dev-2") << c.name;
        EXPECT_EQ(entryText(device, kDeviceName), c.name2) << c.name;
    }

    // With an active tenant already chosen, the rows are not consulted.
    Device device;
    {
        VersionedFile file(device.dbPath(), 20);
        file.insert("tenant", tenantRow("t-2", "dev-2", 1, "Till 2"));
    }
    // No stored row has the id t-9. The upgrade must still keep it and must not take the mode from
    // t-2, which would mix two tenants' bindings.
    waitFor(device.entries->setText(QLatin1String(kActiveTenantId), QStringLiteral("t-9")));
    device.openAndClose();
    EXPECT_EQ(entryText(device, kDeviceMode), "<unset>");
    EXPECT_EQ(entryText(device, kActiveTenantId), "t-9");
}

// Starting at version 21 leaves step 21 out, so the UUID found in the entries afterwards was
// carried by a later step.
TEST(MigrationStores, Step22CarriesTheDeviceUuidAndRemovesTheTenLegacyKeys)
{
    Device device;
    { VersionedFile file(device.dbPath(), 21); }
    const std::vector<const char*> legacy{"token", "login", "introOff", "email", "pass", "userToken", "device_uuid",
                                          "user", "role", "employeeID"};
    // Gives each of the ten keys a value first. The real UUID is written after this loop, since
    // the loop would otherwise overwrite it with "x".
    for (const char* key : legacy) {
        setLegacy(device, key, "x");
    }
    setLegacy(device, "device_uuid", "6a1f0f9e-0d3c-4b7e-8a44-0c2f1b9e5d21");
    // A key outside the list shows that removal goes by name and does not empty the store.
    setLegacy(device, "unrelated", "kept");
    device.openAndClose();

    EXPECT_EQ(entryText(device, session_keys::kDeviceUuid), "6a1f0f9e-0d3c-4b7e-8a44-0c2f1b9e5d21");
    for (const char* key : legacy) {
        EXPECT_FALSE(hasLegacy(device, key)) << key;
    }
    EXPECT_TRUE(hasLegacy(device, "unrelated"));
}

// The two modes that lose the token are the ones step 21 writes for a device bound to a tenant. A
// mode the code does not know is handled like "personal" and keeps its token.
TEST(MigrationStores, Step23DropsTheUserTokenOnlyOnBoundDevices)
{
    struct Case {
        const char* mode;
        bool tokenKept;
    };
    using namespace session_keys;
    for (const Case& c : std::vector<Case>{{"store", false}, {"locationPersonal", false}, {"personal", true}, {"unknown", true}}) {
        Device device;
        { VersionedFile file(device.dbPath(), 22); }
        waitFor(device.entries->setText(QLatin1String(kToken), QStringLiteral("user-token")));
        waitFor(device.entries->setText(QLatin1String(kDeviceMode), QLatin1String(c.mode)));
        waitFor(device.entries->setBool(QLatin1String(kIsLoggedIn), true));
        device.openAndClose();
        EXPECT_EQ(entryText(device, kToken), c.tokenKept ? "user-token" : "<unset>") << c.mode;
        // On a bound device the login flag must be present and false. A removed flag would read as
        // nullopt and fail here.
        EXPECT_EQ(entryBool(device, kIsLoggedIn), std::optional<bool>(c.tokenKept)) << c.mode;
    }
}

TEST(MigrationStores, Step25RemovesTheFirstEntryKey)
{
    Device device;
    { VersionedFile file(device.dbPath(), 24); }
    // Despite its "session." prefix this key lives in the secure store, so it is set and checked
    // there and not through the entries.
    setLegacy(device, "session.first_entry", "true");
    device.openAndClose();
    EXPECT_FALSE(hasLegacy(device, "session.first_entry"));
}

TEST(MigrationStores, StoreStepsCutShortBeforeTheirCommitGiveTheSameResultWhenRunAgain)
{
    // Each store step's work done twice (its transaction failing the first
    // time) must end as one uninterrupted run does.
    const auto prepare = [](Device& device) {
        {
            // Version 20 leaves the four store steps still to run. With is_user_device 0 the
            // device becomes a "store", so the token that step 21 carries over is dropped again by
            // step 23 and the login flag ends as false.
            VersionedFile file(device.dbPath(), 20);
            file.insert("tenant", tenantRow("t-1", "dev-1", 0, "Till 1"));
        }
        setLegacy(device, "token", "old-token");
        setLegacy(device, "login", "true");
        setLegacy(device, "pass", "p-1");
        setLegacy(device, "device_uuid", "uuid-1");
        setLegacy(device, "session.first_entry", "true");
    };
    // Turns a device's entries and remaining legacy keys into lines of text, so that two devices
    // can be compared at once and a failure shows which line differs.
    const auto state = [](Device& device) {
        QStringList out;
        using namespace session_keys;
        for (const char* key : {kToken, kSavedPass, kSavedEmail, kActiveTenantId, kDeviceMode, kDeviceId, kDeviceName, kDeviceUuid}) {
            out << QLatin1String(key) + u'=' + entryText(device, key);
        }
        const std::optional<bool> loggedIn = entryBool(device, kIsLoggedIn);
        out << QStringLiteral("loggedIn=") + (loggedIn ? QString::number(*loggedIn) : QStringLiteral("<unset>"));
        for (const char* key : {"token", "login", "pass", "device_uuid", "session.first_entry"}) {
            out << QLatin1String(key) + QStringLiteral(" kept=") + QString::number(hasLegacy(device, key));
        }
        return out;
    };

    Device once;
    prepare(once);
    once.openAndClose();

    Device twice;
    prepare(twice);
    // Each round stops one step later. The steps before it commit, so the file is left at version
    // 20, 21, 22 and then 24, and the next round starts by repeating the step that failed.
    for (int failAt : {21, 22, 23, 25}) {
        // The step number is captured by value because the function is kept in the device and used
        // later, by openAndClose().
        twice.insideStep = [failAt](int version) -> QCoro::Task<void> {
            if (version == failAt) {
                throw std::runtime_error("cut short");
            }
            // Makes the lambda a coroutine. Without a co_ keyword it would be a plain function
            // that returns no task.
            co_return;
        };
        // openAndClose() closes the store before it rethrows, so the version can be read from the
        // file straight afterwards.
        EXPECT_THROW(twice.openAndClose(), std::runtime_error);
        RawFile file(twice.dbPath());
        EXPECT_EQ(file.value("PRAGMA user_version"), QString::number(failAt - 1));
    }
    // The last round failed at step 25, so the hook has to go before the upgrade can reach its
    // end.
    twice.insideStep = {};
    twice.openAndClose();
    EXPECT_EQ(state(twice), state(once));
}

} // namespace
