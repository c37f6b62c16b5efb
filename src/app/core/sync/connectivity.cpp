/*
 * Forwards the changes of the shared connectivity state through a newly made object.
 */
#include "core/sync/connectivity.h"

#include "core/services/connectivity_state.h"

namespace zarvo {

std::unique_ptr<Connectivity> makeSystemConnectivity(QObject* parent)
{
    auto connectivity = std::make_unique<Connectivity>(parent);
    // The new object is also the context, so its destruction drops the connection before raw
    // dangles.
    QObject::connect(&ConnectivityState::instance(), &ConnectivityState::changed, connectivity.get(),
                     [raw = connectivity.get()](bool online) { Q_EMIT raw->changed(online); });
    return connectivity;
}

} // namespace zarvo
