#include "features/printing/printing_module.h"

#include "core/cache/preferences_store.h"
#include "features/printing/data/printer_config_preferences.h"
#include "features/printing/data/thermal_printer_service_impl.h"
#include "features/printing/view/orders_printing_service.h"
#include "features/printing/view/printer_config_modal.h"

namespace zarvo {

void registerPrinting(ServiceLocator& locator)
{
    locator.registerLazySingleton<PrinterConfigDatasource>(
        [&locator] { return std::make_shared<PrinterConfigPreferences>(locator.get<PreferencesStore>()); });
    locator.registerLazySingleton<ThermalPrinterServiceContract>([&locator] {
        return std::make_shared<ThermalPrinterServiceImpl>(locator.get<PrinterConfigDatasource>(),
                                                           locator.get<PreferencesStore>());
    });
    // What the settings screens open for their printer row.
    locator.registerLazySingleton<PrinterConfigModal>([&locator] {
        return std::make_shared<PrinterConfigModalImpl>(locator.get<ThermalPrinterServiceContract>(),
                                                        locator.get<PrinterConfigDatasource>());
    });
    // What the orders screens print through: their documents, the driver's
    // ready slip and its switch, over the settings installed above.
    locator.registerLazySingleton<OrdersPrinting>([] { return std::make_shared<OrderDocumentsPrinting>(); });
}


} // namespace zarvo
