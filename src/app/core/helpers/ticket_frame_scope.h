#pragma once

#include <functional>
#include <optional>

namespace zarvo {

// Whom a realtime ticket frame concerns; each flag only when the back-end
// sent a bool.
struct TicketFrameScope {
    std::optional<bool> isRelatedToResponsible;
    std::optional<bool> isRelatedToCreator;

    [[nodiscard]] bool hasFlags() const { return isRelatedToResponsible || isRelatedToCreator; }
    // Whether the frame concerns the creator's list (`creatorsList`) or the
    // responsible's; without a flag, what `fallback` answers.
    [[nodiscard]] bool claims(bool creatorsList, const std::function<bool()>& fallback) const
    {
        if (!hasFlags()) {
            return fallback();
        }
        return creatorsList ? isRelatedToCreator.value_or(false) : isRelatedToResponsible.value_or(false);
    }
    // Whether the frame concerns a location's one combined queue: without a
    // flag it does (after `callback`), else when the user is responsible or
    // its creator.
    [[nodiscard]] bool forCombinedList(const std::function<void()>& callback) const
    {
        if (!hasFlags()) {
            if (callback) {
                callback();
            }
            return true;
        }
        if (isRelatedToResponsible.value_or(false)) {
            return true;
        }
        return isRelatedToCreator.value_or(false);
    }
    bool operator==(const TicketFrameScope&) const = default;
};

} // namespace zarvo
