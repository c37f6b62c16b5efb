/*
 * Holds a draft that never alters the lines it was given: edited quantities are kept apart by line
 * id, new lines stand beside them, and edits, counts and totals are worked out afresh from these
 * on each call. The creator counts as the first holder; other pages call retained(), and each
 * holder calls release() once. A caller can take snapshot() and later hand it to restore() to go
 * back to that state.
 */
#pragma once

// The item editor's working copy of an order's lines: new quantities of
// saved lines, added catalogue lines and the stock seen so far. Every change
// emits `changed` (synchronously); while `saving` nothing changes.

#include "features/orders_management/domain/entities/order_items_edit.h"

#include <QObject>

namespace zarvo {

class OrderItemsDraft final : public QObject {
    Q_OBJECT
public:
    // Cap used when no stock is known, so an untracked item still has an upper bound.
    static constexpr qint64 kUnknownStockCap = 100000;

    // Holds neither the noted stock nor the saving flag, so restore() leaves both as they are.
    struct Snapshot {
        std::vector<NewOrderLine> newLines;
        LineQuantities quantities;
    };

    explicit OrderItemsDraft(std::vector<OrderItemEntity> lines, QObject* parent = nullptr);

    // Sharing among the editor's pages: the last release disposes the draft.
    OrderItemsDraft* retained();
    void release();
    [[nodiscard]] int retainCount() const { return m_retainCount; }
    [[nodiscard]] bool isDisposed() const { return m_retainCount <= 0; }

    [[nodiscard]] const std::vector<OrderItemEntity>& lines() const { return m_lines; }
    [[nodiscard]] const LineQuantities& quantities() const { return m_quantities; }
    // A reference into the draft: a later setItemQuantity can move or erase its elements, so don't
    // keep pointers to them across an edit.
    [[nodiscard]] const std::vector<NewOrderLine>& newLines() const { return m_newLines; }
    [[nodiscard]] bool saving() const { return m_saving; }

    [[nodiscard]] qint64 quantityOf(const OrderItemEntity& line) const;
    [[nodiscard]] qint64 savedQuantityOf(const CatalogItemEntity& item) const;
    [[nodiscard]] qint64 addedQuantityOf(const CatalogItemEntity& item) const;
    [[nodiscard]] qint64 itemQuantity(const CatalogItemEntity& item, const std::optional<QString>& note,
                                      const PickedIds& picked) const;
    [[nodiscard]] qint64 maxFor(const OrderItemEntity& line) const;
    [[nodiscard]] qint64 maxForItem(const CatalogItemEntity& item, const std::optional<QString>& note,
                                    const PickedIds& picked) const;
    [[nodiscard]] bool hasChanges() const { return !edits().empty(); }
    [[nodiscard]] std::vector<Json> edits() const { return orderItemEdits(m_newLines, m_lines, m_quantities); }
    [[nodiscard]] OrderEditCounts counts() const { return orderEditCounts(m_newLines, m_lines, m_quantities); }
    [[nodiscard]] bool removesEverything() const { return editRemovesEverything(m_newLines, m_lines, m_quantities); }
    [[nodiscard]] bool missingLineIds() const;
    [[nodiscard]] std::optional<Halalas> estimatedTotal(const std::optional<QString>& discount,
                                                        const std::optional<QString>& total) const;
    [[nodiscard]] Snapshot snapshot() const { return Snapshot{m_newLines, m_quantities}; }

    // Stock of tracked items, for the caps of saved lines. Emits nothing.
    void noteStock(const std::vector<CatalogItemEntity>& items);
    void setItemQuantity(const CatalogItemEntity& item, qint64 quantity, const std::optional<QString>& note,
                         const PickedIds& picked);
    void setLine(const OrderItemEntity& line, qint64 quantity);
    void setSaving(bool saving);
    void restore(const Snapshot& snapshot);
    void discard();

Q_SIGNALS:
    void changed();

private:
    void notify();

    std::vector<OrderItemEntity> m_lines;
    // Edited quantities by line id; a line with no entry keeps its ordered quantity, and 0 means
    // removed.
    LineQuantities m_quantities;
    std::vector<NewOrderLine> m_newLines;
    // Keyed by catalogue item id, not by line id, so lines of one item with different picks share
    // a figure.
    std::map<qint64, qint64> m_stock;
    bool m_saving = false;
    int m_retainCount = 1;
};

} // namespace zarvo
