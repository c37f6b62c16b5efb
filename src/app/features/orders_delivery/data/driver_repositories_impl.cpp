/*
 * Runs each data source call inside resultOf, so that what the call, the decoding or the
 * conversion throws comes back as a failed Result instead of reaching the caller. Order steps also
 * turn the wire answer into an OrderActionResult, by a converter chosen for whether an unreadable
 * order may fail the step.
 */
#include "features/orders_delivery/data/driver_repositories_impl.h"

#include "core/use_case/result_of.h"

namespace zarvo {

using namespace delivery;

QCoro::Task<Result<Dashboard>> DriverOrdersRepositoryImpl::activeOrders(DriverCancelPtr cancel)
{
    return resultOf([this, cancel]() -> QCoro::Task<Dashboard> {
        // The dropped count ends here; only the dashboard goes on.
        co_return (co_await m_remote->activeOrders(cancel)).dashboard;
    });
}

// The call must sit inside the lambda, since a data source method may throw before it returns a
// task. The parameters are copied in because the method can return its task while the call is
// still under way. toActionResult throws on an order it cannot decode and so fails the step;
// toStepResult and toPaidStepResult give the words alone.
#define ZARVO_ACTION(call, convert)                                                                                \
    return resultOf([=, this]() -> QCoro::Task<OrderActionResult> {                                            \
        co_return convert(co_await m_remote->call);                                                                \
    })

QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::scanOrder(QString scanned)
{
    ZARVO_ACTION(scanOrder(scanned), toActionResult);
}
QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::subOrderScan(QString scanned)
{
    ZARVO_ACTION(subOrderScan(scanned), toActionResult);
}
QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::setOnTheWay(qint64 orderId)
{
    ZARVO_ACTION(setOnTheWay(orderId), toActionResult);
}
QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::markAsPaid(MarkAsPaidParams params)
{
    // The changed order is read from the top-level "order" alone, and a bad one does not fail a
    // payment already taken.
    ZARVO_ACTION(markAsPaid(params), toPaidStepResult);
}
QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::completeOrder(CompleteOrderParams params)
{
    ZARVO_ACTION(completeOrder(params), toStepResult);
}
QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::deliveryIssue(OrderIssueParam params)
{
    ZARVO_ACTION(deliveryIssue(params), toActionResult);
}
QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::uploadSubPOD(OrderUploadPodParams params)
{
    ZARVO_ACTION(uploadSubPOD(params), toStepResult);
}
QCoro::Task<Result<OrderActionResult>> DriverOrdersRepositoryImpl::assignSubOrder(bool isOnsite, qint64 subOrderId)
{
    ZARVO_ACTION(assignSubOrder(isOnsite, subOrderId), toActionResult);
}

#undef ZARVO_ACTION

QCoro::Task<Result<DriverActionResponse>> DriverOrdersRepositoryImpl::resendCustomerOTP(qint64 orderId)
{
    return resultOf([this, orderId]() -> QCoro::Task<DriverActionResponse> {
        co_return co_await m_remote->resendCustomerOTP(orderId);
    });
}

QCoro::Task<Result<Wallet>> DriverWalletRepositoryImpl::driverWalletHist(PageRequest request, DriverCancelPtr cancel)
{
    return resultOf([this, request, cancel]() -> QCoro::Task<Wallet> {
        co_return co_await m_remote->walletHist(request, cancel);
    });
}

QCoro::Task<Result<DriverActionResponse>> DriverWalletRepositoryImpl::driverWalletTransfer(QString collectToken,
                                                                                        QString handOverKey,
                                                                                        DriverCancelPtr cancel)
{
    // The key passes through unchanged. An empty one is replaced only in the data source, by a new
    // key per call, so a caller that may retry has to bring its own.
    return resultOf([this, collectToken, handOverKey, cancel]() -> QCoro::Task<DriverActionResponse> {
        co_return co_await m_remote->walletTransfer(collectToken, handOverKey, cancel);
    });
}

} // namespace zarvo
