#pragma once

// How a screen gets a document the back-end wrote an address for (a PDF to
// print, a file to preview) without reaching the transport itself: the
// screen is handed a fetcher. The transport's HttpDocumentFetcher is the one
// the container registers.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// A document, whole, in memory.
struct FetchedDocument {
    // Where it came from in the end (after redirects).
    QUrl url;
    QString contentType;
    QByteArray bytes;
};

struct DocumentRequest {
    QUrl url;
    // A larger document fails, by its announced length or while reading.
    qint64 maxBytes = 50LL * 1024 * 1024;
    // None: the transport's default.
    std::optional<std::chrono::milliseconds> timeout{};
    // Only the back-end's own hosts (the central one and the tenants'), both
    // the address asked for and the one a redirect ends on.
    bool backEndHostsOnly = false;
};

class DocumentFetcher {
public:
    virtual ~DocumentFetcher() = default;
    // Over https only and never with a bearer token. Throws for an address it
    // will not fetch (nothing is sent), a transport failure, or a document
    // over the cap.
    virtual QCoro::Task<FetchedDocument> fetch(DocumentRequest request) = 0;
};

} // namespace zarvo
