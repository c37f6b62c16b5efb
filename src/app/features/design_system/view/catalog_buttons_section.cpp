#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection buttonsSection()
{
    return {
        .title = u"Buttons & Actions"_s,
        .icon = CatalogIcons::button(),
        .description = u"Pills, icon buttons, segmented toggles, slide-to-confirm and the shared filled-button styles behind all of them."_s,
        .entries = {},
    };
}

} // namespace zarvo
