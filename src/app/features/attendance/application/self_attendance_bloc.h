#pragma once

#include "core/state/bloc.h"
#include "core/state/flows.h"
#include "features/attendance/domain/attendance_history.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace zarvo {

class EmployeeAttendanceHistoryUseCase;
class StartAttendanceUseCase;
class EndSelfAttendanceUseCase;
class StartBreakUseCase;
class EndBreakUseCase;

// The signed-in employee's own attendance: the month being viewed, the
// current month (which tells whether a shift is open now), and the one
// action running or last finished.
struct SelfAttendanceState {
    // First: the screen's listener follows it.
    LoadFlow<EmpAttendanceHist> historyFlow;
    std::optional<EmpAttendanceHist> currentMonthSnapshot;
    ActionFlow actionFlow;

    [[nodiscard]] AttendanceRecordPtr openRecord() const
    {
        return currentMonthSnapshot ? currentMonthSnapshot->openShiftBaseAtt() : nullptr;
    }
    bool operator==(const SelfAttendanceState&) const = default;
    [[nodiscard]] QString toString() const;
};

namespace SelfAttendanceEvents {
struct Reset {
    bool operator==(const Reset&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("SelfAttendanceEvent.reset()"); }
};
struct GetEmployeeAttendanceHistory {
    std::optional<int> month;
    std::optional<int> year;
    static constexpr std::array kLoggedFields{"month", "year"};
    bool operator==(const GetEmployeeAttendanceHistory&) const = default;
    [[nodiscard]] QString toString() const;
};
struct CheckIn {
    bool operator==(const CheckIn&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("SelfAttendanceEvent.checkIn()"); }
};
struct CheckOut {
    bool operator==(const CheckOut&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("SelfAttendanceEvent.checkOut()"); }
};
struct StartBreak {
    bool operator==(const StartBreak&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("SelfAttendanceEvent.startBreak()"); }
};
struct EndBreak {
    bool operator==(const EndBreak&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("SelfAttendanceEvent.endBreak()"); }
};
struct ResetActionFlow {
    bool operator==(const ResetActionFlow&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("SelfAttendanceEvent.resetActionFlow()"); }
};
} // namespace SelfAttendanceEvents

using SelfAttendanceEvent =
    std::variant<SelfAttendanceEvents::Reset, SelfAttendanceEvents::GetEmployeeAttendanceHistory,
                 SelfAttendanceEvents::CheckIn, SelfAttendanceEvents::CheckOut, SelfAttendanceEvents::StartBreak,
                 SelfAttendanceEvents::EndBreak, SelfAttendanceEvents::ResetActionFlow>;

ZARVO_EXTERN_BLOC(SelfAttendanceState, SelfAttendanceEvent);

// Loads the employee's own history (a request without a month loads the
// current one) and checks in, checks out and starts or ends a break for the
// open shift the current month resolves. The check-in carries this
// terminal's device uuid and never asks for an ad-hoc attendance. While an
// action runs, further actions are dropped; after one succeeds the current
// month is read again. A history answered after a reset or a newer request
// is dropped. Make it with makeHolder.
class SelfAttendanceBloc final : public Bloc<SelfAttendanceState, SelfAttendanceEvent> {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<EmployeeAttendanceHistoryUseCase> history;
        std::shared_ptr<StartAttendanceUseCase> start;
        std::shared_ptr<EndSelfAttendanceUseCase> end;
        std::shared_ptr<StartBreakUseCase> startBreak;
        std::shared_ptr<EndBreakUseCase> endBreak;
        // The session's device uuid, read when a check-in or out is sent.
        std::function<std::optional<QString>()> deviceUuid;
    };

    explicit SelfAttendanceBloc(Deps deps);

private:
    using Emit = Emitter<SelfAttendanceState>;
    HandlerTask onHistory(SelfAttendanceEvents::GetEmployeeAttendanceHistory event, Emit& emit);
    enum class Action { checkIn, checkOut, startBreak, endBreak };
    HandlerTask act(Action action, Emit& emit);
    // The current month read again after an action, without a loading state.
    HandlerTask refreshCurrentMonth(Emit& emit);

    Deps m_deps;
    int m_historyGeneration = 0;
};

} // namespace zarvo
