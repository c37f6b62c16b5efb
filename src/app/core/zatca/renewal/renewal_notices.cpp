/*
 * Turns one RenewalView into what the till displays: the strip, the chip, the timeline step and
 * whether new sessions are held back. The RenewalNotices methods keep no state and read only the
 * view, plus a time passed in by the caller, so the same input gives the same notice.
 * StripDismissal remembers one closing by strip and instance. Its hides() asks instanceOf again on
 * the current view, so a strip comes back when its occurrence changes or its time limit runs out.
 */
#include "core/zatca/renewal/renewal_notices.h"

namespace zarvo {

bool closable(RenewalStrip strip)
{
    switch (strip) {
    case RenewalStrip::expiresSoon:
    case RenewalStrip::mustRenew:
    case RenewalStrip::waitingForCode:
    case RenewalStrip::scheduled:
    case RenewalStrip::retry:
    case RenewalStrip::stopped:
        return true;
    // A strip added to the enum stays open until it is listed above, because the default refuses
    // closing.
    default:
        return false;
    }
}

std::optional<RenewalStrip> RenewalNotices::stripFor(const RenewalView& view)
{
    // Onboarding outranks the phase; chipFor gives no chip in the same case, so the registering
    // strip stands alone.
    if (view.onboarding) {
        return RenewalStrip::registering;
    }
    switch (view.phase) {
    case RenewalPhase::available:
        // Expiry is tested before daysLeft, so an expired certificate gets its strip even when no
        // day count is set.
        if (view.expired) {
            return RenewalStrip::expired;
        }
        if (!view.daysLeft) {
            return std::nullopt;
        }
        return view.expiryUrgent ? RenewalStrip::mustRenew : RenewalStrip::expiresSoon;
    case RenewalPhase::waitingForCode:
    case RenewalPhase::needsNewCode:
        return RenewalStrip::waitingForCode;
    case RenewalPhase::scheduled:
        return RenewalStrip::scheduled;
    case RenewalPhase::startingSoon:
        return RenewalStrip::startingSoon;
    case RenewalPhase::finishingSale:
        return RenewalStrip::finishingSale;
    case RenewalPhase::running:
        return RenewalStrip::running;
    case RenewalPhase::zatcaNoAnswer:
        return RenewalStrip::noAnswer;
    case RenewalPhase::retryAt:
        return RenewalStrip::retry;
    case RenewalPhase::stopped:
        return RenewalStrip::stopped;
    // The silent phases are listed instead of using a default, which lets a compiler's switch
    // warning point out a phase that was added but not handled.
    case RenewalPhase::none:
    case RenewalPhase::done:
        break;
    }
    return std::nullopt;
}

std::optional<RenewalChip> RenewalNotices::chipFor(const RenewalView& view)
{
    if (view.onboarding) {
        return std::nullopt;
    }
    switch (view.phase) {
    case RenewalPhase::running:
    case RenewalPhase::finishingSale:
        return RenewalChip::paused;
    case RenewalPhase::zatcaNoAnswer:
    case RenewalPhase::stopped:
        return RenewalChip::help;
    case RenewalPhase::available:
        return view.expired ? RenewalChip::help : RenewalChip::pending;
    case RenewalPhase::waitingForCode:
    case RenewalPhase::needsNewCode:
    case RenewalPhase::scheduled:
    case RenewalPhase::startingSoon:
    case RenewalPhase::retryAt:
        return RenewalChip::pending;
    case RenewalPhase::none:
    case RenewalPhase::done:
        break;
    }
    return std::nullopt;
}

bool RenewalNotices::blocksNewSessions(const RenewalView& view)
{
    // Without a renewal in progress the phase is ignored. Phases that wait for a code do not block
    // either, so sessions can still open while the shop has yet to supply one.
    if (!view.inProgress) {
        return false;
    }
    switch (view.phase) {
    case RenewalPhase::scheduled:
    case RenewalPhase::startingSoon:
    case RenewalPhase::finishingSale:
    case RenewalPhase::running:
    case RenewalPhase::retryAt:
    case RenewalPhase::zatcaNoAnswer:
    case RenewalPhase::stopped:
        return true;
    default:
        return false;
    }
}

std::optional<std::chrono::milliseconds> RenewalNotices::runningFor(const RenewalView& view, const QDateTime& now)
{
    if (!view.windowUntil) {
        return std::nullopt;
    }
    // The view carries only the end of the window, so the start is reckoned back by
    // kWindowSeconds. An end lying kWindowSeconds minus 90 s ahead puts the start 90 s ago and
    // yields 90000 ms.
    const QDateTime started = view.windowUntil->addSecs(-RenewalRules::kWindowSeconds);
    // A clock reading before the start gives 0, not a negative duration; there is no upper cap
    // once the window has ended.
    return std::chrono::milliseconds(std::max<qint64>(0, started.msecsTo(now)));
}

bool RenewalNotices::showsCodeWindow(const RenewalView& view)
{
    if (!view.codeReceivedAt || !view.finishBy) {
        return false;
    }
    switch (view.phase) {
    case RenewalPhase::scheduled:
    case RenewalPhase::startingSoon:
    case RenewalPhase::finishingSale:
    case RenewalPhase::running:
    case RenewalPhase::retryAt:
        return true;
    default:
        return false;
    }
}

std::optional<int> RenewalNotices::timelineStep(const RenewalView& view)
{
    switch (view.phase) {
    case RenewalPhase::none:
        return std::nullopt;
    case RenewalPhase::available:
        return 0;
    case RenewalPhase::waitingForCode:
    case RenewalPhase::needsNewCode:
        return 1;
    case RenewalPhase::scheduled:
    case RenewalPhase::startingSoon:
    case RenewalPhase::finishingSale:
    case RenewalPhase::retryAt:
        return 2;
    case RenewalPhase::running:
        // An unset step compares unequal to syncing and therefore counts as 3.
        return view.step == RenewalStep::syncing ? 2 : 3;
    case RenewalPhase::zatcaNoAnswer:
    case RenewalPhase::stopped:
        return 3;
    case RenewalPhase::done:
        return 5;
    }
    return std::nullopt;
}

StripInstance RenewalNotices::instanceOf(RenewalStrip strip, const RenewalView& view)
{
    // A missing time becomes monostate. Two monostates compare equal, so occurrences without a
    // time count as the same one.
    const auto timeOrNone = [](const std::optional<QDateTime>& t) { return t ? StripInstance(*t) : StripInstance(); };
    switch (strip) {
    case RenewalStrip::scheduled:
        return timeOrNone(view.pauseAt);
    case RenewalStrip::retry:
        return timeOrNone(view.retryAt);
    case RenewalStrip::stopped:
        return view.stopReason ? StripInstance(*view.stopReason) : StripInstance();
    case RenewalStrip::waitingForCode:
        return timeOrNone(view.checksSentAt);
    // These strips have no occurrences to tell apart, so a dismissal of one can end only through
    // its time limit.
    default:
        return {};
    }
}

QDateTime StripDismissal::nextDay(const QDateTime& t)
{
    const QDateTime local = t.toLocalTime();
    // Adds a calendar day to the local date, not 24 hours: closing at 23:50 lasts ten minutes,
    // until 00:00.
    return QDateTime(local.date().addDays(1), QTime(0, 0), Qt::LocalTime);
}

StripDismissal StripDismissal::closed(RenewalStrip strip, const RenewalView& view, const QDateTime& now)
{
    StripDismissal dismissal;
    dismissal.strip = strip;
    dismissal.instance = RenewalNotices::instanceOf(strip, view);
    if (strip == RenewalStrip::expiresSoon || strip == RenewalStrip::mustRenew) {
        dismissal.until = nextDay(now);
    } else if (strip == RenewalStrip::scheduled && view.pauseAt) {
        // With a pause at 14:00, closing at 13:30 hides the strip until 13:55. Closing at 13:57
        // leaves until empty, so the strip stays hidden for as long as pauseAt keeps that value.
        const QDateTime reminder = view.pauseAt->addSecs(-5 * 60);
        if (now.msecsTo(reminder) > 0) {
            dismissal.until = reminder;
        }
    }
    return dismissal;
}

StripDismissal StripDismissal::expiryClosedOn(const QDateTime& now)
{
    StripDismissal dismissal;
    // No view is needed: the instance stays monostate, which is what instanceOf returns for
    // expiresSoon. The mustRenew strip is not hidden by this dismissal.
    dismissal.strip = RenewalStrip::expiresSoon;
    dismissal.until = nextDay(now);
    return dismissal;
}

bool StripDismissal::hides(RenewalStrip shown, const RenewalView& view, const QDateTime& now) const
{
    // A pause moved to another time, or a different stop reason, changes the instance and brings
    // the strip back.
    if (shown != strip || RenewalNotices::instanceOf(shown, view) != instance) {
        return false;
    }
    // An empty limit hides the occurrence indefinitely; at exactly the limit the strip shows
    // again.
    return !until || now.msecsTo(*until) > 0;
}

} // namespace zarvo
