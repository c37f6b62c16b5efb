#pragma once

// Fakes at the scanner layer's edges: adapters a test pushes codes through,
// a scripted camera component, the system camera's component fed pictures,
// and recording haptics and audio plug-ins.

#include "core/helpers/clock.h"
#include "core/platform/audio_player.h"
#include "core/platform/haptics.h"
#include "core/scanner/adapters/sunmi_scanner_adapter.h"
#include "core/scanner/camera/camera_scan_controller.h"
#include "core/scanner/camera/qt_camera_scan_controller.h"
#include "core/scanner/scanner_input_adapter.h"

#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zarvo::test {

// Who did what, in order, across fakes.
struct CallLog {
    QStringList calls;
    void add(const QString& call) { calls << call; }
};

// An adapter whose codes the test pushes.
class FakeScannerAdapter : public BaseScannerInputAdapter {
public:
    FakeScannerAdapter(QString name, std::shared_ptr<CallLog> log, bool surfaceManaged = false,
                       ScannerSource source = ScannerSource::usb)
        : m_name(std::move(name)), m_log(std::move(log)), m_surfaceManaged(surfaceManaged), m_source(source)
    {
    }

    [[nodiscard]] ScannerSource source() const override { return m_source; }
    [[nodiscard]] bool surfaceManaged() const override { return m_surfaceManaged; }

    bool push(const QString& value, std::optional<ScanInstant> at = std::nullopt) { return emitValue(value, at); }

    bool failStart = false;
    bool failStop = false;

    QCoro::Task<void> dispose() override
    {
        co_await BaseScannerInputAdapter::dispose();
        m_log->add(m_name + QStringLiteral(".dispose"));
    }

protected:
    QCoro::Task<void> onStart() override
    {
        m_log->add(m_name + QStringLiteral(".start"));
        if (failStart) {
            throw std::runtime_error("cannot start");
        }
        co_return;
    }
    QCoro::Task<void> onStop() override
    {
        m_log->add(m_name + QStringLiteral(".stop"));
        if (failStop) {
            throw std::runtime_error("cannot stop");
        }
        co_return;
    }

private:
    QString m_name;
    std::shared_ptr<CallLog> m_log;
    bool m_surfaceManaged;
    ScannerSource m_source;
};

// A built-in handheld scanner that records its trigger.
class FakeHandheldAdapter : public SunmiScannerAdapter {
public:
    explicit FakeHandheldAdapter(std::shared_ptr<CallLog> log) : m_log(std::move(log)) {}
    bool push(const QString& value) { return emitValue(value); }
    void keepTriggerAlive()
    {
        m_triggerTimer = clock().schedule(std::chrono::milliseconds(500), true, nullptr, [] {});
    }
    [[nodiscard]] bool hasTriggerTimer() const { return m_triggerTimer != nullptr; }

protected:
    void startTrigger() override { m_log->add(QStringLiteral("trigger.start")); }
    void stopTrigger() override { m_log->add(QStringLiteral("trigger.stop")); }

private:
    std::shared_ptr<CallLog> m_log;
};

// A camera component that follows a script: each start takes `openDelay` on
// the process clock and then succeeds or fails with the next scripted
// failure. Calls are logged with the monotonic time they began at.
class ScriptedCameraController : public CameraScanController {
public:
    explicit ScriptedCameraController(std::shared_ptr<CallLog> log)
        : CameraScanController(DetectionSpeed::normal, false), m_log(std::move(log))
    {
    }

    // One entry per start: a failure, or none for success. Past the end: success.
    std::deque<std::optional<CameraFailure>> startOutcomes;
    std::chrono::milliseconds openDelay{0};
    bool stopThrows = false;
    bool startThrowsForeign = false;

    QCoro::Task<void> start() override
    {
        log(QStringLiteral("start"));
        if (openDelay.count() > 0) {
            co_await clock().sleep(openDelay);
        }
        if (startThrowsForeign) {
            throw std::logic_error("driver bug");
        }
        std::optional<CameraFailure> outcome;
        if (!startOutcomes.empty()) {
            outcome = startOutcomes.front();
            startOutcomes.pop_front();
        }
        if (outcome) {
            setState({false, outcome});
            throw CameraScanException(*outcome);
        }
        setState({true, std::nullopt});
    }
    QCoro::Task<void> stop() override
    {
        log(QStringLiteral("stop"));
        setState({false, state().error});
        if (stopThrows) {
            throw CameraScanException(CameraFailure{CameraErrorCode::genericError, QStringLiteral("stop failed")});
        }
        co_return;
    }
    QCoro::Task<void> dispose() override
    {
        log(QStringLiteral("dispose"));
        co_return;
    }
    void toggleTorch() override { log(QStringLiteral("torch")); }

    void fail(const CameraFailure& failure) { setState({false, failure}); }
    void detect(const BarcodeCapture& capture) { Q_EMIT detected(capture); }

private:
    void log(const QString& what)
    {
        m_log->add(QStringLiteral("%1@%2").arg(what).arg(clock().monotonicMicros() / 1000));
    }
    std::shared_ptr<CallLog> m_log;
};

// The system camera's component with the device left out: the test hands
// its video sink the frames, which go through the real decoder.
class FedCamera : public QtCameraScanController {
public:
    QCoro::Task<void> start() override
    {
        setState({true, std::nullopt});
        co_return;
    }
};

// Records impacts with the monotonic millisecond they happened at.
class RecordingHaptics : public HapticsPlugin {
public:
    QStringList impacts;
    void mediumImpact() override { record(QStringLiteral("medium")); }
    void heavyImpact() override { record(QStringLiteral("heavy")); }
    void selectionClick() override { record(QStringLiteral("selection")); }

private:
    void record(const QString& kind) { impacts << QStringLiteral("%1@%2").arg(kind).arg(clock().monotonicMicros() / 1000); }
};

// Players whose stop takes `stopDelay` on the process clock; every call is
// recorded with the monotonic millisecond it began or completed at.
class FakeAudioPlayerPlugin : public AudioPlayerPlugin {
public:
    QStringList events;
    std::chrono::milliseconds stopDelay{5};
    int playersCreated = 0;

    std::shared_ptr<AudioPlayer> createPlayer() override
    {
        ++playersCreated;
        return std::make_shared<Player>(this);
    }

private:
    class Player : public AudioPlayer {
    public:
        explicit Player(FakeAudioPlayerPlugin* owner) : m_owner(owner) {}
        QCoro::Task<void> stop() override
        {
            m_owner->record(QStringLiteral("stop"));
            co_await clock().sleep(m_owner->stopDelay);
            m_owner->record(QStringLiteral("stopped"));
        }
        QCoro::Task<void> play(QString asset) override
        {
            m_owner->record(QStringLiteral("play ") + asset);
            co_return;
        }

    private:
        FakeAudioPlayerPlugin* m_owner;
    };

    void record(const QString& what) { events << QStringLiteral("%1@%2").arg(what).arg(clock().monotonicMicros() / 1000); }
};

} // namespace zarvo::test
