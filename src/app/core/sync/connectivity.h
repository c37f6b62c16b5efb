#pragma once

#include <QObject>
#include <memory>

namespace zarvo {

// Whether the device reports itself connected, as a stream of changes.
class Connectivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed(bool connected);
};

// The process's one connectivity state (ConnectivityState: the back-end's
// answers and the realtime link), as a stream of its changes: the outbox
// drains, and the screens reload, when the back-end is reached again.
std::unique_ptr<Connectivity> makeSystemConnectivity(QObject* parent = nullptr);

} // namespace zarvo
