#pragma once

// What the attendance screens ask of the back-end: the employee's own
// history and actions, the location's roster (which the tickets' roster
// picker reads too), and the manager's search, an employee's history and the
// actions on the employee's behalf. Every call answers a Failure or the value.

#include "core/helpers/json.h"
#include "core/state/page_request.h"
#include "core/state/paged_async.h"
#include "core/use_case/result.h"
#include "features/attendance/domain/attendance_entities.h"
#include "features/attendance/domain/attendance_history.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The query of a history request, by name ("month", "year", or "query"
// holding "?user_id=…" pairs); values are numbers or texts.
using HistoryQuery = Json;

class SelfAttendanceRepository {
public:
    virtual ~SelfAttendanceRepository() = default;
    virtual QCoro::Task<Result<EmpAttendanceHist>> getEmployeeAttendanceHistory(HistoryQuery query) = 0;
    // Each action answers the back-end's bilingual message {"en", "ar"}.
    virtual QCoro::Task<Result<Json>> startAttendance(UserAttendanceParams params) = 0;
    virtual QCoro::Task<Result<Json>> endSelfAttendance(UserAttendanceParams params) = 0;
    virtual QCoro::Task<Result<Json>> startBreak(qint64 attendanceId) = 0;
    virtual QCoro::Task<Result<Json>> endBreak(qint64 attendanceId) = 0;
};

class LocationAttendanceRepository {
public:
    virtual ~LocationAttendanceRepository() = default;
    // One page of the bound location's roster (filter "today": 1 for those
    // clocked in now, 0 for the history).
    virtual QCoro::Task<Result<Paginated<AttendanceRecordEntity>>> getLocationRoster(PageRequest request) = 0;
};

class AttendanceManagementRepository {
public:
    virtual ~AttendanceManagementRepository() = default;
    virtual QCoro::Task<Result<EmployeeSearchResult>> searchEmployee(ApiPaginationParams params) = 0;
    virtual QCoro::Task<Result<EmpAttendanceHist>> getAttendanceHistory(HistoryQuery query) = 0;
    virtual QCoro::Task<Result<Json>> startAttendance(EmployeeStartParams params) = 0;
    virtual QCoro::Task<Result<Json>> endAttendance(EmployeeAttendanceParams params) = 0;
    virtual QCoro::Task<Result<Json>> startBreak(EmployeeAttendanceParams params) = 0;
    virtual QCoro::Task<Result<Json>> endBreak(EmployeeAttendanceParams params) = 0;
};

namespace detail {
// A use case that hands its params to one repository operation.
template <class Repository, class Params, class Answer, auto Operation>
class ForwardingUseCase {
public:
    explicit ForwardingUseCase(std::shared_ptr<Repository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<Answer>> operator()(Params params) const { return ((*m_repository).*Operation)(std::move(params)); }

private:
    std::shared_ptr<Repository> m_repository;
};
} // namespace detail

// ---- own attendance ----

class EmployeeAttendanceHistoryUseCase final
    : public detail::ForwardingUseCase<SelfAttendanceRepository, HistoryQuery, EmpAttendanceHist,
                                       &SelfAttendanceRepository::getEmployeeAttendanceHistory> {
    using ForwardingUseCase::ForwardingUseCase;
};
class StartAttendanceUseCase final
    : public detail::ForwardingUseCase<SelfAttendanceRepository, UserAttendanceParams, Json,
                                       &SelfAttendanceRepository::startAttendance> {
    using ForwardingUseCase::ForwardingUseCase;
};
class EndSelfAttendanceUseCase final
    : public detail::ForwardingUseCase<SelfAttendanceRepository, UserAttendanceParams, Json,
                                       &SelfAttendanceRepository::endSelfAttendance> {
    using ForwardingUseCase::ForwardingUseCase;
};
class StartBreakUseCase final
    : public detail::ForwardingUseCase<SelfAttendanceRepository, qint64, Json, &SelfAttendanceRepository::startBreak> {
    using ForwardingUseCase::ForwardingUseCase;
};
class EndBreakUseCase final
    : public detail::ForwardingUseCase<SelfAttendanceRepository, qint64, Json, &SelfAttendanceRepository::endBreak> {
    using ForwardingUseCase::ForwardingUseCase;
};

// ---- the location roster ----

class AttendanceHistoryUseCase final
    : public detail::ForwardingUseCase<LocationAttendanceRepository, PageRequest, Paginated<AttendanceRecordEntity>,
                                       &LocationAttendanceRepository::getLocationRoster> {
    using ForwardingUseCase::ForwardingUseCase;
};

// ---- the manager's tools ----

class EmployeeSearchUseCase final
    : public detail::ForwardingUseCase<AttendanceManagementRepository, ApiPaginationParams, EmployeeSearchResult,
                                       &AttendanceManagementRepository::searchEmployee> {
    using ForwardingUseCase::ForwardingUseCase;
};
class ManagerAttendanceHistoryUseCase final
    : public detail::ForwardingUseCase<AttendanceManagementRepository, HistoryQuery, EmpAttendanceHist,
                                       &AttendanceManagementRepository::getAttendanceHistory> {
    using ForwardingUseCase::ForwardingUseCase;
};
class ManagerStartAttendanceUseCase final
    : public detail::ForwardingUseCase<AttendanceManagementRepository, EmployeeStartParams, Json,
                                       &AttendanceManagementRepository::startAttendance> {
    using ForwardingUseCase::ForwardingUseCase;
};
class ManagerEndAttendanceUseCase final
    : public detail::ForwardingUseCase<AttendanceManagementRepository, EmployeeAttendanceParams, Json,
                                       &AttendanceManagementRepository::endAttendance> {
    using ForwardingUseCase::ForwardingUseCase;
};
class ManagerStartBreakUseCase final
    : public detail::ForwardingUseCase<AttendanceManagementRepository, EmployeeAttendanceParams, Json,
                                       &AttendanceManagementRepository::startBreak> {
    using ForwardingUseCase::ForwardingUseCase;
};
class ManagerEndBreakUseCase final
    : public detail::ForwardingUseCase<AttendanceManagementRepository, EmployeeAttendanceParams, Json,
                                       &AttendanceManagementRepository::endBreak> {
    using ForwardingUseCase::ForwardingUseCase;
};

} // namespace zarvo
