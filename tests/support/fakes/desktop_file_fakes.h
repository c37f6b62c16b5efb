#pragma once

// Fakes of the desktop's file picker and URL launcher, registered for the
// life of the object.

#include "core/platform/file_selector.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/url_launcher.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace zarvo::test {

class FakeFileSelector final : public FileSelectorPlugin {
public:
    struct Request {
        bool multiple;
        QStringList extensions;
    };
    // What the next dialogs answer, in turn; an empty list is a cancel.
    QList<QStringList> answers;
    QList<Request> requests;

    QCoro::Task<QStringList> pickFiles(QWidget*, bool multiple, QStringList extensions) override
    {
        requests << Request{multiple, extensions};
        co_return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }
};

class FakeUrlLauncher final : public UrlLauncherPlugin {
public:
    QList<QUrl> launched;
    bool launch(const QUrl& url, LaunchMode) override
    {
        launched << url;
        return true;
    }
};

// Registers the fakes and restores the previous plug-ins when it goes.
struct DesktopFileFakes {
    DesktopFileFakes()
    {
        auto& plugins = PlatformPlugins::instance();
        m_selector = plugins.fileSelector;
        m_launcher = plugins.urlLauncher;
        plugins.fileSelector = selector;
        plugins.urlLauncher = launcher;
    }
    ~DesktopFileFakes()
    {
        auto& plugins = PlatformPlugins::instance();
        plugins.fileSelector = m_selector;
        plugins.urlLauncher = m_launcher;
    }
    std::shared_ptr<FakeFileSelector> selector = std::make_shared<FakeFileSelector>();
    std::shared_ptr<FakeUrlLauncher> launcher = std::make_shared<FakeUrlLauncher>();

private:
    std::shared_ptr<FileSelectorPlugin> m_selector;
    std::shared_ptr<UrlLauncherPlugin> m_launcher;
};

} // namespace zarvo::test
