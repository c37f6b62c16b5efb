#pragma once

// What the till's pages are handed by the page factories that build them,
// each page only what it uses: the shell page (TillServices) the checkout's
// services, the till session as the gate sees it, the sale's start-up reads,
// the renewal engine and the slots where the catalogue, scanner, customers
// and returns screens stand; the order history and details
// (OrderHistoryServices, OrderDetailsServices) the orders' streams, the
// e-invoices and the printer. Every service is a plain call or a listener,
// so a screen never reaches the database itself; the till's module fills
// them from the container.

#include "core/routing/page_factory.h"
#include "core/use_case/result.h"
#include "core/zatca/sale/invoice_status.h"
#include "features/till/application/till_streams.h"
#include "features/till/domain/entities/interrupted_sale.h"
#include "features/till/domain/entities/pos_server_order.h"
#include "features/till/domain/entities/till_session.h"
#include "features/till/view/checkout_services.h"
#include "features/till_catalog/domain/catalog_screens.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

class AppSessionReader;
class EgsStatusRefresher;
class PrinterConfigModal;
class ReceiptPdfService;
class ThermalPrinterServiceContract;

// The till session gate as these screens see it. Until the session flows
// stand, the gate's answer is the device's open session row and the two
// modals are absent.
struct TillSessionGate {
    // The gate holds an open session.
    std::function<bool()> hasSession = [] { return false; };
    // Calls `onChange` after every state of the gate while `context` lives.
    std::function<void(QObject* context, std::function<void()> onChange)> watch = [](QObject*, std::function<void()>) {};
    // Asks the gate to look for the open session; whether there is one.
    std::function<QCoro::Task<bool>()> checkSession;
    // Opens the session modal over `context`; returns at once.
    std::function<QCoro::Task<void>(QWidget* context)> openSession;
    // Gathers the close figures and opens the close sheet; returns once the
    // sheet is open, or when the flow ends without one.
    std::function<QCoro::Task<void>(QWidget* context)> closeSession;
};

// What the order details page is handed, on a page of its own or in the
// history's pane.
struct OrderDetailsServices {
    PageNavigation navigation;
    std::shared_ptr<AppSessionReader> appSession;
    // Whether a session is open, and its changes.
    TillSessionGate gate;
    // The open session now; none without one.
    std::function<QCoro::Task<std::optional<TillSession>>()> activeSession;
    OrderStreams orders;
    // The order the device does not hold, asked of the back-end.
    std::function<QCoro::Task<std::vector<PosServerOrder>>(QString query)> searchOrders;
    Listen<std::vector<RefusedSignedSale>> refusedSignedSales;
    std::function<Listen<std::optional<OrderInvoiceRecord>>(const QString& orderUuid)> orderInvoice;
    std::shared_ptr<ThermalPrinterServiceContract> printer;
    std::shared_ptr<ReceiptPdfService> receiptPdf;
    // Opens the return of a sale, looking the given order up at once.
    std::function<void(QWidget* context, std::optional<QString> orderNumber)> showReturn;
};

// What the order history is handed: the details' services, which its pane
// shows the chosen order with, and the open session's changes.
struct OrderHistoryServices : OrderDetailsServices {
    Listen<std::optional<TillSession>> watchActiveSession;
    // Puts a location's page on top with an object handed along (the
    // back-end's order with its lines, not searched for again); none: the
    // location alone.
    std::function<void(const QString& location, NavigationExtra extra)> pushWith;
};

// What the till's shell page is handed.
struct TillServices {
    CheckoutServices checkout;
    PageNavigation navigation;

    // ---- the till session ----
    TillSessionGate gate;
    // The open session now; none without one.
    std::function<QCoro::Task<std::optional<TillSession>>()> activeSession;
    // Calls `onChange` each time someone signs in or out, or the device's
    // identity is read again, while `context` lives.
    std::function<void(QObject* context, std::function<void()> onChange)> watchSignIn;

    // ---- the sale ----
    // Today's highest reference sequence.
    std::function<QCoro::Task<qint64>()> lastSequence;
    std::function<QCoro::Task<Result<std::vector<InterruptedSale>>>()> unfinishedSales;
    // Asks the terminal about unanswered charges first.
    std::function<QCoro::Task<Result<std::vector<InterruptedSale>>>()> scanInterruptedSales;
    std::function<QCoro::Task<std::optional<DraftToResume>>(qint64 draftId)> loadDraft;

    // ---- e-invoicing ----
    std::shared_ptr<EgsStatusRefresher> refresher;

    // ---- printing ----
    std::shared_ptr<PrinterConfigModal> printerSettings;

    // ---- the catalogue's reload ----
    std::function<QCoro::Task<void>()> reloadAll;
    Listen<QString> bootstrapPhase;
    Listen<std::vector<DatasetProgress>> datasetProgress;
    // ---- the screens other parts of the till bring ----
    // Each builds its widget; none leaves its slot empty.
    std::function<QWidget*(CatalogPaneArgs args)> catalogPane;
    std::function<QWidget*(ScannerPaneArgs args)> scannerPane;
    // The catalogue and scanner state holders' seams: started with the page,
    // the catalogue's selection (category, search, category before the
    // search) and its restore for a tab, the scanner view opened.
    std::function<void()> startCatalog;
    std::function<void()> startCustomers;
    Listen<CatalogSelection> catalogSelection;
    Listen<ScannerNotice> scannerNotices;
    // Runs the customer selection flow for the active order.
    std::function<QCoro::Task<void>(QWidget* context)> selectCustomer;
    std::function<void(std::optional<qint64> category, QString search, std::optional<qint64> preSearch)> restoreCatalog;
    std::function<void()> scannerOpened;
    // Opens the return of a sale, looking the given order up at once.
    std::function<void(QWidget* context, std::optional<QString> orderNumber)> showReturn;
    // Whether a camera may serve the scanner: the cached answer, none before
    // the probe answered; and the probe itself.
    std::function<std::optional<bool>()> cameraCached;
    std::function<QCoro::Task<bool>()> probeCamera;
    // A built-in scanner service is registered (no camera page then).
    bool hardwareScanner = false;
};

class CameraAvailabilityService;
// The camera answers above from `probe`, held weakly: the process's probe
// goes at its teardown, after which the camera counts as present.
void useCameraProbe(TillServices& services, const std::shared_ptr<CameraAvailabilityService>& probe);

} // namespace zarvo
