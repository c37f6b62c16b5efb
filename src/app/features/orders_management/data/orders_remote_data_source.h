#pragma once

// Every REST call of the order screens over the shared REST client. Calls
// throw the client's exceptions and OrderDecodeError; nothing is caught here.
// Each call writes a development trace line before and after; a completion
// code never appears in one (only its length).

#include "features/orders_management/data/orders_wire.h"
#include "features/orders_management/domain/entities/catalog_entity.h"
#include "features/orders_management/domain/entities/order_config_entity.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;

class OrdersRemoteDataSource {
public:
    virtual ~OrdersRemoteDataSource() = default;
    virtual QCoro::Task<OrderResponseEntity> fetchOrders(FetchOrdersParams params) = 0;
    virtual QCoro::Task<OrderRef> fetchOrderDetail(qint64 orderId, QString orderType) = 0;
    // A blank reason is not sent; another is sent trimmed.
    virtual QCoro::Task<OrderUpdateResponseEntity> cancelOrder(qint64 orderId, std::optional<QString> reason) = 0;
    virtual QCoro::Task<OrderUpdateResponseEntity> updateOrderItems(qint64 orderId, std::vector<Json> items) = 0;
    virtual QCoro::Task<OrderUpdateResponseEntity> setOrderProcessing(qint64 orderId) = 0;
    virtual QCoro::Task<OrderUpdateResponseEntity> assignOrderDriver(qint64 orderId, qint64 driverId) = 0;
    virtual QCoro::Task<OrderUpdateResponseEntity> assignSubOrderDriver(AssignDriverParams params) = 0;
    virtual QCoro::Task<OrderUpdateResponseEntity> returnOrder(qint64 orderId) = 0;
    virtual QCoro::Task<OrderUpdateResponseEntity> setSubOrderReady(qint64 subOrderId) = 0;
    virtual QCoro::Task<OrderUpdateResponseEntity> setOrderReady(qint64 orderId) = 0;
    virtual QCoro::Task<OrderUpdateResponseEntity> resendOtp(qint64 orderId) = 0;
    virtual QCoro::Task<OrderUpdateResponseEntity> completeOrder(CompleteOrderParams params) = 0;
    virtual QCoro::Task<OrderUpdateResponseEntity> createSubOrders(CreateSubOrdersParams params) = 0;
    virtual QCoro::Task<OrderUpdateResponseEntity> confirmAvailability(ConfirmAvailabilityParams params) = 0;
    virtual QCoro::Task<orders_wire::DriversPage> fetchDrivers(PageRequest request) = 0;
    virtual QCoro::Task<QString> locationItemsUrl(qint64 locationId) = 0;
    virtual QCoro::Task<QString> collectMoneyUrl() = 0;
    // 30 a page; a blank search and an absent category are not sent. The
    // catalogue is the tenant's: no location id is added.
    virtual QCoro::Task<CatalogPage> fetchCatalog(std::optional<qint64> categoryId, int page,
                                                  std::optional<QString> search) = 0;
    // 100 a page, no location id.
    virtual QCoro::Task<CatalogCategoryPage> fetchCatalogCategories(int page) = 0;
};

// The location's orders configuration.
class OrdersConfigRemoteDataSource {
public:
    virtual ~OrdersConfigRemoteDataSource() = default;
    virtual QCoro::Task<OrderConfigEntity> getConfig() = 0;
};

class OrdersConfigRemoteDataSourceImpl final : public OrdersConfigRemoteDataSource {
public:
    explicit OrdersConfigRemoteDataSourceImpl(HttpRestClient& client) : m_client(client) {}
    QCoro::Task<OrderConfigEntity> getConfig() override;

private:
    HttpRestClient& m_client;
};

class OrdersRemoteDataSourceImpl final : public OrdersRemoteDataSource {
public:
    explicit OrdersRemoteDataSourceImpl(HttpRestClient& client) : m_client(client) {}

    QCoro::Task<OrderResponseEntity> fetchOrders(FetchOrdersParams params) override;
    QCoro::Task<OrderRef> fetchOrderDetail(qint64 orderId, QString orderType) override;
    QCoro::Task<OrderUpdateResponseEntity> cancelOrder(qint64 orderId, std::optional<QString> reason) override;
    QCoro::Task<OrderUpdateResponseEntity> updateOrderItems(qint64 orderId, std::vector<Json> items) override;
    QCoro::Task<OrderUpdateResponseEntity> setOrderProcessing(qint64 orderId) override;
    QCoro::Task<OrderUpdateResponseEntity> assignOrderDriver(qint64 orderId, qint64 driverId) override;
    QCoro::Task<OrderUpdateResponseEntity> assignSubOrderDriver(AssignDriverParams params) override;
    QCoro::Task<OrderUpdateResponseEntity> returnOrder(qint64 orderId) override;
    QCoro::Task<OrderUpdateResponseEntity> setSubOrderReady(qint64 subOrderId) override;
    QCoro::Task<OrderUpdateResponseEntity> setOrderReady(qint64 orderId) override;
    QCoro::Task<OrderUpdateResponseEntity> resendOtp(qint64 orderId) override;
    QCoro::Task<OrderUpdateResponseEntity> completeOrder(CompleteOrderParams params) override;
    QCoro::Task<OrderUpdateResponseEntity> createSubOrders(CreateSubOrdersParams params) override;
    QCoro::Task<OrderUpdateResponseEntity> confirmAvailability(ConfirmAvailabilityParams params) override;
    QCoro::Task<orders_wire::DriversPage> fetchDrivers(PageRequest request) override;
    QCoro::Task<QString> locationItemsUrl(qint64 locationId) override;
    QCoro::Task<QString> collectMoneyUrl() override;
    QCoro::Task<CatalogPage> fetchCatalog(std::optional<qint64> categoryId, int page,
                                          std::optional<QString> search) override;
    QCoro::Task<CatalogCategoryPage> fetchCatalogCategories(int page) override;

    // The trace label of completing an order: the code's length only.
    [[nodiscard]] static QString completeLabel(const QString& route, const CompleteOrderParams& params);
    // The route with each "{location}" replaced by the id.
    [[nodiscard]] static QString locationItemsPath(const QString& route, qint64 locationId);

private:
    QCoro::Task<OrderUpdateResponseEntity> operation(QString route, Json body, std::function<QString()> label);

    HttpRestClient& m_client;
};

} // namespace zarvo
