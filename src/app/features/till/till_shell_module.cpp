#include "features/point_of_sale/point_of_sale_till.h"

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
#include "core/state/guarded_by.h"
#include "core/services/trusted_time_service.h"
#include "core/sync/engine/sync_engine.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "features/admin/domain/printer_config_modal.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/application/pos_orders_bloc.h"
#include "features/point_of_sale/data/interrupted_sale_scanner.h"
#include "features/point_of_sale/data/pos_orders_remote_data_source.h"
#include "features/point_of_sale/data/pos_row_mappings.h"
#include "features/point_of_sale/data/reference_number_generator.h"
#include "features/point_of_sale/domain/till_entry.h"
#include "features/point_of_sale/application/pos_catalog_bloc.h"
#include "features/point_of_sale/application/pos_customers_bloc.h"
#include "features/point_of_sale/application/pos_scanner_bloc.h"
#include "features/point_of_sale/application/pos_session_gate_bloc.h"
#include "features/point_of_sale/application/watch_listen.h"
#include "features/point_of_sale/point_of_sale_checkout.h"
#include "features/point_of_sale/till_catalog_module.h"
#include "features/point_of_sale/view/catalog_pane.h"
#include "features/point_of_sale/view/customer_selection_flow.h"
#include "features/point_of_sale/view/return_flow.h"
#include "features/point_of_sale/view/order_pane.h"
#include "features/point_of_sale/view/pos_shell_parts.h"
#include "features/point_of_sale/view/scanner_pane.h"
#include "features/point_of_sale/view/till_scan_input.h"
#include "features/point_of_sale/view/checkout_texts.h"
#include "features/point_of_sale/view/pos_receipt_actions.h"
#include "features/point_of_sale/view/pos_order_details_page.h"
#include "features/point_of_sale/view/pos_order_history_page.h"
#include "features/point_of_sale/view/pos_shell_page.h"
#include "features/point_of_sale/view/receipt_pdf_service.h"
#include "features/point_of_sale/view/refusal_notices.h"
#include "features/point_of_sale/view/till_status_strips.h"
#include "features/point_of_sale/view/zatca_renewal_surfaces.h"
#include "features/printing/domain/thermal_printer_service_contract.h"
#include "ui/extensions/context_extension.h"
#include "features/point_of_sale/domain/till_routes.h"

namespace zarvo {

namespace {

std::optional<TillSession> tillSessionOf(const std::optional<PosSession>& row)
{
    if (!row) {
        return std::nullopt;
    }
    return TillSession{row->id, row->cashierInfo, row->paymentConfig, row->crNumber, row->vatNumber};
}

// The session gate as the device's open session row answers it, kept current
// by a watch for the run of the page that reads it.
struct SessionRowGate {
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<bool> open = std::make_shared<bool>(false);

    TillSessionGate gate() const
    {
        TillSessionGate out;
        out.hasSession = [open = open] { return *open; };
        out.watch = [database = database, open = open](QObject* context, std::function<void()> onChange) {
            listenTo<std::optional<PosSession>>([database] { return database->sessionDao().watchActiveSession(); })(
                context, [open, onChange](const std::optional<PosSession>& row) {
                    *open = row.has_value();
                    onChange();
                });
        };
        out.checkSession = [database = database, open = open]() -> QCoro::Task<bool> {
            const std::optional<PosSession> row = co_await database->sessionDao().getActiveSession();
            *open = row.has_value();
            co_return *open;
        };
        return out;
    }
};

QCoro::Task<std::optional<DraftToResume>> draftToResume(std::shared_ptr<AppDatabase> database, qint64 draftId)
{
    const std::optional<LoadedDraft> loaded = co_await database->ordersDao().loadDraft(draftId);
    if (!loaded) {
        co_return std::nullopt;
    }
    DraftToResume draft;
    draft.draftOrderId = draftId;
    for (const OrderItem& item : loaded->items) {
        draft.cartLines.push_back(pos_rows::draftLineToEntity(item));
    }
    for (const OrderTender& tender : loaded->tenders) {
        draft.tenders.push_back(pos_rows::draftTenderToEntity(tender));
    }
    co_return draft;
}

std::vector<DatasetProgress> progressOf(const std::vector<DatasetSyncProgressData>& rows)
{
    std::vector<DatasetProgress> out;
    out.reserve(rows.size());
    for (const DatasetSyncProgressData& row : rows) {
        out.push_back(DatasetProgress{row.datasetName, row.totalRecords, row.downloadedRecords, row.isComplete, row.updatedAt});
    }
    return out;
}

class SessionRowTillEntry final : public TillEntry {
public:
    explicit SessionRowTillEntry(ServiceLocator& locator) : m_locator(locator) {}

    void enter(QObject* context, std::function<void()> openTill) override
    {
        fireAndForget(run(context, m_locator.get<AppDatabase>(), m_locator.get<TillScreens>(), std::move(openTill)));
    }

private:
    static QCoro::Task<void> run(QObject* context, std::shared_ptr<AppDatabase> database,
                                 std::shared_ptr<TillScreens> screens, std::function<void()> openTill)
    {
        std::optional<PosSession> row;
        try {
            row = co_await guardedBy(context, database->sessionDao().getActiveSession());
        } catch (const HandlerCanceled&) {
            co_return;
        }
        if (row) {
            openTill();
            co_return;
        }
        if (auto* widget = qobject_cast<QWidget*>(context)) {
            OpenSessionServices services = screens->openSession({});
            services.openTill = std::move(openTill);
            OpenSessionModal::show(screens->gate(), widget, std::move(services));
        }
    }

    ServiceLocator& m_locator;
};

// The scanner holder's outcomes as the till's toasts read them.
std::optional<ScannerNotice> noticeOf(const PosScannerState& state, const QObject* context)
{
    namespace st = PosScannerStates;
    if (const auto* found = std::get_if<st::Found>(&state)) {
        return ScannerNotice{ScannerNotice::Kind::found, found->item.name};
    }
    if (const auto* missing = std::get_if<st::NotFound>(&state)) {
        return ScannerNotice{ScannerNotice::Kind::notFound, missing->barcode};
    }
    if (const auto* error = std::get_if<st::Error>(&state)) {
        const auto* widget = qobject_cast<const QWidget*>(context);
        return ScannerNotice{ScannerNotice::Kind::error, widget ? textIn(widget, error->message) : error->message.en};
    }
    if (std::holds_alternative<st::RejectedDuringPayment>(state)) {
        return ScannerNotice{ScannerNotice::Kind::rejectedDuringPayment, {}};
    }
    return std::nullopt;
}

QCoro::Task<void> openSessionOver(std::shared_ptr<TillScreens> screens, QWidget* context, PageNavigation navigation)
{
    OpenSessionModal::show(screens->gate(), context, screens->openSession(std::move(navigation)));
    co_return;
}

// The catalogue, customers, scanner and returns in the till page's slots.
void placeTillScreens(TillServices& services, const std::shared_ptr<TillScreens>& screens, const PageNavigation& navigation)
{
    services.showReturn = [returns = screens->returns()](QWidget* context, std::optional<QString> orderNumber) {
        fireAndForget(zarvo::showReturn(context, returns.findSale, returns.submitter, returns.refusalMessage,
                                        std::move(orderNumber)));
    };
    TillCatalogServices catalog = screens->catalog();
    catalog.closeTop = navigation.pop;
    // The camera page's own back leaves it, as the "Start" link's back would.
    catalog.openCameraScanner = [push = navigation.push](const std::function<void()>&) {
        push(resolvePath(TillRoutes::posCameraScanner));
    };
    catalog.quickActions = [navigation, gate = services.gate, showReturn = services.showReturn](QWidget* parent) -> QWidget* {
        return new QuickActionsBar({.navigation = navigation, .gate = gate, .showReturn = showReturn}, parent);
    };

    services.catalogPane = [catalog](CatalogPaneArgs args) -> QWidget* {
        auto* pane = new CatalogPane(catalog, args.compact, std::move(args.onScan));
        if (args.searchText) {
            pane->setSearchText(args.searchText->text());
        }
        return pane;
    };
    services.scannerPane = [catalog](ScannerPaneArgs args) -> QWidget* {
        auto* pane = new ScannerPane(catalog, args.compact, args.cameraOffered);
        if (catalog.scanner) {
            // The wedge's codes reach the sale while the scanner view stands.
            new TillScanInput(catalog.scanner, {}, pane);
        }
        return pane;
    };
    const std::shared_ptr<PosCatalogBloc> holder = catalog.catalog;
    services.startCatalog = [holder] { holder->add(PosCatalogEvents::Started{}); };
    services.startCustomers = [customers = catalog.customers] { customers->add(PosCustomersEvents::Started{}); };
    services.catalogSelection = [holder](QObject* context, std::function<void(const CatalogSelection&)> onValue) {
        // The holder itself sends the change, so it is alive whenever this
        // runs: held strongly here, the connection it keeps would keep it open.
        QObject::connect(holder.get(), &BlocBase::stateChanged, context, [holder = holder.get(), onValue] {
            const PosCatalogState& state = holder->state();
            onValue(CatalogSelection{state.selectedCategoryId, state.searchQuery, holder->preSearchCategoryId()});
        });
    };
    services.restoreCatalog = [holder](std::optional<qint64> category, QString search, std::optional<qint64> preSearch) {
        holder->add(PosCatalogEvents::RestoredFromTab{.selectedCategoryId = category,
                                                      .searchQuery = std::move(search),
                                                      .preSearchCategoryId = preSearch});
    };
    const std::shared_ptr<PosScannerBloc> scanner = catalog.scanner;
    services.scannerOpened = [scanner] { scanner->add(PosScannerEvents::Opened{}); };
    services.scannerNotices = [scanner](QObject* context, std::function<void(const ScannerNotice&)> onValue) {
        // Not held strongly, as for the catalogue: the scanner holder sends this.
        QObject::connect(scanner.get(), &BlocBase::stateChanged, context, [scanner = scanner.get(), context, onValue] {
            if (std::optional<ScannerNotice> notice = noticeOf(scanner->state(), context)) {
                onValue(*notice);
            }
        });
    };
    services.selectCustomer = [catalog](QWidget* context) {
        return PosCustomerSelectionFlow::onSelectCustomerTap(context, catalog);
    };
    // The order pane beside the wide catalogue asks through the checkout's seam.
    services.checkout.selectCustomer = services.selectCustomer;
}

} // namespace

TillScreens::TillScreens(Sources sources)
    : m_sources(std::move(sources)), m_dismissals(std::make_shared<TillStripDismissals>())
{
}

TillCatalogServices TillScreens::catalog() const { return m_sources.catalog(); }

ReturnFlowServices TillScreens::returns() const { return m_sources.returns(); }

OpenSessionServices TillScreens::openSession(PageNavigation navigation) const
{
    return m_sources.openSession(std::move(navigation));
}

CloseSessionServices TillScreens::closeSession(PageNavigation navigation) const
{
    return m_sources.closeSession(std::move(navigation));
}

TillStatusStrips* TillScreens::statusStrips(std::function<void()> keepSelling, QWidget* parent)
{
    return m_sources.strips(m_dismissals, std::move(keepSelling), parent);
}

std::shared_ptr<PosSessionGateBloc> TillScreens::gate()
{
    if (!m_gate) {
        m_gate = m_sources.gate();
    }
    return m_gate;
}

namespace {

// The strips over the refresher, the signed-sale queue and the preferences.
TillStatusStrips* tillStatusStrips(ServiceLocator& locator, std::shared_ptr<TillStripDismissals> dismissals,
                                   std::function<void()> keepSelling, QWidget* parent)
{
    TillStripServices services;
    services.refresher = locator.isRegistered<EgsStatusRefresher>() ? locator.get<EgsStatusRefresher>() : nullptr;
    if (locator.isRegistered<AppDatabase>()) {
        const std::shared_ptr<AppDatabase> database = locator.get<AppDatabase>();
        services.unsentSignedSales =
            listenTo<UnsentSignedSales>([database] { return database->syncDao().watchUnsentSignedSales(); });
    }
    services.dismissals = std::move(dismissals);
    if (locator.isRegistered<PreferencesStore>()) {
        static const QString key = QStringLiteral("zatca_renewal_expiry_closed_on");
        const std::shared_ptr<PreferencesStore> preferences = locator.get<PreferencesStore>();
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
            fireAndForget([](std::shared_ptr<PreferencesStore> store, QString value) -> QCoro::Task<void> {
                if (!co_await store->set(key, value)) {
                    DevLog::channel(QStringLiteral("ZatcaRenewal"))(
                        QStringLiteral("[ZatcaRenewal] expiry notice state not saved: the preferences file was not written"));
                }
            }(preferences, day));
        };
    }
    return new TillStatusStrips(std::move(services), std::move(keepSelling), parent);
}

TillScreens::Sources tillScreenSources(ServiceLocator& locator)
{
    return {
        .catalog = [&locator] { return tillCatalogServicesFrom(locator); },
        .returns = [&locator] { return returnFlowServicesOf(locator); },
        .openSession = [&locator](PageNavigation navigation) {
            return openSessionServicesFrom(locator, std::move(navigation));
        },
        // The close sheet words a refused invoice as the till's own card does.
        .closeSession = [&locator](PageNavigation navigation) {
            return closeSessionServicesFrom(locator, std::move(navigation),
                                            [](const RefusedSignedSale& refused, QWidget* parent) -> QWidget* {
                                                return new SyncRefusalNotice(refused, parent);
                                            });
        },
        .gate = [&locator] { return locator.get<PosSessionGateBloc>(); },
        .strips = [&locator](std::shared_ptr<TillStripDismissals> dismissals, std::function<void()> keepSelling,
                             QWidget* parent) {
            return tillStatusStrips(locator, std::move(dismissals), std::move(keepSelling), parent);
        },
    };
}

} // namespace

void registerTillEntry(ServiceLocator& locator)
{
    locator.registerLazySingleton<TillEntry>([&locator] { return std::make_shared<SessionRowTillEntry>(locator); });
    locator.registerLazySingleton<TillScreens>([&locator] { return std::make_shared<TillScreens>(tillScreenSources(locator)); });
}

TillServices tillServicesFrom(const PageBuild& page)
{
    const std::shared_ptr<AppDatabase> database = page.get<AppDatabase>();
    const std::shared_ptr<EgsStatusRefresher> refresher = page.get<EgsStatusRefresher>();
    const std::shared_ptr<ThermalPrinterServiceContract> printer = page.get<ThermalPrinterServiceContract>();
    const std::shared_ptr<ReceiptPdfService> receiptPdf = page.get<ReceiptPdfService>();
    const std::shared_ptr<TrustedTimeService> time = page.get<TrustedTimeService>();

    TillServices services;
    services.checkout = checkoutServicesFrom(page, page.shared<PosOrdersBloc>(), page.shared<CardPaymentBloc>());
    services.checkout.refusalMessage = [refresher](const QWidget* context, const ZatcaRefused& refusal) {
        return zatcaRefusalMessage(context, refusal, refresher->renewal());
    };
    services.checkout.receiptPrinterEnabled = [printer] { return printer->config() && printer->config()->enabled; };
    services.checkout.printReceipt = [printer, receiptPdf](QWidget* context, QByteArray pdf, ReceiptData receipt) {
        return PosReceiptActions::printReceipt(context, std::move(pdf), std::move(receipt), printer, receiptPdf);
    };
    services.checkout.checkoutGate = [refresher](QWidget* context, std::function<QWidget*(bool)> button) -> QWidget* {
        return new ZatcaCheckoutGate(refresher, std::move(button), context);
    };

    services.navigation = page.navigation();
    useCameraProbe(services, CameraAvailabilityService::instance().shared_from_this());
    services.appSession = page.get<AppSessionReader>();
    services.now = [time] { return time->now(); };

    services.gate = SessionRowGate{database}.gate();
    const std::shared_ptr<TillScreens> screens = page.get<TillScreens>();
    const PageNavigation navigation = page.navigation();
    services.gate.openSession = [screens, navigation](QWidget* context) {
        return openSessionOver(screens, context, navigation);
    };
    services.gate.closeSession = [screens, navigation](QWidget* context) {
        return CloseSessionModal::show(screens->gate(), context, screens->closeSession(navigation));
    };
    placeTillScreens(services, screens, navigation);
    services.activeSession = [database]() -> QCoro::Task<std::optional<TillSession>> {
        co_return tillSessionOf(co_await database->sessionDao().getActiveSession());
    };
    services.watchActiveSession = [database](QObject* context, std::function<void(const std::optional<TillSession>&)> onValue) {
        listenTo<std::optional<PosSession>>([database] { return database->sessionDao().watchActiveSession(); })(
            context, [onValue](const std::optional<PosSession>& row) { onValue(tillSessionOf(row)); });
    };

    if (const std::shared_ptr<AppSessionBloc> signIn = page.lazyIfRegistered<AppSessionBloc>()()) {
        services.watchSignIn = [signIn](QObject* context, std::function<void()> onChange) {
            auto last = std::make_shared<AppSessionSnapshotPtr>(signIn->state().snapshot);
            QObject::connect(signIn.get(), &BlocBase::stateChanged, context, [signIn = signIn.get(), last, onChange] {
                if (signIn->state().snapshot != *last) {
                    *last = signIn->state().snapshot;
                    onChange();
                }
            });
        };
    }

    const auto references =
        std::make_shared<ReferenceNumberGenerator>(*services.appSession, [time] { return time->now(); });
    services.lastSequence = [database, references]() {
        return references->lastSequence(*database);
    };
    const std::shared_ptr<InterruptedSaleScanner> interrupted = page.get<InterruptedSaleScanner>();
    services.unfinishedSales = [interrupted] { return interrupted->unfinishedSales(); };
    services.scanInterruptedSales = [interrupted] { return interrupted->scan(); };
    services.loadDraft = [database](qint64 draftId) { return draftToResume(database, draftId); };

    services.refresher = refresher;
    services.unsentSignedSales = listenTo<UnsentSignedSales>([database] { return database->syncDao().watchUnsentSignedSales(); });
    services.refusedSignedSales =
        listenTo<std::vector<RefusedSignedSale>>([database] { return database->syncDao().watchRefusedSignedSales(); });
    services.orderInvoice = [database](const QString& orderUuid) {
        return listenTo<std::optional<OrderInvoiceRecord>>(
            [database, orderUuid] { return database->syncDao().watchOrderInvoice(orderUuid); });
    };

    services.printer = printer;
    services.receiptPdf = receiptPdf;
    services.printerSettings = page.get<PrinterConfigModal>();
    services.orders = OrderStreams::of(page.get<CreateOrderUseCase>());
    services.searchOrders = [remote = page.get<PosOrdersRemoteDataSource>()](QString query) {
        return remote->search(std::move(query));
    };

    const std::shared_ptr<SyncEngine> sync = page.get<SyncEngine>();
    services.reloadAll = [sync] { return sync->reloadAll(); };
    services.bootstrapPhase = listenTo<QString>([sync] { return sync->watchBootstrapPhase(); });
    services.datasetProgress = listenTo<std::vector<DatasetProgress>>(
        [database] { return database->syncDao().watchAllDatasetProgress().map(&progressOf); });
    return services;
}

std::vector<RouteDeclaration> tillRoutes()
{
    return {
        {.route = TillRoutes::posLanding,
         .guard = {.needsOpenTillSession = true},
         .factory = [](const PageBuild& page) { return makePosShellPage(tillServicesFrom(page)); }},
        {.route = TillRoutes::posOrderHistory,
         .factory = [](const PageBuild& page) { return makePosOrderHistoryPage(tillServicesFrom(page)); }},
        {.route = TillRoutes::posOrderDetails,
         .factory = [](const PageBuild& page) {
             return makePosOrderDetailsPage(tillServicesFrom(page), page.entry().location);
         }},
    };
}

} // namespace zarvo
