/*
 * Defines two abstract repositories, one for orders and one for the wallet, and thin callable
 * classes over them. A call enters a use case, which moves its arguments into one repository
 * method and hands back that method's task untouched; failures therefore travel in the Result and
 * are not handled here. The use cases keep no state but the shared repository, so they can be
 * called in any order. Arguments go by value because a coroutine outlives the call that started
 * it, and a reference could dangle once it suspends.
 */
#pragma once

// The driver's data paths as the state holder sees them, and one use case per
// call. Every call gives a Failure or the value; nothing here throws.

#include "core/helpers/cancel_token.h"
#include "core/state/page_request.h"
#include "core/use_case/result.h"
#include "features/orders_delivery/domain/delivery_entities.h"
#include "features/orders_delivery/domain/delivery_operations.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

using DriverCancelPtr = std::shared_ptr<CancelToken>;

class DriverOrdersRepository {
public:
    virtual ~DriverOrdersRepository() = default;
    // The token defaults to an empty pointer, so an implementation has to accept a call without
    // one.
    virtual QCoro::Task<Result<delivery::Dashboard>> activeOrders(DriverCancelPtr cancel = {}) = 0;
    // Takes the scanned text itself, not a ScannedCode, so the choice between this and
    // subOrderScan is made before the call.
    virtual QCoro::Task<Result<delivery::OrderActionResult>> scanOrder(QString scanned) = 0;
    virtual QCoro::Task<Result<delivery::OrderActionResult>> subOrderScan(QString scanned) = 0;
    virtual QCoro::Task<Result<delivery::OrderActionResult>> setOnTheWay(qint64 orderId) = 0;
    virtual QCoro::Task<Result<delivery::OrderActionResult>> markAsPaid(delivery::MarkAsPaidParams params) = 0;
    virtual QCoro::Task<Result<delivery::OrderActionResult>> completeOrder(delivery::CompleteOrderParams params) = 0;
    virtual QCoro::Task<Result<delivery::OrderActionResult>> deliveryIssue(delivery::OrderIssueParam params) = 0;
    virtual QCoro::Task<Result<delivery::OrderActionResult>> uploadSubPOD(delivery::OrderUploadPodParams params) = 0;
    // The flag comes before the id. A swapped call would still compile, since bool and qint64
    // convert to each other; AssignSubOrderParams avoids that by naming both.
    virtual QCoro::Task<Result<delivery::OrderActionResult>> assignSubOrder(bool isOnsite, qint64 subOrderId) = 0;
    // Gives the bare response, so unlike the other actions it carries no updated order for the
    // caller to put in place.
    virtual QCoro::Task<Result<delivery::DriverActionResponse>> resendCustomerOTP(qint64 orderId) = 0;
};

// Kept apart from the orders so that a wallet use case depends on these two calls alone.
class DriverWalletRepository {
public:
    virtual ~DriverWalletRepository() = default;
    virtual QCoro::Task<Result<delivery::Wallet>> driverWalletHist(PageRequest request, DriverCancelPtr cancel = {}) = 0;
    // `handOverKey` names the hand-over to the back-end (Idempotency-Key): a
    // retry of one whose answer was lost sends the same key, so the cash
    // moves once. Empty: a fresh key.
    virtual QCoro::Task<Result<delivery::DriverActionResponse>> driverWalletTransfer(QString collectToken,
                                                                                     QString handOverKey = {},
                                                                                     DriverCancelPtr cancel = {}) = 0;
};

// ---- use cases: each holds its repository and makes one call ----

#define ZARVO_DELIVERY_USE_CASE(Name, Repo, Value, Param, call)                                                   \
    class Name {                                                                                                   \
    public:                                                                                                        \
        explicit Name(std::shared_ptr<Repo> repository) : m_repository(std::move(repository)) {}                   \
        QCoro::Task<Result<Value>> operator()(Param) { return m_repository->call; }                          \
                                                                                                                   \
    private:                                                                                                       \
        std::shared_ptr<Repo> m_repository;                                                                        \
    };

// The repository must not be null, as it is called without a check. The call operator is a plain
// function that returns the repository's task, so that task does not refer back to this object and
// holds no share of the repository on its behalf.
class ActiveOrdersUseCase {
public:
    explicit ActiveOrdersUseCase(std::shared_ptr<DriverOrdersRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<delivery::Dashboard>> operator()(DriverCancelPtr cancel = {}) { return m_repository->activeOrders(std::move(cancel)); }

private:
    std::shared_ptr<DriverOrdersRepository> m_repository;
};

// Each line below expands to a whole class. The parameter's name must match the one used in the
// call, and neither may hold a comma outside parentheses, which would split the macro's arguments.
// An operation with several parameters therefore needs a params struct or a class written by hand.
ZARVO_DELIVERY_USE_CASE(ScanOrderUseCase, DriverOrdersRepository, delivery::OrderActionResult, QString scanned,
                        scanOrder(std::move(scanned)))
ZARVO_DELIVERY_USE_CASE(ScanSubOrderUsecase, DriverOrdersRepository, delivery::OrderActionResult, QString scanned,
                        subOrderScan(std::move(scanned)))
ZARVO_DELIVERY_USE_CASE(SetOnTheWayUsecase, DriverOrdersRepository, delivery::OrderActionResult, qint64 orderId, setOnTheWay(orderId))
ZARVO_DELIVERY_USE_CASE(MarkAsPaidUseCase, DriverOrdersRepository, delivery::OrderActionResult, delivery::MarkAsPaidParams params,
                        markAsPaid(std::move(params)))
namespace delivery {
// Lives in the inner namespace, so from outside it is delivery::CompleteOrderUseCase, unlike its
// neighbours. The repository and Result are still found, because name lookup goes on into the
// enclosing namespace.
ZARVO_DELIVERY_USE_CASE(CompleteOrderUseCase, DriverOrdersRepository, delivery::OrderActionResult, delivery::CompleteOrderParams params,
                        completeOrder(std::move(params)))
} // namespace delivery
ZARVO_DELIVERY_USE_CASE(ReportDeliveryIssueUsecase, DriverOrdersRepository, delivery::OrderActionResult, delivery::OrderIssueParam params,
                        deliveryIssue(std::move(params)))
ZARVO_DELIVERY_USE_CASE(PartialOrderUploadPodUseCase, DriverOrdersRepository, delivery::OrderActionResult,
                        delivery::OrderUploadPodParams params, uploadSubPOD(std::move(params)))
ZARVO_DELIVERY_USE_CASE(AssignPartialOrderUseCase, DriverOrdersRepository, delivery::OrderActionResult, delivery::AssignSubOrderParams params,
                        assignSubOrder(params.isOnsite, params.subOrderId))
ZARVO_DELIVERY_USE_CASE(ResendCustomerOtpUsecase, DriverOrdersRepository, delivery::DriverActionResponse, qint64 orderId,
                        resendCustomerOTP(orderId))

class WalletTransferUseCase {
public:
    explicit WalletTransferUseCase(std::shared_ptr<DriverWalletRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<delivery::DriverActionResponse>> operator()(QString collectToken, QString handOverKey = {},
                                                                   DriverCancelPtr cancel = {})
    {
        // The key is passed on as given, and nothing here remembers it. A caller that may retry
        // has to choose a key before the first attempt and pass it again; calling twice with the
        // default gives each attempt its own key.
        return m_repository->driverWalletTransfer(std::move(collectToken), std::move(handOverKey), std::move(cancel));
    }

private:
    std::shared_ptr<DriverWalletRepository> m_repository;
};

class WalletHistoryUseCase {
public:
    explicit WalletHistoryUseCase(std::shared_ptr<DriverWalletRepository> repository) : m_repository(std::move(repository)) {}
    // Without a request: 15 a page, the back-end's choice of page.
    QCoro::Task<Result<delivery::Wallet>> operator()(std::optional<PageRequest> request = std::nullopt, DriverCancelPtr cancel = {})
    {
        // The fallback is used only when no request is given, and a given one replaces it whole: a
        // request for 30 a page stays at 30, and one that leaves the page size unset is not filled
        // in with 15.
        PageRequest fallback;
        fallback.perPage = 15;
        return m_repository->driverWalletHist(request.value_or(fallback), std::move(cancel));
    }

private:
    std::shared_ptr<DriverWalletRepository> m_repository;
};

#undef ZARVO_DELIVERY_USE_CASE

} // namespace zarvo
