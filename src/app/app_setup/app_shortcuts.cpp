/*
 * Catches the shell's key combinations around the page by two paths. The palette combinations are
 * shortcut objects that call a hook shared by the whole process, while Escape arrives as an
 * ordinary key event and pops the nearest page stack. Both paths start from the focused widget.
 */
#include "app_setup/app_shortcuts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

namespace zarvo {

namespace {
std::function<void(QWidget*)>& paletteHook()
{
    // Being a function-local static, the hook can be set before the first AppShortcuts exists, and
    // each instance sees the same one.
    static std::function<void(QWidget*)> hook;
    return hook;
}

void openPalette(QWidget* shortcuts)
{
    QWidget* focused = QApplication::focusWidget();
    // Focus outside this subtree, or none at all, falls back to this widget, so the hook's context
    // is not null.
    QWidget* context = focused && shortcuts->isAncestorOf(focused) ? focused : shortcuts;
    if (paletteHook()) {
        paletteHook()(context);
    }
}
} // namespace

AppShortcuts::AppShortcuts(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AppShortcuts"));
    // The palette wins over the page's own handling of the combination.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::META | Qt::Key_K)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { openPalette(this); });
    }
}

std::optional<ShellIntent> AppShortcuts::intentFor(const QKeyCombination& keys)
{
    // The modifiers must match exactly once the keypad flag is dropped: Control+S is save, but
    // Control+Shift+S has no intent.
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers() & ~Qt::KeypadModifier;
    const bool command = modifiers == Qt::ControlModifier || modifiers == Qt::MetaModifier;
    switch (keys.key()) {
    case Qt::Key_K:
        return command ? std::optional(ShellIntent::openCommandPalette) : std::nullopt;
    case Qt::Key_Comma:
        return command ? std::optional(ShellIntent::openSettings) : std::nullopt;
    case Qt::Key_S:
        return command ? std::optional(ShellIntent::save) : std::nullopt;
    case Qt::Key_F5:
        return modifiers == Qt::NoModifier ? std::optional(ShellIntent::refresh) : std::nullopt;
    case Qt::Key_Escape:
        return modifiers == Qt::NoModifier ? std::optional(ShellIntent::dismissRoute) : std::nullopt;
    default:
        return std::nullopt;
    }
}

void AppShortcuts::setCommandPaletteHook(std::function<void(QWidget*)> hook)
{
    paletteHook() = std::move(hook);
}

RouteNavigator* AppShortcuts::nearestNavigator(QWidget* widget)
{
    // The walk tests the widget itself before its parents. The cast is dynamic because
    // RouteNavigator is not a QWidget.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* navigator = dynamic_cast<RouteNavigator*>(w)) {
            return navigator;
        }
    }
    return nullptr;
}

void AppShortcuts::keyPressEvent(QKeyEvent* event)
{
    // Reached only by keys the page left unhandled.
    if (intentFor(event->keyCombination()) == ShellIntent::dismissRoute) {
        QWidget* focused = QApplication::focusWidget();
        RouteNavigator* navigator = nearestNavigator(focused && isAncestorOf(focused) ? focused : nullptr);
        if (navigator && navigator->canPop()) {
            navigator->pop();
            event->accept();
            return;
        }
    }
    // With nothing to pop, the base class handles Escape like other keys.
    QWidget::keyPressEvent(event);
}

} // namespace zarvo
