#pragma once

// Arabic on a written page against an independent shaper: HarfBuzz's
// hb-shape, given the bundled document faces (Almarai, regular and bold),
// says which glyphs an Arabic run is drawn with and in which order from the
// left; poppler's reader says which glyphs the page draws there (each
// glyph's text is the face's own character for it, a joining form's being
// its presentation form, and the face's character map gives the glyph
// back). Letters drawn unjoined, or in their logical order from the left,
// are other glyphs or the same ones reversed.

#include "pdf_tools.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo::test::pdf {

// Tools the check needs (for ZARVO_SKIP_WITHOUT_TOOLS).
#define ZARVO_ARABIC_SHAPING_TOOLS QStringLiteral("pdftotext"), QStringLiteral("hb-shape"), QStringLiteral("woff2_decompress")

struct ShapedGlyph {
    int glyph = 0;
    int cluster = 0; // the character it starts at
    int advance = 0; // font units
};

// The bundled Arabic document face as a TrueType file hb-shape reads
// (decompressed once into the test output).
[[nodiscard]] QString arabicFaceFile(bool bold);
// hb-shape's glyphs for `text` in `face`, from the left as drawn.
[[nodiscard]] std::vector<ShapedGlyph> shape(const QString& face, const QString& text);

// None when a line of the page at `path` draws `run` (Arabic letters and
// spaces) with exactly the glyphs, in the order from the left, that
// hb-shape gives in one of the two faces; else what the page has instead.
[[nodiscard]] std::optional<QString> misdrawnArabic(const QString& path, const QString& run);

} // namespace zarvo::test::pdf
