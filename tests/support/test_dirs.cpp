#include "test_dirs.h"

#include "test_paths.h"

#include <QDir>

namespace zarvo::test {

QString buildDir() { return QStringLiteral(ZARVO_BUILD_DIR); }
QString sourceDir() { return QStringLiteral(ZARVO_SOURCE_DIR); }

QString outputDir(const QString& area)
{
    const QString path = QDir(buildDir()).filePath(QStringLiteral("test-output/") + area);
    QDir().mkpath(path);
    return path;
}

TempDir::TempDir() : m_dir(QDir::temp().filePath(QStringLiteral("zarvo-test-XXXXXX"))) {}

} // namespace zarvo::test
