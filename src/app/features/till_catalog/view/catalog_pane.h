#pragma once

// The browsing half of the till: the search bar, the category strip and the
// items of the selection as product cards, from which the cashier fills the
// active order tab. It draws PosCatalogBloc's state, sends it the
// selection and search, and changes the cart only through the till's OrderEntry.
// While loading is plausible (the first download, the first moments, a
// catalogue emptied by a reload) placeholders stand in for an empty area.

#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till_catalog/view/till_catalog_services.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QStackedWidget;
class QHBoxLayout;
class QVBoxLayout;

namespace zarvo {

class AppSearchBar;
class CatalogItemsModel;
class FilterStripView;
class ItemThumbnails;
class ProductCardDelegate;
class ProductCardsView;
class TimerHandle;

class CatalogPane : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInitialWait{2500};
    static constexpr std::chrono::milliseconds kReloadWait{30000};

    // `onScan`: the compact form's scanner button (none in the wide form).
    CatalogPane(TillCatalogServices services, bool compact, std::function<void()> onScan = {}, QWidget* parent = nullptr);
    ~CatalogPane() override;

    // Writes a restored tab's search text into the bar without searching
    // (the tab's search comes back through restoredFromTab).
    void setSearchText(const QString& text);

    // Columns of the item grid for an item area `width` wide: 4 from 980,
    // 3 from 720, 2 from 520, else 1; and the cards' width to height.
    [[nodiscard]] static int columnsFor(double width);
    [[nodiscard]] static double cardShapeFor(int columns);

    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] ProductCardsView* cards() const { return m_cards; }
    [[nodiscard]] CatalogItemsModel* model() const { return m_model; }
    [[nodiscard]] ProductCardDelegate* delegate() const { return m_delegate; }
    [[nodiscard]] FilterStripView* strip() const;
    [[nodiscard]] ItemThumbnails* thumbnails() const { return m_thumbnails; }
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] bool isCompact() const { return m_compact; }
    // What the item area and the strip show now.
    enum class ItemArea { cards, placeholders, empty };
    [[nodiscard]] ItemArea itemArea() const;
    [[nodiscard]] bool stripShowsPlaceholders() const;
    [[nodiscard]] bool initialLoading() const { return m_initialLoading; }
    [[nodiscard]] bool reloadLoading() const { return m_reloadLoading; }
    [[nodiscard]] bool bootstrapRunning() const { return m_bootstrapRunning; }

    // A card's tap, as a click or Enter gives it: opens the note modal.
    void tapCard(int row);
    // A card's stepper reporting `quantity`.
    void changeQuantity(int row, qint64 quantity);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void retext();
    void onCatalogState();
    void onSaleState();
    void onSearch(const QString& text);
    void maybeFinishInitialLoading(const PosCatalogState& state);
    void handleReloadLoading(const PosCatalogState& state);
    void startReloadLoading();
    void stopReloadLoading();
    [[nodiscard]] bool isLoadingCatalog() const;
    [[nodiscard]] bool searchIsBlank() const;
    void afterFrame(std::function<void()> step);
    void renderStrip();
    void renderItems();
    void layoutCards();
    void placeSearchSpace();

    TillCatalogServices m_services;
    bool m_compact;
    // The compact pane's scan button.
    QWidget* m_scan = nullptr;
    std::function<void()> m_onScan;

    bool m_initialLoading = true;
    bool m_reloadLoading = false;
    bool m_hasShownData = false;
    bool m_reloadTimedOut = false;
    bool m_bootstrapRunning = false;
    std::optional<PosCatalogState> m_lastState;
    std::shared_ptr<TimerHandle> m_reloadTimer;
    std::shared_ptr<TimerHandle> m_initialTimer;
    std::shared_ptr<LiveFeed<QString>> m_phase;

    // What the strip was built from, so it is rebuilt only when that changes.
    struct StripKey {
        std::vector<PosCategoryEntity> categories;
        QStringList names;
        std::optional<qint64> category;
        std::optional<qint64> subcategory;
        bool placeholders = false;
        QString language;
        bool operator==(const StripKey&) const = default;
    };
    std::optional<StripKey> m_stripKey;
    QHash<qint64, qint64> m_cart; // item id → quantity in the active tab
    QMetaObject::Connection m_saleWatch;
    int m_columns = 0;

    QVBoxLayout* m_root = nullptr;
    QHBoxLayout* m_searchRow = nullptr;
    QWidget* m_searchSpace = nullptr;
    AppSearchBar* m_search = nullptr;
    QWidget* m_stripSlot = nullptr;
    QPointer<FilterStripView> m_strip;
    QPointer<QWidget> m_stripPlaceholder;
    QStackedWidget* m_area = nullptr;
    ProductCardsView* m_cards = nullptr;
    CatalogItemsModel* m_model = nullptr;
    ProductCardDelegate* m_delegate = nullptr;
    ItemThumbnails* m_thumbnails = nullptr;
    QPointer<QWidget> m_placeholders;
    int m_placeholderColumns = -1;
    QPointer<QWidget> m_empty;
};

} // namespace zarvo
