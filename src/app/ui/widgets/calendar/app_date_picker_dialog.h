#pragma once

// The kit's own picker for one day or a range of days: a month calendar with
// a year grid behind the month title, range pills, and Clear / Confirm. In a
// dialog it closes with a DatePickerResult on Confirm and none from its close
// button or a dismissal; embedded it closes nothing and reports days through
// onChanged.

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QStackedWidget;
class QScrollArea;

namespace zarvo {

class KitActionButton;
class KitLabel;
class KitTapTarget;
class MonthGrid;
class RangePill;

enum class AppDateMode { single, range };
[[nodiscard]] QString toString(AppDateMode mode);

struct DatePickerResult {
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    bool operator==(const DatePickerResult&) const = default;
};

// "01-03-2025": day and month padded, Western digits; empty for none.
[[nodiscard]] QString pickerDayText(const std::optional<QDateTime>& day);

class AppDatePickerDialog : public QWidget {
    Q_OBJECT
public:
    struct Args {
        AppDateMode mode = AppDateMode::single;
        std::optional<QDateTime> start{};
        std::optional<QDateTime> end{};
        std::optional<QDateTime> firstDay{};
        std::optional<QDateTime> lastDay{};
        bool compact = false;
        bool embedded = false;
        std::function<void(const QDateTime&)> onChanged{};
    };
    explicit AppDatePickerDialog(Args args, QWidget* parent = nullptr);

    // Opens the picker in a dialog on `context`'s window.
    static QCoro::Task<std::optional<DatePickerResult>> show(QWidget* context, Args args);

    [[nodiscard]] std::optional<QDateTime> selected() const { return m_selected; }
    [[nodiscard]] std::optional<QDateTime> rangeStart() const { return m_rangeStart; }
    [[nodiscard]] std::optional<QDateTime> rangeEnd() const { return m_rangeEnd; }
    [[nodiscard]] QDate focusedDay() const { return m_focused; }
    [[nodiscard]] bool showingYears() const { return m_showYears; }
    [[nodiscard]] QDateTime firstDay() const { return m_firstDay; }
    [[nodiscard]] QDateTime lastDay() const { return m_lastDay; }
    [[nodiscard]] MonthGrid* calendar() const { return m_calendar; }
    [[nodiscard]] RangePill* startPill() const { return m_startPill; }
    [[nodiscard]] RangePill* endPill() const { return m_endPill; }
    [[nodiscard]] QList<KitTapTarget*> yearCells() const { return m_yearCells; }
    [[nodiscard]] QScrollArea* yearScroll() const { return m_yearScroll; }
    [[nodiscard]] KitActionButton* clearButton() const { return m_clear; }
    [[nodiscard]] KitActionButton* confirmButton() const { return m_confirm; }
    [[nodiscard]] DatePickerResult result() const;

    void showYears();
    void selectYear(int year);
    void tapDay(QDate day);
    void clear();
    void confirm();

private:
    void restyle();
    void sync();
    void buildYearGrid();
    Args m_args;
    QDateTime m_firstDay;
    QDateTime m_lastDay;
    std::optional<QDateTime> m_selected;
    std::optional<QDateTime> m_rangeStart;
    std::optional<QDateTime> m_rangeEnd;
    QDate m_focused;
    bool m_showYears = false;
    KitLabel* m_title = nullptr;
    RangePill* m_startPill = nullptr;
    RangePill* m_endPill = nullptr;
    QStackedWidget* m_stack = nullptr;
    MonthGrid* m_calendar = nullptr;
    QScrollArea* m_yearScroll = nullptr;
    QWidget* m_yearHost = nullptr;
    QList<KitTapTarget*> m_yearCells;
    KitActionButton* m_clear = nullptr;
    KitActionButton* m_confirm = nullptr;
};

// One of the two range pills.
class RangePill : public QWidget {
    Q_OBJECT
public:
    explicit RangePill(QWidget* parent = nullptr);
    void set(const QString& label, bool active);
    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_active = false;
};

} // namespace zarvo
