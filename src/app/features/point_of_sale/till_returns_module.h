#pragma once

#include "core/helpers/service_locator.h"

#include <memory>

namespace zarvo {

class FindReturnableSaleUseCase;
class ReturnSubmitter;

// The till's returns: the lookup's data source, repository and use case, and
// the submitter that signs, stores, queues and prints credit notes.
void registerTillReturns(ServiceLocator& locator);

// What a return flow is built over; each opening makes its own holder of
// them. Read by the page factories of the pages that open returns.
struct ReturnFlowServices {
    std::shared_ptr<FindReturnableSaleUseCase> findSale;
    std::shared_ptr<ReturnSubmitter> submitter;
};
[[nodiscard]] ReturnFlowServices returnFlowServicesOf(ServiceLocator& locator);

} // namespace zarvo
