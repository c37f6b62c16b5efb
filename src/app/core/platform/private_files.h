#pragma once

#include <QFileDevice>
#include <QString>

namespace zarvo {

// What the program writes about its user (preferences, locks, keys, the
// store) is readable by that user only: files 0600, folders 0700.
inline constexpr QFileDevice::Permissions kPrivateFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kPrivateFolderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
inline constexpr int kPrivateFileMode = 0600;

// Makes `path` a folder only its owner can enter: missing folders on the way
// are created owner-only, and the folder itself is made owner-only when it
// already existed. Folders above it that already existed are left alone.
// False when the folder cannot be made or its rights cannot be set.
bool ensurePrivateFolder(const QString& path);

// Makes the file at `path` owner-only: created empty and owner-only from the
// start when missing, its rights narrowed when it already existed (an older
// version may have left it readable by others). False when it can be neither
// created nor changed.
bool ensurePrivateFile(const QString& path);

} // namespace zarvo
