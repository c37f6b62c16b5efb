#pragma once

#include "features/point_of_sale/till_returns_module.h"
#include "features/point_of_sale/till_sessions_module.h"
#include "features/point_of_sale/view/till_catalog_services.h"
#include "features/point_of_sale/view/till_services.h"
#include "core/routing/route_table.h"

namespace zarvo {

struct RouteDeclaration;
class PosSessionGateBloc;
class TillStatusStrips;
struct TillStripDismissals;
class ServiceLocator;

// The screens the till page and its entry open, read from the container when
// they are opened: the catalogue, customers and scanner, the returns, and the
// session's open and close sheets over the one session gate they share.
class TillScreens {
public:
    // How each screen's services are read when it opens, set by the till's
    // registration (registerTillEntry).
    struct Sources {
        std::function<TillCatalogServices()> catalog;
        std::function<ReturnFlowServices()> returns;
        std::function<OpenSessionServices(PageNavigation navigation)> openSession;
        std::function<CloseSessionServices(PageNavigation navigation)> closeSession;
        std::function<std::shared_ptr<PosSessionGateBloc>()> gate;
        // The strips over the closings these screens keep.
        std::function<TillStatusStrips*(std::shared_ptr<TillStripDismissals> dismissals, std::function<void()> keepSelling,
                                        QWidget* parent)>
            strips;
    };

    explicit TillScreens(Sources sources);

    [[nodiscard]] TillCatalogServices catalog() const;
    [[nodiscard]] ReturnFlowServices returns() const;
    [[nodiscard]] OpenSessionServices openSession(PageNavigation navigation) const;
    [[nodiscard]] CloseSessionServices closeSession(PageNavigation navigation) const;
    // Built on first use and kept: the open sheet, the close sheet and the
    // till's entry see one gate.
    [[nodiscard]] std::shared_ptr<PosSessionGateBloc> gate();
    // The status strips the renewal layer floats over the signed-in screens,
    // over the refresher, the signed-sale queue and the preferences. Their
    // closings are kept here, for the run of the program.
    [[nodiscard]] TillStatusStrips* statusStrips(std::function<void()> keepSelling, QWidget* parent);
    [[nodiscard]] const std::shared_ptr<TillStripDismissals>& stripDismissals() const { return m_dismissals; }

private:
    Sources m_sources;
    std::shared_ptr<PosSessionGateBloc> m_gate;
    std::shared_ptr<TillStripDismissals> m_dismissals;
};

// What the till's pages are handed, read from the container and the shell's
// shared holders: the checkout's services with the till's printing, refusal
// sentences and checkout gate, the session as its row stands, the sale's
// start-up reads, the e-invoicing streams, the printer and the reload. The
// catalogue, customers, scanner and returns slots hold the real screens, and
// the gate opens and closes the session through its sheets.
[[nodiscard]] TillServices tillServicesFrom(const PageBuild& page);

// The till's entry over the device's open session row: without an open
// session the open sheet comes first, and the till once it opened. Also
// registers the till's screens.
void registerTillEntry(ServiceLocator& locator);

// The till shell, its order history and details, with their factories.
[[nodiscard]] std::vector<RouteDeclaration> tillRoutes();

} // namespace zarvo
