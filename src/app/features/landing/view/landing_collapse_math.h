#pragma once

// The arithmetic of a header that shrinks from its expanded height to its
// collapsed one as the page scrolls by `s`.

#include <algorithm>

namespace zarvo {

struct LandingCollapseMath {
    double collapsed = 0;
    double expanded = 0;

    // How far the header has collapsed, 0…1; a header with nothing to
    // collapse counts as collapsed.
    [[nodiscard]] double collapseProgress(double s) const
    {
        const double range = expanded - collapsed;
        return range > 0 ? std::clamp(s / range, 0.0, 1.0) : 1.0;
    }
    [[nodiscard]] double currentExtentFor(double s) const { return std::clamp(expanded - s, collapsed, std::max(collapsed, expanded)); }
    // The floating card has faded out once 60 % of the collapse is done.
    [[nodiscard]] double cardOpacityFor(double s) const { return std::clamp(1 - collapseProgress(s) / 0.6, 0.0, 1.0); }
};

} // namespace zarvo
