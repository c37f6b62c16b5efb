// The till session rows: the open session, the sales summary, and the two
// bearer credentials, which the file only ever holds sealed (real keyring).

#include "dao_fixture.h"

#include "core/components/database/column_cipher.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/executor/database_errors.h"
#include "core/platform/secure_storage.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"
#include "support/keyring_service.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QUuid>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Stores and reads till sessions through the session data-access object and checks that their
// credentials reach the disk only in sealed form. Most tests share a fixture that gives the
// database a column cipher whose key lies in the real keyring under a name of its own. They write
// through the object, then look at the raw columns or search the file's bytes for the clear text.
// Two tests build their own database instead: one holds the keyring's answers back while the
// database is destroyed, the other runs again in a child process that cannot reach a keyring.
const QString kService = test::processKeyringService(QStringLiteral("Zarvo Desk tests"));
// The tests search the database's bytes for these texts, so each must be distinctive enough not to
// turn up there by chance.
const QString kToken = QStringLiteral("pat-81723-very-secret-token");
const QString kNearpay = QStringLiteral("eyJnearpay.secret-jwt.body");
const QString kConfigJwt = QStringLiteral("eyJconfig.secret-jwt.body");

// True in the child process started by the last test, which sets the variable. Tests that need a
// working keyring skip themselves then.
bool noKeyringRun() { return qEnvironmentVariableIsSet("ZARVO_TEST_NO_KEYRING"); }

// The opening time is fixed, and the VAT number is there so that a later partial update can be
// shown to leave it alone. Credentials are left out; a test that wants them adds them.
PosSessionsCompanion openSession(qint64 id, const QString& status = QStringLiteral("open"))
{
    PosSessionsCompanion session = PosSessionsCompanion::insert(QDateTime::fromSecsSinceEpoch(1'760'000'000), status);
    session.id = id;
    session.vatNumber = QStringLiteral("300000000000003");
    return session;
}

class TillSessionTest : public DaoTest {
protected:
    void SetUp() override
    {
        if (noKeyringRun()) {
            GTEST_SKIP();
        }
        // The cipher is set before a test makes its first call, since writing a credential and
        // reading the open session both need its key.
        db().setColumnCipher(std::make_shared<ColumnCipher>(keyring, keyName));
    }
    void TearDown() override
    {
        DaoTest::TearDown();
        // GoogleTest calls TearDown() even after a skip in SetUp(), so the check is repeated: with
        // no keyring, the removal would have nothing to talk to.
        if (!noKeyringRun()) {
            run(keyring.remove(keyName));
        }
    }
    SessionDao& dao() { return db().sessionDao(); }

    // The main file and its write-ahead log, as bytes.
    QByteArray fileBytes()
    {
        QByteArray bytes;
        // In write-ahead mode a commit goes to the log first and reaches the main file at a
        // checkpoint, so a clear value could sit in either of the two.
        for (const QString& name : {path(), QString(path() + QStringLiteral("-wal"))}) {
            QFile file(name);
            // A file that cannot be opened adds nothing. If both are missing the result is empty
            // and any search for a secret passes, which is why one caller asserts that there are
            // bytes at all.
            if (file.open(QIODevice::ReadOnly)) {
                bytes += file.readAll();
            }
        }
        return bytes;
    }
    void checkpoint() { sql(QStringLiteral("PRAGMA wal_checkpoint(FULL)")); }

    CacheManager keyring{std::make_shared<host::QtKeychainSecureStorage>(kService)};
    // The random part keeps the keys of separate tests and of parallel runs apart in the user's
    // keyring, which they all share.
    const QString keyName = QStringLiteral("database.column_key.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(TillSessionTest, CredentialsAreStoredSealedAndReadPlain)
{
    // Watching starts before the write, so the plain token must also reach a listener that was
    // already there.
    Recorder<std::optional<PosSession>> active(dao().watchActiveSession());
    PosSessionsCompanion session = openSession(41);
    session.personalAccessToken = kToken;
    session.nearpayJwt = kNearpay;
    // The configuration carries a token of its own, different from nearpayJwt. As nearpayJwt is
    // given, it is kept, and the one in the configuration is only blanked.
    session.paymentConfig = QStringLiteral(R"({"provider":"nearpay","jwt":")") + kConfigJwt
                            + QStringLiteral(R"(","environment":"sandbox"})");
    EXPECT_EQ(run(dao().upsertRemoteSession(session)), 41);

    RawFile raw(path());
    const QStringList stored = raw.rows(QStringLiteral("SELECT personal_access_token, nearpay_jwt, payment_config FROM pos_sessions")).first();
    EXPECT_TRUE(stored[0].startsWith(QLatin1String("gcm1:")));
    EXPECT_TRUE(stored[1].startsWith(QLatin1String("gcm1:")));
    // The terminal's token is not kept in clear in the configuration; the
    // checkout falls back to nearpayJwt.
    EXPECT_EQ(stored[2], QStringLiteral(R"({"provider":"nearpay","jwt":"","environment":"sandbox"})"));

    const std::optional<PosSession> read = run(dao().getActiveSession());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->personalAccessToken, kToken);
    EXPECT_EQ(read->nearpayJwt, kNearpay);
    // The text form masks the token, so printing a session does not reveal it.
    EXPECT_TRUE(read->toString().contains(QLatin1String("personalAccessToken: ***")));
    EXPECT_FALSE(read->toString().contains(kToken));
    ASSERT_TRUE(waitUntil([&] { return !active.values.empty() && active.last().has_value(); }));
    EXPECT_EQ(active.last()->personalAccessToken, kToken);

    // Copies the log into the main file, so the search below covers the pages as they finally lie
    // there.
    checkpoint();
    const QByteArray bytes = fileBytes();
    ASSERT_FALSE(bytes.isEmpty());
    for (const QString& secret : {kToken, kNearpay, kConfigJwt}) {
        EXPECT_FALSE(bytes.contains(secret.toUtf8())) << secret.toStdString();
    }
    // With this setting SQLite overwrites deleted content with zeros; otherwise old values could
    // linger in free pages of the file.
    EXPECT_EQ(run(db().select(db::Statement(QStringLiteral("PRAGMA secure_delete")))).at(0, 0).integer(), 1);

    // A configuration token with no nearpayJwt beside it moves there.
    PosSessionsCompanion second = openSession(42);
    second.nearpayJwt = std::nullopt;
    second.paymentConfig = QStringLiteral(R"({"jwt":")") + kConfigJwt + QStringLiteral(R"("})");
    // Session 41 is still open; removing it leaves 42 as the only one getActiveSession() can
    // return.
    run(dao().deleteAllSessions());
    run(dao().upsertRemoteSession(second));
    const std::optional<PosSession> moved = run(dao().getActiveSession());
    EXPECT_EQ(moved->nearpayJwt, kConfigJwt);
    EXPECT_EQ(moved->paymentConfig, QStringLiteral(R"({"jwt":""})"));
    EXPECT_EQ(moved->personalAccessToken, std::nullopt) << "null stays null";
}

TEST_F(TillSessionTest, LegacyClearValuesReadAsTheyAreUntilSealed)
{
    // Makes a value that has the sealed form but cannot be opened: it is sealed under a second
    // key, which is then removed from the keyring. load() has to come first, as seal() works on a
    // key already in memory.
    ColumnCipher other(keyring, keyName + QStringLiteral(".other"));
    run(other.load());
    const QString foreign = other.seal(QStringLiteral("sealed-elsewhere"));
    run(keyring.remove(keyName + QStringLiteral(".other")));
    // Plain SQL goes past the sealing. Row 1 gets a clear token, the foreign value and a
    // configuration with a clear token; row 2, a closed session, gets a clear value as its access
    // token.
    sql(QStringLiteral("INSERT INTO pos_sessions (id, opened_at, status, personal_access_token, nearpay_jwt, payment_config) "
                       "VALUES (1, 0, 'open', ?, ?, ?), (2, 0, 'closed', ?, NULL, NULL)"),
        {kToken, foreign, QString(QStringLiteral(R"({"jwt":")") + kConfigJwt + QStringLiteral(R"("})")), kNearpay});

    std::optional<PosSession> read = run(dao().getActiveSession());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->personalAccessToken, kToken) << "written before sealing existed";
    // A value that does not open reads as null and does not make the whole session unreadable.
    EXPECT_EQ(read->nearpayJwt, std::nullopt) << "sealed under another key";

    // Counts rows, not values: three clear values in two sessions give 2. Closed sessions are
    // sealed too.
    EXPECT_EQ(run(dao().sealLegacyCredentials()), 2);
    EXPECT_EQ(run(dao().sealLegacyCredentials()), 0) << "nothing left in clear";
    // No checkpoint() comes before this search, so the sealing itself must leave no clear copy
    // behind in the file or its log.
    const QByteArray bytes = fileBytes();
    for (const QString& secret : {kToken, kNearpay, kConfigJwt}) {
        EXPECT_FALSE(bytes.contains(secret.toUtf8())) << secret.toStdString();
    }
    read = run(dao().getActiveSession());
    EXPECT_EQ(read->personalAccessToken, kToken);
    EXPECT_EQ(read->nearpayJwt, std::nullopt) << "a value that does not open is not replaced";
    // The configuration's token is blanked although nearpay_jwt is occupied by the value that does
    // not open; it does not move there as it does for a null column.
    EXPECT_EQ(read->paymentConfig, QStringLiteral(R"({"jwt":""})"));
}

TEST_F(TillSessionTest, InsideATransactionTheKeyMustAlreadyBeLoaded)
{
    PosSessionsCompanion session = openSession(5);
    session.personalAccessToken = kToken;
    // The key has not been loaded, and the write refuses to fetch it from within a transaction. It
    // throws before a row is stored, so the table stays empty.
    EXPECT_THROW(run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
                     co_await dao().on(tx).upsertRemoteSession(session);
                 })),
                 ColumnCipherException);
    EXPECT_EQ(count(QStringLiteral("pos_sessions")), 0);

    // Loaded first, outside, it works inside too.
    run(db().columnCipher().load());
    // With the key in memory, sealing needs no keyring, and replacing the session can be done in
    // one transaction.
    run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await dao().on(tx).deleteAllSessions();
        co_await dao().on(tx).upsertRemoteSession(session);
    }));
    EXPECT_EQ(run(dao().getActiveSession())->personalAccessToken, kToken);
}

TEST_F(TillSessionTest, TheOpenSessionAndItsSalesSummary)
{
    EXPECT_EQ(run(dao().getActiveSession()), std::nullopt);
    run(dao().upsertRemoteSession(openSession(1, QStringLiteral("closed"))));
    EXPECT_EQ(run(dao().getActiveSession()), std::nullopt) << "only \"open\" is the open session";

    // Built from an empty companion with three columns set, to tell "not given" from "set to
    // null": the VAT number must come through the update unchanged.
    PosSessionsCompanion changed;
    changed.id = 1;
    changed.openedAt = QDateTime::fromSecsSinceEpoch(1'760'000'000);
    changed.status = QStringLiteral("open");
    EXPECT_EQ(run(dao().upsertRemoteSession(changed)), 1);
    const std::optional<PosSession> open = run(dao().getActiveSession());
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->vatNumber, QStringLiteral("300000000000003")) << "columns not given stay";

    Recorder<std::optional<SessionSummary>> summary(dao().watchSessionSummary(1));
    ASSERT_TRUE(waitUntil([&] { return summary.count() >= 1; }));
    // A session without orders yields an empty summary, not a missing one.
    EXPECT_EQ(summary.last(), SessionSummary{});
    // Orders 1 and 2 count. The draft and the order of session 2 carry 99 each, so including
    // either would spoil the total visibly.
    for (const auto& [id, status, session, total] :
         {std::tuple<qint64, const char*, qint64, double>{1, "completed", 1, 10.1}, {2, "completed", 1, 0.2},
          {3, "draft", 1, 99}, {4, "completed", 2, 99}}) {
        OrdersCompanion order = OrdersCompanion::insert(QStringLiteral("O-%1").arg(id), QString::fromLatin1(status));
        order.id = id;
        order.posSessionId = session;
        order.totalPrice = total;
        run(db().insert(order));
    }
    ASSERT_TRUE(waitUntil([&] { return summary.last() && summary.last()->orderCount == 2; }));
    // The sum 10.1 + 0.2 is expected as 1030 hundredths. Neither amount has an exact binary form,
    // so the conversion must round; cutting off could give 1029.
    EXPECT_EQ(summary.last()->totalSales, Halalas(1030));

    EXPECT_EQ(run(dao().deleteAllSessions()), 1);
    EXPECT_EQ(count(QStringLiteral("pos_sessions")), 0);
}

// The real keyring, its reads held until the test lets them go.
class HeldKeyring final : public SecureStoragePlugin {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // Raised before the wait, so a test can tell that a read has arrived and is being held.
        ++heldReads;
        co_await released.wait();
        std::optional<QString> value = co_await m_real.read(key);
        ++answeredReads;
        co_return value;
    }
    // Only reads are held. Writes go straight through, so once released a load can store its new
    // key and read it back.
    QCoro::Task<void> write(QString key, QString value) override { co_await m_real.write(key, value); }
    QCoro::Task<void> remove(QString key) override { co_await m_real.remove(key); }
    QCoro::Task<bool> containsKey(QString key) override { co_return co_await m_real.containsKey(key); }

    // One completion serves all reads: firing it lets the waiting ones go, and later ones pass
    // without stopping.
    db::Completion released;
    int heldReads = 0;
    int answeredReads = 0;

private:
    host::QtKeychainSecureStorage m_real{kService};
};

// The database goes while a session read or write waits for the column key
// from the keyring: the wait ends then, with the database closed, instead of
// resuming later into the data-access object that went with it.
TEST(TillSessionKeyWait, TheDatabaseGoingEndsEveryWaitForTheKey)
{
    if (noKeyringRun()) {
        GTEST_SKIP();
    }
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(AppDatabase&)> call;
    };
    const std::vector<Case> cases = {
        {"the open session read",
         [](AppDatabase& db) -> QCoro::Task<void> { co_await db.sessionDao().getActiveSession(); }},
        {"a session with a credential written",
         [](AppDatabase& db) -> QCoro::Task<void> {
             // The credential is what makes this write wait; a session without one needs no key
             // and would never reach the keyring.
             PosSessionsCompanion session = openSession(3);
             session.personalAccessToken = kToken;
             co_await db.sessionDao().upsertRemoteSession(session);
         }},
    };
    // Shared by all cases and declared outside the loop, because the key loads go on after their
    // database has been destroyed.
    auto keyring = std::make_shared<HeldKeyring>();
    std::vector<QString> keyNames;
    for (const Case& c : cases) {
        keyNames.push_back(QStringLiteral("database.column_key.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        TempDir dir;
        auto db = std::make_unique<AppDatabase>(createExecutor(dir.filePath(QStringLiteral("db.sqlite"))));
        db->setColumnCipher(std::make_shared<ColumnCipher>(CacheManager(keyring), keyNames.back()));
        // Opened beforehand, so that the only thing the call can be waiting for is the keyring.
        run(db->ensureOpen());
        const int heldBefore = keyring->heldReads;
        StartedTask<void> call(c.call(*db));
        // Reads stay held until all cases are through, so the count grows by one per case: from 0
        // to 1, then from 1 to 2. Reaching it proves that the call is waiting for the key when the
        // database goes.
        ASSERT_TRUE(waitUntil([&] { return keyring->heldReads == heldBefore + 1; })) << c.name;
        db.reset();
        // Checked at once, without waitUntil(): the wait must have ended by the time the
        // destructor returns.
        ASSERT_TRUE(call.done()) << c.name << ": still waiting for the keyring after the database went";
        EXPECT_THROW(call.take(), db::DatabaseClosedException) << c.name;
    }
    // The loads themselves end on their own once the keyring answers (each
    // reads, makes and writes a key, and reads it back).
    keyring->released.fire();
    // Two reads per key, so two cases make 4. The removal below has to come after this, or a load
    // still running could write its key back and leave it in the keyring.
    EXPECT_TRUE(waitUntil([&] { return keyring->answeredReads == 2 * int(cases.size()); }));
    for (const QString& name : keyNames) {
        run(CacheManager(keyring).remove(name));
    }
}

// Runs in a child process whose D-Bus session leads nowhere.
TEST(TillSessionWithoutKeyring, CredentialsAreNotWrittenAtAll)
{
    if (!noKeyringRun()) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Tells the child to take the other branch; without it the child would start another child
        // in turn.
        env.insert(QStringLiteral("ZARVO_TEST_NO_KEYRING"), QStringLiteral("1"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/zarvo-no-bus"));
        child.setProcessEnvironment(env);
        // Starts this same test program, limited to this one test. A failed check in the child
        // shows up as a non-zero exit code in the parent.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=TillSessionWithoutKeyring.CredentialsAreNotWrittenAtAll")});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    TempDir dir;
    AppDatabase db(createExecutor(dir.filePath(QStringLiteral("db.sqlite"))));
    db.setColumnCipher(std::make_shared<ColumnCipher>(CacheManager(std::make_shared<host::QtKeychainSecureStorage>(kService))));
    PosSessionsCompanion session = openSession(9);
    session.personalAccessToken = kToken;
    // When the keyring cannot be reached, the write fails as a whole; it falls back neither to a
    // clear value nor to a row without the credential.
    EXPECT_THROW(run(db.sessionDao().upsertRemoteSession(session)), SecureStorageException);
    // Reading does not throw without a keyring, so a till in this state can still ask for its open
    // session.
    EXPECT_EQ(run(db.sessionDao().getActiveSession()), std::nullopt) << "nothing was written";

    // A session without credentials needs no key.
    run(db.sessionDao().upsertRemoteSession(openSession(9)));
    EXPECT_TRUE(run(db.sessionDao().getActiveSession()).has_value());
    run(db.closeForExit());
}

} // namespace
