/*
 * Two abstract interfaces between the orders use cases and whatever carries out the calls: one for
 * orders, drivers, catalogue and links, the other for the order configuration. A call hands back a
 * QCoro task, and the caller awaits it and looks at the Result before reading its value. The calls
 * that act on an order share one answer type, OrderUpdateResponseEntity, while the fetches have
 * answer types of their own.
 */
#pragma once

// What the orders use cases ask of the back-end; every answer is a value or a
// Failure, never an exception.

#include "core/state/paged_async.h"
#include "core/use_case/result.h"
#include "features/orders_management/domain/entities/catalog_entity.h"
#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/domain/entities/order_params.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

namespace zarvo {

// Strings, vectors and parameter structs come by value: a coroutine keeps such parameters in its
// own frame, whereas a reference could dangle once it has suspended.
class OrdersRepository {
public:
    virtual ~OrdersRepository() = default;
    virtual QCoro::Task<Result<OrderResponseEntity>> fetchOrders(FetchOrdersParams params) = 0;
    virtual QCoro::Task<Result<OrderRef>> fetchOrderDetail(qint64 orderId, QString orderType) = 0;
    // An unset reason stays distinct from an empty text.
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> cancelOrder(qint64 orderId,
                                                                       std::optional<QString> reason) = 0;
    // The items are plain Json, so the compiler checks nothing of their shape.
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> updateOrderItems(qint64 orderId,
                                                                            std::vector<Json> items) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> setOrderProcessing(qint64 orderId) = 0;
    // Both ids are qint64, so swapped arguments would still compile: the order comes first.
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> assignOrderDriver(qint64 orderId, qint64 driverId) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> assignSubOrderDriver(AssignDriverParams params) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> returnOrder(qint64 orderId) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> setSubOrderReady(qint64 subOrderId) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> setOrderReady(qint64 orderId) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> resendOtp(qint64 orderId) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> completeOrder(CompleteOrderParams params) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> createSubOrders(CreateSubOrdersParams params) = 0;
    virtual QCoro::Task<Result<OrderUpdateResponseEntity>> confirmAvailability(ConfirmAvailabilityParams params) = 0;
    virtual QCoro::Task<Result<Paginated<DriverEntity>>> fetchDrivers(PageRequest request) = 0;
    virtual QCoro::Task<Result<QUrl>> locationItemsUrl() = 0;
    virtual QCoro::Task<Result<QUrl>> collectMoneyUrl() = 0;
    virtual QCoro::Task<Result<CatalogPage>> fetchCatalog(std::optional<qint64> categoryId, int page,
                                                          std::optional<QString> search) = 0;
    // Pages count from 1; the caller asks for the next one while the answer's hasMore is set.
    virtual QCoro::Task<Result<CatalogCategoryPage>> fetchCatalogCategories(int page) = 0;
};

class OrdersConfigRepository {
public:
    virtual ~OrdersConfigRepository() = default;
    virtual QCoro::Task<Result<OrderConfigEntity>> getConfig() = 0;
};

} // namespace zarvo
