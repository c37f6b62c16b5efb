#pragma once

#include "core/platform/haptics.h"

namespace zarvo::test {

// Counts the haptic ticks asked for; installs itself for its lifetime.
class RecordingHaptics final : public HapticFeedback, public std::enable_shared_from_this<RecordingHaptics> {
public:
    int clicks = 0;
    void selectionClick() override { ++clicks; }
};

} // namespace zarvo::test
