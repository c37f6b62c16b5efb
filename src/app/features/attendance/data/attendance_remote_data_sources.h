#pragma once

// The attendance calls over the REST client. Each throws what the client
// throws, and AttendanceDecodeError (or the roster's and the search's decode
// errors) for an answer that does not decode.

#include "core/helpers/json.h"
#include "core/state/page_request.h"
#include "features/attendance/data/attendance_wire_models.h"
#include "features/attendance/domain/attendance_entities.h"
#include "features/attendance/domain/attendance_history.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;

// The query a history request sends: each entry of the map as a parameter,
// and the pairs of a "query" entry ("?user_id=5&month=3") each as its own,
// so every value reaches the back-end encoded. With `version`, "ver" is
// added unless the map has one.
[[nodiscard]] Json historyQueryParams(const Json& map, const std::optional<QString>& version = std::nullopt);

class SelfAttendanceDataSource {
public:
    virtual ~SelfAttendanceDataSource() = default;
    virtual QCoro::Task<EmpAttendanceHist> getEmployeeAttendanceHistory(Json query) = 0;
    virtual QCoro::Task<Json> startAttendance(UserAttendanceParams params) = 0;
    virtual QCoro::Task<Json> endSelfAttendance(UserAttendanceParams params) = 0;
    virtual QCoro::Task<Json> startBreak(qint64 attendanceId) = 0;
    virtual QCoro::Task<Json> endBreak(qint64 attendanceId) = 0;
};

class SelfAttendanceRemoteDataSource final : public SelfAttendanceDataSource {
public:
    explicit SelfAttendanceRemoteDataSource(std::shared_ptr<HttpRestClient> client) : m_client(std::move(client)) {}
    QCoro::Task<EmpAttendanceHist> getEmployeeAttendanceHistory(Json query) override;
    QCoro::Task<Json> startAttendance(UserAttendanceParams params) override;
    QCoro::Task<Json> endSelfAttendance(UserAttendanceParams params) override;
    QCoro::Task<Json> startBreak(qint64 attendanceId) override;
    QCoro::Task<Json> endBreak(qint64 attendanceId) override;

private:
    std::shared_ptr<HttpRestClient> m_client;
};

class LocationAttendanceDataSource {
public:
    virtual ~LocationAttendanceDataSource() = default;
    virtual QCoro::Task<LocationAttendanceResponse> getLocationRoster(PageRequest request) = 0;
};

class LocationAttendanceRemoteDataSource final : public LocationAttendanceDataSource {
public:
    explicit LocationAttendanceRemoteDataSource(std::shared_ptr<HttpRestClient> client) : m_client(std::move(client)) {}
    // The paged POST under the location's token; a further page follows the
    // back-end's link only on the host the client resolved.
    QCoro::Task<LocationAttendanceResponse> getLocationRoster(PageRequest request) override;

private:
    std::shared_ptr<HttpRestClient> m_client;
};

class AttendanceManagementDataSource {
public:
    virtual ~AttendanceManagementDataSource() = default;
    virtual QCoro::Task<EmployeeSearchResponse> searchEmployee(ApiPaginationParams params) = 0;
    virtual QCoro::Task<EmpAttendanceHist> getAttendanceHistory(Json query) = 0;
    virtual QCoro::Task<Json> startAttendance(EmployeeStartParams params) = 0;
    virtual QCoro::Task<Json> endAttendance(EmployeeAttendanceParams params) = 0;
    virtual QCoro::Task<Json> startBreak(EmployeeAttendanceParams params) = 0;
    virtual QCoro::Task<Json> endBreak(EmployeeAttendanceParams params) = 0;
};

class AttendanceManagementRemoteDataSource final : public AttendanceManagementDataSource {
public:
    // `employeeList` is the search's address: a path on the tenant's host or a full URL.
    AttendanceManagementRemoteDataSource(std::shared_ptr<HttpRestClient> client, QString employeeList)
        : m_client(std::move(client)), m_employeeList(std::move(employeeList))
    {
    }
    QCoro::Task<EmployeeSearchResponse> searchEmployee(ApiPaginationParams params) override;
    QCoro::Task<EmpAttendanceHist> getAttendanceHistory(Json query) override;
    QCoro::Task<Json> startAttendance(EmployeeStartParams params) override;
    QCoro::Task<Json> endAttendance(EmployeeAttendanceParams params) override;
    QCoro::Task<Json> startBreak(EmployeeAttendanceParams params) override;
    QCoro::Task<Json> endBreak(EmployeeAttendanceParams params) override;

private:
    std::shared_ptr<HttpRestClient> m_client;
    QString m_employeeList;
};

} // namespace zarvo
