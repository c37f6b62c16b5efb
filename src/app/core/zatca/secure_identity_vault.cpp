/*
 * Hands named reads, writes and removals to a shared secure store as coroutines, each holding its
 * own reference to the store until the operation has ended.
 */
#include "core/zatca/secure_identity_vault.h"

#include "core/platform/secure_storage.h"

namespace zarvo {

SecureIdentityVault::SecureIdentityVault(std::shared_ptr<SecureStoragePlugin> storage) : m_storage(std::move(storage))
{
    // A null store is refused at construction, so the three operations can dereference their copy
    // of the pointer without a check.
    if (!m_storage) {
        throw SecureStorageException(QStringLiteral("no secure store is available"), true);
    }
}

QCoro::Task<std::optional<QString>> SecureIdentityVault::read(QString name) const
{
    // Keep the store alive across the suspension even if the vault goes.
    const auto storage = m_storage;
    co_return co_await storage->read(std::move(name));
}

QCoro::Task<void> SecureIdentityVault::write(QString name, QString value) const
{
    const auto storage = m_storage;
    co_await storage->write(std::move(name), std::move(value));
}

QCoro::Task<void> SecureIdentityVault::remove(QString name) const
{
    const auto storage = m_storage;
    co_await storage->remove(std::move(name));
}

} // namespace zarvo
