#pragma once

// The one way a state holder's handler runs a use case.

#include "core/error/failure.h"
#include "core/state/handler_task.h"
#include "core/use_case/result.h"

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

#include <qcoro/qcorotask.h>

namespace zarvo {

// What a handler shows around one use case: its state while the call runs
// and its state after a failure. `name` is the subject of the log line
// ("password reset code", …).
struct UseCaseEmit {
    const EmitterBase& emitter;
    QString name;
    std::function<void()> loading;
    std::function<void(const Failure&)> failed;
};

// Emits `loading`, makes the call, and ends in a state either way:
// - a failure the call returns is logged (an expected one at info level, an
//   internal one as an error, which is reported) and emitted by `failed`;
// - an error the call throws is an internal failure: Failure::unexpected logs
//   it with its stack and reports it, and `failed` emits it;
// - a value goes to `onOk`.
// HandlerCanceled is not caught, and nothing is emitted once the handler is
// done (its holder closed, or a newer event superseded it): the handler's own
// await of this task then ends with HandlerCanceled.
//
//     co_await runUseCase(resetEmit(emit, QStringLiteral("code check")),
//                         [&] { return (*m_useCases.verifyOtp)(params); },
//                         [&](const Json&) { updateReset(emit, loaded); });
template <class Call, class OnOk>
QCoro::Task<void> runUseCase(UseCaseEmit emit, Call call, OnOk onOk)
{
    using Answer = typename std::invoke_result_t<Call>::value_type;
    if (emit.loading) {
        emit.loading();
    }
    std::optional<Answer> result;
    std::optional<Failure> thrown;
    try {
        result.emplace(co_await call());
    } catch (const std::exception&) {
        thrown = Failure::unexpected(std::current_exception());
    }
    if (emit.emitter.isDone()) {
        co_return;
    }
    if (thrown) {
        emit.failed(*thrown);
        co_return;
    }
    if (result->isFailure()) {
        logFailure(result->failure(), emit.name);
        emit.failed(result->failure());
        co_return;
    }
    onOk(result->value());
}

} // namespace zarvo
