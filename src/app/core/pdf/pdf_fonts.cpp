/*
 * Registers the bundled font files with Qt on first use and builds QFonts from the family names Qt
 * reports for them. All three public methods go through faces(), so whichever runs first triggers
 * the registration and the others reuse its result. The names are kept as Latin and Arabic pairs,
 * one pair per weight.
 */
#include "core/pdf/pdf_fonts.h"

#include "core/logging/logger.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <mutex>

namespace zarvo {

namespace {

struct Faces {
    bool ok = false;
    QString latinRegular;
    QString latinBold;
    QString arabicRegular;
    QString arabicBold;
};

// `ok` is only ever cleared here, so one flag can run through several calls and ends false if a
// single one failed. A file that does not open and data Qt rejects both end as an empty family
// list.
QString registerFace(const QString& file, bool& ok)
{
    QFile resource(QStringLiteral(":/fonts/") + file);
    const int id = resource.open(QIODevice::ReadOnly) ? QFontDatabase::addApplicationFontFromData(resource.readAll()) : -1;
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        ok = false;
        logger().warning(QStringLiteral("Document font not loaded: ") + file);
        return {};
    }
    return families.first();
}

const Faces& faces()
{
    static Faces loaded;
    static std::once_flag once;
    // Tested before call_once, so a call made too early returns empty names without using up the
    // single attempt; a later call can still register the faces.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return loaded;
    }
    std::call_once(once, [] {
        bool ok = true;
        loaded.latinRegular = registerFace(QStringLiteral("Poppins-400.woff2"), ok);
        loaded.latinBold = registerFace(QStringLiteral("Poppins-700.woff2"), ok);
        loaded.arabicRegular = registerFace(QStringLiteral("Almarai-400.woff2"), ok);
        loaded.arabicBold = registerFace(QStringLiteral("Almarai-700.woff2"), ok);
        loaded.ok = ok;
    });
    return loaded;
}

} // namespace

bool PdfFonts::load() { return faces().ok; }

QStringList PdfFonts::families(bool bold)
{
    const Faces& f = faces();
    return bold ? QStringList{f.latinBold, f.arabicBold} : QStringList{f.latinRegular, f.arabicRegular};
}

QFont PdfFonts::font(double pointSize, bool bold)
{
    QFont font;
    // Both families go into one font, so Qt takes a glyph the Latin face lacks from the Arabic
    // one.
    font.setFamilies(families(bold));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setPointSizeF(pointSize);
    font.setKerning(true);
    // Metrics stay those of the outlines: what is measured is what is written.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace zarvo
