// The first gallery page: the design tokens. The generated colour scheme of
// the brand colour and of two tenant colours, surfaces, semantic colours, the
// fifteen text roles in both scripts, spacing and radius scales, and the
// density variants.

#include "gallery.h"
#include "gallery_widgets.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/theme_builder.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace zarvo::gallery {

namespace {

// Builds one page widget that stacks cards of colours, text roles, scales and density samples in a
// single column. The colour cards don't store colours: they hand their grids functions that take a
// widget and read the theme in force at it, so the same card serves light, dark and other themes.
// The scheme cards go further and build a whole theme from a seed colour on top of the current
// one's inputs. Layout choices that depend on the window, the density row's direction and the
// page's margins and caption, are set once during construction and again from callbacks registered
// with watchScopes.
const QString kLatinSample = QStringLiteral("Zarvo Desk 0123456789");
// Uses the same Western digits as the Latin sample, so the two lines of a role can be compared
// digit for digit.
const QString kArabicSample = QStringLiteral("زارفو ديسك 0123456789");

// The scheme the theme above `context` would have for another seed colour.
ThemePtr themeForSeed(const QWidget* context, const QColor& seed)
{
    // The inputs are copied before the seed goes in, so the theme in use stays as it is.
    // Brightness is passed on separately; without it a dark window could not get the dark form of
    // the seed's scheme.
    const ThemePtr current = theme(context);
    ThemeInputs inputs = current->inputs;
    inputs.colors.primary = seed;
    return buildTheme(inputs, current->brightness);
}

// Each entry holds a name, the role's colour and the colour paired with it. An "on" colour swaps
// places with its base, as onPrimary does with primary. Roles with no partner of their own borrow
// one: the five container levels share onSurface, while outline and onSurfaceVariant are set
// against surface.
QList<Swatch> schemeSwatches(const ColorScheme& s)
{
    return {
        {QStringLiteral("primary"), s.primary, s.onPrimary},
        {QStringLiteral("onPrimary"), s.onPrimary, s.primary},
        {QStringLiteral("primaryContainer"), s.primaryContainer, s.onPrimaryContainer},
        {QStringLiteral("secondary"), s.secondary, s.onSecondary},
        {QStringLiteral("secondaryContainer"), s.secondaryContainer, s.onSecondaryContainer},
        {QStringLiteral("tertiary"), s.tertiary, s.onTertiary},
        {QStringLiteral("tertiaryContainer"), s.tertiaryContainer, s.onTertiaryContainer},
        {QStringLiteral("error"), s.error, s.onError},
        {QStringLiteral("errorContainer"), s.errorContainer, s.onErrorContainer},
        {QStringLiteral("surface"), s.surface, s.onSurface},
        {QStringLiteral("containerLowest"), s.surfaceContainerLowest, s.onSurface},
        {QStringLiteral("containerLow"), s.surfaceContainerLow, s.onSurface},
        {QStringLiteral("container"), s.surfaceContainer, s.onSurface},
        {QStringLiteral("containerHigh"), s.surfaceContainerHigh, s.onSurface},
        {QStringLiteral("containerHighest"), s.surfaceContainerHighest, s.onSurface},
        {QStringLiteral("onSurfaceVariant"), s.onSurfaceVariant, s.surface},
        {QStringLiteral("outline"), s.outline, s.surface},
        {QStringLiteral("outlineVariant"), s.outlineVariant, s.onSurface},
        {QStringLiteral("inverseSurface"), s.inverseSurface, s.onInverseSurface},
        {QStringLiteral("inversePrimary"), s.inversePrimary, s.onPrimaryContainer},
    };
}

// The seed is captured by value because both lambdas go to widgets that outlive this call. Each
// call of either lambda builds a full theme for the seed, so the swatches and the tonal strips
// derive from the same inputs without sharing a result.
QWidget* schemeCard(const QString& title, const QColor& seed)
{
    auto* card = new Card(title, QStringLiteral("Seed ") + argbHex(seed));
    card->body()->addWidget(new SwatchGrid([seed](const QWidget* w) {
        return schemeSwatches(themeForSeed(w, seed)->colorScheme);
    }));
    card->body()->addWidget(new PaletteStrips([seed](const QWidget* w) {
        // Copies the palettes, since the pointer returned by themeForSeed is a temporary that ends
        // with this statement; a reference into it could dangle.
        const SchemePalettes p = themeForSeed(w, seed)->palettes;
        return QList<std::pair<QString, TonalPalette>>{
            {QStringLiteral("primary"), p.primary},
            {QStringLiteral("secondary"), p.secondary},
            {QStringLiteral("tertiary"), p.tertiary},
            {QStringLiteral("neutral"), p.neutral},
            {QStringLiteral("neutralVariant"), p.neutralVariant},
            {QStringLiteral("error"), p.error},
        };
    }));
    return card;
}

QWidget* surfacesCard()
{
    auto* card = new Card(QStringLiteral("Surfaces"),
                          QStringLiteral("Derived surfaces of the theme, then the neutral page palette"));
    card->body()->addWidget(new SwatchGrid([](const QWidget* w) {
        const AppSurfaces s = surfaces(w);
        // The "page" entries below come from this second scheme, derived from the one at the
        // widget, and not from the surfaces in `s`. A role can therefore differ here from its
        // namesake on the scheme cards.
        const ColorScheme page = PageColorScope::schemeFor(colorScheme(w));
        // The empty third value means that no paired colour is given for these surfaces.
        return QList<Swatch>{
            {QStringLiteral("card"), s.card(), {}},
            {QStringLiteral("elevated"), s.elevated(), {}},
            {QStringLiteral("hairline"), s.hairline(), {}},
            {QStringLiteral("inset"), s.inset(), {}},
            {QStringLiteral("edge"), s.edge(), {}},
            {QStringLiteral("pageBackground"), pageBackground(w), {}},
            {QStringLiteral("page surface"), page.surface, {}},
            {QStringLiteral("page lowest"), page.surfaceContainerLowest, {}},
            {QStringLiteral("page container"), page.surfaceContainer, {}},
            {QStringLiteral("page highest"), page.surfaceContainerHighest, {}},
            {QStringLiteral("page outlineVar."), page.outlineVariant, {}},
            {QStringLiteral("modal ground"), PageColorScope::modalGround(isDark(w)), {}},
        };
    }));
    return card;
}

QWidget* semanticCard()
{
    auto* card = new Card(QStringLiteral("Semantic colours"), QStringLiteral("Status roles, tones and chart series"));
    card->body()->addWidget(new SwatchGrid([](const QWidget* w) {
        const AppColors c = colors(w);
        return QList<Swatch>{
            {QStringLiteral("success"), c.success, c.onSuccess},
            {QStringLiteral("successContainer"), c.successContainer, c.onSuccessContainer},
            {QStringLiteral("warning"), c.warning, c.onWarning},
            {QStringLiteral("warningContainer"), c.warningContainer, c.onWarningContainer},
            {QStringLiteral("info"), c.info, c.onInfo},
            {QStringLiteral("infoContainer"), c.infoContainer, c.onInfoContainer},
            {QStringLiteral("separator"), c.separator, {}},
            {QStringLiteral("separatorSubtle"), c.separatorSubtle, {}},
        };
    }));
    // Names such as "warning" and "info" appear again here, but these are the background and
    // foreground pairs of the tones, which are separate values from the status roles in the grid
    // above.
    card->body()->addWidget(new SwatchGrid([](const QWidget* w) {
        const AppStatusTones t = colors(w).tones;
        return QList<Swatch>{
            {QStringLiteral("warning"), t.warning.background, t.warning.foreground},
            {QStringLiteral("info"), t.info.background, t.info.foreground},
            {QStringLiteral("success"), t.success.background, t.success.foreground},
            {QStringLiteral("danger"), t.danger.background, t.danger.foreground},
            {QStringLiteral("neutral"), t.neutral.background, t.neutral.foreground},
            {QStringLiteral("accent"), t.accent.background, t.accent.foreground},
            {QStringLiteral("brand"), t.brand.background, t.brand.foreground},
        };
    }));
    card->body()->addWidget(new SwatchGrid([](const QWidget* w) {
        QList<Swatch> out;
        const AppColors c = colors(w);
        // The count follows the palette's own size, so a longer or shorter palette needs no change
        // here. Labels start at one: index 0 becomes "series 1".
        for (std::size_t i = 0; i < c.chartPalette.size(); ++i) {
            out << Swatch{QStringLiteral("series %1").arg(i + 1), c.chartPalette[i], {}};
        }
        return out;
    }));
    return card;
}

QWidget* typeCard()
{
    auto* card = new Card(QStringLiteral("Text roles"),
                          QStringLiteral("The fifteen roles of the theme in both scripts; the family follows the "
                                         "locale, the other script falls back"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(int(AppSpacing::base));
    grid->setVerticalSpacing(int(AppSpacing::xs));
    for (int i = 0; i < kTextRoleCount; ++i) {
        // The cast relies on the roles being numbered without gaps from 0 to kTextRoleCount - 1.
        // The same number is the grid row, so the enum's order is the order on the page.
        const auto role = TextRole(i);
        grid->addWidget(new RoleLabel(textRoleName(role), TextRole::labelMedium,
                                      [](const ColorScheme& s) { return s.onSurfaceVariantOr(); }),
                        i, 0, Qt::AlignTop);
        auto* latin = new RoleLabel(kLatinSample, role);
        auto* arabic = new RoleLabel(kArabicSample, role);
        auto* samples = new QVBoxLayout;
        samples->setSpacing(0);
        samples->addWidget(latin);
        samples->addWidget(arabic);
        grid->addLayout(samples, i, 1);
    }
    // Spare width goes to the samples, leaving the column of role names no wider than it needs.
    grid->setColumnStretch(1, 1);
    // A plain QLayout has no addLayout, so the body is cast to the box layout it has to be.
    // Nesting the grid there also gives its labels their parent widget, which then owns them.
    qobject_cast<QBoxLayout*>(card->body())->addLayout(grid);
    return card;
}

QWidget* scalesCard()
{
    auto* card = new Card(QStringLiteral("Spacing and radius"), QStringLiteral("The 4-pixel grid and the corner scale"));
    card->body()->addWidget(new ScaleRow(ScaleRow::Kind::spacing));
    card->body()->addWidget(new ScaleRow(ScaleRow::Kind::radius));
    return card;
}

QWidget* densityCard()
{
    auto* card = new Card(QStringLiteral("Density"),
                          QStringLiteral("Card and button padding for each density choice at this window's tier"));
    auto* samples = new QWidget;
    // A QBoxLayout with a changeable direction lets the same three samples switch between a row
    // and a column without being rebuilt.
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, samples);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(AppSpacing::md));
    for (DensityPreference p : {DensityPreference::compact, DensityPreference::comfortable, DensityPreference::spacious}) {
        row->addWidget(new DensitySample(p));
    }
    // Side by side from the medium tier up, stacked in the compact one.
    auto arrange = [samples, row] {
        // Only the direction changes, so the order holds: compact is first in the row and at the
        // top of the stack.
        row->setDirection(isCompactLayout(samples) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    };
    // `samples` has no parent yet, so this first run cannot take account of the page it will sit
    // in. The copy of the lambda given to watchScopes decides again on a later notification,
    // whatever its int argument says. Its raw pointers belong together: the watch is on `samples`,
    // which owns `row`.
    arrange();
    watchScopes(samples, [arrange](int) { arrange(); });
    card->body()->addWidget(samples);
    return card;
}

// The page keeps a pointer only to its caption, the one child whose text it has to rewrite later.
class TokensPage : public QWidget {
public:
    TokensPage()
    {
        auto* column = new QVBoxLayout(this);
        column->setSpacing(int(AppSpacing::sectionGap));
        auto* header = new QVBoxLayout;
        header->setSpacing(int(AppSpacing::xs));
        header->addWidget(new RoleLabel(QStringLiteral("Design tokens"), TextRole::headlineSmall));
        // Starts empty because restyle() writes the text from the theme and the window.
        m_caption = new RoleLabel(QString(), TextRole::bodySmall, [](const ColorScheme& s) { return s.onSurfaceVariantOr(); });
        header->addWidget(m_caption);
        column->addLayout(header);
        column->addWidget(schemeCard(QStringLiteral("Brand colour"), StaticZARVOTheme::primary));
        // fromRgba reads the number as alpha, red, green, blue: FF is opaque, then 00, 89 and 7B
        // give red 0, green 137 and blue 123.
        column->addWidget(schemeCard(QStringLiteral("Tenant colour: teal"), QColor::fromRgba(0xFF00897B)));
        column->addWidget(schemeCard(QStringLiteral("Tenant colour: red"), QColor::fromRgba(0xFFB3261E)));
        column->addWidget(surfacesCard());
        column->addWidget(semanticCard());
        column->addWidget(typeCard());
        column->addWidget(scalesCard());
        column->addWidget(densityCard());
        // Must come after the column layout and the caption exist, since restyle() uses both
        // through pointers it doesn't check.
        restyle();
        watchScopes(this, [this](int) { restyle(); });
    }

private:
    // Recomputes the parts that depend on the page's surroundings: the gutter around the column
    // and the caption line. It replaces values and adds nothing, so it can run any number of
    // times.
    void restyle()
    {
        const HorizontalSpacing gutter = HorizontalPadding(this).getHorizontalPadding(false, AppSpacing::xl);
        layout()->setContentsMargins(gutter.toMargins());
        const ThemePtr t = theme(this);
        // One arg() call with four strings fills all the places in a single pass, so a percent
        // sign inside a value is not taken for another place. That form needs strings, hence
        // QString::number. The int cast drops any fraction: a width of 1280 ends the caption with
        // "1280 px".
        m_caption->setText(QStringLiteral("%1 · %2 · %3 · %4")
                               .arg(t->isDark() ? QStringLiteral("dark") : QStringLiteral("light"), zarvo::locale(this),
                                    WindowSizes::toString(t->inputs.window),
                                    QString::number(int(mediaSize(this).width())) + QStringLiteral(" px")));
    }
    // Not an owning pointer: the label is deleted with the page, its parent through the layout.
    RoleLabel* m_caption;
};

} // namespace

// The page is returned without a parent, so the caller has to give it one or delete it.
QWidget* buildTokensPage() { return new TokensPage; }

} // namespace zarvo::gallery
