#pragma once

#include "features/admin/domain/admin_access.h"

namespace zarvo {

class AppSessionReader;
class AuthRemoteDataSource;

class AdminAccessRepositoryImpl final : public AdminAccessRepository {
public:
    AdminAccessRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote, std::shared_ptr<AppSessionReader> session);
    QCoro::Task<Result<UserEntity>> adminLogin(LoginParams params) override;

private:
    std::shared_ptr<AuthRemoteDataSource> m_remote;
    std::shared_ptr<AppSessionReader> m_session;
};

} // namespace zarvo
