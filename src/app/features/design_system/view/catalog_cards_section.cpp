#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection cardsSection()
{
    return {
        .title = u"Cards, Chips & Badges"_s,
        .icon = CatalogIcons::paymentCard(),
        .description = u"Surface panels, selectable / choice cards, collapsible section cards, and the pill family — chips, status tags and badges."_s,
        .entries = {},
    };
}

} // namespace zarvo
