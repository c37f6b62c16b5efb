#pragma once

#include "core/helpers/service_locator.h"

#include <memory>

namespace zarvo {

class OpenTillSession;

// Whether a till session is open on this device, read from the till's
// session rows as they change (one watch per screen that asks).
[[nodiscard]] std::shared_ptr<OpenTillSession> watchOpenTillSession(ServiceLocator& locator);

} // namespace zarvo
