#pragma once

// The landing screens' compact bottom bar, for the pages of other features
// that show it with their own tab selected (the delivery page: My Orders).

#include "core/routing/page_factory.h"

class QWidget;

namespace zarvo {

enum class LandingTab { home, myOrders, wallet, more };

class LandingBottomBar {
public:
    virtual ~LandingBottomBar() = default;
    // A new bar under `parent` (its language and direction), `selected`
    // shown selected; its tabs go through `navigation`.
    [[nodiscard]] virtual QWidget* make(LandingTab selected, const PageNavigation& navigation, QWidget* parent) = 0;
};

} // namespace zarvo
