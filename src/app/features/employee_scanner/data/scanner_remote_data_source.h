#pragma once

#include "core/helpers/json.h"
#include "features/employee_scanner/data/scan_wire_models.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;

// The scanner desk's two requests. Each throws the REST client's exceptions
// and the decoders' errors unchanged.
class ScannerDataSource {
public:
    virtual ~ScannerDataSource() = default;
    // POSTs {"value": …} to the resolve route; the card, at most kMaxScanAnswerBytes.
    virtual QCoro::Task<ScanEntryModel> resolveScan(Json body) = 0;
    // POSTs {"target": …, "id": …} to the signed-link route.
    virtual QCoro::Task<SignedUrlModel> actionUrl(Json body) = 0;
};

class ScannerRemoteDataSource final : public ScannerDataSource {
public:
    explicit ScannerRemoteDataSource(std::shared_ptr<HttpRestClient> client);
    QCoro::Task<ScanEntryModel> resolveScan(Json body) override;
    QCoro::Task<SignedUrlModel> actionUrl(Json body) override;

private:
    std::shared_ptr<HttpRestClient> m_client;
};

} // namespace zarvo
