#pragma once

#include "features/admin/domain/admin_access.h"

namespace zarvo {

class AppSessionReader;
class AuthRepository;

// Checks the administrator's credentials through sign-in's repository, then
// that the administrator belongs to the device's tenant and may change its
// location.
class AdminAccessRepositoryImpl final : public AdminAccessRepository {
public:
    AdminAccessRepositoryImpl(std::shared_ptr<AuthRepository> signIn, std::shared_ptr<AppSessionReader> session);
    QCoro::Task<Result<UserEntity>> adminLogin(LoginParams params) override;

private:
    std::shared_ptr<AuthRepository> m_signIn;
    std::shared_ptr<AppSessionReader> m_session;
};

} // namespace zarvo
