#include "features/attendance/view/location_attendance_cards.h"

#include "core/constant/shared_enums.h"
#include "core/helpers/outside_text.h"
#include "features/attendance/view/attendance_glyphs.h"
#include "features/attendance/view/attendance_view_text.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

constexpr QRgb kRosterTeal = 0xFF009688;
constexpr QRgb kRosterAmber = 0xFFFFB300;

QString rosterCompanyText(const QWidget* context, const LocAttendanceCompany& company)
{
    return isAr(context) ? company.arabic : company.english;
}

// The initials circle of a name, on the name's own light colour.
void rosterPaintInitials(QPainter& p, const QRectF& circle, const QString& name, const QWidget* context)
{
    p.setPen(Qt::NoPen);
    p.setBrush(getRandomLightColor(context, StringUtils::getNameInitials(name)));
    p.drawEllipse(circle);
    QFont font = textTheme(context).titleSmall().withWeight(700).font();
    p.setFont(font);
    p.setPen(colorScheme(context).onSurface);
    p.drawText(circle, Qt::AlignCenter, StringUtils::getNameInitials(name));
}

// A chip of `text` whose end edge is at `end` (physical x) on a row centred at `y`.
QRectF rosterPaintChip(QPainter& p, const QString& text, QColor colour, const QRectF& row, bool rtl, const QWidget* context)
{
    QFont font = textTheme(context).labelSmall().withWeight(700).font();
    const double width = QFontMetricsF(font).horizontalAdvance(text) + 16;
    const QRectF chip = atEnd(QRectF(row.left(), row.top(), row.width(), 22), width, 0, rtl);
    p.setPen(QPen(colour, 1));
    p.setBrush(withAlpha(colour, 0.05));
    p.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 11, 11);
    p.setFont(font);
    p.setPen(chipInkOnTint(context, colour, 0.05));
    p.drawText(chip, Qt::AlignCenter, text);
    return chip;
}

QString rosterElided(const QString& text, const QFont& font, double width)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, width));
}

} // namespace

QString attendanceCardTime(const QDateTime& time, bool arabic)
{
    return formatDatePattern(arabic ? QStringLiteral("ar") : QStringLiteral("en"), QStringLiteral("hh:mm a"), time);
}

namespace {

// The room the cards keep for a name, in the name's type.
double attendanceNameRoom(const QWidget* context)
{
    const QFontMetricsF name(textTheme(context).titleSmall().withWeight(600).font());
    return std::max(name.horizontalAdvance(QString::fromUtf8(AttendanceHistoryCard::kNameRoomLatin)),
                    name.horizontalAdvance(QString::fromUtf8(AttendanceHistoryCard::kNameRoomArabic)));
}

double rosterChipWidth(const QString& text, const QWidget* context)
{
    return QFontMetricsF(textTheme(context).labelSmall().withWeight(700).font()).horizontalAdvance(text) + 16;
}

} // namespace

int ActiveAttendanceCard::minimumWidth(const QWidget* context)
{
    const double chip = std::max(rosterChipWidth(bilingualText(context, "ACTIVE", "نشط"), context),
                                 rosterChipWidth(bilingualText(context, "ENDED", "منتهي"), context));
    // 6 around the card, 16 inside it, the initials and 12 beside them, 8 before the chip.
    return int(std::ceil(2 * (6 + 16) + 44 + 12 + attendanceNameRoom(context) / 2 + 8 + chip)) + 1;
}

QStringList ActiveAttendanceCard::texts(const AttendanceRecordEntity& record, const QWidget* context, const LocAttendanceCompany& company)
{
    const bool running = !record.end.has_value();
    return {StringUtils::getNameInitials(record.userDetails.name), record.userDetails.name,
            running ? bilingualText(context, "ACTIVE", "نشط") : bilingualText(context, "ENDED", "منتهي"),
            attendanceRoleText(context, record.userDetails.role.value_or(QString())) + QStringLiteral(" • ") + rosterCompanyText(context, company)};
}

//  ┌──────────────────────────────────────────────┐
//  │ (AB)  Name ………………………………………… [ACTIVE]        │  44 circle, 12 gaps
//  │       Role • Company                          │  16 inset
//  └──────────────────────────────────────────────┘
void ActiveAttendanceCard::paint(QPainter& p, const QRectF& row, const AttendanceRecordEntity& record, const QWidget* context,
                                 const LocAttendanceCompany& company)
{
    const bool rtl = context->isRightToLeft();
    const ColorScheme scheme = colorScheme(context);
    const TextTheme text = textTheme(context);
    const QStringList words = texts(record, context, company);
    const bool running = !record.end.has_value();
    const QColor status = running ? QColor::fromRgba(kRosterTeal) : scheme.outline;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = row.adjusted(6, 4, -6, -4);
    p.setPen(QPen(withAlpha(scheme.primary, 0.2), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    const QRectF inner = card.adjusted(16, 12, -16, -12);
    rosterPaintInitials(p, atStart(QRectF(inner.left(), inner.center().y() - 22, inner.width(), 44), 44, 0, rtl), record.userDetails.name,
                        context);
    const QRectF texts = atEnd(inner, inner.width() - 56, 0, rtl);
    const QRectF chip = rosterPaintChip(p, words[2], status, QRectF(texts.left(), texts.top(), texts.width(), 22), rtl, context);
    const QFont nameFont = text.titleSmall().withWeight(600).font();
    p.setFont(nameFont);
    p.setPen(scheme.onSurface);
    const QRectF nameBox = atStart(QRectF(texts.left(), texts.top(), texts.width(), 22), texts.width() - chip.width() - 8, 0, rtl);
    p.drawText(nameBox, startAlignment(rtl) | Qt::AlignVCenter, rosterElided(words[1], nameFont, nameBox.width()));
    const QFont subFont = text.bodySmall().font();
    p.setFont(subFont);
    p.setPen(scheme.onSurfaceVariantOr());
    const QRectF subBox(texts.left(), texts.bottom() - 20, texts.width(), 20);
    p.drawText(subBox, startAlignment(rtl) | Qt::AlignVCenter, rosterElided(words[3], subFont, subBox.width()));
    p.restore();
}

namespace {

// The card's insets: it stands 2.5 inside its grid cell, its words 16
// inside its edge.
constexpr double kHistoryCellInset = 2.5;
constexpr double kHistoryCardInset = 16;
// Between the initials and the names, the names and the chip, the date and
// the hours, the check-in and the check-out halves.
constexpr double kHistoryHeadGap = 10;
constexpr double kHistoryChipGap = 8;
constexpr double kHistoryMiddleGap = 12;
constexpr double kHistoryHalfGap = 6;
constexpr double kHistoryCircle = 36;
// The calendar and clock glyphs of the middle line, and the room after each.
constexpr double kHistoryGlyph = 14;
constexpr double kHistoryGlyphGap = 5;
// The least of a name the header keeps beside the chip; a longer name
// fades out at the edge of its room.
constexpr double kHistoryNameStart = 48;
// The rows of the card from its top: the header, the date's two lines, the
// check-in and check-out band.
constexpr double kHistoryHeadHeight = 36;
constexpr double kHistoryMiddleTop = 42;
constexpr double kHistoryMiddleLine = 16;
constexpr double kHistoryBandTop = 80;

// The check-in moment, local: the date on one line, the time below it.
QString historyCardDate(const QWidget* context, const QDateTime& local)
{
    return formatDatePattern(zarvo::locale(context), QStringLiteral("d MMM yyyy,"), local) + QStringLiteral("\n ") +
           formatDatePattern(zarvo::locale(context), QStringLiteral("h:mm a"), local);
}

// One line of `text` in `box`: whole at the reading start when it fits;
// otherwise from its own start, its end fading out at the box's edge.
void paintFadedLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour, bool rtl)
{
    p.save();
    p.setFont(font);
    const double wanted = QFontMetricsF(font).horizontalAdvance(text);
    if (wanted <= box.width()) {
        p.setPen(colour);
        p.drawText(box, startAlignment(rtl) | Qt::AlignVCenter, text);
        p.restore();
        return;
    }
    // Too long: the words' own start stands at their own side, so a Latin
    // name on an Arabic page keeps its first letters too.
    const bool own = text.isRightToLeft();
    const double fade = std::min(24.0, box.width() / 3);
    QColor clear = colour;
    clear.setAlpha(0);
    QLinearGradient ink(own ? box.right() : box.left(), 0, own ? box.left() : box.right(), 0);
    ink.setColorAt(0, colour);
    ink.setColorAt(std::max(0.0, 1 - fade / std::max(1.0, box.width())), colour);
    ink.setColorAt(1, clear);
    p.setPen(QPen(QBrush(ink), 1));
    p.setClipRect(box, Qt::IntersectClip);
    p.drawText(box, (own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
    p.restore();
}

} // namespace

int AttendanceHistoryCard::minimumCellWidth(const QWidget* context)
{
    const TextTheme text = textTheme(context);
    const QFontMetricsF small(text.bodySmall().font());
    const QFontMetricsF label(text.labelSmall().font());
    const QFontMetricsF time(text.labelLarge().withWeight(600).font());
    const bool arabic = isAr(context);
    // The header: initials, a name's start, the wider chip.
    const double chip = std::max(rosterChipWidth(bilingualText(context, "Late", "متأخر"), context),
                                 rosterChipWidth(bilingualText(context, "On Time", "في الوقت"), context));
    const double header = kHistoryCircle + kHistoryHeadGap + kHistoryNameStart + kHistoryChipGap + chip;
    // The middle line: the widest date of the year (a two-digit day, a
    // time of two-digit hours) beside the hours worked, each after its glyph.
    double date = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDateTime local(QDate(2026, month, 28), QTime(12, 58));
        for (const QString& line : historyCardDate(context, local).split(u'\n')) {
            date = std::max(date, small.horizontalAdvance(isolated(line)));
        }
    }
    const double middle = 2 * (kHistoryGlyph + kHistoryGlyphGap) + date + kHistoryMiddleGap + small.horizontalAdvance(QStringLiteral("00:00"));
    // The bottom line: each half holds its words and its time.
    double half = 0;
    for (const QString& words : {bilingualText(context, "Checked in at", "وقت الدخول"), bilingualText(context, "Checked out at", "وقت الخروج")}) {
        half = std::max(half, label.horizontalAdvance(words));
    }
    half = std::max(half, time.horizontalAdvance(isolated(attendanceCardTime(QDateTime(QDate(2026, 1, 1), QTime(12, 58)), arabic))));
    const double bottom = 2 * half + kHistoryHalfGap;
    const double inner = std::max({header, middle, bottom});
    // A pixel spare for the rounding of each box.
    return int(std::ceil(inner + 2 * (kHistoryCardInset + kHistoryCellInset))) + 1;
}

namespace {

// A card's times as it shows them, formatted once: a card is painted again
// on every scroll frame, and formatting its times three ways each time took
// about half a millisecond of an 8 ms frame.
struct HistoryCardTimes {
    QString date;
    QString in;
    QString out;
};

// The moment as stored (its own fields, read without a conversion).
QString momentKey(const QDateTime& t)
{
    return QString::number(t.date().toJulianDay()) + u':' + QString::number(t.time().msecsSinceStartOfDay()) + u':' +
           QString::number(int(t.timeSpec())) + u':' + QString::number(t.timeSpec() == Qt::OffsetFromUTC ? t.offsetFromUtc() : 0);
}

const HistoryCardTimes& historyCardTimes(const AttendanceRecordEntity& record, const QWidget* context)
{
    static QHash<QString, HistoryCardTimes> known;
    const QString language = zarvo::locale(context);
    const QString key = language + u'|' + momentKey(record.start) + u'|' + (record.end ? momentKey(*record.end) : QString());
    if (const auto it = known.constFind(key); it != known.cend()) {
        return *it;
    }
    if (known.size() >= 4096) {
        known.clear();
    }
    const bool arabic = isAr(context);
    return *known.insert(key, HistoryCardTimes{.date = historyCardDate(context, record.start.toLocalTime()),
                                               .in = attendanceCardTime(record.start, arabic),
                                               .out = record.end ? attendanceCardTime(*record.end, arabic) : QStringLiteral("--")});
}

} // namespace

QStringList AttendanceHistoryCard::texts(const AttendanceRecordEntity& record, const QWidget* context)
{
    const HistoryCardTimes& times = historyCardTimes(record, context);
    return {StringUtils::getNameInitials(record.userDetails.name),
            record.userDetails.name,
            attendanceRoleText(context, record.userDetails.role.value_or(QString())),
            // Late, or on time whatever else the back-end says of it.
            record.status.trimmed().toLower() == QLatin1String("late") ? bilingualText(context, "Late", "متأخر")
                                                                        : bilingualText(context, "On Time", "في الوقت"),
            times.date,
            record.workingHours,
            bilingualText(context, "Checked in at", "وقت الدخول"),
            times.in,
            bilingualText(context, "Checked out at", "وقت الخروج"),
            times.out};
}

//  ┌──────────────────────────────────────────────┐
//  │ (AB) Name                          [On Time] │  16 inset
//  │      Role                                    │
//  │ ▦ 5 Feb 2026,                ◷ 07:35         │
//  │    9:05 AM                                   │
//  │ Checked in at            Checked out at      │
//  │ 09:05 AM                 04:40 PM            │
//  └──────────────────────────────────────────────┘
void AttendanceHistoryCard::paint(QPainter& p, const QRectF& row, const AttendanceRecordEntity& record, const QWidget* context)
{
    const bool rtl = context->isRightToLeft();
    const ColorScheme scheme = colorScheme(context);
    const TextTheme text = textTheme(context);
    const QStringList words = texts(record, context);
    const QColor status = record.status.trimmed().toLower() == QLatin1String("late") ? QColor::fromRgba(kRosterAmber) : QColor::fromRgba(kRosterTeal);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = row.adjusted(6, 4, -6, -4);
    p.setPen(QPen(withAlpha(scheme.primary, 0.2), 1));
    p.setBrush(scheme.isDark() ? scheme.surfaceContainerOr() : scheme.onPrimary);
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    const QRectF inner = card.adjusted(kHistoryCardInset, 12, -kHistoryCardInset, -12);
    rosterPaintInitials(p, atStart(QRectF(inner.left(), inner.top(), inner.width(), kHistoryCircle), kHistoryCircle, 0, rtl),
                        record.userDetails.name, context);
    const QRectF head = atEnd(QRectF(inner.left(), inner.top(), inner.width(), kHistoryHeadHeight),
                              inner.width() - kHistoryCircle - kHistoryHeadGap, 0, rtl);
    const QRectF chip = rosterPaintChip(p, words[3], status, QRectF(head.left(), head.top() + 7, head.width(), 22), rtl, context);
    const QRectF names = atStart(head, std::max(0.0, head.width() - chip.width() - kHistoryChipGap), 0, rtl);
    // The name and the role, each fading out at the edge of its room.
    paintFadedLine(p, QRectF(names.left(), names.top(), names.width(), 18), words[1], text.titleSmall().withWeight(600).font(),
                   scheme.onSurface, rtl);
    const QFont small = text.bodySmall().font();
    paintFadedLine(p, QRectF(names.left(), names.top() + 18, names.width(), 18), words[2], small, scheme.onSurfaceVariantOr(), rtl);
    // The date with its calendar glyph and the hours worked with the clock's:
    // the hours at the end as wide as they are, the date in the rest.
    const QRectF middle(inner.left(), inner.top() + kHistoryMiddleTop, inner.width(), 2 * kHistoryMiddleLine);
    p.setFont(small);
    const QString hours = ltrIsolate(words[5]);
    const double hoursWidth = std::min(middle.width(), QFontMetricsF(small).horizontalAdvance(hours) + 1);
    const QRectF firstLine(middle.left(), middle.top(), middle.width(), kHistoryMiddleLine);
    const QRectF hoursLine = atEnd(firstLine, hoursWidth, 0, rtl);
    const QRectF clock = atEnd(firstLine, kHistoryGlyph, hoursWidth + kHistoryGlyphGap, rtl);
    const double glyphTop = middle.top() + (kHistoryMiddleLine - kHistoryGlyph) / 2;
    paintAttendanceGlyph(p, QRectF(clock.left(), glyphTop, kHistoryGlyph, kHistoryGlyph), AttendanceGlyph::clock, scheme.outline);
    const QRectF calendar = atStart(QRectF(middle.left(), glyphTop, middle.width(), kHistoryGlyph), kHistoryGlyph, 0, rtl);
    paintAttendanceGlyph(p, calendar, AttendanceGlyph::calendar, scheme.outline);
    p.setPen(scheme.onSurface);
    p.setFont(small);
    p.drawText(hoursLine, endAlignment(rtl) | Qt::AlignVCenter, hours);
    const double dateWidth = std::max(0.0, middle.width() - hoursWidth - 2 * (kHistoryGlyph + kHistoryGlyphGap) - kHistoryMiddleGap);
    const QRectF dates = atStart(middle, dateWidth, kHistoryGlyph + kHistoryGlyphGap, rtl);
    const QStringList lines = words[4].split(u'\n');
    for (int line = 0; line < lines.size(); ++line) {
        p.drawText(QRectF(dates.left(), dates.top() + line * kHistoryMiddleLine, dates.width(), kHistoryMiddleLine),
                   startAlignment(rtl) | Qt::AlignVCenter, rosterElided(isolated(lines[line].trimmed()), small, dates.width()));
    }
    // Checked in and out, each ellipsised within its half (a cell narrower
    // than minimumCellWidth leaves less than their words need), 6 apart.
    const double half = (inner.width() - kHistoryHalfGap) / 2;
    for (int side = 0; side < 2; ++side) {
        const QRectF band(inner.left(), inner.top() + kHistoryBandTop, inner.width(), 36);
        const QRectF column = side == 0 ? atStart(band, half, 0, rtl) : atEnd(band, half, 0, rtl);
        const QFont label = text.labelSmall().font();
        p.setPen(scheme.outline);
        p.setFont(label);
        p.drawText(QRectF(column.left(), column.top(), column.width(), 16), startAlignment(rtl) | Qt::AlignVCenter,
                   rosterElided(words[6 + 2 * side], label, column.width()));
        const QFont time = text.labelLarge().withWeight(600).font();
        p.setPen(scheme.onSurface);
        p.setFont(time);
        p.drawText(QRectF(column.left(), column.top() + 17, column.width(), 19), startAlignment(rtl) | Qt::AlignVCenter,
                   rosterElided(isolated(words[7 + 2 * side]), time, column.width()));
    }
    p.restore();
}

LocAttendanceModalContent::LocAttendanceModalContent(AttendanceRecordEntity record, LocAttendanceCompany company, QWidget* parent)
    : QWidget(parent), m_record(std::move(record)), m_company(std::move(company))
{
    setObjectName(QStringLiteral("LocAttendanceModalContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    onScopesChanged(this, [this] { build(); });
    build();
}

void LocAttendanceModalContent::build()
{
    delete m_body;
    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(24, 20, 24, 40);
    column->setSpacing(14);
    const QString language = zarvo::locale(this);
    const KitLabel::ColorOf secondary = [](const QWidget* w) { return colorScheme(w).secondary; };
    const KitLabel::ColorOf outline = [](const QWidget* w) { return colorScheme(w).outline; };
    const auto label = [](const QString& text, TextRole role, KitLabel::ColorOf colour, int weight) {
        auto* shown = new KitLabel(text, role, std::move(colour));
        shown->setWeight(weight);
        shown->setStandsAtReadingStart(true);
        shown->setWordWrap(true);
        return shown;
    };
    const auto divider = [this](int height) {
        auto* line = new QFrame;
        line->setFixedHeight(height);
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, colorScheme(this).outlineVariant);
        line->setPalette(palette);
        return line;
    };
    // A detail: the label above its value.
    const auto detail = [&](const QString& name, QWidget* value) {
        auto* box = new QWidget;
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        stack->addWidget(label(name, TextRole::labelMedium, {}, 700));
        stack->addWidget(value);
        return box;
    };
    const auto value = [&](const QString& text) { return label(text, TextRole::bodyMedium, outline, 700); };
    const auto row = [&](std::initializer_list<QWidget*> details) {
        auto* line = new QHBoxLayout;
        line->setSpacing(16);
        for (QWidget* one : details) {
            line->addWidget(one, 1, Qt::AlignTop);
        }
        column->addLayout(line);
    };
    const UserDetailsEntity& user = m_record.userDetails;
    column->addWidget(label(bilingualText(this, "Attendance Details of ", "تفاصيل الحضور لـ ") + user.name, TextRole::titleLarge, {}, 800));
    column->addWidget(divider(1));
    column->addWidget(label(bilingualText(this, "Employee Details", "تفاصيل الموظف"), TextRole::titleSmall, secondary, 700));
    row({detail(bilingualText(this, "name", "الإسم"), value(user.name)),
         detail(bilingualText(this, "Email", "الإيميل"), value(user.email.value_or(QString())))});
    row({detail(bilingualText(this, "Company", "الشركة"), value(isAr(this) ? m_company.arabic : m_company.english)),
         detail(bilingualText(this, "Contact info :", "معلومات التواصل :"), value(user.contact.value_or(QString())))});
    column->addWidget(divider(1));
    column->addWidget(label(bilingualText(this, "Shift Details", "تفاصيل الوردية"), TextRole::titleSmall, secondary, 700));
    const QString none = bilingualText(this, "N/A", "غير متاح");
    QWidget* schedule = nullptr;
    if (m_record.slot) {
        const std::optional<QDateTime> from = m_record.slot->startTime(m_record.date);
        const std::optional<QDateTime> to = m_record.slot->endTime(m_record.date);
        const auto timeOf = [&](const std::optional<QDateTime>& t) { return t ? formatDatePattern(language, QStringLiteral("h:mm a"), *t) : QString(); };
        // The range left to right, each time in its own direction: an Arabic
        // one reads its figures before its "ص" or "م".
        schedule = value(ltrIsolate(isolated(timeOf(from)) + QStringLiteral("  →  ") + isolated(timeOf(to))));
        schedule->setObjectName(QStringLiteral("locAttendanceSlot"));
    } else {
        schedule = value(none);
    }
    const QString notes = m_record.slot && m_record.slot->notes && !m_record.slot->notes->isEmpty() ? *m_record.slot->notes : none;
    row({detail(bilingualText(this, "Schedule", "الجدول : "), schedule), detail(bilingualText(this, "Notes", "ملاحظات"), value(notes))});
    const auto moment = [&](const QDateTime& t) { return formatDatePattern(language, QStringLiteral("MMM d, h:mm a"), t.toLocalTime()); };
    const QString status = m_record.status.isEmpty() ? SlotStatusLocalization::localized(SlotStatusEnum::attended, loc(this))
                                                     : attendanceRecordStatusText(this, m_record.status);
    auto* chip = label(status, TextRole::labelMedium, secondary, 600);
    chip->setObjectName(QStringLiteral("locAttendanceStatus"));
    row({detail(bilingualText(this, "Checked in at", "وقت الدخول"), value(moment(m_record.start))),
         detail(bilingualText(this, "Checked out at", "وقت الخروج"), value(m_record.end ? moment(*m_record.end) : QStringLiteral("--")))});
    row({detail(bilingualText(this, "Attendance Status", "حالة الحضور"), chip)});
    column->addStretch(1);
    layout()->addWidget(m_body);
}

QStringList LocAttendanceModalContent::shownTexts() const
{
    QStringList texts;
    for (const KitLabel* one : findChildren<KitLabel*>()) {
        if (!one->fullText().isEmpty()) {
            texts << one->fullText();
        }
    }
    return texts;
}

LocAttendanceModalContent* LocAttendanceDetailsModal::show(QWidget* context, const AttendanceRecordEntity& record,
                                                            const LocAttendanceCompany& company)
{
    auto* content = new LocAttendanceModalContent(record, company);
    DialogOptions options;
    const double width = context->window()->width();
    options.maxWidth = std::max(360.0, width * 0.42);
    options.minWidth = std::min(width - 48, std::max(360.0, width * 0.42));
    options.maxHeightFraction = 0.8;
    options.barrierColor = isDark(context) ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 97);
    options.barrierDismissible = true;
    AppModal::openDialog(context, content, options);
    return content;
}

} // namespace zarvo
