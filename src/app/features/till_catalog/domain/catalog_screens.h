#pragma once

// The catalogue's screens as the till's page places them: the catalogue
// pane, the scanner view, the customer selection, and the seams of their
// holders. The catalogue's module registers it; the till reads it through
// this interface.

#include "core/routing/page_factory.h"
#include "features/till_catalog/domain/shared_text.h"

#include <QString>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QObject;
class QWidget;

namespace zarvo {

// The catalogue pane's search text, owned by the till page: each order tab
// keeps its own, written back when the tab comes to the front.
using PosSearchText = SharedText;

// What the till page hands the catalogue pane and the scanner view.
struct CatalogPaneArgs {
    PosSearchText* searchText = nullptr;
    bool compact = false;
    // The compact pane's switch to the scanner view; none in the wide form.
    std::function<void()> onScan;
};
// The catalogue's selection as its holder publishes it.
struct CatalogSelection {
    std::optional<qint64> selectedCategoryId;
    QString searchQuery;
    // The category chosen before the current search began.
    std::optional<qint64> preSearchCategoryId;
    friend bool operator==(const CatalogSelection&, const CatalogSelection&) = default;
};

// What the scanner's holder reports, for the till's toasts.
struct ScannerNotice {
    enum class Kind { found, notFound, error, rejectedDuringPayment };
    Kind kind = Kind::found;
    // found: the item's name as stored; notFound: the code; error: the message.
    QString text;
};

struct ScannerPaneArgs {
    bool compact = false;
    // The camera scanner page may be offered.
    bool cameraOffered = true;
};

// The screens and seams for one till page.
struct CatalogPlacements {
    // Each builds its widget.
    std::function<QWidget*(CatalogPaneArgs args)> catalogPane;
    std::function<QWidget*(ScannerPaneArgs args)> scannerPane;
    // The holders started with the page.
    std::function<void()> startCatalog;
    std::function<void()> startCustomers;
    // Calls `onValue` with the catalogue's selection (category, search,
    // category before the search) after each of its holder's states while
    // `context` lives; and restores a tab's selection.
    std::function<void(QObject* context, std::function<void(const CatalogSelection&)> onValue)> catalogSelection;
    std::function<void(std::optional<qint64> category, QString search, std::optional<qint64> preSearch)> restoreCatalog;
    // The scanner view opened, and the scanner holder's outcomes while
    // `context` lives.
    std::function<void()> scannerOpened;
    std::function<void(QObject* context, std::function<void(const ScannerNotice&)> onValue)> scannerNotices;
    // Runs the customer selection flow for the active order.
    std::function<QCoro::Task<void>(QWidget* context)> selectCustomer;
};

class CatalogScreens {
public:
    virtual ~CatalogScreens() = default;
    // The screens of the till page that stands over `navigation` (the
    // camera page is pushed there, and closing the page on top pops it);
    // `quickActions` builds the till's quick-actions bar under the wide
    // catalogue and the scanner pane.
    [[nodiscard]] virtual CatalogPlacements placementsFor(const PageNavigation& navigation,
                                                          std::function<QWidget*(QWidget* parent)> quickActions) = 0;
};

} // namespace zarvo
