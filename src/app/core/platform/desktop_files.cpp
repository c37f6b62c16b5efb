/*
 * Opens URLs through the registered launcher or Qt's desktop services, and filters dropped URLs
 * down to local regular files.
 */
#include "core/platform/drag_and_drop.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/url_launcher.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace zarvo {

namespace {

class QtUrlLauncher final : public UrlLauncherPlugin {
public:
    bool launch(const QUrl& url, LaunchMode) override { return QDesktopServices::openUrl(url); }
};

} // namespace

UrlLauncherPlugin& urlLauncher()
{
    // The registry is read on each call, so a launcher registered later replaces the fallback from
    // then on.
    if (const auto& registered = PlatformPlugins::instance().urlLauncher) {
        return *registered;
    }
    static QtUrlLauncher fallback;
    return fallback;
}

bool launchHttpsUrl(const QUrl& url, LaunchMode mode)
{
    // User info is refused because text before an "@" can make a link look as if it led to another
    // host.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
        !url.userInfo().isEmpty()) {
        return false;
    }
    return urlLauncher().launch(url, mode);
}

QStringList localRegularFiles(const QList<QUrl>& urls)
{
    QStringList out;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            continue;
        }
        // isFile() follows a symbolic link to its target, so links need their own test.
        const QFileInfo info(url.toLocalFile());
        // A link could point anywhere (a device, another user's file);
        // only the file itself is taken.
        if (info.isSymLink() || !info.isFile()) {
            continue;
        }
        out << info.absoluteFilePath();
    }
    return out;
}

} // namespace zarvo
