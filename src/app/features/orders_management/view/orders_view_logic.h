#pragma once

// The decisions of the orders screens that need no widget: which actions an
// order offers and how each reads, where printing goes, how the card list
// groups orders by day, how the kitchen board sorts, pages and places its
// cards, and how long an order has waited. Screens and tests share them.

#include "features/orders_management/application/orders_state.h"
#include "features/orders_management/domain/entities/order_actions.h"
#include "features/orders_management/domain/order_format.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

// ---- operation outcomes ----

// What a finished operation tells staff: its own title and message for a
// confirmed check, a completion and an accepted whole order; "Done" with the
// back-end's message (none when it sent none) for any other.
struct OrderOutcomeCopy {
    BilingualText title;
    BilingualText message;
};
[[nodiscard]] OrderOutcomeCopy orderOutcomeCopy(const std::optional<QString>& action, const BilingualText& backendMessage);
// Whether a success is told on a sheet that leads back to the orders (the
// compact layout only) rather than a flash: never for a completion or an
// accepted whole order, which end with a flash everywhere.
[[nodiscard]] bool opensSuccessSheet(const std::optional<QString>& action, bool compact);

// ---- detail sections ----

// Whether the detail shows the order's pickup QR card: it needs QR data, and
// an order with a document link shows that link's card instead. In the wide
// pane a main order for store pickup has none (the counter hands it over);
// on the compact page a main order shows it only once ready for pickup.
[[nodiscard]] bool showsPickupQr(const OrderEntity& order, bool compactPage);
// A driver map's trimmed "name"; empty when there is none.
[[nodiscard]] QString orderDriverName(const std::optional<Json>& driver);
// The driver's phone: "phone_number" when not empty, else "phone".
[[nodiscard]] QString orderDriverPhone(const Json& driver);

// ---- actions ----

[[nodiscard]] std::vector<OrderAction> orderWorkflowActions(const OrderEntity& order, SubOrderPolicy policy);
[[nodiscard]] bool isSecondaryOrderAction(const OrderEntity& order, OrderAction action,
                                          const std::vector<OrderAction>& actions);
// `checking`: the availability check is open; `header`: not in the compact bottom bar.
[[nodiscard]] QString orderActionLabel(const OrderEntity& order, const QString& key, bool checking, bool header,
                                       bool arabic);
// The glyph's name: "parcelPlus", "checkCircle", "parcel", "parcelTick", "idCard", "parcelReturn",
// "parcelClock", "pencil", "personPlus", "play".
[[nodiscard]] QString orderActionGlyph(const OrderEntity& order, const QString& key, bool checking, bool header);
[[nodiscard]] bool canEditOrderItems(const OrderEntity& order);
[[nodiscard]] bool canCancelOrder(const OrderEntity& order);
[[nodiscard]] bool offersPrint(const OrderEntity& order);
enum class PrintPlacement { none, button, iconGroup };
[[nodiscard]] PrintPlacement printPlacementFor(const OrderEntity& order, bool bottomBar, bool hasWorkflowActions);
// A sub-order ready for a driver and without one: the extra "Assign Driver".
// Whether a sub-order takes a driver now: waiting for one, pending, in
// preparation, ready for pickup or in assignment.
[[nodiscard]] bool subOrderTakesDriver(const OrderEntity& order);
[[nodiscard]] bool offersSubOrderDriver(const OrderEntity& order, const std::vector<OrderAction>& actions);
// False only for an availability check of an order that is not delivered on site:
// the kitchen board opens the order's detail for it instead.
[[nodiscard]] bool runsOutsideDetail(const OrderEntity& order, OrderAction action);
// Loading for this action on this order (a busy flow of another order, or
// another action, does not count).
[[nodiscard]] bool isRunning(const OperationFlow& flow, const QString& key, const OrderEntity& order);
// The one-row form: the lead action first, then the others in order.
[[nodiscard]] std::vector<OrderAction> leadFirst(const OrderEntity& order, const std::vector<OrderAction>& actions);

// ---- the availability check ----

// One line staff confirmed, with the whole units they found for it.
struct ItemAvailability {
    OrderItemEntity item;
    qint64 quantity = 0;
    bool operator==(const ItemAvailability&) const = default;
};
// Whether the detail offers the check for the order: a new (pending or
// placed) order that is not delivered on site (that one splits instead).
[[nodiscard]] bool offersAvailabilityCheck(const OrderEntity& order);
// Whether the detail shows the hint that invites the check.
[[nodiscard]] bool showsAvailabilityHint(const OrderEntity& order, bool checking);
// What the confirmed lines ask of the back-end: "not_available" for none,
// "full_available" when every line is there at its ordered quantity, else
// "partial_available"; the lines by their line id, in the given order.
[[nodiscard]] ConfirmAvailabilityParams availabilityParams(const OrderEntity& order,
                                                           const std::vector<ItemAvailability>& confirmed);

// ---- the card list ----

// A day divider or an order, in list order.
struct OrdersListRow {
    QString divider; // empty for an order row
    OrderRef order;
    [[nodiscard]] QString key() const;
};
// Orders in their order, a divider before the first order of each calendar
// day (local time): "Today", "Yesterday", else the date.
[[nodiscard]] std::vector<OrdersListRow> groupOrdersByDay(const std::vector<OrderRef>& orders, const QDateTime& now,
                                                          bool arabic);
// The same with the label of each order given (a screen keeps them between changes).
[[nodiscard]] std::vector<OrdersListRow> groupOrdersByDay(const std::vector<OrderRef>& orders,
                                                          const std::function<QString(const OrderEntity&)>& labelOf);

// The chips of an order's card, in the card's order. Wide: payment (a main
// order), kind, parent (a sub-order whose parent is known), delivery (a main
// order with a shipping method), "3 Items". Compact: the status, the parent,
// the item count alone (the kind stands in the card's header there).
struct OrderCardChip {
    QString text;
    OrderTone tone = OrderTone::neutral;
    QString glyph;
    bool operator==(const OrderCardChip&) const = default;
};
[[nodiscard]] std::vector<OrderCardChip> orderCardChips(const OrderEntity& order, bool arabic, bool compact);
// The chips under the detail's header, in order: the status (always); the
// payment method (a main order's own, a sub-order's parent's; none when
// blank or unknown); the shipping method (a main order's, when not blank);
// the location (a main order's pickup point, a sub-order's destination) in
// the language, else English, else none.
[[nodiscard]] std::vector<OrderCardChip> orderDetailMetaChips(const OrderEntity& order, bool arabic);

// ---- the kitchen board ----

struct KitchenSections {
    std::vector<OrderRef> all;       // every board order, oldest first
    std::vector<OrderRef> newer;     // pending or placed
    std::vector<OrderRef> preparing; // processing
};
// "processing" first: an order in both lists is shown once, as that list has it.
[[nodiscard]] KitchenSections kitchenSections(const std::vector<OrderRef>& processing,
                                              const std::vector<OrderRef>& pending);

struct KitchenPlacement {
    int column = 0;
    double top = 0;
    bool operator==(const KitchenPlacement&) const = default;
};
constexpr double kKitchenGap = 12;
// Each card into the shortest column (ties to the lowest index).
[[nodiscard]] std::vector<KitchenPlacement> kitchenMasonry(const std::vector<double>& heights, int columns);
[[nodiscard]] double kitchenMasonryHeight(const std::vector<double>& heights, int columns);

struct KitchenGeometry {
    double inner = 0;
    int columns = 1;
    double cardWidth = 0;
};
// For the board's width: 16 inset each side, cards at least 300 wide.
[[nodiscard]] KitchenGeometry kitchenGeometry(double width);

// How long an order has waited, by whole minutes: info under 15, warning
// under 30, danger from 30.
[[nodiscard]] OrderTone kitchenWaitTone(qint64 minutes);
// A wheel over the new-orders row: the vertical part, else the horizontal
// one (negated in right-to-left).
[[nodiscard]] int kitchenRowWheelDelta(QPoint angleDelta, bool rtl);
// "+ 3 more items" / "+ 3 أصناف أخرى"; "More" for less than one.
[[nodiscard]] QString kitchenMoreItemsLabel(int count, bool arabic);

// The paging record of one kitchen tab: a next page that ended without
// moving the list's position stalls the tab until it is loaded again.
struct KitchenPaging {
    std::optional<QString> pagingFrom;
    bool stalled = false;
    bool operator==(const KitchenPaging&) const = default;
};
[[nodiscard]] std::optional<QString> pagePosition(const OrderPage& list);
[[nodiscard]] KitchenPaging kitchenPagingStep(const KitchenPaging& previous, const OrderPage& list);

} // namespace zarvo
