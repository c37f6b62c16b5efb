#pragma once

#include "core/error/bilingual_text.h"
#include "core/routing/app_route.h"
#include "core/routing/page_factory.h"

#include <QList>
#include <functional>

class QWidget;

namespace zarvo {

class AdaptiveAppBar;

// The bar of the till's inner pages: back (to the page below, else to
// `fallback`), and the page's title (centred in a narrow window, at the start
// of a wide one), with the page's own actions (icons in a narrow window, a
// control at the end of a wide one). Put at the top of `page`'s column in
// place of `current`, which it returns.
AdaptiveAppBar* placeTillPageBar(QWidget* page, AdaptiveAppBar* current, const BilingualText& title,
                                 PageNavigation navigation, AppRoute fallback, QList<QWidget*> compactActions = {},
                                 QWidget* wideTrailing = nullptr);

} // namespace zarvo
