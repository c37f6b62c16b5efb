/*
 * Follows the sign-in state and turns changes of one yes/no condition into opening and closing a
 * progress dialog. Repeated states with the same answer do nothing.
 */
#include "features/authenticate/view/auth_flow_progress_gate.h"

#include "features/authenticate/application/auth_bloc.h"
#include "ui/widgets/dialogs/progress_dialog/progress_dialog.h"
#include "ui/widgets/modal_host.h"

#include <QBoxLayout>

namespace zarvo {

AuthFlowProgressGate::AuthFlowProgressGate(std::shared_ptr<AuthBloc> auth, QWidget* parent)
    : QWidget(parent), m_auth(std::move(auth))
{
    setObjectName(QStringLiteral("AuthFlowProgressGate"));
    if (m_auth) {
        // Records the starting answer without acting on it: a flow already busy at this point
        // opens no dialog until the condition goes off and on again.
        m_last = blocks(m_auth->state().accessState);
        connect(m_auth.get(), &BlocBase::stateChanged, this, &AuthFlowProgressGate::onState);
    }
}

bool AuthFlowProgressGate::blocks(const AuthState& state)
{
    return state.status == AuthStatus::authenticated && state.flow.isLoading();
}

void AuthFlowProgressGate::onState()
{
    const bool now = blocks(m_auth->state().accessState);
    if (now == m_last) {
        return;
    }
    // Stored before the window check, so a change skipped there is not tried again on the next
    // identical state.
    m_last = now;
    // Without a window to show a dialog in, the change is ignored.
    if (!window() || !ModalHost::of(this)) {
        return;
    }
    if (now && !m_showing) {
        m_showing = true;
        m_route = ProgressDialog::showLoading(this);
    } else if (!now && m_showing) {
        m_showing = false;
        // Closes its own dialog, never whatever else is on top.
        if (m_route && !m_route->isClosing()) {
            m_route->close();
        }
        m_route = nullptr;
    }
}

} // namespace zarvo
