#pragma once

#include "core/platform/audio_player.h"

namespace zarvo::host {

// Short application sounds through QSoundEffect, from the application's
// resources.
class SoundEffectAudioPlayerPlugin final : public AudioPlayerPlugin {
public:
    std::shared_ptr<AudioPlayer> createPlayer() override;
};

} // namespace zarvo::host
