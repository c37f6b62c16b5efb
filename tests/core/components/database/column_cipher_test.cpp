// The credential column cipher against the real keyring of the test session,
// and without any keyring.

#include "core/components/database/column_cipher.h"
#include "core/platform/secure_storage.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include "support/keyring_service.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

const QString kService = test::processKeyringService(QStringLiteral("Zarvo Desk tests"));

// True in the child process that the last test starts; the tests with a fixture skip themselves
// there.
bool noKeyringRun() { return qEnvironmentVariableIsSet("ZARVO_TEST_NO_KEYRING"); }

// The real keyring, with its writes counted.
class CountingStorage final : public SecureStoragePlugin {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override { co_return co_await m_real.read(key); }
    QCoro::Task<void> write(QString key, QString value) override
    {
        // Counted before the real write, so a failed attempt counts too. The tests use the number
        // to tell how many keys were made.
        ++writes;
        co_await m_real.write(key, value);
    }
    QCoro::Task<void> remove(QString key) override { co_await m_real.remove(key); }
    QCoro::Task<bool> containsKey(QString key) override { co_return co_await m_real.containsKey(key); }

    int writes = 0;

private:
    host::QtKeychainSecureStorage m_real{kService};
};

class ColumnCipherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (noKeyringRun()) {
            // Skipping in SetUp() skips the test's body but not TearDown(), which is why that one
            // asks again before it touches the keyring.
            GTEST_SKIP();
        }
    }
    void TearDown() override
    {
        if (!noKeyringRun()) {
            test::waitFor(store.remove(keyName));
        }
    }

    // Has to stay above the store, because members are initialised in this order and the store is
    // built from this pointer.
    std::shared_ptr<CountingStorage> storage = std::make_shared<CountingStorage>();
    CacheManager store{storage};
    // Each test its own key: tests run in parallel against one keyring.
    const QString keyName = QStringLiteral("database.column_key.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(ColumnCipherTest, SealsUnderAKeyMadeOnceInTheKeyring)
{
    // Building the cipher does not load the key; that takes load(), which makes one if the keyring
    // has none.
    ColumnCipher cipher(store, keyName);
    EXPECT_FALSE(cipher.isLoaded());
    test::waitFor(cipher.load());
    ASSERT_TRUE(cipher.isLoaded());

    const std::optional<QString> key = test::waitFor(store.getString(keyName));
    ASSERT_TRUE(key.has_value());
    // The key is kept as Base64 text, so its length is checked after decoding.
    EXPECT_EQ(QByteArray::fromBase64(key->toLatin1()).size(), ColumnCipher::kKeyBytes);

    for (const QString& plain : {QStringLiteral("42|pat-secret-token"), QStringLiteral(""),
                                 QStringLiteral("eyJhbGciOi.ﺕوكن.x"), QString(5000, u'z')}) {
        const QString sealed = cipher.seal(plain);
        EXPECT_TRUE(ColumnCipher::isSealed(sealed));
        EXPECT_TRUE(sealed.startsWith(QLatin1String("gcm1:")));
        // The length test leaves out the empty sample, since every text contains the empty one.
        EXPECT_FALSE(plain.size() > 3 && sealed.contains(plain));
        // A fresh nonce each time: equal values do not look equal.
        EXPECT_NE(cipher.seal(plain), sealed);
        EXPECT_EQ(cipher.open(sealed), plain);
    }

    // A second cipher (the next start) finds the same key and opens what the
    // first one sealed; it writes no new key.
    const QString sealed = cipher.seal(QStringLiteral("nearpay-jwt"));
    ColumnCipher nextStart(store, keyName);
    test::waitFor(nextStart.load());
    EXPECT_EQ(nextStart.open(sealed), QStringLiteral("nearpay-jwt"));
    // One write for two loads: the second cipher only read the key.
    EXPECT_EQ(storage->writes, 1);
}

TEST_F(ColumnCipherTest, AlteredForeignOrUnsealedValuesDoNotOpen)
{
    ColumnCipher cipher(store, keyName);
    test::waitFor(cipher.load());
    const QString sealed = cipher.seal(QStringLiteral("token-value"));
    // Drops the 5 characters of "gcm1:" to get at the raw bytes: the nonce, then the ciphertext,
    // then a 16-byte tag.
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(5).toLatin1());

    // Changes a single bit and encodes the result again, so prefix and Base64 stay valid and only
    // the authentication can refuse it.
    const auto withByteFlipped = [&](int index) -> QString {
        QByteArray changed = raw;
        changed[index] = char(changed[index] ^ 0x01);
        return QStringLiteral("gcm1:") + QString::fromLatin1(changed.toBase64());
    };
    struct Case {
        const char* what;
        QString value;
    };
    // Index 0 lies in the nonce, kNonceBytes is the first byte of ciphertext and the last index is
    // in the tag, so each part is shown to be covered. Cutting 16 bytes leaves the nonce and the
    // 11 bytes of "token-value" complete but without proof.
    const std::vector<Case> cases = {
        {"nonce altered", withByteFlipped(0)},
        {"ciphertext altered", withByteFlipped(ColumnCipher::kNonceBytes)},
        {"tag altered", withByteFlipped(int(raw.size()) - 1)},
        {"truncated", QStringLiteral("gcm1:") + QString::fromLatin1(raw.left(20).toBase64())},
        {"tag cut off", QStringLiteral("gcm1:") + QString::fromLatin1(raw.left(raw.size() - 16).toBase64())},
        {"not Base64", QStringLiteral("gcm1:@@not base64@@")},
        {"prefix only", QStringLiteral("gcm1:")},
        {"other prefix", QStringLiteral("gcm2:") + sealed.mid(5)},
        {"plain text", QStringLiteral("token-value")},
        {"empty", QString()},
    };
    for (const Case& c : cases) {
        // Refusal is nullopt and not an empty text, because an empty text is a valid value that
        // seals and opens like any other.
        EXPECT_EQ(cipher.open(c.value), std::nullopt) << c.what;
    }
    EXPECT_FALSE(ColumnCipher::isSealed(QStringLiteral("token-value")));

    // The keyring lost its key: a new one is made, and what the old one
    // sealed reads as nothing rather than as garbage.
    test::waitFor(store.remove(keyName));
    ColumnCipher afterReset(store, keyName);
    test::waitFor(afterReset.load());
    EXPECT_EQ(afterReset.open(sealed), std::nullopt);
    // The new key works for new values, although the old ones are lost.
    EXPECT_EQ(afterReset.open(afterReset.seal(QStringLiteral("x"))), QStringLiteral("x"));
}

TEST_F(ColumnCipherTest, NothingSealsOrOpensBeforeTheKeyIsLoaded)
{
    ColumnCipher loaded(store, keyName);
    test::waitFor(loaded.load());
    // Sealed by a loaded cipher, so the missing key is the only reason the cold one cannot open
    // it.
    const QString sealed = loaded.seal(QStringLiteral("secret"));

    ColumnCipher cold(store, keyName);
    // The two directions fail differently: seal() throws, so no caller can go on with a value that
    // was not sealed, while open() answers as it does for any value it cannot read.
    EXPECT_THROW((void)cold.seal(QStringLiteral("secret")), ColumnCipherException);
    EXPECT_EQ(cold.open(sealed), std::nullopt);
}

TEST_F(ColumnCipherTest, ConcurrentLoadsShareOneKey)
{
    ColumnCipher cipher(store, keyName);
    // Both loads are started and left running while a third is waited for, so the calls overlap.
    test::StartedTask<void> first(cipher.load());
    test::StartedTask<void> second(cipher.load());
    test::waitFor(cipher.load());
    while (!first.done() || !second.done()) {
        // The loads still running need the event loop to go on, so the wait keeps handling events
        // instead of blocking.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    first.take();
    second.take();
    // Separate loads could each find no key and write their own, and a value sealed under a
    // replaced key would never open again.
    EXPECT_EQ(storage->writes, 1);
}

// The database that owns the cipher can go while the keyring answers: the
// load ends on its own and the key it made is still the one kept.
TEST_F(ColumnCipherTest, ALoadOutlivesTheCipherThatStartedIt)
{
    auto cipher = std::make_unique<ColumnCipher>(store, keyName);
    test::StartedTask<void> load(cipher->load());
    // The load has to be still under way here; had it finished, destroying the cipher would test
    // nothing.
    ASSERT_FALSE(load.done());
    cipher.reset();
    while (!load.done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    load.take();
    EXPECT_EQ(storage->writes, 1);
    ColumnCipher next(store, keyName);
    test::waitFor(next.load());
    // The count is still 1, so the next cipher found the key left by the orphaned load and did not
    // make another.
    EXPECT_EQ(storage->writes, 1);
}

TEST_F(ColumnCipherTest, ADamagedKeyFailsTheLoadAndIsKept)
{
    for (const QString& damaged : {QStringLiteral("c2hvcnQ="), QStringLiteral("not base64 at all!")}) {
        test::waitFor(store.setString(keyName, damaged));
        ColumnCipher cipher(store, keyName);
        // Unlike a missing key, which is replaced by a new one, a damaged key is an error.
        EXPECT_THROW(test::waitFor(cipher.load()), ColumnCipherException);
        EXPECT_FALSE(cipher.isLoaded());
        EXPECT_THROW((void)cipher.seal(QStringLiteral("secret")), ColumnCipherException);
        // The stored text is left as it was: overwriting it would end any chance of opening what
        // was sealed under the original key.
        EXPECT_EQ(test::waitFor(store.getString(keyName)), damaged);
    }
}

// Runs in a child process whose D-Bus session leads nowhere.
TEST(ColumnCipherWithoutKeyring, LoadAndEverySealFail)
{
    // A plain TEST, because the fixture would skip it in the child. As in the fixture's opposite
    // case, the variable decides the part: the parent only starts the child and checks its exit
    // code.
    if (!noKeyringRun()) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZARVO_TEST_NO_KEYRING"), QStringLiteral("1"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/zarvo-no-bus"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ColumnCipherWithoutKeyring.LoadAndEverySealFail")});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    ColumnCipher cipher(CacheManager(std::make_shared<host::QtKeychainSecureStorage>(kService)));
    try {
        test::waitFor(cipher.load());
        ADD_FAILURE() << "the key loaded without a keyring";
    } catch (const SecureStorageException& e) {
        // The storage's own exception comes through load() unchanged, so a caller can tell an
        // unreachable keyring from a damaged key, which gives ColumnCipherException.
        EXPECT_TRUE(e.isUnavailable()) << e.what();
    }
    EXPECT_FALSE(cipher.isLoaded());
    EXPECT_THROW((void)cipher.seal(QStringLiteral("secret")), ColumnCipherException);
}

} // namespace
} // namespace zarvo
