/*
 * Keeps one replaceable haptics object for the process; setting null restores DesktopHaptics, so
 * haptics() can dereference without a check.
 */
#include "core/platform/haptics.h"

namespace zarvo {

namespace {
std::shared_ptr<HapticFeedback>& slot()
{
    static std::shared_ptr<HapticFeedback> current = std::make_shared<DesktopHaptics>();
    return current;
}
} // namespace

HapticFeedback& haptics() { return *slot(); }

void setHaptics(std::shared_ptr<HapticFeedback> haptics)
{
    slot() = haptics ? std::move(haptics) : std::make_shared<DesktopHaptics>();
}

} // namespace zarvo
