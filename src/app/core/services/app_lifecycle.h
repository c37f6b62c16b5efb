#pragma once

#include <QObject>
#include <memory>

namespace zarvo {

// The application going to the background and coming back, as signals.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The application is no longer shown (hidden or suspended).
    void paused();
    // The application is active again (also sent when it was never paused).
    void resumed();
};

// The platform's report (the GUI application's state); reports nothing
// without a GUI application.
std::unique_ptr<AppLifecycle> makeSystemAppLifecycle(QObject* parent = nullptr);

} // namespace zarvo
