#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection layoutSection()
{
    return {
        .title = u"Layout & Responsive"_s,
        .icon = CatalogIcons::dashboard(),
        .description = u"Breakpoints, window-size tiers, device capabilities, responsive builders, page padding and the shared layout shells under core/utils/layout."_s,
        .entries = {},
    };
}

} // namespace zarvo
