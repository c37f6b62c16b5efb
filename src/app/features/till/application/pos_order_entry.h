/*
 * Declares an order adapter that holds a shared PosOrdersBloc, so code written against OrderEntry
 * can read and change the till's order without naming the bloc.
 */
#pragma once

// The till's orders holder as the order the catalogue's screens fill.

#include "features/till/domain/order_entry.h"

#include <memory>

namespace zarvo {

class PosOrdersBloc;

class PosOrderEntry final : public OrderEntry {
public:
    explicit PosOrderEntry(std::shared_ptr<PosOrdersBloc> orders);

    [[nodiscard]] std::optional<Order> activeOrder() const override;
    [[nodiscard]] qint64 quantityOf(qint64 itemId) const override;

    void addItem(const PosItemEntity& item, qint64 quantity) override;
    void removeItem(qint64 itemId) override;
    void setQuantity(qint64 itemId, qint64 quantity, std::optional<QString> note = std::nullopt) override;
    void setUnitPrice(qint64 itemId, double price) override;
    void selectLine(int position) override;
    void selectCustomer(const PosCustomerEntity& customer) override;
    void clearCustomer() override;

    // The returned connection lets a caller disconnect early.
    QMetaObject::Connection watch(QObject* receiver, std::function<void()> changed) override;

private:
    // Shared ownership keeps the bloc alive for as long as this adapter exists.
    std::shared_ptr<PosOrdersBloc> m_orders;
};

} // namespace zarvo
