/*
 * Opens the till's open and close modals, asking m_sources for new services on each call while
 * giving both the same gate.
 */
#include "features/till_sessions/view/session_sheets.h"

#include "features/till_sessions/application/pos_session_gate_bloc.h"

namespace zarvo {

SessionSheets::SessionSheets(Sources sources) : m_sources(std::move(sources)) {}

std::shared_ptr<PosSessionGateBloc> SessionSheets::gate()
{
    if (!m_gate) {
        m_gate = m_sources.gate();
    }
    return m_gate;
}

void SessionSheets::openSession(QWidget* context, PageNavigation navigation, std::function<void()> openTill)
{
    OpenSessionServices services = m_sources.openSession(std::move(navigation));
    // An empty callback leaves the openTill that came with the services in place; a given one
    // replaces it for this opening only.
    if (openTill) {
        services.openTill = std::move(openTill);
    }
    OpenSessionModal::show(gate(), context, std::move(services));
}

QCoro::Task<void> SessionSheets::closeSession(QWidget* context, PageNavigation navigation)
{
    return CloseSessionModal::show(gate(), context, m_sources.closeSession(std::move(navigation)));
}

} // namespace zarvo
