#pragma once

#include "core/zatca/secure_identity_vault.h"

#include <QString>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The enrolment nonce the back-end hands out when a store-mode device is
// bound to a location, and when it came. It is a one-time credential, so it
// lives in the secure store (one entry holding the nonce and its time, never
// the preferences) and is never logged. It is usable for 10 minutes.
class EnrollNonceStore {
public:
    static constexpr std::chrono::minutes kUsableFor{10};
    static inline const QString kEntry = QStringLiteral("lan.enroll_nonce");

    explicit EnrollNonceStore(SecureIdentityVault vault) : m_vault(std::move(vault)) {}

    // Keeps a non-empty nonce with the present time; an absent or empty one
    // clears.
    QCoro::Task<void> save(std::optional<QString> nonce) const;
    // Removes the nonce.
    QCoro::Task<void> clear() const;
    // How long the nonce stays usable, or absent: none kept, an empty one, its
    // time passed (the entry is then removed), or a saved time later than now
    // (a clock set back would otherwise stretch the nonce past 10 minutes; the
    // entry is removed too).
    [[nodiscard]] QCoro::Task<std::optional<std::chrono::milliseconds>> remaining() const;

private:
    SecureIdentityVault m_vault;
};

} // namespace zarvo
