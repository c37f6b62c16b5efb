#pragma once

// Reads the size of a PDF's first page box without parsing the document: a
// bounded scan of its bytes for the first "/MediaBox [x1 y1 x2 y2]", and,
// when the plain bytes hold none, of its compressed object streams (where
// rewriting tools put the page objects).

#include <QByteArray>
#include <optional>
#include <stdexcept>

namespace zarvo {

struct PdfBox {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    [[nodiscard]] double width() const { return x2 - x1; }
    [[nodiscard]] double height() const { return y2 - y1; }
    bool operator==(const PdfBox&) const = default;
};

// A box whose numbers are not numbers ("1.2.3").
class PdfFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// At most this much is inflated from object streams, in all.
inline constexpr qsizetype kMaxInflatedBytes = 8 * 1024 * 1024;

// The first page box, none when the document names none. Throws
// PdfFormatError for a box whose numbers do not parse.
[[nodiscard]] std::optional<PdfBox> firstMediaBox(const QByteArray& pdf);

} // namespace zarvo
