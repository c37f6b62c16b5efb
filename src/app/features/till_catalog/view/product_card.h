#pragma once

// The product cards of the till's catalogue: one model over the catalogue
// holder's item list, one delegate that paints a card with its stepper, and
// the list view that shows them (a grid in the wide pane, a list in the
// compact one). Only the cards on screen are painted, and their pictures
// asked for; a cart change repaints the cards whose quantity changed.

#include "features/till/domain/entities/catalog_entities.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QStyledItemDelegate>
#include <functional>

namespace zarvo {

class ItemThumbnails;

// Where a card's parts lie in its cell, from the reading start.
struct ProductCardGeometry {
    QRectF card;
    QRectF thumb;
    QRectF name;
    QRectF description;
    QRectF price;
    QRectF minus;
    QRectF value;
    QRectF plus;
    QRectF alert;
};

enum class ProductCardForm { wide, narrow };

[[nodiscard]] ProductCardGeometry productCardGeometry(const QRect& cell, ProductCardForm form, bool rtl, double thumbSide,
                                                      bool hasDescription, double inset = 0);

class CatalogItemsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { kItemIdRole = Qt::UserRole + 1, kQuantityRole, kNameRole };

    explicit CatalogItemsModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // A list made to follow the shown one repaints its changed rows only;
    // any other list is taken afresh.
    void setItems(const PosItemList& items);
    // The cart quantity of an item (the active tab's).
    void setQuantityOf(std::function<qint64(qint64)> quantityOf) { m_quantityOf = std::move(quantityOf); }
    // The cart changed for these items: their rows repaint.
    void quantitiesChanged(const QList<qint64>& itemIds);
    // A picture arrived: the item's row repaints.
    void pictureArrived(qint64 itemId);
    void setLanguage(const QString& languageCode);

    [[nodiscard]] const PosItemList& items() const { return m_items; }
    [[nodiscard]] const PosItemEntity& item(int row) const { return m_items[row]; }
    [[nodiscard]] qint64 quantityOf(qint64 itemId) const { return m_quantityOf ? m_quantityOf(itemId) : 0; }
    [[nodiscard]] int rowOf(qint64 itemId) const;
    [[nodiscard]] QString nameOf(int row) const;
    [[nodiscard]] QString descriptionOf(int row) const;
    [[nodiscard]] int resets() const { return m_resets; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    void repaintRow(int row);

    PosItemList m_items;
    std::function<qint64(qint64)> m_quantityOf;
    QString m_language = QStringLiteral("en");
    int m_resets = 0;
};

// Paints one card: picture, name (at most two lines), description, price,
// alert mark and the stepper (minus, or a bin at 1; the quantity; plus).
// A press on the stepper changes the quantity; anywhere else on the card
// taps it. The stepper never takes typing.
class ProductCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(int row, qint64 quantity)> onQuantityChanged;
        std::function<void(int row)> onTap;
    };
    ProductCardDelegate(ItemThumbnails* thumbnails, Actions actions, QObject* parent = nullptr);

    // `inset`: the room kept round each card within its cell.
    void setForm(ProductCardForm form, QSize cell, double thumbSide, double inset = 0);
    [[nodiscard]] ProductCardForm form() const { return m_form; }
    [[nodiscard]] QSize cell() const { return m_cell; }
    [[nodiscard]] double thumbSide() const { return m_thumbSide; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // What a press at `point` of the card in `cell` does: -1 minus, +1 plus,
    // 0 a tap on the card.
    [[nodiscard]] int hitAt(const QRect& cell, const QPoint& point, bool rtl, bool hasDescription) const;
    // Steps the quantity of `row` as the stepper's minus (-1) or plus (+1).
    void step(int row, qint64 quantity, int direction) const;

private:
    ItemThumbnails* m_thumbnails;
    Actions m_actions;
    ProductCardForm m_form = ProductCardForm::wide;
    QSize m_cell{240, 140};
    double m_thumbSide = 72;
    double m_inset = 0;
};

// The cards' view: arrows move between cards, Enter or Space taps the
// current one, and each card tells assistive technology its name, price and
// quantity.
//
// Every card has the same size and place in a grid of `columns`, so a card's
// place is worked out from its row and a paint or a scroll touches only the
// cards in sight: a list view's own layout would visit every one of a whole
// catalogue's rows again after each change. Still a list view for assistive
// technology, which reads it as one.
class ProductCardsView : public QListView {
    Q_OBJECT
public:
    struct Grid {
        int columns = 1;
        QSize pitch;  // from one card's cell to the next, across and down
        QSize card;   // a card within its cell
        QPoint inset; // the first card's place from the start and the top
        friend bool operator==(const Grid&, const Grid&) = default;
    };

    explicit ProductCardsView(QWidget* parent = nullptr);
    std::function<void(int row)> onActivate;

    void setGrid(const Grid& grid);
    [[nodiscard]] const Grid& grid() const { return m_grid; }

    [[nodiscard]] QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    [[nodiscard]] QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    [[nodiscard]] int horizontalOffset() const override { return 0; }
    [[nodiscard]] int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    [[nodiscard]] QRegion visualRegionForSelection(const QItemSelection& selection) const override;

private:
    [[nodiscard]] int count() const;
    // The card of `row` in content coordinates (before scrolling), laid
    // from the reading start.
    [[nodiscard]] QRect cardRect(int row) const;
    [[nodiscard]] int contentHeight() const;
    // The first and last rows whose cells meet the band [top, bottom) of
    // the content.
    [[nodiscard]] std::pair<int, int> rowsIn(int top, int bottom) const;

    Grid m_grid;
};

} // namespace zarvo
