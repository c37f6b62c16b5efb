/*
 * Describes the two people pickers and loads their options page by page. Employee pages go through
 * EmployeeOptionsFetcher, which keeps a next-page link per search text, so pages of one text have
 * to be asked in order, starting with the first. Roster pages are asked by number and reduced to
 * one option per person. Both paths turn a failed result into a thrown exception at the picker's
 * edge.
 */
#include "features/tickets/domain/ticket_option_fetchers.h"

#include "core/error/rest_client_exception.h"
#include "core/state/page_meta.h"
#include "features/attendance/domain/attendance_repositories.h"
#include "features/tickets/domain/ticket_repository.h"

#include <set>

namespace zarvo {

namespace {
// Completes a remote whose method, address and search rules the caller has set; the parts both
// pickers share are filled in here, so a change reaches both.
DynamicFilterField peopleField(const char* key, const QString& label, DynamicFilterRemote remote)
{
    DynamicFilterField field;
    field.key = QString::fromLatin1(key);
    field.labels = {{QStringLiteral("en"), label}, {QStringLiteral("ar"), label}};
    field.input = DynamicFilterInput::select;
    field.multiple = false;
    field.datatype = QStringLiteral("integer");
    remote.itemsPath = QStringLiteral("data");
    remote.valueKey = QStringLiteral("id");
    remote.hasMore = true;
    field.remote = std::move(remote);
    return field;
}

// The failure's own exception (its kind kept), as the picker shows any other.
[[noreturn]] void raise(const Failure& failure) { failure.exception().raise(); }

// Holds the fetcher by shared pointer in the coroutine's own parameters, because
// EmployeeOptionsFetcher::fetch still writes its maps after its request returns.
QCoro::Task<RemoteOptionsPage> employeeOptions(std::shared_ptr<EmployeeOptionsFetcher> fetcher, int page, QString search)
{
    const EmployeeOptionsFetcher::Page got = co_await fetcher->fetch(std::move(search), page);
    if (got.failure) {
        raise(*got.failure);
    }
    RemoteOptionsPage options;
    for (const User& employee : got.employees) {
        DynamicFilterOption option;
        // The id is always present here, since fetch leaves out employees without one.
        option.value = *employee.id;
        option.labelEn = employee.name;
        options.items.append(std::move(option));
    }
    options.hasMore = got.hasMore;
    co_return options;
}
} // namespace

DynamicFilterField assigneeField(const QString& label)
{
    DynamicFilterRemote remote;
    remote.method = QStringLiteral("get");
    remote.allowSearch = true;
    remote.searchRequired = true;
    return peopleField("assigned", label, std::move(remote));
}

DynamicFilterField creatorField(const QString& label)
{
    DynamicFilterRemote remote;
    remote.url = QStringLiteral("location/attendance/history");
    remote.method = QStringLiteral("post");
    remote.allowSearch = true;
    remote.searchRequired = false;
    return peopleField("ticket_creator", label, std::move(remote));
}

std::optional<PageRequest> employeePageRequest(const std::optional<QString>& nextPageUrl, int page, const QString& search)
{
    PageRequest request;
    request.search = search;
    request.perPage = EmployeeOptionsFetcher::kPageSize;
    // A first page carries no link even if one was passed in, so the search starts over.
    if (page <= 1) {
        return request;
    }
    if (!nextPageUrl || nextPageUrl->isEmpty()) {
        return std::nullopt;
    }
    request.nextPageUrl = nextPageUrl;
    return request;
}

std::optional<QString> EmployeeOptionsFetcher::storedNext(const QString& text) const
{
    const auto found = m_next.find(text);
    // An empty result means either that the text was never answered or that its last stored answer
    // had no further page.
    return found == m_next.end() ? std::nullopt : found->second;
}

QCoro::Task<EmployeeOptionsFetcher::Page> EmployeeOptionsFetcher::fetch(QString text, int page)
{
    const std::optional<PageRequest> request = employeePageRequest(page <= 1 ? std::nullopt : storedNext(text), page, text);
    if (!request) {
        // An empty page with hasMore false and no failure, so the picker sees the end of the list
        // rather than an error.
        co_return Page{};
    }
    // Only first pages raise the number, and before the request is sent. If the same text is asked
    // twice, the requests hold 1 and 2; should the answer to 1 arrive last, it finds 2 and leaves
    // the link alone.
    if (page <= 1) {
        ++m_generation[text];
    }
    const int generation = m_generation[text];
    const std::shared_ptr<TenantEmployeeSearchUseCase> search = m_search;
    const Result<TenantEmployeeSearchResult> result = co_await (*search)(*request);
    // Returning here leaves the stored link as it was, so a failed later page can be asked again
    // from the same link.
    if (result.isFailure()) {
        co_return Page{.failure = result.failure()};
    }
    const TenantEmployees& employees = result.value().data;
    // A newer first page of the same text owns the stored link.
    if (m_generation[text] == generation) {
        // Later pages store their link too, which is how page 3 follows page 2. A last page stores
        // an empty link, and asking further then yields an empty page.
        m_next[text] = employees.pagination.nextPageUrlValue;
    }
    Page answer;
    for (const User& employee : employees.employees) {
        if (employee.id) {
            answer.employees.push_back(employee);
        }
    }
    // Taken from this answer and not from the map, which may already belong to a newer search.
    answer.hasMore = employees.pagination.nextPageUrlValue.has_value();
    co_return answer;
}

QCoro::Task<RemoteOptionsPage> RosterOptionsFetcher::fetch(int page, QString search) const
{
    PageRequest request;
    request.page = std::max(1, page);
    request.perPage = kPageSize;
    // Copied, not moved, because the text is needed again after the request for the match by name.
    request.search = search;
    request.filters = Json{{"today", 1}};
    // The local copy keeps the use case alive while the request runs; nothing after the await
    // reads a member of this object.
    const std::shared_ptr<AttendanceHistoryUseCase> roster = m_roster;
    const Result<Paginated<AttendanceRecordEntity>> result = co_await (*roster)(std::move(request));
    if (result.isFailure()) {
        raise(result.failure());
    }
    const Paginated<AttendanceRecordEntity>& records = result.value();
    const QString wanted = search.toLower();
    RemoteOptionsPage options;
    std::set<qint64> met;
    for (const AttendanceRecordEntity& record : records.items) {
        // A person clocked in twice today is offered once.
        if (!met.insert(record.userId).second) {
            continue;
        }
        // Names are matched here as well as by the request's search, so a page may give few
        // options or none while hasMore is still true.
        if (!wanted.isEmpty() && !record.userDetails.name.toLower().contains(wanted)) {
            continue;
        }
        DynamicFilterOption option;
        option.value = record.userId;
        option.labelEn = record.userDetails.name;
        options.items.append(std::move(option));
    }
    options.hasMore = records.meta && records.meta->nextPageUrl().has_value();
    co_return options;
}

RemoteOptionsFetcher employeeOptionsFetcher(std::shared_ptr<TenantEmployeeSearchUseCase> search)
{
    auto fetcher = std::make_shared<EmployeeOptionsFetcher>(std::move(search));
    // The lambda shares ownership of one fetcher, so all its calls work on the same links and
    // generation numbers.
    return [fetcher](const DynamicFilterRemote&, int page, const QString& text) {
        return employeeOptions(fetcher, page, text);
    };
}

RemoteOptionsFetcher rosterOptionsFetcher(std::shared_ptr<AttendanceHistoryUseCase> roster)
{
    auto fetcher = std::make_shared<RosterOptionsFetcher>(std::move(roster));
    return [fetcher](const DynamicFilterRemote&, int page, const QString& text) { return fetcher->fetch(page, text); };
}

} // namespace zarvo
