#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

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

const QString kTokens = u"ui/layout/app_tokens.h"_s;
const QString kColors = u"ui/layout/app_colors.h"_s;
const QString kContext = u"ui/extensions/context_extension.h"_s;
const QString kDensity = u"ui/layout/app_density.h"_s;

std::vector<CatalogEntry> tokenEntries()
{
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

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> tokensInArabic()
{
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

} // namespace

CatalogSection tokensSection()
{
    return {
        .title = u"Design Tokens"_s,
        .arabicTitle = u"رموز التصميم"_s,
        .icon = CatalogIcons::ruler(),
        .description = u"The scales every widget reads from: spacing, radius, color, motion, border, elevation and density."_s,
        .arabicDescription = u"المقاييس التي يقرأ منها كل عنصر في الواجهة: التباعد ونصف قطر الزوايا واللون والحركة والحدود والارتفاع والكثافة."_s,
        .entries = withArabicDescriptions(tokenEntries(), tokensInArabic()),
    };
}

} // namespace zarvo
