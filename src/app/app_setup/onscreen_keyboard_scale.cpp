#include "app_setup/onscreen_keyboard_scale.h"

#include "core/cache/preferences_dao.h"
#include "core/helpers/async.h"
#include "ui/layout/onscreen_keyboard_config.h"

namespace zarvo {

void bindOnscreenKeyboardScale(std::shared_ptr<PreferencesDao> preferences)
{
    // One scale for the run: the keyboard reads the shared state, so the
    // stored value goes there and nowhere else.
    auto read = [preferences] { return preferences->doubleEntry(QStringLiteral("keyboard.scale")).read(); };
    auto write = [preferences](double scale) {
        fireAndForget(preferences->doubleEntry(QStringLiteral("keyboard.scale")).set(scale));
    };
    OnscreenKeyboardState::instance().bindScale(std::move(read), std::move(write));
}

} // namespace zarvo
