/*
 * Draws one task as a card inside a list row and answers the questions a list asks about that
 * card: how tall it is, where its pending-action tile lies and what text to speak for it.
 * Measuring, tile lookup and painting all go through geometryOf, so a block changes size or place
 * there and the three stay in step. The label, date and visibility rules are small static
 * functions shared by the painted and the spoken card. Nothing is kept between calls: the outcome
 * rests on the widget's theme and direction, the row and the TaskCardInput, whose task pointer
 * must be set.
 */
#include "features/task_management/view/task_card.h"

#include "features/task_management/view/task_glyphs.h"
#include "features/task_management/view/task_view_texts.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_small_pieces.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace zarvo {

namespace {

constexpr double kPad = 16;
constexpr double kTile = 40;
constexpr double kSpace = 12;
constexpr double kAvatar = 28;
constexpr double kPendingHeight = 40;

// Used both to measure the name in geometryOf and to draw it in paint. A different font in either
// place would break lines at one width and draw them at another.
QFont nameFont(const QWidget* context)
{
    QFont font = textTheme(context).titleSmall().font();
    font.setWeight(QFont::Bold);
    return font;
}

// The name broken into at most two lines at `width`, the second elided.
QStringList nameLines(const QFont& font, const QString& text, double width)
{
    // The loop stops after two lines, so a longer name costs no further layout. An empty name
    // still gives one entry, which keeps one line's height reserved on the card.
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width has to be set before the line's start and length are read, because setting it
        // is what decides how much text the line takes and where the next one begins.
        line.setLineWidth(width);
        if (lines.size() == 1) {
            // The second line is elided from its start to the end of the whole name, not just to
            // its own break, so the ellipsis appears whenever a third line would have been needed.
            lines << QFontMetricsF(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        } else {
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    layout.endLayout();
    if (lines.isEmpty()) {
        lines << QString();
    }
    return lines;
}

bool hasDescription(const TaskEntity& task) { return task.description && !task.description->trimmed().isEmpty(); }

// The responsible person comes first, then the creator. A name of blanks counts as missing, and an
// empty result makes the callers show the "undefined" text instead.
QString personName(const TaskEntity& task)
{
    if (task.responsible && !task.responsible->name.trimmed().isEmpty()) {
        return task.responsible->name.trimmed();
    }
    if (task.creator && !task.creator->name.trimmed().isEmpty()) {
        return task.creator->name.trimmed();
    }
    return {};
}

// A chip: tone text on the tone at 14 %, outlined at 25 %; its width.
double paintChip(QPainter& p, const QWidget* context, double endX, double centreY, const QString& text,
                 const QColor& tone, bool rtl)
{
    QFont font = textTheme(context).labelSmall().font();
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text) + 16;
    const double height = 22;
    // endX is the outer edge of the chip: its right side in left-to-right, its left side in
    // right-to-left. With endX 300 and text 44 wide, the chip is 60 wide and spans 240 to 300.
    const QRectF box = rtl ? QRectF(endX, centreY - height / 2, width, height)
                           : QRectF(endX - width, centreY - height / 2, width, height);
    p.setPen(QPen(withAlpha(tone, 0.25), 1));
    p.setBrush(withAlpha(tone, 0.14));
    p.drawRoundedRect(box, height / 2, height / 2);
    p.setFont(font);
    // The ink is worked out for the same 0.14 tint as the brush above, so the two numbers have to
    // change together.
    p.setPen(chipInkOnTint(context, tone, 0.14));
    p.drawText(box, Qt::AlignCenter, text);
    return width;
}

// Places of the card's parts in the row's coordinates. A part the card doesn't show keeps a
// default, empty rectangle, and paint tests for that rather than repeating the conditions.
struct CardGeometry {
    QRectF card;
    QRectF tile;
    QRectF numberLine;
    QRectF dateLine;
    QRectF name;
    QRectF description;
    QRectF person;
    QRectF pending;
    QStringList nameLines;
};

CardGeometry geometryOf(const QWidget* context, const QRectF& row, const TaskCardInput& input)
{
    const bool rtl = context && context->isRightToLeft();
    CardGeometry g;
    // The half-pixel inset puts the one-pixel outline on pixel centres. The bottom set here is
    // provisional; the last step replaces it with one derived from the content, so the row's
    // height doesn't affect the result.
    g.card = QRectF(row.left() + 0.5, row.top() + 0.5, row.width() - 1, row.height() - TaskCard::kGap - 1);
    const QRectF inner = g.card.adjusted(kPad, kPad, -kPad, -kPad);
    g.tile = rtl ? QRectF(inner.right() - kTile, inner.top(), kTile, kTile) : QRectF(inner.left(), inner.top(), kTile, kTile);
    // The 12 beside the tile is a literal of its own: changing kSpace moves only the vertical
    // gaps.
    const QRectF beside = rtl ? QRectF(inner.left(), inner.top(), inner.width() - kTile - 12, kTile)
                              : QRectF(inner.left() + kTile + 12, inner.top(), inner.width() - kTile - 12, kTile);
    g.numberLine = QRectF(beside.left(), beside.top(), beside.width(), kTile / 2);
    g.dateLine = QRectF(beside.left(), beside.top() + kTile / 2, beside.width(), kTile / 2);
    // y runs down the card as the bottom of the last block placed. Each optional block adds its
    // own gap and moves y on, so an absent block leaves no hole.
    double y = inner.top() + kTile + kSpace;
    const QFont font = nameFont(context);
    g.nameLines = nameLines(font, input.task->name, inner.width());
    const double lineHeight = QFontMetricsF(font).lineSpacing();
    g.name = QRectF(inner.left(), y, inner.width(), lineHeight * g.nameLines.size());
    y = g.name.bottom();
    if (hasDescription(*input.task)) {
        const double h = QFontMetricsF(textTheme(context).bodySmall().font()).lineSpacing();
        g.description = QRectF(inner.left(), y + 4, inner.width(), h);
        y = g.description.bottom();
    }
    // The person row and the pending tile never appear together, since the tile requires
    // isAssigned and this row requires its opposite.
    if (!input.isAssigned) {
        g.person = QRectF(inner.left(), y + kSpace, inner.width(), 34);
        y = g.person.bottom();
    }
    if (TaskCard::showsPendingAction(input)) {
        g.pending = QRectF(inner.left(), y + kSpace, inner.width(), kPendingHeight);
        y = g.pending.bottom();
    }
    g.card.setBottom(y + kPad);
    return g;
}

} // namespace

QString TaskCard::statusLabel(const QWidget* context, const TaskEntity& task, const DropdownsLists* lists)
{
    return taskOptionLabel(context, task.status, lists ? &lists->statuses : nullptr);
}

QString TaskCard::priorityLabel(const QWidget* context, const TaskEntity& task, const DropdownsLists* lists)
{
    return taskOptionLabel(context, task.priority, lists ? &lists->priorities : nullptr);
}

// Only "high", in any letter case, earns a chip; every other priority is left off the card and out
// of the spoken text.
bool TaskCard::showsPriority(const TaskEntity& task) { return task.priority.compare(QLatin1String("high"), Qt::CaseInsensitive) == 0; }

bool TaskCard::showsPendingAction(const TaskCardInput& input)
{
    // An approval is pending only while isApproved holds no value. A stored false is a decision
    // too, so it hides the tile just as true does.
    return input.isAssigned && input.task->isApproval && !input.task->isApproved.has_value();
}

QString TaskCard::dateLine(const QWidget* context, const TaskEntity& task, const QDateTime& now)
{
    // A task due soon shows its urgency label. Otherwise the line shows the due date with its
    // prefix or, without a due date, the creation date, and a dash if that is missing as well.
    const std::optional<int> days = TaskUrgency::daysToDue(task, now, deviceTimeZone());
    if (TaskUrgency::isDueSoon(days)) {
        return TaskUrgency::dueLabel(days, loc(context)).value_or(QString());
    }
    if (!task.dueDate) {
        return task.createdAt ? taskShortDate(context, *task.createdAt) : QStringLiteral("—");
    }
    return textIn(context, TaskTexts::dueDatePrefix()) + taskShortDate(context, *task.dueDate);
}

QColor TaskCard::dateColor(const QWidget* context, const TaskEntity& task, const QDateTime& now)
{
    // Makes the same due-soon test as dateLine, so the urgent colour goes with the urgent wording.
    // Change the condition in both.
    const std::optional<int> days = TaskUrgency::daysToDue(task, now, deviceTimeZone());
    if (TaskUrgency::isDueSoon(days)) {
        return taskToneColors(context, TaskUrgency::dueTone(days)).foreground;
    }
    return colorScheme(context).outline;
}

int TaskCard::height(const QWidget* context, const TaskCardInput& input, int width)
{
    // 10000 is just a placeholder height, as the card's bottom comes from its content. For an
    // assigned task with a one-line name of height L, no description and no pending tile, the name
    // starts at 68.5 and the card ends at 84.5 + L, giving 85 + L + kGap, rounded up.
    const CardGeometry g = geometryOf(context, QRectF(0, 0, width, 10000), input);
    return int(std::ceil(g.card.bottom() + 0.5 + kGap));
}

QRectF TaskCard::pendingTile(const QWidget* context, const QRectF& row, const TaskCardInput& input)
{
    // Empty when the card has no pending action. The row must be the one given to paint, or the
    // rectangle won't match the drawn tile.
    return geometryOf(context, row, input).pending;
}

QString TaskCard::spokenText(const QWidget* context, const TaskCardInput& input)
{
    const TaskEntity& task = *input.task;
    // The name is spoken in full even where the painted one is elided, and the description is left
    // out.
    QStringList parts{u'#' + QString::number(task.id), task.name, statusLabel(context, task, input.lists)};
    if (showsPriority(task)) {
        parts << priorityLabel(context, task, input.lists);
    }
    parts << dateLine(context, task, input.now);
    if (!input.isAssigned) {
        const QString name = personName(task);
        parts << textIn(context, TaskTexts::assignTo()) + u' ' + (name.isEmpty() ? textIn(context, TaskTexts::undefined()) : name);
    }
    if (showsPendingAction(input)) {
        parts << textIn(context, TaskTexts::pendingAction());
    }
    return parts.join(QStringLiteral(", "));
}

void TaskCard::paint(QPainter& p, const QWidget* context, const QRectF& row, const TaskCardInput& input)
{
    const TaskEntity& task = *input.task;
    const ColorScheme scheme = colorScheme(context);
    const TextTheme theme = textTheme(context);
    const bool rtl = context && context->isRightToLeft();
    // Absolute: the painter takes the application's direction and would
    // mirror a bare AlignRight back onto the chips at the end.
    const Qt::Alignment start = startAlignment(rtl) | Qt::AlignVCenter;
    const CardGeometry g = geometryOf(context, row, input);
    // Paired with the restore at the end, so the pens, brushes, fonts and render hint set here
    // don't leak into whatever the caller paints next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // The card: selected in the primary colour, hovered a shade darker.
    if (input.selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(scheme.primary, 0.10));
        p.drawRoundedRect(g.card.adjusted(-0.5, -0.5, 0.5, 0.5), 13, 13);
    }
    p.setPen(input.selected ? QPen(scheme.primary, 1.4) : QPen(scheme.outlineVariant, 1));
    // Selection wins over hover: a selected card keeps the plain surface fill under the pointer.
    p.setBrush(input.hovered && !input.selected ? scheme.surfaceContainerLowOr() : scheme.surface);
    p.drawRoundedRect(g.card, 12, 12);

    // Tile: a check badge for an approval, else a clipboard.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(scheme.primary, 0.12));
    p.drawRoundedRect(g.tile, 8, 8);
    paintStrokeIcon(p, task.isApproval ? TaskGlyphs::badgeCheck() : TaskGlyphs::clipboardList(),
                    QRectF(g.tile.center() - QPointF(10, 10), QSizeF(20, 20)), scheme.primary);

    // Number, then the chips at the end.
    QFont number = theme.labelMedium().font();
    number.setWeight(QFont::DemiBold);
    p.setFont(number);
    p.setPen(scheme.outline);
    // The number reads left to right in both languages.
    p.drawText(g.numberLine, start, u'#' + QString::number(task.id));
    double endX = rtl ? g.numberLine.left() : g.numberLine.right();
    const double centre = g.numberLine.center().y();
    // Each call moves endX inward past the chip just drawn plus a gap of 4, so call order is
    // placement order: status sits at the outer edge and priority inside it. After a 60-wide chip
    // at 300, the next one ends at 236.
    const auto chip = [&](const QString& text, const QColor& tone) {
        const double w = paintChip(p, context, endX, centre, text, tone, rtl);
        endX += rtl ? w + 4 : -(w + 4);
    };
    chip(statusLabel(context, task, input.lists), taskToneColors(context, taskStatusTone(task.status)).foreground);
    if (showsPriority(task)) {
        chip(priorityLabel(context, task, input.lists), taskToneColors(context, taskPriorityTone(task.priority)).foreground);
    }

    // Date line.
    const QColor dateTone = dateColor(context, task, input.now);
    const QRectF icon = rtl ? QRectF(g.dateLine.right() - 14, g.dateLine.center().y() - 7, 14, 14)
                            : QRectF(g.dateLine.left(), g.dateLine.center().y() - 7, 14, 14);
    paintStrokeIcon(p, TaskGlyphs::calendar(), icon, dateTone);
    // 20 is the 14-wide icon plus a gap of 6.
    const QRectF dateText = rtl ? g.dateLine.adjusted(0, 0, -20, 0) : g.dateLine.adjusted(20, 0, 0, 0);
    const QFont small = theme.labelSmall().font();
    p.setFont(small);
    p.setPen(dateTone);
    p.drawText(dateText, start, QFontMetricsF(small).elidedText(dateLine(context, task, input.now), Qt::ElideRight, dateText.width()));

    // Name and description.
    const QFont name = nameFont(context);
    p.setFont(name);
    p.setPen(scheme.onSurface);
    // Has to be the line spacing geometryOf used for the name's height, or the second line would
    // drift out of its rectangle.
    const double lineHeight = QFontMetricsF(name).lineSpacing();
    for (int i = 0; i < g.nameLines.size(); ++i) {
        p.drawText(QRectF(g.name.left(), g.name.top() + i * lineHeight, g.name.width(), lineHeight), start, g.nameLines[i]);
    }
    // The rectangle is filled in only when hasDescription is true, which is also what makes
    // reading task.description below valid.
    if (!g.description.isEmpty()) {
        const QFont body = theme.bodySmall().font();
        p.setFont(body);
        p.setPen(scheme.onSurfaceVariantOr());
        // simplified() turns line breaks and runs of blanks into single spaces, so a description
        // of several paragraphs fits the one line reserved for it.
        p.drawText(g.description, start,
                   QFontMetricsF(body).elidedText(task.description->trimmed().simplified(), Qt::ElideRight, g.description.width()));
    }

    // Responsible line.
    if (!g.person.isEmpty()) {
        const QString person = personName(task);
        const QRectF avatar = rtl ? QRectF(g.person.right() - kAvatar, g.person.center().y() - kAvatar / 2, kAvatar, kAvatar)
                                  : QRectF(g.person.left(), g.person.center().y() - kAvatar / 2, kAvatar, kAvatar);
        const QColor hue = AppInitialsAvatar::colorFor(person, isDark(context));
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(hue, 0.16));
        p.drawRoundedRect(avatar, 8, 8);
        QFont initials = theme.labelSmall().font();
        initials.setWeight(QFont::Bold);
        p.setFont(initials);
        p.setPen(hue);
        p.drawText(avatar, Qt::AlignCenter, StringUtils::getNameInitials(person));
        const QRectF text = rtl ? g.person.adjusted(0, 0, -(kAvatar + 8), 0) : g.person.adjusted(kAvatar + 8, 0, 0, 0);
        p.setFont(small);
        p.setPen(scheme.outline);
        // The row is split in half: the caption takes the upper 17 of its 34, the name the lower
        // 17.
        p.drawText(QRectF(text.left(), text.top(), text.width(), text.height() / 2), start, textIn(context, TaskTexts::assignTo()));
        QFont who = theme.labelMedium().font();
        who.setWeight(QFont::DemiBold);
        p.setFont(who);
        p.setPen(scheme.onSurface);
        const QString shown = person.isEmpty() ? textIn(context, TaskTexts::undefined()) : person;
        p.drawText(QRectF(text.left(), text.center().y(), text.width(), text.height() / 2), start,
                   QFontMetricsF(who).elidedText(shown, Qt::ElideRight, text.width()));
    }

    // Pending action: an approval this user has still to decide.
    if (!g.pending.isEmpty()) {
        const ToneColors tone = taskToneColors(context, TaskTone::warning);
        p.setPen(QPen(withAlpha(tone.foreground, 0.25), 1));
        p.setBrush(withAlpha(tone.foreground, 0.10));
        p.drawRoundedRect(g.pending, 10, 10);
        // The clock is inset by 12 and is 18 wide, so it ends at 30, and the label starts at 40.
        // The arrow takes up 28 at the other end. Insetting the label by 40 on both sides clears
        // both icons in either direction without a branch.
        const QRectF clockBox = rtl ? QRectF(g.pending.right() - 30, g.pending.center().y() - 9, 18, 18)
                                    : QRectF(g.pending.left() + 12, g.pending.center().y() - 9, 18, 18);
        paintStrokeIcon(p, TaskGlyphs::clock(), clockBox, tone.foreground);
        const QRectF arrowBox = rtl ? QRectF(g.pending.left() + 12, g.pending.center().y() - 8, 16, 16)
                                    : QRectF(g.pending.right() - 28, g.pending.center().y() - 8, 16, 16);
        paintStrokeIcon(p, TaskGlyphs::arrowUpEnd(), arrowBox, tone.foreground, 1.5, rtl);
        QFont label = theme.labelMedium().font();
        label.setWeight(QFont::DemiBold);
        p.setFont(label);
        // Matches the 0.10 tint of the tile's brush, as the chips do with theirs.
        p.setPen(chipInkOnTint(context, tone.foreground, 0.10));
        p.drawText(g.pending.adjusted(40, 0, -40, 0), start, textIn(context, TaskTexts::pendingAction()));
    }
    p.restore();
}

} // namespace zarvo
