#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection decorationsSection()
{
    return {
        .title = u"Decorations & Backgrounds"_s,
        .icon = CatalogIcons::sparkles(),
        .description = u"Washes, glows, grids and painters that dress a surface. Purely visual — stack them behind content, never inside it."_s,
        .entries = {},
    };
}

} // namespace zarvo
