#pragma once

#include "core/helpers/json.h"
#include "core/zatca/zatca_csr.h"
#include "core/zatca/zatca_errors.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace zarvo {

// Where the device's e-invoicing unit stands with the tax authority.
enum class EgsState {
    notApplicable,
    notStarted,
    keyGenerated,
    awaitingOtp,
    compliance,
    awaitingProbes,
    active,
    expiring,
    expired,
    deactivated,
    revoked,
};

namespace egs_state {
[[nodiscard]] QString wire(EgsState state);
// The member of a wire text; none for a text that names no member.
[[nodiscard]] std::optional<EgsState> tryParse(const QString& text);
// An unknown text or none reads as notApplicable.
[[nodiscard]] EgsState parse(const std::optional<QString>& text);
[[nodiscard]] bool isOnboarding(EgsState state);
[[nodiscard]] QString name(EgsState state);
} // namespace egs_state

// What the back-end expects the device to do next.
enum class EgsPendingAction {
    none,
    generateKey,
    awaitOtp,
    signProbes,
    renewalOutcomeUnknown,
    renewalAvailable,
    renew,
    decommissioned,
    revoked,
};

namespace egs_action {
[[nodiscard]] QString wire(EgsPendingAction action);
// An unknown text or none reads as none.
[[nodiscard]] EgsPendingAction parse(const std::optional<QString>& text);
} // namespace egs_action

// An unsigned document the back-end asks the device to sign while it
// registers or renews. Outside input: checked before it is signed.
struct ComplianceProbe {
    QString probeId;
    QString documentType;
    QString uuid;
    QString xmlBase64;

    bool operator==(const ComplianceProbe&) const = default;
};

// A status object that does not have the expected shape.
class EgsStatusFormatException : public ZatcaFormatException {
public:
    using ZatcaFormatException::ZatcaFormatException;
};

// The back-end's answer about the device's unit.
struct EgsStatus {
    EgsState state = EgsState::notApplicable;
    // The state as received. Equals the member's wire text, except for a
    // text that names no member: it is kept as received, so that a unit the
    // back-end put in a state this device does not know is not mistaken for
    // one to which e-invoicing does not apply.
    QString stateText = QStringLiteral("not_applicable");
    EgsPendingAction pendingAction = EgsPendingAction::none;
    bool zatcaEnabled = false;
    std::optional<bool> accountingEnabled;
    QString environment = QStringLiteral("simulation");
    std::optional<QDateTime> serverTime; // UTC
    std::optional<QString> deviceCode;
    std::optional<QString> unitKey;
    std::optional<qint64> nextIcvExpected;
    std::optional<QString> previousInvoiceHash;
    std::optional<qint64> lastReportedIcv;
    std::optional<qint64> icvSeries;
    bool chainRestartsWithNewCertificate = false;
    bool renewal = false;
    std::optional<QDateTime> renewalOtpExpiresAt; // UTC
    QMap<QString, QString> invoiceNumberPrefixes;
    std::optional<QString> certificate;
    std::optional<QDateTime> certificateExpiresAt; // UTC
    std::optional<QString> complianceCertificate;
    std::optional<CsrSpec> csrSpec;
    QList<ComplianceProbe> complianceProbes;

    // Throws EgsStatusFormatException for a value of the wrong type, and the
    // CsrSpec's format error for an incomplete spec.
    [[nodiscard]] static EgsStatus fromJson(const Json& json);

    // True when the state text names a member.
    [[nodiscard]] bool knowsState() const;

    // "EgsStatus(active, none, renewal, icv=7, probes=0)"
    [[nodiscard]] QString toString() const;

    bool operator==(const EgsStatus&) const = default;
};

} // namespace zarvo
