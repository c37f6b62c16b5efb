#pragma once

namespace zarvo {

class AppRouter;
class ServiceLocator;

// Sign-in: its data source and repositories, the nine use cases and the
// sign-in state holder. The holder is a factory: the shell keeps the one
// instance the router and every page use.
void registerAuthenticate(ServiceLocator& locator);

// The pages sign-in owns: splash, sign-in, password reset and mode choice.
void routeAuthenticatePages(AppRouter& router);

} // namespace zarvo
