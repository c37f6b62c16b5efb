/*
 * Runs the employee's own attendance page: check in and out, breaks, the live shift timer and the
 * month's calendar. Presses become events for the bloc, and its state changes come back through
 * onState(), which flashes an action's outcome and calls render(). The shift side reads
 * currentMonthSnapshot while the calendar and the counts read historyFlow, so browsing another
 * month leaves the running shift in place. build() makes the widgets and render() fills them, so
 * build() must come first; a one-second ticker moves only the elapsed and break times between
 * renders.
 */
#include "features/attendance/view/self_attendance_screen.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/state/guarded_by.h"
#include "features/attendance/application/location_attendance_bloc.h"
#include "features/attendance/application/self_attendance_bloc.h"
#include "features/attendance/view/attendance_calendar_grid.h"
#include "features/attendance/view/attendance_view_text.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScrollArea>
#include <QStyleHints>
#include <QTimer>

namespace zarvo {

SelfAttendanceScreen::SelfAttendanceScreen(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("SelfAttendanceScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &SelfAttendanceScreen::onState);
    // A scope change rebuilds the whole page, since some words, such as the page title and the
    // Re-try label, are set only in build().
    onScopesChanged(this, [this] { build(); });
    build();
    // The corner stack stands over the page at every width.
    m_floating = pinAttendanceCorner(this, [this] { refresh(); }, m_deps.chat, m_chatWatch);
    m_ticker = clock().schedule(std::chrono::seconds(1), true, this, [this] { tick(); });
    // The first load comes last, when the state signal is connected and the widgets are there to
    // show the answer.
    refresh();
}

// The ticker repeats until it is cancelled, so it is stopped here, before the members that tick()
// reads are gone.
SelfAttendanceScreen::~SelfAttendanceScreen()
{
    if (m_ticker) {
        m_ticker->cancel();
    }
}

// Serves the first load, the corner stack and the Re-try button. Reset is queued ahead of the
// request so that it cannot wipe what the request brings. The history event carries no month here,
// unlike the one sent when the calendar is paged. The roster is optional and is reloaded only if
// one was given.
void SelfAttendanceScreen::refresh()
{
    m_deps.bloc->add(SelfAttendanceEvents::Reset{});
    m_deps.bloc->add(SelfAttendanceEvents::GetEmployeeAttendanceHistory{});
    if (m_deps.roster) {
        m_deps.roster->add(LocationAttendanceEvents::GetActiveAttendance{});
    }
}

// Can run again at any time after a scope change: the old scaffold is deleted with all the widgets
// inside it, every widget pointer is set anew, and the closing render() fills the new labels from
// the bloc's present state.
void SelfAttendanceScreen::build()
{
    if (m_scaffold) {
        delete m_scaffold;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    m_title = new KitLabel(QString(), TextRole::titleMedium);
    m_title->setWeight(800);
    m_elapsed = new KitLabel(QString(), TextRole::displaySmall);
    m_elapsed->setWeight(700);
    // The timer's figures keep their left-to-right order in the Arabic layout too.
    m_elapsed->setLayoutDirection(Qt::LeftToRight);
    m_clockedIn = new KitLabel(QString(), TextRole::bodyMedium);
    m_breaks = new KitLabel(QString(), TextRole::bodyMedium);
    m_breaks->setObjectName(QStringLiteral("attendanceBreaks"));
    m_status = new KitLabel(QString(), TextRole::bodyMedium);
    m_status->setWordWrap(true);
    m_summary = new KitLabel(QString(), TextRole::bodySmall);
    m_summary->setWordWrap(true);
    for (QWidget* w : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_elapsed), static_cast<QWidget*>(m_clockedIn),
                       static_cast<QWidget*>(m_breaks)}) {
        column->addWidget(w, 0, Qt::AlignHCenter);
    }
    // The status may wrap: it takes the column's width, so the layout asks
    // its height for that width, and centres its lines itself.
    m_status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_primary = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Check in", "تسجيل الحضور")});
    m_primary->setObjectName(QStringLiteral("attendancePrimary"));
    m_break = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Start Break", "بدء الاستراحة"), .primary = false});
    m_break->setObjectName(QStringLiteral("attendanceBreak"));
    m_retry = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Re-try", "إعادة المحاولة"),
                                                        .onTap = [this] { refresh(); },
                                                        .primary = false});
    buttons->addStretch(1);
    buttons->addWidget(m_primary);
    buttons->addWidget(m_break);
    buttons->addWidget(m_retry);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Full width: a wrapped label centred by the layout is given one line's height.
    m_summary->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_summary);
    AttendanceCalendarGrid::Args calendar;
    // A rebuilt grid must get its month here: render() skips setHistory() for a month equal to
    // m_shownMonth, so it would not fill the new grid with a month already shown before.
    if (const EmpAttendanceHist* month = m_deps.bloc->state().historyFlow.value()) {
        calendar.history = *month;
    }
    // Passing the selected day keeps its mark when the page is rebuilt.
    calendar.selectedDayKey = m_selectedDay;
    calendar.onDaySelected = [this](const QString& key, const DayRecord& day) { selectDay(key, day); };
    calendar.onMonthChanged = [this](int month, int year) {
        // A selected day belongs to the month being left, so the selection and its mark are
        // dropped before the new month is requested.
        m_selectedDay.reset();
        m_calendar->setSelectedDayKey(std::nullopt);
        m_deps.bloc->add(SelfAttendanceEvents::GetEmployeeAttendanceHistory{month, year});
    };
    m_calendar = new AttendanceCalendarGrid(std::move(calendar));
    m_calendar->setMaximumWidth(760);
    column->addWidget(m_calendar, 0, Qt::AlignHCenter);
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    useKitScrollBars(scroll);

    AdaptivePageParams params;
    params.title = bilingualText(this, "Attendance", "الحضور");
    params.showBack = true;
    params.onBack = m_deps.back;
    params.child = scroll;
    auto* scaffold = AppPageScaffold::adaptive(this, std::move(params));
    m_scaffold = scaffold;
    layout()->addWidget(scaffold);
    render();
}

QString SelfAttendanceScreen::elapsedText() const { return m_elapsed ? m_elapsed->text() : QString(); }

QString SelfAttendanceScreen::dayText() const
{
    if (!m_dayPanel) {
        return {};
    }
    return (QStringList{m_dayPanel->dayKey()} + m_dayPanel->shownTexts()).join(QLatin1Char('\n'));
}

// Replaces any sheet still open, marks the day in the calendar and opens its details.
// m_selectedDay is set before the new sheet opens, so the closing of an older sheet can be told
// apart by its key.
void SelfAttendanceScreen::selectDay(const QString& key, const DayRecord& day)
{
    if (m_dayPanel) {
        AppModal::dismiss(m_dayPanel);
    }
    m_selectedDay = key;
    m_calendar->setSelectedDayKey(key);
    // The day's detail in a sheet; the day stays marked until it closes.
    m_dayPanel = DayDetailPanel::openSheet(this, key, day);
    if (ModalRoute* route = ModalRoute::of(m_dayPanel)) {
        connect(route, &ModalRoute::closed, this, [this, key] {
            // An older sheet may report its closing after another day was picked. With the 5th
            // open and the 6th then chosen, the handler of the 5th finds a different key and
            // leaves the mark on the 6th.
            if (m_selectedDay == key) {
                m_selectedDay.reset();
                if (m_calendar) {
                    m_calendar->setSelectedDayKey(std::nullopt);
                }
            }
        });
    }
}

QString SelfAttendanceScreen::statusText() const { return m_status ? m_status->text() : QString(); }

// Rewrites only the two running times each second, without a full render(). With no open record or
// no snapshot there is nothing to count, and the labels stay as render() left them.
void SelfAttendanceScreen::tick()
{
    const SelfAttendanceState& state = m_deps.bloc->state();
    if (!m_elapsed || !state.openRecord() || !state.currentMonthSnapshot) {
        return;
    }
    m_elapsed->setText(formatElapsed(elapsedSeconds(state.currentMonthSnapshot->checkInTimeDate(), clock().now())));
    showBreaks();
}

QString SelfAttendanceScreen::breaksText() const { return m_breaks ? m_breaks->text() : QString(); }

// The break time of a flexible shift against its allowance: the day's
// recorded breaks, plus the open break's time so far.
void SelfAttendanceScreen::showBreaks()
{
    const SelfAttendanceState& state = m_deps.bloc->state();
    const AttendanceRecordPtr open = state.openRecord();
    // The casts also cover the empty cases: dynamic_cast of a null pointer gives null, so no open
    // record, no schedule or another kind of shift all end in the hidden label below.
    const auto* flex = dynamic_cast<const FlexibleAttendanceRecord*>(open.get());
    const auto* schedule = state.currentMonthSnapshot
                               ? dynamic_cast<const FlexibleSchedule*>(state.currentMonthSnapshot->currentShift().schedule.get())
                               : nullptr;
    if (!flex || !schedule) {
        m_breaks->setText(QString());
        m_breaks->setVisible(false);
        return;
    }
    // Reading the snapshot needs no further check, because schedule is non-null only when there is
    // one.
    qint64 used = state.currentMonthSnapshot->currentShift().recordedBreakUsedSec();
    if (const std::optional<Break> running = flex->openedBreak()) {
        if (const std::optional<QDateTime> began = readAttendanceDateTime(running->start)) {
            // With 600 seconds recorded and a break opened 120 seconds ago, used becomes 720. If
            // the start time cannot be read, the open break adds nothing and only the recorded
            // part is shown.
            used += elapsedSeconds(*began, clock().now());
        }
    }
    m_breaks->setVisible(true);
    m_breaks->setText(bilingualText(this, "Breaks:", "الاستراحات:") + u' ' +
                      // With the Arabic unit the figures read right to left, as the sentence does.
                      (isAr(this) ? breakUsageLabel(used, schedule->allowedBreakSec, QStringLiteral("د"))
                                  : ltrIsolate(breakUsageLabel(used, schedule->allowedBreakSec, QStringLiteral("m")))));
}

void SelfAttendanceScreen::onState()
{
    const SelfAttendanceState& state = m_deps.bloc->state();
    // An action's outcome is flashed first and then cleared with ResetActionFlow. Without the
    // clearing, the next state change, such as a loaded month, would flash the same outcome again.
    // The text is taken before the event is added, because the pointer leads into the bloc's
    // state.
    if (const Json* message = state.actionFlow.message()) {
        AppFlash::show(this, {.status = AppFlashStatus::success, .title = backendMessageText(this, *message)});
        m_deps.bloc->add(SelfAttendanceEvents::ResetActionFlow{});
    } else if (const Failure* failure = state.actionFlow.failureValue()) {
        AppFlash::show(this, {.status = AppFlashStatus::error, .title = failure->messageFor(isAr(this) ? QStringLiteral("ar") : QStringLiteral("en"))});
        m_deps.bloc->add(SelfAttendanceEvents::ResetActionFlow{});
    }
    render();
}

// One time stamp serves all the action buttons, so an accepted press on one also blocks the others
// for a moment. A refused press does not move the stamp: with a 400 ms interval and a press
// accepted at 0, one at 250 ms is refused and one at 450 ms is taken.
bool SelfAttendanceScreen::takePress()
{
    // The second press of a double click lands after the first one's answer
    // may have turned Check in into Check out: a press within a double
    // click's time of the one before does nothing.
    const qint64 nowMicros = clock().monotonicMicros();
    // The style hint is in milliseconds and the clock in microseconds: 400 becomes 400,000. The
    // monotonic clock keeps a change of the system time from stretching or cutting the window.
    const qint64 windowMicros = qint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) * 1000;
    if (m_lastPress && nowMicros - *m_lastPress < windowMicros) {
        return false;
    }
    m_lastPress = nowMicros;
    return true;
}

// The way in for Check in and the break button. Check out does not use it: it calls takePress()
// before its question and send() after the answer, so a quick confirmation is not refused as a
// double press.
void SelfAttendanceScreen::press(AppActionButton* button, std::function<void()> action)
{
    if (takePress()) {
        send(button, std::move(action));
    }
}

void SelfAttendanceScreen::send(AppActionButton* button, std::function<void()> action)
{
    // The page holds the focus while the buttons are off: a disabled focused
    // button would hand it on to the calendar and scroll the page down to it.
    const bool focused = button->hasFocus() || m_primary->hasFocus() || m_break->hasFocus();
    if (focused) {
        setFocus(Qt::OtherFocusReason);
    }
    // Remembered for render(), which hands the focus back once the action is over.
    m_returnFocus = focused;
    // Disabled at once: a second press before the state says "loading" sends nothing.
    m_primary->setButtonEnabled(false);
    m_break->setButtonEnabled(false);
    // The mark must be set before the action runs: render() keeps the loading look only on a
    // button that already has it, and that is how the pressed button is told from the other one.
    button->setLoading(true);
    action();
}

// A shift the employee ends cannot be taken back (a new check-in starts
// another one), and Check out stands where Check in was a moment before:
// it is sent only once the employee confirms.
QCoro::Task<void> SelfAttendanceScreen::askBeforeCheckingOut()
{
    // The flag is tested first, so a press while the question is open neither opens a second one
    // nor moves the time stamp.
    if (m_askingCheckOut || !takePress()) {
        co_return;
    }
    m_askingCheckOut = true;
    const std::optional<bool> agreed = co_await guardedBy(
        this, showAppConfirmModal(this, {.lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
                                         .title = bilingualText(this, "Check out now?", "تسجيل الانصراف الآن؟"),
                                         .message = bilingualText(this, "This ends your shift. To work on, you will check in again.",
                                                                  "سينهي هذا ورديتك. لمتابعة العمل ستسجّل الحضور من جديد."),
                                         .confirmLabel = bilingualText(this, "Check out", "تسجيل الانصراف"),
                                         .isDestructive = true}));
    m_askingCheckOut = false;
    // Sent only while the shift still runs and nothing else is on its way.
    const SelfAttendanceState& state = m_deps.bloc->state();
    // The state is read after the wait, since the shift may have ended or another action begun
    // while the question stood open. A dismissed question without an answer counts as a no.
    if (agreed.value_or(false) && state.openRecord() && !state.actionFlow.isLoading() && m_primary) {
        send(m_primary, [this] { m_deps.bloc->add(SelfAttendanceEvents::CheckOut{}); });
    }
}

// Brings every label and button in line with the bloc's state, and may run any number of times.
// There are three outcomes: a failed first load, which returns early with only the message and
// Re-try; an open shift; and no open shift, which also covers loading. The last two share the
// button, focus and calendar steps at the end.
void SelfAttendanceScreen::render()
{
    if (!m_primary) {
        return;
    }
    const SelfAttendanceState& state = m_deps.bloc->state();
    const bool busy = state.actionFlow.isLoading();
    // Loading and failure count only while there is no snapshot. Once there is one, paging to a
    // month that loads slowly or fails does not take the shift and its buttons away.
    const bool loadingHistory = !state.currentMonthSnapshot && (state.historyFlow.isLoading() || state.historyFlow.isInitial());
    const Failure* failed = state.currentMonthSnapshot ? nullptr : state.historyFlow.failure();
    const AttendanceRecordPtr open = state.openRecord();
    m_retry->setVisible(failed != nullptr);
    // The button stays hidden until the history has answered, because before that it is not known
    // whether it should offer Check in or Check out.
    m_primary->setVisible(!failed && !loadingHistory);
    if (failed) {
        m_title->setText(QString());
        m_elapsed->setText(QString());
        m_clockedIn->setText(QString());
        m_status->setText(failed->messageFor(isAr(this) ? QStringLiteral("ar") : QStringLiteral("en")));
        m_breaks->setVisible(false);
        m_break->setVisible(false);
        m_summary->setText(QString());
        return;
    }
    if (open && state.currentMonthSnapshot) {
        const EmpAttendanceHist& history = *state.currentMonthSnapshot;
        m_title->setText(bilingualText(this, "LIVE SHIFT", "الوردية حالية"));
        m_elapsed->setText(formatElapsed(elapsedSeconds(history.checkInTimeDate(), clock().now())));
        m_clockedIn->setText(bilingualText(this, "CLOCKED IN", "وقت الدخول") + QStringLiteral(": ") + ltrIsolate(history.checkInTime()));
        m_status->setText(QString());
        showBreaks();
        m_primary->setLabel(bilingualText(this, "Check out", "تسجيل الانصراف"));
        // The same button serves both directions, so its label and its action are replaced
        // together at each render. Check out goes through the question first, while Check in below
        // sends its event directly.
        m_primary->setOnTap([this] { fireAndForget(askBeforeCheckingOut()); });
        const auto* flex = dynamic_cast<const FlexibleAttendanceRecord*>(open.get());
        const auto* schedule = dynamic_cast<const FlexibleSchedule*>(history.currentShift().schedule.get());
        // Break buttons need a flexible record, a flexible schedule and an allowance above zero;
        // with an allowance of 0 the button stays hidden.
        const bool breaks = flex && schedule && schedule->allowedBreakSec > 0;
        const bool breakOpen = flex && flex->openedBreak().has_value();
        m_break->setVisible(breaks);
        m_break->setLabel(breakOpen ? bilingualText(this, "End Break", "إنهاء الاستراحة") : bilingualText(this, "Start Break", "بدء الاستراحة"));
        // breakOpen is captured by value, so a press sends the event that matches the label drawn
        // in this render, End Break or Start Break. The next render replaces both.
        m_break->setOnTap([this, breakOpen] {
            press(m_break, [this, breakOpen] {
                if (breakOpen) {
                    m_deps.bloc->add(SelfAttendanceEvents::EndBreak{});
                } else {
                    m_deps.bloc->add(SelfAttendanceEvents::StartBreak{});
                }
            });
        });
    } else {
        m_title->setText(QString());
        m_elapsed->setText(QString());
        m_clockedIn->setText(QString());
        m_breaks->setVisible(false);
        m_status->setText(loadingHistory ? bilingualText(this, "Loading…", "جارٍ التحميل…") : bilingualText(this, "Not clocked in", "لم يسجّل الحضور"));
        m_primary->setLabel(bilingualText(this, "Check in", "تسجيل الحضور"));
        m_primary->setOnTap([this] { press(m_primary, [this] { m_deps.bloc->add(SelfAttendanceEvents::CheckIn{}); }); });
        m_break->setVisible(false);
    }
    // While busy, a button keeps its loading look only if send() gave it one; when the action
    // ends, both lose it.
    m_primary->setLoading(busy && m_primary->args().loading);
    m_break->setLoading(busy && m_break->args().loading);
    m_primary->setButtonEnabled(!busy);
    m_break->setButtonEnabled(!busy);
    // The focus goes back only if the page itself still holds it: an employee who has moved
    // elsewhere meanwhile is not pulled back. It lands on the primary button, whichever button was
    // pressed.
    if (!busy && m_returnFocus && hasFocus()) {
        m_returnFocus = false;
        m_primary->setFocus(Qt::OtherFocusReason);
    }
    // While another month is loading there is no value here, and the calendar and the counts keep
    // what they last showed.
    if (const EmpAttendanceHist* month = state.historyFlow.value()) {
        // render() runs on each state change, so the grid is given its history only when the
        // month's data differs from what it was last given.
        if (m_calendar && !(m_shownMonth && *m_shownMonth == *month)) {
            m_shownMonth = *month;
            m_calendar->setHistory(*month);
        }
        const AttendanceStatusCounts& c = month->statusCounts;
        m_summary->setText(bilingualText(this, "Complete", "مكتمل") + QStringLiteral(" %1 · ").arg(c.complete) +
                           bilingualText(this, "Incomplete", "غير مكتمل") + QStringLiteral(" %1 · ").arg(c.incomplete) +
                           bilingualText(this, "Absent", "غائب") + QStringLiteral(" %1 · ").arg(c.absent) +
                           bilingualText(this, "Missing checkout", "انصراف مفقود") + QStringLiteral(" %1").arg(c.missingCheckout));
    }
}

} // namespace zarvo
