#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection navigationSection()
{
    return {
        .title = u"Navigation & Chrome"_s,
        .icon = CatalogIcons::menu(),
        .description = u"App bars, bottom bar, the settings menu, settings surfaces and footers — the frame around a page."_s,
        .entries = {},
    };
}

} // namespace zarvo
