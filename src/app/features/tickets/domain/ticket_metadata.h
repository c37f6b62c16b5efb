#pragma once

// The server-defined metadata of tickets (categories with their types,
// statuses, severities) and the translation between a filter and the
// category-and-type tree the filter screen edits.

#include "features/tickets/domain/ticket_entities.h"
#include "features/tickets/domain/ticket_filter.h"

#include <set>
#include <vector>

namespace zarvo {

struct TicketTypeResponse {
    QString name;
    qint64 id = 0;
    std::optional<QString> description;
    bool operator==(const TicketTypeResponse&) const = default;
};

struct TicketCategoryResponse {
    QString value;
    std::vector<TicketTypeResponse> types;
    std::optional<LocalizedLabel> label;

    [[nodiscard]] QString labelFor(const QString& languageCode) const;
    bool operator==(const TicketCategoryResponse&) const = default;
};

struct TicketFieldsResponse {
    std::vector<TicketCategoryResponse> categories;
    std::vector<TicketOptionResponse> statuses;
    std::vector<TicketOptionResponse> severities;
    bool operator==(const TicketFieldsResponse&) const = default;
};

// The tree's ticks: types ticked one by one, and ticked categories that
// have no types. A category with types is ticked when all of them are.
struct TypeSelection {
    std::set<qint64> typeIds;
    std::set<QString> typelessCategories;
};

[[nodiscard]] TypeSelection expandTypeSelection(const TicketFilter& filter,
                                                const std::vector<TicketCategoryResponse>& categories);
// A category whose types are all ticked is sent whole; a partly ticked one
// as its ticked types. What the list does not hold is dropped.
[[nodiscard]] TicketFilter collapseTypeSelection(const TicketFilter& filter,
                                                 const std::vector<TicketCategoryResponse>& categories,
                                                 const TypeSelection& selection);

} // namespace zarvo
