#pragma once

#include "core/app_session/data/permissions_payload.h"

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class CancelToken;
class HttpRestClient;

// The session's one back-end call: the signed-in user's access profile for a
// tenant. Transport errors reach the caller.
class AppSessionRemoteDataSource {
public:
    virtual ~AppSessionRemoteDataSource() = default;
    // For `tenantId`, or for the active tenant when none is given.
    virtual QCoro::Task<PermissionsPayload> getUserPermissions(std::optional<QString> tenantId,
                                                               std::shared_ptr<CancelToken> cancel = {}) = 0;
};

class AppSessionRemoteDataSourceImpl final : public AppSessionRemoteDataSource {
public:
    explicit AppSessionRemoteDataSourceImpl(std::shared_ptr<HttpRestClient> client);
    QCoro::Task<PermissionsPayload> getUserPermissions(std::optional<QString> tenantId,
                                                       std::shared_ptr<CancelToken> cancel = {}) override;

private:
    std::shared_ptr<HttpRestClient> m_client;
};

} // namespace zarvo
