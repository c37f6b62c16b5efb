#pragma once

// What the till's catalogue, customer and scanner screens are handed by the
// page that places them: the shared holders, the use cases behind their
// lookups, and the few services of the till page itself. A screen never
// reaches the database, the sync engine or the camera driver on its own.

#include "core/scanner/camera/camera_scan_controller.h"
#include "core/state/live_feed.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace zarvo {

class OrderEntry;
class PictureSource;
class PosCatalogBloc;
class PosCustomerUseCase;
class PosCustomersBloc;
class PosScannerBloc;
class ScannerPrefs;
class WatchCatalogUseCase;

struct TillCatalogServices {
    // The till's order the screens fill.
    std::shared_ptr<OrderEntry> orders;
    std::shared_ptr<PosCatalogBloc> catalog;
    std::shared_ptr<PosCustomersBloc> customers;
    std::shared_ptr<PosScannerBloc> scanner;
    // The camera page's single-scan lookups.
    std::shared_ptr<WatchCatalogUseCase> catalogLookup;
    // The customer picker's live search.
    std::shared_ptr<PosCustomerUseCase> customerSearch;
    // The sync engine's first-download phase ("not_started", "in_progress",
    // "completed"); none shows no download.
    std::function<std::shared_ptr<LiveFeed<QString>>()> bootstrapPhase;
    // The camera page's three switches.
    std::shared_ptr<ScannerPrefs> scannerPrefs;
    // The camera component for a camera page; none: the system camera's.
    std::function<std::unique_ptr<CameraScanController>()> camera;
    // Item pictures for cards and panels (the module hands in the installed
    // ones); none: placeholders only.
    std::shared_ptr<PictureSource> pictures;

    // ---- the till page's own ----
    // The quick-actions bar under the wide catalogue and the scanner pane.
    std::function<QWidget*(QWidget* parent)> quickActions;
    // Opens the camera scanner page with the given back action.
    std::function<void(std::function<void()> back)> openCameraScanner;
    // Closes the topmost page or dialog above the till page (the till page
    // itself when nothing lies above it).
    std::function<void()> closeTop;
};

} // namespace zarvo
