/*
 * Shows the rebind wizard inside the settings shell and keeps one wizard alive while the shell
 * around it is built again. build() makes the scaffold, whose body builder puts the wizard in a
 * WizardSlot; when a slot is destroyed it hands the wizard back to the page, and the next slot
 * picks it up through m_wizard. The binding's state decides whether a back button is offered. The
 * wizard reaches the page, the navigation and the elevation through the callbacks in RebindHost.
 */
#include "features/admin/view/device_assignment_page.h"

#include "core/routing/app_route.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/domain/location_binding_bloc.h"
#include "features/admin/domain/location_rebind_wizard.h"
#include "features/admin/view/settings_page.h"
#include "ui/extensions/context_extension.h"
#include "features/admin/domain/admin_routes.h"

#include <QBoxLayout>

namespace zarvo {

namespace {
// The body's slot for the wizard. The scaffold builds its body again when
// the window crosses a width (its chrome and gutters change); the wizard,
// with the user's choices in it, outlives the slot and moves to the next.
class WizardSlot final : public QWidget {
public:
    // Holds a reference to the page's own pointer, not a copy, so it sees the wizard that the body
    // builder stores after the slot is made.
    WizardSlot(QPointer<QWidget>& wizard, QWidget* keeper) : m_wizard(wizard), m_keeper(keeper) {}
    ~WizardSlot() override
    {
        // Runs before the QWidget destructor deletes the children, so moving the wizard out here
        // saves it. The ancestor test leaves alone a wizard that has already moved to a newer
        // slot.
        if (m_wizard && m_keeper && isAncestorOf(m_wizard)) {
            m_wizard->hide();
            m_wizard->setParent(m_keeper);
        }
    }

private:
    QPointer<QWidget>& m_wizard;
    QPointer<QWidget> m_keeper;
};
} // namespace

SettingsDeviceAssignmentPage::SettingsDeviceAssignmentPage(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("SettingsDeviceAssignmentPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_requiresLogout = requiresLogout();
    if (m_deps.binding) {
        // Only a change of the derived value rebuilds the page.
        connect(m_deps.binding.get(), &LocationBindingBloc::stateChanged, this, [this] {
            // Other binding changes, such as progress, leave the page as it is. The two values are
            // known to differ here, so flipping the stored one makes it equal to the new one.
            if (requiresLogout() != m_requiresLogout) {
                m_requiresLogout = !m_requiresLogout;
                build();
            }
        });
    }
    build();
}

bool SettingsDeviceAssignmentPage::requiresLogout() const
{
    // The flag counts only together with success: while a binding is still running or has failed,
    // the back button stays.
    return m_deps.binding && m_deps.binding->state().status == BindStatus::success
        && m_deps.binding->state().requiresLogout;
}

void SettingsDeviceAssignmentPage::leave()
{
    // An empty canPop function is treated like "nothing below", so the page still has a way out to
    // the settings.
    if (m_deps.navigation.canPop && m_deps.navigation.canPop()) {
        m_deps.navigation.pop();
    } else {
        m_deps.navigation.go(resolvePath(AdminRoutes::settings));
    }
}

void SettingsDeviceAssignmentPage::build()
{
    // Destroys the old body too, and with it the slot, which first moves the wizard to the page.
    // On the first call the pointer is null and delete does nothing.
    delete m_scaffold;
    SettingsScaffold::Args args;
    args.breadcrumbs = {bilingualText(this, "Device Assignment", "تعيين الجهاز")};
    args.title = bilingualText(this, "Device Assignment", "تعيين الجهاز");
    args.showBack = !m_requiresLogout;
    // Asked at the time of the tap, so it finds the wizard of that moment. Without a wizard or its
    // back hook the page leaves directly.
    args.onBack = [this] {
        // The wizard guards its own leaving.
        if (m_wizard && m_deps.wizard && m_deps.wizard->back) {
            m_deps.wizard->back(m_wizard);
        } else {
            leave();
        }
    };
    args.bodyBuilder = [this](QWidget* context, bool) -> QWidget* {
        auto* holder = new WizardSlot(m_wizard, this);
        auto* pad = new QVBoxLayout(holder);
        const int gutter = int(SettingsScaffold::gutter(context));
        pad->setContentsMargins(gutter, 16, gutter, 16);
        // The wizard is reused, never built twice while it lives. It was hidden when its former
        // slot went, so it has to be shown again.
        if (m_wizard) {
            // Built again around the wizard already open.
            pad->addWidget(m_wizard, 1);
            m_wizard->show();
            return holder;
        }
        QWidget* wizard = m_deps.wizard && m_deps.wizard->build ? m_deps.wizard->build(RebindHost{
                                 .onExit = [this] { leave(); },
                                 .binding = m_deps.binding,
                                 .navigation = m_deps.navigation,
                                 .signIn = m_deps.signIn,
                                 .reportActivity =
                                     [admin = m_deps.admin] {
                                         // Captures the bloc itself and not the page, so the
                                         // wizard can report activity without touching the page.
                                         if (admin) {
                                             admin->add(AdminSessionEvents::ActivityDetected{});
                                         }
                                     },
                                 .whenElevationEnds =
                                     [admin = m_deps.admin](QObject* context, std::function<void()> ended) {
                                         if (!admin) {
                                             return;
                                         }
                                         // The context is the receiver, so the watch ends when
                                         // that object is destroyed. The lambda keeps a raw
                                         // pointer because a shared one, stored in the bloc's own
                                         // connection, would keep the bloc alive through itself.
                                         QObject::connect(admin.get(), &BlocBase::stateChanged, context,
                                                          [admin = admin.get(), wasActive = admin->state().isActive(),
                                                           ended]() mutable {
                                                              const bool active = admin->state().isActive();
                                                              const bool endedNow = wasActive && !active;
                                                              // Stored before ended() runs, so a state change made
                                                              // inside it is compared with the new value. Active,
                                                              // active, inactive calls ended() once, at the third
                                                              // state; a start from inactive calls nothing until
                                                              // an elevation has begun and stopped.
                                                              wasActive = active;
                                                              if (endedNow) {
                                                                  ended();
                                                              }
                                                          });
                                     }}) : nullptr;
        m_wizard = wizard;
        if (wizard) {
            pad->addWidget(wizard, 1);
        } else {
            pad->addStretch(1);
        }
        (void)context;
        return holder;
    };
    m_scaffold = new SettingsScaffold(m_deps.admin, m_deps.session, std::move(args));
    layout()->addWidget(m_scaffold);
}

} // namespace zarvo
