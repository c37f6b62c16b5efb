// The attendance calls as the development back-end receives them over HTTPS:
// the bodies and queries, the roster's paged POST and its link, the search
// text kept one value, and what each refusal and undecodable answer becomes.

#include "core/error/rest_client_exception.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "features/attendance/data/attendance_remote_data_sources.h"
#include "features/attendance/data/attendance_repositories_impl.h"
#include "support/backend/backend_fixture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::waitFor;
using devbackend::AttendanceDesk;

std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

int statusOf(const Failure& failure)
{
    const auto* backendError = dynamic_cast<const CustomBackendException*>(&failure.exception());
    return backendError && backendError->statusCode() ? *backendError->statusCode() : 0;
}

class AttendanceWire : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // One moment for both sides: 01:00, three hours into the night shift begun yesterday.
        now = QDateTime(QDate(2026, 2, 11), QTime(1, 0));
        backend->attendanceDesk().setNow(now);
        clock = std::make_unique<test::VirtualClock>(now);
        session->context.boundLocationId = 11;
        auto client = std::make_shared<HttpRestClient>();
        self = std::make_shared<SelfAttendanceRepositoryImpl>(std::make_shared<SelfAttendanceRemoteDataSource>(client));
        roster = std::make_shared<LocationAttendanceRepositoryImpl>(std::make_shared<LocationAttendanceRemoteDataSource>(client));
        manager = std::make_shared<AttendanceManagementRepositoryImpl>(
            std::make_shared<AttendanceManagementRemoteDataSource>(client, QStringLiteral("/api/employees")));
    }
    void TearDown() override
    {
        clock.reset();
        BackendTest::TearDown();
    }
    void signInAs(qint64 userId)
    {
        HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
        HttpClientManager::instance().setUserToken(backend->store().issueToken(userId, QStringLiteral("user")));
    }
    Json lastBody() const { return Json::parse(backend->lastRequest()->body.toStdString()); }
    QString lastQuery(const char* key) const
    {
        return QUrlQuery(backend->lastRequest()->query).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }

    QDateTime now;
    std::unique_ptr<test::VirtualClock> clock;
    std::shared_ptr<SelfAttendanceRepositoryImpl> self;
    std::shared_ptr<LocationAttendanceRepositoryImpl> roster;
    std::shared_ptr<AttendanceManagementRepositoryImpl> manager;
};

TEST_F(AttendanceWire, OwnHistoryAndActionsAsTheBackEndReceivesThem)
{
    signInAs(AttendanceDesk::kFlexibleDriver);
    const Result<EmpAttendanceHist> january = waitFor(self->getEmployeeAttendanceHistory(Json{{"month", 1}, {"year", 2026}}));
    ASSERT_TRUE(january.isSuccess()) << january.failure().toString().toStdString();
    EXPECT_EQ(backend->lastRequest()->path, QStringLiteral("/api/employee/attendance/hist"));
    EXPECT_EQ(lastQuery("month"), QStringLiteral("1"));
    EXPECT_EQ(lastQuery("year"), QStringLiteral("2026"));
    EXPECT_EQ(january.value().attendanceRecords.size(), 31u) << "every January day of a daily flexible schedule";
    EXPECT_EQ(january.value().statusCounts.complete, 29);
    EXPECT_EQ(january.value().statusCounts.holiday, 2);

    const Result<EmpAttendanceHist> current = waitFor(self->getEmployeeAttendanceHistory(Json::object()));
    ASSERT_TRUE(current.isSuccess());
    EXPECT_FALSE(QUrlQuery(backend->lastRequest()->query).hasQueryItem(QStringLiteral("month")));
    EXPECT_EQ(current.value().openShiftBaseAtt(), nullptr) << "not checked in today";

    UserAttendanceParams checkIn;
    checkIn.deviceUuid = QStringLiteral("uuid-desk-7");
    const Result<Json> started = waitFor(self->startAttendance(checkIn));
    ASSERT_TRUE(started.isSuccess()) << started.failure().toString().toStdString();
    EXPECT_EQ(started.value()["en"], "Attendance started");
    const Json body = lastBody();
    const std::vector<std::string> keys = keysOf(body);
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{keys[0], keys[1]}), (std::vector<std::string>{"device_uuid", "allowAdhoc"}));
    EXPECT_EQ(body["device_uuid"], "uuid-desk-7");
    EXPECT_EQ(body["allowAdhoc"], false);

    const Result<EmpAttendanceHist> open = waitFor(self->getEmployeeAttendanceHistory(Json::object()));
    ASSERT_TRUE(open.isSuccess());
    const AttendanceRecordPtr record = open.value().openShiftBaseAtt();
    ASSERT_NE(record, nullptr);
    const qint64 id = record->attendance->id;
    ASSERT_TRUE(waitFor(self->startBreak(id)).isSuccess());
    EXPECT_EQ(backend->lastRequest()->path, QStringLiteral("/api/employee/break/start"));
    EXPECT_EQ(lastBody()["attendance_id"], id);

    // A second start while the shift is open: the back-end's own refusal.
    const Result<Json> again = waitFor(self->startAttendance(checkIn));
    ASSERT_TRUE(again.isFailure());
    EXPECT_EQ(statusOf(again.failure()), 422);
    EXPECT_EQ(again.failure().text().en, QStringLiteral("An attendance is already open"));
    EXPECT_EQ(again.failure().text().ar, QStringLiteral("يوجد حضور مفتوح بالفعل"));
    EXPECT_EQ(backend->attendanceDesk().operationsOn(QStringLiteral("/api/location/attendance/start")), 1);
}

TEST_F(AttendanceWire, AHistoryThatDoesNotDecodeIsAnInternalFailureNotAnEscape)
{
    signInAs(AttendanceDesk::kDayShift);
    for (const char* fault : {"bad-day-key", "unknown-type"}) {
        backend->attendanceDesk().setFault(QString::fromLatin1(fault));
        const Result<EmpAttendanceHist> answer = waitFor(self->getEmployeeAttendanceHistory(Json::object()));
        ASSERT_TRUE(answer.isFailure()) << fault;
        EXPECT_TRUE(answer.failure().isInternal()) << fault;
        EXPECT_EQ(answer.failure().text().en, QStringLiteral("Something went wrong!"));
    }
    EXPECT_TRUE(waitFor(self->getEmployeeAttendanceHistory(Json::object())).isSuccess()) << "the fault was one answer";
}

TEST_F(AttendanceWire, ManagerHistoryNamesTheEmployeeAndVersionAndRefusesOthers)
{
    signInAs(AttendanceDesk::kManager);
    const Result<EmpAttendanceHist> night =
        waitFor(manager->getAttendanceHistory(Json{{"query", "?user_id=" + std::to_string(AttendanceDesk::kNightShift)}}));
    ASSERT_TRUE(night.isSuccess()) << night.failure().toString().toStdString();
    EXPECT_EQ(lastQuery("user_id"), QString::number(AttendanceDesk::kNightShift));
    EXPECT_EQ(lastQuery("ver"), QStringLiteral("v5"));
    // The night shift open since 22:00 yesterday, three hours in.
    ASSERT_NE(night.value().openShiftBaseAtt(), nullptr);
    EXPECT_TRUE(night.value().hasNightShift());
    EXPECT_EQ(night.value().checkInTime(), QStringLiteral("22:00"));
    EXPECT_EQ(formatElapsed(elapsedSeconds(night.value().checkInTimeDate(), clock->now())), QStringLiteral("03:00:00"));

    // A map with its own version keeps it; another month is named.
    ASSERT_TRUE(waitFor(manager->getAttendanceHistory(Json{{"query", "?month=12&year=2025&user_id=3"}, {"ver", "v4"}})).isSuccess());
    EXPECT_EQ(lastQuery("ver"), QStringLiteral("v4"));
    EXPECT_EQ(lastQuery("month"), QStringLiteral("12"));

    // Another tenant's member and an unknown one are 404.
    for (const char* query : {"?user_id=6", "?user_id=999"}) {
        const Result<EmpAttendanceHist> refused = waitFor(manager->getAttendanceHistory(Json{{"query", query}}));
        ASSERT_TRUE(refused.isFailure());
        EXPECT_EQ(statusOf(refused.failure()), 404) << query;
    }
    // Someone who is no manager is refused, and nothing changes.
    signInAs(AttendanceDesk::kDayShift);
    const Result<EmpAttendanceHist> notManager = waitFor(manager->getAttendanceHistory(Json{{"query", "?user_id=4"}}));
    ASSERT_TRUE(notManager.isFailure());
    EXPECT_EQ(statusOf(notManager.failure()), 403);
    EXPECT_EQ(notManager.failure().kind(), FailureKind::auth);
    const Result<Json> end = waitFor(manager->endAttendance(EmployeeAttendanceParams{4, QStringLiteral("2026-02-11 01:00:00"), {}, 1, {}}));
    EXPECT_EQ(statusOf(end.failure()), 403);
    EXPECT_FALSE(backend->attendanceDesk().day(AttendanceDesk::kNightShift, QDate(2026, 2, 10))["attendance_records"][0]["attendance"]["end"].is_string());
}

TEST_F(AttendanceWire, SearchKeepsItsTextOneValueAndFollowsOnlyTheSameHost)
{
    signInAs(AttendanceDesk::kManager);
    const Result<EmployeeSearchResult> injected =
        waitFor(manager->searchEmployee(ApiPaginationParams{std::nullopt, employeeSearchQuery(QStringLiteral("a&user_id=9"))}));
    ASSERT_TRUE(injected.isSuccess()) << injected.failure().toString().toStdString();
    EXPECT_EQ(backend->lastRequest()->method, QStringLiteral("POST"));
    EXPECT_EQ(backend->lastRequest()->path, QStringLiteral("/api/employees"));
    EXPECT_EQ(lastBody()["query"], "?search=a%26user_id%3D9&per_page=10");
    EXPECT_TRUE(injected.value().employees.empty()) << "nobody is named \"a&user_id=9\"";

    const Result<EmployeeSearchResult> staff =
        waitFor(manager->searchEmployee(ApiPaginationParams{std::nullopt, employeeSearchQuery(QStringLiteral("staff"))}));
    ASSERT_TRUE(staff.isSuccess());
    EXPECT_EQ(staff.value().employees.size(), 10u);
    ASSERT_TRUE(staff.value().nextPageUrl.has_value());
    const Result<EmployeeSearchResult> second = waitFor(manager->searchEmployee(ApiPaginationParams{staff.value().nextPageUrl, QString()}));
    ASSERT_TRUE(second.isSuccess()) << second.failure().toString().toStdString();
    EXPECT_EQ(backend->lastRequest()->method, QStringLiteral("GET"));
    EXPECT_EQ(QStringLiteral("https://") + backend->lastRequest()->host + backend->lastRequest()->rawPath + u'?' +
                  backend->lastRequest()->query,
              *staff.value().nextPageUrl)
        << "the link exactly as the back-end gave it";
    EXPECT_EQ(second.value().employees.size(), 10u);
    EXPECT_NE(second.value().employees.front().userId, staff.value().employees.front().userId);

    // A link off the back-end's host is refused before anything is sent.
    const int before = int(backend->requests().size());
    const Result<EmployeeSearchResult> foreign =
        waitFor(manager->searchEmployee(ApiPaginationParams{QStringLiteral("https://evil.example.com/api/employees/search?page=2"), QString()}));
    ASSERT_TRUE(foreign.isFailure());
    EXPECT_EQ(int(backend->requests().size()), before);

    signInAs(AttendanceDesk::kDayShift);
    const Result<EmployeeSearchResult> refused =
        waitFor(manager->searchEmployee(ApiPaginationParams{std::nullopt, employeeSearchQuery(QStringLiteral("staff"))}));
    EXPECT_EQ(statusOf(refused.failure()), 403);
}

TEST_F(AttendanceWire, ManagerActionsSendTheirBodiesAndTheBackEndRefusesWhatCannotStand)
{
    signInAs(AttendanceDesk::kManager);
    struct Refusal {
        const char* what;
        std::function<QCoro::Task<Result<Json>>()> call;
        const char* en;
    };
    const std::vector<Refusal> refusals{
        {"start while open",
         [&] { return manager->startAttendance(EmployeeStartParams{AttendanceDesk::kNightShift, QStringLiteral("2026-02-11 00:30:00"), {}, false}); },
         "An attendance is already open"},
        {"no schedule", [&] { return manager->startAttendance(EmployeeStartParams{5, QStringLiteral("2026-02-11 00:30:00"), {}, false}); },
         "No schedule for this day: ask for an ad-hoc start"},
        {"future", [&] { return manager->startAttendance(EmployeeStartParams{5, QStringLiteral("2026-02-11 03:00:00"), {}, true}); },
         "The time can't be in the future"},
        {"wrong id",
         [&] { return manager->endAttendance(EmployeeAttendanceParams{AttendanceDesk::kNightShift, QStringLiteral("2026-02-11 01:00:00"), {}, 1, {}}); },
         "The attendance is not open"},
        {"end before start",
         [&] { return manager->endAttendance(EmployeeAttendanceParams{AttendanceDesk::kNightShift, QStringLiteral("2026-02-10 21:00:00"), {}, {}, {}}); },
         "The end can't be before the start"},
        {"no break allowance",
         [&] { return manager->startBreak(EmployeeAttendanceParams{AttendanceDesk::kNightShift, QStringLiteral("2026-02-11 00:30:00"), {}, {}, {}}); },
         "This shift has no break allowance"},
    };
    for (const Refusal& row : refusals) {
        const Result<Json> answer = waitFor(row.call());
        ASSERT_TRUE(answer.isFailure()) << row.what;
        EXPECT_EQ(statusOf(answer.failure()), 422) << row.what;
        EXPECT_EQ(answer.failure().text().en, QString::fromLatin1(row.en)) << row.what;
        EXPECT_FALSE(answer.failure().text().ar.isEmpty()) << row.what;
    }

    // The night shift's own id, ended at 01:00: the body as sent, the device's location filled in.
    const Result<EmpAttendanceHist> night = waitFor(manager->getAttendanceHistory(Json{{"query", "?user_id=4"}}));
    ASSERT_TRUE(night.isSuccess());
    const qint64 id = night.value().openShiftBaseAtt()->attendance->id;
    const Result<Json> ended =
        waitFor(manager->endAttendance(EmployeeAttendanceParams{AttendanceDesk::kNightShift, QStringLiteral("2026-02-11 01:00:00"), {}, id, {}}));
    ASSERT_TRUE(ended.isSuccess()) << ended.failure().toString().toStdString();
    const Json body = lastBody();
    EXPECT_EQ(body["end_time"], "2026-02-11 01:00:00");
    EXPECT_EQ(body["attendance_id"], id);
    EXPECT_EQ(body["location_id"], 11) << "the client fills the device's location";
    EXPECT_EQ(backend->attendanceDesk().day(AttendanceDesk::kNightShift, QDate(2026, 2, 10))["attendance_records"][0]["attendance"]["end"],
              "2026-02-11T01:00:00");
    EXPECT_EQ(backend->attendanceDesk().operationsOn(QStringLiteral("/api/manager/attendance/end")), 1);
}

TEST_F(AttendanceWire, RosterPagesArePostsAndTheirLinkStaysOnTheHost)
{
    HttpClientManager::instance().setDeviceMode(DeviceMode::store);
    const QString token = backend->store().issueToken(7, QStringLiteral("location"));
    backend->locationOrders().grantLocation(token, 11);
    HttpClientManager::instance().setLocationToken(token);

    PageRequest first = PageRequest::first(QString(), Json{{"today", 0}}, 12);
    const Result<Paginated<AttendanceRecordEntity>> page = waitFor(roster->getLocationRoster(first));
    ASSERT_TRUE(page.isSuccess()) << page.failure().toString().toStdString();
    const Json body = lastBody();
    EXPECT_EQ(body["per_page"], 12);
    EXPECT_EQ(body["today"], 0);
    EXPECT_EQ(body["page"], 1);
    EXPECT_EQ(page.value().items.size(), 12u);
    ASSERT_TRUE(page.value().meta && page.value().meta->nextPageUrl());

    PageRequest next;
    next.nextPageUrl = page.value().meta->nextPageUrl();
    next.perPage = 12;
    next.filters = Json{{"today", 0}};
    ASSERT_TRUE(waitFor(roster->getLocationRoster(next)).isSuccess());
    EXPECT_EQ(backend->lastRequest()->method, QStringLiteral("POST"));
    EXPECT_EQ(lastQuery("page"), QStringLiteral("2"));
    EXPECT_EQ(lastQuery("per_page"), QStringLiteral("12"));
    EXPECT_EQ(lastQuery("today"), QStringLiteral("0"));

    // Those clocked in now: the night shift (and its "on time" colour), working hours "--".
    const Result<Paginated<AttendanceRecordEntity>> active =
        waitFor(roster->getLocationRoster(PageRequest::first(QString(), Json{{"today", 1}}, 10)));
    ASSERT_TRUE(active.isSuccess());
    ASSERT_FALSE(active.value().items.empty());
    EXPECT_EQ(active.value().items.front().userId, AttendanceDesk::kNightShift);
    EXPECT_EQ(active.value().items.front().workingHours, QStringLiteral("--"));
    EXPECT_EQ(active.value().items.front().status, QStringLiteral("on time"));

    // A link to another host is never followed with the location's token.
    backend->attendanceDesk().setFault(QStringLiteral("foreign"));
    const Result<Paginated<AttendanceRecordEntity>> foreignPage = waitFor(roster->getLocationRoster(first));
    ASSERT_TRUE(foreignPage.isSuccess());
    const int before = int(backend->requests().size());
    PageRequest foreign = next;
    foreign.nextPageUrl = foreignPage.value().meta->nextPageUrl();
    ASSERT_TRUE(foreign.nextPageUrl->startsWith(QStringLiteral("https://evil.example.com")));
    const Result<Paginated<AttendanceRecordEntity>> refused = waitFor(roster->getLocationRoster(foreign));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_EQ(int(backend->requests().size()), before);
    EXPECT_FALSE(backend->tunnelledHosts().contains(QStringLiteral("evil.example.com")));
}

} // namespace
} // namespace zarvo
