#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection overlaysSection()
{
    return {
        .title = u"Modals & Dialogs"_s,
        .icon = CatalogIcons::layers(),
        .description = u"The `AppModal` facade and everything it opens: dialogs, bottom sheets, side sheets, paged flows and the shared modal shell."_s,
        .entries = {},
    };
}

} // namespace zarvo
