#pragma once

// The filter of the ticket list, the query it sends and the local match the
// realtime and create flows use; and what a realtime ticket frame says about
// the receiving user.

#include "core/helpers/json.h"
#include "core/helpers/ticket_frame_scope.h"
#include "features/tickets/domain/ticket_entities.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

// A set that keeps the order its members came in; equal as sets.
template <class T>
struct OrderedSet {
    std::vector<T> items;

    [[nodiscard]] bool contains(const T& value) const
    {
        return std::find(items.begin(), items.end(), value) != items.end();
    }
    void insert(const T& value)
    {
        if (!contains(value)) {
            items.push_back(value);
        }
    }
    [[nodiscard]] bool empty() const { return items.empty(); }
    [[nodiscard]] std::size_t size() const { return items.size(); }
    bool operator==(const OrderedSet& other) const
    {
        if (items.size() != other.items.size()) {
            return false;
        }
        return std::all_of(items.begin(), items.end(), [&](const T& v) { return other.contains(v); });
    }
};

class TicketFilter {
public:
    struct Sets {
        std::vector<QString> statuses;
        std::vector<QString> severities;
        std::vector<QString> categories;
        std::vector<qint64> typeIds;
    };
    TicketFilter() = default;
    explicit TicketFilter(const Sets& sets);

    static const TicketFilter& none();

    [[nodiscard]] const std::vector<QString>& statuses() const { return m_statuses.items; }
    [[nodiscard]] const std::vector<QString>& severities() const { return m_severities.items; }
    [[nodiscard]] const std::vector<QString>& categories() const { return m_categories.items; }
    [[nodiscard]] const std::vector<qint64>& typeIds() const { return m_typeIds.items; }

    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] bool isNotEmpty() const { return !isEmpty(); }
    [[nodiscard]] int counter() const;
    [[nodiscard]] std::optional<QString> soleStatus() const;
    // The filter's query parameters in order ("filters[status][]" → [..], …),
    // each set in its order; an empty object for an empty filter. The REST
    // client percent-encodes every name and value.
    [[nodiscard]] Json queryParams() const;
    // The same as query text, "filters%5Bstatus%5D%5B%5D=open&…"; none when empty.
    [[nodiscard]] std::optional<QString> query() const;
    // Whether a ticket belongs in a list under this filter: a category chosen
    // whole and a type chosen alone are alternatives.
    [[nodiscard]] bool matches(const Ticket& ticket) const;

    [[nodiscard]] TicketFilter withOnlyStatus(const std::optional<QString>& status) const;
    [[nodiscard]] TicketFilter toggleStatus(const QString& value) const;
    [[nodiscard]] TicketFilter toggleSeverity(const QString& value) const;
    [[nodiscard]] TicketFilter withTypeSelection(std::vector<QString> categories, std::vector<qint64> typeIds) const;

    bool operator==(const TicketFilter&) const = default;
    [[nodiscard]] QString toString() const;

private:
    OrderedSet<QString> m_statuses;
    OrderedSet<QString> m_severities;
    OrderedSet<QString> m_categories;
    OrderedSet<qint64> m_typeIds;
};

// Whether a frame concerns the tab; `fallback` answers when it carries no flag.
[[nodiscard]] inline bool claims(const TicketFrameScope& scope, TicketTab tab, const std::function<bool()>& fallback)
{
    return scope.claims(tab == TicketTab::myTickets, fallback);
}

} // namespace zarvo
