/*
 * Gathers into one CatalogPlacements the callables with which a page creates the catalogue and
 * scanner panes, starts the holders, follows and restores a selection, hears scanner notices and
 * picks a customer. placementsFor() completes a copy of the services with the page's navigation
 * and quick actions. The callables capture that copy or a holder from it, never the factory.
 * Requests go to the holders as events, and state comes back through stateChanged connections tied
 * to a context object.
 */
#include "features/till_catalog/view/catalog_screen_factory.h"

#include "core/routing/app_router.h"
#include "features/till/domain/till_routes.h"
#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till_catalog/application/pos_customers_bloc.h"
#include "features/till_catalog/application/pos_scanner_bloc.h"
#include "features/till_catalog/view/catalog_pane.h"
#include "features/till_catalog/view/customer_selection_flow.h"
#include "features/till_catalog/view/scanner_pane.h"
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
        // Translating needs a widget for its language; any other context gets the English text.
        const auto* widget = qobject_cast<const QWidget*>(context);
        return ScannerNotice{ScannerNotice::Kind::error, widget ? textIn(widget, error->message) : error->message.en};
    }
    if (std::holds_alternative<st::RejectedDuringPayment>(state)) {
        return ScannerNotice{ScannerNotice::Kind::rejectedDuringPayment, {}};
    }
    // Any other state is no news for the toasts, and scannerNotices then skips its callback.
    return std::nullopt;
}

} // namespace

CatalogScreenFactory::CatalogScreenFactory(TillCatalogServices services) : m_services(std::move(services)) {}

CatalogPlacements CatalogScreenFactory::placementsFor(const PageNavigation& navigation,
                                                      std::function<QWidget*(QWidget* parent)> quickActions)
{
    CatalogPlacements placed;
    // A copy for this page, so its navigation does not end up in m_services or in another page's
    // placements.
    TillCatalogServices catalog = m_services;
    catalog.closeTop = navigation.pop;
    // The camera page's own back leaves it, as the "Start" link's back would.
    catalog.openCameraScanner = [push = navigation.push](const std::function<void()>&) {
        push(resolvePath(TillRoutes::posCameraScanner));
    };
    // Has to be set before the lambdas below are made, since they capture catalog by value.
    catalog.quickActions = std::move(quickActions);

    placed.catalogPane = [catalog](CatalogPaneArgs args) -> QWidget* {
        // Created without a parent, so whoever calls this must place the pane or delete it.
        auto* pane = new CatalogPane(catalog, args.compact, std::move(args.onScan));
        if (args.searchText) {
            // Fills the bar only. The search itself is restored by restoreCatalog below.
            pane->setSearchText(args.searchText->text());
        }
        return pane;
    };
    // The scanner view is the overlay: the wedge's codes reach the sale
    // through its repeat filter while it stands, and Escape leaves it.
    placed.scannerPane = [catalog](ScannerPaneArgs args) -> QWidget* {
        return new ScannerOverlay(catalog, args.compact, args.cameraOffered);
    };
    const std::shared_ptr<PosCatalogBloc> holder = catalog.catalog;
    // The lambda shares ownership of the holder and uses it unchecked, so the services must carry
    // a catalogue.
    placed.startCatalog = [holder] { holder->add(PosCatalogEvents::Started{}); };
    placed.startCustomers = [customers = catalog.customers] { customers->add(PosCustomersEvents::Started{}); };
    // Calls onValue on later state changes, not with the state at the time of connecting, and also
    // when the selection is the same as before. The connection ends with context.
    placed.catalogSelection = [holder](QObject* context, std::function<void(const CatalogSelection&)> onValue) {
        // The holder itself sends the change, so it is alive whenever this
        // runs: held strongly here, the connection it keeps would keep it open.
        QObject::connect(holder.get(), &BlocBase::stateChanged, context, [holder = holder.get(), onValue] {
            const PosCatalogState& state = holder->state();
            onValue(CatalogSelection{state.selectedCategoryId, state.searchQuery, holder->preSearchCategoryId()});
        });
    };
    // Takes back the three values that catalogSelection reports, in one event, so category and
    // search are not restored in separate steps.
    placed.restoreCatalog = [holder](std::optional<qint64> category, QString search, std::optional<qint64> preSearch) {
        holder->add(PosCatalogEvents::RestoredFromTab{.selectedCategoryId = category,
                                                      .searchQuery = std::move(search),
                                                      .preSearchCategoryId = preSearch});
    };
    const std::shared_ptr<PosScannerBloc> scanner = catalog.scanner;
    placed.scannerOpened = [scanner] { scanner->add(PosScannerEvents::Opened{}); };
    placed.scannerNotices = [scanner](QObject* context, std::function<void(const ScannerNotice&)> onValue) {
        // Not held strongly, as for the catalogue: the scanner holder sends this.
        QObject::connect(scanner.get(), &BlocBase::stateChanged, context, [scanner = scanner.get(), context, onValue] {
            // The bare context pointer is valid here, because Qt drops the connection when context
            // is destroyed.
            if (std::optional<ScannerNotice> notice = noticeOf(scanner->state(), context)) {
                onValue(*notice);
            }
        });
    };
    placed.selectCustomer = [catalog](QWidget* context) {
        return PosCustomerSelectionFlow::onSelectCustomerTap(context, catalog);
    };
    return placed;
}

} // namespace zarvo
