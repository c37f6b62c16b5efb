#pragma once

#include "core/scanner/scanner_result.h"

#include <QObject>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// One kind of scanner turned into a stream of scan results. `resultEmitted`
// is the stream: any number of listeners, each seeing only what is emitted
// after it connected; `resultsClosed` ends it. Adapters are owned through
// shared pointers: their asynchronous operations keep them alive until done.
class ScannerInputAdapter : public QObject, public std::enable_shared_from_this<ScannerInputAdapter> {
    Q_OBJECT
public:
    [[nodiscard]] virtual ScannerSource source() const = 0;
    // True when the surface that shows the adapter starts and stops it, so an
    // arbiter leaves it alone.
    [[nodiscard]] virtual bool surfaceManaged() const = 0;

    virtual QCoro::Task<void> start() = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> restart() = 0;
    virtual QCoro::Task<void> dispose() = 0;

Q_SIGNALS:
    void resultEmitted(const zarvo::ScannerResult& result);
    void resultsClosed();
};

// The base of every adapter: the running and disposed flags, the one way to
// publish a code, and start/stop around the subclass's own hooks.
class BaseScannerInputAdapter : public ScannerInputAdapter {
    Q_OBJECT
public:
    // Completes at once when disposed or already running. A failing onStart
    // clears the running flag and rethrows.
    QCoro::Task<void> start() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> restart() override;
    // Stops, marks disposed and ends the results stream; a second call does nothing.
    QCoro::Task<void> dispose() override;

    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

protected:
    virtual QCoro::Task<void> onStart() = 0;
    virtual QCoro::Task<void> onStop() = 0;

    // Publishes a code stamped `at` (now when absent). Drops it, silently,
    // when the adapter is not running or is disposed, or when nothing is left
    // once trimmed. Answers whether it was published.
    bool emitValue(const QString& value, std::optional<ScanInstant> at = std::nullopt);
    // For an onStart that gives up without an error: not running, and no onStop.
    void markStartFailed() { m_running = false; }

private:
    bool m_running = false;
    bool m_disposing = false;
    bool m_disposed = false;
};

// Names an attached external scanner. No probe exists on the platforms the
// terminal runs on, so it always answers none.
struct HardwareScannerProbe {
    static QCoro::Task<std::optional<QString>> detectExternalScanner();
};

} // namespace zarvo
