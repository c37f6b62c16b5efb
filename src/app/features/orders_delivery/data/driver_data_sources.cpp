/*
 * Sends the driver's dashboard, order step and wallet calls through a shared REST client and
 * decodes each answer into a delivery value. The order steps differ in route, body, log label, key
 * and how strictly the answer is read; post does the sending, logging and decoding for them. The
 * two reads go through HttpDelegate::getRequest, and the cash hand-over posts by itself. Errors
 * leave here with their type intact, so the repositories can tell a REST failure from a decode
 * error.
 */
#include "features/orders_delivery/data/driver_data_sources.h"

#include "core/logging/dev_log.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace zarvo {

using namespace delivery;

namespace {

const DevChannelLog& ordersLog()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("delivery"));
    return log;
}

const DevChannelLog& walletLog()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("wallet"));
    return log;
}

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// One key per request: a copy of it that reaches the back-end again (the
// transport resends a request whose reused connection closed) gets the first
// answer instead of carrying the step out twice.
QMap<QString, QString> idempotencyHeader(const QString& key = {})
{
    // An empty key gives a random UUID in its 36-character form without braces; a given key goes
    // out as it stands, so the caller decides what counts as the same step.
    return {{QStringLiteral("Idempotency-Key"), key.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : key}};
}

} // namespace

DriverOrdersDataSourceImpl::DriverOrdersDataSourceImpl(std::shared_ptr<HttpRestClient> client) : m_client(std::move(client))
{
}

QCoro::Task<DecodedDashboard> DriverOrdersDataSourceImpl::activeOrders(std::shared_ptr<CancelToken> cancel)
{
    DecodedDashboard decoded = co_await HttpDelegate::getRequest<DecodedDashboard>(
        ApiRoutes::driver_active_orders(), [](const Json& body) { return decodeDashboard(body); }, *m_client, {},
        std::move(cancel));
    // Three bad entries among twenty still give the driver the other seventeen: the count is
    // logged and travels beside the dashboard, and does not fail the call.
    if (decoded.dropped > 0) {
        ordersLog()([&decoded] { return QStringLiteral("dashboard: %1 entries dropped").arg(decoded.dropped); });
    }
    co_return decoded;
}

// Parameters are taken by value because the coroutine can outlive the caller's statement, and
// references to its locals would dangle after a suspension. label runs twice, before sending and
// once the outcome is known, so it must own what it prints.
QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::post(QString path, RequestBody body,
                                                                   std::function<QString()> label, bool once,
                                                                   AnswerRead read)
{
    ordersLog()([&label] { return QStringLiteral("→ ") + label(); });
    try {
        RestPostOptions options;
        options.body = std::move(body);
        if (once) {
            options.headers = idempotencyHeader();
        }
        // The client answers only a 2xx here.
        const HttpResponse answer = co_await m_client->post(std::move(path), std::move(options));
        // A strict read can throw after the back-end has accepted the request, and the catch below
        // then logs the step as failed. doneOn2xx hands over the raw body without objectBody, so
        // an empty or non-object body still ends as a step done.
        DriverActionResponse response = read == AnswerRead::doneOn2xx
                                            ? decodeStepAnswer(answer.data)
                                            : decodeActionResponse(HttpDelegate::objectBody(answer));
        ordersLog()([&label] { return QStringLiteral("← OK ") + label(); });
        co_return response;
    } catch (const std::exception&) {
        ordersLog()([&label] { return QStringLiteral("✕ ") + label() + QStringLiteral(" failed"); });
        // A bare throw passes on the same exception object; throwing a copy as std::exception
        // would lose the type the repositories sort by.
        throw;
    }
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::scanOrder(QString scanned)
{
    const QString path = ApiRoutes::driver_order_scan();
    // post gets one copy of path and the label keeps another, as post moves its own into the
    // client before the label's last run.
    return post(path, Json{{"order", scanned.toStdString()}},
                [path, scanned] { return QStringLiteral("POST ") + path + QStringLiteral(" scanned=") + scanned; });
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::subOrderScan(QString scanned)
{
    const QString path = ApiRoutes::driver_sub_pickup();
    return post(path, Json{{"subOrder", scanned.toStdString()}},
                [path, scanned] { return QStringLiteral("POST ") + path + QStringLiteral(" scanned=") + scanned; });
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::setOnTheWay(qint64 orderId)
{
    const QString path = ApiRoutes::driver_order_set_on_the_way();
    return post(path, Json{{"order_id", orderId}},
                [path, orderId] { return QStringLiteral("POST %1 order=%2").arg(path).arg(orderId); });
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::markAsPaid(MarkAsPaidParams params)
{
    const QString path = ApiRoutes::location_order_mark_as_paid();
    // A strict read could report a payment already taken as failed and invite a second one, so
    // this step counts as done on a 2xx and carries a fresh key.
    return post(path,
                Json{{"order_id", params.orderId}, {"customer_payment_method", params.customerPaymentMethod.toStdString()}},
                [path, params] {
                    return QStringLiteral("POST %1 order=%2 paid=%3").arg(path).arg(params.orderId).arg(params.customerPaymentMethod);
                },
                true, AnswerRead::doneOn2xx);
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::completeOrder(CompleteOrderParams params)
{
    const QString path = ApiRoutes::driver_order_complete();
    const Json body{{"order_id", params.orderId},
                    {"customer_payment_method", params.customerPaymentMethod.toStdString()},
                    {"otp", params.otp.toStdString()}};
    // Only the code's length goes into the log label, so the code itself stays out of the log:
    // "1234" is logged as otp=4ch.
    const qsizetype otpLength = params.otp.size();
    const qint64 orderId = params.orderId;
    const QString method = params.customerPaymentMethod;
    return post(path, body, [path, orderId, method, otpLength] {
        return QStringLiteral("POST %1 order=%2 pay=%3 otp=%4ch").arg(path).arg(orderId).arg(method).arg(otpLength);
    }, true, AnswerRead::doneOn2xx);
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::deliveryIssue(OrderIssueParam params)
{
    const QString path = ApiRoutes::driver_order_issue();
    // The three-text form of arg fills the markers in one pass, so a "%2" inside the id or the
    // issue stays as typed.
    return post(path, Json{{"order_id", params.orderId.toStdString()}, {"issue", params.issue.toStdString()}},
                [path, params] { return QStringLiteral("POST %1 order=%2 issue=%3").arg(path, params.orderId, params.issue); });
}

std::shared_ptr<FormData> DriverOrdersDataSourceImpl::podForm(const OrderUploadPodParams& params)
{
    auto form = std::make_shared<FormData>();
    form->fields.emplace_back(QStringLiteral("sub_order_id"), QString::number(params.id));
    // Without a photo path the form carries the sub-order id alone; that is a normal call, not an
    // error.
    if (!params.photoPath.isEmpty()) {
        QFile file(params.photoPath);
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("the proof-of-delivery photo cannot be read");
        }
        // The photo is read whole into memory, so the file is no longer needed once this returns.
        // Only its name is sent, not its folder.
        form->files.push_back(FormData::File{QStringLiteral("file"), QFileInfo(params.photoPath).fileName(), {}, file.readAll()});
    }
    return form;
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::uploadSubPOD(OrderUploadPodParams params)
{
    const QString path = ApiRoutes::driver_sub_upload_pod();
    // This method is not a coroutine, so an unreadable photo throws straight out of the call,
    // before post logs anything. The repository makes the call inside resultOf's lambda, where the
    // throw ends up like one from the task.
    std::shared_ptr<FormData> form = podForm(params); // before anything is sent
    return post(path, std::move(form), [path, params] {
        return QStringLiteral("POST %1 sub=%2 photo=%3").arg(path).arg(params.id).arg(flag(!params.photoPath.isEmpty()));
    }, false, AnswerRead::doneOn2xx);
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::assignSubOrder(bool isOnsite, qint64 subOrderId)
{
    const QString path = isOnsite ? ApiRoutes::location_sub_order_assign() : ApiRoutes::driver_sub_order_assign();
    // Both routes take the same body, with the id as text: 42 goes out as "42", while setOnTheWay
    // sends its order id as a JSON number.
    return post(path, Json{{"sub_order_id", QString::number(subOrderId).toStdString()}}, [path, subOrderId, isOnsite] {
        return QStringLiteral("POST %1 sub=%2 onsite=%3").arg(path).arg(subOrderId).arg(flag(isOnsite));
    });
}

QCoro::Task<DriverActionResponse> DriverOrdersDataSourceImpl::resendCustomerOTP(qint64 orderId)
{
    const QString path = ApiRoutes::driver_order_resend_otp();
    return post(path, Json{{"order_id", orderId}},
                [path, orderId] { return QStringLiteral("POST %1 order=%2").arg(path).arg(orderId); });
}

DriverWalletDataSourceImpl::DriverWalletDataSourceImpl(std::shared_ptr<HttpRestClient> client) : m_client(std::move(client))
{
}

QCoro::Task<Wallet> DriverWalletDataSourceImpl::walletHist(PageRequest request, std::shared_ptr<CancelToken> cancel)
{
    const bool byLink = request.nextPageUrl.has_value();
    const QString target = byLink ? *request.nextPageUrl : ApiRoutes::driver_wallet();
    HttpDelegate::GetRequestOptions options;
    // Parameters go only with the wallet route; a next-page link is fetched with none added, so
    // the page it names is not altered.
    if (!byLink) {
        options.queryParams = request.toQueryParams();
    }
    try {
        Wallet wallet = co_await HttpDelegate::getRequest<Wallet>(
            target, [](const Json& body) { return decodeWallet(body); }, *m_client, std::move(options), std::move(cancel));
        walletLog()([&target] { return QStringLiteral("← OK GET ") + target; });
        co_return wallet;
    } catch (const std::exception&) {
        walletLog()([&target] { return QStringLiteral("✕ GET ") + target + QStringLiteral(" failed"); });
        throw;
    }
}

// The caller can supply the key so that a retry after a lost answer repeats it; with a key always
// made here, each attempt would look like a new hand-over.
QCoro::Task<DriverActionResponse> DriverWalletDataSourceImpl::walletTransfer(QString collectToken, QString handOverKey,
                                                                          std::shared_ptr<CancelToken> cancel)
{
    RestPostOptions options;
    options.body = Json{{"collect_token", collectToken.toStdString()}};
    options.headers = idempotencyHeader(handOverKey); // a resent copy must not move the cash twice
    const HttpResponse response =
        co_await m_client->post(ApiRoutes::driver_wallet_collect(), std::move(options), std::move(cancel));
    // The client answers only a 2xx here: the cash has moved. A body we
    // cannot read must not turn that into a failure the driver retries.
    DriverActionResponse decoded = decodeHandOverAnswer(response.data);
    walletLog()([] { return QStringLiteral("← OK transfer ") + ApiRoutes::driver_wallet_collect(); });
    co_return decoded;
}

} // namespace zarvo
