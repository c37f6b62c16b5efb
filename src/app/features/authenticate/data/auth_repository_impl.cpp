#include "features/authenticate/data/auth_repository_impl.h"

#include "core/app_session/bearer_tokens.h"
#include "core/app_session/domain/app_session_reader.h"
#include "core/cache/cache_manager.h"
#include "core/error/rest_client_exception.h"
#include "core/logging/logger.h"
#include "features/authenticate/data/auth_remote_data_source.h"

#include <algorithm>

namespace zarvo {

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote,
                                       std::shared_ptr<AppSessionReader> session, std::shared_ptr<BearerTokens> tokens)
    : m_remote(std::move(remote)), m_session(std::move(session)), m_tokens(std::move(tokens))
{
}

QCoro::Task<Result<UserEntity>> AuthRepositoryImpl::signIn(LoginParams params)
{
    try {
        UserEntity entity = (co_await m_remote->signIn(std::move(params))).toEntity();
        // Without a snapshot (its last user signed out) the stored set-up
        // decides: a bound device never takes a user of another tenant.
        StoredDevice device;
        if (m_session) {
            if (const AppSessionSnapshotPtr snapshot = m_session->sessionSnapshot()) {
                device.mode = snapshot->deviceMode;
                if (const TenantEntity* active = snapshot->activeTenant()) {
                    device.activeTenant = *active;
                }
            } else {
                device = co_await m_session->storedDevice();
            }
        }
        if (device.mode == DeviceMode::locationPersonal) {
            // A device bound for personal use takes only users of its tenant.
            const std::optional<TenantEntity>& bound = device.activeTenant;
            const bool member = bound && std::any_of(entity.tenants.begin(), entity.tenants.end(),
                                                     [&bound](const TenantEntity& tenant) { return tenant.id == bound->id; });
            if (!member) {
                const QString arabic = QStringLiteral("لايوجد لديك هذه الشركة");
                const BilingualText message{QStringLiteral("Don't have ") + (bound ? bound->companyNameEn : QStringLiteral("this"))
                                                + QStringLiteral(" tenant"),
                                            arabic};
                const Json error = BilingualText{QStringLiteral("Don't have this tenant"), arabic}.toJson();
                throw CustomBackendException(message, std::nullopt, error);
            }
            // Only now, after the check: a refused sign-in stores nothing.
            if (m_tokens) {
                co_await m_tokens->setUserToken(entity.token);
            }
        }
        co_return entity;
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

QCoro::Task<Result<UserEntity>> AuthRepositoryImpl::verifyCredentials(LoginParams params)
{
    try {
        co_return (co_await m_remote->signIn(std::move(params))).toEntity();
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

QCoro::Task<Result<OtpEntity>> AuthRepositoryImpl::otpRequest(SendOtpRequestParams params)
{
    try {
        co_return (co_await m_remote->sendOtpRequest(std::move(params))).toEntity();
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

QCoro::Task<Result<Json>> AuthRepositoryImpl::verifyOtp(OtpVerifyParams params)
{
    try {
        co_return (co_await m_remote->verifyOtp(std::move(params))).message();
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

QCoro::Task<Result<Json>> AuthRepositoryImpl::setNewPassword(CreatePasswordParams params)
{
    try {
        co_return (co_await m_remote->setNewPassword(std::move(params))).message();
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

QCoro::Task<Result<ApiResponse>> AuthRepositoryImpl::signOut()
{
    try {
        co_return co_await m_remote->signOut();
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

// ---- Cached credentials ----

AuthCacheRepositoryImpl::AuthCacheRepositoryImpl(std::shared_ptr<CacheManager> secureStore)
    : m_secureStore(std::move(secureStore))
{
}

Failure AuthCacheRepositoryImpl::storageFailure(const QString& cause)
{
    const ClientException exception(
        BilingualText{QStringLiteral("Secure storage unavailable"), QStringLiteral("تعذر الوصول إلى التخزين الآمن")},
        cause, std::nullopt, Json{{"cause", cause.toStdString()}});
    return Failure(exception, Failure::Icon::error);
}

QCoro::Task<Result<Unit>> AuthCacheRepositoryImpl::store(CachedCredentials credentials)
{
    Json value = Json::object();
    value["identifier"] = credentials.identifier.toStdString();
    value["type"] = nameOf(credentials.type).toStdString();
    value["password"] = credentials.password.toStdString();
    QString failure;
    try {
        co_await m_secureStore->setString(QString::fromLatin1(kKey), QString::fromStdString(value.dump()));
        co_return Unit{};
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    co_return storageFailure(failure);
}

QCoro::Task<Result<std::optional<CachedCredentials>>> AuthCacheRepositoryImpl::load()
{
    QString failure;
    try {
        const std::optional<QString> stored = co_await m_secureStore->getString(QString::fromLatin1(kKey));
        if (!stored) {
            co_return std::optional<CachedCredentials>();
        }
        const Json value = Json::parse(stored->toStdString());
        const auto text = [&value](const char* key) -> std::optional<QString> {
            const auto it = value.find(key);
            if (it == value.end() || !it->is_string()) {
                return std::nullopt;
            }
            return QString::fromStdString(it->get<std::string>());
        };
        if (!value.is_object()) {
            co_return std::optional<CachedCredentials>();
        }
        const std::optional<QString> identifier = text("identifier");
        const std::optional<QString> type = text("type");
        const std::optional<QString> password = text("password");
        const std::optional<IdentifierType> kind = type ? identifierTypeFromName(*type) : std::nullopt;
        if (!identifier || !password || !kind) {
            co_return std::optional<CachedCredentials>();
        }
        co_return std::optional<CachedCredentials>(CachedCredentials{*identifier, *kind, *password});
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    co_return storageFailure(failure);
}

QCoro::Task<bool> AuthCacheRepositoryImpl::has()
{
    try {
        co_return (co_await m_secureStore->getString(QString::fromLatin1(kKey))).has_value();
    } catch (const std::exception& error) {
        // Unreadable counts as absent: the offer to sign in from the cache is not made.
        logger().info(QStringLiteral("Cached credentials could not be read: ") + QString::fromUtf8(error.what()));
        co_return false;
    }
}

QCoro::Task<Result<Unit>> AuthCacheRepositoryImpl::clear()
{
    QString failure;
    try {
        co_await m_secureStore->remove(QString::fromLatin1(kKey));
        co_return Unit{};
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    co_return storageFailure(failure);
}

} // namespace zarvo
