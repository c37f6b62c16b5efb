#pragma once

// The screens the till page and its entry open: the catalogue, customers and
// scanner, the returns, and the session's open and close sheets.

#include "core/routing/page_factory.h"
#include "features/till/domain/till_entry.h"
#include "features/till/view/return_flow.h"
#include "features/till/view/till_catalog_services.h"
#include "features/till/view/till_services.h"
#include "features/till/view/till_status_strips.h"
#include "features/till_sessions/domain/till_session_sheets.h"

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

// What the screens are handed by the till's module when it builds them:
// the strips' services as they are, and for each screen the call that gives
// its services when it opens (its holders are made on the till's first use,
// not with these screens).
class TillScreens {
public:
    struct Sources {
        std::function<TillCatalogServices()> catalog;
        std::function<ReturnFlowServices()> returns;
        std::function<std::shared_ptr<TillSessionSheets>()> sessions;
        // The status strips' services; their closings are these screens'
        // (one set made here when none is handed in).
        TillStripServices strips;
    };

    explicit TillScreens(Sources sources);

    [[nodiscard]] TillCatalogServices catalog() const;
    [[nodiscard]] ReturnFlowServices returns() const;
    // The session's open and close sheets.
    [[nodiscard]] std::shared_ptr<TillSessionSheets> sessions() const;
    // The status strips the renewal layer floats over the signed-in screens,
    // over the refresher, the signed-sale queue and the preferences. Their
    // closings are kept here, for the run of the program.
    [[nodiscard]] TillStatusStrips* statusStrips(std::function<void()> keepSelling, QWidget* parent);
    [[nodiscard]] const std::shared_ptr<TillStripDismissals>& stripDismissals() const { return m_sources.strips.dismissals; }

private:
    Sources m_sources;
};

// The till's entry over the device's open session: without one the open
// sheet comes first, and the till once it opened.
class OpenSheetTillEntry final : public TillEntry {
public:
    OpenSheetTillEntry(std::function<QCoro::Task<bool>()> hasOpenSession, std::function<std::shared_ptr<TillScreens>()> screens);

    void enter(QObject* context, std::function<void()> openTill, std::function<void()> answered = {}) override;

private:
    std::function<QCoro::Task<bool>()> m_hasOpenSession;
    std::function<std::shared_ptr<TillScreens>()> m_screens;
};

// Opens the session's open sheet over `context`; returns at once.
[[nodiscard]] QCoro::Task<void> openSessionOver(std::shared_ptr<TillSessionSheets> sessions, QWidget* context,
                                                PageNavigation navigation);

// Opens the return of a sale over `context` through the screens' returns.
[[nodiscard]] std::function<void(QWidget* context, std::optional<QString> orderNumber)>
showReturnOf(const std::shared_ptr<TillScreens>& screens);

// The catalogue, customers, scanner and returns in the till page's slots.
void placeTillScreens(TillServices& services, const std::shared_ptr<TillScreens>& screens, const PageNavigation& navigation);

} // namespace zarvo
