/*
 * Builds a till page's app bar with a back button and a bold title label, with the logo and
 * settings switched off.
 */
#include "features/point_of_sale/view/till_page_bar.h"

#include "features/point_of_sale/view/checkout_texts.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/kit_label.h"

namespace zarvo {

AdaptiveAppBar* tillPageBar(const QWidget* context, const BilingualText& title, std::function<void()> onBack)
{
    AdaptiveAppBarOptions options;
    options.title = textIn(context, title);
    options.showBack = true;
    options.onBack = std::move(onBack);
    options.showLogo = false;
    options.showSettings = false;
    auto* label = new KitLabel(QString(), TextRole::titleLarge);
    // Uses the text already resolved into options.title, so the bar's title and this label match.
    label->setTextPlain(options.title);
    label->setWeight(700);
    label->setPadding(12, 0, 0, 0);
    options.wideLeading = label;
    return new AdaptiveAppBar(std::move(options));
}

} // namespace zarvo
