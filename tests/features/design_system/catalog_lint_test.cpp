// Each catalogue entry points at a header of ours that declares what the
// entry names, so "import" copies an include that compiles and brings in the
// right thing.

#include "features/design_system/view/catalog.h"
#include "test_dirs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace zarvo::catalog_lint_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Entries named as developers elsewhere know them, and what our headers
// call them instead (reviewed one by one).
const QHash<QString, QString>& ourNames()
{
    static const QHash<QString, QString> names{
        {u"AppColorsContext (context.colors)"_s, u"colors"_s},
        {u"AppSurfacesContext (context.surfaces)"_s, u"surfaces"_s},
        {u"AppDensityContext (context.density)"_s, u"density"_s},
        {u"getLightThemeFlex"_s, u"getLightTheme"_s},
        {u"getDarkThemeFlex"_s, u"getDarkTheme"_s},
        {u"TabularFigures (on TextStyle)"_s, u"tabular"_s},
        {u"AppPillSegment<T>"_s, u"PillContent"_s},
        {u"ContextExtension on QWidget"_s, u"isAr"_s},
        {u"LocaleScript on Locale"_s, u"isArabicScript"_s},
        {u"LoggerLogging"_s, u"Logger"_s},
        {u"SideSheetRoute"_s, u"openSideSheet"_s},
        {u"ResponsiveContextExtension (context.responsive)"_s, u"responsive"_s},
        {u"WindowSizeConstraintsExtension (constraints.materialBreakpoint)"_s, u"fromWidth"_s},
        {u"WindowSizeMediaQuery (context.windowSize)"_s, u"windowSize"_s},
        {u"Responsive"_s, u"responsiveWhen"_s},
        {u"InputKindContext (context.inputKind)"_s, u"resolve"_s},
        {u"GlassyShapesPainter"_s, u"paintGlassyShapes"_s},
        {u"NewRibbonPainter"_s, u"paintNewRibbon"_s},
        {u"OrbitPatternPainter"_s, u"paintOrbitPattern"_s},
        {u"TopCornerGridPainter"_s, u"paintTopCornerGrid"_s},
        {u"DottedFieldPainter"_s, u"paintDottedField"_s},
    };
    return names;
}

// Entries whose header is still to come, each with why (reviewed one by one).
const QHash<QString, QString>& notBuiltYet()
{
    static const QHash<QString, QString> entries{
        {u"AppBrandHeader"_s, u"the compact brand header is still to be added to the kit"_s},
        {u"BorderPainter"_s, u"the QR overlay's corner painter still lives inside QrScanOverlay"_s},
        {u"bidiIsolate"_s, u"the bidirectional-text helpers are still to be added to the kit"_s},
        {u"AppModalPage"_s, u"the paged-flow page description is still to be added to the kit"_s},
        {u"outlinedInputDecoration"_s, u"the three shared input looks are still to be added to the kit"_s},
        {u"formInputDecoration"_s, u"the three shared input looks are still to be added to the kit"_s},
        {u"formFieldDecoration"_s, u"the three shared input looks are still to be added to the kit"_s},
        {u"Lottie assets"_s, u"the list of shipped animations (kLottieAssets) is still to be added"_s},
        {u"DeviceCapability (context.isHandheld)"_s, u"the hardware facts (isHandheld, isSunmi, hasBuiltInPrinter) are still to be added"_s},
        {u"AppWebViewPage"_s, u"this build has no web view: the entry stays API only, its sample opens a signed https link"_s},
    };
    return entries;
}

// The identifier an entry's name stands for: our own name for it, else the
// name without its type parameter or its hint in parentheses.
QString identifierOf(const QString& name)
{
    if (const auto ours = ourNames().constFind(name); ours != ourNames().cend()) {
        return *ours;
    }
    static const QRegularExpression cut(u"[<( ]"_s);
    const qsizetype end = name.indexOf(cut);
    return end < 0 ? name : name.left(end);
}

TEST(CatalogLint, identifierOfDropsTypeParametersAndHints)
{
    EXPECT_EQ(identifierOf(u"AppMenuButton<T>"_s), u"AppMenuButton"_s);
    EXPECT_EQ(identifierOf(u"ResponsiveInfo (context.responsive)"_s), u"ResponsiveInfo"_s);
    EXPECT_EQ(identifierOf(u"AppSkeleton"_s), u"AppSkeleton"_s);
    EXPECT_EQ(identifierOf(u"AppColorsContext (context.colors)"_s), u"colors"_s);
}

TEST(CatalogLint, everyEntryPathIsOurHeaderAndDeclaresTheEntrysIdentifier)
{
    const QDir sourceRoot(test::sourceDir() + u"/src/app"_s);
    ASSERT_TRUE(sourceRoot.exists()) << sourceRoot.path().toStdString();
    for (const CatalogSection& section : catalogSections()) {
        for (const CatalogEntry& entry : section.entries) {
            SCOPED_TRACE(QString(section.title + u" / "_s + entry.name).toStdString());
            if (notBuiltYet().contains(entry.name)) {
                // Nothing to show until it exists.
                EXPECT_TRUE(entry.isApiOnly());
                EXPECT_FALSE(QFile::exists(sourceRoot.filePath(entry.path)))
                    << "its header has arrived: give the entry its lint row back";
                continue;
            }
            EXPECT_TRUE(entry.path.endsWith(u".h"_s));
            EXPECT_FALSE(entry.path.startsWith(u'/'));
            EXPECT_EQ(QDir::cleanPath(entry.path), entry.path);
            QFile header(sourceRoot.filePath(entry.path));
            ASSERT_TRUE(header.open(QIODevice::ReadOnly)) << entry.path.toStdString();
            const QString text = QString::fromUtf8(header.readAll());
            const QString id = QRegularExpression::escape(identifierOf(entry.name));
            // A type, an alias, a namespace, a constant or a function of that name.
            const QRegularExpression declares(
                u"\\b(class|struct|enum class|enum|using|namespace)\\s+%1\\b|\\b%1\\s*\\(|\\b(constexpr|const)\\b[^;\\n]*\\b%1\\b"_s
                    .arg(id));
            EXPECT_TRUE(declares.match(text).hasMatch()) << entry.path.toStdString() << " declares no " << id.toStdString();
        }
    }
}

} // namespace
} // namespace zarvo::catalog_lint_test
