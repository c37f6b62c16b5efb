// The order ticket's content and rules: rows by order kind, the driver row,
// caption and footer by shipping method and on-site path, item details, in
// English and Arabic.

#include "features/printing/domain/order_ticket.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Builds the order by value, so each table row has its own copy. The pickup name is blank on
// purpose, which makes the destination fall back to the responsible location in each ticket built
// from it.
OrderEntity mainOrder(QString shipping, QString status, int subOrders = 0, std::optional<Json> driver = std::nullopt)
{
    OrderEntity order;
    order.id = 77;
    order.status = status;
    order.qrData = QStringLiteral("QR-77");
    MainOrderDetails details;
    details.shippingMethod = shipping;
    details.customer.fullName = QStringLiteral("Sara");
    details.pickupLocation.name = {QStringLiteral(" "), QString()};
    details.responsibleLocation.name = {QStringLiteral("Main branch"), QStringLiteral("الفرع الرئيسي")};
    details.driver = driver;
    for (int i = 0; i < subOrders; ++i) {
        // The sub-orders are default-built, so their number is all they add.
        details.subOrders.items.push_back(std::make_shared<OrderEntity>());
    }
    order.details = details;
    return order;
}

// Keeps the rows in ticket order, so comparing with an expected list checks the order of the rows
// as well as their presence.
std::vector<QString> labels(const ThermalReceiptData& ticket)
{
    std::vector<QString> out;
    for (const auto& [label, value] : ticket.rows) {
        out.push_back(label);
    }
    return out;
}

TEST(OnSitePaths, SubOrdersSplitOtherwiseTheStatusDecides)
{
    struct Case {
        OrderStatus status;
        int subOrders;
        OnSitePath path;
    };
    // One sub-order is enough to split, even while pending. Without any, the two sub-order
    // statuses still mean split, pending is undecided, and the others listed, including an unknown
    // status, mean whole.
    for (const Case& c : {Case{OrderStatus::pending, 2, OnSitePath::split}, Case{OrderStatus::processing, 1, OnSitePath::split},
                          Case{OrderStatus::subPending, 0, OnSitePath::split},
                          Case{OrderStatus::subProcessing, 0, OnSitePath::split},
                          Case{OrderStatus::pending, 0, OnSitePath::undecided},
                          Case{OrderStatus::processing, 0, OnSitePath::whole},
                          Case{OrderStatus::unknown, 0, OnSitePath::whole}}) {
        // The path is worked out from the status text as it arrives from the back-end, so the enum
        // is turned into that text first.
        const QString wire = OrderStatuses::wire(c.status);
        EXPECT_EQ(OnSitePath::of(wire, c.subOrders), c.path) << wire.toStdString() << " " << c.subOrders;
    }
}

TEST(OrderTicket, TheDriverShowsForDeliveriesByOneDriver)
{
    const TicketContext english{.arabic = false, .tenantName = QStringLiteral("Zarvo"), .createdAtText = "Today 9:00 AM"};
    struct Case {
        const char* name;
        OrderEntity order;
        // One flag drives the driver row, the QR caption and the footer, because the three appear
        // and disappear together.
        bool driver;
    };
    // The on-site path matters for on-site deliveries alone: a pending home delivery shows its
    // driver, while a pending on-site one does not. The last row differs from a home delivery in
    // letter case, and that is enough to lose the driver.
    const std::vector<Case> cases = {
        {"on site, undecided", mainOrder("On Site Delivery", "pending"), false},
        {"on site, whole", mainOrder("On Site Delivery", "processing"), true},
        {"on site, split", mainOrder("On Site Delivery", "processing", 1), false},
        {"home delivery", mainOrder("Home Delivery", "pending"), true},
        {"store pickup", mainOrder("Store Pickup", "processing"), false},
        {"not exactly the text", mainOrder("home delivery", "processing"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ThermalReceiptData ticket = buildOrderTicketData(c.order, english);
        EXPECT_EQ(ticketHasDriver(c.order), c.driver);
        // The driver is appended as the third row, so the first two keep their places in both
        // cases.
        const std::vector<QString> expected = c.driver ? std::vector<QString>{"Customer", "Destination", "Driver"}
                                                       : std::vector<QString>{"Customer", "Destination"};
        EXPECT_EQ(labels(ticket), expected);
        EXPECT_EQ(ticket.qrCaption.has_value(), c.driver);
        EXPECT_EQ(ticket.footer.has_value(), c.driver);
        // The QR code prints whenever there is QR data.
        EXPECT_EQ(ticket.qrData, QStringLiteral("QR-77"));
        // A blank pickup name: the responsible location.
        EXPECT_EQ(ticket.rows[1].second, "Main branch");
    }
    const ThermalReceiptData whole = buildOrderTicketData(mainOrder("On Site Delivery", "processing"), english);
    // The driver row is printed even when no driver is known, with a text in place of the name.
    EXPECT_EQ(whole.rows[2].second, "Not assigned");
    EXPECT_EQ(whole.header, QStringLiteral("Zarvo"));
    EXPECT_EQ(whole.title, "#ORD-77");
    // The name is trimmed, and the second argument "x" is not used because the driver has a name.
    const OrderEntity named = mainOrder("Home Delivery", "processing", 0, Json{{"name", "  Khalid  "}});
    EXPECT_EQ(ticketDriverName(named, "x"), "Khalid");
}

// The sub-order has no shipping method of its own, yet it gets the driver row and the driver's
// footer.
TEST(OrderTicket, ASubOrderAlwaysCarriesItsDriverAndItsParent)
{
    OrderEntity sub;
    sub.id = 5;
    sub.type = OrderType::subOrder;
    SubOrderDetails details;
    details.destination.name = {QStringLiteral("Grill"), QStringLiteral("المشاوي")};
    details.parentSummary = ParentOrderSummary{.id = 42, .referenceNumber = QStringLiteral("R-42")};
    // The customer is set on the parent and not on the sub-order, whose ticket still has a
    // customer row.
    auto parent = std::make_shared<OrderEntity>(mainOrder("Home Delivery", "processing"));
    details.parentOrder.items.push_back(parent);
    sub.details = details;
    // The tenant name is left out, which is why the header is expected to be empty further down.
    const ThermalReceiptData ar = buildOrderTicketData(sub, {.arabic = true});
    // In order: main order, customer, destination, driver. The parent's row comes first and moves
    // the others down by one, so the destination is at index 2 here and at 1 on a main order's
    // ticket.
    EXPECT_EQ(labels(ar), (std::vector<QString>{"الطلب الرئيسي", "العميل", "الوجهة", "السائق"}));
    EXPECT_EQ(ar.rows[2].second, "المشاوي");
    EXPECT_EQ(ar.rows[3].second, "لم يتم تعيين سائق");
    // The footer marks the driver's copy, not to be handed to the customer.
    EXPECT_EQ(ar.footer, QStringLiteral("نسخة السائق — لا تسلم للعميل"));
    EXPECT_EQ(ar.itemsTitle, "العناصر");
    EXPECT_TRUE(ar.isRtl);
    EXPECT_EQ(ar.header, std::nullopt);
    // No QR data: no caption.
    EXPECT_EQ(ar.qrCaption, std::nullopt);
}

TEST(OrderTicket, ItemDetailsGroupOptionsByKindAndKeepTheNote)
{
    OrderItemEntity item;
    // The groups arrive as add, remove, size, but the size is printed first and without a prefix.
    // Option 5 has blank names and is dropped, so no stray separator follows "Large".
    item.modifiers = {OrderLineModifier{"add", {{1, {"Cheese", "جبن"}}, {2, {"Olives", "زيتون"}}}},
                      OrderLineModifier{"remove", {{3, {"Onion", "بصل"}}}},
                      OrderLineModifier{"size", {{4, {"Large", "كبير"}}, {5, {" ", " "}}}}};
    item.note = QStringLiteral("  no salt ");
    EXPECT_EQ(ticketItemDetails(item, false),
              (std::vector<QString>{"Large", "Add: Cheese, Olives", "Without: Onion", "Note: no salt"}));
    // Arabic changes the option names, the prefixes and the comma between options; the note stays
    // as it was typed, apart from the trimmed spaces.
    EXPECT_EQ(ticketItemDetails(item, true),
              (std::vector<QString>{"كبير", "إضافة: جبن، زيتون", "بدون: بصل", "ملاحظة: no salt"}));
    OrderItemEntity plain;
    // A note of spaces counts as no note, so an item without options yields no detail lines at
    // all.
    plain.note = QStringLiteral("   ");
    EXPECT_TRUE(ticketItemDetails(plain, false).empty());
}

} // namespace
} // namespace zarvo
