#include "core/sync/connectivity.h"

#include <QNetworkInformation>

namespace zarvo {

std::unique_ptr<Connectivity> makeSystemConnectivity(QObject* parent)
{
    auto connectivity = std::make_unique<Connectivity>(parent);
    if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance()) {
        QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged,
                         connectivity.get(), [raw = connectivity.get()](QNetworkInformation::Reachability reachability) {
                             Q_EMIT raw->changed(reachability == QNetworkInformation::Reachability::Online);
                         });
    }
    return connectivity;
}

} // namespace zarvo
