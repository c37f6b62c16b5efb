#pragma once

// The catalogue tab of the item editor: search and category chips over the
// back-end's catalogue, a grid of item cards paged as it scrolls, and the
// options panel of an item with modifier groups. Only the newest search's or
// category's answer is shown; every page tells the draft the stock it saw.

#include "features/orders_management/view/widgets/overlays/edit_order_items_modal.h"
#include "ui/widgets/inputs/quantity_stepper.h"

#include <QPointer>
#include <QWidget>

class QGridLayout;
class QScrollArea;
class QStackedLayout;
class QTimer;

namespace zarvo {

class AppSearchBar;
class KitAnimation;
namespace editor_pieces {
class LazyCardGrid;
}
class QuantityStepper;

class EditOrderItemsAddTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPerRowGap = 12;
    static constexpr double kLoadMoreDistance = 240;

    EditOrderItemsAddTab(OrderItemsDraft* draft, OrdersCatalog catalog, std::function<void()> onDone,
                         const QWidget* context, QWidget* parent = nullptr);

    // floor((W + 12) / 192) between 2 and 6.
    [[nodiscard]] static int columnsFor(double width);
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] const std::vector<CatalogItemEntity>& items() const { return m_items; }
    [[nodiscard]] std::optional<qint64> category() const { return m_category; }
    [[nodiscard]] std::optional<qint64> openItem() const { return m_open ? std::optional(m_open->id) : std::nullopt; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // The categories came from their own list (not only the items seen).
    [[nodiscard]] bool hasCategoryList() const { return m_categoriesFromUseCase; }
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] QScrollArea* grid() const { return m_scroll; }
    // The card widgets there are: those in view and a row either side
    // (and a few just left, kept in case they come back).
    [[nodiscard]] QList<QWidget*> cards() const;
    // Scrolls the item's row into view; its card, or none for an item not listed.
    QWidget* showCard(qint64 itemId);

    void pickCategory(std::optional<qint64> category);
    void toggle(const CatalogItemEntity& item);
    void closeItem();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Escape or Back while an item's sheet covers the grid (the narrow
    // layout) closes that item first; the next one closes the modal.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> load(bool reset);
    QCoro::Task<void> loadCategories();
    void scheduleRebuild();
    void rebuild();
    void rebuildChips();
    void rebuildGrid();
    void rebuildPanel();
    void open(const CatalogItemEntity& item);
    void placeSheet();
    // Moves the options panel (or sheet, and its scrim) to shown (1) or gone (0).
    void slide(double target);
    void onScrolled();
    [[nodiscard]] bool wide() const;
    // The last control Tab reaches before the cards: the last chip, or the search.
    [[nodiscard]] QWidget* lastBeforeCards() const;
    [[nodiscard]] QList<QWidget*> chipsShown() const;
    [[nodiscard]] QWidget* card(const CatalogItemEntity& item, double cellWidth);
    // What a card shows that a draft change or a choice can alter.
    [[nodiscard]] QString cardKey(const CatalogItemEntity& item) const;
    [[nodiscard]] QWidget* addControl(const CatalogItemEntity& item, bool compact);

    QPointer<OrderItemsDraft> m_draft;
    OrdersCatalog m_catalog;
    std::function<void()> m_onDone;
    QPointer<const QWidget> m_context;
    QString m_query;
    std::vector<CatalogItemEntity> m_items;
    int m_nextPage = 1;
    bool m_hasMore = true;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<qint64> m_category;
    std::vector<std::pair<qint64, BilingualText>> m_categories;
    bool m_categoriesFromUseCase = false;
    std::optional<CatalogItemEntity> m_open;
    int m_plusAgain = 0;
    int m_generation = 0;
    int m_columns = 2;
    bool m_rebuildQueued = false;
    // The listed items changed other than by a page added at the end: the
    // grid starts again.
    bool m_gridStale = true;
    QPointer<editor_pieces::LazyCardGrid> m_cardGrid;
    // What the error and Done bars were built for.
    QString m_barsKey;

    AppSearchBar* m_search = nullptr;
    QWidget* m_chips = nullptr;
    QWidget* m_errorBox = nullptr;
    QScrollArea* m_scroll = nullptr;
    // The options panel beside the grid (wide), or as a sheet over it.
    QWidget* m_panelBox = nullptr;
    QWidget* m_sheetBox = nullptr;
    QWidget* m_doneBar = nullptr;
    QWidget* m_scrim = nullptr;
    KitAnimation* m_slide = nullptr;
    // How far the panel or sheet is in (0..1).
    double m_shown = 0;
};

// The options panel of one catalogue item: its modifier groups as steps
// (required first), a note, and a stepper bound to that configuration.
class EditItemDetails : public QWidget {
    Q_OBJECT
public:
    EditItemDetails(CatalogItemEntity item, OrderItemsDraft* draft, bool sheet, std::function<void()> onClose,
                    const QWidget* context, QWidget* parent = nullptr);
    [[nodiscard]] const PickedIds& chosen() const { return m_chosen; }
    [[nodiscard]] std::optional<qint64> openGroup() const { return m_openGroup; }
    [[nodiscard]] std::optional<qint64> flaggedGroup() const { return m_flagged; }
    void toggleOption(const ModifierGroup& group, const ModifierOption& option);
    // The raise check: false (and the unmet group flagged) while a required group lacks a choice.
    bool mayRaise();
    void setNote(const QString& note);
    // The note as a field being written, or as a line (the default).
    [[nodiscard]] bool noteEditing() const { return m_noteEditing; }
    void setNoteEditing(bool editing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildBar();
    [[nodiscard]] QWidget* noteSection(const QWidget* context);
    [[nodiscard]] std::optional<QString> note() const;

    CatalogItemEntity m_item;
    QPointer<OrderItemsDraft> m_draft;
    bool m_sheet;
    std::function<void()> m_onClose;
    QPointer<const QWidget> m_context;
    std::vector<ModifierGroup> m_groups;
    PickedIds m_chosen;
    QString m_note;
    bool m_noteEditing = false;
    // The tiles' width: the side panel's until the panel is laid out.
    double m_tilesWidth = 388;
    std::optional<qint64> m_openGroup;
    std::optional<qint64> m_flagged;
    bool m_rebuildQueued = false;
    QWidget* m_barBox = nullptr;
    QWidget* m_noteBox = nullptr;
};

// A stepper bound to one configuration of an item in the draft.
[[nodiscard]] QuantityStepper* itemStepper(OrderItemsDraft* draft, const CatalogItemEntity& item, QtyStepperSize size,
                                           bool collapsed, const std::optional<QString>& note,
                                           std::function<bool()> onRaise, const PickedIds& optionIds);

} // namespace zarvo
