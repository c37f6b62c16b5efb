#include "features/admin/data/admin_access_repository_impl.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/error/rest_client_exception.h"
#include "features/authenticate/data/auth_remote_data_source.h"
#include "features/authenticate/data/auth_repository_impl.h"
#include "features/authenticate/domain/auth_use_cases.h"

namespace zarvo {

namespace {
[[noreturn]] void refuse(const QString& en, const QString& ar)
{
    throw ClientException(BilingualText{en, ar}, en);
}
} // namespace

QCoro::Task<Result<UserEntity>> AdminUseCase::operator()(std::optional<LoginParams> params)
{
    LoginParams given = detail::required(std::move(params));
    co_return co_await m_repository->adminLogin(std::move(given));
}

AdminAccessRepositoryImpl::AdminAccessRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote,
                                                     std::shared_ptr<AppSessionReader> session)
    : m_remote(std::move(remote)), m_session(std::move(session))
{
}

QCoro::Task<Result<UserEntity>> AdminAccessRepositoryImpl::adminLogin(LoginParams params)
{
    try {
        UserEntity admin = (co_await m_remote->signIn(std::move(params))).toEntity();
        const AppSessionSnapshotPtr snapshot = m_session->sessionSnapshot();
        const std::optional<QString> deviceTenant = snapshot ? snapshot->activeTenantId() : std::nullopt;
        if (!deviceTenant) {
            refuse(QStringLiteral("Device has no bound tenant"), QStringLiteral("الجهاز غير مرتبط بشركة"));
        }
        const TenantEntity* membership = nullptr;
        for (const TenantEntity& tenant : admin.tenants) {
            if (tenant.id == *deviceTenant) {
                membership = &tenant;
                break;
            }
        }
        if (!membership) {
            refuse(QStringLiteral("Don't have this tenant"), QStringLiteral("لاتوجد لديك هذه الشركة"));
        }
        if (!membership->permissions.contains(QLatin1String(kAdminPermission))) {
            refuse(QStringLiteral("Don't have the permission to change location"),
                   QStringLiteral("ليس لديك الصلاحية لتغيير الموقع"));
        }
        co_return admin;
    } catch (const RestClientException& exception) {
        co_return failureFrom(exception);
    }
}

} // namespace zarvo
