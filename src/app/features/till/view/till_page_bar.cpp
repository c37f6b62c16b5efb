/*
 * Builds a fresh app bar for a page and swaps it in at the top of the page's column. An old bar is
 * not reused: the caller passes the bar it got from the last call and keeps the returned one for
 * the next.
 */
#include "features/till/view/till_page_bar.h"

#include "features/till/view/checkout_texts.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>

namespace zarvo {

AdaptiveAppBar* placeTillPageBar(QWidget* page, AdaptiveAppBar* current, const BilingualText& title,
                                 PageNavigation navigation, AppRoute fallback, QList<QWidget*> compactActions,
                                 QWidget* wideTrailing)
{
    AdaptiveAppBarOptions options;
    options.title = textIn(page, title);
    options.showBack = true;
    options.onBack = [navigation = std::move(navigation), fallback] {
        // Asked at the tap, not when the bar is built, so the page stack as it is then decides
        // between going back and the fallback route.
        if (navigation.canPop()) {
            navigation.pop();
        } else {
            navigation.go(resolvePath(fallback));
        }
    };
    options.showLogo = false;
    options.showSettings = false;
    auto* label = new KitLabel(QString(), TextRole::titleLarge);
    label->setText(options.title);
    label->setWeight(700);
    label->setPadding(12, 0, 0, 0);
    options.wideLeading = label;
    options.compactActions = std::move(compactActions);
    options.wideTrailing = wideTrailing;
    auto* bar = new AdaptiveAppBar(std::move(options));
    // The cast is unchecked: the page must already have a box layout when this is called.
    auto* column = static_cast<QBoxLayout*>(page->layout());
    if (current) {
        // Hidden now: until it is deleted the old bar would still be laid
        // out and painted where the layout last put it.
        column->removeWidget(current);
        current->hide();
        current->deleteLater();
    }
    column->insertWidget(0, bar);
    return bar;
}

} // namespace zarvo
