/*
 * Wraps a MonthGrid whose callbacks look each day up in the held history, paint its cell and
 * report taps and month moves. One pair of helpers turns a status text into a theme colour and a
 * bilingual label, and both the day cells and the legend go through it. The month shown is kept in
 * m_month and m_year beside the grid's own focused month, so a change on either side has to be
 * carried to the other. New history, a month move and a scope change all end in restyle(), which
 * refills the texts, repaints and puts today's dot back in place.
 */
#include "features/attendance/view/attendance_calendar_grid.h"

#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/calendar/month_grid.h"
#include "features/attendance/view/live_shift_block.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <stdexcept>

namespace zarvo {

namespace {

// The rows of the table below fill this by position, so the dark colour must stay before the light
// one. Both are written as alpha, red, green, blue.
struct StatusColours {
    std::vector<const char*> texts;
    QRgb dark;
    QRgb light;
};

// Built on the first call and shared afterwards. Texts in one row are synonyms for colouring only,
// and spelling counts: "on-time" is listed with a hyphen, "partially_attended" with an underscore.
const std::vector<StatusColours>& statusColours()
{
    static const std::vector<StatusColours> table{
        {{"full", "complete", "on-time", "attended"}, 0xFF3DD68C, 0xFF067A53},
        {{"partially_attended", "incomplete", "late"}, 0xFFF5C518, 0xFF9B5A00},
        {{"absent"}, 0xFFF87A32, 0xFFB83E00},
        {{"missing-checkout"}, 0xFFF0566A, 0xFFCC2233},
        {{"holiday"}, 0xFFC589F2, 0xFF7A2BB8},
        {{"time-off"}, 0xFF6DA9FF, 0xFF1A4FCC},
    };
    return table;
}

// The legend's order.
constexpr const char* kLegend[] = {"complete", "absent", "incomplete", "missing-checkout", "holiday", "time-off"};

// Passes transparent as the fallback, so an unknown or missing status gives alpha 0. The day
// painter relies on that: the status strip then leaves no mark, and the label's pen tests for it.
QColor calendarColour(const std::optional<QString>& status, const QWidget* context)
{
    return attendanceStatusColor(status, context, QColor(Qt::transparent));
}

// A legend item's square in its status colour.
class CalendarLegendSquare final : public QWidget {
public:
    explicit CalendarLegendSquare(QString status) : m_status(std::move(status)) { setFixedSize(10, 10); }

protected:
    // The colour is looked up at each paint and not stored, so after a theme change a repaint is
    // enough.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(calendarColour(m_status, this));
        p.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    QString m_status;
};

// Where a day's number stands in its cell, and the mark after it (today's
// dot, a holiday's star) in the reading direction.
struct CalendarNumberPlace {
    QRectF number;
    double markX;
};

// For a box 50 wide and 80 high at the origin, the cell spans 2 to 48 and the number area 10 to
// 40. With digits 16 wide the mark starts at 10 + 16 + 6 = 32 left to right, and at 40 - 16 - 12 =
// 12 right to left.
CalendarNumberPlace calendarNumberPlace(const QRectF& box, int day, bool rtl, const QFont& font)
{
    // The same inset of 2 is applied in paintDay; the two must stay equal or the number drifts
    // from its frame.
    const QRectF cell = box.adjusted(2, 2, -2, -2);
    const QRectF number(cell.left() + 8, cell.top() + 8, cell.width() - 16, 20);
    const double width = QFontMetricsF(font).horizontalAdvance(QString::number(day));
    return {number, rtl ? number.right() - width - 12 : number.left() + width + 6};
}

} // namespace

// Takes the cell after its inset, not the raw box. The number ends 28 below the cell's top, so the
// label starts 2 under it and stops 3 above the cell's bottom: a cell 76 high leaves a label box
// of 43.
QRectF calendarDayLabelBox(const QRectF& cell) { return QRectF(cell.left() + 1, cell.top() + 30, cell.width() - 2, cell.height() - 33); }

CalendarDayLabel calendarDayLabel(const QWidget* context, const QString& text, const QSizeF& box)
{
    // One line at the label size when it fits; else the words over two
    // lines, the type a step smaller each time until they fit; elided only
    // when even the smallest type cannot hold them.
    const QFont base = textTheme(context).labelSmall().withWeight(600).font();
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    // pixelSize() is -1 for a font sized in points, so the resolved font supplies the size then.
    const double start = base.pixelSize() > 0 ? base.pixelSize() : QFontInfo(base).pixelSize();
    for (double size = start; size >= 8; size -= 0.5) {
        QFont font = base;
        // Pixel sizes are whole numbers, so the half steps are cut down: from 11 the type goes
        // through 11, 10, 9 and 8.
        font.setPixelSize(int(size));
        if (QFontMetricsF(font).horizontalAdvance(text) <= box.width()) {
            return {font, {text}};
        }
        // Below the label size the Latin tracking goes too.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        const QFontMetricsF metrics(font);
        const int maxLines = int(box.height() / metrics.height());
        QStringList lines;
        // A box with room for a single line rules out wrapping at this size, whatever the words
        // measure.
        bool fits = maxLines >= 2;
        for (const QString& word : words) {
            // A word too wide on its own cannot be helped by wrapping, so this size is given up
            // and a smaller one is tried.
            if (metrics.horizontalAdvance(word) > box.width()) {
                fits = false;
                break;
            }
            // Words are packed greedily: each joins the last line while the pair still fits, else
            // it opens a new one. "Missing Checkout" in a box that holds either word but not both
            // becomes two lines.
            const QString joined = lines.isEmpty() ? word : lines.back() + u' ' + word;
            if (!lines.isEmpty() && metrics.horizontalAdvance(joined) <= box.width()) {
                lines.back() = joined;
            } else {
                lines << word;
            }
        }
        if (fits && lines.size() <= std::min(2, maxLines)) {
            return {font, lines};
        }
    }
    // Reached when no size gave a fit, and also when the label type starts below 8, since the loop
    // then never runs.
    QFont smallest = base;
    smallest.setPixelSize(8);
    smallest.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return {smallest, {QFontMetricsF(smallest).elidedText(text, Qt::ElideRight, box.width())}};
}

// The comparison is case-sensitive and does no trimming, so a text that differs only in case takes
// the fallback.
QColor attendanceStatusColor(const std::optional<QString>& status, const QWidget* context, std::optional<QColor> fallback)
{
    const bool dark = isDark(context);
    if (status) {
        for (const StatusColours& row : statusColours()) {
            for (const char* text : row.texts) {
                if (*status == QLatin1String(text)) {
                    return QColor::fromRgba(dark ? row.dark : row.light);
                }
            }
        }
    }
    // The fallback is tested for presence, not for visibility, so a transparent one is returned as
    // it is.
    return fallback ? *fallback : QColor::fromRgba(dark ? 0xFF454E6A : 0xFFA8A399);
}

// Goes through the parser and not through the colour table, so the two vocabularies are separate:
// a text can have a colour here without having a label of its own.
QString attendanceStatusLabel(const std::optional<QString>& status, const QWidget* context, const QString& fallback)
{
    const std::optional<AttendanceStatus> parsed = AttendanceStatuses::parse(status);
    if (!parsed) {
        return fallback;
    }
    switch (*parsed) {
    case AttendanceStatus::complete:
        return bilingualText(context, "Complete", "مكتمل");
    case AttendanceStatus::absent:
        return bilingualText(context, "Absent", "غياب");
    case AttendanceStatus::incomplete:
        return bilingualText(context, "Incomplete", "غير مكتمل");
    case AttendanceStatus::missingCheckout:
        return bilingualText(context, "Missing Checkout", "تسجيل خروج مفقود");
    case AttendanceStatus::holiday:
        return bilingualText(context, "Holiday", "إجازة رسمية");
    case AttendanceStatus::timeOff:
        return bilingualText(context, "Day Off", "يوم عطلة");
    }
    // The switch has no default, so an enumerator without a case of its own ends up here with the
    // fallback.
    return fallback;
}

QString localizedMonthName(const QWidget* context, int month)
{
    if (month < 1 || month > 12) {
        throw std::invalid_argument("month: must be between 1 and 12 inclusive");
    }
    // Only the month is printed. The first of the month is used because that day exists in every
    // month; the year has no effect on the text.
    return formatDatePattern(zarvo::locale(context), QStringLiteral("MMMM"), QDate(2024, month, 1).startOfDay());
}

AttendanceCalendarGrid::AttendanceCalendarGrid(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("AttendanceCalendarGrid"));
    const QDate today = deviceNow().date();
    m_month = today.month();
    m_year = today.year();
    // Must run before the grid's arguments are filled, because focusedMonth is taken from the
    // fields it may change. Today's month stands when there is no usable history.
    follow();

    MonthGrid::Args grid;
    // No first month; the last is the current one.
    grid.firstDay = QDate(1, 1, 1);
    grid.lastDay = QDate(today.year(), today.month(), today.daysInMonth());
    grid.focusedMonth = QDate(m_year, m_month, 1);
    grid.rowHeight = 80;
    grid.today = MonthGrid::TodayLook::ring;
    grid.title = [](const QWidget* w, QDate month) -> QString {
        return localizedMonthName(w, month.month()) + u' ' + QString::number(month.year());
    };
    grid.dayLook = [this](QDate day) {
        MonthGridDay look;
        // Only a day with a record is enabled.
        look.enabled = dayOf(day) != nullptr;
        // An empty selection equals no key, so nothing is marked selected then.
        look.selected = m_args.selectedDayKey == dayKeyOf(day);
        return look;
    };
    grid.onDayTapped = [this](QDate day) {
        if (const DayRecord* record = dayOf(day); record && m_args.onDaySelected) {
            // The record is passed by reference into the held history, which setHistory()
            // replaces, so a receiver that needs it later must copy it.
            m_args.onDaySelected(dayKeyOf(day), *record);
        }
    };
    grid.onMonthChanged = [this](QDate month) {
        // The fields are set before moved(), which hands them on to the owner's callback.
        m_month = month.month();
        m_year = month.year();
        moved();
    };
    grid.paintDay = [this](QPainter& p, const QRectF& box, QDate day, const MonthGridDay& look) {
        const ColorScheme scheme = colorScheme(this);
        const TextTheme text = textTheme(this);
        const DayRecord* record = dayOf(day);
        const std::optional<QString> status = record ? record->status : std::nullopt;
        const QColor colour = calendarColour(status, this);
        const bool isToday = day == deviceNow().date();
        const QRectF cell = box.adjusted(2, 2, -2, -2);
        // Selection wins over today: a selected today gets the status colour and the thicker line,
        // while its number keeps the primary colour.
        p.setPen(look.selected ? QPen(colour, 1.1)
                               : (isToday ? QPen(scheme.primary, 0.7) : QPen(scheme.outlineVariant, 0.7)));
        p.setBrush(look.selected ? withAlpha(colour, 0.07) : scheme.surfaceContainerLowOr());
        p.drawRoundedRect(cell, 8, 8);
        p.fillRect(QRectF(cell.left() + 6, cell.top() + 3, cell.width() - 12, 3), colour);
        const QFont mono = numberFont();
        const CalendarNumberPlace place = calendarNumberPlace(box, day.day(), isRightToLeft(), mono);
        const QRectF& numberBox = place.number;
        p.setFont(mono);
        p.setPen(isToday ? scheme.primary : scheme.outline);
        // Absolute: the painter takes the application's direction and would
        // mirror a bare AlignRight back to the cell's left.
        p.drawText(numberBox, startAlignment(isRightToLeft()) | Qt::AlignVCenter, QString::number(day.day()));
        const double markX = place.markX;
        // Today's dot is a pulsing child of the grid, placed over this spot.
        if (!isToday && record && record->holiday) {
            p.setPen(QColor(0xFF64B5F6));
            QFont star = text.labelLarge().font();
            star.setPixelSize(14);
            p.setFont(star);
            p.drawText(QRectF(markX, numberBox.top(), 16, numberBox.height()), Qt::AlignCenter, QString(QChar(0x2605)));
        }
        if (status) {
            // An unknown status has a transparent colour, which would make its text invisible, so
            // the outline colour is used and the raw status text is shown.
            p.setPen(colour.alpha() == 0 ? scheme.outline : colour);
            const QRectF labelBox = calendarDayLabelBox(cell);
            const CalendarDayLabel label = calendarDayLabel(this, attendanceStatusLabel(status, this, *status), labelBox.size());
            p.setFont(label.font);
            const double lineHeight = QFontMetricsF(label.font).height();
            double y = labelBox.bottom() - lineHeight * double(label.lines.size());
            for (const QString& line : label.lines) {
                p.drawText(QRectF(labelBox.left(), y, labelBox.width(), lineHeight), Qt::AlignCenter, line);
                y += lineHeight;
            }
        }
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_subtitle = new KitLabel(QString(), TextRole::bodySmall);
    m_subtitle->setObjectName(QStringLiteral("attendanceCalendarSubtitle"));
    column->addWidget(m_subtitle);
    m_grid = new MonthGrid(std::move(grid), this);
    column->addWidget(m_grid);
    m_legend = new QWidget(this);
    // The legend wraps onto further rows where the six items do not fit in one.
    auto* legend = new WrapLayout(18, 6, WrapLayout::Align::start, m_legend);
    legend->setContentsMargins(0, 4, 0, 0);
    for (const char* status : kLegend) {
        auto* entry = new QWidget;
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new CalendarLegendSquare(QString::fromLatin1(status)), 0, Qt::AlignVCenter);
        auto* item = new KitLabel(QString(), TextRole::labelSmall);
        // Keeps the raw status on the label, so restyle() can translate it again after a language
        // change.
        item->setProperty("status", QString::fromLatin1(status));
        row->addWidget(item);
        legend->addWidget(entry);
    }
    column->addWidget(m_legend);
    // The dot is a separate widget that no layout moves, so it has to be placed again whenever the
    // days area changes size or direction, or is shown.
    m_grid->daysWidget()->installEventFilter(this);
    watchScopes(this, [this](int) { restyle(); });
    // The subtitle and legend labels were created empty; this call gives them their first text.
    restyle();
}

// Used both to paint the number and to measure it for the dot. With two different fonts the dot
// would sit at the wrong distance from the digits.
QFont AttendanceCalendarGrid::numberFont() const
{
    QFont mono = textTheme(this).labelLarge().withWeight(600).font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    return mono;
}

// isVisible() is also false while a parent is hidden, so the result is null until the calendar
// itself is on screen.
AppPulseDot* AttendanceCalendarGrid::todayDot() const { return m_todayDot && m_todayDot->isVisible() ? m_todayDot.data() : nullptr; }

bool AttendanceCalendarGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (m_grid && watched == m_grid->daysWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::Show)) {
        placeTodayDot();
    }
    return QWidget::eventFilter(watched, event);
}

// Creates the dot the first time today has a cell, then reuses it, hiding it while another month
// is shown.
void AttendanceCalendarGrid::placeTodayDot()
{
    QWidget* days = m_grid ? m_grid->daysWidget() : nullptr;
    if (!days) {
        return;
    }
    const QDate today = deviceNow().date();
    const QRect cell = m_grid->dayRect(today);
    if (cell.isEmpty()) {
        if (m_todayDot) {
            m_todayDot->hide();
        }
        return;
    }
    if (!m_todayDot) {
        m_todayDot = attendancePulsingDot(colorScheme(this).primary, 5, days);
    }
    // Set on every call, so a dot made under an earlier theme takes the current primary colour.
    m_todayDot->setColor(colorScheme(this).primary, false);
    const CalendarNumberPlace place =
        calendarNumberPlace(QRectF(cell.translated(-days->pos())), today.day(), isRightToLeft(), numberFont());
    // 2.5 is half the dot's size of 5, which centres it on the number's height.
    m_todayDot->move(QPoint(qRound(place.markX), qRound(place.number.center().y() - 2.5)));
    m_todayDot->show();
    m_todayDot->raise();
}

// A linear search in which the first record with the key wins. The pointer goes into
// m_args.history and does not outlive the next setHistory().
const DayRecord* AttendanceCalendarGrid::dayOf(const QDate& day) const
{
    const QString key = dayKeyOf(day);
    for (const auto& [dayKey, record] : m_args.history.attendanceRecords) {
        if (dayKey == key) {
            return &record;
        }
    }
    return nullptr;
}

// Relies on the order of the records: the last entry decides, so one for 15 March 2024 gives month
// 3 and year 2024. An empty history or a key that does not parse leaves the month as it was.
void AttendanceCalendarGrid::follow()
{
    if (m_args.history.attendanceRecords.empty()) {
        return;
    }
    if (const std::optional<QDate> last = parseDayKey(m_args.history.attendanceRecords.back().first)) {
        m_month = last->month();
        m_year = last->year();
    }
}

void AttendanceCalendarGrid::setHistory(EmpAttendanceHist history)
{
    m_args.history = std::move(history);
    // Once the user has moved, new data must not pull the view to another month; only the contents
    // are refreshed.
    if (!m_navigated) {
        follow();
        m_grid->setFocusedMonth(QDate(m_year, m_month, 1));
    }
    restyle();
}

void AttendanceCalendarGrid::setSelectedDayKey(std::optional<QString> key)
{
    m_args.selectedDayKey = std::move(key);
    m_grid->refresh();
}

// With today in February 2025, December 2024 passes by its year and January 2025 by its month,
// while February 2025 does not.
bool AttendanceCalendarGrid::canGoNext() const
{
    const QDate today = deviceNow().date();
    return m_year < today.year() || (m_year == today.year() && m_month < today.month());
}

void AttendanceCalendarGrid::next()
{
    if (canGoNext()) {
        // The month fields are not touched here; they are set in the grid's onMonthChanged.
        m_grid->stepMonth(1);
    }
}

void AttendanceCalendarGrid::prev() { m_grid->stepMonth(-1); }

void AttendanceCalendarGrid::moved()
{
    // Set before the owner is called, so a setHistory() made from inside onMonthChanged keeps the
    // month just chosen.
    m_navigated = true;
    restyle();
    if (m_args.onMonthChanged) {
        m_args.onMonthChanged(m_month, m_year);
    }
}

QString AttendanceCalendarGrid::titleText() const { return m_grid->titleText(); }

QString AttendanceCalendarGrid::subtitleText() const { return m_subtitle->text(); }

void AttendanceCalendarGrid::restyle()
{
    // Counts the days with a status over the whole history held, whichever month is shown.
    int recorded = 0;
    for (const auto& [key, day] : m_args.history.attendanceRecords) {
        recorded += day.status ? 1 : 0;
    }
    m_subtitle->setText(bilingualText(this, "Calendar", "التقويم") + QStringLiteral(" · ") + QString::number(recorded) + u' ' +
                        bilingualText(this, "recorded", "مسجل"));
    for (auto* item : m_legend->findChildren<KitLabel*>()) {
        const QString status = item->property("status").toString();
        item->setText(attendanceStatusLabel(status, this, status));
    }
    m_legend->update();
    m_grid->refresh();
    placeTodayDot();
}

} // namespace zarvo
