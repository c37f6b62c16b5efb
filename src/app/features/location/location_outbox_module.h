#pragma once

#include "core/helpers/service_locator.h"

#include <functional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// One drain of the outbox under the device's present token, then the count
// of the operations still in it: what the binding holder asks before the
// device moves to another location or is released.
[[nodiscard]] std::function<QCoro::Task<qint64>()> unsentAfterDrain(ServiceLocator& locator);

} // namespace zarvo
