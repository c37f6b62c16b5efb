/*
 * Builds the pieces around a form's fields: a title with its star, a frame with one line of error
 * or helper text, and a painted checkbox or radio row. Colours are handed to the labels as
 * functions that take a widget, so they follow that widget's scheme and state. The frame keeps
 * error and helper apart and refresh() picks which one shows. The row never changes its own value
 * on a tap: it reports the wanted value through onChanged, and the owner answers with setValue().
 */
#include "ui/widgets/inputs/field_frame.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/inputs/validators.h"
#include "ui/widgets/kit_label.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zarvo {

namespace {

QColor onSurface(const QWidget* w) { return colorScheme(w).onSurface; }
QColor errorColor(const QWidget* w) { return colorScheme(w).error; }
QColor onSurfaceVariant(const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }

// Judged by the parent's enabled state and not the label's own: the row is the label's parent and
// the control that gets disabled. A disabled row's label is drawn at half opacity.
QColor rowLabelColor(const QWidget* w)
{
    QColor c = colorScheme(w).onSurface;
    if (w->parentWidget() && !w->parentWidget()->isEnabled()) {
        c.setAlphaF(0.5);
    }
    return c;
}

constexpr int kMark = 20;
constexpr int kMarkInset = 14; // 20 + 2 × 14: a 48 target

} // namespace

FieldTitle::FieldTitle(const QString& text, bool required, std::optional<TextRole> role, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    setDirectionalMargins(row, 4, 0, 0, 8);
    row->setSpacing(0);
    const TextRole r = role.value_or(TextRole::labelLarge);
    m_title = new KitLabel(plainOutsideText(text), r, onSurface, this);
    row->addWidget(m_title);
    // m_star stays null for an optional field, and isRequired() reads just that.
    if (required) {
        m_star = new KitLabel(QStringLiteral(" *"), r, errorColor, this);
        row->addWidget(m_star);
    }
    row->addStretch(1);
    // The accessible name is the title alone, without the star.
    setAccessibleName(plainOutsideText(text));
}

QString FieldTitle::text() const { return m_title->fullText(); }

// The error and helper move into members first; title and child are still read from args in the
// body. Without a child the frame is a title and a line. refresh() has to come last because it
// writes to m_line.
AppFieldFrame::AppFieldFrame(Args args, QWidget* parent)
    : QWidget(parent), m_error(std::move(args.errorText)), m_helper(std::move(args.helperText))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new FieldTitle(args.title, args.isRequired, std::nullopt, this));
    if (args.child) {
        args.child->setParent(this);
        column->addWidget(args.child);
    }
    m_line = new KitLabel(QString(), TextRole::bodySmall, onSurfaceVariant, this);
    m_line->setWordWrap(true);
    m_line->setContentsMargins(20, 4, 0, 0);
    column->addWidget(m_line);
    refresh();
}

// An empty optional takes the error away and brings the helper text back, since m_helper is kept
// while an error shows.
void AppFieldFrame::setErrorText(std::optional<QString> error)
{
    m_error = std::move(error);
    refresh();
}

void AppFieldFrame::setHelperText(std::optional<QString> helper)
{
    m_helper = std::move(helper);
    refresh();
}

bool AppFieldFrame::showsError() const { return m_error.has_value(); }

QString AppFieldFrame::lineText() const { return m_line->fullText(); }

void AppFieldFrame::refresh()
{
    // The error wins whenever it is set, even to an empty string: then the helper is not shown
    // either, the line is hidden and showsError() is still true.
    if (m_error) {
        m_line->setRole(TextRole::labelMedium);
        m_line->setColorOf(errorColor);
        m_line->setText(plainOutsideText(*m_error));
    } else {
        m_line->setRole(TextRole::bodySmall);
        m_line->setColorOf(onSurfaceVariant);
        m_line->setText(plainOutsideText(m_helper.value_or(QString())));
    }
    // Every frame here carries an error or a helper; an empty one keeps no
    // blank line.
    m_line->setVisible(!m_line->fullText().isEmpty());
}

AppCheckboxRow::AppCheckboxRow(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    // The mark is painted over this start-side slot (a 48 target and a 4
    // gap); a layout item mirrors with the row, a margin would not.
    row->addSpacing(kMark + 2 * kMarkInset + 4 - 8);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    QString label = plainOutsideText(m_args.label);
    m_label = new KitLabel(label, m_args.labelRole.value_or(TextRole::bodyMedium), rowLabelColor, this);
    m_label->setWordWrap(true);
    auto* labelRow = new QHBoxLayout();
    labelRow->setSpacing(0);
    labelRow->addWidget(m_label);
    if (m_args.isRequired) {
        labelRow->addWidget(new KitLabel(QStringLiteral(" *"), m_args.labelRole.value_or(TextRole::bodyMedium),
                                         errorColor, this));
    }
    labelRow->addStretch(1);
    texts->addLayout(labelRow);
    if (m_args.subtitle) {
        auto* subtitle = new KitLabel(plainOutsideText(*m_args.subtitle), TextRole::bodySmall, onSurfaceVariant, this);
        subtitle->setWordWrap(true);
        texts->addWidget(subtitle);
    }
    row->addLayout(texts, 1);
    // With a subtitle the text block starts at the top of the row; a lone label is centred against
    // the mark.
    row->setAlignment(texts, m_args.subtitle ? Qt::AlignTop : Qt::AlignVCenter);
    if (m_args.trailing) {
        m_args.trailing->setParent(this);
        row->addWidget(m_args.trailing);
    }
    // Comes after m_label is made: disabling sends an EnabledChange at once, and changeEvent()
    // then uses the label.
    setEnabled(bool(m_args.onChanged));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setMinimumHeight(kMark + 2 * kMarkInset);
}

// Sets the value from outside without calling onChanged, so an owner may call it from inside that
// callback without a loop. The mixed state is not touched here.
void AppCheckboxRow::setValue(bool value)
{
    if (value != m_args.value) {
        m_args.value = value;
        update();
    }
}

// In a 48 high row the mark starts at (14, (48 − 20) / 2 = 14) and is 20 square; a taller row
// keeps it centred. The rectangle is worked out for left-to-right and then mirrored within the
// row's width.
QRect AppCheckboxRow::markRect() const
{
    const QRect ltr(kMarkInset, (height() - kMark) / 2, kMark, kMark);
    return rtlRect(ltr, width(), isRightToLeft());
}

// Mouse and keys both end here. The stored value stays as it is, so until the owner calls
// setValue() a second tap reports the same value again.
void AppCheckboxRow::tap()
{
    if (isEnabled() && m_args.onChanged) {
        m_args.onChanged(nextValue());
    }
}

void AppCheckboxRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the row and released outside does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
}

void AppCheckboxRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tap();
        return;
    }
    // Other keys go to the base class, which leaves them unaccepted so that a parent can handle
    // them.
    QWidget::keyPressEvent(event);
}

void AppCheckboxRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // The colour function depends on the row's enabled state, so the label is given it again
        // after each change.
        m_label->setColorOf(rowLabelColor);
    }
}

void AppCheckboxRow::paintEvent(QPaintEvent*)
{
    //  [14][mark 20][14][4] label ………… [8] trailing
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    // One pixel in on each side, leaving an 18 box: the 2 wide pen reaches 1 beyond the path and
    // so stays within the 20 mark.
    const QRectF mark = QRectF(markRect()).adjusted(1, 1, -1, -1);
    const bool enabled = isEnabled();
    QColor on = enabled ? scheme.primary : withAlpha(scheme.onSurface, 0.38);
    QColor off = enabled ? scheme.onSurfaceVariantOr() : withAlpha(scheme.onSurface, 0.38);
    // Painted before the mark, so the focus tint lies under it.
    if (hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(scheme.primary, 0.12));
        p.drawRoundedRect(rect(), 8, 8);
    }
    // A radio row looks only at value and returns early; partly has no effect on its drawing. The
    // dot's radius is 20 / 4 = 5 inside the 18 wide ring.
    if (m_args.radio) {
        p.setPen(QPen(m_args.value ? on : off, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(mark);
        if (m_args.value) {
            p.setPen(Qt::NoPen);
            p.setBrush(on);
            const double r = kMark / 4.0;
            p.drawEllipse(mark.center(), r, r);
        }
        return;
    }
    // A mixed row is filled like a checked one, and its dash wins over the tick when both flags
    // are set.
    const bool filled = m_args.partly || m_args.value;
    p.setPen(QPen(filled ? on : off, 2));
    p.setBrush(filled ? on : Qt::transparent);
    p.drawRoundedRect(mark, 2, 2);
    p.setPen(QPen(scheme.onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (m_args.partly) {
        p.drawLine(QPointF(mark.left() + 4, mark.center().y()), QPointF(mark.right() - 4, mark.center().y()));
    } else if (m_args.value) {
        QPainterPath tick;
        // With the mark's box at (15, 15) and 18 wide, the tick runs from (19, 24) through (22.56,
        // 28) to (29, 20). It is not flipped in right-to-left rows.
        tick.moveTo(mark.left() + 4, mark.center().y());
        tick.lineTo(mark.left() + mark.width() * 0.42, mark.bottom() - 5);
        tick.lineTo(mark.right() - 4, mark.top() + 5);
        // The path is open, but a brush would still fill its inside; only the stroke is wanted.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

} // namespace zarvo
