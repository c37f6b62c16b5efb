#include "features/location/location_outbox_module.h"

#include "core/components/database/daos/sync_dao.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/engine/sync_engine.h"

namespace zarvo {

std::function<QCoro::Task<qint64>()> unsentAfterDrain(ServiceLocator& locator)
{
    return [&locator]() -> QCoro::Task<qint64> {
        const std::shared_ptr<SyncEngine> engine = locator.get<SyncEngine>();
        const std::shared_ptr<SyncDao> outbox = locator.get<SyncDao>();
        // Every unsent operation is tried now, even one whose next try a
        // refusal put off: the device moves only once the outbox is empty.
        // The push engine never throws; its requests end by the client's own
        // time-outs.
        co_await engine->pushEngine().drainEverythingNow();
        co_return co_await outbox->countOutboxOps();
    };
}

} // namespace zarvo
