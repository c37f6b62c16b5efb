/*
 * Declares the repositories that stand between the order screens' domain interfaces and the REST
 * data sources, returning a Result where the data source would throw. Requests go to a shared data
 * source, while the current location comes from a function supplied at construction. Neither class
 * caches a reply, so each call asks the data source again.
 */
#pragma once

#include "features/orders_management/data/orders_remote_data_source.h"
#include "features/orders_management/domain/orders_repository.h"

#include <functional>
#include <memory>

namespace zarvo {

// Every data-source call inside one guard: a REST client exception is kept
// (network icon for a connection failure, error icon otherwise); anything
// else becomes a WrongResponseTypeException with its text in both languages.
class OrdersRepositoryImpl final : public OrdersRepository {
public:
    // The bound location's id, none when the device has none.
    using BoundLocation = std::function<std::optional<qint64>()>;

    // The data source must not be null, since the methods use it without a check. The location
    // function may be empty, which counts as a device without a location.
    OrdersRepositoryImpl(std::shared_ptr<OrdersRemoteDataSource> remote, BoundLocation boundLocation)
        : m_remote(std::move(remote)), m_boundLocation(std::move(boundLocation))
    {
    }

    QCoro::Task<Result<OrderResponseEntity>> fetchOrders(FetchOrdersParams params) override;
    QCoro::Task<Result<OrderRef>> fetchOrderDetail(qint64 orderId, QString orderType) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> cancelOrder(qint64 orderId, std::optional<QString> reason) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> updateOrderItems(qint64 orderId, std::vector<Json> items) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> setOrderProcessing(qint64 orderId) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> assignOrderDriver(qint64 orderId, qint64 driverId) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> assignSubOrderDriver(AssignDriverParams params) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> returnOrder(qint64 orderId) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> setSubOrderReady(qint64 subOrderId) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> setOrderReady(qint64 orderId) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> resendOtp(qint64 orderId) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> completeOrder(CompleteOrderParams params) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> createSubOrders(CreateSubOrdersParams params) override;
    QCoro::Task<Result<OrderUpdateResponseEntity>> confirmAvailability(ConfirmAvailabilityParams params) override;
    // Keeps the drivers and the next page's address from the wire page, in the shape the domain
    // uses for paged lists.
    QCoro::Task<Result<Paginated<DriverEntity>>> fetchDrivers(PageRequest request) override;
    // Takes no id: the bound location is looked up during the call, and without one the call fails
    // before any request is sent.
    QCoro::Task<Result<QUrl>> locationItemsUrl() override;
    QCoro::Task<Result<QUrl>> collectMoneyUrl() override;
    QCoro::Task<Result<CatalogPage>> fetchCatalog(std::optional<qint64> categoryId, int page,
                                                  std::optional<QString> search) override;
    QCoro::Task<Result<CatalogCategoryPage>> fetchCatalogCategories(int page) override;

private:
    // Shared ownership keeps the data source alive as long as this repository, but not the HTTP
    // client it refers to.
    std::shared_ptr<OrdersRemoteDataSource> m_remote;
    // Read only by locationItemsUrl(); the other calls do not consult it.
    BoundLocation m_boundLocation;
};

// Wraps the configuration read in the same guard. It has its own data source interface, so it can
// be built without the order calls or a location function.
class OrdersConfigRepositoryImpl final : public OrdersConfigRepository {
public:
    explicit OrdersConfigRepositoryImpl(std::shared_ptr<OrdersConfigRemoteDataSource> remote)
        : m_remote(std::move(remote))
    {
    }
    QCoro::Task<Result<OrderConfigEntity>> getConfig() override;

private:
    std::shared_ptr<OrdersConfigRemoteDataSource> m_remote;
};

} // namespace zarvo
