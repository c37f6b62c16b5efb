#pragma once

#include "core/helpers/json.h"
#include "core/lan/identity/expected_master.h"
#include "core/lan/identity/node_identity.h"
#include "core/lan/identity/pki_config.h"
#include "core/lan/lan_async.h"
#include "core/lan/lan_readiness.h"
#include "core/zatca/secure_identity_vault.h"

#include <QByteArray>
#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class RestEnrollmentApi;

// The terminal's store-network identity document, one JSON object in the
// secure store: "current" (the enrolled identity), "next" (one being
// renewed), "pending" (an enrolment under way), "pki_config" and
// "expected_master". Every read reads the entry afresh; writes go through
// the mutation chain, one at a time, each replacing the entry whole.
class EnrolledIdentityStore {
public:
    static inline const QString kEntry = QStringLiteral("lan.identity.state");

    // `trustAnchorPem`: the root CA (one CERTIFICATE block; ZatcaFormatException
    // when it has none).
    EnrolledIdentityStore(std::shared_ptr<RestEnrollmentApi> api, SecureIdentityVault vault, QString trustAnchorPem);

    [[nodiscard]] QCoro::Task<IdentityState> state(QDateTime now) const;
    [[nodiscard]] QCoro::Task<std::optional<NodeIdentity>> current() const;
    // The stored settings, or the default ones.
    [[nodiscard]] QCoro::Task<PkiConfig> pkiConfig() const;
    [[nodiscard]] QCoro::Task<std::optional<ExpectedMaster>> expectedMaster() const;
    // Wipes the document when "current", "next" or "pending" belongs to
    // another tenant, location or (when given) device; true when it did.
    QCoro::Task<bool> discardIfNotFor(std::optional<QString> deviceId, qint64 locationId, QString tenantId);
    // Deletes the entry (even when the document is already empty).
    QCoro::Task<void> clear();

    // Applies `change` to the document as it is when the mutation's turn
    // comes; an empty result deletes the entry. The caller's task fails with
    // the mutation's error; later mutations run regardless.
    QCoro::Task<void> mutate(std::function<Json(Json)> change);

    [[nodiscard]] const QByteArray& trustAnchorDer() const { return m_trustAnchorDer; }
    [[nodiscard]] const std::shared_ptr<RestEnrollmentApi>& api() const { return m_api; }

    // The identity of a stored identity object ("current" or "next").
    [[nodiscard]] static NodeIdentity identityFrom(const Json& stored);

private:
    std::shared_ptr<RestEnrollmentApi> m_api;
    SecureIdentityVault m_vault;
    QString m_trustAnchorPem;
    QByteArray m_trustAnchorDer;
    SerialChain m_mutations;
};

} // namespace zarvo
