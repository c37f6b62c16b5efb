#include "core/scanner/scan_feedback.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/helpers/process_wide.h"
#include "core/platform/audio_player.h"
#include "core/platform/haptics.h"
#include "core/platform/platform_plugins.h"

namespace zarvo {

namespace {

QCoro::Task<void> restartBeep(std::shared_ptr<AudioPlayer> player)
{
    try {
        co_await player->stop();
        co_await player->play(QString::fromLatin1(ScanFeedback::kBeepAsset));
    } catch (const std::exception&) {
        // A sound that cannot play is not worth a message.
    }
}

} // namespace

std::shared_ptr<AudioPlayer> ScanFeedback::player()
{
    // The slot is made on first use and goes at the process teardown; a
    // platform without audio leaves it empty. The player belongs to the
    // audio plug-in that made it: another plug-in put in its place (a new
    // platform set-up) gets its own player, never one whose maker is gone.
    struct Slot {
        std::weak_ptr<AudioPlayerPlugin> madeBy;
        std::shared_ptr<AudioPlayer> player;
    };
    static std::unique_ptr<Slot> slot;
    Slot& held = processWideInstance(slot, "scanner sound player", [] { return std::make_unique<Slot>(); });
    const std::shared_ptr<AudioPlayerPlugin>& plugin = PlatformPlugins::instance().audioPlayer;
    if (!plugin) {
        return nullptr;
    }
    if (!held.player || held.madeBy.lock() != plugin) {
        held.player = plugin->createPlayer();
        held.madeBy = plugin;
    }
    return held.player;
}

void ScanFeedback::success(bool haptics, bool sound)
{
    if (haptics) {
        if (const auto& motor = PlatformPlugins::instance().haptics) {
            motor->mediumImpact();
        }
    }
    if (sound) {
        if (std::shared_ptr<AudioPlayer> shared = player()) {
            fireAndForget(restartBeep(std::move(shared)));
        }
    }
}

void ScanFeedback::error(bool haptics)
{
    if (!haptics) {
        return;
    }
    const std::shared_ptr<HapticsPlugin> motor = PlatformPlugins::instance().haptics;
    if (!motor) {
        return;
    }
    motor->heavyImpact();
    clock().schedule(std::chrono::milliseconds(kSecondErrorImpactMillis), false, nullptr,
                     [motor] { motor->heavyImpact(); });
}

} // namespace zarvo
