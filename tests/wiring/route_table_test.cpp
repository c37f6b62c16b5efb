// The program's route table, from the list of modules: each declared path
// resolves to its module's factory and guard, two modules declaring one path
// stop the start with a message naming both, and neither core nor the kit
// names a module's page (a planted enum or path is found, by file and line).

#include "registrations.h"
#include "support/test_dirs.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/routing/route_table.h"
#include "features/admin/admin_module.h"
#include "features/attendance/attendance_module.h"
#include "features/authenticate/authenticate_module.h"
#include "features/design_system/design_system_module.h"
#include "features/employee_scanner/employee_scanner_module.h"
#include "features/inventory/inventory_module.h"
#include "features/landing/landing_module.h"
#include "features/location/location_module.h"
#include "features/notifications/notifications_module.h"
#include "features/orders_delivery/orders_delivery_module.h"
#include "features/orders_management/orders_management_module.h"
#include "features/tickets/tickets_module.h"
#include "features/till/till_module.h"
#include "features/till/till_shell_module.h"
#include "features/till_catalog/till_catalog_module.h"
#include "features/task_management/tasks_module.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace zarvo {
namespace {

// ---- the table ----

TEST(RouteTable, EachDeclaredPathResolvesToItsModulesFactoryAndGuard)
{
    // Must stay in scope for the whole test, since the entries looked up below are pointers into
    // this table.
    const std::shared_ptr<const RouteTable> routes = featureRouteTable();
    using T = RouteTransition;
    using Step = OnboardingStep;
    // Rows are filled by position and stop after the last field that differs from the defaults,
    // which describe an ordinary signed-in page: not public, a mode required, no guard, a fade and
    // no onboarding step. A field inserted in the middle would shift the values of the longer
    // rows.
    struct Case {
        const char* path;
        const char* module;
        std::vector<RouteDeclaration> (*declared)(); // none: a module still to come, no page
        bool isPublic = false;
        bool requiresMode = true;
        bool onboarding = false;
        bool tillGuard = false;
        bool sessionGuard = false;
        T transition = T::fade;
        std::optional<Step> step{};
    };
    // For example, the row of /landing/pos-landing ends in false, true, false, true and so sets
    // tillGuard, while the one of /landing/inventory has one value more and sets sessionGuard. The
    // loop goes from these rows to the table, so a new route has its module, factory and
    // transition checked only once it has a row.
    const std::vector<Case> cases{
        {"/splash", "authenticate", authenticateRoutes, false, true, true, false, false, T::plain, Step::start},
        {"/login", "authenticate", authenticateRoutes, true, true, true, false, false, T::fade, Step::signIn},
        {"/reset-password", "authenticate", authenticateRoutes, true, false, true},
        {"/mode-choice", "authenticate", authenticateRoutes, false, false, true, false, false, T::fade, Step::modeChoice},
        {"/setup", "location", locationRoutes, false, false, false, false, false, T::fade, Step::deviceSetup},
        {"/landing", "landing", landingRoutes, false, true, false, false, false, T::instant, Step::home},
        {"/landing/settings", "admin", adminRoutes},
        {"/landing/settings/device-assignment", "admin", adminRoutes},
        {"/landing/orders", "orders_management", ordersRoutes},
        {"/landing/orders-delivery", "orders_delivery", ordersDeliveryRoutes, false, true, false, false, true, T::instant},
        {"/landing/orders-delivery/wallet", "orders_delivery", ordersDeliveryRoutes, false, true, false, false, false,
         T::instant},
        {"/landing/orders-delivery/wallet/wallet-transfer", "orders_delivery", ordersDeliveryRoutes},
        {"/landing/orders-delivery/scan", "orders_delivery", ordersDeliveryRoutes},
        {"/landing/orders-delivery/details", "orders_delivery", ordersDeliveryRoutes},
        {"/landing/orders-delivery/on-site", "orders_delivery", ordersDeliveryRoutes},
        {"/landing/pos-landing", "till", tillRoutes, false, true, false, true},
        {"/landing/pos-landing/pos-order-history", "till", tillRoutes},
        {"/landing/pos-landing/pos-order-details", "till", tillRoutes},
        {"/landing/pos-landing/customers-page", "till_catalog", tillCatalogRoutes},
        {"/landing/pos-landing/pos-camera-scanner", "till_catalog", tillCatalogRoutes},
        {"/landing/inventory", "inventory", inventoryRoutes, false, true, false, false, true},
        {"/landing/inventory/add-product", "inventory", inventoryRoutes},
        {"/landing/inventory/add-product/add-scanner", "inventory", inventoryRoutes},
        {"/landing/inventory/scanner", "inventory", inventoryRoutes},
        {"/landing/attendance", "attendance", attendanceRoutes},
        {"/landing/notifications", "notifications", notificationsRoutes},
        {"/landing/tasks-landing", "tasks", tasksRoutes, false, true, false, false, true},
        {"/landing/tasks-landing/task-details", "tasks", tasksRoutes},
        {"/landing/employee-management", "attendance", attendanceRoutes},
        {"/landing/tickets", "tickets", ticketsRoutes, false, true, false, false, true},
        {"/landing/tickets/detail", "tickets", ticketsRoutes},
        {"/landing/employee-scanner", "employee_scanner", employeeScannerRoutes, false, true, false, false, true},
        {"/landing/layout-showcase", "design_system", designSystemRoutes},
        {"/landing/design-system", "design_system", designSystemRoutes},
        {"/landing/more", "landing", landingRoutes, false, true, false, false, false, T::instant},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        // The query is there to show that a location is matched by its path alone.
        const RouteTable::Entry* entry = routes->findLocation(path + QStringLiteral("?from=test"));
        ASSERT_NE(entry, nullptr) << c.path;
        const RouteDeclaration& declared = entry->declaration;
        EXPECT_EQ(resolvePath(declared.route), path);
        EXPECT_EQ(entry->module, QString::fromLatin1(c.module)) << c.path;
        if (c.declared) {
            // The factory is the one the module declares with that path: a
            // lambda's type is its own, so the types tell them apart.
            std::optional<RouteDeclaration> own;
            // The vector returned lives only as long as this loop, so the matching declaration is
            // copied out and not pointed to.
            for (const RouteDeclaration& d : c.declared()) {
                if (d.route == declared.route) {
                    own = d;
                }
            }
            ASSERT_TRUE(own.has_value()) << c.path << " is not among its module's declarations";
            // Has to come before the comparison of types: an empty std::function reports the type
            // void, so two missing factories would count as equal.
            ASSERT_TRUE(declared.factory) << c.path;
            EXPECT_EQ(declared.factory.target_type(), own->factory.target_type()) << c.path;
        } else {
            EXPECT_FALSE(declared.factory) << c.path << " of a module still to come has a page";
        }
        EXPECT_EQ(declared.guard.isPublic, c.isPublic) << c.path;
        EXPECT_EQ(declared.guard.requiresMode, c.requiresMode) << c.path;
        EXPECT_EQ(declared.guard.onboarding, c.onboarding) << c.path;
        // Compares with the open-session check alone; a route with some other need counts as
        // having no till guard here.
        EXPECT_EQ(declared.guard.needs == TillRouteChecks::openSession, c.tillGuard) << c.path;
        // Shows only whether a session guard is there. What the delivery guard lets through is
        // tested on its own below.
        EXPECT_EQ(bool(declared.guard.sessionAllows), c.sessionGuard) << c.path;
        EXPECT_EQ(declared.transition, c.transition) << c.path;
        EXPECT_EQ(declared.step, c.step) << c.path;
    }
    // Every signed-in page lies below the home and needs a mode.
    const AppRoute home = routes->step(Step::home);
    // This runs over the table itself, so a route below the home is held to the rule even before
    // it has a row above.
    for (const RouteTable::Entry& entry : routes->entries()) {
        if (isWithin(entry.declaration.route, home)) {
            EXPECT_TRUE(entry.declaration.guard.requiresMode && !entry.declaration.guard.isPublic)
                << toString(entry.declaration.route).toStdString();
        }
    }
}

TEST(RouteTable, OnlyASessionThatMayDeliverPassesTheDeliveryGuard)
{
    const std::shared_ptr<const RouteTable> routes = featureRouteTable();
    const RouteTable::Entry* delivery = routes->findLocation(QStringLiteral("/landing/orders-delivery"));
    ASSERT_NE(delivery, nullptr);
    const auto& allows = delivery->declaration.guard.sessionAllows;
    ASSERT_TRUE(allows);
    EXPECT_TRUE(allows(nullptr)) << "without a session the global redirect decides";
    // The snapshot changes one thing at a time, so each answer can be put down to the last change:
    // first a tenant in store mode without permissions, then the permission, then a function type
    // that forbids delivery.
    AppSessionSnapshot snapshot;
    TenantEntity tenant;
    tenant.id = QStringLiteral("acme");
    snapshot.tenants.push_back(tenant);
    snapshot.activeTenantIndex = 0;
    snapshot.deviceMode = DeviceMode::store;
    EXPECT_FALSE(allows(&snapshot));
    // The guard reads the snapshot's own copy of the tenant, so the change is made there and not
    // in the local `tenant`.
    snapshot.tenants[0].permissions << QStringLiteral("deliver orders");
    EXPECT_TRUE(allows(&snapshot));
    FunctionTypeOption driver;
    driver.key = QStringLiteral("driver");
    // The permission is still set at this point. The refusal shows that the permission is needed
    // but not enough once the function type switches delivery off.
    driver.features.allowOrderDelivery = false;
    snapshot.tenants[0].functionType = driver;
    EXPECT_FALSE(allows(&snapshot));
}

TEST(RouteTable, TwoModulesDeclaringOnePathStopTheStartNamingBoth)
{
    // What the start reads: the list, here with a second module that
    // declares the settings pages again.
    std::vector<FeatureModule> modules = featureModules();
    // Appended last, which is why the message names admin first. The copy reuses adminRoutes
    // itself, so the message gives the same route name twice. Both settings pages are declared
    // again, yet the error names a single path.
    modules.push_back({"settings_copy", nullptr, adminRoutes});
    try {
        (void)routeTableOf(modules);
        FAIL() << "the table stood with a path declared twice";
    } catch (const RouteTableError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "modules admin and settings_copy both declare the path /landing/settings/device-assignment (routes "
                  "settingsDeviceAssignment and settingsDeviceAssignment)");
    }
    // The counterpart: the list without the copy makes a table, so the error above came from the
    // added module.
    EXPECT_NO_THROW((void)routeTableOf(featureModules()));
}

// ---- core names no module's page ----

struct Finding {
    QString file;
    // Counted from 1, as editors and compilers do.
    int line = 0;
    QString what;
};

// The string literals and the code outside comments and literals of a C++
// source, each with the line it starts on.
struct Lexed {
    // The line is that of the opening quote, also for a raw string that runs over several lines.
    // Character literals are left out.
    std::vector<std::pair<int, QString>> literals;
    QString code; // comments and literals blanked, lines kept
};

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The check for an empty word comes first because front() needs a character. With no word before
// it, a quote is no digit separator and opens a literal.
bool isNumber(const QString& word) { return !word.isEmpty() && word.front().isDigit(); }

// The letters, digits, quotes and dots right before `i`: the word a quote at `i`
// ends, such as the R of a raw string or the 60 of 60'000.
QString wordBefore(const QString& text, qsizetype i)
{
    // Quotes belong to the word so that a number with several separators stays whole: at the
    // second quote of 1'000'000 the word is 1'000, which still starts with a digit.
    qsizetype start = i;
    while (start > 0 && (isWordChar(text[start - 1]) || text[start - 1] == u'\'' || text[start - 1] == u'.')) {
        --start;
    }
    return text.mid(start, i - start);
}

// Reads the text once, and the order of the branches matters: digit separators, raw strings and
// comments must be recognised before the plain quote, which would otherwise swallow text up to
// some unrelated quote. Each branch that consumes text leaves `i` on the last character it took,
// since the loop then steps past it. Line breaks in comments and raw strings go into `code` as
// well, because pagesNamedIn() counts them to find an enum's line.
Lexed lex(const QString& text)
{
    Lexed out;
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A null character at the end of the text lets the branches test `next` without a bounds
        // check of their own.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        // A digit separator, 60'000, opens no character literal.
        if (c == u'\'' && isWordChar(next) && isNumber(wordBefore(text, i))) {
            out.code += c;
            continue;
        }
        // A raw string, R"tag(...)tag", may hold quotes and lines.
        if (c == u'"' && i > 0 && text[i - 1] == u'R') {
            // An R before the quote is not enough, since an ordinary identifier can end in R as
            // well. The whole word has to be one of the prefixes; if not, the quote falls through
            // to the plain literal below.
            const QString prefix = wordBefore(text, i);
            const qsizetype open = text.indexOf(u'(', i + 1);
            static const QStringList kRawPrefixes = {QStringLiteral("R"), QStringLiteral("u8R"), QStringLiteral("uR"),
                                                     QStringLiteral("UR"), QStringLiteral("LR")};
            if (kRawPrefixes.contains(prefix) && open > i) {
                // The closing mark includes the tag: R"re(...)re" ends at )re" and not at the
                // first quote inside it.
                const QString close = QStringLiteral(")") + text.mid(i + 1, open - i - 1) + QStringLiteral("\"");
                const qsizetype end = text.indexOf(close, open + 1);
                // A raw string that is never closed runs to the end of the text.
                const qsizetype stop = end < 0 ? text.size() : end;
                // Stored before its line breaks are counted, so it carries the line it opens on.
                out.literals.emplace_back(line, text.mid(open + 1, stop - open - 1));
                for (qsizetype at = open + 1; at < stop; ++at) {
                    if (text[at] == u'\n') {
                        ++line;
                        out.code += u'\n';
                    }
                }
                out.code += u' ';
                // Lands on the closing quote, or at the end of the text when there is none, which
                // ends the loop.
                i = end < 0 ? text.size() : end + close.size() - 1;
                continue;
            }
        }
        if (c == u'/' && next == u'/') {
            while (i < text.size() && text[i] != u'\n') {
                ++i;
            }
            // Steps back so that the line break itself goes through the end of the loop, where it
            // is counted and kept.
            --i;
            continue;
        }
        if (c == u'/' && next == u'*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == u'*' && text[i + 1] == u'/'); ++i) {
                if (text[i] == u'\n') {
                    ++line;
                    out.code += u'\n';
                }
            }
            // The loop stopped on the star; this moves to the slash, so that it is not taken for
            // the start of something new.
            ++i;
            continue;
        }
        // Character literals are read here too, because a quote inside one, as in '"', would
        // otherwise open a string.
        if (c == u'"' || c == u'\'') {
            const int at = line;
            QString literal;
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == u'\\' && i + 1 < text.size()) {
                    // Drops the backslash and keeps the character after it unexamined, so an
                    // escaped quote does not end the literal. Escapes are not translated: \n
                    // leaves a plain n.
                    literal += text[++i];
                } else {
                    literal += text[i];
                }
            }
            if (c == u'"') {
                out.literals.emplace_back(at, literal);
            }
            // A space takes the literal's place, so the words on either side of it do not run
            // together.
            out.code += u' ';
            continue;
        }
        if (c == u'\n') {
            ++line;
        }
        out.code += c;
    }
    return out;
}

// The layers below the features, where no module's page is named: core and
// the screen kit.
const QStringList kBelowTheFeatures = {QStringLiteral("src/app/core"), QStringLiteral("src/app/ui")};

// Every place in `folders` (under `base`) where a source names a declared
// route: a string literal that is its full path, or an enum at least half of
// whose members, and two or more, are route names (a closed list of pages; a
// list of product areas that shares a name or two with the pages is none).
// Files are named from `base`.
std::vector<Finding> pagesNamedIn(const QString& base, const QStringList& folders, const RouteTable& routes)
{
    std::map<QString, QString> names; // route name → path
    std::set<QString> paths;
    for (const RouteTable::Entry& entry : routes.entries()) {
        names[QLatin1String(entry.declaration.route.name)] = resolvePath(entry.declaration.route);
        paths.insert(resolvePath(entry.declaration.route));
    }
    // Takes in plain, class and struct enums, with or without a name or an underlying type, and
    // captures the body up to the first closing brace, across lines. A forward declaration has no
    // body and does not match. It runs on the blanked code, so neither an enum in a comment nor a
    // brace in a string can mislead it.
    static const QRegularExpression enumBody(
        QStringLiteral(R"(\benum\s+(?:class\s+|struct\s+)?\w*\s*(?::\s*[\w:]+\s*)?\{([^}]*)\})"));
    std::vector<Finding> found;
    const auto scan = [&](const QString& relative, const QString& text) {
        const Lexed lexed = lex(text);
        for (const auto& [line, literal] : lexed.literals) {
            // The whole literal must equal a path; a longer text that merely contains one is not
            // reported.
            if (paths.count(literal)) {
                found.push_back({relative, line, QStringLiteral("writes the path \"%1\"").arg(literal)});
            }
        }
        for (auto match = enumBody.globalMatch(lexed.code); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            QStringList pages;
            int members = 0;
            for (const QString& member : m.captured(1).split(u',')) {
                // Cuts off a given value, so "landing = 2" is looked up as "landing".
                const QString name = member.section(u'=', 0, 0).trimmed();
                // The empty piece after a trailing comma is not counted, since it would raise the
                // share of names needed.
                members += name.isEmpty() ? 0 : 1;
                if (names.count(name)) {
                    pages << name;
                }
            }
            // Doubling avoids the rounding of a division. Of the planted enums, Page has three
            // names among three members and is reported. Colour reaches half with one name but
            // lacks a second, and Area with its five members would need three.
            if (pages.size() >= 2 && 2 * pages.size() >= members) {
                const int line = int(lexed.code.left(m.capturedStart()).count(u'\n')) + 1;
                found.push_back({relative, line, QStringLiteral("lists the pages %1").arg(pages.join(QStringLiteral(", ")))});
            }
        }
    };
    for (const QString& folder : folders) {
        const QString root = QDir(base).filePath(folder);
        // A folder that was moved or renamed would give no findings and look like a pass, so its
        // absence is a failure.
        EXPECT_TRUE(QDir(root).exists()) << root.toStdString();
        QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            // The same holds for a file that cannot be read: its text would be empty and nothing
            // would be found in it.
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            scan(QDir(base).relativeFilePath(path), QString::fromUtf8(file.readAll()));
        }
    }
    // QDirIterator promises no order, and within a file the literals are collected before the
    // enums. Sorting by file and line gives the planted test a fixed text to compare with.
    std::sort(found.begin(), found.end(),
              [](const Finding& a, const Finding& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
    return found;
}

// One finding a line, each ended by a line break; no findings give an empty text.
QString describe(const std::vector<Finding>& findings)
{
    QString text;
    for (const Finding& f : findings) {
        text += QStringLiteral("%1:%2: %3\n").arg(f.file).arg(f.line).arg(f.what);
    }
    return text;
}

TEST(RouteTable, NeitherCoreNorTheKitNamesAModulesPage)
{
    const std::shared_ptr<const RouteTable> routes = featureRouteTable();
    // Reads the real source tree, so a newly declared path or route name can make this fail on
    // code in core or the kit that has not itself changed.
    const std::vector<Finding> found = pagesNamedIn(test::sourceDir(), kBelowTheFeatures, *routes);
    EXPECT_TRUE(found.empty()) << "a layer below the features names a module's page; declare it in the module and "
                                  "reach it through its guard or onboarding step:\n"
                               << describe(found).toStdString();
}

TEST(RouteTable, APlantedPageListOrPathInCoreOrTheKitIsFoundByFileAndLine)
{
    const std::shared_ptr<const RouteTable> routes = featureRouteTable();
    // Removed together with the test's scope, so it has to outlive the scan below.
    test::TempDir dir;
    // Beside what must be found stand the near misses: a path and an enum in comments, enums with
    // too few route names, a route's name without its path, and a feature's own file, which lies
    // outside the folders scanned. The limits file mixes a digit separator, quotes in a raw string
    // and a raw string over several lines, so a slip in lex() shows as a wrong line or a missing
    // finding.
    const struct {
        const char* file;
        const char* text;
    } planted[] = {
        {"src/app/core/routing/pages.h", "#pragma once\n// enum class Old { landing, settings };\n"
                                         "enum class Page : int {\n    splash,\n    landing = 2,\n    settings,\n};\n"},
        {"src/app/core/routing/go_home.cpp", "#include \"x.h\"\n\nQString home() { return QStringLiteral(\"/landing\"); }\n"
                                             "// \"/landing/settings\" in a comment names nothing\n"
                                             "enum class Colour { red, landing };\n"
                                             "enum class Area { orders, tickets, pos, tasks, inventorySync };\n"},
        {"src/app/core/networking/limits.h", "#pragma once\ninline constexpr int kTimeout{60'000};\n"
                                             "inline const char* kPattern = R\"re([\"']?(\\d+)\")re\";\n"
                                             "inline const char* kSql = R\"(\nSELECT 1\n)\";\n"
                                             "inline const char* kHome = \"/landing/orders\";\n"
                                             "inline const char* kRaw = R\"(/landing/tickets)\";\n"},
        {"src/app/ui/widgets/ticket_link.cpp", "#include \"y.h\"\nconst char* kTickets = \"/landing/tickets\";\n"
                                               "const char* kLabel = \"tickets\"; // a route's name alone is no page\n"},
        {"src/app/features/tickets/view/page.cpp", "const char* kTickets = \"/landing/tickets\";\n"},
    };
    for (const auto& p : planted) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(p.file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed, and its text written out, when `file` goes out of scope at the end
        // of each round, before the scan reads it.
        file.write(p.text);
    }
    // Compared as one text, so a finding too many fails the test just as a missing one or a wrong
    // line does.
    EXPECT_EQ(describe(pagesNamedIn(dir.path(), kBelowTheFeatures, *routes)).toStdString(),
              "src/app/core/networking/limits.h:7: writes the path \"/landing/orders\"\n"
              "src/app/core/networking/limits.h:8: writes the path \"/landing/tickets\"\n"
              "src/app/core/routing/go_home.cpp:3: writes the path \"/landing\"\n"
              "src/app/core/routing/pages.h:3: lists the pages splash, landing, settings\n"
              "src/app/ui/widgets/ticket_link.cpp:2: writes the path \"/landing/tickets\"\n");
}

} // namespace
} // namespace zarvo
