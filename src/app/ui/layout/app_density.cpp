/*
 * Turns window size, input kind and the user's density preference into concrete paddings. The
 * window tier picks a base, the preference scales it, and the input kind decides only the minimum
 * tap target. The names in DensityPreferences convert a preference to text and back.
 */
#include "ui/layout/app_density.h"

namespace zarvo {

namespace DensityPreferences {

QString name(DensityPreference preference)
{
    // Comfortable leaves the switch and shares the final return, which makes it the result for an
    // unlisted value too; scale follows the same pattern.
    switch (preference) {
    case DensityPreference::compact:
        return QStringLiteral("compact");
    case DensityPreference::comfortable:
        break;
    case DensityPreference::spacious:
        return QStringLiteral("spacious");
    }
    return QStringLiteral("comfortable");
}

QString toString(DensityPreference preference) { return QStringLiteral("DensityPreference.") + name(preference); }

// Compares with the output of name, so the two directions cannot drift apart. The match is exact:
// "Compact" or an empty string gives nullopt, and the caller chooses the fallback.
std::optional<DensityPreference> fromName(const QString& name)
{
    for (DensityPreference p : {DensityPreference::compact, DensityPreference::comfortable, DensityPreference::spacious}) {
        if (DensityPreferences::name(p) == name) {
            return p;
        }
    }
    return std::nullopt;
}

double scale(DensityPreference preference)
{
    switch (preference) {
    case DensityPreference::compact:
        return 0.8;
    case DensityPreference::comfortable:
        break;
    case DensityPreference::spacious:
        return 1.7;
    }
    return 1.4;
}

} // namespace DensityPreferences

AppDensity AppDensity::of(WindowSize tier, InputKind input, DensityPreference preference)
{
    const double s = DensityPreferences::scale(preference);
    double base = 16;
    switch (tier) {
    case WindowSize::compact:
        base = 14;
        break;
    case WindowSize::medium:
    case WindowSize::expanded:
        base = 16;
        break;
    case WindowSize::large:
        base = 20;
        break;
    case WindowSize::extraLarge:
        base = 24;
        break;
    }
    // Refers to the window tier, not to the preference of the same name; a compact window can be
    // combined with a spacious preference.
    const bool compact = tier == WindowSize::compact;
    // A medium window at comfortable gives 16 × 1.4 = 22.4; a compact window at compact gives 14 ×
    // 0.8 = 11.2.
    const double pad = base * s;
    AppDensity d;
    d.cardPadding = EdgeInsets::all(pad);
    d.listTileContentPadding = {pad, 0, pad, 0};
    // The 4 is added after scaling, so a dialog keeps the same lead over a card at each density:
    // 26.4 against 22.4.
    d.dialogContentPadding = EdgeInsets::all(pad + 4);
    d.buttonPadding = DirectionalInsets::symmetric((compact ? 12 : 18) * s, (compact ? 12 : 16) * s);
    // The first value stays 16 at each density and only the second scales, to 18 × 1.4 = 25.2 in a
    // medium window at comfortable.
    d.inputContentPadding = DirectionalInsets::symmetric(16, (compact ? 16 : 18) * s);
    d.minTapTarget = InputKinds::minTapTarget(input);
    d.tapSpacing = 8;
    return d;
}

AppDensity AppDensity::lerp(const AppDensity* other, double t) const
{
    if (!other) {
        return *this;
    }
    // Each field is blended by hand, so a new one must be added here as well as in `of`, or it
    // keeps its default during a transition.
    AppDensity d;
    d.cardPadding = EdgeInsets::lerp(cardPadding, other->cardPadding, t);
    d.listTileContentPadding = DirectionalInsets::lerp(listTileContentPadding, other->listTileContentPadding, t);
    d.dialogContentPadding = EdgeInsets::lerp(dialogContentPadding, other->dialogContentPadding, t);
    d.buttonPadding = DirectionalInsets::lerp(buttonPadding, other->buttonPadding, t);
    d.inputContentPadding = DirectionalInsets::lerp(inputContentPadding, other->inputContentPadding, t);
    d.minTapTarget = mix(minTapTarget, other->minTapTarget, t);
    d.tapSpacing = mix(tapSpacing, other->tapSpacing, t);
    return d;
}

} // namespace zarvo
