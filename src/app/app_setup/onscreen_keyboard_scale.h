#pragma once

#include <memory>

namespace zarvo {

class PreferencesDao;

// Applies the stored "keyboard.scale" to the in-app keyboard's shared state
// (clamped to 0.6 … 1.0) when there is one, and writes every later change
// back to it. A second call replaces the first binding.
void bindOnscreenKeyboardScale(std::shared_ptr<PreferencesDao> preferences);

} // namespace zarvo
