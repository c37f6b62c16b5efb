#pragma once

#include "core/lan/identity/expected_master.h"
#include "core/lan/identity/node_identity.h"
#include "core/lan/lan_readiness.h"
#include "core/state/bloc.h"
#include "core/zatca/secure_identity_vault.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class EnrolledIdentityStore;
class HttpRestClient;
class LanNodeCubit;
class RestEnrollmentApi;

enum class LanCertificateFailure { unknown };

struct LanCertificateState {
    bool loading = true;
    IdentityState identityState = IdentityState::notEnrolled;
    std::optional<NodeIdentity> identity;
    std::optional<ExpectedMaster> expectedMaster;
    std::optional<std::chrono::milliseconds> nonceRemaining;
    std::optional<LanCertificateFailure> failure;
    std::optional<QString> detail;
    bool busy = false;

    friend bool operator==(const LanCertificateState&, const LanCertificateState&) = default;
    // Short: loading, identity state, failure; no identity or certificate text.
    [[nodiscard]] QString toString() const;
};

ZARVO_EXTERN_CUBIT(LanCertificateState);

// The store-network certificate facts of this terminal for the device
// settings: the enrolled identity, its state, the expected master and how
// long the enrolment nonce stays usable. An identity that belongs to
// another tenant or location is wiped before they are read. Every failure
// ends in one state with the failure and its text; nothing is thrown.
class LanCertificateCubit : public Cubit<LanCertificateState> {
    Q_OBJECT
public:
    using TrustAnchor = std::function<QString()>;

    // `trustAnchor` gives the root CA the identity store anchors on; the
    // product's is TrustedRoots::current, which this build does not have.
    LanCertificateCubit(std::shared_ptr<LanNodeCubit> node, std::shared_ptr<HttpRestClient> client,
                        SecureIdentityVault vault, TrustAnchor trustAnchor);
    ~LanCertificateCubit() override;

    [[nodiscard]] const std::shared_ptr<LanNodeCubit>& node() const { return m_node; }

    QCoro::Task<void> load(std::optional<QString> tenantId, std::optional<qint64> locationId,
                           std::optional<QString> deviceId);

private:
    // Built on first use; a failure keeps nothing, so the next use tries again.
    EnrolledIdentityStore& identityStore();

    std::shared_ptr<RestEnrollmentApi> m_api;
    std::shared_ptr<LanNodeCubit> m_node;
    SecureIdentityVault m_vault;
    TrustAnchor m_trustAnchor;
    std::unique_ptr<EnrolledIdentityStore> m_store;
};

} // namespace zarvo
