#pragma once

namespace zarvo {

class ServiceLocator;

// Registers the orders editors' entry points (OrdersEditors).
void registerOrdersEditors(ServiceLocator& locator);

} // namespace zarvo
