#pragma once

#include "core/routing/page_factory.h"
#include "features/admin/view/settings_page.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace zarvo {

class AdminSessionBloc;
class AppSessionBloc;
class LocationBindingBloc;
class SignInAccess;
struct LocationRebindWizard;

// The page of the device-assignment route (reached behind the administrator
// guard): the settings shell around the rebind wizard. Once a binding that
// requires a new sign-in has finished, the page offers no way back.
class SettingsDeviceAssignmentPage : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<AdminSessionBloc> admin;
        std::shared_ptr<AppSessionBloc> session;
        std::shared_ptr<LocationBindingBloc> binding;
        std::shared_ptr<LocationRebindWizard> wizard;
        PageNavigation navigation;
        std::shared_ptr<SignInAccess> signIn{};
    };
    explicit SettingsDeviceAssignmentPage(Deps deps, QWidget* parent = nullptr);

    [[nodiscard]] bool showsBack() const { return !m_requiresLogout; }
    [[nodiscard]] SettingsScaffold* scaffold() const { return m_scaffold; }
    // The wizard's exit: back when there is a page below, else to settings.
    void leave();

private:
    void build();
    [[nodiscard]] bool requiresLogout() const;
    Deps m_deps;
    bool m_requiresLogout = false;
    QPointer<SettingsScaffold> m_scaffold;
    QPointer<QWidget> m_wizard;
};

} // namespace zarvo
