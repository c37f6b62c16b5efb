/*
 * Reads the back-end's unit status from JSON into EgsStatus and translates states and actions
 * between enum members and their wire texts. Two constant tables drive the translation in both
 * directions. The small readers differ in strictness: text, integer and boolean throw on a wrong
 * type, whereas dateTime treats it as no value. EgsStatus::fromJson() combines them, fills a local
 * object and returns it only when every check has passed, so a caller never sees a half-read
 * status.
 */
#include "core/zatca/egs/egs_status.h"

#include "core/helpers/json_reader.h"

#include <array>

namespace zarvo {

namespace {

// One row per state: the text used in JSON and the enum member's own spelling.
struct StateEntry {
    EgsState state;
    const char* wire;
    const char* name;
};
// A new EgsState needs a row here and a larger array size. Without the row, wire() and name() fall
// back to the not-applicable texts and tryParse() does not know the state. isOnboarding() has its
// own list to extend.
constexpr std::array<StateEntry, 11> kStates{{
    {EgsState::notApplicable, "not_applicable", "notApplicable"},
    {EgsState::notStarted, "not_started", "notStarted"},
    {EgsState::keyGenerated, "key_generated", "keyGenerated"},
    {EgsState::awaitingOtp, "awaiting_otp", "awaitingOtp"},
    {EgsState::compliance, "compliance", "compliance"},
    {EgsState::awaitingProbes, "awaiting_probes", "awaitingProbes"},
    {EgsState::active, "active", "active"},
    {EgsState::expiring, "expiring", "expiring"},
    {EgsState::expired, "expired", "expired"},
    {EgsState::deactivated, "deactivated", "deactivated"},
    {EgsState::revoked, "revoked", "revoked"},
}};

struct ActionEntry {
    EgsPendingAction action;
    const char* wire;
};
// A member without a row would be written as "none", and its wire text would be read as none.
constexpr std::array<ActionEntry, 9> kActions{{
    {EgsPendingAction::none, "none"},
    {EgsPendingAction::generateKey, "generate_key"},
    {EgsPendingAction::awaitOtp, "await_otp"},
    {EgsPendingAction::signProbes, "sign_probes"},
    {EgsPendingAction::renewalOutcomeUnknown, "renewal_outcome_unknown"},
    {EgsPendingAction::renewalAvailable, "renewal_available"},
    {EgsPendingAction::renew, "renew"},
    {EgsPendingAction::decommissioned, "decommissioned"},
    {EgsPendingAction::revoked, "revoked"},
}};

// Names the key and the expected type but not the value received, for example: status "unit_key"
// is not a text.
[[noreturn]] void wrongType(const char* key, const char* expected)
{
    throw EgsStatusFormatException(QStringLiteral("status \"") + QLatin1String(key) + QStringLiteral("\" is not ") +
                                   QLatin1String(expected));
}

const Json* member(const Json& json, const char* key) { return json_reader::present(json, key); }

// Keeps "not sent" apart from "sent empty": a missing key gives nullopt, "" gives an empty text,
// and a number throws.
std::optional<QString> text(const Json& json, const char* key)
{
    const Json* value = member(json, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        wrongType(key, "a text");
    }
    return QString::fromStdString(value->get<std::string>());
}

std::optional<qint64> integer(const Json& json, const char* key)
{
    const Json* value = member(json, key);
    if (!value) {
        return std::nullopt;
    }
    // Only JSON integers count: 7 is read, while 7.0 and "7" throw. An integer that integralOf()
    // cannot give as a qint64 is refused in the same way.
    const std::optional<qint64> whole = value->is_number_integer() ? json_reader::integralOf(*value) : std::nullopt;
    if (!whole) {
        wrongType(key, "an integer");
    }
    return whole;
}

std::optional<bool> boolean(const Json& json, const char* key)
{
    const Json* value = member(json, key);
    if (!value) {
        return std::nullopt;
    }
    // No conversion takes place: 0, 1 and "true" are refused.
    if (!value->is_boolean()) {
        wrongType(key, "a boolean");
    }
    return value->get<bool>();
}

// A date-time only when the value is an ISO-8601 text; anything else is none.
std::optional<QDateTime> dateTime(const Json& json, const char* key)
{
    const Json* value = member(json, key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(value->get<std::string>()), Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    // Brings different offsets to one form: 2030-01-01T03:00:00+03:00 becomes midnight UTC. A text
    // without an offset is first taken as local time.
    return parsed.toUTC();
}

// A text is used without its JSON quotes and any other value as its JSON form, so 12 becomes "12"
// and null becomes "null".
QString plainText(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

} // namespace

namespace egs_state {

QString wire(EgsState state)
{
    for (const StateEntry& entry : kStates) {
        if (entry.state == state) {
            return QLatin1String(entry.wire);
        }
    }
    return QStringLiteral("not_applicable");
}

QString name(EgsState state)
{
    for (const StateEntry& entry : kStates) {
        if (entry.state == state) {
            return QLatin1String(entry.name);
        }
    }
    return QStringLiteral("notApplicable");
}

// The comparison is exact and case-sensitive: "active" matches, "Active" does not.
std::optional<EgsState> tryParse(const QString& text)
{
    for (const StateEntry& entry : kStates) {
        if (text == QLatin1String(entry.wire)) {
            return entry.state;
        }
    }
    return std::nullopt;
}

EgsState parse(const std::optional<QString>& text)
{
    // Unknown and absent texts give the same result here. A caller that must tell them apart needs
    // tryParse() or the stored stateText.
    return text ? tryParse(*text).value_or(EgsState::notApplicable) : EgsState::notApplicable;
}

bool isOnboarding(EgsState state)
{
    switch (state) {
    case EgsState::notStarted:
    case EgsState::keyGenerated:
    case EgsState::awaitingOtp:
    case EgsState::compliance:
    case EgsState::awaitingProbes:
        return true;
    // The default label takes in every other state, expiring and expired included. A new member
    // therefore counts as not onboarding until it is listed above.
    default:
        return false;
    }
}

} // namespace egs_state

namespace egs_action {

QString wire(EgsPendingAction action)
{
    for (const ActionEntry& entry : kActions) {
        if (entry.action == action) {
            return QLatin1String(entry.wire);
        }
    }
    return QStringLiteral("none");
}

// Unlike an unknown state, an unknown action leaves no trace: its text is not kept in EgsStatus.
EgsPendingAction parse(const std::optional<QString>& text)
{
    if (text) {
        for (const ActionEntry& entry : kActions) {
            if (*text == QLatin1String(entry.wire)) {
                return entry.action;
            }
        }
    }
    return EgsPendingAction::none;
}

} // namespace egs_action

EgsStatus EgsStatus::fromJson(const Json& json)
{
    if (!json.is_object()) {
        throw EgsStatusFormatException(QStringLiteral("the unit status is not an object"));
    }
    EgsStatus status;
    // A missing or null state reads as not applicable; a text this device
    // does not know is kept as it came.
    if (const std::optional<QString> state = text(json, "state")) {
        // Text and member are set together. When no state is sent both keep their defaults, which
        // match each other.
        status.stateText = *state;
        status.state = egs_state::parse(state);
    }
    status.pendingAction = egs_action::parse(text(json, "pending_action"));
    status.zatcaEnabled = boolean(json, "zatca_enabled").value_or(false);
    // Stays optional so that "not sent" differs from false, whereas an absent zatca_enabled simply
    // reads as false.
    status.accountingEnabled = boolean(json, "accounting_enabled");
    status.deviceCode = text(json, "device_code");
    // The key_custody read that follows stores nothing: it only makes a value of the wrong type
    // fail the status.
    status.unitKey = text(json, "unit_key");
    (void)text(json, "key_custody");
    status.previousInvoiceHash = text(json, "previous_invoice_hash");
    status.certificate = text(json, "certificate");
    status.complianceCertificate = text(json, "compliance_certificate");
    status.nextIcvExpected = integer(json, "next_icv_expected");
    status.lastReportedIcv = integer(json, "last_reported_icv");
    status.icvSeries = integer(json, "icv_series");
    status.chainRestartsWithNewCertificate = boolean(json, "chain_restarts_with_new_certificate").value_or(false);
    status.renewal = boolean(json, "renewal").value_or(false);
    // A csr_spec that is not an object is ignored, but one that is an object must be complete, or
    // the whole status fails.
    if (const Json* csr = member(json, "csr_spec"); csr && csr->is_object()) {
        status.csrSpec = CsrSpec::fromJson(*csr);
    }
    // An unreadable time leaves its field empty and does not fail the status.
    status.serverTime = dateTime(json, "server_time");
    status.renewalOtpExpiresAt = dateTime(json, "renewal_otp_expires_at");
    status.certificateExpiresAt = dateTime(json, "certificate_expires_at");
    // Checked by hand and not through text(), so an environment of the wrong type counts as absent
    // and does not throw.
    const std::optional<QString> environment = member(json, "environment") && json.at("environment").is_string()
                                                   ? std::optional<QString>(QString::fromStdString(
                                                         json.at("environment").get<std::string>()))
                                                   : std::nullopt;
    // The status's own environment comes first, then the one in csr_spec, then the field's
    // default. The spec must therefore be read before this point. An empty text counts as not sent
    // at both steps.
    if (environment && !environment->isEmpty()) {
        status.environment = *environment;
    } else if (status.csrSpec && !status.csrSpec->environment.isEmpty()) {
        status.environment = status.csrSpec->environment;
    }
    if (const Json* prefixes = member(json, "invoice_number_prefixes"); prefixes && prefixes->is_object()) {
        for (const auto& [key, value] : prefixes->items()) {
            status.invoiceNumberPrefixes.insert(QString::fromStdString(key), plainText(value));
        }
    }
    // Something other than a list is ignored, yet inside a list one incomplete probe fails the
    // whole status.
    if (const Json* probes = member(json, "compliance_probes"); probes && probes->is_array()) {
        for (const Json& item : *probes) {
            if (!item.is_object()) {
                throw EgsStatusFormatException(QStringLiteral("a compliance probe is not an object"));
            }
            const auto required = [&item](const char* key) {
                const auto it = item.find(key);
                // Null fails like a missing key, but an empty text passes, so the content still
                // has to be checked before use.
                if (it == item.end() || !it->is_string()) {
                    throw EgsStatusFormatException(QStringLiteral("a compliance probe lacks the text \"") +
                                                   QLatin1String(key) + u'"');
                }
                return QString::fromStdString(it->get<std::string>());
            };
            ComplianceProbe probe;
            probe.probeId = required("probe_id");
            probe.documentType = required("document_type");
            probe.uuid = required("uuid");
            probe.xmlBase64 = required("xml_base64");
            status.complianceProbes.append(probe);
        }
    }
    return status;
}

// Looks at stateText because state cannot tell: for an unknown text such as "paused", state is
// notApplicable and this returns false.
bool EgsStatus::knowsState() const { return egs_state::tryParse(stateText).has_value(); }

QString EgsStatus::toString() const
{
    // Prints the received state text, so an unknown state stays visible. Certificates and hashes
    // are left out, and a missing counter shows as icv=null.
    return QStringLiteral("EgsStatus(") + stateText + QStringLiteral(", ") + egs_action::wire(pendingAction) +
           (renewal ? QStringLiteral(", renewal") : QString()) + QStringLiteral(", icv=") +
           (nextIcvExpected ? QString::number(*nextIcvExpected) : QStringLiteral("null")) +
           QStringLiteral(", probes=") + QString::number(complianceProbes.size()) + u')';
}

} // namespace zarvo
