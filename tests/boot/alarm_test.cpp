// The notification alarm on the platform's own player.

#include "core/platform/audio_player.h"
#include "core/platform/platform_plugins.h"
#include "core/services/audio_player_singleton_notification.h"
#include "plugins/audio_player/sound_effect_audio_player.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Stopping the alarm while nothing plays completes at once, before any
// turn of the event loop: a screen that ends the alarm on its way out never
// waits for a sound that is not there.
TEST(Alarm, StoppingAnIdleAlarmCompletesAtOnce)
{
    PlatformPlugins::instance().audioPlayer = std::make_shared<host::SoundEffectAudioPlayerPlugin>();
    AudioPlayerSingletonNotification& alarm = AudioPlayerSingletonNotification::instance();
    ASSERT_NE(alarm.player(), nullptr);
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        const QCoro::Task<void> stop = alarm.stopAlarm();
        EXPECT_TRUE(stop.isReady());
    }
    PlatformPlugins::instance().audioPlayer.reset();
}

} // namespace
} // namespace zarvo
