#pragma once

#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

// One player of short application sounds. Each asset path names a sound
// among the application's resources ("alerts/scan_beep.wav").
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Completes once playback has stopped (at once when nothing plays).
    virtual QCoro::Task<void> stop() = 0;
    // Starts the asset from its beginning; completes once it has started.
    virtual QCoro::Task<void> play(QString asset) = 0;
};

// The platform's audio output: hands out players.
class AudioPlayerPlugin {
public:
    virtual ~AudioPlayerPlugin() = default;
    [[nodiscard]] virtual std::shared_ptr<AudioPlayer> createPlayer() = 0;
};

} // namespace zarvo
