// The quick actions sheet: the tiles each session may use, in order, the
// text when there is none, and a tap that closes the sheet before its action
// runs over the page that opened it.

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/view/quick_actions_sheet.h"
#include "support/wait_until.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace zarvo::quick_actions_test {
namespace {

// Builds a session whose single active tenant holds exactly the given permissions and solutions,
// so a case can withhold one right at a time. Each solution carries an empty JSON object, so only
// its key can tell it apart.
AppSessionSnapshot rightsOf(QStringList permissions, const QStringList& solutions)
{
    AppSessionSnapshot snapshot;
    snapshot.deviceMode = DeviceMode::personal;
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    tenant.permissions = std::move(permissions);
    for (const QString& key : solutions) {
        tenant.solutions.push_back(TenantSolution{key, Json::object()});
    }
    snapshot.tenants = {tenant};
    snapshot.activeTenantIndex = 0;
    return snapshot;
}

TEST(QuickActions, EachSessionGetsTheActionsItMayUseInOrder)
{
    const QString scan = QStringLiteral("Scan Order");
    const QString stock = QStringLiteral("Add Inventory Item");
    const QString ticket = QStringLiteral("Create Ticket");
    struct Case {
        const char* name;
        // Empty stands for having no session at all, which reaches the list as a null pointer,
        // unlike a session that allows nothing.
        std::optional<AppSessionSnapshot> snapshot;
        QStringList labels;
    };
    // Read together, the rows show what each tile needs. Scanning takes only "deliver orders".
    // Stock needs the add permission besides the view one, and appears under either of the two
    // inventory solutions. A ticket takes both its permission and the "tickets" solution: either
    // one alone gives no tile.
    const std::vector<Case> cases{
        {"no session", std::nullopt, {}},
        {"nothing allowed", rightsOf({QStringLiteral("view tickets")}, {QStringLiteral("tickets")}), {}},
        {"a driver", rightsOf({QStringLiteral("deliver orders")}, {}), {scan}},
        {"stock seen but not added", rightsOf({QStringLiteral("view location stock")}, {QStringLiteral("inventory-sync")}), {}},
        {"a stock clerk",
         rightsOf({QStringLiteral("view location stock"), QStringLiteral("add location stock")}, {QStringLiteral("inventory-sync")}),
         {stock}},
        {"tickets without the solution", rightsOf({QStringLiteral("create tickets")}, {}), {}},
        {"everything",
         rightsOf({QStringLiteral("create tickets"), QStringLiteral("view location stock"), QStringLiteral("add location stock"),
                   QStringLiteral("deliver orders")},
                  {QStringLiteral("tickets"), QStringLiteral("real-time-inventory-tracking")}),
         {scan, stock, ticket}},
    };
    for (const Case& c : cases) {
        // Declared before the list that is given its address, so it is destroyed after it.
        QWidget opener;
        QuickActionsList list(c.snapshot ? &*c.snapshot : nullptr, {}, &opener);
        EXPECT_EQ(list.labels(), c.labels) << c.name;
        EXPECT_EQ(list.showsNothingText(), c.labels.isEmpty()) << c.name;
    }
}

TEST(QuickActions, ATapClosesTheSheetThenRunsTheActionOverTheOpener)
{
    QWidget window;
    window.resize(1200, 800);
    ModalHost::install(&window, true);
    window.show();
    // This session has no stock rights, so the sheet shows two tiles and the ticket is at index 1.
    // The sheet is given its address, so it is kept as a named local for the whole test.
    const AppSessionSnapshot everything =
        rightsOf({QStringLiteral("create tickets"), QStringLiteral("deliver orders")}, {QStringLiteral("tickets")});
    QStringList calls;
    // Starts as true so that an action that never runs fails the check below instead of passing it
    // by default.
    bool sheetOpenAtAction = true;
    const auto runs = [&](const char* what) {
        // The label is captured by value because it is a parameter of the outer lambda and is gone
        // once that returns; the rest are locals of the test and can be held by reference.
        return [&, what](QWidget* at) {
            calls << QString::fromLatin1(what) + (at == &window ? QStringLiteral(" over the opener") : QStringLiteral(" elsewhere"));
            QuickActionsList* list = window.findChild<QuickActionsList*>();
            // The sheet counts as open only if the list still exists, has a route, and that route
            // is not closing. A closing animation still under way therefore passes as closed.
            sheetOpenAtAction = list && ModalRoute::of(list) && !ModalRoute::of(list)->isClosing();
        };
    };
    QuickActionsSheet::show(&window, &everything, {.scanOrder = runs("scan"), .createTicket = runs("ticket")});
    ASSERT_TRUE(test::waitUntil([&] { return window.findChild<QuickActionsList*>() != nullptr; }));
    QuickActionsList* list = window.findChild<QuickActionsList*>();
    ASSERT_EQ(list->labels(), (QStringList{QStringLiteral("Scan Order"), QStringLiteral("Create Ticket")}));
    list->tap(1);
    // No events are drained after the tap, so the action has to run within the tap itself.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("ticket over the opener")}));
    EXPECT_FALSE(sheetOpenAtAction) << "the sheet closes before the action runs";
    ModalHost::of(&window)->dismissAll();
}

} // namespace
} // namespace zarvo::quick_actions_test
