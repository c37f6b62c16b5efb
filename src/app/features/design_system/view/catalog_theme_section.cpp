#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection themeSection()
{
    return {
        .title = u"Theme & Typography"_s,
        .icon = CatalogIcons::palette(),
        .description = u"How the tokens are assembled into the kit's ThemeData, the TextTheme type scale, and how a subtree re-colours itself with ThemeScope."_s,
        .entries = {},
    };
}

} // namespace zarvo
