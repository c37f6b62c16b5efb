#include "core/networking/session_context.h"

#include "core/helpers/service_locator.h"

namespace zarvo {

RequestSessionContext currentRequestContext()
{
    if (!sl().isRegistered<SessionContextSource>()) {
        return {};
    }
    return sl().get<SessionContextSource>()->currentRequestContext();
}

} // namespace zarvo
