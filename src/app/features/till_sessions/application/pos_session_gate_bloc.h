#pragma once

// The one holder that knows whether this till has an open session, and
// that opens and closes it. The back-end holds the session of record; the
// device's copy is the one pos_sessions row every other screen reads, which
// the gate alone writes: an open replaces it, a close deletes it.

#include "core/error/bilingual_text.h"
#include "core/helpers/money/halalas.h"
#include "core/state/bloc.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class PosSessionRemoteDataSource;
class TillSessionStore;

// ---- states ----
//
// Outcomes carry the request they answer (0 for a check), so a page acts
// only on the answer to its own open or close, never on a check's that
// happens to arrive while it waits.
namespace PosSessionGateStates {
struct Initial {
    bool operator==(const Initial&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("PosSessionGateState.initial()"); }
};
struct Loading {
    int request = 0;
    bool operator==(const Loading&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("PosSessionGateState.loading()"); }
};
struct HasSession {
    int request = 0;
    bool operator==(const HasSession&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("PosSessionGateState.hasSession()"); }
};
struct NoSession {
    int request = 0;
    // A close went through but the card terminal did not drop the cashier's
    // session: the session stays closed, and the cashier is told.
    bool terminalStillHeld = false;
    bool operator==(const NoSession&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("PosSessionGateState.noSession()"); }
};
struct Error {
    BilingualText message;
    // The HTTP status of a refused open; none otherwise.
    std::optional<int> statusCode;
    int request = 0;
    bool operator==(const Error&) const = default;
    [[nodiscard]] QString toString() const;
};
} // namespace PosSessionGateStates

using PosSessionGateState =
    std::variant<PosSessionGateStates::Initial, PosSessionGateStates::Loading, PosSessionGateStates::HasSession,
                 PosSessionGateStates::NoSession, PosSessionGateStates::Error>;

[[nodiscard]] inline bool hasSession(const PosSessionGateState& state)
{
    return std::holds_alternative<PosSessionGateStates::HasSession>(state);
}
[[nodiscard]] inline bool isLoading(const PosSessionGateState& state)
{
    return std::holds_alternative<PosSessionGateStates::Loading>(state);
}
// The request an outcome answers; none for the initial state and checks.
[[nodiscard]] std::optional<int> requestOf(const PosSessionGateState& state);

// ---- events ----
//
// Their text forms write "pin: ***": the PIN never reaches an event log.
namespace PosSessionGateEvents {
struct CheckSession {
    bool operator==(const CheckSession&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("PosSessionGateEvent.checkSession()"); }
};
struct RegisterSession {
    qint64 userId = 0;
    QString pin;
    Halalas openingCashAmount;
    QString openingSessionNote;
    int request = 0;
    bool operator==(const RegisterSession&) const = default;
    [[nodiscard]] QString toString() const;
};
struct CloseSession {
    qint64 userId = 0;
    QString pin;
    Halalas closingCashAmount;
    std::optional<QString> reasonOfCashDifference;
    int request = 0;
    bool operator==(const CloseSession&) const = default;
    [[nodiscard]] QString toString() const;
};
} // namespace PosSessionGateEvents

using PosSessionGateEvent = std::variant<PosSessionGateEvents::CheckSession, PosSessionGateEvents::RegisterSession,
                                         PosSessionGateEvents::CloseSession>;

ZARVO_EXTERN_BLOC(PosSessionGateState, PosSessionGateEvent);

// Sequential: one event at a time, in arrival order. Make it with
// makeHolder<PosSessionGateBloc>(…).
class PosSessionGateBloc final : public Bloc<PosSessionGateState, PosSessionGateEvent> {
    Q_OBJECT
public:
    // Started once the session is stored, and not awaited (the e-invoicing
    // unit's status refresh).
    using OnOpened = std::function<QCoro::Task<void>()>;
    // Drops the cashier's session on the card terminal, once the back-end has
    // closed the session. A failure does not undo the close: it is traced and
    // the outcome says so.
    using DisconnectTerminal = std::function<QCoro::Task<void>()>;

    static constexpr int kDeleteAttempts = 3;
    static constexpr std::chrono::milliseconds kDeleteBackoff{400};

    PosSessionGateBloc(OnOpened onOpened, std::shared_ptr<PosSessionRemoteDataSource> remote,
                       std::shared_ptr<TillSessionStore> store, DisconnectTerminal disconnectTerminal = {});
    // Over the device's database, read and written through the till
    // session's store.
    PosSessionGateBloc(OnOpened onOpened, std::shared_ptr<PosSessionRemoteDataSource> remote,
                       std::shared_ptr<AppDatabase> database, DisconnectTerminal disconnectTerminal = {});

    // A number for a page's next open or close, to match the outcome to it.
    [[nodiscard]] int nextRequest() { return ++m_requests; }

private:
    using Emit = Emitter<PosSessionGateState>;
    HandlerTask onCheckSession(PosSessionGateEvents::CheckSession event, Emit& emit);
    HandlerTask onRegisterSession(PosSessionGateEvents::RegisterSession event, Emit& emit);
    HandlerTask onCloseSession(PosSessionGateEvents::CloseSession event, Emit& emit);

    // Whether the back-end no longer holds the session open for this
    // device, asked after a 403 on the close: the session's own token is
    // refused there too.
    QCoro::Task<bool> sessionIsOverOnBackend(std::optional<QString> accessToken, const Json& refusal);
    // Up to three deletes of the local row, 400 ms then 800 ms apart.
    QCoro::Task<bool> clearLocalSession();

    OnOpened m_onOpened;
    std::shared_ptr<PosSessionRemoteDataSource> m_remote;
    std::shared_ptr<TillSessionStore> m_store;
    DisconnectTerminal m_disconnect;
    int m_requests = 0;
};

} // namespace zarvo
