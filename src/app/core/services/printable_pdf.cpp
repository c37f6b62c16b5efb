/*
 * Fetches a document under the printing limits and hands on its bytes only if they begin with the
 * PDF signature.
 */
#include "core/services/printable_pdf.h"

namespace zarvo {

QCoro::Task<QByteArray> fetchPrintablePdf(std::shared_ptr<DocumentFetcher> fetcher, QUrl url)
{
    if (!fetcher) {
        throw NotAPrintablePdf("No document fetcher");
    }
    const FetchedDocument document = co_await fetcher->fetch(
        {.url = url, .maxBytes = kPrintableMaxBytes, .timeout = kPrintableTimeout, .backEndHostsOnly = true});
    // The bytes decide, not the announced content type; an empty body fails too.
    if (!document.bytes.startsWith("%PDF-")) {
        throw NotAPrintablePdf("The document is not a PDF");
    }
    co_return document.bytes;
}

} // namespace zarvo
