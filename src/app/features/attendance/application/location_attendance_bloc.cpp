/*
 * Turns roster events into paged loads of two lists held in one state. The four load events end in
 * load, which picks a list and a page mode, hands that list as it stands to its own page flow, and
 * writes what comes back into the matching half of the state. The reset event bypasses load and
 * puts an empty state in place of the whole.
 */
#include "features/attendance/application/location_attendance_bloc.h"

#include "features/attendance/domain/attendance_repositories.h"

namespace zarvo {

namespace {

QString failureText(const std::optional<Failure>& failure)
{
    return failure ? failure->toString() : QStringLiteral("null");
}
} // namespace

QString LocationAttendanceState::toString() const
{
    return QStringLiteral("LocationAttendanceState(active: ") + active.toString(400) + QStringLiteral(", history: ") +
           history.toString(400) + QStringLiteral(", activeMoreFailure: ") + failureText(activeMoreFailure) +
           QStringLiteral(", historyMoreFailure: ") + failureText(historyMoreFailure) + QStringLiteral(")");
}

LocationAttendanceBloc::LocationAttendanceBloc(std::shared_ptr<AttendanceHistoryUseCase> useCase)
    : Bloc(LocationAttendanceState{}), m_useCase(std::move(useCase))
{
    using namespace LocationAttendanceEvents;
    on<GetActiveAttendance>([this](GetActiveAttendance, Emit& emit) { return load(List::active, PageMode::refresh, emit); },
                            EventTransformer::perKind);
    on<LoadMoreActive>([this](LoadMoreActive, Emit& emit) { return load(List::active, PageMode::loadMore, emit); },
                       EventTransformer::perKind);
    on<GetAttendanceHistory>(
        [this](GetAttendanceHistory, Emit& emit) { return load(List::history, PageMode::refresh, emit); },
        EventTransformer::perKind);
    on<LoadMoreHistory>([this](LoadMoreHistory, Emit& emit) { return load(List::history, PageMode::loadMore, emit); },
                        EventTransformer::perKind);
    on<Reset>(
        [](Reset, Emit& emit) -> HandlerTask {
            emit(LocationAttendanceState{});
            // Makes the lambda a coroutine; without it there would be no HandlerTask to return.
            co_return;
        },
        EventTransformer::perKind);
}

HandlerTask LocationAttendanceBloc::load(List list, PageMode mode, Emit& emit)
{
    const bool active = list == List::active;
    const auto field = [active](LocationAttendanceState& s) -> PagedAsync<AttendanceRecordEntity>& { return active ? s.active : s.history; };
    const auto moreFailure = [active](LocationAttendanceState& s) -> std::optional<Failure>& {
        return active ? s.activeMoreFailure : s.historyMoreFailure;
    };
    // A named copy, because field takes a mutable reference. It gives the flow the list as it
    // stood when this load began.
    LocationAttendanceState now = state();
    const PagedAsync<AttendanceRecordEntity> current = field(now);
    const std::shared_ptr<AttendanceHistoryUseCase> useCase = m_useCase;
    auto fetch = [useCase](PageRequest request) { return (*useCase)(std::move(request)); };
    // The active list asks for "today" 1 with 10 a page, the history for "today" 0 with 12 a page.
    Json filters{{"today", active ? 1 : 0}};
    co_await (active ? m_activePages : m_historyPages)
        .loadPage(
            current, fetch, std::move(filters), mode,
            [&emit, field, moreFailure, mode](PagedAsync<AttendanceRecordEntity> next) {
                // Edits the state handed in, not the earlier copy in now, so what the other list
                // gained during the wait is not overwritten.
                emit.update([&](LocationAttendanceState s) {
                    PagedAsync<AttendanceRecordEntity>& target = field(s);
                    // A further page that failed leaves the items shown.
                    if (next.isError() && mode == PageMode::loadMore && target.asLoaded()) {
                        target = PagedAsync<AttendanceRecordEntity>::loaded(target.asLoaded()->items,
                                                                           target.asLoaded()->meta, false);
                        moreFailure(s) = next.failure();
                        return s;
                    }
                    target = std::move(next);
                    // A result that is stored in the list also clears an older further-page
                    // failure, so the two do not linger side by side.
                    moreFailure(s).reset();
                    return s;
                });
            },
            active ? kActivePageSize : kHistoryPageSize);
}

ZARVO_BLOC_TEMPLATES(LocationAttendanceState, LocationAttendanceEvent);

} // namespace zarvo
