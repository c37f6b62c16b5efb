#pragma once

#include "core/app_session/application/app_session_state.h"
#include "core/auth/auth_status.h"
#include "core/routing/app_route.h"
#include "core/routing/route_table.h"

#include <QString>
#include <optional>
#include <variant>

namespace zarvo {

// The route a navigation to `route` (one the table holds) is sent to
// instead, or none to stay.
[[nodiscard]] std::optional<AppRoute> resolveAppRedirect(const RouteTable& routes, AuthStatus status, AppRoute route,
                                                         AppSessionStatus sessionStatus,
                                                         const AppSessionSnapshot* snapshot);

// What the global redirect reads.
struct RedirectInputs {
    AuthStatus authStatus = AuthStatus::unknown;
    // A sign-in or sign-out is under way.
    bool authLoading = false;
    AppSessionStatus sessionStatus = AppSessionStatus::bootstrapping;
    AppSessionSnapshotPtr snapshot;
    // The location navigated to (path and query).
    QString location;
};

// The events the global redirect may send, at most one per evaluation.
struct RedirectLogoutRequest {
    bool isTokenExpired = true;
    bool operator==(const RedirectLogoutRequest&) const = default;
};
struct RedirectChoosePersonalMode {
    TenantEntity tenant;
    bool markInitialSetupComplete = false;
    bool operator==(const RedirectChoosePersonalMode&) const = default;
};
using RedirectEvent = std::variant<RedirectLogoutRequest, RedirectChoosePersonalMode>;

struct RedirectDecision {
    // The location to go to instead; none to stay.
    std::optional<QString> target;
    // To the sign-in holder (logout) or the session holder (personal mode).
    std::optional<RedirectEvent> event;
};

// The global redirect as one pure function of its inputs. A location the
// table does not hold stays as it is.
[[nodiscard]] RedirectDecision decideGlobalRedirect(const RouteTable& routes, const RedirectInputs& inputs);

} // namespace zarvo
