#pragma once

#include "ui/layout/insets.h"
#include "ui/layout/window_size.h"

#include <QString>
#include <optional>

namespace zarvo {

// The user's spacing choice; stored by member name.
enum class DensityPreference { compact, comfortable, spacious };

namespace DensityPreferences {
[[nodiscard]] QString name(DensityPreference preference);
// "DensityPreference.compact" …
[[nodiscard]] QString toString(DensityPreference preference);
[[nodiscard]] std::optional<DensityPreference> fromName(const QString& name);
// Padding scale: 0.8, 1.4, 1.7. Tap targets are never scaled.
[[nodiscard]] double scale(DensityPreference preference);
} // namespace DensityPreferences

// Density-dependent insets of the components.
struct AppDensity {
    EdgeInsets cardPadding;
    DirectionalInsets listTileContentPadding;
    EdgeInsets dialogContentPadding;
    DirectionalInsets buttonPadding;
    DirectionalInsets inputContentPadding;
    double minTapTarget = 32;
    double tapSpacing = 8;

    static AppDensity of(WindowSize tier, InputKind input, DensityPreference preference = DensityPreference::comfortable);
    // Field-by-field interpolation towards `other`; with no other, this one.
    [[nodiscard]] AppDensity lerp(const AppDensity* other, double t) const;

    bool operator==(const AppDensity&) const = default;
};

} // namespace zarvo
