#include "features/orders_management/data/orders_repository_impl.h"

#include <stdexcept>

namespace zarvo {

namespace {

// Runs a data-source call; every exception ends as a Failure.
template <class T>
QCoro::Task<Result<T>> guard(std::function<QCoro::Task<T>()> call)
{
    try {
        co_return Result<T>(co_await call());
    } catch (...) {
        co_return Result<T>(Failure::fromException(std::current_exception()));
    }
}

using Update = OrderUpdateResponseEntity;

} // namespace

QCoro::Task<Result<OrderResponseEntity>> OrdersRepositoryImpl::fetchOrders(FetchOrdersParams params)
{
    co_return co_await guard<OrderResponseEntity>([&] { return m_remote->fetchOrders(params); });
}

QCoro::Task<Result<OrderRef>> OrdersRepositoryImpl::fetchOrderDetail(qint64 orderId, QString orderType)
{
    co_return co_await guard<OrderRef>([&] { return m_remote->fetchOrderDetail(orderId, orderType); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::cancelOrder(qint64 orderId, std::optional<QString> reason)
{
    co_return co_await guard<Update>([&] { return m_remote->cancelOrder(orderId, reason); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::updateOrderItems(qint64 orderId, std::vector<Json> items)
{
    co_return co_await guard<Update>([&] { return m_remote->updateOrderItems(orderId, items); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::setOrderProcessing(qint64 orderId)
{
    co_return co_await guard<Update>([&] { return m_remote->setOrderProcessing(orderId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::assignOrderDriver(qint64 orderId, qint64 driverId)
{
    co_return co_await guard<Update>([&] { return m_remote->assignOrderDriver(orderId, driverId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::assignSubOrderDriver(AssignDriverParams params)
{
    co_return co_await guard<Update>([&] { return m_remote->assignSubOrderDriver(params); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::returnOrder(qint64 orderId)
{
    co_return co_await guard<Update>([&] { return m_remote->returnOrder(orderId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::setSubOrderReady(qint64 subOrderId)
{
    co_return co_await guard<Update>([&] { return m_remote->setSubOrderReady(subOrderId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::setOrderReady(qint64 orderId)
{
    co_return co_await guard<Update>([&] { return m_remote->setOrderReady(orderId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::resendOtp(qint64 orderId)
{
    co_return co_await guard<Update>([&] { return m_remote->resendOtp(orderId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::completeOrder(CompleteOrderParams params)
{
    co_return co_await guard<Update>([&] { return m_remote->completeOrder(params); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::createSubOrders(CreateSubOrdersParams params)
{
    co_return co_await guard<Update>([&] { return m_remote->createSubOrders(params); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::confirmAvailability(ConfirmAvailabilityParams params)
{
    co_return co_await guard<Update>([&] { return m_remote->confirmAvailability(params); });
}

QCoro::Task<Result<Paginated<DriverEntity>>> OrdersRepositoryImpl::fetchDrivers(PageRequest request)
{
    co_return co_await guard<Paginated<DriverEntity>>([&]() -> QCoro::Task<Paginated<DriverEntity>> {
        orders_wire::DriversPage page = co_await m_remote->fetchDrivers(request);
        co_return Paginated<DriverEntity>{std::move(page.drivers), PageMeta::url(page.nextPageUrl)};
    });
}

QCoro::Task<Result<QUrl>> OrdersRepositoryImpl::locationItemsUrl()
{
    co_return co_await guard<QUrl>([&]() -> QCoro::Task<QUrl> {
        const std::optional<qint64> location = m_boundLocation ? m_boundLocation() : std::nullopt;
        if (!location) {
            throw std::runtime_error("This device is bound to no location");
        }
        co_return QUrl(co_await m_remote->locationItemsUrl(*location));
    });
}

QCoro::Task<Result<QUrl>> OrdersRepositoryImpl::collectMoneyUrl()
{
    co_return co_await guard<QUrl>([&]() -> QCoro::Task<QUrl> { co_return QUrl(co_await m_remote->collectMoneyUrl()); });
}

QCoro::Task<Result<CatalogPage>> OrdersRepositoryImpl::fetchCatalog(std::optional<qint64> categoryId, int page,
                                                                     std::optional<QString> search)
{
    co_return co_await guard<CatalogPage>([&] { return m_remote->fetchCatalog(categoryId, page, search); });
}

QCoro::Task<Result<CatalogCategoryPage>> OrdersRepositoryImpl::fetchCatalogCategories(int page)
{
    co_return co_await guard<CatalogCategoryPage>([&] { return m_remote->fetchCatalogCategories(page); });
}

QCoro::Task<Result<OrderConfigEntity>> OrdersConfigRepositoryImpl::getConfig()
{
    co_return co_await guard<OrderConfigEntity>([&] { return m_remote->getConfig(); });
}

} // namespace zarvo
