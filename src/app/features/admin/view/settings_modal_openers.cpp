/*
 * Opens the device information and tenant change dialogs over a widget that callers pass as a
 * plain QObject; a context that is no widget opens nothing. Each opening reads the current
 * snapshot from the session, or passes null without one. The tenant switch runs later, when the
 * dialog calls back, and finds its session scope only then.
 */
#include "features/admin/view/settings_modal_openers.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/application/app_session_scope.h"
#include "features/admin/view/device_dialogs.h"
#include "features/admin/view/settings_dialogs.h"

#include <QPointer>
#include <QWidget>

namespace zarvo {

void SettingsModalOpeners::showDeviceInfo(QObject* context)
{
    if (auto* at = qobject_cast<QWidget*>(context)) {
        showDeviceInfoModal(at, m_session ? m_session->state().snapshot.get() : nullptr);
    }
}

void SettingsModalOpeners::showChangeTenant(QObject* context, std::function<void()> goHome)
{
    auto* at = qobject_cast<QWidget*>(context);
    if (!at) {
        return;
    }
    // The switch goes through the session scope above the dialog's opener;
    // false without one.
    const QPointer<QWidget> where(at);
    showChangeTenantModal(
        at, m_session ? m_session->state().snapshot.get() : nullptr,
        [where](QString tenantId) -> QCoro::Task<bool> {
            // The opener may be gone by now; the guarded pointer is then null and the switch
            // answers false.
            AppSessionScope* scope = where ? AppSessionScope::find(where) : nullptr;
            if (!scope) {
                co_return false;
            }
            co_return co_await scope->switchActiveTenant(std::move(tenantId));
        },
        std::move(goHome));
}

} // namespace zarvo
