#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection scannerSection()
{
    return {
        .title = u"Scanner"_s,
        .icon = CatalogIcons::codeScanner(),
        .description = u"A whole scanner screen, in parts: viewfinder chrome, the hardware surface, the floating header, the control dock and the settings sheet. Each feature supplies its own words and state."_s,
        .entries = {},
    };
}

} // namespace zarvo
