#include "ui/layout/onscreen_keyboard_scale.h"

#include "ui/layout/onscreen_keyboard_config.h"

namespace zarvo {

void bindOnscreenKeyboardScale(std::shared_ptr<PreferencesDao> preferences)
{
    // One scale for the run: the keyboard reads the shared state, so the
    // stored value goes there and nowhere else.
    OnscreenKeyboardState::instance().bindScale(std::move(preferences));
}

} // namespace zarvo
