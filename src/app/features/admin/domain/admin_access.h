#pragma once

#include "core/use_case/result.h"
#include "features/authenticate/domain/auth_entities.h"

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The permission that makes an administrator of a tenant.
inline constexpr auto kAdminPermission = "update location device";

// Signs an administrator in without touching the app session and checks that
// the administrator may change device locations in the device's tenant.
class AdminAccessRepository {
public:
    virtual ~AdminAccessRepository() = default;
    virtual QCoro::Task<Result<UserEntity>> adminLogin(LoginParams params) = 0;
};

class AdminUseCase {
public:
    explicit AdminUseCase(std::shared_ptr<AdminAccessRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<UserEntity>> operator()(std::optional<LoginParams> params);

private:
    std::shared_ptr<AdminAccessRepository> m_repository;
};

} // namespace zarvo
