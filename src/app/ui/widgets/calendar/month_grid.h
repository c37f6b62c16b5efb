#pragma once

// One month of days on our own grid, shared by the date picker and the
// month calendar: Gregorian, weeks from Sunday (the rightmost column in
// Arabic), days of neighbouring months not shown, a header with the month
// title between two chevrons that point outwards in either direction.
//
// Keyboard: the arrows move a cursor day (left and right follow the reading
// direction), Page Up / Page Down move a month, Enter or Space picks the
// cursor day when it is enabled.

#include <QDate>
#include <QSet>
#include <QWidget>
#include <functional>

class QPainter;

namespace zarvo {

class KitGlyphButton;
class KitTapTarget;
class KitLabel;

// How one day is drawn and whether it reacts.
struct MonthGridDay {
    bool enabled = true;
    bool selected = false; // a filled primary circle
    bool inRange = false;  // a band between two selected ends
    bool struck = false;   // the number struck through
    bool freeMarker = false;
    bool weekend = false;
};

class MonthDays;

class MonthGrid : public QWidget {
    Q_OBJECT
public:
    enum class TodayLook { tint, ring };
    struct Args {
        QDate firstDay;
        QDate lastDay;
        QDate focusedMonth;
        std::function<MonthGridDay(QDate)> dayLook;
        std::function<void(QDate)> onDayTapped;
        // The grid already shows the new month when this is called.
        std::function<void(QDate)> onMonthChanged;
        std::function<void()> onTitleTapped;
        // The header's title for a month (any day of it).
        std::function<QString(const QWidget*, QDate)> title;
        double rowHeight = 44;
        bool compact = false;
        TodayLook today = TodayLook::tint;
        // Monday 1 … Sunday 7.
        QSet<int> weekendDays;
        // Draws a day in place of the grid's own look (its cell, margins
        // included, and its look); the focus ring is drawn over it.
        std::function<void(QPainter&, const QRectF&, QDate, const MonthGridDay&)> paintDay{};
    };
    explicit MonthGrid(Args args, QWidget* parent = nullptr);

    void setFocusedMonth(QDate anyDayOfMonth);
    [[nodiscard]] QDate focusedMonth() const { return m_month; }
    // Repaints after the owner's day looks changed.
    void refresh();

    [[nodiscard]] QDate cursor() const;
    void setCursor(QDate day);
    // Where a day sits in the grid's own coordinates (empty when it is not
    // shown); for pointer tests.
    [[nodiscard]] QRect dayRect(QDate day) const;
    [[nodiscard]] QWidget* daysWidget() const;
    [[nodiscard]] KitTapTarget* titleButton() const { return m_title; }
    [[nodiscard]] KitGlyphButton* previousButton() const { return m_previous; }
    [[nodiscard]] KitGlyphButton* nextButton() const { return m_next; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] bool canGoBack() const;
    [[nodiscard]] bool canGoForward() const;
    void stepMonth(int months);

private:
    friend class MonthDays;
    void restyle();
    Args m_args;
    QDate m_month;
    KitGlyphButton* m_previous;
    KitGlyphButton* m_next;
    KitTapTarget* m_title;
    KitLabel* m_titleLabel;
    MonthDays* m_days;
};

} // namespace zarvo
