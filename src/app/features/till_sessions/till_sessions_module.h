#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/page_factory.h"
#include "features/till_sessions/view/close_session_modal.h"
#include "features/till_sessions/view/open_session_modal.h"


namespace zarvo {

// The till sessions: the session gate, its back-end calls, the X-report
// writer, and the session's sheets the till opens (TillSessionSheets).
void registerTillSessions(ServiceLocator& locator);

// What the open page reads, from the container; `navigation` is the page's
// that opens it (the till is pushed on it once the session opens).
[[nodiscard]] OpenSessionServices openSessionServicesFrom(ServiceLocator& locator, PageNavigation navigation);
// What the close sheet reads, from the container; the landing page replaces
// `navigation`'s stack once the session closed. A refused invoice shows the
// till's card (RefusedSaleCards) where the till registered one.
[[nodiscard]] CloseSessionServices closeSessionServicesFrom(ServiceLocator& locator, PageNavigation navigation);

} // namespace zarvo
