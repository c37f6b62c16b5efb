/*
 * Builds the catalog section on theme and typography: six entries with a description in two
 * languages and a code sample, four of them with a live preview. themeSection() is the way in and
 * gets its list from themeEntries(), which joins the entries with themeInArabic() and attaches the
 * preview functions by entry name. Each preview receives a stage widget, reads its words and in
 * some cases its text styles through it, and returns a new widget tree built from small helpers.
 * Some colours are passed as functions of a widget instead of values, which lets the place where a
 * widget sits decide what it shows.
 */
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "features/design_system/view/catalog_token_pieces.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/theme_builder.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/panel_box.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// The constants in the sample are the same ones, in the same three groups, that
// staticThemePreview() draws, so a colour added to one belongs in the other. The hex value beside
// primary is typed into the text by hand, whereas the preview reads the constant itself.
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

// The function carries a suffix that the entry's name lacks, which keeps it apart from the
// buildTextTheme that the entry describes. Lookups by name use the string, not the function.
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

// This sample and the one in getDarkThemeFlex() pass the same arguments in the same order and
// differ only in the scheme. The last line here picks between both results, so its variable dark
// is the one declared in the other sample.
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

// The name includes the part in parentheses. themeInArabic() and themeEntries() repeat the whole
// string, so shortening it in one place would break the match.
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

// The sample copies the current theme into a new object before it changes any colour. The
// overrides therefore reach only the child on which the copy is installed, and the surrounding
// theme keeps its values.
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

using namespace token_pieces;

// Adapts a constant to the colour-callback type that roleSwatch() takes. The widget argument is
// ignored, so the swatch shows the same colour under whatever theme or scope it is placed, which
// is the behaviour the palette entry describes.
ColorOf fixedColor(QColor color)
{
    return [color](const QWidget*) { return color; };
}

// Makes one swatch per pair in the order given and hands the whole set to wrapped(). The colours
// are copied into the callbacks, so the temporary list passed by the caller may end with the call.
QWidget* fixedSwatches(const std::vector<std::pair<QString, QColor>>& swatches)
{
    std::vector<QWidget*> items;
    for (const auto& [name, color] : swatches) {
        items.push_back(roleSwatch(name, fixedColor(color)));
    }
    return wrapped(items);
}

// A bar painted through a gradient's stops from left to right, in either
// reading direction.
class GradientBar : public QWidget {
public:
    // The list is taken by value and moved into the member, so the bar owns its stops and can
    // repaint after the caller's list is gone.
    explicit GradientBar(QList<QColor> stops) : m_stops(std::move(stops))
    {
        // A plain QWidget has no size hint of its own, so without a fixed height a layout could
        // squeeze the bar to nothing. The width is left to the layout.
        setFixedHeight(24);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The end point is taken from the current width on each paint, so the colours spread over
        // the whole bar again after a resize. These are plain widget coordinates, which a
        // right-to-left layout does not mirror.
        QLinearGradient gradient(QPointF(0, 0), QPointF(width(), 0));
        for (qsizetype i = 0; i < m_stops.size(); ++i) {
            // Spaces the stops evenly from 0 to 1: three stops land at 0, 0.5 and 1, and four at
            // 0, 1/3, 2/3 and 1. A single stop is put at 0, since the division would otherwise be
            // 0 by 0. With an empty list the loop adds nothing and Qt falls back to its own
            // black-to-white gradient.
            gradient.setColorAt(m_stops.size() == 1 ? 0 : double(i) / double(m_stops.size() - 1), m_stops[i]);
        }
        // Filling a path rather than the rectangle leaves the corners outside the curve unpainted,
        // so the parent's background shows there. No outline is drawn.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(shape, gradient);
    }

private:
    QList<QColor> m_stops;
};

// Puts a small quiet label in front of a value and returns the pair as one widget. Both parts
// become children of the row when they are added to its layout, so deleting the row deletes them
// as well. The gap under the row is its bottom margin, which makes it part of the row's own
// height.
QWidget* labelledRow(const QString& label, QWidget* value, int below = 8)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, below);
    line->setSpacing(0);
    // The cast is not checked at run time, so it holds only as long as code() really creates a
    // KitLabel. It is needed for the eliding call that follows.
    auto* name = static_cast<KitLabel*>(code(label, TextRole::labelSmall, quietInk()));
    name->setElided(true);
    // One width for all labels makes the values of stacked rows start at the same position. A
    // longer name is cut with an ellipsis instead of pushing its value aside.
    name->setFixedWidth(124);
    line->addWidget(name);
    // The stretch of 1 gives the value all the width that the label leaves, which is what lets a
    // GradientBar fill the row.
    line->addWidget(value, 1);
    return row;
}

QWidget* staticThemePreview(QWidget* stage)
{
    using T = StaticZARVOTheme;
    // Captions and swatch groups alternate in display order. The gradients caption has to stay
    // last in this list, because the loop below appends the gradient rows straight after it.
    std::vector<QWidget*> rows{
        caption(words(stage, "Brand", "العلامة")),
        fixedSwatches({{u"primary"_s, T::primary},
                       {u"secondary"_s, T::secondary},
                       {u"tertiary"_s, T::tertiary},
                       {u"deepDark"_s, T::deepDark},
                       {u"darkPurple"_s, T::darkPurple},
                       {u"mainGradient"_s, T::mainGradient},
                       {u"background"_s, T::background},
                       {u"error"_s, T::error},
                       {u"outline"_s, T::outline}}),
        caption(words(stage, "Surfaces", "الأسطح")),
        fixedSwatches({{u"surfaceLight"_s, T::surfaceLight},
                       {u"scaffoldLight"_s, T::scaffoldLight},
                       {u"scaffoldDark"_s, T::scaffoldDark},
                       {u"ContainerLight"_s, T::ContainerLight},
                       {u"ContainerDark"_s, T::ContainerDark},
                       {u"sidebarLight"_s, T::sidebarLight},
                       {u"sidebarDark"_s, T::sidebarDark},
                       {u"dialogLight"_s, T::dialogLight},
                       {u"dialogDark"_s, T::dialogDark},
                       {u"sheetLight"_s, T::sheetLight},
                       {u"sheetDark"_s, T::sheetDark}}),
        caption(words(stage, "Gradients", "التدرجات")),
    };
    // The pairs hold references to the stop lists, not copies. That relies on the four functions
    // returning references to lists that stay alive: a list returned by value would be destroyed
    // at the end of this declaration, before the loop reads it. Each GradientBar then takes its
    // own copy.
    const std::vector<std::pair<QString, const QList<QColor>&>> gradients{
        {u"gredLight"_s, T::gredLight()},
        {u"gredDark"_s, T::gredDark()},
        {u"gredScaffoldDark"_s, T::gredScaffoldDark()},
        {u"gredDef"_s, T::gredDef()},
    };
    for (const auto& [name, stops] : gradients) {
        rows.push_back(labelledRow(name, new GradientBar(stops)));
    }
    return stacked(rows);
}

QWidget* typeScalePreview(QWidget* stage)
{
    // Used only for the size printed in the label. The sample text gets its style from the role
    // passed to KitLabel.
    const TextTheme theme = textTheme(stage);
    std::vector<QWidget*> rows;
    // Turns each index into a role by a cast, so the enum has to number its roles from 0 without
    // gaps and kTextRoleCount has to keep up with it. A role added beyond that count would not
    // appear.
    for (int i = 0; i < kTextRoleCount; ++i) {
        const auto role = static_cast<TextRole>(i);
        // A negative size is printed as 0; positive sizes pass through unchanged. The sample next
        // to it is not affected.
        const double size = std::max(0.0, theme[role].size);
        auto* sample = new KitLabel(words(stage, "Order #1042 ready", "الطلب #1042 جاهز"), role);
        sample->setElided(true);
        rows.push_back(labelledRow(textRoleName(role) + u"  "_s + numberText(size), sample));
    }
    return stacked(rows);
}

// Shows the same three amounts in whatever style is passed in, so that two calls with different
// styles can be compared line by line.
QWidget* numberColumn(const TextStyle& style)
{
    std::vector<QWidget*> amounts;
    // The amounts mix narrow and wide digits and differ in length, which is what makes uneven
    // digit widths visible. With 1,109.00 above 90.50, the digits before the decimal point line up
    // only if each digit takes the same width.
    for (const QString& amount : {u"1,109.00"_s, u"90.50"_s, u"10,000.05"_s}) {
        auto* figure = new KitLabel(amount, TextRole::titleMedium);
        figure->setStyleOverride(style);
        // Equal box widths and trailing alignment give the figures a common edge, so any remaining
        // drift between the lines comes from the digits themselves.
        figure->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        figure->setFixedWidth(140);
        amounts.push_back(figure);
    }
    return stacked(amounts);
}

QWidget* tabularPreview(QWidget* stage)
{
    // All three samples start from this one style, so each differs from the first by its font
    // feature alone. The variable is const, so tabular() and slashedZero() cannot alter it and
    // have to hand back a changed style.
    const TextStyle base = textTheme(stage).titleMedium();
    // The sample sets a letter O between two zeros, so the slash can be judged against its closest
    // lookalike.
    auto* slashed = new KitLabel(u"INV-0O0-2045"_s, TextRole::titleMedium);
    slashed->setStyleOverride(base.slashedZero());
    return stacked({caption(words(stage, "Default figures — widths differ, columns drift", "الأرقام الافتراضية — تختلف عروضها فتنحرف الأعمدة")), numberColumn(base),
                    caption(words(stage, ".tabular — equal advance width", ".tabular — عرض تقدّم متساوٍ")), numberColumn(base.tabular()),
                    caption(words(stage, ".slashedZero — 0 cannot be read as O", ".slashedZero — لا يُقرأ 0 على أنه O")), slashed});
}

QWidget* pageColorScopePreview(QWidget* stage)
{
    // The border and both fills are passed as functions of a widget. That way they can be looked
    // up where the panel sits, under the scope installed on the canvas at the end. A QColor read
    // from the stage at this point would carry the colours of the theme outside the scope.
    const ColorOf edge = [](const QWidget* w) { return withAlpha(colorScheme(w).outline, 0.18); };
    auto* card = panel(text(words(stage, "cs.surfaceContainerLow — the card fill", "cs.surfaceContainerLow — تعبئة البطاقة"), TextRole::labelMedium), 8,
                       [](const QWidget* w) { return colorScheme(w).surfaceContainerLowOr(); }, edge, 12);
    auto* body = stacked({text(words(stage, "cs.surface — the page canvas", "cs.surface — أرضية الصفحة"), TextRole::labelSmall), card}, 12);
    // The canvas encloses the card and all the text, so installing the scope on this one widget
    // covers the whole preview and leaves the stage outside it.
    auto* canvas = panel(body, 12, [](const QWidget* w) { return colorScheme(w).surface; }, edge, 16);
    // The colours are read inside the scope: the neutral page palette,
    // whatever tenant colours the theme around it carries.
    PageColorScope::install(canvas, PageGround::page);
    return canvas;
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> themeInArabic()
{
    // Keyed by the exact entry names, including those of the two entries without a preview. A new
    // entry needs a pair here as well as its place in the list in themeEntries().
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

// Puts the list together in two steps: the entries are joined with their Arabic texts, then the
// previews are attached to the resulting vector. The entry functions leave the preview field
// empty, so this is the place to look for which entry shows what.
std::vector<CatalogEntry> themeEntries()
{
    std::vector<CatalogEntry> entries = withArabicDescriptions(
        {staticZarvoTheme(), buildTextThemeEntry(), getLightThemeFlex(), getDarkThemeFlex(), tabularFigures(),
         pageColorScope()},
        themeInArabic());
    // The two theme builders stay code only.
    attachPreview(entries, u"StaticZARVOTheme"_s, staticThemePreview);
    // The preview functions are passed by name without a lambda, because they already take the
    // stage and return a widget. Passing them does not run them.
    attachPreview(entries, u"buildTextTheme"_s, typeScalePreview);
    attachPreview(entries, u"TabularFigures (on TextStyle)"_s, tabularPreview);
    attachPreview(entries, u"PageColorScope"_s, pageColorScopePreview);
    return entries;
}

} // namespace

// Only this function can be reached from other source files. It keeps nothing between calls:
// titles, descriptions and entries are created again each time and returned by value.
CatalogSection themeSection()
{
    return {
        .title = u"Theme & Typography"_s,
        .arabicTitle = u"السمة والخطوط"_s,
        .icon = CatalogIcons::palette(),
        .description = u"How the tokens are assembled into the kit's AppThemeData, the type scale, and how a subtree "
                       u"re-colours itself."_s,
        .arabicDescription = u"كيف تُجمع الرموز في AppThemeData الخاصة بالمجموعة، وسلّم أحجام الخط، وكيف تعيد شجرة فرعية تلوين نفسها."_s,
        .entries = themeEntries(),
    };
}

} // namespace zarvo
