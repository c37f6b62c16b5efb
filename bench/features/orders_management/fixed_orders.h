#pragma once

// Orders for the benchmarks: made in memory, answered at once.

#include "features/orders_management/domain/orders_repository.h"

#include <QTimeZone>
#include <algorithm>
#include <stdexcept>

namespace zarvo::bench {

// An order with a few lines, created `updated` seconds after the epoch's start.
inline OrderRef orderOf(qint64 id, const char* status, qint64 updated)
{
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->status = QString::fromLatin1(status);
    order->updatedAt = QDateTime::fromSecsSinceEpoch(updated, QTimeZone::utc());
    order->createdAt = QDateTime::fromSecsSinceEpoch(1767225600 + id * 60, QTimeZone::utc());
    for (int line = 0; line < 1 + int(id % 4); ++line) {
        OrderItemEntity item;
        item.id = line;
        item.quantity = 1 + line;
        item.name = {QStringLiteral("Arabic coffee"), QStringLiteral("قهوة عربية")};
        order->items.push_back(item);
    }
    MainOrderDetails main;
    main.shippingMethod = QStringLiteral("Store Pickup");
    main.customer.fullName = QStringLiteral("Sara Al-Qahtani");
    order->details = main;
    return order;
}

using Update = OrderUpdateResponseEntity;

// Answers every list with the same orders, pending and processing in turn;
// nothing else is asked.
class FixedOrders final : public OrdersRepository {
public:
    explicit FixedOrders(int count)
    {
        for (qint64 id = count; id > 0; --id) {
            m_page.orders.push_back(orderOf(id, id % 2 == 0 ? "pending" : "processing", 100));
        }
        m_page.pagination.ordersTotal = count;
    }
    [[nodiscard]] const std::vector<OrderRef>& orders() const { return m_page.orders; }
    // A copy: the task's return would take the member's contents otherwise.
    QCoro::Task<Result<OrderResponseEntity>> fetchOrders(FetchOrdersParams params) override
    {
        ++m_fetches;
        if (m_pageSize == 0) {
            co_return Result<OrderResponseEntity>(OrderResponseEntity(m_page));
        }
        // A page of the orders from the cursor on, the next cursor while more are left.
        const size_t from = params.ordersCursor ? size_t(params.ordersCursor->toLongLong()) : 0;
        const size_t to = std::min(m_page.orders.size(), from + size_t(m_pageSize));
        OrderResponseEntity page;
        page.orders.assign(m_page.orders.begin() + std::ptrdiff_t(std::min(from, to)), m_page.orders.begin() + std::ptrdiff_t(to));
        page.pagination.ordersTotal = m_page.pagination.ordersTotal;
        if (to < m_page.orders.size()) {
            page.pagination.ordersNext = QString::number(to);
        }
        co_return Result<OrderResponseEntity>(std::move(page));
    }
    // Lists come `size` orders a page, a cursor to the next; unset, all at once.
    void servePages(int size) { m_pageSize = size; }
    // How many lists were asked for.
    [[nodiscard]] int fetches() const { return m_fetches; }
    QCoro::Task<Result<OrderRef>> fetchOrderDetail(qint64, QString) override { co_return unused(); }
    QCoro::Task<Result<Update>> cancelOrder(qint64, std::optional<QString>) override { co_return unused(); }
    QCoro::Task<Result<Update>> updateOrderItems(qint64, std::vector<Json>) override { co_return unused(); }
    QCoro::Task<Result<Update>> setOrderProcessing(qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> assignOrderDriver(qint64, qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> assignSubOrderDriver(AssignDriverParams) override { co_return unused(); }
    QCoro::Task<Result<Update>> returnOrder(qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> setSubOrderReady(qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> setOrderReady(qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> resendOtp(qint64) override { co_return unused(); }
    QCoro::Task<Result<Update>> completeOrder(CompleteOrderParams) override { co_return unused(); }
    QCoro::Task<Result<Update>> createSubOrders(CreateSubOrdersParams) override { co_return unused(); }
    QCoro::Task<Result<Update>> confirmAvailability(ConfirmAvailabilityParams) override { co_return unused(); }
    QCoro::Task<Result<Paginated<DriverEntity>>> fetchDrivers(PageRequest) override { co_return unused(); }
    QCoro::Task<Result<QUrl>> locationItemsUrl() override { co_return unused(); }
    QCoro::Task<Result<QUrl>> collectMoneyUrl() override { co_return unused(); }
    // The catalogue: `firstPage` items on page 1, then `perPage` a page,
    // always with more to come. Unset, the catalogue is not asked.
    void serveCatalog(int firstPage, int perPage)
    {
        m_firstPage = firstPage;
        m_perPage = perPage;
    }
    QCoro::Task<Result<CatalogPage>> fetchCatalog(std::optional<qint64>, int page, std::optional<QString>) override
    {
        if (m_perPage == 0) {
            co_return unused();
        }
        CatalogPage answer;
        answer.hasMore = true;
        const int first = page == 1 ? 0 : m_firstPage + (page - 2) * m_perPage;
        const int count = page == 1 ? m_firstPage : m_perPage;
        for (int i = first; i < first + count; ++i) {
            CatalogItemEntity item;
            item.id = 1000 + i;
            item.name = {QStringLiteral("Saffron latte %1").arg(i), QStringLiteral("لاتيه بالزعفران %1").arg(i)};
            item.price = QStringLiteral("10.43");
            item.priceInclTax = QStringLiteral("12.00");
            item.taxPercent = 15;
            item.image = QStringLiteral("https://demo.example/media/item-%1.png").arg(item.id);
            item.quantity = i % 17 == 0 ? 0 : 40;
            answer.items.push_back(std::move(item));
        }
        co_return Result<CatalogPage>(std::move(answer));
    }
    QCoro::Task<Result<CatalogCategoryPage>> fetchCatalogCategories(int) override { co_return unused(); }

private:
    static Failure unused() { return Failure::fromException(std::make_exception_ptr(std::runtime_error("not asked"))); }
    OrderResponseEntity m_page;
    int m_fetches = 0;
    int m_pageSize = 0;
    int m_firstPage = 0;
    int m_perPage = 0;
};

} // namespace zarvo::bench
