#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

CatalogEntry staticZarvoTheme()
{
    return {
        .name = u"StaticZARVOTheme"_s,
        .path = u"ui/layout/theme_builder.h"_s,
        .description = u"The raw brand palette — brand hues, per-brightness surfaces and the gradient stop lists. Read "
                       u"directly, so it ignores PageColorScope."_s,
        .code = QString::fromUtf8(R"(// Brand
StaticZARVOTheme::primary;      // 0xFF2A82D5
StaticZARVOTheme::secondary;
StaticZARVOTheme::tertiary;
StaticZARVOTheme::deepDark;
StaticZARVOTheme::darkPurple;
StaticZARVOTheme::mainGradient;
StaticZARVOTheme::background;
StaticZARVOTheme::error;
StaticZARVOTheme::outline;

// Surfaces, per brightness
StaticZARVOTheme::surfaceLight;
StaticZARVOTheme::scaffoldLight;   StaticZARVOTheme::scaffoldDark;
StaticZARVOTheme::ContainerLight;  StaticZARVOTheme::ContainerDark;
StaticZARVOTheme::sidebarLight;    StaticZARVOTheme::sidebarDark;
StaticZARVOTheme::dialogLight;     StaticZARVOTheme::dialogDark;
StaticZARVOTheme::sheetLight;      StaticZARVOTheme::sheetDark;

// Gradient stops
StaticZARVOTheme::gredLight();
StaticZARVOTheme::gredDark();
StaticZARVOTheme::gredScaffoldDark();
StaticZARVOTheme::gredDef();)"),
        .preview = {},
        .tags = {u"brand"_s, u"palette"_s, u"gradient"_s, u"scaffold"_s, u"sidebar"_s},
        .variants = {},
    };
}

CatalogEntry buildTextThemeEntry()
{
    return {
        .name = u"buildTextTheme"_s,
        .path = u"ui/layout/text_theme.h"_s,
        .description = u"Builds the fifteen-role TextTheme from the designers' type scale, picking size and weight per "
                       u"window size (a handheld device counts as compact) and per script (Latin or Arabic)."_s,
        .code = QString::fromUtf8(R"(const TextTheme theme = buildTextTheme(QStringLiteral("Poppins"), {QStringLiteral("Almarai")},
                                      /*isArabic*/ false, WindowSize::large);

// Call sites read the built text theme instead of calling the builder:
const TextStyle title = textTheme(this).titleLarge();)"),
        .preview = {},
        .tags = {u"typography"_s, u"text theme"_s, u"type scale"_s, u"font"_s, u"poppins"_s, u"almarai"_s},
        .variants = {},
    };
}

CatalogEntry getLightThemeFlex()
{
    return {
        .name = u"getLightThemeFlex"_s,
        .path = u"ui/layout/theme_builder.h"_s,
        .description = u"Assembles the light AppThemeData from the HCT tonal-palette base, the type scale, component "
                       u"overrides and the `AppColors` / `AppDensity` extensions."_s,
        .code = QString::fromUtf8(R"(const ThemePtr light = getLightTheme(schemeLight(), DensityPreference::comfortable,
                                     QStringLiteral("Poppins"), {QStringLiteral("Almarai")},
                                     InputKind::pointer, /*isAr*/ false, WindowSize::large);
// The shell installs it (or the dark twin) over the home page:
ThemeScope::install(window, prefersDark ? dark : light);)"),
        .preview = {},
        .tags = {u"theme"_s, u"light"_s, u"hct"_s, u"appthemedata"_s, u"q application"_s},
        .variants = {},
    };
}

CatalogEntry getDarkThemeFlex()
{
    return {
        .name = u"getDarkThemeFlex"_s,
        .path = u"ui/layout/theme_builder.h"_s,
        .description = u"Dark twin of getLightThemeFlex; also forces the dark scaffold color so the global gradient can "
                       u"be painted behind pages."_s,
        .code = QString::fromUtf8(R"(const ThemePtr dark = getDarkTheme(schemeDark(), DensityPreference::comfortable,
                                   QStringLiteral("Poppins"), {QStringLiteral("Almarai")},
                                   InputKind::pointer, /*isAr*/ false, WindowSize::large);)"),
        .preview = {},
        .tags = {u"theme"_s, u"dark"_s, u"hct"_s, u"appthemedata"_s, u"scaffold"_s},
        .variants = {},
    };
}

CatalogEntry tabularFigures()
{
    return {
        .name = u"TabularFigures (on TextStyle)"_s,
        .path = u"ui/layout/text_theme.h"_s,
        .description = u"Two opt-in font features for numbers: monospaced digits so columns line up, and a slashed zero "
                       u"for dense IDs."_s,
        .code = QString::fromUtf8(R"(// Digits take equal advance widths, so totals stop jittering.
auto* total = new KitLabel(amountText, textTheme(this).titleMedium().tabular());

// Tells 0 from O in invoice numbers and one-time codes.
auto* invoice = new KitLabel(invoiceId, textTheme(this).bodySmall().slashedZero());)"),
        .preview = {},
        .tags = {u"tabular"_s, u"monospace digits"_s, u"numbers"_s, u"slashed zero"_s, u"font feature"_s, u"align"_s},
        .variants = {},
    };
}

CatalogEntry pageColorScope()
{
    return {
        .name = u"PageColorScope"_s,
        .path = u"ui/layout/page_color_scope.h"_s,
        .description =
            u"Wraps a subtree in the standard page palette — surfaceContainerLowest is the page colour, surface the "
            u"card fill — leaving the rest of the app untouched. Every surface role is neutral inside it (the whole "
            u"surfaceContainer ladder, surfaceDim, surfaceBright), so badges, menus and selected segments read the same "
            u"grey for every tenant. outlineVariant (card edges, dividers) and the text-field fill are neutral too. "
            u"AppPageScaffold and AppModal apply it by default."_s,
        .code = QString::fromUtf8(R"(// The standard page colours for a page's subtree:
PageColorScope::install(page);

// Or a theme of your own for a child: brand, canvas and card fill, or a whole scheme.
auto custom = std::make_shared<AppThemeData>(*theme(this));
custom->colorScheme.primary = brandColor;
custom->colorScheme.surface = canvasColor;
custom->colorScheme.surfaceContainerLow = cardFill;
custom->colors.success = brandSuccess; // a semantic override
ThemeScope::install(child, custom);

// Children must read colours through the theme for the scope to reach them:
const QColor fill = colors(child).surfaceContainerLow;
// while the static palette ignores it:
const QColor ignores = StaticZARVOTheme::ContainerLight;)"),
        .preview = {},
        .tags = {u"page"_s, u"palette"_s, u"scope"_s, u"theme override"_s, u"color scheme"_s, u"canvas"_s},
        .variants = {},
    };
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> themeInArabic()
{
    return {
        {u"StaticZARVOTheme"_s,
         u"لوحة ألوان العلامة الخام: درجات العلامة، وأسطح كل سطوع، وقوائم نقاط التدرج. تُقرأ مباشرة، فلا تتأثر بـ PageColorScope."_s},
        {u"buildTextTheme"_s,
         u"يبني TextTheme بأدواره الخمسة عشر من سلّم الخطوط لدى المصممين، فيختار الحجم والوزن لكل حجم نافذة (والجهاز المحمول يُعد مضغوطًا) ولكل خط كتابة (لاتيني أو عربي)."_s},
        {u"getLightThemeFlex"_s,
         u"يجمع AppThemeData الفاتحة من أساس لوحات HCT اللونية وسلّم الخطوط وتخصيصات المكونات وامتدادَي `AppColors` / `AppDensity`."_s},
        {u"getDarkThemeFlex"_s,
         u"التوأم الداكن لـ getLightThemeFlex؛ ويفرض كذلك لون الهيكل الداكن ليُرسم التدرج العام خلف الصفحات."_s},
        {u"TabularFigures (on TextStyle)"_s,
         u"ميزتان اختياريتان في الخط للأرقام: أرقام بعرض ثابت لتصطف الأعمدة، وصفر مشطوب للمعرّفات الكثيفة."_s},
        {u"PageColorScope"_s,
         u"يلفّ شجرة فرعية بلوحة ألوان الصفحة القياسية، فيكون surfaceContainerLowest لون الصفحة وsurface تعبئة البطاقة، ويترك بقية التطبيق كما هو. كل أدوار الأسطح محايدة داخله (سلّم surfaceContainer كله وsurfaceDim وsurfaceBright)، فتبدو الشارات والقوائم والمقاطع المختارة بالرمادي نفسه لكل مستأجر. وoutlineVariant (حواف البطاقات والفواصل) وتعبئة حقل النص محايدة أيضًا. يطبّقه AppPageScaffold وAppModal افتراضيًا."_s},
    };
}

} // namespace

CatalogSection themeSection()
{
    return {
        .title = u"Theme & Typography"_s,
        .arabicTitle = u"السمة والخطوط"_s,
        .icon = CatalogIcons::palette(),
        .description = u"How the tokens are assembled into the kit's AppThemeData, the type scale, and how a subtree "
                       u"re-colours itself."_s,
        .arabicDescription = u"كيف تُجمع الرموز في AppThemeData الخاصة بالمجموعة، وسلّم أحجام الخط، وكيف تعيد شجرة فرعية تلوين نفسها."_s,
        .entries = withArabicDescriptions({staticZarvoTheme(), buildTextThemeEntry(), getLightThemeFlex(),
                                           getDarkThemeFlex(), tabularFigures(), pageColorScope()},
                                          themeInArabic()),
    };
}

} // namespace zarvo
