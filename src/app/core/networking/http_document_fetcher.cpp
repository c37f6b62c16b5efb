/*
 * Downloads a document through the REST client and, when the request is limited to back-end hosts,
 * checks the address before sending and again after redirects.
 */
#include "core/networking/http_document_fetcher.h"

#include "core/error/rest_client_exception.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_rest_client.h"

namespace zarvo {

namespace {
// Only the host goes into the detail text, so the path and query of the address stay out of it.
[[noreturn]] void refuse(const QUrl& url)
{
    throw ClientException({QStringLiteral("This document's address is not one the app uses."),
                           QStringLiteral("عنوان هذا المستند ليس من العناوين التي يستخدمها التطبيق.")},
                          QStringLiteral("refused document address ") + url.host());
}
} // namespace

HttpDocumentFetcher::HttpDocumentFetcher(std::shared_ptr<HttpRestClient> client) : m_client(std::move(client)) {}

bool HttpDocumentFetcher::isBackEndDocumentUrl(const QUrl& url)
{
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || !url.userInfo().isEmpty()) {
        return false;
    }
    return BaseUrlResolver::isCentralUrl(url) || BaseUrlResolver::tenantOfUrl(url).has_value();
}

QCoro::Task<FetchedDocument> HttpDocumentFetcher::fetch(DocumentRequest request)
{
    if (request.backEndHostsOnly && !isBackEndDocumentUrl(request.url)) {
        refuse(request.url);
    }
    // The client lives in this frame when none was given.
    std::shared_ptr<HttpRestClient> client = m_client ? m_client : std::make_shared<HttpRestClient>();
    // Throws unless the status is 200 to 299. The local client pointer keeps the client alive
    // during the wait, and no member is read afterwards.
    HttpDownload download =
        co_await client->download(request.url, DownloadOptions{.transferTimeout = request.timeout, .maxBytes = request.maxBytes});
    // A redirect may end only where the address itself may be.
    if (request.backEndHostsOnly && !isBackEndDocumentUrl(download.url)) {
        refuse(download.url);
    }
    // The url is the one reached after redirects, which may differ from the requested one.
    co_return FetchedDocument{std::move(download.url), std::move(download.contentType), std::move(download.bytes)};
}

} // namespace zarvo
