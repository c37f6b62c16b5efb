/*
 * Works out an order's quantities by laying edits over the saved lines, which stay as they were at
 * construction. Saved lines are edited by line id in m_quantities, while new catalogue choices go
 * into m_newLines; setItemQuantity picks between the two, trying a saved line first. The getters
 * combine these with the stock gathered by noteStock to give quantities, caps and an estimated
 * total. Edits pass through notify(), which goes quiet once the last holder has released the
 * draft.
 */
#include "features/orders_management/application/order_items_draft.h"

#include <algorithm>

namespace zarvo {

OrderItemsDraft::OrderItemsDraft(std::vector<OrderItemEntity> lines, QObject* parent)
    : QObject(parent), m_lines(std::move(lines))
{
}

OrderItemsDraft* OrderItemsDraft::retained()
{
    ++m_retainCount;
    return this;
}

void OrderItemsDraft::release()
{
    if (--m_retainCount == 0) {
        // Drops the listeners' connections but does not delete the object; from here notify() also
        // stays silent, so late setter calls reach nobody.
        disconnect(this, &OrderItemsDraft::changed, nullptr, nullptr);
    }
}

void OrderItemsDraft::notify()
{
    if (!isDisposed()) {
        Q_EMIT changed();
    }
}

qint64 OrderItemsDraft::quantityOf(const OrderItemEntity& line) const
{
    if (line.lineId) {
        if (const auto found = m_quantities.find(*line.lineId); found != m_quantities.end()) {
            return found->second;
        }
    }
    return line.quantity;
}

qint64 OrderItemsDraft::savedQuantityOf(const CatalogItemEntity& item) const
{
    qint64 sum = 0;
    for (const OrderItemEntity& line : m_lines) {
        // Lines without a line id are left out, as setLine cannot edit them either.
        if (line.lineId && line.id == item.id) {
            sum += quantityOf(line);
        }
    }
    return sum;
}

qint64 OrderItemsDraft::addedQuantityOf(const CatalogItemEntity& item) const
{
    qint64 sum = 0;
    for (const NewOrderLine& line : m_newLines) {
        if (line.item.id == item.id) {
            sum += line.quantity;
        }
    }
    return sum;
}

qint64 OrderItemsDraft::itemQuantity(const CatalogItemEntity& item, const std::optional<QString>& note,
                                     const PickedIds& picked) const
{
    if (const OrderItemEntity* saved = orderLineForItem(m_lines, item.id, note, picked)) {
        return quantityOf(*saved);
    }
    for (const NewOrderLine& line : m_newLines) {
        if (line.sameChoice(item.id, picked, note)) {
            return line.quantity;
        }
    }
    return 0;
}

qint64 OrderItemsDraft::maxFor(const OrderItemEntity& line) const
{
    const auto stock = m_stock.find(line.id);
    // A line that already holds more than the stock keeps its quantity: 5 ordered with 3 in stock
    // gives a cap of 5, with 8 in stock a cap of 8.
    return stock == m_stock.end() ? kUnknownStockCap : std::max(line.quantity, stock->second);
}

qint64 OrderItemsDraft::maxForItem(const CatalogItemEntity& item, const std::optional<QString>& note,
                                   const PickedIds& picked) const
{
    if (const OrderItemEntity* saved = orderLineForItem(m_lines, item.id, note, picked)) {
        return maxFor(*saved);
    }
    if (!item.quantity) {
        return kUnknownStockCap;
    }
    // New lines of the same item with other picks or another note share its stock: with 10 in
    // stock and 4 on those lines, 6 remain; with 12 on them the result is 0, not -2.
    qint64 others = 0;
    for (const NewOrderLine& line : m_newLines) {
        if (line.item.id == item.id && !line.sameChoice(item.id, picked, note)) {
            others += line.quantity;
        }
    }
    const qint64 left = *item.quantity - others;
    return left < 1 ? 0 : left;
}

bool OrderItemsDraft::missingLineIds() const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [](const OrderItemEntity& line) { return !line.lineId; });
}

std::optional<Halalas> OrderItemsDraft::estimatedTotal(const std::optional<QString>& discount,
                                                       const std::optional<QString>& total) const
{
    if (removesEverything()) {
        return std::nullopt;
    }
    return editedTotalMinor(m_newLines, m_lines, discount, [this](const OrderItemEntity& line) { return quantityOf(line); },
                            total);
}

void OrderItemsDraft::noteStock(const std::vector<CatalogItemEntity>& items)
{
    for (const CatalogItemEntity& item : items) {
        // An item without a quantity leaves any earlier figure in place.
        if (item.quantity) {
            m_stock[item.id] = *item.quantity;
        }
    }
}

void OrderItemsDraft::setItemQuantity(const CatalogItemEntity& item, qint64 quantity, const std::optional<QString>& note,
                                      const PickedIds& picked)
{
    const std::optional<QString> cleanNote = lineNote(note);
    if (m_saving) {
        return;
    }
    if (const OrderItemEntity* saved = orderLineForItem(m_lines, item.id, cleanNote, picked)) {
        // Adding a removed line back restores what was ordered.
        const qint64 next = quantityOf(*saved) == 0 && quantity == 1 ? saved->quantity : quantity;
        // With 4 ordered and the line now at 0, a request for 1 passes 4 to setLine, which then
        // drops the edit altogether.
        setLine(*saved, next);
        return;
    }
    const auto existing = std::find_if(m_newLines.begin(), m_newLines.end(), [&](const NewOrderLine& line) {
        return line.sameChoice(item.id, picked, cleanNote);
    });
    if (quantity > 0) {
        if (existing == m_newLines.end()) {
            PickedIds sorted = picked;
            std::sort(sorted.begin(), sorted.end());
            m_newLines.push_back(NewOrderLine{item, quantity, std::move(sorted), cleanNote});
        } else {
            *existing = existing->withQuantity(quantity);
        }
    } else if (existing != m_newLines.end()) {
        m_newLines.erase(existing);
    }
    notify();
}

void OrderItemsDraft::setLine(const OrderItemEntity& line, qint64 quantity)
{
    if (!line.lineId || m_saving) {
        return;
    }
    // Setting the ordered quantity again removes the entry: with 3 ordered, 5 is stored and 3
    // erases it, so going back by hand leaves no edit behind. A 0 is stored and marks a removal.
    if (quantity == line.quantity) {
        m_quantities.erase(*line.lineId);
    } else {
        m_quantities[*line.lineId] = quantity;
    }
    notify();
}

void OrderItemsDraft::setSaving(bool saving)
{
    if (m_saving == saving) {
        return;
    }
    m_saving = saving;
    notify();
}

void OrderItemsDraft::restore(const Snapshot& snapshot)
{
    m_quantities = snapshot.quantities;
    m_newLines = snapshot.newLines;
    notify();
}

void OrderItemsDraft::discard()
{
    // The noted stock survives, and m_saving is cleared before notify(), so listeners see an
    // editable draft.
    m_quantities.clear();
    m_newLines.clear();
    m_saving = false;
    notify();
}

} // namespace zarvo
