#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

CatalogEntry appSkeleton()
{
    return {
        .name = u"AppSkeleton"_s,
        .path = u"ui/widgets/app_skeleton.h"_s,
        .description = u"The project-wide shimmer facade. Primitives (box, circle, line) go inside a single wrap(); "
                       u"patterns (paragraph, card, list, grid…) already wrap themselves. Colours come from the "
                       u"theme's colour scheme, and the animation drops out when the platform asks for reduced motion."_s,
        .code = QString::fromUtf8(R"(auto* row = new QWidget;
auto* layout = new QHBoxLayout(row);
layout->addWidget(AppSkeleton::circle(48));
layout->addSpacing(12);
layout->addWidget(AppSkeleton::paragraph(row, 2), 1);
QWidget* placeholder = AppSkeleton::wrap(row);)"),
        .preview = {},
        .tags = {u"skeleton"_s, u"shimmer"_s, u"loading"_s, u"placeholder"_s, u"ghost"_s, u"spinner"_s},
        .variants =
            {
                codeVariant(u"AppSkeleton.box"_s, "AppSkeleton::box(120, 24, AppRadius::sm)"),
                codeVariant(u"AppSkeleton.circle"_s, "AppSkeleton::circle(48)"),
                codeVariant(u"AppSkeleton.line"_s, "AppSkeleton::line(14, 200)"),
                codeVariant(u"AppSkeleton.wrap"_s, R"(AppSkeleton::wrap(child, {
    .baseColor = colors(context).surfaceContainerHighest,
    .highlightColor = colors(context).surfaceBright,
    .semanticLabel = QStringLiteral("Loading profile"),
}) // the shimmer runs with its period of 1400 ms)"),
                codeVariant(u"AppSkeleton.paragraph"_s, "AppSkeleton::paragraph(context, /*lines*/ 4, /*lastLineFraction*/ 0.6)"),
                codeVariant(u"AppSkeleton.avatar"_s, "AppSkeleton::avatar(48, /*withText*/ true)"),
                codeVariant(u"AppSkeleton.image"_s, "AppSkeleton::image() // aspect ratio 16 / 9"),
                codeVariant(u"AppSkeleton.button"_s, "AppSkeleton::button(140, 40)"),
                codeVariant(u"AppSkeleton.chip"_s, "AppSkeleton::chip(72, 32)"),
                codeVariant(u"AppSkeleton.formField"_s, "AppSkeleton::formField(56, /*withLabel*/ true)"),
                codeVariant(u"AppSkeleton.listTile"_s, "AppSkeleton::listTile(/*withLeading*/ true, /*withSubtitle*/ true, /*withTrailing*/ true)"),
                codeVariant(u"AppSkeleton.card"_s, "AppSkeleton::card(context, std::nullopt, /*withImage*/ true, /*withActions*/ true, 16.0 / 9.0)"),
                codeVariant(u"AppSkeleton.profileCard"_s, "AppSkeleton::profileCard(/*stats*/ 3)"),
                codeVariant(u"AppSkeleton.list"_s, R"(AppSkeleton::list(context, {.itemCount = 8});
// or a list whose items are skeleton cards
AppSkeleton::list(context, {.itemBuilder = [context](int) { return AppSkeleton::card(context); }, .itemCount = 8});)"),
                codeVariant(u"AppSkeleton.grid"_s, "AppSkeleton::grid(context, {.itemCount = 12, .columns = 4})"),
                codeVariant(u"AppSkeleton.statsRow"_s, "AppSkeleton::statsRow(4)"),
                codeVariant(u"AppSkeleton.tableRow"_s, "AppSkeleton::tableRow(48, /*columns*/ 6)"),
            },
    };
}

} // namespace

CatalogSection skeletonSection()
{
    return {
        .title = u"Skeletons & Loading"_s,
        .icon = CatalogIcons::stackedRows(),
        .description = u"Shimmer placeholders for every loading state — primitives to compose with, and ready-made page patterns."_s,
        .entries = {appSkeleton()},
    };
}

} // namespace zarvo
