#include "features/authenticate/data/auth_repository_impl.h"

#include "core/app_session/bearer_tokens.h"
#include "core/app_session/domain/app_session_reader.h"
#include "core/cache/cache_manager.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/json_reader.h"
#include "core/logging/logger.h"
#include "core/use_case/result_of.h"
#include "features/authenticate/data/auth_remote_data_source.h"

#include <algorithm>
#include <stdexcept>

namespace zarvo {

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote,
                                       std::shared_ptr<AppSessionReader> session, std::shared_ptr<BearerTokens> tokens)
    : m_remote(std::move(remote)), m_session(std::move(session)), m_tokens(std::move(tokens))
{
}

QCoro::Task<Result<UserEntity>> AuthRepositoryImpl::signIn(LoginParams params)
{
    return resultOf([this, params = std::move(params)]() mutable -> QCoro::Task<UserEntity> {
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
    });
}

QCoro::Task<Result<UserEntity>> AuthRepositoryImpl::verifyCredentials(LoginParams params)
{
    return resultOf([this, params = std::move(params)] { return m_remote->signIn(params); },
                    [](const auto& answer) { return answer.toEntity(); });
}

QCoro::Task<Result<OtpEntity>> AuthRepositoryImpl::otpRequest(SendOtpRequestParams params)
{
    return resultOf([this, params = std::move(params)] { return m_remote->sendOtpRequest(params); },
                    [](const auto& answer) { return answer.toEntity(); });
}

QCoro::Task<Result<Json>> AuthRepositoryImpl::verifyOtp(OtpVerifyParams params)
{
    return resultOf([this, params = std::move(params)] { return m_remote->verifyOtp(params); },
                    [](const auto& answer) { return answer.message(); });
}

QCoro::Task<Result<Json>> AuthRepositoryImpl::setNewPassword(CreatePasswordParams params)
{
    return resultOf([this, params = std::move(params)] { return m_remote->setNewPassword(params); },
                    [](const auto& answer) { return answer.message(); });
}

QCoro::Task<Result<ApiResponse>> AuthRepositoryImpl::signOut()
{
    return resultOf([this] { return m_remote->signOut(); });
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

namespace {
// Every error of the secure store ends as the one storage failure.
template <class Work>
QCoro::Task<Result<detail::CallValue<Work>>> fromSecureStore(Work work)
{
    QString failure;
    try {
        co_return co_await work();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    co_return AuthCacheRepositoryImpl::storageFailure(failure);
}
} // namespace

QCoro::Task<Result<Unit>> AuthCacheRepositoryImpl::store(CachedCredentials credentials)
{
    Json value = Json::object();
    value["identifier"] = credentials.identifier.toStdString();
    value["type"] = nameOf(credentials.type).toStdString();
    value["password"] = credentials.password.toStdString();
    return fromSecureStore([store = m_secureStore, text = QString::fromStdString(value.dump())]() -> QCoro::Task<Unit> {
        co_await store->setString(QString::fromLatin1(kKey), text);
        co_return Unit{};
    });
}

QCoro::Task<Result<std::optional<CachedCredentials>>> AuthCacheRepositoryImpl::load()
{
    return fromSecureStore([store = m_secureStore]() -> QCoro::Task<std::optional<CachedCredentials>> {
        const std::optional<QString> stored = co_await store->getString(QString::fromLatin1(kKey));
        if (!stored) {
            co_return std::nullopt;
        }
        const Json value = json_reader::parse(stored->toUtf8());
        if (value.is_discarded()) {
            throw std::runtime_error("the cached credentials are no JSON");
        }
        const auto text = [&value](const char* key) -> std::optional<QString> {
            const Json* found = json_reader::find(value, key);
            return found && found->is_string() ? std::optional<QString>(QString::fromStdString(found->get<std::string>()))
                                               : std::nullopt;
        };
        const std::optional<QString> identifier = text("identifier");
        const std::optional<QString> type = text("type");
        const std::optional<QString> password = text("password");
        const std::optional<IdentifierType> kind = type ? identifierTypeFromName(*type) : std::nullopt;
        if (!identifier || !password || !kind) {
            co_return std::nullopt;
        }
        co_return CachedCredentials{*identifier, *kind, *password};
    });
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
    return fromSecureStore([store = m_secureStore]() -> QCoro::Task<Unit> {
        co_await store->remove(QString::fromLatin1(kKey));
        co_return Unit{};
    });
}

} // namespace zarvo
