#pragma once

#include "core/helpers/service_locator.h"

#include <chrono>
#include <functional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// How long a move waits for the outbox's drain before it counts what is left.
inline constexpr std::chrono::seconds kMoveDrainLimit{20};

// One drain of the outbox under the device's present token (kMoveDrainLimit
// at the most), then the count of the operations still in it: what the
// binding holder asks before the device moves to another location or is
// released.
[[nodiscard]] std::function<QCoro::Task<qint64>()> unsentAfterDrain(ServiceLocator& locator);

} // namespace zarvo
