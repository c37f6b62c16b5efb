#include "features/till/view/till_screens.h"

#include "core/helpers/async.h"
#include "core/routing/app_router.h"
#include "core/state/guarded_by.h"
#include "features/till/application/pos_catalog_bloc.h"
#include "features/till/application/pos_customers_bloc.h"
#include "features/till/application/pos_scanner_bloc.h"
#include "features/till/domain/till_routes.h"
#include "features/till/view/catalog_pane.h"
#include "features/till/view/customer_selection_flow.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/pos_shell_parts.h"
#include "features/till/view/scanner_pane.h"
#include "ui/extensions/context_extension.h"

namespace zarvo {

namespace {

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

} // namespace

TillScreens::TillScreens(Sources sources) : m_sources(std::move(sources)) {}

OpenSheetTillEntry::OpenSheetTillEntry(std::function<QCoro::Task<bool>()> hasOpenSession,
                                       std::shared_ptr<TillSessionSheets> sessions)
    : m_hasOpenSession(std::move(hasOpenSession)), m_sessions(std::move(sessions))
{
}

namespace {

QCoro::Task<void> enterOver(QObject* context, std::function<QCoro::Task<bool>()> hasOpenSession,
                            std::shared_ptr<TillSessionSheets> sessions, std::function<void()> openTill,
                            std::function<void()> answered)
{
    bool open = false;
    try {
        open = co_await guardedBy(context, hasOpenSession());
    } catch (const HandlerCanceled&) {
        co_return;
    }
    if (answered) {
        answered();
    }
    auto* widget = qobject_cast<QWidget*>(context);
    // The page that asked is no longer shown (another page stands over it):
    // an answer that late opens nothing.
    if (widget && !widget->isVisible()) {
        co_return;
    }
    if (open) {
        openTill();
        co_return;
    }
    if (widget) {
        sessions->openSession(widget, {}, std::move(openTill));
    }
}

} // namespace

void OpenSheetTillEntry::enter(QObject* context, std::function<void()> openTill, std::function<void()> answered)
{
    fireAndForget(enterOver(context, m_hasOpenSession, m_sessions, std::move(openTill), std::move(answered)));
}

QCoro::Task<void> openSessionOver(std::shared_ptr<TillSessionSheets> sessions, QWidget* context, PageNavigation navigation)
{
    sessions->openSession(context, std::move(navigation), {});
    co_return;
}

std::function<void(QWidget* context, std::optional<QString> orderNumber)> showReturnOf(std::shared_ptr<ReturnOpener> returns)
{
    return [returns = std::move(returns)](QWidget* context, std::optional<QString> orderNumber) {
        returns->open(context, std::move(orderNumber));
    };
}

// The catalogue, customers, scanner and returns in the till page's slots.
void placeTillScreens(TillServices& services, const std::shared_ptr<TillScreens>& screens, const PageNavigation& navigation)
{
    services.showReturn = showReturnOf(screens->returns());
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
    // The scanner view is the overlay: the wedge's codes reach the sale
    // through its repeat filter while it stands, and Escape leaves it.
    services.scannerPane = [catalog](ScannerPaneArgs args) -> QWidget* {
        return new ScannerOverlay(catalog, args.compact, args.cameraOffered);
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

} // namespace zarvo
