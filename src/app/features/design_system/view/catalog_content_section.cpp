#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection contentSection()
{
    return {
        .title = u"Content & Text"_s,
        .icon = CatalogIcons::article(),
        .description = u"Headings, labelled values, links, separators and the small image / currency renderers used inside panels."_s,
        .entries = {},
    };
}

} // namespace zarvo
