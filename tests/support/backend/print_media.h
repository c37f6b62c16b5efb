#pragma once

// Documents for the print button under /media/print/: a one-page PDF, a
// body named like a PDF that is not one, and a PDF larger than `oversize`.

#include "backend_store.h"

#include <QList>

namespace zarvo::devbackend {

inline constexpr const char* kPrintReceipt = "print/receipt.pdf";
inline constexpr const char* kPrintNotAPdf = "print/not-a-pdf.pdf";
inline constexpr const char* kPrintOversize = "print/oversize.pdf";

// A small, well-formed one-page PDF.
[[nodiscard]] QByteArray onePagePdf();
// A PDF 1.4 file of the numbered objects (1 is the catalogue) with its
// cross-reference table.
[[nodiscard]] QByteArray pdfOfObjects(const QList<QByteArray>& objects);
void addPrintMedia(BackendStore& store, qint64 oversize);

} // namespace zarvo::devbackend
