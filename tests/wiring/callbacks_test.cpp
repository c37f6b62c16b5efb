// The calls the container hands to services: each reads its target when it
// is called, over a real database file.

#include "core/components/database/daos/dao_fixture.h"

#include "container_callbacks.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/service_locator.h"
#include "core/services/document_fetcher.h"
#include "features/printing/domain/printer_config_datasource.h"
#include "features/printing/domain/thermal_printer_service_contract.h"

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Wraps an object owned elsewhere in a shared_ptr whose deleter does nothing, so dropping the last
// copy never destroys the object. The object must outlive every copy handed out.
template <class T>
std::shared_ptr<T> unowned(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

class CallbacksTest : public DaoTest {
protected:
    void SetUp() override
    {
        // Both builders call db() when their key is looked up, not here, and hand out the
        // fixture's own objects without taking ownership.
        locator.registerLazySingleton<AppDatabase>([this] { return unowned(db()); });
        locator.registerLazySingleton<SessionDao>([this] { return unowned(db().sessionDao()); });
    }
    void TearDown() override
    {
        // The locator's pointers do not keep the database alive, so they are dropped before the
        // base fixture tears down.
        locator.reset();
        DaoTest::TearDown();
    }

    void addSession(const QString& status, std::optional<qint64> device)
    {
        PosSessionsCompanion session = PosSessionsCompanion::insert(clock.now(), status);
        session.locationDeviceId = device;
        run(db().insert(session));
    }

    static PosReturnLinesCompanion line(qint64 originalLine, qint64 quantity)
    {
        // The tests vary only the original line and the quantity; their expectations look at none
        // of the other values.
        return PosReturnLinesCompanion::insert(0, originalLine, QStringLiteral("Tea"), quantity, 1.0, 0.0, 1.0, 0.0, 1.0,
                                               15.0, QStringLiteral("S"));
    }

    void addReturn(const QString& uuid, const QString& order, double total, QDateTime completedAt,
                   std::vector<PosReturnLinesCompanion> lines)
    {
        // The document numbers are built from the arguments: uuid R1 and order ORDER-1 give CN-R1
        // and INV-ORDER-1, the strings the expected list spells out.
        PosReturnsCompanion ret = PosReturnsCompanion::insert(
            uuid, order, QStringLiteral("inv-") + order, QStringLiteral("INV-") + order, QStringLiteral("CN-") + uuid,
            QStringLiteral("damaged"), 1, total, 0.0, total, 0.0, total, completedAt);
        run(db().returnsDao().createReturn(std::move(lines), {}, ret));
    }

    ServiceLocator locator;
};

TEST_F(CallbacksTest, MakingTheCallsLooksNothingUp)
{
    // Nothing is registered here, so a call that resolved its target while being made would
    // already fail on the missing key.
    ServiceLocator empty;
    const auto push = callbacks::pushTrigger(empty);
    const auto refresh = callbacks::egsStatusRefresh(empty);
    const auto device = callbacks::openSessionDevice(empty);
    const auto returns = callbacks::localReturnsOf(empty);
    const PrintingSources printing = callbacks::printingSources(empty);
    EXPECT_TRUE(empty.keys().empty());
    // The printing sources answer none while nothing is registered.
    EXPECT_EQ(printing.settings(), nullptr);
    EXPECT_EQ(printing.documents(), nullptr);
    EXPECT_EQ(printing.receiptPrinter(), nullptr);
    EXPECT_FALSE(printing.session().deviceLocationCode.has_value());
    // Looked up at the call: a missing target fails there, by name.
    EXPECT_THROW(push(), std::exception);
}

TEST_F(CallbacksTest, TheOpenSessionsDeviceOrNothing)
{
    // The sessions are inserted in the order listed, each as a status and an optional device.
    struct Case {
        const char* name;
        std::vector<std::pair<QString, std::optional<qint64>>> sessions;
        std::optional<qint64> answer;
    };
    const std::vector<Case> cases = {
        {"no session", {}, std::nullopt},
        {"only closed ones", {{QStringLiteral("closed"), 7}}, std::nullopt},
        {"open without a device", {{QStringLiteral("open"), std::nullopt}}, std::nullopt},
        {"the open one among closed", {{QStringLiteral("closed"), 7}, {QStringLiteral("open"), 42}}, 42},
    };
    // Made once for all cases, so each answer has to come from the rows present at that call and
    // not from an earlier one.
    const auto device = callbacks::openSessionDevice(locator);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the open session of the third case would still be there when the fourth
        // adds its own.
        sql(QStringLiteral("DELETE FROM pos_sessions"));
        for (const auto& [status, id] : c.sessions) {
            addSession(status, id);
        }
        EXPECT_EQ(run(device()), c.answer);
    }
}

TEST_F(CallbacksTest, AnOrdersReturnsLatestFirstWithTheirReturnedQuantities)
{
    const auto returnsOf = callbacks::localReturnsOf(locator);
    // An order with no returns gives an empty list, not an error.
    EXPECT_TRUE(run(returnsOf(QStringLiteral("ORDER-1"))).empty());

    const QDateTime early = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const QDateTime late = early.addSecs(3600);
    // The same line twice: the later line's quantity stands.
    addReturn(QStringLiteral("R1"), QStringLiteral("ORDER-1"), 11.5, early, {line(1, 2), line(3, 1), line(1, 4)});
    addReturn(QStringLiteral("R2"), QStringLiteral("ORDER-1"), 2.3, late, {line(2, 1)});
    // Belongs to another order, so it must stay out of the ORDER-1 answer; it is the one return
    // asked for at the end.
    addReturn(QStringLiteral("R3"), QStringLiteral("ORDER-2"), 9.0, late, {line(1, 1)});

    const std::vector<LocalReturn> found = run(returnsOf(QStringLiteral("ORDER-1")));
    const std::vector<LocalReturn> expected = {
        {QStringLiteral("CN-R2"), QStringLiteral("INV-ORDER-1"), Halalas(230), {{2, 1}}, late},
        {QStringLiteral("CN-R1"), QStringLiteral("INV-ORDER-1"), Halalas(1150), {{1, 4}, {3, 1}}, early},
    };
    EXPECT_EQ(found, expected);

    // A return whose credit note lines are gone: the return, with no quantities.
    sql(QStringLiteral("DELETE FROM pos_return_lines"));
    const std::vector<LocalReturn> bare = run(returnsOf(QStringLiteral("ORDER-2")));
    // Stops the test here on a wrong size, because the next line indexes the first element.
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_TRUE(bare[0].quantities.empty());
}

} // namespace
