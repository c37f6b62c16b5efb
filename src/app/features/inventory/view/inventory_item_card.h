#pragma once

// The compact stock list: one card per item (its picture, name, description,
// stock level, SKU and barcode, and the price with VAT), in a list that asks
// for the next page near its end and ends in a progress row while the
// back-end holds more. The rows are painted from one card per item shown,
// so a page appended to a long list inserts rows rather than widgets.

#include "features/inventory/domain/inventory_entities.h"

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

namespace zarvo {

class AppPagedListView;
class KitLabel;

class InventoryItemCard : public QWidget {
    Q_OBJECT
public:
    // The card's own height, whatever the item.
    static constexpr int kHeight = 92;

    explicit InventoryItemCard(const InventoryItemEntity& item, QWidget* parent = nullptr);
    [[nodiscard]] const InventoryItemEntity& item() const { return m_item; }
    [[nodiscard]] QString nameText() const;
    [[nodiscard]] QString stockText() const;
    [[nodiscard]] QStringList identifierTexts() const;
    // 1 when the item is active, 0.6 when it is not.
    [[nodiscard]] double opacity() const { return m_item.isActive ? 1.0 : 0.6; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InventoryItemEntity m_item;
    KitLabel* m_name = nullptr;
    KitLabel* m_stock = nullptr;
    QList<KitLabel*> m_identifiers;
};

// The compact list of the loaded stock (the class keeps its historic name).
class InvetoryView : public QWidget {
    Q_OBJECT
public:
    explicit InvetoryView(std::function<void()> onLoadMore, QWidget* parent = nullptr);

    // The items in order; `hasMore` ends the list in a progress row.
    void setItems(const std::vector<InventoryItemEntity>& items, bool hasMore, bool isLoadingMore);
    [[nodiscard]] AppPagedListView* listView() const { return m_view; }
    [[nodiscard]] int rows() const;
    [[nodiscard]] bool endsInProgress() const;
    // The card a row is painted from (built when first needed).
    [[nodiscard]] InventoryItemCard* cardFor(int row) const;

private:
    AppPagedListView* m_view = nullptr;
    mutable std::map<qint64, InventoryItemCard*> m_cards;
    std::map<qint64, QPixmap> m_shots;
    QString m_cardsLanguage;
};

} // namespace zarvo
