/*
 * Turns rows of KeypadKey into the kit's keypad widget and swaps that widget for a new one when
 * what it was built from changes. The constructor makes the first pad; setActiveField, showEvent
 * and resizeEvent lead back to rebuild, which passes each key through kitKey, derives the key
 * height from the window and puts the new pad in the column. Taps come back through one lambda to
 * m_onKeyTap. The two event handlers compare the window's height with m_builtForHeight, the height
 * of the last build, so an unchanged window costs nothing.
 */
#include "ui/widgets/inputs/amount_keypad.h"

#include "ui/extensions/context_extension.h"

#include <QVBoxLayout>

namespace zarvo {

AmountKeypad::AmountKeypad(Rows rows, std::function<void(const KeypadKey&)> onKeyTap, std::optional<KeypadMode> activeField,
                     QWidget* parent)
    : QWidget(parent), m_rows(std::move(rows)), m_onKeyTap(std::move(onKeyTap)), m_activeField(activeField)
{
    setObjectName(QStringLiteral("amountKeypad"));
    setLayoutDirection(Qt::LeftToRight);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

AppKeypadTone AmountKeypad::toneFor(const KeypadKey& key, std::optional<KeypadMode> activeField)
{
    switch (key.type) {
    case KeypadKeyType::number: return AppKeypadTone::neutral;
    case KeypadKeyType::dot: return AppKeypadTone::accent;
    case KeypadKeyType::backspace: return AppKeypadTone::danger;
    case KeypadKeyType::toggleSign:
    case KeypadKeyType::quickAdd: return AppKeypadTone::warning;
    case KeypadKeyType::selectField: break;
    }
    // Reached by selectField keys alone. With no active field each of them stays neutral.
    return activeField && key.mode == activeField ? AppKeypadTone::warning : AppKeypadTone::neutral;
}

AppKeypadKey<KeypadKey> AmountKeypad::kitKey(const KeypadKey& key, std::optional<KeypadMode> activeField, bool arabic)
{
    AppKeypadKey<KeypadKey> kit{std::nullopt, std::nullopt, key};
    kit.tone = toneFor(key, activeField);
    if (key.icon) {
        kit.icon = backspaceGlyph();
        // The label stays the key's identity; only its spoken name follows
        // the language.
        kit.name = arabic && key.type == KeypadKeyType::backspace ? QStringLiteral("حذف") : key.label;
    } else {
        kit.label = key.label;
    }
    switch (key.type) {
    case KeypadKeyType::dot:
        // A bigger dot, so it reads at a glance.
        kit.fontSize = 26;
        break;
    case KeypadKeyType::toggleSign:
        kit.fontSize = 14;
        kit.lineHeight = 1.0;
        break;
    default:
        kit.fontSize = 12;
        kit.lineHeight = 1.0;
        break;
    }
    return kit;
}

StrokeIcon AmountKeypad::backspaceGlyph()
{
    return StrokeIcon{QStringLiteral("keypad-backspace"), {},
                      {"M21 5H9l-6 7 6 7h12a1 1 0 0 0 1-1V6a1 1 0 0 0-1-1z", "M17 9l-6 6", "M11 9l6 6"}};
}

// A window of 800 gives keys of 42.4; one of 600 works out at 31.8 and is raised to 36; one of
// 1400 works out at 74.2 and is cut to 64.
double AmountKeypad::keyHeightFor(double windowHeight) { return std::clamp(windowHeight * 0.053, 36.0, 64.0); }

double AmountKeypad::windowHeight() const
{
    // A pad without a parent is its own window, and its own height depends on the keys being sized
    // here, so 800 stands in. The first showEvent inside a real window then sees another height
    // and rebuilds.
    const QWidget* top = window();
    return top && top != this ? top->height() : 800;
}

void AmountKeypad::setActiveField(std::optional<KeypadMode> field)
{
    if (field == m_activeField) {
        return;
    }
    m_activeField = field;
    rebuild();
}

KeypadKeyButton* AmountKeypad::key(int row, int column) const { return m_pad ? m_pad->key(row, column) : nullptr; }

KeypadKeyButton* AmountKeypad::keyLabelled(const QString& label) const
{
    // Row and column in m_rows are also the position in the pad, because rebuild converts the keys
    // in the same order and drops none.
    for (int r = 0; r < int(m_rows.size()); ++r) {
        for (int c = 0; c < int(m_rows[size_t(r)].size()); ++c) {
            if (m_rows[size_t(r)][size_t(c)].label == label) {
                return key(r, c);
            }
        }
    }
    return nullptr;
}

bool AmountKeypad::press(const QString& label)
{
    KeypadKeyButton* button = keyLabelled(label);
    if (!button) {
        return false;
    }
    button->activate();
    return true;
}

void AmountKeypad::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (windowHeight() != m_builtForHeight) {
        rebuild();
    }
}

void AmountKeypad::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (windowHeight() != m_builtForHeight) {
        // Swapping the pad changes the layout, so it waits until the current resize is done.
        // Several resizes can queue several calls; the height is tested again so that the first
        // one rebuilds and the rest do nothing.
        QMetaObject::invokeMethod(this, [this] {
            if (windowHeight() != m_builtForHeight) {
                rebuild();
            }
        }, Qt::QueuedConnection);
    }
}

void AmountKeypad::rebuild()
{
    const bool hadFocus = m_pad && m_pad->isAncestorOf(focusWidget());
    QList<QList<AppKeypadKey<KeypadKey>>> keys;
    const bool arabic = isAr(this);
    for (const std::vector<KeypadKey>& row : m_rows) {
        QList<AppKeypadKey<KeypadKey>> kitRow;
        for (const KeypadKey& key : row) {
            kitRow << kitKey(key, m_activeField, arabic);
        }
        keys << kitRow;
    }
    m_builtForHeight = windowHeight();
    KeypadMetrics metrics;
    metrics.keyHeight = keyHeightFor(m_builtForHeight);
    metrics.radius = 8;
    metrics.gap = 2;
    metrics.iconSize = 18;
    metrics.fontSize = 12;
    auto* pad = new AppKeypad<KeypadKey>(
        keys,
        [this](const AppKeypadKey<KeypadKey>& key) {
            if (m_onKeyTap) {
                m_onKeyTap(key.value);
            }
        },
        metrics, this);
    if (m_pad) {
        // replaceWidget hands the old layout item to the caller, hence the delete. The old pad
        // itself goes by deleteLater: a tap handler can call setActiveField, and then this runs
        // while a key of that pad is still on the call stack.
        delete m_column->replaceWidget(m_pad, pad);
        m_pad->hide();
        m_pad->deleteLater();
    } else {
        m_column->addWidget(pad);
    }
    // As tall as its keys: the free space of a pane goes elsewhere.
    pad->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pad = pad;
    if (hadFocus) {
        pad->setFocus();
    }
}

} // namespace zarvo
