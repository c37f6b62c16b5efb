#include "features/orders_management/orders_editors_module.h"

#include "core/helpers/service_locator.h"
#include "core/networking/http_rest_client.h"
#include "features/orders_management/data/orders_options_fetchers.h"
#include "features/orders_management/view/widgets/overlays/orders_editors.h"

namespace zarvo {

void registerOrdersEditors(ServiceLocator& locator)
{
    locator.registerLazySingleton<OrdersEditors>([&locator] {
        return std::make_shared<OrdersEditors>(makeOrdersEditors(ordersOptionsFetcher(*locator.get<HttpRestClient>())));
    });
}

} // namespace zarvo
