#pragma once

#include "core/components/database/typed/watched_query.h"
#include "core/networking/realtime/realtime_receivers.h"
#include "core/sync/dtos/catalog_dtos.h"
#include "core/sync/domain/push_waker.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class BootstrapEngine;
class CatalogDao;
class Connectivity;
class DatabaseChainLedger;
class IdReconciler;
class ItemPictures;
class OrdersDao;
class PayloadBuilder;
class PullEngine;
class PushEngine;
class SessionDao;
class SyncDao;
class SyncRemoteDataSource;
class TimerHandle;

// Drives the offline-first synchronisation of the till's data: start-up
// (recovery and bootstrap), then a change-feed pull every 120 s and an
// outbox drain every 15 s, on every local write and on reconnection. At most
// one start-up or reload runs at a time; `stop` and every new start-up or
// reload cancel a running bootstrap between pages.
class SyncEngine : public QObject, public PushWaker, public RealtimeChangeSink {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kPullInterval{120};

    // `connectivity` and `pictures` default to the platform's report and the
    // process's picture cache.
    SyncEngine(AppDatabase& database, CatalogDao& catalogDao, OrdersDao& ordersDao, SessionDao& sessionDao,
               SyncDao& syncDao, SyncRemoteDataSource& remote, Connectivity* connectivity = nullptr,
               ItemPictures* pictures = nullptr, QObject* parent = nullptr);
    ~SyncEngine() override;

    // True when this call ran a bootstrap. While a start-up or reload runs,
    // waits for it and returns false (its failure reaches this caller too).
    // Work under way when the engine goes ends with HandlerCanceled.
    QCoro::Task<bool> initialize();
    void start();
    void stop(bool cancelActiveBootstrap = true);
    void triggerPush() override;
    QCoro::Task<void> triggerPull();
    // Clears the catalogue and sync state (unless a bootstrap was under way,
    // which then resumes) and downloads again.
    QCoro::Task<void> reloadAll();
    [[nodiscard]] Watch<QString> watchBootstrapPhase();
    // A change from the realtime channel.
    QCoro::Task<void> applyRealtimeChange(ChangeEntry entry) override;

    [[nodiscard]] bool isRunning() const { return bool(m_pullTimer); }
    [[nodiscard]] PushEngine& pushEngine() { return *m_push; }
    [[nodiscard]] PullEngine& pullEngine() { return *m_pull; }
    [[nodiscard]] BootstrapEngine& bootstrapEngine() { return *m_bootstrap; }

private:
    struct InFlight;
    QCoro::Task<bool> runStartup(qint64 generation);
    QCoro::Task<void> runReload(qint64 generation);
    // Awaits `work`, the start-up or reload `flight` stands for, and tells
    // whoever waits for it how it ended; once the engine is gone it touches
    // only `flight`.
    QCoro::Task<void> settle(std::shared_ptr<InFlight> flight, QCoro::Task<void> work);
    QCoro::Task<void> timerPull();

    AppDatabase& m_database;
    CatalogDao& m_catalogDao;
    SyncDao& m_syncDao;
    std::unique_ptr<Connectivity> m_ownConnectivity;
    // Shared with the work under way on them, which keeps them while it
    // unwinds after the engine went.
    std::shared_ptr<PayloadBuilder> m_payloads;
    std::shared_ptr<IdReconciler> m_reconciler;
    std::shared_ptr<DatabaseChainLedger> m_ledger;
    std::unique_ptr<PushEngine> m_push;
    std::shared_ptr<PullEngine> m_pull;
    std::shared_ptr<BootstrapEngine> m_bootstrap;
    std::shared_ptr<TimerHandle> m_pullTimer;
    std::shared_ptr<InFlight> m_inFlight;
    qint64 m_generation = 0;
};

} // namespace zarvo
