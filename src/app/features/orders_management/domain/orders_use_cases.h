/*
 * Function objects that start an orders call and hand the caller a task to await; their only state
 * is a shared pointer to a repository. A common base keeps that pointer for the orders calls,
 * while the configuration call has its own repository type and stands apart. Except for the
 * category fetch, the call operators are plain functions and not coroutines: they return the
 * repository's own task, so no frame here refers to the use case during the wait. Nothing is
 * cached, so calling again asks the repository again.
 */
#pragma once

// One small class per orders call: each forwards its arguments to one
// repository operation and returns the value or the Failure.

#include "features/orders_management/domain/orders_repository.h"

#include <memory>

namespace zarvo {

// The derived classes inherit it privately, the default for a class, so outside code can't treat
// them as this base or delete them through it; that is why it needs no virtual destructor.
class OrdersUseCaseBase {
public:
    // The repository must not be null, as the call operators use it unchecked.
    explicit OrdersUseCaseBase(std::shared_ptr<OrdersRepository> repository) : m_repository(std::move(repository)) {}

protected:
    // Shared ownership lets the category fetch take its own copy and outlive the use case.
    std::shared_ptr<OrdersRepository> m_repository;
};

// The inherited constructor stays explicit and public despite the private base, so the use case is
// built directly from a repository pointer. The same holds for the other classes on this base.
class FetchOrdersUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<OrderResponseEntity>> operator()(FetchOrdersParams params)
    {
        return m_repository->fetchOrders(std::move(params));
    }
};

class FetchOrderDetailUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<OrderRef>> operator()(qint64 orderId, QString orderType)
    {
        return m_repository->fetchOrderDetail(orderId, std::move(orderType));
    }
};

class CancelOrderUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    // Called with 42 alone, it passes an unset reason on, not an empty text.
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(qint64 orderId, std::optional<QString> reason = {})
    {
        return m_repository->cancelOrder(orderId, std::move(reason));
    }
};

class UpdateOrderItemsUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    // The list is taken by value and moved on: a caller that no longer needs its own can move it
    // in and spare a copy.
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(qint64 orderId, std::vector<Json> items)
    {
        return m_repository->updateOrderItems(orderId, std::move(items));
    }
};

class SetOrderProcessingUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(qint64 orderId)
    {
        return m_repository->setOrderProcessing(orderId);
    }
};

class AssignOrderDriverUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    // Order id first, then driver id; the types are the same, so a mix-up is not caught at compile
    // time.
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(qint64 orderId, qint64 driverId)
    {
        return m_repository->assignOrderDriver(orderId, driverId);
    }
};

class AssignSubOrderDriverUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(AssignDriverParams params)
    {
        return m_repository->assignSubOrderDriver(std::move(params));
    }
};

class ReturnOrderUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(qint64 orderId)
    {
        return m_repository->returnOrder(orderId);
    }
};

class SetSubReadyUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    // Takes the sub-order's id, not that of its main order, which SetOrderReadyUseCase takes; both
    // are plain qint64.
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(qint64 subOrderId)
    {
        return m_repository->setSubOrderReady(subOrderId);
    }
};

class SetOrderReadyUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(qint64 orderId)
    {
        return m_repository->setOrderReady(orderId);
    }
};

class ResendOtpUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(qint64 orderId)
    {
        return m_repository->resendOtp(orderId);
    }
};

namespace orders {
// Completing an order with the customer's one-time code (the till's own
// completion is another class).
class CompleteOrderUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(CompleteOrderParams params)
    {
        return m_repository->completeOrder(std::move(params));
    }
};
} // namespace orders

class CreateSubOrdersUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(CreateSubOrdersParams params)
    {
        return m_repository->createSubOrders(std::move(params));
    }
};

class ConfirmAvailabilityUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(ConfirmAvailabilityParams params)
    {
        return m_repository->confirmAvailability(std::move(params));
    }
};

class FetchDriversUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    // One request gives one page; going on to further pages is left to the caller.
    QCoro::Task<Result<Paginated<DriverEntity>>> operator()(PageRequest request)
    {
        return m_repository->fetchDrivers(std::move(request));
    }
};

class LocationItemsUrlUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<QUrl>> operator()() { return m_repository->locationItemsUrl(); }
};

class CollectMoneyUrlUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    QCoro::Task<Result<QUrl>> operator()() { return m_repository->collectMoneyUrl(); }
};

class FetchCatalogUseCase final : OrdersUseCaseBase {
public:
    using OrdersUseCaseBase::OrdersUseCaseBase;
    // Called without arguments, it asks for page 1 with neither category nor search text. The
    // defaults live here alone, as the repository method has none.
    QCoro::Task<Result<CatalogPage>> operator()(std::optional<qint64> categoryId = {}, int page = 1,
                                                std::optional<QString> search = {})
    {
        return m_repository->fetchCatalog(categoryId, page, std::move(search));
    }
};

// Every category of the catalogue, page after page (100 a page, 20 pages at
// most); the first failing page's Failure is the answer.
class FetchCatalogCategoriesUseCase final : OrdersUseCaseBase {
public:
    // Ends the loop even if the answers go on reporting more pages; what was gathered by then is
    // returned as a success. Being static, it can be read after the use case has gone.
    static constexpr int kMaxPages = 20;
    using OrdersUseCaseBase::OrdersUseCaseBase;
    // A coroutine, unlike its neighbours, since it must look at one page before asking for the
    // next. The pairs keep the order in which their ids first appeared.
    QCoro::Task<Result<std::vector<std::pair<qint64, BilingualText>>>> operator()();
};

// Doesn't share the common base because that one holds an OrdersRepository.
class GetOrderConfigUseCase final {
public:
    explicit GetOrderConfigUseCase(std::shared_ptr<OrdersConfigRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<OrderConfigEntity>> operator()() { return m_repository->getConfig(); }

private:
    std::shared_ptr<OrdersConfigRepository> m_repository;
};

} // namespace zarvo
