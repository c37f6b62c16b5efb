#pragma once

#include "features/attendance/domain/attendance_history.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace zarvo {

class AppPulseDot;
class KitLabel;
class TimerHandle;

// The dot the attendance views mark something live with: it fades in over
// 1900 ms and out again, for as long as it is shown.
[[nodiscard]] AppPulseDot* attendancePulsingDot(QColor color, double size, QWidget* parent = nullptr);

// An employee's running shift: the time since clock-in counting each
// second, today's date and time, the schedule, the clock-in, the slot of a
// fixed shift and, on a flexible one, the breaks against the allowance
// (counting while a break is open), the hours required and attended and a
// progress bar. Empty when the history has no open shift. The counters tick
// only while the block is shown; the bar is redrawn every 30 seconds.
class LiveShiftBlock : public QWidget {
    Q_OBJECT
public:
    explicit LiveShiftBlock(EmpAttendanceHist history, QWidget* parent = nullptr);
    ~LiveShiftBlock() override;

    void setHistory(EmpAttendanceHist history);
    [[nodiscard]] const EmpAttendanceHist& history() const { return m_history; }

    // R ÷ 3600 in its shortest exact form, always with a fraction: 8.0, 7.5.
    [[nodiscard]] static QString requiredHours(qint64 requiredSec);

    // True when the history has no open shift and the block draws nothing.
    [[nodiscard]] bool isBlank() const { return m_blank; }
    [[nodiscard]] QString elapsedText() const;
    [[nodiscard]] QString clockText() const;
    // The info rows' labels, in order, and a row's value ("" for none).
    [[nodiscard]] QStringList rowLabels() const;
    [[nodiscard]] QString rowValue(const QString& label) const;
    // The progress bar's share (0..1) and its text, on a flexible shift.
    [[nodiscard]] std::optional<double> progress() const;
    [[nodiscard]] QString progressText() const;
    [[nodiscard]] AppPulseDot* pulsingDot() const { return m_dot; }
    [[nodiscard]] bool isTicking() const { return m_ticker != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Row {
        QString label;
        KitLabel* value = nullptr;
    };
    void build();
    void tick();
    void refreshProgress();
    void startTimers();
    void stopTimers();

    EmpAttendanceHist m_history;
    QPointer<QWidget> m_body;
    bool m_blank = true;
    AppPulseDot* m_dot = nullptr;
    KitLabel* m_elapsed = nullptr;
    KitLabel* m_clock = nullptr;
    KitLabel* m_breaks = nullptr;
    KitLabel* m_attended = nullptr;
    KitLabel* m_progressText = nullptr;
    QWidget* m_bar = nullptr;
    std::vector<Row> m_rows;
    std::shared_ptr<TimerHandle> m_ticker;
    std::shared_ptr<TimerHandle> m_progressTimer;
};

} // namespace zarvo
