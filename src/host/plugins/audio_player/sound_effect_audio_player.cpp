/*
 * Plays sounds from the Qt resources; each player owns one QSoundEffect and therefore holds one
 * source at a time.
 */
#include "plugins/audio_player/sound_effect_audio_player.h"

#include <QSoundEffect>
#include <QUrl>

namespace zarvo::host {

namespace {
class SoundEffectPlayer final : public AudioPlayer {
public:
    QCoro::Task<void> stop() override
    {
        // QSoundEffect stops at once; an idle player has nothing to stop.
        if (m_effect.isPlaying()) {
            m_effect.stop();
        }
        co_return;
    }

    QCoro::Task<void> play(QString asset) override
    {
        // The asset is a path without a leading slash: "a/b.wav" becomes "qrc:/a/b.wav".
        const QUrl source(QStringLiteral("qrc:/") + asset);
        if (m_effect.source() != source) {
            m_effect.setSource(source);
        }
        // Only starts the sound; the task completes without waiting for its end.
        m_effect.play();
        co_return;
    }

private:
    QSoundEffect m_effect;
};
} // namespace

std::shared_ptr<AudioPlayer> SoundEffectAudioPlayerPlugin::createPlayer()
{
    return std::make_shared<SoundEffectPlayer>();
}

} // namespace zarvo::host
