#pragma once

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppSessionPrefs;
class HttpClientManager;

// Keeps the bearer tokens of the HTTP client manager (memory) and the session
// entries (the secure store) in step.
class BearerTokens {
public:
    BearerTokens(std::shared_ptr<AppSessionPrefs> prefs, HttpClientManager& manager);

    // Sets the manager's user token, then stores a non-empty token or removes
    // the stored one.
    QCoro::Task<void> setUserToken(std::optional<QString> token);
    QCoro::Task<void> setLocationToken(std::optional<QString> token);
    // Puts each stored non-empty token into the manager (an absent one leaves
    // the manager's as it is) and sets its device mode from the stored name,
    // unClaimed when none or unknown.
    void hydrateTokensFromStorage();

    [[nodiscard]] AppSessionPrefs& prefs() const { return *m_prefs; }
    [[nodiscard]] HttpClientManager& manager() const { return m_manager; }

private:
    std::shared_ptr<AppSessionPrefs> m_prefs;
    HttpClientManager& m_manager;
};

} // namespace zarvo
