/*
 * Holds the rules of the order-items editor: picking options, pricing lines, and turning the edits
 * into a request. Picks are plain lists of option ids across all groups, and the group functions
 * look only at the ids that belong to their own group. Prices start in catalogUnit for new lines
 * and savedLineChangeMinor for saved ones, and editedTotalMinor adds both to the saved total. A
 * price that cannot be worked out exactly is given as no value, not as an estimate.
 * orderItemEdits, editRemovesEverything and orderEditCounts read the same quantities map, in which
 * an untouched line has no entry.
 */
#include "features/orders_management/domain/entities/order_items_edit.h"
#include "core/helpers/json_reader.h"

#include "core/helpers/money/money.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace zarvo {

namespace {

bool contains(const PickedIds& picked, qint64 id)
{
    return std::find(picked.begin(), picked.end(), id) != picked.end();
}

// a / b rounded half away from zero (b > 0).
int64_t divideRounded(__int128 a, int64_t b)
{
    const __int128 magnitude = (a < 0 ? -a : a);
    // Adding half the divisor before dividing rounds to nearest; doubling both sides keeps that
    // half whole for an odd b. For a = 25 and b = 10 this is (50 + 10) / 20 = 3. Working on the
    // magnitude makes -25 give -3.
    const __int128 quotient = (magnitude * 2 + b) / (2 * __int128(b));
    const __int128 result = a < 0 ? -quotient : quotient;
    // The 128-bit result may not fit the return type. The exception is caught in catalogUnit,
    // which then reports no price.
    if (result > INT64_MAX || result < INT64_MIN) {
        throw std::overflow_error("amount out of range");
    }
    return int64_t(result);
}

} // namespace

NewOrderLine NewOrderLine::withQuantity(qint64 newQuantity) const
{
    NewOrderLine copy = *this;
    copy.quantity = newQuantity;
    return copy;
}

// Only the passed note is normalised. The line's own note must already be in the form lineNote
// gives, or an equal choice would not be recognised.
bool NewOrderLine::sameChoice(qint64 itemId, const PickedIds& picked, const std::optional<QString>& otherNote) const
{
    return item.id == itemId && sameIdSet(optionIds, picked) && note == lineNote(otherNote);
}

// Unknown kinds count as choice, which is also the default kind of a ModifierGroup.
OptionKind optionKindOf(const QString& kind)
{
    if (kind == QLatin1String("add")) {
        return OptionKind::add;
    }
    if (kind == QLatin1String("remove")) {
        return OptionKind::remove;
    }
    return OptionKind::choice;
}

// Counts the group's options that are picked, not the picks. Ids of other groups are ignored and
// an id picked twice counts once.
int pickedIn(const ModifierGroup& group, const PickedIds& picked)
{
    return int(std::count_if(group.options.begin(), group.options.end(),
                             [&](const ModifierOption& option) { return contains(picked, option.id); }));
}

// Stricter than meeting the minimum: a group with a minimum of 0 is finished only once something
// is picked, whereas firstUnmetGroup never reports such a group.
bool groupFinished(const ModifierGroup& group, const PickedIds& picked)
{
    const int count = pickedIn(group, picked);
    return count >= 1 && count >= group.minSelections;
}

const ModifierGroup* firstUnmetGroup(const std::vector<ModifierGroup>& groups, const PickedIds& picked)
{
    for (const ModifierGroup& group : groups) {
        if (pickedIn(group, picked) < group.minSelections) {
            return &group;
        }
    }
    return nullptr;
}

// Looks first for an unfinished group behind the given one, optional groups included. The pointer
// leads into groups and lasts only as long as that vector stays unchanged. An id that is not found
// starts the search at the first group.
const ModifierGroup* nextOpenGroup(const std::vector<ModifierGroup>& groups, const PickedIds& picked,
                                   std::optional<qint64> after)
{
    size_t start = 0;
    if (after) {
        for (size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].id == *after) {
                start = i + 1;
                break;
            }
        }
    }
    for (size_t i = start; i < groups.size(); ++i) {
        const int count = pickedIn(groups[i], picked);
        if (count == 0 || count < groups[i].minSelections) {
            return &groups[i];
        }
    }
    // Past the end, only groups before the start can still be open, and of those just the ones
    // below their minimum are worth going back to. With a required empty group A and an optional
    // group B, asking after B returns A. Without a starting group the loop has already seen them
    // all.
    return after ? firstUnmetGroup(groups, picked) : nullptr;
}

// Required groups come first, then optional ones. Two passes keep the given order within each
// part.
std::vector<ModifierGroup> groupsInStepOrder(const std::vector<ModifierGroup>& groups)
{
    std::vector<ModifierGroup> ordered;
    for (const auto& group : groups) {
        if (group.minSelections > 0) {
            ordered.push_back(group);
        }
    }
    for (const auto& group : groups) {
        if (group.minSelections <= 0) {
            ordered.push_back(group);
        }
    }
    return ordered;
}

// A picked option stays pickable so that it can be switched off, and in a single group a new pick
// replaces the old one, so the limit cannot block it.
bool optionPickable(const ModifierGroup& group, const PickedIds& picked, const ModifierOption& option)
{
    if (contains(picked, option.id) || group.single) {
        return true;
    }
    // A maximum of 0 means no limit, hence the test before the comparison.
    return !(group.maxSelections > 0 && pickedIn(group, picked) >= group.maxSelections);
}

PickedIds toggleOption(const ModifierGroup& group, const PickedIds& picked, const ModifierOption& option)
{
    if (contains(picked, option.id)) {
        // In a single group with a minimum of at least 1, tapping the current pick changes
        // nothing; it can only be swapped for another option. Elsewhere a pick may be removed even
        // if the group then falls below its minimum, which firstUnmetGroup will report.
        if (!group.single || group.minSelections < 1) {
            PickedIds without;
            std::copy_if(picked.begin(), picked.end(), std::back_inserter(without),
                         [&](qint64 id) { return id != option.id; });
            return without;
        }
        return picked;
    }
    if (!optionPickable(group, picked, option)) {
        return picked;
    }
    PickedIds next;
    // Picks of other groups are kept, and a single group loses its earlier pick. With options 5
    // and 6 in such a group and picks 5 and 9, choosing 6 gives 9 and 6.
    for (qint64 id : picked) {
        const bool sameGroup = std::any_of(group.options.begin(), group.options.end(),
                                           [&](const ModifierOption& other) { return other.id == id; });
        if (!(group.single && sameGroup)) {
            next.push_back(id);
        }
    }
    next.push_back(option.id);
    return next;
}

bool itemAddable(const CatalogItemEntity& item)
{
    // No quantity means the stock is not tracked, so only a known stock below 1 blocks the item.
    if (item.quantity && *item.quantity < 1) {
        return false;
    }
    if (!item.modifierGroups.empty()) {
        return true;
    }
    // Without groups there is nothing to choose from, so an item that demands a selection could
    // never be completed.
    return !item.requiresModifierSelection;
}

std::vector<OptionPart> lineOptionParts(const OrderItemEntity& line)
{
    std::vector<OptionPart> parts;
    for (const OrderLineModifier& modifier : line.modifiers) {
        const OptionKind kind = optionKindOf(modifier.kind);
        for (const OrderLineOption& option : modifier.options) {
            parts.push_back(OptionPart{kind, option.name});
        }
    }
    return parts;
}

// The parts follow the order of the groups and their options, not the order of picking, so the
// same picks read the same each time.
std::vector<OptionPart> chosenOptionParts(const std::vector<ModifierGroup>& groups, const PickedIds& picked)
{
    std::vector<OptionPart> parts;
    for (const ModifierGroup& group : groups) {
        const OptionKind kind = optionKindOf(group.kind);
        for (const ModifierOption& option : group.options) {
            if (contains(picked, option.id)) {
                parts.push_back(OptionPart{kind, option.name});
            }
        }
    }
    return parts;
}

OptionNames optionNamesByKind(const std::vector<OptionPart>& parts,
                              const std::function<QString(const BilingualText&)>& name, const QString& separator)
{
    // Runs once per kind over all parts, keeping their order within a kind. Names that are blank
    // after trimming are skipped, so no stray separators appear.
    const auto join = [&](OptionKind kind) {
        QStringList names;
        for (const OptionPart& part : parts) {
            if (part.kind != kind) {
                continue;
            }
            const QString text = name(part.name).trimmed();
            if (!text.isEmpty()) {
                names << text;
            }
        }
        return names.join(separator);
    };
    return OptionNames{join(OptionKind::add), join(OptionKind::choice), join(OptionKind::remove)};
}

std::optional<Halalas> amountMinor(const std::optional<QString>& text)
{
    return text ? json_reader::amountOfText(*text) : std::nullopt;
}

// Without a rate or a readable amount, the price text is returned as it came, which means still
// without VAT.
QString optionPriceInclVat(const QString& price, std::optional<double> rate)
{
    const std::optional<Halalas> minor = amountMinor(price);
    if (!minor || !rate) {
        return price;
    }
    return (*minor + vatHalalas(*minor, *rate)).text();
}

// Gives the price of one unit with its picked options. The tax rate and the pricing mode must both
// be known, as guessing either could show a wrong amount.
std::optional<CatalogUnit> catalogUnit(const CatalogItemEntity& item, const PickedIds& picked)
{
    if (!item.taxPercent || !item.hasInclusivePrice) {
        return std::nullopt;
    }
    const double rate = *item.taxPercent;
    Halalas adjustment;
    for (const ModifierGroup& group : item.modifierGroups) {
        for (const ModifierOption& option : group.options) {
            if (option.isFree || !contains(picked, option.id)) {
                continue;
            }
            // An option without an adjustment costs nothing extra, but an adjustment that cannot
            // be read leaves the whole unit without a price.
            const std::optional<Halalas> extra = amountMinor(option.priceAdjustment.value_or(QStringLiteral("0")));
            if (!extra) {
                return std::nullopt;
            }
            adjustment += *extra;
        }
    }
    try {
        if (*item.hasInclusivePrice) {
            const std::optional<Halalas> gross = amountMinor(item.priceInclTax);
            if (!gross) {
                return std::nullopt;
            }
            // The catalogue gross already includes VAT, so VAT is added to the adjustment only.
            // Both terms are scaled by 10000 so that rounding happens once: gross 1150, adjustment
            // 203 and 15 percent give 11500000 + 11500 * 203 = 13834500, which rounds to 1383. The
            // 128-bit type keeps the products from overflowing.
            const __int128 scaled = __int128(gross->count()) * 10000 +
                                    __int128(basisPointsOf(rate) + 10000) * adjustment.count();
            const Halalas grossUnit(divideRounded(scaled, 10000));
            // A missing net price counts as zero here, because unitsTotal charges inclusive units
            // by their gross alone.
            const Halalas netUnit = amountMinor(item.price).value_or(Halalas()) + adjustment;
            return CatalogUnit{grossUnit, true, netUnit, rate};
        }
        const std::optional<Halalas> price = amountMinor(item.price);
        if (!price) {
            return std::nullopt;
        }
        const Halalas netUnit = *price + adjustment;
        return CatalogUnit{netUnit + vatHalalas(netUnit, rate), false, netUnit, rate};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Halalas> catalogUnitGrossMinor(const CatalogItemEntity& item, const PickedIds& picked)
{
    const auto unit = catalogUnit(item, picked);
    return unit ? std::optional<Halalas>(unit->gross) : std::nullopt;
}

// Inclusive units multiply the rounded gross, while others take VAT once on the whole net amount.
// The results can differ: net 103 at 15 percent has a unit gross of 118, so three make 354 by
// gross, but 309 + 46 = 355 by net.
Halalas unitsTotal(const CatalogUnit& unit, qint64 quantity)
{
    if (unit.inclusive) {
        return unit.gross * quantity;
    }
    const Halalas net = unit.net * quantity;
    return net + vatHalalas(net, unit.rate);
}

std::optional<Halalas> newLineTotalMinor(const NewOrderLine& line)
{
    const auto unit = catalogUnit(line.item, line.optionIds);
    if (!unit) {
        return std::nullopt;
    }
    try {
        return unitsTotal(*unit, line.quantity);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A saved line does not say which of the two rules priced it, so the rule is inferred from its row
// total. When both rules give the same amount for this change, the question does not matter.
std::optional<Halalas> savedLineChangeMinor(const OrderItemEntity& line, qint64 change)
{
    const auto gross = amountMinor(line.priceInclTax);
    const auto net = amountMinor(line.price);
    if (!gross || !net || !line.taxPercent) {
        return std::nullopt;
    }
    try {
        const auto byGross = [&](qint64 units) { return *gross * units; };
        const auto byNet = [&](qint64 units) {
            const Halalas amount = *net * units;
            return amount + vatHalalas(amount, *line.taxPercent);
        };
        if (byGross(change) == byNet(change)) {
            return byGross(change);
        }
        const auto rowTotal = amountMinor(line.rowTotalInclTax);
        // If both rules also agree on the saved quantity, the row total cannot tell them apart and
        // the change stays unknown. With gross 118, net 103, 15 percent and 3 units saved, a row
        // total of 355 points to the net rule, so 3 more units add 355, not 354.
        if (!rowTotal || byGross(line.quantity) == byNet(line.quantity)) {
            return std::nullopt;
        }
        if (*rowTotal == byGross(line.quantity)) {
            return byGross(change);
        }
        if (*rowTotal == byNet(line.quantity)) {
            return byNet(change);
        }
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Halalas> savedLineTotalMinor(const OrderItemEntity& line, qint64 quantity)
{
    const auto rowTotal = amountMinor(line.rowTotalInclTax);
    if (!rowTotal) {
        return std::nullopt;
    }
    // An unchanged line keeps its saved total, even when its unit prices are missing and no change
    // could be worked out.
    if (quantity == line.quantity) {
        return rowTotal;
    }
    const auto change = savedLineChangeMinor(line, quantity - line.quantity);
    if (!change) {
        return std::nullopt;
    }
    return *rowTotal + *change;
}

// Starts from the saved order total and adds only differences, so whatever else that total
// contains is carried along. From 5000, a saved line reduced by 1150 and a new line of 2300 give
// 6150. One unknown difference makes the whole total unknown.
std::optional<Halalas> editedTotalMinor(const std::vector<NewOrderLine>& newLines,
                                        const std::vector<OrderItemEntity>& savedLines,
                                        const std::optional<QString>& discount,
                                        const std::function<qint64(const OrderItemEntity&)>& quantityOf,
                                        const std::optional<QString>& total)
{
    auto sum = amountMinor(total);
    if (!sum) {
        return std::nullopt;
    }
    // How a discount would follow the edit is not known here, so a nonzero one gives no total. A
    // discount that is absent or unreadable counts as zero.
    if (!amountMinor(discount).value_or(Halalas()).isZero()) {
        return std::nullopt;
    }
    try {
        for (const OrderItemEntity& line : savedLines) {
            // Checked before the quantity, so a discounted line rules out the total even when it
            // was not edited.
            if (!amountMinor(line.discountAmount).value_or(Halalas()).isZero()) {
                return std::nullopt;
            }
            const qint64 current = quantityOf(line);
            if (current != line.quantity) {
                const auto change = savedLineChangeMinor(line, current - line.quantity);
                if (!change) {
                    return std::nullopt;
                }
                *sum += *change;
            }
        }
        for (const NewOrderLine& line : newLines) {
            const auto lineTotal = newLineTotalMinor(line);
            if (!lineTotal) {
                return std::nullopt;
            }
            *sum += *lineTotal;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return sum;
}

// A blank note and no note become the same value, so they do not split otherwise equal lines.
std::optional<QString> lineNote(const std::optional<QString>& note)
{
    if (!note) {
        return std::nullopt;
    }
    const QString trimmed = note->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Compares as sets, so neither the order of picking nor a repeated id makes a difference.
bool sameIdSet(const PickedIds& a, const PickedIds& b)
{
    return std::set<qint64>(a.begin(), a.end()) == std::set<qint64>(b.begin(), b.end());
}

const OrderItemEntity* orderLineForItem(const std::vector<OrderItemEntity>& lines, qint64 itemId,
                                        const std::optional<QString>& note, const PickedIds& picked)
{
    const auto wanted = lineNote(note);
    for (const OrderItemEntity& line : lines) {
        // A line without a lineId is passed over, because newQuantityOf could not find a quantity
        // for it. The first match wins, and the pointer is valid only while lines is unchanged.
        if (line.lineId && line.id == itemId && line.note == wanted && sameIdSet(line.selectedOptionIds(), picked)) {
            return &line;
        }
    }
    return nullptr;
}

namespace {

// No value means the line keeps its quantity, either because it has no lineId or because it was
// not edited. A value of 0 is a real entry and means removal.
std::optional<qint64> newQuantityOf(const OrderItemEntity& line, const LineQuantities& quantities)
{
    if (!line.lineId) {
        return std::nullopt;
    }
    const auto found = quantities.find(*line.lineId);
    return found == quantities.end() ? std::nullopt : std::optional<qint64>(found->second);
}

} // namespace

// Saved lines are sent under "id" with their new total quantity, not the difference, and new lines
// under "item_id". A saved line set to 0 is still sent, since that is how its removal is
// expressed.
std::vector<Json> orderItemEdits(const std::vector<NewOrderLine>& newLines,
                                 const std::vector<OrderItemEntity>& savedLines, const LineQuantities& quantities)
{
    std::vector<Json> edits;
    for (const OrderItemEntity& line : savedLines) {
        const auto next = newQuantityOf(line, quantities);
        if (next && *next != line.quantity) {
            edits.push_back(Json{{"id", *line.lineId}, {"quantity", *next}});
        }
    }
    for (const NewOrderLine& line : newLines) {
        if (line.quantity <= 0) {
            continue;
        }
        Json edit{{"item_id", line.item.id}, {"quantity", line.quantity}};
        // Sorting a copy makes the request independent of the order of picking and leaves the line
        // itself untouched. Without options the key is left out.
        if (!line.optionIds.empty()) {
            PickedIds sorted = line.optionIds;
            std::sort(sorted.begin(), sorted.end());
            edit["option_ids"] = sorted;
        }
        if (line.note) {
            edit["note"] = line.note->toStdString();
        }
        edits.push_back(std::move(edit));
    }
    return edits;
}

bool editRemovesEverything(const std::vector<NewOrderLine>& newLines, const std::vector<OrderItemEntity>& savedLines,
                           const LineQuantities& quantities)
{
    for (const NewOrderLine& line : newLines) {
        if (line.quantity >= 1) {
            return false;
        }
    }
    for (const OrderItemEntity& line : savedLines) {
        // An unedited line counts with its saved quantity, so a single untouched line is enough to
        // keep the order. With no lines at all the answer is true.
        if (newQuantityOf(line, quantities).value_or(line.quantity) >= 1) {
            return false;
        }
    }
    return true;
}

// Uses the same conditions as orderItemEdits, so the three counts add up to the number of edits
// sent. They count lines, not units: a new line of 5 adds 1. A change to one of the two functions
// must be made in the other as well.
OrderEditCounts orderEditCounts(const std::vector<NewOrderLine>& newLines,
                                const std::vector<OrderItemEntity>& savedLines, const LineQuantities& quantities)
{
    OrderEditCounts counts;
    for (const OrderItemEntity& line : savedLines) {
        const auto next = newQuantityOf(line, quantities);
        if (!next || *next == line.quantity) {
            continue;
        }
        if (*next == 0) {
            ++counts.removed;
        } else {
            ++counts.changed;
        }
    }
    for (const NewOrderLine& line : newLines) {
        if (line.quantity > 0) {
            ++counts.added;
        }
    }
    return counts;
}

} // namespace zarvo
