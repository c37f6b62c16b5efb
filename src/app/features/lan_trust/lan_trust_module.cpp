#include "features/lan_trust/lan_trust_module.h"

#include "core/helpers/async.h"
#include "core/helpers/service_locator.h"
#include "core/logging/logger.h"
#include "core/networking/http_rest_client.h"
#include "features/lan_trust/application/lan_node_cubit.h"

namespace zarvo {

void buildLanNode(ServiceLocator& locator, const QString& appDataFolder)
{
    locator.registerSingleton<LanNodeCubit>(makeHolder<LanNodeCubit>(locator.get<HttpRestClient>(), appDataFolder));
}

void closeLanNode(ServiceLocator& locator)
{
    if (!locator.isRegistered<LanNodeCubit>()) {
        return;
    }
    const std::shared_ptr<LanNodeCubit> node = locator.get<LanNodeCubit>();
    if (node->isClosed()) {
        return;
    }
    fireAndForget(node->closeNode());
    if (!node->isClosed()) {
        // Only a started node has stops to wait for; the loop that would
        // run them has ended.
        logger().warning(QStringLiteral("store network: the node was still stopping when the process ended"));
    }
}

} // namespace zarvo
