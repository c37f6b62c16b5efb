#pragma once

// The two people pickers of the ticket screens and where their options come
// from: the tenant's employees (the assignee, searched as it is typed) and
// today's roster of the bound location (who raises a ticket on a store
// terminal, from the attendance feature's roster).

#include "core/error/failure.h"
#include "core/forms/dynamic_filter_models.h"
#include "core/state/page_request.h"
#include "features/tickets/domain/user.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AttendanceHistoryUseCase;
class TenantEmployeeSearchUseCase;

// The pickers' field descriptions, captioned `label` in both languages:
// the assignee (key "assigned", a search is typed before anything is asked)
// and the creator (key "ticket_creator", searchable but not required).
[[nodiscard]] DynamicFilterField assigneeField(const QString& label);
[[nodiscard]] DynamicFilterField creatorField(const QString& label);

// One employee page: page 1 (or less) searches afresh, a later page follows
// the stored next-page link; a later page without one is none.
[[nodiscard]] std::optional<PageRequest> employeePageRequest(const std::optional<QString>& nextPageUrl, int page,
                                                             const QString& search);

// The employee search of one picker: per search text, the next-page link of
// its last first-page answer and how many first pages were asked, so a late
// answer of an older search never overwrites a newer one's link.
class EmployeeOptionsFetcher {
public:
    explicit EmployeeOptionsFetcher(std::shared_ptr<TenantEmployeeSearchUseCase> search) : m_search(std::move(search)) {}
    struct Page {
        std::vector<User> employees; // those with an id, in order
        bool hasMore = false;
        std::optional<Failure> failure;
    };
    [[nodiscard]] QCoro::Task<Page> fetch(QString text, int page);
    [[nodiscard]] std::optional<QString> storedNext(const QString& text) const;

    static constexpr int kPageSize = 10;

private:
    std::shared_ptr<TenantEmployeeSearchUseCase> m_search;
    std::map<QString, std::optional<QString>> m_next;
    std::map<QString, int> m_generation;
};

// Today's roster of the bound location as options: one per person (the
// first record of each), labelled by name, those whose name holds the search
// text (in any case) when one is typed. A failure is thrown to the picker.
class RosterOptionsFetcher {
public:
    explicit RosterOptionsFetcher(std::shared_ptr<AttendanceHistoryUseCase> roster) : m_roster(std::move(roster)) {}
    [[nodiscard]] QCoro::Task<RemoteOptionsPage> fetch(int page, QString search) const;

    static constexpr int kPageSize = 20;

private:
    std::shared_ptr<AttendanceHistoryUseCase> m_roster;
};

// The kit picker's fetchers over them (the field's remote address is not
// used: each asks its own route). The employee one keeps its links for as
// long as the picker keeps it and throws a failure; the roster one keeps
// nothing.
[[nodiscard]] RemoteOptionsFetcher employeeOptionsFetcher(std::shared_ptr<TenantEmployeeSearchUseCase> search);
[[nodiscard]] RemoteOptionsFetcher rosterOptionsFetcher(std::shared_ptr<AttendanceHistoryUseCase> roster);

} // namespace zarvo
