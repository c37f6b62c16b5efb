#pragma once

#include "core/zatca/renewal/renewal_rules.h"

#include <QDateTime>
#include <chrono>
#include <optional>
#include <variant>

namespace zarvo {

// The strip across the top of the till.
enum class RenewalStrip {
    expiresSoon,
    mustRenew,
    expired,
    waitingForCode,
    scheduled,
    startingSoon,
    finishingSale,
    running,
    noAnswer,
    retry,
    registering,
    stopped,
};
// Whether the cashier may close the strip.
[[nodiscard]] bool closable(RenewalStrip strip);

enum class RenewalChip { pending, paused, help };

// Which occurrence of a strip a view stands for.
using StripInstance = std::variant<std::monostate, QDateTime, RenewalStopReason>;

// The notices a renewal view leads to.
class RenewalNotices {
public:
    [[nodiscard]] static std::optional<RenewalStrip> stripFor(const RenewalView& view);
    [[nodiscard]] static std::optional<RenewalChip> chipFor(const RenewalView& view);
    [[nodiscard]] static bool blocksNewSessions(const RenewalView& view);
    // How long checkout has been paused.
    [[nodiscard]] static std::optional<std::chrono::milliseconds> runningFor(const RenewalView& view,
                                                                             const QDateTime& now);
    [[nodiscard]] static bool showsCodeWindow(const RenewalView& view);
    // The step of the five-step timeline (5: all done).
    [[nodiscard]] static std::optional<int> timelineStep(const RenewalView& view);
    [[nodiscard]] static StripInstance instanceOf(RenewalStrip strip, const RenewalView& view);
};

// One closing of a strip by the cashier.
struct StripDismissal {
    RenewalStrip strip = RenewalStrip::expiresSoon;
    StripInstance instance;
    std::optional<QDateTime> until;

    [[nodiscard]] static StripDismissal closed(RenewalStrip strip, const RenewalView& view, const QDateTime& now);
    [[nodiscard]] static StripDismissal expiryClosedOn(const QDateTime& now);
    // The local midnight that starts the day after t.
    [[nodiscard]] static QDateTime nextDay(const QDateTime& t);
    [[nodiscard]] bool hides(RenewalStrip shown, const RenewalView& view, const QDateTime& now) const;

    bool operator==(const StripDismissal&) const = default;
};

} // namespace zarvo
