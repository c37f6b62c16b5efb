#pragma once

#include "core/error/bilingual_text.h"
#include "core/helpers/service_locator.h"

#include <functional>
#include <memory>

namespace zarvo {

class FindReturnableSaleUseCase;
class ReturnSubmitter;
struct ZatcaRefused;

// The till's returns: the lookup's data source, repository and use case, and
// the submitter that signs, stores, queues and prints credit notes.
void registerTillReturns(ServiceLocator& locator);

// What a return flow is built over; each opening makes its own holder of
// them. Read by the page factories of the pages that open returns.
struct ReturnFlowServices {
    std::shared_ptr<FindReturnableSaleUseCase> findSale;
    std::shared_ptr<ReturnSubmitter> submitter;
    // The till's sentence for an e-invoicing refusal, with the renewal as
    // it stands when the refusal is shown.
    std::function<BilingualText(const ZatcaRefused&)> refusalMessage;
};
[[nodiscard]] ReturnFlowServices returnFlowServicesOf(ServiceLocator& locator);

} // namespace zarvo
