/*
 * Builds one day's attendance as a panel of labels and cards, and can set that panel in a
 * resizable bottom sheet. The constructor and each scope change go through build(), which deletes
 * the old body and makes a new one from the stored arguments. The static formatters turn seconds,
 * times and breaks into text for it without touching the panel's state. Query methods find widgets
 * again by object name, then check their type, so the names set while building are part of how
 * they work. In a sheet, DaySheetFrame is the panel's parent and holds the height as a share of
 * the window.
 */
#include "features/attendance/view/day_detail_panel.h"

#include "core/constant/shared_enums.h"
#include "core/helpers/outside_text.h"
#include "features/attendance/view/attendance_calendar_grid.h"
#include "features/attendance/view/attendance_glyphs.h"
#include "features/attendance/view/attendance_view_text.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/color_dot.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/kit_tap_target.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

// A rounded box filled and outlined in given colours, holding a layout.
class DayDetailTint final : public QWidget {
public:
    // The colours are kept as plain values, so a tint does not follow a later change of scheme;
    // build() makes a new one instead.
    DayDetailTint(QColor fill, QColor border, double radius) : m_fill(fill), m_border(border), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A fully transparent border draws no outline at all.
        p.setPen(m_border.alpha() ? QPen(m_border, 1) : Qt::NoPen);
        p.setBrush(m_fill);
        // The half-pixel inset puts the middle of the 1-wide outline on pixel centres, so it stays
        // inside the widget and is not cut off at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    QColor m_fill;
    QColor m_border;
    double m_radius;
};


// The small line icons of the panel.
using DayDetailGlyph = AttendanceGlyph;

// A fixed square that fills itself with one glyph in one colour. The size is both its width and
// its height, so layouts can align it but not stretch it.
class DayDetailIcon final : public QWidget {
public:
    DayDetailIcon(DayDetailGlyph glyph, QColor colour, int size) : m_glyph(glyph), m_colour(colour) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintAttendanceGlyph(p, QRectF(rect()), m_glyph, m_colour);
    }

private:
    DayDetailGlyph m_glyph;
    QColor m_colour;
};

// A bar of `height` showing `share` (0..1) of its width from the reading start.
class DayDetailBar final : public QWidget {
public:
    // The share is stored as given and not clamped here: callers pass 0 to 1, as flexProgress()
    // returns it. A larger share would paint past the widget's width.
    DayDetailBar(double share, QColor bar, QColor track, int height) : m_share(share), m_bar(bar), m_track(track)
    {
        setFixedHeight(height);
        // progressBar() finds the bar by this name, so the two must change together.
        setObjectName(QStringLiteral("dayDetailProgressBar"));
    }
    [[nodiscard]] double share() const { return m_share; }
    [[nodiscard]] QColor bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Half the height as radius gives round ends: a bar 4 high gets a radius of 2.
        const double r = height() / 2.0;
        p.setBrush(m_track);
        p.drawRoundedRect(QRectF(rect()), r, r);
        // With no progress only the track is painted. Otherwise the filled part is a share of the
        // width: 0.25 of a bar 200 wide is 50, laid from the right in a right-to-left layout.
        if (m_share > 0) {
            p.setBrush(m_bar);
            p.drawRoundedRect(rtlRect(QRectF(0, 0, width() * m_share, height()), this), r, r);
        }
    }

private:
    double m_share;
    QColor m_bar;
    QColor m_track;
};

// One attendance's card: a strip in its status colour along the start edge.
class DayDetailRecordFrame final : public QWidget {
public:
    // The strip's colour is the record's status colour; it is also kept for strip(), which
    // firstStripColor() reads.
    DayDetailRecordFrame(QColor strip, QColor fill, QColor border) : m_strip(strip), m_fill(fill), m_border(border)
    {
        // firstStripColor() looks the cards up by this name.
        setObjectName(QStringLiteral("dayDetailRecord"));
        setMinimumHeight(100);
    }
    [[nodiscard]] QColor strip() const { return m_strip; }

protected:
    //  ┌─┬──────────────────────────┐
    //  │▌│ 14 inset, the card's rows │   strip: 2 wide on the start edge
    //  └─┴──────────────────────────┘
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, 10, 10);
        // The order matters: the fill goes first, the strip over it, and the outline last so that
        // neither covers it.
        p.fillPath(shape, m_fill);
        p.save();
        // The clip cuts the square strip to the card's rounded corners. It is undone before the
        // outline is drawn, which would otherwise lose the outer half of its line.
        p.setClipPath(shape);
        p.fillRect(rtlRect(QRectF(0, 0, 2, height()), this), m_strip);
        p.restore();
        p.setPen(QPen(m_border, 1));
        p.drawPath(shape);
    }

private:
    QColor m_strip;
    QColor m_fill;
    QColor m_border;
};

// The one place the panel's labels are made, so that they share their alignment. A weight of 0
// leaves the role's own weight, and `tabular` asks for figures of equal width, for times and
// dates. The label has no parent until a layout takes it.
KitLabel* dayDetailLabel(const QString& text, TextRole role, KitLabel::ColorOf colour = {}, int weight = 0, bool tabular = false)
{
    auto* label = new KitLabel(text, role, std::move(colour));
    // Times, dates and Latin names stand at the reading start in Arabic too.
    label->setStandsAtReadingStart(true);
    if (weight) {
        label->setWeight(weight);
    }
    if (tabular) {
        label->setStyleOverride(label->style().tabular());
    }
    return label;
}

// Wraps a colour already worked out from the data, such as a status or holiday colour, for labels
// that expect a function. The widget passed in is ignored.
KitLabel::ColorOf dayDetailFixed(QColor colour)
{
    return [colour](const QWidget*) { return colour; };
}

// Has the shape of KitLabel::ColorOf, so it is handed over by name; the outline colour is read
// from the scheme around the widget it is called with.
QColor dayDetailOutline(const QWidget* w) { return colorScheme(w).outline; }

// Returns a layout with no parent; the caller must add it to another layout, which then owns it.
QHBoxLayout* dayDetailRow(int spacing = 8)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

// A chip with a type label, in the outline tones.
QWidget* dayDetailChip(const QWidget* context, const QString& text)
{
    const ColorScheme scheme = colorScheme(context);
    auto* chip = new DayDetailTint(scheme.surfaceContainerHighOr(), scheme.outlineVariant, 7);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 8, 2);
    row->addWidget(dayDetailLabel(text, TextRole::labelSmall, {}, 600));
    // Fixed both ways, so that the chip stays as large as its text and margins need when its row
    // has room to spare.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// Looks up the one language in use and does not fall back to the other; the schedule's row puts a
// dash where the result is empty.
QString dayDetailLanguageText(const LanguageTexts& texts, const QWidget* context)
{
    return texts.value(isAr(context) ? QStringLiteral("ar") : QStringLiteral("en"));
}

} // namespace

// Matches without regard to case, so "FIXED" and "fixed" read the same, and "adhoc" and "ad-hoc"
// are one type. An unknown type is shown as sent with its first letter raised, "remote" as
// "Remote", in Arabic too; an empty one stays empty.
QString DayDetailPanel::localizedType(const QString& type, bool arabic)
{
    const QString lower = type.toLower();
    if (lower == QLatin1String("fixed")) {
        return arabic ? QStringLiteral("ثابت") : QStringLiteral("Fixed");
    }
    if (lower == QLatin1String("flexible")) {
        return arabic ? QStringLiteral("مرن") : QStringLiteral("Flexible");
    }
    if (lower == QLatin1String("adhoc") || lower == QLatin1String("ad-hoc")) {
        return arabic ? QStringLiteral("مؤقت") : QStringLiteral("Adhoc");
    }
    if (type.isEmpty()) {
        return {};
    }
    return type.left(1).toUpper() + type.mid(1);
}

QString DayDetailPanel::localizedType(const QString& type, const QWidget* context) { return localizedType(type, isAr(context)); }

// A missing time and a text that cannot be read as a date and time both give a dash, so callers
// can pass an optional field straight in.
QString DayDetailPanel::fmtTime(const std::optional<QString>& text, bool arabic)
{
    const std::optional<QDateTime> time = text ? readAttendanceDateTime(*text) : std::nullopt;
    if (!time) {
        return QStringLiteral("—");
    }
    return formatDatePattern(arabic ? QStringLiteral("ar") : QStringLiteral("en"), QStringLiteral("h:mm a"), *time);
}

// Hours are not wrapped at 24, and the seconds left over are dropped. For 3,930 seconds, 3930 /
// 3600 is 1 hour and (3930 / 60) % 60 is 65 % 60 = 5 minutes, which reads "1h:05m"; the minutes
// are padded to two digits.
QString DayDetailPanel::fmtHm(qint64 seconds, bool arabic)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds / 60) % 60;
    return (arabic ? QStringLiteral("%1س %2د") : QStringLiteral("%1h:%2m")).arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
}

// Worked time comes first, then required: 27,000 and 28,800 seconds read "7h:30m / 8h:00m". The
// English text is isolated left to right so that the slash and figures keep their order, while the
// Arabic follows the direction of its line.
QString DayDetailPanel::progressFigures(qint64 workedSec, qint64 requiredSec, bool arabic)
{
    const QString figures = fmtHm(workedSec, arabic) + QStringLiteral(" / ") + fmtHm(requiredSec, arabic);
    return arabic ? figures : ltrIsolate(figures);
}

// Adds up the breaks of flexible records only, counting the time within the allowance and the time
// beyond it: 1,200 used and 300 exceeded make 1,500 seconds. Missing figures count as 0. A null
// record or attendance fails its cast and adds nothing.
qint64 DayDetailPanel::dayBreakSeconds(const DayRecord& day)
{
    qint64 total = 0;
    for (const AttendanceRecordPtr& record : day.attendanceRecords) {
        if (!dynamic_cast<const FlexibleAttendanceRecord*>(record.get())) {
            continue;
        }
        if (const auto* flex = dynamic_cast<const FlexibleAttendance*>(record->attendance.get())) {
            total += flex->usedBreakSec.value_or(0) + flex->exceededBreakSec.value_or(0);
        }
    }
    return total;
}

// A requirement below one second gives 0, which also avoids dividing by zero. Otherwise the ratio
// is held to 0..1, so 9 hours worked of 8 required is still 1; the figures beside the bar show the
// real amounts.
double DayDetailPanel::flexProgress(qint64 attendedSec, qint64 requiredSec)
{
    if (requiredSec < 1) {
        return 0;
    }
    return std::clamp(double(attendedSec) / double(requiredSec), 0.0, 1.0);
}

// Borrows the status colours for three bands: 1 and up is complete, above 0.5 is incomplete, the
// rest is absent. Exactly half, 0.5, still falls in the last band.
QColor DayDetailPanel::flexProgressColor(double progress, const QWidget* context)
{
    const char* status = progress >= 1 ? "complete" : (progress > 0.5 ? "incomplete" : "absent");
    return attendanceStatusColor(QString::fromLatin1(status), context);
}

// From a minute up, only whole minutes are shown: 119 seconds read "1m" and 45 read "45s". A break
// with no duration reads "-m", the dash standing where the number would be.
QString DayDetailPanel::breakDuration(const Break& item, bool arabic)
{
    const QString minutes = arabic ? QStringLiteral("د") : QStringLiteral("m");
    if (!item.durationSec) {
        return u'-' + minutes;
    }
    if (*item.durationSec >= 60) {
        return QString::number(*item.durationSec / 60) + minutes;
    }
    return QString::number(*item.durationSec) + (arabic ? QStringLiteral("ث") : QStringLiteral("s"));
}

// A break without an end shows "…" in its place, which differs from the dash fmtTime() gives for
// an end that cannot be read. Each time is isolated on its own, so that its AM or PM mark stays
// with its figures.
QString DayDetailPanel::breakRange(const Break& item, bool arabic)
{
    return formatLtrTimeRange(isolated(fmtTime(item.start, arabic)), item.end ? isolated(fmtTime(item.end, arabic)) : QStringLiteral("…"));
}

DayDetailPanel::DayDetailPanel(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("DayDetailPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Texts are translated and many colours fixed while building, so a scope change needs the
    // whole body made again. The column above must be set before the first build(), which ends by
    // adding the body to it.
    onScopesChanged(this, [this] { build(); });
    build();
}

// Makes everything shown from m_args and the scopes around the panel. It may run many times, so it
// must not keep state in the widgets: a rebuild loses the scroll position, and pointers to the old
// children, m_close among them, are replaced or dangle.
void DayDetailPanel::build()
{
    // Deleting the body takes all its child widgets and layouts with it, and also takes it out of
    // the panel's column. Without this, each rebuild would stack another body below the last.
    delete m_body;
    m_body = new QWidget;
    auto* outer = new QVBoxLayout(m_body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const ColorScheme scheme = colorScheme(this);
    const bool arabic = isAr(this);
    const DayRecord& day = m_args.day;

    // The header, fixed above the list.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 16, 12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // A key that is no date leaves the weekday empty, while the key itself is still shown below as
    // it was given.
    const std::optional<QDate> date = parseDayKey(m_args.dayKey);
    auto* weekday = dayDetailLabel(date ? formatDatePattern(zarvo::locale(this), QStringLiteral("EEEE"), date->startOfDay()) : QString(),
                                   TextRole::titleLarge, {}, 700);
    weekday->setObjectName(QStringLiteral("dayDetailWeekday"));
    titles->addWidget(weekday);
    auto* key = dayDetailLabel(m_args.dayKey, TextRole::bodySmall, dayDetailOutline, 0, true);
    key->setObjectName(QStringLiteral("dayDetailKey"));
    titles->addWidget(key);
    headerRow->addLayout(titles, 1);
    m_close = new KitGlyphButton(AppGlyphs::close(), 16, 32, [](const QWidget* w) { return colorScheme(w).onSurface; });
    m_close->setObjectName(QStringLiteral("dayDetailClose"));
    m_close->setAccessibleName(bilingualText(this, "Close", "إغلاق"));
    // onClose is looked up at the tap, not copied here. openSheet() relies on this: it sets the
    // callback after the constructor has already built the button.
    m_close->setOnTap([this] {
        if (m_args.onClose) {
            m_args.onClose();
        }
    });
    headerRow->addWidget(m_close, 0, Qt::AlignTop);
    outer->addWidget(header);

    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(20, 4, 20, 20);
    list->setSpacing(12);

    // The status pill.
    const QColor statusColour = attendanceStatusColor(day.status, this);
    auto* pill = new DayDetailTint(withAlpha(statusColour, 0.08), withAlpha(statusColour, 0.33), 12);
    pill->setObjectName(QStringLiteral("dayDetailStatus"));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(10, 4, 12, 4);
    pillRow->setSpacing(6);
    pillRow->addWidget(new ColorDot(statusColour, 7), 0, Qt::AlignVCenter);
    // Without a status the pill stays in place and shows a dash, so the rows below do not lose
    // their heading.
    const QString statusText = day.status ? attendanceStatusLabel(day.status, this, *day.status) : QStringLiteral("—");
    // The status reads on its own tint; a day with none ("—") takes a grey too pale for text.
    pillRow->addWidget(dayDetailLabel(statusText, TextRole::labelMedium,
                                      [statusColour](const QWidget* w) { return readableInk(w, statusColour); }, 600));
    auto* pillLine = dayDetailRow();
    pillLine->addWidget(pill);
    pillLine->addStretch(1);
    list->addLayout(pillLine);

    // The holiday.
    if (day.holiday) {
        const QColor holiday = attendanceStatusColor(QStringLiteral("holiday"), this);
        auto* banner = new DayDetailTint(withAlpha(holiday, 0.08), withAlpha(holiday, 0.33), 10);
        banner->setObjectName(QStringLiteral("dayDetailHoliday"));
        auto* bannerColumn = new QVBoxLayout(banner);
        bannerColumn->setContentsMargins(12, 8, 12, 8);
        bannerColumn->setSpacing(2);
        auto* nameRow = dayDetailRow(6);
        nameRow->addWidget(new DayDetailIcon(DayDetailGlyph::star, holiday, 14), 0, Qt::AlignVCenter);
        nameRow->addWidget(dayDetailLabel(dayDetailLanguageText(day.holiday->name, this), TextRole::bodyMedium, dayDetailFixed(holiday), 600), 1);
        bannerColumn->addLayout(nameRow);
        // The two dates are isolated left to right together, so the start stays on the left of the
        // dash in Arabic as well.
        auto* span = dayDetailLabel(ltrIsolate(day.holiday->start + QStringLiteral(" — ") + day.holiday->end), TextRole::bodySmall,
                                    dayDetailFixed(holiday), 0, true);
        bannerColumn->addWidget(span);
        list->addWidget(banner);
    }

    // The schedule, and a flexible one's progress.
    if (day.schedule) {
        auto* scheduleRow = dayDetailRow();
        const QString name = dayDetailLanguageText(day.schedule->name, this);
        auto* scheduleName = dayDetailLabel(name.isEmpty() ? QStringLiteral("—") : name, TextRole::titleSmall, {}, 600);
        scheduleName->setObjectName(QStringLiteral("dayDetailSchedule"));
        scheduleRow->addWidget(scheduleName, 1);
        scheduleRow->addWidget(dayDetailChip(this, localizedType(day.schedule->type, arabic)));
        list->addLayout(scheduleRow);
    }
    // The progress box is for flexible schedules only. The cast also gives null when the day has
    // no schedule, so no separate check is needed.
    if (const auto* flex = dynamic_cast<const FlexibleSchedule*>(day.schedule.get())) {
        // The same two totals feed the bar and the figures above it, so the clamped share and the
        // real times describe one state.
        const double progress = flexProgress(flex->totalAttendedSec, flex->requiredAttendanceSec);
        auto* box = new DayDetailTint(scheme.primary, scheme.outlineVariant, 10);
        box->setObjectName(QStringLiteral("dayDetailProgress"));
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(14, 10, 14, 12);
        boxColumn->setSpacing(6);
        const KitLabel::ColorOf onPrimary = [](const QWidget* w) { return colorScheme(w).onPrimary; };
        auto* top = dayDetailRow();
        top->addWidget(dayDetailLabel(bilingualText(this, "Progress", "التقدم"), TextRole::labelMedium, onPrimary, 600), 1);
        top->addWidget(dayDetailLabel(progressFigures(flex->totalAttendedSec, flex->requiredAttendanceSec, arabic),
                                      TextRole::labelMedium, onPrimary, 600, true));
        boxColumn->addLayout(top);
        boxColumn->addWidget(new DayDetailBar(progress, flexProgressColor(progress, this), scheme.outlineVariant, 4));
        auto* limits = dayDetailRow();
        // Both break figures are whole minutes, rounded down: 1,859 seconds show as 30. The limit
        // comes from the schedule, the used time from the day's records.
        limits->addWidget(dayDetailLabel(bilingualText(this, "Break limit: ", "حد الاستراحة: ") + QString::number(flex->allowedBreakSec / 60) +
                                             bilingualText(this, "m", "د"),
                                         TextRole::labelSmall, onPrimary),
                          1);
        limits->addWidget(dayDetailLabel(bilingualText(this, "Used: ", "مستخدم: ") + QString::number(dayBreakSeconds(day) / 60) +
                                             bilingualText(this, "m", "د"),
                                         TextRole::labelSmall, onPrimary));
        boxColumn->addLayout(limits);
        list->addWidget(box);
    }

    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    // The line has no drawing of its own: it is a 1-high widget whose background is filled from
    // the palette's Window colour set below.
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, scheme.outlineVariant);
    divider->setPalette(dividerPalette);
    list->addWidget(divider);

    // The records.
    auto* recordsTitle = dayDetailLabel(bilingualText(this, "ATTENDANCE RECORDS (", "سجلات الحضور (") +
                                            QString::number(day.attendanceRecords.size()) + u')',
                                        TextRole::labelMedium, dayDetailOutline, 700);
    recordsTitle->setObjectName(QStringLiteral("dayDetailRecordsTitle"));
    list->addWidget(recordsTitle);
    // The empty state stands in for the cards; the loop after it then has nothing to go through.
    if (day.attendanceRecords.empty()) {
        auto* empty = new QVBoxLayout;
        empty->setSpacing(8);
        empty->addSpacing(16);
        empty->addWidget(new DayDetailIcon(DayDetailGlyph::calendar, withAlpha(scheme.outline, 0.4), 36), 0, Qt::AlignHCenter);
        auto* none = dayDetailLabel(bilingualText(this, "No records found.", "لا توجد سجلات."), TextRole::bodyMedium, dayDetailOutline);
        none->setAlignment(Qt::AlignHCenter);
        empty->addWidget(none, 0, Qt::AlignHCenter);
        list->addLayout(empty);
    }
    for (const AttendanceRecordPtr& record : day.attendanceRecords) {
        if (!record) {
            continue;
        }
        const BaseAttendance* attendance = record->attendance.get();
        // The attendance's own status wins; only when it is missing or empty does the record's
        // shift status stand in. The result picks both the strip's colour and the word on the
        // card, so they agree.
        const QString status = attendance && attendance->status && !attendance->status->isEmpty() ? *attendance->status : record->shiftStatus();
        const QColor colour = attendanceStatusColor(status, this);
        auto* card = new DayDetailRecordFrame(colour, scheme.surfaceContainerLowOr(), scheme.outlineVariant);
        auto* cardColumn = new QVBoxLayout(card);
        // The start margin is the 2-wide strip plus the 14 inset, 16 in all, against 14 at the
        // end; it is set by reading direction so that it stays on the strip's side.
        setDirectionalMargins(cardColumn, 16, 12, 14, 12);
        cardColumn->setSpacing(10);
        auto* first = dayDetailRow();
        first->addWidget(dayDetailChip(this, localizedType(record->type, arabic)));
        first->addStretch(1);
        // With neither status there is no word to show; the type chip then stands alone in the
        // row.
        if (!status.isEmpty()) {
            first->addWidget(dayDetailLabel(SlotStatusLocalization::localized(SlotStatusExtension::toSlotStatus(status), loc(this)),
                                            TextRole::labelMedium, dayDetailFixed(colour), 700));
        }
        cardColumn->addLayout(first);
        // The record's class decides whether a slot line is shown, not its type text, which only
        // feeds the chip.
        if (const auto* fixed = dynamic_cast<const FixedAttendanceRecord*>(record.get()); fixed && fixed->slot) {
            auto* slotRow = dayDetailRow(6);
            slotRow->addWidget(new DayDetailIcon(DayDetailGlyph::clock, scheme.outline, 14), 0, Qt::AlignVCenter);
            slotRow->addWidget(dayDetailLabel(attendanceSlotText(*fixed, arabic), TextRole::labelSmall, dayDetailOutline, 600), 1);
            cardColumn->addLayout(slotRow);
        }
        // The check-in and check-out boxes; the check-out is live while the attendance runs.
        const bool live = attendance && attendance->start && !attendance->end;
        auto* checks = dayDetailRow(10);
        // One pass makes each box, check-in first, with equal stretch so that they share the
        // width. Only the check-out box can be lit.
        for (const bool in : {true, false}) {
            const bool lit = !in && live;
            auto* ck = new DayDetailTint(scheme.surface, scheme.outlineVariant, 8);
            ck->setObjectName(in ? QStringLiteral("dayDetailCheckIn") : QStringLiteral("dayDetailCheckOut"));
            auto* ckColumn = new QVBoxLayout(ck);
            ckColumn->setContentsMargins(10, 8, 10, 8);
            ckColumn->setSpacing(4);
            auto* labelRow = dayDetailRow(6);
            labelRow->addWidget(new DayDetailIcon(DayDetailGlyph::clock, lit ? scheme.primary : scheme.outline, 13), 0, Qt::AlignVCenter);
            labelRow->addWidget(dayDetailLabel(in ? bilingualText(this, "CHECK IN", "الحضور") : bilingualText(this, "CHECK OUT", "الإنصراف"),
                                               TextRole::labelSmall, dayDetailOutline, 600));
            if (lit) {
                labelRow->addWidget(new ColorDot(scheme.primary, 6), 0, Qt::AlignVCenter);
            }
            labelRow->addStretch(1);
            ckColumn->addLayout(labelRow);
            // With no attendance, or no such time on it, the value is empty and fmtTime() puts a
            // dash in the box.
            const std::optional<QString> value = attendance ? (in ? attendance->start : attendance->end) : std::nullopt;
            auto* time = dayDetailLabel(fmtTime(value, arabic), TextRole::titleSmall,
                                        lit ? KitLabel::ColorOf([](const QWidget* w) { return colorScheme(w).primary; })
                                            : KitLabel::ColorOf([](const QWidget* w) { return colorScheme(w).onSurface; }),
                                        700, true);
            ckColumn->addWidget(time);
            checks->addWidget(ck, 1);
        }
        cardColumn->addLayout(checks);
        if (attendance && !attendance->scannedFrom.isEmpty()) {
            auto* via = dayDetailRow(4);
            via->addWidget(dayDetailLabel(bilingualText(this, "via", "عبر"), TextRole::bodySmall, dayDetailOutline));
            via->addWidget(dayDetailLabel(attendance->scannedFrom, TextRole::bodySmall, {}, 500), 1);
            cardColumn->addLayout(via);
        }
        // The breaks box needs a flexible record with at least one break; an empty box would
        // otherwise be left on the card.
        if (const auto* flexRecord = dynamic_cast<const FlexibleAttendanceRecord*>(record.get()); flexRecord && !flexRecord->breaks.empty()) {
            auto* breaks = new DayDetailTint(scheme.surface, scheme.outlineVariant, 8);
            breaks->setObjectName(QStringLiteral("dayDetailBreaks"));
            auto* breaksColumn = new QVBoxLayout(breaks);
            breaksColumn->setContentsMargins(10, 8, 10, 8);
            breaksColumn->setSpacing(4);
            auto* head = dayDetailRow(6);
            head->addWidget(new DayDetailIcon(DayDetailGlyph::pause, scheme.outline, 13), 0, Qt::AlignVCenter);
            head->addWidget(dayDetailLabel(bilingualText(this, "Breaks:", "الاستراحات:"), TextRole::labelSmall, dayDetailOutline, 600), 1);
            breaksColumn->addLayout(head);
            for (const Break& item : flexRecord->breaks) {
                auto* row = dayDetailRow();
                row->addWidget(dayDetailLabel(breakRange(item, arabic), TextRole::bodySmall, {}, 0, true), 1);
                row->addWidget(dayDetailLabel(breakDuration(item, arabic), TextRole::bodySmall, dayDetailOutline, 600, true));
                breaksColumn->addLayout(row);
            }
            cardColumn->addWidget(breaks);
        }
        list->addWidget(card);
    }
    // Takes up the spare height, so that a short day keeps its rows together at the top.
    list->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("dayDetailScroll"));
    // Lets the content follow the viewport's width, needed because the horizontal scroll bar is
    // turned off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // This must come after setWidget(), which turns the content's background filling on.
    content->setAutoFillBackground(false);
    useKitScrollBars(scroll);
    outer->addWidget(scroll, 1);
    // The body has no parent until here; from now on the panel owns it.
    layout()->addWidget(m_body);
}

// Gathers the full text of every label under the panel that is not empty, the dashes for missing
// values included. Texts that are not a KitLabel, such as the close button's accessible name, are
// left out.
QStringList DayDetailPanel::shownTexts() const
{
    QStringList texts;
    for (const KitLabel* label : findChildren<KitLabel*>()) {
        if (!label->fullText().isEmpty()) {
            texts << label->fullText();
        }
    }
    return texts;
}

// Gives nothing when the day has no record cards.
std::optional<QColor> DayDetailPanel::firstStripColor() const
{
    // The frames carry no meta-object of their own: found by name, checked by type.
    for (QWidget* child : findChildren<QWidget*>(QStringLiteral("dayDetailRecord"))) {
        if (const auto* card = dynamic_cast<const DayDetailRecordFrame*>(child)) {
            return card->strip();
        }
    }
    return std::nullopt;
}

// The bar's share and colour as last built, or nothing when the day's schedule is not flexible. A
// failed search gives null, which the cast passes on.
std::optional<std::pair<double, QColor>> DayDetailPanel::progressBar() const
{
    const auto* bar = dynamic_cast<const DayDetailBar*>(findChild<QWidget*>(QStringLiteral("dayDetailProgressBar")));
    if (!bar) {
        return std::nullopt;
    }
    return std::pair{bar->share(), bar->bar()};
}

namespace {

// The day sheet's frame: a handle strip over the panel, as tall as its
// share of the window; dragging the handle resizes it within its range.
class DaySheetFrame final : public QWidget {
public:
    // Adding the panel to the column makes this frame its parent, which is how sheetFrameOf()
    // finds the frame again.
    DaySheetFrame(DayDetailPanel* panel, QWidget* window) : m_window(window)
    {
        setObjectName(QStringLiteral("daySheetFrame"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_handle = new QWidget;
        m_handle->setObjectName(QStringLiteral("daySheetHandle"));
        m_handle->setFixedHeight(22);
        m_handle->setCursor(Qt::SizeVerCursor);
        // From the keyboard too: Up and Down move it a tenth, Page Up and
        // Page Down to the top and bottom of its range.
        m_handle->setFocusPolicy(Qt::StrongFocus);
        keepKitName(m_handle, QStringLiteral("Resize the day's sheet"), QStringLiteral("تغيير حجم لوحة اليوم"));
        m_handle->setAccessibleDescription(
            bilingualText(panel, "Up and Down arrows resize it", "مفتاحا الأعلى والأسفل يغيّران حجمها"));
        // The handle is a plain widget, so the frame paints it and answers its keys and mouse
        // through eventFilter().
        m_handle->installEventFilter(this);
        column->addWidget(m_handle);
        column->addWidget(panel, 1);
        // Only the height is set here; the frame is not in a modal route yet, so there is none to
        // lay out as setShare() does.
        applyShare();
    }
    [[nodiscard]] double share() const { return m_share; }
    [[nodiscard]] QWidget* handle() const { return m_handle; }
    // Moves the sheet to `share` of the window (held within the range).
    void setShare(double share)
    {
        // Every key and drag goes through this clamp, so callers may pass a share outside the
        // range. The new height is applied before the route is laid out again, so that the route
        // places the sheet by its new size.
        m_share = std::clamp(share, DayDetailPanel::kSheetMin, DayDetailPanel::kSheetMax);
        applyShare();
        if (ModalRoute* route = ModalRoute::of(this)) {
            route->relayout();
        }
    }

protected:
    // Returning true ends an event here; leaving the switch passes it on to the base class and
    // then to the handle.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_handle) {
            switch (event->type()) {
            case QEvent::Paint: {
                // The grabber: 40 × 4, centred.
                QPainter p(m_handle);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(colorScheme(this).outlineVariant);
                const QRectF bar(m_handle->width() / 2.0 - 20, m_handle->height() / 2.0 - 2, 40, 4);
                p.drawRoundedRect(bar, 2, 2);
                if (m_handle->hasFocus()) {
                    // The keyboard's ring around the grabber.
                    p.setPen(QPen(colorScheme(this).primary, 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawRoundedRect(bar.adjusted(-6, -6, 6, 6), 6, 6);
                }
                // The handle's own painting is skipped, since all of it was done above.
                return true;
            }
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                // Repaints so that the ring appears or goes, then lets the handle have the focus
                // event as usual.
                m_handle->update();
                break;
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                // Only plain keys resize the sheet. The keypad flag is let through, as some
                // platforms set it for the arrow keys; with Ctrl, Shift or another modifier the
                // key goes on unused.
                if (key->modifiers() & ~Qt::KeypadModifier) {
                    break;
                }
                switch (key->key()) {
                case Qt::Key_Up:
                    setShare(m_share + 0.1);
                    return true;
                case Qt::Key_Down:
                    setShare(m_share - 0.1);
                    return true;
                case Qt::Key_PageUp:
                    setShare(DayDetailPanel::kSheetMax);
                    return true;
                case Qt::Key_PageDown:
                    setShare(DayDetailPanel::kSheetMin);
                    return true;
                default:
                    break;
                }
                break;
            }
            case QEvent::MouseButtonPress: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton) {
                    // Global positions are used because the handle moves with the sheet while it
                    // is dragged, which would shift local ones.
                    m_dragFrom = {mouse->globalPosition().y(), m_share};
                    return true;
                }
                break;
            }
            case QEvent::MouseMove:
                if (m_dragFrom) {
                    const double dy = static_cast<QMouseEvent*>(event)->globalPosition().y() - m_dragFrom->first;
                    // The share is worked out from where the drag began, not from the last move,
                    // so rounding does not add up and a pointer beyond the range must come back
                    // before the sheet moves again. In a window 800 high, dragging up 80 gives dy
                    // = -80 and adds 0.1. The floor of 1 avoids dividing by zero.
                    setShare(m_dragFrom->second - dy / std::max(1, windowHeight()));
                    return true;
                }
                break;
            case QEvent::MouseButtonRelease:
                if (m_dragFrom) {
                    m_dragFrom.reset();
                    return true;
                }
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // If the window has been destroyed, the frame's own height stands in for it.
    [[nodiscard]] int windowHeight() const { return m_window ? m_window->height() : height(); }
    // A share of 0.5 in a window 801 high gives 400.5, rounded to 401. The height is fixed in
    // pixels, so it is only worked out anew when this is called.
    void applyShare() { setFixedHeight(int(std::round(m_share * windowHeight()))); }

    // A guarded pointer, which turns null if the window is destroyed before the frame.
    QPointer<QWidget> m_window;
    QWidget* m_handle = nullptr;
    double m_share = DayDetailPanel::kSheetInitial;
    // Where a drag began: the pointer's y and the share then.
    std::optional<std::pair<double, double>> m_dragFrom;
};

// The frame is the panel's direct parent when it was opened as a sheet. For a panel placed
// elsewhere, or a null one, the result is null, and sheetShare() and sheetHandle() then report
// nothing.
DaySheetFrame* sheetFrameOf(const DayDetailPanel* panel)
{
    return panel ? dynamic_cast<DaySheetFrame*>(panel->parentWidget()) : nullptr;
}

} // namespace

std::optional<double> DayDetailPanel::sheetShare() const
{
    if (const DaySheetFrame* frame = sheetFrameOf(this)) {
        return frame->share();
    }
    return std::nullopt;
}

QWidget* DayDetailPanel::sheetHandle() const
{
    const DaySheetFrame* frame = sheetFrameOf(this);
    return frame ? frame->handle() : nullptr;
}

// Opens the day in a modal sheet over the context's window; the context must not be null. The
// returned panel belongs to its frame, so a caller that keeps it past the sheet's closing should
// hold it in a guarded pointer.
DayDetailPanel* DayDetailPanel::openSheet(QWidget* context, const QString& dayKey, const DayRecord& day)
{
    auto* panel = new DayDetailPanel(Args{.dayKey = dayKey, .day = day});
    // The least width follows the window between 320 and 560: a window 400 wide gives 400, one
    // 1,200 wide gives 560, and one 300 wide still gives 320.
    panel->setMinimumWidth(std::min(560, std::max(320, context->window()->width())));
    panel->setMaximumWidth(640);
    // The panel stores this callback itself, so it holds a guarded pointer; a call after the panel
    // is gone does nothing.
    QPointer<DayDetailPanel> guard(panel);
    panel->m_args.onClose = [guard] {
        if (guard) {
            AppModal::dismiss(guard);
        }
    };
    auto* frame = new DaySheetFrame(panel, context->window());
    SheetOptions options;
    // The frame sets the height; the sheet only holds it to the range.
    options.heightFraction = kSheetMin;
    options.maxHeightFraction = kSheetMax;
    options.enableDrag = true;
    // The frame paints its own handle, so the sheet must not add a second one.
    options.showDragHandle = false;
    AppModal::openSheet(context, frame, options);
    return panel;
}

} // namespace zarvo
