/*
 * A page gets its own theme, derived from the one above its host widget: the surface colours and
 * the standard input fill are replaced and the rest is copied. install() applies it to the host
 * and repeats this whenever the theme scope changes. themeFor() remembers its results for the
 * whole process, so hosts under the same source theme share one page theme object.
 */
#include "ui/layout/page_color_scope.h"

#include "ui/layout/scopes.h"

#include <QHash>
#include <QWidget>

namespace zarvo {

namespace {

QColor pageArgb(QRgb value) { return QColor::fromRgba(value); }

const QColor kPageLight = pageArgb(0xFFF7FAFC);
const QColor kPageDark = pageArgb(0xFF13151B);
const QColor kCardDark = pageArgb(0xFF171A21);

QColor black(double alpha) { return withAlpha(QColor(Qt::black), alpha); }
QColor white(double alpha) { return withAlpha(QColor(Qt::white), alpha); }

// Serves twice: on the theme's own scheme to recognise an untouched fill, and on the page scheme
// to compute its replacement.
QColor standardFill(const ColorScheme& scheme)
{
    return alphaBlend(withAlpha(scheme.surfaceContainerHighestOr(), 16.0 / 255.0), scheme.surface);
}

} // namespace

ColorScheme PageColorScope::schemeFor(const ColorScheme& scheme)
{
    // Starting from a copy keeps every role not assigned below, such as the accent colours, as the
    // theme has it.
    ColorScheme s = scheme;
    if (scheme.isDark()) {
        s.surface = kCardDark;
        s.surfaceContainerLowest = kPageDark;
        // This role and the next stay translucent and take on what lies beneath them, while the
        // higher ones are blended over the card colour in advance.
        s.surfaceContainerLow = white(0.05);
        s.surfaceContainer = white(0.10);
        s.surfaceContainerHigh = alphaBlend(white(0.08), kCardDark);
        s.surfaceContainerHighest = alphaBlend(white(0.13), kCardDark);
        s.surfaceDim = kPageDark;
        s.surfaceBright = alphaBlend(white(0.15), kCardDark);
        s.outlineVariant = alphaBlend(white(0.19), kCardDark);
    } else {
        s.surface = QColor(Qt::white);
        s.surfaceContainerLowest = kPageLight;
        s.surfaceContainerLow = QColor(Qt::white);
        s.surfaceContainer = pageArgb(0xFFECEFF1);
        s.surfaceContainerHigh = alphaBlend(black(0.09), kPageLight);
        s.surfaceContainerHighest = alphaBlend(black(0.12), kPageLight);
        s.surfaceDim = alphaBlend(black(0.15), kPageLight);
        s.surfaceBright = kPageLight;
        s.outlineVariant = alphaBlend(black(0.21), kPageLight);
    }
    return s;
}

InputLook PageColorScope::inputThemeFor(const AppThemeData& theme, const ColorScheme& pageScheme)
{
    InputLook input = theme.components.input;
    // An invalid fill means the input has none, and the page must not give it one.
    if (!input.fill.isValid()) {
        return input;
    }
    // A fill other than the standard one was chosen by the theme and is kept. Comparing rgba()
    // values matches at eight bits per channel.
    if (input.fill.rgba() != standardFill(theme.colorScheme).rgba()) {
        return input;
    }
    // The disabled fill stays the theme's own.
    input.fill = standardFill(pageScheme);
    return input;
}

QColor PageColorScope::modalGround(bool dark)
{
    return dark ? alphaBlend(white(0.10), kPageDark) : QColor(Qt::white);
}

ThemePtr PageColorScope::themeFor(const ThemePtr& theme)
{
    if (!theme) {
        return theme;
    }
    // Page themes are asked for on every rebuild; keep one per source theme.
    static QHash<const AppThemeData*, std::pair<std::weak_ptr<const AppThemeData>, ThemePtr>> memo;
    const auto it = memo.constFind(theme.get());
    // The key is a bare address, which a new theme can reuse after the old one is gone. The weak
    // pointer tells them apart: once expired it locks to null and the entry is rebuilt.
    if (it != memo.constEnd() && it->first.lock() == theme) {
        return it->second;
    }
    // Bounds the memo at 65 entries. Clearing drops only the memo's references; page themes in use
    // live on through their holders.
    if (memo.size() > 64) {
        memo.clear();
    }
    auto page = std::make_shared<AppThemeData>(*theme);
    page->colorScheme = schemeFor(theme->colorScheme);
    page->components.input = inputThemeFor(*theme, page->colorScheme);
    ThemePtr result = page;
    // The source is held weakly, so remembering it does not keep it alive; a stale entry at the
    // same address is overwritten.
    memo.insert(theme.get(), {theme, result});
    return result;
}

void PageColorScope::install(QWidget* host, PageGround ground)
{
    (void)ground;
    if (!host) {
        return;
    }
    auto update = [host] {
        // The theme above the host, not the host's own page theme.
        ThemeScope::install(host, themeFor(Scopes::themeOf(host->parentWidget())));
    };
    // Applied once here, so the page has its theme without waiting for a scope change.
    update();
    watchScopes(host, [update](int kinds) {
        // The kinds arrive as bit flags, so one notice can cover several; those without the theme
        // bit are ignored.
        if (kinds & ScopeChangedEvent::theme) {
            update();
        }
    });
}

QString PageColorScope::toString(PageGround ground)
{
    (void)ground;
    return QStringLiteral("PageGround.page");
}

} // namespace zarvo
