// The till's order as the catalogue's screens read and fill it (OrderEntry
// over the till's orders holder): what it reads is the front tab as the
// holder keeps it, and each step is the till's own event on that tab.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "features/till/application/pos_order_entry.h"
#include "sale_fixture.h"

#include <gtest/gtest.h>

#include <QObject>

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace ev = PosOrdersEvents;

// Each test drives a PosOrderEntry and checks it against an orders holder. The entry wraps the
// holder named through, while bySale is a second holder built the same way that receives plain
// events, so it shows what the till does without the entry. Tests that compare the two must first
// bring both to the same starting state.
class OrderEntryTest : public SaleTest {
protected:
    OrderEntryTest()
    {
        through = holder();
        bySale = holder();
        entry = std::make_shared<PosOrderEntry>(through);
    }
    ~OrderEntryTest() override
    {
        // The entry was built on through, so it is let go before the holders. drainEvents runs
        // last, while the SaleTest base and its database still exist, because a base class is
        // destroyed after this body ends.
        entry.reset();
        through.reset();
        bySale.reset();
        drainEvents();
    }
    std::shared_ptr<PosOrdersBloc> holder()
    {
        AppDatabase* database = &db();
        // The callback keeps a raw pointer to the fixture's database, so no holder may use it
        // after the fixture is gone.
        return makeHolder<PosOrdersBloc>(createOrder, [database](qint64 id) {
            return database->ordersDao().deleteDraftIfUntouched(id);
        });
    }
    // Both holders get the same events.
    void sendBoth(const PosOrdersEvent& event)
    {
        through->add(event);
        bySale->add(event);
    }

    std::shared_ptr<PosOrdersBloc> through;
    std::shared_ptr<PosOrdersBloc> bySale;
    // Held as the OrderEntry interface, so the tests can use only what that interface offers.
    std::shared_ptr<OrderEntry> entry;
};

// Each call builds a new customer with the same values, so one passed to the entry and one passed
// in an event can be compared field by field.
PosCustomerEntity sara()
{
    PosCustomerEntity customer;
    customer.id = 7;
    customer.fullName = QStringLiteral("Sara Ali");
    customer.phoneNumber = QStringLiteral("0501234567");
    return customer;
}

TEST_F(OrderEntryTest, ReadsTheFrontTabAsTheTillHoldsItAndNothingWithoutATab)
{
    // With no tab open, the order is an empty optional and a quantity reads as 0.
    EXPECT_FALSE(entry->activeOrder().has_value());
    EXPECT_EQ(entry->quantityOf(1), 0);

    through->add(ev::CreateNewOrder{});
    through->add(ev::AddItem{catalogItem(1, QStringLiteral("Cola"), 11.5, 15), 3});
    through->add(ev::AddItem{catalogItem(2, QStringLiteral("Dates"), 40, 5), 1});
    // A discount on one line, so that subtotal, discount, VAT and total all
    // differ from one another.
    through->add(ev::ApplyLineDiscount{1, 10});
    // The last line added would be selected anyway, so picking the first shows that the selection
    // is really read from the tab.
    through->add(ev::SelectLine{0});
    through->add(ev::SelectCustomer{sara()});
    ASSERT_TRUE(through->state().hasTabs());
    const SectionState& tab = through->state().activeTab();
    const SaleTotals totals = tab.totals();
    // If the discount were zero or equal to the tax, two swapped fields could still pass the
    // comparisons below.
    ASSERT_NE(totals.discountTotal, Halalas());
    ASSERT_NE(totals.taxTotal, totals.discountTotal);

    const std::optional<OrderEntry::Order> order = entry->activeOrder();
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->lines, tab.order.items);
    EXPECT_EQ(order->selectedItem, tab.order.selectedItem);
    EXPECT_EQ(order->customer, tab.order.selectedCustomer);
    EXPECT_TRUE(order->takingItems);
    EXPECT_EQ(order->subtotal, totals.subtotal);
    EXPECT_EQ(order->discountTotal, totals.discountTotal);
    EXPECT_EQ(order->taxTotal, totals.taxTotal);
    EXPECT_EQ(order->total, totals.total);
    // line() looks up by item id, not position: 2 finds the Dates line with quantity 1, and 3,
    // which was never added, gives null. The assert stops the test before the next line would
    // dereference a null pointer.
    ASSERT_NE(order->line(2), nullptr);
    EXPECT_EQ(order->line(2)->quantity, 1);
    EXPECT_EQ(order->line(3), nullptr);
    EXPECT_EQ(entry->quantityOf(1), 3);
    EXPECT_EQ(entry->quantityOf(3), 0);

    // A tab in its payment takes no items: the scanner refuses codes then.
    through->add(ev::SwitchView{PosViewMode::payment});
    ASSERT_TRUE(entry->activeOrder().has_value());
    EXPECT_FALSE(entry->activeOrder()->takingItems);
}

TEST_F(OrderEntryTest, EachStepIsTheTillsOwnEventOnTheFrontTab)
{
    const PosItemEntity cola = catalogItem(1, QStringLiteral("Cola"), 5, 15);
    const PosItemEntity chips = catalogItem(2, QStringLiteral("Chips"), 3, 15);
    sendBoth(ev::CreateNewOrder{});
    sendBoth(ev::AddItem{cola, 2});
    sendBoth(ev::AddItem{chips, 1});

    struct Step {
        const char* name;
        std::function<void(OrderEntry&)> throughEntry;
        PosOrdersEvent bySale;
    };
    // The steps run in sequence on the same two orders, so each starts from what the previous one
    // left: clearing the customer only changes something because one was selected just before.
    // Quantity and price steps name an item id, while selectLine takes a position starting at 0.
    const std::vector<Step> steps = {
        {"add", [&](OrderEntry& e) { e.addItem(cola, 4); }, ev::AddItem{cola, 4}},
        {"quantity", [](OrderEntry& e) { e.setQuantity(2, 5); }, ev::UpdateQuantity{2, 5}},
        {"quantity with a note", [](OrderEntry& e) { e.setQuantity(1, 3, QStringLiteral("no ice")); },
         ev::UpdateQuantity{1, 3, QStringLiteral("no ice")}},
        {"unit price", [](OrderEntry& e) { e.setUnitPrice(2, 2.75); }, ev::UpdateUnitPrice{2, 2.75}},
        // The last line added is the selected one: the first is picked.
        {"select line", [](OrderEntry& e) { e.selectLine(0); }, ev::SelectLine{0}},
        {"select customer", [](OrderEntry& e) { e.selectCustomer(sara()); }, ev::SelectCustomer{sara()}},
        {"clear customer", [](OrderEntry& e) { e.clearCustomer(); }, ev::ClearCustomer{}},
        {"remove", [](OrderEntry& e) { e.removeItem(1); }, ev::RemoveItem{1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // This must be a copy, because the step then changes the holder's state and the last check
        // needs the old order.
        const OrderState before = through->state().activeTab().order;
        step.throughEntry(*entry);
        bySale->add(step.bySale);
        ASSERT_TRUE(through->state().hasTabs());
        const OrderState& got = through->state().activeTab().order;
        const OrderState& want = bySale->state().activeTab().order;
        EXPECT_EQ(got.items, want.items);
        EXPECT_EQ(got.selectedItem, want.selectedItem);
        EXPECT_EQ(got.selectedCustomer, want.selectedCustomer);
        EXPECT_NE(got, before) << "the step changed nothing, so it shows nothing";
    }
}

TEST_F(OrderEntryTest, AWatchRunsAfterEachChangeUntilItsReceiverGoesOrItIsCut)
{
    int calls = 0;
    // Held by pointer so that the test can destroy the receiver midway, which is what ends the
    // first watch.
    auto receiver = std::make_unique<QObject>();
    entry->watch(receiver.get(), [&calls] { ++calls; });
    int cutCalls = 0;
    QObject other;
    const QMetaObject::Connection cut = entry->watch(&other, [&cutCalls] { ++cutCalls; });

    through->add(ev::CreateNewOrder{});
    entry->addItem(catalogItem(1, QStringLiteral("Cola"), 5, 15), 1);
    // One call comes from the event added straight to the holder and one from addItem on the
    // entry, so a watch reports changes from either route. Registering it makes no call.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(cutCalls, 2);

    QObject::disconnect(cut);
    receiver.reset();
    entry->setQuantity(1, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(cutCalls, 2);
    // The quantity did change to 2, so the unchanged counters mean that the watches ended, not
    // that nothing happened.
    EXPECT_EQ(entry->quantityOf(1), 2);
}

} // namespace
} // namespace zarvo
