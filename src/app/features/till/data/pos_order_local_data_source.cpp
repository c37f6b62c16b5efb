/*
 * Turns the store's watched queries into watches of till entities. Each method takes a watch of
 * database rows and maps every result through the converters in pos_rows, so listeners never see a
 * row type. The mapping functions capture nothing, so they do not depend on this object once a
 * watch has been handed out.
 */
#include "features/till/data/pos_order_local_data_source.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/helpers/clock.h"
#include "features/till/data/pos_row_mappings.h"

namespace zarvo {

Watch<std::vector<PosOrderEntity>> PosOrderLocalDataSource::watchAllOrders()
{
    return m_database.ordersDao().watchAllOrders().map(
        [](const std::vector<OrderWithCustomer>& rows) {
            // The clock is read inside the mapping, so each new result is converted against the
            // current time and not the time the watch was made. One reading serves the whole list,
            // so all its orders are judged against the same moment.
            const QDateTime now = clock().now();
            std::vector<PosOrderEntity> orders;
            orders.reserve(rows.size());
            for (const OrderWithCustomer& row : rows) {
                orders.push_back(pos_rows::orderToEntity(row, now));
            }
            return orders;
        });
}

Watch<std::optional<PosOrderEntity>> PosOrderLocalDataSource::watchOrderById(qint64 id)
{
    return m_database.ordersDao().watchOrderWithCustomer(id).map(
        [](const std::optional<OrderWithCustomer>& row) -> std::optional<PosOrderEntity> {
            // An order that is not there is passed on as none, so a listener also learns that way
            // when the row is missing.
            if (!row) {
                return std::nullopt;
            }
            return pos_rows::orderToEntity(*row, clock().now());
        });
}

Watch<std::vector<PosOrderDetailsEntity>> PosOrderLocalDataSource::watchOrderItems(qint64 orderId)
{
    return m_database.ordersDao().watchOrderItems(orderId).map(
        [](const std::vector<OrderLine>& lines) {
            std::vector<PosOrderDetailsEntity> out;
            out.reserve(lines.size());
            for (const OrderLine& line : lines) {
                out.push_back(pos_rows::orderLineToEntity(line));
            }
            return out;
        });
}

Watch<std::vector<TenderEntity>> PosOrderLocalDataSource::watchOrderTenders(qint64 orderId)
{
    return m_database.ordersDao().watchOrderTenders(orderId).map(
        [](const std::vector<OrderTender>& rows) {
            std::vector<TenderEntity> out;
            out.reserve(rows.size());
            for (const OrderTender& row : rows) {
                out.push_back(pos_rows::tenderToEntity(row));
            }
            return out;
        });
}

Watch<std::vector<PosCustomerEntity>> PosOrderLocalDataSource::watchCustomers()
{
    // This query is written here rather than taken from a DAO, so the table it depends on has to
    // be named beside it; a join added to the SQL needs its table in that list too. There is no
    // ORDER BY, so listeners must not rely on the order of customers.
    return m_database.watchRows<Customer>(db::Statement(QStringLiteral("SELECT * FROM customers")),
                                          {QStringLiteral("customers")})
        .map([](const std::vector<Customer>& rows) {
            std::vector<PosCustomerEntity> out;
            out.reserve(rows.size());
            for (const Customer& row : rows) {
                out.push_back(pos_rows::customerToEntity(row));
            }
            return out;
        });
}

} // namespace zarvo
