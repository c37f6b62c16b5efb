/*
 * Converts a ticket filter into the ticks of the category-and-type tree and back again.
 * expandTypeSelection turns chosen categories into their type ids, and collapseTypeSelection
 * rebuilds the filter from the edited ticks. Both need the same category list, because it decides
 * which types make up a category.
 */
#include "features/tickets/domain/ticket_metadata.h"

namespace zarvo {

QString TicketCategoryResponse::labelFor(const QString& languageCode) const
{
    // Falls back to the raw value both when there is no label and when the label has no text for
    // the locale.
    if (label) {
        if (const std::optional<QString> text = label->forLocale(languageCode)) {
            return *text;
        }
    }
    return value;
}

TypeSelection expandTypeSelection(const TicketFilter& filter, const std::vector<TicketCategoryResponse>& categories)
{
    TypeSelection selection;
    // Types chosen alone are ticked even if the list does not hold them; a chosen category missing
    // from the list adds nothing.
    selection.typeIds.insert(filter.typeIds().begin(), filter.typeIds().end());
    const std::vector<QString>& chosen = filter.categories();
    for (const TicketCategoryResponse& category : categories) {
        if (std::find(chosen.begin(), chosen.end(), category.value) == chosen.end()) {
            continue;
        }
        if (category.types.empty()) {
            selection.typelessCategories.insert(category.value);
        } else {
            for (const TicketTypeResponse& type : category.types) {
                selection.typeIds.insert(type.id);
            }
        }
    }
    return selection;
}

TicketFilter collapseTypeSelection(const TicketFilter& filter, const std::vector<TicketCategoryResponse>& categories,
                                   const TypeSelection& selection)
{
    std::vector<QString> categoryValues;
    std::vector<qint64> typeIds;
    for (const TicketCategoryResponse& category : categories) {
        // Must come before the all_of below, which is true for an empty range and would mark every
        // typeless category as whole.
        if (category.types.empty()) {
            if (selection.typelessCategories.contains(category.value)) {
                categoryValues.push_back(category.value);
            }
            continue;
        }
        const bool whole = std::all_of(category.types.begin(), category.types.end(),
                                       [&](const TicketTypeResponse& type) { return selection.typeIds.contains(type.id); });
        // With types 1 and 2, ticks {1, 2} give the category alone, while {1} gives type id 1.
        if (whole) {
            categoryValues.push_back(category.value);
            continue;
        }
        for (const TicketTypeResponse& type : category.types) {
            if (selection.typeIds.contains(type.id)) {
                typeIds.push_back(type.id);
            }
        }
    }
    return filter.withTypeSelection(std::move(categoryValues), std::move(typeIds));
}

} // namespace zarvo
