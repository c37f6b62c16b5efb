#pragma once

#include "features/admin/domain/device_binding_repository.h"

#include <memory>

namespace zarvo {

class BearerTokens;
class HttpRestClient;

// The device's name and location at the back-end, over the REST client.
// Throws the client's exceptions; after an answer the tokens the session
// stored are loaded into the client again.
class DeviceBindingRemoteDataSource {
public:
    DeviceBindingRemoteDataSource(std::shared_ptr<HttpRestClient> client, std::shared_ptr<BearerTokens> tokens);

    // On the active tenant's host, with the bound location and the location
    // token.
    QCoro::Task<RenameDeviceResponse> renameDevice(RenameDeviceParams params);
    // On the given tenant's host (the active one when none), with the
    // administrator's token when given.
    QCoro::Task<ApiResponse> deleteDeviceLocation(DeleteDeviceLocationParams params);

    // An absent or null key reads as empty; a present one of another type
    // throws std::invalid_argument.
    static RenameDeviceResponse renameAnswer(const Json& body);

private:
    std::shared_ptr<HttpRestClient> m_client;
    std::shared_ptr<BearerTokens> m_tokens;
};

} // namespace zarvo
