#pragma once

#include "core/error/bilingual_text.h"

#include <QString>
#include <optional>
#include <variant>

namespace zarvo {

enum class CardOutcome { approved, declined, atRisk };
enum class CardVerdict { approved, declined, unknown };
// What the journal knows about a charge intent.
enum class PaymentRecord { open, settled, atRisk };
// Why a terminal cannot work; checkout shows a text and offers a fix for each.
enum class TerminalError { permissionsMissing, nfcDisabled, network, startFailed, notReady, unsupportedDevice, readerUnavailable };

QString nameOf(CardOutcome outcome);
QString nameOf(CardVerdict verdict);
QString nameOf(TerminalError error);

struct CardPaymentRequest {
    QString intentUuid;
    qint64 amountHalalas = 0;
    QString reference;
    bool operator==(const CardPaymentRequest&) const = default;
};

// A terminal's answer to a charge. The holder reads only the outcome and the
// intent; the rest travels with the result to checkout and the journal.
struct CardPaymentResult {
    CardOutcome outcome = CardOutcome::atRisk;
    QString intentUuid;
    std::optional<QString> transactionUuid;
    std::optional<QString> approvalCode;
    std::optional<QString> cardScheme;
    std::optional<QString> receiptData;
    std::optional<QString> rawPayload;
    bool pinVerified = false;
    bool signatureRequired = false;

    bool operator==(const CardPaymentResult&) const = default;
    [[nodiscard]] QString toString() const;
};

// What keeps a terminal from taking payments, as the terminal reports it
// when asked to come up.
// `detail` is what the terminal adds, in both languages (a code to quote to
// support is the same on both sides).
struct TerminalBlock {
    TerminalError error = TerminalError::readerUnavailable;
    std::optional<BilingualText> detail;
    bool operator==(const TerminalBlock&) const = default;
};

struct CardVerification {
    CardVerdict verdict = CardVerdict::unknown;
    std::optional<CardPaymentResult> result;
    std::optional<BilingualText> detail;
    bool operator==(const CardVerification&) const = default;
};

namespace CardPaymentEvents {
struct Connect {
    bool operator==(const Connect&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("CardPaymentEvent.connect()"); }
};
struct Reconnect {
    bool operator==(const Reconnect&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("CardPaymentEvent.reconnect()"); }
};
struct Charge {
    CardPaymentRequest request;
    bool operator==(const Charge&) const = default;
    [[nodiscard]] QString toString() const;
};
struct Recheck {
    QString intentUuid;
    bool operator==(const Recheck&) const = default;
    [[nodiscard]] QString toString() const;
};
struct GrantPermissions {
    bool operator==(const GrantPermissions&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("CardPaymentEvent.grantPermissions()"); }
};
struct CancelReader {
    bool operator==(const CancelReader&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("CardPaymentEvent.cancelReader()"); }
};
} // namespace CardPaymentEvents

using CardPaymentEvent = std::variant<CardPaymentEvents::Connect, CardPaymentEvents::Reconnect, CardPaymentEvents::Charge,
                                      CardPaymentEvents::Recheck, CardPaymentEvents::GrantPermissions,
                                      CardPaymentEvents::CancelReader>;

// Every state that concerns a charge names its intent, so a late state of an
// earlier tender is never taken for the current one.
namespace CardPaymentStates {
struct Offline {
    bool operator==(const Offline&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("CardPaymentState.offline()"); }
};
struct Connecting {
    bool operator==(const Connecting&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("CardPaymentState.connecting()"); }
};
struct Blocked {
    TerminalError error = TerminalError::readerUnavailable;
    std::optional<BilingualText> detail;
    bool operator==(const Blocked&) const = default;
    [[nodiscard]] QString toString() const;
};
struct Ready {
    bool operator==(const Ready&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("CardPaymentState.ready()"); }
};
struct Charging {
    QString intentUuid;
    bool cancellable = true;
    bool operator==(const Charging&) const = default;
    [[nodiscard]] QString toString() const;
};
struct Approved {
    QString intentUuid;
    CardPaymentResult result;
    bool operator==(const Approved&) const = default;
    [[nodiscard]] QString toString() const;
};
struct Declined {
    QString intentUuid;
    CardPaymentResult result;
    bool operator==(const Declined&) const = default;
    [[nodiscard]] QString toString() const;
};
struct Checking {
    QString intentUuid;
    bool operator==(const Checking&) const = default;
    [[nodiscard]] QString toString() const;
};
struct AtRisk {
    QString intentUuid;
    // What the terminal said of the charge, when it said anything.
    std::optional<BilingualText> detail;
    // Set when an error left the charge's fate open: what checkout shows, in
    // both languages (the error itself goes to the log only).
    std::optional<BilingualText> failure;
    bool operator==(const AtRisk&) const = default;
    [[nodiscard]] QString toString() const;
};
struct AlreadySettled {
    QString intentUuid;
    bool operator==(const AlreadySettled&) const = default;
    [[nodiscard]] QString toString() const;
};
struct Unrecorded {
    QString intentUuid;
    bool operator==(const Unrecorded&) const = default;
    [[nodiscard]] QString toString() const;
};
} // namespace CardPaymentStates

using CardPaymentState =
    std::variant<CardPaymentStates::Offline, CardPaymentStates::Connecting, CardPaymentStates::Blocked,
                 CardPaymentStates::Ready, CardPaymentStates::Charging, CardPaymentStates::Approved,
                 CardPaymentStates::Declined, CardPaymentStates::Checking, CardPaymentStates::AtRisk,
                 CardPaymentStates::AlreadySettled, CardPaymentStates::Unrecorded>;

// The text of an at-risk state an error caused, in both languages.
[[nodiscard]] BilingualText interruptedChargeText();

// Whether checkout may send a charge in this state: not while the terminal
// is down, busy, or the last charge's fate is open.
[[nodiscard]] bool canCharge(const CardPaymentState& state);

} // namespace zarvo
