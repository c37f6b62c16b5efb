/*
 * Wires the sale's objects into the container and builds the bundle of services the checkout panes
 * run on. Registration stores factories that look up their dependencies when they run, so the
 * order of the calls here does not have to follow the dependencies. The factories hold the
 * container by reference, which means it has to outlive them. Both checkoutServicesFrom overloads
 * go through one template, so a bundle read from the container and one read through a page build
 * are filled alike.
 */
#include "features/till/till_module.h"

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
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/finalize_sale_use_case.h"
#include "features/till/application/pos_zatca_sale.h"
#include "features/till/data/interrupted_sale_scanner.h"
#include "features/till/data/pos_order_local_data_source.h"
#include "features/till/data/pos_order_repository_impl.h"
#include "features/till/data/pos_orders_remote_data_source.h"
#include "features/till/data/reference_number_generator.h"
#include "features/till/data/tender_payment_journal.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/application/pos_order_entry.h"
#include "features/till/data/checkout_session_reads.h"
#include "features/till/till_shell_module.h"
#include "features/till/view/checkout_texts.h"
#include "core/routing/page_factory.h"
#include "features/till/view/receipt_pdf_service.h"

namespace zarvo {

namespace {

// The trusted time as the sale stamps it, read at each use.
std::function<QDateTime()> trustedNow(ServiceLocator& locator)
{
    // The service is looked up once, when this function is called, and the returned closure shares
    // its ownership. Later calls read the clock without going back to the container.
    return [time = locator.get<TrustedTimeService>()] { return time->now(); };
}

} // namespace

void registerTill(ServiceLocator& locator)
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
    // The repository gets the clock as a function, so it can ask for the time at the moment it
    // stamps something instead of keeping the time of its construction.
    locator.registerLazySingleton<PosOrderRepositoryContract>([&locator] {
        return std::make_shared<PosOrderRepositoryImpl>(*locator.get<AppDatabase>(), locator.get<PosOrderLocalDataSource>(),
                                                        locator.get<PosOrderRepository>(),
                                                        locator.get<CustomerRepository>(), trustedNow(locator));
    });
    locator.registerLazySingleton<CreateOrderUseCase>(
        [&locator] { return std::make_shared<CreateOrderUseCase>(locator.get<PosOrderRepositoryContract>()); });
    locator.registerLazySingleton<PosReferencePrefs>(
        [&locator] { return std::make_shared<PosReferencePrefs>(locator.get<PreferencesDao>()); });
    // The three dependencies are passed dereferenced, so no shared ownership is handed over in
    // this call; they have to stay alive in the container while this object is used.
    locator.registerLazySingleton<PosZatcaSale>([&locator] {
        return std::make_shared<PosZatcaSale>(*locator.get<ZatcaSaleSigner>(), *locator.get<AppDatabase>(),
                                              *locator.get<AppSessionReader>());
    });
    // The returns sign their credit notes through the same door.
    locator.registerLazySingleton<CreditNoteSigner>([&locator] { return locator.get<PosZatcaSale>(); });
    locator.registerLazySingleton<ReceiptPdfService>([] { return std::make_shared<ReceiptPdfServiceImpl>(); });
    locator.registerLazySingleton<FinalizeSaleUseCase>([&locator] {
        auto finalize = std::make_shared<FinalizeSaleUseCase>(
            *locator.get<AppDatabase>(), locator.get<CreateOrderUseCase>(), locator.get<ReceiptPdfService>(),
            trustedNow(locator),
            locator.get<PosZatcaSale>(), locator.get<PosReferencePrefs>(),
            std::make_shared<ReferenceNumberGenerator>(*locator.get<AppSessionReader>(), trustedNow(locator)),
            *locator.get<AppSessionReader>());
        // Set before the object is returned, so whoever resolves the use case receives it with the
        // sync engine already attached.
        finalize->setPushWaker(locator.get<SyncEngine>());
        return finalize;
    });
    // The only terminal has no reader, so there is nothing to wait for.
    locator.registerLazySingleton<InterruptedSaleScanner>(
        [&locator] { return std::make_shared<InterruptedSaleScanner>(locator.get<AppDatabase>()->ordersDao()); });
    // Registers the till's entry, screens, strips and route check as well, so a caller of
    // registerTill does not call it separately.
    registerTillEntry(locator);
    // Tabs live for the run, across sign-outs and tenant switches.
    locator.registerLazySingleton<PosOrdersBloc>([&locator] {
        // Looked up once and captured by the delete callback, which keeps the database alive for
        // as long as the tabs' holder keeps the callback.
        std::shared_ptr<AppDatabase> database = locator.get<AppDatabase>();
        return makeHolder<PosOrdersBloc>(locator.get<CreateOrderUseCase>(), [database](qint64 draftId) {
            return database->ordersDao().deleteDraftIfUntouched(draftId);
        });
    });
    // The order the catalogue's screens fill: the same tabs, through the
    // till's domain interface.
    locator.registerLazySingleton<OrderEntry>(
        [&locator] { return std::make_shared<PosOrderEntry>(locator.get<PosOrdersBloc>()); });
}

namespace {

// `get<T>()` reads the container, directly or through a page build.
template <class Get>
CheckoutServices checkoutServicesOver(const Get& get, std::shared_ptr<PosOrdersBloc> orders, std::shared_ptr<CardPaymentBloc> card)
{
    // printReceipt, selectCustomer and checkoutGate are not set here. Calling an empty
    // std::function throws std::bad_function_call, so a caller has to fill them or test them
    // first; systemSettings keeps its default object.
    CheckoutServices services;
    services.orders = std::move(orders);
    services.card = std::move(card);
    // The type cannot be deduced from an argument, so the call operator is named with its template
    // argument; the word `template` is required because Get is itself a template parameter.
    services.terminal = get.template operator()<CardTerminal>();
    const std::shared_ptr<AppDatabase> database = get.template operator()<AppDatabase>();
    services.openSession = [database] { return readOpenSessionConfig(database); };
    // The closure owns the time service rather than `get`, which may refer to a page or container
    // reference that ends with the call.
    services.now = [time = get.template operator()<TrustedTimeService>()] { return time->now(); };
    services.zatcaSale = get.template operator()<PosZatcaSale>();
    services.refusalMessage = &generalZatcaRefusal;
    // The strings arrive by value and are moved on, so the caller's own copies are untouched.
    services.recordTenderOutcome = [database](QString intentId, QString status) {
        return recordTenderOutcome(database, std::move(intentId), std::move(status));
    };
    services.finalizeSale = get.template operator()<FinalizeSaleUseCase>();
    // A real function that answers false, not an empty one, so a pane can call it without testing
    // it first.
    services.receiptPrinterEnabled = [] { return false; };
    return services;
}

} // namespace

CheckoutServices checkoutServicesFrom(ServiceLocator& locator, std::shared_ptr<PosOrdersBloc> orders,
                                      std::shared_ptr<CardPaymentBloc> card)
{
    // Capturing by reference is enough: the lambda is used during this call, and the returned
    // closures hold the resolved objects, not the lambda.
    return checkoutServicesOver([&locator]<class T>() { return locator.get<T>(); }, std::move(orders), std::move(card));
}

CheckoutServices checkoutServicesFrom(const PageBuild& page, std::shared_ptr<PosOrdersBloc> orders,
                                      std::shared_ptr<CardPaymentBloc> card)
{
    // The same holds for the page build: nothing in the returned bundle refers back to it.
    return checkoutServicesOver([&page]<class T>() { return page.get<T>(); }, std::move(orders), std::move(card));
}

} // namespace zarvo
