#pragma once

namespace zarvo {

class AppRouter;
class ServiceLocator;

// The home feature: its services, and the page of /landing.
void registerLanding(ServiceLocator& locator);
void routeLandingPages(AppRouter& router);

} // namespace zarvo
