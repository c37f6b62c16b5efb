/*
 * Posts the two request bodies through the shared REST client and has each answer decoded by its
 * mapper, with the answer size limited to kMaxScanAnswerBytes. Nothing is caught here, so errors
 * reach the awaiting caller.
 */
#include "features/employee_scanner/data/scanner_remote_data_source.h"

#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"

namespace zarvo {

ScannerRemoteDataSource::ScannerRemoteDataSource(std::shared_ptr<HttpRestClient> client) : m_client(std::move(client)) {}

QCoro::Task<ScanEntryModel> ScannerRemoteDataSource::resolveScan(Json body)
{
    // postRequest is handed *client and no shared pointer, so this copy in the coroutine frame
    // keeps the client alive until the answer is in, even if the data source is gone by then.
    const std::shared_ptr<HttpRestClient> client = m_client;
    HttpDelegate::PostRequestOptions options;
    options.body = std::move(body);
    options.maxResponseBytes = kMaxScanAnswerBytes;
    co_return co_await HttpDelegate::postRequest<ScanEntryModel>(ApiRoutes::scanner_resolve(), &ScanEntryModelMapper::fromMap,
                                                                  *client, std::move(options));
}

QCoro::Task<SignedUrlModel> ScannerRemoteDataSource::actionUrl(Json body)
{
    const std::shared_ptr<HttpRestClient> client = m_client;
    HttpDelegate::PostRequestOptions options;
    options.body = std::move(body);
    options.maxResponseBytes = kMaxScanAnswerBytes;
    co_return co_await HttpDelegate::postRequest<SignedUrlModel>(ApiRoutes::code_action_url(), &SignedUrlModelMapper::fromMap,
                                                                  *client, std::move(options));
}

} // namespace zarvo
