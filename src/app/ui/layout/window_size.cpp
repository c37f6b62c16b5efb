/*
 * Sorts window widths into five tiers and derives page gutters, app-bar height, text-scale limits
 * and column counts from widths. Queries that take a widget first read the size of its top-level
 * window, then apply a rule to that bare size. Nothing is cached, so an answer holds only until
 * the window is resized. Compact page chrome follows a raw threshold instead of a tier.
 */
#include "ui/layout/window_size.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Indexed by the enum value, so the order must match WindowSize; each upper bound equals the next
// lower one, leaving no gap.
constexpr std::array<double, 5> kMin = {0, 600, 840, 1200, 1600};
constexpr std::array<double, 5> kMax = {600, 840, 1200, 1600, kInfinity};
} // namespace

namespace WindowSizes {

double minWidth(WindowSize tier) { return kMin[std::size_t(tier)]; }
double maxWidth(WindowSize tier) { return kMax[std::size_t(tier)]; }

WindowSize fromWidth(double width)
{
    for (WindowSize tier : kWindowSizes) {
        if (minWidth(tier) <= width && width < maxWidth(tier)) {
            return tier;
        }
    }
    // Infinity ends here too, because the last range excludes its own infinite bound.
    return WindowSize::extraLarge;
}

QString toString(WindowSize tier)
{
    static const char* const names[] = {"compact", "medium", "expanded", "large", "extraLarge"};
    return QStringLiteral("WindowSize.") + QLatin1String(names[int(tier)]);
}

} // namespace WindowSizes

int ResponsiveInfo::catalogColumns() const
{
    return value<int>(2, 3, 3, 4, 5);
}

HorizontalSpacing HorizontalSpacing::forWindow(WindowSize tier, double vertical)
{
    switch (tier) {
    case WindowSize::compact:
        return compact(vertical);
    case WindowSize::medium:
    case WindowSize::expanded:
        return mediumUp(vertical);
    case WindowSize::large:
    case WindowSize::extraLarge:
        break;
    }
    return largeUp(vertical);
}

HorizontalSpacing HorizontalSpacing::centered(double width)
{
    // A 1000-wide window leaves (1000 - 768) / 2 = 116 a side; below 800 the 16 floor applies and
    // the column narrows.
    const double side = std::max((width - AppContentWidth::reading) / 2, 16.0);
    return symmetric(side, 0);
}

namespace InputKinds {
QString toString(InputKind kind)
{
    return kind == InputKind::touch ? QStringLiteral("InputKind.touch") : QStringLiteral("InputKind.pointer");
}
} // namespace InputKinds

QSizeF mediaSize(const QWidget* context)
{
    // Without a widget the size is invalid, with width -1: tier queries then answer extraLarge,
    // while isCompactPage is true.
    if (!context) {
        return {};
    }
    const QWidget* window = context->window();
    return QSizeF(window->size());
}

WindowSize windowSize(const QWidget* context) { return WindowSizes::fromWidth(mediaSize(context).width()); }

ResponsiveInfo responsive(const QWidget* context) { return ResponsiveInfo::fromWidth(mediaSize(context).width()); }

bool isCompactLayout(const QWidget* context) { return windowSize(context) == WindowSize::compact; }

// A 700-wide window is compact here yet medium by tier.
bool isCompactPage(const QWidget* context) { return mediaSize(context).width() < AppBreakpoints::medium; }

HorizontalSpacing HorizontalPadding::forWidth(double width, bool isBody, double vertical)
{
    // 35 serves widths from 840 up, and negative or NaN ones; forWindow gives 29 between 840 and
    // 1200, so the two are not interchangeable.
    double gutter = 35;
    if (width >= 0 && width < 600) {
        gutter = isBody ? 11 : 20;
    } else if (width >= 600 && width < 840) {
        gutter = 29;
    }
    return HorizontalSpacing::symmetric(gutter, vertical);
}

HorizontalSpacing HorizontalPadding::getHorizontalPadding(bool isBody, double vertical) const
{
    return forWidth(mediaSize(m_context).width(), isBody, vertical);
}

HorizontalSpacing HorizontalPadding::getCentered() const
{
    return HorizontalSpacing::centered(mediaSize(m_context).width());
}

double AppBarHeight::forWidth(double width) { return WindowSizes::fromWidth(width) == WindowSize::compact ? 80 : 90; }

double AppBarHeight::value() const { return forWidth(mediaSize(m_context).width()); }

std::pair<double, double> TextScale::forWidth(double width)
{
    switch (WindowSizes::fromWidth(width)) {
    case WindowSize::compact:
        return {1.0, 1.4};
    case WindowSize::medium:
        return {1.0, 1.3};
    default:
        return {1.0, 1.2};
    }
}

double TextScale::clamp(double platformFactor, double width)
{
    const auto [low, high] = forWidth(width);
    // std::clamp would pass NaN through, since its comparisons all fail. Otherwise a factor of 2.0
    // at width 500 gives 1.4.
    if (std::isnan(platformFactor)) {
        return low;
    }
    return std::clamp(platformFactor, low, high);
}

double TextScale::minScale() const { return forWidth(mediaSize(m_context).width()).first; }
double TextScale::maxScale() const { return forWidth(mediaSize(m_context).width()).second; }

bool useOnscreenKeyboard(bool mobilePlatform, double shortestSide) { return mobilePlatform && shortestSide >= 600; }

bool useOnscreenKeyboard(const QWidget* context)
{
    const QSizeF size = mediaSize(context);
    // Windows and Linux keep the platform's keyboard.
    return useOnscreenKeyboard(false, std::min(size.width(), size.height()));
}

} // namespace zarvo
