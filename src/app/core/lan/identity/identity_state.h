#pragma once

#include "core/lan/lan_readiness.h"

#include <QDateTime>
#include <chrono>
#include <optional>

namespace zarvo {

struct NodeIdentity;

// Where an identity stands at `now` (a missing identity is enrolling while an
// enrolment is pending, else not enrolled; revoked wins over the dates).
[[nodiscard]] IdentityState resolveIdentityState(bool pending, const std::optional<NodeIdentity>& identity,
                                                 const QDateTime& now, std::chrono::microseconds renewWindow,
                                                 bool revoked);

// The renew window as given, but never more than half the certificate's
// lifetime: a short-lived certificate starts expiring at half its life at the
// latest. A lifetime of zero or less keeps the window as given.
[[nodiscard]] std::chrono::microseconds effectiveRenewWindow(std::chrono::microseconds renewWindow,
                                                             std::chrono::microseconds lifetime);

} // namespace zarvo
