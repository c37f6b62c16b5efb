// Gallery pages of the employee's own attendance: the page while the month
// loads, not clocked in over a month of every day status, a history that
// does not load, a night shift begun yesterday still running, and a flexible
// shift on an open break. Each sample runs its own holder over a demo
// repository whose histories pass through the real decoder.

#include "gallery.h"

#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/state/bloc.h"
#include "features/attendance/application/self_attendance_bloc.h"
#include "features/attendance/data/attendance_history_decoder.h"
#include "features/attendance/domain/attendance_repositories.h"
#include "features/attendance/view/self_attendance_screen.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace zarvo::gallery {

namespace {

enum class AttendanceSample { loading, notClockedIn, failed, nightShift, openBreak };

std::string stamp(const QDateTime& time) { return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString(); }

Json flexibleSchedule()
{
    return Json{{"id", 5}, {"name", {{"en", "Flexible"}, {"ar", "مرن"}}}, {"type", "flexible"}, {"days_off", 0},
                {"required_attendance_sec", 28800}, {"allowed_break_sec", 3600}, {"total_used_break_sec", 900},
                {"total_exceeded_break_sec", 0}, {"total_attended_sec", 3600}};
}

Json nightSchedule()
{
    return Json{{"id", 7}, {"name", {{"en", "Night shift"}, {"ar", "الوردية الليلية"}}}, {"type", "fixed"},
                {"grace_period_minutes", 10}};
}

// The current month up to today: complete days, one absent, one missing
// checkout, Fridays off and the 10th a holiday; today as the sample needs.
Json demoHistory(AttendanceSample sample)
{
    const QDate today = QDate::currentDate();
    Json days = Json::object();
    for (QDate date(today.year(), today.month(), 1); date <= today; date = date.addDays(1)) {
        Json day{{"dayOfWeek", date.toString(QStringLiteral("dddd")).toStdString()}, {"schedule", nullptr},
                 {"attendance_records", Json::array()}, {"status", "complete"}, {"holiday", Json::array()}};
        const QDate yesterday = today.addDays(-1);
        if (date == today) {
            day["status"] = nullptr;
        } else if (date.day() == 10) {
            day["status"] = "holiday";
            day["holiday"] = {{"id", 1}, {"name", {{"en", "National day"}, {"ar", "اليوم الوطني"}}},
                              {"start", stamp(date.startOfDay())}, {"end", stamp(date.startOfDay())}};
        } else if (date.dayOfWeek() == Qt::Friday) {
            day["status"] = "time-off";
        } else if (date.day() == 4) {
            day["status"] = "absent";
        } else if (date.day() == 6) {
            day["status"] = "missing-checkout";
        }
        if (sample == AttendanceSample::nightShift && date == yesterday) {
            day["status"] = "missing-checkout";
            day["schedule"] = nightSchedule();
            day["attendance_records"] = Json::array(
                {{{"type", "fixed"},
                  {"slot", {{"id", 31}, {"start", "22:00:00"}, {"end", "06:00:00"}, {"ends_next_day", 1}, {"period", "night"}}},
                  {"attendance",
                   {{"type", "fixed"}, {"id", 71}, {"scanned_from", "Main branch"}, {"start", stamp(QDateTime(date, QTime(22, 0)))},
                    {"end", nullptr}, {"status", "on-time"}}}}});
        }
        if (sample == AttendanceSample::openBreak && date == today) {
            day["schedule"] = flexibleSchedule();
            day["attendance_records"] = Json::array(
                {{{"type", "flexible"},
                  {"breaks", Json::array({{{"id", 9}, {"start", stamp(QDateTime::currentDateTime().addSecs(-330))}, {"end", nullptr}}})},
                  {"attendance",
                   {{"type", "flexible"}, {"id", 72}, {"scanned_from", "Main branch"},
                    {"start", stamp(QDateTime::currentDateTime().addSecs(-2 * 3600))}, {"end", nullptr}, {"status", "attended"}}}}});
        }
        days[date.toString(QStringLiteral("yyyy-MM-dd")).toStdString()] = day;
    }
    Json counts{{"missing-checkout", 1}, {"complete", 0}, {"incomplete", 0}, {"absent", 1}, {"time-off", 0}, {"holiday", 1}};
    return Json{{"status", "success"},
                {"attendance_records", days},
                {"status_counts", counts},
                {"pagination", {{"next_page_url", nullptr}, {"prev_page_url", nullptr}}}};
}

// Answers the history as the sample needs it; actions answer at once.
class DemoAttendance final : public SelfAttendanceRepository {
public:
    explicit DemoAttendance(AttendanceSample sample) : m_sample(sample) {}
    QCoro::Task<Result<EmpAttendanceHist>> getEmployeeAttendanceHistory(HistoryQuery) override
    {
        if (m_sample == AttendanceSample::loading) {
            co_await UntilPageGone{};
        }
        if (m_sample == AttendanceSample::failed) {
            co_return Failure::fromException(std::make_exception_ptr(CustomBackendException(
                BilingualText{QStringLiteral("The attendance history is not available."),
                              QStringLiteral("سجل الحضور غير متاح.")},
                500)));
        }
        co_return attendanceHistoryFromJson(demoHistory(m_sample));
    }
    QCoro::Task<Result<Json>> startAttendance(UserAttendanceParams) override { co_return Json::object(); }
    QCoro::Task<Result<Json>> endSelfAttendance(UserAttendanceParams) override { co_return Json::object(); }
    QCoro::Task<Result<Json>> startBreak(qint64) override { co_return Json::object(); }
    QCoro::Task<Result<Json>> endBreak(qint64) override { co_return Json::object(); }

private:
    AttendanceSample m_sample;
};

class AttendanceKeeper : public QObject {
public:
    using QObject::QObject;
    std::shared_ptr<SelfAttendanceBloc> bloc;
};

void attendanceSettle()
{
    for (int i = 0; i < 12; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QWidget* attendanceSample(const Variant& variant, const QString& caption, AttendanceSample kind)
{
    auto repo = std::make_shared<DemoAttendance>(kind);
    auto bloc = makeHolder<SelfAttendanceBloc>(SelfAttendanceBloc::Deps{
        .history = std::make_shared<EmployeeAttendanceHistoryUseCase>(repo),
        .start = std::make_shared<StartAttendanceUseCase>(repo),
        .end = std::make_shared<EndSelfAttendanceUseCase>(repo),
        .startBreak = std::make_shared<StartBreakUseCase>(repo),
        .endBreak = std::make_shared<EndBreakUseCase>(repo),
        .deviceUuid = [] { return std::optional<QString>(QStringLiteral("gallery-device")); },
    });
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    auto* screen = new SelfAttendanceScreen(SelfAttendanceScreen::Deps{.bloc = bloc});
    screen->setFixedSize(std::min(1100, variant.width - 24), kind == AttendanceSample::loading || kind == AttendanceSample::failed ? 360 : 1000);
    column->addWidget(screen);
    auto* keeper = new AttendanceKeeper(box);
    keeper->bloc = bloc;
    attendanceSettle();
    return box;
}

QWidget* buildSelf(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* out = new QWidget;
    auto* layout = new QVBoxLayout(out);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    layout->addWidget(attendanceSample(variant, QStringLiteral("Loading"), AttendanceSample::loading));
    layout->addWidget(attendanceSample(variant, QStringLiteral("Not clocked in, a month of every day status"), AttendanceSample::notClockedIn));
    layout->addWidget(attendanceSample(variant, QStringLiteral("History not available"), AttendanceSample::failed));
    layout->addWidget(attendanceSample(variant, QStringLiteral("Night shift begun yesterday at 22:00"), AttendanceSample::nightShift));
    layout->addWidget(attendanceSample(variant, QStringLiteral("Flexible shift on an open break"), AttendanceSample::openBreak));
    attendanceSettle();
    return out;
}

} // namespace

QList<Page> attendancePages()
{
    return {{QStringLiteral("attendance-self"), QStringLiteral("Own attendance: live shift, breaks and the month's calendar"), {},
             &buildSelf}};
}

} // namespace zarvo::gallery
