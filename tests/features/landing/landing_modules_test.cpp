// The home's module table and the widgets that draw it: which modules a
// session of each mode and right sees, in what order and where each goes;
// the entry without an action drawn faded and inert; the skeletons while
// the session's rights load; the empty state.

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/domain/landing_module_def.h"
#include "features/landing/view/compact_module_tile.h"
#include "features/landing/view/landing_empty_state.h"
#include "features/landing/view/landing_module_card.h"
#include "features/landing/view/module_enabled_state.h"
#include "features/landing/view/module_grid_area.h"
#include "features/landing/view/modules_panel.h"
#include "features/landing/view/no_modules_placeholder.h"
#include "features/landing/view/store_landing_view.h"
#include "ui/widgets/app_grid.h"
#include "ui/widgets/kit_fixture.h"
#include "ui/widgets/kit_label.h"

#include <QTest>

namespace zarvo::landing_modules_test {
namespace {

// The three sources a module's gate can draw on, kept apart so that a case can grant one and
// withhold the others.
struct Rights {
    QStringList permissions;
    QStringList solutions;
    // The function type's switches as JSON; none: the tenant has no function type.
    std::optional<QString> features;
};

// Builds a session whose only tenant carries the given rights and is the active one. The function
// type's key is "store" in every mode, so a personal session that gains delivery here gains it
// through the switch and not through the key.
AppSessionSnapshotPtr sessionOf(DeviceMode mode, const Rights& rights)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = mode;
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    tenant.permissions = rights.permissions;
    // Each solution is added with empty settings, so a module that appears because of one depends
    // on the key being present, not on a setting.
    for (const QString& key : rights.solutions) {
        tenant.solutions.push_back(TenantSolution{key, Json::object()});
    }
    if (rights.features) {
        FunctionTypeOption type;
        type.key = QStringLiteral("store");
        type.features = FunctionTypeFeatures::fromMap(Json::parse(rights.features->toStdString()));
        tenant.functionType = type;
    }
    snapshot->tenants.push_back(tenant);
    snapshot->activeTenantIndex = 0;
    return snapshot;
}

// Grants the permissions, solutions and switches that the modules in these tests ask for. With
// this set, a module that stays hidden is held back by something other than a missing right, such
// as the device mode.
const Rights kEverything{{"deliver orders", "view location stock", "scan codes", "view tasks", "view tickets"},
                         {"orders", "pos", "inventory-sync", "task-management", "tickets"},
                         R"({"allow_fulfilling_order":true,"pos_enabled":true,"allow_order_delivery":true})"};

// Records what the module table asks for as plain text, in call order, so one list comparison
// checks the kind of navigation, its target and the sequence.
struct Navigated {
    QStringList calls;
    LandingModuleActions actions()
    {
        // The callbacks hold a pointer to this object. It must stay in place, neither moved nor
        // destroyed, for as long as a table built from them may be tapped.
        return {.go = [this](const QString& to) { calls << QStringLiteral("go ") + to; },
                .push = [this](const QString& to) { calls << QStringLiteral("push ") + to; },
                .pointOfSale = [this] { calls << QStringLiteral("pos"); },
                .loadTasks = [this] { calls << QStringLiteral("load tasks"); }};
    }
};

QStringList titlesOf(const std::vector<LandingModuleDef>& modules)
{
    QStringList titles;
    for (const LandingModuleDef& module : modules) {
        titles << module.title;
    }
    return titles;
}

// The recorder and its table end with this call. That is sound because only titles are returned
// and no action is ever run. A null snapshot is accepted and stands for no session.
QStringList visibleFor(const AppSessionSnapshot* snapshot, bool arabic = false)
{
    Navigated navigated;
    return titlesOf(splitModules(landingModuleTable(arabic, navigated.actions()), snapshot).visible);
}

TEST(LandingModules, EachModeSeesItsModulesInTableOrderAndAttendanceNever)
{
    struct Case {
        const char* name;
        std::optional<DeviceMode> mode; // none: no session yet
        Rights rights;
        QStringList titles;
    };
    // The first four rows share the same rights, so their differences come from the mode alone.
    // The two store rows after "no session" mirror each other: each holds both the pos and the
    // orders solution but only one of the two switches, and sees only the module of that switch.
    // In the personal rows Wallet comes and goes together with Order Delivery.
    const Case cases[] = {
        {"store, every right", DeviceMode::store, kEverything, {"Orders", "Point of Sale", "Tickets"}},
        {"personal, every right", DeviceMode::personal, kEverything,
         {"Order Delivery", "Wallet", "Inventory", "Code Scanner", "Tasks", "Tickets"}},
        {"location-personal, every right", DeviceMode::locationPersonal, kEverything,
         {"Order Delivery", "Wallet", "Inventory", "Code Scanner", "Tasks", "Tickets"}},
        {"unclaimed, every right", DeviceMode::unClaimed, kEverything, {}},
        {"no session", std::nullopt, kEverything, {}},
        {"store, the pos solution without the function type's switch", DeviceMode::store,
         {{}, {"pos", "orders"}, R"({"allow_fulfilling_order":true})"}, {"Orders"}},
        {"store, orders without fulfilling", DeviceMode::store, {{}, {"orders", "pos"}, R"({"pos_enabled":true})"},
         {"Point of Sale"}},
        // Without a function type the permission decides delivery.
        {"personal, no function type, may deliver", DeviceMode::personal, {{"deliver orders"}, {}, std::nullopt},
         {"Order Delivery", "Wallet"}},
        {"personal, no function type, may not deliver", DeviceMode::personal, {{"scan codes"}, {}, std::nullopt},
         {"Code Scanner"}},
        // With one, its switch decides, whatever the permission says.
        {"personal, function type without delivery", DeviceMode::personal,
         {{"deliver orders"}, {}, R"({"allow_order_delivery":false})"}, {}},
        {"personal, tickets by managing them all", DeviceMode::personal, {{"Manage all tickets"}, {"tickets"}, std::nullopt},
         {"Tickets"}},
        {"personal, tasks without their solution", DeviceMode::personal, {{"view tasks"}, {}, std::nullopt}, {}},
        {"personal, stock by real-time tracking", DeviceMode::personal,
         {{"view location stock"}, {"real-time-inventory-tracking"}, std::nullopt}, {"Inventory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The owning pointer is held in a local because visibleFor takes a raw one. In the row
        // without a mode the rights are not used and the pointer is null.
        const AppSessionSnapshotPtr snapshot = c.mode ? sessionOf(*c.mode, c.rights) : nullptr;
        EXPECT_EQ(visibleFor(snapshot.get()), c.titles);
    }
    // The same session in Arabic: the language changes the titles, while the selection and its
    // order stay as in the first row.
    const AppSessionSnapshotPtr store = sessionOf(DeviceMode::store, kEverything);
    EXPECT_EQ(visibleFor(store.get(), true), (QStringList{"الطلبات", "نقطة البيع", "التذاكر"}));
}

TEST(LandingModules, AModuleAsksItsRightOnlyOfASessionOfItsModes)
{
    int asked = 0;
    // The right always answers yes and counts its calls, so a refusal can only come from the mode
    // or the missing session, and the counter shows whether the right was consulted at all.
    const LandingModuleDef module{.title = QStringLiteral("x"),
                                  .deviceModes = {DeviceMode::personal},
                                  .isAllowed = [&asked](const AppSessionSnapshot&) {
                                      ++asked;
                                      return true;
                                  }};
    EXPECT_FALSE(module.isAvailable(nullptr));
    // These sessions hold every right on purpose. The count staying at 0 shows that the mode is
    // tested first. The order matters for the null case above too, as the right takes a reference
    // and cannot be asked without a session.
    for (DeviceMode other : {DeviceMode::store, DeviceMode::unClaimed, DeviceMode::locationPersonal}) {
        EXPECT_FALSE(module.isAvailable(sessionOf(other, kEverything).get()));
    }
    EXPECT_EQ(asked, 0);
    // The session has no rights, yet the module is available: beyond the mode, the module's own
    // function is the only judge.
    EXPECT_TRUE(module.isAvailable(sessionOf(DeviceMode::personal, Rights{}).get()));
    EXPECT_EQ(asked, 1);
}

TEST(LandingModules, EachModuleOpensItsPageAndInventoryNothing)
{
    // Declared before the table, because the table's actions write into it.
    Navigated navigated;
    std::vector<LandingModuleDef> table = landingModuleTable(false, navigated.actions());
    const std::vector<std::pair<QString, QStringList>> expected{
        {"Order Delivery", {"go /landing/orders-delivery"}},
        {"Wallet", {"push /landing/orders-delivery/wallet"}},
        {"Orders", {"go /landing/orders"}},
        {"Attendance", {"go /landing/attendance"}},
        {"Point of Sale", {"pos"}},
        {"Inventory", {}},
        {"Code Scanner", {"go /landing/employee-scanner"}},
        // The task list is asked for its tab before the page opens on it.
        {"Tasks", {"load tasks", "push /landing/tasks-landing"}},
        {"Tickets", {"push /landing/tickets"}},
    };
    // An assertion rather than an expectation, since the loop reads both lists by the same index
    // and would run past the shorter one.
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(table[i].title, expected[i].first);
        // Cleared for each module, so the comparison below sees the calls of this one alone.
        navigated.calls.clear();
        // A module without an action must carry an empty callback, not one that does nothing,
        // because the widgets take the emptiness as the sign to fade it. For Inventory the list of
        // calls therefore stays empty.
        EXPECT_EQ(bool(table[i].onTap), !expected[i].second.isEmpty());
        if (table[i].onTap) {
            table[i].onTap();
        }
        EXPECT_EQ(navigated.calls, expected[i].second);
    }
}

TEST(LandingModules, TheGateTraceNamesTheModeAndBothListsInTableOrder)
{
    Navigated navigated;
    const AppSessionSnapshotPtr store = sessionOf(DeviceMode::store, kEverything);
    const LandingModuleSplit split = splitModules(landingModuleTable(false, navigated.actions()), store.get());
    // The format is mode, visible titles, hidden titles, parted by bars. With nine modules in the
    // table, three are visible and the other six are listed as hidden, Attendance among them.
    EXPECT_EQ(split.trace(store.get()),
              QStringLiteral("store|Orders, Point of Sale, Tickets|Order Delivery, Wallet, Attendance, Inventory, "
                             "Code Scanner, Tasks"));
}

class LandingModuleWidgets : public test::KitTest {};

// Wallet and Tasks share one counter and Inventory has no action. The counter is held by
// reference, so it must outlive every widget built from these modules.
std::vector<LandingModuleDef> modulesWithInventory(int& taps)
{
    const auto tap = [&taps] { ++taps; };
    return {{.title = QStringLiteral("Wallet"), .animationAsset = QStringLiteral("assets/icons/motif/wallet_full.json"), .onTap = tap},
            {.title = QStringLiteral("Inventory"), .animationAsset = QStringLiteral("assets/icons/motif/warehouse.json")},
            {.title = QStringLiteral("Tasks"), .animationAsset = QStringLiteral("assets/icons/motif/to_do_list.json"), .onTap = tap}};
}

TEST_F(LandingModuleWidgets, AModuleWithoutAnActionIsFadedAndIgnoresClicksInCardsAndTiles)
{
    int taps = 0;
    test::KitWindow w(false, false, {1000, 700});
    auto* grid = w.add(new ModuleGridArea({.modules = modulesWithInventory(taps)}));
    // The cards and these tiles come from two separate lists that raise the same counter, so the
    // check below compares the count before and after each click instead of a total.
    auto* rows = w.add(new ModulesPanel({.modules = modulesWithInventory(taps), .title = QStringLiteral("Hub"),
                                         .compactRows = true, .columns = 3}));
    w.show();
    const QList<LandingModuleCard*> cards = grid->cards();
    const QList<CompactModuleTile*> tiles = rows->tiles();
    ASSERT_EQ(cards.size(), 3);
    ASSERT_EQ(tiles.size(), 3);
    for (QWidget* module : QList<QWidget*>{cards[0], cards[1], cards[2], tiles[0], tiles[1], tiles[2]}) {
        const bool inventory = module->accessibleName() == QStringLiteral("Inventory");
        SCOPED_TRACE(module->metaObject()->className() + (" " + module->accessibleName().toStdString()));
        EXPECT_DOUBLE_EQ(moduleOpacity(module), inventory ? 0.4 : 1.0);
        const int before = taps;
        // The click goes to the native window at the module's centre, so Qt finds the widget under
        // that point as it would for a real mouse. Sending it straight to the module would hide a
        // child or an overlay that swallows it.
        QTest::mouseClick(module->window()->windowHandle(), Qt::LeftButton, {},
                          module->mapTo(module->window(), module->rect().center()));
        // Pending events are handled before the count is read, in case the tap is delivered later
        // than the click.
        test::drainEvents();
        EXPECT_EQ(taps - before, inventory ? 0 : 1);
    }
}

TEST_F(LandingModuleWidgets, LoadingShowsSixGridCellsAtAnyWidthAndOneRowOfTiles)
{
    // The two widths would hold different numbers of columns, yet the number of placeholder cells
    // is the same constant for both.
    for (const int width : {500, 1400}) {
        SCOPED_TRACE(width);
        test::KitWindow w(false, false, {width, 800});
        auto* grid = w.add(new ModulesPanel({.loading = true, .title = QStringLiteral("Hub")}));
        w.show();
        EXPECT_EQ(grid->skeletonCount(), ModuleGridArea::kSkeletonCells);
    }
    for (const int columns : {3, 4}) {
        SCOPED_TRACE(columns);
        test::KitWindow w(false, false, {400, 800});
        auto* rows = w.add(new ModulesPanel({.loading = true, .title = QStringLiteral("Hub"), .compactRows = true,
                                             .columns = columns}));
        w.show();
        // Compact rows differ from the grid: one placeholder for each column, so 3 and then 4. The
        // placeholders are not counted as tiles, so the list of tiles stays empty while loading.
        EXPECT_EQ(rows->skeletonCount(), columns);
        EXPECT_TRUE(rows->tiles().isEmpty());
    }
}

TEST_F(LandingModuleWidgets, TheGridHoldsAtMostFourColumnsAndTheRowsSplitTheirWidth)
{
    int taps = 0;
    std::vector<LandingModuleDef> many = modulesWithInventory(taps);
    many.insert(many.end(), many.begin(), many.end());
    test::KitWindow w(false, false, {1600, 900});
    auto* grid = w.add(new ModuleGridArea({.modules = many}));
    w.show();
    ASSERT_NE(grid->grid(), nullptr);
    // By width alone (1500 + 20) ÷ (150 + 20) gives 8 whole columns; the limit brings it down to
    // 4. The narrower width below stays under the limit, so there the division decides.
    EXPECT_EQ(grid->grid()->columnsFor(1500), 4);
    EXPECT_EQ(grid->grid()->columnsFor(480), 2); // (480 + 20) ÷ (150 + 20)
    // Three tiles across 360: (360 − 2 × 12) ÷ 3.
    EXPECT_DOUBLE_EQ(ModulesPanel::tileWidthFor(360, 3), 112);
}

TEST_F(LandingModuleWidgets, NoModulesShowTheEmptyStateInTheLanguageOfTheWindow)
{
    for (const bool arabic : {false, true}) {
        test::KitWindow w(arabic);
        // Built with no modules and without the loading flag, so neither cards nor skeletons apply
        // and the placeholder takes their place.
        auto* grid = w.add(new ModuleGridArea({}));
        w.show();
        ASSERT_NE(grid->placeholder(), nullptr);
        EXPECT_TRUE(grid->cards().isEmpty());
        const LandingEmptyState* state = grid->placeholder()->state();
        EXPECT_EQ(state->titleLabel()->fullText(),
                  arabic ? QStringLiteral("لا توجد وحدات متاحة") : QStringLiteral("No modules available"));
        // Checked before use because the label is reached through a pointer; without the assertion
        // a state that has no message would crash the test instead of failing it.
        ASSERT_NE(state->messageLabel(), nullptr);
        EXPECT_EQ(state->messageLabel()->fullText(),
                  arabic ? QStringLiteral("لا يملك حسابك صلاحية الوصول إلى أي وحدة حتى الآن، يرجى التواصل مع مسؤول النظام.")
                         : QStringLiteral("Your account doesn't have access to any module yet. Please contact your administrator."));
    }
}

// "Welcome to" and the tenant's name, followed by "….": the name's line
// reads in the window's direction whatever script the name is in. It opens
// with the name's isolate, which holds no letter to take a direction from,
// so an Arabic page drew the dots between "مرحبًا بك في" and the name.
TEST_F(LandingModuleWidgets, TheWelcomeLinesNameAndDotsReadInTheWindowsDirection)
{
    for (const bool arabic : {false, true}) {
        // The mixed pairs are the telling ones: an Arabic name in an English window must still
        // read left to right, and an English name in an Arabic window right to left. If direction
        // followed the name, both would fail.
        for (const QString& name : {QStringLiteral("متجر العرض"), QStringLiteral("Demo Store")}) {
            SCOPED_TRACE((arabic ? "ar " : "en ") + name.toStdString());
            test::KitWindow w(arabic);
            auto* view = w.add(new StoreLandingView({.greeting = QStringLiteral("Good Morning"), .tenantName = name},
                                                    w.window.get()));
            w.show();
            // Found by its object name, so renaming the label in the view makes this null and
            // stops the test at the assertion.
            auto* line = view->findChild<KitLabel*>(QStringLiteral("storeTenant"));
            ASSERT_NE(line, nullptr);
            // QLabel takes a plain text's paragraph direction from the text.
            EXPECT_EQ(line->text().isRightToLeft(), arabic);
            // The view reports the name and dots alone, without the invisible direction characters
            // the label's own text carries, so this compares equal in both directions.
            EXPECT_EQ(view->tenantText(), name + QStringLiteral("…."));
        }
    }
}

} // namespace
} // namespace zarvo::landing_modules_test
