/*
 * Keeps one employee's attendance history and runs the four attendance actions against the shift
 * that is open. History replies go into historyFlow, and those for the current month also into
 * currentMonthSnapshot, from which act finds the open record. An action is checked locally first,
 * then sent, and on success followed by a fresh read of the current month. History requests, that
 * fresh read and a reset share one generation counter, so a reply that has been overtaken can be
 * recognised and dropped.
 */
#include "features/attendance/application/self_attendance_bloc.h"

#include "core/error/rest_client_exception.h"
#include "core/helpers/clock.h"
#include "core/state/run_use_case.h"
#include "features/attendance/domain/attendance_repositories.h"

namespace zarvo {

namespace {


// Builds a failure for an action turned down here, before a request is made. The texts go through
// fromUtf8 because the Arabic ones are not ASCII.
Failure refusal(const char* en, const char* ar)
{
    const BilingualText text{QString::fromUtf8(en), QString::fromUtf8(ar)};
    return Failure(ClientException(text, text.en), Failure::Icon::error);
}

} // namespace

QString SelfAttendanceState::toString() const
{
    return QStringLiteral("SelfAttendanceState(historyFlow: ") + historyFlow.toString() +
           QStringLiteral(", currentMonthSnapshot: ") +
           (currentMonthSnapshot ? currentMonthSnapshot->toString() : QStringLiteral("null")) +
           QStringLiteral(", actionFlow: ") + actionFlow.toString() + QStringLiteral(")");
}

QString SelfAttendanceEvents::GetEmployeeAttendanceHistory::toString() const
{
    return QStringLiteral("SelfAttendanceEvent.getEmployeeAttendanceHistory(month: %1, year: %2)")
        .arg(numberOrNull(month), numberOrNull(year));
}

SelfAttendanceBloc::SelfAttendanceBloc(Deps deps) : Bloc(SelfAttendanceState{}), m_deps(std::move(deps))
{
    on<SelfAttendanceEvents::Reset>(
        [this](SelfAttendanceEvents::Reset, Emit& emit) -> HandlerTask {
            // Makes the replies still under way stale, so a late one cannot refill the history
            // that is cleared next. The actionFlow is left alone; ResetActionFlow clears that.
            ++m_historyGeneration;
            emit.update([](SelfAttendanceState s) {
                s.historyFlow = LoadFlow<EmpAttendanceHist>::initial();
                s.currentMonthSnapshot.reset();
                return s;
            });
            co_return;
        },
        EventTransformer::perKind);
    on(&SelfAttendanceBloc::onHistory, EventTransformer::perKind);
    // The four actions are registered separately, so act also checks the shared actionFlow to let
    // a running check-in, say, hold off a break.
    on<SelfAttendanceEvents::CheckIn>([this](SelfAttendanceEvents::CheckIn, Emit& emit) { return act(Action::checkIn, emit); }, EventTransformer::droppable);
    on<SelfAttendanceEvents::CheckOut>([this](SelfAttendanceEvents::CheckOut, Emit& emit) { return act(Action::checkOut, emit); }, EventTransformer::droppable);
    on<SelfAttendanceEvents::StartBreak>([this](SelfAttendanceEvents::StartBreak, Emit& emit) { return act(Action::startBreak, emit); },
                   EventTransformer::droppable);
    on<SelfAttendanceEvents::EndBreak>([this](SelfAttendanceEvents::EndBreak, Emit& emit) { return act(Action::endBreak, emit); }, EventTransformer::droppable);
    on<SelfAttendanceEvents::ResetActionFlow>(
        [](SelfAttendanceEvents::ResetActionFlow, Emit& emit) -> HandlerTask {
            emit.update([](SelfAttendanceState s) {
                s.actionFlow = ActionFlow::idle();
                return s;
            });
            co_return;
        },
        EventTransformer::perKind);
}

HandlerTask SelfAttendanceBloc::onHistory(SelfAttendanceEvents::GetEmployeeAttendanceHistory event, Emit& emit)
{
    // Taken before the first wait. If one request takes 1 and the next takes 2, the first reply
    // finds 1 against 2 and is dropped.
    const int generation = ++m_historyGeneration;
    const QDate today = clock().now().date();
    // Without a month the request counts as current, whatever the year. If today is in May, month
    // 5 without a year is current too, while month 4 without a year is sent as month 4 of this
    // year.
    const bool currentMonth = !event.month || (*event.month == today.month() && event.year.value_or(today.year()) == today.year());
    Json query = Json::object();
    if (!currentMonth) {
        query["month"] = *event.month;
        query["year"] = event.year.value_or(today.year());
    }
    const std::shared_ptr<EmployeeAttendanceHistoryUseCase> history = m_deps.history;
    // Holds its own copy of generation but reads the member anew at each call, so it notices
    // requests made during the wait.
    const auto stale = [this, generation] { return generation != m_historyGeneration; };
    // The callbacks refer to locals of this coroutine, which stay alive because it is suspended
    // here until runUseCase has finished.
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("own attendance history"),
                    [&] {
                        // Only historyFlow turns to loading. The snapshot stays, so openRecord
                        // keeps answering meanwhile.
                        emit.update([](SelfAttendanceState s) {
                            s.historyFlow = LoadFlow<EmpAttendanceHist>::loading();
                            return s;
                        });
                    },
                    [&](const Failure& failure) {
                        if (stale()) {
                            return;
                        }
                        emit.update([&](SelfAttendanceState s) {
                            s.historyFlow = LoadFlow<EmpAttendanceHist>::error(failure);
                            return s;
                        });
                    }},
        [&] { return (*history)(query); },
        [&](const EmpAttendanceHist& loaded) {
            if (stale()) {
                return;
            }
            emit.update([&](SelfAttendanceState s) {
                s.historyFlow = LoadFlow<EmpAttendanceHist>::loaded(loaded);
                // Another month is shown but not kept as the snapshot; otherwise browsing back
                // would change which shift the actions take as open.
                if (currentMonth) {
                    s.currentMonthSnapshot = loaded;
                }
                return s;
            });
        });
}

// Called by act after a success. It puts the current month into historyFlow even when another
// month was on view.
HandlerTask SelfAttendanceBloc::refreshCurrentMonth(Emit& emit)
{
    // Outdates a history request still under way, whose reply may have been read before the action
    // took effect.
    const int generation = ++m_historyGeneration;
    const std::shared_ptr<EmployeeAttendanceHistoryUseCase> history = m_deps.history;
    const Result<EmpAttendanceHist> result = co_await (*history)(Json::object());
    // A failed read is not reported: the action itself succeeded, and its result in actionFlow
    // stays as it is.
    if (result.isFailure() || generation != m_historyGeneration) {
        co_return;
    }
    emit.update([&](SelfAttendanceState s) {
        s.historyFlow = LoadFlow<EmpAttendanceHist>::loaded(result.value());
        s.currentMonthSnapshot = result.value();
        return s;
    });
}

HandlerTask SelfAttendanceBloc::act(Action action, Emit& emit)
{
    // Checked before anything else, so a dropped action changes nothing in the state.
    if (state().actionFlow.isLoading()) {
        logger().info(QStringLiteral("Own attendance: an action while one runs is dropped"));
        co_return;
    }
    const AttendanceRecordPtr open = state().openRecord();
    std::optional<Failure> refused;
    std::optional<qint64> attendanceId;
    // A check-in needs no open record and skips these checks. The other three need one with an
    // attendance, whose id they send.
    if (action != Action::checkIn) {
        if (!open || !open->attendance) {
            refused = refusal("There is no open attendance", "لا يوجد حضور مفتوح");
        } else {
            attendanceId = open->attendance->id;
            // The cast gives null for a record of another type, which then counts as having no
            // open break: ending a break is refused, starting one goes through.
            const auto* flex = dynamic_cast<const FlexibleAttendanceRecord*>(open.get());
            const bool breakOpen = flex && flex->openedBreak();
            if (action == Action::endBreak && !breakOpen) {
                refused = refusal("There is no open break", "لا توجد استراحة مفتوحة");
            } else if (action == Action::startBreak && breakOpen) {
                refused = refusal("A break is already open", "هناك استراحة مفتوحة بالفعل");
            }
        }
    }
    // A refusal ends in actionFlow like a failed request, but without a loading state or a call to
    // a use case.
    if (refused) {
        emit.update([&](SelfAttendanceState s) {
            s.actionFlow = ActionFlow::failure(*refused);
            return s;
        });
        co_return;
    }
    // A copy in the coroutine's own frame, which the request lambda below refers to while it runs.
    const Deps deps = m_deps;
    UserAttendanceParams params;
    // An empty std::function throws when called, so it is tested first and no uuid is passed
    // instead.
    params.deviceUuid = deps.deviceUuid ? deps.deviceUuid() : std::nullopt;
    params.allowAdhoc = false;
    // The id matters here for the check-out alone; the two break calls take it directly and do not
    // use params.
    params.attendanceId = action == Action::checkOut ? attendanceId : std::nullopt;
    bool succeeded = false;
    // Indexed by the value of Action, so the order must follow the enum: startBreak is 2 and gives
    // "break start". A new action needs an entry here.
    static const char* const names[] = {"check-in", "check-out", "break start", "break end"};
    logger().info(QStringLiteral("Own attendance: %1 sent").arg(QLatin1String(names[int(action)])));
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("own attendance action"),
                    [&] {
                        emit.update([](SelfAttendanceState s) {
                            s.actionFlow = ActionFlow::loading();
                            return s;
                        });
                    },
                    [&](const Failure& failure) {
                        emit.update([&](SelfAttendanceState s) {
                            s.actionFlow = ActionFlow::failure(failure);
                            return s;
                        });
                    }},
        [&]() -> QCoro::Task<Result<Json>> {
            // The last case breaks out to the return below, so every path returns a task. The
            // break cases may read attendanceId because the checks above have already returned
            // when it is unset.
            switch (action) {
            case Action::checkIn:
                return (*deps.start)(params);
            case Action::checkOut:
                return (*deps.end)(params);
            case Action::startBreak:
                return (*deps.startBreak)(*attendanceId);
            case Action::endBreak:
                break;
            }
            return (*deps.endBreak)(*attendanceId);
        },
        [&](const Json& message) {
            succeeded = true;
            emit.update([&](SelfAttendanceState s) {
                s.actionFlow = ActionFlow::success(message);
                return s;
            });
        });
    // Runs once success has been emitted, so the outcome shows without waiting for the reload.
    // After a failure the month is not read again.
    if (succeeded) {
        co_await refreshCurrentMonth(emit);
    }
}

ZARVO_BLOC_TEMPLATES(SelfAttendanceState, SelfAttendanceEvent);

} // namespace zarvo
