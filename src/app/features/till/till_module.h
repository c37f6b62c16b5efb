#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"
#include "features/till/view/checkout_services.h"

#include <memory>

namespace zarvo {

class PageBuild;

// The till's sale core: order data sources and repository, the sale's
// use cases and signing, the payment journal, the card payment and the
// open-tabs holder; and the till's entry and screens.
void registerTill(ServiceLocator& locator);

// The checkout panes' services, read from the container, around the shell's
// two shared holders. The till page's factory calls it and hands the result
// to each pane it places. Read this way, e-invoicing refusals read the
// refusal's general sentence and no receipt printer is set up; the till
// page's factory sets its own (tillServicesFrom).
[[nodiscard]] CheckoutServices checkoutServicesFrom(ServiceLocator& locator, std::shared_ptr<PosOrdersBloc> orders,
                                                    std::shared_ptr<CardPaymentBloc> card);
[[nodiscard]] CheckoutServices checkoutServicesFrom(const PageBuild& page, std::shared_ptr<PosOrdersBloc> orders,
                                                    std::shared_ptr<CardPaymentBloc> card);

} // namespace zarvo
