#pragma once

#include "app_setup/composition_root.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace zarvo {

class AppRouter;
class AppSessionScope;
class AuthSessionGuard;
class ModalHost;
class MaterialContext;
class ServiceLocator;
class ShellHolders;

// The application shell shown once launch succeeds. From the outside in:
// DependenciesScope, AppSessionScope, SettingsScope, MaterialContext (the
// shared state holders, the screen scale, the themes and locale), then the
// layers around every page — page theme, the keyboard's left-to-right slot,
// the locale's direction, text scale, sign-in guard, shortcuts, sign-in
// progress, certificate renewal, the dark background — then the modal and
// message hosts over the routed page. A layer whose part is still to come is
// an empty slot holding its place.
class App : public QWidget {
    Q_OBJECT
public:
    // Reads the container `locator` (the process's when none) for the
    // router's sign-in holder and the shared holders.
    explicit App(CompositionResult composition, QWidget* parent = nullptr, ServiceLocator* locator = nullptr);
    ~App() override;

    [[nodiscard]] MaterialContext* materialContext() const { return m_materialContext; }
    [[nodiscard]] ShellHolders* holders() const { return m_holders; }
    // Built with the shell, from the session and the sign-in holder; none
    // without a session.
    [[nodiscard]] AppRouter* router() const { return m_router; }
    // Where the routed page goes (the placeholder home until the router).
    [[nodiscard]] QWidget* routedPageSlot() const { return m_pageSlot; }
    // A layer of the shell by its name, or null.
    [[nodiscard]] QWidget* layer(const QString& name) const;
    // The refused-token guard around every page; none without a session.
    [[nodiscard]] AuthSessionGuard* authSessionGuard() const { return m_guard; }
    // The root modal host of the window the shell stands in, once shown.
    [[nodiscard]] ModalHost* modalHost() const { return m_modalHost; }

    // The names of the layers, outermost first.
    [[nodiscard]] static const QStringList& layerNames();

protected:
    bool event(QEvent* event) override;

private:
    // Closes the popups and every modal of the window (signed out).
    void closeEveryOverlay();
    CompositionResult m_composition;
    QHash<QString, QWidget*> m_layers;
    AuthSessionGuard* m_guard = nullptr;
    QPointer<QWidget> m_window;
    // A child of that window, like the shell.
    ModalHost* m_modalHost = nullptr;
    QPointer<AppSessionScope> m_sessionScope;
    MaterialContext* m_materialContext = nullptr;
    ShellHolders* m_holders = nullptr;
    AppRouter* m_router = nullptr;
    QWidget* m_pageSlot = nullptr;
};

} // namespace zarvo
