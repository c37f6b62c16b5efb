/*
 * Finds the folders a test works with at run time, starting from where the running executable
 * lies. The build folder comes from a walk upwards to the nearest CMakeCache.txt, the source
 * folder from an entry in that cache, and output folders are made under the build folder. Both
 * lookups keep their answer in a function-local static, so a successful search runs once per
 * process, while one that throws leaves the static unset and the next call searches again.
 */
#include "test_dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace zarvo::test {

namespace {
QString programDir()
{
    // Qt knows the program's folder only once an application object exists; before that, the /proc
    // link to the executable is resolved instead.
    if (QCoreApplication::instance()) {
        return QCoreApplication::applicationDirPath();
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}
} // namespace

QString buildDir()
{
    static const QString dir = [] {
        QDir dir(programDir());
        // The program's own folder is looked at before any parent; cdUp() fails at the root and
        // ends the walk.
        do {
            if (dir.exists(QStringLiteral("CMakeCache.txt"))) {
                return dir.absolutePath();
            }
        } while (dir.cdUp());
        throw std::runtime_error("no CMakeCache.txt above the test program: it does not run from a build folder");
    }();
    return dir;
}

QString sourceDir()
{
    static const QString dir = [] {
        QFile cache(QDir(buildDir()).filePath(QStringLiteral("CMakeCache.txt")));
        if (cache.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QByteArray key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
            while (!cache.atEnd()) {
                const QByteArray line = cache.readLine().trimmed();
                // CMake writes the entry as key, then path, so what follows the key is the folder.
                if (line.startsWith(key)) {
                    return QString::fromUtf8(line.mid(key.size()));
                }
            }
        }
        throw std::runtime_error("the build folder's CMakeCache.txt does not name the source folder");
    }();
    return dir;
}

QString testProgram(const QString& name) { return QDir(programDir()).filePath(name); }

QString outputDir(const QString& area)
{
    const QString path = QDir(buildDir()).filePath(QStringLiteral("test-output/") + area);
    QDir().mkpath(path);
    return path;
}

TempDir::TempDir() : m_dir(QDir::temp().filePath(QStringLiteral("zarvo-test-XXXXXX"))) {}

} // namespace zarvo::test
