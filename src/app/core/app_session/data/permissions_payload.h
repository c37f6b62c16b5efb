#pragma once

#include "core/app_session/domain/access_profile.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace zarvo {

// A tenant's access profile as the back-end answers it.
struct PermissionsPayload {
    // None when the answer had no list.
    std::optional<QStringList> permissions;
    TenantSolutions solutions;
    std::optional<FunctionTypeOption> functionType;

    // Never fails: parts that do not read become empty or none.
    static PermissionsPayload fromAnswer(const Json& answer);
    friend bool operator==(const PermissionsPayload&, const PermissionsPayload&) = default;
};

} // namespace zarvo
