// Which layer may include what, as the layer map (src/layers.tsv) says: the
// whole source tree is checked against it, and the rules themselves are
// checked over small trees held in memory, where a planted include must
// fail.

#include "layer_rules.h"
#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

using namespace zarvo::layering;

namespace {

// Gives the text of the layer map from the source folder. A file that cannot be opened gives an
// empty string instead of an error, so a wrong source folder first shows as a map with no folder
// rows. TheMapReadsAndNamesEveryFolderUnderSrc expects folders() not to be empty for that reason.
QString mapText()
{
    QFile file(QDir(zarvo::test::sourceDir()).filePath(QStringLiteral("src/layers.tsv")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The real map, parsed on the first call and then shared by the tests that need it. The rows that
// do not parse go unreported here, because nullptr is passed for the error list; the first test
// parses the text a second time to see them.
const LayerMap& theMap()
{
    static const LayerMap map = LayerMap::parse(mapText(), nullptr);
    return map;
}

// The WidgetHeaderTest handed to check(). It takes the text between the angle brackets and knows
// two spellings: "QtWidgets/QLabel" by its prefix, and plain "QLabel" by looking it up among the
// header names of the installed Qt.
bool isQtWidgetsHeader(const QString& include)
{
    // The folder is listed once and kept, since check() may ask this for a great many includes.
    // Taking the names from the Qt in use means no list of widget classes has to be kept up by
    // hand here.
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
    // Reading and checking the whole tree is the costly step, so the result is kept for the life
    // of the process and the tests on the real tree filter it with ofRule. The DiskTree is a
    // temporary that lives until check() returns.
    static const QList<Breach> breaches = check(theMap(), DiskTree(zarvo::test::sourceDir()), isQtWidgetsHeader);
    return breaches;
}

// Keeps the breaches whose rule id equals the given one, in their order. A single include can
// break several rules at once, so a test about one rule filters first and can then compare the
// whole list.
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

// Checks one rule of the real map against the breaches already found. It fails both when the rule
// has breaches and when the map has no rule of that id.
void expectRuleHolds(const char* id)
{
    // The id "map" marks breaches of the map itself and has no rule row, so it skips the lookup.
    // For other ids the lookup matters: a renamed or deleted rule would have no breaches and the
    // test would pass without checking a thing. A failed ASSERT_NE leaves this helper but not the
    // test that called it.
    if (QLatin1String(id) != QLatin1String("map")) {
        ASSERT_NE(theMap().rule(QString::fromLatin1(id)), nullptr) << "the map has no rule " << id;
    }
    const QList<Breach> found = ofRule(treeBreaches(), QString::fromLatin1(id));
    EXPECT_TRUE(found.isEmpty()) << describe(found).toStdString();
}

// ---- the tree as it stands ----

TEST(Layering, TheMapReadsAndNamesEveryFolderUnderSrc)
{
    // Parsed afresh rather than through theMap(), which drops the errors. The map is then checked
    // in both directions: expectRuleHolds("map") finds folders that have no row, and
    // rowsWithoutFolder finds rows whose folder is gone, so moving a folder means changing its row
    // too.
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
    // Covers every rule id at once, "map" included. The three tests after it look at single rules
    // in the same cached breaches; they add a failure under a telling name, and they also fail if
    // their rule leaves the map.
    EXPECT_TRUE(treeBreaches().isEmpty()) << describe(treeBreaches()).toStdString();
}

// Passes through expectRuleHolds, so dropping or renaming this rule in the map fails here even
// while no file breaks it. The same goes for the two tests below.
TEST(Layering, TheTransportServicesDataAndDomainReachNoWidget) { expectRuleHolds("no-widgets-below-the-screens"); }

TEST(Layering, DomainInterfacesReachNoDataSource) { expectRuleHolds("domain-reaches-no-data-source"); }

TEST(Layering, TheHostSeesOnlyThePlatformInterfaces) { expectRuleHolds("host-sees-platform"); }

// Every allowance names an include that is really there, and every stays
// row a file that is, so that one whose reason is gone leaves the map.
TEST(Layering, EveryAllowanceIsStillUsed)
{
    const DiskTree tree(zarvo::test::sourceDir());
    QStringList stale;
    for (const Allowance& allowance : theMap().allowances()) {
        const QString text = tree.read(allowance.file);
        // An allow row holds either an include or a call, and the ending "()" tells them apart:
        // "Ticker::instance()" is looked up as it stands, while "net/client.h" is looked up with
        // its delimiters.
        const bool call = allowance.include.endsWith(QStringLiteral("()"));
        // An include counts as gone when neither the angled nor the quoted form is in the text.
        // Searching with the delimiters keeps a longer path from matching: an allowance for
        // "net/client.h" is not kept alive by an include of "core/net/client.h".
        if (call ? !text.contains(allowance.include)
                 : !text.contains(u'<' + allowance.include + u'>') && !text.contains(u'"' + allowance.include + u'"')) {
            stale.append(allowance.file + QStringLiteral(" → ") + allowance.include);
        }
    }
    // A stays row speaks of where a file lies and not of what it includes, so it is enough that
    // the file exists. Once the file is moved or deleted, the row is listed as stale.
    for (const Stay& stay : theMap().stays()) {
        if (!tree.isFile(stay.file)) {
            stale.append(stay.file);
        }
    }
    EXPECT_TRUE(stale.isEmpty()) << stale.join(u'\n').toStdString();
}

// ---- the rules over small trees, with the real map ----

// A tree of the real folders with a few files; `planted` goes in as it is.
QList<Breach> breachesOf(QHash<QString, QString> files)
{
    // The folders and layers come from the real map, so these tests depend on the rule ids and
    // folder rows in src/layers.tsv: renaming a rule there means renaming it in the expectations
    // here. The widget test is the real one as well, which makes <QLabel> and <QWidget> count as
    // widget headers.
    return check(theMap(), MemoryTree(std::move(files)), isQtWidgetsHeader);
}

// Shortens each breach to "rule file:line", for example "root
// src/app/features/shop/shop_till.h:0". The detail is left out, so tests can compare whole lists
// without depending on its wording; those that care about the wording look into describe().
QStringList texts(const QList<Breach>& breaches)
{
    QStringList out;
    for (const Breach& breach : breaches) {
        out.append(breach.rule + u' ' + breach.file + u':' + QString::number(breach.line));
    }
    return out;
}

// A clean feature with its four layers and a module, over one core header of
// each core layer and a kit widget.
QHash<QString, QString> cleanShop()
{
    // The keys are paths from the repository, while the quoted includes are written relative to
    // src/app. Other tests copy this tree and replace or add files with insert(), so an entry
    // changed here changes their starting point. The includes run downward: view to holder and
    // kit, holder to domain, data to domain and transport, and the module over data and view.
    return {
        {QStringLiteral("src/app/core/state/bloc.h"), QStringLiteral("#pragma once\n#include <QObject>\n")},
        {QStringLiteral("src/app/core/networking/http_rest_client.h"), QStringLiteral("#pragma once\n#include \"core/state/bloc.h\"\n")},
        {QStringLiteral("src/app/core/components/database/app_database.h"),
         QStringLiteral("#pragma once\n#include \"core/state/bloc.h\"\n")},
        {QStringLiteral("src/app/core/cache/preferences_store.h"),
         QStringLiteral("#pragma once\n#include \"core/components/database/app_database.h\"\n"
                        "#include \"core/networking/http_rest_client.h\"\n")},
        {QStringLiteral("src/app/core/sync/engine/sync_engine.h"),
         QStringLiteral("#pragma once\n#include \"core/cache/preferences_store.h\"\n")},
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

// The baseline for the tests that plant something in this tree. If it fails, the real map and the
// sample tree disagree, and the results of the planted cases say little until that is settled.
TEST(LayerRules, ACleanFeatureBreaksNothing)
{
    const QList<Breach> found = breachesOf(cleanShop());
    EXPECT_TRUE(found.isEmpty()) << describe(found).toStdString();
}

TEST(LayerRules, APlantedIncludeFailsWithItsFileAndLine)
{
    // One planted file and the breach it must cause. `what` serves the failure message alone.
    // `line` is the line of the offending include or call within `text`, counted from 1, and 0
    // when the breach concerns the file as a whole, as with a badly placed file name.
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
        {"the transport in the runtime", "src/app/core/state/bloc.h", "#pragma once\n#include \"core/networking/http_rest_client.h\"\n",
         "runtime-below-the-store-and-wire", 2},
        {"an engine in the runtime", "src/app/core/state/bloc.h", "#include \"core/sync/engine/sync_engine.h\"\n",
         "runtime-below-the-store-and-wire", 1},
        {"a data source in the database", "src/app/core/components/database/app_database.h",
         "#include \"core/cache/preferences_store.h\"\n", "store-and-wire-below-data", 1},
        {"an engine in the transport", "src/app/core/networking/http_rest_client.h",
         "#include \"core/sync/engine/sync_engine.h\"\n", "store-and-wire-below-data", 1},
        {"the transport in the database", "src/app/core/components/database/app_database.h",
         "#include \"core/networking/http_rest_client.h\"\n", "store-and-wire-apart", 1},
        {"the database in the transport", "src/app/core/networking/http_rest_client.h",
         "#include \"core/components/database/app_database.h\"\n", "wire-and-store-apart", 1},
        {"an engine in a data source", "src/app/core/cache/preferences_store.h", "#include \"core/sync/engine/sync_engine.h\"\n",
         "data-below-engines", 1},
        {"the transport in a domain", "src/app/features/shop/domain/cart.h",
         "#pragma once\n#include \"core/networking/http_rest_client.h\"\n", "domain-reaches-no-store-or-wire", 2},
        {"the database in a domain", "src/app/features/shop/domain/cart.h",
         "#include \"core/components/database/app_database.h\"\n", "domain-reaches-no-store-or-wire", 1},
        {"the database in a holder", "src/app/features/shop/application/cart_bloc.h",
         "#pragma once\n#include \"core/components/database/app_database.h\"\n",
         "holders-reach-the-store-through-their-feature", 2},
        {"the database through a core data source in a holder", "src/app/features/shop/application/cart_bloc.h",
         "#include \"core/cache/preferences_store.h\"\n", "holders-reach-the-store-through-their-feature", 1},
        {"the transport through a data source in the kit", "src/app/ui/widgets/app_button.h",
         "#pragma once\n\n#include \"core/cache/preferences_store.h\"\n", "views-and-kit-never-reach-data", 3},
        {"a loose file in a feature's root", "src/app/features/shop/shop_helpers.cpp", "int helper();\n",
         "only-modules-in-a-feature-root", 0},
        {"the picture sources in a view", "src/app/features/shop/view/cart_page.cpp",
         "void f()\n{\n    auto s = pictureSources().itemPictures;\n}\n", "features-are-handed-their-sources", 3},
        {"the printing sources in a holder", "src/app/features/shop/application/cart_bloc.h",
         "inline auto f(ServiceLocator& l) { return zarvo::callbacks::printingSources(l); }\n",
         "features-are-handed-their-sources", 1},
        {"a project singleton in a view", "src/app/features/shop/view/cart_page.cpp",
         "void f()\n{\n    m_tick = OrderFlagTicker::instance().listen([] {});\n}\n", "features-are-handed-their-sources", 3},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one plant cannot cause or hide the breach of the
        // next. insert() replaces the clean file of the same path, or adds a new one, as for the
        // files of the feature "till".
        QHash<QString, QString> files = cleanShop();
        files.insert(QString::fromLatin1(c.file), QString::fromLatin1(c.text));
        const QStringList found = texts(breachesOf(files));
        const QString expected =
            QString::fromLatin1(c.rule) + u' ' + QString::fromLatin1(c.file) + u':' + QString::number(c.line);
        // Looks for the expected breach among those found instead of comparing the whole list,
        // because a plant may rightly break further rules, and files that include the planted
        // header can break rules through it as well.
        EXPECT_TRUE(found.contains(expected)) << c.what << ": " << found.join(u'\n').toStdString();
    }
}

// The ways the rules let through: a holder reaching the database through its
// own feature's data, a singleton's own definition, Qt's instance(), the
// sources called where the process is put together.
TEST(LayerRules, WhatTheRulesLetThroughBreaksNothing)
{
    QHash<QString, QString> files = cleanShop();
    // The data header now includes the database, and the holder's header below includes that data
    // header. The chain from holder to database therefore passes through the holder's own
    // feature's data, which is the way the "via" part of the rule lets through.
    files.insert(QStringLiteral("src/app/features/shop/data/cart_remote.h"),
                 QStringLiteral("#pragma once\n#include \"core/components/database/app_database.h\"\n"));
    files.insert(QStringLiteral("src/app/features/shop/application/cart_bloc.h"),
                 QStringLiteral("#pragma once\n#include \"features/shop/data/cart_remote.h\"\n"
                                "class Ticker { public: static Ticker& instance(); };\n"));
    // The definition contains the text "Ticker::instance()" just as a call does, yet must not
    // count. The holder's header above covers the declaration inside the class.
    files.insert(QStringLiteral("src/app/features/shop/application/cart_bloc.cpp"),
                 QStringLiteral("Ticker& Ticker::instance() { static Ticker t; return t; }\n"));
    // This view leaves out the holder's header on purpose of the setup: that header now includes
    // the data header, so including it would make the view reach data through the chain, which the
    // next test shows to be a breach. The body covers an instance() of a Qt class.
    files.insert(QStringLiteral("src/app/features/shop/view/cart_page.cpp"),
                 QStringLiteral("#include \"ui/widgets/app_button.h\"\n"
                                "void f() { QCoreApplication::instance()->quit(); }\n"));
    files.insert(QStringLiteral("src/app/ui/widgets/picture_source.h"),
                 QStringLiteral("#pragma once\n[[nodiscard]] const PictureSources& pictureSources();\n"));
    // Here pictureSources() is really called, in a folder of the kit, whereas the header above
    // merely declares it. The module below calls it too, next to a project singleton. The same
    // call in a feature's view is a breach, as the planted cases show.
    files.insert(QStringLiteral("src/app/ui/widgets/app_image.cpp"),
                 QStringLiteral("#include \"ui/widgets/picture_source.h\"\nauto s = pictureSources().icons;\n"));
    files.insert(QStringLiteral("src/app/features/shop/shop_module.cpp"),
                 QStringLiteral("void routeShopPages() { auto t = Ticker::instance(); auto p = pictureSources(); }\n"));
    const QList<Breach> found = breachesOf(files);
    EXPECT_TRUE(found.isEmpty()) << describe(found).toStdString();
}

// A view that includes only its holder's header still reaches the data
// header the holder's header includes, and the breach names the chain.
TEST(LayerRules, DataReachedThroughAHoldersHeaderNamesTheChain)
{
    QHash<QString, QString> files = cleanShop();
    files.insert(QStringLiteral("src/app/features/shop/application/cart_bloc.h"),
                 QStringLiteral("#pragma once\n#include \"features/shop/domain/cart.h\"\n#include \"features/shop/data/cart_remote.h\"\n"));
    const QList<Breach> found = ofRule(breachesOf(files), QStringLiteral("views-and-kit-never-reach-data"));
    EXPECT_EQ(texts(found), QStringList{QStringLiteral("views-and-kit-never-reach-data src/app/features/shop/view/cart_page.cpp:1")});
    EXPECT_TRUE(describe(found).contains(QStringLiteral(
        "src/app/features/shop/view/cart_page.cpp:1 → src/app/features/shop/application/cart_bloc.h:3 includes "
        "features/shop/data/cart_remote.h [feature.data]")))
        << describe(found).toStdString();
}

// Another feature's data is no way through for a holder: only its own.
TEST(LayerRules, AHolderReachesTheStoreOnlyThroughItsOwnFeature)
{
    QHash<QString, QString> files = cleanShop();
    // Builds a chain of three steps: the holder of "till" includes the domain header stock.h of
    // "shop", that includes the data header of "shop", and that includes the database. It passes
    // through both a domain and a data layer, but of the wrong feature for the "via" part to
    // apply.
    files.insert(QStringLiteral("src/app/features/shop/domain/stock.h"),
                 QStringLiteral("#pragma once\n#include \"features/shop/data/cart_remote.h\"\n"));
    files.insert(QStringLiteral("src/app/features/shop/data/cart_remote.h"),
                 QStringLiteral("#pragma once\n#include \"core/components/database/app_database.h\"\n"));
    files.insert(QStringLiteral("src/app/features/till/application/sale_bloc.h"),
                 QStringLiteral("#pragma once\n\n#include \"features/shop/domain/stock.h\"\n"));
    const QList<Breach> found = ofRule(breachesOf(files), QStringLiteral("holders-reach-the-store-through-their-feature"));
    EXPECT_EQ(texts(found), QStringList{QStringLiteral("holders-reach-the-store-through-their-feature "
                                                       "src/app/features/till/application/sale_bloc.h:3")});
    EXPECT_TRUE(describe(found).contains(QStringLiteral("src/app/features/shop/data/cart_remote.h:2 includes "
                                                        "core/components/database/app_database.h")))
        << describe(found).toStdString();
}

TEST(LayerRules, AStaysRowLetsExactlyItsFileStand)
{
    const QString map = QStringLiteral("folder\tsrc\tfolders\nfolder\tsrc/app\tfolders\nfolder\tsrc/app/features\tfolders\n"
                                       "folder\tsrc/app/features/*\tfeature.module\n"
                                       "rule\troot\tfiles\tfeature.module\t*_module.*\tmodules only\n"
                                       "stays\tsrc/app/features/shop/shop_till.cpp\tmoved later\n");
    QStringList errors;
    const LayerMap small = LayerMap::parse(map, &errors);
    // Stops the test on a bad row, since the breaches of a half-read map would only mislead.
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // The files are empty because a files rule looks at names alone. shop_module.cpp matches
    // "*_module.*", shop_till.cpp has the stays row, and shop_till.h is reported: the row covers
    // one exact path and not the header beside it. The line is 0, as no line of the file is at
    // fault.
    const MemoryTree tree({{QStringLiteral("src/app/features/shop/shop_module.cpp"), QString()},
                           {QStringLiteral("src/app/features/shop/shop_till.cpp"), QString()},
                           {QStringLiteral("src/app/features/shop/shop_till.h"), QString()}});
    EXPECT_EQ(texts(check(small, tree, isQtWidgetsHeader)), QStringList{QStringLiteral("root src/app/features/shop/shop_till.h:0")});
}

TEST(LayerRules, AnotherFeatureIsReachedThroughItsDomain)
{
    QHash<QString, QString> files = cleanShop();
    // Adds a second feature whose holder includes the domain header of the first. The whole list
    // of breaches must stay empty, so this include has to satisfy the other rules for holders too,
    // not just the one on crossing features.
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
    // The texts are searched as one string because other files can break the same rule here, such
    // as the headers that include cart.h. The two checks below cover the ends of the chain: where
    // it starts in the domain and where the widget header is finally included.
    const QString all = describe(found);
    EXPECT_TRUE(all.contains(QStringLiteral("src/app/features/shop/domain/cart.h:1"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("src/app/core/helpers/paint.h:3 includes QWidget"))) << all.toStdString();
}

TEST(LayerRules, AFolderMissingFromTheMapOrAFileInAFoldersOnlyFolderFails)
{
    QHash<QString, QString> files = cleanShop();
    // Three ways to break the map. The folders "gadgets" and "extras" have no row and are reported
    // by folder, the second one showing that an unknown folder inside a feature is not covered by
    // the rows around it. loose.h lies in a known folder that may hold folders only, so there the
    // file is reported.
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
    // Four mentions that are no calls: in a line comment, in the declaration, in a string and in a
    // block comment. The last two share a line, so removing one must not bring the other back.
    files.insert(QStringLiteral("src/app/core/helpers/service_locator.h"),
                 QStringLiteral("#pragma once\n// sl() is the process's locator\nServiceLocator& sl();\n"
                                "const char* kName = \"sl()\"; /* sl() */\n"));
    EXPECT_TRUE(ofRule(breachesOf(files), QStringLiteral("sl-in-composition")).isEmpty());
    // A real call added to the same tree shows that the rule does fire, and that the empty result
    // above is not due to a rule that finds nothing. The call is written with its namespace,
    // "zarvo::sl()", and still counts. The module's own sl() call from the clean tree stays
    // unreported.
    files.insert(QStringLiteral("src/app/core/networking/session_context.cpp"),
                 QStringLiteral("void f()\n{\n    zarvo::sl().get<int>();\n}\n"));
    EXPECT_EQ(texts(ofRule(breachesOf(files), QStringLiteral("sl-in-composition"))),
              QStringList{QStringLiteral("sl-in-composition src/app/core/networking/session_context.cpp:3")});
}

TEST(LayerRules, AnAllowanceLetsThroughExactlyItsInclude)
{
    // The "only" rule keeps files of layer "ui" to headers of "ui", so including net/client.h from
    // there is a breach. Its quoted path is found under src/app, in layer "core.transport".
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
    // Both files hold the same include, but the allowance names a.cpp, so b.cpp is still reported.
    // An allowance belongs to a file and an include together.
    EXPECT_EQ(texts(check(small, tree, isQtWidgetsHeader)), QStringList{QStringLiteral("kit src/app/ui/b.cpp:1")});
}

TEST(LayerRules, AnAllowanceLetsThroughExactlyItsCall)
{
    // The rule forbids the instance() of any project class outside the layer "shell", and no
    // folder of this map has that layer, so both files fall under it. The allowance names the full
    // call with its class, not the general token.
    const QString map = QStringLiteral("folder\tsrc\tfolders\nfolder\tsrc/app\tfolders\nfolder\tsrc/app/ui\tui\n"
                                       "rule\tone\tcall\t::instance()\tshell\tsingletons in the shell only\n"
                                       "allow\tsrc/app/ui/a.cpp\tTicker::instance()\ttill the ticker is injected\n");
    QStringList errors;
    const LayerMap small = LayerMap::parse(map, &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    const MemoryTree tree({{QStringLiteral("src/app/ui/a.cpp"), QStringLiteral("auto t = Ticker::instance();\nauto c = Clock::instance();\n")},
                           {QStringLiteral("src/app/ui/b.cpp"), QStringLiteral("auto t = Ticker::instance();\n")}});
    EXPECT_EQ(texts(check(small, tree, isQtWidgetsHeader)),
              (QStringList{QStringLiteral("one src/app/ui/a.cpp:2"), QStringLiteral("one src/app/ui/b.cpp:1")}));
}

// ---- coroutines await through guardedBy / guardedQuietly ----

// Files whose coroutines still keep their object by hand, each with its
// number of sites. A file leaves the list once it has none; no file joins it.
const QMap<QString, int>& handKeptStill()
{
    // The list is empty, so a single site in any file fails the test below.
    static const QMap<QString, int> files{};
    return files;
}

TEST(GuardedAwaits, NoCoroutineKeepsItsObjectByHand)
{
    // Groups the sites by file so that each count can be held against the list. QMap sorts by
    // path, which keeps the failure message in a steady order.
    QMap<QString, QList<Breach>> byFile;
    for (const Breach& breach : handKeptCoroutines(DiskTree(zarvo::test::sourceDir()))) {
        byFile[breach.file].append(breach);
    }
    QStringList faults;
    for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) {
        // A file that is not listed has an allowance of 0. With more sites than listed, the
        // message gives them all, as the count cannot tell which one is new. With fewer, the test
        // fails as well: were a file listed with 3 and down to 1, leaving the 3 would let two new
        // sites slip in unseen.
        const int listed = handKeptStill().value(it.key(), 0);
        if (it.value().size() > listed) {
            faults.append(describe(it.value()));
        } else if (it.value().size() < listed) {
            faults.append(it.key() + QStringLiteral(": %1 sites left, the list says %2: lower it")
                                         .arg(it.value().size())
                                         .arg(listed));
        }
    }
    // A listed file with no site left does not appear in byFile, so the loop above passes it by.
    // This second pass finds it and asks for its entry to go.
    for (auto it = handKeptStill().cbegin(); it != handKeptStill().cend(); ++it) {
        if (!byFile.contains(it.key())) {
            faults.append(it.key() + QStringLiteral(": no site left, it leaves the list"));
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(GuardedAwaits, EachHandKeptFormInACoroutineIsReportedAtItsLine)
{
    const QString file = QStringLiteral("src/app/ui/widgets/app_button.cpp");
    // The numbers at the right are the lines of the planted text and not of this file. The
    // expected list below refers to them, so adding or removing a planted line shifts the
    // expectations after it.
    const QString planted = QStringLiteral(
        "QCoro::Task<void> AppButton::load()\n"               // 1
        "{\n"                                                 // 2
        "    QPointer<AppButton> self(this);\n"               // 3
        "    const QPointer<QWidget> alive = this;\n"         // 4
        "    QPointer<AppButton> kept{this};\n"               // 5
        "    if (ready()) {\n"                                // 6
        "        const auto keep = shared_from_this();\n"     // 7
        "    }\n"                                             // 8
        "    const auto weak = weak_from_this();\n"           // 9
        "    co_await m_source->fetch();\n"                   // 10
        "    if (const auto strong = weak.lock()) {\n"        // 11
        "        strong->paint();\n"                          // 12
        "    }\n"                                             // 13
        "    auto again = weak_from_this().lock();\n"         // 14
        "}\n"                                                 // 15
        "void AppButton::later()\n"                           // 16
        "{\n"                                                 // 17
        "    auto go = [this]() -> QCoro::Task<void> {\n"     // 18
        "        QPointer<AppButton> self(this);\n"           // 19
        "        co_return;\n"                                // 20
        "    };\n"                                            // 21
        "}\n"                                                 // 22
        "QCoro::Task<void> AppButton::dispose()\n"            // 23
        "{\n"                                                 // 24
        "    const auto kept = keepAliveUntilDone(weak_from_this().lock());\n" // 25
        "    const auto self = shared_from_this();\n"         // 26
        "    const auto held = keepAliveUntilDone(self);\n"   // 27
        "    co_await m_source->close();\n"                   // 28
        "}\n");
    const QList<Breach> found = handKeptCoroutines(MemoryTree({{file, planted}}));
    QList<int> lines;
    for (const Breach& breach : found) {
        EXPECT_EQ(breach.rule, QStringLiteral("guarded-awaits"));
        EXPECT_EQ(breach.file, file);
        lines.append(breach.line);
    }
    EXPECT_EQ(lines, (QList<int>{3, 4, 5, 7, 11, 14, 19, 25, 26})) << describe(found).toStdString();
    EXPECT_TRUE(describe(found).startsWith(file + QStringLiteral(":3: keeps a QPointer to this"))) << describe(found).toStdString();
}

// A QPointer kept by a callback, a member or a function that never awaits
// checks a callback's context, not an await's, and so does a weak_ptr a
// coroutine hands to a callback that locks it; a coroutine lambda inside a
// plain function makes that function no coroutine; a coroutine that keeps
// itself alive on purpose says so with keepAliveUntilDone.
TEST(GuardedAwaits, AQPointerOutsideACoroutineIsNotReported)
{
    // Each part resembles a reported form but lacks one condition. wire() holds no await of its
    // own, since the co_await belongs to the lambda inside it. In send() the lock() sits in a
    // callback that does not await, though the function around it does. The comment and the string
    // hold the forbidden text without being code, and dispose() has spaces inside the parentheses,
    // which must not spoil the match.
    const QString planted = QStringLiteral(
        "class AppButton : public QWidget {\n"
        "    QPointer<AppButton> m_self{this};\n"
        "    void inlineOne() { QPointer<AppButton> self(this); connect(a, &A::b, [self] { if (self) self->x(); }); }\n"
        "};\n"
        "void AppButton::wire()\n"
        "{\n"
        "    QPointer<AppButton> self(this);\n"
        "    const auto weak = weak_from_this();\n"
        "    m_timer.callOnTimeout([self, weak] { if (auto s = weak.lock()) s->tick(); });\n"
        "    fireAndForget([](int id) -> QCoro::Task<void> { co_await load(id); }(3));\n"
        "    if (self) {\n"
        "        const auto keep = shared_from_this();\n"
        "    }\n"
        "}\n"
        "// QCoro::Task<void> f() { QPointer<X> self(this); co_await g(); }\n"
        "const char* kText = \"QPointer<X> self(this); co_await g();\";\n"
        "QCoro::Task<void> AppButton::send()\n"
        "{\n"
        "    const std::weak_ptr<AppButton> weak = weak_from_this();\n"
        "    co_await guardedBy(weak, m_driver->send([weak] { if (auto button = weak.lock()) button->tick(); }));\n"
        "}\n"
        "QCoro::Task<void> AppButton::dispose()\n"
        "{\n"
        "    const auto kept = keepAliveUntilDone( shared_from_this() );\n"
        "    co_await m_driver->close();\n"
        "}\n");
    const QList<Breach> found =
        handKeptCoroutines(MemoryTree({{QStringLiteral("src/app/ui/widgets/app_button.cpp"), planted}}));
    EXPECT_TRUE(found.isEmpty()) << describe(found).toStdString();
}

// A QPointer or weak_ptr made outside a coroutine and handed to a coroutine
// lambda, as a parameter or a capture, keeps the object by hand as much as
// one made inside: it is reported where the lambda reads it after an await.
// A read before the first await resumes, and what a callback inside takes,
// are no await's check; a plain pointer awaited through guardedQuietly is
// the idiom.
TEST(GuardedAwaits, APointerHandedToACoroutineLambdaIsReportedWhereItIsReadAfterAnAwait)
{
    const QString file = QStringLiteral("src/app/ui/widgets/remote_icon.cpp");
    const QString planted = QStringLiteral(
        "void RemoteIcon::start()\n"                                                        // 1
        "{\n"                                                                               // 2
        "    QPointer<RemoteIcon> self(this);\n"                                            // 3
        "    fireAndForget([](QPointer<RemoteIcon> self, QUrl url) -> QCoro::Task<void> {\n" // 4
        "        const QString file = co_await m_source->pictureFile(url);\n"               // 5
        "        if (!self) {\n"                                                            // 6
        "            co_return;\n"                                                          // 7
        "        }\n"                                                                       // 8
        "    }(self, m_url));\n"                                                            // 9
        "    const QPointer<RemoteIcon> kept = this;\n"                                     // 10
        "    m_save = [kept, id](QString value) -> QCoro::Task<SaveOutcome> {\n"            // 11
        "        if (!kept) {\n"                                                            // 12
        "            co_return std::nullopt;\n"                                             // 13
        "        }\n"                                                                       // 14
        "        const SaveOutcome outcome = co_await kept->save(value);\n"                 // 15
        "        if (kept) { kept->done(); }\n"                                             // 16
        "        co_return outcome;\n"                                                      // 17
        "    };\n"                                                                          // 18
        "    m_next = [weak = weak_from_this()]() -> QCoro::Task<void> {\n"                 // 19
        "        co_await later();\n"                                                       // 20
        "        if (auto strong = weak.lock()) { strong->tick(); }\n"                      // 21
        "    };\n"                                                                          // 22
        "    m_last = [](const std::weak_ptr<Engine>& engine) -> QCoro::Task<void> { co_await later(); engine.lock(); };\n" // 23
        "    m_edit = [kept](QString value) -> QCoro::Task<SaveOutcome> {\n"                // 24
        "        if (!kept) {\n"                                                            // 25
        "            co_return std::nullopt;\n"                                             // 26
        "        }\n"                                                                       // 27
        "        co_return co_await kept->save(value);\n"                                   // 28
        "    };\n"                                                                          // 29
        "    fireAndForget([](QPointer<RemoteIcon> self) -> QCoro::Task<void> {\n"          // 30
        "        co_await later();\n"                                                       // 31
        "        connect(m_a, &A::b, [self] { if (self) self->tick(); });\n"                // 32
        "    }(self));\n"                                                                   // 33
        "    fireAndForget([](RemoteIcon* icon, QUrl url) -> QCoro::Task<void> {\n"         // 34
        "        const auto found = co_await guardedQuietly(icon, m_source->pictureFile(url));\n" // 35
        "        if (found) { icon->show(*found); }\n"                                      // 36
        "    }(this, m_url));\n"                                                            // 37
        "    m_tap = [kept] { if (kept) kept->tick(); };\n"                                 // 38
        "}\n");
    const QList<Breach> found = handKeptCoroutines(MemoryTree({{file, planted}}));
    EXPECT_EQ(texts(found), (QStringList{QStringLiteral("guarded-awaits ") + file + QStringLiteral(":6"),
                                         QStringLiteral("guarded-awaits ") + file + QStringLiteral(":16"),
                                         QStringLiteral("guarded-awaits ") + file + QStringLiteral(":21"),
                                         QStringLiteral("guarded-awaits ") + file + QStringLiteral(":23")}))
        << describe(found).toStdString();
    // The detail differs from the one for a pointer made inside a coroutine, "keeps a QPointer to
    // this". It names the variable that is read, so the message helps even where the pointer was
    // made far from the line reported.
    EXPECT_TRUE(describe(found).startsWith(file + QStringLiteral(":6: reads self, a QPointer or weak_ptr handed to a coroutine lambda")))
        << describe(found).toStdString();
}

TEST(LayerRules, AMapRowThatDoesNotParseIsReported)
{
    QStringList errors;
    // The first row lacks its layer and the third has a kind that does not exist, which makes two
    // errors. The comment between them adds none. The returned map is ignored, as the error list
    // is what is tested.
    LayerMap::parse(QStringLiteral("folder\tsrc\n# a comment\nrule\tx\tsometimes\ta\tb\twhy\n"), &errors);
    EXPECT_EQ(errors.size(), 2) << errors.join(u'\n').toStdString();
}

} // namespace
