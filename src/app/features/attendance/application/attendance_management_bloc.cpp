/*
 * Turns the manager's attendance events into state changes: the constructor binds each event kind
 * to a handler, and a handler reads the state, awaits a use case and writes the outcome back
 * through the emitter. Two counters tie answers to the moment they were asked for: one for the
 * employee search, one for the selected employee, each compared again after the await. History
 * needs a selected employee, and an ad-hoc start needs an earlier ordinary start whose params it
 * repeats. Starts report in startFlow and the other actions in actionFlow, and either one loading
 * holds back both.
 */
#include "features/attendance/application/attendance_management_bloc.h"

#include "core/error/rest_client_exception.h"
#include "core/helpers/clock.h"
#include "core/state/run_use_case.h"
#include "features/attendance/domain/attendance_repositories.h"

namespace zarvo {

namespace {


// Wraps a refusal made on the device as a Failure, so that it reaches the flows in the same form
// as a failed request.
Failure managementRefusal(const BilingualText& text) { return Failure(ClientException(text, text.en), Failure::Icon::error); }

// A time the back-end would be sent, refused when it lies ahead of now.
std::optional<Failure> futureRefusal(const QString& managerTime)
{
    // The text is parsed before it is compared, so empty or malformed input ends as a refusal and
    // the optional is not dereferenced without a value.
    const std::optional<QDateTime> time = parseManagerTime(managerTime);
    if (!time) {
        return managementRefusal(BilingualText{QStringLiteral("Enter a valid time"), QStringLiteral("أدخل وقتًا صحيحًا")});
    }
    // The sense is inverted: a value here is the reason to refuse, and no value means the time may
    // be sent.
    if (const std::optional<BilingualText> refused = futureTimeRefusal(*time)) {
        return managementRefusal(*refused);
    }
    return std::nullopt;
}

} // namespace

// The query is given by its length, not its text, so a search for "omar" reads as "4 chars".
// Optional parts that are not set print as "null".
QString AttendanceManagementState::toString() const
{
    return QStringLiteral("AttendanceManagementState(employees: ") + employees.toString(400) +
           QStringLiteral(", query: ") + QString::number(query.size()) + QStringLiteral(" chars, selectedEmployee: ") +
           (selectedEmployee ? selectedEmployee->toString() : QStringLiteral("null")) + QStringLiteral(", historyFlow: ") +
           historyFlow.toString() + QStringLiteral(", currentMonthSnapshot: ") +
           (currentMonthSnapshot ? currentMonthSnapshot->toString() : QStringLiteral("null")) +
           QStringLiteral(", startFlow: ") + startFlow.toString() + QStringLiteral(", actionFlow: ") +
           actionFlow.toString() + QStringLiteral(")");
}

// Counts the text as it was typed, before onSearch trims it: " omar " gives 6 chars here, while
// the state's query then has 4.
QString AttendanceManagementEvents::Search::toString() const
{
    return QStringLiteral("AttendanceManagementEvent.search(query: %1 chars)").arg(query.size());
}
QString AttendanceManagementEvents::SelectEmployee::toString() const
{
    return QStringLiteral("AttendanceManagementEvent.selectEmployee(employee: ") + employee.toString() + u')';
}
// A month or year left out prints as null, which tells a request for the default month apart from
// one that names it.
QString AttendanceManagementEvents::EmployeeAttendanceHistory::toString() const
{
    return QStringLiteral("AttendanceManagementEvent.employeeAttendanceHistory(month: %1, year: %2)")
        .arg(numberOrNull(month), numberOrNull(year));
}
// Of the params, the employee's id and the ad-hoc flag are printed; the start time is left out.
QString AttendanceManagementEvents::StartOnBehalf::toString() const
{
    return QStringLiteral("AttendanceManagementEvent.startOnBehalf(userId: %1, allowAdhoc: %2)")
        .arg(params.userId)
        .arg(params.allowAdhoc ? QStringLiteral("true") : QStringLiteral("false"));
}
QString AttendanceManagementEvents::EndEmployeeAttendance::toString() const
{
    return QStringLiteral("AttendanceManagementEvent.endEmployeeAttendance(userId: %1)").arg(params.userId);
}
QString AttendanceManagementEvents::StartEmployeeBreak::toString() const
{
    return QStringLiteral("AttendanceManagementEvent.startEmployeeBreak(userId: %1)").arg(params.userId);
}
QString AttendanceManagementEvents::EndEmployeeBreak::toString() const
{
    return QStringLiteral("AttendanceManagementEvent.endEmployeeBreak(userId: %1)").arg(params.userId);
}

AttendanceManagementBloc::AttendanceManagementBloc(UseCases useCases)
    : Bloc(AttendanceManagementState{}), m_useCases(std::move(useCases))
{
    // Restarting suits typing, where the newest text is the one that counts. onSearch still
    // compares generations itself before it writes a result.
    on(&AttendanceManagementBloc::onSearch, EventTransformer::restartable);
    // Two runs at once would both start from the same items and the same next page, so a repeat is
    // dropped while one runs.
    on(&AttendanceManagementBloc::onLoadMore, EventTransformer::droppable);
    on<AttendanceManagementEvents::ClearSearch>(
        [this](AttendanceManagementEvents::ClearSearch, Emit& emit) -> HandlerTask {
            // Without this step a search or further page still running would pass its generation
            // check and fill the list again after it was cleared.
            ++m_searchGeneration;
            emit.update([](AttendanceManagementState s) {
                s.employees = PagedAsync<EmployeeEntity>::idle();
                s.query.clear();
                s.loadMoreFailure.reset();
                return s;
            });
            co_return;
        },
        EventTransformer::perKind);
    on<AttendanceManagementEvents::GetLocalEmployees>(
        [](AttendanceManagementEvents::GetLocalEmployees, Emit& emit) -> HandlerTask {
            emit.update([](AttendanceManagementState s) {
                // Sends no request. A loaded list keeps its items and page data and loses its mark
                // of a further page loading; a list in another state stays as it is. The new value
                // is built before the assignment replaces the one that `loaded` points into.
                if (const auto* loaded = s.employees.asLoaded()) {
                    s.employees = PagedAsync<EmployeeEntity>::loaded(loaded->items, loaded->meta, false);
                }
                return s;
            });
            co_return;
        },
        EventTransformer::perKind);
    on(&AttendanceManagementBloc::onSelectEmployee, EventTransformer::perKind);
    on(&AttendanceManagementBloc::onEmployeeAttendanceHistory, EventTransformer::perKind);
    on(&AttendanceManagementBloc::onUpdateLastAttendance, EventTransformer::perKind);
    // Dropping covers repeats of one event. The busy check inside the handlers covers the mix,
    // such as ending a break while a start is loading.
    on(&AttendanceManagementBloc::onStartOnBehalf, EventTransformer::droppable);
    on(&AttendanceManagementBloc::onStartAdHoc, EventTransformer::droppable);
    on(&AttendanceManagementBloc::onEndEmployeeAttendance, EventTransformer::droppable);
    on(&AttendanceManagementBloc::onStartEmployeeBreak, EventTransformer::droppable);
    on(&AttendanceManagementBloc::onEndEmployeeBreak, EventTransformer::droppable);
    on<AttendanceManagementEvents::ResetStartFlow>(
        [](AttendanceManagementEvents::ResetStartFlow, Emit& emit) -> HandlerTask {
            emit.update([](AttendanceManagementState s) {
                // The params of the last start are kept, so an ad-hoc start can still follow after
                // the flow is reset.
                s.startFlow = ActionFlow::idle();
                return s;
            });
            co_return;
        },
        EventTransformer::perKind);
    on<AttendanceManagementEvents::ResetActionFlow>(
        [](AttendanceManagementEvents::ResetActionFlow, Emit& emit) -> HandlerTask {
            emit.update([](AttendanceManagementState s) {
                s.actionFlow = ActionFlow::idle();
                return s;
            });
            co_return;
        },
        EventTransformer::perKind);
}

// For user 7, March 2025 gives "?month=3&year=2025&user_id=7", and the current month gives
// "?user_id=7". With currentMonth set, month and year are ignored and may be empty; otherwise a
// missing one is written as 0.
Json AttendanceManagementBloc::historyQuery(qint64 userId, std::optional<int> month, std::optional<int> year,
                                            bool currentMonth)
{
    const QString text = currentMonth ? QStringLiteral("?user_id=%1").arg(userId)
                                      : QStringLiteral("?month=%1&year=%2&user_id=%3")
                                            .arg(month.value_or(0))
                                            .arg(year.value_or(0))
                                            .arg(userId);
    return Json{{"query", text.toStdString()}};
}

// ---- search ----

HandlerTask AttendanceManagementBloc::onSearch(AttendanceManagementEvents::Search event, Emit& emit)
{
    // Raised before the text is looked at, so a blank search also makes the answers still on their
    // way stale.
    const int generation = ++m_searchGeneration;
    const QString query = event.query.trimmed();
    // Text of spaces alone counts as empty and has the effect of ClearSearch, with no request
    // sent.
    if (query.isEmpty()) {
        emit.update([](AttendanceManagementState s) {
            s.employees = PagedAsync<EmployeeEntity>::idle();
            s.query.clear();
            s.loadMoreFailure.reset();
            return s;
        });
        co_return;
    }
    // The local copy keeps the use case alive while the request is awaited. The callbacks below
    // capture locals by reference, which works because the coroutine's frame holds them until the
    // await ends.
    const std::shared_ptr<EmployeeSearchUseCase> search = m_useCases.search;
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("employee search"),
                    [&] {
                        emit.update([&](AttendanceManagementState s) {
                            s.employees = PagedAsync<EmployeeEntity>::loading();
                            // The query is stored when the search starts, so the state names the
                            // searched text even when the request fails.
                            s.query = query;
                            s.loadMoreFailure.reset();
                            return s;
                        });
                    },
                    [&](const Failure& failure) {
                        // A failure of an older search must not replace the newer search's list
                        // with an error.
                        if (generation != m_searchGeneration) {
                            return;
                        }
                        emit.update([&](AttendanceManagementState s) {
                            s.employees = PagedAsync<EmployeeEntity>::error(failure);
                            return s;
                        });
                    }},
        [&] { return (*search)(ApiPaginationParams{std::nullopt, employeeSearchQuery(query, kPerPage)}); },
        [&](const EmployeeSearchResult& result) {
            if (generation != m_searchGeneration) {
                return;
            }
            emit.update([&](AttendanceManagementState s) {
                // The first page replaces the list. The next page's address is kept with it, and
                // onLoadMore continues from there.
                s.employees = PagedAsync<EmployeeEntity>::loaded(result.employees, PageMeta::url(result.nextPageUrl));
                return s;
            });
        });
}

HandlerTask AttendanceManagementBloc::onLoadMore(AttendanceManagementEvents::LoadMore, Emit& emit)
{
    const PagedAsync<EmployeeEntity> current = state().employees;
    const PageMetaPtr meta = current.meta();
    // No page data or no address means that there is nothing further to fetch, and the event then
    // ends without a change.
    const std::optional<QString> url = meta ? meta->nextPageUrl() : std::nullopt;
    // This check must stay ahead of the asLoaded() call below, which is dereferenced without a
    // test and relies on canLoadMore() holding just for a loaded list.
    if (!current.canLoadMore() || !url) {
        co_return;
    }
    // Read but not raised: a page belongs to the search that produced the list. A new search or a
    // clear makes the page stale, while the page itself makes nothing else stale.
    const int generation = m_searchGeneration;
    const std::shared_ptr<const std::vector<EmployeeEntity>> kept = current.asLoaded()->items;
    const std::shared_ptr<EmployeeSearchUseCase> search = m_useCases.search;
    const auto stale = [this, generation] { return generation != m_searchGeneration; };
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("employee search, further page"),
                    [&] {
                        emit.update([&](AttendanceManagementState s) {
                            // The last argument marks a further page as loading while the items
                            // found so far stay in the list.
                            s.employees = PagedAsync<EmployeeEntity>::loaded(kept, meta, true);
                            s.loadMoreFailure.reset();
                            return s;
                        });
                    },
                    [&](const Failure& failure) {
                        if (stale()) {
                            return;
                        }
                        // The employees found so far stay; the page can be asked again.
                        emit.update([&](AttendanceManagementState s) {
                            s.employees = PagedAsync<EmployeeEntity>::loaded(kept, meta, false);
                            s.loadMoreFailure = failure;
                            return s;
                        });
                    }},
        [&] { return (*search)(ApiPaginationParams{url, QString()}); },
        [&](const EmployeeSearchResult& result) {
            if (stale()) {
                return;
            }
            // `kept` is shared and read-only, so the longer list is built as a new vector: 10 kept
            // and 3 received give 13, in page order.
            std::vector<EmployeeEntity> items(kept->begin(), kept->end());
            items.insert(items.end(), result.employees.begin(), result.employees.end());
            emit.update([&](AttendanceManagementState s) {
                // The items are moved out inside the callback, so it can run just once. The new
                // address replaces the old one, so the next LoadMore asks for the page after this
                // one.
                s.employees = PagedAsync<EmployeeEntity>::loaded(std::move(items), PageMeta::url(result.nextPageUrl));
                return s;
            });
        });
}

// ---- the selected employee ----

void AttendanceManagementBloc::onSelectEmployee(AttendanceManagementEvents::SelectEmployee event, Emit& emit)
{
    // Raised even when the same employee is chosen again, so a history still loading from before
    // is dropped in that case too.
    ++m_selectionGeneration;
    // The last start belonged to the employee selected before: an ad-hoc
    // start now must not repeat it for this one.
    m_lastStartParams.reset();
    emit.update([&](AttendanceManagementState s) {
        s.selectedEmployee = event.employee;
        // History and snapshot belong to the previous employee and go in the same update as the
        // selection, so no state shows one person's shifts under another's name.
        s.historyFlow = LoadFlow<EmpAttendanceHist>::initial();
        s.currentMonthSnapshot.reset();
        s.actionFlow = ActionFlow::idle();
        return s;
    });
}

HandlerTask AttendanceManagementBloc::onEmployeeAttendanceHistory(AttendanceManagementEvents::EmployeeAttendanceHistory event, Emit& emit)
{
    const std::optional<EmployeeEntity> employee = state().selectedEmployee;
    if (!employee) {
        co_return;
    }
    // Taken before the await and compared after it. Comparing employees instead would let through
    // an answer asked for before the same person was selected again.
    const int generation = m_selectionGeneration;
    const QDate today = clock().now().date();
    const int month = event.month.value_or(today.month());
    const int year = event.year.value_or(today.year());
    // An event without a month counts as the current one. With today in March 2025, month 3 and
    // year 2025 are current too and use the short query, while month 2 is sent with its month and
    // year.
    const bool currentMonth = !event.month || (month == today.month() && year == today.year());
    const Json query = historyQuery(employee->userId, month, year, currentMonth);
    const std::shared_ptr<ManagerAttendanceHistoryUseCase> history = m_useCases.history;
    const auto stale = [this, generation] { return generation != m_selectionGeneration; };
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("employee attendance history"),
                    [&] {
                        emit.update([](AttendanceManagementState s) {
                            // The snapshot is left alone here, so whether a shift is open stays
                            // known while another month loads.
                            s.historyFlow = LoadFlow<EmpAttendanceHist>::loading();
                            return s;
                        });
                    },
                    [&](const Failure& failure) {
                        if (stale()) {
                            return;
                        }
                        emit.update([&](AttendanceManagementState s) {
                            s.historyFlow = LoadFlow<EmpAttendanceHist>::error(failure);
                            return s;
                        });
                    }},
        [&] { return (*history)(query); },
        [&](const EmpAttendanceHist& loaded) {
            if (stale()) {
                return;
            }
            emit.update([&](AttendanceManagementState s) {
                s.historyFlow = LoadFlow<EmpAttendanceHist>::loaded(loaded);
                // Looking at February replaces the viewed history but not the snapshot, which has
                // to keep describing the current month.
                if (currentMonth) {
                    s.currentMonthSnapshot = loaded;
                }
                return s;
            });
        });
}

// A quiet refresh of the current month: it awaits the use case directly and shows neither a
// loading state nor an error.
HandlerTask AttendanceManagementBloc::onUpdateLastAttendance(AttendanceManagementEvents::UpdateLastAttendance, Emit& emit)
{
    const std::optional<EmployeeEntity> employee = state().selectedEmployee;
    if (!employee) {
        co_return;
    }
    const int generation = m_selectionGeneration;
    const std::shared_ptr<ManagerAttendanceHistoryUseCase> history = m_useCases.history;
    const Result<EmpAttendanceHist> result = co_await (*history)(historyQuery(employee->userId, {}, {}, true));
    // Failure is tested before value() is read below, and the generation is compared because the
    // selection may have changed during the await.
    if (result.isFailure() || generation != m_selectionGeneration) {
        // The refresh after an action leaves the state as it was.
        co_return;
    }
    emit.update([&](AttendanceManagementState s) {
        // Both fields get the same result, so a manager who was viewing another month is brought
        // back to the current one.
        s.historyFlow = LoadFlow<EmpAttendanceHist>::loaded(result.value());
        s.currentMonthSnapshot = result.value();
        return s;
    });
}

// ---- actions ----

bool AttendanceManagementBloc::refuseWhileBusy(const char* what) const
{
    if (!state().busy()) {
        return false;
    }
    logger().info(QStringLiteral("Attendance management: a %1 while a request runs is dropped").arg(QLatin1String(what)));
    return true;
}

HandlerTask AttendanceManagementBloc::onStartOnBehalf(AttendanceManagementEvents::StartOnBehalf event, Emit& emit)
{
    if (refuseWhileBusy("start")) {
        co_return;
    }
    // The time is checked after the busy test, so a refusal does not overwrite the loading state
    // of a start that is still running.
    if (const std::optional<Failure> refused = futureRefusal(event.params.startTime)) {
        emit.update([&](AttendanceManagementState s) {
            s.startFlow = ActionFlow::failure(*refused);
            return s;
        });
        co_return;
    }
    // Stored once the local checks have passed and before the request goes out: a start that the
    // back-end rejects can be repeated as ad-hoc, while one refused here cannot. It has to come
    // before the next line, which moves the params away.
    m_lastStartParams = event.params;
    co_await start(std::move(event.params), emit);
}

// Repeats the last start with ad-hoc allowed. Without a stored start it does nothing, and the
// order of the test then skips the busy log line as well.
HandlerTask AttendanceManagementBloc::onStartAdHoc(AttendanceManagementEvents::StartAdHoc, Emit& emit)
{
    if (!m_lastStartParams || refuseWhileBusy("start")) {
        co_return;
    }
    // The flag is set on a copy, so the stored params stay as the form sent them.
    EmployeeStartParams params = *m_lastStartParams;
    params.allowAdhoc = true;
    co_await start(std::move(params), emit);
}

// Shared by the ordinary and the ad-hoc start, which do the busy check before calling. The params
// come by value because a reference could outlive its source across the await.
HandlerTask AttendanceManagementBloc::start(EmployeeStartParams params, Emit& emit)
{
    const std::shared_ptr<ManagerStartAttendanceUseCase> useCase = m_useCases.start;
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("start on an employee's behalf"),
                    [&] {
                        emit.update([](AttendanceManagementState s) {
                            // This is what makes busy() true, so from here until the outcome is
                            // written further starts and actions are refused.
                            s.startFlow = ActionFlow::loading();
                            return s;
                        });
                    },
                    [&](const Failure& failure) {
                        emit.update([&](AttendanceManagementState s) {
                            s.startFlow = ActionFlow::failure(failure);
                            return s;
                        });
                    }},
        [&] { return (*useCase)(params); },
        [&](const Json& message) {
            emit.update([&](AttendanceManagementState s) {
                s.startFlow = ActionFlow::success(message);
                return s;
            });
        });
}

HandlerTask AttendanceManagementBloc::onEndEmployeeAttendance(AttendanceManagementEvents::EndEmployeeAttendance event, Emit& emit)
{
    co_await act(Action::end, std::move(event.params), emit);
}

HandlerTask AttendanceManagementBloc::onStartEmployeeBreak(AttendanceManagementEvents::StartEmployeeBreak event, Emit& emit)
{
    co_await act(Action::startBreak, std::move(event.params), emit);
}

HandlerTask AttendanceManagementBloc::onEndEmployeeBreak(AttendanceManagementEvents::EndEmployeeBreak event, Emit& emit)
{
    co_await act(Action::endBreak, std::move(event.params), emit);
}

// The common path of ending a shift and of starting and ending a break. It does its own busy and
// time checks, so the three handlers only name the action and hand over their params.
HandlerTask AttendanceManagementBloc::act(Action action, EmployeeAttendanceParams params, Emit& emit)
{
    if (refuseWhileBusy("manager action")) {
        co_return;
    }
    if (const std::optional<Failure> refused = futureRefusal(params.time)) {
        emit.update([&](AttendanceManagementState s) {
            s.actionFlow = ActionFlow::failure(*refused);
            return s;
        });
        co_return;
    }
    // The whole set is copied because the action decides later which use case runs, and the copy
    // keeps that one alive during the await.
    const UseCases useCases = m_useCases;
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("attendance action on an employee's behalf"),
                    [&] {
                        emit.update([](AttendanceManagementState s) {
                            s.actionFlow = ActionFlow::loading();
                            return s;
                        });
                    },
                    [&](const Failure& failure) {
                        emit.update([&](AttendanceManagementState s) {
                            s.actionFlow = ActionFlow::failure(failure);
                            return s;
                        });
                    }},
        [&]() -> QCoro::Task<Result<Json>> {
            // Returns the chosen use case's task for runUseCase to await. There is no default
            // branch, so compilers that check enum switches can point out an action added later;
            // endBreak leaves the switch so that each path ends in a return.
            switch (action) {
            case Action::end:
                return (*useCases.end)(params);
            case Action::startBreak:
                return (*useCases.startBreak)(params);
            case Action::endBreak:
                break;
            }
            return (*useCases.endBreak)(params);
        },
        [&](const Json& message) {
            emit.update([&](AttendanceManagementState s) {
                // The back-end's answer is kept in the flow until another action, a reset or a new
                // selection replaces it.
                s.actionFlow = ActionFlow::success(message);
                return s;
            });
        });
}

// Counterpart of ZARVO_EXTERN_BLOC in the header; the two have to name the same state and event
// types.
ZARVO_BLOC_TEMPLATES(AttendanceManagementState, AttendanceManagementEvent);

} // namespace zarvo
