/*
 * Keeps one process-wide holder whose player is made in its constructor and stopped through a
 * coroutine.
 */
#include "core/services/audio_player_singleton_notification.h"

#include "core/helpers/process_wide.h"
#include "core/platform/audio_player.h"
#include "core/platform/platform_plugins.h"

namespace zarvo {

AudioPlayerSingletonNotification::AudioPlayerSingletonNotification()
{
    // The plug-in is asked only here, so a holder made without one keeps a null player and
    // stopAlarm then completes without doing anything.
    if (const auto& plugin = PlatformPlugins::instance().audioPlayer) {
        m_player = plugin->createPlayer();
    }
}

AudioPlayerSingletonNotification& AudioPlayerSingletonNotification::instance()
{
    static std::unique_ptr<AudioPlayerSingletonNotification> holder;
    return processWideInstance(holder, "alarm sound player", [] {
        // Plain new is needed because the constructor is private: this lambda may call it,
        // std::make_unique may not.
        return std::unique_ptr<AudioPlayerSingletonNotification>(new AudioPlayerSingletonNotification());
    });
}

QCoro::Task<void> AudioPlayerSingletonNotification::stopAlarm()
{
    // The holder lives for the process; the player it holds too.
    if (std::shared_ptr<AudioPlayer> player = m_player) {
        co_await player->stop();
    }
}

} // namespace zarvo
