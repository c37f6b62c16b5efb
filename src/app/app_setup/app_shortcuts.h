#pragma once

#include <QWidget>
#include <functional>

namespace zarvo {

// What a key combination asks for; plain values.
enum class ShellIntent { openCommandPalette, openSettings, save, refresh, dismissRoute };

// The page stack a shortcut may pop. The router's navigator implements it.
class RouteNavigator {
public:
    virtual ~RouteNavigator() = default;
    [[nodiscard]] virtual bool canPop() const = 0;
    virtual void pop() = 0;
};

// The application's key combinations around every page. Only the command
// palette (Control+K, Meta+K) and dismissing the top route (Escape) act here;
// Control+S, Control+comma and F5 are left to the page.
class AppShortcuts : public QWidget {
    Q_OBJECT
public:
    explicit AppShortcuts(QWidget* parent = nullptr);

    // The intent of a key combination at this level, if it has one.
    [[nodiscard]] static std::optional<ShellIntent> intentFor(const QKeyCombination& keys);

    // What opens the command palette (the global search sets it); `context`
    // is the widget that had the focus.
    static void setCommandPaletteHook(std::function<void(QWidget* context)> hook);

    // The navigator nearest to `widget` among its ancestors, or null.
    [[nodiscard]] static RouteNavigator* nearestNavigator(QWidget* widget);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zarvo
