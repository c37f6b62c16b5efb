/*
 * Builds the card of an employee's open shift and keeps its counters current. The history is the
 * only source: build() makes a new body from it and leaves the changing labels empty, then tick()
 * fills the texts and refreshProgress() the bar. Both work from the history and the clock's
 * present time on each run, so no count is carried over and a delayed tick costs no accuracy. Two
 * repeating timers drive them; they start when the block is shown, or rebuilt while visible, and
 * stop when it is hidden, destroyed or left without an open shift.
 */
#include "features/attendance/view/live_shift_block.h"

#include "core/helpers/clock.h"
#include "core/helpers/outside_text.h"
#include "features/attendance/view/attendance_view_text.h"
#include "features/attendance/view/day_detail_panel.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zarvo {

namespace {

constexpr QRgb kLiveShiftAmber = 0xFFF0A500;

// The bar of worked time against required time, filled from the reading start.
class LiveShiftBar final : public QWidget {
public:
    LiveShiftBar() { setFixedHeight(5); }
    void setShare(double share)
    {
        m_share = share;
        update();
    }
    [[nodiscard]] double share() const { return m_share; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(scheme.outlineVariant);
        // The radius is half the fixed height of 5, which makes the ends full half circles.
        p.drawRoundedRect(QRectF(rect()), 2.5, 2.5);
        // A share of 0 leaves the bare track. On a bar 200 wide, 0.25 fills 50.
        if (m_share > 0) {
            p.setBrush(scheme.primary);
            p.drawRoundedRect(rtlRect(QRectF(0, 0, width() * m_share, height()), this), 2.5, 2.5);
        }
    }

private:
    double m_share = 0;
};

// The round badge of an info row: a clock on the icon's colour at 10 %.
class LiveShiftBadge final : public QWidget {
public:
    LiveShiftBadge() { setFixedSize(26, 26); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor tone = colorScheme(this).outline;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(tone, 0.1));
        p.drawEllipse(QRectF(rect()));
        // A 13 clock in the middle.
        const QRectF face(6.5, 6.5, 13, 13);
        p.setPen(QPen(tone, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The stroke is 1.3 wide and reaches 0.65 to each side of its line, so the inset of 0.7
        // keeps the ring within the 13 square.
        p.drawEllipse(face.adjusted(0.7, 0.7, -0.7, -0.7));
        p.drawLine(face.center(), face.center() + QPointF(0, -3.5));
        p.drawLine(face.center(), face.center() + QPointF(2.5, 1.5));
    }
};

// Hours and minutes with the odd seconds dropped: 27930 gives 27930 / 3600 = 7 and 465 % 60 = 45,
// so "07:45".
QString liveShiftHm(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 3600, 2, 10, QLatin1Char('0')).arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
}

// What the open shift offers, looked up afresh by each user. The raw pointers lead into the
// history and into the record held by `open`, so they must not be kept past a setHistory().
struct LiveShiftFacts {
    AttendanceRecordPtr open;
    const FlexibleAttendanceRecord* flexible = nullptr;
    const DayRecord* day = nullptr;
    const FlexibleSchedule* schedule = nullptr;
};

LiveShiftFacts liveShiftFacts(const EmpAttendanceHist& history)
{
    LiveShiftFacts facts;
    facts.open = history.openShiftBaseAtt();
    // Without an open shift every member stays null, so `open` has to be checked before `day` is
    // read.
    if (!facts.open) {
        return facts;
    }
    // Null for a record of another kind. The schedule's kind is tested separately below, so code
    // that needs both a flexible record and a flexible schedule must check both.
    facts.flexible = dynamic_cast<const FlexibleAttendanceRecord*>(facts.open.get());
    facts.day = &history.currentShift();
    facts.schedule = dynamic_cast<const FlexibleSchedule*>(facts.day->schedule.get());
    return facts;
}

} // namespace

AppPulseDot* attendancePulsingDot(QColor color, double size, QWidget* parent)
{
    auto* dot = new AppPulseDot(std::move(color), size, false, false, parent);
    dot->setObjectName(QStringLiteral("attendancePulsingDot"));
    dot->setPulse(std::chrono::milliseconds(1900), 0.0);
    dot->setPulsing(true);
    return dot;
}

LiveShiftBlock::LiveShiftBlock(EmpAttendanceHist history, QWidget* parent) : QWidget(parent), m_history(std::move(history))
{
    setObjectName(QStringLiteral("LiveShiftBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Wording, alignment and text direction are fixed while building, so a scope change needs a
    // full rebuild and not just a repaint.
    onScopesChanged(this, [this] { build(); });
    build();
}

// The timer callbacks capture this block, so both are cancelled before its members go.
LiveShiftBlock::~LiveShiftBlock() { stopTimers(); }

QString LiveShiftBlock::requiredHours(qint64 requiredSec)
{
    QString text = QString::number(double(requiredSec) / 3600.0, 'g', QLocale::FloatingPointShortest);
    // A whole number prints without a point and gets one: 28800 s gives "8", then "8.0", while
    // 27000 s is "7.5" already. A figure in exponent form is left alone, as ".0" after the
    // exponent would spoil it.
    if (!text.contains(u'.') && !text.contains(u'e')) {
        text += QStringLiteral(".0");
    }
    return text;
}

// Running timers carry on through the rebuild when the new history has an open shift too;
// otherwise build() stops them.
void LiveShiftBlock::setHistory(EmpAttendanceHist history)
{
    m_history = std::move(history);
    build();
}

void LiveShiftBlock::build()
{
    // Deleting the body deletes every label, the dot and the bar in it. The plain pointers to them
    // are cleared right after, since the accessors and the timer callbacks tell by null that a
    // part is absent.
    delete m_body;
    m_rows.clear();
    m_dot = nullptr;
    m_elapsed = m_clock = m_breaks = m_attended = m_progressText = nullptr;
    m_bar = nullptr;
    const LiveShiftFacts facts = liveShiftFacts(m_history);
    m_blank = !facts.open;
    auto* body = new QWidget;
    m_body = body;
    layout()->addWidget(body);
    if (m_blank) {
        body->setFixedSize(0, 0);
        // A visible block can lose its open shift through setHistory(), with no hide event to stop
        // the timers.
        stopTimers();
        update();
        return;
    }
    const bool arabic = isAr(this);
    const KitLabel::ColorOf outline = [](const QWidget* w) { return colorScheme(w).outline; };

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);

    // The accent: the dot and the title.
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    m_dot = attendancePulsingDot(QColor::fromRgba(kLiveShiftAmber), 8);
    head->addWidget(m_dot, 0, Qt::AlignVCenter);
    // The title in the theme's amber for text: the accent's own amber reads
    // at under 2:1 on the light card.
    auto* title = new KitLabel(bilingualText(this, "LIVE SHIFT", "الوردية حالية"), TextRole::labelLarge,
                               [](const QWidget* w) { return colors(w).warning; });
    title->setWeight(800);
    head->addWidget(title);
    head->addStretch(1);
    column->addLayout(head);

    // The time since clock-in, left to right.
    m_elapsed = new KitLabel(QString(), TextRole::displaySmall);
    m_elapsed->setObjectName(QStringLiteral("liveShiftElapsed"));
    // Tabular figures share one width, which keeps the counter from shifting as its digits change.
    TextStyle elapsedStyle = m_elapsed->style().tabular().withWeight(800);
    elapsedStyle.letterSpacing = 2;
    m_elapsed->setStyleOverride(elapsedStyle);
    m_elapsed->setLayoutDirection(Qt::LeftToRight);
    // The label runs left to right even on an Arabic page, so the page's start side, the right,
    // has to be set by hand there.
    m_elapsed->setAlignment(arabic ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft);
    column->addWidget(m_elapsed);
    m_clock = new KitLabel(QString(), TextRole::bodySmall, outline);
    m_clock->setStandsAtReadingStart(true);
    m_clock->setObjectName(QStringLiteral("liveShiftClock"));
    column->addWidget(m_clock);

    // The info rows.
    auto* rows = new QVBoxLayout;
    rows->setSpacing(10);
    // Adds one row and returns its value label, or null for a row that is a label alone. Rows
    // whose value changes are added with an empty text, and the returned label is kept for tick()
    // to fill.
    const auto addRow = [&](const QString& label, const QString& value, bool hasValue, bool ltrValue) -> KitLabel* {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new LiveShiftBadge, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new KitLabel(label, TextRole::labelSmall, outline);
        name->setStandsAtReadingStart(true);
        name->setWeight(600);
        TextStyle nameStyle = name->style().withWeight(600);
        nameStyle.letterSpacing = 0.5;
        name->setStyleOverride(nameStyle);
        texts->addWidget(name);
        KitLabel* shown = nullptr;
        if (hasValue) {
            shown = new KitLabel(ltrValue ? ltrIsolate(value) : value, TextRole::bodySmall);
            shown->setStyleOverride(shown->style().tabular().withWeight(600));
            shown->setStandsAtReadingStart(true);
            texts->addWidget(shown);
        }
        row->addLayout(texts, 1);
        rows->addLayout(row);
        m_rows.push_back(Row{label, shown});
        return shown;
    };
    const DayRecord& day = *facts.day;
    QStringList shift;
    // An empty name or type is left out, so the separator stands only between two real parts; with
    // neither, the row is dropped.
    if (day.schedule) {
        const QString name = day.schedule->name.value(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
        const QString type = DayDetailPanel::localizedType(day.schedule->type, arabic);
        for (const QString& part : {name, type}) {
            if (!part.isEmpty()) {
                shift << part;
            }
        }
    }
    if (!shift.isEmpty()) {
        addRow(bilingualText(this, "Current Shift", "الوردية الحالية"), shift.join(QStringLiteral(" · ")), true, false);
    }
    addRow(bilingualText(this, "CLOCKED IN", "وقت الدخول"), m_history.checkInTime(), true, true);
    if (const auto* fixed = dynamic_cast<const FixedAttendanceRecord*>(facts.open.get()); fixed && fixed->slot) {
        addRow(bilingualText(this, "Check in", "الحضور"), attendanceSlotTime(fixed->slot->start, isAr(this)), true, false);
        addRow(bilingualText(this, "Check Out", "الإنصراف"), attendanceSlotTime(fixed->slot->end, isAr(this)), true, false);
    }
    // The open break comes from the record, the allowance and the required hours from the
    // schedule, so both must be flexible. Otherwise the breaks, attended and bar pointers stay
    // null and the updates skip them.
    if (facts.flexible && facts.schedule) {
        m_breaks = addRow(bilingualText(this, "Breaks:", "الاستراحات:"), QString(), true, true);
        // The figure is part of the label here, as in "8.0 Hours Required", so rowValue() gives an
        // empty text for this row.
        addRow(requiredHours(facts.schedule->requiredAttendanceSec) + bilingualText(this, " Hours Required", " ساعات مستحقة "), QString(), false,
               false);
        m_attended = addRow(bilingualText(this, "Attended HR\u2019S", "ساعات الحضور"), QString(), true, true);
        auto* bar = new LiveShiftBar;
        bar->setObjectName(QStringLiteral("liveShiftProgress"));
        m_bar = bar;
        rows->addWidget(bar);
        m_progressText = new KitLabel(QString(), TextRole::labelSmall, outline);
        m_progressText->setObjectName(QStringLiteral("liveShiftProgressText"));
        m_progressText->setStyleOverride(m_progressText->style().tabular());
        m_progressText->setStandsAtReadingStart(true);
        rows->addWidget(m_progressText);
    }
    column->addLayout(rows);
    // Fills the labels even while the block is hidden, so the text accessors have their values
    // before the first show.
    tick();
    refreshProgress();
    // A block already on screen gets no new show event after a rebuild. This starts the timers
    // when a blank one receives an open shift; timers already running are left as they are.
    if (isVisible()) {
        startTimers();
    }
    update();
}

void LiveShiftBlock::tick()
{
    if (m_blank || !m_elapsed) {
        return;
    }
    // One reading of the clock serves every figure of this tick, so they agree with each other.
    const QDateTime now = clock().now();
    const QString language = zarvo::locale(this);
    m_elapsed->setText(formatElapsed(elapsedSeconds(m_history.checkInTimeDate(), now)));
    m_clock->setText(formatDatePattern(language, QStringLiteral("EEEE, dd MMM yyyy"), now) + QStringLiteral("  •  ") +
                     isolated(formatDatePattern(language, QStringLiteral("h:mm:ss a"), now)));
    const LiveShiftFacts facts = liveShiftFacts(m_history);
    if (m_breaks && facts.flexible && facts.schedule) {
        const QString unit = bilingualText(this, "m", "د");
        const qint64 recorded = facts.day->recordedBreakUsedSec();
        QString value = breakUsageLabel(recorded, facts.schedule->allowedBreakSec, unit);
        // An open break adds its time so far to the recorded use: 600 s recorded and a break begun
        // 300 s ago show 900 s. If its start can't be read, the recorded figure stands alone.
        if (const std::optional<Break> open = facts.flexible->openedBreak()) {
            if (const std::optional<QDateTime> began = readAttendanceDateTime(open->start)) {
                value = breakUsageLabel(elapsedSeconds(*began, now) + recorded, facts.schedule->allowedBreakSec, unit);
            }
        }
        // With the Arabic unit the figures read right to left, as a sentence does.
        m_breaks->setText(isAr(this) ? value : ltrIsolate(value));
    }
    if (m_attended && facts.schedule) {
        const qint64 recorded = facts.schedule->totalAttendedSec;
        const std::optional<QString> start = facts.open->attendance ? facts.open->attendance->start : std::nullopt;
        // With no start the stored total is shown as hours and minutes and stands still. With a
        // readable start the time since is added, so 7200 s stored and 1800 s running count on
        // from 9000 s. An unreadable start shows a dash.
        if (!start) {
            m_attended->setText(ltrIsolate(liveShiftHm(recorded)));
        } else if (const std::optional<QDateTime> began = readAttendanceDateTime(*start)) {
            m_attended->setText(ltrIsolate(formatElapsed(recorded + elapsedSeconds(*began, now))));
        } else {
            m_attended->setText(QStringLiteral("—"));
        }
    }
}

void LiveShiftBlock::refreshProgress()
{
    // The member is a plain QWidget pointer because the bar's class is local to this file. The
    // cast holds as long as build() puts nothing but a LiveShiftBar there.
    auto* bar = static_cast<LiveShiftBar*>(m_bar);
    const LiveShiftFacts facts = liveShiftFacts(m_history);
    if (!bar || !facts.schedule || !facts.open) {
        return;
    }
    const qint64 required = facts.schedule->requiredAttendanceSec;
    qint64 worked = facts.schedule->totalAttendedSec;
    if (facts.open->attendance && facts.open->attendance->start) {
        // An unreadable start leaves the stored total alone, so the bar still has a share while
        // the attended row shows a dash.
        if (const std::optional<QDateTime> began = readAttendanceDateTime(*facts.open->attendance->start)) {
            worked += elapsedSeconds(*began, clock().now());
        }
    }
    // A requirement below one second gives an empty bar and avoids dividing by zero. 14400 of
    // 28800 s gives 0.5; 30600 of 28800 s is held at 1, while the text below still gets the full
    // 30600.
    bar->setShare(required >= 1 ? std::clamp(double(worked) / double(required), 0.0, 1.0) : 0.0);
    m_progressText->setText(DayDetailPanel::progressFigures(worked, required, isAr(this)));
}

void LiveShiftBlock::startTimers()
{
    // The ticker stands for both timers, which are always started and stopped together; without
    // this check a second call would schedule a second pair.
    if (m_blank || m_ticker) {
        return;
    }
    // The figures stood still while hidden, so they are brought up to date now and not after the
    // first 1 or 30 seconds.
    tick();
    refreshProgress();
    m_ticker = clock().schedule(std::chrono::seconds(1), true, this, [this] { tick(); });
    m_progressTimer = clock().schedule(std::chrono::seconds(30), true, this, [this] { refreshProgress(); });
}

void LiveShiftBlock::stopTimers()
{
    for (std::shared_ptr<TimerHandle>* timer : {&m_ticker, &m_progressTimer}) {
        if (*timer) {
            (*timer)->cancel();
            // An empty handle is what isTicking() and startTimers() read as stopped, so cancelling
            // alone would keep the timers from starting again.
            timer->reset();
        }
    }
}

void LiveShiftBlock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startTimers();
}

void LiveShiftBlock::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopTimers();
}

//  ┌──────────────────────────────┐  2 amber along the top edge
//  │ ● LIVE SHIFT                 │  surface-container card, radius 14
//  │ 02:05:09                     │  18 / 16 padding (the layout's)
//  └──────────────────────────────┘
void LiveShiftBlock::paintEvent(QPaintEvent*)
{
    if (m_blank) {
        return;
    }
    const ColorScheme scheme = colorScheme(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset centres the 1 wide outline on whole pixels and keeps it inside the
    // widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(card, scheme.surfaceContainerOr());
    p.save();
    // The clip cuts the amber strip to the rounded corners. It is lifted before the outline is
    // drawn, as it would take away the outer half of that stroke.
    p.setClipPath(card);
    p.fillRect(QRectF(0, 0, width(), 2), QColor::fromRgba(kLiveShiftAmber));
    p.restore();
    p.setPen(QPen(scheme.outlineVariant, 1));
    p.drawPath(card);
}

QString LiveShiftBlock::elapsedText() const { return m_elapsed ? m_elapsed->fullText() : QString(); }

QString LiveShiftBlock::clockText() const { return m_clock ? m_clock->fullText() : QString(); }

QStringList LiveShiftBlock::rowLabels() const
{
    QStringList labels;
    for (const Row& row : m_rows) {
        labels << row.label;
    }
    return labels;
}

QString LiveShiftBlock::rowValue(const QString& label) const
{
    // Labels are matched in the language they were built in. A label not found and a row without a
    // value both give an empty text.
    for (const Row& row : m_rows) {
        if (row.label == label) {
            return row.value ? row.value->fullText() : QString();
        }
    }
    return {};
}

std::optional<double> LiveShiftBlock::progress() const
{
    if (const auto* bar = static_cast<const LiveShiftBar*>(m_bar)) {
        return bar->share();
    }
    // None means there is no bar, which differs from a bar at 0.
    return std::nullopt;
}

QString LiveShiftBlock::progressText() const { return m_progressText ? m_progressText->fullText() : QString(); }

} // namespace zarvo
