#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AudioPlayer;

// The one player of the notification alarm, so every screen that may end
// the alarm stops the same sound. Lives from its first use to the process
// teardown.
class AudioPlayerSingletonNotification {
public:
    // The holder of the process, made on the first call with a player from
    // the platform's audio plug-in (none when the platform has no audio).
    static AudioPlayerSingletonNotification& instance();

    [[nodiscard]] const std::shared_ptr<AudioPlayer>& player() const { return m_player; }
    // Completes when the player has stopped; at once when nothing plays.
    QCoro::Task<void> stopAlarm();

private:
    AudioPlayerSingletonNotification();
    std::shared_ptr<AudioPlayer> m_player;
};

} // namespace zarvo
