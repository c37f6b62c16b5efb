/*
 * Forwards each repository call to the remote data source inside resultOf(), which turns the
 * outcome into a Result. Most methods pass their arguments on unchanged; the drivers page and the
 * two web addresses are also converted to the domain's types. The methods are plain functions that
 * return resultOf()'s task, so their lambdas carry copies of the arguments and a raw this pointer.
 * The repository must therefore stay alive until a returned task has finished.
 */
#include "features/orders_management/data/orders_repository_impl.h"

#include "core/error/rest_client_exception.h"
#include "core/use_case/result_of.h"

namespace zarvo {

namespace {

using Update = OrderUpdateResponseEntity;

} // namespace

QCoro::Task<Result<OrderResponseEntity>> OrdersRepositoryImpl::fetchOrders(FetchOrdersParams params)
{
    // The parameters of this function end when it returns the task, so the lambda copies them;
    // capturing by reference would leave it with dangling ones. Passing a callable rather than a
    // started request also puts the creation of the request under the guard.
    return resultOf([=, this] { return m_remote->fetchOrders(params); });
}

QCoro::Task<Result<OrderRef>> OrdersRepositoryImpl::fetchOrderDetail(qint64 orderId, QString orderType)
{
    return resultOf([=, this] { return m_remote->fetchOrderDetail(orderId, orderType); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::cancelOrder(qint64 orderId, std::optional<QString> reason)
{
    return resultOf([=, this] { return m_remote->cancelOrder(orderId, reason); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::updateOrderItems(qint64 orderId, std::vector<Json> items)
{
    // The closure is const, so items is copied again into the call and the captured list stays
    // whole.
    return resultOf([=, this] { return m_remote->updateOrderItems(orderId, items); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::setOrderProcessing(qint64 orderId)
{
    return resultOf([=, this] { return m_remote->setOrderProcessing(orderId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::assignOrderDriver(qint64 orderId, qint64 driverId)
{
    return resultOf([=, this] { return m_remote->assignOrderDriver(orderId, driverId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::assignSubOrderDriver(AssignDriverParams params)
{
    return resultOf([=, this] { return m_remote->assignSubOrderDriver(params); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::returnOrder(qint64 orderId)
{
    return resultOf([=, this] { return m_remote->returnOrder(orderId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::setSubOrderReady(qint64 subOrderId)
{
    return resultOf([=, this] { return m_remote->setSubOrderReady(subOrderId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::setOrderReady(qint64 orderId)
{
    return resultOf([=, this] { return m_remote->setOrderReady(orderId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::resendOtp(qint64 orderId)
{
    return resultOf([=, this] { return m_remote->resendOtp(orderId); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::completeOrder(CompleteOrderParams params)
{
    return resultOf([=, this] { return m_remote->completeOrder(params); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::createSubOrders(CreateSubOrdersParams params)
{
    return resultOf([=, this] { return m_remote->createSubOrders(params); });
}

QCoro::Task<Result<Update>> OrdersRepositoryImpl::confirmAvailability(ConfirmAvailabilityParams params)
{
    return resultOf([=, this] { return m_remote->confirmAvailability(params); });
}

QCoro::Task<Result<Paginated<DriverEntity>>> OrdersRepositoryImpl::fetchDrivers(PageRequest request)
{
    return resultOf([=, this]() -> QCoro::Task<Paginated<DriverEntity>> {
        // The captures of a coroutine lambda live in the closure, not in the coroutine's frame.
        // They are read here before the wait, and afterwards only the local page is used; code
        // added below should keep to that.
        orders_wire::DriversPage page = co_await m_remote->fetchDrivers(request);
        co_return Paginated<DriverEntity>{std::move(page.drivers), PageMeta::url(page.nextPageUrl)};
    });
}

QCoro::Task<Result<QUrl>> OrdersRepositoryImpl::locationItemsUrl()
{
    return resultOf([this]() -> QCoro::Task<QUrl> {
        // The location is asked for on each call, so a changed binding is seen without rebuilding
        // the repository. An empty function counts as no location, because calling it would throw
        // std::bad_function_call.
        const std::optional<qint64> location = m_boundLocation ? m_boundLocation() : std::nullopt;
        // Checked before the data source is called, so no request goes out without an id. Thrown
        // inside the lambda, the refusal reaches the caller through resultOf() like a failed
        // request.
        if (!location) {
            // The device's own refusal, shown to the user: not a fault to report.
            throw ClientException(BilingualText{QStringLiteral("This device is bound to no location"),
                                                QStringLiteral("هذا الجهاز غير مرتبط بأي فرع")},
                                  QStringLiteral("no bound location"));
        }
        // Building a QUrl does not throw: text that is no valid address gives an invalid QUrl
        // inside a successful Result.
        co_return QUrl(co_await m_remote->locationItemsUrl(*location));
    });
}

QCoro::Task<Result<QUrl>> OrdersRepositoryImpl::collectMoneyUrl()
{
    // The second callable converts the text once the request has succeeded, so this lambda need
    // not be a coroutine.
    return resultOf([this] { return m_remote->collectMoneyUrl(); }, [](const QString& url) { return QUrl(url); });
}

QCoro::Task<Result<CatalogPage>> OrdersRepositoryImpl::fetchCatalog(std::optional<qint64> categoryId, int page,
                                                                     std::optional<QString> search)
{
    return resultOf([=, this] { return m_remote->fetchCatalog(categoryId, page, search); });
}

QCoro::Task<Result<CatalogCategoryPage>> OrdersRepositoryImpl::fetchCatalogCategories(int page)
{
    return resultOf([=, this] { return m_remote->fetchCatalogCategories(page); });
}

QCoro::Task<Result<OrderConfigEntity>> OrdersConfigRepositoryImpl::getConfig()
{
    return resultOf([this] { return m_remote->getConfig(); });
}

} // namespace zarvo
