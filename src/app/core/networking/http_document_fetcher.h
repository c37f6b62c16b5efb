#pragma once

#include "core/services/document_fetcher.h"

#include <memory>

namespace zarvo {

class HttpRestClient;

// Documents over the REST client's download: https only, no bearer token,
// redirects kept on https, the caller's size cap and time-out.
class HttpDocumentFetcher final : public DocumentFetcher {
public:
    // Without a client, each fetch uses a client of its own over the
    // process's HTTP client.
    explicit HttpDocumentFetcher(std::shared_ptr<HttpRestClient> client = nullptr);
    QCoro::Task<FetchedDocument> fetch(DocumentRequest request) override;

    // An https address, without credentials, on the central host or a
    // tenant's host.
    [[nodiscard]] static bool isBackEndDocumentUrl(const QUrl& url);

private:
    std::shared_ptr<HttpRestClient> m_client;
};

} // namespace zarvo
