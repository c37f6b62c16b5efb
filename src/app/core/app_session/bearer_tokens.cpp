/*
 * Writes each bearer token to the HTTP client manager and to the session entries, and can fill the
 * manager back from those entries. The setters update the manager before they wait for the store,
 * so it already has the new token while the write is under way.
 */
#include "core/app_session/bearer_tokens.h"

#include "core/app_session/data/app_session_prefs.h"
#include "core/networking/http_client_manager.h"

namespace zarvo {

namespace {
// An empty token counts as absent: the setters remove the stored entry instead of saving an empty
// string.
bool holdsText(const std::optional<QString>& token) { return token && !token->isEmpty(); }
} // namespace

BearerTokens::BearerTokens(std::shared_ptr<AppSessionPrefs> prefs, HttpClientManager& manager)
    : m_prefs(std::move(prefs)), m_manager(manager)
{
}

QCoro::Task<void> BearerTokens::setUserToken(std::optional<QString> token)
{
    m_manager.setUserToken(token);
    if (holdsText(token)) {
        co_await m_prefs->token().set(*token);
    } else {
        co_await m_prefs->token().remove();
    }
}

QCoro::Task<void> BearerTokens::setLocationToken(std::optional<QString> token)
{
    m_manager.setLocationToken(token);
    if (holdsText(token)) {
        co_await m_prefs->locationToken().set(*token);
    } else {
        co_await m_prefs->locationToken().remove();
    }
}

void BearerTokens::hydrateTokensFromStorage()
{
    if (const std::optional<QString> user = m_prefs->token().read(); holdsText(user)) {
        m_manager.setUserToken(user);
    }
    if (const std::optional<QString> location = m_prefs->locationToken().read(); holdsText(location)) {
        m_manager.setLocationToken(location);
    }
    const std::optional<QString> mode = m_prefs->deviceMode().read();
    // Unlike the tokens, the mode is set on each call, so an earlier one does not outlive a
    // missing entry.
    m_manager.setDeviceMode(mode ? deviceModeFromName(*mode).value_or(DeviceMode::unClaimed) : DeviceMode::unClaimed);
}

} // namespace zarvo
