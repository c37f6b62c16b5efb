#include "core/networking/session_context.h"

#include "core/helpers/service_locator.h"
#include "core/networking/http_client_manager.h"

namespace zarvo {

std::optional<QString> SessionContextSource::storedToken(TokenSource source) const
{
    const HttpClientManager& manager = HttpClientManager::instance();
    switch (source) {
    case TokenSource::user:
        return manager.userToken();
    case TokenSource::location:
        return manager.locationToken();
    case TokenSource::pat:
    case TokenSource::none:
        break;
    }
    return std::nullopt;
}

RequestSessionContext currentRequestContext()
{
    if (!sl().isRegistered<SessionContextSource>()) {
        return {};
    }
    return sl().get<SessionContextSource>()->currentRequestContext();
}

} // namespace zarvo
