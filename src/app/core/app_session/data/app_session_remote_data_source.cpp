/*
 * Fetches the signed-in user's access profile over HTTP and turns the answer into a
 * PermissionsPayload. The request passes straight to fromAnswer, which reads three parts
 * independently, so a part that does not read costs nothing of the others. A failed request
 * surfaces as an exception out of the awaited call, while an answer of an unexpected shape ends in
 * empty parts and a log line for the cases that refuse.
 */
#include "core/app_session/data/app_session_remote_data_source.h"

#include "core/app_session/data/session_mappers.h"
#include "core/logging/dev_log.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"

namespace zarvo {

namespace {
DevChannelLog remoteSessionLog() { return DevLog::channel(QStringLiteral("session")); }

QString typeName(const Json& value) { return QString::fromLatin1(value.type_name()); }
} // namespace

PermissionsPayload PermissionsPayload::fromAnswer(const Json& answer)
{
    PermissionsPayload payload;
    if (!answer.is_object()) {
        remoteSessionLog()([&answer] {
            return QStringLiteral("unexpected payload type ") + typeName(answer) + QStringLiteral(" → empty profile");
        });
        return payload;
    }
    // A missing key or a non-array leaves the list as none, but an empty array gives a present,
    // empty list. Elements that are not text are passed over: ["a", 5, "b"] reads as a and b.
    if (const auto it = answer.find("permissions"); it != answer.end() && it->is_array()) {
        QStringList permissions;
        for (const Json& element : *it) {
            if (element.is_string()) {
                permissions << QString::fromStdString(element.get<std::string>());
            }
        }
        payload.permissions = permissions;
    }
    if (const auto it = answer.find("solutions"); it != answer.end() && it->is_array()) {
        try {
            for (const Json& element : *it) {
                if (element.is_object()) {
                    payload.solutions.push_back(TenantSolution::fromMap(element));
                }
            }
        } catch (const std::exception& error) {
            // The solutions read before the failing one go too. With three objects and a refusal
            // on the third, the payload holds none of them rather than two.
            payload.solutions.clear();
            const QString what = QString::fromUtf8(error.what());
            remoteSessionLog()([&what] { return QStringLiteral("failed to parse solutions: ") + what; });
        }
    }
    if (const auto it = answer.find("function_type_option"); it != answer.end() && it->is_object()) {
        try {
            // The assignment happens after fromMap has returned, so a throw leaves functionType as
            // none.
            payload.functionType = FunctionTypeOption::fromMap(*it);
        } catch (const std::exception& error) {
            const QString what = QString::fromUtf8(error.what());
            remoteSessionLog()([&what] { return QStringLiteral("failed to parse function_type_option: ") + what; });
        }
    }
    return payload;
}

AppSessionRemoteDataSourceImpl::AppSessionRemoteDataSourceImpl(std::shared_ptr<HttpRestClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<PermissionsPayload> AppSessionRemoteDataSourceImpl::getUserPermissions(std::optional<QString> tenantId,
                                                                                  std::shared_ptr<CancelToken> cancel)
{
    RestGetOptions options;
    options.tenantOverride = std::move(tenantId);
    options.injectLocationId = false;
    const HttpResponse response = co_await m_client->get(ApiRoutes::user_permissions_v3(), std::move(options), std::move(cancel));
    co_return PermissionsPayload::fromAnswer(response.data);
}

} // namespace zarvo
