#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The platform's secure key-value store (texts under keys). Every operation
// throws SecureStorageException when the store fails or is unavailable —
// there is never a silent plaintext fallback.
class SecureStoragePlugin {
public:
    virtual ~SecureStoragePlugin() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
    virtual QCoro::Task<bool> containsKey(QString key) = 0;
};

class SecureStorageException : public std::runtime_error {
public:
    explicit SecureStorageException(const QString& message, bool unavailable = false)
        : std::runtime_error(message.toStdString()), m_unavailable(unavailable)
    {
    }
    // True when no secure store can be reached at all (no keyring).
    [[nodiscard]] bool isUnavailable() const { return m_unavailable; }

private:
    bool m_unavailable;
};

} // namespace zarvo
