// Which layer may include what, read from the sources themselves: a widget
// reached from the transport or a service, a data source reached from a
// domain interface, or an application header reached from the host is a
// failure naming the chain of includes that leads to it.

#include "test_dirs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct Include {
    QString text;   // as written
    bool angled;    // <…> rather than "…"
};

QList<Include> includesOf(const QString& path)
{
    static const QRegularExpression directive(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
                                              QRegularExpression::MultilineOption);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString text = QString::fromUtf8(file.readAll());
    QList<Include> out;
    for (auto it = directive.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out.append({match.captured(2), match.captured(1) == u"<"});
    }
    return out;
}

QString appDir() { return QDir(zarvo::test::sourceDir()).filePath(QStringLiteral("src/app")); }
QString relativeToSource(const QString& path) { return QDir(zarvo::test::sourceDir()).relativeFilePath(path); }

// A quoted include as the compiler finds it: beside the including file, then
// under src/app. Empty for a header outside the project.
QString resolve(const QString& from, const Include& include)
{
    if (include.angled) {
        return {};
    }
    for (const QString& base : {QFileInfo(from).absolutePath(), appDir()}) {
        const QString candidate = QDir::cleanPath(QDir(base).filePath(include.text));
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return {};
}

// The chain of includes from `file` to the first one `forbidden` names, or an
// empty list. Follows the project's own headers.
QStringList chainTo(const QString& file, const std::function<bool(const QString&, const Include&)>& forbidden,
                    QHash<QString, QStringList>& memo, QSet<QString>& visiting)
{
    if (const auto it = memo.constFind(file); it != memo.constEnd()) {
        return *it;
    }
    if (visiting.contains(file)) {
        return {};
    }
    visiting.insert(file);
    QStringList found;
    for (const Include& include : includesOf(file)) {
        const QString resolved = resolve(file, include);
        if (forbidden(resolved, include)) {
            found = {include.text};
            break;
        }
        if (!resolved.isEmpty()) {
            const QStringList below = chainTo(resolved, forbidden, memo, visiting);
            if (!below.isEmpty()) {
                found = QStringList{relativeToSource(resolved)} + below;
                break;
            }
        }
    }
    visiting.remove(file);
    memo.insert(file, found);
    return found;
}

QStringList sourcesUnder(const QString& folder)
{
    QStringList out;
    if (!QFileInfo(folder).isDir()) {
        return out;
    }
    QDirIterator it(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        out.append(it.next());
    }
    out.sort();
    return out;
}

// Every file of the rule's folders whose includes reach what it forbids.
QStringList violations(const QStringList& files, const std::function<bool(const QString&, const Include&)>& forbidden)
{
    QHash<QString, QStringList> memo;
    QSet<QString> visiting;
    QStringList out;
    for (const QString& file : files) {
        const QStringList chain = chainTo(file, forbidden, memo, visiting);
        if (!chain.isEmpty()) {
            out.append(relativeToSource(file) + QStringLiteral(" -> ") + chain.join(QStringLiteral(" -> ")));
        }
    }
    return out;
}

bool isWidgetHeader(const QString& resolved, const Include& include)
{
    static const QSet<QString> qtWidgets = [] {
        const QDir dir(QDir(QLibraryInfo::path(QLibraryInfo::HeadersPath)).filePath(QStringLiteral("QtWidgets")));
        const QStringList names = dir.entryList(QDir::Files);
        return QSet<QString>(names.begin(), names.end());
    }();
    if (include.angled) {
        return include.text.startsWith(QStringLiteral("QtWidgets")) || qtWidgets.contains(include.text);
    }
    const QString project = QDir(appDir()).relativeFilePath(resolved);
    return project.startsWith(QStringLiteral("ui/widgets/")) || project.contains(QStringLiteral("/view/"));
}

QStringList filesOf(const QStringList& folders)
{
    QStringList out;
    for (const QString& folder : folders) {
        out += sourcesUnder(QDir(appDir()).filePath(folder));
    }
    return out;
}

QStringList featureFolders(const QString& layer)
{
    QStringList out;
    const QDir features(QDir(appDir()).filePath(QStringLiteral("features")));
    for (const QString& feature : features.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        out.append(QStringLiteral("features/") + feature + u'/' + layer);
    }
    return out;
}

TEST(Layering, TheTransportServicesDataAndDomainReachNoWidget)
{
    QStringList folders = {
        QStringLiteral("core/networking"), QStringLiteral("core/services"),   QStringLiteral("core/components"),
        QStringLiteral("core/cache"),      QStringLiteral("core/zatca"),      QStringLiteral("core/error"),
        QStringLiteral("core/use_case"),   QStringLiteral("core/logging"),    QStringLiteral("core/env"),
        QStringLiteral("core/platform"),   QStringLiteral("core/state"),
    };
    folders += featureFolders(QStringLiteral("data")) + featureFolders(QStringLiteral("domain"));
    const QStringList files = filesOf(folders);
    ASSERT_FALSE(files.isEmpty());
    const QStringList found = violations(files, isWidgetHeader);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(Layering, DomainInterfacesReachNoDataSource)
{
    // Domain interfaces: everything under a feature's domain/, and the
    // repository interfaces the shell's settings declare.
    QStringList files = filesOf(featureFolders(QStringLiteral("domain")));
    files.append(QDir(appDir()).filePath(QStringLiteral("app_setup/settings/settings_repositories.h")));
    files.append(QDir(appDir()).filePath(QStringLiteral("app_setup/settings/settings_bloc.h")));
    const QStringList found = violations(files, [](const QString& resolved, const Include&) {
        if (resolved.isEmpty()) {
            return false;
        }
        const QString project = QDir(appDir()).relativeFilePath(resolved);
        return project.contains(QStringLiteral("/data/")) || QFileInfo(project).fileName().contains(QStringLiteral("data_source"));
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(Layering, TheHostSeesOnlyThePlatformInterfaces)
{
    const QString host = QDir(zarvo::test::sourceDir()).filePath(QStringLiteral("src/host"));
    const QStringList files = sourcesUnder(host);
    ASSERT_FALSE(files.isEmpty());
    QStringList found;
    for (const QString& file : files) {
        for (const Include& include : includesOf(file)) {
            if (include.angled) {
                continue;
            }
            const bool hostFile = QFileInfo(QDir(QFileInfo(file).absolutePath()).filePath(include.text)).isFile()
                || QFileInfo(QDir(host).filePath(include.text)).isFile();
            const bool platformInterface = include.text.startsWith(QStringLiteral("core/platform/"))
                && QFileInfo(QDir(appDir()).filePath(include.text)).isFile();
            if (!hostFile && !platformInterface) {
                found.append(relativeToSource(file) + QStringLiteral(" -> ") + include.text);
            }
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

} // namespace
