#pragma once

#include "core/error/failure.h"
#include "features/attendance/domain/attendance_history.h"
#include "features/attendance/view/day_detail_panel.h"
#include "features/attendance/view/live_shift_block.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QStackedLayout;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppInput;
class AppPagedList;
class AppSearchBar;
class AttendanceCalendarGrid;
class AttendanceManagementBloc;
class KitLabel;
class ManagerMonthlySummaryBlock;
class ZarvoErrorBanner;
struct EmployeeEntity;

// Asks for a date (from 1 January of the year before `initial` up to today)
// and then a time of day; none when either is cancelled. Seconds are 0.
using ManagerTimePicker = std::function<QCoro::Task<std::optional<QDateTime>>(QWidget* context, QDateTime initial)>;
[[nodiscard]] QCoro::Task<std::optional<QDateTime>> pickManagerTime(QWidget* context, QDateTime initial);

// The manager's tools for one visit: the employee search, and the chosen
// employee's attendance with the live shift, the actions on the employee's
// behalf and the month's summary. Both read the one holder the entry was
// given. No control of the program leads here.
class EmployeeManagementEntry : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<AttendanceManagementBloc> bloc;
        std::function<void()> back = [] {};
        // The pickers; a test gives its own.
        ManagerTimePicker pickTime = pickManagerTime;
    };

    explicit EmployeeManagementEntry(Deps deps, QWidget* parent = nullptr);
    ~EmployeeManagementEntry() override;

    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] AppPagedList* employeeList() const { return m_list; }
    // The hint shown in place of the list before the first search, or empty.
    [[nodiscard]] QString idleHint() const;
    [[nodiscard]] bool showsDetail() const;
    [[nodiscard]] QString liveText() const;
    // The month's summary, heading and rows one a line; empty until the month is read.
    [[nodiscard]] QString summaryText() const;
    [[nodiscard]] ManagerMonthlySummaryBlock* summary() const { return m_summary; }
    // The compact bar's title now.
    [[nodiscard]] QString barTitle() const;
    // Whether the month's placeholder stands where the employee's month will.
    [[nodiscard]] bool showsLoading() const;
    // The action buttons shown now, by label.
    [[nodiscard]] QList<AppActionButton*> actionButtons() const;
    // A month that did not load: its message, and the Re-try under it (shown
    // in place of the month, its live shift and its actions); empty otherwise.
    [[nodiscard]] QString failureText() const;
    // The failed search's message as shown; empty while none is.
    [[nodiscard]] QString searchFailureText() const;
    [[nodiscard]] AppActionButton* retryButton() const { return m_failed && !m_failed->isHidden() ? m_retry : nullptr; }
    // Opens the detail of an employee (as a tap on the employee's card does).
    void openEmployee(const EmployeeEntity& employee);
    // The start form's fields, while it is open.
    [[nodiscard]] AppInput* startLocationField() const;
    [[nodiscard]] AppActionButton* startSendButton() const;
    // The start form's time and its Edit, while the form is open.
    [[nodiscard]] AppActionButton* startTimeButton() const;
    [[nodiscard]] QString startFormError() const;
    [[nodiscard]] AttendanceCalendarGrid* calendar() const;
    // The live shift while the employee is clocked in, else none.
    [[nodiscard]] LiveShiftBlock* liveShift() const;
    // The role under the employee's name.
    [[nodiscard]] QString roleText() const;
    // The open day sheet's panel, or none.
    [[nodiscard]] DayDetailPanel* dayPanel() const { return m_dayPanel.data(); }
    [[nodiscard]] std::optional<QString> selectedDayKey() const { return m_selectedDay; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void placeTitles();
    void renderSearch();
    void renderDetail();
    void onState();
    void showSearch();
    void openDay(const QString& key, const DayRecord& day);
    void resetCalendar();
    void openStartForm();
    void sendStart();
    QCoro::Task<void> act(int action);

    Deps m_deps;
    QPointer<QWidget> m_scaffold;
    QStackedLayout* m_pages = nullptr;
    AppSearchBar* m_search = nullptr;
    AppPagedList* m_list = nullptr;
    KitLabel* m_idleHint = nullptr;
    ZarvoErrorBanner* m_searchFailed = nullptr;
    QWidget* m_detail = nullptr;
    KitLabel* m_name = nullptr;
    KitLabel* m_role = nullptr;
    KitLabel* m_live = nullptr;
    QVBoxLayout* m_liveSlot = nullptr;
    QPointer<LiveShiftBlock> m_liveShift;
    QPointer<DayDetailPanel> m_dayPanel;
    std::optional<QString> m_selectedDay;
    ManagerMonthlySummaryBlock* m_summary = nullptr;
    // The compact bar's title.
    KitLabel* m_barTitle = nullptr;
    KitLabel* m_searchTitle = nullptr;
    // The month's placeholder while it loads, and what stands in its place after.
    QWidget* m_loading = nullptr;
    QWidget* m_content = nullptr;
    // The failed month's message over Re-try.
    QWidget* m_failed = nullptr;
    ZarvoErrorBanner* m_failedBanner = nullptr;
    AppActionButton* m_retry = nullptr;
    // The employee opened last.
    std::optional<qint64> m_opening;
    QWidget* m_buttons = nullptr;
    QVBoxLayout* m_calendarSlot = nullptr;
    QPointer<AttendanceCalendarGrid> m_calendar;
    // The month the calendar was last given.
    std::optional<EmpAttendanceHist> m_shownMonth;
    QList<AppActionButton*> m_actions;
    QPointer<QWidget> m_form;
    QPointer<AppInput> m_locationField;
    QPointer<AppActionButton> m_send;
    QPointer<AppActionButton> m_timeButton;
    QPointer<KitLabel> m_formError;
    QDateTime m_startTime;
    // The load-more failure flashed last.
    std::optional<Failure> m_flashed;
    bool m_picking = false;
};

} // namespace zarvo
