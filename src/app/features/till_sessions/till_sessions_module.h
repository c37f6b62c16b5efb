#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/page_factory.h"
#include "features/till/view/close_session_modal.h"
#include "features/till/view/open_session_modal.h"

#include <functional>

class QWidget;

namespace zarvo {

// The till sessions: the session gate, its back-end calls and the X-report
// writer.
void registerTillSessions(ServiceLocator& locator);

// What the open page reads, from the container; `navigation` is the page's
// that opens it (the till is pushed on it once the session opens).
[[nodiscard]] OpenSessionServices openSessionServicesFrom(ServiceLocator& locator, PageNavigation navigation);
// What the close sheet reads, from the container; the landing page replaces
// `navigation`'s stack once the session closed. `refusalNotice` is the till
// shell's card for a refused invoice.
[[nodiscard]] CloseSessionServices closeSessionServicesFrom(
    ServiceLocator& locator, PageNavigation navigation,
    std::function<QWidget*(const RefusedSignedSale& refused, QWidget* parent)> refusalNotice = {});

} // namespace zarvo
