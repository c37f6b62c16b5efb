/*
 * Declares the till's live reads of stored orders and customers, each a Watch that already carries
 * domain entities, for the repository to wrap as feeds.
 */
#pragma once

#include "core/components/database/typed/watched_query.h"
#include "features/till/domain/entities/pos_order_entity.h"
#include "features/till/domain/entities/tender_entity.h"

#include <optional>
#include <vector>

namespace zarvo {

class AppDatabase;

// The stored orders, their lines and tenders, and the local customers, as
// till values.
class PosOrderLocalDataSource {
public:
    explicit PosOrderLocalDataSource(AppDatabase& database) : m_database(database) {}

    [[nodiscard]] Watch<std::vector<PosOrderEntity>> watchAllOrders();
    [[nodiscard]] Watch<std::optional<PosOrderEntity>> watchOrderById(qint64 id);
    [[nodiscard]] Watch<std::vector<PosOrderDetailsEntity>> watchOrderItems(qint64 orderId);
    [[nodiscard]] Watch<std::vector<TenderEntity>> watchOrderTenders(qint64 orderId);
    [[nodiscard]] Watch<std::vector<PosCustomerEntity>> watchCustomers();

private:
    // Borrowed, not owned: the database must outlive this object, since each watch call goes
    // through it.
    AppDatabase& m_database;
};

} // namespace zarvo
