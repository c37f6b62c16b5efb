/*
 * Wires the till's returns into the service container and gathers the services a return flow is
 * opened with. Each registration hands over a lambda that asks the container for its dependencies
 * when it runs: the data source feeds the repository, the repository feeds the sale lookup, and
 * the submitter gets its store, signer, clock and printers. The opener is built from
 * returnFlowServicesOf, so the flows it opens use the lookup and submitter registered here.
 */
#include "features/till_returns/till_returns_module.h"

#include "container_callbacks.h"
#include "core/app_session/domain/app_session_reader.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/session_dao.h"
#include "core/networking/http_rest_client.h"
#include "core/services/trusted_time_service.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "features/till_returns/domain/find_returnable_sale_use_case.h"
#include "features/till/domain/credit_note_signer.h"
#include "features/till_returns/application/submit_return_use_case.h"
#include "features/till_returns/data/pos_returns_remote_data_source.h"
#include "features/till_returns/data/pos_returns_repository_impl.h"
#include "features/till_returns/data/return_store_impl.h"
#include "features/till/domain/receipt_data.h"
#include "features/till/domain/zatca_refusal_message.h"
#include "features/printing/domain/thermal_printer_service_contract.h"
#include "ui/common/date_helpers.h"

namespace zarvo {

// The lambdas hold `locator` by reference, so the container has to outlive them.
void registerTillReturns(ServiceLocator& locator)
{
    locator.registerLazySingleton<PosReturnsDataSource>([&locator] {
        return std::make_shared<PosReturnsRemoteDataSource>(*locator.get<HttpRestClient>(), *locator.get<SessionDao>());
    });
    locator.registerLazySingleton<PosReturnsRepository>([&locator] {
        return std::make_shared<PosReturnsRepositoryImpl>(locator.get<PosReturnsDataSource>(),
                                                          callbacks::openSessionDevice(locator),
                                                          callbacks::localReturnsOf(locator));
    });
    locator.registerLazySingleton<FindReturnableSaleUseCase>(
        [&locator] { return std::make_shared<FindReturnableSaleUseCase>(locator.get<PosReturnsRepository>()); });
    // The clock is passed as a lambda that asks the time service on each call, so the submitter
    // gets the time at the moment it asks, not the time at which it was built.
    locator.registerLazySingleton<ReturnSubmitter>([&locator] {
        // The credit note's receipt is the till's own receipt renderer's.
        return std::make_shared<SubmitReturnUseCase>(
            std::make_shared<ReturnStoreImpl>(*locator.get<AppDatabase>(), *locator.get<AppSessionReader>()),
            locator.get<CreditNoteSigner>(),
            [time = locator.get<TrustedTimeService>()] { return time->now(); }, *locator.get<AppSessionReader>(),
            locator.get<ReceiptPdfService>(), locator.get<ThermalPrinterServiceContract>(),
            callbacks::pushTrigger(locator));
    });
    locator.registerLazySingleton<ReturnOpener>(
        [&locator] { return std::make_shared<ReturnFlowOpener>(returnFlowServicesOf(locator)); });
}

// The wording lambda calls renewal() each time a refusal is worded, so the message follows the
// renewal state of that moment rather than the state when the flow was opened.
ReturnFlowServices returnFlowServicesOf(ServiceLocator& locator)
{
    return {locator.get<FindReturnableSaleUseCase>(), locator.get<ReturnSubmitter>(),
            [refresher = locator.get<EgsStatusRefresher>()](const ZatcaRefused& refusal) {
                return zatcaRefusalMessage(refusal, refresher->renewal(), &localizedDeviceDate);
            }};
}

} // namespace zarvo
