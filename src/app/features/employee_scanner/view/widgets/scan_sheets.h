#pragma once

// The single-scan modal (one at a time, following the one feed item it was
// opened for), the scanner settings and the feed sheet of compact windows.

#include "features/employee_scanner/application/employee_scanner_state.h"
#include "features/employee_scanner/view/widgets/scan_card_body.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QBoxLayout;

namespace zarvo {

class AppPersistentSheet;
class AppPill;
class AppSpinner;
class AppTextLink;
class EmployeeScannerBloc;
class ScanFeedList;

// The continuous mode's results on the compact desk: a sheet in the page
// (not a route) that peeks with its collapsed bar ("Scanned codes", the
// number of codes, a spinner while one resolves) and opens to the feed with
// its "Clear list", or to a word that nothing was scanned yet.
class ContinuousScanSheet final : public QObject {
    Q_OBJECT
public:
    // `feed` is placed in the sheet; the sheet is `parent`'s child.
    ContinuousScanSheet(QWidget* parent, ScanFeedList* feed, std::function<void()> onClear);
    void setState(const std::vector<ScanFeedItem>& feed, bool resolving);

    [[nodiscard]] AppPersistentSheet* sheet() const { return m_sheet; }
    [[nodiscard]] QWidget* collapsedBar() const;
    [[nodiscard]] QString collapsedCount() const;
    [[nodiscard]] bool collapsedSpins() const;
    [[nodiscard]] QWidget* emptyState() const { return m_empty; }
    [[nodiscard]] AppTextLink* clearLink() const { return m_clear; }

private:
    QPointer<AppPersistentSheet> m_sheet;
    QWidget* m_bar = nullptr;
    QBoxLayout* m_barRow = nullptr;
    AppPill* m_pill = nullptr;
    AppSpinner* m_spinner = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_empty = nullptr;
    AppTextLink* m_clear = nullptr;
    ScanFeedList* m_feed = nullptr;
    std::optional<int> m_count;
};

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
