/*
 * Takes a fixed-length digit code through a single QLineEdit stretched over the widget with its
 * colours made transparent, while the widget paints the row of boxes underneath. Text changes in
 * the field arrive at onTextChanged, which reduces them to digits, refreshes the caret and the
 * boxes, and then informs the owner. Corrections the widget makes itself raise the field's signals
 * again; m_adjusting is set around them so the handlers skip those. The current box follows from
 * the text length and the focus, so syncCaret has to run after a change to either.
 */
#include "ui/widgets/inputs/app_otp_input.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/text_theme.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/kit_animation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace zarvo {

namespace {

constexpr double kGap = 12;
constexpr double kBoxHeight = 64;
// One fade of the caret, in or out.
constexpr std::chrono::milliseconds kCaretFade{600};

// Digits only (Arabic-Indic ones as Western digits), at most `length`.
QString codeDigits(const QString& text, int length)
{
    // Anything that is not a digit is skipped, not treated as the end: "12-34 56" with length 4
    // gives "1234".
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            out += c;
        } else if (u >= 0x0660 && u <= 0x0669) {
            // The offset within the script's own digit range is added to '0': U+0663 is 3 past
            // U+0660 and becomes '3'. The next branch does the same for the extended Arabic-Indic
            // digits.
            out += QChar(u'0' + (u - 0x0660));
        } else if (u >= 0x06F0 && u <= 0x06F9) {
            out += QChar(u'0' + (u - 0x06F0));
        }
        // Stopping here drops the surplus of a long paste, so the result never needs trimming.
        if (out.size() == length) {
            break;
        }
    }
    return out;
}

} // namespace

// Tells where a stray caret should go, or nothing when it may stay. With "123", a caret at 1 gives
// 3, a caret at 3 gives nothing, and a selection from 1 to 2 is left alone so digits can still be
// selected and replaced.
std::optional<int> otpCaretAtEnd(const QString& text, int selectionStart, int selectionEnd)
{
    if (selectionStart == selectionEnd && selectionStart != text.size()) {
        return int(text.size());
    }
    return std::nullopt;
}

AppOtpInput::AppOtpInput(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_caret(new KitAnimation(this, kCaretFade, QEasingCurve::InOutQuad))
{
    m_caret->onTick([this] { update(); });
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setLayoutDirection(Qt::LeftToRight);
    // Only a hint to on-screen keyboards; a hardware keyboard or a paste can still insert letters,
    // which onTextChanged removes.
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_field->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The field only holds the text; the boxes draw it.
    QPalette palette = m_field->palette();
    for (const auto role : {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText,
                            QPalette::Window, QPalette::PlaceholderText}) {
        palette.setColor(role, Qt::transparent);
    }
    m_field->setPalette(palette);
    m_field->setEnabled(m_args.enabled);
    m_field->installEventFilter(this);
    // Focus given to this widget lands on the field, where the typing happens.
    setFocusProxy(m_field);
    connect(m_field, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
    connect(m_field, &QLineEdit::cursorPositionChanged, this, [this] {
        if (m_adjusting) {
            return;
        }
        // Without a selection QLineEdit reports a selection start of -1, so the caret position
        // stands in for both ends.
        const int start = m_field->hasSelectedText() ? m_field->selectionStart() : m_field->cursorPosition();
        const int end = m_field->hasSelectedText() ? m_field->selectionEnd() : m_field->cursorPosition();
        if (const auto caret = otpCaretAtEnd(m_field->text(), start, end)) {
            // Moving the caret emits this same signal again; the flag makes the nested call return
            // at once.
            m_adjusting = true;
            m_field->setCursorPosition(*caret);
            m_adjusting = false;
        }
    });
    connect(m_field, &QLineEdit::selectionChanged, this, [this] {
        // Selecting digits of a complete code reports it again, but does not
        // complete it again: selecting a refused code to type over it must
        // not send that code once more.
        if (m_field->hasSelectedText()) {
            onTextChanged(false);
        }
    });
    // Enter sends a complete code again without an edit, for example after the owner refused it.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { submit(); });
    if (m_args.autofocus && m_args.enabled) {
        // Runs once control is back in the event loop. The field may have been disabled by then,
        // so the state is tested again instead of relying on the check above.
        QTimer::singleShot(0, m_field, [field = QPointer<QLineEdit>(m_field)] {
            if (field && field->isEnabled()) {
                field->setFocus(Qt::OtherFocusReason);
            }
        });
    }
    const auto name = [this] {
        setAccessibleName(bilingualText(this, "Verification code", "رمز التحقق"));
        m_field->setAccessibleName(accessibleName());
    };
    // Named in the window's language, again whenever it changes.
    watchScopes(this, [name](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            name();
        }
    });
    name();
}

QString AppOtpInput::text() const
{
    return m_field->text();
}

AppOtpInput::~AppOtpInput()
{
    // The field is deleted after this body; as it loses focus it reports
    // cursor and selection changes that must not reach a half-gone input.
    m_field->removeEventFilter(this);
    disconnect(m_field, nullptr, this, nullptr);
}

void AppOtpInput::setText(const QString& text)
{
    // Filtered before it reaches the field, so the text arrives already within the length and
    // onTextChanged has nothing to correct.
    m_field->setText(codeDigits(text, m_args.length));
}

void AppOtpInput::onTextChanged(bool completes)
{
    if (m_adjusting) {
        return;
    }
    const QString raw = m_field->text();
    const QString digits = codeDigits(raw, m_args.length);
    if (digits != raw) {
        // A paste or a letter: keep the digits, caret at the end.
        m_adjusting = true;
        // The textChanged raised here is skipped because of the flag, so the owner hears of the
        // edit once, from the outer call, and with the filtered digits.
        m_field->setText(digits);
        m_field->setCursorPosition(int(digits.size()));
        m_adjusting = false;
    } else if (!m_field->hasSelectedText() && m_field->cursorPosition() != digits.size()) {
        m_adjusting = true;
        m_field->setCursorPosition(int(digits.size()));
        m_adjusting = false;
    }
    // The caret and the boxes are brought up to date before the owner's callbacks run, and
    // onChanged comes before onCompleted. Both get the local copy of the digits, so a field
    // altered inside onChanged does not change what onCompleted receives.
    syncCaret();
    update();
    if (m_args.onChanged) {
        m_args.onChanged(digits);
    }
    if (completes && digits.size() == m_args.length && m_args.onCompleted) {
        m_args.onCompleted(digits);
    }
}

void AppOtpInput::submit()
{
    if (m_args.enabled && m_field->text().size() == m_args.length && m_args.onCompleted) {
        m_args.onCompleted(m_field->text());
    }
}

void AppOtpInput::setInputEnabled(bool enabled)
{
    const bool was = m_args.enabled;
    m_args.enabled = enabled;
    m_field->setEnabled(enabled);
    syncCaret();
    // Only a switch from disabled to enabled takes the focus; enabling an input that is already
    // enabled must not pull it away from another widget. The focus is deferred, and the field has
    // to be visible by then too.
    if (!was && enabled && m_args.autofocus) {
        QTimer::singleShot(0, m_field, [field = QPointer<QLineEdit>(m_field)] {
            if (field && field->isEnabled() && field->isVisible()) {
                field->setFocus(Qt::OtherFocusReason);
            }
        });
    }
    update();
}

// The box the next digit goes into. It equals the number of digits entered, because the caret is
// kept at the end: two digits in a code of four give index 2, the third box. A full code or a
// field without focus has none.
std::optional<int> AppOtpInput::currentBox() const
{
    const int length = int(m_field->text().size());
    if (!m_field->hasFocus() || length >= m_args.length) {
        return std::nullopt;
    }
    return length;
}

void AppOtpInput::syncCaret()
{
    if (!currentBox()) {
        m_caret->reset(0);
        return;
    }
    // With motion reduced the caret stays on instead of fading.
    if (AppMotion::fromContext(this, kCaretFade).count() == 0) {
        m_caret->reset(1);
        return;
    }
    // Fades in from nothing when it appears, then out and in again; moving
    // to the next box keeps the rhythm.
    if (!m_caret->isRepeating()) {
        m_caret->reset(0);
        m_caret->repeat(true);
    }
}

std::optional<double> AppOtpInput::caretOpacity() const
{
    if (!currentBox()) {
        return std::nullopt;
    }
    return m_caret->value();
}

bool AppOtpInput::isCaretBlinking() const { return m_caret->isRepeating(); }

QRectF AppOtpInput::boxRect(int index) const
{
    // What remains after the gaps is split evenly. At a width of 260 with four boxes, (260 - 36) /
    // 4 = 56, so box 2 starts at 2 * (56 + 12) = 136. The length is the divisor and must not be
    // zero.
    const double box = (width() - kGap * (m_args.length - 1)) / m_args.length;
    return {index * (box + kGap), 0, box, kBoxHeight};
}

QSize AppOtpInput::sizeHint() const
{
    // Asks for boxes 56 wide, so four of them give 4 * 56 + 36 = 260.
    return {int(m_args.length * 56 + kGap * (m_args.length - 1)), int(kBoxHeight)};
}

void AppOtpInput::resizeEvent(QResizeEvent*)
{
    // The field covers all the boxes, so clicks and the context menu reach it directly although it
    // shows nothing.
    m_field->setGeometry(rect());
}

void AppOtpInput::mousePressEvent(QMouseEvent*)
{
    if (m_args.enabled) {
        m_field->setFocus(Qt::MouseFocusReason);
    }
}

bool AppOtpInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Focus decides whether there is a current box, and no text signal reports its change. The
        // event is only observed and still goes on to the field.
        syncCaret();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void AppOtpInput::paintEvent(QPaintEvent*)
{
    // ┌────┐ 12 ┌────┐ 12 ┌────┐ 12 ┌────┐   equal shares, 64 high, radius 8;
    // │ 1  │    │ 2  │    │ |  │    │    │   the current box: 1.5 primary
    // └────┘    └────┘    └────┘    └────┘   border and the caret when empty
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const QString code = m_field->text();
    const std::optional<int> current = currentBox();
    const QColor fill = isDark(this) ? withAlpha(Qt::white, 0.02) : QColor(Qt::white);
    painter.setFont(textTheme(this).labelLarge().withWeight(600).font());
    for (int i = 0; i < m_args.length; ++i) {
        // Inset by half of the widest pen, 1.5, so the border of the current box is not cut off at
        // the widget's edge.
        const QRectF box = boxRect(i).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath shape;
        shape.addRoundedRect(box, 8, 8);
        painter.fillPath(shape, m_args.enabled ? fill : withAlpha(scheme.onSurface, 0.04));
        const bool isCurrent = current && *current == i;
        painter.setPen(isCurrent ? QPen(scheme.primary, 1.5) : QPen(withAlpha(scheme.outline, 0.2), 1.0));
        painter.drawPath(shape);
        // Digits fill the boxes from the left, one per index. The caret can only appear in the
        // empty box right after them, so the two branches never compete for a box.
        if (i < code.size()) {
            painter.setPen(m_args.enabled ? scheme.onSurface : withAlpha(scheme.onSurface, 0.38));
            painter.drawText(box, Qt::AlignCenter, m_args.obscure ? QStringLiteral("•") : code.mid(i, 1));
        } else if (isCurrent) {
            QPainterPath caret;
            caret.addRoundedRect(QRectF(box.center().x() - 1, box.center().y() - 13, 2, 26), 1, 1);
            // The opacity applies to the whole painter; without save and restore the boxes after
            // this one would fade along with the caret.
            painter.save();
            painter.setOpacity(caretOpacity().value_or(0));
            painter.fillPath(caret, scheme.primary);
            painter.restore();
        }
    }
}

} // namespace zarvo
