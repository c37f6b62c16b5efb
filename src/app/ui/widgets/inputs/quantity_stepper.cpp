/*
 * Draws and drives a minus / number / plus control whose quantity belongs to its owner. Taps and
 * typed text go through commit(), which clamps the number and passes it to onChanged without
 * storing it; after construction the stored quantity changes only in setValue(), which then
 * refreshes the text and the look. restyle() derives sizes, colours, enabled states and accessible
 * names from the current arguments, so it runs at construction, on scope changes and when a
 * different value is set.
 */
#include "ui/widgets/inputs/quantity_stepper.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/icon_helper.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>

namespace zarvo {

// The enumerator's number indexes the table, so the names must keep the order of QtyStepperSize:
// md, at index 4, gives "QtyStepperSize.md".
QString toString(QtyStepperSize size)
{
    static const char* const names[] = {"xs", "dense", "sm", "base", "md", "lg"};
    return QStringLiteral("QtyStepperSize.") + QLatin1String(names[int(size)]);
}

// The numbers fill QtySpec in its declared order: button, icon, middle, gap, radius. A md stepper
// without padding or expansion is 40 + 4 + 48 + 4 + 40 = 136 wide.
QtySpec qtySpecOf(QtyStepperSize size)
{
    switch (size) {
    case QtyStepperSize::xs:
        return {23, 13, 25, 16, 8};
    case QtyStepperSize::dense:
        return {26, 14, 20, 3, 8};
    case QtyStepperSize::sm:
        return {28, 15, 30, 4, 8};
    case QtyStepperSize::base:
        return {32, 16, 30, 6, 8};
    case QtyStepperSize::md:
        return {40, 20, 48, 4, 12};
    case QtyStepperSize::lg:
        return {48, 24, 56, 8, 12};
    }
    // Reached only by a value that is no enumerator; it gets the md measures.
    return {40, 20, 48, 4, 12};
}

StepButton::StepButton(Glyph glyph, QWidget* parent) : KitTapTarget(parent), m_glyph(glyph)
{
    // Each press steps: a quick double press adds two.
    setRepeats(true);
}

// With `round` the radius is ignored, and a fractional size is cut to whole pixels: 36.5 gives a
// 36 pixel button.
void StepButton::setLook(Glyph glyph, double size, double iconSize, bool round, double radius, QColor fill, QColor ink)
{
    m_glyph = glyph;
    m_size = size;
    m_iconSize = iconSize;
    m_round = round;
    m_radius = radius;
    m_fill = fill;
    m_ink = ink;
    setFixedSize(int(size), int(size));
    update();
}

QSize StepButton::sizeHint() const
{
    return {int(m_size), int(m_size)};
}

void StepButton::keyPressEvent(QKeyEvent* event)
{
    // Repeats from a held key are accepted and dropped here, so they neither step again nor travel
    // on to the parent widget.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    KitTapTarget::keyPressEvent(event);
}

void StepButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF box(rect());
    if (m_round) {
        shape.addEllipse(box);
    } else {
        shape.addRoundedRect(box, m_radius, m_radius);
    }
    painter.fillPath(shape, m_fill);
    paintInk(painter, shape, m_ink);
    paintFocusRing(painter, shape);
    const QColor ink = isEnabled() ? m_ink : withAlpha(m_ink, 0.38);
    const QRectF glyphBox(box.center().x() - m_iconSize / 2, box.center().y() - m_iconSize / 2, m_iconSize, m_iconSize);
    if (m_glyph == Glyph::trash) {
        paintStrokeIcon(painter, glyphBox, AppGlyphs::trash(), ink, 1.8);
        return;
    }
    // The stroke scales with the icon but stays at least 1.5 wide: an icon size of 20 gives a pen
    // of 2 and a bar of 14, 7 each side of the centre, while 13 would give 1.3 and is raised to
    // 1.5.
    painter.setPen(QPen(ink, std::max(1.5, m_iconSize / 10), Qt::SolidLine, Qt::RoundCap));
    const QPointF c = glyphBox.center();
    const double half = m_iconSize * 0.35;
    painter.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    if (m_glyph == Glyph::plus) {
        painter.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
    }
}

QuantityStepper::QuantityStepper(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setSizePolicy(m_args.expand ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    const EdgeInsets padding = m_args.padding.value_or(EdgeInsets{});
    row->setContentsMargins(int(padding.left), int(padding.top), int(padding.right), int(padding.bottom));
    m_minus = new StepButton(StepButton::Glyph::minus, this);
    m_plus = new StepButton(StepButton::Glyph::plus, this);
    m_field = new QLineEdit(QString::number(m_args.value), this);
    m_field->setFrame(false);
    m_field->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_field->setLayoutDirection(Qt::LeftToRight);
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    // Arabic-Indic digits too (an Arabic keyboard types them); they read as
    // the ASCII digits they stand for.
    m_field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\u0660-\u0669\u06F0-\u06F9]{0,7}")), m_field));
    m_field->setEnabled(m_args.showKeyboard);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(palette);
    row->addWidget(m_minus);
    row->addWidget(m_field, m_args.expand ? 1 : 0);
    row->addWidget(m_plus);
    // Both lambdas read m_args.value at the moment of the tap, so they count from the latest
    // quantity the owner has set.
    m_minus->setOnTap([this] { commit(m_args.value - 1); });
    m_plus->setOnTap([this] { commit(m_args.value + 1); });
    // textEdited is emitted for the user's edits and not for setText(), so rewriting the digits
    // below does not start this handler again.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& edited) {
        QString text = edited;
        for (QChar& c : text) {
            if (c.isDigit() && c.unicode() > 0x7F) {
                c = QChar(u'0' + c.digitValue());
            }
        }
        if (text != edited) {
            // setText() moves the caret to the end. Digits are replaced one for one, so the old
            // position still fits and typing in the middle of a number can go on.
            const int caret = m_field->cursorPosition();
            m_field->setText(text);
            m_field->setCursorPosition(caret);
        }
        if (text.isEmpty()) {
            return;
        }
        bool ok = false;
        // The validator lets at most seven digits through, so the number stays below 10,000,000
        // and cannot overflow an int.
        const int typed = text.toInt(&ok);
        if (ok) {
            commit(typed);
        }
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { submit(); });
    // A field left empty shows the quantity again. (A submitted one already
    // shows what it sent, which its owner may not have taken yet.)
    connect(m_field, &QLineEdit::editingFinished, this, [this] {
        if (m_field->text().isEmpty()) {
            setText(QString::number(m_args.value));
        }
    });
    setTabOrder(m_minus, m_field);
    setTabOrder(m_field, m_plus);
    watchScopes(this, [this](int) { restyle(); });
    restyle();
}

bool QuantityStepper::isCollapsed() const
{
    return m_args.collapseAtMin && m_args.value <= m_args.minValue;
}

// With a minimum of 0 and a quantity of 1, the next minus reaches 0, so the button shows removal.
// With a minimum of 1 the same quantity keeps a plain minus, which restyle() disables.
bool QuantityStepper::isTrash() const
{
    return m_args.trashAtOne && m_args.minValue == 0 && m_args.value == 1;
}

bool QuantityStepper::framed() const
{
    return m_args.backgroundColor.isValid() || m_args.borderColor.isValid() || m_args.padding.has_value();
}

// Leaves m_args.value alone. At a quantity and maximum of 99, plus asks for 100, which clamps back
// to 99 and is not reported. std::clamp needs minValue to be no greater than maxValue.
void QuantityStepper::commit(int value)
{
    const int clamped = std::clamp(value, m_args.minValue, m_args.maxValue);
    if (clamped != m_args.value && m_args.onChanged) {
        m_args.onChanged(clamped);
    }
}

// Return settles the text on a number within the bounds: "150" with a maximum of 99 becomes 99,
// and an empty field becomes minValue.
void QuantityStepper::submit()
{
    if (!m_args.showKeyboard) {
        return;
    }
    bool ok = false;
    int typed = m_field->text().toInt(&ok);
    if (!ok) {
        typed = m_args.minValue;
    }
    const int clamped = std::clamp(typed, m_args.minValue, m_args.maxValue);
    commit(clamped);
    // Needed even when commit() reports nothing: at a quantity of 99, a typed "150" clamps to 99
    // and only this call replaces the text.
    setText(QString::number(clamped));
}

void QuantityStepper::setText(const QString& text)
{
    // When the owner sets back the number just typed, the text is already equal; leaving it alone
    // keeps the caret where the user is typing.
    if (m_field->text() != text) {
        m_field->setText(text);
        m_field->setCursorPosition(int(text.size()));
    }
}

// Does not call onChanged, so the owner may call it from inside that callback without a loop. The
// value is stored before restyle(), which reads it.
void QuantityStepper::setValue(int value)
{
    if (value == m_args.value) {
        return;
    }
    m_args.value = value;
    setText(QString::number(value));
    restyle();
}

void QuantityStepper::restyle()
{
    const ColorScheme scheme = colorScheme(this);
    const QtySpec look = qtySpecOf(m_args.size);
    const bool atMin = m_args.value <= m_args.minValue;
    const bool atMax = m_args.value >= m_args.maxValue;
    const bool trash = isTrash();
    const bool collapsed = isCollapsed();
    // Holds a size only when the stepper is collapsed and collapsedSize is given. The lone plus is
    // then a circle with an icon of half its size, 36 giving 18; otherwise it keeps its usual size
    // and corners.
    const std::optional<double> lone = collapsed ? m_args.collapsedSize : std::nullopt;
    const double plusSize = lone.value_or(look.button);
    m_plus->setLook(StepButton::Glyph::plus, plusSize, lone ? *lone / 2 : look.icon, lone.has_value(), look.radius,
                    collapsed ? withAlpha(scheme.primary, 0.12) : scheme.onSurface,
                    collapsed ? scheme.primary : scheme.onPrimary);
    m_plus->setEnabled(!atMax);
    m_minus->setLook(trash ? StepButton::Glyph::trash : StepButton::Glyph::minus, look.button, look.icon, false,
                     look.radius, trash ? withAlpha(scheme.error, 0.06) : withAlpha(scheme.surfaceContainerHighestOr(), 0.5),
                     trash ? scheme.error : scheme.onSurface);
    m_minus->setEnabled(!atMin);
    // Hidden widgets take no room in the layout, so collapsing leaves plus alone.
    m_minus->setVisible(!collapsed);
    m_field->setVisible(!collapsed);
    const bool ar = isAr(this);
    m_minus->setAccessibleName(trash ? (ar ? QStringLiteral("حذف") : QStringLiteral("Remove"))
                                     : (ar ? QStringLiteral("إنقاص") : QStringLiteral("Decrease")));
    m_plus->setAccessibleName(ar ? QStringLiteral("زيادة") : QStringLiteral("Increase"));
    m_field->setAccessibleName(ar ? QStringLiteral("الكمية") : QStringLiteral("Quantity"));
    TextStyle style = m_args.size == QtyStepperSize::base ? textTheme(this).labelLarge().withWeight(700)
                                                          : textTheme(this).labelMedium();
    m_field->setFont(style.font());
    m_field->setFixedHeight(int(look.button));
    // A fixed width would keep the field from using the stretch it got in the constructor, so
    // expanding sets a lower bound and lifts the upper one.
    if (m_args.expand) {
        m_field->setMinimumWidth(int(look.middle));
        m_field->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_field->setFixedWidth(int(look.middle));
    }
    layout()->setSpacing(int(look.gap));
    update();
}

void QuantityStepper::paintEvent(QPaintEvent*)
{
    if (!framed()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = m_args.borderRadius.value_or(12);
    QPainterPath shape;
    // The 1 wide border is centred on the path; the half-pixel inset keeps its outer half inside
    // the widget instead of being cut off.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (m_args.backgroundColor.isValid()) {
        painter.fillPath(shape, m_args.backgroundColor);
    }
    if (m_args.borderColor.isValid()) {
        painter.setPen(QPen(m_args.borderColor, 1));
        painter.drawPath(shape);
    }
}

// Taps between the buttons stop here: a card underneath never sees them.
void QuantityStepper::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void QuantityStepper::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace zarvo
