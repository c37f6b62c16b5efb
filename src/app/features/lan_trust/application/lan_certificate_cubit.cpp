#include "features/lan_trust/application/lan_certificate_cubit.h"

#include "core/error/state_error.h"
#include "core/helpers/clock.h"
#include "core/lan/enrollment/enroll_nonce_store.h"
#include "core/lan/enrollment/enrolled_identity_store.h"
#include "core/lan/enrollment/rest_enrollment_api.h"
#include "core/logging/logged_error.h"
#include "core/logging/logger.h"
#include "features/lan_trust/application/lan_node_cubit.h"

namespace zarvo {

QString LanCertificateState::toString() const
{
    QString text = QStringLiteral("LanCertificateState(loading=") + (loading ? QStringLiteral("true") : QStringLiteral("false")) +
                   QStringLiteral(" identity=") + memberName(identityState);
    if (failure) {
        text += QStringLiteral(" failure=unknown");
    }
    return text + QLatin1Char(')');
}

LanCertificateCubit::LanCertificateCubit(std::shared_ptr<LanNodeCubit> node, std::shared_ptr<HttpRestClient> client,
                                         SecureIdentityVault vault, TrustAnchor trustAnchor)
    : Cubit<LanCertificateState>(LanCertificateState{}), m_api(std::make_shared<RestEnrollmentApi>(std::move(client))),
      m_node(std::move(node)), m_vault(std::move(vault)), m_trustAnchor(std::move(trustAnchor))
{
}

LanCertificateCubit::~LanCertificateCubit() = default;

EnrolledIdentityStore& LanCertificateCubit::identityStore()
{
    if (!m_store) {
        const QString anchor = m_trustAnchor ? m_trustAnchor() : QString();
        m_store = std::make_unique<EnrolledIdentityStore>(m_api, m_vault, anchor);
    }
    return *m_store;
}

QCoro::Task<void> LanCertificateCubit::load(std::optional<QString> tenantId, std::optional<qint64> locationId,
                                            std::optional<QString> deviceId)
{
    const QDateTime now = clock().nowUtc();
    try {
        EnrolledIdentityStore& store = identityStore();
        if (tenantId && locationId) {
            co_await guarded(store.discardIfNotFor(deviceId, *locationId, *tenantId));
        }
        std::optional<NodeIdentity> identity = co_await guarded(store.current());
        const IdentityState identityState = co_await guarded(store.state(now));
        std::optional<ExpectedMaster> expectedMaster = co_await guarded(store.expectedMaster());
        const std::optional<std::chrono::milliseconds> remaining =
            co_await guarded(EnrollNonceStore(m_vault).remaining());
        // The state as it is now, after the awaits. What was not found is
        // shown as absent: a wiped identity must not linger from an earlier
        // load, nor an earlier failure beside a load that worked.
        LanCertificateState next = state();
        next.loading = false;
        next.identity = std::move(identity);
        next.identityState = identityState;
        next.expectedMaster = std::move(expectedMaster);
        next.nonceRemaining = remaining;
        next.failure.reset();
        next.detail.reset();
        emitState(std::move(next));
    } catch (const HandlerCanceled&) {
        throw;
    } catch (const StateError& error) {
        LanCertificateState next = state();
        next.loading = false;
        next.failure = LanCertificateFailure::unknown;
        next.detail = QStringLiteral("Bad state: ") + error.message();
        logger().warning(QStringLiteral("The store-network certificate did not load: ") + *next.detail);
        emitState(std::move(next));
    } catch (...) {
        LanCertificateState next = state();
        next.loading = false;
        next.failure = LanCertificateFailure::unknown;
        next.detail = LoggedError::current().text;
        logger().warning(QStringLiteral("The store-network certificate did not load: ") + *next.detail);
        emitState(std::move(next));
    }
}

ZARVO_CUBIT_TEMPLATES(LanCertificateState);

} // namespace zarvo
