#pragma once

class QWidget;

namespace zarvo {

// A module without an action is drawn at 40 % opacity and takes no pointer
// or keyboard input; one with an action is drawn as it is.
void applyModuleEnabledState(QWidget* module, bool hasAction);

// The opacity the state gave `module` (1 when none).
[[nodiscard]] double moduleOpacity(const QWidget* module);

} // namespace zarvo
