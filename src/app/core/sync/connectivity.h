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

// The platform's own report (Qt's network information backend); reports
// nothing where the platform has no backend.
std::unique_ptr<Connectivity> makeSystemConnectivity(QObject* parent = nullptr);

} // namespace zarvo
