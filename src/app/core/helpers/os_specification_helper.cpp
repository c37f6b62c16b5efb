/*
 * Finds the executable's folder by its canonical path, so a start through a symbolic link leads to
 * the program's real folder.
 */
#include "core/helpers/os_specification_helper.h"

#include "core/helpers/file_system_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zarvo {

QString OSSpecificationHelper::getApplicationDataPath()
{
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString folder = QFileInfo(executable).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        throw FileSystemException(FileSystemError{QStringLiteral("Cannot create the application folder"), folder, {}, {}});
    }
    return folder;
}

} // namespace zarvo
