#pragma once

#include "core/state/bloc.h"
#include "core/state/paged_async.h"
#include "features/attendance/domain/attendance_entities.h"

#include <memory>
#include <optional>
#include <variant>

namespace zarvo {

class AttendanceHistoryUseCase;

// The two lists of the location's roster: those clocked in now, and the
// attendance history.
struct LocationAttendanceState {
    PagedAsync<AttendanceRecordEntity> active;
    PagedAsync<AttendanceRecordEntity> history;
    // A further page that failed: the list keeps what it showed, and the
    // screen flashes this and offers the page again.
    std::optional<Failure> activeMoreFailure;
    std::optional<Failure> historyMoreFailure;

    bool operator==(const LocationAttendanceState&) const = default;
    [[nodiscard]] QString toString() const;
};

namespace LocationAttendanceEvents {
struct GetActiveAttendance {
    bool operator==(const GetActiveAttendance&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("LocationAttendanceEvent.getActiveAttendance()"); }
};
struct LoadMoreActive {
    bool operator==(const LoadMoreActive&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("LocationAttendanceEvent.loadMoreActive()"); }
};
struct GetAttendanceHistory {
    bool operator==(const GetAttendanceHistory&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("LocationAttendanceEvent.getAttendanceHistory()"); }
};
struct LoadMoreHistory {
    bool operator==(const LoadMoreHistory&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("LocationAttendanceEvent.loadMoreHistory()"); }
};
struct Reset {
    bool operator==(const Reset&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("LocationAttendanceEvent.reset()"); }
};
} // namespace LocationAttendanceEvents

using LocationAttendanceEvent =
    std::variant<LocationAttendanceEvents::GetActiveAttendance, LocationAttendanceEvents::LoadMoreActive,
                 LocationAttendanceEvents::GetAttendanceHistory, LocationAttendanceEvents::LoadMoreHistory,
                 LocationAttendanceEvents::Reset>;

ZARVO_EXTERN_BLOC(LocationAttendanceState, LocationAttendanceEvent);

// Loads the roster's pages: the active list 10 a page with "today" 1, the
// history 12 a page with "today" 0. Events of one kind run one at a time;
// the two lists load independently. A page answered after a later request
// of its list is dropped. Make it with makeHolder.
class LocationAttendanceBloc final : public Bloc<LocationAttendanceState, LocationAttendanceEvent> {
    Q_OBJECT
public:
    static constexpr int kActivePageSize = 10;
    static constexpr int kHistoryPageSize = 12;

    explicit LocationAttendanceBloc(std::shared_ptr<AttendanceHistoryUseCase> useCase);

private:
    using Emit = Emitter<LocationAttendanceState>;
    enum class List { active, history };
    HandlerTask load(List list, PageMode mode, Emit& emit);

    std::shared_ptr<AttendanceHistoryUseCase> m_useCase;
    PagedFlow<AttendanceRecordEntity> m_activePages;
    PagedFlow<AttendanceRecordEntity> m_historyPages;
};

} // namespace zarvo
