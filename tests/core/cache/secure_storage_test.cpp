// The secure store against the real keyring of the test session (a Secret
// Service in a private D-Bus session), and without any keyring.

#include "core/cache/cache_manager.h"
#include "core/platform/secure_storage.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include "support/keyring_service.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {
const QString kService = test::processKeyringService(QStringLiteral("Zarvo Desk tests"));

// Only the presence of the variable counts, not its value. It is set for the child process started
// by the last test here, and the tests that need a keyring skip themselves when they see it.
bool noKeyringRun() { return qEnvironmentVariableIsSet("ZARVO_TEST_NO_KEYRING"); }
} // namespace

TEST(SecureStorage, KeepsTextsInTheKeyring)
{
    if (noKeyringRun()) {
        GTEST_SKIP();
    }
    CacheManager cache(std::make_shared<host::QtKeychainSecureStorage>(kService));
    // The keyring outlives the test run, so a random key makes sure that no leftover entry answers
    // the first two reads.
    const QString key = "session.token." + QUuid::createUuid().toString(QUuid::WithoutBraces);

    EXPECT_EQ(test::waitFor(cache.getString(key)), std::nullopt);
    EXPECT_FALSE(test::waitFor(cache.containsKey(key)));
    test::waitFor(cache.setString(key, "tok-ﺏ-123"));
    EXPECT_EQ(test::waitFor(cache.getString(key)), "tok-ﺏ-123");
    EXPECT_TRUE(test::waitFor(cache.containsKey(key)));

    // The secret really lives in the Secret Service, not in a file of ours.
    QProcess lookup;
    // Asks with a separate program, by the attributes "server" and "user" under which the entry is
    // filed. The letter outside ASCII also shows that the text is stored as UTF-8.
    lookup.start("secret-tool", {"lookup", "server", kService, "user", key});
    ASSERT_TRUE(lookup.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(lookup.readAllStandardOutput()).trimmed(), "tok-ﺏ-123");

    test::waitFor(cache.remove(key));
    EXPECT_EQ(test::waitFor(cache.getString(key)), std::nullopt);
    test::waitFor(cache.remove(key)); // removing an absent key is fine
}

TEST(SecureStorage, GetBoolReadsOnlyTrueAndFalse)
{
    if (noKeyringRun()) {
        GTEST_SKIP();
    }
    CacheManager cache(std::make_shared<host::QtKeychainSecureStorage>(kService));
    const QString key = "login." + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The match is exact and case-sensitive: "TRUE" and "yes" give nullopt, the same answer as an
    // absent key. Each pass overwrites the value of the one before.
    for (const auto& [stored, expected] : std::vector<std::pair<QString, std::optional<bool>>>{
             {"true", true}, {"false", false}, {"yes", std::nullopt}, {"TRUE", std::nullopt}}) {
        test::waitFor(cache.setString(key, stored));
        EXPECT_EQ(test::waitFor(cache.getBool(key)), expected) << stored.toStdString();
    }
    test::waitFor(cache.remove(key));
    EXPECT_EQ(test::waitFor(cache.getBool(key)), std::nullopt);
}

// Runs in a child process whose D-Bus session leads nowhere.
TEST(SecureStorage, WithoutAKeyringEveryOperationFailsAsUnavailable)
{
    // The test plays two parts. Run normally it starts this same program again with a dead bus
    // address and judges only the exit code; in the child the variable is set and the checks below
    // run. The address has to be in place before the process first connects to the bus, hence a
    // new process.
    if (!noKeyringRun()) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZARVO_TEST_NO_KEYRING", "1");
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zarvo-no-bus");
        child.setProcessEnvironment(env);
        // The filter has to follow the test's name: one that matches nothing runs no test and
        // still exits with 0.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=SecureStorage.WithoutAKeyringEveryOperationFailsAsUnavailable"});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    host::QtKeychainSecureStorage storage(kService);
    const auto expectUnavailable = [](auto&& task) {
        try {
            test::waitFor(std::move(task));
            ADD_FAILURE() << "an operation succeeded without a keyring";
        } catch (const SecureStorageException& e) {
            EXPECT_TRUE(e.isUnavailable()) << e.what();
        }
    };
    expectUnavailable(storage.write("k", "secret value"));
    expectUnavailable(storage.read("k"));
    // Even a plain question has to fail here, because answering false would make a missing keyring
    // look like a missing key.
    expectUnavailable(storage.containsKey("k"));
    expectUnavailable(storage.remove("k"));
}
