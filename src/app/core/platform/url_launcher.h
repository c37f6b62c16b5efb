#pragma once

#include <QUrl>

namespace zarvo {

enum class LaunchMode { platformDefault, externalApplication };

// Hands an address to the system (browser, viewer).
class UrlLauncherPlugin {
public:
    virtual ~UrlLauncherPlugin() = default;
    virtual bool launch(const QUrl& url, LaunchMode mode) = 0;
};

// The registered launcher, or the desktop services of Qt when none is.
[[nodiscard]] UrlLauncherPlugin& urlLauncher();

// Opens `url` only when it is an https address with a host and no user
// information; anything else is refused (false) before the system sees it.
bool launchHttpsUrl(const QUrl& url, LaunchMode mode = LaunchMode::externalApplication);

} // namespace zarvo
