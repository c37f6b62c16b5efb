#pragma once

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class SecureStoragePlugin;

// Texts under names in the platform's secure key-value store. Store errors
// (SecureStorageException) reach the caller unchanged; nothing is retried
// and nothing ever falls back to plain storage.
class SecureIdentityVault {
public:
    explicit SecureIdentityVault(std::shared_ptr<SecureStoragePlugin> storage);

    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString name) const;
    // Replaces what is stored under the name.
    [[nodiscard]] QCoro::Task<void> write(QString name, QString value) const;
    // No error when nothing is stored under the name.
    [[nodiscard]] QCoro::Task<void> remove(QString name) const;

private:
    std::shared_ptr<SecureStoragePlugin> m_storage;
};

} // namespace zarvo
