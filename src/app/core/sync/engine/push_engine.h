#pragma once

#include "core/components/database/tables/sync/outbox_ops_table.h"
#include "core/helpers/json.h"
#include "core/zatca/chain/chain_ledger.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class Connectivity;
class IdReconciler;
class OneShotSignal;
class PayloadBuilder;
class SessionDao;
class SyncDao;
class SyncRemoteDataSource;
class TimerHandle;

// Sends the outbox, one operation at a time in queue order, and records what
// came back. An order waits for its customer to have a back-end id, and a
// signed sale or credit note for every earlier document of its chain to be
// acknowledged. A failed send is retried with a growing delay (2 s doubling
// to 256 s, then 300 s) and no limit; a send that got no answer at all is
// due again as soon as the device reports itself connected.
class PushEngine : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kDrainInterval{15};

    PushEngine(SyncDao& syncDao, SessionDao& sessionDao, SyncRemoteDataSource& remote,
               std::shared_ptr<PayloadBuilder> payloads, std::shared_ptr<IdReconciler> reconciler,
               std::shared_ptr<DatabaseChainLedger> ledger, Connectivity* connectivity, QObject* parent = nullptr);
    ~PushEngine() override;

    // Start-up recovery: operations left "sending" become due again, and
    // every queued operation has its id map row.
    QCoro::Task<void> initialize();
    // Sends everything due; when a drain is running, returns at once and that
    // drain looks at the outbox once more before it ends. Never throws, but
    // ends with HandlerCanceled when the engine goes meanwhile (an operation
    // it was sending stays "sending" until the next start).
    QCoro::Task<void> drain();
    // Before the device leaves its location: every queued operation is tried
    // now, whatever its retry's delay, and the call returns once no drain is
    // running (a drain already under way goes round once more, and is waited
    // for). Never throws but HandlerCanceled, as drain().
    QCoro::Task<void> drainEverythingNow();
    void startPeriodicDrain();
    void stopPeriodicDrain();

    [[nodiscard]] bool isOffline() const { return m_offline; }
    [[nodiscard]] bool isDraining() const { return m_draining; }

private:
    // True when dealt with (sent, failed or dropped); false when held back.
    QCoro::Task<bool> processOp(OutboxOp op);
    // Whether to go on to the reconciliation.
    QCoro::Task<bool> applyZatcaAck(const OutboxOp& op, const Json& response,
                                    const std::optional<SignedDocument>& document);
    QCoro::Task<bool> keptUnanswered(const OutboxOp& op, const std::optional<SignedDocument>& document);
    QCoro::Task<void> reconcile(const OutboxOp& op, Json unwrapped, std::optional<QString> resultStatus);
    void onConnectionChanged(bool connected);
    QCoro::Task<void> wakeUnreachable();

    SyncDao& m_syncDao;
    SessionDao& m_sessionDao;
    SyncRemoteDataSource& m_remote;
    // Shared: a send under way keeps them while it unwinds after the engine went.
    std::shared_ptr<PayloadBuilder> m_payloads;
    std::shared_ptr<IdReconciler> m_reconciler;
    std::shared_ptr<DatabaseChainLedger> m_ledger;
    QPointer<Connectivity> m_connectivity;
    std::shared_ptr<TimerHandle> m_timer;
    QMetaObject::Connection m_connectivitySubscription;
    bool m_offline = false;
    bool m_draining = false;
    bool m_wokenWhileDraining = false;
    // Fired when the running drain ends (or the engine goes), for whoever
    // waits on it; none while no drain runs.
    std::shared_ptr<OneShotSignal> m_drainEnded;
};

// The parts of a push answer the engine reads.
namespace push_answer {
// "status" of the first result, when "results" starts with an object.
[[nodiscard]] std::optional<QString> resultStatus(const Json& response);
// The created record: the response itself when it has "id", else the first
// result (or its entry under the entity type), else "data", else the entry
// under the entity type, else the response.
[[nodiscard]] Json unwrap(const Json& response, const QString& entityType);
} // namespace push_answer

} // namespace zarvo
