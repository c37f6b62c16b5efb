#pragma once

#include "features/attendance/domain/attendance_history.h"
#include "features/attendance/view/day_detail_panel.h"

#include "features/attendance/view/attendance_chat_corner.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zarvo {

class AppActionButton;
class FloatingActionButtons;
class AttendanceCalendarGrid;
class KitLabel;
class LocationAttendanceBloc;
class SelfAttendanceBloc;
class TimerHandle;

// The employee's own attendance: the running shift counting every second
// (or "Not clocked in"), the check-in and check-out, the break of a
// flexible shift, and the month's summary. A button is disabled as soon as
// it is pressed and stays so while its request runs; the outcome flashes.
// Check out asks first: the shift ends only once the employee confirms.
// On a location-bound personal device the page also keeps the location's
// roster fresh.
class SelfAttendanceScreen : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<SelfAttendanceBloc> bloc;
        // Set on a location-bound personal device.
        std::shared_ptr<LocationAttendanceBloc> roster;
        std::function<void()> back = [] {};
        // The corner stack's chat side (none without the tickets).
        AttendanceChatSide chat;
    };

    explicit SelfAttendanceScreen(Deps deps, QWidget* parent = nullptr);
    ~SelfAttendanceScreen() override;

    [[nodiscard]] AppActionButton* primaryButton() const { return m_primary; }
    [[nodiscard]] AppActionButton* breakButton() const { return m_break; }
    [[nodiscard]] QString elapsedText() const;
    [[nodiscard]] QString statusText() const;
    // "Breaks: 20m / 60m" on a flexible shift, else empty.
    [[nodiscard]] QString breaksText() const;
    [[nodiscard]] AttendanceCalendarGrid* calendar() const { return m_calendar; }
    // The open day sheet's day key and texts, one a line; empty while none is open.
    [[nodiscard]] QString dayText() const;
    [[nodiscard]] DayDetailPanel* dayPanel() const { return m_dayPanel.data(); }
    void refresh();
    // The corner stack whose refresh reloads the page.
    [[nodiscard]] FloatingActionButtons* floatingButtons() const { return m_floating; }

private:
    void build();
    void render();
    void tick();
    void showBreaks();
    void onState();
    void press(AppActionButton* button, std::function<void()> send);
    // Whether a press counts: not within a double click's time of the one before.
    bool takePress();
    // Disables the buttons, marks `button` busy and sends.
    void send(AppActionButton* button, std::function<void()> send);
    QCoro::Task<void> askBeforeCheckingOut();
    void selectDay(const QString& key, const DayRecord& day);

    Deps m_deps;
    FloatingActionButtons* m_floating = nullptr;
    // Keeps the stack's unread mark following the tickets.
    Subscription m_chatWatch;
    QPointer<QWidget> m_scaffold;
    KitLabel* m_title = nullptr;
    KitLabel* m_elapsed = nullptr;
    KitLabel* m_clockedIn = nullptr;
    KitLabel* m_breaks = nullptr;
    KitLabel* m_status = nullptr;
    KitLabel* m_summary = nullptr;
    AppActionButton* m_primary = nullptr;
    AppActionButton* m_break = nullptr;
    AppActionButton* m_retry = nullptr;
    AttendanceCalendarGrid* m_calendar = nullptr;
    QPointer<DayDetailPanel> m_dayPanel;
    std::optional<QString> m_selectedDay;
    // The month the calendar was last given.
    std::optional<EmpAttendanceHist> m_shownMonth;
    std::shared_ptr<TimerHandle> m_ticker;
    // When the last press was taken (monotonic microseconds), or none.
    std::optional<qint64> m_lastPress;
    // The focus goes back to the main button once the request is over.
    bool m_returnFocus = false;
    // The check-out confirmation is open.
    bool m_askingCheckOut = false;
};

} // namespace zarvo
