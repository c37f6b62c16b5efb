/*
 * Runs the till's main page: a bar on top, one body under it (order layout, payment or collection)
 * and notices laid over both. The sale lives in the orders bloc; the page turns presses, catalogue
 * choices and card states into events for it, and redraws from its state in onOrders. rebuildBar
 * and placeBody each compare a key of what they would show, so they can be called on every change
 * and rebuild only when needed. Start-up reads the order counter, the cashier, interrupted card
 * sales and the camera in coroutines, guarded because the page may close while they wait.
 */
#include "features/till/view/pos_shell_page.h"

#include "core/helpers/async.h"
#include "core/helpers/json.h"
#include "core/helpers/json_reader.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/payments/card_payment_bloc.h"
#include "core/routing/app_route.h"
#include "core/services/camera_availability_service.h"
#include "core/state/guarded_by.h"
#include "features/admin/domain/printer_config_modal.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/interrupted_sale_modal.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/order_tabs_bar.h"
#include "features/till/view/payment_collection_pane.h"
#include "features/till/view/payment_pane.h"
#include "features/till/view/pos_glyphs.h"
#include "features/till/view/pos_shell_menu.h"
#include "features/till/view/pos_shell_parts.h"
#include "features/till/view/reload_data_overlay.h"
#include "features/till/view/terminal_status_strip.h"
#include "features/till/view/till_glyphs.h"
#include "features/till/view/zatca_renewal_surfaces.h"
#include "ui/common/localized_text_model.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/money_glyphs.h"
#include "features/till/domain/till_routes.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QListView>
#include <QPainter>
#include <QUuid>

namespace zarvo {

namespace {

void trace(const QString& message) { DevLog::channel(QStringLiteral("Recovery"))(message); }

// Reads today's last order number and hands it to the sale, which takes it
// whether or not the page that asked is still shown. False when it could not
// be read.
QCoro::Task<bool> startOrderCounter(std::function<QCoro::Task<qint64>()> lastSequence,
                                    std::shared_ptr<PosOrdersBloc> orders)
{
    // A free function with its arguments by value, so that it touches nothing of the page and can
    // finish after the page has gone.
    qint64 last = 0;
    try {
        last = co_await lastSequence();
    } catch (const std::exception& cause) {
        // Without the counter no sale can be numbered: an empty page here
        // would leave the cashier with a till that silently sells nothing.
        logger().error(QStringLiteral("The till's order counter could not start: ") + QString::fromUtf8(cause.what()));
        co_return false;
    }
    // The counter goes in before the first order is created, since that order is numbered from it.
    // A sale that already has tabs, as when the page is opened again, gets no extra one.
    orders->add(PosOrdersEvents::InitCounter{last});
    if (!orders->state().hasTabs()) {
        orders->add(PosOrdersEvents::CreateNewOrder{});
    }
    co_return true;
}

// The dimming layer over the whole page while the close flow gathers its
// figures: black at 26 % with a spinner in the centre.
class ClosingLayer : public QWidget {
public:
    explicit ClosingLayer(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("closingSessionLayer"));
        auto* box = new QVBoxLayout(this);
        box->addStretch(1);
        box->addWidget(new AppSpinner({.size = 36}), 0, Qt::AlignCenter);
        box->addStretch(1);
        hide();
    }

protected:
    // An alpha of 66 out of 255 is about 0.26.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 66)); }
};

} // namespace

// Gives both languages and leaves the choice to the caller. Only a found item uses `itemName`; a
// miss shows the text as it came, and an error's text stands for both languages.
BilingualText PosShellPage::scannerToast(const ScannerNotice& notice, const QString& itemName)
{
    switch (notice.kind) {
    case ScannerNotice::Kind::found:
        return {QStringLiteral("The item ") + itemName + QStringLiteral(" has been added successfully"),
                QStringLiteral("تمت إضافة العنصر ") + itemName + QStringLiteral(" بنجاح")};
    case ScannerNotice::Kind::notFound:
        return {notice.text + QStringLiteral(" was not found"), QStringLiteral("لم يتم العثور على ") + notice.text};
    case ScannerNotice::Kind::error:
        return {notice.text, notice.text};
    case ScannerNotice::Kind::rejectedDuringPayment:
        return both("Finish the payment before scanning more items", "أكمل الدفع قبل مسح أصناف أخرى");
    }
    return {};
}

// The order matters here. The search text exists before the first body, because the catalogue pane
// is handed it, and the last tab and card state are recorded so that the first change is compared
// with what was there at the start. The bar and body are built last, once the widgets they lay out
// exist.
PosShellPage::PosShellPage(TillServices services, QWidget* parent) : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("PosShellPage"));
    // 1. The search text, the holders' start, the view from the sale.
    m_searchText = new PosSearchText(this);
    if (m_services.startCustomers) {
        m_services.startCustomers();
    }
    if (m_services.startCatalog) {
        m_services.startCatalog();
    }
    const std::shared_ptr<PosOrdersBloc>& orders = m_services.checkout.orders;
    m_activeView = orders->state().catalogView ? PosMainView::catalog : PosMainView::scanner;
    if (m_services.cameraCached) {
        m_cameraAvailable = m_services.cameraCached();
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bodyHost = new QWidget;
    m_bodyHost->setObjectName(QStringLiteral("posShellBody"));
    column->addWidget(m_bodyHost, 1);
    // The strip and the closing layer are children of the page but not in its column, so
    // layoutOverlays has to place them by hand.
    m_terminalStrip = new TerminalStatusStrip(m_services.checkout.card, m_services.checkout.systemSettings, this);
    m_closingLayer = new ClosingLayer(this);

    connect(orders.get(), &BlocBase::stateChanged, this, &PosShellPage::onOrders);
    // Recorded now so that the first change on the same tab is not taken for a tab switch, which
    // would write the search text and restore the catalogue.
    m_lastActiveTab = orders->state().hasTabs() ? std::optional<int>(orders->state().activeTabIndex) : std::nullopt;
    if (m_services.checkout.card) {
        m_lastCard = m_services.checkout.card->state();
        connect(m_services.checkout.card.get(), &BlocBase::stateChanged, this, &PosShellPage::onCard);
    }
    if (m_services.catalogSelection) {
        m_services.catalogSelection(this, [this](const CatalogSelection& s) { onCatalog(s); });
    }
    if (m_services.scannerNotices) {
        m_services.scannerNotices(this, [this](const ScannerNotice& n) { onScanner(n); });
    }
    m_services.gate.watch(this, [this] { rebuildBar(); });
    // The counter fails mostly for want of a signed-in user to number the
    // sales by: once one signs in, it tries again by itself.
    if (m_services.watchSignIn) {
        m_services.watchSignIn(this, [this] {
            if (m_counterFailure) {
                fireAndForget(initOrderCounter());
            }
        });
    }
    watchScopes(this, [this](int) {
        // The key holds the language but nothing of the theme, so it is cleared to make the
        // rebuild happen for either.
        m_barKey.clear();
        rebuildBar();
        // A failure still shown is worded again in the language now shown.
        if (m_failure) {
            showInterruptedFailure();
        }
        if (m_counterFailure) {
            showCounterFailure();
        }
    });

    rebuildBar();
    placeBody();

    // 5–9. What starts without waiting; each step checks the page is still
    // there before it changes it.
    fireAndForget(initOrderCounter());
    fireAndForget(loadCashierInfo());
    // Queued, so that the check, which may open a modal over this page, starts from the event loop
    // after the constructor has returned.
    QMetaObject::invokeMethod(this, [this] { fireAndForget(checkInterruptedSales()); }, Qt::QueuedConnection);
    fireAndForget(detectCamera());
}

PaymentPane* PosShellPage::paymentPane() const { return m_payment; }
PaymentCollectionPane* PosShellPage::collectionPane() const { return m_collection; }
InterruptedSaleHolder* PosShellPage::interruptedSale() const { return m_interrupted; }
ModalRoute* PosShellPage::menuRoute() const { return m_menu; }
ZatcaUpdateChip* PosShellPage::updateChip() const { return m_chip; }
AppFlashMessage* PosShellPage::interruptedFailure() const { return m_failure; }
AppFlashMessage* PosShellPage::counterFailure() const { return m_counterFailure; }

// Translates a terminal state into the status of the tender it belongs to, found by its intent id.
// Approved and already settled both end as approved, so a charge found paid earlier counts like a
// new one. Other states give nothing, and onCard then sends no event.
std::optional<PosOrdersEvents::UpdateTenderStatus> tenderStatusFor(const CardPaymentState& state)
{
    if (const auto* s = std::get_if<CardPaymentStates::Charging>(&state)) {
        return PosOrdersEvents::UpdateTenderStatus{s->intentUuid, TenderStatus::pending};
    }
    if (const auto* s = std::get_if<CardPaymentStates::Approved>(&state)) {
        return PosOrdersEvents::UpdateTenderStatus{s->intentUuid, TenderStatus::approved};
    }
    if (const auto* s = std::get_if<CardPaymentStates::AlreadySettled>(&state)) {
        return PosOrdersEvents::UpdateTenderStatus{s->intentUuid, TenderStatus::approved};
    }
    if (const auto* s = std::get_if<CardPaymentStates::Declined>(&state)) {
        return PosOrdersEvents::UpdateTenderStatus{s->intentUuid, TenderStatus::declined};
    }
    if (const auto* s = std::get_if<CardPaymentStates::AtRisk>(&state)) {
        return PosOrdersEvents::UpdateTenderStatus{s->intentUuid, TenderStatus::atRisk};
    }
    return std::nullopt;
}

std::shared_ptr<QObject> makePosShellPage(TillServices services)
{
    // The shared pointer deletes the page, so it is made without a Qt parent that would delete it
    // too.
    return std::make_shared<PosShellPage>(std::move(services));
}

PosShellPage::~PosShellPage()
{
    // The open menu's functions capture this page, so the menu must not outlive it.
    if (m_menu) {
        m_menu->close();
    }
}

// ---- start-up ----

QCoro::Task<void> PosShellPage::initOrderCounter()
{
    // The events go to the sale whether or not the page is still shown.
    const std::function<QCoro::Task<qint64>()> lastSequence = m_services.lastSequence;
    const std::shared_ptr<PosOrdersBloc> orders = m_services.checkout.orders;
    // One start at a time: two finishing together would each open a sale.
    if (!lastSequence || m_counterStarting) {
        co_return;
    }
    // Set before the await and cleared on the way out. The page's start, the retry link and a
    // sign-in can each call this, and a call that finds the flag set leaves at once.
    m_counterStarting = true;
    dropNotice(m_counterFailure);
    std::optional<bool> started;
    try {
        started = co_await guardedQuietly(this, startOrderCounter(lastSequence, orders));
    } catch (const HandlerCanceled&) {
        m_counterStarting = false;
        throw;
    }
    // An empty result means the page is gone, so nothing of `this` may be touched from here, the
    // flag included.
    if (!started) {
        co_return; // the page went; the sale has its counter all the same
    }
    m_counterStarting = false;
    if (!*started) {
        showCounterFailure();
    }
}

QCoro::Task<void> PosShellPage::loadCashierInfo()
{
    // Reads the cashier's name and role from the JSON text stored with the active session. With no
    // session, no text or anything but a JSON object, both stay unset and the bar shows the word
    // "Cashier" instead.
    if (!m_services.activeSession) {
        co_return;
    }
    std::optional<TillSession> session;
    try {
        session = co_await guardedBy(this, m_services.activeSession());
    } catch (const HandlerCanceled&) {
        co_return;
    }
    if (!session || !session->cashierInfo) {
        co_return;
    }
    const Json info = json_reader::parse(session->cashierInfo->toStdString());
    if (!info.is_object()) {
        co_return;
    }
    m_cashierName = json_reader::textOf(info, "name");
    m_cashierRole = json_reader::textOf(info, "role");
    rebuildBar();
}

// Asks for card sales left unfinished and offers the first in a modal. The modal opens at once
// with what is stored, while resolveShownSale asks for the fresh state and updates the same
// holder. The retry link of the failure notice runs this again, so an old notice is dropped first.
QCoro::Task<void> PosShellPage::checkInterruptedSales()
{
    if (!m_services.unfinishedSales) {
        co_return;
    }
    dropNotice(m_failure);
    Result<std::vector<InterruptedSale>> found = Result<std::vector<InterruptedSale>>(std::vector<InterruptedSale>{});
    try {
        found = co_await guardedBy(this, m_services.unfinishedSales());
    } catch (const HandlerCanceled&) {
        co_return;
    }
    if (found.isFailure()) {
        // An empty list would tell the cashier no charge is outstanding.
        showInterruptedFailure();
        co_return;
    }
    const std::vector<InterruptedSale>& sales = found.value();
    if (sales.empty()) {
        co_return;
    }
    // Only the first is offered; the others wait for the next page.
    const InterruptedSale first = sales.front();
    // The flag is true while the fresh state is awaited; resolveShownSale sets it to false with
    // its answer.
    auto* holder = new InterruptedSaleHolder({true, first}, this);
    m_interrupted = holder;
    // Started without waiting, so the scan runs while the modal is already up.
    fireAndForget(resolveShownSale(first));
    const qint64 draftId = first.orderId;
    try {
        co_await guardedBy(this, InterruptedSaleModal::show(this, holder, [this, draftId]() -> QCoro::Task<void> {
                               co_await resumeInterruptedSale(draftId);
                           }));
    } catch (const HandlerCanceled&) {
        co_return;
    }
    // Cleared once the modal has closed: that is how a late scan learns that its answer is no
    // longer wanted.
    m_interrupted = nullptr;
    holder->deleteLater();
}

// Replaces the stored figures with scanned ones. If the scan fails, the stored sale is shown again
// with the flag cleared, so the modal doesn't wait for ever. A sale missing from a good scan keeps
// its id and total, with the remaining amounts and counts set to zero.
QCoro::Task<void> PosShellPage::resolveShownSale(InterruptedSale shown)
{
    if (!m_services.scanInterruptedSales) {
        co_return;
    }
    InterruptedSale picked = shown;
    try {
        const Result<std::vector<InterruptedSale>> scanned = co_await guardedBy(this, m_services.scanInterruptedSales());
        if (scanned.isFailure()) {
            trace(QStringLiteral("[Recovery] resolve failed, showing what disk knows: ") + scanned.failure().text().en);
        } else {
            const auto same = std::find_if(scanned.value().begin(), scanned.value().end(),
                                           [&](const InterruptedSale& s) { return s.orderId == shown.orderId; });
            if (same != scanned.value().end()) {
                picked = *same;
            } else {
                // Resolved to nothing charged.
                picked = InterruptedSale{shown.orderId, shown.orderUuid, shown.orderTotal, Halalas(), Halalas(), 0, 0};
            }
        }
    } catch (const HandlerCanceled&) {
        co_return;
    }
    // A result after the modal closed is dropped.
    if (m_interrupted) {
        m_interrupted->setValue({false, picked});
    }
}

// Loads the draft and sends it to the sale as a new event. A draft that no longer exists is traced
// and nothing is restored. A cancellation is not caught here; it passes to the modal's action that
// awaits this.
QCoro::Task<void> PosShellPage::resumeInterruptedSale(qint64 draftId)
{
    const std::shared_ptr<PosOrdersBloc> orders = m_services.checkout.orders;
    std::optional<DraftToResume> draft;
    if (m_services.loadDraft) {
        draft = co_await guardedBy(this, m_services.loadDraft(draftId));
    }
    if (!draft) {
        trace(QStringLiteral("[Recovery] draft ") + QString::number(draftId) + QStringLiteral(" vanished before resume"));
        co_return;
    }
    orders->add(PosOrdersEvents::RestoreDraft{draft->draftOrderId, draft->cartLines, draft->tenders});
}

// Hides now and deletes later, because the call can come from the notice's own Retry or close
// control, which must live until its handler returns. The pointer is cleared, so a second call
// does nothing.
void PosShellPage::dropNotice(QPointer<AppFlashMessage>& notice)
{
    if (notice) {
        notice->hide();
        notice->deleteLater();
        notice = nullptr;
    }
}

// Shows one error notice with a Retry link, replacing an earlier one in the same slot. `name`
// starts the object names: "counter" gives "counterRetry" and "counterFailure". The texts are
// fixed in the language of the moment, so a language change has to call this again.
void PosShellPage::showFailureNotice(QPointer<AppFlashMessage>& notice, const QString& name, const BilingualText& title,
                                     const BilingualText& message, std::function<void()> retry)
{
    dropNotice(notice);
    AppFlashMessage::Args args;
    args.status = AppFlashStatus::error;
    args.title = textIn(this, title);
    args.message = textIn(this, message);
    auto* link = new AppTextLink({.label = textIn(this, both("Retry", "إعادة المحاولة")),
                                  .onTap = std::move(retry),
                                  .size = AppTextLinkSize::small,
                                  .weight = AppTextLinkWeight::thick});
    link->setObjectName(name + QStringLiteral("Retry"));
    args.action = link;
    // The closure keeps a reference to the pointer, so callers must pass a member of the page and
    // never a local.
    args.onClose = [&notice] { dropNotice(notice); };
    notice = new AppFlashMessage(std::move(args), this);
    notice->setObjectName(name + QStringLiteral("Failure"));
    notice->show();
    // The notice is in no layout; without this it would have no place or size until the next
    // resize.
    layoutOverlays();
}

void PosShellPage::showInterruptedFailure()
{
    showFailureNotice(m_failure, QStringLiteral("interrupted"),
                      both("Unfinished card sales could not be checked", "تعذّر التحقق من عمليات البيع غير المكتملة"),
                      both("The till could not read its saved sales. A card charge may still be open: retry "
                           "before selling.",
                           "تعذّر على نقطة البيع قراءة عمليات البيع المحفوظة. قد تكون عملية بطاقة ما زالت مفتوحة: أعد "
                           "المحاولة قبل البيع."),
                      [this] { fireAndForget(checkInterruptedSales()); });
}

void PosShellPage::showCounterFailure()
{
    showFailureNotice(m_counterFailure, QStringLiteral("counter"),
                      both("This till cannot start a sale", "لا يمكن لنقطة البيع هذه بدء عملية بيع"),
                      both("Today's order numbers could not be read, so no sale was opened. Check that this device is "
                           "set up and a user is signed in, then retry.",
                           "تعذّرت قراءة أرقام طلبات اليوم، لذا لم تُفتح أي عملية بيع. تحقّق من إعداد هذا الجهاز ومن تسجيل "
                           "دخول مستخدم، ثم أعد المحاولة."),
                      [this] { fireAndForget(initOrderCounter()); });
}

// Settles once whether a camera is there. The constructor and openCameraOnceProbed may both be
// waiting here; the first to return stores the answer and rebuilds the body, the second finds it
// stored and leaves.
QCoro::Task<void> PosShellPage::detectCamera()
{
    if (m_cameraAvailable || !m_services.probeCamera) {
        co_return;
    }
    const bool available = co_await guardedBy(this, m_services.probeCamera());
    if (m_cameraAvailable) {
        co_return; // another wait for the same probe came back first
    }
    m_cameraAvailable = available;
    // Forced, because the camera's answer is no part of the body's key and the scanner pane would
    // otherwise keep the old one.
    placeBody(true);
}

namespace {

// Holding the service for the whole await keeps it alive until the probe has answered. When it is
// already gone the answer is true, the same as showScannerOverlay assumes while nothing is known.
QCoro::Task<bool> probeIfThere(std::weak_ptr<CameraAvailabilityService> probe)
{
    const std::shared_ptr<CameraAvailabilityService> service = probe.lock();
    if (!service) {
        co_return true;
    }
    co_return co_await service->ensureProbed();
}

} // namespace

void useCameraProbe(TillServices& services, const std::shared_ptr<CameraAvailabilityService>& probe)
{
    // The two functions hold the service weakly, so the page's copy of the services doesn't keep
    // it alive.
    const std::weak_ptr<CameraAvailabilityService> weak = probe;
    services.cameraCached = [weak] {
        const std::shared_ptr<CameraAvailabilityService> service = weak.lock();
        return service ? service->cached() : std::nullopt;
    };
    services.probeCamera = [weak] { return probeIfThere(weak); };
}

QCoro::Task<void> PosShellPage::openCameraOnceProbed()
{
    // Each switch to the scanner takes a number. Scanner, catalogue and scanner again before the
    // probe answers leaves waits 1 and 2 both finding the scanner on view; only 2 equals the
    // counter, so the camera page is pushed once.
    const int wait = ++m_cameraWaits;
    co_await detectCamera();
    // The page may have gone (the probe's await is guarded), or the cashier
    // may have switched back meanwhile, or back and forth: only the last
    // switch's wait opens the page.
    if (wait == m_cameraWaits && m_activeView == PosMainView::scanner && m_cameraAvailable && showScannerOverlay()) {
        m_services.navigation.push(resolvePath(TillRoutes::posCameraScanner));
    }
}

bool PosShellPage::showScannerOverlay() const
{
    // An unknown camera counts as present, so the pane offers it until the probe says otherwise. A
    // hardware scanner switches the offer off in any case.
    return m_cameraAvailable.value_or(true) && !m_services.hardwareScanner;
}

// ---- the bridges ----

void PosShellPage::onCatalog(const CatalogSelection& selection)
{
    // Only the category and the search text count as a change, so a selection echoed back
    // unchanged adds no event. The category from before the search travels along but doesn't
    // trigger one by itself.
    const bool changed = !m_lastSelection || m_lastSelection->selectedCategoryId != selection.selectedCategoryId
                         || m_lastSelection->searchQuery != selection.searchQuery;
    m_lastSelection = selection;
    if (changed) {
        m_services.checkout.orders->add(PosOrdersEvents::UpdateCatalogSelection{
            selection.selectedCategoryId, selection.searchQuery, selection.preSearchCategoryId});
    }
}

// Runs on each change of the sale. When the active tab's index differs from the last one, the
// tab's own search and category go back into the shared catalogue. The bar and body are refreshed
// every time, which costs little while their keys stay the same.
void PosShellPage::onOrders()
{
    const PosOrdersState& state = m_services.checkout.orders->state();
    const std::optional<int> active = state.hasTabs() ? std::optional<int>(state.activeTabIndex) : std::nullopt;
    if (active != m_lastActiveTab && state.hasTabs()) {
        // Each tab keeps its own category and search.
        const CatalogViewState& catalog = state.activeTab().catalog;
        m_searchText->setText(catalog.searchQuery);
        if (m_services.restoreCatalog) {
            m_services.restoreCatalog(catalog.selectedCategoryId, catalog.searchQuery, catalog.preSearchCategoryId);
        }
    }
    m_lastActiveTab = active;
    rebuildBar();
    placeBody();
}

void PosShellPage::onCard()
{
    const CardPaymentState& state = m_services.checkout.card->state();
    // A repeated state is dropped, so one outcome doesn't update the tender twice.
    if (m_lastCard && *m_lastCard == state) {
        return;
    }
    m_lastCard = state;
    if (std::optional<PosOrdersEvents::UpdateTenderStatus> update = tenderStatusFor(state)) {
        m_services.checkout.orders->add(std::move(*update));
    }
}

void PosShellPage::onScanner(const ScannerNotice& notice)
{
    if (!isVisibleTo(window())) {
        return; // the page over the till (the camera's) took the code and tells its outcome
    }
    AppFlashStatus status = AppFlashStatus::error;
    switch (notice.kind) {
    case ScannerNotice::Kind::found: status = AppFlashStatus::success; break;
    case ScannerNotice::Kind::rejectedDuringPayment: status = AppFlashStatus::warning; break;
    // Not found and error both keep the error tone set above.
    default: break;
    }
    // Only the found message uses this name; the others show the notice's text as it is.
    const QString name = storedNameIn(notice.text, zarvo::locale(this));
    AppFlash::show(this, status, textIn(this, scannerToast(notice, name)));
}

// ---- the main view ----

void PosShellPage::toggleScanner()
{
    // The view flips before the event is sent. When the sale's change comes back, placeBody finds
    // the key already right and doesn't build the pane a second time.
    m_activeView = m_activeView == PosMainView::catalog ? PosMainView::scanner : PosMainView::catalog;
    placeBody(true);
    if (m_activeView == PosMainView::scanner) {
        // Without a probe no answer will ever come, so the guess is used at once. With one, only a
        // known true lets the camera page open straight away.
        if (m_cameraAvailable || !m_services.probeCamera) {
            if (showScannerOverlay()) {
                m_services.navigation.push(resolvePath(TillRoutes::posCameraScanner));
            }
        } else {
            // A camera page put up on a guess sends a cashier holding a
            // hand scanner Back before the first scan: the probe answers
            // first (it is under way since the page opened).
            fireAndForget(openCameraOnceProbed());
        }
    }
    m_services.checkout.orders->add(PosOrdersEvents::ChangeView{});
    if (m_services.scannerOpened) {
        m_services.scannerOpened();
    }
}

void PosShellPage::switchMainView()
{
    // ChangeView names no target view, so it may be sent only when there really is a switch to
    // make.
    if (m_activeView == PosMainView::catalog) {
        return;
    }
    m_activeView = PosMainView::catalog;
    placeBody(true);
    m_services.checkout.orders->add(PosOrdersEvents::ChangeView{});
}

void PosShellPage::createNewOrder() { m_services.checkout.orders->add(PosOrdersEvents::CreateNewOrder{}); }

// Back goes one step within the sale before it leaves the page. While collecting, it cancels if no
// tender has been taken and pauses if there are some, so a taken payment isn't thrown away. Once
// the receipt is complete Back does nothing. From payment it returns to the order, and from the
// order it leaves the page.
void PosShellPage::handleBack()
{
    const PosOrdersState& state = m_services.checkout.orders->state();
    if (state.hasTabs()) {
        const SectionState& tab = state.activeTab();
        if (tab.viewMode == PosViewMode::collecting) {
            if (!tab.payment.completedReceiptData) {
                if (tab.payment.tenders.empty()) {
                    m_services.checkout.orders->add(PosOrdersEvents::CancelCollection{});
                } else {
                    m_services.checkout.orders->add(PosOrdersEvents::PauseCollection{});
                }
            }
            return;
        }
        if (tab.viewMode == PosViewMode::payment) {
            m_services.checkout.orders->add(PosOrdersEvents::SwitchView{PosViewMode::order});
            return;
        }
    }
    m_services.navigation.pop();
}

// ---- the bar ----

QString PosShellPage::cashierName() const
{
    return m_cashierName.value_or(textIn(this, both("Cashier", "كاشير")));
}

QString PosShellPage::cashierRole() const
{
    return m_cashierRole.value_or(textIn(this, both("Cashier", "كاشير")));
}

QString PosShellPage::cashierPillText() const { return cashierName(); }

bool PosShellPage::compactWindow() const
{
    const QWidget* top = window();
    // Measured on the whole window; a page that is itself the window uses its own width.
    return (top && top != this ? top->width() : width()) < kCompactBelow;
}

void PosShellPage::rebuildBar()
{
    const PosOrdersState& state = m_services.checkout.orders->state();
    const bool compact = compactWindow();
    const bool paying = state.hasTabs() && state.activeTab().viewMode != PosViewMode::order;
    // One letter or word for each thing the bar depends on. A wide window, tabs free, catalogue on
    // view, an order being made and an open session give "w|Cashier|-|cat|ord|s|" and then the
    // language. Anything new that the bar shows must join the key, or the bar will keep its old
    // look when it changes.
    const QString key = QStringList{compact ? u"c"_qs : u"w"_qs, cashierName(), state.switchingLocked() ? u"l"_qs : u"-"_qs,
                                    state.catalogView ? u"cat"_qs : u"scan"_qs, paying ? u"pay"_qs : u"ord"_qs,
                                    m_services.gate.hasSession() ? u"s"_qs : u"-"_qs, zarvo::locale(this)}
                            .join(u'|');
    if (m_bar && key == m_barKey) {
        return;
    }
    m_barKey = key;

    // New Order: faded and inert while a collected sale holds the tabs.
    const bool locked = state.switchingLocked();
    // While locked the button gets an empty function, so a press does nothing; the fade below only
    // shows it.
    auto* newOrder = new AppBarIconButton({.icon = PosGlyphs::plus(),
                                           .onTap = locked ? std::function<void()>() : [this] { createNewOrder(); },
                                           .semanticLabel = textIn(this, both("New Order", "طلب جديد")),
                                           .tooltip = textIn(this, both("New Order", "طلب جديد")),
                                           .shape = compact ? std::optional(BarControlShape::circle) : std::nullopt});
    newOrder->setObjectName(QStringLiteral("newOrderButton"));
    if (locked) {
        auto* fade = new QGraphicsOpacityEffect(newOrder);
        fade->setOpacity(0.45);
        newOrder->setGraphicsEffect(fade);
    }
    auto* tabs = new OrderTabsBar(m_services.checkout.holders());

    AdaptiveAppBarOptions options;
    options.showBack = true;
    options.onBack = [this] { handleBack(); };
    options.showLogo = false;
    options.showMenuIconForSettings = compact;
    options.compactSettings = true;
    options.settingsProfile = menuIdentity();
    options.settingsGroups = QList<MoreEntryGroup>{};
    options.settingsSharedGroups = MoreGroupKinds{MoreGroupKind::preferences};
    options.settingsTriggerBuilder = [this](QWidget*, std::function<void()>, bool) -> QWidget* {
        // The cashier pill: a till, the cashier's name, a small chevron.
        auto* pill = AppPill::tone({.label = cashierName(),
                                    .tone = AppPillTone::transparent,
                                    .size = AppPillSize::lg,
                                    .uppercase = false,
                                    .icon = TillGlyphs::register_(),
                                    .trailing = AppGlyphs::chevronDown(),
                                    .onTap = [this] { openMenu(); }});
        pill->setObjectName(QStringLiteral("cashierPill"));
        pill->setAccessibleName(cashierName());
        return pill;
    };
    if (compact) {
        // The tabs take the bar's width beside its two buttons.
        options.centerTitle = false;
        options.compactTitleWidget = tabs;
        options.compactActions = {newOrder};
    } else {
        auto* leading = new QWidget;
        auto* leadingRow = new QHBoxLayout(leading);
        // The margin takes off what the controls already bleed, and never goes below zero: a bleed
        // of 4 leaves 8 of the 12, and a bleed of 15 leaves 0.
        leadingRow->setContentsMargins(10, 0, int(std::max(0.0, 12 - BarControl::bleed(this))), 0);
        leadingRow->addWidget(newOrder);
        options.wideLeading = leading;
        options.wideCenter = tabs;
        auto* trailing = new QWidget;
        auto* trailingRow = new QHBoxLayout(trailing);
        trailingRow->setContentsMargins(0, 0, int(std::max(0.0, 6 - BarControl::bleed(this))), 0);
        trailingRow->setSpacing(10);
        m_chip = new ZatcaUpdateChip(m_services.refresher);
        trailingRow->addWidget(m_chip);
        // The switch between catalogue and scanner is offered only while the order is being made.
        // Its label and icon name the view a press leads to, not the one on show.
        if (!paying) {
            const bool catalogShown = state.catalogView;
            auto* scanner = AppPill::tone({.label = catalogShown ? textIn(this, both("Scanner", "الماسح الضوئي"))
                                                                 : textIn(this, both("Catalog", "المنتجات")),
                                           .tone = AppPillTone::transparent,
                                           .size = AppPillSize::lg,
                                           .uppercase = false,
                                           .icon = catalogShown ? TillGlyphs::barcode() : TillGlyphs::grid(),
                                           .onTap = [this] { toggleScanner(); }});
            scanner->setObjectName(QStringLiteral("scannerPill"));
            trailingRow->addWidget(scanner);
        }
        options.wideTrailing = trailing;
    }
    auto* bar = new AdaptiveAppBar(std::move(options));
    bar->setObjectName(QStringLiteral("posShellBar"));
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The old bar is hidden and deleted later, because the rebuild can be set off by a press on
    // one of its own controls.
    if (m_bar) {
        column->removeWidget(m_bar);
        m_bar->hide();
        m_bar->deleteLater();
    }
    // Put in at index 0, so the bar stays above the body, which was added to the column first.
    column->insertWidget(0, bar);
    m_bar = bar;
    // resizeEvent compares this with the new width and rebuilds the bar only when the window
    // crosses the limit.
    m_barCompact = compact;
}

// ---- the menu ----

MoreMenuIdentity PosShellPage::menuIdentity() const
{
    return MoreMenuIdentity{cashierName(), cashierRole(), PosGlyphs::person()};
}

// The menu goes first, so that what follows opens over the page and not over the menu. `then`
// comes by value: the entry it came from may be destroyed with the menu while this still runs.
void PosShellPage::closeMenuThen(std::function<void()> then)
{
    if (m_menu) {
        m_menu->close();
        m_menu = nullptr;
    }
    if (then) {
        then();
    }
}

// Called anew each time the menu renders, so the texts follow the language and the return entry
// follows the session.
QList<MoreEntryGroup> PosShellPage::menuGroups()
{
    const QString open = textIn(this, both("Open", "فتح"));
    MoreEntryGroup quick;
    quick.title = textIn(this, both("Quick Actions", "وصول سريع"));
    // The helper uses the local group by reference, which is fine because it is called only within
    // this function. The tap it stores is copied, since it runs long after the function has
    // returned.
    const auto quickEntry = [&](const BilingualText& label, StrokeIcon icon, std::function<void()> tap) {
        quick.entries << MoreEntry{.label = textIn(this, label), .onTap = [this, tap] { closeMenuThen(tap); }, .icon = icon,
                                   .subtitle = quick.title, .actionLabel = open};
    };
    quickEntry(both("Catalog", "المنتجات"), TillGlyphs::grid(), [this] { switchMainView(); });
    quickEntry(both("Customers", "العملاء"), TillGlyphs::people(),
               [this] { m_services.navigation.go(resolvePath(TillRoutes::customersPage)); });
    quickEntry(both("All Orders", "جميع الطلبات"), MoneyGlyphs::receipt(),
               [this] { m_services.navigation.go(resolvePath(TillRoutes::posOrderHistory)); });
    // Offered only with an open session and a return flow to start.
    if (m_services.gate.hasSession() && m_services.showReturn) {
        quickEntry(both("Return a sale", "إرجاع عملية بيع"), TillGlyphs::boxReturn(),
                   [this] { m_services.showReturn(this, std::nullopt); });
    }

    MoreEntryGroup settings;
    settings.title = textIn(this, both("POS Settings", "إعدادات نقطة البيع"));
    settings.entries << MoreEntry{.label = textIn(this, both("Cash In/Out", "إيداع/سحب نقدي")),
                                  .onTap = [this] { AppFlash::show(this, AppFlashStatus::success, textIn(this, both("Coming soon", "قريبًا"))); },
                                  .icon = TillGlyphs::cash(),
                                  .subtitle = textIn(this, both("Coming soon", "قريبًا")),
                                  .actionLabel = open};
    settings.entries << MoreEntry{.label = textIn(this, both("Printer Settings", "إعدادات الطابعة")),
                                  .onTap = [this] {
                                      closeMenuThen([this] {
                                          if (m_services.printerSettings) {
                                              fireAndForget(m_services.printerSettings->show(this));
                                          }
                                      });
                                  },
                                  .icon = BarGlyphs::print(),
                                  .subtitle = textIn(this, both("Configure receipt printer", "تكوين طابعة الإيصالات")),
                                  .actionLabel = textIn(this, both("Change", "تغيير"))};
    settings.entries << MoreEntry{.label = textIn(this, both("Terminal Details", "تفاصيل جهاز الدفع")),
                                  .onTap = [this] {
                                      closeMenuThen([this] {
                                          // The page is a parameter and not a capture. A lambda's
                                          // captures live in the closure, which is gone once this
                                          // statement ends, while a coroutine's parameters are
                                          // copied into its frame and last across the await.
                                          fireAndForget([](PosShellPage* self) -> QCoro::Task<void> {
                                              std::optional<PaymentConfigEntity> config;
                                              try {
                                                  const std::optional<TillSession> session =
                                                      co_await guardedBy(self, self->m_services.activeSession());
                                                  if (session && session->paymentConfig) {
                                                      config = PaymentConfigEntity::fromJsonString(*session->paymentConfig);
                                                  }
                                              } catch (const HandlerCanceled&) {
                                                  co_return;
                                              }
                                              // A till composed without a card holder shows the
                                              // terminal as never connected.
                                              const std::shared_ptr<CardPaymentBloc>& card = self->m_services.checkout.card;
                                              co_await showTerminalInfoModal(self, config,
                                                                             card ? card->state() : CardPaymentState{CardPaymentStates::Offline{}});
                                          }(this));
                                      });
                                  },
                                  .icon = TillGlyphs::terminal(),
                                  .subtitle = textIn(this, both("Payment identity and environment", "هوية الدفع والبيئة")),
                                  .actionLabel = open};
    settings.entries << MoreEntry{.label = textIn(this, both("Reload Data", "إعادة تحميل البيانات")),
                                  .onTap = [this] {
                                      closeMenuThen([this] {
                                          fireAndForget(ReloadDataOverlay::show(
                                              this, {m_services.reloadAll, m_services.bootstrapPhase, m_services.datasetProgress}));
                                      });
                                  },
                                  .icon = TillGlyphs::sync(),
                                  .subtitle = textIn(this, both("Sync latest data from server", "مزامنة أحدث البيانات من الخادم")),
                                  .actionLabel = textIn(this, both("Update", "تحديث"))};
    settings.entries << MoreEntry{.label = textIn(this, both("Close Session", "إغلاق الجلسة")),
                                  .onTap = [this] { closeMenuThen([this] { fireAndForget(closeSession()); }); },
                                  .icon = PosGlyphs::lock(),
                                  .subtitle = textIn(this, both("End shift and count cash", "أنهِ وردية العمل وعدّ النقد")),
                                  .actionLabel = textIn(this, both("Close", "إغلاق"))};
    return {quick, settings};
}

void PosShellPage::openMenu()
{
    // A second press on the cashier pill while the menu is open does nothing.
    if (m_menu) {
        return;
    }
    m_menu = PosShellMenu::open(this, [this] { return menuIdentity(); }, [this] { return menuGroups(); });
}

// Covers the page while the gate's close flow runs. A cancelled wait means the page has gone, so
// the layer is left alone. Any other exception is swallowed, so that the layer comes off again and
// the till stays usable.
QCoro::Task<void> PosShellPage::closeSession()
{
    m_closingSession = true;
    m_closingLayer->show();
    m_closingLayer->raise();
    layoutOverlays();
    try {
        if (m_services.gate.closeSession) {
            co_await guardedBy(this, m_services.gate.closeSession(this));
        }
    } catch (const HandlerCanceled&) {
        co_return;
    } catch (const std::exception&) {
        // The close flow reports its own failures.
    }
    m_closingSession = false;
    m_closingLayer->hide();
}

// ---- the body ----

OrderPane* PosShellPage::orderPane() const
{
    // In a narrow window the order pane belongs to the drawer, and m_orderPane is null.
    if (m_shown == QLatin1String("narrow")) {
        return drawer() ? drawer()->orderPane() : nullptr;
    }
    return m_orderPane;
}

PosOrderDrawer* PosShellPage::drawer() const { return m_narrow ? m_narrow->drawer() : nullptr; }

int PosShellPage::orderPaneWidth() const
{
    // Only the wide split has a pinned pane. Below kWideFrom it has a fixed width, and from there
    // on it takes 33 % of the window: 528 in a window 1600 wide.
    if (m_shown != QLatin1String("wide")) {
        return 0;
    }
    if (width() < kWideFrom) {
        return kPinnedPane;
    }
    const QWidget* top = window();
    return int(0.33 * (top && top != this ? top->width() : width()));
}

QWidget* PosShellPage::buildMainPane(bool compact)
{
    // The catalogue or the scanner for the current view. A service that isn't there, or that
    // returns null, is replaced by an empty widget, so the callers can always parent and place the
    // result.
    QWidget* pane = nullptr;
    if (m_activeView == PosMainView::scanner) {
        if (m_services.scannerPane) {
            pane = m_services.scannerPane({.compact = compact, .cameraOffered = showScannerOverlay()});
        }
    } else if (m_services.catalogPane) {
        CatalogPaneArgs args;
        args.searchText = m_searchText;
        args.compact = compact;
        // Only the compact catalogue gets a scan action of its own; the wide bar has the scanner
        // pill for that.
        if (compact) {
            args.onScan = [this] { toggleScanner(); };
        }
        pane = m_services.catalogPane(std::move(args));
    }
    if (!pane) {
        // The slot the catalogue and the scanner stand in.
        pane = new QWidget;
    }
    pane->setObjectName(pane->objectName().isEmpty() ? QStringLiteral("posMainPane") : pane->objectName());
    return pane;
}

// Chooses one of four bodies and builds it only when its key differs from the one on show, since a
// rebuild loses what the cashier has typed or scrolled in a pane. The active tab's mode decides
// first; the width only chooses between the two order layouts.
void PosShellPage::placeBody(bool force)
{
    const PosOrdersState& state = m_services.checkout.orders->state();
    QString wanted;
    if (state.hasTabs() && state.activeTab().viewMode == PosViewMode::payment) {
        wanted = QStringLiteral("payment");
    } else if (state.hasTabs() && state.activeTab().viewMode == PosViewMode::collecting) {
        wanted = QStringLiteral("collecting");
    } else {
        // This goes by the page's own width, while the bar goes by the window's, so the two can
        // differ when the page fills only part of the window.
        wanted = width() < kCompactBelow ? QStringLiteral("narrow") : QStringLiteral("wide");
    }
    // A pane is made again only when what it shows changes: the payment
    // panes with their tab, the order layouts with the main view.
    const bool orderLayout = wanted == QLatin1String("narrow") || wanted == QLatin1String("wide");
    // For example "wide/catalog", or "payment/57" for a tab whose order has the id 57. The order
    // id is read only for the payment modes, which are reached only when there is a tab.
    const QString key =
        wanted + u'/'
        + (orderLayout ? (m_activeView == PosMainView::catalog ? u"catalog"_qs : u"scanner"_qs)
                       : QString::number(state.activeTab().order.id));
    // Forcing remakes only the order layouts (the main view or the camera
    // changed): a payment or collection pane stands until its tab leaves
    // it, since a second collection pane would finalise the sale again.
    if (m_body && (!force || !orderLayout) && m_body->property("posBodyKey").toString() == key) {
        layoutOverlays();
        return;
    }
    // Deleted later, because the change that replaces a body can come from a control inside it.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    // These all pointed into the old body. They are cleared before the new one is built, so that
    // layoutOverlays and the accessors never reach a pane that is about to be deleted.
    m_payment = nullptr;
    m_collection = nullptr;
    m_orderPane = nullptr;
    m_narrow = nullptr;
    m_main = nullptr;
    QWidget* body = nullptr;
    if (wanted == QLatin1String("payment")) {
        m_payment = new PaymentPane(m_services.checkout.payment());
        body = m_payment;
    } else if (wanted == QLatin1String("collecting")) {
        m_collection = new PaymentCollectionPane(m_services.checkout.collection());
        body = m_collection;
    } else if (wanted == QLatin1String("narrow")) {
        m_main = buildMainPane(true);
        auto* drawer = new PosOrderDrawer(m_services.checkout.orderPane(), m_services.selectCustomer);
        m_narrow = new PosNarrowDrawerLayout(m_main, drawer);
        // The filter lets the counter notice follow the drawer; the wide order pane gets the same
        // below.
        drawer->installEventFilter(this);
        body = m_narrow;
    } else {
        auto* split = new QWidget;
        split->setObjectName(QStringLiteral("posWideSplit"));
        m_main = buildMainPane(false);
        // The split has no layout of its own: layoutOverlays sets the geometry of both halves.
        m_main->setParent(split);
        m_orderPane = new OrderPane(m_services.checkout.orderPane(), false, split);
        m_orderPane->installEventFilter(this);
        body = split;
    }
    // The key is kept on the body itself, so it goes away together with what it describes.
    body->setProperty("posBodyKey", key);
    body->setParent(m_bodyHost);
    m_body = body;
    m_shown = wanted;
    ++m_bodiesBuilt;
    // A widget added to a parent that is already visible stays hidden until it is shown. m_shown
    // is set before this, because the layout below reads it.
    body->show();
    layoutOverlays();
}

void PosShellPage::layoutOverlays()
{
    // In the page's coordinates, for the notices; the body itself is placed in its host's
    // coordinates and so starts at 0.
    const QRect area(0, m_bodyHost->y(), width(), m_bodyHost->height());
    if (m_body) {
        m_body->setGeometry(0, 0, m_bodyHost->width(), m_bodyHost->height());
        if (m_shown == QLatin1String("wide") && m_main && m_orderPane) {
            // The order pane pinned at the end, the main pane takes the rest.
            const int pane = orderPaneWidth();
            const int h = m_body->height();
            const int w = m_body->width();
            const bool rtl = isRightToLeft();
            // In a body 1000 wide with a pane of 360, the main pane spans 0 to 640 and the order
            // pane starts at 640. Right to left, the order pane starts at 0 and the main pane at
            // 360.
            m_main->setGeometry(rtl ? pane : 0, 0, std::max(0, w - pane), h);
            m_orderPane->setGeometry(rtl ? 0 : w - pane, 0, pane, h);
        }
    }
    // The strips lie over the top start corner of the body.
    int top = area.top();
    // Placed while the page is still off screen too: a notice raised during
    // construction must not wait for a resize to get its size.
    const auto atStart = [&](QWidget* widget) {
        // Hidden widgets take no room, so the next one moves up.
        if (!widget || widget->isHidden()) {
            return;
        }
        // The width counts 16 of margin on either side and is capped at 452 and at the page. On a
        // page 1000 wide, a notice that wants 600 gets 420 at x 16; right to left it starts at 564
        // and ends at 984.
        const int w = std::min(widget->sizeHint().width() + 32, std::min(420 + 32, width()));
        // heightForWidth is not above zero for a widget whose height doesn't depend on its width;
        // its size hint is used then.
        const int h = widget->heightForWidth(w - 32) > 0 ? widget->heightForWidth(w - 32) : widget->sizeHint().height();
        const int x = isRightToLeft() ? width() - w + 16 : 16;
        widget->setGeometry(x, top + 8, w - 32, h);
        widget->raise();
        top += h + 8;
    };
    atStart(m_terminalStrip);
    atStart(m_failure);
    // The counter notice prefers a place over the order pane and joins the strips at the top only
    // when there is none.
    if (!placeInOrderPane(m_counterFailure)) {
        atStart(m_counterFailure);
    }
    // The layer covers the bar too, not just the body, and is raised last so that no notice lies
    // over it.
    m_closingLayer->setGeometry(rect());
    if (m_closingLayer->isVisible()) {
        m_closingLayer->raise();
    }
}

// Returns false when the notice is absent or hidden, or when no order pane is on show, and the
// caller then falls back to the top corner.
bool PosShellPage::placeInOrderPane(QWidget* notice)
{
    if (!notice || notice->isHidden()) {
        return false;
    }
    // Where the sale it could not open would be: under the wide pane's
    // header, or just above the narrow window's drawer.
    QRect pane;
    int top = 0;
    if (m_shown == QLatin1String("wide") && m_orderPane && m_orderPane->linesView()) {
        if (m_orderPane->layout()) {
            m_orderPane->layout()->activate(); // the pane may not have been laid out at its new size yet
        }
        pane = QRect(m_orderPane->mapTo(this, QPoint()), m_orderPane->size());
        top = m_orderPane->linesView()->mapTo(this, QPoint()).y() + 8;
    } else if (m_shown == QLatin1String("narrow") && drawer()) {
        pane = QRect(drawer()->mapTo(this, QPoint()), drawer()->size());
    } else {
        return false;
    }
    const int w = std::max(0, pane.width() - 32);
    const int h = notice->heightForWidth(w) > 0 ? notice->heightForWidth(w) : notice->sizeHint().height();
    if (m_shown == QLatin1String("narrow")) {
        // Ends 8 above the drawer: with the drawer's top at 600 and a height of 90, the notice
        // starts at 502.
        top = pane.top() - 8 - h;
    }
    notice->setGeometry(pane.left() + 16, top, w, h);
    notice->raise();
    return true;
}

bool PosShellPage::eventFilter(QObject* watched, QEvent* event)
{
    // The notice over the order follows the pane and the drawer as they are
    // laid out and as the drawer slides.
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    // Compared with the panes of the current body, so events from one that is waiting for deletion
    // are ignored. The event is always passed on and never consumed.
    if (moved && m_counterFailure && (watched == m_orderPane || watched == drawer())) {
        placeInOrderPane(m_counterFailure);
    }
    return QWidget::eventFilter(watched, event);
}

bool PosShellPage::focusNextPrevChild(bool next)
{
    // The bar's controls are made in another order than they read, and the
    // sale tabs are remade as sales come and go: Tab goes along the bar as
    // it reads (right to left in Arabic), then on into the body.
    QWidget* focus = QApplication::focusWidget();
    if (!m_bar || !focus || !m_bar->isAncestorOf(focus)) {
        return QWidget::focusNextPrevChild(next);
    }
    const auto reachable = [this](QWidget* w) {
        // Leaves out what can't take Tab focus, is hidden or is disabled, and scroll areas as
        // well, so that Tab stops at controls and not at the area that holds them.
        return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()
            && !qobject_cast<QAbstractScrollArea*>(w);
    };
    QList<QWidget*> stops;
    for (QWidget* widget : m_bar->findChildren<QWidget*>()) {
        if (reachable(widget)) {
            stops << widget;
        }
    }
    const bool rtl = isRightToLeft();
    const auto along = [this, rtl](QWidget* w) {
        const int x = w->mapTo(m_bar, w->rect().center()).x();
        // The sign turns the order round: centres at 100 and 300 become -100 and -300, so the one
        // at 300 comes first when read right to left.
        return rtl ? -x : x;
    };
    std::stable_sort(stops.begin(), stops.end(), [&](QWidget* a, QWidget* b) { return along(a) < along(b); });
    const qsizetype at = stops.indexOf(focus);
    const qsizetype to = at + (next ? 1 : -1);
    // A focused widget that is not among the stops has the index -1 and goes on to the search
    // below, as does a step past either end.
    if (at >= 0 && to >= 0 && to < stops.size()) {
        stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Past the bar's end (or before its start): the first control outside it.
    for (QWidget* w = next ? focus->nextInFocusChain() : focus->previousInFocusChain(); w && w != focus;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // Takes only a control of this page outside the bar. The loop ends when the chain comes
        // round to the starting widget, so it can't run for ever.
        if (isAncestorOf(w) && !m_bar->isAncestorOf(w) && reachable(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void PosShellPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar is rebuilt only when the compact limit is crossed. The body is looked at on each
    // resize, because narrow and wide may have swapped; with the same key it is just laid out
    // again.
    if (m_barCompact != compactWindow()) {
        rebuildBar();
    }
    placeBody();
    layoutOverlays();
}

void PosShellPage::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), pageBackground(this)); }

} // namespace zarvo
