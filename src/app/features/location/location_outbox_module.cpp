#include "features/location/location_outbox_module.h"

#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/services/one_shot_signal.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/engine/sync_engine.h"

#include <qcoro/qcorosignal.h>

namespace zarvo {

std::function<QCoro::Task<qint64>()> unsentAfterDrain(ServiceLocator& locator)
{
    return [&locator]() -> QCoro::Task<qint64> {
        const std::shared_ptr<SyncEngine> engine = locator.get<SyncEngine>();
        const std::shared_ptr<SyncDao> outbox = locator.get<SyncDao>();
        // Every unsent operation is tried now, even one whose next try a
        // refusal put off: the device moves only once the outbox is empty.
        // The move waits for that drain kMoveDrainLimit at the most (a send
        // that hangs would hold it until the client's own time-out); what is
        // still queued then is counted, and the drain goes on meanwhile under
        // the location the device still has.
        const auto ended = std::make_shared<OneShotSignal>();
        fireAndForget([](std::shared_ptr<SyncEngine> engine, std::shared_ptr<OneShotSignal> ended) -> QCoro::Task<void> {
            co_await engine->pushEngine().drainEverythingNow();
            ended->fire();
        }(engine, ended));
        if (!ended->hasFired()) {
            const std::shared_ptr<TimerHandle> limit =
                clock().schedule(kMoveDrainLimit, false, ended.get(), [weak = std::weak_ptr<OneShotSignal>(ended)] {
                    if (const std::shared_ptr<OneShotSignal> still = weak.lock()) {
                        still->fire();
                    }
                });
            co_await qCoro(ended.get(), &OneShotSignal::fired);
            limit->cancel();
        }
        co_return co_await outbox->countOutboxOps();
    };
}

} // namespace zarvo
