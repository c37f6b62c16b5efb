/*
 * Coordinates start-up, reload, the pull timer and the push triggers, and leaves the transfers to
 * the push, pull and bootstrap engines it owns. initialize() and reloadAll() share m_inFlight: the
 * first caller puts its run there, later ones wait for that run, and settle() tells them how it
 * ended. m_generation cancels: a run remembers its number, and its predicate turns true when the
 * number moves on. The timers are separate from start-up, so start() has to be called besides
 * initialize().
 */
#include "core/sync/engine/sync_engine.h"

#include "core/error/failure.h"
#include "core/components/database/executor/running_body.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/executor/completion.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "core/sync/connectivity.h"
#include "core/sync/engine/bootstrap_engine.h"
#include "core/sync/engine/id_reconciler.h"
#include "core/sync/engine/local_id_generator.h"
#include "core/sync/engine/payload_builder.h"
#include "core/sync/engine/pull_engine.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/item_pictures.h"
#include "core/zatca/chain/chain_ledger.h"

namespace zarvo {

namespace {
const DevChannelLog& engineSyncLog()
{
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("pos-sync"));
    return channel;
}
} // namespace

// One start-up or reload, shared by the caller that runs it and those who wait. `failure` is set
// before `done` fires, so a waiter can read it as soon as it resumes.
struct SyncEngine::InFlight {
    db::Completion done;
    std::exception_ptr failure;
    bool ranBootstrap = false;
};

SyncEngine::SyncEngine(AppDatabase& database, CatalogDao& catalogDao, OrdersDao& ordersDao, SessionDao& sessionDao,
                       SyncDao& syncDao, SyncRemoteDataSource& remote, Connectivity* connectivity,
                       ItemPictures* pictures, QObject* parent)
    : QObject(parent), m_database(database), m_catalogDao(catalogDao), m_syncDao(syncDao)
{
    if (!connectivity) {
        m_ownConnectivity = makeSystemConnectivity();
        connectivity = m_ownConnectivity.get();
    }
    ItemPictures& picturesTarget = pictures ? *pictures : itemPictureCache();
    m_payloads = std::make_shared<PayloadBuilder>(database, syncDao);
    m_reconciler = std::make_shared<IdReconciler>(database, syncDao);
    m_ledger = std::make_shared<DatabaseChainLedger>(database);
    // The engine has both a QObject parent and a unique_ptr. The destructor resets the pointer
    // while the parent still exists, which also takes it off the parent's child list, so it is
    // deleted once.
    m_push = std::make_unique<PushEngine>(syncDao, sessionDao, remote, m_payloads, m_reconciler, m_ledger,
                                          connectivity, this);
    m_pull = std::make_shared<PullEngine>(database, syncDao, catalogDao, ordersDao, remote, picturesTarget);
    m_bootstrap = std::make_shared<BootstrapEngine>(database, syncDao, catalogDao, remote, picturesTarget);
}

// Cancels the bootstrap and the timers while m_push still exists, then destroys it ahead of the
// other members.
SyncEngine::~SyncEngine()
{
    stop(true);
    m_push.reset();
}

QCoro::Task<bool> SyncEngine::initialize()
{
    // After the wait only `running` is used, not the engine, which may be gone by then.
    if (const std::shared_ptr<InFlight> running = m_inFlight) {
        co_await running->done.wait();
        if (running->failure) {
            std::rethrow_exception(running->failure);
        }
        co_return false;
    }
    // The first run gets 1; a stop() during it makes the counter 2, and its predicate, 1 != 2,
    // reports cancellation.
    const qint64 generation = ++m_generation;
    auto flight = std::make_shared<InFlight>();
    // Set before the first await, so a second caller finds this run and does not start its own.
    m_inFlight = flight;
    // Arguments and not captures: parameters are copied into the coroutine's frame, while captures
    // would live in the lambda object and be lost with it.
    auto startup = [](SyncEngine* self, std::shared_ptr<InFlight> flight, qint64 generation) -> QCoro::Task<void> {
        flight->ranBootstrap = co_await self->runStartup(generation);
    };
    co_await settle(flight, startup(this, flight, generation));
    co_return flight->ranBootstrap;
}

QCoro::Task<void> SyncEngine::settle(std::shared_ptr<InFlight> flight, QCoro::Task<void> work)
{
    try {
        co_await guardedBy(this, std::move(work));
    } catch (const HandlerCanceled&) {
        // The engine went: whoever waits for this run ends the same way.
        flight->failure = std::current_exception();
        flight->done.fire();
        throw;
    } catch (...) {
        flight->failure = std::current_exception();
    }
    // Cleared before `done` fires, so a waiter that resumes and asks for a new run does not find
    // the finished one.
    if (m_inFlight == flight) {
        m_inFlight.reset();
    }
    flight->done.fire();
    if (flight->failure) {
        std::rethrow_exception(flight->failure);
    }
}

// Local ids are seeded and the outbox recovered before any download. Errors up to
// ensurePullCursor() reach the caller of initialize(), whereas those of the bootstrap and the pull
// after it are logged and give false.
QCoro::Task<bool> SyncEngine::runStartup(qint64 generation)
{
    const auto cancelled = [this, generation] { return m_generation != generation; };
    co_await guardedBy(this, LocalIdGenerator::seedFromDatabase(m_database));
    co_await guardedBy(this, m_push->initialize());
    // Read before the two steps below, so the choice rests on the phase that start-up found.
    const QString phase = co_await guardedBy(this, m_syncDao.getBootstrapPhase());
    co_await guardedBy(this, m_bootstrap->syncMissingDatasets(cancelled));
    co_await guardedBy(this, m_bootstrap->ensurePullCursor());
    if (phase == QLatin1String("completed")) {
        co_return false;
    }
    try {
        if (co_await guardedBy(this, m_bootstrap->run(cancelled))) {
            co_await guardedBy(this, m_pull->pull());
        }
    } catch (const BootstrapCancelledException&) {
        engineSyncLog()(QStringLiteral("start-up bootstrap cancelled"));
        co_return false;
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        // Given up until the next start; what stopped it is logged.
        logFailure(Failure::fromException(std::current_exception()), QStringLiteral("The start-up bootstrap"));
        co_return false;
    }
    co_return true;
}

// May be repeated: the old pull timer is cancelled first, so two never run side by side.
void SyncEngine::start()
{
    m_push->startPeriodicDrain();
    if (m_pullTimer) {
        m_pullTimer->cancel();
    }
    m_pullTimer = clock().schedule(kPullInterval, true, this, [this] { fireAndForget(timerPull()); });
}

// Started with nobody waiting for it, so a failure is logged here and the next tick tries again.
QCoro::Task<void> SyncEngine::timerPull()
{
    try {
        co_await m_pull->pull();
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        logger().error(QStringLiteral("change-feed pull failed"), LoggedError::current(), currentStackTrace());
    }
}

// Does not interrupt a pull or drain under way. Resetting the timer also makes isRunning() false.
void SyncEngine::stop(bool cancelActiveBootstrap)
{
    if (cancelActiveBootstrap) {
        ++m_generation;
    }
    if (m_push) {
        m_push->stopPeriodicDrain();
    }
    if (m_pullTimer) {
        m_pullTimer->cancel();
        m_pullTimer.reset();
    }
}

void SyncEngine::triggerPush()
{
    // A writer wakes the push from inside its transaction's body; the drain
    // is no part of that body: its statements wait for the commit.
    db::ResumeUnmarked outsideTheBody;
    fireAndForget(m_push->drain());
}

// Unlike timerPull(), this lets a failure reach the caller.
QCoro::Task<void> SyncEngine::triggerPull() { co_await m_pull->pull(); }

QCoro::Task<void> SyncEngine::reloadAll()
{
    if (const std::shared_ptr<InFlight> running = m_inFlight) {
        engineSyncLog()(QStringLiteral("reloadAll: a start-up or reload is already running; waiting for it"));
        co_await running->done.wait();
        if (running->failure) {
            std::rethrow_exception(running->failure);
        }
        co_return;
    }
    const qint64 generation = ++m_generation;
    auto flight = std::make_shared<InFlight>();
    m_inFlight = flight;
    co_await settle(flight, runReload(generation));
}

QCoro::Task<void> SyncEngine::runReload(qint64 generation)
{
    const auto cancelled = [this, generation] { return m_generation != generation; };
    std::exception_ptr failure;
    try {
        // The argument is false because moving the generation on would cancel this very reload.
        // The timers stay off while the catalogue is cleared and filled.
        stop(false);
        const QString phase = co_await guardedBy(this, m_syncDao.getBootstrapPhase());
        // A bootstrap left in progress keeps what it has already stored, so nothing is cleared.
        if (phase != QLatin1String("in_progress")) {
            co_await guardedBy(this, m_catalogDao.clearCatalog());
            co_await guardedBy(this, m_syncDao.resetForReload());
        }
        if (co_await guardedBy(this, m_bootstrap->run(cancelled))) {
            co_await guardedBy(this, m_pull->pull());
        }
        start();
        co_return;
    } catch (const BootstrapCancelledException&) {
        // The timers stay stopped after a cancellation.
        engineSyncLog()(QStringLiteral("reload cancelled"));
        co_return;
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // After a failure only the drain is resumed, so local writes still go out; the pull timer
    // stays off until start() is called. The error then reaches the callers through settle().
    m_push->startPeriodicDrain();
    std::rethrow_exception(failure);
}

Watch<QString> SyncEngine::watchBootstrapPhase() { return m_syncDao.watchBootstrapPhase(); }

QCoro::Task<void> SyncEngine::applyRealtimeChange(ChangeEntry entry) { co_await m_pull->applyRealtimeChange(std::move(entry)); }

} // namespace zarvo
