#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zarvo::test {

// <build>/test-output/<area>/, created when missing. Tests keep what they
// produce there for inspection; nothing there is an input of another test.
QString outputDir(const QString& area);

// Build and source folders.
QString buildDir();
QString sourceDir();

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    [[nodiscard]] QString path() const { return m_dir.path(); }
    [[nodiscard]] QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace zarvo::test
