// Which layer may include what, as the layer map (src/layers.tsv) says: the
// whole source tree is checked against it, and the rules themselves are
// checked over small trees held in memory, where a planted include must
// fail.

#include "layer_rules.h"
#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QSet>

#include <gtest/gtest.h>

using namespace zarvo::layering;

namespace {

QString mapText()
{
    QFile file(QDir(zarvo::test::sourceDir()).filePath(QStringLiteral("src/layers.tsv")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const LayerMap& theMap()
{
    static const LayerMap map = LayerMap::parse(mapText(), nullptr);
    return map;
}

bool isQtWidgetsHeader(const QString& include)
{
    static const QSet<QString> names = [] {
        const QDir dir(QDir(QLibraryInfo::path(QLibraryInfo::HeadersPath)).filePath(QStringLiteral("QtWidgets")));
        const QStringList entries = dir.entryList(QDir::Files);
        return QSet<QString>(entries.begin(), entries.end());
    }();
    return include.startsWith(QStringLiteral("QtWidgets/")) || names.contains(include);
}

// The breaches of the whole tree, read once.
const QList<Breach>& treeBreaches()
{
    static const QList<Breach> breaches = check(theMap(), DiskTree(zarvo::test::sourceDir()), isQtWidgetsHeader);
    return breaches;
}

QList<Breach> ofRule(const QList<Breach>& breaches, const QString& id)
{
    QList<Breach> out;
    for (const Breach& breach : breaches) {
        if (breach.rule == id) {
            out.append(breach);
        }
    }
    return out;
}

void expectRuleHolds(const char* id)
{
    if (QLatin1String(id) != QLatin1String("map")) {
        ASSERT_NE(theMap().rule(QString::fromLatin1(id)), nullptr) << "the map has no rule " << id;
    }
    const QList<Breach> found = ofRule(treeBreaches(), QString::fromLatin1(id));
    EXPECT_TRUE(found.isEmpty()) << describe(found).toStdString();
}

// ---- the tree as it stands ----

TEST(Layering, TheMapReadsAndNamesEveryFolderUnderSrc)
{
    QStringList errors;
    LayerMap::parse(mapText(), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_FALSE(theMap().folders().isEmpty());
    expectRuleHolds("map");
    const QStringList gone = rowsWithoutFolder(theMap(), DiskTree(zarvo::test::sourceDir()));
    EXPECT_TRUE(gone.isEmpty()) << "rows for folders that are not there: " << gone.join(u' ').toStdString();
}

TEST(Layering, NoIncludeOrCallBreaksARule)
{
    EXPECT_TRUE(treeBreaches().isEmpty()) << describe(treeBreaches()).toStdString();
}

TEST(Layering, TheTransportServicesDataAndDomainReachNoWidget) { expectRuleHolds("no-widgets-below-the-screens"); }

TEST(Layering, DomainInterfacesReachNoDataSource) { expectRuleHolds("domain-reaches-no-data-source"); }

TEST(Layering, TheHostSeesOnlyThePlatformInterfaces) { expectRuleHolds("host-sees-platform"); }

// Every allowance names an include that is really there, so that one whose
// reason is gone leaves the map.
TEST(Layering, EveryAllowanceIsStillUsed)
{
    const DiskTree tree(zarvo::test::sourceDir());
    QStringList stale;
    for (const Allowance& allowance : theMap().allowances()) {
        const QString text = tree.read(allowance.file);
        if (!text.contains(u'<' + allowance.include + u'>') && !text.contains(u'"' + allowance.include + u'"')) {
            stale.append(allowance.file + QStringLiteral(" → ") + allowance.include);
        }
    }
    EXPECT_TRUE(stale.isEmpty()) << stale.join(u'\n').toStdString();
}

// ---- the rules over small trees, with the real map ----

// A tree of the real folders with a few files; `planted` goes in as it is.
QList<Breach> breachesOf(QHash<QString, QString> files)
{
    return check(theMap(), MemoryTree(std::move(files)), isQtWidgetsHeader);
}

QStringList texts(const QList<Breach>& breaches)
{
    QStringList out;
    for (const Breach& breach : breaches) {
        out.append(breach.rule + u' ' + breach.file + u':' + QString::number(breach.line));
    }
    return out;
}

// A clean feature with its four layers and a module, over a core state
// header and a kit widget.
QHash<QString, QString> cleanShop()
{
    return {
        {QStringLiteral("src/app/core/state/bloc.h"), QStringLiteral("#pragma once\n#include <QObject>\n")},
        {QStringLiteral("src/app/core/networking/http_rest_client.h"), QStringLiteral("#pragma once\n")},
        {QStringLiteral("src/app/ui/widgets/app_button.h"), QStringLiteral("#pragma once\n#include <QWidget>\n")},
        {QStringLiteral("src/app/features/shop/domain/cart.h"), QStringLiteral("#pragma once\n#include \"core/state/bloc.h\"\n")},
        {QStringLiteral("src/app/features/shop/data/cart_remote.h"),
         QStringLiteral("#pragma once\n#include \"core/networking/http_rest_client.h\"\n#include \"features/shop/domain/cart.h\"\n")},
        {QStringLiteral("src/app/features/shop/application/cart_bloc.h"),
         QStringLiteral("#pragma once\n#include \"features/shop/domain/cart.h\"\n")},
        {QStringLiteral("src/app/features/shop/view/cart_page.cpp"),
         QStringLiteral("#include \"features/shop/application/cart_bloc.h\"\n#include \"ui/widgets/app_button.h\"\n")},
        {QStringLiteral("src/app/features/shop/shop_module.cpp"),
         QStringLiteral("#include \"features/shop/data/cart_remote.h\"\n#include \"features/shop/view/cart_page.cpp\"\n"
                        "void routeShopPages() { auto& l = sl(); (void)l; }\n")},
    };
}

TEST(LayerRules, ACleanFeatureBreaksNothing)
{
    const QList<Breach> found = breachesOf(cleanShop());
    EXPECT_TRUE(found.isEmpty()) << describe(found).toStdString();
}

TEST(LayerRules, APlantedIncludeFailsWithItsFileAndLine)
{
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        const char* rule;
        int line;
    };
    const std::vector<Case> cases{
        {"a data header in a view", "src/app/features/shop/view/cart_page.cpp",
         "#include \"ui/widgets/app_button.h\"\n#include \"features/shop/data/cart_remote.h\"\n", "views-never-see-data", 2},
        {"the transport in a view", "src/app/features/shop/view/cart_page.cpp",
         "#include \"core/networking/http_rest_client.h\"\n", "views-never-see-data", 1},
        {"a feature header in core", "src/app/core/state/bloc.h",
         "#pragma once\n\n#include \"features/shop/domain/cart.h\"\n", "core-stays-below", 3},
        {"the kit in core", "src/app/core/state/bloc.h", "#include \"ui/widgets/app_button.h\"\n", "core-stays-below", 1},
        {"the transport in the kit", "src/app/ui/widgets/app_button.h", "#include \"core/networking/http_rest_client.h\"\n",
         "kit-sees-core-runtime", 1},
        {"a feature in the kit", "src/app/ui/widgets/app_button.h", "#include \"features/shop/domain/cart.h\"\n",
         "kit-sees-core-runtime", 1},
        {"another feature's data", "src/app/features/till/data/sale.h", "#include \"features/shop/data/cart_remote.h\"\n",
         "features-meet-through-domain", 1},
        {"another feature's state holder", "src/app/features/till/application/sale_bloc.h",
         "#include \"features/shop/application/cart_bloc.h\"\n", "features-meet-through-domain", 1},
        {"a widget in a state holder", "src/app/features/shop/application/cart_bloc.h", "#include <QLabel>\n",
         "no-widgets-below-the-screens", 1},
        {"sl() in a view", "src/app/features/shop/view/cart_page.cpp", "void f() {\n  auto p = sl().get<int>();\n}\n",
         "sl-in-composition", 2},
    };
    for (const Case& c : cases) {
        QHash<QString, QString> files = cleanShop();
        files.insert(QString::fromLatin1(c.file), QString::fromLatin1(c.text));
        const QStringList found = texts(breachesOf(files));
        const QString expected =
            QString::fromLatin1(c.rule) + u' ' + QString::fromLatin1(c.file) + u':' + QString::number(c.line);
        EXPECT_TRUE(found.contains(expected)) << c.what << ": " << found.join(u'\n').toStdString();
    }
}

TEST(LayerRules, AnotherFeatureIsReachedThroughItsDomain)
{
    QHash<QString, QString> files = cleanShop();
    files.insert(QStringLiteral("src/app/features/till/application/sale_bloc.h"),
                 QStringLiteral("#include \"features/shop/domain/cart.h\"\n"));
    const QList<Breach> found = breachesOf(files);
    EXPECT_TRUE(found.isEmpty()) << describe(found).toStdString();
}

TEST(LayerRules, AWidgetReachedThroughAChainNamesTheChain)
{
    QHash<QString, QString> files = cleanShop();
    files.insert(QStringLiteral("src/app/core/helpers/json.h"), QStringLiteral("#pragma once\n#include \"core/helpers/paint.h\"\n"));
    files.insert(QStringLiteral("src/app/core/helpers/paint.h"), QStringLiteral("#pragma once\n\n#include <QWidget>\n"));
    files.insert(QStringLiteral("src/app/features/shop/domain/cart.h"), QStringLiteral("#include \"core/helpers/json.h\"\n"));
    const QList<Breach> found = ofRule(breachesOf(files), QStringLiteral("no-widgets-below-the-screens"));
    ASSERT_FALSE(found.isEmpty());
    const QString all = describe(found);
    EXPECT_TRUE(all.contains(QStringLiteral("src/app/features/shop/domain/cart.h:1"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("src/app/core/helpers/paint.h:3 includes QWidget"))) << all.toStdString();
}

TEST(LayerRules, AFolderMissingFromTheMapOrAFileInAFoldersOnlyFolderFails)
{
    QHash<QString, QString> files = cleanShop();
    files.insert(QStringLiteral("src/app/core/gadgets/thing.h"), QStringLiteral("#pragma once\n"));
    files.insert(QStringLiteral("src/app/features/shop/extras/more.h"), QStringLiteral("#pragma once\n"));
    files.insert(QStringLiteral("src/app/core/loose.h"), QStringLiteral("#pragma once\n"));
    const QStringList found = texts(ofRule(breachesOf(files), QStringLiteral("map")));
    EXPECT_TRUE(found.contains(QStringLiteral("map src/app/core/gadgets:0"))) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("map src/app/features/shop/extras:0"))) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("map src/app/core/loose.h:0"))) << found.join(u'\n').toStdString();
}

TEST(LayerRules, SlInCommentsStringsAndItsOwnDeclarationDoesNotCount)
{
    QHash<QString, QString> files = cleanShop();
    files.insert(QStringLiteral("src/app/core/helpers/service_locator.h"),
                 QStringLiteral("#pragma once\n// sl() is the process's locator\nServiceLocator& sl();\n"
                                "const char* kName = \"sl()\"; /* sl() */\n"));
    EXPECT_TRUE(ofRule(breachesOf(files), QStringLiteral("sl-in-composition")).isEmpty());
    files.insert(QStringLiteral("src/app/core/networking/session_context.cpp"),
                 QStringLiteral("void f()\n{\n    zarvo::sl().get<int>();\n}\n"));
    EXPECT_EQ(texts(ofRule(breachesOf(files), QStringLiteral("sl-in-composition"))),
              QStringList{QStringLiteral("sl-in-composition src/app/core/networking/session_context.cpp:3")});
}

TEST(LayerRules, AnAllowanceLetsThroughExactlyItsInclude)
{
    const QString map = QStringLiteral("folder\tsrc\tfolders\nfolder\tsrc/app\tfolders\nfolder\tsrc/app/ui\tui\n"
                                       "folder\tsrc/app/net\tcore.transport\n"
                                       "rule\tkit\tonly\tui\tui\tthe kit stays in the kit\n"
                                       "allow\tsrc/app/ui/a.cpp\tnet/client.h\ttill the source is injected\n");
    QStringList errors;
    const LayerMap small = LayerMap::parse(map, &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    const MemoryTree tree({{QStringLiteral("src/app/net/client.h"), QString()},
                           {QStringLiteral("src/app/ui/a.cpp"), QStringLiteral("#include \"net/client.h\"\n")},
                           {QStringLiteral("src/app/ui/b.cpp"), QStringLiteral("#include \"net/client.h\"\n")}});
    EXPECT_EQ(texts(check(small, tree, isQtWidgetsHeader)), QStringList{QStringLiteral("kit src/app/ui/b.cpp:1")});
}

TEST(LayerRules, AMapRowThatDoesNotParseIsReported)
{
    QStringList errors;
    LayerMap::parse(QStringLiteral("folder\tsrc\n# a comment\nrule\tx\tsometimes\ta\tb\twhy\n"), &errors);
    EXPECT_EQ(errors.size(), 2) << errors.join(u'\n').toStdString();
}

} // namespace
