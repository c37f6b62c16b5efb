/*
 * Builds the search palette's commands in English or Arabic and narrows them to what one session
 * may use. forLocale makes the jump commands, pairing each with an action and, where one exists, a
 * check bound to the shared verifiers. forSession starts from that full list, keeps the commands
 * that both the device mode and the session's rights admit, then appends quick actions on personal
 * devices. Nothing navigates while the lists are built: the actions run later and reach the app
 * only through the context handed to them.
 */
#include "features/landing/application/search_command_registry.h"

#include "features/attendance/domain/attendance_routes.h"
#include "features/inventory/domain/inventory_routes.h"
#include "features/landing/application/search_verifiers.h"
#include "features/orders_delivery/domain/delivery_routes.h"
#include "features/orders_management/domain/orders_routes.h"
#include "features/task_management/domain/task_routes.h"
#include "features/till/domain/till_routes.h"

#include <set>

namespace zarvo {

namespace {

// Holds bare pointers, so both texts must be zero-terminated literals; of() copies the chosen one
// into a QString.
struct Texts {
    const char16_t* en;
    const char16_t* ar;
    [[nodiscard]] QString of(bool arabic) const { return QString::fromUtf16(arabic ? ar : en); }
};

// A jump with the text: to the page searched for it (with what the check
// found), or plainly to the page when nothing was typed.
void goWithQuery(AppRoute route, const SearchCommandContext& context, const QString& query, const SearchPayload& payload)
{
    // Only a zero-length text counts as nothing typed. A text of spaces would still travel as a
    // prefill, so trimming has to happen before the action runs.
    if (query.isEmpty()) {
        context.go(resolvePath(route), {});
        return;
    }
    // The payload travels beside the text, so a page already fetched by the orders check can reach
    // the page that opens.
    context.go(resolvePath(route), makeExtra(GlobalSearchPrefill{query, payload}));
}

SearchCommand::Action jumpTo(AppRoute route)
{
    // The route is captured by value because the action outlives this call.
    return [route](const SearchCommandContext& context, const QString& query, const SearchPayload& payload) {
        goWithQuery(route, context, query, payload);
    };
}

using Check = QCoro::Task<SearchVerification> (SearchVerifiers::*)(QString) const;

SearchCommand::Verifier checkOf(const std::shared_ptr<const SearchVerifiers>& verifiers, Check check)
{
    // An empty function here means the command has no check; a closure over a null pointer would
    // look callable and crash when used.
    if (!verifiers) {
        return {};
    }
    // The closure shares ownership of the verifiers, so they live at least as long as a command
    // that holds it. The member pointer picks the check, which lets one wrapper serve orders,
    // customers and inventory.
    return [verifiers, check](QString query) { return ((*verifiers).*check)(std::move(query)); };
}

struct Jump {
    const char* id;
    const char* groupKey;
    Texts groupTitle;
    Texts label;
    Texts hint;
    Texts placeholder;
};

// Fills in the identity and texts only. Action and verifier stay unset, so each caller must assign
// the action before it stores the command.
SearchCommand jump(const Jump& row, bool arabic)
{
    SearchCommand command;
    command.id = QString::fromLatin1(row.id);
    command.groupKey = QString::fromLatin1(row.groupKey);
    command.groupTitle = row.groupTitle.of(arabic);
    command.label = row.label.of(arabic);
    command.hint = row.hint.of(arabic);
    command.placeholder = row.placeholder.of(arabic);
    return command;
}

// A quick action shares one group and one hint with the others and gets neither placeholder nor
// verifier, since it takes no text. Its lambda ignores the query and payload that the common
// action signature carries.
SearchCommand quick(const char* id, Texts label, bool arabic, SearchCommand::Action action)
{
    SearchCommand command;
    command.isQuick = true;
    command.id = QString::fromLatin1(id);
    command.groupKey = QStringLiteral("QUICK_ACTIONS");
    command.groupTitle = Texts{u"Quick Actions", u"إجراءات سريعة"}.of(arabic);
    command.label = label.of(arabic);
    command.hint = Texts{u"Open directly", u"فتح مباشرةً"}.of(arabic);
    command.action = std::move(action);
    return command;
}

// The quick actions the session's rights allow, in the palette's order.
std::vector<SearchCommand> quickActions(bool arabic, const AppSessionSnapshot& snapshot)
{
    std::vector<SearchCommand> actions;
    // Each right is tested on its own, so a missing one drops its action without moving the
    // others: with scan and ticket rights only, the list is qa-scan-order, qa-create-ticket.
    if (snapshot.canAccessOrderDelivery()) {
        actions.push_back(quick("qa-scan-order", {u"Scan Order", u"امسح الطلب"}, arabic,
                                [](const SearchCommandContext& context, const QString&, const SearchPayload&) {
                                    context.push(resolvePath(DeliveryRoutes::ordersDeliveryScan));
                                }));
    }
    if (snapshot.canQuickAddInventoryItem()) {
        actions.push_back(quick("qa-add-item", {u"Add Inventory Item", u"إضافة منتج للمخزون"}, arabic,
                                [](const SearchCommandContext& context, const QString&, const SearchPayload&) {
                                    context.push(resolvePath(InventoryRoutes::inventoryAddProduct));
                                }));
    }
    if (snapshot.canCreateTicketsOnDevice()) {
        actions.push_back(quick("qa-create-ticket", {u"Create Ticket", u"إنشاء تذكرة"}, arabic,
                                [](const SearchCommandContext& context, const QString&, const SearchPayload&) {
                                    context.openCreateTicket();
                                }));
    }
    return actions;
}

// Checks rights by command id. Without a snapshot, orders and tasks are refused, while an id with
// no rule here passes; a new command that needs a right must therefore get its own branch.
bool mayOpen(const QString& id, const AppSessionSnapshot* snapshot)
{
    if (id == QLatin1String("orders")) {
        return snapshot && snapshot->canAccessOrdersManagement();
    }
    if (id == QLatin1String("tasks")) {
        return snapshot && snapshot->canAccessTasks();
    }
    return true;
}

bool isPersonal(DeviceMode mode) { return mode == DeviceMode::personal || mode == DeviceMode::locationPersonal; }

} // namespace

std::vector<SearchCommand> SearchCommandRegistry::forLocale(const QString& languageCode,
                                                            std::shared_ptr<const SearchVerifiers> verifiers)
{
    // The match is exact: "ar" gives Arabic, and any other code, "ar-EG" included, gives English.
    const bool arabic = languageCode == QLatin1String("ar");
    std::vector<SearchCommand> commands;

    SearchCommand orders = jump({"orders", "ORDERS", {u"ORDERS", u"الطلبات"}, {u"Go to order", u"الذهاب إلى الطلب"},
                                 {u"Browse and manage orders", u"تصفح وإدارة الطلبات"},
                                 {u"Enter order ID or customer name", u"أدخل رقم الطلب أو اسم العميل"}},
                                arabic);
    // The pointer is passed by const reference and copied into each closure, so the same verifiers
    // serve all three checked commands.
    orders.verifier = checkOf(verifiers, &SearchVerifiers::orders);
    orders.action = jumpTo(OrdersRoutes::orders);
    commands.push_back(std::move(orders));

    SearchCommand customers = jump({"customers", "CUSTOMERS", {u"CUSTOMERS", u"العملاء"},
                                    {u"Go to customer", u"الذهاب إلى العميل"},
                                    {u"Search customer by phone", u"ابحث عن العميل بالهاتف"},
                                    {u"Enter phone number", u"أدخل رقم الهاتف"}},
                                   arabic);
    customers.verifier = checkOf(verifiers, &SearchVerifiers::customers);
    customers.action = jumpTo(TillRoutes::customersPage);
    commands.push_back(std::move(customers));

    SearchCommand inventory = jump({"inventory", "INVENTORY", {u"INVENTORY", u"المخزون"},
                                    {u"Go to inventory item", u"الذهاب إلى صنف المخزون"},
                                    {u"Browse items and stock", u"تصفح الأصناف والمخزون"},
                                    {u"Enter item name or SKU", u"أدخل اسم الصنف أو الرمز التخزيني"}},
                                   arabic);
    inventory.verifier = checkOf(verifiers, &SearchVerifiers::inventory);
    inventory.action = jumpTo(InventoryRoutes::inventory);
    commands.push_back(std::move(inventory));

    SearchCommand tasks = jump({"tasks", "TASKS", {u"TASKS", u"المهام"}, {u"Go to task", u"الذهاب إلى المهمة"},
                                {u"Manage tasks and assignments", u"إدارة المهام والتكليفات"},
                                {u"Enter task name", u"أدخل اسم المهمة"}},
                               arabic);
    // Tasks gets no verifier, so its typed text reaches the page without a check that it finds
    // anything.
    tasks.action = jumpTo(TasksRoutes::tasksLanding);
    commands.push_back(std::move(tasks));

    SearchCommand attendance = jump({"attendance", "ATTENDANCE", {u"ATTENDANCE", u"الحضور"},
                                     {u"Go to attendance", u"الذهاب إلى الحضور"},
                                     {u"Track employee attendance", u"تتبع حضور الموظفين"},
                                     {u"Enter employee name", u"أدخل اسم الموظف"}},
                                    arabic);
    // The attendance page takes no search text.
    attendance.action = [](const SearchCommandContext& context, const QString&, const SearchPayload&) {
        // The text and payload are dropped, and the extra is empty even when something was typed.
        context.go(resolvePath(AttendanceRoutes::attendance), {});
    };
    commands.push_back(std::move(attendance));
    return commands;
}

std::vector<SearchCommand> SearchCommandRegistry::forSession(const QString& languageCode,
                                                             const AppSessionSnapshot* snapshot,
                                                             std::shared_ptr<const SearchVerifiers> verifiers)
{
    // The commands a device mode searches at all; what mayOpen allows
    // besides does not add to them.
    std::set<QString> searched;
    // With no snapshot, or in a mode other than these, the set stays empty and no jump command
    // survives the filter below.
    if (snapshot && snapshot->deviceMode == DeviceMode::store) {
        searched = {QStringLiteral("orders")};
    } else if (snapshot && isPersonal(snapshot->deviceMode)) {
        searched = {QStringLiteral("tasks")};
    }
    std::vector<SearchCommand> kept;
    // The returned list is a temporary that lives until the loop ends, so its commands can be
    // moved out rather than copied.
    for (SearchCommand& command : forLocale(languageCode, std::move(verifiers))) {
        // Both tests must hold. On a store terminal only "orders" is in the set, so customers
        // passes mayOpen yet is still left out; without the orders right the result is empty.
        if (searched.contains(command.id) && mayOpen(command.id, snapshot)) {
            kept.push_back(std::move(command));
        }
    }
    // Quick actions come after the jumps and do not depend on them: a personal session without the
    // tasks right can still get qa-scan-order.
    if (snapshot && isPersonal(snapshot->deviceMode)) {
        for (SearchCommand& action : quickActions(languageCode == QLatin1String("ar"), *snapshot)) {
            kept.push_back(std::move(action));
        }
    }
    return kept;
}

} // namespace zarvo
