/*
 * Assembles the design-token section of the catalogue: text entries with code samples, their
 * Arabic descriptions and a live preview for each. The entry name is the key that ties the three
 * together, so a name has to be spelled identically in tokenEntries(), tokensInArabic() and
 * attachTokenPreviews(). tokensSection() starts the chain: entries are created, paired with the
 * translations, given their preview functions and placed in the section. A preview function
 * receives the stage widget and returns a new widget tree made from the token pieces. Numbers,
 * words and a few icon colours are read from the stage while the tree is built, whereas colours
 * passed as ColorOf functions are looked up later, on the widget that asks.
 */
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "features/design_system/view/catalog_token_pieces.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_density.h"
#include "ui/layout/app_surfaces.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/panel_box.h"

#include <QPainter>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Fills in the text part of an entry and leaves preview and variants empty; attachTokenPreviews()
// supplies the preview afterwards by looking for `name`. The sample arrives as a narrow string
// literal and is decoded as UTF-8.
CatalogEntry tokenEntry(const QString& name, const QString& path, const QString& description, const char* code,
                        QStringList tags)
{
    return {.name = name,
            .path = path,
            .description = description,
            .code = QString::fromUtf8(code),
            .preview = {},
            .tags = std::move(tags),
            .variants = {}};
}

// Shared by the entries that describe the same header, so a moved header needs its path changed in
// one place.
const QString kTokens = u"ui/layout/app_tokens.h"_s;
const QString kColors = u"ui/layout/app_colors.h"_s;
const QString kContext = u"ui/extensions/context_extension.h"_s;
const QString kDensity = u"ui/layout/app_density.h"_s;

// The samples are text that the compiler never checks. The figures in their remarks must be edited
// by hand when a token changes, while the previews below read the constants themselves and follow
// on their own.
std::vector<CatalogEntry> tokenEntries()
{
    // Each sample is a raw string that ends at the first closing parenthesis directly followed by
    // a double quote. A sample containing that pair of characters would be cut short there, so a
    // call whose last argument is a string is fine, but a quoted text ending in a parenthesis is
    // not.
    return {
        tokenEntry(u"AppSpacing"_s, kTokens,
                   u"4-dp spacing scale (none → x5l) plus semantic gaps, page padding per window size, a short-screen "
                   u"scaler and EdgeInsets builders."_s,
                   R"(layout->setContentsMargins(AppSpacing::all(AppSpacing::base).toMargins()); // 16

// Semantic gaps say why, not how much:
column->addSpacing(AppSpacing::formFieldGap); // 8
column->addSpacing(AppSpacing::sectionGap);   // 32

const double page = AppSpacing::pagePadding(WindowSize::large);  // 35
const double hero = AppSpacing::scaleH(this, AppSpacing::x5l);   // shrinks on short windows

const EdgeInsets all = AppSpacing::all(AppSpacing::md);
const EdgeInsets symmetric = AppSpacing::symmetric(AppSpacing::base, AppSpacing::sm);
// start/end insets: the one that is safe for right-to-left layout
const DirectionalInsets only{.start = AppSpacing::md, .bottom = AppSpacing::xs};)",
                   {u"padding"_s, u"gap"_s, u"margin"_s, u"space"_s, u"inset"_s, u"gutter"_s}),
        tokenEntry(u"AppRadius"_s, kTokens,
                   u"Corner-radius scale (xs → pill) with semantic aliases so the theme decides the shape, not the "
                   u"call-site."_s,
                   R"(const QPainterPath outline = AppRadius::all(AppRadius::card).path(rect); // 12

AppRadius::button; // 8
AppRadius::input;  // 8
AppRadius::dialog; // 24
AppRadius::sheet;  // 28
AppRadius::chip;   // 999, a pill

const CornerRadii card = AppRadius::shape(AppRadius::card);
const CornerRadii sheet = AppRadius::topShape(AppRadius::sheet); // bottom sheets)",
                   {u"corner"_s, u"rounded"_s, u"border radius"_s, u"pill"_s, u"shape"_s}),
        tokenEntry(u"AppColors"_s, kColors,
                   u"The theme extension for everything the standard ColorScheme lacks: success / warning / info roles, "
                   u"separators, scrim, chart palette and the status tones."_s,
                   R"(// Read through colors(widget); a view never constructs one.
const AppColors c = colors(this);
c.success;  c.onSuccess;  c.successContainer;  c.onSuccessContainer;
c.warning;  c.onWarning;  c.warningContainer;  c.onWarningContainer;
c.info;     c.onInfo;     c.infoContainer;     c.onInfoContainer;
c.separator;
c.separatorSubtle;
c.overlayScrim;
c.chartPalette;    // eight colours that stay apart for colour-blind readers
c.tones.warning;

// Per brightness, registered by the theme builder:
AppColors::light();
AppColors::dark();

// A subtree override: a transparent separator.
auto custom = std::make_shared<AppThemeData>(*theme(this));
custom->colors.separator = Qt::transparent;
ThemeScope::install(child, custom);)",
                   {u"semantic color"_s, u"success"_s, u"warning"_s, u"info"_s, u"separator"_s, u"divider"_s,
                    u"scrim"_s, u"chart"_s, u"theme extension"_s}),
        tokenEntry(u"AppStatusTones"_s, kColors,
                   u"The seven tinted chip tones shared by every workflow state — map a feature status enum onto these "
                   u"instead of declaring colors locally. A single foreground + background pair is a ChipColors."_s,
                   R"(const AppStatusTones& tones = colors(this).tones;
tones.warning; // amber: waiting on someone
tones.info;    // blue: in flight
tones.success; // green: finished well
tones.danger;  // red: failed or blocked
tones.neutral; // slate: no semantic state
tones.accent;  // purple: a distinction rather than a state
tones.brand;   // indigo: the uncategorised default

// The constant sets behind AppColors::light() / AppColors::dark():
AppStatusTones::light();
AppStatusTones::dark();
AppStatusTones::lerp(a, b, t);)",
                   {u"status"_s, u"chip"_s, u"badge"_s, u"pill"_s, u"tone"_s, u"tint"_s}),
        tokenEntry(u"ToneColors"_s, kColors,
                   u"A foreground/background pair — the two colors a tinted chip needs, kept together so they can "
                   u"never drift apart."_s,
                   R"(const ToneColors amber{
    .foreground = QColor::fromRgba(0xFFA15C07), // label and icon
    .background = QColor::fromRgba(0xFFFBF3E2), // pill fill
};

const ToneColors done = colors(this).tones.success;
auto* pill = new KitLabel(QStringLiteral("Completed"), textTheme(this).labelMedium().withColor(done.foreground));
pill->setBackground(done.background);

ToneColors::lerp(a, b, t);)",
                   {u"foreground"_s, u"background"_s, u"pair"_s, u"chip color"_s}),
        tokenEntry(u"AppSurfaces"_s, u"ui/layout/app_surfaces.h"_s,
                   u"Three derived surface colors — card, elevated and inset — that resolve the light/dark swap for you "
                   u"instead of an inline isDark ternary. inset is the quiet block set into a dialog or a modal flow. "
                   u"Plus hairline, the quiet edge a card or pane draws (an edge, not a fill), and edge, the stronger "
                   u"one for list cards on a plain page."_s,
                   R"(// Only through surfaces(widget):
const AppSurfaces s = surfaces(this); // read once when a build uses it many times
s.card();     // dark: surfaceContainer;     light: surface (white)
s.elevated(); // dark: surfaceContainerHigh; light: surface
s.inset();    // dark: surfaceContainerLow;  light: white at 30 %
s.hairline(); // outlineVariant at 20 %: a card or pane edge

header->setFill(s.card());
AppFlash::show(this, {.title = message, .background = s.elevated()});)",
                   {u"card"_s, u"elevated"_s, u"inset"_s, u"background"_s, u"panel"_s, u"sheet"_s, u"modal"_s,
                    u"hairline"_s, u"edge"_s, u"border"_s}),
        tokenEntry(u"WcagContrast"_s, u"ui/layout/wcag_contrast.h"_s,
                   u"Contrast math behind the a11y guardrail test — relative luminance, ratio, and the two AA "
                   u"thresholds."_s,
                   R"(constexpr double normalTextMin = 4.5; // WCAG 1.4.3, level AA, normal text
constexpr double largeTextMin = 3.0;  // large text and UI components

const double ratio = WcagContrast::ratio(foreground, background); // never below 1.0
const bool readable = ratio >= normalTextMin;
const double luminance = WcagContrast::relativeLuminance(color);)",
                   {u"contrast"_s, u"accessibility"_s, u"a11y"_s, u"wcag"_s, u"ratio"_s, u"luminance"_s}),
        tokenEntry(u"AppColorsContext (context.colors)"_s, kContext,
                   u"The context helper that takes `AppColors` from the widget's theme, falling back to "
                   u"`AppColors.light()` when the theme has none."_s,
                   R"(const AppColors c = colors(this);
auto* saved = new KitLabel(QStringLiteral("Saved"), textTheme(this).bodySmall().withColor(c.success));
divider->setColor(c.separatorSubtle);
const ToneColors info = c.tones.info;)",
                   {u"context.colors"_s, u"extension"_s, u"theme extension"_s}),
        tokenEntry(u"AppSurfacesContext (context.surfaces)"_s, kContext,
                   u"The context helper that returns an `AppSurfaces` handle bound to this widget, the only way to "
                   u"build one."_s,
                   R"(const AppSurfaces s = surfaces(this);
box->setFill(s.card());
AppFlash::show(this, {.title = message, .background = s.elevated()});
box->setBorder(s.hairline(), AppBorder::hairline);)",
                   {u"context.surfaces"_s, u"extension"_s, u"card"_s, u"elevated"_s, u"hairline"_s}),
        tokenEntry(u"AppMotion"_s, kTokens,
                   u"Duration + curve tokens, and the fromContext() wrapper that collapses every duration to zero when "
                   u"the OS asks for reduced motion."_s,
                   R"(auto* grow = new QPropertyAnimation(box, "maximumHeight", box);
grow->setDuration(int(AppMotion::fromContext(box, AppMotion::short_).count()));
grow->setEasingCurve(AppMotion::standard());

AppMotion::fast;    // 120 ms: hover, press, state layer
AppMotion::short_;  // 200 ms: chip select, toggle, tab swap
AppMotion::medium;  // 300 ms: page transition, expand and collapse
AppMotion::long_;   // 450 ms: hero, a large surface entering or leaving

AppMotion::standard();   // emphasised ease-in-out cubic, the default
AppMotion::decelerate(); // ease-out cubic: entering
AppMotion::accelerate(); // ease-in cubic: exiting)",
                   {u"duration"_s, u"curve"_s, u"animation"_s, u"transition"_s, u"reduce motion"_s}),
        tokenEntry(u"AppBorder"_s, kTokens,
                   u"Four outline widths — a quiet card hairline, resting, emphasis, and the a11y focus ring."_s,
                   R"(painter.setPen(QPen(colorScheme(this).outline, AppBorder::thin)); // 1.0: resting input, divider, chip

AppBorder::hairline; // 0.5: quiet card or pane edge
AppBorder::thick;    // 1.5: focused input, selected state
AppBorder::focus;    // 2.0: keyboard focus ring)",
                   {u"outline"_s, u"stroke"_s, u"width"_s, u"focus ring"_s, u"divider"_s}),
        tokenEntry(u"AppElevation"_s, kTokens,
                   u"The six Material 3 depth levels as named constants so every component shares one z-language."_s,
                   R"(surface->setElevation(AppElevation::level1);

AppElevation::level0; // 0: flat (resting app bar, text button)
AppElevation::level1; // 1: resting card, app bar after scrolling
AppElevation::level2; // 3: menu, message bar, floating action button, dialog, sheet
AppElevation::level3; // 6: modal, drawer on a phone
AppElevation::level4; // 8: persistent rail, desktop drawer
AppElevation::level5; // 12: topmost floating surface)",
                   {u"shadow"_s, u"depth"_s, u"z-index"_s, u"raised"_s, u"level"_s}),
        tokenEntry(u"AppDensity"_s, kDensity,
                   u"The theme extension of component paddings and tap targets, resolved from window size, input kind, "
                   u"the handheld flag and the user density preference."_s,
                   R"(// Built once by the theme builder and carried by the theme:
const AppDensity built = AppDensity::of(WindowSize::large, InputKind::pointer, DensityPreference::comfortable);

const AppDensity d = density(this);
d.cardPadding;
d.listTileContentPadding;
d.dialogContentPadding;
d.buttonPadding;
d.inputContentPadding;
d.minTapTarget; // 48 for touch, 32 for a pointer, never scaled down
d.tapSpacing;   // 8

layout->setContentsMargins(d.cardPadding.toMargins());)",
                   {u"padding"_s, u"tap target"_s, u"compact"_s, u"comfortable"_s, u"spacious"_s,
                    u"theme extension"_s}),
        tokenEntry(u"DensityPreference"_s, kDensity,
                   u"The user-selectable density enum; its paddingScale multiplies every padding AppDensity produces "
                   u"(tap targets are exempt)."_s,
                   R"(scale(DensityPreference::compact);     // 0.80
scale(DensityPreference::comfortable); // 1.40, the default
scale(DensityPreference::spacious);    // 1.70

const ThemePtr light = getLightTheme(schemeLight(), DensityPreference::compact, family, fallback,
                                     InputKind::pointer, /*isAr*/ false, WindowSize::large);)",
                   {u"density"_s, u"compact"_s, u"comfortable"_s, u"spacious"_s, u"scale"_s}),
        tokenEntry(u"AppDensityContext (context.density)"_s, kContext,
                   u"The context helper for `AppDensity`, falling back to the resolution for the large window tier "
                   u"with pointer input when the theme has no density extension."_s,
                   R"(const AppDensity d = density(this);
layout->setContentsMargins(d.cardPadding.toMargins());

auto* add = new AppToolbarIconButton({.icon = AppGlyphs::check(), .onTap = onAdd});
add->setFixedSize(int(d.minTapTarget), int(d.minTapTarget));)",
                   {u"context.density"_s, u"extension"_s, u"tap target"_s}),
    };
}

using namespace token_pieces;

// Turns a colour member into a ColorOf: which role is settled now, its value at each call from the
// scheme of the widget passed in. It takes data members only; roles reached through a method, such
// as primaryContainerOr(), are wrapped in a lambda where they are used.
ColorOf schemeRole(QColor ColorScheme::*role)
{
    return [role](const QWidget* w) { return colorScheme(w).*role; };
}

// The same binding for the members of AppColors, which live outside the standard scheme and are
// reached through colors().
ColorOf appRole(QColor AppColors::*role)
{
    return [role](const QWidget* w) { return colors(w).*role; };
}

// Shows the scale as bars, since the steps are meant to be compared by length, and the semantic
// tokens as chips that only print their value. Everything goes into one list of rows in display
// order, so the position of each push_back decides where a row appears.
QWidget* spacingPreview(QWidget* stage)
{
    // The step names are typed beside the constants, because a C++ constant cannot report its own
    // name. A new step needs a line here to appear in the preview.
    const std::vector<std::pair<QString, double>> scale{
        {u"none"_s, AppSpacing::none}, {u"xs"_s, AppSpacing::xs},     {u"sm"_s, AppSpacing::sm},
        {u"md"_s, AppSpacing::md},     {u"base"_s, AppSpacing::base}, {u"lg"_s, AppSpacing::lg},
        {u"xl"_s, AppSpacing::xl},     {u"xxl"_s, AppSpacing::xxl},   {u"xxxl"_s, AppSpacing::xxxl},
        {u"x4l"_s, AppSpacing::x4l},   {u"x5l"_s, AppSpacing::x5l},
    };
    std::vector<QWidget*> rows{caption(words(stage, "Scale", "المقياس"))};
    for (const auto& [step, value] : scale) {
        // Without a bar length the value itself is used, one pixel per unit: a step of 16 draws a
        // bar 16 wide labelled "16dp". A step of 0 draws the stub.
        rows.push_back(scaleBar(stage, u"AppSpacing."_s + step, value, std::nullopt, u"dp"_s));
    }
    rows.push_back(caption(words(stage, "Semantic tokens", "رموز ذات معنى")));
    const std::vector<std::pair<QString, double>> semantic{
        {u"formFieldGap"_s, AppSpacing::formFieldGap},
        {u"formGroupGap"_s, AppSpacing::formGroupGap},
        {u"sectionGap"_s, AppSpacing::sectionGap},
        {u"chipGap"_s, AppSpacing::chipGap},
        {u"listTileGap"_s, AppSpacing::listTileGap},
        {u"iconTouchPad"_s, AppSpacing::iconTouchPad},
        {u"cardPadding"_s, AppSpacing::cardPadding},
        {u"pagePaddingMobile"_s, AppSpacing::pagePaddingMobile},
        {u"pagePaddingTablet"_s, AppSpacing::pagePaddingTablet},
        {u"pagePaddingDesktop"_s, AppSpacing::pagePaddingDesktop},
    };
    std::vector<QWidget*> chips;
    for (const auto& [name, value] : semantic) {
        chips.push_back(tokenChip(name, numberText(value)));
    }
    rows.push_back(wrapped(chips));
    // The rows are stacked without a gap because the captions and the bars already carry margins
    // of their own.
    return stacked(rows);
}

QWidget* radiusBox(const QString& tier, double radius)
{
    // The radius is limited for drawing only; the label below prints the token as it is. For 999
    // the box gets min(999, 44 / 2) = 22 and the text still says "999". The size given here must
    // match the fixed size set on the box, or the limit would be worked out for another shape.
    auto* box = new PanelBox(shapeRadius(radius, QSizeF(72, 44)), schemeRole(&ColorScheme::primaryContainer),
                             schemeRole(&ColorScheme::primary));
    box->setFixedSize(72, 44);
    auto* column = stacked({box, code(tier, TextRole::labelSmall), code(numberText(radius), TextRole::labelSmall, quietInk())});
    // stacked() always installs a QVBoxLayout, which is what makes this cast valid. Index 1 is the
    // place right after the box, so the gap separates the box from its two labels and leaves the
    // labels touching.
    static_cast<QVBoxLayout*>(column->layout())->insertSpacing(1, 4);
    return column;
}

// Draws the numeric tiers as boxes and lists the aliases as chips, because an alias only repeats a
// number and has no shape of its own to show.
QWidget* radiusPreview(QWidget* stage)
{
    const std::vector<std::pair<QString, double>> tiers{
        {u"xs"_s, AppRadius::xs}, {u"sm"_s, AppRadius::sm},   {u"md"_s, AppRadius::md},     {u"lg"_s, AppRadius::lg},
        {u"xl"_s, AppRadius::xl}, {u"xxl"_s, AppRadius::xxl}, {u"pill"_s, AppRadius::pill},
    };
    std::vector<QWidget*> boxes;
    for (const auto& [tier, radius] : tiers) {
        boxes.push_back(radiusBox(tier, radius));
    }
    // The values are strings and not numbers so that `chip` can show the word "pill" in place of
    // its figure. The others are formatted from the constants and follow them when they change.
    const std::vector<std::pair<QString, QString>> aliases{
        {u"card"_s, numberText(AppRadius::card)},         {u"button"_s, numberText(AppRadius::button)},
        {u"textButton"_s, numberText(AppRadius::textButton)}, {u"input"_s, numberText(AppRadius::input)},
        {u"dialog"_s, numberText(AppRadius::dialog)},     {u"sheet"_s, numberText(AppRadius::sheet)},
        {u"snackbar"_s, numberText(AppRadius::snackbar)}, {u"tooltip"_s, numberText(AppRadius::tooltip)},
        {u"menu"_s, numberText(AppRadius::menu)},         {u"fab"_s, numberText(AppRadius::fab)},
        {u"chip"_s, u"pill"_s},
    };
    std::vector<QWidget*> chips;
    for (const auto& [name, value] : aliases) {
        chips.push_back(tokenChip(name, value));
    }
    return stacked({caption(words(stage, "Numeric tiers", "الدرجات الرقمية")), wrapped(boxes), caption(words(stage, "Semantic aliases", "الأسماء ذات المعنى")), wrapped(chips)});
}

QWidget* chartDot(int index)
{
    // A radius of 14 on a 28 pixel square gives a full circle. The index has to stay below the
    // palette's size; the loop in appColorsPreview() that makes the dots keeps to that bound. The
    // colour is looked up by position at each call, so a dot shows the same slot in whichever
    // theme is active.
    auto* dot = new PanelBox(14, [index](const QWidget* w) { return colors(w).chartPalette.at(std::size_t(index)); }, {});
    dot->setFixedSize(28, 28);
    return dot;
}

QWidget* appColorsPreview(QWidget* stage)
{
    // Each row holds the label, the fill and the colour meant to be read on that fill. Keeping the
    // last two side by side matters because roleSwatch() draws its "Aa" in one over the other, and
    // a mismatched pair would show a combination the theme does not intend.
    const std::vector<std::tuple<QString, QColor AppColors::*, QColor AppColors::*>> roles{
        {u"success"_s, &AppColors::success, &AppColors::onSuccess},
        {u"successContainer"_s, &AppColors::successContainer, &AppColors::onSuccessContainer},
        {u"warning"_s, &AppColors::warning, &AppColors::onWarning},
        {u"warningContainer"_s, &AppColors::warningContainer, &AppColors::onWarningContainer},
        {u"info"_s, &AppColors::info, &AppColors::onInfo},
        {u"infoContainer"_s, &AppColors::infoContainer, &AppColors::onInfoContainer},
    };
    std::vector<QWidget*> status;
    for (const auto& [name, fill, on] : roles) {
        status.push_back(roleSwatch(name, appRole(fill), appRole(on)));
    }
    std::vector<QWidget*> dots;
    // The number of dots is taken from a default-constructed AppColors, so the loop needs no
    // theme. Only the count is used from that object; the colours come from the theme of each dot.
    for (int i = 0; i < int(AppColors{}.chartPalette.size()); ++i) {
        dots.push_back(chartDot(i));
    }
    // The two separators are passed without a second colour and so have no sample text. The
    // scrim's sample is a fixed white, the one colour in this preview that does not come from the
    // theme.
    return stacked({caption(words(stage, "Status roles", "أدوار الحالة")), wrapped(status), caption(words(stage, "Structural", "البنية")),
                    wrapped({roleSwatch(u"separator"_s, appRole(&AppColors::separator)),
                             roleSwatch(u"separatorSubtle"_s, appRole(&AppColors::separatorSubtle)),
                             roleSwatch(u"overlayScrim"_s, appRole(&AppColors::overlayScrim),
                                        ColorOf([](const QWidget*) { return QColor(Qt::white); }))}),
                    caption(words(stage, "chartPalette", "chartPalette — ألوان الرسوم البيانية")), wrapped(dots), caption(words(stage, "tones — context.colors.tones", "النغمات — context.colors.tones")), tonesStrip()});
}

QWidget* toneColorsPreview(QWidget* stage)
{
    // Kept as a function so that both swatches and the pill ask for the same tone and stay in step
    // when the theme changes.
    const auto accent = [](const QWidget* w) { return colors(w).tones.accent; };
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    // The two swatches are mirror images: the first is filled with the foreground and lettered in
    // the background colour, the second the other way round. Each half of the pair is thereby seen
    // both as a fill and as ink.
    line->addWidget(roleSwatch(u"foreground"_s, [accent](const QWidget* w) { return accent(w).foreground; },
                               ColorOf([accent](const QWidget* w) { return accent(w).background; })));
    line->addSpacing(8);
    line->addWidget(roleSwatch(u"background"_s, [accent](const QWidget* w) { return accent(w).background; },
                               ColorOf([accent](const QWidget* w) { return accent(w).foreground; })));
    line->addSpacing(16);
    // The swatches are taller than the pill because they have a label underneath, so the pill is
    // centred instead of being placed at the top. Its label is an ordinary phrase in the stage's
    // language and keeps the normal face.
    line->addWidget(tonePill(words(stage, "Unit price", "سعر الوحدة"), accent), 0, Qt::AlignVCenter);
    line->addStretch(1);
    return stacked({caption(words(stage, "One pair — context.colors.tones.accent", "زوج واحد — context.colors.tones.accent")), row});
}

ColorOf quietEdge()
{
    // The outline at 18 % opacity, shared by the panels of surfacesPreview() so that neighbouring
    // surfaces with nearly equal fills can still be told apart.
    return [](const QWidget* w) { return withAlpha(colorScheme(w).outline, 0.18); };
}

ColorOf surfaceRole(QColor (AppSurfaces::*role)() const)
{
    // The surface colours are methods, unlike the scheme and AppColors roles, hence the member
    // function pointer. A fresh handle is taken from the widget at each call and used within the
    // same expression, so no handle is stored that could outlast its widget.
    return [role](const QWidget* w) { return (surfaces(w).*role)(); };
}

// Nests the surfaces as they are meant to be used: the elevated and the inset panel sit inside the
// card panel, so each is judged against the card and not against the page.
QWidget* surfacesPreview(QWidget* stage)
{
    auto* body = stacked({code(u"surfaces.card"_s, TextRole::labelMedium),
                          panel(text(words(stage, "surfaces.elevated — floats above the card", "surfaces.elevated — يطفو فوق البطاقة"), TextRole::labelSmall), 8,
                                surfaceRole(&AppSurfaces::elevated), quietEdge(), 12),
                          panel(text(words(stage, "surfaces.inset — set into a dialog, quieter than the card", "surfaces.inset — داخل حوار، أهدأ من البطاقة"), TextRole::labelSmall),
                                8, surfaceRole(&AppSurfaces::inset), quietEdge(), 12)});
    auto* column = static_cast<QVBoxLayout*>(body->layout());
    // Inserting shifts the later items. The body starts as title, elevated, inset; after 12 is put
    // in at index 1 the inset panel has moved to index 3, which is where the next line puts its 8.
    // Swapping the two lines or changing an index would place a gap somewhere else.
    column->insertSpacing(1, 12);
    column->insertSpacing(3, 8);
    return panel(body, 12, surfaceRole(&AppSurfaces::card), quietEdge(), 16);
}

// Two decimals and ":1", then the AA verdict the ratio earns.
QWidget* contrastRow(QWidget* stage, const QString& label, ColorOf foreground, ColorOf background)
{
    // The ratio is worked out once, from the colours the stage has while the row is built. The
    // figure and the verdict are therefore plain text that stays the same until the row is built
    // again, whereas the sample beside them takes its colours through functions.
    const double ratio = WcagContrast::ratio(foreground(stage), background(stage));
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 8);
    line->setSpacing(0);
    // `background` and `foreground` are copied into the sample and not moved, so the row can use
    // the same functions for the calculation and for the drawing.
    auto* sample = new PanelBox(4, background, {});
    sample->setFixedSize(56, 32);
    auto* inSample = new QHBoxLayout(sample);
    inSample->setContentsMargins(0, 0, 0, 0);
    inSample->addWidget(code(u"Aa"_s, TextRole::labelMedium, foreground), 0, Qt::AlignCenter);
    line->addWidget(sample);
    line->addSpacing(12);
    // code() hands back a KitLabel as a plain QWidget, and the cast is needed to reach
    // setElided(). With the stretch of 1 given below, this label takes up the spare width and is
    // the part that shortens in a narrow row, so the ratio and the verdict keep their place.
    auto* name = static_cast<KitLabel*>(code(label, TextRole::labelSmall));
    name->setElided(true);
    line->addWidget(name, 1);
    line->addSpacing(8);
    // Rounding affects the text only. A ratio of 4.496 is printed as "4.50:1" and still gets the
    // "AA large only" verdict, because the comparison below uses the unrounded number.
    line->addWidget(code(QString::number(ratio, 'f', 2) + u":1"_s, TextRole::labelSmall));
    line->addSpacing(8);
    using Member = ToneColors AppStatusTones::*;
    // The higher threshold has to be tested first. Exactly 4.5 earns "AA", 4.49 and exactly 3.0
    // earn the large-text verdict, and 2.99 fails. The pair type is written out in each branch
    // because the branches of a conditional must agree on one type, and the member pointer selects
    // the pill's tone to match the words.
    const auto [verdict, tone] = ratio >= 4.5 ? std::pair<QString, Member>{u"AA"_s, &AppStatusTones::success}
                                 : ratio >= 3.0
                                     ? std::pair<QString, Member>{words(stage, "AA large only", "AA للنص الكبير فقط"),
                                                                  &AppStatusTones::warning}
                                     : std::pair<QString, Member>{words(stage, "fails", "لا يجتاز"), &AppStatusTones::danger};
    // Only "AA" is drawn in the code face, since it is the same in both languages. The other
    // verdicts are words that may be Arabic and need the normal face.
    line->addWidget(tonePill(verdict, [tone](const QWidget* w) { return colors(w).tones.*tone; }, ratio >= 4.5));
    return row;
}

QWidget* contrastPreview(QWidget* stage)
{
    // Returns one half of a tone pair as a ColorOf. The inner function copies the member pointer
    // and the flag, so it stays usable after this helper has gone out of scope.
    const auto tone = [](ToneColors AppStatusTones::*member, bool foreground) -> ColorOf {
        return [member, foreground](const QWidget* w) {
            const ToneColors pair = colors(w).tones.*member;
            return foreground ? pair.foreground : pair.background;
        };
    };
    // The arguments go foreground first, then background, although the first two labels name the
    // background first. Swapping them would leave the ratio unchanged, as contrast is the same in
    // both directions, but would draw the sample with its colours reversed.
    return stacked({
        contrastRow(stage, u"primary / onPrimary"_s, schemeRole(&ColorScheme::onPrimary), schemeRole(&ColorScheme::primary)),
        contrastRow(stage, u"colors.success / onSuccess"_s, appRole(&AppColors::onSuccess), appRole(&AppColors::success)),
        contrastRow(stage, u"tones.warning fg / bg"_s, tone(&AppStatusTones::warning, true), tone(&AppStatusTones::warning, false)),
        contrastRow(stage, u"tones.neutral fg / bg"_s, tone(&AppStatusTones::neutral, true), tone(&AppStatusTones::neutral, false)),
    });
}

// The icon takes a finished QColor while the text takes a function. The caller has to pass
// matching colours for both: the icon keeps what it was given at build time and the text looks its
// colour up on its own label.
QWidget* iconLine(const StrokeIcon& icon, const QColor& color, const QString& name, ColorOf ink)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new StrokeIconWidget(icon, 18, color));
    line->addWidget(code(name, TextRole::bodySmall, std::move(ink)));
    line->addStretch(1);
    return row;
}

QWidget* colorsContextPreview(QWidget* stage)
{
    // Read once for the icons, which need plain colours. The labels beside them are given the same
    // roles through appRole().
    const AppColors c = colors(stage);
    // A panel of height 1 with square corners serves as the divider line; its width comes from the
    // column it stands in.
    auto* rule = new PanelBox(0, appRole(&AppColors::separator), {});
    rule->setFixedHeight(1);
    auto* column = stacked({iconLine(AppGlyphs::checkCircle(), c.success, u"context.colors.success"_s, appRole(&AppColors::success)),
                            iconLine(AppGlyphs::warningTriangle(), c.warning, u"context.colors.warning"_s, appRole(&AppColors::warning)),
                            code(u"context.colors.separator"_s, TextRole::labelSmall, quietInk()), rule});
    auto* lines = static_cast<QVBoxLayout*>(column->layout());
    // The indexes count the spacers already inserted. From success, warning, code, rule the steps
    // give: 8 at 1, after which the code line stands at 3; 12 at 3, after which the rule stands at
    // 5; 4 at 5. The resulting gaps are 8, 12 and 4 from top to bottom, and reordering the calls
    // would change them.
    lines->insertSpacing(1, 8);
    lines->insertSpacing(3, 12);
    lines->insertSpacing(5, 4);
    return column;
}

QWidget* surfacesContextPreview(QWidget*)
{
    // One ink for both swatches, so that the difference between the two surfaces is the only thing
    // that varies. The swatches are 120 wide instead of the default 92 to leave the longer names
    // more room before they are elided.
    const ColorOf ink = schemeRole(&ColorScheme::onSurface);
    return previewRow({roleSwatch(u"surfaces.card"_s, surfaceRole(&AppSurfaces::card), ink, 120),
                       roleSwatch(u"surfaces.elevated"_s, surfaceRole(&AppSurfaces::elevated), ink, 120)},
                      8);
}

// Durations are shown as bars to scale, curves as chips with their names, and the last part
// reports what fromContext() answers for this stage. Nothing in the preview is animated.
QWidget* motionPreview(QWidget* stage)
{
    const std::vector<std::pair<QString, std::chrono::milliseconds>> durations{
        {u"AppMotion.fast"_s, AppMotion::fast},
        {u"AppMotion.short"_s, AppMotion::short_},
        {u"AppMotion.medium"_s, AppMotion::medium},
        {u"AppMotion.long"_s, AppMotion::long_},
    };
    std::vector<QWidget*> rows{caption(words(stage, "Durations (bar length ∝ ms)", "المدد (طول الشريط ∝ ms)"))};
    for (const auto& [name, duration] : durations) {
        const double ms = double(duration.count());
        // The printed value stays in milliseconds; only the bar is scaled so that a long duration
        // still fits a row. At 0.28 pixels per millisecond, 450 ms becomes 126 pixels and 120 ms
        // becomes 33.6, rounded to 34. One factor for all rows keeps the lengths proportional.
        rows.push_back(scaleBar(stage, name, ms, ms * 0.28, u"ms"_s));
    }
    rows.push_back(caption(words(stage, "Curves", "المنحنيات")));
    // The curve names are typed text with no link to the curves themselves, so a changed curve has
    // to be renamed here by hand.
    rows.push_back(wrapped({tokenChip(u"standard"_s, u"easeInOutCubicEmphasized"_s),
                            tokenChip(u"decelerate"_s, u"easeOutCubic"_s), tokenChip(u"accelerate"_s, u"easeInCubic"_s)}));
    rows.push_back(caption(words(stage, "Reduce motion", "تقليل الحركة")));
    // Read on every build: the platform's setting, live.
    const auto reduced = AppMotion::fromContext(stage, AppMotion::short_);
    // A duration of zero is taken as the sign that motion is reduced, which works because the
    // token passed in is not zero itself. Any other count is printed as it came back, for example
    // "200ms".
    rows.push_back(wrapped({tokenChip(u"fromContext(context, short)"_s,
                                      reduced.count() == 0 ? u"0ms (reduced)"_s
                                                           : numberText(double(reduced.count())) + u"ms"_s)}));
    return stacked(rows);
}

// A box outlined at one of the border widths.
class BorderSample : public QWidget {
public:
    // The width is a double because the border tokens include fractions, and it goes to the pen
    // unrounded. `focus` changes only the colour of the outline.
    BorderSample(double width, bool focus) : m_width(width), m_focus(focus) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The scheme is read inside the paint, so a sample repainted after a theme change picks up
        // the new colours without being rebuilt.
        const ColorScheme scheme = colorScheme(this);
        painter.setPen(QPen(m_focus ? scheme.primary : scheme.outline, m_width));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on the path it follows, so half of its width falls outside. Moving the
        // path in by half the width keeps the whole stroke inside the widget: a 2.0 ring is drawn
        // 1 pixel in. Without this the outer half would be clipped and every outline would look
        // thinner than its token.
        const double inset = m_width / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
    }

private:
    double m_width;
    bool m_focus;
};

// A surface raised to an elevation: its shadow drawn in the room around it.
class RaisedSample : public QWidget {
public:
    // The strip left free on each side for the shadow. elevationPreview() uses the same constant
    // to enlarge the widget and to reduce the gap between columns, so that the boxes keep their
    // intended size and distance whatever the room is.
    static constexpr int kRoom = 6;
    // The contents margins tell a layout placed in this widget to keep to the box and not to the
    // room around it. They do not restrict painting, which is why paintEvent() can still draw the
    // shadow in that strip.
    explicit RaisedSample(double level) : m_level(level) { setContentsMargins(kRoom, kRoom, kRoom, kRoom); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        // The visible box, smaller than the widget by kRoom on each side. It must agree with the
        // contents margins, or the label inside would no longer be centred on it.
        const QRectF box = QRectF(rect()).adjusted(kRoom, kRoom, -kRoom, -kRoom);
        // The shadow goes down first so that the panel covers its middle and only the rim shows.
        // It is shifted down by half the level, so level 3 moves it by 1.5 pixels. A level of 0 is
        // flat and has no shadow at all.
        if (m_level > 0) {
            paintBoxShadow(painter, box, 12, withAlpha(scheme.shadowOr(), 0.22), QPointF(0, m_level / 2), m_level);
        }
        // A dark scheme uses the container colour and a light one the plain surface, because a
        // shadow alone is hard to see on a dark page. The border is left empty so that nothing but
        // the shadow marks the edge.
        paintPanel(painter, box, 12, scheme.isDark() ? scheme.surfaceContainerOr() : scheme.surface, {});
    }

private:
    double m_level;
};

QWidget* borderPreview(QWidget* stage)
{
    // The hints are resolved into the stage's language here, once per build; the names are code
    // and stay the same in both languages.
    const std::vector<std::tuple<QString, double, QString>> widths{
        {u"hairline"_s, AppBorder::hairline, words(stage, "quiet card or pane edge", "حافة بطاقة أو لوح هادئة")},
        {u"thin"_s, AppBorder::thin, words(stage, "resting input, divider, chip", "حقل في الراحة، فاصل، رقاقة")},
        {u"thick"_s, AppBorder::thick, words(stage, "focused input, selected", "حقل مركَّز، محدَّد")},
        {u"focus"_s, AppBorder::focus, words(stage, "keyboard focus ring", "حلقة تركيز لوحة المفاتيح")},
    };
    std::vector<QWidget*> columns;
    for (const auto& [name, width, hint] : widths) {
        // The focus sample is recognised by its label, so renaming that row in the table would
        // silently draw it in the outline colour instead of the primary one.
        const bool focus = name == u"focus"_s;
        auto* box = new BorderSample(width, focus);
        // Only the height is fixed on the sample itself; its width follows from the 168 given to
        // the column below. That also keeps the four columns equally wide although their hints
        // differ in length.
        box->setFixedHeight(44);
        auto* inBox = new QHBoxLayout(box);
        inBox->setContentsMargins(0, 0, 0, 0);
        inBox->addWidget(code(u"AppBorder."_s + name + u"  "_s + numberText(width), TextRole::labelSmall), 0, Qt::AlignCenter);
        auto* column = stacked({box, text(hint, TextRole::labelSmall, quietInk())}, 4);
        column->setFixedWidth(168);
        columns.push_back(column);
    }
    return wrapped(columns, 12, 12);
}

QWidget* elevationPreview(QWidget*)
{
    const std::vector<std::pair<QString, double>> levels{
        {u"level0"_s, AppElevation::level0}, {u"level1"_s, AppElevation::level1}, {u"level2"_s, AppElevation::level2},
        {u"level3"_s, AppElevation::level3}, {u"level4"_s, AppElevation::level4}, {u"level5"_s, AppElevation::level5},
    };
    std::vector<QWidget*> columns;
    for (const auto& [name, level] : levels) {
        auto* surface = new RaisedSample(level);
        // The room is added on both sides, so the box that is seen measures 88 by 52 while the
        // widget measures 100 by 64.
        surface->setFixedSize(88 + 2 * RaisedSample::kRoom, 52 + 2 * RaisedSample::kRoom);
        auto* inSurface = new QHBoxLayout(surface);
        inSurface->setContentsMargins(0, 0, 0, 0);
        inSurface->addWidget(code(numberText(level), TextRole::labelMedium), 0, Qt::AlignCenter);
        auto* label = code(name, TextRole::labelSmall);
        columns.push_back(stacked({surface, label}, 4 - RaisedSample::kRoom));
    }
    // Each neighbour already contributes 6 pixels of room, so a gap of 16 - 12 = 4 leaves the
    // visible boxes 16 apart.
    return wrapped(columns, 16 - 2 * RaisedSample::kRoom, 8);
}

// Prints the density the stage currently resolves to and then applies one of its paddings for
// real. The figures are copied into text while building, so they describe the stage at that
// moment.
QWidget* densityPreview(QWidget* stage)
{
    const AppDensity d = density(stage);
    // Formats a padding as horizontal by vertical: 16 and 8 give "16 × 8".
    const auto pair = [](double across, double down) -> QString { return numberText(across) + u" × "_s + numberText(down); };
    auto* content = new PanelBox(8, [](const QWidget* w) { return colorScheme(w).primaryContainerOr(); }, {});
    content->setFixedHeight(32);
    auto* inContent = new QHBoxLayout(content);
    inContent->setContentsMargins(0, 0, 0, 0);
    inContent->addWidget(text(words(stage, "content", "المحتوى"), TextRole::labelSmall), 0, Qt::AlignCenter);
    auto* applied = new PanelBox(12, [](const QWidget* w) { return withAlpha(colorScheme(w).surfaceContainerHighestOr(), 0.5); }, {});
    // This layout exists to make the padding visible: the tinted outer panel shows through around
    // the content by exactly the card padding of the active density.
    auto* pad = new QVBoxLayout(applied);
    // Resolved in the reading direction: left is the start side.
    pad->setContentsMargins(d.cardPadding.toMargins());
    pad->addWidget(content);
    // The chips give one side for each direction they cover: `left` alone for the card, `start`
    // and `top` for the button and the input field. The opposite sides are not printed.
    return stacked({caption(words(stage, "Resolved from the active theme", "محسوبة من السمة النشطة")),
                    wrapped({tokenChip(u"cardPadding"_s, numberText(d.cardPadding.left)),
                             tokenChip(u"buttonPadding"_s, pair(d.buttonPadding.start, d.buttonPadding.top)),
                             tokenChip(u"inputContentPadding"_s, pair(d.inputContentPadding.start, d.inputContentPadding.top)),
                             tokenChip(u"minTapTarget"_s, numberText(d.minTapTarget)),
                             tokenChip(u"tapSpacing"_s, numberText(d.tapSpacing))}),
                    caption(words(stage, "cardPadding applied", "cardPadding مطبَّقة")), applied});
}

QWidget* densityPreferencePreview(QWidget* stage)
{
    std::vector<QWidget*> rows;
    for (const DensityPreference preference :
         {DensityPreference::compact, DensityPreference::comfortable, DensityPreference::spacious}) {
        const double scale = DensityPreferences::scale(preference);
        // The bar is 60 pixels long for a scale of 1, so 0.8 draws 48 and 1.4 draws 84. The scale
        // itself would be too short to see, as 1.4 pixels rounds to 1. The label still shows the
        // true factor.
        rows.push_back(scaleBar(stage, DensityPreferences::name(preference), scale, 60 * scale, u"×"_s));
    }
    return stacked(rows);
}

// A square as large as the tap target with an 18 pixel icon in it, which shows how much of the
// target lies outside the drawing. The side is cut to whole pixels because widget sizes are
// integers. The icon colour is a finished value and does not follow a later theme change, unlike
// the fill.
QWidget* tapSquare(double side, const StrokeIcon& icon, const QColor& ink)
{
    auto* square = new PanelBox(8, [](const QWidget* w) { return colorScheme(w).primaryContainerOr(); }, {});
    square->setFixedSize(int(side), int(side));
    auto* inSquare = new QHBoxLayout(square);
    inSquare->setContentsMargins(0, 0, 0, 0);
    inSquare->addWidget(new StrokeIconWidget(icon, 18, ink), 0, Qt::AlignCenter);
    return square;
}

QWidget* densityContextPreview(QWidget* stage)
{
    const AppDensity d = density(stage);
    const ColorScheme scheme = colorScheme(stage);
    // The scheme may leave onPrimaryContainer unset, which shows as an invalid colour. onPrimary
    // stands in for it then, so the icons are not handed an invalid one.
    const QColor ink = scheme.onPrimaryContainer.isValid() ? scheme.onPrimaryContainer : scheme.onPrimary;
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(tapSquare(d.minTapTarget, BarGlyphs::plus(), ink));
    // The distance between the squares is the density's own spacing, so the row shows both values
    // at their real size and the text behind it only names them.
    line->addSpacing(int(d.tapSpacing));
    line->addWidget(tapSquare(d.minTapTarget, CatalogIcons::remove(), ink));
    line->addSpacing(12);
    auto* readout = static_cast<KitLabel*>(code(u"minTapTarget "_s + numberText(d.minTapTarget) + u" · tapSpacing "_s +
                                                     numberText(d.tapSpacing),
                                                 TextRole::labelSmall, quietInk()));
    // The readout takes the remaining width and is shortened when there is too little, so the two
    // squares keep their size in a narrow stage.
    readout->setElided(true);
    line->addWidget(readout, 1);
    return row;
}

// Links each entry to the function that builds its preview. Functions are passed and not finished
// widgets, since a preview needs a stage to read its theme and language from. An entry added to
// tokenEntries() needs its own line here with exactly the same name, including the part in
// parentheses.
void attachTokenPreviews(std::vector<CatalogEntry>& entries)
{
    attachPreview(entries, u"AppSpacing"_s, spacingPreview);
    attachPreview(entries, u"AppRadius"_s, radiusPreview);
    attachPreview(entries, u"AppColors"_s, appColorsPreview);
    // tonesStrip() takes no stage, so a lambda adapts it to the signature of the other previews.
    // Its pills are named after the tones and need no translation.
    attachPreview(entries, u"AppStatusTones"_s, [](QWidget*) { return tonesStrip(); });
    attachPreview(entries, u"ToneColors"_s, toneColorsPreview);
    attachPreview(entries, u"AppSurfaces"_s, surfacesPreview);
    attachPreview(entries, u"WcagContrast"_s, contrastPreview);
    attachPreview(entries, u"AppColorsContext (context.colors)"_s, colorsContextPreview);
    attachPreview(entries, u"AppSurfacesContext (context.surfaces)"_s, surfacesContextPreview);
    attachPreview(entries, u"AppMotion"_s, motionPreview);
    attachPreview(entries, u"AppBorder"_s, borderPreview);
    attachPreview(entries, u"AppElevation"_s, elevationPreview);
    attachPreview(entries, u"AppDensity"_s, densityPreview);
    attachPreview(entries, u"DensityPreference"_s, densityPreferencePreview);
    attachPreview(entries, u"AppDensityContext (context.density)"_s, densityContextPreview);
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> tokensInArabic()
{
    // Pairs of entry name and Arabic text. The first half is a lookup key and must not be
    // translated. Identifiers inside the texts stay in Latin letters so that they can be matched
    // with the code.
    return {
        {u"AppSpacing"_s,
         u"مقياس تباعد بخطوات 4 dp (من none إلى x5l) مع فجوات ذات معنى، وهوامش الصفحة لكل حجم نافذة، ومُصغِّر للشاشات القصيرة، وبُناة EdgeInsets."_s},
        {u"AppRadius"_s,
         u"مقياس أنصاف أقطار الزوايا (من xs إلى pill) بأسماء ذات معنى، لتقرر السمة الشكل لا موضع الاستدعاء."_s},
        {u"AppColors"_s,
         u"امتداد السمة لكل ما ينقص ColorScheme القياسي: أدوار النجاح والتحذير والمعلومات، والفواصل، والستارة، ولوحة ألوان الرسوم، ونغمات الحالة."_s},
        {u"AppStatusTones"_s,
         u"نغمات الرقائق الملوّنة السبع التي تتشاركها كل حالات سير العمل: اربط تعداد حالة الميزة بها بدل تعريف ألوان محلية. زوج واحد من لون أمامي وخلفية هو ChipColors."_s},
        {u"ToneColors"_s,
         u"زوج من لون أمامي وخلفية، اللونان اللذان تحتاجهما رقاقة ملوّنة، محفوظان معًا كي لا يفترقا أبدًا."_s},
        {u"AppSurfaces"_s,
         u"ثلاثة ألوان أسطح مشتقة، البطاقة والمرتفع والغائر، تحسم التبديل بين الفاتح والداكن بدل شرط isDark في السطر. الغائر هو الكتلة الهادئة داخل حوار أو تدفق نافذة. ومعها hairline، الحافة الهادئة للبطاقة أو اللوح (حافة لا تعبئة)، وedge، الأقوى لبطاقات القوائم على صفحة سادة."_s},
        {u"WcagContrast"_s,
         u"حساب التباين وراء اختبار حماية إمكانية الوصول: السطوع النسبي والنسبة وعتبتا AA."_s},
        {u"AppColorsContext (context.colors)"_s,
         u"المساعد الذي يأخذ `AppColors` من سمة العنصر، ويرجع إلى `AppColors.light()` إن خلت السمة منها."_s},
        {u"AppSurfacesContext (context.surfaces)"_s,
         u"المساعد الذي يعيد مقبض `AppSurfaces` مربوطًا بهذا العنصر، والطريقة الوحيدة لبناء واحد."_s},
        {u"AppMotion"_s,
         u"رموز المدد والمنحنيات، والغلاف fromContext() الذي يجعل كل مدة صفرًا حين يطلب النظام تقليل الحركة."_s},
        {u"AppBorder"_s,
         u"أربعة سماكات للحدود: خط البطاقة الهادئ، والعادي، والمؤكَّد، وحلقة التركيز لإمكانية الوصول."_s},
        {u"AppElevation"_s,
         u"مستويات العمق الستة في Material 3 ثوابتَ مسماة، لتتشارك كل المكونات لغة عمق واحدة."_s},
        {u"AppDensity"_s,
         u"امتداد السمة لحشوات المكونات وأهداف اللمس، محسوبًا من حجم النافذة ونوع الإدخال وعلامة الجهاز المحمول وتفضيل الكثافة لدى المستخدم."_s},
        {u"DensityPreference"_s,
         u"تعداد الكثافة الذي يختاره المستخدم؛ يضرب paddingScale فيه كل حشوة ينتجها AppDensity (وتُستثنى أهداف اللمس)."_s},
        {u"AppDensityContext (context.density)"_s,
         u"المساعد لـ `AppDensity`، ويرجع إلى حساب فئة النافذة الكبيرة بإدخال المؤشر حين تخلو السمة من امتداد الكثافة."_s},
    };
}

std::vector<CatalogEntry> tokenEntriesWithPreviews()
{
    // The translations are merged first and the result becomes the list that is then modified in
    // place. Attaching previews to any other copy of the entries would leave the returned ones
    // without them.
    std::vector<CatalogEntry> entries = withArabicDescriptions(tokenEntries(), tokensInArabic());
    attachTokenPreviews(entries);
    return entries;
}

} // namespace

// The only function here that is visible to other files. Each call builds the entries anew, so the
// caller receives a section of its own and shares no state with earlier calls.
CatalogSection tokensSection()
{
    // Designated initialisers have to follow the order in which the struct declares its members,
    // so these lines cannot be rearranged freely.
    return {
        .title = u"Design Tokens"_s,
        .arabicTitle = u"رموز التصميم"_s,
        .icon = CatalogIcons::ruler(),
        .description = u"The scales every widget reads from: spacing, radius, color, motion, border, elevation and density."_s,
        .arabicDescription = u"المقاييس التي يقرأ منها كل عنصر في الواجهة: التباعد ونصف قطر الزوايا واللون والحركة والحدود والارتفاع والكثافة."_s,
        .entries = tokenEntriesWithPreviews(),
    };
}

} // namespace zarvo
