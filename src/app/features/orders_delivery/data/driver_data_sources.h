#pragma once

// The driver's REST calls: the dashboard, the nine operations, the wallet
// pages and the transfer. Each throws the REST client's exceptions and the
// decoders' errors unchanged; the repositories turn them into failures. The
// steps that take money or close an order (a payment, a completion, a proof
// of delivery, the hand-over) are done on any 2xx, whatever its body.

#include "core/helpers/cancel_token.h"
#include "core/networking/http_rest_client.h"
#include "core/state/page_request.h"
#include "features/orders_delivery/data/delivery_wire.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class DriverOrdersDataSource {
public:
    virtual ~DriverOrdersDataSource() = default;
    virtual QCoro::Task<delivery::DecodedDashboard> activeOrders(std::shared_ptr<CancelToken> cancel = {}) = 0;
    virtual QCoro::Task<delivery::DriverActionResponse> scanOrder(QString scanned) = 0;
    virtual QCoro::Task<delivery::DriverActionResponse> subOrderScan(QString scanned) = 0;
    virtual QCoro::Task<delivery::DriverActionResponse> setOnTheWay(qint64 orderId) = 0;
    virtual QCoro::Task<delivery::DriverActionResponse> markAsPaid(delivery::MarkAsPaidParams params) = 0;
    virtual QCoro::Task<delivery::DriverActionResponse> completeOrder(delivery::CompleteOrderParams params) = 0;
    virtual QCoro::Task<delivery::DriverActionResponse> deliveryIssue(delivery::OrderIssueParam params) = 0;
    virtual QCoro::Task<delivery::DriverActionResponse> uploadSubPOD(delivery::OrderUploadPodParams params) = 0;
    virtual QCoro::Task<delivery::DriverActionResponse> assignSubOrder(bool isOnsite, qint64 subOrderId) = 0;
    virtual QCoro::Task<delivery::DriverActionResponse> resendCustomerOTP(qint64 orderId) = 0;
};

class DriverOrdersDataSourceImpl final : public DriverOrdersDataSource {
public:
    explicit DriverOrdersDataSourceImpl(std::shared_ptr<HttpRestClient> client);
    QCoro::Task<delivery::DecodedDashboard> activeOrders(std::shared_ptr<CancelToken> cancel = {}) override;
    QCoro::Task<delivery::DriverActionResponse> scanOrder(QString scanned) override;
    QCoro::Task<delivery::DriverActionResponse> subOrderScan(QString scanned) override;
    QCoro::Task<delivery::DriverActionResponse> setOnTheWay(qint64 orderId) override;
    QCoro::Task<delivery::DriverActionResponse> markAsPaid(delivery::MarkAsPaidParams params) override;
    QCoro::Task<delivery::DriverActionResponse> completeOrder(delivery::CompleteOrderParams params) override;
    QCoro::Task<delivery::DriverActionResponse> deliveryIssue(delivery::OrderIssueParam params) override;
    QCoro::Task<delivery::DriverActionResponse> uploadSubPOD(delivery::OrderUploadPodParams params) override;
    QCoro::Task<delivery::DriverActionResponse> assignSubOrder(bool isOnsite, qint64 subOrderId) override;
    QCoro::Task<delivery::DriverActionResponse> resendCustomerOTP(qint64 orderId) override;

    // The proof-of-delivery form, built before anything is sent: throws
    // FileSystemError-like std::runtime_error when the photo cannot be read.
    [[nodiscard]] static std::shared_ptr<FormData> podForm(const delivery::OrderUploadPodParams& params);

private:
    // How a 2xx answer is read: strictly (a body that does not read fails
    // the step), or as a step that took money or closed an order, done
    // whatever its body says (decodeStepAnswer).
    enum class AnswerRead { strict, doneOn2xx };
    // `once`: the request carries an idempotency key (steps that move money
    // or close an order).
    QCoro::Task<delivery::DriverActionResponse> post(QString path, RequestBody body, std::function<QString()> label,
                                                     bool once = false, AnswerRead read = AnswerRead::strict);
    std::shared_ptr<HttpRestClient> m_client;
};

class DriverWalletDataSource {
public:
    virtual ~DriverWalletDataSource() = default;
    virtual QCoro::Task<delivery::Wallet> walletHist(PageRequest request, std::shared_ptr<CancelToken> cancel = {}) = 0;
    // `handOverKey`: the Idempotency-Key of this hand-over (a fresh one when
    // empty); a retry of the same hand-over sends the same key.
    virtual QCoro::Task<delivery::DriverActionResponse> walletTransfer(QString collectToken, QString handOverKey = {},
                                                                        std::shared_ptr<CancelToken> cancel = {}) = 0;
};

class DriverWalletDataSourceImpl final : public DriverWalletDataSource {
public:
    explicit DriverWalletDataSourceImpl(std::shared_ptr<HttpRestClient> client);
    // A next-page link is followed as it stands (the client refuses one off
    // the tenant's https origin before sending); otherwise the wallet route
    // with the request's query.
    QCoro::Task<delivery::Wallet> walletHist(PageRequest request, std::shared_ptr<CancelToken> cancel = {}) override;
    // The body is {"collect_token": token}, the token as given; `cancel`
    // aborts the request on the wire. Any 2xx is a hand-over done, whatever
    // its body (decodeHandOverAnswer).
    QCoro::Task<delivery::DriverActionResponse> walletTransfer(QString collectToken, QString handOverKey = {},
                                                                std::shared_ptr<CancelToken> cancel = {}) override;

private:
    std::shared_ptr<HttpRestClient> m_client;
};

} // namespace zarvo
