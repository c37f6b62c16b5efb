// The three attendance state holders against the development back-end over
// HTTPS, both sides at 01:00 on the virtual clock: the roster's pages and a
// further page that fails, the manager's search as it is typed, a page or a
// history answered for an earlier search or employee, the ad-hoc start after
// another employee is chosen, a second tap and a time ahead of now; and the
// employee's own check-in, once however often it is pressed.

#include "core/error/rest_client_exception.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/state/bloc_base.h"
#include "features/attendance/application/attendance_management_bloc.h"
#include "features/attendance/application/location_attendance_bloc.h"
#include "features/attendance/application/self_attendance_bloc.h"
#include "features/attendance/data/attendance_remote_data_sources.h"
#include "features/attendance/data/attendance_repositories_impl.h"
#include "features/attendance/domain/attendance_repositories.h"
#include "support/backend/backend_fixture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::AttendanceDesk;
using devbackend::Fault;
namespace M = AttendanceManagementEvents;
namespace L = LocationAttendanceEvents;
namespace S = SelfAttendanceEvents;

// Each test adds events to a state holder, waits for the state that shows the answer has come,
// then compares what the holder shows with the requests the back-end counted. The manager's holder
// is built in SetUp for every test, while the roster and the employee's own attendance build
// theirs inside their tests over the same HTTP client. Signing in is left to each test, because
// the roster runs as a store device and the others as a user. Late answers are made with a hold
// fault: the request is kept waiting until releaseHeld(), and the test changes the search or the
// selection meanwhile.
class AttendanceHolders : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // An hour past midnight, so a shift begun at 22:00 on 10 February is still running while
        // today is already the 11th.
        now = QDateTime(QDate(2026, 2, 11), QTime(1, 0));
        // Back-end and client must share one moment: the tests send times counted from it, ten
        // minutes before and five minutes after, and these mean past and future only while both
        // sides agree.
        backend->attendanceDesk().setNow(now);
        clock = std::make_unique<test::VirtualClock>(now);
        // The same location the roster test grants to its token.
        session->context.boundLocationId = 11;
        client = std::make_shared<HttpRestClient>();
        auto managerRepo = std::make_shared<AttendanceManagementRepositoryImpl>(
            std::make_shared<AttendanceManagementRemoteDataSource>(client, QStringLiteral("/api/employees")));
        // All six use cases share one repository, and so one HTTP client.
        management = makeHolder<AttendanceManagementBloc>(AttendanceManagementBloc::UseCases{
            .search = std::make_shared<EmployeeSearchUseCase>(managerRepo),
            .start = std::make_shared<ManagerStartAttendanceUseCase>(managerRepo),
            .end = std::make_shared<ManagerEndAttendanceUseCase>(managerRepo),
            .startBreak = std::make_shared<ManagerStartBreakUseCase>(managerRepo),
            .endBreak = std::make_shared<ManagerEndBreakUseCase>(managerRepo),
            .history = std::make_shared<ManagerAttendanceHistoryUseCase>(managerRepo),
        });
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp: the holder first, then the clock, and the
        // back-end with the base class last.
        management.reset();
        clock.reset();
        BackendTest::TearDown();
    }
    // The token is issued straight from the back-end's store, so signing in adds no request to the
    // counts. The client manager is a single shared instance, and the roster test puts it in store
    // mode, so the mode is set here together with the token.
    void signInAs(qint64 userId)
    {
        HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
        HttpClientManager::instance().setUserToken(backend->store().issueToken(userId, QStringLiteral("user")));
    }
    [[nodiscard]] int requests(const char* path) const { return backend->countRequests(QString::fromLatin1(path)); }
    // The waits call this inside their lambdas, so every check looks at the state of that moment.
    [[nodiscard]] const AttendanceManagementState& m() const { return management->state(); }
    // Waits for a failure as well as a result, so a refused search does not run into the timeout.
    // A function that returns a value cannot use ASSERT_, so an empty list is reported by EXPECT_
    // and a default employee is returned in place of calling front() on nothing.
    EmployeeEntity found(const QString& text)
    {
        management->add(M::Search{text});
        EXPECT_TRUE(test::waitUntil([&] { return m().employees.isLoaded() || m().employees.isError(); }));
        const auto items = m().employees.itemsOrEmpty();
        EXPECT_FALSE(items.empty()) << text.toStdString();
        return items.empty() ? EmployeeEntity{} : items.front();
    }
    // The history event names no employee; it is asked for the one selected, so the selection has
    // to be added first. The ASSERT_ leaves this helper only, and the calling test continues after
    // it.
    void select(const EmployeeEntity& employee)
    {
        management->add(M::SelectEmployee{employee});
        management->add(M::EmployeeAttendanceHistory{});
        ASSERT_TRUE(test::waitUntil([&] { return m().historyFlow.value() || m().historyFlow.failure(); }));
    }
    // True once no action is running and no answer is held back; false on timeout, so callers
    // assert it.
    bool settled()
    {
        return test::waitUntil([&] { return !m().busy() && backend->heldCount() == 0; });
    }

    QDateTime now;
    std::unique_ptr<test::VirtualClock> clock;
    std::shared_ptr<HttpRestClient> client;
    std::shared_ptr<AttendanceManagementBloc> management;
};

// ---- the roster ----

TEST_F(AttendanceHolders, RosterKeepsItsItemsWhenAFurtherPageFailsAndLoadsItOnRetry)
{
    HttpClientManager::instance().setDeviceMode(DeviceMode::store);
    // The token needs both steps before use: it is issued as a location token and then granted the
    // location whose attendances are read.
    const QString token = backend->store().issueToken(7, QStringLiteral("location"));
    backend->locationOrders().grantLocation(token, 11);
    HttpClientManager::instance().setLocationToken(token);
    auto repo = std::make_shared<LocationAttendanceRepositoryImpl>(std::make_shared<LocationAttendanceRemoteDataSource>(client));
    auto roster = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(repo));

    // A further page of a list not loaded asks nothing.
    roster->add(L::LoadMoreActive{});
    roster->add(L::LoadMoreHistory{});
    // There is no state change to wait for when nothing happens, so the queued events are run
    // first. Counting straight away could give zero merely because the holder had not yet handled
    // them.
    test::drainEvents();
    EXPECT_EQ(requests("/api/location/attendance/hist"), 0);

    roster->add(L::GetAttendanceHistory{});
    // Loaded beside the history so that the failure below can be shown to touch one list only.
    roster->add(L::GetActiveAttendance{});
    ASSERT_TRUE(test::waitUntil([&] { return roster->state().history.isLoaded() && roster->state().active.isLoaded(); }));
    EXPECT_EQ(roster->state().history.itemsOrEmpty().size(), std::size_t(LocationAttendanceBloc::kHistoryPageSize));
    EXPECT_EQ(roster->state().active.itemsOrEmpty().front().userId, AttendanceDesk::kNightShift);

    // The fault matches page 2 alone and is spent on one answer: nothing removes it, yet the same
    // request succeeds on the retry below.
    backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("POST"),
                            .path = QStringLiteral("/api/location/attendance/hist"), .status = 500, .query = QStringLiteral("page=2")});
    roster->add(L::LoadMoreHistory{});
    ASSERT_TRUE(test::waitUntil([&] { return roster->state().historyMoreFailure.has_value(); }));
    EXPECT_EQ(roster->state().history.itemsOrEmpty().size(), std::size_t(LocationAttendanceBloc::kHistoryPageSize))
        << "the attendances shown stay";
    // The failure is kept beside the list, not in its place, so the list must come out of its
    // loading-more state and stay loaded.
    EXPECT_FALSE(roster->state().history.isLoadingMore());
    EXPECT_TRUE(roster->state().active.isLoaded()) << "the other list is left alone";

    // The retry is the same event again. The first page is kept and the new one appended, so the
    // size becomes exactly twice the page size, and the earlier failure is cleared.
    roster->add(L::LoadMoreHistory{});
    ASSERT_TRUE(test::waitUntil([&] {
        return roster->state().history.itemsOrEmpty().size() == std::size_t(2 * LocationAttendanceBloc::kHistoryPageSize);
    }));
    EXPECT_FALSE(roster->state().historyMoreFailure);

    // Reset takes both lists back to idle, the state in which a further page asks nothing.
    roster->add(L::Reset{});
    ASSERT_TRUE(test::waitUntil([&] { return roster->state().history.isIdle() && roster->state().active.isIdle(); }));
}

// ---- the manager's search ----

TEST_F(AttendanceHolders, TypingTenCharactersShowsOnlyTheLastTextsResult)
{
    signInAs(AttendanceDesk::kManager);
    // Notes the query each time the state changes with a loaded list, so a result shown for a
    // shorter text would leave an entry even if the last one replaced it at once.
    std::vector<QString> loadedFor;
    QObject::connect(management.get(), &BlocBase::stateChanged, management.get(), [&] {
        if (m().employees.isLoaded()) {
            loadedFor.push_back(m().query);
        }
    });
    const QString typed = QStringLiteral("Layla Empl");
    ASSERT_EQ(typed.size(), 10);
    // Adds "L", "La", "Lay" and so on up to all ten characters, with no wait between them, as in
    // fast typing.
    for (int i = 1; i <= typed.size(); ++i) {
        management->add(M::Search{typed.left(i)});
    }
    ASSERT_TRUE(test::waitUntil([&] { return m().employees.isLoaded(); }));
    // Gives a late result for an earlier text the chance to be noted before the list is compared.
    test::drainEvents();
    // One entry, not ten: the full text was loaded, once, and none of the nine shorter ones was.
    EXPECT_EQ(loadedFor, std::vector<QString>{typed});
    ASSERT_EQ(m().employees.itemsOrEmpty().size(), 1u);
    EXPECT_EQ(m().employees.itemsOrEmpty().front().userId, AttendanceDesk::kNightShift);

    // Only blanks: no request, an idle list.
    const int before = requests("/api/employees");
    management->add(M::Search{QStringLiteral("   ")});
    ASSERT_TRUE(test::waitUntil([&] { return m().employees.isIdle(); }));
    // The three blanks are stripped to an empty query. Idle, unlike a loaded list with no items,
    // says that nothing was searched.
    EXPECT_EQ(m().query, QString());
    EXPECT_EQ(requests("/api/employees"), before);
}

TEST_F(AttendanceHolders, AFurtherPageOfAnEarlierSearchIsDroppedAndAFailedOneKeepsTheList)
{
    signInAs(AttendanceDesk::kManager);
    (void)found(QStringLiteral("staff"));
    ASSERT_EQ(m().employees.itemsOrEmpty().size(), 10u);

    // Added after the first page of "staff" has loaded, so that the request it catches is the
    // further page.
    backend->addFault(Fault{.kind = Fault::Kind::hold, .method = QStringLiteral("GET"), .path = QStringLiteral("/api/employees/search")});
    management->add(M::LoadMore{});
    // The further page must have reached the back-end before the search changes, or there would be
    // no late answer to drop.
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    (void)found(QStringLiteral("layla"));
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 0; }));
    // Lets the released answer reach the holder; without this the checks could pass before it
    // arrived.
    test::drainEvents();
    // Had the ten late employees been appended, the list would hold 1 + 10 = 11.
    ASSERT_EQ(m().employees.itemsOrEmpty().size(), 1u) << "staff's second page never joins layla's list";
    EXPECT_EQ(m().query, QStringLiteral("layla"));

    (void)found(QStringLiteral("staff"));
    backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("GET"), .path = QStringLiteral("/api/employees/search"), .status = 500});
    management->add(M::LoadMore{});
    ASSERT_TRUE(test::waitUntil([&] { return m().loadMoreFailure.has_value(); }));
    EXPECT_EQ(m().employees.itemsOrEmpty().size(), 10u) << "the employees found stay";
    // A failed page must not be taken for the end of the list, or the next LoadMore would have
    // nothing to ask.
    EXPECT_TRUE(m().employees.canLoadMore()) << "and the page can be asked again";
    management->add(M::LoadMore{});
    // The ten employees kept and the ten of the repeated page.
    ASSERT_TRUE(test::waitUntil([&] { return m().employees.itemsOrEmpty().size() == 20u; }));
}

// ---- the selected employee ----

TEST_F(AttendanceHolders, AHistoryAnsweredForTheEmployeeSelectedBeforeIsDropped)
{
    signInAs(AttendanceDesk::kManager);
    const EmployeeEntity layla = found(QStringLiteral("layla"));
    const EmployeeEntity sami = found(QStringLiteral("sami"));
    // Not done through select(), which waits for the history and would time out while that answer
    // is held.
    management->add(M::SelectEmployee{layla});
    backend->addFault(Fault{.kind = Fault::Kind::hold, .method = QStringLiteral("GET"), .path = QStringLiteral("/api/employee/attendance/hist")});
    management->add(M::EmployeeAttendanceHistory{});
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    // The selection changes while the request for the first employee is under way, so its answer
    // arrives for someone no longer selected.
    management->add(M::SelectEmployee{sami});
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 0; }));
    test::drainEvents();
    EXPECT_EQ(m().selectedEmployee, sami);
    EXPECT_FALSE(m().currentMonthSnapshot.has_value()) << "Layla's month is not Sami's";
    // The answer could show in two places, the month's snapshot and the flow of the request, and
    // both must stay empty.
    EXPECT_FALSE(m().historyFlow.value());
}

TEST_F(AttendanceHolders, AdHocStartAfterChoosingAnotherEmployeeSendsNothing)
{
    signInAs(AttendanceDesk::kManager);
    const EmployeeEntity noSchedule = found(QStringLiteral("staff 01"));
    const EmployeeEntity sami = found(QStringLiteral("sami"));
    select(noSchedule);
    // Ten minutes before now, 00:50 on 11 February, so the time itself is acceptable and the
    // refusal is about the missing schedule.
    management->add(M::StartOnBehalf{EmployeeStartParams{noSchedule.userId, managerApiTime(now.addSecs(-600)), {}, false}});
    ASSERT_TRUE(test::waitUntil([&] { return m().startFlow.failureValue() != nullptr; }));
    EXPECT_EQ(m().startFlow.failureValue()->text().en, QStringLiteral("No schedule for this day: ask for an ad-hoc start"));
    // Counted after the refusal, so the refused start is included and any further one would raise
    // the number.
    const int starts = requests("/api/manager/attendance/start");

    select(sami);
    // This event carries neither employee nor time: it repeats the last start the holder
    // remembers, which must belong to the employee now selected.
    management->add(M::StartAdHoc{});
    test::drainEvents();
    ASSERT_TRUE(settled());
    EXPECT_EQ(requests("/api/manager/attendance/start"), starts) << "the last start was another employee's";

    // For the same employee it repeats the start with the ad-hoc flag.
    select(noSchedule);
    // Clears any failure left from the first start, so that the wait below is met by the new one.
    management->add(M::ResetStartFlow{});
    management->add(M::StartOnBehalf{EmployeeStartParams{noSchedule.userId, managerApiTime(now.addSecs(-600)), {}, false}});
    // Also waits until the holder is no longer busy, so the ad-hoc start does not meet a start
    // still running.
    ASSERT_TRUE(test::waitUntil([&] { return m().startFlow.failureValue() != nullptr && !m().busy(); }));
    // Resetting the flow clears the message only; the start to repeat is still remembered, as the
    // next event shows.
    management->add(M::ResetStartFlow{});
    management->add(M::StartAdHoc{});
    ASSERT_TRUE(test::waitUntil([&] { return m().startFlow.message() != nullptr; }));
    // Looks at the last request received, so the ad-hoc start has to be the latest thing sent at
    // this point.
    EXPECT_EQ(Json::parse(backend->lastRequest()->body.toStdString())["allowAdhoc"], true);
}

TEST_F(AttendanceHolders, ManagerEndsANightShiftAtOneOnceHoweverOftenItIsPressed)
{
    signInAs(AttendanceDesk::kManager);
    const EmployeeEntity layla = found(QStringLiteral("layla"));
    select(layla);
    ASSERT_TRUE(m().currentMonthSnapshot.has_value());
    // A copy, because the holder's own snapshot is replaced when the month is read again below.
    const EmpAttendanceHist snapshot = *m().currentMonthSnapshot;
    const AttendanceRecordPtr open = snapshot.openShiftBaseAtt();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->date.date(), QDate(2026, 2, 10)) << "the shift begun yesterday";
    // From 22:00 on the 10th to 01:00 on the 11th is 10800 seconds. Both ends carry their date;
    // with the hours alone the difference would be negative.
    EXPECT_EQ(formatElapsed(elapsedSeconds(snapshot.checkInTimeDate(), clock->now())), QStringLiteral("03:00:00"));
    // Compares addresses: the current shift must be yesterday's own record, not one with equal
    // contents.
    EXPECT_EQ(&snapshot.currentShift(), snapshot.yesterdayRecord()) << "yesterday's schedule";

    // A time ahead of now is refused here, in both languages, before anything is sent.
    const EmployeeAttendanceParams ahead{layla.userId, managerApiTime(now.addSecs(300)), {}, open->attendance->id, {}};
    management->add(M::EndEmployeeAttendance{ahead});
    ASSERT_TRUE(test::waitUntil([&] { return m().actionFlow.failureValue() != nullptr; }));
    EXPECT_EQ(m().actionFlow.failureValue()->text().ar, QStringLiteral("لا يمكن أن يكون الوقت في المستقبل"));
    EXPECT_EQ(requests("/api/manager/attendance/end"), 0);
    management->add(M::ResetActionFlow{});

    // The picker starts at the shift's start, 22:00 on the 10th, and 3 * 3600 seconds later is
    // 01:00 on the 11th. That equals now and is accepted, whereas 01:05 above was refused.
    const EmployeeAttendanceParams atOne{layla.userId, managerApiTime(snapshot.initialTimePicker().addSecs(3 * 3600)), {},
                                         open->attendance->id, {}};
    ASSERT_EQ(atOne.time, QStringLiteral("2026-02-11 01:00:00"));
    // A double press, and a break pressed while the end runs.
    management->add(M::EndEmployeeAttendance{atOne});
    management->add(M::EndEmployeeAttendance{atOne});
    // Ending and breaks share one action flow, so while the first end runs both the second end and
    // the break are dropped, not queued for later.
    management->add(M::StartEmployeeBreak{atOne});
    ASSERT_TRUE(test::waitUntil([&] { return m().actionFlow.message() != nullptr; }));
    test::drainEvents();
    EXPECT_EQ(requests("/api/manager/attendance/end"), 1);
    EXPECT_EQ(requests("/api/manager/break/start"), 0);
    // The request count shows what was sent, and this one what the back-end carried out; both must
    // be one.
    EXPECT_EQ(backend->attendanceDesk().operationsOn(QStringLiteral("/api/manager/attendance/end")), 1);

    // Reads the month again; the wait ends only when the new snapshot has no open shift, as the
    // old one still had.
    management->add(M::UpdateLastAttendance{});
    ASSERT_TRUE(test::waitUntil([&] { return m().currentMonthSnapshot && !m().currentMonthSnapshot->openShiftBaseAtt(); }));
    ASSERT_TRUE(m().historyFlow.value());
    EXPECT_EQ(m().historyFlow.value()->openShiftBaseAtt(), nullptr) << "not clocked in";
}

// ---- the employee's own attendance ----

TEST_F(AttendanceHolders, OwnCheckInIsSentOnceAndTheDriversDashboardOpens)
{
    signInAs(AttendanceDesk::kFlexibleDriver);
    // Turns the call into a status number: 200 when it returns, the error's own status when it
    // throws, and 0 when the error has none. The same call can then be compared before and after
    // the check-in.
    const auto dashboard = [&] {
        try {
            (void)test::waitFor(client->get(QStringLiteral("/api/driver/active/orders")));
            return 200;
        } catch (const RestClientException& error) {
            return error.statusCode().value_or(0);
        }
    };
    EXPECT_EQ(dashboard(), 400) << "no attendance yet";

    auto repo = std::make_shared<SelfAttendanceRepositoryImpl>(std::make_shared<SelfAttendanceRemoteDataSource>(client));
    auto own = makeHolder<SelfAttendanceBloc>(SelfAttendanceBloc::Deps{
        .history = std::make_shared<EmployeeAttendanceHistoryUseCase>(repo),
        .start = std::make_shared<StartAttendanceUseCase>(repo),
        .end = std::make_shared<EndSelfAttendanceUseCase>(repo),
        .startBreak = std::make_shared<StartBreakUseCase>(repo),
        .endBreak = std::make_shared<EndBreakUseCase>(repo),
        .deviceUuid = [] { return std::optional<QString>(QStringLiteral("uuid-desk-7")); },
    });
    own->add(S::Reset{});
    own->add(S::GetEmployeeAttendanceHistory{});
    // The month must be read first, since whether a record is open is known from it.
    ASSERT_TRUE(test::waitUntil([&] { return own->state().currentMonthSnapshot.has_value(); }));
    EXPECT_EQ(own->state().openRecord(), nullptr);

    // Checking out with nothing open asks nothing.
    own->add(S::CheckOut{});
    ASSERT_TRUE(test::waitUntil([&] { return own->state().actionFlow.failureValue() != nullptr; }));
    EXPECT_EQ(requests("/api/location/attendance/end"), 0);
    // Clears the refusal so that it does not stay in the flow the check-in uses next.
    own->add(S::ResetActionFlow{});

    own->add(S::CheckIn{});
    // Pressed again before the first answer can arrive; the holder must drop it, as the two counts
    // below confirm.
    own->add(S::CheckIn{});
    ASSERT_TRUE(test::waitUntil([&] { return own->state().openRecord() != nullptr; }));
    test::drainEvents();
    EXPECT_EQ(backend->attendanceDesk().operationsOn(QStringLiteral("/api/location/attendance/start")), 1);
    EXPECT_EQ(requests("/api/location/attendance/start"), 1);
    EXPECT_EQ(own->state().openRecord()->kind(), BaseAttendanceRecord::Kind::flexible);
    // The same request that gave 400 at the start of the test.
    EXPECT_EQ(dashboard(), 200) << "the check-in registered the driver's attendance";
}

} // namespace
} // namespace zarvo
