#pragma once

// The bundled fonts (Poppins and Almarai, SIL Open Font License), loaded from
// the application's resources. Each weight of a family registers under its
// own name (the files carry legacy names such as "Poppins Medium"), so fonts
// are asked for through here: family and weight in, the face that exists out.

#include <QFont>
#include <QString>
#include <QStringList>

namespace zarvo {

class AppFonts {
public:
    // Registers every bundled face with the font database; later calls do
    // nothing. Needs the GUI application. Returns false when a face failed.
    static bool load();
    [[nodiscard]] static bool isLoaded();

    // The registered family name of the bundled face of `family` nearest to
    // `weight` (CSS matching); `family` itself when it is not bundled.
    [[nodiscard]] static QString faceFor(const QString& family, int weight);
    // The weights bundled for `family`, ascending.
    [[nodiscard]] static QList<int> weightsOf(const QString& family);

    // A font of `family` at `weight`, falling back to `fallback` for
    // characters the family lacks.
    [[nodiscard]] static QFont font(const QString& family, const QStringList& fallback, int weight);

    // `font` made `factor` times larger, whether it is sized in pixels (as
    // theme fonts are) or in points.
    [[nodiscard]] static QFont scaled(QFont font, double factor);
};

} // namespace zarvo
