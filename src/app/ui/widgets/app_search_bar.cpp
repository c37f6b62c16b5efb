/*
 * A line edit that paints its own box, search glyph and shortcut chip and reports to its owner
 * through the callbacks in its options. Typing runs through handleEdited(), which applies the
 * character restriction and the debounce, to emitQuery(); Return and loss of focus lead to
 * onSubmitted. m_lastEmitted and m_lastSubmitted remember the last reported texts and decide
 * whether a clear or a submit is still due, while m_internal marks text changes the bar makes
 * itself. With a tap action and nothing that needs typing, the same widget acts as a read-only
 * button. relayout() reserves the text margins for what paintEvent() and the child buttons put
 * around the text.
 */
#include "ui/widgets/app_search_bar.h"

#include "core/helpers/clock.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/inputs/glyph_button.h"
#include "ui/widgets/kit_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace zarvo {

namespace {

// kInner and kGlyph serve both relayout() and paintEvent(), which keeps the text clear of the
// painted glyph.
constexpr int kInner = 12;
constexpr int kGlyph = 18;
constexpr int kSearchGap = 10;
constexpr int kClearSlot = 24;

// A trigger bar reads as a button to assistive technology.
QAccessibleInterface* triggerAccessible(const QString& key, QObject* object)
{
    // Qt asks with the class name of the object. Null leaves the choice to Qt's other interfaces,
    // so an editable bar is still announced as a text field.
    if (key == QLatin1String("zarvo::AppSearchBar")) {
        auto* bar = qobject_cast<AppSearchBar*>(object);
        if (bar && bar->isTrigger()) {
            return new QAccessibleWidget(bar, QAccessible::Button, bar->accessibleName());
        }
    }
    return nullptr;
}

} // namespace

// The debouncer reads m_options because the parameter has already been moved from; this relies on
// m_options being declared before m_debouncer.
AppSearchBar::AppSearchBar(AppSearchBarOptions options, QWidget* parent)
    : QLineEdit(parent), m_options(std::move(options)),
      m_debouncer(std::make_unique<Debouncer>(m_options.debounce, this))
{
    // The static initialiser runs with the first bar only, so the factory is installed once for
    // the process.
    static const bool factory = [] {
        QAccessible::installFactory(triggerAccessible);
        return true;
    }();
    (void)factory;
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAttribute(Qt::WA_Hover);
    setCursorMoveStyle(Qt::VisualMoveStyle);
    setWords(m_options.label, m_options.hint);
    setEnabled(m_options.enabled);
    QFont f = textTheme(this).labelLarge().font();
    setFont(f);
    QPalette pal = palette();
    // paintEvent() draws the box before the base class draws the text; an opaque base colour could
    // cover it.
    pal.setColor(QPalette::Base, Qt::transparent);
    // The hint and the typed text take the theme's placeholder and text
    // colours from the page the bar is placed on, unless the options name
    // their own.
    if (m_options.hintColor) {
        pal.setColor(QPalette::PlaceholderText, *m_options.hintColor);
    }
    if (m_options.textColor) {
        pal.setColor(QPalette::Text, *m_options.textColor);
    }
    setPalette(pal);
    if (m_options.maxWidth) {
        setMaximumWidth(int(*m_options.maxWidth));
    }
    m_lastEmitted = text();
    if (isTrigger()) {
        // Read-only keeps typing out, while strong focus still lets Tab reach the bar for
        // keyPressEvent().
        setReadOnly(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        setCursor(Qt::IBeamCursor);
    }
    if (m_options.showClear && !isTrigger()) {
        m_clear = new GlyphButton(AppGlyphs::close(), 16, QString(), this);
        keepKitName(m_clear, QStringLiteral("Delete"), QStringLiteral("حذف"), true);
        // If the button took the focus, clicking it would run focusOutEvent() and submit the text
        // about to be cleared.
        m_clear->setFocusPolicy(Qt::NoFocus);
        m_clear->setCursor(Qt::PointingHandCursor);
        connect(m_clear, &QToolButton::clicked, this, &AppSearchBar::clearQuery);
        m_clear->hide();
    }
    for (QWidget* action : m_options.actions) {
        // setParent() hides a widget, so show() has to follow. The filter below notices when an
        // action asks for a new layout.
        action->setParent(this);
        action->show();
        action->installEventFilter(this);
    }
    // textEdited comes from the user's edits only, textChanged from setText() and clear() as well;
    // the second handler is there for changes made in code.
    connect(this, &QLineEdit::textEdited, this, &AppSearchBar::handleEdited);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_clear) {
            m_clear->setVisible(!text.isEmpty() && isEnabled());
        }
        // The owner emptied the box itself: report it at once, as the clear
        // button would, so a list never keeps stale matches.
        if (!m_internal && text.isEmpty() && !m_lastEmitted.isEmpty()) {
            m_debouncer->cancel();
            emitQuery(text, false);
        }
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (isTrigger()) {
            return;
        }
        // Submitting comes before clearFocus(): m_lastSubmitted then equals the text, so
        // focusOutEvent() does not submit it a second time.
        handleSubmitted(applyRestriction(text()));
        clearFocus();
    });
    relayout();
}

void AppSearchBar::setWords(const QString& label, const QString& hint)
{
    m_options.label = label;
    m_options.hint = hint;
    setPlaceholderText(hint);
    // Without a label, assistive technology reads the hint.
    setAccessibleName(label.isEmpty() ? hint : label);
}

AppSearchBar::~AppSearchBar() = default;

// Any callback that needs typed text, or autofocus, makes the bar editable. onTap then still fires
// on a left click, through mouseReleaseEvent().
bool AppSearchBar::isTrigger() const
{
    return m_options.onTap && !m_options.onChanged && !m_options.onSubmitted && !m_options.onCleared
        && !m_options.autofocus;
}

void AppSearchBar::emitQuery(const QString& text, bool previousWasEmpty)
{
    // Stored before the callbacks, so that an owner who empties the box inside onChanged is
    // compared with this query and not the one before it.
    m_lastEmitted = text;
    if (m_options.onChanged) {
        m_options.onChanged(text);
    }
    // onCleared marks the step from some query to none, and comes after onChanged.
    if (text.isEmpty() && !previousWasEmpty && m_options.onCleared) {
        m_options.onCleared();
    }
}

void AppSearchBar::handleEdited(const QString& raw)
{
    const QString query = applyRestriction(raw);
    // Taken before emitQuery() overwrites m_lastEmitted, and measured against what was reported,
    // not what was typed.
    const bool previousWasEmpty = m_lastEmitted.isEmpty();
    if (!query.isEmpty() && m_options.debounce.count() > 0) {
        m_debouncer->call([this, query, previousWasEmpty] { emitQuery(query, previousWasEmpty); });
        return;
    }
    // An empty query skips the delay, and the pending one is dropped so it cannot arrive later. If
    // "ab" is typed and deleted within the delay, only the empty text is reported, without
    // onCleared, since "ab" never went out.
    m_debouncer->cancel();
    emitQuery(query, previousWasEmpty);
}

// Returns the text to go on with, after taking a refused last character out of the box: with a
// digits pattern "12a" becomes "12". Without a pattern the text passes unchanged.
QString AppSearchBar::applyRestriction(const QString& text)
{
    if (!m_options.allowedPattern) {
        return text;
    }
    bool refused = false;
    QString out = text;
    if (!text.isEmpty()) {
        // A character outside the basic plane takes two QChars, so both halves are tested and
        // removed together.
        const QString last = text.right(text.back().isLowSurrogate() && text.size() > 1 ? 2 : 1);
        const QRegularExpressionMatch match = m_options.allowedPattern->match(last);
        if (!match.hasMatch()) {
            out.chop(last.size());
            refused = true;
            // Typing a refused letter over a selected "12" leaves the box empty. Without this flag
            // the textChanged handler would report that, and then the caller would report it
            // again.
            m_internal = true;
            setText(out);
            setCursorPosition(int(out.size()));
            m_internal = false;
        }
    }
    // Only a change of state alters the height, as the message line appears or goes. An accepted
    // character or an empty box takes the message away.
    if (refused != m_refused) {
        m_refused = refused;
        relayout();
        updateGeometry();
        update();
    }
    return out;
}

void AppSearchBar::handleSubmitted(const QString& text)
{
    m_debouncer->cancel();
    // A submitted text counts as reported, so emptying the box afterwards is noticed and calls
    // onCleared.
    m_lastEmitted = text;
    m_lastSubmitted = text;
    if (m_options.onSubmitted) {
        m_options.onSubmitted(text);
    }
}

void AppSearchBar::clearQuery()
{
    m_debouncer->cancel();
    // Silences the textChanged handler, so the clear is reported once, by the emitQuery() below.
    m_internal = true;
    clear();
    m_internal = false;
    emitQuery(QString(), false);
    setFocus(Qt::OtherFocusReason);
}

void AppSearchBar::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    if (m_options.autofocus) {
        setFocus(Qt::OtherFocusReason);
    }
}

void AppSearchBar::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    update();
}

void AppSearchBar::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!isTrigger()) {
        // Leaving the box commits the query: a pending report goes out now,
        // then a query not submitted yet is submitted once.
        if (m_debouncer->isPending()) {
            m_debouncer->cancel();
            emitQuery(text(), m_lastEmitted.isEmpty());
        }
        // After "a" was submitted and edited to "ab", leaving submits "ab"; coming back and
        // leaving again submits nothing.
        if (text() != m_lastSubmitted) {
            m_lastSubmitted = text();
            if (m_options.onSubmitted) {
                m_options.onSubmitted(m_lastSubmitted);
            }
        }
    }
    update();
}

void AppSearchBar::keyPressEvent(QKeyEvent* event)
{
    if (isTrigger()) {
        // Handled here and not passed on. isTrigger() has already made sure that onTap is set.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            if (isEnabled()) {
                m_options.onTap();
            }
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
            QLineEdit::keyPressEvent(event);
        }
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void AppSearchBar::mousePressEvent(QMouseEvent* event)
{
    // Kept from the line edit, so a click on a trigger places no cursor and starts no selection.
    if (isTrigger()) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void AppSearchBar::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (m_options.onTap && isEnabled() && event->button() == Qt::LeftButton) {
        m_options.onTap();
    }
}

void AppSearchBar::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QLineEdit::enterEvent(event);
}

void AppSearchBar::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QLineEdit::leaveEvent(event);
}

// Zero unless a character was refused and there is a text to show. A line height of 16 gives 20: a
// gap of 4, then the line, as paintEvent() divides it.
int AppSearchBar::messageHeight() const
{
    if (!m_refused || !m_options.restrictionMessage) {
        return 0;
    }
    return int(textTheme(this).bodySmall().lineHeight()) + 4;
}

QString AppSearchBar::chipText() const { return m_options.shortcutHint.value_or(QString()); }

QSize AppSearchBar::sizeHint() const
{
    // An outlined bar with a height of 48 is drawn 56 high; other heights are kept.
    const double h = m_options.outlined && m_options.height == 48 ? 56 : m_options.height;
    return {320, int(h) + messageHeight()};
}

QSize AppSearchBar::minimumSizeHint() const { return {120, sizeHint().height()}; }

QRectF AppSearchBar::boxRect() const
{
    // Half a pixel in on each side puts a border one pixel wide on whole pixels: a bar 320 wide
    // has its box from 0.5 to 319.5.
    return QRectF(0.5, 0.5, width() - 1.0, height() - messageHeight() - 1.0);
}

void AppSearchBar::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    relayout();
}

bool AppSearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && m_options.actions.contains(static_cast<QWidget*>(watched))) {
        relayout();
    }
    return QLineEdit::eventFilter(watched, event);
}

void AppSearchBar::relayout()
{
    // First, because the lines below read height(). The resize this causes calls relayout() again,
    // which ends there since the height no longer changes.
    setFixedHeight(sizeHint().height());
    const int boxHeight = height() - messageHeight();
    // Trailing items from the end edge: 8, chip, 6, actions, gap, clear slot.
    int end = 8;
    if (!chipText().isEmpty()) {
        const QFontMetrics fm(textTheme(this).labelSmall().font());
        // The same chip width as in paintEvent(), plus the gap of 6 before the actions.
        end += fm.horizontalAdvance(chipText()) + 12 + 6;
    }
    const int gap = int(density(this).tapSpacing);
    // Goes backwards from the end edge, so the actions appear in list order. With no chip, one
    // action 32 wide, a gap of 4 and the clear slot, the end margin is 8 + 32 + 4 + 24 = 68.
    for (auto it = m_options.actions.rbegin(); it != m_options.actions.rend(); ++it) {
        QWidget* action = *it;
        const QSize s = action->sizeHint();
        action->setGeometry(rtlRect(QRect(width() - end - s.width(), (boxHeight - s.height()) / 2, s.width(),
                                          s.height()),
                                    width(), isRightToLeft()));
        end += s.width() + gap;
    }
    // The slot is reserved even while the button is hidden, so the text area does not shrink at
    // the first letter.
    if (m_clear) {
        m_clear->setGeometry(rtlRect(QRect(width() - end - kClearSlot, (boxHeight - kClearSlot) / 2, kClearSlot,
                                           kClearSlot),
                                     width(), isRightToLeft()));
        end += kClearSlot;
    }
    // 12 + 18 + 10 = 40 before the text.
    const int start = kInner + kGlyph + kSearchGap;
    const int bottom = messageHeight();
    // Text margins are physical left and right, so they are swapped by hand. The bottom margin
    // keeps the text centred in the box, above the message.
    if (isRightToLeft()) {
        setTextMargins(end, 0, start, bottom);
    } else {
        setTextMargins(start, 0, end, bottom);
    }
}

void AppSearchBar::paintEvent(QPaintEvent* event)
{
    //  ┌ radius 8 ─────────────────────────────────────────────────┐
    //  │12 [⌕ 18] 10 query ……………………… [× 24] gap actions 6 [chip] 8 │
    //  └───────────────────────────────────────────────────────────┘
    //    12 restriction message (body-small, warning tone)
    {
        // The enclosing block ends this painter before QLineEdit::paintEvent() opens its own on
        // the same widget.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        const bool focused = hasFocus();
        QColor fill;
        // An outlined bar keeps one fill in all states; otherwise focus wins over hover.
        if (m_options.outlined) {
            fill = m_options.fillColor.value_or(isDark(this) ? withAlpha(Qt::white, 0.02) : QColor(Qt::white));
        } else if (focused) {
            fill = m_options.fillColor.value_or(scheme.surface);
        } else if (m_hovered) {
            fill = scheme.surfaceContainerHighOr();
        } else {
            fill = m_options.fillColor.value_or(scheme.surfaceContainerLowestOr());
        }
        QColor border = m_options.borderColor.value_or(m_options.outlined ? withAlpha(scheme.outline, 0.2)
                                                                          : withAlpha(scheme.outlineVariant, 0.5));
        double borderWidth = 1;
        if (focused) {
            border = m_options.focusedBorderColor.value_or(scheme.primary);
            borderWidth = 1.2;
        }
        const QRectF box = boxRect();
        p.setPen(QPen(border, borderWidth));
        p.setBrush(fill);
        p.drawRoundedRect(box, 8, 8);
        // A given icon colour also overrides the focus tint, and the disabled colour below
        // overrides both.
        const QColor glyph = m_options.iconColor.value_or(focused ? scheme.primary : scheme.onSurfaceVariantOr());
        const QRectF lead = rtlRect(QRectF(kInner, (box.height() - kGlyph) / 2, kGlyph, kGlyph), width(),
                                    isRightToLeft());
        paintStrokeIcon(p, AppGlyphs::search(), lead, isEnabled() ? glyph : withAlpha(scheme.onSurface, 0.38));
        if (!chipText().isEmpty()) {
            const TextStyle style = textTheme(this).labelSmall();
            const QFontMetrics fm(style.font());
            const int w = fm.horizontalAdvance(chipText()) + 12;
            const int h = fm.height() + 4;
            // The 8 from the end edge is the value relayout() starts its margin with.
            const QRectF chip = rtlRect(QRectF(width() - 8 - w, (box.height() - h) / 2, w, h), width(),
                                        isRightToLeft());
            p.setPen(QPen(withAlpha(scheme.outlineVariant, 0.6), 1));
            p.setBrush(scheme.surface);
            p.drawRoundedRect(chip, 4, 4);
            p.setFont(style.font());
            p.setPen(scheme.onSurfaceVariantOr());
            p.drawText(chip, Qt::AlignCenter, chipText());
        }
        // A height above zero also means restrictionMessage is set, which the dereference below
        // depends on.
        if (messageHeight() > 0) {
            const TextStyle style = textTheme(this).bodySmall();
            p.setFont(style.font());
            p.setPen(colors(this).warning);
            const QRectF line(12, box.bottom() + 4, width() - 24, messageHeight() - 4);
            p.drawText(line, Qt::AlignVCenter | startAlignment(isRightToLeft()),
                       *m_options.restrictionMessage);
        }
    }
    QLineEdit::paintEvent(event);
}

} // namespace zarvo
