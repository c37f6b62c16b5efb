#pragma once

// Adding stock: the source location's catalogue searched by name, SKU or
// barcode, each item a tile that opens a panel with a quantity and "Add to
// inventory". A panel hears only the outcome of the add it sent (each add
// has its own request id), shows a refusal in place with the quantity kept,
// and sends nothing while its add is under way, so a double press adds once.
//
// In scan mode the page listens to a keyboard-wedge scanner, and a banner
// with a pulsing dot says so: a scanned code is looked up, and its item
// waits in a review tile for a quantity (or the code shows in a "No Items
// Found" banner for 4 s); each add made there joins the "Added" list as a
// chip. The same code scanned again within 2 s, and a code scanned while the
// last one is looked up, are ignored.

#include "features/inventory/domain/inventory_entities.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class QScrollArea;

class QVBoxLayout;

namespace zarvo {

class ModalRoute;

class AppActionButton;
class AppPill;
class AppSearchBar;
class AppToolbarIconButton;
class TimerHandle;
class InventoryBloc;
class KitLabel;
class QuantityStepper;
class InventoryScanListeningBanner;
class RecentScanChip;
class ScanFeedbackBanner;

// One item's quantity and add button.
class AddProductInlinePanel : public QWidget {
    Q_OBJECT
public:
    // The largest quantity one add takes.
    static constexpr int kMaxQuantity = 1 << 30;

    AddProductInlinePanel(std::shared_ptr<InventoryBloc> bloc, qint64 itemId, std::function<void(qint64)> onCompleted,
                          QWidget* parent = nullptr);
    ~AddProductInlinePanel() override;

    [[nodiscard]] QuantityStepper* stepper() const { return m_stepper; }
    [[nodiscard]] AppActionButton* addButton() const { return m_add; }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] int quantity() const { return m_quantity; }
    [[nodiscard]] bool isSubmitting() const { return m_request != 0; }
    void setQuantity(int quantity);
    void submit();
    // The item as last found, for when the catalogue does not show it (a
    // scanned item whose search has not answered yet).
    void setKnownItem(const InventoryItemEntity& item) { m_known = item; }

private:
    void onState();
    void showError(const QString& text);
    void relabel();

    std::shared_ptr<InventoryBloc> m_bloc;
    qint64 m_itemId;
    std::function<void(qint64)> m_onCompleted;
    QuantityStepper* m_stepper = nullptr;
    AppActionButton* m_add = nullptr;
    KitLabel* m_error = nullptr;
    int m_quantity = 1;
    // The add under way (0: none).
    quint64 m_request = 0;
    std::optional<InventoryItemEntity> m_known;
};

// One catalogue item: its name, identifiers, price and stock, and, once
// opened, its panel.
class AddProductTile : public QWidget {
    Q_OBJECT
public:
    AddProductTile(std::shared_ptr<InventoryBloc> bloc, qint64 itemId, QWidget* parent = nullptr);
    // A tile that stays open and hands each completed add to `onCompleted`.
    AddProductTile(std::shared_ptr<InventoryBloc> bloc, qint64 itemId, std::function<void(qint64)> onCompleted,
                   QWidget* parent);
    // The review of one scanned item: its tile, open, in a dialog at most
    // kReviewWidth wide when the window is kReviewDialogFrom or wider, else
    // in a bottom sheet without a drag handle; a tap outside closes neither.
    // The route's result is the quantity added (qint64), or none when the
    // boxed close button closed it first.
    static constexpr int kReviewDialogFrom = 920;
    static constexpr int kReviewWidth = 460;
    static ModalRoute* openReview(QWidget* context, std::shared_ptr<InventoryBloc> bloc, const InventoryItemEntity& item);
    static QCoro::Task<std::optional<qint64>> showReview(QWidget* context, std::shared_ptr<InventoryBloc> bloc,
                                                         const InventoryItemEntity& item);
    // The tile a review route holds (none once it is closing).
    [[nodiscard]] static AddProductTile* reviewIn(const ModalRoute* route);

    // The row the catalogue shows for the item now.
    void setItem(const InventoryItemEntity& item, bool isAdding);
    void setExpanded(bool expanded);
    [[nodiscard]] bool isExpanded() const { return m_panel != nullptr; }
    [[nodiscard]] AddProductInlinePanel* panel() const { return m_panel; }
    [[nodiscard]] QString titleText() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<InventoryBloc> m_bloc;
    qint64 m_itemId;
    bool m_adding = false;
    bool m_alwaysExpanded = false;
    std::function<void(qint64)> m_onCompleted;
    std::optional<InventoryItemEntity> m_item;
    QVBoxLayout* m_column = nullptr;
    KitLabel* m_name = nullptr;
    KitLabel* m_details = nullptr;
    AddProductInlinePanel* m_panel = nullptr;
};

class InventoryAddProductPage : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDebounce{250};

    InventoryAddProductPage(std::shared_ptr<InventoryBloc> bloc, std::function<void()> back, QWidget* parent = nullptr);
    ~InventoryAddProductPage() override;

    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] AddProductTile* tile(qint64 itemId) const;
    // The feedback shown in place of the list (empty while the list shows).
    [[nodiscard]] QString feedbackText() const { return m_feedbackText; }

    // Scan mode: the button that enters and leaves it, the item waiting for
    // a quantity, the code last not found, and the adds made there (newest
    // first).
    [[nodiscard]] bool isScanning() const { return m_scanning; }
    // The toggle shown now: the barcode (enter scan mode) or the stop (leave it).
    [[nodiscard]] AppToolbarIconButton* scanButton() const { return m_scanning ? m_stopScanButton : m_scanButton; }
    [[nodiscard]] AddProductTile* reviewTile() const { return m_review; }
    [[nodiscard]] QString scanError() const { return m_scanError; }
    // The banner the code last not found shows while it stands (none once
    // its time is up or it was dismissed).
    [[nodiscard]] ScanFeedbackBanner* notFoundBanner() const;
    [[nodiscard]] InventoryScanListeningBanner* listeningBanner() const { return m_listening; }
    // The chips of the adds made in scan mode, newest first.
    [[nodiscard]] std::vector<RecentScanChip*> recentChips() const;
    // A scanned code is being looked up.
    [[nodiscard]] bool isLookingUp() const { return m_lookupBusy; }
    struct RecentScan {
        InventoryItemEntity item;
        qint64 quantity = 0;
    };
    [[nodiscard]] const std::vector<RecentScan>& recentScans() const { return m_recent; }
    void setScanning(bool scanning);
    // A code as the scanner's listener hands it over (trimmed, not empty).
    QCoro::Task<void> onScanned(QString code);

private:
    void render();
    void renderScan();
    void leave();
    void stopListening();
    void showReview(const InventoryItemEntity& item);
    void showScanError(const QString& code);
    void clearScanError();

    std::shared_ptr<InventoryBloc> m_bloc;
    std::function<void()> m_back;
    AppSearchBar* m_search = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_feedback = nullptr;
    QString m_feedbackText;
    std::map<qint64, QPointer<AddProductTile>> m_tiles;

    AppToolbarIconButton* m_scanButton = nullptr;
    AppToolbarIconButton* m_stopScanButton = nullptr;
    QScrollArea* m_scanBody = nullptr;
    InventoryScanListeningBanner* m_listening = nullptr;
    QVBoxLayout* m_reviewSlot = nullptr;
    QPointer<AddProductTile> m_review;
    QVBoxLayout* m_notFoundSlot = nullptr;
    QPointer<ScanFeedbackBanner> m_notFound;
    QWidget* m_recentHeading = nullptr;
    KitLabel* m_recentTitle = nullptr;
    QPointer<AppPill> m_recentCount;
    QWidget* m_recentBox = nullptr;
    QVBoxLayout* m_recentChips = nullptr;
    // The chips' count when they were last laid out.
    std::size_t m_chipsShown = 0;
    bool m_scanning = false;
    std::function<void()> m_stopListening;
    bool m_lookupBusy = false;
    QString m_lastCode;
    std::optional<qint64> m_lastCodeMicros;
    QString m_scanError;
    std::shared_ptr<TimerHandle> m_scanErrorTimer;
    std::vector<RecentScan> m_recent;
};

} // namespace zarvo
