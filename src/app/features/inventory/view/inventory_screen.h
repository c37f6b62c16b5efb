#pragma once

// The location's stock: a header with "Add item" and "Create order" (each
// offered as the session allows; the gates are cosmetic, the back-end
// decides), and one card holding the search, the stock table and its pager.
// The stock lives in the shared holder, so it outlives the screen; the
// columns a user hid stay hidden across pages, filters and languages.

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppCircleAction;
class InvetoryView;
class AppFilterButton;
class AppToolbarIconButton;
class InventoryScanListeningBanner;
class InventoryActiveFiltersBar;
class AppDataTableCard;
class AppPageScaffold;
class AppPullToRefresh;
class InventoryBloc;
class KitLabel;

class InventoryScreen : public QWidget {
    Q_OBJECT
public:
    // Windows this wide or wider lay the stock out as a table.
    static constexpr int kWideFrom = 920;
    static constexpr std::chrono::milliseconds kSearchDebounce{250};

    struct Deps {
        std::shared_ptr<InventoryBloc> bloc;
        // The command palette's query, searched at once.
        std::optional<QString> initialQuery;
        bool mayAdd = false;
        bool mayCreateOrder = false;
        std::function<void()> openAddProduct;
        std::function<void()> back;
    };
    explicit InventoryScreen(Deps deps, QWidget* parent = nullptr);
    ~InventoryScreen() override;

    [[nodiscard]] AppDataTableCard* card() const { return m_card; }
    [[nodiscard]] AppActionButton* addButton() const { return m_add; }
    [[nodiscard]] AppActionButton* createOrderButton() const { return m_createOrder; }
    [[nodiscard]] AppFilterButton* filterButton() const { return m_filterButton; }
    // Below kWideFrom the header is two round actions, "Create order" then
    // "Add item", each dimmed without its right; a tap without it says so.
    // The filter button then stands inside the search field.
    [[nodiscard]] AppCircleAction* compactCreateOrder() const { return m_circleCreateOrder; }
    [[nodiscard]] AppCircleAction* compactAdd() const { return m_circleAdd; }
    // Below kWideFrom the stock is a list of cards under the search field
    // (skeleton cards while it loads), paged as it is scrolled.
    [[nodiscard]] InvetoryView* compactList() const { return m_list; }
    // Around the cards: a pull at their top reloads the stock.
    [[nodiscard]] AppPullToRefresh* compactPull() const { return m_pull; }
    [[nodiscard]] bool showsCompactSkeleton() const;
    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] KitLabel* headerTitle() const { return m_title; }
    [[nodiscard]] InventoryActiveFiltersBar* activeFilters() const { return m_filters; }
    // Inline scanning: the search field's scan button starts the silent
    // scanner listener; each code it hears replaces the search at once.
    // While it listens the field takes no typing and the banner says so;
    // the button (now a stop), the banner's Cancel, "Add item" and leaving
    // the screen stop it and clear the scanned search.
    [[nodiscard]] AppToolbarIconButton* scanButton() const { return m_scanButton; }
    [[nodiscard]] InventoryScanListeningBanner* listeningBanner() const { return m_listening; }
    [[nodiscard]] bool isListening() const { return static_cast<bool>(m_stopListening); }
    void startInlineListening();
    // A scanned code (the wedge's, or the camera scanner page's): put into
    // the search field and searched at once; blank codes are ignored.
    void applyScannedBarcode(const QString& code);
    void stopInlineListening();
    // Opens the filter panel in a side sheet.
    void openFilters();
    // The text of the feedback the card shows in place of the table (no
    // rows, or a failure), empty while rows show.
    [[nodiscard]] QString feedbackText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void renderFilterButton();
    void renderCompactHeader();
    void renderCompact();
    void layOutFor(bool compact);
    void runAdd();
    void notifyNoPermission();
    void onSearch(const QString& text);
    void renderListening();
    void clearScannedSearch();
    [[nodiscard]] QString languageCode() const;

    Deps m_deps;
    AppPageScaffold* m_scaffold = nullptr;
    KitLabel* m_title = nullptr;
    AppDataTableCard* m_card = nullptr;
    AppActionButton* m_add = nullptr;
    AppActionButton* m_createOrder = nullptr;
    QHBoxLayout* m_headerRow = nullptr;
    QWidget* m_wideHeader = nullptr;
    QWidget* m_compactHeader = nullptr;
    AppCircleAction* m_circleCreateOrder = nullptr;
    AppCircleAction* m_circleAdd = nullptr;
    QString m_compactHeaderLanguage;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_compactArea = nullptr;
    QWidget* m_skeleton = nullptr;
    InvetoryView* m_list = nullptr;
    AppPullToRefresh* m_pull = nullptr;
    QWidget* m_compactFeedback = nullptr;
    // Inside the search field: where the compact filter button stands.
    QWidget* m_searchFilterSlot = nullptr;
    AppFilterButton* m_filterButton = nullptr;
    // Below kWideFrom the header leaves the title to the app bar, and the
    // filter button takes its compact form inside the search field.
    bool m_compact = false;
    InventoryActiveFiltersBar* m_filters = nullptr;
    AppToolbarIconButton* m_scanButton = nullptr;
    AppToolbarIconButton* m_stopScanButton = nullptr;
    QWidget* m_listeningRow = nullptr;
    InventoryScanListeningBanner* m_listening = nullptr;
    std::function<void()> m_stopListening;
    bool m_askedFirstPage = false;
    QString m_feedback;
};

} // namespace zarvo
