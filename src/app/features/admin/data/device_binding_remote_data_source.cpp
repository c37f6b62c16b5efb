/*
 * Sends the rename and the release as POST requests through HttpDelegate and decodes their
 * answers. Both coroutines fill the request options, wait for the answer and then reload the
 * stored tokens into the client. An exception from the request or the decoding skips that reload
 * and reaches the caller.
 */
#include "features/admin/data/device_binding_remote_data_source.h"

#include "core/app_session/bearer_tokens.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"

#include <stdexcept>

namespace zarvo {

namespace {
// The key goes into the exception's text, so a badly typed answer names the field at fault.
QString textOrEmpty(const Json& body, const char* key)
{
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        return {};
    }
    if (!it->is_string()) {
        throw std::invalid_argument(std::string("rename answer: ") + key + " is not a text");
    }
    return QString::fromStdString(it->get<std::string>());
}
} // namespace

DeviceBindingRemoteDataSource::DeviceBindingRemoteDataSource(std::shared_ptr<HttpRestClient> client,
                                                             std::shared_ptr<BearerTokens> tokens)
    : m_client(std::move(client)), m_tokens(std::move(tokens))
{
}

RenameDeviceResponse DeviceBindingRemoteDataSource::renameAnswer(const Json& body)
{
    RenameDeviceResponse answer;
    answer.deviceName = textOrEmpty(body, "device_name");
    answer.deviceId = textOrEmpty(body, "device_id");
    const auto message = body.find("message");
    // When the message is absent or null, the answer keeps its default empty object, so readers
    // can look up a language without a null check.
    if (message != body.end() && !message->is_null()) {
        if (!message->is_object()) {
            throw std::invalid_argument("rename answer: message is not a map");
        }
        answer.message = *message;
    }
    return answer;
}

QCoro::Task<RenameDeviceResponse> DeviceBindingRemoteDataSource::renameDevice(RenameDeviceParams params)
{
    Json body{{"device_name", params.deviceName.toStdString()}};
    // The key is left out when the id is unknown, rather than sent as null or empty.
    if (params.deviceId) {
        body["device_id"] = params.deviceId->toStdString();
    }
    HttpDelegate::PostRequestOptions options;
    options.body = std::move(body);
    options.useLocationToken = true;
    RenameDeviceResponse answer = co_await HttpDelegate::postRequest<RenameDeviceResponse>(
        ApiRoutes::device_name_change(), &DeviceBindingRemoteDataSource::renameAnswer, *m_client, std::move(options));
    if (m_tokens) {
        m_tokens->hydrateTokensFromStorage();
    }
    co_return answer;
}

QCoro::Task<ApiResponse> DeviceBindingRemoteDataSource::deleteDeviceLocation(DeleteDeviceLocationParams params)
{
    HttpDelegate::PostRequestOptions options;
    options.body = Json{{"device_id", params.deviceId.toStdString()}};
    // The body names the device alone; the bound location is not added to this request.
    options.injectLocationId = false;
    options.tenantOverride = params.tenant;
    // Token and flag are set together. Without an administrator's token both keep their defaults,
    // and the request goes out under the device's own.
    if (params.adminToken) {
        options.accessToken = params.adminToken;
        options.usePAT = true;
    }
    ApiResponse answer = co_await HttpDelegate::postRequest<ApiResponse>(
        ApiRoutes::delete_device_location(), [](const Json& value) { return ApiResponse::fromJson(value); }, *m_client,
        std::move(options));
    if (m_tokens) {
        m_tokens->hydrateTokensFromStorage();
    }
    co_return answer;
}

} // namespace zarvo
