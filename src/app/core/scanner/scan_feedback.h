#pragma once

#include <memory>

namespace zarvo {

class AudioPlayer;

// The beep and vibration that confirm or reject a scan. One player serves
// every scan sound of the application; callers never wait for either.
class ScanFeedback {
public:
    ScanFeedback() = delete;

    static constexpr const char* kBeepAsset = "alerts/scan_beep.wav";
    static constexpr int kSecondErrorImpactMillis = 120;

    // A medium impact when `haptics`; when `sound`, the beep restarted from
    // its beginning (whatever plays is stopped first).
    static void success(bool haptics, bool sound);
    // Two heavy impacts 120 ms apart when `haptics`; never a sound.
    static void error(bool haptics);

private:
    static std::shared_ptr<AudioPlayer> player();
};

} // namespace zarvo
