#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection feedbackSection()
{
    return {
        .title = u"Feedback & Status"_s,
        .icon = CatalogIcons::bell(),
        .description = u"Status notices, toasts, spinners and empty or error states; reach for these instead of a bare QStatusBar message or QProgressBar spinner."_s,
        .entries = {},
    };
}

} // namespace zarvo
