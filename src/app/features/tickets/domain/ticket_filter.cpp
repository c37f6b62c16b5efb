/*
 * Holds the ticket list's filter as four ordered sets and puts it to two uses: query parameters
 * for the back-end and a local test of a single ticket. The changing methods return a modified
 * copy, so a filter already handed out stays as it was. An empty set means no restriction on that
 * axis, which is why it is left out of the query and skipped in the match.
 */
#include "features/tickets/domain/ticket_filter.h"

#include <QUrl>

namespace zarvo {

namespace {
template <class T>
OrderedSet<T> orderedOf(const std::vector<T>& values)
{
    OrderedSet<T> set;
    for (const T& value : values) {
        set.insert(value);
    }
    return set;
}

// A removed value loses its place: toggling "open" in [open, closed] gives [closed], and toggling
// it again gives [closed, open]. Appending directly keeps the values unique because the search has
// just failed.
template <class T>
OrderedSet<T> toggled(const OrderedSet<T>& set, const T& value)
{
    OrderedSet<T> copy = set;
    const auto it = std::find(copy.items.begin(), copy.items.end(), value);
    if (it != copy.items.end()) {
        copy.items.erase(it);
    } else {
        copy.items.push_back(value);
    }
    return copy;
}

Json textList(const std::vector<QString>& values)
{
    Json list = Json::array();
    for (const QString& value : values) {
        list.push_back(value.toStdString());
    }
    return list;
}
} // namespace

TicketFilter::TicketFilter(const Sets& sets)
    : m_statuses(orderedOf(sets.statuses)), m_severities(orderedOf(sets.severities)),
      m_categories(orderedOf(sets.categories)), m_typeIds(orderedOf(sets.typeIds))
{
}

const TicketFilter& TicketFilter::none()
{
    static const TicketFilter empty;
    return empty;
}

bool TicketFilter::isEmpty() const
{
    return m_statuses.empty() && m_severities.empty() && m_categories.empty() && m_typeIds.empty();
}

int TicketFilter::counter() const
{
    // Counts chosen values, not axes: two statuses and one type id give 3.
    return int(m_statuses.size() + m_severities.size() + m_categories.size() + m_typeIds.size());
}

std::optional<QString> TicketFilter::soleStatus() const
{
    // Both no status and several statuses give nothing.
    return m_statuses.size() == 1 ? std::optional<QString>(m_statuses.items.front()) : std::nullopt;
}

Json TicketFilter::queryParams() const
{
    Json params = Json::object();
    if (!m_statuses.empty()) {
        params["filters[status][]"] = textList(m_statuses.items);
    }
    if (!m_severities.empty()) {
        params["filters[severity][]"] = textList(m_severities.items);
    }
    if (!m_categories.empty()) {
        params["filters[category][]"] = textList(m_categories.items);
    }
    if (!m_typeIds.empty()) {
        Json ids = Json::array();
        for (const qint64 id : m_typeIds.items) {
            ids.push_back(id);
        }
        params["filters[ticket_type_id][]"] = ids;
    }
    return params;
}

std::optional<QString> TicketFilter::query() const
{
    if (isEmpty()) {
        return std::nullopt;
    }
    QStringList parts;
    // Kept in a named local because items() only refers to the object it walks.
    const Json params = queryParams();
    for (const auto& [key, values] : params.items()) {
        const QByteArray name = QUrl::toPercentEncoding(QString::fromStdString(key));
        for (const Json& value : values) {
            // Type ids are stored as numbers and the other axes as texts, so the kind of the value
            // decides how it is written.
            const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                                   : QString::number(value.get<qint64>());
            // Each value becomes its own pair under a repeated key, brackets encoded too: statuses
            // open and closed give
            // "filters%5Bstatus%5D%5B%5D=open&filters%5Bstatus%5D%5B%5D=closed".
            parts << QString::fromLatin1(name + '=' + QUrl::toPercentEncoding(text));
        }
    }
    return parts.join(u'&');
}

// Status and severity must both hold, while category and type id are alternatives. With status
// open, category "it" and type id 4, an open ticket of type 4 matches in any category, but a
// closed one does not.
bool TicketFilter::matches(const Ticket& ticket) const
{
    if (isEmpty()) {
        return true;
    }
    if (!m_statuses.empty() && !m_statuses.contains(ticket.status.value)) {
        return false;
    }
    if (!m_severities.empty() && !m_severities.contains(ticket.severity.value)) {
        return false;
    }
    // Needed before the last test, which is false when both sets are empty and would reject a
    // ticket that passed a filter on status alone.
    if (m_categories.empty() && m_typeIds.empty()) {
        return true;
    }
    return m_categories.contains(ticket.category.value) || (ticket.ticketTypeId && m_typeIds.contains(*ticket.ticketTypeId));
}

TicketFilter TicketFilter::withOnlyStatus(const std::optional<QString>& status) const
{
    TicketFilter copy = *this;
    // Earlier statuses are dropped even when none is given, so nullopt clears this axis and leaves
    // the other three.
    copy.m_statuses = {};
    if (status) {
        copy.m_statuses.insert(*status);
    }
    return copy;
}

TicketFilter TicketFilter::toggleStatus(const QString& value) const
{
    TicketFilter copy = *this;
    copy.m_statuses = toggled(m_statuses, value);
    return copy;
}

TicketFilter TicketFilter::toggleSeverity(const QString& value) const
{
    TicketFilter copy = *this;
    copy.m_severities = toggled(m_severities, value);
    return copy;
}

// Replaces both sets together, since matches() treats them as one choice; an empty list clears its
// side.
TicketFilter TicketFilter::withTypeSelection(std::vector<QString> categories, std::vector<qint64> typeIds) const
{
    TicketFilter copy = *this;
    copy.m_categories = orderedOf(categories);
    copy.m_typeIds = orderedOf(typeIds);
    return copy;
}

QString TicketFilter::toString() const
{
    // The first three axes print only how many values they hold, while type ids are listed:
    // "statuses: [2]" means two statuses, "typeIds: [4, 9]" the ids themselves.
    QStringList ids;
    for (const qint64 id : m_typeIds.items) {
        ids << QString::number(id);
    }
    return QStringLiteral("TicketFilter(statuses: [%1], severities: [%2], categories: [%3], typeIds: [%4])")
        .arg(m_statuses.items.size())
        .arg(m_severities.items.size())
        .arg(m_categories.items.size())
        .arg(ids.join(QStringLiteral(", ")));
}

} // namespace zarvo
