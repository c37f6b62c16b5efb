/*
 * Takes a unit through registration, probe signing, renewal and decommissioning by reading the
 * back-end's status and carrying out the action it asks for. peek, autoStep, step and
 * sendRenewalChecks each take the serial lock and refresh through readStatus before they decide;
 * the helpers they call rely on that lock being held. A refused step is kept in a memo under its
 * stepKey, which stops autoStep from repeating it until the status changes. New keys are stored
 * before the request that depends on them goes out. After close, ensureOpen throws and nothing
 * more is published.
 */
#include "core/zatca/egs/onboarding_driver.h"

#include "core/components/database/executor/completion.h"
#include "core/helpers/cancel_token.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "core/zatca/egs/compliance_probe_check.h"
#include "core/zatca/egs/egs_api.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/renewal/renewal_rules.h"
#include "core/zatca/zatca_certificate.h"
#include "core/zatca/zatca_csr.h"
#include "core/zatca/zatca_invoice_signer.h"
#include "core/zatca/zatca_keys.h"

#include <QCryptographicHash>

namespace zarvo {

namespace {

DevChannelLog unitTrace() { return DevLog::channel(QStringLiteral("zatca.unit")); }

// Empty codes mean the step was not refused; remember relies on that to decide what to keep.
OnboardingResult resultOf(OnboardingStage stage, EgsStatus status, QStringList codes = {})
{
    return OnboardingResult{stage, std::move(status), std::move(codes)};
}

QString nullable(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }
QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Releases the serial lock however the operation ends.
struct LockRelease {
    // Held by reference and unlocked unconditionally, so create this only after the awaited lock()
    // has returned.
    db::AsyncLock& lock;
    ~LockRelease() { lock.unlock(); }
};

} // namespace

QString memberName(OnboardingStage stage)
{
    // Indexed by the enum's integer value, so the order must follow the declaration of
    // OnboardingStage. A stage added there needs its name at the same position here, or later
    // names shift and the last index runs past the array.
    static const char* const names[] = {"notApplicable", "notRegistered",   "csrSubmitted", "csrRejected",
                                        "awaitingOtp",   "probesPending",   "probesRejected", "ready",
                                        "renewalAvailable", "renewalPending", "expired",       "stopped",
                                        "decommissionPending", "decommissioned"};
    return QLatin1String(names[int(stage)]);
}

QString OnboardingResult::toString() const
{
    return QStringLiteral("OnboardingResult(") + memberName(stage) + QStringLiteral(", ") + status.toString() +
           (codes.isEmpty() ? QString() : QStringLiteral(", ") + codes.join(u',')) + u')';
}

OnboardingDriver::OnboardingDriver(EgsApi& api, EgsUnitStore& units, ZatcaKeyStore keys, QString tenantId,
                                   StatusListener listener)
    : m_api(api), m_units(units), m_keys(std::move(keys)), m_tenantId(std::move(tenantId)),
      m_listener(std::move(listener)), m_lock(std::make_unique<db::AsyncLock>()),
      m_cancel(std::make_shared<CancelToken>())
{
}

// Destroying the unique_ptr that holds the lock needs db::AsyncLock to be a complete type, which
// it is at this point.
OnboardingDriver::~OnboardingDriver() = default;

// Condenses what the back-end is asking for into one text, so two statuses can be compared for a
// change that matters. Server time, counters and certificates are left out, so they do not make a
// refused step look new.
QString OnboardingDriver::stepKey(const EgsStatus& status)
{
    QStringList parts = {nullable(status.deviceCode), status.environment, boolText(status.zatcaEnabled),
                         status.stateText, egs_action::wire(status.pendingAction), boolText(status.renewal)};
    parts << (status.csrSpec ? QString::fromStdString(status.csrSpec->toJson().dump()) : QStringLiteral("null"));
    // Probe ids are part of the key: probes p1 and p2 end it with |p1|p2, and a reissue as p3
    // gives another key, which lets the signing be tried again.
    for (const ComplianceProbe& probe : status.complianceProbes) {
        parts << probe.probeId;
    }
    return parts.join(u'|');
}

// Maps a status to a stage without doing anything. The pending action decides first, and the state
// counts only when no action is pending: none with active gives ready, while renew gives expired
// whatever the state.
OnboardingStage OnboardingDriver::passiveStage(const EgsStatus& status)
{
    switch (status.pendingAction) {
    case EgsPendingAction::none:
        // Must come before the switch: a state this build does not know would otherwise be read as
        // one of the listed states or fall to awaitingOtp.
        if (!status.knowsState()) {
            return OnboardingStage::stopped;
        }
        switch (status.state) {
        case EgsState::notApplicable:
            return OnboardingStage::notApplicable;
        case EgsState::active:
        case EgsState::expiring:
            return OnboardingStage::ready;
        case EgsState::expired:
        case EgsState::deactivated:
        case EgsState::revoked:
            return OnboardingStage::stopped;
        // The remaining known states with nothing pending are shown as waiting for the OTP.
        default:
            return OnboardingStage::awaitingOtp;
        }
    case EgsPendingAction::generateKey:
        return OnboardingStage::notRegistered;
    case EgsPendingAction::awaitOtp:
        return OnboardingStage::awaitingOtp;
    case EgsPendingAction::signProbes:
        return OnboardingStage::probesPending;
    case EgsPendingAction::renewalOutcomeUnknown:
        return OnboardingStage::renewalPending;
    case EgsPendingAction::renewalAvailable:
        return OnboardingStage::renewalAvailable;
    case EgsPendingAction::renew:
        return OnboardingStage::expired;
    case EgsPendingAction::decommissioned:
        return OnboardingStage::decommissionPending;
    case EgsPendingAction::revoked:
        // Leaves the switch for the stopped result below, which also serves a value without a case
        // of its own.
        break;
    }
    return OnboardingStage::stopped;
}

void OnboardingDriver::close()
{
    if (m_closed) {
        return;
    }
    // Set before cancelling, so code that runs because of the cancel already sees the driver as
    // closed.
    m_closed = true;
    m_cancel->cancel();
}

// Called again after suspension points and ahead of key writes, row updates and sending, because
// close may have run while the coroutine was waiting.
void OnboardingDriver::ensureOpen() const
{
    if (m_closed) {
        throw OnboardingDriverClosed();
    }
}

void OnboardingDriver::publish(const OnboardingResult& result)
{
    // A closed driver stays silent here and does not throw; the awaiting caller still gets its
    // result from the co_return.
    if (!m_closed) {
        Q_EMIT this->result(result);
    }
}

// Keeps refused results alone. The key is the one computed before the action, so it describes the
// status that led to the refusal. A result without codes leaves an existing memo in place;
// clearing it is the job of record.
void OnboardingDriver::remember(const OnboardingResult& result, const QString& key)
{
    if (!result.codes.isEmpty()) {
        m_memo = Memo{result, key};
    }
}

QCoro::Task<void> OnboardingDriver::record(const EgsStatus& status)
{
    ensureOpen();
    // Stored first, so the listener below runs when the row already reflects the status. If
    // storing throws, memo and listener are left untouched.
    co_await m_units.applyStatus(status, clock().now(), m_tenantId);
    // A changed step key means the refused request is no longer the one being asked for, so
    // autoStep may act again.
    if (m_memo && m_memo->stepKey != stepKey(status)) {
        m_memo.reset();
    }
    // Checked once more because close may have happened while the row was being written.
    if (m_listener && !m_closed) {
        m_listener(status);
    }
}

// Makes the pending renewal key the active one once the status carries the certificate issued for
// it. As long as the certificate still belongs to the old key, the public keys differ and the
// pending key stays where it is.
QCoro::Task<void> OnboardingDriver::promoteRenewedKey(const EgsStatus& status)
{
    if (!status.certificate) {
        co_return;
    }
    const std::optional<QString> pending = co_await m_keys.readPending(m_tenantId, status.environment, status.deviceCode);
    if (!pending) {
        co_return;
    }
    bool matches = false;
    try {
        matches = ZatcaKeys::matchesSpki(ZatcaKeys::parsePrivateKey(*pending),
                                         ZatcaCertificate::parse(*status.certificate).publicKeyInfo);
    } catch (const ZatcaFormatException& e) {
        // An unreadable key or certificate skips the promotion and does not fail the status read;
        // the pending key remains, and the next readStatus tries again.
        unitTrace()(QStringLiteral("renewal check skipped: ") + e.message());
        co_return;
    }
    if (matches) {
        ensureOpen();
        co_await m_keys.promotePending(m_tenantId, status.environment, status.deviceCode);
    }
}

QCoro::Task<void> OnboardingDriver::dropCancelledRenewal(const EgsStatus& status)
{
    // A renewal that is merely offered or due, and not in progress, means a pending key on this
    // device belongs to a request that came to nothing.
    if (status.renewal || (status.pendingAction != EgsPendingAction::renewalAvailable &&
                           status.pendingAction != EgsPendingAction::renew)) {
        co_return;
    }
    if (co_await m_keys.readPending(m_tenantId, status.environment, status.deviceCode)) {
        ensureOpen();
        co_await m_keys.removePending(m_tenantId, status.environment, status.deviceCode);
    }
}

// Common start of the four public operations: fetch, store, then bring the local keys in line with
// the answer. Even a plain peek can therefore write the row and move or remove a pending key.
QCoro::Task<EgsStatus> OnboardingDriver::readStatus()
{
    ensureOpen();
    EgsStatus status = co_await m_api.status(m_tenantId, m_cancel);
    co_await record(status);
    // Must run before dropCancelledRenewal. Once a renewal has completed, the pending key may
    // match the new certificate, and dropping first would delete the key that certificate needs.
    co_await promoteRenewedKey(status);
    co_await dropCancelledRenewal(status);
    co_return status;
}

QCoro::Task<bool> OnboardingDriver::keyLost(const EgsStatus& status)
{
    // Checked only while the back-end waits for the OTP. It already has a CSR then, and a
    // certificate issued from it would be of no use without the private key.
    if (status.pendingAction != EgsPendingAction::awaitOtp) {
        co_return false;
    }
    const std::optional<QString> active = co_await m_keys.read(m_tenantId, status.environment, status.deviceCode);
    co_return !active.has_value();
}

QCoro::Task<OnboardingResult> OnboardingDriver::look(EgsStatus status, bool useMemo)
{
    if (useMemo && m_memo) {
        OnboardingResult copy = m_memo->result;
        // Stage and codes come from the refused attempt, the status from the read just made, so a
        // caller sees why it is stuck next to current data.
        copy.status = status;
        co_return copy;
    }
    if (status.renewal) {
        co_return resultOf(OnboardingStage::renewalPending, status);
    }
    // Asked before passiveStage, which would report awaitOtp as a plain wait and hide that a new
    // registration is needed.
    if (co_await keyLost(status)) {
        co_return resultOf(OnboardingStage::notRegistered, status);
    }
    if (status.pendingAction == EgsPendingAction::generateKey) {
        co_return resultOf(OnboardingStage::notRegistered, status);
    }
    if (status.pendingAction == EgsPendingAction::decommissioned) {
        co_return resultOf(OnboardingStage::decommissionPending, status);
    }
    co_return resultOf(passiveStage(status), status);
}

QCoro::Task<OnboardingResult> OnboardingDriver::peek()
{
    // Holds the driver alive while the coroutine is suspended, so the driver must be owned by a
    // shared_ptr. It is declared before release and thus destroyed after it, so the lock still
    // exists when it is unlocked.
    const auto kept = keepAliveUntilDone(shared_from_this());
    // The status is read after the lock is taken, so it includes what the previous operation
    // changed.
    co_await m_lock->lock();
    LockRelease release{*m_lock};
    const EgsStatus status = co_await readStatus();
    unitTrace()(QStringLiteral("peek: ") + status.toString());
    OnboardingResult result = co_await look(status, true);
    publish(result);
    co_return result;
}

// Carries out registration, probe signing and renewal by itself. Waiting for the OTP and
// decommissioning fall to the default branch, which only reports them; step is the method that
// acts on those.
QCoro::Task<OnboardingResult> OnboardingDriver::autoStep()
{
    const auto kept = keepAliveUntilDone(shared_from_this());
    co_await m_lock->lock();
    LockRelease release{*m_lock};
    const EgsStatus status = co_await readStatus();
    unitTrace()(QStringLiteral("status: ") + status.toString());
    // Taken before the action, since a successful action records a new status with possibly
    // another key.
    const QString key = stepKey(status);
    OnboardingResult result;
    // A memo that survived readStatus has the same step key as the current status, so sending
    // again would repeat the refused request. A disabled unit or a running renewal is likewise
    // only looked at.
    if (m_memo || !status.zatcaEnabled || status.renewal) {
        result = co_await look(status, true);
    } else {
        switch (status.pendingAction) {
        case EgsPendingAction::generateKey:
            result = co_await submitRegistration(status);
            break;
        case EgsPendingAction::signProbes:
            result = co_await signProbes(status);
            break;
        case EgsPendingAction::renewalAvailable:
        case EgsPendingAction::renew:
            result = co_await submitRenewal(status);
            break;
        default:
            result = co_await look(status, true);
            break;
        }
    }
    remember(result, key);
    publish(result);
    co_return result;
}

// Differs from autoStep in that it ignores the memo and zatcaEnabled, so a refused request can be
// sent again on demand. It also registers anew while an OTP is awaited and carries out a
// decommission.
QCoro::Task<OnboardingResult> OnboardingDriver::step()
{
    const auto kept = keepAliveUntilDone(shared_from_this());
    co_await m_lock->lock();
    LockRelease release{*m_lock};
    const EgsStatus status = co_await readStatus();
    unitTrace()(QStringLiteral("status: ") + status.toString());
    const QString key = stepKey(status);
    OnboardingResult result;
    // Checked first because probes asked for during a renewal belong to the pending key;
    // signProbes would sign them with the active one. sendRenewalChecks handles that case.
    if (status.renewal) {
        result = resultOf(OnboardingStage::renewalPending, status);
    } else if (co_await keyLost(status)) {
        result = co_await submitRegistration(status);
    } else {
        switch (status.pendingAction) {
        case EgsPendingAction::generateKey:
        // Submits a fresh CSR while the OTP is awaited, built on the stored key that
        // submitRegistration finds.
        case EgsPendingAction::awaitOtp:
            result = co_await submitRegistration(status);
            break;
        case EgsPendingAction::renewalAvailable:
        case EgsPendingAction::renew:
            result = co_await submitRenewal(status);
            break;
        case EgsPendingAction::signProbes:
            result = co_await signProbes(status);
            break;
        case EgsPendingAction::decommissioned:
            result = co_await decommission(status);
            break;
        default:
            result = resultOf(passiveStage(status), status);
            break;
        }
    }
    remember(result, key);
    publish(result);
    co_return result;
}

// The spec in the status wins; the row serves when the status leaves it out. The stored text can
// make this throw a format error.
QCoro::Task<std::optional<CsrSpec>> OnboardingDriver::specFor(const EgsStatus& status)
{
    if (status.csrSpec) {
        co_return status.csrSpec;
    }
    co_return co_await m_units.storedSpec(status.environment, m_tenantId);
}

QCoro::Task<OnboardingResult> OnboardingDriver::submitRegistration(EgsStatus status)
{
    const std::optional<CsrSpec> fields = co_await specFor(status);
    if (!fields) {
        // Without a spec no CSR can be built, so nothing is sent and no key is created.
        co_return resultOf(OnboardingStage::awaitingOtp, status);
    }
    // An existing key is used again, so repeated registrations keep one key pair. If a key had to
    // be made, it is stored before the CSR is sent; a stop in between then leaves a spare key and
    // not a certificate whose key is lost.
    std::optional<QString> keyText = co_await m_keys.read(m_tenantId, status.environment, status.deviceCode);
    if (!keyText) {
        const ZatcaKeyPair pair = ZatcaKeys::generate();
        ensureOpen();
        co_await m_keys.write(m_tenantId, status.environment, status.deviceCode, pair.storedText);
        keyText = pair.storedText;
    }
    const ZatcaPrivateKey key = ZatcaKeys::parsePrivateKey(*keyText);
    const ZatcaPublicKey publicKey = ZatcaKeys::publicKeyOf(key);
    const QString pem = ZatcaCsr::build(key, publicKey, *fields);
    ensureOpen();
    // Recorded before sending, so the row knows the fingerprint even if no answer arrives.
    co_await m_units.recordPendingCsr(ZatcaCsr::sha256Of(pem), status.environment, m_tenantId);
    try {
        // The closing false marks a first registration; submitRenewal passes true.
        const CsrSubmission submission{pem, ZatcaKeys::publicKeySpkiBase64(publicKey), false};
        const EgsStatus answer = co_await m_api.submitCsr(m_tenantId, submission, m_cancel);
        co_await record(answer);
        co_return resultOf(OnboardingStage::csrSubmitted, answer);
    } catch (const EgsRefused& refused) {
        unitTrace()(QStringLiteral("CSR refused: ") + refused.toString());
        // Pairs the refusal with the status from before the request, as no new one came back.
        // Other exceptions pass through to the caller, and no memo is kept for them.
        co_return resultOf(OnboardingStage::csrRejected, status, refused.codes());
    }
}

QCoro::Task<OnboardingResult> OnboardingDriver::submitRenewal(EgsStatus status)
{
    const std::optional<CsrSpec> fields = co_await specFor(status);
    if (!fields) {
        co_return resultOf(passiveStage(status), status);
    }
    // Unlike a registration, each renewal request gets a new pair. It is stored as pending, so the
    // active key stays in use until promoteRenewedKey finds the matching certificate.
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    ensureOpen();
    co_await m_keys.writePending(m_tenantId, status.environment, status.deviceCode, pair.storedText);
    const QString pem = ZatcaCsr::build(pair.privateKey, pair.publicKey, *fields);
    ensureOpen();
    co_await m_units.recordPendingCsr(ZatcaCsr::sha256Of(pem), status.environment, m_tenantId);
    try {
        const CsrSubmission submission{pem, ZatcaKeys::publicKeySpkiBase64(pair.publicKey), true};
        const EgsStatus answer = co_await m_api.submitCsr(m_tenantId, submission, m_cancel);
        co_await record(answer);
        co_return resultOf(OnboardingStage::renewalPending, answer);
    } catch (const EgsRefused& refused) {
        // Changes just the log level and text; the result is the same for both kinds of refusal.
        // The holding back described in the log comes from the memo that remember fills with these
        // codes.
        const bool tillFault = std::any_of(refused.codes().cbegin(), refused.codes().cend(),
                                           [](const QString& code) { return RenewalRules::isTillBug(code); });
        if (tillFault) {
            logger().error(QStringLiteral("[ZatcaRenewal] ") + m_tenantId +
                           QStringLiteral(": the server says the till made the renewal request wrong (") +
                           refused.codes().join(u',') +
                           QStringLiteral("); not sent again until the status changes or an administrator renews"));
        } else {
            unitTrace()(QStringLiteral("renewal request refused: ") + refused.toString());
        }
        co_return resultOf(OnboardingStage::csrRejected, status, refused.codes());
    }
}

// Signs each probe with the given key, the active one for a registration and the pending one for a
// renewal. The caller must have checked that the compliance certificate is present, as it is
// dereferenced here. One throw abandons the batch, so no partial list is sent.
QCoro::Task<QList<SignedProbe>> OnboardingDriver::signAll(const EgsStatus& status, const QString& keyText)
{
    const std::optional<CsrSpec> fields = co_await specFor(status);
    const ZatcaPrivateKey key = ZatcaKeys::parsePrivateKey(keyText);
    const ZatcaCertificate certificate = ZatcaCertificate::parse(*status.complianceCertificate);
    // Read once, so the probes of one batch carry the same signing time.
    const QDateTime now = clock().now();
    QList<SignedProbe> signedProbes;
    for (const ComplianceProbe& probe : status.complianceProbes) {
        // Tested inside the loop because the exception names a probe; with no probes a lacking
        // spec does no harm.
        if (!fields) {
            throw ComplianceProbeRefused(probe.probeId, QStringLiteral("no csr_spec to check the seller against"));
        }
        // Signed exactly as received: the back-end's checks compare it with
        // what it issued.
        const QString xml = ComplianceProbeCheck::checkedXml(probe, *fields);
        const SignedInvoice signedProbe = ZatcaInvoiceSigner::sign(certificate, key, now, xml);
        logger().info(QStringLiteral("[OnboardingDriver] signed compliance probe ") + probe.probeId +
                      QStringLiteral(", invoice hash ") + signedProbe.invoiceHash);
        // The signed XML travels as base64 of its UTF-8 bytes, next to the hash the signer
        // reported.
        signedProbes.append(SignedProbe{probe.probeId, QString::fromLatin1(signedProbe.signedXml.toUtf8().toBase64()),
                                        signedProbe.invoiceHash});
    }
    co_return signedProbes;
}

QCoro::Task<OnboardingResult> OnboardingDriver::signProbes(EgsStatus status)
{
    unitTrace()(QStringLiteral("sign_probes with ") + QString::number(status.complianceProbes.size()) +
            QStringLiteral(" probes and ") + (status.complianceCertificate ? QStringLiteral("a") : QStringLiteral("no")) +
            QStringLiteral(" compliance certificate"));
    // The back-end may ask for the probes before it has issued them or their certificate; that is
    // a wait and not an error.
    if (status.complianceProbes.isEmpty() || !status.complianceCertificate) {
        co_return resultOf(OnboardingStage::probesPending, status);
    }
    const std::optional<QString> keyText = co_await m_keys.read(m_tenantId, status.environment, status.deviceCode);
    if (!keyText) {
        // Thrown and not returned as a stage: the compliance certificate exists, but the key to
        // sign with does not.
        throw ZatcaStateError(QStringLiteral("the ZATCA key for this unit is missing"));
    }
    const QList<SignedProbe> signedProbes = co_await signAll(status, *keyText);
    // Signing may have suspended to load the spec, so the driver could have been closed since the
    // last check.
    ensureOpen();
    try {
        // No chain is passed here; sendRenewalChecks is the caller that reports one.
        const EgsStatus answer = co_await m_api.submitProbes(m_tenantId, signedProbes, std::nullopt, m_cancel);
        co_await record(answer);
        unitTrace()(QStringLiteral("probes accepted: ") + answer.toString());
        // The stage comes from the answer, so an accepted batch can lead straight to ready if
        // nothing is pending and the unit is active.
        co_return resultOf(passiveStage(answer), answer);
    } catch (const EgsRefused& refused) {
        unitTrace()(QStringLiteral("probes refused: ") + refused.toString());
        co_return resultOf(OnboardingStage::probesRejected, status, refused.codes());
    }
}

QCoro::Task<OnboardingResult> OnboardingDriver::decommission(EgsStatus status)
{
    ensureOpen();
    // Both keys go before the acknowledgement. If a removal throws, the back-end is not told that
    // the unit is gone and goes on asking for it.
    co_await m_keys.remove(m_tenantId, status.environment, status.deviceCode);
    co_await m_keys.removePending(m_tenantId, status.environment, status.deviceCode);
    co_await m_api.acknowledgeDecommission(m_tenantId, m_cancel);
    co_return resultOf(OnboardingStage::decommissioned, status);
}

// Signs the probes of a running renewal with the pending key and sends them with the current chain
// position. Expected obstacles come back as RenewalChecksNotSent with a reason. Nothing is
// published or put in the memo; the caller works with the returned value.
QCoro::Task<RenewalChecksResult> OnboardingDriver::sendRenewalChecks(std::function<void()> onSending)
{
    const auto kept = keepAliveUntilDone(shared_from_this());
    co_await m_lock->lock();
    LockRelease release{*m_lock};
    const EgsStatus status = co_await readStatus();
    if (!status.renewal || status.pendingAction != EgsPendingAction::signProbes) {
        co_return RenewalChecksNotSent{RenewalNotSent::notAwaited};
    }
    if (status.complianceProbes.isEmpty() || !status.complianceCertificate) {
        unitTrace()(QStringLiteral("renewal checks not issued yet: ") + status.toString());
        co_return RenewalChecksNotSent{RenewalNotSent::notIssued};
    }
    const ZatcaCertificate certificate = ZatcaCertificate::parse(*status.complianceCertificate);
    const std::optional<QString> pending =
        co_await m_keys.readPending(m_tenantId, status.environment, status.deviceCode);
    // The pending key must be the one the compliance certificate was issued for, or the signatures
    // would not fit it. The test for an empty value comes first and guards the dereference.
    if (!pending || !ZatcaKeys::matchesSpki(ZatcaKeys::parsePrivateKey(*pending), certificate.publicKeyInfo)) {
        co_return RenewalChecksNotSent{RenewalNotSent::keyMissing};
    }
    const std::optional<ZatcaUnit> unit = co_await m_units.current(status.environment, m_tenantId);
    if (!unit) {
        throw ZatcaStateError(QStringLiteral("no ZATCA unit on this device to renew"));
    }
    RenewalChain chain;
    // nextIcv is the number still to be given out, so 8 means the last one used is 7. With nextIcv
    // at 1 the result is 0: nothing has been issued, and no hash is sent.
    chain.lastIcv = unit->nextIcv - 1;
    chain.lastInvoiceHash = chain.lastIcv > 0 ? unit->lastIssuedHash : std::nullopt;
    const QList<SignedProbe> signedProbes = co_await signAll(status, *pending);
    ensureOpen();
    // Written before the request, so an attempt that gets no answer still leaves its time in the
    // row.
    co_await m_units.recordRenewalChecksSent(clock().now(), status.environment, m_tenantId);
    unitTrace()(QStringLiteral("renewal checks: ") + QString::number(signedProbes.size()) + QStringLiteral(" probes, ") +
            chain.toString());
    // Runs once the probes are signed and the request is about to go out; the earlier returns skip
    // it.
    if (onSending) {
        onSending();
    }
    EgsStatus answer;
    try {
        answer = co_await m_api.submitProbes(m_tenantId, signedProbes, chain, m_cancel);
    } catch (const EgsRefused& refused) {
        unitTrace()(QStringLiteral("renewal checks refused: ") + refused.toString());
        co_return RenewalChecksRefused{refused.codes()};
    } catch (const std::exception& error) {
        // Without an answer it is unknown whether the back-end took the probes, so this is kept
        // apart from a refusal.
        unitTrace()(QStringLiteral("renewal checks got no answer: ") + QString::fromUtf8(error.what()));
        co_return RenewalChecksUnanswered{};
    }
    // Outside the try block, so a failure to store the answer is not mistaken for an unanswered
    // request. The three calls repeat the order used in readStatus, since this answer may already
    // carry the renewed certificate.
    co_await record(answer);
    co_await promoteRenewedKey(answer);
    co_await dropCancelledRenewal(answer);
    unitTrace()(QStringLiteral("renewal checks accepted: ") + answer.toString());
    co_return RenewalChecksAccepted{};
}

} // namespace zarvo
