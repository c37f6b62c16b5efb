/*
 * Passes each call on to a data source and runs the resulting task through guard, which makes a
 * Result of either its value or its exception. The roster and the search first convert the wire
 * answer to the domain's type, inside the guarded task, so a conversion that throws becomes a
 * Failure too.
 */
#include "features/attendance/data/attendance_repositories_impl.h"

#include "core/error/rest_client_exception.h"

namespace zarvo {

namespace {

// The one guard of every attendance call. A history or page that does not
// decode is a fault of the answer or of ours: it becomes the internal
// failure (logged with its stack and reported) that the screens show with a
// retry, never an error that escapes the holder.
template <class T>
QCoro::Task<Result<T>> guard(QCoro::Task<T> call)
{
    try {
        // Awaited inside the try, because a coroutine's exception is stored in its task and
        // rethrown at the co_await. Returning the task unawaited would bypass both handlers.
        co_return co_await std::move(call);
    } catch (const RestClientException& error) {
        // Matched before the general handler so that the client's errors keep their own
        // conversion.
        co_return Failure::fromException(error);
    } catch (const std::exception&) {
        // current_exception keeps the thrown object with its real type, and it is only set while
        // the handler runs.
        co_return Failure::unexpected(std::current_exception());
    }
}

} // namespace

QCoro::Task<Result<EmpAttendanceHist>> SelfAttendanceRepositoryImpl::getEmployeeAttendanceHistory(HistoryQuery query)
{
    // The source's method is called before guard's try is entered. A source must therefore report
    // errors through its task, as a coroutine does, and not throw from the call itself.
    return guard(m_source->getEmployeeAttendanceHistory(std::move(query)));
}

QCoro::Task<Result<Json>> SelfAttendanceRepositoryImpl::startAttendance(UserAttendanceParams params)
{
    return guard(m_source->startAttendance(std::move(params)));
}

QCoro::Task<Result<Json>> SelfAttendanceRepositoryImpl::endSelfAttendance(UserAttendanceParams params)
{
    return guard(m_source->endSelfAttendance(std::move(params)));
}

QCoro::Task<Result<Json>> SelfAttendanceRepositoryImpl::startBreak(qint64 attendanceId)
{
    return guard(m_source->startBreak(attendanceId));
}

QCoro::Task<Result<Json>> SelfAttendanceRepositoryImpl::endBreak(qint64 attendanceId)
{
    return guard(m_source->endBreak(attendanceId));
}

QCoro::Task<Result<Paginated<AttendanceRecordEntity>>> LocationAttendanceRepositoryImpl::getLocationRoster(
    PageRequest request)
{
    const std::shared_ptr<LocationAttendanceDataSource> source = m_source;
    // The lambda captures nothing and takes the source and the request as parameters. Parameters
    // are moved into the coroutine's frame, while captures would die with the temporary lambda at
    // the end of this statement, before the answer arrives.
    return guard([](std::shared_ptr<LocationAttendanceDataSource> from, PageRequest asked)
                     -> QCoro::Task<Paginated<AttendanceRecordEntity>> {
        const LocationAttendanceResponse page = co_await from->getLocationRoster(std::move(asked));
        co_return page.toPaginated();
    }(source, std::move(request)));
}

QCoro::Task<Result<EmployeeSearchResult>> AttendanceManagementRepositoryImpl::searchEmployee(ApiPaginationParams params)
{
    // Takes its inputs as parameters for the same reason as the roster's lambda; its copy of the
    // shared pointer keeps the source alive until the answer is converted.
    return guard([](std::shared_ptr<AttendanceManagementDataSource> from,
                    ApiPaginationParams asked) -> QCoro::Task<EmployeeSearchResult> {
        const EmployeeSearchResponse answer = co_await from->searchEmployee(std::move(asked));
        co_return answer.toEntity();
    }(m_source, std::move(params)));
}

QCoro::Task<Result<EmpAttendanceHist>> AttendanceManagementRepositoryImpl::getAttendanceHistory(HistoryQuery query)
{
    return guard(m_source->getAttendanceHistory(std::move(query)));
}

QCoro::Task<Result<Json>> AttendanceManagementRepositoryImpl::startAttendance(EmployeeStartParams params)
{
    return guard(m_source->startAttendance(std::move(params)));
}

QCoro::Task<Result<Json>> AttendanceManagementRepositoryImpl::endAttendance(EmployeeAttendanceParams params)
{
    return guard(m_source->endAttendance(std::move(params)));
}

QCoro::Task<Result<Json>> AttendanceManagementRepositoryImpl::startBreak(EmployeeAttendanceParams params)
{
    return guard(m_source->startBreak(std::move(params)));
}

QCoro::Task<Result<Json>> AttendanceManagementRepositoryImpl::endBreak(EmployeeAttendanceParams params)
{
    return guard(m_source->endBreak(std::move(params)));
}

} // namespace zarvo
