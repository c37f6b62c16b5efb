#pragma once

// The screens the till page and its entry open: the catalogue, customers and
// scanner, the returns, and the session's open and close sheets.

#include "core/routing/page_factory.h"
#include "features/till/domain/till_entry.h"
#include "features/till_returns/domain/return_opener.h"
#include "features/till_catalog/domain/catalog_screens.h"
#include "features/till/view/till_services.h"
#include "features/till_sessions/domain/till_session_sheets.h"

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

// What the screens are handed by the till's module when it builds them, on
// the till's first use: each screen's services as they are.
class TillScreens {
public:
    struct Sources {
        std::shared_ptr<CatalogScreens> catalog;
        std::shared_ptr<ReturnOpener> returns;
        // The session's open and close sheets.
        std::shared_ptr<TillSessionSheets> sessions;
    };

    explicit TillScreens(Sources sources);

    [[nodiscard]] const std::shared_ptr<CatalogScreens>& catalog() const { return m_sources.catalog; }
    [[nodiscard]] const std::shared_ptr<ReturnOpener>& returns() const { return m_sources.returns; }
    [[nodiscard]] const std::shared_ptr<TillSessionSheets>& sessions() const { return m_sources.sessions; }

private:
    Sources m_sources;
};

// The till's entry over the device's open session: without one the open
// sheet comes first, and the till once it opened.
class OpenSheetTillEntry final : public TillEntry {
public:
    OpenSheetTillEntry(std::function<QCoro::Task<bool>()> hasOpenSession, std::shared_ptr<TillSessionSheets> sessions);

    void enter(QObject* context, std::function<void()> openTill, std::function<void()> answered = {}) override;

private:
    std::function<QCoro::Task<bool>()> m_hasOpenSession;
    std::shared_ptr<TillSessionSheets> m_sessions;
};

// Opens the session's open sheet over `context`; returns at once.
[[nodiscard]] QCoro::Task<void> openSessionOver(std::shared_ptr<TillSessionSheets> sessions, QWidget* context,
                                                PageNavigation navigation);

// Opens the return of a sale over `context` through `returns`.
[[nodiscard]] std::function<void(QWidget* context, std::optional<QString> orderNumber)>
showReturnOf(std::shared_ptr<ReturnOpener> returns);

// The catalogue, customers, scanner and returns in the till page's slots.
void placeTillScreens(TillServices& services, const std::shared_ptr<TillScreens>& screens, const PageNavigation& navigation);

} // namespace zarvo
