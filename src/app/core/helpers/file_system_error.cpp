/*
 * Builds a FileSystemError from an errno value, with strerror's text decoded as local 8-bit.
 */
#include "core/helpers/file_system_error.h"

#include <cstring>

namespace zarvo {

FileSystemError FileSystemError::fromErrno(const QString& message, const QString& path, int error)
{
    return FileSystemError{message, path, error, QString::fromLocal8Bit(std::strerror(error))};
}

} // namespace zarvo
