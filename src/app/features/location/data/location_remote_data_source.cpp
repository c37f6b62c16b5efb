/*
 * Sends the location requests and decodes their answers. Each method fills an options object with
 * tenant, token and body or query, awaits the REST client, and returns a typed answer. The two
 * list calls go through the paging helper and decode the body themselves, while the others hand
 * their decoder to HttpDelegate. Calls that end with hydrate() reload the stored tokens after
 * decoding, so an exception on the way skips the reload. The object must outlive its running
 * tasks, which use its members after the await.
 */
#include "features/location/data/location_remote_data_source.h"

#include "core/app_session/bearer_tokens.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"

namespace zarvo {

namespace {
// Gives a reference, so keep the response in a named local for as long as its body is read.
const Json& bodyOf(const HttpResponse& response) { return HttpDelegate::objectBody(response); }
} // namespace

LocationRemoteDataSource::LocationRemoteDataSource(std::shared_ptr<HttpRestClient> client,
                                                   std::shared_ptr<BearerTokens> tokens, QString version)
    : m_client(std::move(client)), m_tokens(std::move(tokens)), m_version(std::move(version))
{
}

void LocationRemoteDataSource::hydrate() const
{
    // The token store may be null; then nothing is reloaded and the calls work as before.
    if (m_tokens) {
        m_tokens->hydrateTokensFromStorage();
    }
}

// The arguments come by value because the coroutine keeps its own copies while suspended; a
// reference could outlive what it points to.
QCoro::Task<LocationListResponse> LocationRemoteDataSource::getLocationList(PageRequest page, QString tenant)
{
    RestClientPaging::GetPagedOptions options;
    // The tenant is passed per call, as it is the one being looked at in the wizard and need not
    // be the session's.
    options.tenantOverride = std::move(tenant);
    options.injectLocationId = false;
    const HttpResponse response =
        co_await RestClientPaging::getPaged(*m_client, ApiRoutes::location_list(), std::move(page), std::move(options));
    co_return LocationListResponse::fromJson(bodyOf(response));
}

QCoro::Task<LocationDevicesResponse> LocationRemoteDataSource::getLocationDevices(PageRequest page,
                                                                                  std::optional<QString> adminToken,
                                                                                  qint64 locationId, QString tenant)
{
    // Filters that are not an object, such as null, are replaced by an empty one so that a key can
    // be set. Other filters of the caller are kept.
    Json filters = page.filters.is_object() ? page.filters : Json::object();
    // Overwrites a location_id the caller may have put into the filters: the parameter wins.
    filters["location_id"] = locationId;
    page.filters = std::move(filters);
    RestClientPaging::GetPagedOptions options;
    options.tenantOverride = std::move(tenant);
    options.injectLocationId = false;
    // Token and flag are set together. Without an administrator's token both keep their defaults,
    // and the client's usual choice of token applies.
    if (adminToken) {
        options.accessToken = std::move(adminToken);
        options.usePAT = true;
    }
    const HttpResponse response = co_await RestClientPaging::getPaged(*m_client, ApiRoutes::location_devices(),
                                                                      std::move(page), std::move(options));
    LocationDevicesResponse answer = LocationDevicesResponse::fromJson(bodyOf(response));
    // Comes after the decoding, which has already copied what it needs out of the response.
    hydrate();
    co_return answer;
}

// Changes nothing on the device, so unlike the bind, rename and unbind it does not reload the
// tokens.
QCoro::Task<CheckDeviceNameResponse> LocationRemoteDataSource::checkDeviceName(CheckDeviceNameParams params)
{
    HttpDelegate::GetRequestOptions options;
    options.queryParams = params.toQuery();
    options.tenantOverride = params.tenant;
    options.injectLocationId = false;
    if (params.adminToken) {
        options.accessToken = params.adminToken;
        options.usePAT = true;
    }
    co_return co_await HttpDelegate::getRequest<CheckDeviceNameResponse>(
        ApiRoutes::check_device_name(), &CheckDeviceNameResponse::fromJson, *m_client, std::move(options));
}

QCoro::Task<LocationSetResponse> LocationRemoteDataSource::setLocation(SetLocationParams params)
{
    HttpDelegate::PostRequestOptions options;
    // The version is added here and not by the caller, so SetLocationParams need not know it.
    options.body = params.toJson(m_version);
    options.tenantOverride = params.tenant;
    options.injectLocationId = false;
    if (params.adminToken) {
        options.accessToken = params.adminToken;
        options.usePAT = true;
    }
    // Held in a local and not returned at once, because hydrate() has to run between the answer
    // and the return.
    LocationSetResponse answer = co_await HttpDelegate::postRequest<LocationSetResponse>(
        ApiRoutes::set_location(), &locationSetResponseFromJson, *m_client, std::move(options));
    hydrate();
    co_return answer;
}

QCoro::Task<RenameDeviceResponse> LocationRemoteDataSource::renameDevice(RenameDeviceParams params)
{
    Json body{{"device_name", params.deviceName.toStdString()}};
    // Without a device id the key is left out altogether; it is not sent as null or as an empty
    // text.
    if (params.deviceId) {
        body["device_id"] = params.deviceId->toStdString();
    }
    HttpDelegate::PostRequestOptions options;
    options.body = std::move(body);
    // The rename runs under the location's own token, so it takes neither a tenant nor an
    // administrator's token, and it leaves injectLocationId at its default.
    options.useLocationToken = true;
    RenameDeviceResponse answer = co_await HttpDelegate::postRequest<RenameDeviceResponse>(
        ApiRoutes::device_name_change(), &renameDeviceResponseFromJson, *m_client, std::move(options));
    hydrate();
    co_return answer;
}

QCoro::Task<ApiResponse> LocationRemoteDataSource::deleteDeviceLocation(DeleteDeviceLocationParams params)
{
    HttpDelegate::PostRequestOptions options;
    // The device is named by its id alone; the tenant goes into the options, not into the body.
    options.body = Json{{"device_id", params.deviceId.toStdString()}};
    options.injectLocationId = false;
    options.tenantOverride = params.tenant;
    if (params.adminToken) {
        options.accessToken = params.adminToken;
        options.usePAT = true;
    }
    // The lambda fixes the signature the delegate calls, a single Json argument, around
    // ApiResponse::fromJson.
    ApiResponse answer = co_await HttpDelegate::postRequest<ApiResponse>(
        ApiRoutes::delete_device_location(), [](const Json& value) { return ApiResponse::fromJson(value); }, *m_client,
        std::move(options));
    hydrate();
    co_return answer;
}

} // namespace zarvo
