#pragma once

// The faces every document of the program is written in: the bundled
// Poppins for Latin letters, digits and punctuation, the bundled Almarai for
// Arabic (each file covers only its own script). The PDF writer embeds them;
// no system font is ever asked for.

#include <QFont>

namespace zarvo {

class PdfFonts {
public:
    // Registers the four bundled faces once; needs the GUI application.
    // False when one of them could not be loaded.
    static bool load();
    // `pointSize` in points; bold is weight 700, else 400.
    [[nodiscard]] static QFont font(double pointSize, bool bold = false);
    // The registered families, Latin first: "Poppins", then Almarai's face.
    [[nodiscard]] static QStringList families(bool bold);
};

} // namespace zarvo
