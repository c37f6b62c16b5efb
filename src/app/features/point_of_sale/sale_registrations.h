#pragma once

namespace zarvo {

class ServiceLocator;

// The sale's services: the card terminal, the tender journal and the card
// payment holder, the sale signer, the order data sources and repository,
// order creation, references, finalisation, the interrupted-sale scan and
// the tabs' holder. All lazy singletons; the order writes go through the
// sync area's PosOrderRepository and CustomerRepository.
void registerSale(ServiceLocator& locator);

} // namespace zarvo
