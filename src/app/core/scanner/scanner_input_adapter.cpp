/*
 * Guards an adapter's life with flags that change around the subclass hooks. Starting raises the
 * running flag before onStart, stopping lowers it before onStop, and disposal stops first and then
 * closes the results. A value is published only while the running flag is up, and each operation
 * that awaits holds a shared pointer to the adapter across its waits.
 */
#include "core/scanner/scanner_input_adapter.h"

#include "core/helpers/clock.h"
#include "core/state/guarded_by.h"

namespace zarvo {

QString textForm(ScannerSource source)
{
    switch (source) {
    case ScannerSource::camera:
        return QStringLiteral("ScannerSource.camera");
    case ScannerSource::keyboardEmulation:
        return QStringLiteral("ScannerSource.keyboardEmulation");
    case ScannerSource::usb:
        return QStringLiteral("ScannerSource.usb");
    case ScannerSource::builtIn:
        return QStringLiteral("ScannerSource.builtIn");
    }
    return {};
}

QString textForm(ScannerInputSurface surface)
{
    return surface == ScannerInputSurface::camera ? QStringLiteral("ScannerInputSurface.camera")
                                                  : QStringLiteral("ScannerInputSurface.hardware");
}

ScanInstant ScanInstant::now()
{
    return {clock().now(), clock().monotonicMicros()};
}

QCoro::Task<void> BaseScannerInputAdapter::start()
{
    if (m_disposed || m_running) {
        co_return;
    }
    const auto kept = keepAliveUntilDone(shared_from_this());
    // Raised before the hook, so a value emitted inside onStart gets through and a second start
    // during the wait returns at once.
    m_running = true;
    try {
        co_await onStart();
    } catch (...) {
        m_running = false;
        throw;
    }
}

QCoro::Task<void> BaseScannerInputAdapter::stop()
{
    if (!m_running) {
        co_return;
    }
    const auto kept = keepAliveUntilDone(shared_from_this());
    // Lowered before the hook: values that arrive while onStop is awaited are dropped, and a
    // second stop returns without waiting for the first.
    m_running = false;
    co_await onStop();
}

QCoro::Task<void> BaseScannerInputAdapter::restart()
{
    const auto kept = keepAliveUntilDone(shared_from_this());
    co_await stop();
    co_await start();
}

QCoro::Task<void> BaseScannerInputAdapter::dispose()
{
    if (m_disposed || m_disposing) {
        co_return;
    }
    const auto kept = keepAliveUntilDone(shared_from_this());
    // Set before the wait, so a second dispose during the stop returns early and listeners aren't
    // told twice that the results closed.
    m_disposing = true;
    co_await stop();
    m_disposed = true;
    Q_EMIT resultsClosed();
}

bool BaseScannerInputAdapter::emitValue(const QString& value, std::optional<ScanInstant> at)
{
    if (!m_running || m_disposed) {
        return false;
    }
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    const ScanInstant when = at.value_or(ScanInstant::now());
    Q_EMIT resultEmitted(ScannerResult{trimmed, source(), when.at, when.monotonicMicros});
    return true;
}

QCoro::Task<std::optional<QString>> HardwareScannerProbe::detectExternalScanner()
{
    co_return std::nullopt;
}

} // namespace zarvo
