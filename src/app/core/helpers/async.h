#pragma once

#include "core/logging/logger.h"
#include "core/state/bloc_base.h"

#include <qcoro/qcorotask.h>

namespace zarvo {

namespace detail {
template <class T>
QCoro::Task<void> guardDetached(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (const HandlerCanceled&) {
        // The state holder it ran for closed: the work just ends.
    } catch (...) {
        logger().logZoneError(LoggedError::current(), std::nullopt);
    }
}
} // namespace detail

// Starts work without awaiting it. Whatever it throws is logged as a zone
// error instead of vanishing with the dropped task; work a closed state
// holder canceled ends silently.
template <class T>
void fireAndForget(QCoro::Task<T>&& task)
{
    detail::guardDetached(std::move(task));
}

} // namespace zarvo
