/*
 * Runs start and stop requests as a chain of coroutines over one camera controller, and turns
 * camera pictures into published values. onStart and onStop wrap startTask and stopTask in
 * enqueue, where a call awaits the slot that the call before it left in m_tail and finishes its
 * own slot at the end. Between attempts startTask parks on the pause in m_pause, which lets onStop
 * reach it from outside the queue. Detections do not queue: handleCapture publishes directly,
 * while readState mirrors the controller's error into m_lastError.
 */
#include "core/scanner/adapters/camera_scanner_adapter.h"

#include "core/helpers/clock.h"
#include "core/scanner/camera/qt_camera_scan_controller.h"
#include "core/state/guarded_by.h"

#include <coroutine>
#include <vector>

namespace zarvo {

// One queued camera operation: later operations wait until it is done,
// whether it succeeded or failed.
class CameraScannerAdapter::QueueSlot {
public:
    // The done flag is set before the waiters resume, so whoever awaits the slot afterwards passes
    // straight through. A resume runs the waiting operation inside this call until it next
    // suspends.
    void finish()
    {
        m_done = true;
        for (auto waiting : std::exchange(m_waiting, {})) {
            waiting.resume();
        }
    }
    bool await_ready() const noexcept { return m_done; }
    void await_suspend(std::coroutine_handle<> handle) { m_waiting.push_back(handle); }
    void await_resume() const noexcept {}

private:
    bool m_done = false;
    std::vector<std::coroutine_handle<>> m_waiting;
};

// The pause between two starts: over when its timer fires or when a stop
// ends it first, whichever comes first.
class CameraScannerAdapter::RetryPause : public std::enable_shared_from_this<RetryPause> {
public:
    bool await_ready() const noexcept { return m_over; }
    void await_suspend(std::coroutine_handle<> handle) { m_waiting = handle; }
    void await_resume() const noexcept {}
    void arm(QObject* context, std::chrono::milliseconds delay)
    {
        // The callback holds the pause weakly, so an armed timer does not keep it alive.
        m_timer = clock().schedule(delay, false, context, [self = weak_from_this()] {
            if (const auto pause = self.lock()) {
                pause->end();
            }
        });
    }
    // A second call does nothing, since the timer and the handle are taken out before they are
    // used. Resuming comes last because it may run startTask to its end.
    void end()
    {
        m_over = true;
        if (const auto timer = std::exchange(m_timer, {})) {
            timer->cancel();
        }
        if (m_waiting) {
            std::exchange(m_waiting, {}).resume();
        }
    }

private:
    bool m_over = false;
    std::shared_ptr<TimerHandle> m_timer;
    std::coroutine_handle<> m_waiting;
};

CameraScannerAdapter::CameraScannerAdapter(std::unique_ptr<CameraScanController> controller)
    : m_controller(controller ? std::move(controller) : std::make_unique<QtCameraScanController>())
{
    m_stateListener = connect(m_controller.get(), &CameraScanController::stateChanged, this,
                              &CameraScannerAdapter::readState);
}

CameraScannerAdapter::~CameraScannerAdapter() = default;

void CameraScannerAdapter::readState()
{
    const std::optional<CameraFailure> current = m_controller->state().error;
    if (current != m_lastError) {
        m_lastError = current;
        Q_EMIT lastErrorChanged();
    }
}

QCoro::Task<void> CameraScannerAdapter::enqueue(std::function<QCoro::Task<void>()> task)
{
    // Holds the adapter while the operation waits or runs, as the queued tasks use it across
    // suspensions.
    const auto kept = keepAliveUntilDone(shared_from_this());
    const std::shared_ptr<QueueSlot> previous = m_tail;
    const auto mine = std::make_shared<QueueSlot>();
    // Replaced before the first suspension, so the order of calls alone fixes the order of the
    // queue. With start, stop, start, the third waits on the second's slot, not the first's.
    m_tail = mine;
    if (previous) {
        co_await *previous;
    }
    // Kept until the slot is finished: leaving with the exception at once would skip finish() and
    // strand the operations queued behind this one.
    std::exception_ptr failure;
    try {
        co_await task();
    } catch (...) {
        failure = std::current_exception();
    }
    mine->finish();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> CameraScannerAdapter::onStart()
{
    return enqueue([this] { return startTask(); });
}

QCoro::Task<void> CameraScannerAdapter::onStop()
{
    // A start waiting to try again gives up now rather than hold the queue
    // (and this adapter) until its pause is over.
    if (const std::shared_ptr<RetryPause> pause = std::exchange(m_pause, {})) {
        pause->end();
    }
    return enqueue([this] { return stopTask(); });
}

QCoro::Task<void> CameraScannerAdapter::startTask()
{
    const auto& state = m_controller->state();
    // A camera that runs but reports an error is started again.
    if (state.isRunning && !state.error) {
        co_return;
    }
    for (int attempt = 1; attempt <= kStartAttempts; ++attempt) {
        try {
            co_await m_controller->start();
            co_return;
        } catch (const CameraScanException&) {
            // Retried below, after the camera was released.
        }
        try {
            co_await m_controller->stop();
        } catch (const CameraScanException&) {
            // Nothing to release.
        }
        const auto pause = std::make_shared<RetryPause>();
        m_pause = pause;
        pause->arm(this, kRetryPause);
        co_await *pause;
        // onStop has already emptied m_pause when it ended the pause; the comparison also keeps
        // this start from clearing a pause that is not its own.
        if (m_pause == pause) {
            m_pause.reset();
        }
        // A stop or dispose asked for meanwhile ends the retries: the camera
        // is not to be opened any more.
        if (!isRunning()) {
            co_return;
        }
    }
    // Reached only when both attempts threw and scanning is still wanted.
    markStartFailed();
}

QCoro::Task<void> CameraScannerAdapter::stopTask()
{
    // Read inside the queue, so a start requested earlier has already settled.
    if (!m_controller->state().isRunning) {
        co_return;
    }
    try {
        co_await m_controller->stop();
    } catch (const CameraScanException&) {
        // The camera is closed either way.
    }
}

void CameraScannerAdapter::handleCapture(const BarcodeCapture& capture)
{
    for (const DetectedBarcode& barcode : capture.barcodes) {
        // Trimming only tests for blank text; the value goes out as decoded. Of no text, "  " and
        // " 12 ", the third is published with its spaces.
        if (!barcode.rawValue || barcode.rawValue->trimmed().isEmpty()) {
            continue;
        }
        emitValue(*barcode.rawValue);
        return;
    }
}

QCoro::Task<void> CameraScannerAdapter::dispose()
{
    if (isDisposed()) {
        co_return;
    }
    const auto kept = keepAliveUntilDone(shared_from_this());
    co_await BaseScannerInputAdapter::dispose();
    // Cut before the error is cleared, so a state change during the controller's own dispose
    // cannot set it again.
    disconnect(m_stateListener);
    if (m_lastError) {
        m_lastError.reset();
    }
    co_await m_controller->dispose();
}

} // namespace zarvo
