/*
 * Builds a day or range picker from a MonthGrid and a grid of years that share one stack. A tap on
 * a day goes to tapDay, which changes the picked days and then has sync refresh the pills and the
 * calendar, whose dayLook callback reads those members again. m_focused links the two pages: month
 * changes and day taps set it, the year grid opens on its year, and selectYear moves it and
 * returns to the calendar. In a dialog, confirm closes with result(); embedded there is no header
 * or button row, and single picks go out through onChanged.
 */
#include "ui/widgets/calendar/app_date_picker_dialog.h"

#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/calendar/app_calendar_day_state.h"
#include "ui/widgets/calendar/month_grid.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace zarvo {

namespace {

// Distance from the top of one year row to the next: a 40 px cell plus the grid's 8 px spacing.
// The cell height is derived from it, and the scroll offset in buildYearGrid multiplies by it, so
// a change of spacing must be made here too.
constexpr double kYearRowPitch = 48;

// One year of the year grid.
class YearCell final : public KitTapTarget {
public:
    YearCell(int year, bool focused, bool current, QWidget* parent)
        : KitTapTarget(parent), m_year(year), m_focused(focused), m_current(current)
    {
        setFixedHeight(int(kYearRowPitch - 8));
        setMinimumWidth(72);
        setAccessibleName(QString::number(year));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        QColor ink = scheme.onSurface;
        int weight = 500;
        // The focused year wins when it is also the present year, so that cell gets the solid fill
        // and not the tint.
        if (m_focused) {
            painter.fillPath(shape, scheme.primary);
            ink = scheme.onPrimary;
            weight = 700;
        } else if (m_current) {
            painter.fillPath(shape, withAlpha(scheme.primary, 0.10));
            ink = scheme.primary;
            weight = 700;
        }
        paintInk(painter, shape, ink);
        paintFocusRing(painter, shape);
        painter.setFont(textTheme(this).bodyMedium().withWeight(weight).font());
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_year));
    }

private:
    int m_year;
    bool m_focused;
    bool m_current;
};

} // namespace

QString toString(AppDateMode mode)
{
    return mode == AppDateMode::single ? QStringLiteral("AppDateMode.single") : QStringLiteral("AppDateMode.range");
}

QString pickerDayText(const std::optional<QDateTime>& day)
{
    if (!day) {
        return {};
    }
    const QDate d = dateOnly(*day);
    // Plain %1 markers, unlike %L1, keep the digits Western whatever the locale is.
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year());
}

RangePill::RangePill(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RangePill::set(const QString& label, bool active)
{
    m_label = label;
    m_active = active;
    setAccessibleName(label);
    update();
}

QSize RangePill::sizeHint() const
{
    // Must be the same font as in paintEvent, or the measured width won't fit the drawn label. The
    // label gets 8 px on each side and 6 px above and below.
    const QFontMetrics metrics(textTheme(this).labelSmall().withWeight(600).font());
    return {metrics.horizontalAdvance(m_label) + 16, metrics.height() + 12};
}

void RangePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, m_active ? withAlpha(scheme.primary, 0.10) : scheme.surfaceContainerHighOr());
    painter.setFont(textTheme(this).labelSmall().withWeight(600).font());
    painter.setPen(m_active ? scheme.primary : scheme.outline);
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}

AppDatePickerDialog::AppDatePickerDialog(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    // The window is fixed when the picker opens.
    m_firstDay = m_args.firstDay.value_or(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    // Without a given end the window runs 365 days from now: opened on 10 March 2025, it ends on
    // 10 March 2026.
    m_lastDay = m_args.lastDay.value_or(deviceNow().addDays(365));
    // The start value seeds both the single pick and the range start; the mode decides later which
    // of them is read.
    m_selected = m_args.start;
    m_rangeStart = m_args.start;
    m_rangeEnd = m_args.end;
    m_focused = m_args.start ? dateOnly(*m_args.start) : deviceNow().date();

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    if (m_args.embedded) {
        column->setContentsMargins(0, 0, 0, 0);
    } else if (m_args.compact) {
        column->setContentsMargins(20, 4, 20, 20);
    } else {
        column->setContentsMargins(0, 0, 0, 0);
    }
    // Embedded, m_title, m_clear and m_confirm stay null, which is why restyle tests for them.
    if (!m_args.embedded) {
        auto* header = new QHBoxLayout;
        m_title = new KitLabel(QString(), TextRole::titleSmall, {}, this);
        m_title->setWeight(800);
        header->addWidget(m_title, 1);
        header->addWidget(roundCloseButton([this] { AppModal::dismiss(this); }, this));
        column->addLayout(header);
    }
    if (m_args.mode == AppDateMode::range) {
        column->addSpacing(12);
        auto* pills = new QHBoxLayout;
        pills->setSpacing(8);
        m_startPill = new RangePill(this);
        m_endPill = new RangePill(this);
        auto* arrow = new StrokeIconWidget(AppGlyphs::chevronEnd(), 16, QColor(), 1.5, this);
        // The arrow has no member of its own; restyle finds it by this name to recolour and mirror
        // it.
        arrow->setObjectName(QStringLiteral("rangeArrow"));
        pills->addWidget(m_startPill, 1);
        pills->addWidget(arrow);
        pills->addWidget(m_endPill, 1);
        column->addLayout(pills);
    }
    // An embedded single picker has neither header nor pills above the calendar, so it needs no
    // gap.
    if (!(m_args.embedded && m_args.mode == AppDateMode::single)) {
        column->addSpacing(12);
    }
    m_stack = new QStackedWidget(this);
    MonthGrid::Args grid;
    grid.firstDay = dateOnly(m_firstDay);
    grid.lastDay = dateOnly(m_lastDay);
    grid.focusedMonth = m_focused;
    grid.rowHeight = 44;
    grid.today = MonthGrid::TodayLook::tint;
    // Reads the current members on each call, so a changed pick needs no more than a refresh of
    // the grid. For a range from the 5th to the 8th, the 5th and 8th are selected while the 6th
    // and 7th are inRange; with no end yet, no day is inRange.
    grid.dayLook = [this](QDate day) {
        MonthGridDay look;
        if (m_args.mode == AppDateMode::single) {
            look.selected = m_selected && dateOnly(*m_selected) == day;
        } else {
            const std::optional<QDate> start = m_rangeStart ? std::optional(dateOnly(*m_rangeStart)) : std::nullopt;
            const std::optional<QDate> end = m_rangeEnd ? std::optional(dateOnly(*m_rangeEnd)) : std::nullopt;
            look.selected = (start && *start == day) || (end && *end == day);
            look.inRange = start && end && day > *start && day < *end;
        }
        return look;
    };
    grid.onDayTapped = [this](QDate day) { tapDay(day); };
    // Keeps m_focused on the shown month, so the year grid highlights the right year after the
    // user has paged through months.
    grid.onMonthChanged = [this](QDate month) { m_focused = month; };
    grid.onTitleTapped = [this] { showYears(); };
    m_calendar = new MonthGrid(std::move(grid), m_stack);
    m_stack->addWidget(m_calendar);
    m_yearScroll = new QScrollArea(m_stack);
    useKitScrollBars(m_yearScroll);
    m_yearScroll->setFrameShape(QFrame::NoFrame);
    m_yearScroll->setWidgetResizable(true);
    // buildYearGrid subtracts the same 280 to get the scroll range, so the two numbers must change
    // together.
    m_yearScroll->setFixedHeight(280);
    m_yearScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_yearScroll->viewport()->setAutoFillBackground(false);
    m_yearScroll->setAutoFillBackground(false);
    m_stack->addWidget(m_yearScroll);
    column->addWidget(m_stack);
    if (!m_args.embedded) {
        column->addSpacing(16);
        auto* actions = new QHBoxLayout;
        actions->setSpacing(10);
        m_clear = new KitActionButton(KitActionButton::Look::secondary, [this] { clear(); }, this);
        m_confirm = new KitActionButton(KitActionButton::Look::primary, [this] { confirm(); }, this);
        actions->addWidget(m_clear, 1);
        actions->addWidget(m_confirm, 1);
        column->addLayout(actions);
    }
    setFocusProxy(m_calendar);
    // Comes after the calendar is built, because restyle ends in sync, which uses m_calendar
    // without a null test.
    watchScopes(this, [this](int) { restyle(); });
    restyle();
}

QCoro::Task<std::optional<DatePickerResult>> AppDatePickerDialog::show(QWidget* context, Args args)
{
    // Forced off whatever the caller passed, since a dialog needs the header with its close button
    // and the Confirm button to end with an answer.
    args.embedded = false;
    auto* picker = new AppDatePickerDialog(std::move(args));
    DialogOptions options;
    options.maxWidth = 400;
    // The picker's own header already has a close button.
    options.showCloseButton = false;
    return AppModal::dialog<DatePickerResult>(context, picker, options);
}

// Sets again whatever depends on language, direction or colours. It ends with sync because the
// pills' placeholder words are translated too.
void AppDatePickerDialog::restyle()
{
    if (m_title) {
        m_title->setText(m_args.mode == AppDateMode::range
                                  ? bilingualText(this, "Select Date Range", "اختر الفترة")
                                  : bilingualText(this, "Select Date", "اختر التاريخ"));
    }
    if (auto* arrow = findChild<StrokeIconWidget*>(QStringLiteral("rangeArrow"))) {
        arrow->setIcon(isRightToLeft() ? mirrored(AppGlyphs::chevronEnd()) : AppGlyphs::chevronEnd());
        arrow->setColor(colorScheme(this).outlineVariant);
    }
    // Both buttons are created together, so one test covers the two.
    if (m_clear) {
        m_clear->setText(bilingualText(this, "Clear", "مسح"));
        m_confirm->setText(bilingualText(this, "Confirm", "تأكيد"));
    }
    sync();
}

void AppDatePickerDialog::sync()
{
    // The start pill is active until an end is picked, even while it still reads "Start"; then the
    // end pill takes over. Exactly one of them is active at a time.
    if (m_startPill) {
        m_startPill->set(m_rangeStart ? pickerDayText(m_rangeStart) : bilingualText(this, "Start", "بدأت"),
                         !m_rangeEnd);
        m_endPill->set(m_rangeEnd ? pickerDayText(m_rangeEnd) : bilingualText(this, "End", "انتهت"),
                       m_rangeEnd.has_value());
    }
    m_calendar->refresh();
}

void AppDatePickerDialog::tapDay(QDate day)
{
    const QDateTime picked = utcMidnight(day);
    m_focused = day;
    if (m_args.mode == AppDateMode::single) {
        m_selected = picked;
        sync();
        if (m_args.onChanged) {
            m_args.onChanged(picked);
        }
        return;
    }
    // A tap starts a new range when there is no start or the range is complete. Tapping the 10th,
    // the 5th and then the 20th gives 10 alone, then 5 to 10, then 20 alone.
    if (!m_rangeStart || m_rangeEnd) {
        m_rangeStart = picked;
        m_rangeEnd.reset();
    } else {
        const QDate first = dateOnly(*m_rangeStart);
        // A second tap on the start day leaves the range open, so taps can't make a range of one
        // day.
        if (day == first) {
            return;
        }
        // The earlier day always becomes the start.
        if (day > first) {
            m_rangeEnd = picked;
        } else {
            m_rangeEnd = m_rangeStart;
            m_rangeStart = picked;
        }
    }
    sync();
}

void AppDatePickerDialog::showYears()
{
    m_showYears = true;
    buildYearGrid();
    m_stack->setCurrentWidget(m_yearScroll);
    // Cells lie in year order from the first year, so 2026 in a window from 2020 is index 6. The
    // bounds test covers a focused year outside the window, where no cell takes the focus.
    if (const int index = m_focused.year() - m_firstDay.date().year(); index >= 0 && index < m_yearCells.size()) {
        m_yearCells[index]->setFocus();
    }
}

void AppDatePickerDialog::buildYearGrid()
{
    // Deleting the host also deletes its cells, so the list of pointers must be emptied with it.
    // On the first call the host is null and the delete does nothing.
    delete m_yearHost;
    m_yearCells.clear();
    m_yearHost = new QWidget;
    m_yearHost->setAutoFillBackground(false);
    auto* grid = new QGridLayout(m_yearHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const int firstYear = m_firstDay.date().year();
    const int lastYear = m_lastDay.date().year();
    const int presentYear = deviceNow().date().year();
    for (int year = firstYear; year <= lastYear; ++year) {
        auto* cell = new YearCell(year, year == m_focused.year(), year == presentYear, m_yearHost);
        cell->setOnTap([this, year] { selectYear(year); });
        // Four years to a row: from 2020, the year 2026 has offset 6 and lands in row 1, column 2.
        grid->addWidget(cell, (year - firstYear) / 4, (year - firstYear) % 4);
        m_yearCells << cell;
    }
    // An extra stretching row takes the spare height, so a few years stay at the top and don't
    // spread out.
    grid->setRowStretch(grid->rowCount(), 1);
    m_yearScroll->setWidget(m_yearHost);
    m_yearHost->adjustSize();
    // The range is set by hand before the value, because a scroll bar cuts its value to the
    // current range. The value uses whole rows: 2026 from 2020 is 6 / 4 = 1 row, so 48 px.
    m_yearScroll->verticalScrollBar()->setRange(0, std::max(0, m_yearHost->height() - 280));
    m_yearScroll->verticalScrollBar()->setValue(int((m_focused.year() - firstYear) / 4 * kYearRowPitch));
}

void AppDatePickerDialog::selectYear(int year)
{
    // Day 1 exists in every month, whereas keeping the day could give an invalid date such as 29
    // February 2025. The clamp then brings the date into the window: with a first day of 15 March
    // 2024, choosing 2024 while in January gives 15 March 2024. The clamp needs the first day not
    // to be after the last.
    QDate candidate(year, m_focused.month(), 1);
    candidate = std::clamp(candidate, dateOnly(m_firstDay), dateOnly(m_lastDay));
    m_focused = candidate;
    m_showYears = false;
    m_calendar->setFocusedMonth(candidate);
    m_calendar->setCursor(candidate);
    m_stack->setCurrentWidget(m_calendar);
    m_calendar->setFocus();
}

// Empties the picks but keeps the shown month and leaves the dialog open, without calling
// onChanged. Confirming afterwards gives a result with no days in it, which differs from the
// missing result of a dismissal.
void AppDatePickerDialog::clear()
{
    m_selected.reset();
    m_rangeStart.reset();
    m_rangeEnd.reset();
    sync();
}

DatePickerResult AppDatePickerDialog::result() const
{
    if (m_args.mode == AppDateMode::single) {
        return {m_selected, std::nullopt};
    }
    // The end is empty when just one day of the range was tapped.
    return {m_rangeStart, m_rangeEnd};
}

void AppDatePickerDialog::confirm()
{
    AppModal::close(this, result());
}

} // namespace zarvo
