/*
 * Connects the till page and its entry to the screens they open. Entering asks whether a session
 * is open, then runs the till callback at once or hands it to the open sheet. placeTillScreens
 * must run before the page reads its slots: it moves the catalogue's placements into them and
 * wraps the returns opener, so the page calls plain functions.
 */
#include "features/till/view/till_screens.h"

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/pos_shell_parts.h"

namespace zarvo {

TillScreens::TillScreens(Sources sources) : m_sources(std::move(sources)) {}

OpenSheetTillEntry::OpenSheetTillEntry(std::function<QCoro::Task<bool>()> hasOpenSession,
                                       std::shared_ptr<TillSessionSheets> sessions)
    : m_hasOpenSession(std::move(hasOpenSession)), m_sessions(std::move(sessions))
{
}

namespace {

// The callbacks and sheets are taken by value because the coroutine frame keeps them across the
// wait; references into the entry could dangle if it were destroyed meanwhile.
QCoro::Task<void> enterOver(QObject* context, std::function<QCoro::Task<bool>()> hasOpenSession,
                            std::shared_ptr<TillSessionSheets> sessions, std::function<void()> openTill,
                            std::function<void()> answered)
{
    bool open = false;
    try {
        open = co_await guardedBy(context, hasOpenSession());
    } catch (const HandlerCanceled&) {
        // The guarded wait was cancelled, so the context may be gone: nothing below may touch it,
        // and answered is not called.
        co_return;
    }
    // Called for either answer and before the visibility check, so the asker learns that the
    // question is settled even if nothing opens.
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
    // A context that is not a widget cannot carry the sheet, so without an open session nothing
    // opens for it.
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
    // Set before the catalogue's placements, since the quick actions builder below copies
    // showReturn and gate as they are now; a gate filled in later would not reach it.
    services.showReturn = showReturnOf(screens->returns());
    CatalogPlacements catalog = screens->catalog()->placementsFor(
        navigation, [navigation, gate = services.gate, showReturn = services.showReturn](QWidget* parent) -> QWidget* {
            return new QuickActionsBar({.navigation = navigation, .gate = gate, .showReturn = showReturn}, parent);
        });
    services.catalogPane = std::move(catalog.catalogPane);
    services.scannerPane = std::move(catalog.scannerPane);
    services.startCatalog = std::move(catalog.startCatalog);
    services.startCustomers = std::move(catalog.startCustomers);
    services.catalogSelection = std::move(catalog.catalogSelection);
    services.restoreCatalog = std::move(catalog.restoreCatalog);
    services.scannerOpened = std::move(catalog.scannerOpened);
    services.scannerNotices = std::move(catalog.scannerNotices);
    services.selectCustomer = std::move(catalog.selectCustomer);
    // The order pane beside the wide catalogue asks through the checkout's seam.
    services.checkout.selectCustomer = services.selectCustomer;
}

} // namespace zarvo
