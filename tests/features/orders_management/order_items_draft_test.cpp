// The item editor's draft: quantities that return to their saved value leave
// no change, removed lines come back whole, choices merge by item, options
// and note, caps follow stock, and every change is announced (none while saving).

#include "features/orders_management/application/order_items_draft.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// A saved line has two ids: lineId names the line within the order and id the catalogue item.
// Tests use different values for them so that a mix-up shows.
OrderItemEntity saved(qint64 lineId, qint64 itemId, qint64 quantity)
{
    OrderItemEntity line;
    line.id = itemId;
    line.lineId = lineId;
    line.quantity = quantity;
    return line;
}

// Without a stock figure the item's quantity stays unset, which means unknown stock and not zero.
CatalogItemEntity item(qint64 id, std::optional<qint64> stock = std::nullopt)
{
    CatalogItemEntity entity;
    entity.id = id;
    entity.quantity = stock;
    return entity;
}

TEST(OrdersDraft, SavedLines)
{
    OrderItemsDraft draft({saved(1, 10, 3), saved(2, 11, 2)});
    QSignalSpy changed(&draft, &OrderItemsDraft::changed);
    draft.setLine(draft.lines()[0], 5);
    // Going back to the saved 3 removes the change made by 5, yet both calls are announced.
    draft.setLine(draft.lines()[0], 3);
    EXPECT_FALSE(draft.hasChanges());
    EXPECT_EQ(changed.count(), 2);

    draft.setLine(draft.lines()[1], 0);
    // The edit carries the line id 2, not the item id 11, and the untouched first line is left
    // out. Quantity 0 stands for removal.
    EXPECT_EQ(Json(draft.edits()).dump(), R"([{"id":2,"quantity":0}])");
    EXPECT_EQ(draft.counts().removed, 1);
    // Item 11 without note or options matches the removed line, so adding it restores that line
    // instead of making a new one.
    draft.setItemQuantity(item(11), 1, std::nullopt, {});
    EXPECT_EQ(draft.quantityOf(draft.lines()[1]), 2); // back whole, not 1
}

TEST(OrdersDraft, NewLinesMergeByChoice)
{
    OrderItemsDraft draft({});
    QSignalSpy changed(&draft, &OrderItemsDraft::changed);
    draft.setItemQuantity(item(20), 1, QStringLiteral("no ice"), {3, 1});
    // The same choice as before: the note is compared trimmed and the options in any order. The
    // quantity is set, not added, so the line holds 4 and not 5.
    draft.setItemQuantity(item(20), 4, QStringLiteral(" no ice "), {1, 3});
    ASSERT_EQ(draft.newLines().size(), 1u);
    EXPECT_EQ(draft.newLines()[0].quantity, 4);
    EXPECT_EQ(draft.newLines()[0].optionIds, (PickedIds{1, 3}));
    draft.setItemQuantity(item(20), 1, QStringLiteral("hot"), {1, 3});
    EXPECT_EQ(draft.newLines().size(), 2u);
    // Zero removes only the line with this note; the "no ice" line stays.
    draft.setItemQuantity(item(20), 0, QStringLiteral("hot"), {1, 3});
    EXPECT_EQ(draft.newLines().size(), 1u);
    const int before = changed.count();
    draft.setItemQuantity(item(21), 0, std::nullopt, {});
    EXPECT_EQ(changed.count(), before + 1); // nothing changed, still announced
}

TEST(OrdersDraft, Caps)
{
    OrderItemsDraft draft({saved(1, 10, 6)});
    EXPECT_EQ(draft.maxFor(draft.lines()[0]), OrderItemsDraft::kUnknownStockCap);
    draft.noteStock({item(10, 2)});
    // Stock is 2 but the order already holds 6, so the cap does not drop below the saved quantity.
    EXPECT_EQ(draft.maxFor(draft.lines()[0]), 6);

    draft.setItemQuantity(item(30, 4), 3, std::nullopt, {7});
    // The lines of one item share its stock across different choices: 4 in stock less 3 taken with
    // option 7 leaves 1. With 4 taken, nothing is left.
    EXPECT_EQ(draft.maxForItem(item(30, 4), std::nullopt, {}), 1);
    draft.setItemQuantity(item(30, 4), 4, std::nullopt, {7});
    EXPECT_EQ(draft.maxForItem(item(30, 4), std::nullopt, {}), 0);
    EXPECT_EQ(draft.maxForItem(item(31), std::nullopt, {}), OrderItemsDraft::kUnknownStockCap);
}

TEST(OrdersDraft, SavingFreezesAndReleaseDisposesOnTheLastHolder)
{
    OrderItemsDraft draft({saved(1, 10, 2)});
    QSignalSpy changed(&draft, &OrderItemsDraft::changed);
    draft.setSaving(true);
    // Setting the same state twice is announced once.
    draft.setSaving(true);
    EXPECT_EQ(changed.count(), 1);
    draft.setLine(draft.lines()[0], 5);
    draft.setItemQuantity(item(20), 1, std::nullopt, {});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(draft.hasChanges());
    // Discarding also ends the saving state, so the edit below takes effect again.
    draft.discard();
    EXPECT_FALSE(draft.saving());

    draft.setLine(draft.lines()[0], 0);
    EXPECT_FALSE(draft.estimatedTotal(std::nullopt, QStringLiteral("20.00"))); // removes everything

    draft.retained();
    // The draft starts with one holder and retained() made it two, so the first release leaves one
    // and only the second disposes.
    draft.release();
    EXPECT_FALSE(draft.isDisposed());
    draft.release();
    EXPECT_TRUE(draft.isDisposed());
    const int before = changed.count();
    // The object still exists and the spy still listens, but a disposed draft announces nothing.
    draft.setLine(draft.lines()[0], 1);
    EXPECT_EQ(changed.count(), before);
}

} // namespace
} // namespace zarvo
