#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The location's stock, the page that adds to it and the scanner pages.
struct InventoryRoutes {
    static constexpr AppRoute inventory{"inventory", "/landing/inventory"};
    static constexpr AppRoute inventoryAddProduct{"inventoryAddProduct", "/landing/inventory/add-product"};
    static constexpr AppRoute inventoryAddScanner{"inventoryAddScanner", "/landing/inventory/add-product/add-scanner"};
    static constexpr AppRoute inventoryScanner{"inventoryScanner", "/landing/inventory/scanner"};
};

} // namespace zarvo
