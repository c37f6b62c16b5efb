/*
 * Decides whether somebody may act as administrator of this device. The credentials are verified
 * first, then the account is matched against the session's active tenant, and last the permission
 * within that tenant is tested. The first step that fails ends the check with its failure; only an
 * account that passes them all is returned.
 */
#include "features/admin/data/admin_access_repository_impl.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/error/rest_client_exception.h"
#include "features/authenticate/domain/auth_repository.h"
#include "features/authenticate/domain/auth_use_cases.h"

namespace zarvo {

namespace {
// A refusal of ours, shown as the back-end's own refusals are.
Failure refusal(const QString& en, const QString& ar)
{
    return Failure(ClientException(BilingualText{en, ar}, en), Failure::Icon::error);
}
} // namespace

QCoro::Task<Result<UserEntity>> AdminUseCase::operator()(std::optional<LoginParams> params)
{
    LoginParams given = detail::required(std::move(params));
    co_return co_await m_repository->adminLogin(std::move(given));
}

AdminAccessRepositoryImpl::AdminAccessRepositoryImpl(std::shared_ptr<AuthRepository> signIn,
                                                     std::shared_ptr<AppSessionReader> session)
    : m_signIn(std::move(signIn)), m_session(std::move(session))
{
}

QCoro::Task<Result<UserEntity>> AdminAccessRepositoryImpl::adminLogin(LoginParams params)
{
    // A failed sign-in is returned as it came, so the user sees its own reason and no tenant
    // detail.
    Result<UserEntity> verified = co_await m_signIn->verifyCredentials(std::move(params));
    if (verified.isFailure()) {
        co_return verified;
    }
    UserEntity admin = std::move(verified.value());
    const AppSessionSnapshotPtr snapshot = m_session->sessionSnapshot();
    const std::optional<QString> deviceTenant = snapshot ? snapshot->activeTenantId() : std::nullopt;
    if (!deviceTenant) {
        co_return refusal(QStringLiteral("Device has no bound tenant"), QStringLiteral("الجهاز غير مرتبط بشركة"));
    }
    // Points into admin.tenants, so admin must stay unmoved and its list unchanged until the last
    // use below.
    const TenantEntity* membership = nullptr;
    for (const TenantEntity& tenant : admin.tenants) {
        if (tenant.id == *deviceTenant) {
            membership = &tenant;
            break;
        }
    }
    if (!membership) {
        co_return refusal(QStringLiteral("Don't have this tenant"), QStringLiteral("لاتوجد لديك هذه الشركة"));
    }
    // Only the matching tenant's permissions count: an account with the right in tenant A but not
    // in B is refused on a device whose active tenant is B.
    if (!membership->permissions.contains(QLatin1String(kAdminPermission))) {
        co_return refusal(QStringLiteral("Don't have the permission to change location"),
                          QStringLiteral("ليس لديك الصلاحية لتغيير الموقع"));
    }
    co_return admin;
}

} // namespace zarvo
