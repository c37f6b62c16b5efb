#pragma once

class QWidget;

namespace zarvo {

// A module without an action is drawn at 40 % opacity and takes no pointer
// or keyboard input; one with an action is drawn as it is.
void applyModuleEnabledState(QWidget* module, bool hasAction);

// What a module card or tile says it is, to a screen reader, in the
// widget's language: "Module" / "وحدة" (it tells a module from an
// attention feed's button of the same name).
void describeAsModule(QWidget* module);

// The opacity the state gave `module` (1 when none).
[[nodiscard]] double moduleOpacity(const QWidget* module);

} // namespace zarvo
