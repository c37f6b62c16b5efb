/*
 * Gathers plain value types and free functions to which the caller passes the whole state of an
 * edit: picks, new lines, saved lines and changed quantities, with results handed back as new
 * values. Functions returning std::optional can report that there is no amount, which a caller
 * must keep apart from zero. orderItemEdits, editRemovesEverything and orderEditCounts take the
 * same three arguments, so they describe one edit only when given the same values.
 */
#pragma once

// The pure rules of editing an order's lines: modifier choices, option texts,
// money in halalas, matching a catalogue choice to a saved line, the update
// payload and its change counts.

#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"
#include "features/orders_management/domain/entities/catalog_entity.h"
#include "core/orders/order_entity.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zarvo {

using PickedIds = std::vector<qint64>;

// A catalogue item added to an order.
struct NewOrderLine {
    CatalogItemEntity item;
    qint64 quantity = 0;
    // The defaulted equality compares ids position by position, so {3, 5} and {5, 3} would count
    // as different picks; the sorting is what makes equal picks equal.
    PickedIds optionIds; // sorted ascending
    // "No note" has one form, std::nullopt. An empty string stored here would compare unequal to
    // it and split two otherwise equal lines.
    std::optional<QString> note; // trimmed, never blank

    [[nodiscard]] NewOrderLine withQuantity(qint64 newQuantity) const;
    // Takes no quantity, so it asks a narrower question than operator==, which also compares the
    // quantity and the whole item.
    [[nodiscard]] bool sameChoice(qint64 itemId, const PickedIds& picked, const std::optional<QString>& otherNote) const;
    bool operator==(const NewOrderLine&) const = default;
};

enum class OptionKind { choice, add, remove };
// The return type has no value for an unknown kind, so a caller cannot tell from the result that a
// text was not recognised.
[[nodiscard]] OptionKind optionKindOf(const QString& kind);

struct OptionPart {
    OptionKind kind = OptionKind::choice;
    BilingualText name;
    bool operator==(const OptionPart&) const = default;
};

struct OptionNames {
    QString add;
    QString choice;
    QString remove;
    bool operator==(const OptionNames&) const = default;
};

struct CatalogUnit {
    Halalas gross;
    bool inclusive = false;
    Halalas net;
    double rate = 0;
    // Compares rate as an exact double, so two rates worked out in different ways can differ in
    // the last bits and make the units unequal.
    bool operator==(const CatalogUnit&) const = default;
};

struct OrderEditCounts {
    int added = 0;
    int changed = 0;
    int removed = 0;
    bool operator==(const OrderEditCounts&) const = default;
};

using LineQuantities = std::map<qint64, qint64>; // line id → new quantity

// Modifier groups.
[[nodiscard]] int pickedIn(const ModifierGroup& group, const PickedIds& picked);
[[nodiscard]] bool groupFinished(const ModifierGroup& group, const PickedIds& picked);
[[nodiscard]] const ModifierGroup* firstUnmetGroup(const std::vector<ModifierGroup>& groups, const PickedIds& picked);
[[nodiscard]] const ModifierGroup* nextOpenGroup(const std::vector<ModifierGroup>& groups, const PickedIds& picked,
                                                 std::optional<qint64> after = std::nullopt);
[[nodiscard]] std::vector<ModifierGroup> groupsInStepOrder(const std::vector<ModifierGroup>& groups);
[[nodiscard]] bool optionPickable(const ModifierGroup& group, const PickedIds& picked, const ModifierOption& option);
// Leaves the picks it is given untouched; the caller has to store the returned list for the toggle
// to take effect.
[[nodiscard]] PickedIds toggleOption(const ModifierGroup& group, const PickedIds& picked, const ModifierOption& option);
[[nodiscard]] bool itemAddable(const CatalogItemEntity& item);

// Option texts.
[[nodiscard]] std::vector<OptionPart> lineOptionParts(const OrderItemEntity& line);
[[nodiscard]] std::vector<OptionPart> chosenOptionParts(const std::vector<ModifierGroup>& groups,
                                                        const PickedIds& picked);
[[nodiscard]] OptionNames optionNamesByKind(const std::vector<OptionPart>& parts,
                                            const std::function<QString(const BilingualText&)>& name,
                                            const QString& separator);

// Money.
[[nodiscard]] std::optional<Halalas> amountMinor(const std::optional<QString>& text);
[[nodiscard]] QString optionPriceInclVat(const QString& price, std::optional<double> rate);
[[nodiscard]] std::optional<CatalogUnit> catalogUnit(const CatalogItemEntity& item, const PickedIds& picked);
[[nodiscard]] std::optional<Halalas> catalogUnitGrossMinor(const CatalogItemEntity& item, const PickedIds& picked);
[[nodiscard]] Halalas unitsTotal(const CatalogUnit& unit, qint64 quantity);
[[nodiscard]] std::optional<Halalas> newLineTotalMinor(const NewOrderLine& line);
[[nodiscard]] std::optional<Halalas> savedLineChangeMinor(const OrderItemEntity& line, qint64 change);
[[nodiscard]] std::optional<Halalas> savedLineTotalMinor(const OrderItemEntity& line, qint64 quantity);
// Quantities of saved lines come from a callback here, not from the LineQuantities map that the
// payload functions take, so both must be fed from the same state for total and payload to agree.
[[nodiscard]] std::optional<Halalas>
editedTotalMinor(const std::vector<NewOrderLine>& newLines, const std::vector<OrderItemEntity>& savedLines,
                 const std::optional<QString>& discount, const std::function<qint64(const OrderItemEntity&)>& quantityOf,
                 const std::optional<QString>& total);

// Matching and payload.
[[nodiscard]] std::optional<QString> lineNote(const std::optional<QString>& note);
[[nodiscard]] bool sameIdSet(const PickedIds& a, const PickedIds& b);
// The result is a bare pointer: test it for null, and keep `lines` alive and unchanged while it is
// in use.
[[nodiscard]] const OrderItemEntity* orderLineForItem(const std::vector<OrderItemEntity>& lines, qint64 itemId,
                                                      const std::optional<QString>& note, const PickedIds& picked);
[[nodiscard]] std::vector<Json> orderItemEdits(const std::vector<NewOrderLine>& newLines,
                                               const std::vector<OrderItemEntity>& savedLines,
                                               const LineQuantities& quantities);
[[nodiscard]] bool editRemovesEverything(const std::vector<NewOrderLine>& newLines,
                                         const std::vector<OrderItemEntity>& savedLines,
                                         const LineQuantities& quantities);
[[nodiscard]] OrderEditCounts orderEditCounts(const std::vector<NewOrderLine>& newLines,
                                              const std::vector<OrderItemEntity>& savedLines,
                                              const LineQuantities& quantities);

} // namespace zarvo
