/*
 * Declares the repositories that stand between the domain's interfaces and the data sources, one
 * for each source. A call goes from the interface to the source held here, and its outcome comes
 * back as a Result, so callers check a value instead of catching exceptions. The repositories hold
 * nothing but their source, so calls share no state at this level.
 */
#pragma once

#include "features/attendance/data/attendance_remote_data_sources.h"
#include "features/attendance/domain/attendance_repositories.h"

#include <memory>

namespace zarvo {

// Each turns what its data source throws into a Failure: the REST client's
// exceptions as they are (the network icon for no answer), an answer that
// does not decode as an internal failure, logged with its cause.
class SelfAttendanceRepositoryImpl final : public SelfAttendanceRepository {
public:
    explicit SelfAttendanceRepositoryImpl(std::shared_ptr<SelfAttendanceDataSource> source) : m_source(std::move(source)) {}
    // HistoryQuery is handed to a source method that takes Json, so it must stay convertible to
    // it.
    QCoro::Task<Result<EmpAttendanceHist>> getEmployeeAttendanceHistory(HistoryQuery query) override;
    QCoro::Task<Result<Json>> startAttendance(UserAttendanceParams params) override;
    QCoro::Task<Result<Json>> endSelfAttendance(UserAttendanceParams params) override;
    QCoro::Task<Result<Json>> startBreak(qint64 attendanceId) override;
    QCoro::Task<Result<Json>> endBreak(qint64 attendanceId) override;

private:
    // Must not be null, as the methods dereference it without a check.
    std::shared_ptr<SelfAttendanceDataSource> m_source;
};

class LocationAttendanceRepositoryImpl final : public LocationAttendanceRepository {
public:
    explicit LocationAttendanceRepositoryImpl(std::shared_ptr<LocationAttendanceDataSource> source)
        : m_source(std::move(source))
    {
    }
    // Yields the domain's page, not the wire response the source returns.
    QCoro::Task<Result<Paginated<AttendanceRecordEntity>>> getLocationRoster(PageRequest request) override;

private:
    std::shared_ptr<LocationAttendanceDataSource> m_source;
};

class AttendanceManagementRepositoryImpl final : public AttendanceManagementRepository {
public:
    explicit AttendanceManagementRepositoryImpl(std::shared_ptr<AttendanceManagementDataSource> source)
        : m_source(std::move(source))
    {
    }
    // The one call of this class whose answer is converted; the others pass on what the source
    // gives.
    QCoro::Task<Result<EmployeeSearchResult>> searchEmployee(ApiPaginationParams params) override;
    QCoro::Task<Result<EmpAttendanceHist>> getAttendanceHistory(HistoryQuery query) override;
    QCoro::Task<Result<Json>> startAttendance(EmployeeStartParams params) override;
    QCoro::Task<Result<Json>> endAttendance(EmployeeAttendanceParams params) override;
    QCoro::Task<Result<Json>> startBreak(EmployeeAttendanceParams params) override;
    QCoro::Task<Result<Json>> endBreak(EmployeeAttendanceParams params) override;

private:
    std::shared_ptr<AttendanceManagementDataSource> m_source;
};

} // namespace zarvo
