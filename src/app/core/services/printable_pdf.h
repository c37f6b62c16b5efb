#pragma once

// The one way a document named by the back-end is fetched for printing: an
// https address on the back-end's own hosts only (redirects included), never
// with a bearer token, within 30 s and 20 MiB, and only a body that is a PDF
// reaches a printer.

#include "core/services/document_fetcher.h"

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <memory>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

inline constexpr qint64 kPrintableMaxBytes = 20 * 1024 * 1024;
inline constexpr std::chrono::milliseconds kPrintableTimeout{30'000};

class NotAPrintablePdf : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The PDF's bytes. Throws what the fetcher throws (an address it will not
// fetch, a failure, a time-out, an oversize body) and NotAPrintablePdf for a
// body that is no PDF.
QCoro::Task<QByteArray> fetchPrintablePdf(std::shared_ptr<DocumentFetcher> fetcher, QUrl url);

} // namespace zarvo
