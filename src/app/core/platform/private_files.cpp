#include "core/platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zarvo {

bool ensurePrivateFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir()) {
        return QFile::setPermissions(absolute, kPrivateFolderPermissions);
    }
    // The nearest folder that exists, then each missing one below it, made
    // owner-only from the start (never open to others, even for a moment).
    QStringList missing;
    QString existing = absolute;
    while (!QFileInfo(existing).exists()) {
        missing.prepend(QFileInfo(existing).fileName());
        const QString parent = QFileInfo(existing).path();
        if (parent == existing) {
            return false;
        }
        existing = parent;
    }
    QDir dir(existing);
    for (const QString& name : std::as_const(missing)) {
        if (!dir.mkdir(name, kPrivateFolderPermissions) && !QFileInfo(dir.filePath(name)).isDir()) {
            return false;
        }
        if (!dir.cd(name)) {
            return false;
        }
    }
    return QFileInfo(absolute).isDir();
}

bool ensurePrivateFile(const QString& path)
{
    QFile file(path);
    if (file.exists()) {
        return file.setPermissions(kPrivateFilePermissions);
    }
    // Created with the narrow rights, never widened first.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFilePermissions)) {
        // Another process may have made it meanwhile.
        return file.exists() && file.setPermissions(kPrivateFilePermissions);
    }
    file.close();
    return true;
}

} // namespace zarvo
