#pragma once

#include "core/error/failure.h"

#include <QString>
#include <optional>
#include <variant>

namespace zarvo {

// Where the app-version report stands: not sent yet, on its way, accepted,
// or failed with its Failure.
struct LandingState {
    enum class Kind { initial, loading, loaded, error };
    Kind kind = Kind::initial;
    std::optional<Failure> failure;

    static LandingState initial() { return {}; }
    static LandingState loading() { return {Kind::loading, std::nullopt}; }
    static LandingState loaded() { return {Kind::loaded, std::nullopt}; }
    static LandingState error(Failure failure) { return {Kind::error, std::move(failure)}; }

    [[nodiscard]] bool isLoading() const { return kind == Kind::loading; }

    bool operator==(const LandingState& other) const { return kind == other.kind && failure == other.failure; }
    // "LandingState.loaded()", "LandingState.error(failure: …)".
    [[nodiscard]] QString toString() const;
};

namespace LandingEvents {
// A session became active: the holder reports.
struct Started {
    bool operator==(const Started&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("LandingEvent.started()"); }
};
struct UpdateVersion {
    bool operator==(const UpdateVersion&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("LandingEvent.updateVersion()"); }
};
} // namespace LandingEvents

using LandingEvent = std::variant<LandingEvents::Started, LandingEvents::UpdateVersion>;

} // namespace zarvo
