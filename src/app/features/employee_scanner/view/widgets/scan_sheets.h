#pragma once

// The single-scan modal (one at a time, following the one feed item it was
// opened for), the scanner settings and the feed sheet of compact windows.

#include "features/employee_scanner/view/widgets/scan_card_body.h"

#include <QWidget>
#include <memory>

namespace zarvo {

class EmployeeScannerBloc;

// Opens the modal for the feed item `feedId` when none is open and the item
// is in the feed. It shows the item's loading, card or error view as the
// holder resolves it, closes itself when the item leaves the feed, and on
// every way out resumes the desk when it is paused. Answers whether it opened.
bool showSingleScanModal(QWidget* context, const std::shared_ptr<EmployeeScannerBloc>& bloc, int feedId,
                         ScanEntryBody::Deps deps);
// Whether a single-scan modal is open now.
[[nodiscard]] bool isSingleScanModalOpen();

// What the modal shows for the item (the gallery draws it on its own).
[[nodiscard]] QWidget* singleScanModalContent(const std::shared_ptr<EmployeeScannerBloc>& bloc, int feedId,
                                              ScanEntryBody::Deps deps);

void showScannerSettingsSheet(QWidget* context, const std::shared_ptr<EmployeeScannerBloc>& bloc);
// The three switches, following the holder's state.
[[nodiscard]] QWidget* scannerSettingsContent(const std::shared_ptr<EmployeeScannerBloc>& bloc);

void showScanFeedSheet(QWidget* context, const std::shared_ptr<EmployeeScannerBloc>& bloc, ScanEntryBody::Deps deps);

} // namespace zarvo
