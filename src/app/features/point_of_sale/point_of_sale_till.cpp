/*
 * Wires the till's pages to the database, sync engine, printer and checkout. tillServicesFrom
 * resolves the shared services for a page and packs them into TillServices as callbacks and
 * watches, so the pages call functions instead of looking services up. The open session row
 * decides whether the till may be used: SessionRowGate keeps that answer current for a page, and
 * SessionRowTillEntry checks it once before opening the till. Small converters turn database rows
 * into the types the pages read.
 */
#include "features/point_of_sale/point_of_sale_till.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/payments/card_payment_bloc.h"
#include "core/helpers/async.h"
#include "core/helpers/service_locator.h"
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
#include "features/point_of_sale/point_of_sale_checkout.h"
#include "features/point_of_sale/view/checkout_texts.h"
#include "features/point_of_sale/view/pos_receipt_actions.h"
#include "features/point_of_sale/view/pos_order_details_page.h"
#include "features/point_of_sale/view/pos_order_history_page.h"
#include "features/point_of_sale/view/pos_shell_page.h"
#include "features/point_of_sale/view/receipt_pdf_service.h"
#include "features/point_of_sale/view/refusal_notices.h"
#include "features/point_of_sale/view/zatca_renewal_surfaces.h"
#include "features/printing/domain/thermal_printer_service_contract.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"

namespace zarvo {

namespace {

std::optional<TillSession> tillSessionOf(const std::optional<PosSession>& row)
{
    if (!row) {
        return std::nullopt;
    }
    // Filled by position, so the order here must follow the order of TillSession's fields.
    return TillSession{row->id, row->cashierInfo, row->paymentConfig, row->crNumber, row->vatNumber};
}

// The session gate as the device's open session row answers it, kept current
// by a watch for the run of the page that reads it.
struct SessionRowGate {
    std::shared_ptr<AppDatabase> database;
    // Shared by the three callbacks of a gate, so what watch or checkSession learns is what
    // hasSession returns. It is false until one of them has read a row, even if a session is open.
    std::shared_ptr<bool> open = std::make_shared<bool>(false);

    // The callbacks copy both pointers instead of capturing this, which lets the gate outlive the
    // SessionRowGate that made it; tillServicesFrom relies on that by calling it on a temporary.
    TillSessionGate gate() const
    {
        TillSessionGate out;
        out.hasSession = [open = open] { return *open; };
        out.watch = [database = database, open = open](QObject* context, std::function<void()> onChange) {
            listenTo<std::optional<PosSession>>([database] { return database->sessionDao().watchActiveSession(); })(
                context, [open, onChange](const std::optional<PosSession>& row) {
                    *open = row.has_value();
                    // The flag is written first, so an onChange that asks hasSession gets the new
                    // answer.
                    onChange();
                });
        };
        // Reads the row afresh instead of trusting the flag, and updates the flag so that
        // hasSession agrees afterwards.
        out.checkSession = [database = database, open = open]() -> QCoro::Task<bool> {
            const std::optional<PosSession> row = co_await database->sessionDao().getActiveSession();
            *open = row.has_value();
            // The flag is reached through the closure after the wait, so the gate must stay alive
            // until the task ends.
            co_return *open;
        };
        return out;
    }
};

// Rebuilds a stored draft's cart lines and tenders for the till, or gives nothing when no draft
// has that id. The database pointer is taken by value so that the coroutine keeps the database
// alive while it waits.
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
        // Also filled by position: the two record counts sit side by side, and swapping them would
        // go unnoticed by the compiler.
        out.push_back(DatasetProgress{row.datasetName, row.totalRecords, row.downloadedRecords, row.isComplete, row.updatedAt});
    }
    return out;
}

// Opens the till only if the database holds an active session at the moment of asking; otherwise
// it shows a warning and leaves the user where they are.
class SessionRowTillEntry final : public TillEntry {
public:
    explicit SessionRowTillEntry(std::shared_ptr<AppDatabase> database) : m_database(std::move(database)) {}

    void enter(QObject* context, std::function<void()> openTill) override
    {
        // enter returns without waiting for the answer, so openTill may run after the caller has
        // moved on.
        fireAndForget(run(context, std::move(openTill)));
    }

private:
    QCoro::Task<void> run(QObject* context, std::function<void()> openTill)
    {
        std::optional<PosSession> row;
        try {
            // The wait is bound to the context, whose page may be closed before the row arrives.
            // Cancellation surfaces as HandlerCanceled; other exceptions leave run.
            row = co_await guardedBy(context, m_database->sessionDao().getActiveSession());
        } catch (const HandlerCanceled&) {
            // Neither openTill nor the context may be touched from here on, so the task ends
            // silently.
            co_return;
        }
        if (row) {
            openTill();
            co_return;
        }
        // The notice needs a widget to appear on. With a context that is a plain QObject the cast
        // gives null, and the refusal passes without a message.
        if (auto* widget = qobject_cast<QWidget*>(context)) {
            AppFlash::Args args;
            args.status = AppFlashStatus::warning;
            args.title = textIn(widget, {QStringLiteral("No till session is open"), QStringLiteral("لا توجد جلسة مفتوحة لنقطة البيع")});
            AppFlash::show(widget, std::move(args));
        }
    }

    std::shared_ptr<AppDatabase> m_database;
};

} // namespace

void registerTillEntry(ServiceLocator& locator)
{
    // The database is looked up when the factory runs, not here. The locator is captured by
    // reference and must therefore outlive its use.
    locator.registerLazySingleton<TillEntry>(
        [&locator] { return std::make_shared<SessionRowTillEntry>(locator.get<AppDatabase>()); });
}

// Each call builds a new set of services with its own session flag. The lambdas made here capture
// the shared pointers they need and not the page, so they stay usable after the PageBuild is gone.
TillServices tillServicesFrom(const PageBuild& page)
{
    const std::shared_ptr<AppDatabase> database = page.get<AppDatabase>();
    const std::shared_ptr<EgsStatusRefresher> refresher = page.get<EgsStatusRefresher>();
    const std::shared_ptr<ThermalPrinterServiceContract> printer = page.get<ThermalPrinterServiceContract>();
    const std::shared_ptr<ReceiptPdfService> receiptPdf = page.get<ReceiptPdfService>();
    const std::shared_ptr<TrustedTimeService> time = page.get<TrustedTimeService>();

    TillServices services;
    // This assigns the whole checkout struct, so it must precede the lines that set its single
    // fields; placed after them, it would overwrite them.
    services.checkout = checkoutServicesFrom(page, page.shared<PosOrdersBloc>(), page.shared<CardPaymentBloc>());
    services.checkout.refusalMessage = [refresher](const QWidget* context, const ZatcaRefused& refusal) {
        // The renewal is read when the message is made, so the text fits its state at that moment.
        return zatcaRefusalMessage(context, refusal, refresher->renewal());
    };
    // A printer without a configuration counts as disabled; the first test also keeps the second
    // from reading through nothing.
    services.checkout.receiptPrinterEnabled = [printer] { return printer->config() && printer->config()->enabled; };
    services.checkout.printReceipt = [printer, receiptPdf](QWidget* context, QByteArray pdf, ReceiptData receipt) {
        return PosReceiptActions::printReceipt(context, std::move(pdf), std::move(receipt), printer, receiptPdf);
    };
    services.checkout.checkoutGate = [refresher](QWidget* context, std::function<QWidget*(bool)> button) -> QWidget* {
        return new ZatcaCheckoutGate(refresher, std::move(button), context);
    };

    services.navigation = page.navigation();
    services.appSession = page.get<AppSessionReader>();
    services.now = [time] { return time->now(); };

    services.gate = SessionRowGate{database}.gate();
    services.activeSession = [database]() -> QCoro::Task<std::optional<TillSession>> {
        co_return tillSessionOf(co_await database->sessionDao().getActiveSession());
    };
    services.watchActiveSession = [database](QObject* context, std::function<void(const std::optional<TillSession>&)> onValue) {
        listenTo<std::optional<PosSession>>([database] { return database->sessionDao().watchActiveSession(); })(
            context, [onValue](const std::optional<PosSession>& row) { onValue(tillSessionOf(row)); });
    };

    // Uses appSession, which must be set by now because it is dereferenced here, and the same
    // clock as services.now, so reference numbers and the pages agree on the time.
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
    // As in SessionRowGate, listenTo yields a function that takes a context and a callback; the
    // page supplies both when it wants the values.
    services.unsentSignedSales = listenTo<UnsentSignedSales>([database] { return database->syncDao().watchUnsentSignedSales(); });
    services.refusedSignedSales =
        listenTo<std::vector<RefusedSignedSale>>([database] { return database->syncDao().watchRefusedSignedSales(); });
    services.orderInvoice = [database](const QString& orderUuid) {
        // The order's uuid is copied into the inner lambda, because the reference passed in may be
        // gone by the time the watch is made.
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
    // Rows are converted inside the watch, so the pages receive DatasetProgress and never the
    // table's own type.
    services.datasetProgress = listenTo<std::vector<DatasetProgress>>(
        [database] { return database->syncDao().watchAllDatasetProgress().map(&progressOf); });
    return services;
}

void routeTillPages(AppRouter& router)
{
    router.setPageFactory(AppRoute::posLanding,
                          [](const PageBuild& page) { return makePosShellPage(tillServicesFrom(page)); });
    router.setPageFactory(AppRoute::posOrderHistory,
                          [](const PageBuild& page) { return makePosOrderHistoryPage(tillServicesFrom(page)); });
    // The details page also needs the location of its route entry, which the other two pages do
    // without.
    router.setPageFactory(AppRoute::posOrderDetails, [](const PageBuild& page) {
        return makePosOrderDetailsPage(tillServicesFrom(page), page.entry().location);
    });
}

} // namespace zarvo
