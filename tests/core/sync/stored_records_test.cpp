// Records the till keeps from the back-end's answers: an opened till
// session and customer search hits.

#include "sync_fixture.h"

#include "core/sync/dtos/pos_session_dto.h"
#include "core/components/database/executor/database_errors.h"
#include "core/sync/repositories/sync_customer_repository.h"

#include <QProcess>

namespace zarvo::test {
namespace {

// Checks what an opened till session and a customer search leave in the local database, for good
// answers and for ones that cannot be stored. Sessions are handed over as JSON directly, while
// customers are first put on the development back-end and then searched for. Results are read
// through the DAO where the decoded value matters, and with plain SQL where the stored form or the
// number of rows matters.
class StoredRecordsTest : public SyncTest {};

TEST_F(StoredRecordsTest, OpenedSessionReplacesTheStoredOnesOnlyWhenItDecodes)
{
    run(PosSessionDto::storeOpened(db(), Json::parse(R"({"id": 1, "opened_at": "2025-03-01T08:00:00Z",
        "status": "open", "token": "pat-secret-1", "nearpay_jwt": "jwt-secret-1"})")));
    // One answer lacks opened_at, the other has text that is no date. Both must fail without
    // removing session 1, or the till would be left with no session at all.
    for (const char* bad : {R"({"id": 2, "status": "open"})", R"({"id": 2, "opened_at": "yesterday", "status": "open"})"}) {
        EXPECT_ANY_THROW(run(PosSessionDto::storeOpened(db(), Json::parse(bad)))) << bad;
        EXPECT_EQ(count(QStringLiteral("pos_sessions WHERE id = 1")), 1) << "a bad answer keeps the open session";
    }
    run(PosSessionDto::storeOpened(db(), Json::parse(R"({"id": 2, "opened_at": "2025-03-01T09:00:00Z",
        "status": "open", "token": "pat-secret-2", "payment": {"provider": "nearpay", "jwt": "jwt-secret-2"}})")));
    EXPECT_EQ(count(QStringLiteral("pos_sessions")), 1);
    const std::optional<PosSession> open = run(db().sessionDao().getActiveSession());
    ASSERT_TRUE(open.has_value());
    // The DAO gives the credential back readable, so the sealing checked below can be undone with
    // the key.
    EXPECT_EQ(open->personalAccessToken, QStringLiteral("pat-secret-2"));

    // The file is closed first because another process is about to read it.
    closeDatabase();
    QProcess dump;
    // Prints schema and rows as SQL text, so a credential stored readable would show up. The
    // sqlite3 tool must be on the PATH; if it cannot start, the wait below returns false.
    dump.start(QStringLiteral("sqlite3"), {path(), QStringLiteral(".dump")});
    ASSERT_TRUE(dump.waitForFinished(30000));
    const QByteArray text = dump.readAllStandardOutput();
    // Guards the checks that follow: an empty dump would contain no credentials either.
    ASSERT_TRUE(text.contains("pos_sessions"));
    for (const char* secret : {"pat-secret", "jwt-secret"}) {
        EXPECT_FALSE(text.contains(secret)) << secret;
    }
}

// The float is riyals to the halala in a column declared INTEGER: a
// fractional amount stays a REAL there, a whole one an integer, and a row
// written before (whole riyals) reads as it did. The schema is untouched.
TEST_F(StoredRecordsTest, OpeningCashKeepsItsHalalasInItsIntegerColumn)
{
    struct Case {
        const char* wire;
        double riyals;
        const char* storedAs;
    };
    // SQLite turns a REAL into an integer in such a column only when nothing is lost: 250.0
    // becomes 250, while 250.75 and 0.1 stay as they are.
    for (const Case& c : {Case{"250.75", 250.75, "real"}, Case{"250", 250.0, "integer"}, Case{"0.1", 0.1, "real"}}) {
        SCOPED_TRACE(c.wire);
        // The id is 7 each time and every opening replaces the stored session, so the queries
        // below find exactly one row.
        run(PosSessionDto::storeOpened(db(), Json::parse(QStringLiteral(R"({"id": 7, "opened_at": "2025-03-01T08:00:00Z",
            "status": "open", "opening_cash_amount": %1})").arg(QLatin1String(c.wire)).toStdString())));
        const std::optional<PosSession> open = run(db().sessionDao().getActiveSession());
        ASSERT_TRUE(open.has_value());
        EXPECT_EQ(open->openingCashAmount, c.riyals);
        // typeof reports how this one value is stored, not how the column is declared.
        const db::QueryResult stored =
            run(db().select(db::Statement(QStringLiteral("SELECT typeof(opening_cash_amount) FROM pos_sessions"))));
        EXPECT_EQ(stored.at(0, 0).text(), QLatin1String(c.storedAs));
    }
    // A row an older version wrote: whole riyals in an integer.
    sql(QStringLiteral("UPDATE pos_sessions SET opening_cash_amount = 250"));
    EXPECT_EQ(run(db().sessionDao().getActiveSession())->openingCashAmount, 250.0);
    // sqlite_master keeps the text of the CREATE TABLE statement, so a changed declaration would
    // show here.
    const db::QueryResult schema = run(db().select(
        db::Statement(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'pos_sessions'"))));
    EXPECT_TRUE(schema.at(0, 0).text().contains(QStringLiteral("\"opening_cash_amount\" INTEGER NULL")));
}

TEST_F(StoredRecordsTest, SearchHitsAreKeptForOfflineUse)
{
    server().putCustomer({{"id", 5}, {"global_id", "G-5"}, {"full_name", "Hala"}, {"phone_number", "0555"}});
    server().putCustomer({{"id", 6}, {"global_id", "G-6"}, {"full_name", "Hala without phone"}});
    SyncCustomerRepository repository(db(), remote);
    // The hits come back as raw JSON, which is why the customer without a phone number is still
    // among them.
    const std::vector<Json> hits = run(repository.searchCustomersRemote(QStringLiteral("Hala")));
    EXPECT_EQ(hits.size(), 2u) << "every hit is returned";
    EXPECT_EQ(count(QStringLiteral("customers")), 1) << "the one that does not decode is not stored";
    // The server sent no uuid for customer 5, so this one was made when the row was first stored.
    // The second search must not replace it with a new one.
    const QString uuid = run(db().select(db::Statement(QStringLiteral("SELECT uuid FROM customers WHERE id = 5")))).at(0, 0).text();
    run(repository.searchCustomersRemote(QStringLiteral("Hala")));
    EXPECT_EQ(run(db().select(db::Statement(QStringLiteral("SELECT uuid FROM customers WHERE id = 5")))).at(0, 0).text(), uuid)
        << "a customer sent without a uuid keeps the one it was stored with";
}

TEST_F(StoredRecordsTest, OnlyAClashSkipsAHitAndADiskErrorReachesTheCaller)
{
    const QString held = QStringLiteral("0b7d2f0e-4c1a-4d8e-9a51-3f6a2b9c0d11");
    server().putCustomer({{"id", 7}, {"uuid", held.toStdString()}, {"global_id", "G-7"}, {"full_name", "Hala A"},
                          {"phone_number", "0557"}});
    // Another id but the same uuid as customer 7, so storing both breaks a constraint. That is the
    // one kind of error that skips a hit.
    server().putCustomer({{"id", 8}, {"uuid", held.toStdString()}, {"global_id", "G-8"}, {"full_name", "Hala B"},
                          {"phone_number", "0558"}});
    SyncCustomerRepository repository(db(), remote);
    EXPECT_EQ(run(repository.searchCustomersRemote(QStringLiteral("Hala"))).size(), 2u);
    EXPECT_EQ(count(QStringLiteral("customers")), 1) << "the hit whose uuid another holds is skipped, the other kept";

    // A full disk: no page can be added, and a long name needs new ones.
    run(db().execute(db::Statement(QStringLiteral("DELETE FROM customers"))));
    const std::string longName = "Hala " + std::string(20000, 'x');
    server().putCustomer({{"id", 9}, {"global_id", "G-9"}, {"full_name", longName}, {"phone_number", "0559"}});
    // Setting the limit to the present size keeps the file from growing, so SQLite fails as it
    // would on a full disk.
    const qint64 pages = run(db().select(db::Statement(QStringLiteral("PRAGMA page_count")))).at(0, 0).integer();
    run(db().execute(db::Statement(QStringLiteral("PRAGMA max_page_count = ") + QString::number(pages))));
    // Written out instead of EXPECT_THROW because the error itself is examined: a constraint
    // violation would mean that the wrong failure was provoked.
    try {
        run(repository.searchCustomersRemote(QStringLiteral("Hala")));
        ADD_FAILURE() << "a disk error was swallowed";
    } catch (const db::SqlException& error) {
        EXPECT_FALSE(error.isConstraintViolation()) << error.what();
    }
    EXPECT_EQ(count(QStringLiteral("customers")), 0) << "the search's rows are rolled back together";
    // Lifts the limit so that the same search can succeed: customer 9 and one of the two that
    // share a uuid make two rows.
    run(db().execute(db::Statement(QStringLiteral("PRAGMA max_page_count = 1073741823"))));
    run(repository.searchCustomersRemote(QStringLiteral("Hala")));
    EXPECT_EQ(count(QStringLiteral("customers")), 2);
}

} // namespace
} // namespace zarvo::test
