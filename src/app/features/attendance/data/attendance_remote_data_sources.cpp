/*
 * Turns each attendance call into one HTTP request and its answer into a typed result. The actions
 * go through postAction and resolve to the answer's message, both histories go through getHistory
 * and the history decoder, and the roster and the search use decoders of their own. Errors are not
 * caught here; they leave through the awaited task for the caller to handle.
 */
#include "features/attendance/data/attendance_remote_data_sources.h"

#include "core/helpers/api_response.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"
#include "features/attendance/data/attendance_history_decoder.h"

#include <QUrlQuery>

namespace zarvo {

namespace {

Json messageOf(const Json& body) { return ApiResponse::fromJson(body).message(); }

// The client and the route are held by reference across the suspension, so callers await the task
// in the same expression that creates the route; a stored task would outlive that temporary.
QCoro::Task<Json> postAction(HttpRestClient& client, const QString& route, Json body)
{
    HttpDelegate::PostRequestOptions options;
    options.body = std::move(body);
    co_return co_await HttpDelegate::postRequest<Json>(route, &messageOf, client, std::move(options));
}

QCoro::Task<EmpAttendanceHist> getHistory(HttpRestClient& client, Json params)
{
    HttpDelegate::GetRequestOptions options;
    options.queryParams = std::move(params);
    co_return co_await HttpDelegate::getRequest<EmpAttendanceHist>(ApiRoutes::employee_attendance_hist(),
                                                                   &attendanceHistoryFromJson, client, std::move(options));
}

// Strings are taken as they are, since dump would put them in JSON quotes; 5 becomes "5" and true
// becomes "true".
std::string textOf(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

} // namespace

// With version "v5", {"page": 2, "query": "?user_id=5&month=3"} gives page "2", user_id "5", month
// "3" and ver "v5". If a name occurs twice, the one read later replaces the earlier.
Json historyQueryParams(const Json& map, const std::optional<QString>& version)
{
    Json params = Json::object();
    if (map.is_object()) {
        for (const auto& [key, value] : map.items()) {
            // Skipped because textOf would send the word "null" as the value.
            if (value.is_null()) {
                continue;
            }
            if (key == "query" && value.is_string()) {
                QString text = QString::fromStdString(value.get<std::string>());
                // Without this the first name would be read as "?user_id".
                if (text.startsWith(QLatin1Char('?'))) {
                    text.remove(0, 1);
                }
                // Decoded here because the parameters are encoded when sent; a "%20" left in place
                // would have its percent sign encoded again.
                for (const auto& [name, item] : QUrlQuery(text).queryItems(QUrl::FullyDecoded)) {
                    params[name.toStdString()] = item.toStdString();
                }
                continue;
            }
            params[key] = textOf(value);
        }
    }
    // Comes after the loop so that a "ver" from the map or from inside the query text wins over
    // the default.
    if (version && !params.contains("ver")) {
        params["ver"] = version->toStdString();
    }
    return params;
}

// ---- own attendance ----

QCoro::Task<EmpAttendanceHist> SelfAttendanceRemoteDataSource::getEmployeeAttendanceHistory(Json query)
{
    co_return co_await getHistory(*m_client, historyQueryParams(query));
}

QCoro::Task<Json> SelfAttendanceRemoteDataSource::startAttendance(UserAttendanceParams params)
{
    co_return co_await postAction(*m_client, ApiRoutes::location_attendance_start(), params.startToJson());
}

QCoro::Task<Json> SelfAttendanceRemoteDataSource::endSelfAttendance(UserAttendanceParams params)
{
    co_return co_await postAction(*m_client, ApiRoutes::location_attendance_end(), params.endToJson());
}

QCoro::Task<Json> SelfAttendanceRemoteDataSource::startBreak(qint64 attendanceId)
{
    // The inner braces form a name and value pair, so the body is the object {"attendance_id": 12}
    // for id 12, not a list.
    co_return co_await postAction(*m_client, ApiRoutes::employee_break_start(), Json{{"attendance_id", attendanceId}});
}

QCoro::Task<Json> SelfAttendanceRemoteDataSource::endBreak(qint64 attendanceId)
{
    co_return co_await postAction(*m_client, ApiRoutes::employee_break_end(), Json{{"attendance_id", attendanceId}});
}

// ---- the location roster ----

QCoro::Task<LocationAttendanceResponse> LocationAttendanceRemoteDataSource::getLocationRoster(PageRequest request)
{
    const HttpResponse response =
        co_await RestClientPaging::postPaged(*m_client, ApiRoutes::location_attendance_hist(), std::move(request));
    co_return LocationAttendanceResponse::fromJson(HttpDelegate::objectBody(response));
}

// ---- the manager's tools ----

QCoro::Task<EmployeeSearchResponse> AttendanceManagementRemoteDataSource::searchEmployee(ApiPaginationParams params)
{
    // A page link is fetched with GET as it stands, and the other search parameters are not sent
    // again. Without a link, the search itself is posted.
    if (params.url) {
        co_return co_await HttpDelegate::getRequest<EmployeeSearchResponse>(*params.url, &EmployeeSearchResponse::fromJson,
                                                                            *m_client);
    }
    HttpDelegate::PostRequestOptions options;
    options.body = params.toJson();
    co_return co_await HttpDelegate::postRequest<EmployeeSearchResponse>(m_employeeList, &EmployeeSearchResponse::fromJson,
                                                                         *m_client, std::move(options));
}

QCoro::Task<EmpAttendanceHist> AttendanceManagementRemoteDataSource::getAttendanceHistory(Json query)
{
    // Asks for "v5" unless the query names a version, whereas the employee's own history sends no
    // version by default.
    co_return co_await getHistory(*m_client, historyQueryParams(query, QStringLiteral("v5")));
}

QCoro::Task<Json> AttendanceManagementRemoteDataSource::startAttendance(EmployeeStartParams params)
{
    co_return co_await postAction(*m_client, ApiRoutes::manager_attendance_start(), params.toJson());
}

QCoro::Task<Json> AttendanceManagementRemoteDataSource::endAttendance(EmployeeAttendanceParams params)
{
    co_return co_await postAction(*m_client, ApiRoutes::manager_attendance_end(), params.endToJson());
}

QCoro::Task<Json> AttendanceManagementRemoteDataSource::startBreak(EmployeeAttendanceParams params)
{
    co_return co_await postAction(*m_client, ApiRoutes::manager_break_start(), params.breakStartToJson());
}

QCoro::Task<Json> AttendanceManagementRemoteDataSource::endBreak(EmployeeAttendanceParams params)
{
    co_return co_await postAction(*m_client, ApiRoutes::manager_break_end(), params.breakEndToJson());
}

} // namespace zarvo
