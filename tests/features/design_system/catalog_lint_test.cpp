// Each catalogue entry points at a header of ours that declares what the
// entry names, so "import" copies an include that compiles and brings in the
// right thing.

#include "features/design_system/view/catalog.h"
#include "test_dirs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <vector>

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


// The braces of `text` that open at `open` and what they hold, nested ones
// included; empty when they never close.
QString bracedAt(const QString& text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'{') {
            ++depth;
        } else if (text[i] == u'}' && --depth == 0) {
            return text.mid(open, i - open + 1);
        }
    }
    return {};
}

// The body of the class or struct `name` declared in `text`.
QString declarationOf(const QString& text, const QString& name)
{
    const QRegularExpression head(u"\\b(class|struct)\\s+%1\\b[^;{]*\\{"_s.arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch found = head.match(text);
    return found.hasMatch() ? bracedAt(text, found.capturedEnd() - 1) : QString();
}

// The names given by `.name =` at the top level of a braced list.
QStringList designatedFields(const QString& braced)
{
    QStringList fields;
    int depth = 0;
    static const QRegularExpression field(u"^\\.(\\w+)\\s*="_s);
    for (qsizetype i = 0; i < braced.size(); ++i) {
        const QChar c = braced[i];
        if (c == u'{' || c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u'}' || c == u')' || c == u']') {
            --depth;
        } else if (depth == 1 && c == u'.') {
            const QRegularExpressionMatch m = field.match(QStringView(braced).mid(i));
            if (m.hasMatch() && (i == 0 || !braced[i - 1].isLetterOrNumber())) {
                fields.append(m.captured(1));
            }
        }
    }
    return fields;
}

// What a sample gets wrong about its own entry's class: a call of a
// constructor or a static function of it that the class does not declare
// with an argument struct, or a field that struct does not have.
QStringList sampleSlips(const QString& code, const QString& className, const QString& header)
{
    const QString declaration = declarationOf(header, className);
    if (declaration.isEmpty()) {
        return {};
    }
    QStringList slips;
    // `new X(` or `X::f(`, and what the call's first argument is.
    const QRegularExpression call(u"(?:\\bnew\\s+%1|\\b%1::(\\w+))\\s*\\(\\s*(\\{?)"_s.arg(className));
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString function = m.captured(1).isEmpty() ? className : m.captured(1);
        // Its declarations in the class, with their first parameter's type.
        const QRegularExpression declared(u"\\b%1\\s*\\(\\s*(?:const\\s+)?([\\w:]*)"_s.arg(function));
        QStringList parameterTypes;
        for (auto d = declared.globalMatch(declaration); d.hasNext();) {
            parameterTypes.append(d.next().captured(1)); // empty: no parameters
        }
        if (parameterTypes.isEmpty()) {
            if (!m.captured(1).isEmpty()) {
                slips.append(className + u"::"_s + function + u" is not declared"_s);
            }
            continue;
        }
        // The argument struct of the first declaration that takes one.
        QString fieldsOf;
        int takingStructs = 0;
        for (const QString& type : parameterTypes) {
            const QString nested = type.isEmpty() ? QString() : declarationOf(declaration, type);
            const QString fields = nested.isEmpty() && !type.isEmpty() ? declarationOf(header, type) : nested;
            if (!fields.isEmpty()) {
                // An argument struct by name, not a value passed whole (lerp(a, b, t)).
                takingStructs += type.endsWith(u"Args"_s) || type.endsWith(u"Options"_s) ? 1 : 0;
                if (fieldsOf.isEmpty()) {
                    fieldsOf = fields;
                }
            }
        }
        if (m.captured(2).isEmpty()) {
            // Positional arguments where every declaration takes a struct.
            if (takingStructs == parameterTypes.size()) {
                slips.append(className + u"::"_s + function + u" takes an argument struct"_s);
            }
            continue;
        }
        if (fieldsOf.isEmpty()) {
            slips.append(className + u"::"_s + function + u" takes no argument struct ("_s + parameterTypes.join(u", "_s) +
                         u")"_s);
            continue;
        }
        for (const QString& field : designatedFields(bracedAt(code, m.capturedEnd() - 1))) {
            const QRegularExpression member(u"\\b%1\\b\\s*(=|;|\\{)"_s.arg(field));
            if (!member.match(fieldsOf).hasMatch()) {
                slips.append(className + u"::"_s + function + u" has no field ."_s + field);
            }
        }
    }
    return slips;
}

TEST(CatalogLint, sampleSlipsFindsCallsTheClassDoesNotDeclare)
{
    const QString header = uR"(
class Price : public QWidget {
public:
    struct Args {
        QString amount;
        std::optional<TextStyle> style{};
    };
    explicit Price(Args args, QWidget* parent = nullptr);
};
class Row : public QWidget {
public:
    Row(const QString& label, const QString& value, bool emphasised = false);
    static Row* tone(ToneArgs args);
};
struct ToneArgs {
    QString label;
};
)"_s;
    struct Case {
        const char* code;
        const char* className;
        QStringList slips;
    };
    const std::vector<Case> cases{
        {R"(new Price({.amount = QStringLiteral("1.00"), .style = s});)", "Price", {}},
        {R"(new Price({.price = QStringLiteral("1.00")});)", "Price", {u"Price::Price has no field .price"_s}},
        {R"(new Price({.amount = f({.price = 1})});)", "Price", {}},
        {R"(new Row(QStringLiteral("Cash"), amount);)", "Row", {}},
        {R"(new Row({.label = QStringLiteral("Cash")});)", "Row", {u"Row::Row takes no argument struct (QString)"_s}},
        {R"(Row::tone({.label = x});)", "Row", {}},
        {R"(Row::tone({.tone = x});)", "Row", {u"Row::tone has no field .tone"_s}},
        {R"(Row::shade(x);)", "Row", {u"Row::shade is not declared"_s}},
        {R"(Row::tone(QStringLiteral("Active"), tone);)", "Row", {u"Row::tone takes an argument struct"_s}},
        {R"(new Price(QStringLiteral("1.00"));)", "Price", {u"Price::Price takes an argument struct"_s}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sampleSlips(QString::fromUtf8(c.code), QString::fromUtf8(c.className), header), c.slips) << c.code;
    }
}

// Entries whose samples this lint found calling their class in a way its
// header does not declare (fields renamed or never there, a struct passed
// where the class takes positional arguments, and the reverse), still to be
// rewritten. The list only shrinks: a mended entry must leave it.
const QSet<QString>& samplesToMend()
{
    static const QSet<QString> entries{
        u"AppBarIconButton"_s,
        u"AppBottomBar"_s,
        u"AppCopyableText"_s,
        u"AppDataGrid"_s,
        u"AppDataTableCard"_s,
        u"AppDataTableConfig"_s,
        u"AppFieldGrid"_s,
        u"AppFilterChip"_s,
        u"AppGradientBackground"_s,
        u"AppIconButtonGroup"_s,
        u"AppListPageBody"_s,
        u"AppLocaleToggle"_s,
        u"AppModalHeader"_s,
        u"AppModalShell"_s,
        u"AppPageScaffold"_s,
        u"AppPagination"_s,
        u"AppPulse"_s,
        u"AppRemovableChip"_s,
        u"AppScannerSettingsList"_s,
        u"AppScannerStatusChip"_s,
        u"AppScrollMoreIndicator"_s,
        u"AppStatusChip"_s,
        u"AppStatusTabs"_s,
        u"AppSurfaceCard"_s,
        u"AppThemeToggle"_s,
        u"AppUpgradeAlert"_s,
        u"AppWholeWordText"_s,
        u"CameraScanOverlay"_s,
        u"CardGlowBackdrop"_s,
        u"CompactAppBar"_s,
        u"DevLog"_s,
        u"DraggableSheetLayout"_s,
        u"GlassyShapes"_s,
        u"GlowCard"_s,
        u"GradientProgressBar"_s,
        u"ModalBusyLock"_s,
        u"NeumorphicContainer"_s,
        u"NewRibbon"_s,
        u"NotificationTab"_s,
        u"OrbitPattern"_s,
        u"TenantLogo"_s,
        u"TenantLogoLoader"_s,
        u"WideAppBar"_s,
    };
    return entries;
}

// The usage samples use the kit as its headers declare it, so a copied
// sample compiles: its entry's class is constructed and called with the
// argument structs and the fields that class has.
TEST(CatalogLint, everySampleCallsItsEntrysClassAsItsHeaderDeclaresIt)
{
    const QDir sourceRoot(test::sourceDir() + u"/src/app"_s);
    for (const CatalogSection& section : catalogSections()) {
        for (const CatalogEntry& entry : section.entries) {
            QFile header(sourceRoot.filePath(entry.path));
            if (notBuiltYet().contains(entry.name) || !header.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QString text = QString::fromUtf8(header.readAll());
            QStringList samples{entry.code};
            for (const CatalogVariant& variant : entry.variants) {
                samples.append(variant.code);
            }
            QStringList slips;
            for (const QString& sample : samples) {
                slips += sampleSlips(sample, identifierOf(entry.name), text);
            }
            const std::string where = QString(section.title + u" / "_s + entry.name).toStdString();
            if (samplesToMend().contains(entry.name)) {
                EXPECT_FALSE(slips.isEmpty()) << where << ": its samples are mended, take it off the list";
            } else {
                EXPECT_TRUE(slips.isEmpty()) << where << ": " << slips.join(u"; "_s).toStdString();
            }
        }
    }
}

// An asset a sample names is one that ships, named as the kit takes it.
TEST(CatalogLint, everyAssetASampleNamesShips)
{
    const QDir root(test::sourceDir());
    static const QRegularExpression asset(u"\"(:?/?[\\w/]*assets/[\\w/.-]+\\.(json|svg|png))\""_s);
    for (const CatalogSection& section : catalogSections()) {
        for (const CatalogEntry& entry : section.entries) {
            QStringList samples{entry.code};
            for (const CatalogVariant& variant : entry.variants) {
                samples.append(variant.code);
            }
            for (const QString& sample : samples) {
                for (auto it = asset.globalMatch(sample); it.hasNext();) {
                    const QString named = it.next().captured(1);
                    EXPECT_TRUE(named.startsWith(u"assets/"_s) && QFile::exists(root.filePath(named)))
                        << entry.name.toStdString() << ": " << named.toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace zarvo::catalog_lint_test
