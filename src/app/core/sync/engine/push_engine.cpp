/*
 * Takes due operations from the outbox, posts them one after another and records each outcome in
 * the database. The timer, a reconnection or a direct call leads to drain(), which hands each
 * operation to processOp(); that checks what it waits for, builds and sends the body, then passes
 * the answer to applyZatcaAck() and reconcile(). m_draining keeps drains from overlapping, and
 * m_wokenWhileDraining asks the running one for another round. Database and network awaits go
 * through guardedBy(), which ends them with HandlerCanceled once the engine is gone; no member may
 * be touched after that, so handlers rethrow it before their catch-all.
 */
#include "core/sync/engine/push_engine.h"

#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/helpers/json_reader.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/services/one_shot_signal.h"
#include "core/state/guarded_by.h"
#include "core/networking/api_routes.h"
#include "core/sync/connectivity.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/dtos/wire_decoding.h"
#include "core/sync/engine/id_reconciler.h"
#include "core/sync/engine/payload_builder.h"

#include <qcoro/qcorosignal.h>

#include <utility>

namespace zarvo {

using namespace wire;

namespace {

const DevChannelLog& pushSyncLog()
{
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("pos-sync"));
    return channel;
}

// These two types can have a signed document in the ledger, so they take the chain check, the
// missing-row check and the reading of the "zatca" answer; a customer skips all three.
bool carriesInvoice(const OutboxOp& op)
{
    return op.type == QLatin1String("order") || op.type == QLatin1String("credit_note");
}

// Throws for a type without a route. processOp() calls this inside its try block, so an unknown
// type becomes a failed attempt of that one operation and does not abort the whole drain.
QString routeFor(const QString& type)
{
    if (type == QLatin1String("order")) {
        return ApiRoutes::pos_sync_orders();
    }
    if (type == QLatin1String("credit_note")) {
        return ApiRoutes::pos_credit_notes();
    }
    if (type == QLatin1String("customer")) {
        return ApiRoutes::pos_sync_customers();
    }
    throw BadStateError(QStringLiteral("Unknown outbox entity type: ") + type);
}

// The pointer leads into `response` and is valid only while that object lives unchanged. A
// missing, empty or non-array "results", or a first entry that is no object, gives null.
const Json* firstResult(const Json& response)
{
    const Json* results = find(response, "results");
    if (!results || !results->is_array() || results->empty() || !(*results)[0].is_object()) {
        return nullptr;
    }
    return &(*results)[0];
}

// Rethrowing is how the type behind an exception_ptr is reached. RestClientException is tried
// first so that its toString() text is used and not what().
QString textOfError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RestClientException& rest) {
        return rest.toString();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// True only for a connection error without a status code, since a status code means that something
// did reply. The result decides whether a reconnection makes the operation due early or it waits
// out its retry delay.
bool isUnreachable(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ConnectionException& connection) {
        return !connection.statusCode().has_value();
    } catch (...) {
        return false;
    }
}

QString nullable(const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); }

} // namespace

namespace push_answer {

// A status that is not a string, such as the number 200, counts as none.
std::optional<QString> resultStatus(const Json& response)
{
    const Json* first = firstResult(response);
    if (!first) {
        return std::nullopt;
    }
    const Json* status = find(*first, "status");
    return status && status->is_string() ? std::optional<QString>(qstr(*status)) : std::nullopt;
}

// For "order", {"results":[{"status":"ok","order":{"id":7}}]} gives {"id":7}; without the nested
// object the whole first result is returned. A top-level "id" wins over all other shapes, and an
// answer that matches none comes back unchanged, so this does not report a failure.
Json unwrap(const Json& response, const QString& entityType)
{
    const std::string key = entityType.toStdString();
    if (find(response, "id")) {
        return response;
    }
    if (const Json* first = firstResult(response)) {
        const Json* nested = find(*first, key.c_str());
        return nested && nested->is_object() ? *nested : *first;
    }
    if (const Json* data = find(response, "data"); data && data->is_object()) {
        return *data;
    }
    if (const Json* nested = find(response, key.c_str()); nested && nested->is_object()) {
        return *nested;
    }
    return response;
}

} // namespace push_answer

// The DAOs and the remote are held by reference and must outlive the engine. `connectivity` may be
// null; then no reconnection is noticed and retries depend on the timer and on direct calls.
PushEngine::PushEngine(SyncDao& syncDao, SessionDao& sessionDao, SyncRemoteDataSource& remote,
                       std::shared_ptr<PayloadBuilder> payloads, std::shared_ptr<IdReconciler> reconciler,
                       std::shared_ptr<DatabaseChainLedger> ledger, Connectivity* connectivity, QObject* parent)
    : QObject(parent), m_syncDao(syncDao), m_sessionDao(sessionDao), m_remote(remote), m_payloads(std::move(payloads)),
      m_reconciler(std::move(reconciler)), m_ledger(std::move(ledger)), m_connectivity(connectivity)
{
}

// Stops the triggers first, then releases whoever waits in drainEverythingNow(): a drain cut off
// by the engine's end does not reach its own fire().
PushEngine::~PushEngine()
{
    stopPeriodicDrain();
    if (m_drainEnded) {
        m_drainEnded->fire();
    }
}

// Nothing is caught here, so a database error ends the start-up that awaits this.
QCoro::Task<void> PushEngine::initialize()
{
    co_await guardedBy(this, m_syncDao.recoverStuckOps());
    co_await guardedBy(this, m_syncDao.recoverMissingIdMappings());
}

// May be called again while running: the timer is replaced, but the subscription is kept, because
// a second connection would run the handler twice for one report.
void PushEngine::startPeriodicDrain()
{
    if (m_timer) {
        m_timer->cancel();
    }
    // A tick that falls into a running drain starts no second one; it only asks for another round.
    m_timer = clock().schedule(kDrainInterval, true, this, [this] { fireAndForget(drain()); });
    if (!m_connectivitySubscription && m_connectivity) {
        m_connectivitySubscription =
            connect(m_connectivity, &Connectivity::changed, this, [this](bool connected) { onConnectionChanged(connected); });
    }
}

// Ends the triggers, not the work: a drain under way carries on, and drain() can still be called
// directly.
void PushEngine::stopPeriodicDrain()
{
    if (m_timer) {
        m_timer->cancel();
        m_timer.reset();
    }
    if (m_connectivitySubscription) {
        disconnect(m_connectivitySubscription);
        // Emptied so that the next startPeriodicDrain() sees no subscription and connects again.
        m_connectivitySubscription = {};
    }
}

// Acts on the change from offline to connected, so repeated "connected" reports do nothing.
// processOp() also sets m_offline when a send gets no answer, which means the next "connected"
// report wakes the outbox even if no "disconnected" came before it.
void PushEngine::onConnectionChanged(bool connected)
{
    if (!connected) {
        m_offline = true;
    } else if (m_offline) {
        m_offline = false;
        fireAndForget(wakeUnreachable());
    }
}

QCoro::Task<void> PushEngine::wakeUnreachable()
{
    try {
        const qint64 woken = co_await guardedBy(this, m_syncDao.wakeUnreachable());
        // With nothing woken there is no need for an extra drain; other due operations are left to
        // the timer.
        if (woken == 0) {
            co_return;
        }
        pushSyncLog()(QStringLiteral("back online: %1 op(s) that got no answer are due now").arg(woken));
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        logger().error(QStringLiteral("waking ops after reconnect failed"), LoggedError::current(), currentStackTrace());
        co_return;
    }
    co_await drain();
}

// Each round fetches until nothing due is left except what was held back. With operations 1, 2 and
// 3 due and 2 waiting for its customer, 1 and 3 are sent and 2 goes into `skipped`; the next fetch
// leaves 2 out, and if it is empty the round ends.
QCoro::Task<void> PushEngine::drain()
{
    if (m_draining) {
        // The running drain goes round once more: what woke us may have been
        // committed after its last look at the outbox.
        m_wokenWhileDraining = true;
        co_return;
    }
    m_draining = true;
    m_drainEnded = std::make_shared<OneShotSignal>();
    do {
        // Cleared before the first fetch, so a wake-up that arrives during any await below
        // survives until the loop condition reads it.
        m_wokenWhileDraining = false;
        try {
            // A held-back operation stays due, so without this set the inner loop would fetch it
            // again and again. The set starts empty in each round, which gives such operations a
            // new chance after a wake-up.
            QSet<qint64> skipped;
            int processed = 0;
            for (;;) {
                const std::vector<OutboxOp> due = co_await guardedBy(this, m_syncDao.getPendingOps(skipped));
                if (due.empty()) {
                    break;
                }
                for (const OutboxOp& op : due) {
                    if (co_await guardedBy(this, processOp(op))) {
                        ++processed;
                    } else {
                        skipped.insert(op.id);
                    }
                }
            }
            if (processed > 0) {
                co_await guardedBy(this, m_syncDao.updateLastPushAt());
            }
        } catch (const HandlerCanceled&) {
            // m_draining and m_drainEnded are left alone here, since they went with the engine.
            throw;
        } catch (...) {
            // An error that escapes processOp() or a fetch ends this round only. What is still due
            // waits for the next drain, or for another round if one was asked for.
            logger().error(QStringLiteral("outbox drain aborted"), LoggedError::current(), currentStackTrace());
        }
    } while (m_wokenWhileDraining);
    // No await lies between the last test of m_wokenWhileDraining and this reset, so a wake-up on
    // the engine's thread cannot fall in between and be lost. The member is emptied before fire(),
    // so a resumed waiter finds no drain running.
    m_draining = false;
    std::exchange(m_drainEnded, nullptr)->fire();
}

QCoro::Task<void> PushEngine::drainEverythingNow()
{
    try {
        const qint64 woken = co_await guardedBy(this, m_syncDao.makeAllDue());
        if (woken > 0) {
            pushSyncLog()(QStringLiteral("%1 op(s) put off are due now: the device is about to leave its location").arg(woken));
        }
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        // Not fatal: the drain below still sends whatever is due already.
        logger().error(QStringLiteral("making the outbox due before a move failed"), LoggedError::current(),
                       currentStackTrace());
    }
    if (!m_draining) {
        co_await drain();
        co_return;
    }
    // The copy keeps the signal alive, because the drain drops the member when it ends. The flag
    // sends that drain round again for the operations just made due. hasFired() is tested since a
    // Qt signal emitted earlier would not resume a later waiter.
    const std::shared_ptr<OneShotSignal> ended = m_drainEnded;
    m_wokenWhileDraining = true;
    if (!ended->hasFired()) {
        co_await guardedBy(this, qCoro(ended.get(), &OneShotSignal::fired));
    }
}

QCoro::Task<bool> PushEngine::processOp(OutboxOp op)
{
    // Every await is guarded: the engine may go while any of them waits.
    // What the awaited work runs on stays with this frame, so that work can
    // finish after the engine went.
    const std::shared_ptr<DatabaseChainLedger> ledger = m_ledger;
    const std::shared_ptr<PayloadBuilder> payloads = m_payloads;
    // Held back before markSending(), so waiting leaves the operation's state as it was and counts
    // as no failed attempt.
    if (op.dependsOnType && op.dependsOnLocalId &&
        !co_await guardedBy(this, m_syncDao.isDependencyResolved(*op.dependsOnType, *op.dependsOnLocalId))) {
        co_return false;
    }
    std::optional<SignedDocument> document;
    // The ledger finds the signed document by the idempotency key. A document with ICV 12, for
    // example, is held back while one with ICV 11 of the same series and unit is still queued.
    // Without a document there is no chain position to respect, and the operation goes ahead.
    if (carriesInvoice(op)) {
        document = co_await guardedBy(this, ledger->documentForOrder(op.idempotencyKey));
        if (document && co_await guardedBy(this, m_syncDao.hasEarlierSignedSaleQueued(document->position.icv,
                                                                                      document->position.icvSeries,
                                                                                      document->position.unitKey))) {
            co_return false;
        }
    }
    co_await guardedBy(this, m_syncDao.markSending(op.id));

    // Carried out of the catch block because C++ allows no co_await inside a handler, and
    // markFailed() has to be awaited.
    std::exception_ptr failure;
    try {
        const std::optional<Json> payload = co_await guardedBy(this, payloads->build(op.entityId, op.type));
        // No payload means the business row is gone. An operation with nothing left to report is
        // acknowledged and so leaves the queue, but a signed document not yet accepted is marked
        // failed to keep it there. The error is logged on the first attempt only, as the retries
        // have no limit.
        if (!payload) {
            if (carriesInvoice(op) && document &&
                !co_await guardedBy(this, ledger->isAccepted(document->position.invoiceUuid))) {
                if (op.attempts == 0) {
                    logger().error(QStringLiteral("signed ") + op.type + u' ' + op.idempotencyKey +
                                   QStringLiteral(" has no business row; its invoice cannot reach the server"));
                }
                co_await guardedBy(this, m_syncDao.markFailed(op.id, QStringLiteral("signed ") + op.type +
                                                                         QStringLiteral(" without its business row")));
            } else {
                co_await guardedBy(this, m_syncDao.markAcked(op.id));
            }
            co_return true;
        }
        Json item = Json::object();
        // A credit note goes to its own route without these two keys. Payload entries are copied
        // afterwards, so one with the same name would replace the value set here.
        if (op.type != QLatin1String("credit_note")) {
            item["operation"] = json(op.operation);
            item["entity"] = json(op.type);
        }
        for (const auto& [key, value] : payload->items()) {
            item[key] = value;
        }
        // The item is sent as a list of one, as in
        // {"payload":[{"operation":...,"entity":"customer",...}]}, which is why the answer is read
        // from its first result.
        Json body = Json::object();
        body["payload"] = Json::array({std::move(item)});

        const std::optional<PosSession> session = co_await guardedBy(this, m_sessionDao.getActiveSession());
        const std::optional<QString> token = session ? session->personalAccessToken : std::nullopt;
        const QString route = routeFor(op.type);
        const Json response =
            co_await guardedBy(this, m_remote.pushOperation(token, op.idempotencyKey, std::move(body), route));

        // False means that applyZatcaAck() has already marked the operation failed for a later
        // resend; reconciling it now could acknowledge it.
        if (carriesInvoice(op) && !co_await guardedBy(this, applyZatcaAck(op, response, document))) {
            co_return true;
        }
        co_await guardedBy(this, reconcile(op, push_answer::unwrap(response, op.type), push_answer::resultStatus(response)));
        co_return true;
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }

    // Errors from recording the answer end up here as well as failed sends, so an operation the
    // server has already taken may be sent again, under the same idempotency key.
    const bool unreachable = isUnreachable(failure);
    const QString text = textOfError(failure);
    if (unreachable) {
        m_offline = true;
        pushSyncLog()(QStringLiteral("push of ") + op.type + u' ' + op.entityId + QStringLiteral(" got no answer: ") + text);
    } else {
        logger().error(QStringLiteral("push failed for %1 %2 (attempt %3)").arg(op.type, op.entityId).arg(op.attempts + 1),
                       LoggedError::of(failure), currentStackTrace());
    }
    co_await guardedBy(this, m_syncDao.markFailed(op.id, text, unreachable));
    co_return true;
}

// Handles an answer without a "zatca" object. True means the operation was marked failed and will
// be resent; false means there is no signed document or the ledger already has it as accepted, so
// the missing part does not matter.
QCoro::Task<bool> PushEngine::keptUnanswered(const OutboxOp& op, const std::optional<SignedDocument>& document)
{
    const std::shared_ptr<DatabaseChainLedger> ledger = m_ledger;
    if (!document || co_await guardedBy(this, ledger->isAccepted(document->position.invoiceUuid))) {
        co_return false;
    }
    co_await guardedBy(this, ledger->recordUnanswered(m_syncDao.executor(), document->position.invoiceUuid));
    const QString text = QStringLiteral("server gave no answer for invoice %1 (ICV %2); resending later")
                             .arg(document->position.invoiceNumber)
                             .arg(document->position.icv);
    // Only the first attempt is logged as an error; repeats are warnings.
    if (op.attempts == 0) {
        logger().error(text);
    } else {
        logger().warning(text);
    }
    co_await guardedBy(this, m_syncDao.markFailed(op.id, QStringLiteral("zatca: no answer")));
    co_return true;
}

// Records the server's verdict on the invoice. Accepted and finally refused documents both give
// true and go on to reconciliation, while a retryable refusal or a missing verdict gives false
// with the operation still queued.
QCoro::Task<bool> PushEngine::applyZatcaAck(const OutboxOp& op, const Json& response,
                                            const std::optional<SignedDocument>& document)
{
    const Json* first = firstResult(response);
    const Json* ack = first ? find(*first, "zatca") : nullptr;
    if (!ack || !ack->is_object()) {
        co_return !co_await guardedBy(this, keptUnanswered(op, document));
    }
    // Only a JSON true counts, here and for "retryable": a missing value or the string "true"
    // reads as false. An object with neither key is therefore a final refusal.
    const Json* acceptedValue = find(*ack, "accepted");
    const bool accepted = acceptedValue && acceptedValue->is_boolean() && acceptedValue->get<bool>();
    const std::optional<QString> code = decodeText(*ack, "code");
    const Json* retryableValue = find(*ack, "retryable");
    const bool retryable = retryableValue && retryableValue->is_boolean() && retryableValue->get<bool>();
    std::optional<QString> message;
    if (const Json* text = find(*ack, "message"); text && text->is_string() && !qstr(*text).trimmed().isEmpty()) {
        message = qstr(*text).trimmed();
    }
    if (document) {
        // A value that is not a JSON number, such as "13" in quotes, is passed on as none.
        const Json* next = find(*ack, "next_icv_expected");
        const std::optional<qint64> nextIcv =
            next && next->is_number() ? json_reader::integralOf(*next) : std::nullopt;
        const std::shared_ptr<DatabaseChainLedger> ledger = m_ledger;
        // Message and retryable flag describe a refusal, so both are left out for an accepted
        // invoice.
        co_await guardedBy(this, ledger->recordAck(m_syncDao.executor(), accepted, code, document->position.invoiceUuid,
                                                    accepted ? std::nullopt : message, nextIcv,
                                                    decodeText(*ack, "reporting_status"),
                                                    accepted ? std::nullopt : std::optional<bool>(retryable)));
        if (!accepted && retryable) {
            logger().warning(QStringLiteral("invoice ") + document->position.invoiceNumber + QStringLiteral(" not accepted yet (") +
                             nullable(code) + (message ? QStringLiteral(": ") + *message : QString()) +
                             QStringLiteral("); resending later"));
            co_await guardedBy(this, m_syncDao.markFailed(op.id, QStringLiteral("zatca: ") + nullable(code)));
            co_return false;
        }
        if (!accepted) {
            logger().error(QStringLiteral("server refused invoice %1 (ICV %2) for good: %3")
                               .arg(document->position.invoiceNumber)
                               .arg(document->position.icv)
                               .arg(nullable(code)));
        }
    } else if (!accepted) {
        logger().error(QStringLiteral("server refused unsigned sale ") + op.idempotencyKey + QStringLiteral(": ") +
                       nullable(code));
    }
    co_return true;
}

// The reconciler is given op.id because this method does not acknowledge customers and orders
// itself. The last branch is for credit notes, as routeFor() has thrown for any other type before
// a send.
QCoro::Task<void> PushEngine::reconcile(const OutboxOp& op, Json unwrapped, std::optional<QString> resultStatus)
{
    const qint64 localId = op.entityId.toLongLong();
    const std::shared_ptr<IdReconciler> reconciler = m_reconciler;
    if (op.type == QLatin1String("customer")) {
        co_await guardedBy(this, reconciler->reconcileCustomer(localId, op.id, std::move(unwrapped)));
    } else if (op.type == QLatin1String("order")) {
        co_await guardedBy(this, reconciler->reconcileOrder(localId, op.id, std::move(unwrapped), std::move(resultStatus)));
    } else {
        co_await guardedBy(this, m_syncDao.markAcked(op.id));
    }
}

} // namespace zarvo
