/*
 * Lets order-entry code work on the active sale tab without handling the orders bloc itself. Reads
 * come straight from the bloc's current state, changes go in as events, and their outcome is seen
 * by reading again after the notification that watch subscribes to.
 */
#include "features/till/application/pos_order_entry.h"

#include "features/till/application/pos_orders_bloc.h"

namespace zarvo {

namespace sale = PosOrdersEvents;

PosOrderEntry::PosOrderEntry(std::shared_ptr<PosOrdersBloc> orders) : m_orders(std::move(orders)) {}

// Builds its answer from the current state on each call, so a caller has to ask again after a
// change. Empty when there are no tabs, which must be checked before the active tab is read.
std::optional<OrderEntry::Order> PosOrderEntry::activeOrder() const
{
    const PosOrdersState& state = m_orders->state();
    if (!state.hasTabs()) {
        return std::nullopt;
    }
    const SectionState& tab = state.activeTab();
    // Worked out once, so the four amounts below come from the same calculation.
    const SaleTotals totals = tab.totals();
    return Order{.lines = tab.order.items,
                 .selectedItem = tab.order.selectedItem,
                 .customer = tab.order.selectedCustomer,
                 .takingItems = tab.viewMode == PosViewMode::order,
                 .subtotal = totals.subtotal,
                 .discountTotal = totals.discountTotal,
                 .taxTotal = totals.taxTotal,
                 .total = totals.total};
}

qint64 PosOrderEntry::quantityOf(qint64 itemId) const
{
    return m_orders->getItemQty(itemId);
}

void PosOrderEntry::addItem(const PosItemEntity& item, qint64 quantity)
{
    m_orders->add(sale::AddItem{item, quantity});
}

void PosOrderEntry::removeItem(qint64 itemId)
{
    m_orders->add(sale::RemoveItem{itemId});
}

void PosOrderEntry::setQuantity(qint64 itemId, qint64 quantity, std::optional<QString> note)
{
    m_orders->add(sale::UpdateQuantity{itemId, quantity, std::move(note)});
}

void PosOrderEntry::setUnitPrice(qint64 itemId, double price)
{
    m_orders->add(sale::UpdateUnitPrice{itemId, price});
}

void PosOrderEntry::selectLine(int position)
{
    m_orders->add(sale::SelectLine{position});
}

void PosOrderEntry::selectCustomer(const PosCustomerEntity& customer)
{
    m_orders->add(sale::SelectCustomer{customer});
}

void PosOrderEntry::clearCustomer()
{
    m_orders->add(sale::ClearCustomer{});
}

// The receiver is the connection's context object: Qt drops the connection when it is destroyed,
// so the callback cannot run after that. The returned handle allows disconnecting earlier.
QMetaObject::Connection PosOrderEntry::watch(QObject* receiver, std::function<void()> changed)
{
    return QObject::connect(m_orders.get(), &BlocBase::stateChanged, receiver, std::move(changed));
}

} // namespace zarvo
