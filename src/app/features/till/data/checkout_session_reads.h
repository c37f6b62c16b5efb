#pragma once

#include "features/point_of_sale/view/checkout_services.h"

#include <memory>

namespace zarvo {

class PageBuild;
class ServiceLocator;

// The checkout panes' services, read from the container, around the shell's
// two shared holders. The till page's factory calls it and hands the result
// to each pane it places. Until the till shell and the printing service
// land, e-invoicing refusals read the refusal's general sentence and no
// receipt printer is set up.
[[nodiscard]] CheckoutServices checkoutServicesFrom(ServiceLocator& locator, std::shared_ptr<PosOrdersBloc> orders,
                                                    std::shared_ptr<CardPaymentBloc> card);
[[nodiscard]] CheckoutServices checkoutServicesFrom(const PageBuild& page, std::shared_ptr<PosOrdersBloc> orders,
                                                    std::shared_ptr<CardPaymentBloc> card);

} // namespace zarvo
