#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace zarvo {

// A file-system failure: what failed, on which path, and the operating
// system's error code and text when there is one.
struct FileSystemError {
    QString message;
    QString path;
    std::optional<int> osErrorCode;
    QString osErrorText;

    [[nodiscard]] QString toString() const
    {
        QString out = QStringLiteral("FileSystemException: ") + message + QStringLiteral(", path = '") + path + u'\'';
        if (osErrorCode) {
            out += QStringLiteral(" (OS Error: ") + osErrorText + QStringLiteral(", errno = ")
                + QString::number(*osErrorCode) + u')';
        }
        return out;
    }
    static FileSystemError fromErrno(const QString& message, const QString& path, int error);
};

class FileSystemException : public std::runtime_error {
public:
    explicit FileSystemException(FileSystemError error)
        : std::runtime_error(error.toString().toStdString()), m_error(std::move(error))
    {
    }
    [[nodiscard]] const FileSystemError& error() const { return m_error; }

private:
    FileSystemError m_error;
};

} // namespace zarvo
