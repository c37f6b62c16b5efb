#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection tokensSection()
{
    return {
        .title = u"Design Tokens"_s,
        .icon = CatalogIcons::ruler(),
        .description = u"The scales every widget reads from: spacing, radius, color, motion, border, elevation and density."_s,
        .entries = {},
    };
}

} // namespace zarvo
