/*
 * Shows a month's attendance counts as a heading and one row per status. build() creates the
 * widgets once from kRows, with no words or figures in them, and render() fills them at
 * construction, after setHistory() and whenever the watched scopes change. rows() works out each
 * label, count and colour afresh from the stored history and the present language and theme, and
 * both render() and shownText() read it, so the text given out matches what is drawn. The table,
 * the enum and the widget list share one order, which pairs each row's data with its widgets by
 * index.
 */
#include "features/attendance/view/manager_monthly_summary_block.h"

#include "features/attendance/view/attendance_calendar_grid.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/color_dot.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace zarvo {

namespace {

using Row = ManagerMonthlySummaryBlock::Row;

// One row's fixed data: its name in both languages, and its dot colour as 0xAARRGGBB for the dark
// and the light theme.
struct RowWords {
    Row row;
    const char* english;
    const char* arabic;
    QRgb dark;
    QRgb light;
};

// Keep these entries in the order of the enum Row: build() appends one set of widgets per entry,
// and countLabel() finds them by int(row). Row::missingCheckout, for example, has the value 3 and
// is the fourth entry here. A new status needs an entry here and a case in countOf(), or its count
// reads 0.
constexpr RowWords kRows[] = {
    {Row::complete, "Complete", "مكتمل", 0xFF3DD68C, 0xFF067A53},
    {Row::absent, "Absent", "غياب", 0xFFF0566A, 0xFFCC2233},
    {Row::incomplete, "Incomplete", "غير مكتمل", 0xFFF5C518, 0xFF9B5A00},
    {Row::missingCheckout, "Missing Checkout", "تسجيل خروج مفقود", 0xFFF87A32, 0xFFB83E00},
    {Row::holiday, "Holiday", "إجازة رسمية", 0xFF6DA9FF, 0xFF1A4FCC},
    {Row::dayOff, "Day Off", "يوم عطلة", 0xFF5A6480, 0xFF5A6070},
};

constexpr double kDot = 8;


} // namespace

// The widgets must exist before the first render(), which writes into them. A scope change needs
// only render(), as every word, colour and font that depends on language or theme is set there.
ManagerMonthlySummaryBlock::ManagerMonthlySummaryBlock(EmpAttendanceHist history, int month, QWidget* parent)
    : QWidget(parent), m_history(std::move(history)), m_month(month)
{
    setObjectName(QStringLiteral("ManagerMonthlySummaryBlock"));
    build();
    watchScopes(this, [this](int) { render(); });
    render();
}

QString ManagerMonthlySummaryBlock::countText(qint64 count)
{
    // Western digits in both languages, as every count of these pages.
    const QString digits = QString::number(count);
    // The lower bound keeps a negative count from being padded: 7 becomes "07", while -3 stays
    // "-3" and does not turn into "0-3".
    return count >= 0 && count < 10 ? QLatin1Char('0') + digits : digits;
}

QColor ManagerMonthlySummaryBlock::statusColor(Row row, bool dark)
{
    for (const RowWords& words : kRows) {
        if (words.row == row) {
            return QColor::fromRgba(dark ? words.dark : words.light);
        }
    }
    // A row missing from kRows gives an invalid QColor, not some default shade.
    return {};
}

int ManagerMonthlySummaryBlock::viewedMonth(const EmpAttendanceHist& history)
{
    // Only the last record is looked at, so the records are expected in day order. A last key that
    // reads as 28 February gives 2; an empty list or a key that cannot be read falls through to
    // the device's current month.
    if (!history.attendanceRecords.empty()) {
        if (const std::optional<QDate> last = parseDayKey(history.attendanceRecords.back().first)) {
            return last->month();
        }
    }
    return deviceNow().date().month();
}

qint64 ManagerMonthlySummaryBlock::countOf(const AttendanceStatusCounts& counts, Row row)
{
    // The switch has no default, so a compiler that warns about unhandled enum values can point
    // out a status added without a case. The 0 after it serves only a value outside the enum.
    switch (row) {
    case Row::complete:
        return counts.complete;
    case Row::absent:
        return counts.absent;
    case Row::incomplete:
        return counts.incomplete;
    case Row::missingCheckout:
        return counts.missingCheckout;
    case Row::holiday:
        return counts.holiday;
    // The day-off row takes its figure from the field named timeOff, the one case where the two
    // names differ.
    case Row::dayOff:
        return counts.timeOff;
    }
    return 0;
}

//  MONTHLY SUMMARY February              heading, label-small, outline
//  ● Complete ····················· 07   dot 8, gap 10, label elided,
//  ──────────────────────────────────   count monospace 600 at the end;
//  ● Absent ······················· 00   hairlines between the rows
void ManagerMonthlySummaryBlock::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_heading = new KitLabel(QString(), TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).outline; });
    m_heading->setObjectName(QStringLiteral("monthlySummaryHeading"));
    m_heading->setWeight(700);
    m_heading->setStandsAtReadingStart(true);
    column->addWidget(m_heading);
    column->addSpacing(6);
    for (qsizetype i = 0; i < qsizetype(std::size(kRows)); ++i) {
        // Hairlines go between rows only, so six rows get five of them and none stands above the
        // first.
        if (i > 0) {
            auto* hairline = new QFrame;
            hairline->setFixedHeight(1);
            // Filling the background paints the strip in the palette's Window colour, which
            // render() sets. The object name below is how render() finds the strips again, so
            // change it in both places.
            hairline->setAutoFillBackground(true);
            hairline->setObjectName(QStringLiteral("monthlySummaryHairline"));
            column->addWidget(hairline);
        }
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 7, 0, 7);
        row->setSpacing(10);
        RowWidgets widgets;
        widgets.dot = new ColorDot(QColor(), int(kDot));
        widgets.label = new KitLabel(QString(), TextRole::bodyMedium);
        widgets.label->setElided(true);
        // A plain label: the count keeps the monospace face the theme's
        // restyling of a kit label would replace.
        widgets.count = new QLabel;
        widgets.count->setObjectName(QStringLiteral("monthlySummaryCount"));
        widgets.count->setTextFormat(Qt::PlainText);
        // The count's digits keep their order in Arabic too.
        widgets.count->setLayoutDirection(Qt::LeftToRight);
        row->addWidget(widgets.dot, 0, Qt::AlignVCenter);
        // The label alone stretches: it pushes the count to the row's end and is the part that
        // gives way when the row is narrow.
        row->addWidget(widgets.label, 1);
        row->addWidget(widgets.count, 0, Qt::AlignVCenter);
        column->addWidget(line);
        m_rows << widgets;
    }
}

// The month comes from the caller and is not read from the history, so the two must be passed as a
// matching pair; viewedMonth() can derive one from the other.
void ManagerMonthlySummaryBlock::setHistory(EmpAttendanceHist history, int month)
{
    m_history = std::move(history);
    m_month = month;
    render();
}

QString ManagerMonthlySummaryBlock::headingText() const { return m_heading ? m_heading->fullText() : QString(); }

QList<ManagerMonthlySummaryBlock::Shown> ManagerMonthlySummaryBlock::rows() const
{
    const bool dark = isDark(this);
    const ColorScheme scheme = colorScheme(this);
    QList<Shown> shown;
    for (const RowWords& words : kRows) {
        Shown one;
        one.row = words.row;
        one.label = bilingualText(this, words.english, words.arabic);
        one.count = countOf(m_history.statusCounts, words.row);
        one.countText = countText(one.count);
        one.dot = statusColor(words.row, dark);
        // A zero stands back in the secondary text colour, still readable
        // on the card (a border's colour would read at under 2:1); a count
        // takes its dot's colour, on a dark card lifted until it reads (the
        // dark day-off grey read 3.1:1).
        one.countColor = one.count < 1 ? scheme.onSurfaceVariantOr() : dark ? readableInk(this, one.dot) : one.dot;
        shown << one;
    }
    return shown;
}

QString ManagerMonthlySummaryBlock::shownText() const
{
    QStringList lines{headingText()};
    for (const Shown& row : rows()) {
        lines << row.label + u' ' + row.countText;
    }
    return lines.join(u'\n');
}

void ManagerMonthlySummaryBlock::render()
{
    QString month;
    // A month outside 1 to 12, such as 0 or 13, leaves the name empty and the heading shows only
    // its fixed words.
    if (m_month >= 1 && m_month <= 12) {
        month = localizedMonthName(this, m_month);
    }
    m_heading->setText(bilingualText(this, "MONTHLY SUMMARY", "ملخص الشهر") + u' ' + month);
    const QList<Shown> shown = rows();
    QFont mono = textTheme(this).labelLarge().withWeight(600).font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    // Data and widgets are paired by index, and the double bound stops at the shorter list.
    for (qsizetype i = 0; i < shown.size() && i < m_rows.size(); ++i) {
        const Shown& row = shown[i];
        // The struct holds the dot as a plain QWidget. The cast is valid because build() puts a
        // ColorDot there; another widget type would make it undefined behaviour.
        static_cast<ColorDot*>(m_rows[i].dot)->setColor(row.dot);
        m_rows[i].label->setText(row.label);
        m_rows[i].count->setText(row.countText);
        m_rows[i].count->setFont(mono);
        QPalette palette = m_rows[i].count->palette();
        palette.setColor(QPalette::WindowText, row.countColor);
        m_rows[i].count->setPalette(palette);
        // A screen reader would otherwise meet a bare figure; with this it has "Absent 07".
        m_rows[i].count->setAccessibleName(row.label + u' ' + row.countText);
    }
    const QColor hairline = colorScheme(this).outlineVariant;
    for (QFrame* line : findChildren<QFrame*>(QStringLiteral("monthlySummaryHairline"))) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, hairline);
        line->setPalette(palette);
    }
}

} // namespace zarvo
