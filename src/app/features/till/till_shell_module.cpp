/*
 * Assembles what the till's pages run on and declares their routes. When a route is opened, its
 * factory reads shared objects from the page build, wraps them in plain closures and hands the
 * bundle to the page, so the closures own what they use. Session state comes from the database
 * row: a watch or an explicit check refreshes a small cached flag that the page can read at once.
 * Registration, by contrast, stores factories that run later, except for the route check, which is
 * supplied immediately.
 */
#include "features/till/till_shell_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_reader.h"
#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/services/camera_availability_service.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/payments/card_payment_bloc.h"
#include "core/helpers/async.h"
#include "core/helpers/service_locator.h"
#include "core/logging/dev_log.h"
#include "core/routing/app_router.h"
#include "core/routing/route_checks.h"
#include "core/state/guarded_by.h"
#include "core/services/trusted_time_service.h"
#include "core/sync/engine/sync_engine.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "features/admin/domain/printer_config_modal.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/data/checkout_session_reads.h"
#include "features/till/data/interrupted_sale_scanner.h"
#include "features/till/data/pos_orders_remote_data_source.h"
#include "features/till/data/reference_number_generator.h"
#include "features/till/domain/till_entry.h"
#include "features/till/application/watch_listen.h"
#include "features/till_catalog/domain/catalog_screens.h"
#include "features/till/till_module.h"
#include "features/till_returns/domain/return_opener.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/pos_receipt_actions.h"
#include "features/till/view/pos_order_details_page.h"
#include "features/till/view/pos_order_history_page.h"
#include "features/till/view/pos_shell_page.h"
#include "features/till/view/receipt_pdf_service.h"
#include "features/till/view/refusal_notices.h"
#include "features/till/view/till_screens.h"
#include "features/till/view/till_status_strips.h"
#include "features/till/view/zatca_renewal_surfaces.h"
#include "features/printing/domain/thermal_printer_service_contract.h"
#include "ui/extensions/context_extension.h"
#include "features/till/domain/till_routes.h"

namespace zarvo {

namespace {

// The session gate as the device's open session row answers it, kept current
// by a watch for the run of the page that reads it.
struct SessionRowGate {
    std::shared_ptr<AppDatabase> database;
    // Held by pointer so that the closures made by gate() share one flag. It reads false until a
    // watch delivers a row or checkSession finishes, so false can also mean not yet known.
    std::shared_ptr<bool> open = std::make_shared<bool>(false);

    // The closures copy both pointers, so the gate works after this object is gone; callers below
    // build it as a temporary. Each SessionRowGate has its own flag, so two pages do not share
    // one. openSession and closeSession are left for the caller to set.
    TillSessionGate gate() const
    {
        TillSessionGate out;
        out.hasSession = [open = open] { return *open; };
        // listenTo takes a function that yields the stream and returns one that takes the context
        // and the callback, hence the two calls in a row.
        out.watch = [database = database, open = open](QObject* context, std::function<void()> onChange) {
            listenTo<std::optional<PosSession>>([database] { return database->sessionDao().watchActiveSession(); })(
                context, [open, onChange](const std::optional<PosSession>& row) {
                    *open = row.has_value();
                    // Runs after the flag is written, so a listener that calls hasSession from
                    // here sees the new answer.
                    onChange();
                });
        };
        // Asks the database directly and refreshes the flag without calling onChange. The captures
        // live in the closure, not in the coroutine frame, so the function object has to stay
        // alive until the task ends.
        out.checkSession = [database = database, open = open]() -> QCoro::Task<bool> {
            const std::optional<PosSession> row = co_await database->sessionDao().getActiveSession();
            *open = row.has_value();
            co_return *open;
        };
        return out;
    }
};

// The open session now, as the store's session row stands.
std::function<QCoro::Task<std::optional<TillSession>>()> activeSessionOf(std::shared_ptr<AppDatabase> database)
{
    // Reads the row anew on each call, so nothing is cached here, unlike the gate's flag.
    return [database = std::move(database)]() -> QCoro::Task<std::optional<TillSession>> {
        co_return tillSessionOf(co_await database->sessionDao().getActiveSession());
    };
}

// The strips' services over the refresher, the signed-sale queue and the
// preferences (each built by the container's start).
TillStripServices tillStripServices(ServiceLocator& locator)
{
    TillStripServices services;
    // A container without the refresher gives null here. The blocks below follow the same pattern:
    // without the database or the preferences, their services stay empty.
    services.refresher = locator.isRegistered<EgsStatusRefresher>() ? locator.get<EgsStatusRefresher>() : nullptr;
    if (locator.isRegistered<AppDatabase>()) {
        const std::shared_ptr<AppDatabase> database = locator.get<AppDatabase>();
        services.unsentSignedSales =
            listenTo<UnsentSignedSales>([database] { return database->syncDao().watchUnsentSignedSales(); });
    }
    if (locator.isRegistered<PreferencesStore>()) {
        // Static, so the read and write closures can use it without capturing it.
        static const QString key = QStringLiteral("zatca_renewal_expiry_closed_on");
        const std::shared_ptr<PreferencesStore> preferences = locator.get<PreferencesStore>();
        // Nothing stored gives nullopt, while a stored value of another type throws, so the caller
        // can tell the two cases apart.
        services.expiryStore.read = [preferences]() -> std::optional<QString> {
            const std::optional<PreferencesStore::Value> value = preferences->get(key);
            if (!value) {
                return std::nullopt;
            }
            if (const QString* day = std::get_if<QString>(&*value)) {
                return *day;
            }
            throw std::runtime_error("the stored day is not text");
        };
        services.expiryStore.write = [preferences](const QString& day) {
            // The store and the day are parameters, not captures, because parameters are copied
            // into the coroutine frame. This lambda is a temporary that is gone once the statement
            // ends, and captures would go with it while the write is still pending.
            fireAndForget([](std::shared_ptr<PreferencesStore> store, QString value) -> QCoro::Task<void> {
                // The caller does not wait for the write, so a failure is reported to the log
                // alone.
                if (!co_await store->set(key, value)) {
                    DevLog::channel(QStringLiteral("ZatcaRenewal"))(
                        QStringLiteral("[ZatcaRenewal] expiry notice state not saved: the preferences file was not written"));
                }
            }(preferences, day));
        };
    }
    return services;
}

} // namespace

void registerTillEntry(ServiceLocator& locator)
{
    // The close sheet words a refused invoice as the till's own card does.
    locator.registerLazySingleton<RefusedSaleCards>([] { return std::make_shared<TillRefusedSaleCards>(); });
    // The database is looked up each time the session question is asked, whereas the sheets are
    // looked up once, when the entry is built.
    locator.registerLazySingleton<TillEntry>([&locator] {
        return std::make_shared<OpenSheetTillEntry>(
            [&locator] { return hasOpenTillSession(locator.get<AppDatabase>()); }, locator.get<TillSessionSheets>());
    });
    // Built on the till's first use: its holders are made with it.
    locator.registerLazySingleton<TillScreens>([&locator] {
        return std::make_shared<TillScreens>(TillScreens::Sources{
            .catalog = locator.get<CatalogScreens>(),
            .returns = locator.get<ReturnOpener>(),
            .sessions = locator.get<TillSessionSheets>(),
        });
    });
    // Built with the shell, which floats them over the signed-in screens.
    locator.registerLazySingleton<TillStrips>([&locator] { return std::make_shared<TillStrips>(tillStripServices(locator)); });
    // This runs at registration, so the route checks must be obtainable from the container by now.
    // The database is still deferred: the lambda looks it up when a route is checked.
    supplyTillRouteChecks(*RouteChecks::of(locator), [&locator] { return locator.get<AppDatabase>(); });
}

void supplyTillRouteChecks(RouteChecks& checks, std::function<std::shared_ptr<AppDatabase>()> database)
{
    // Calls `database` for each check, so the answer comes from the store it returns at that
    // moment.
    checks.supply(TillRouteChecks::openSession, [database = std::move(database)] { return hasOpenTillSession(database()); });
}

TillServices tillServicesFrom(const PageBuild& page)
{
    const std::shared_ptr<AppDatabase> database = page.get<AppDatabase>();
    const std::shared_ptr<EgsStatusRefresher> refresher = page.get<EgsStatusRefresher>();
    const std::shared_ptr<ThermalPrinterServiceContract> printer = page.get<ThermalPrinterServiceContract>();
    const std::shared_ptr<ReceiptPdfService> receiptPdf = page.get<ReceiptPdfService>();
    const std::shared_ptr<TrustedTimeService> time = page.get<TrustedTimeService>();

    TillServices services;
    // Assigned as a whole, so it has to come before the lines that set single checkout fields;
    // moved below them, it would wipe the till's printing, refusal text and gate.
    services.checkout = checkoutServicesFrom(page, page.shared<PosOrdersBloc>(), page.shared<CardPaymentBloc>());
    // The renewal is read when a refusal is worded, not when the page is built, so the sentence
    // follows the state at that time.
    services.checkout.refusalMessage = [refresher](const QWidget* context, const ZatcaRefused& refusal) {
        return zatcaRefusalMessage(context, refusal, refresher->renewal());
    };
    // The configuration is tested before it is read, so a till with no printer set up answers
    // false. It is asked anew on each call, which lets a changed setting count without rebuilding
    // the page.
    services.checkout.receiptPrinterEnabled = [printer] { return printer->config() && printer->config()->enabled; };
    services.checkout.printReceipt = [printer, receiptPdf](QWidget* context, QByteArray pdf, ReceiptData receipt) {
        return PosReceiptActions::printReceipt(context, std::move(pdf), std::move(receipt), printer, receiptPdf);
    };
    services.checkout.checkoutGate = [refresher](QWidget* context, std::function<QWidget*(bool)> button) -> QWidget* {
        return new ZatcaCheckoutGate(refresher, std::move(button), context);
    };

    services.navigation = page.navigation();
    // shared_from_this needs the instance to be owned by a shared_ptr already; otherwise it throws
    // std::bad_weak_ptr.
    useCameraProbe(services, CameraAvailabilityService::instance().shared_from_this());

    // Replaces the whole gate, so openSession and closeSession are set after it.
    services.gate = SessionRowGate{database}.gate();
    const std::shared_ptr<TillScreens> screens = page.get<TillScreens>();
    const PageNavigation navigation = page.navigation();
    // The sheets are fetched from the screens when the session is opened, not now; the closure
    // keeps the screens and its own copy of the navigation.
    services.gate.openSession = [screens, navigation](QWidget* context) {
        return openSessionOver(screens->sessions(), context, navigation);
    };
    services.gate.closeSession = [screens, navigation](QWidget* context) {
        return screens->sessions()->closeSession(context, navigation);
    };
    // Comes after checkout and gate were assigned as wholes, so nothing it places in the bundle is
    // overwritten by them.
    placeTillScreens(services, screens, navigation);
    services.activeSession = activeSessionOf(database);

    // The second pair of parentheses does the lookup. If it gives null, watchSignIn stays empty,
    // so a user of it has to test it before calling.
    if (const std::shared_ptr<AppSessionBloc> signIn = page.lazyIfRegistered<AppSessionBloc>()()) {
        services.watchSignIn = [signIn](QObject* context, std::function<void()> onChange) {
            // Remembers the snapshot last seen, since the state can change while its snapshot does
            // not. With snapshots A, A, B after a start at A, onChange runs once, at B.
            auto last = std::make_shared<AppSessionSnapshotPtr>(signIn->state().snapshot);
            // The slot holds a raw pointer because a shared one, stored in the object's own
            // connection, would keep that object alive forever. Qt drops the connection when the
            // sender or the context is destroyed.
            QObject::connect(signIn.get(), &BlocBase::stateChanged, context, [signIn = signIn.get(), last, onChange] {
                if (signIn->state().snapshot != *last) {
                    *last = signIn->state().snapshot;
                    // The new snapshot is stored first, so a state change set off from inside
                    // onChange is compared with the current one and not reported twice.
                    onChange();
                }
            });
        };
    }

    // A separate generator from the one the sale's finalisation is given in registerTill; this one
    // is used to read the last sequence from the database.
    const auto references =
        std::make_shared<ReferenceNumberGenerator>(*page.get<AppSessionReader>(), [time] { return time->now(); });
    services.lastSequence = [database, references]() {
        return references->lastSequence(*database);
    };
    const std::shared_ptr<InterruptedSaleScanner> interrupted = page.get<InterruptedSaleScanner>();
    services.unfinishedSales = [interrupted] { return interrupted->unfinishedSales(); };
    services.scanInterruptedSales = [interrupted] { return interrupted->scan(); };
    // The draft's id is passed at call time, so one closure serves any draft the page resumes.
    services.loadDraft = [database](qint64 draftId) { return draftToResume(database, draftId); };

    services.refresher = refresher;
    services.printerSettings = page.get<PrinterConfigModal>();

    const std::shared_ptr<SyncEngine> sync = page.get<SyncEngine>();
    services.reloadAll = [sync] { return sync->reloadAll(); };
    services.bootstrapPhase = listenTo<QString>([sync] { return sync->watchBootstrapPhase(); });
    // The stream is mapped before it is listened to, so the page receives DatasetProgress values
    // and not the database's rows.
    services.datasetProgress = listenTo<std::vector<DatasetProgress>>(
        [database] { return database->syncDao().watchAllDatasetProgress().map(&datasetProgressOf); });
    return services;
}

namespace {

OrderDetailsServices orderDetailsServicesFrom(const PageBuild& page)
{
    const std::shared_ptr<AppDatabase> database = page.get<AppDatabase>();
    OrderDetailsServices services;
    services.navigation = page.navigation();
    services.appSession = page.get<AppSessionReader>();
    // A flag of this page's own, false until the page watches or checks. The open and close
    // actions are not set, so this page can read the session but has no sheet to change it.
    services.gate = SessionRowGate{database}.gate();
    services.activeSession = activeSessionOf(database);
    services.orders = OrderStreams::of(page.get<CreateOrderUseCase>());
    services.searchOrders = [remote = page.get<PosOrdersRemoteDataSource>()](QString query) {
        return remote->search(std::move(query));
    };
    services.refusedSignedSales =
        listenTo<std::vector<RefusedSignedSale>>([database] { return database->syncDao().watchRefusedSignedSales(); });
    // Used in two steps: the order's id gives a listener, which then takes the context and the
    // callback. The id is copied into the closure, so the caller's string need not outlive the
    // call.
    services.orderInvoice = [database](const QString& orderUuid) {
        return listenTo<std::optional<OrderInvoiceRecord>>(
            [database, orderUuid] { return database->syncDao().watchOrderInvoice(orderUuid); });
    };
    services.printer = page.get<ThermalPrinterServiceContract>();
    services.receiptPdf = page.get<ReceiptPdfService>();
    services.showReturn = showReturnOf(page.get<ReturnOpener>());
    return services;
}

OrderHistoryServices orderHistoryServicesFrom(const PageBuild& page)
{
    OrderHistoryServices services;
    // Assigns through the base type, which fills the inherited fields and leaves the history
    // page's own for the lines below.
    static_cast<OrderDetailsServices&>(services) = orderDetailsServicesFrom(page);
    // QPointer turns null when the router is destroyed, so a push requested after that does
    // nothing instead of using a dead object.
    const QPointer<AppRouter> router(page.router());
    services.pushWith = [router](const QString& location, NavigationExtra extra) {
        if (router) {
            fireAndForget(router->push(location, std::move(extra)));
        }
    };
    // Unlike the gate's watch, this one passes on the session itself, converted from its row, and
    // keeps no flag.
    services.watchActiveSession = [database = page.get<AppDatabase>()](
                                      QObject* context, std::function<void(const std::optional<TillSession>&)> onValue) {
        listenTo<std::optional<PosSession>>([database] { return database->sessionDao().watchActiveSession(); })(
            context, [onValue](const std::optional<PosSession>& row) { onValue(tillSessionOf(row)); });
    };
    return services;
}

} // namespace

std::vector<RouteDeclaration> tillRoutes()
{
    // The factories are captureless and read their services at each page build. The guard names
    // the check that supplyTillRouteChecks registers under the same key; history and details
    // declare no guard, so they do not ask for an open session here.
    return {
        {.route = TillRoutes::posLanding,
         .guard = {.needs = TillRouteChecks::openSession},
         .factory = [](const PageBuild& page) { return makePosShellPage(tillServicesFrom(page)); }},
        {.route = TillRoutes::posOrderHistory,
         .factory = [](const PageBuild& page) { return makePosOrderHistoryPage(orderHistoryServicesFrom(page)); }},
        {.route = TillRoutes::posOrderDetails,
         .factory = [](const PageBuild& page) {
             // The location and the extra belong to the navigation entry being built, so they are
             // read from the page and not from the container.
             return makePosOrderDetailsPage(orderDetailsServicesFrom(page), page.entry().location,
                                            extraAs<PosServerOrder>(page.entry().extra));
         }},
    };
}

} // namespace zarvo
