#pragma once

// The till's order as the screens that fill it see it: the catalogue, the
// customer picker and the scanners read the front tab's order and add to
// it through this interface. The till registers it over its orders holder;
// the catalogue is handed it and never sees the holder itself.

#include "core/helpers/money/halalas.h"
#include "features/till/domain/entities/catalog_entities.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till/domain/entities/pos_order_entity.h"

#include <QMetaObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace zarvo {

class OrderEntry {
public:
    // The front tab's order when it was read.
    struct Order {
        // One line per item id, in display order.
        std::vector<PosCartLineEntity> lines;
        std::optional<qint64> selectedItem;
        std::optional<PosCustomerEntity> customer;
        // The tab stands in its order view, not in its payment or collection.
        bool takingItems = true;
        Halalas subtotal;
        Halalas discountTotal;
        Halalas taxTotal;
        Halalas total;

        // The line of `itemId`; none when the order holds no such line.
        [[nodiscard]] const PosCartLineEntity* line(qint64 itemId) const;
    };

    virtual ~OrderEntry() = default;

    // The front tab's order; none while the till holds no tab.
    [[nodiscard]] virtual std::optional<Order> activeOrder() const = 0;
    // The quantity of `itemId` on the front tab; 0 without a line or a tab.
    [[nodiscard]] virtual qint64 quantityOf(qint64 itemId) const = 0;

    // Each of these is the till's own step on its order: the till refuses
    // what it refuses (a tab in payment, a quantity over the limit) as it
    // does for its own keys.
    virtual void addItem(const PosItemEntity& item, qint64 quantity) = 0;
    virtual void removeItem(qint64 itemId) = 0;
    virtual void setQuantity(qint64 itemId, qint64 quantity, std::optional<QString> note = std::nullopt) = 0;
    virtual void setUnitPrice(qint64 itemId, double price) = 0;
    virtual void selectLine(int position) = 0;
    virtual void selectCustomer(const PosCustomerEntity& customer) = 0;
    virtual void clearCustomer() = 0;

    // Calls `changed` after every change of the till's sales while
    // `receiver` lives; the connection ends the calls sooner.
    virtual QMetaObject::Connection watch(QObject* receiver, std::function<void()> changed) = 0;
};

} // namespace zarvo
