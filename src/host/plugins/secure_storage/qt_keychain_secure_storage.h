#pragma once

#include "core/platform/secure_storage.h"

namespace zarvo::host {

// The secure store over QtKeychain: the Secret Service on Linux, the
// Credential Manager on Windows. There is no plaintext fallback: without a
// keyring every operation throws SecureStorageException (unavailable).
class QtKeychainSecureStorage final : public SecureStoragePlugin {
public:
    explicit QtKeychainSecureStorage(QString service = QStringLiteral("Zarvo Desk"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    QCoro::Task<bool> containsKey(QString key) override;

private:
    QString m_service;
};

} // namespace zarvo::host
