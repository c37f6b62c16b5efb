#pragma once

#include "core/zatca/secure_identity_vault.h"

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The e-invoicing unit's private keys in the secure store, in two slots: the
// active key that signs invoices, and the pending key of a certificate
// renewal under way. A unit is named by tenant id, environment and, once the
// back-end has given one, its device code.
class ZatcaKeyStore {
public:
    explicit ZatcaKeyStore(SecureIdentityVault vault) : m_vault(std::move(vault)) {}

    // Store names. Each part is escaped ("%" → "%25", "." → "%2E", and a
    // device code "next" → "%6Eext") so that no two units, and no unit's
    // active and another's pending slot, can share a name; plain ids give
    // "zatca.key.<tenant>.<environment>[.<device code>]" and that + ".next".
    [[nodiscard]] static QString activeName(const QString& tenantId, const QString& environment,
                                            const std::optional<QString>& deviceCode);
    [[nodiscard]] static QString pendingName(const QString& tenantId, const QString& environment,
                                             const std::optional<QString>& deviceCode);

    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString tenantId, QString environment,
                                                           std::optional<QString> deviceCode) const;
    [[nodiscard]] QCoro::Task<std::optional<QString>> readPending(QString tenantId, QString environment,
                                                                  std::optional<QString> deviceCode) const;
    [[nodiscard]] QCoro::Task<void> write(QString tenantId, QString environment, std::optional<QString> deviceCode,
                                          QString keyText) const;
    [[nodiscard]] QCoro::Task<void> writePending(QString tenantId, QString environment,
                                                 std::optional<QString> deviceCode, QString keyText) const;
    [[nodiscard]] QCoro::Task<void> remove(QString tenantId, QString environment,
                                           std::optional<QString> deviceCode) const;
    [[nodiscard]] QCoro::Task<void> removePending(QString tenantId, QString environment,
                                                  std::optional<QString> deviceCode) const;

    // Moves the pending key into the active slot. Two separate store calls:
    // should the process stop between them, both slots hold the same key and
    // the next promotion repeats harmlessly.
    [[nodiscard]] QCoro::Task<void> promotePending(QString tenantId, QString environment,
                                                   std::optional<QString> deviceCode) const;

private:
    SecureIdentityVault m_vault;
};

} // namespace zarvo
