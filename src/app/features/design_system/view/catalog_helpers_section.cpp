#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection helpersSection()
{
    return {
        .title = u"Extensions & Helpers"_s,
        .icon = CatalogIcons::function(),
        .description = u"Extensions, formatters, value objects and logging plumbing. Mostly API-only — read the snippet, copy the call."_s,
        .entries = {},
    };
}

} // namespace zarvo
