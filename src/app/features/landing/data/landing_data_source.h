#pragma once

#include "core/helpers/api_response.h"

#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class CancelToken;

class AppSessionReader;
class HttpRestClient;

// The landing feature's calls over the REST client: throws the client's
// exceptions, and std::invalid_argument for an answer that does not decode.
class LandingDataSource {
public:
    virtual ~LandingDataSource() = default;
    virtual QCoro::Task<ApiResponse> updateVersion(std::shared_ptr<CancelToken> cancel = {}) = 0;
};

class LandingDataSourceImpl final : public LandingDataSource {
public:
    // `version` is the program's version string; `session` gives the
    // snapshot the report describes and whose credentials it goes with.
    LandingDataSourceImpl(std::shared_ptr<HttpRestClient> client, std::shared_ptr<AppSessionReader> session,
                          QString version);

    // POSTs the report to the active tenant's host. A bound device (store or
    // locationPersonal) reports with its location token, any other with the
    // user's token.
    QCoro::Task<ApiResponse> updateVersion(std::shared_ptr<CancelToken> cancel = {}) override;

private:
    std::shared_ptr<HttpRestClient> m_client;
    std::shared_ptr<AppSessionReader> m_session;
    QString m_version;
};

} // namespace zarvo
