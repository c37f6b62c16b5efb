#include "features/point_of_sale/point_of_sale_module.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/cache/preferences_dao.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/helpers/service_locator.h"
#include "core/networking/http_rest_client.h"
#include "core/payments/card_payment_bloc.h"
#include "core/payments/card_terminal.h"
#include "core/services/trusted_time_service.h"
#include "core/sync/domain/customer_repository.h"
#include "core/sync/engine/sync_engine.h"
#include "core/sync/pos_order_repository.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/application/finalize_sale_use_case.h"
#include "features/point_of_sale/application/pos_zatca_sale.h"
#include "features/point_of_sale/data/interrupted_sale_scanner.h"
#include "features/point_of_sale/data/pos_locale_data_source.h"
#include "features/point_of_sale/data/pos_order_local_data_source.h"
#include "features/point_of_sale/data/pos_order_repository_impl.h"
#include "features/point_of_sale/data/pos_orders_remote_data_source.h"
#include "features/point_of_sale/data/reference_number_generator.h"
#include "features/point_of_sale/data/tender_payment_journal.h"
#include "features/point_of_sale/application/pos_orders_bloc.h"
#include "features/point_of_sale/point_of_sale_till.h"
#include "features/point_of_sale/view/receipt_pdf_service.h"

namespace zarvo {

namespace {

// The trusted time as the sale stamps it, read at each use.
std::function<QDateTime()> trustedNow(ServiceLocator& locator)
{
    return [time = locator.get<TrustedTimeService>()] { return time->now(); };
}

} // namespace

void registerPointOfSale(ServiceLocator& locator)
{
    locator.registerLazySingleton<PaymentJournal>(
        [&locator] { return std::make_shared<TenderPaymentJournal>(locator.get<AppDatabase>()->ordersDao()); });
    locator.registerLazySingleton<CardPaymentBloc>([&locator] {
        return makeHolder<CardPaymentBloc>(locator.get<PaymentJournal>(), locator.get<CardTerminal>());
    });
    locator.registerLazySingleton<PosOrdersRemoteDataSource>(
        [&locator] { return std::make_shared<PosOrdersRemoteDataSource>(*locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<PosOrderLocalDataSource>(
        [&locator] { return std::make_shared<PosOrderLocalDataSource>(*locator.get<AppDatabase>()); });
    locator.registerLazySingleton<POSLocaleDataSource>(
        [&locator] { return std::make_shared<POSLocaleDataSource>(*locator.get<AppDatabase>()); });
    locator.registerLazySingleton<PosOrderRepositoryContract>([&locator] {
        return std::make_shared<PosOrderRepositoryImpl>(*locator.get<AppDatabase>(), locator.get<PosOrderLocalDataSource>(),
                                                        locator.get<PosOrderRepository>(),
                                                        locator.get<CustomerRepository>(), trustedNow(locator));
    });
    locator.registerLazySingleton<CreateOrderUseCase>(
        [&locator] { return std::make_shared<CreateOrderUseCase>(locator.get<PosOrderRepositoryContract>()); });
    locator.registerLazySingleton<PosReferencePrefs>(
        [&locator] { return std::make_shared<PosReferencePrefs>(locator.get<PreferencesDao>()); });
    locator.registerLazySingleton<PosZatcaSale>([&locator] {
        return std::make_shared<PosZatcaSale>(*locator.get<ZatcaSaleSigner>(), *locator.get<AppDatabase>(),
                                              *locator.get<AppSessionReader>());
    });
    locator.registerLazySingleton<ReceiptPdfService>([] { return std::make_shared<ReceiptPdfServiceImpl>(); });
    locator.registerLazySingleton<FinalizeSaleUseCase>([&locator] {
        auto finalize = std::make_shared<FinalizeSaleUseCase>(
            *locator.get<AppDatabase>(), locator.get<CreateOrderUseCase>(), locator.get<ReceiptPdfService>(),
            trustedNow(locator),
            locator.get<PosZatcaSale>(), locator.get<PosReferencePrefs>(),
            std::make_shared<ReferenceNumberGenerator>(*locator.get<AppSessionReader>(), trustedNow(locator)),
            *locator.get<AppSessionReader>());
        finalize->setPushWaker(locator.get<SyncEngine>());
        return finalize;
    });
    // The only terminal has no reader, so there is nothing to wait for.
    locator.registerLazySingleton<InterruptedSaleScanner>(
        [&locator] { return std::make_shared<InterruptedSaleScanner>(locator.get<AppDatabase>()->ordersDao()); });
    registerTillEntry(locator);
    // Tabs live for the run, across sign-outs and tenant switches.
    locator.registerLazySingleton<PosOrdersBloc>([&locator] {
        std::shared_ptr<AppDatabase> database = locator.get<AppDatabase>();
        return makeHolder<PosOrdersBloc>(locator.get<CreateOrderUseCase>(), [database](qint64 draftId) {
            return database->ordersDao().deleteDraftIfUntouched(draftId);
        });
    });
}

std::vector<RouteDeclaration> pointOfSaleRoutes() { return tillRoutes(); }

} // namespace zarvo
