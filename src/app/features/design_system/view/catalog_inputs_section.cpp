#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection inputsSection()
{
    return {
        .title = u"Inputs & Forms"_s,
        .icon = CatalogIcons::pencil(),
        .description = u"Anything the user types into. Start at AppInput / AppSearchBar; so you can recognise (and replace) them."_s,
        .entries = {},
    };
}

} // namespace zarvo
