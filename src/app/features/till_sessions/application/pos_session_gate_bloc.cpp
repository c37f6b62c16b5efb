/*
 * Opens and closes the cashier's till session and tells the gate's screen which state it is in. A
 * check only reads the stored row, an open asks the back-end first and then stores its answer, and
 * a close runs through local checks, the back-end's close, the card terminal and finally the local
 * row. That order matters: nothing stored here is removed until the back-end has opened or ended a
 * session, so a refusal leaves the till as it was. Opening and closing events carry a request
 * number that comes back in the resulting states, letting a listener match an answer to its
 * question.
 */
#include "features/till_sessions/application/pos_session_gate_bloc.h"

#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "features/till_sessions/data/pos_session_remote_data_source.h"
#include "features/till_sessions/data/till_session_store_impl.h"
#include "features/till_sessions/domain/till_session_store.h"

namespace zarvo {

namespace {

namespace st = PosSessionGateStates;
namespace gateEv = PosSessionGateEvents;

const DevChannelLog& sessionLog()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("session"));
    return log;
}

QString textOrNone(const QString& text) { return text.isEmpty() ? QStringLiteral("(none)") : text; }

const BilingualText& noActiveSession()
{
    // Static because the function returns a reference, which has to stay valid after the call.
    static const BilingualText text{QStringLiteral("No active session found."), QStringLiteral("لا توجد جلسة متاحة")};
    return text;
}

const BilingualText& saleStillBeingPaid()
{
    static const BilingualText text{
        QStringLiteral("A sale is still being paid for. Finish or resolve it before closing the session."),
        QStringLiteral("ما زالت هناك عملية بيع قيد الدفع. أكملها أو عالجها قبل إغلاق الجلسة.")};
    return text;
}

// What an error the gate did not expect shows: the stock text of an
// internal failure, never the exception's own text (SQL, a path).
BilingualText shownTextOf(const std::exception_ptr& error)
{
    return Failure::fromException(error).text();
}

// The statuses with which the back-end refuses a session token it no longer
// holds open (or never knew).
bool refusesSession(const RestClientException& error)
{
    const std::optional<int> status = error.statusCode();
    // The status alone is not enough: the error must also be a CustomBackendException. A 404
    // carried by another kind of RestClientException does not count, nor does a 500 or an error
    // without a status.
    return dynamic_cast<const CustomBackendException*>(&error) && status && (*status == 401 || *status == 403 || *status == 404);
}

// The body's "code" text, or an empty string when there is no body, the body is not an object, or
// the code is absent or not a string. Callers can therefore compare the result without checking
// the body first.
QString refusalCodeOf(const std::optional<Json>& body)
{
    if (body && body->is_object()) {
        const auto code = body->find("code");
        if (code != body->end() && code->is_string()) {
            return QString::fromStdString(code->get<std::string>());
        }
    }
    return {};
}

} // namespace

QString PosSessionGateStates::Error::toString() const
{
    return QStringLiteral("PosSessionGateState.error(message: ") + message.toString() + QStringLiteral(", statusCode: ")
           + (statusCode ? QString::number(*statusCode) : QStringLiteral("null")) + u')';
}

std::optional<int> requestOf(const PosSessionGateState& state)
{
    // The requires-expression is tested separately for each state type, so a state with a
    // `request` member yields it and one without yields none. A state type added later is covered
    // without a change here.
    return std::visit(
        [](const auto& s) -> std::optional<int> {
            if constexpr (requires { s.request; }) {
                return s.request;
            } else {
                return std::nullopt;
            }
        },
        state);
}

// The PIN is masked here and in CloseSession::toString(), so printing an event does not reveal it.
// Keep it masked when fields are added.
QString PosSessionGateEvents::RegisterSession::toString() const
{
    return QStringLiteral("PosSessionGateEvent.registerSession(userId: ") + QString::number(userId)
           + QStringLiteral(", pin: ***, openingCashAmount: ") + openingCashAmount.text()
           + QStringLiteral(", openingSessionNote: ") + openingSessionNote + u')';
}

QString PosSessionGateEvents::CloseSession::toString() const
{
    return QStringLiteral("PosSessionGateEvent.closeSession(userId: ") + QString::number(userId)
           + QStringLiteral(", pin: ***, closingCashAmount: ") + closingCashAmount.text()
           + QStringLiteral(", reasonOfCashDifference: ") + reasonOfCashDifference.value_or(QStringLiteral("null")) + u')';
}

PosSessionGateBloc::PosSessionGateBloc(OnOpened onOpened, std::shared_ptr<PosSessionRemoteDataSource> remote,
                                       std::shared_ptr<TillSessionStore> store, DisconnectTerminal disconnectTerminal)
    : Bloc(st::Initial{}), m_onOpened(std::move(onOpened)), m_remote(std::move(remote)), m_store(std::move(store)),
      m_disconnect(std::move(disconnectTerminal))
{
    // Sequential handling makes a second event of the same type wait for the first. Two quick
    // close requests thus do not reach the back-end together: once the first has deleted the row,
    // the second finds none and answers "No active session found."
    on(&PosSessionGateBloc::onCheckSession, EventTransformer::sequential);
    on(&PosSessionGateBloc::onRegisterSession, EventTransformer::sequential);
    on(&PosSessionGateBloc::onCloseSession, EventTransformer::sequential);
}

// Wraps the database in a store and delegates, so the handlers are registered in one place only.
PosSessionGateBloc::PosSessionGateBloc(OnOpened onOpened, std::shared_ptr<PosSessionRemoteDataSource> remote,
                                       std::shared_ptr<AppDatabase> database, DisconnectTerminal disconnectTerminal)
    : PosSessionGateBloc(std::move(onOpened), std::move(remote), std::make_shared<TillSessionStoreImpl>(std::move(database)),
                         std::move(disconnectTerminal))
{
}

HandlerTask PosSessionGateBloc::onCheckSession(gateEv::CheckSession, Emit& emit)
{
    std::optional<StoredTillSession> row;
    try {
        row = co_await m_store->activeSession();
    } catch (const std::exception& error) {
        // The till behaves as without a session; the cashier opens one.
        logger().warning(QStringLiteral("[Session] gate check could not read the session: ")
                         + QString::fromUtf8(error.what()));
    }
    if (row) {
        sessionLog()(QStringLiteral("[Session] gate check → OPEN session ") + QString::number(row->id));
        // A check answers without a request number, unlike the answers to opening and closing.
        emit(st::HasSession{});
    } else {
        emit(st::NoSession{});
    }
}

HandlerTask PosSessionGateBloc::onRegisterSession(gateEv::RegisterSession event, Emit& emit)
{
    emit(st::Loading{event.request});
    // The log line names the cashier, the cash and the note, but leaves out the PIN.
    sessionLog()(QStringLiteral("[Session] OPEN requested — cashier=") + QString::number(event.userId)
                 + QStringLiteral(", openingCash=") + event.openingCashAmount.text() + QStringLiteral(", note=")
                 + textOrNone(event.openingSessionNote));
    try {
        const Json opened = co_await m_remote->createSession(event.userId, event.pin, event.openingCashAmount,
                                                              event.openingSessionNote);
        // Decoded and its row built before anything is removed: an answer
        // that does not decode leaves the stored session as it was. The old
        // rows go and the new one comes in one transaction.
        const OpenedTillSession session = co_await m_store->storeOpened(opened);
        sessionLog()(QStringLiteral("[Session] OPENED — id=") + QString::number(session.id) + QStringLiteral(", cashier=")
                     + QString::number(event.userId) + QStringLiteral(", env=")
                     + session.environment.value_or(QStringLiteral("-")));
        if (m_onOpened) {
            // Started, not awaited: the gate reports the open session without waiting for the
            // callback's work to finish.
            fireAndForget(m_onOpened());
        }
        emit(st::HasSession{event.request});
    } catch (const RestClientException& error) {
        sessionLog()(QStringLiteral("[Session] OPEN FAILED for cashier=") + QString::number(event.userId));
        logger().info(QStringLiteral("[Session] the back-end refused the open (status %1)")
                          .arg(error.statusCode() ? QString::number(*error.statusCode()) : QStringLiteral("none")));
        // A back-end refusal is shown in its own words and with its status. Other failures, such
        // as a row that could not be stored, go to the handler below and show the stock text.
        emit(st::Error{error.message(), error.statusCode(), event.request});
    } catch (const std::exception&) {
        sessionLog()(QStringLiteral("[Session] OPEN FAILED for cashier=") + QString::number(event.userId));
        // LoggedError::current() and std::current_exception() read the exception being handled, so
        // both calls have to stay inside this catch block.
        logger().error(QStringLiteral("[Session] the opened session could not be stored"), LoggedError::current(),
                       currentStackTrace());
        emit(st::Error{shownTextOf(std::current_exception()), std::nullopt, event.request});
    }
}

// Tells a session that has ended from a cashier who may not close it. The code "session_not_open"
// gives true without another request. Otherwise the same token is tried on the summary: a back-end
// 401, 403 or 404 gives true, while a 500, an error without a status or any summary gives false.
// Doubt therefore counts as still open, and the caller keeps the local row.
QCoro::Task<bool> PosSessionGateBloc::sessionIsOverOnBackend(std::optional<QString> accessToken, const Json& refusal)
{
    // The back-end's own word that the session is not open: no need to ask.
    if (refusalCodeOf(refusal) == QLatin1String("session_not_open")) {
        co_return true;
    }
    try {
        (void)co_await m_remote->fetchSessionSummary(std::move(accessToken));
    } catch (const RestClientException& error) {
        co_return refusesSession(error);
    } catch (const std::invalid_argument&) {
        // An answer without its figures is still an answer: the session is
        // known there.
        co_return false;
    }
    co_return false;
}

HandlerTask PosSessionGateBloc::onCloseSession(gateEv::CloseSession event, Emit& emit)
{
    emit(st::Loading{event.request});
    sessionLog()(QStringLiteral("[Session] CLOSE requested — cashier=") + QString::number(event.userId)
                 + QStringLiteral(", closingCash=") + event.closingCashAmount.text() + QStringLiteral(", reason=")
                 + event.reasonOfCashDifference.value_or(QStringLiteral("(none)")));

    // 2. The open session.
    std::optional<StoredTillSession> row;
    // Without the row there is neither a token nor an id to close with, so a failed read ends the
    // close before the back-end hears of it.
    try {
        row = co_await m_store->activeSession();
    } catch (const std::exception&) {
        logger().error(QStringLiteral("[Session] the open session could not be read for the close"), LoggedError::current());
        emit(st::Error{shownTextOf(std::current_exception()), std::nullopt, event.request});
        co_return;
    }
    if (!row) {
        emit(st::Error{noActiveSession(), std::nullopt, event.request});
        co_return;
    }

    // 3. A sale whose tender was charged or whose terminal answer is still
    // out holds the close.
    try {
        const int held = co_await m_store->salesBeingPaid();
        if (held > 0) {
            sessionLog()(QStringLiteral("[Session] CLOSE refused — ") + QString::number(held)
                         + QStringLiteral(" sale(s) hold a charged or unanswered tender"));
            emit(st::Error{saleStillBeingPaid(), std::nullopt, event.request});
            co_return;
        }
    } catch (const std::exception&) {
        // Unlike the failed read above, a failed check does not end the close: the handler carries
        // on with step 4.
        logger().error(QStringLiteral("close-session draft check failed — closing unverified"), LoggedError::current(),
                       currentStackTrace());
    }

    // 4. The back-end's close.
    std::optional<CustomBackendException> forbidden;
    try {
        (void)co_await m_remote->closeSession(row->accessToken, event.userId, event.pin, row->id,
                                              event.reasonOfCashDifference, event.closingCashAmount);
        sessionLog()(QStringLiteral("[Session] backend closed session ") + QString::number(row->id));
    } catch (const RestClientException& error) {
        // An empty status also differs from 403, so a request that failed without any status ends
        // here too, with the local row kept.
        if (error.statusCode() != 403) {
            logger().info(QStringLiteral("[Session] the back-end refused the close of session %1 (status %2)")
                              .arg(row->id)
                              .arg(error.statusCode() ? QString::number(*error.statusCode()) : QStringLiteral("none")));
            emit(st::Error{error.message(), std::nullopt, event.request});
            co_return;
        }
        // Kept for after the try block, because C++ does not allow co_await inside a catch handler
        // and deciding what a 403 means takes another request.
        forbidden.emplace(error.message(), error.statusCode(), error.error());
    } catch (const std::exception&) {
        // An answer without its session record: nothing says the session
        // closed, so the row stays and the close can be tried again.
        logger().error(QStringLiteral("[Session] the close answer of session %1 does not read").arg(row->id),
                       LoggedError::current());
        emit(st::Error{shownTextOf(std::current_exception()), std::nullopt, event.request});
        co_return;
    }
    if (forbidden) {
        // A 403 is also what an employee without the close right gets: the
        // session is over only when the back-end refuses its token for the
        // summary too.
        if (!co_await sessionIsOverOnBackend(row->accessToken, forbidden->error().value_or(Json()))) {
            logger().info(QStringLiteral("[Session] the back-end refused the close of session %1 (status 403)").arg(row->id));
            emit(st::Error{forbidden->message(), std::nullopt, event.request});
            co_return;
        }
        // From here the close goes on as if the back-end had just accepted it, so the terminal and
        // the local row are still dealt with. Stopping here would leave the cashier in a session
        // that no longer exists there.
        logger().info(QStringLiteral("[Session] session %1 is no longer open on the back-end; clearing it here").arg(row->id));
    }

    // 5. The card terminal drops the cashier's session. The back-end has
    // closed it already, so a terminal that does not let go changes nothing
    // of the close.
    bool terminalStillHeld = false;
    // An empty callback skips this step and leaves terminalStillHeld false.
    if (m_disconnect) {
        try {
            co_await m_disconnect();
        } catch (...) {
            // Catches everything, not just std::exception: whatever the terminal throws, the local
            // row below still has to go.
            terminalStillHeld = true;
            sessionLog()(QStringLiteral("[Session] terminal disconnect on close failed: ") + LoggedError::current().text
                         + QStringLiteral(" — it may still hold this cashier's session"));
            logger().warning(QStringLiteral("[Session] the card terminal did not drop the cashier of closed session ")
                             + QString::number(row->id));
        }
    }

    // 6. The local row.
    if (!co_await clearLocalSession()) {
        // A stale row is recoverable (the next close gets 403 and clears
        // it); a cashier kept in a closed session is not.
        logger().warning(QStringLiteral("[Session] session ") + QString::number(row->id)
                         + QStringLiteral(" is CLOSED on the backend but the local row could not be deleted. Reporting "
                                          "the close as done — the stale row is recoverable, a trapped cashier is not. "
                                          "Closing again will 403 and clear it."));
    }
    sessionLog()(QStringLiteral("[Session] CLOSED — id=") + QString::number(row->id) + QStringLiteral(", counted=")
                 + event.closingCashAmount.text());
    // Sent even when the local row could not be deleted. If the terminal threw, the state carries
    // true as its second value, so a listener can tell that the terminal may still hold the
    // cashier.
    emit(st::NoSession{event.request, terminalStillHeld});
}

// Makes up to kDeleteAttempts tries and reports failure as false instead of throwing, which lets
// the close finish either way.
QCoro::Task<bool> PosSessionGateBloc::clearLocalSession()
{
    for (int attempt = 1; attempt <= kDeleteAttempts; ++attempt) {
        try {
            co_await m_store->clearSessions();
            co_return true;
        } catch (const std::exception& error) {
            logger().warning(QStringLiteral("[Session] local session delete attempt %1/%2 failed: ")
                                 .arg(attempt)
                                 .arg(kDeleteAttempts)
                             + QString::fromUtf8(error.what()));
        }
        if (attempt < kDeleteAttempts) {
            // The wait grows with the attempt: one kDeleteBackoff after the first failure, two
            // after the second. None follows the last, as no try comes after it. It stands outside
            // the catch block because co_await is not allowed in there.
            co_await clock().sleep(kDeleteBackoff * attempt);
        }
    }
    co_return false;
}

ZARVO_BLOC_TEMPLATES(PosSessionGateState, PosSessionGateEvent);

} // namespace zarvo
