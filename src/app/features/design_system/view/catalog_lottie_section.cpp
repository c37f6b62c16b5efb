#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

CatalogSection lottieSection()
{
    return {
        .title = u"Lottie Animations"_s,
        .icon = CatalogIcons::animation(),
        .description = u"Every Lottie animation that ships and the AppLottie widget that renders them (over rlottie); a new one is put in the asset folder assets/icons/motif/, listed in `kLottieAssets`, and rendered with `AppLottie`, because a bare rlottie player starts on a blank frame."_s,
        .entries = {},
    };
}

} // namespace zarvo
