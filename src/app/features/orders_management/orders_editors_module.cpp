/*
 * Sets up one shared set of order editors and gives it callbacks that look up the session, the
 * printers and the printing service at the moment they are called. Registration builds nothing:
 * the editors are put together on their first request. By then the REST client and both catalog
 * use cases must be registered, since they are fetched without a check. The session, printer
 * settings and printing service may be absent, which reads as no right, no location, no printer
 * and nothing printed. The callbacks hold the locator by reference, so it must outlive the
 * editors.
 */
#include "features/orders_management/orders_editors_module.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/helpers/service_locator.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"
#include "features/orders_management/data/orders_options_fetchers.h"
#include "features/orders_management/domain/orders_printing.h"
#include "features/orders_management/view/widgets/overlays/orders_editors.h"
#include "features/printing/domain/printer_config_datasource.h"

namespace zarvo {

namespace {

// Each sub-order's document in turn, silently; printing stops at the next
// sub-order once the flow has gone.
QCoro::Task<void> printEach(std::shared_ptr<OrdersPrinting> printer, QPointer<QWidget> context, std::vector<OrderRef> subOrders)
{
    if (!printer) {
        co_return;
    }
    for (const OrderRef& subOrder : subOrders) {
        // Checked again before each document, because the widget can be destroyed while the
        // previous print is awaited.
        if (!context) {
            co_return;
        }
        co_await printer->printOrderDocument(context, subOrder, true, true);
    }
}

// What printing on creation reads of this terminal, each time it is asked:
// the printers may be set up while the orders page is open.
SubOrderPrinting subOrderPrinting(ServiceLocator& locator)
{
    const auto settings = [&locator]() -> std::shared_ptr<PrinterConfigDatasource> {
        return locator.isRegistered<PrinterConfigDatasource>() ? locator.get<PrinterConfigDatasource>() : nullptr;
    };
    SubOrderPrinting printing;
    printing.terminalLocationCode = [&locator]() -> std::optional<QString> {
        if (!locator.isRegistered<AppSessionReader>()) {
            return std::nullopt;
        }
        const auto snapshot = locator.get<AppSessionReader>()->sessionSnapshot();
        // A code of blanks counts as no location; " A1 " comes back as "A1", the form that a
        // printer lookup by code then receives.
        if (!snapshot || !snapshot->boundLocation || snapshot->boundLocation->code.trimmed().isEmpty()) {
            return std::nullopt;
        }
        return snapshot->boundLocation->code.trimmed();
    };
    printing.hasLocationPrinter = [settings](const QString& code) {
        const auto config = settings();
        return config && config->locationPrinter(code).has_value();
    };
    printing.defaultPrinterReady = [settings] {
        const auto config = settings();
        const auto printer = config ? config->load() : std::nullopt;
        return printer && printer->enabled;
    };
    // Without a registered printing service a null printer goes in, and printEach ends before its
    // first document.
    printing.printAll = [&locator](QWidget* context, std::vector<OrderRef> subOrders) {
        return printEach(locator.isRegistered<OrdersPrinting>() ? locator.get<OrdersPrinting>() : nullptr, context,
                         std::move(subOrders));
    };
    return printing;
}

} // namespace

void registerOrdersEditors(ServiceLocator& locator)
{
    locator.registerLazySingleton<OrdersEditors>([&locator] {
        HttpRestClient& client = *locator.get<HttpRestClient>();
        OrdersEditorsNeeds needs;
        // Asked anew on each call, so a changed session counts without rebuilding the shared
        // editors. No reader or no snapshot means no right to edit.
        needs.right.holds = [&locator] {
            const auto snapshot =
                locator.isRegistered<AppSessionReader>() ? locator.get<AppSessionReader>()->sessionSnapshot() : nullptr;
            return snapshot && snapshot->canEditOrders();
        };
        needs.filterOptions = ordersOptionsFetcher(client);
        needs.catalog = OrdersCatalog{locator.get<FetchCatalogUseCase>(), locator.get<FetchCatalogCategoriesUseCase>()};
        needs.subOrders = SubOrdersOptions{.locations = ordersOptionsFetcher(client),
                                           .locationsRoute = ApiRoutes::order_fullfillment_locations(),
                                           .drivers = driverCountsOptionsFetcher(client),
                                           .driversRoute = ApiRoutes::location_driver_counts(),
                                           .printing = subOrderPrinting(locator)};
        return std::make_shared<OrdersEditors>(makeOrdersEditors(std::move(needs)));
    });
}

} // namespace zarvo
