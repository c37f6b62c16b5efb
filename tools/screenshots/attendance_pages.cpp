// Gallery pages of the employee's own attendance: the page while the month
// loads, not clocked in over a month of every day status, a history that
// does not load, a night shift begun yesterday still running, and a flexible
// shift on an open break. Each sample runs its own holder over a demo
// repository whose histories pass through the real decoder.

#include "gallery.h"
#include "gallery_widgets.h"

#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/state/bloc.h"
#include "features/attendance/application/self_attendance_bloc.h"
#include "features/attendance/data/attendance_history_decoder.h"
#include "features/attendance/domain/attendance_repositories.h"
#include "features/attendance/view/self_attendance_screen.h"
#include "app_setup/material_context.h"
#include "features/attendance/application/attendance_management_bloc.h"
#include "features/attendance/application/location_attendance_bloc.h"
#include "features/attendance/view/attendance_calendar_grid.h"
#include "features/attendance/view/day_detail_panel.h"
#include "features/attendance/view/employee_management_entry.h"
#include "features/attendance/view/location_attendance_screen.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/buttons/app_toggles.h"
#include <QPainter>

#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zarvo::gallery {

namespace {

// Draws the attendance screens in fixed states without a back-end. A sample value decides what a
// demo repository answers, a bloc passes that to the real screen, and the captioned result is
// stacked with others into one page widget. Results arrive through the event loop, so
// attendanceSettle() has to run after a screen is built and after each step that starts something
// new. Keeper objects parented into the widget tree hold each bloc for as long as its cell lives.
// demoHistory() feeds the employee's own page, the day detail and the manager's tools alike, so a
// change to its days shows in all three.
enum class AttendanceSample { loading, notClockedIn, failed, nightShift, openBreak };

// Writes the time without zone or offset, for example "2024-05-03T22:00:00", so the local times
// built here keep their clock reading in the JSON.
std::string stamp(const QDateTime& time) { return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString(); }

// The amounts are seconds: 28800 is 8 hours to attend, 3600 an hour of allowed break, 900 a
// quarter of an hour of it used, and the last 3600 an hour attended so far.
Json flexibleSchedule()
{
    return Json{{"id", 5}, {"name", {{"en", "Flexible"}, {"ar", "مرن"}}}, {"type", "flexible"}, {"days_off", 0},
                {"required_attendance_sec", 28800}, {"allowed_break_sec", 3600}, {"total_used_break_sec", 900},
                {"total_exceeded_break_sec", 0}, {"total_attended_sec", 3600}};
}

// The shift's hours are not part of the schedule; they stand in the slot of the attendance record
// that demoHistory() adds. The type "fixed" must agree with the type given there.
Json nightSchedule()
{
    return Json{{"id", 7}, {"name", {{"en", "Night shift"}, {"ar", "الوردية الليلية"}}}, {"type", "fixed"},
                {"grace_period_minutes", 10}};
}

// The current month up to today: complete days, one absent, one missing
// checkout, Fridays off and the 10th a holiday; today as the sample needs.
Json demoHistory(AttendanceSample sample)
{
    // Read once, so the loop's end and its comparisons with today use the same date even if
    // midnight passes while it runs.
    const QDate today = QDate::currentDate();
    Json days = Json::object();
    // The night shift begun yesterday needs yesterday, on the first of a month too.
    const QDate first = sample == AttendanceSample::nightShift ? std::min(QDate(today.year(), today.month(), 1), today.addDays(-1))
                                                               : QDate(today.year(), today.month(), 1);
    // On the 1st of May the night shift sample covers 30 April and 1 May, while the other samples
    // hold a single day, today. Later in a month every sample starts on the 1st.
    for (QDate date = first; date <= today; date = date.addDays(1)) {
        // Each day begins as complete, without schedule, records or holiday; the branches below
        // change only what differs.
        Json day{{"dayOfWeek", date.toString(QStringLiteral("dddd")).toStdString()}, {"schedule", nullptr},
                 {"attendance_records", Json::array()}, {"status", "complete"}, {"holiday", Json::array()}};
        const QDate yesterday = today.addDays(-1);
        // The order of the tests decides where rules overlap. Today comes first and has no status,
        // even on a Friday or the 10th. A Friday the 10th is a holiday, and a Friday the 4th is
        // time off rather than absent.
        if (date == today) {
            day["status"] = nullptr;
        } else if (date.day() == 10) {
            day["status"] = "holiday";
            // A day without a holiday carries an empty array, a holiday carries an object. Start
            // and end are the same midnight, which stands for one day.
            day["holiday"] = {{"id", 1}, {"name", {{"en", "National day"}, {"ar", "اليوم الوطني"}}},
                              {"start", stamp(date.startOfDay())}, {"end", stamp(date.startOfDay())}};
        } else if (date.dayOfWeek() == Qt::Friday) {
            day["status"] = "time-off";
        } else if (date.day() == 4) {
            day["status"] = "absent";
        } else if (date.day() == 6) {
            day["status"] = "missing-checkout";
        }
        // Runs after the status chain and overrides it, so yesterday is a missing checkout
        // whatever its date would have made it.
        if (sample == AttendanceSample::nightShift && date == yesterday) {
            day["status"] = "missing-checkout";
            day["schedule"] = nightSchedule();
            // The slot runs from 22:00 to 06:00 with ends_next_day set, so it lasts 8 hours across
            // midnight. The null end of the attendance is what leaves the shift open. Mind the
            // braces: the extra level makes one record object inside the array, and without it the
            // array would hold loose key and value pairs.
            day["attendance_records"] = Json::array(
                {{{"type", "fixed"},
                  {"slot", {{"id", 31}, {"start", "22:00:00"}, {"end", "06:00:00"}, {"ends_next_day", 1}, {"period", "night"}}},
                  {"attendance",
                   {{"type", "fixed"}, {"id", 71}, {"scanned_from", "Main branch"}, {"start", stamp(QDateTime(date, QTime(22, 0)))},
                    {"end", nullptr}, {"status", "on-time"}}}}});
        }
        if (sample == AttendanceSample::openBreak && date == today) {
            day["schedule"] = flexibleSchedule();
            // Times count back from now, so the running clocks read about the same at each run:
            // the shift began 2 hours ago and the break 330 seconds, or 5 and a half minutes, ago.
            // Both ends are null, so both are still open.
            day["attendance_records"] = Json::array(
                {{{"type", "flexible"},
                  {"breaks", Json::array({{{"id", 9}, {"start", stamp(QDateTime::currentDateTime().addSecs(-330))}, {"end", nullptr}}})},
                  {"attendance",
                   {{"type", "flexible"}, {"id", 72}, {"scanned_from", "Main branch"},
                    {"start", stamp(QDateTime::currentDateTime().addSecs(-2 * 3600))}, {"end", nullptr}, {"status", "attended"}}}}});
        }
        // The key has the same yyyy-MM-dd form that buildDay() uses to look a day up again.
        days[date.toString(QStringLiteral("yyyy-MM-dd")).toStdString()] = day;
    }
    // The counts tally the days, as the back-end's do.
    Json counts{{"missing-checkout", 0}, {"complete", 0}, {"incomplete", 0}, {"absent", 0}, {"time-off", 0}, {"holiday", 0}};
    for (const auto& [key, day] : days.items()) {
        // Today's status is null and must be passed over, since reading it as a string would
        // throw. The contains() test keeps a status outside the six listed ones from adding a new
        // count.
        if (day["status"].is_string() && counts.contains(day["status"].get<std::string>())) {
            counts[day["status"].get<std::string>()] = counts[day["status"].get<std::string>()].get<int>() + 1;
        }
    }
    // Both page links are null, so the month is complete in one answer.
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
        // Holding the answer back here is what keeps the page in its loading state; the code below
        // is not reached while the page is shown.
        if (m_sample == AttendanceSample::loading) {
            co_await UntilPageGone{};
        }
        // The failure carries its text in both languages, so the page has a message to show in
        // either locale.
        if (m_sample == AttendanceSample::failed) {
            co_return Failure::fromException(std::make_exception_ptr(CustomBackendException(
                BilingualText{QStringLiteral("The attendance history is not available."),
                              QStringLiteral("سجل الحضور غير متاح.")},
                500)));
        }
        // The history is built anew for each request from the sample and the clock, and goes
        // through the decoder, so JSON of a wrong shape shows up here as it would in the program.
        co_return attendanceHistoryFromJson(demoHistory(m_sample));
    }
    // The four actions report success with an empty object and change nothing: a history fetched
    // after them is the same as before.
    QCoro::Task<Result<Json>> startAttendance(UserAttendanceParams) override { co_return Json::object(); }
    QCoro::Task<Result<Json>> endSelfAttendance(UserAttendanceParams) override { co_return Json::object(); }
    QCoro::Task<Result<Json>> startBreak(qint64) override { co_return Json::object(); }
    QCoro::Task<Result<Json>> endBreak(qint64) override { co_return Json::object(); }

private:
    AttendanceSample m_sample;
};

// Ties the lifetime of a bloc, which is held by shared_ptr, to Qt's parent tree. When the parent
// widget is deleted, this child goes with it and lets its share go.
class AttendanceKeeper : public QObject {
public:
    using QObject::QObject;
    std::shared_ptr<SelfAttendanceBloc> bloc;
};

// Lets queued work run until a freshly built screen shows its data. One round can post work for
// the next, such as a resumed coroutine, a state change and then a new layout, hence several
// rounds. The count is fixed because a loading sample never finishes, so waiting for a result
// would hang. It does not sleep, so a timer that is not yet due is not waited for.
void attendanceSettle()
{
    for (int i = 0; i < 12; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Builds one captioned cell: repository, bloc, screen and keeper, then settles so that the answer
// is already on the screen when the cell is returned.
QWidget* attendanceSample(const Variant& variant, const QString& caption, AttendanceSample kind)
{
    auto repo = std::make_shared<DemoAttendance>(kind);
    // All five use cases share one repository, so they act on the same sample. The device id is a
    // fixed text, which keeps the sample independent of the machine it runs on.
    auto bloc = makeHolder<SelfAttendanceBloc>(SelfAttendanceBloc::Deps{
        .history = std::make_shared<EmployeeAttendanceHistoryUseCase>(repo),
        .start = std::make_shared<StartAttendanceUseCase>(repo),
        .end = std::make_shared<EndSelfAttendanceUseCase>(repo),
        .startBreak = std::make_shared<StartBreakUseCase>(repo),
        .endBreak = std::make_shared<EndBreakUseCase>(repo),
        .deviceUuid = [] { return std::optional<QString>(QStringLiteral("gallery-device")); },
    });
    auto* screen = new SelfAttendanceScreen(SelfAttendanceScreen::Deps{.bloc = bloc});
    // The 24 is the page's two side margins of 12: a variant 800 wide gives a screen of 776, one
    // 1400 wide stops at 1100. The loading and failed samples have no month to show and get the
    // smaller height.
    screen->setFixedSize(std::min(1100, variant.width - 24), kind == AttendanceSample::loading || kind == AttendanceSample::failed ? 360 : 1000);
    auto* box = gallery::captioned(caption, screen);
    // The keeper hangs on the caption box, the outermost widget of the cell, so the bloc lasts as
    // long as the cell does.
    auto* keeper = new AttendanceKeeper(box);
    keeper->bloc = bloc;
    attendanceSettle();
    return box;
}

QWidget* buildSelf(const Variant& variant)
{
    // Must stay a named local: it lives to the end of the function, while a temporary would end at
    // the semicolon, before any screen is built.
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
    // Putting the cells into the layout posts further events; they are run before the page is
    // handed over.
    attendanceSettle();
    return out;
}

// ---- the day detail ----

QWidget* buildDay(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* out = new QWidget;
    auto* layout = new QVBoxLayout(out);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    const QDate today = QDate::currentDate();
    // Two histories are needed because each sample shapes a different day: the night shift lies on
    // yesterday, the open break on today.
    const EmpAttendanceHist night = attendanceHistoryFromJson(demoHistory(AttendanceSample::nightShift));
    const EmpAttendanceHist flexible = attendanceHistoryFromJson(demoHistory(AttendanceSample::openBreak));
    const int width = std::min(560, variant.width - 24);
    // Looks the day up by its key and copies it into the panel. A date the history does not hold
    // gives a null pointer, and the panel then gets an empty record instead.
    const auto panel = [&](const EmpAttendanceHist& history, const QDate& date, int height) -> QWidget* {
        const QString key = date.toString(QStringLiteral("yyyy-MM-dd"));
        const DayRecord* day = history.day(key);
        auto* shown = new DayDetailPanel(DayDetailPanel::Args{.dayKey = key, .day = day ? *day : DayRecord{}});
        shown->setFixedSize(width, height);
        return shown;
    };
    layout->addWidget(gallery::captioned(QStringLiteral("Night shift begun yesterday, still open"), panel(night, today.addDays(-1), 520)));
    layout->addWidget(gallery::captioned(QStringLiteral("Flexible day on an open break"), panel(flexible, today, 640)));
    const QDate holiday(today.year(), today.month(), 10);
    // The 10th is in the history as a holiday only once it has passed. On the 9th it is not there
    // yet and on the 10th it counts as today, without a holiday, so in both cases the cell is left
    // out; on the 20th it is shown.
    if (holiday < today) {
        layout->addWidget(gallery::captioned(QStringLiteral("Public holiday, nothing recorded"), panel(night, holiday, 420)));
    }
    // A default history has no days, so the lookup misses and the panel shows its empty record.
    layout->addWidget(gallery::captioned(QStringLiteral("A day without status or records"), panel(EmpAttendanceHist{}, today, 360)));
    layout->addStretch(1);
    attendanceSettle();
    return out;
}

// A page in a window of its own, drawn in place, with a modal opened over
// it: the modal covers this cell only, not the gallery page.
class AttendanceModalCell final : public QWidget {
public:
    // Takes two steps from the caller: the first builds the page inside the given window and
    // parents its keeper to the cell, the second opens the modal. They are separate because the
    // page must have its data before there is anything to open.
    AttendanceModalCell(const Variant& variant, QSize size, const std::function<QWidget*(QObject* keeper, QWidget* window)>& page,
                        const std::function<void(QWidget* page)>& open)
        : m_window(std::make_unique<QWidget>())
    {
        setFixedSize(size);
        QWidget* window = m_window.get();
        // Has to be set before show(): the window then counts as visible, so its children are laid
        // out and polished, yet it does not appear on the desktop.
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->resize(size);
        // The window has no parent and so inherits nothing from the gallery page. Locale and theme
        // are installed on it before the page is built, so that widgets looking them up through
        // their parents find them from the start.
        LocaleScope::install(window, variant.locale);
        ThemeScope::install(window, MaterialContext::buildDynamicTheme(window, variant.locale, variant.dark, std::nullopt, false));
        window->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        window->show();
        QWidget* shown = page(this, window);
        column->addWidget(shown);
        // The rows and buttons that the next step acts on come from an answer that arrives through
        // the event loop, so they must be settled in first. The second call below lets the modal
        // itself appear.
        attendanceSettle();
        open(shown);
        attendanceSettle();
    }

protected:
    // Each repaint takes a new picture of the window with its children, the modal included. Both
    // have the same size, so it fits at 0, 0. Nothing passes mouse or key events on: the cell is a
    // picture, not a working page.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_window->grab());
    }

private:
    // The window has no Qt parent, so the cell owns it here. Members are destroyed before the
    // QWidget base deletes its children, so the page goes first and the keeper, a child of the
    // cell, releases its bloc afterwards.
    std::unique_ptr<QWidget> m_window;
};

// ---- the location roster ----

enum class RosterSample { loading, empty, failed, rows };

// Builds a record of today that starts at 5 past the hour and ends at 40 past: 7 and 15 give 07:05
// to 15:40, which is 8 hours 35 minutes. Without an end hour the person is still clocked in. The
// hours must be 0 to 23 to make a valid time.
AttendanceRecordEntity rosterRecord(const QString& name, const QString& role, int startHour, std::optional<int> endHour, const QString& status)
{
    const QDate today = QDate::currentDate();
    AttendanceRecordEntity record;
    record.start = QDateTime(today, QTime(startHour, 5));
    if (endHour) {
        record.end = QDateTime(today, QTime(*endHour, 40));
    }
    record.status = status;
    record.date = today.startOfDay();
    record.userDetails = UserDetailsEntity{name, std::nullopt, role, std::nullopt};
    // Worked out from the two times set above, so it has to come after them; the shown hours then
    // always agree with start and end.
    record.workingHours = AttendanceRecordEntity::calculateHours(record.start, record.end);
    return record;
}

// Answers both lists of the roster screen, the people clocked in now and the history; the
// request's filters tell them apart. The empty sample needs no branch, as it falls through to a
// page without items.
class DemoRoster final : public LocationAttendanceRepository {
public:
    explicit DemoRoster(RosterSample sample) : m_sample(sample) {}
    QCoro::Task<Result<Paginated<AttendanceRecordEntity>>> getLocationRoster(PageRequest request) override
    {
        if (m_sample == RosterSample::loading) {
            co_await UntilPageGone{};
        }
        if (m_sample == RosterSample::failed) {
            co_return Failure::fromException(std::make_exception_ptr(CustomBackendException(
                BilingualText{QStringLiteral("The roster is not available."), QStringLiteral("سجل الحضور غير متاح.")}, 500)));
        }
        Paginated<AttendanceRecordEntity> page;
        page.meta = PageMeta::url(std::nullopt);
        if (m_sample == RosterSample::rows) {
            // A "today" filter of 1 asks for those clocked in now. Without the filter the default
            // 0 selects the history, so a request that does not carry it gets the finished
            // records.
            const bool active = request.filters.value("today", 0) == 1;
            if (active) {
                // Records in this list have no end time, those in the other list have one. Keep
                // that split when adding people, or a finished shift would stand among the running
                // ones.
                page.items = {rosterRecord(QStringLiteral("Layla Employee"), QStringLiteral("Employee"), 8, std::nullopt, QStringLiteral("on time")),
                              rosterRecord(QStringLiteral("سلطان الحربي"), QStringLiteral("Driver"), 9, std::nullopt, QStringLiteral("late"))};
            } else {
                page.items = {rosterRecord(QStringLiteral("Demo Driver"), QStringLiteral("Driver"), 7, 15, QStringLiteral("on time")),
                              rosterRecord(QStringLiteral("Sami Staff"), QStringLiteral("Cashier"), 10, 18, QStringLiteral("late")),
                              rosterRecord(QStringLiteral("نورة القحطاني"), QString(), 12, 20, QStringLiteral("on time"))};
            }
        }
        co_return page;
    }

private:
    RosterSample m_sample;
};

// Does for the roster's bloc what AttendanceKeeper does for the employee's own.
class RosterKeeper : public QObject {
public:
    using QObject::QObject;
    std::shared_ptr<LocationAttendanceBloc> bloc;
};

// Builds the screen without a size or caption, for a modal cell whose layout sizes it. The keeper
// goes to the given parent, or to the screen itself when that is null.
LocationAttendanceScreen* rosterScreen(RosterSample kind, QObject* keeperParent, QWidget* parent = nullptr)
{
    auto bloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(std::make_shared<DemoRoster>(kind)));
    auto* screen = new LocationAttendanceScreen(
        LocationAttendanceScreen::Deps{.bloc = bloc, .company = {QStringLiteral("Demo Trading"), QStringLiteral("ديمو للتجارة")}}, parent);
    auto* keeper = new RosterKeeper(keeperParent ? keeperParent : screen);
    keeper->bloc = bloc;
    attendanceSettle();
    return screen;
}

// The gallery form of the same screen, with a fixed size and a caption. The size is set before
// settling, so the rows are laid out at their final width.
QWidget* rosterSample(const Variant& variant, const QString& caption, RosterSample kind)
{
    auto bloc = makeHolder<LocationAttendanceBloc>(std::make_shared<AttendanceHistoryUseCase>(std::make_shared<DemoRoster>(kind)));
    auto* screen = new LocationAttendanceScreen(
        LocationAttendanceScreen::Deps{.bloc = bloc, .company = {QStringLiteral("Demo Trading"), QStringLiteral("ديمو للتجارة")}});
    screen->setFixedSize(std::min(1100, variant.width - 24), 520);
    auto* box = gallery::captioned(caption, screen);
    auto* keeper = new RosterKeeper(box);
    keeper->bloc = bloc;
    attendanceSettle();
    return box;
}

// The pages' corner stack on a patch of page: with the tickets' chat, its
// rings while chats are unread, and the refresh alone.
QWidget* cornerButtons()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // The pairs are chat and unread: chat with unread messages, chat without, and no chat at all.
    // Unread without chat is left out, as there would be no button to carry it.
    for (const auto& [chat, unread] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, false}}) {
        auto* patch = new QFrame;
        patch->setFrameShape(QFrame::StyledPanel);
        patch->setFixedSize(130, 190);
        FloatingActionButtons::Args args{.reload = FloatingActionButtons::reloadOf({}), .unread = unread};
        // The callback stays unset for the last pair, which is the one that shows the refresh
        // alone. An empty function is enough for the others, since nothing is clicked in the
        // gallery.
        if (chat) {
            args.openChat = [] {};
        }
        auto* stack = new FloatingActionButtons(std::move(args));
        stack->pinTo(patch, 28);
        line->addWidget(patch);
    }
    line->addStretch(1);
    return row;
}

// Stacks the four roster states, then the cells that need more than a plain screen: the History
// tab on narrow variants, the details modal and the corner buttons.
QWidget* buildLocation(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* out = new QWidget;
    auto* layout = new QVBoxLayout(out);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    layout->addWidget(rosterSample(variant, QStringLiteral("Loading"), RosterSample::loading));
    layout->addWidget(rosterSample(variant, QStringLiteral("Nobody clocked in, no history"), RosterSample::empty));
    layout->addWidget(rosterSample(variant, QStringLiteral("Roster not available"), RosterSample::failed));
    layout->addWidget(rosterSample(variant, QStringLiteral("Clocked in now and earlier today"), RosterSample::rows));
    // A compact page shows its lists in tabs: the history's too.
    if (variant.width - 24 < 640) {
        // Reached when the variant is narrower than 664: 663 leaves 639 and gets this cell, 664
        // leaves 640 and does not. On wider pages it would only repeat the sample above.
        QWidget* history = rosterSample(variant, QStringLiteral("Earlier today, on the History tab"), RosterSample::rows);
        // rosterSample() returns the caption box, so the screen has to be searched for among its
        // descendants.
        if (auto* screen = history->findChild<LocationAttendanceScreen*>()) {
            screen->selectTab(QStringLiteral("history"));
            attendanceSettle();
        }
        layout->addWidget(history);
    }
    // The second step receives a plain QWidget; the cast holds because the first step returns the
    // result of rosterScreen(). Change the two together. The rows sample is needed so that there
    // is a record to open.
    layout->addWidget(gallery::captioned(
        QStringLiteral("An attendance's details"),
        new AttendanceModalCell(
            variant, QSize(std::min(1100, variant.width - 24), 640),
            [](QObject* keeper, QWidget* window) -> QWidget* { return rosterScreen(RosterSample::rows, keeper, window); },
            [](QWidget* page) { static_cast<LocationAttendanceScreen*>(page)->openDetails(false, 1); })));
    layout->addWidget(gallery::captioned(QStringLiteral("Corner buttons: unread chats, no unread chats, refresh alone"), cornerButtons()));
    attendanceSettle();
    return out;
}

// ---- the manager's tools ----

enum class ManagerSample { idle, searching, noneFound, searchFailed, found, nightShift, openBreak, notClockedIn, historyFailed };

// The order matters: managerEntry() picks employees by position, so new ones belong at the end.
// The last one has just an id and a name, to show a row whose optional details are all missing.
std::vector<EmployeeEntity> managerEmployees()
{
    return {EmployeeEntity{4, QStringLiteral("Layla Employee"), std::nullopt, QStringLiteral("employee@demo.test"), QStringLiteral("Employee"), QStringLiteral("EMP-004")},
            EmployeeEntity{12, QStringLiteral("Demo Driver"), std::nullopt, QStringLiteral("driver@demo.test"), QStringLiteral("Driver"), QStringLiteral("EMP-012")},
            EmployeeEntity{20, QStringLiteral("سلطان الحربي"), std::nullopt, QStringLiteral("shift@demo.test"), QStringLiteral("Driver"), std::nullopt},
            EmployeeEntity{21, QStringLiteral("Sami Staff"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
}

// Serves the search and the history of the manager's tools from one sample. The search ignores its
// text and paging, so any query finds the same people.
class DemoManager final : public AttendanceManagementRepository {
public:
    explicit DemoManager(ManagerSample sample) : m_sample(sample) {}
    QCoro::Task<Result<EmployeeSearchResult>> searchEmployee(ApiPaginationParams) override
    {
        if (m_sample == ManagerSample::searching) {
            co_await UntilPageGone{};
        }
        if (m_sample == ManagerSample::searchFailed) {
            co_return Failure::fromException(std::make_exception_ptr(CustomBackendException(
                BilingualText{QStringLiteral("The employee list is not available."), QStringLiteral("قائمة الموظفين غير متاحة.")}, 500)));
        }
        EmployeeSearchResult result;
        // Finding nobody is a successful answer with an empty list, which the page shows
        // differently from the failed search above.
        if (m_sample != ManagerSample::noneFound) {
            result.employees = managerEmployees();
        }
        co_return result;
    }
    QCoro::Task<Result<EmpAttendanceHist>> getAttendanceHistory(HistoryQuery) override
    {
        if (m_sample == ManagerSample::historyFailed) {
            co_return Failure::fromException(std::make_exception_ptr(CustomBackendException(
                BilingualText{QStringLiteral("The attendance history is not available."), QStringLiteral("سجل الحضور غير متاح.")}, 500)));
        }
        // Maps the manager's sample to a month of demoHistory(). Any sample other than the two
        // named here gets the month in which nobody is clocked in today.
        const AttendanceSample month = m_sample == ManagerSample::nightShift ? AttendanceSample::nightShift
                                       : m_sample == ManagerSample::openBreak ? AttendanceSample::openBreak
                                                                               : AttendanceSample::notClockedIn;
        co_return attendanceHistoryFromJson(demoHistory(month));
    }
    QCoro::Task<Result<Json>> startAttendance(EmployeeStartParams) override { co_return Json::object(); }
    QCoro::Task<Result<Json>> endAttendance(EmployeeAttendanceParams) override { co_return Json::object(); }
    QCoro::Task<Result<Json>> startBreak(EmployeeAttendanceParams) override { co_return Json::object(); }
    QCoro::Task<Result<Json>> endBreak(EmployeeAttendanceParams) override { co_return Json::object(); }

private:
    ManagerSample m_sample;
};

// Holds the bloc of the manager's tools in the same way as the other two keepers.
class ManagerKeeper : public QObject {
public:
    using QObject::QObject;
    std::shared_ptr<AttendanceManagementBloc> bloc;
};

// Builds the entry page and drives it to the state the sample shows: first a search, then, for the
// later samples, an opened employee. Each step settles before the next. A null keeper parent makes
// the entry hold its own bloc.
EmployeeManagementEntry* managerEntry(ManagerSample kind, QObject* keeperParent, QWidget* parent = nullptr)
{
    auto repo = std::make_shared<DemoManager>(kind);
    auto bloc = makeHolder<AttendanceManagementBloc>(AttendanceManagementBloc::UseCases{
        .search = std::make_shared<EmployeeSearchUseCase>(repo),
        .start = std::make_shared<ManagerStartAttendanceUseCase>(repo),
        .end = std::make_shared<ManagerEndAttendanceUseCase>(repo),
        .startBreak = std::make_shared<ManagerStartBreakUseCase>(repo),
        .endBreak = std::make_shared<ManagerEndBreakUseCase>(repo),
        .history = std::make_shared<ManagerAttendanceHistoryUseCase>(repo),
    });
    auto* entry = new EmployeeManagementEntry(EmployeeManagementEntry::Deps{.bloc = bloc}, parent);
    auto* keeper = new ManagerKeeper(keeperParent ? keeperParent : entry);
    keeper->bloc = bloc;
    // The idle sample shows the page before a search, so nothing is sent. For the others the
    // letter only has to start a search; the repository does not look at it.
    if (kind != ManagerSample::idle) {
        bloc->add(AttendanceManagementEvents::Search{QStringLiteral("a")});
    }
    attendanceSettle();
    // Compares by the order of the enum: nightShift and the values after it open an employee,
    // those up to found stop at the search. A new sample must be placed on the right side of that
    // line.
    if (kind >= ManagerSample::nightShift) {
        const std::vector<EmployeeEntity> employees = managerEmployees();
        // The night shift opens the first employee, the open break the third, and the remaining
        // samples the second. The history does not depend on this choice; it follows from the
        // sample alone.
        entry->openEmployee(kind == ManagerSample::openBreak ? employees[2] : kind == ManagerSample::nightShift ? employees[0] : employees[1]);
        attendanceSettle();
    }
    return entry;
}

// The size is set after managerEntry() has settled, so the layout at the final size happens in the
// caller's last attendanceSettle().
QWidget* managerSample(const Variant& variant, const QString& caption, ManagerSample kind, int height)
{
    auto* entry = managerEntry(kind, nullptr);
    entry->setFixedSize(std::min(1100, variant.width - 24), height);
    return gallery::captioned(caption, entry);
}

// Shows the search before, during and after a request. These samples all stop short of opening an
// employee.
QWidget* buildEmployeeSearch(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* out = new QWidget;
    auto* layout = new QVBoxLayout(out);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    layout->addWidget(managerSample(variant, QStringLiteral("Before a search"), ManagerSample::idle, 380));
    layout->addWidget(managerSample(variant, QStringLiteral("Searching"), ManagerSample::searching, 380));
    layout->addWidget(managerSample(variant, QStringLiteral("No employee found"), ManagerSample::noneFound, 540));
    layout->addWidget(managerSample(variant, QStringLiteral("Search failed"), ManagerSample::searchFailed, 660));
    layout->addWidget(managerSample(variant, QStringLiteral("Employees found"), ManagerSample::found, 480));
    attendanceSettle();
    return out;
}

// Shows an opened employee in four states, then two modals over the same page. The heights are
// fixed per sample, as the open break page is given more room than the one without a shift.
QWidget* buildEmployeeDetail(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* out = new QWidget;
    auto* layout = new QVBoxLayout(out);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    layout->addWidget(managerSample(variant, QStringLiteral("Night shift begun yesterday at 22:00"), ManagerSample::nightShift, 1760));
    layout->addWidget(managerSample(variant, QStringLiteral("Flexible shift on an open break"), ManagerSample::openBreak, 1910));
    layout->addWidget(managerSample(variant, QStringLiteral("Not clocked in"), ManagerSample::notClockedIn, 1510));
    layout->addWidget(managerSample(variant, QStringLiteral("History not available"), ManagerSample::historyFailed, 360));
    layout->addWidget(gallery::captioned(
        QStringLiteral("The start form"),
        new AttendanceModalCell(
            variant, QSize(std::min(1100, variant.width - 24), 640),
            [](QObject* keeper, QWidget* window) { return managerEntry(ManagerSample::notClockedIn, keeper, window); },
            [](QWidget* page) {
                auto* entry = static_cast<EmployeeManagementEntry*>(page);
                for (AppActionButton* button : entry->actionButtons()) {
                    // The button is found by its label in the entry's language, so both texts must
                    // match the label the page uses. If none does, no form opens and the cell
                    // shows the plain page.
                    if (button->text() == bilingualText(entry, "Start attendance", "بدء الحضور")) {
                        button->click();
                        // Stops after the first match: one form is enough, and the click may
                        // change the buttons the loop is walking through.
                        break;
                    }
                }
            })));
    layout->addWidget(gallery::captioned(
        QStringLiteral("Yesterday's night shift in the day sheet"),
        new AttendanceModalCell(
            variant, QSize(std::min(1100, variant.width - 24), 760),
            [](QObject* keeper, QWidget* window) { return managerEntry(ManagerSample::nightShift, keeper, window); },
            [](QWidget* page) {
                auto* entry = static_cast<EmployeeManagementEntry*>(page);
                const QDate yesterday = QDate::currentDate().addDays(-1);
                // Both the calendar and the day can be missing, and then no sheet opens.
                // demoHistory() includes yesterday for this sample on the 1st of a month too, so
                // the lookup does not depend on the date.
                if (AttendanceCalendarGrid* calendar = entry->calendar()) {
                    if (const DayRecord* day = calendar->dayOf(yesterday)) {
                        DayDetailPanel::openSheet(entry, yesterday.toString(QStringLiteral("yyyy-MM-dd")), *day);
                    }
                }
            })));
    attendanceSettle();
    return out;
}

} // namespace

// The one function here that is visible outside the file. It hands over function pointers, so no
// widget is built until the gallery calls one of them with a variant.
QList<Page> attendancePages()
{
    return {{QStringLiteral("attendance-self"), QStringLiteral("Own attendance: live shift, breaks and the month's calendar"), {},
             &buildSelf},
            {QStringLiteral("attendance-location"), QStringLiteral("The location's roster and history: loading, empty, failed, rows"), {},
             &buildLocation},
            {QStringLiteral("attendance-day"), QStringLiteral("Day detail: night shift, open break, holiday, empty day"), {}, &buildDay},
            {QStringLiteral("employee-search"), QStringLiteral("Employee search: idle, searching, none, failed, found"), {},
             &buildEmployeeSearch},
            {QStringLiteral("employee-detail"), QStringLiteral("Employee attendance: live shift, calendar, summary and the start form"), {},
             &buildEmployeeDetail}};
}

} // namespace zarvo::gallery
