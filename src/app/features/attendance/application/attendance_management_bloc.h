#pragma once

#include "core/state/bloc.h"
#include "core/state/flows.h"
#include "core/state/paged_async.h"
#include "features/attendance/domain/attendance_entities.h"
#include "features/attendance/domain/attendance_history.h"

#include <array>
#include <memory>
#include <optional>
#include <variant>

namespace zarvo {

class EmployeeSearchUseCase;
class ManagerAttendanceHistoryUseCase;
class ManagerStartAttendanceUseCase;
class ManagerEndAttendanceUseCase;
class ManagerStartBreakUseCase;
class ManagerEndBreakUseCase;

struct AttendanceManagementState {
    PagedAsync<EmployeeEntity> employees;
    // The trimmed text of the last search.
    QString query;
    std::optional<EmployeeEntity> selectedEmployee;
    // The month being viewed.
    LoadFlow<EmpAttendanceHist> historyFlow;
    // The selected employee's current month: what tells whether a shift is open now.
    std::optional<EmpAttendanceHist> currentMonthSnapshot;
    ActionFlow startFlow;
    ActionFlow actionFlow;
    // A further page of employees that failed: the list keeps its items.
    std::optional<Failure> loadMoreFailure;

    [[nodiscard]] bool busy() const { return startFlow.isLoading() || actionFlow.isLoading(); }
    bool operator==(const AttendanceManagementState&) const = default;
    [[nodiscard]] QString toString() const;
};

namespace AttendanceManagementEvents {
struct Search {
    QString query;
    bool operator==(const Search&) const = default;
    [[nodiscard]] QString toString() const;
};
struct LoadMore {
    bool operator==(const LoadMore&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AttendanceManagementEvent.loadMore()"); }
};
struct ClearSearch {
    bool operator==(const ClearSearch&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AttendanceManagementEvent.clearSearch()"); }
};
struct GetLocalEmployees {
    bool operator==(const GetLocalEmployees&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AttendanceManagementEvent.getLocalEmployees()"); }
};
struct SelectEmployee {
    EmployeeEntity employee;
    bool operator==(const SelectEmployee&) const = default;
    [[nodiscard]] QString toString() const;
};
struct EmployeeAttendanceHistory {
    std::optional<int> month;
    std::optional<int> year;
    static constexpr std::array kLoggedFields{"month", "year"};
    bool operator==(const EmployeeAttendanceHistory&) const = default;
    [[nodiscard]] QString toString() const;
};
struct UpdateLastAttendance {
    bool operator==(const UpdateLastAttendance&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AttendanceManagementEvent.updateLastAttendance()"); }
};
struct StartOnBehalf {
    EmployeeStartParams params;
    bool operator==(const StartOnBehalf&) const = default;
    [[nodiscard]] QString toString() const;
};
struct StartAdHoc {
    bool operator==(const StartAdHoc&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AttendanceManagementEvent.startAdHoc()"); }
};
struct EndEmployeeAttendance {
    EmployeeAttendanceParams params;
    bool operator==(const EndEmployeeAttendance&) const = default;
    [[nodiscard]] QString toString() const;
};
struct StartEmployeeBreak {
    EmployeeAttendanceParams params;
    bool operator==(const StartEmployeeBreak&) const = default;
    [[nodiscard]] QString toString() const;
};
struct EndEmployeeBreak {
    EmployeeAttendanceParams params;
    bool operator==(const EndEmployeeBreak&) const = default;
    [[nodiscard]] QString toString() const;
};
struct ResetStartFlow {
    bool operator==(const ResetStartFlow&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AttendanceManagementEvent.resetStartFlow()"); }
};
struct ResetActionFlow {
    bool operator==(const ResetActionFlow&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AttendanceManagementEvent.resetActionFlow()"); }
};
} // namespace AttendanceManagementEvents

using AttendanceManagementEvent =
    std::variant<AttendanceManagementEvents::Search, AttendanceManagementEvents::LoadMore,
                 AttendanceManagementEvents::ClearSearch, AttendanceManagementEvents::GetLocalEmployees,
                 AttendanceManagementEvents::SelectEmployee, AttendanceManagementEvents::EmployeeAttendanceHistory,
                 AttendanceManagementEvents::UpdateLastAttendance, AttendanceManagementEvents::StartOnBehalf,
                 AttendanceManagementEvents::StartAdHoc, AttendanceManagementEvents::EndEmployeeAttendance,
                 AttendanceManagementEvents::StartEmployeeBreak, AttendanceManagementEvents::EndEmployeeBreak,
                 AttendanceManagementEvents::ResetStartFlow, AttendanceManagementEvents::ResetActionFlow>;

ZARVO_EXTERN_BLOC(AttendanceManagementState, AttendanceManagementEvent);

// The manager's tools for one visit: the employee search page by page, the
// selected employee's history by month beside a copy of the current month,
// and the four actions on the employee's behalf.
//
// A newer search supersedes a running one; a further page asked while one
// loads is dropped, and one answered after a newer search is not added. A
// history answered for an employee no longer selected is dropped. While a
// start or an action runs, further starts and actions are dropped (a second
// tap sends nothing), and a time after now is refused before anything is
// sent. Make it with makeHolder.
class AttendanceManagementBloc final : public Bloc<AttendanceManagementState, AttendanceManagementEvent> {
    Q_OBJECT
public:
    static constexpr int kPerPage = 10;

    struct UseCases {
        std::shared_ptr<EmployeeSearchUseCase> search;
        std::shared_ptr<ManagerStartAttendanceUseCase> start;
        std::shared_ptr<ManagerEndAttendanceUseCase> end;
        std::shared_ptr<ManagerStartBreakUseCase> startBreak;
        std::shared_ptr<ManagerEndBreakUseCase> endBreak;
        std::shared_ptr<ManagerAttendanceHistoryUseCase> history;
    };

    explicit AttendanceManagementBloc(UseCases useCases);

    // The history query of one month for an employee: the current month
    // names only the employee.
    [[nodiscard]] static Json historyQuery(qint64 userId, std::optional<int> month, std::optional<int> year,
                                           bool currentMonth);

private:
    using Emit = Emitter<AttendanceManagementState>;
    HandlerTask onSearch(AttendanceManagementEvents::Search event, Emit& emit);
    HandlerTask onLoadMore(AttendanceManagementEvents::LoadMore event, Emit& emit);
    void onSelectEmployee(AttendanceManagementEvents::SelectEmployee event, Emit& emit);
    HandlerTask onEmployeeAttendanceHistory(AttendanceManagementEvents::EmployeeAttendanceHistory event, Emit& emit);
    HandlerTask onUpdateLastAttendance(AttendanceManagementEvents::UpdateLastAttendance event, Emit& emit);
    HandlerTask onStartOnBehalf(AttendanceManagementEvents::StartOnBehalf event, Emit& emit);
    HandlerTask onStartAdHoc(AttendanceManagementEvents::StartAdHoc event, Emit& emit);
    HandlerTask onEndEmployeeAttendance(AttendanceManagementEvents::EndEmployeeAttendance event, Emit& emit);
    HandlerTask onStartEmployeeBreak(AttendanceManagementEvents::StartEmployeeBreak event, Emit& emit);
    HandlerTask onEndEmployeeBreak(AttendanceManagementEvents::EndEmployeeBreak event, Emit& emit);

    HandlerTask start(EmployeeStartParams params, Emit& emit);
    enum class Action { end, startBreak, endBreak };
    HandlerTask act(Action action, EmployeeAttendanceParams params, Emit& emit);
    // Whether a start or an action is running; a tap then is dropped.
    [[nodiscard]] bool refuseWhileBusy(const char* what) const;

    UseCases m_useCases;
    // The params of the last start sent through the start form; cleared when
    // another employee is selected.
    std::optional<EmployeeStartParams> m_lastStartParams;
    // Bumped by each search and each selection, so a page or a history that
    // answers for an earlier one is dropped.
    int m_searchGeneration = 0;
    int m_selectionGeneration = 0;
};

} // namespace zarvo
