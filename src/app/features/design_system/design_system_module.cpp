#include "features/design_system/design_system_module.h"

#include "features/design_system/domain/design_system_routes.h"
#include "features/design_system/view/layout_showcase_page.h"

namespace zarvo {

std::vector<RouteDeclaration> designSystemRoutes()
{
    return {
        {.route = DesignSystemRoutes::layoutShowcase,
         .transition = RouteTransition::fade,
         .factory = [](const PageBuild& page) { return std::make_shared<LayoutShowcasePage>(page.navigation()); }},
        {.route = DesignSystemRoutes::designSystem,
         .transition = RouteTransition::fade,
         .factory = [](const PageBuild& page) { return std::make_shared<DesignSystemPage>(page.navigation()); }},
    };
}

} // namespace zarvo
