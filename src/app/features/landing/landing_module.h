#pragma once

#include "core/routing/route_table.h"

class QWidget;

namespace zarvo {

class ServiceLocator;

// The home feature: its services, and the page of /landing.
void registerLanding(ServiceLocator& locator);
[[nodiscard]] std::vector<RouteDeclaration> landingRoutes();

// Opens the command palette over `context`'s window, as Control+K, Meta+K
// and the app bar's search control do (a page factory hands it to a page
// whose own control opens the palette). Nothing happens before a shell has
// wired the palette, or after it has gone.
void openCommandPalette(QWidget* context);

} // namespace zarvo
