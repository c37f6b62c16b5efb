#pragma once

#include "core/helpers/service_locator.h"
#include "features/till_returns/view/return_flow.h"

namespace zarvo {

// The till's returns: the lookup's data source, repository and use case,
// the submitter that signs, stores, queues and prints credit notes, and the
// return modal the till's pages open (ReturnOpener).
void registerTillReturns(ServiceLocator& locator);

// What a return flow is built over, read from the container.
[[nodiscard]] ReturnFlowServices returnFlowServicesOf(ServiceLocator& locator);

} // namespace zarvo
