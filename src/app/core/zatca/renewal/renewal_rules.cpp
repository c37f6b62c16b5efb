/*
 * Decides when a renewal may start, when to try again, what a result code calls for and whether
 * checkout has to pause. The code sets at the top feed answerTo, answerOf adds the case where no
 * code has come, and pausesCheckout combines that answer with the unit row. Everything is computed
 * from the arguments, with the current time passed in, so callers must supply one consistent now.
 */
#include "core/zatca/renewal/renewal_rules.h"

#include "core/components/database/tables/zatca/zatca_egs_table.h"

#include <QSet>

namespace zarvo {

namespace {

const QSet<QString>& retryCodes()
{
    static const QSet<QString> codes = {
        QStringLiteral("chain_incomplete"), QStringLiteral("unreported_invoices"), QStringLiteral("probes_expired"),
        QStringLiteral("internal_error"),   QStringLiteral("renewal_in_progress"), QStringLiteral("chain_required"),
        QStringLiteral("probes_incomplete"), QStringLiteral("probe_unknown")};
    return codes;
}

const QSet<QString>& stopCodes()
{
    static const QSet<QString> codes = {QStringLiteral("chain_mismatch"), QStringLiteral("key_missing"),
                                        QStringLiteral("renewal_not_due"), QStringLiteral("rotated_key_unchanged")};
    return codes;
}

// Read only by isKnown. answerTo reaches hold by falling through, so a code missing here is still
// held but counts as unknown.
const QSet<QString>& holdCodes()
{
    static const QSet<QString> codes = {QStringLiteral("renewal_outcome_unknown"), QStringLiteral("no_answer"),
                                        QStringLiteral("renewal_not_awaiting_probes")};
    return codes;
}

bool isProbeRejection(const QString& code) { return code.startsWith(QLatin1String("probe_rejected")); }

// Compares instants as UTC milliseconds, so values in different time zones order correctly.
bool earlierThan(const QDateTime& a, const QDateTime& b) { return a.toMSecsSinceEpoch() < b.toMSecsSinceEpoch(); }

} // namespace

QString toString(RenewalPhase phase)
{
    // Indexed by the enum's integer value: the order must match RenewalPhase, and a new phase
    // needs an entry here or the lookup runs past the end.
    static const char* const names[] = {"none",         "available",     "waitingForCode", "needsNewCode",
                                        "scheduled",    "startingSoon",  "finishingSale",  "running",
                                        "retryAt",      "zatcaNoAnswer", "stopped",        "done"};
    return QStringLiteral("RenewalPhase.") + QLatin1String(names[int(phase)]);
}

RenewalView RenewalView::running() const
{
    RenewalView copy = *this;
    copy.phase = RenewalPhase::running;
    copy.step = RenewalStep::waitingForZatca;
    return copy;
}

NextStart RenewalRules::nextStart(const std::optional<QDateTime>& expiresAt,
                                  const std::optional<QDateTime>& firstSeenProbesAt, bool tillInUse,
                                  const QDateTime& now, const std::optional<QDateTime>& otpExpiresAt,
                                  const std::optional<QDateTime>& retryAfter)
{
    // A retry time still ahead wins over an idle till and over an urgent expiry.
    if (retryAfter && earlierThan(now, *retryAfter)) {
        return NextStart{retryAfter, true};
    }
    // msecsTo is negative for a past expiry, so an expired certificate counts as urgent too.
    if (!tillInUse || (expiresAt && now.msecsTo(*expiresAt) <= kUrgentSeconds * 1000)) {
        return NextStart{std::nullopt, false};
    }
    // Counting from the first sighting keeps repeated calls from pushing the deadline back;
    // without a sighting the count begins at now.
    QDateTime deadline = firstSeenProbesAt.value_or(now).addSecs(kDeferSeconds);
    if (otpExpiresAt) {
        const QDateTime otpLimit = otpExpiresAt->addSecs(-kOtpMarginSeconds);
        // The code's limit can only shorten the deferral: a deferral to 18:00 with a code limit of
        // 11:30 gives 11:30.
        if (earlierThan(otpLimit, deadline)) {
            deadline = otpLimit;
        }
    }
    if (earlierThan(now, deadline)) {
        return NextStart{deadline, false};
    }
    return NextStart{std::nullopt, false};
}

QDateTime RenewalRules::retryAt(const std::optional<QDateTime>& firstSeenProbesAt, const QDateTime& now,
                                const std::optional<QDateTime>& otpExpiresAt)
{
    const QDateTime fallback = now.addSecs(kRetryFallbackSeconds);
    std::optional<QDateTime> limit = otpExpiresAt;
    // A known code expiry takes precedence; otherwise the limit is estimated from the first
    // sighting.
    if (!limit && firstSeenProbesAt) {
        limit = firstSeenProbesAt->addSecs(kCodeLifetimeSeconds);
    }
    if (!limit) {
        return fallback;
    }
    const QDateTime candidate = limit->addSecs(-kRetryMarginSeconds);
    // With now at 11:00 and the fallback at 12:00, a candidate of 11:30 is used, while one of
    // 11:00:40 is under a minute away and gives 12:00.
    if (now.msecsTo(candidate) > 60 * 1000) {
        return earlierThan(candidate, fallback) ? candidate : fallback;
    }
    return fallback;
}

bool RenewalRules::needsNewCode(const std::optional<QString>& code)
{
    return code && (*code == QLatin1String("renewal_otp_expired") || code->startsWith(QLatin1String("renewal_failed:")));
}

RenewalAnswer RenewalRules::answerTo(const QString& code)
{
    if (retryCodes().contains(code) || isProbeRejection(code)) {
        return RenewalAnswer::retry;
    }
    if (stopCodes().contains(code) || needsNewCode(code)) {
        return RenewalAnswer::stop;
    }
    // Unrecognised codes are held, which neither retries nor stops on a meaning the till does not
    // know.
    return RenewalAnswer::hold;
}

std::optional<RenewalAnswer> RenewalRules::answerOf(const std::optional<QString>& code,
                                                    const std::optional<QDateTime>& checksSentAt)
{
    if (code) {
        return answerTo(*code);
    }
    // Checks went out and no code is recorded, so the outcome is open and is treated as hold.
    if (checksSentAt) {
        return RenewalAnswer::hold;
    }
    return std::nullopt;
}

bool RenewalRules::isKnown(const QString& code)
{
    return retryCodes().contains(code) || stopCodes().contains(code) || holdCodes().contains(code) ||
           isProbeRejection(code) || needsNewCode(code) ||
           code.startsWith(QLatin1String("renewal_refused_after_no_answer:"));
}

bool RenewalRules::isTillBug(const QString& code)
{
    // Independent of answerTo: the first three codes here lead to a retry, the last two to a stop.
    return code == QLatin1String("chain_required") || code == QLatin1String("probes_incomplete") ||
           code == QLatin1String("probe_unknown") || code == QLatin1String("renewal_not_due") ||
           code == QLatin1String("rotated_key_unchanged");
}

bool RenewalRules::pausesCheckout(const ZatcaUnit& unit, const QDateTime& now)
{
    if (!unit.renewalInProgress) {
        return false;
    }
    if (unit.pendingAction == QLatin1String("await_otp")) {
        return false;
    }
    // Must precede the needsNewCode test, so an unknown outcome pauses checkout whatever code is
    // stored.
    if (unit.pendingAction == QLatin1String("renewal_outcome_unknown")) {
        return true;
    }
    // Placed before the window test so that checkout is released at once, even if the window is
    // still open.
    if (needsNewCode(unit.renewalChecksCode)) {
        return false;
    }
    if (unit.renewalWindowUntil && earlierThan(now, *unit.renewalWindowUntil)) {
        return true;
    }
    // Outlasts the window: with checks sent and no code, the answer is hold and checkout stays
    // paused, while chain_mismatch means stop and releases it. The sent time is tested separately
    // because answerOf looks at the code first and could return hold without it.
    if (unit.renewalChecksSentAt &&
        answerOf(unit.renewalChecksCode, unit.renewalChecksSentAt) == RenewalAnswer::hold) {
        return true;
    }
    return false;
}

} // namespace zarvo
