// The renewal engine's view of the till, read from a real store file.

#include "core/zatca/renewal/db_renewal_till.h"
#include "core/components/database/daos/session_dao.h"
#include "unit_fixture.h"

#include <QSignalSpy>

using namespace zarvo;
using namespace zarvo::test;

namespace {

class DbRenewalTillTest : public UnitTest {
protected:
    void sql(const QString& text) { run(db().execute(db::Statement(text))); }

    TillPresence presence;
};

TEST_F(DbRenewalTillTest, AnswersFromTheStoreAndSignalsOnlyRealChanges)
{
    DbRenewalTill till(db(), presence);
    QSignalSpy sessionChanges(&till, &RenewalTill::sessionOpenChanged);
    QSignalSpy presenceChanges(&till, &RenewalTill::cashierAtPosChanged);

    EXPECT_FALSE(run(till.sessionOpen()));
    EXPECT_EQ(run(till.heldSales()), 0);
    // The watch's first value seeds the comparison without a signal. A later
    // read on the same worker comes back after it.
    run(db().sessionDao().watchActiveSession().current());
    EXPECT_EQ(sessionChanges.size(), 0);

    sql(QStringLiteral("INSERT INTO pos_sessions (id, opened_at, status) VALUES (1, 0, 'open')"));
    ASSERT_TRUE(waitUntil([&] { return sessionChanges.size() == 1; }));
    EXPECT_TRUE(sessionChanges.at(0).at(0).toBool());
    EXPECT_TRUE(run(till.sessionOpen()));

    // A change that leaves a session open is no change to the till.
    sql(QStringLiteral("UPDATE pos_sessions SET opening_cash_amount = 50 WHERE id = 1"));
    sql(QStringLiteral("UPDATE pos_sessions SET status = 'closed' WHERE id = 1"));
    ASSERT_TRUE(waitUntil([&] { return sessionChanges.size() == 2; }));
    EXPECT_FALSE(sessionChanges.at(1).at(0).toBool());
    EXPECT_EQ(sessionChanges.size(), 2);

    // Drafts with a payment under way are held; a draft with only an idle
    // tender and a completed sale are not.
    sql(QStringLiteral("INSERT INTO orders (id, uuid, status) VALUES (1, 'a', 'draft'), (2, 'b', 'draft'), "
                       "(3, 'c', 'completed'), (4, 'd', 'draft')"));
    sql(QStringLiteral("INSERT INTO order_tenders (order_id, method, amount, status) VALUES "
                       "(1, 'card', 10, 'pending'), (1, 'card', 5, 'APPROVED'), (2, 'card', 1, 'atRisk'), "
                       "(3, 'card', 1, 'approved'), (4, 'cash', 1, 'idle')"));
    EXPECT_EQ(run(till.heldSales()), 2);

    presence.report(true);
    presence.report(true);
    EXPECT_TRUE(run(till.cashierAtPos()));
    ASSERT_EQ(presenceChanges.size(), 1);
    EXPECT_TRUE(presenceChanges.at(0).at(0).toBool());
}

} // namespace
