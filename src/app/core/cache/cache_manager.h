#pragma once

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class SecureStoragePlugin;

// Thin access to the secure store (texts under keys). The store's own errors
// (SecureStorageException) reach the caller; nothing falls back to plain text.
class CacheManager {
public:
    // Over the secure store the host registered.
    CacheManager();
    explicit CacheManager(std::shared_ptr<SecureStoragePlugin> storage);

    QCoro::Task<std::optional<QString>> getString(QString key);
    // true for "true", false for "false", nullopt otherwise (also when absent).
    QCoro::Task<std::optional<bool>> getBool(QString key);
    QCoro::Task<bool> containsKey(QString key);
    QCoro::Task<void> remove(QString key);
    QCoro::Task<void> setString(QString key, QString value);

private:
    std::shared_ptr<SecureStoragePlugin> storage();
    std::shared_ptr<SecureStoragePlugin> m_storage;
};

} // namespace zarvo
