/*
 * Builds the loading-placeholder section, which holds a single entry, AppSkeleton, with a variant
 * per kind of placeholder. Unlike plain text entries, this one carries preview functions that
 * create real widgets when called, arranged by the small layout helpers skeletonLine() and
 * boxOf(). The previews follow one rule: primitives are gathered in one row or column and put
 * inside a single AppSkeleton::wrap(), while patterns that wrap themselves are returned without
 * another. skeletonSection() joins the entry with its Arabic description and is what other files
 * call.
 */
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_skeleton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <variant>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// A row or column of skeleton pieces, `gap` apart, hugging its content.
QWidget* skeletonLine(Qt::Orientation orientation, std::initializer_list<std::variant<QWidget*, int>> items,
                      QWidget* parent = nullptr)
{
    // Without a parent the host belongs to the caller until it is placed in another widget or
    // layout. Deleting the host deletes the pieces too.
    auto* host = new QWidget(parent);
    // The casts give both branches of the conditional one common type; QHBoxLayout* and
    // QVBoxLayout* do not convert to each other.
    QBoxLayout* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(host))
                                                       : static_cast<QBoxLayout*>(new QVBoxLayout(host));
    layout->setContentsMargins(0, 0, 0, 0);
    // Default spacing is switched off so that the int items are the only distances. Otherwise the
    // style's own spacing would be added to each gap, and pieces listed without an int between
    // them would not touch.
    layout->setSpacing(0);
    for (const auto& item : items) {
        // An int in the list is a gap and a pointer is a widget, so {circle, 12, lines} gives two
        // widgets 12 pixels apart. A third alternative in the variant would need its own branch,
        // as std::get below throws when the item holds another type.
        if (const int* gap = std::get_if<int>(&item)) {
            layout->addSpacing(*gap);
        } else {
            // In a column, AlignLeading keeps a piece at its own width instead of stretching it
            // across, and mirrors to the right edge in right-to-left layouts. In a row the empty
            // alignment lets a piece fill its cell. addWidget() also makes the host the parent of
            // the piece.
            layout->addWidget(std::get<QWidget*>(item), 0, orientation == Qt::Vertical ? Qt::AlignLeading : Qt::Alignment());
        }
    }
    return host;
}

// Gives a pattern with no natural width a fixed one, leaving the height to the child. The returned
// host owns the child and has no parent itself, so the caller must place it.
QWidget* boxOf(double width, QWidget* child)
{
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    // With margins left at, say, 9 a side, a 240 box would leave its child only 222.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    // The conversion cuts off fractions: 239.9 becomes 239. A fixed width also means a narrower
    // stage cannot shrink the box.
    host->setFixedWidth(int(width));
    return host;
}

// Starts from codeVariant() and adds the preview, so label and code are handled as in a code-only
// variant. The code text and the preview are independent: the box snippet shows one box while its
// preview draws two, so a change to one does not update the other.
CatalogVariant previewedVariant(const QString& label, const char* code, CatalogPreview preview)
{
    CatalogVariant variant = codeVariant(label, code);
    variant.preview = std::move(preview);
    return variant;
}

// Fills the entry by member name, in declaration order. The wrap, list and grid variants go
// through codeVariant() and get no preview; the others go through previewedVariant(). The lambdas
// capture nothing, so they stay valid after this function returns, and each call makes a new
// widget tree.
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
        .preview =
            [](QWidget* stage) -> QWidget* {
                // The two lines form a column of their own first, because a skeletonLine() runs in
                // one direction; the column then enters the row below as one item.
                QWidget* lines = skeletonLine(Qt::Vertical, {AppSkeleton::line(14, 180), 4, AppSkeleton::line(10, 120)});
                QWidget* row = skeletonLine(Qt::Horizontal, {AppSkeleton::circle(48), 12, lines});
                // The label's language is picked from the stage when the preview runs, not when
                // the entry is built.
                return AppSkeleton::wrap(row, {.semanticLabel = bilingualText(stage, "Loading example", "مثال تحميل")});
            },
        .tags = {u"skeleton"_s, u"shimmer"_s, u"loading"_s, u"placeholder"_s, u"ghost"_s, u"spinner"_s},
        .variants =
            {
                previewedVariant(u"AppSkeleton.box"_s, "AppSkeleton::box(120, 24, AppRadius::sm)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     // One wrap() goes around the whole row rather than one per
                                     // box. The tree is returned without a parent, so whoever
                                     // calls the preview must place it.
                                     return AppSkeleton::wrap(skeletonLine(Qt::Horizontal, {AppSkeleton::box(120, 24), 12, AppSkeleton::box(80, 48, 16, EdgeInsets{0, 4, 0, 0})}));
                                 }),
                previewedVariant(u"AppSkeleton.circle"_s, "AppSkeleton::circle(48)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     // The middle circle relies on the default size, between an
                                     // explicit 24 and 56.
                                     return AppSkeleton::wrap(skeletonLine(Qt::Horizontal, {AppSkeleton::circle(24), 12, AppSkeleton::circle(), 12, AppSkeleton::circle(56)}));
                                 }),
                previewedVariant(u"AppSkeleton.line"_s, "AppSkeleton::line(14, 200)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     return AppSkeleton::wrap(skeletonLine(Qt::Vertical, {AppSkeleton::line(14, 220), 8, AppSkeleton::line(10, 160)}));
                                 }),
                codeVariant(u"AppSkeleton.wrap"_s, R"(AppSkeleton::wrap(child, {
    .baseColor = colors(context).surfaceContainerHighest,
    .highlightColor = colors(context).surfaceBright,
    .semanticLabel = QStringLiteral("Loading profile"),
}) // the shimmer runs with its period of 1400 ms)"),
                previewedVariant(u"AppSkeleton.paragraph"_s, "AppSkeleton::paragraph(context, /*lines*/ 4, /*lastLineFraction*/ 0.6)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     // Paragraph wraps itself, so there is no wrap() here. The
                                     // last of the four lines takes 0.6 of the width: 180 in a 300
                                     // wide paragraph.
                                     return AppSkeleton::paragraph(parent, 4, 0.6);
                                 }),
                previewedVariant(u"AppSkeleton.avatar"_s, "AppSkeleton::avatar(48, /*withText*/ true)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     // Stacks the avatar without and with its text. Both are
                                     // self-wrapping patterns, so the column is left unwrapped.
                                     return skeletonLine(Qt::Vertical, {AppSkeleton::avatar(48), 12, AppSkeleton::avatar(48, true)});
                                 }),
                previewedVariant(u"AppSkeleton.image"_s, "AppSkeleton::image() // aspect ratio 16 / 9",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     // The image needs a width to derive its height from: at 16 /
                                     // 9, a width of 240 gives 135.
                                     return boxOf(240, AppSkeleton::image());
                                 }),
                previewedVariant(u"AppSkeleton.button"_s, "AppSkeleton::button(140, 40)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     return AppSkeleton::wrap(skeletonLine(Qt::Horizontal, {AppSkeleton::button(140), 12, AppSkeleton::button(96, 32)}));
                                 }),
                previewedVariant(u"AppSkeleton.chip"_s, "AppSkeleton::chip(72, 32)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     return AppSkeleton::wrap(skeletonLine(Qt::Horizontal, {AppSkeleton::chip(), 8, AppSkeleton::chip(96), 8, AppSkeleton::chip(56, 24)}));
                                 }),
                previewedVariant(u"AppSkeleton.formField"_s, "AppSkeleton::formField(56, /*withLabel*/ true)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     // Shows the default field, then a 44 one with its label
                                     // turned off.
                                     return AppSkeleton::wrap(skeletonLine(Qt::Vertical, {AppSkeleton::formField(), 12, AppSkeleton::formField(44, false)}));
                                 }),
                previewedVariant(u"AppSkeleton.listTile"_s, "AppSkeleton::listTile(/*withLeading*/ true, /*withSubtitle*/ true, /*withTrailing*/ true)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     // Shows the two extremes, all three optional parts on and
                                     // then all off. No int stands between the tiles, so they
                                     // touch like rows of a list.
                                     return AppSkeleton::wrap(skeletonLine(Qt::Vertical, {AppSkeleton::listTile(true, true, true), AppSkeleton::listTile(false, false, false)}));
                                 }),
                previewedVariant(u"AppSkeleton.card"_s, "AppSkeleton::card(context, std::nullopt, /*withImage*/ true, /*withActions*/ true, 16.0 / 9.0)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     // The aspect ratio is left to its default here, while the
                                     // snippet spells it out.
                                     return boxOf(240, AppSkeleton::card(parent, std::nullopt, true, true));
                                 }),
                previewedVariant(u"AppSkeleton.profileCard"_s, "AppSkeleton::profileCard(/*stats*/ 3)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     return boxOf(280, AppSkeleton::profileCard(3));
                                 }),
                codeVariant(u"AppSkeleton.list"_s, R"(AppSkeleton::list(context, {.itemCount = 8});
// or a list whose items are skeleton cards
AppSkeleton::list(context, {.itemBuilder = [context](int) { return AppSkeleton::card(context); }, .itemCount = 8});)"),
                codeVariant(u"AppSkeleton.grid"_s, "AppSkeleton::grid(context, {.itemCount = 12, .columns = 4})"),
                previewedVariant(u"AppSkeleton.statsRow"_s, "AppSkeleton::statsRow(4)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     return AppSkeleton::statsRow(3);
                                 }),
                previewedVariant(u"AppSkeleton.tableRow"_s, "AppSkeleton::tableRow(48, /*columns*/ 6)",
                                 [](QWidget* parent) -> QWidget* {
                                     Q_UNUSED(parent);
                                     // The rows touch, as in a table: the default height first,
                                     // then 36.
                                     return AppSkeleton::wrap(skeletonLine(Qt::Vertical, {AppSkeleton::tableRow(), AppSkeleton::tableRow(36)}));
                                 }),
            },
    };
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> skeletonInArabic()
{
    // The key must equal the name set in appSkeleton(), so rename both together.
    return {
        {u"AppSkeleton"_s,
         u"واجهة التلألؤ الموحدة في المشروع كله. اللبنات الأولية (box وcircle وline) توضع داخل wrap() واحد؛ والأنماط (paragraph وcard وlist وgrid…) تلف نفسها أصلًا. تأتي الألوان من مخطط ألوان السمة، وتتوقف الحركة حين يطلب النظام تقليلها."_s},
    };
}

} // namespace

CatalogSection skeletonSection()
{
    // The inner braces turn the single entry into the list that withArabicDescriptions() takes; a
    // further entry is added there, with its Arabic pair in skeletonInArabic().
    return {
        .title = u"Skeletons & Loading"_s,
        .arabicTitle = u"الهياكل والتحميل"_s,
        .icon = CatalogIcons::stackedRows(),
        .description = u"Shimmer placeholders for every loading state — primitives to compose with, and ready-made page patterns."_s,
        .arabicDescription = u"عناصر نائبة متلألئة لكل حالة تحميل: لبنات أولية للتركيب، وأنماط صفحات جاهزة."_s,
        .entries = withArabicDescriptions({appSkeleton()}, skeletonInArabic()),
    };
}

} // namespace zarvo
