/*
 * Holds the snapshot of a certificate renewal and declares the stateless rules that time it and
 * read its answer codes. A snapshot combines a phase with optional times and counts, and its
 * defaulted equality tells whether two snapshots differ. The rules take the unit and the instants
 * as arguments, so a caller supplies the current time itself. At checkout the sale signer asks
 * pausesCheckout about a sale it would otherwise sign; the signing at finalisation does not ask.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zarvo {

struct ZatcaUnit;

enum class RenewalPhase {
    none,
    available,
    waitingForCode,
    needsNewCode,
    scheduled,
    startingSoon,
    finishingSale,
    running,
    retryAt,
    zatcaNoAnswer,
    stopped,
    done,
};
[[nodiscard]] QString toString(RenewalPhase phase);

enum class RenewalStep { syncing, signing, waitingForZatca };
enum class RenewalStopReason { chainMismatch, keyMissing };
// How an answer code to the renewal checks is handled, in this order.
enum class RenewalAnswer { retry, stop, hold };

// The immutable snapshot of a certificate renewal that the screens read.
struct RenewalView {
    RenewalPhase phase = RenewalPhase::none;
    // Nothing in the type ties the step to the phase, so code that sets one has to keep the other
    // in line.
    std::optional<RenewalStep> step;
    bool inProgress = false;
    bool onboarding = false;
    bool pausesCheckout = false;
    std::optional<QDateTime> pauseAt;
    std::optional<QDateTime> startsAt;
    bool canDefer = false;
    std::optional<QDateTime> windowUntil;
    std::optional<QDateTime> retryAt;
    std::optional<RenewalStopReason> stopReason;
    std::optional<QDateTime> expiresAt;
    // Empty means no figure is given, which differs from a real count of 0.
    std::optional<qint64> daysLeft;
    bool expiryUrgent = false;
    bool expired = false;
    std::optional<QDateTime> codeReceivedAt;
    std::optional<QDateTime> finishBy;
    std::optional<QString> lastAnswer;
    std::optional<QDateTime> checksSentAt;
    // Series and counter start at 1, so the idle view already holds 1 for both.
    qint64 nextSeries = 1;
    qint64 nextIcv = 1;
    std::optional<QString> nextInvoiceNumber;
    bool newKeyReady = false;
    qint64 unsentSales = 0;
    qint64 heldSales = 0;
    // Optional, unlike the two counts above: an absent figure can be told from zero.
    std::optional<qint64> unreported;
    bool sessionOpen = false;

    // The view of no unit and no renewal.
    [[nodiscard]] static RenewalView idle() { return RenewalView{}; }
    // A copy in phase running, step waitingForZatca.
    [[nodiscard]] RenewalView running() const;

    // Compares member by member, so a field added later takes part by itself. Two empty optionals
    // are equal, an empty and a filled one are not.
    bool operator==(const RenewalView&) const = default;
};

// The time may be absent, so test it before reading it.
struct NextStart {
    std::optional<QDateTime> at;
    bool retrying = false;
    bool operator==(const NextStart&) const = default;
};

// The pure rules of a renewal: when checkout may pause, when to try again,
// what an answer code means, and whether checkout is paused now.
class RenewalRules {
public:
    // These spans are in seconds, the unit of QDateTime::addSecs: this one is 604800, seven days,
    // and the next is 2100, 35 minutes.
    static constexpr qint64 kUrgentSeconds = 7 * 24 * 3600;
    static constexpr qint64 kDeferSeconds = 35 * 60;
    static constexpr qint64 kOtpMarginSeconds = 10 * 60;
    static constexpr qint64 kRetryFallbackSeconds = 30 * 60;
    static constexpr qint64 kCodeLifetimeSeconds = 55 * 60;
    static constexpr qint64 kRetryMarginSeconds = 5 * 60;
    static constexpr qint64 kWindowSeconds = 10 * 60;

    [[nodiscard]] static NextStart nextStart(const std::optional<QDateTime>& expiresAt,
                                             const std::optional<QDateTime>& firstSeenProbesAt, bool tillInUse,
                                             const QDateTime& now, const std::optional<QDateTime>& otpExpiresAt,
                                             const std::optional<QDateTime>& retryAfter);
    [[nodiscard]] static QDateTime retryAt(const std::optional<QDateTime>& firstSeenProbesAt, const QDateTime& now,
                                           const std::optional<QDateTime>& otpExpiresAt);
    [[nodiscard]] static RenewalAnswer answerTo(const QString& code);
    // Can return no answer at all, whereas answerTo has to give one of the three for whatever text
    // it gets.
    [[nodiscard]] static std::optional<RenewalAnswer> answerOf(const std::optional<QString>& code,
                                                               const std::optional<QDateTime>& checksSentAt);
    [[nodiscard]] static bool isKnown(const QString& code);
    [[nodiscard]] static bool isTillBug(const QString& code);
    [[nodiscard]] static bool needsNewCode(const std::optional<QString>& code);
    // Needs a real unit: the signer calls it only once a sale was found signable, and true becomes
    // the refusal renewalInProgress.
    [[nodiscard]] static bool pausesCheckout(const ZatcaUnit& unit, const QDateTime& now);
};

} // namespace zarvo
