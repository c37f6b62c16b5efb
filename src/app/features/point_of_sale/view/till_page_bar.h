#pragma once

#include "core/error/bilingual_text.h"

#include <functional>

class QWidget;

namespace zarvo {

class AdaptiveAppBar;

// The bar of the till's inner pages: back, and the page's title (centred in
// a narrow window, at the start of a wide one).
[[nodiscard]] AdaptiveAppBar* tillPageBar(const QWidget* context, const BilingualText& title, std::function<void()> onBack);

} // namespace zarvo
