#pragma once

#include "core/app_session/domain/app_session_reader.h"

#include <optional>

namespace zarvo {

// The active tenant of the session as it is now; none while nobody is signed
// in or the user has no tenant.
[[nodiscard]] inline std::optional<TenantEntity> activeTenantOf(const AppSessionReader& session)
{
    const AppSessionSnapshotPtr snapshot = session.sessionSnapshot();
    const TenantEntity* tenant = snapshot ? snapshot->activeTenant() : nullptr;
    return tenant ? std::optional<TenantEntity>(*tenant) : std::nullopt;
}

} // namespace zarvo
