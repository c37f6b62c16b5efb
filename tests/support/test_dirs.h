#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zarvo::test {

// <build>/test-output/<area>/, created when missing. Tests keep what they
// produce there for inspection; nothing there is an input of another test.
QString outputDir(const QString& area);

// Build and source folders, found when the test runs (no path is compiled
// in, so every checkout compiles the same): the build folder is the nearest
// one above the running program that holds CMakeCache.txt, and that cache
// names the source folder.
QString buildDir();
QString sourceDir();
// A helper program built beside the running test (tests/<name>).
QString testProgram(const QString& name);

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
