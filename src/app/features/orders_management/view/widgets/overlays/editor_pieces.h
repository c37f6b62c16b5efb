#pragma once

// Small pieces the item editor and the split build their rows from.

#include "core/error/bilingual_text.h"
#include "ui/common/layout_helpers.h"
#include "ui/widgets/kit_label.h"

#include <functional>

class QLayout;
class QObject;
class QWidget;

namespace zarvo {

namespace editor_pieces {

// The name in the screen's language, else the English one.
[[nodiscard]] QString nameIn(const QWidget* context, const BilingualText& name);
// A label in a role, an optional colour and weight.
[[nodiscard]] KitLabel* text(const QString& value, TextRole role, KitLabel::ColorOf color = {}, int weight = 0);
[[nodiscard]] KitLabel::ColorOf outlineInk();
// Drawn at `opacity` (nothing changes at 1).
void fade(QWidget* widget, double opacity);
// Runs `run` once on the next turn of the event loop however often it was
// asked for meanwhile (never inside the handler that asked).
void later(QObject* owner, bool& queued, const std::function<void()>& run);

} // namespace editor_pieces

} // namespace zarvo
