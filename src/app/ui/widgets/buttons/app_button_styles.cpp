/*
 * Turns a few optional arguments and the theme around a widget into a complete button style. Each
 * public builder chooses its ground, ink, border and measures and hands them to one shared helper,
 * which derives the disabled colours and the wash from the same scheme. A style is a snapshot of
 * the theme at the moment of the call. The builders that return a function exist so that the
 * snapshot can be taken again after a theme change.
 */
#include "ui/widgets/buttons/app_button_styles.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/wcag_contrast.h"

namespace zarvo {

namespace {

// What a builder decides for itself; resolve() derives the rest. The builders fill this with
// designated initialisers, which must follow the declaration order, so moving a member here breaks
// them.
struct Resolve {
    QColor background;
    QColor foreground;
    double height;
    double minWidth;
    bool padded;
    TextRole text = TextRole::labelLarge;
    std::optional<QColor> borderColor{};
    std::optional<QColor> disabledBackground{};
    // Counts only while `padding` is empty; a given `padding` sets both axes.
    double horizontalPadding = 20;
    std::optional<QPointF> padding{};
};

AppButtonStyle resolve(const QWidget* context, const Resolve& r)
{
    const ColorScheme scheme = colorScheme(context);
    AppButtonStyle s;
    s.height = r.height;
    s.minWidth = r.minWidth;
    s.padded = r.padded;
    s.text = r.text;
    // The pill's (14, 10) gives 14 across and 10 down; a default primary button has no `padding`
    // and gets 20 and 0.
    s.paddingH = r.padding ? r.padding->x() : r.horizontalPadding;
    s.paddingV = r.padding ? r.padding->y() : 0;
    s.background = r.background;
    s.disabledBackground = r.disabledBackground.value_or(withAlpha(scheme.onSurface, 0.12));
    s.foreground = r.foreground;
    s.disabledForeground = withAlpha(scheme.onSurface, 0.38);
    // Taken from the resolved foreground, so an overridden ink tints the wash as well.
    s.overlay = withAlpha(r.foreground, 0.08);
    // Without a border here borderFor() answers nothing in either state, and the disabled border
    // set below stays unused.
    s.border = r.borderColor;
    s.disabledBorder = withAlpha(scheme.onSurface, 0.12);
    return s;
}

// The colour given, read around `context`, if one was.
std::optional<QColor> around(const QWidget* context, const std::optional<ThemeColor>& color)
{
    return color ? std::optional<QColor>(color->of(context)) : std::nullopt;
}

} // namespace

AppButtonStyle AppButtonStyles::primary(const QWidget* context, PrimaryArgs args)
{
    const ColorScheme scheme = colorScheme(context);
    // Compact trades height 56 and no minimum width for 40 and 50. The side padding does not
    // follow it: it stays 20 unless the caller changes it, while a compact secondary button falls
    // back to 12.
    return resolve(context, {.background = around(context, args.color).value_or(scheme.primary),
                             .foreground = around(context, args.foreground).value_or(scheme.onPrimary),
                             .height = args.compact ? 40.0 : kControlHeight,
                             .minWidth = args.compact ? 50.0 : 0.0,
                             .padded = !args.compact,
                             .text = args.compact ? TextRole::labelMedium : TextRole::labelLarge,
                             .horizontalPadding = args.horizontalPadding});
}

AppButtonStyle AppButtonStyles::secondary(const QWidget* context, SecondaryArgs args)
{
    const ColorScheme scheme = colorScheme(context);
    // Tints both fill and border of the filled variant. When outlined, the ground is transparent
    // and the border is the theme's outline variant, so a given colour has no effect.
    const QColor base = around(context, args.color).value_or(scheme.primary);
    const QColor background = args.outlined ? QColor(Qt::transparent)
                                            : withAlpha(base, args.fillOpacity.value_or(secondaryFillOpacity));
    const QColor foreground = around(context, args.foreground).value_or(args.outlined ? scheme.onSurface : scheme.outline);
    const QColor border = args.outlined ? scheme.outlineVariant
                                        : withAlpha(base, scheme.isDark() ? 0.25 : secondaryBorderOpacityLight);
    return resolve(context, {.background = background,
                             .foreground = foreground,
                             .height = args.compact ? 40.0 : kControlHeight,
                             .minWidth = args.compact ? 50.0 : 0.0,
                             .padded = !args.compact,
                             .text = args.compact ? TextRole::labelMedium : TextRole::labelLarge,
                             .borderColor = border,
                             .disabledBackground = withAlpha(scheme.onSurface, 0.04),
                             .horizontalPadding = args.horizontalPadding.value_or(args.compact ? 12.0 : 20.0)});
}

AppButtonStyle AppButtonStyles::pill(const QWidget* context, PillArgs args)
{
    const ColorScheme scheme = colorScheme(context);
    const std::optional<QColor> given = around(context, args.background);
    const QColor background = given.value_or(args.primary ? scheme.primary : QColor(Qt::transparent));
    // A ground given with no ink: the colour on the primary, deepened or
    // lifted until it reads on that ground.
    const QColor foreground = around(context, args.foreground)
                                  .value_or(!args.primary ? scheme.outline
                                                          : (given ? WcagContrast::readableOn(scheme.onPrimary, *given)
                                                                   : scheme.onPrimary));
    std::optional<QColor> border;
    // The border is left out only for a primary pill on its default ground. A given ground or a
    // non-primary pill gets one, by default the outline variant at half opacity.
    if (!(args.primary && !given)) {
        border = around(context, args.borderColor).value_or(withAlpha(scheme.outlineVariant, 0.5));
    }
    return resolve(context, {.background = background,
                             .foreground = foreground,
                             .height = 58,
                             .minWidth = 50,
                             .padded = false,
                             .text = TextRole::labelMedium,
                             .borderColor = border,
                             .padding = QPointF(14, 10)});
}

AppButtonStyle AppButtonStyles::glassy(const QWidget* context)
{
    // Ground, ink and border are white whatever the theme; `context` still supplies the disabled
    // colours.
    return resolve(context, {.background = withAlpha(Qt::white, glassyFillOpacity),
                             .foreground = Qt::white,
                             .height = 40,
                             .minWidth = 50,
                             .padded = false,
                             .text = TextRole::labelMedium,
                             .borderColor = withAlpha(Qt::white, glassyBorderOpacity),
                             .padding = QPointF(14, 10)});
}

ButtonStyleOf AppButtonStyles::primaryOf(PrimaryArgs args)
{
    // The arguments are captured by value, so the function may outlive the caller's copy.
    return [args](const QWidget* w) { return primary(w, args); };
}

ButtonStyleOf AppButtonStyles::secondaryOf(SecondaryArgs args)
{
    return [args](const QWidget* w) { return secondary(w, args); };
}

} // namespace zarvo
