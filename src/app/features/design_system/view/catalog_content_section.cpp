/*
 * Builds one section of a widget catalogue: for each listed widget an English description, sample
 * code, search words and variants, then live previews and an Arabic description laid over them.
 * The plain data comes first as a vector of entries, the previews are attached to that vector by
 * widget name and variant title, and the finished vector is moved into the section with the Arabic
 * texts. Those strings are therefore the link between the three tables and have to agree letter
 * for letter. Previews are passed as functions that receive a stage widget, because colours, text
 * styles and the language of the sample words are read from it. None of these functions captures
 * anything, so they do not depend on the vector or on any local still being alive when they run.
 */
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/app_whole_word_text.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Header paths that more than one entry quotes are kept once here; a path quoted by a single
// entry, or by two in passing, is written out in the entry itself. They are display text, not
// includes, so moving a header does not break the build here and the path has to be changed by
// hand.
const QString kValues = u"ui/widgets/app_values.h"_s;
// Shared by the divider, icon tile, initials avatar and logo loader entries, so a change here
// alters the path shown for all of them at once.
const QString kSmallPieces = u"ui/widgets/app_small_pieces.h"_s;
const QString kImages = u"ui/widgets/app_images.h"_s;
// Quoted by both the dropdown and its option type, which are documented as two entries although
// they come from one header.
const QString kDropdown = u"ui/widgets/app_labeled_dropdown.h"_s;

// Returns a fresh vector on each call, holding text only: no widget is created here and no preview
// is set yet. The order of the braces is the order of the vector. An entry added here also needs a
// pair in contentInArabic under the same name, and a preview, where one is wanted, in
// attachTextPreviews.
std::vector<CatalogEntry> contentEntries()
{
    // Each entry gives its name, header path, description, sample code and search words, with a
    // list of titled variants last where there are some. A long description is several adjacent
    // literals that the compiler joins, so just the last piece carries the _s suffix and each
    // piece needs its own space before the break. Samples are raw strings: they are never
    // compiled, so a renamed option must be updated in them by hand, and a closing bracket
    // directly followed by a double quote would end the literal early.
    return {
        catalogEntry(u"AppDetailItemsTable"_s, u"ui/widgets/table/app_detail_items_table.h"_s,
                     u"The item table inside a detail section card: a tinted heading row over flexed cells. A column is "
                     u"flexed by default; give it `width` for a count or an action button, `header` for a heading that "
                     u"does something (a select-all checkbox), and `fill: false` to hug its content rather than "
                     u"stretch. Rows separate by hairline, or by `striped: true` for alternate tints. `onRowTap` makes "
                     u"the whole row a target. What a cell contains stays with the feature — a product row, a "
                     u"sub-order and a POS line are not the same thing. A row with the wrong number of cells asserts. "
                     u"rowColor tints a row of its own, e.g. a picked line; null keeps the stripe or hairline. "
                     u"headerStyle and headerColor restyle the heading band; rowMinHeight and rowDivider set the rows' "
                     u"height and line. Give every flexed column a `minWidth` and it never gets narrower than that: "
                     u"spare width is shared by flex, and a pane narrower than all the minimums scrolls the heading and "
                     u"rows sideways together instead of cutting their text."_s,
                     R"(new AppDetailItemsTable({
    .striped = true,
    .headerGap = 3,
    .onRowTap = [this](int row) { toggleRow(row); },
    .columns = {
        {.width = 44, .header = selectAllCheckbox},
        {.label = loc(this).item_name(), .flex = 4},
        {.label = loc(this).quantity(), .align = Qt::AlignCenter},
        {.label = loc(this).total_price(), .flex = 2, .align = Qt::AlignRight, .fill = false},
    },
    .rows = itemRows,
});

// Never squeezed: columns with minimum widths scroll sideways together.
QList<AppDetailColumn> columns{
    {.label = loc(this).item_name(), .flex = 4, .minWidth = 220},
    {.label = loc(this).sku(), .flex = 3, .minWidth = 150},
};)",
                     {u"table"_s, u"items"_s, u"detail"_s, u"section"_s, u"row"_s, u"striped"_s, u"column"_s,
                      u"scroll"_s, u"min width"_s}),
        catalogEntry(u"AppPulseDot"_s, u"ui/widgets/app_chip.h"_s,
                     u"Small status dot, optionally pulsing (an opacity oscillation) with an accent glow. It is the "
                     u"live-state mark of the scanner surfaces and of the glass form of `AppStatusChip`; reach for it "
                     u"wherever a live or idle dot is wanted instead of drawing another plain circle."_s,
                     R"(new AppPulseDot(colorScheme(this).primary, /*size*/ 8, /*pulsing*/ true, /*glow*/ true);)",
                     {u"dot"_s, u"status"_s, u"live"_s, u"pulse"_s, u"indicator"_s}),
        catalogEntry(u"AppAccentBar"_s, u"ui/widgets/app_section_card.h"_s,
                     u"The one brand accent bar — the \"▎\" leading mark of an [AppSectionHeader], pulled out so other "
                     u"surfaces can wear the same tab without rebuilding it (e.g. as a modal header's `.accent` "
                     u"leading). Two opposite corners are rounded by default — top-end and bottom-start — so the tab "
                     u"mirrors in Arabic instead of leaning against the text. Passing a radius replaces the shape "
                     u"wholesale, and since any start/end radius is accepted, an asymmetric override can stay "
                     u"direction-aware too. Every modal header wears the default, so the mark never drifts between "
                     u"surfaces."_s,
                     R"(new AppAccentBar({});              // 5 × 22 in the primary colour
new AppAccentBar({.height = 30}); // a roomier header)",
                     {u"accent"_s, u"bar"_s, u"tab"_s, u"header"_s, u"marker"_s}),
        catalogEntry(u"AppCopyableText"_s, kValues,
                     u"Inline text with a trailing copy icon — tapping copies [text] to the clipboard and floats a brief "
                     u"success flash. Use for order numbers, phone numbers, IDs, anything a user retypes by hand today. "
                     u"Pass a left-to-right text direction for an identifier, so that Arabic keeps its hyphenated parts "
                     u"in order."_s,
                     R"(new AppCopyableText({.text = QStringLiteral("966501234567")});

new AppCopyableText({
    .text = QStringLiteral("#ORD-2045"),
    .display = QStringLiteral("Order #ORD-2045"),
    .style = textTheme(this).bodySmall().withWeight(600),
    .iconSize = 14,
    .gap = 6,
    .feedbackText = loc(this).copied(),
});)",
                     {u"clipboard"_s, u"copy"_s, u"duplicate"_s, u"reference"_s, u"id"_s},
                     {
                         codeVariant(u"wrap: true — long codes break instead of ellipsizing"_s,
                                     R"(new AppCopyableText({.text = QStringLiteral("a3f9c2d1-7b4e-4f0a-9c8d-1e2f3a4b5c6d"), .wrap = true});)"),
                         codeVariant(u"custom iconColor + feedbackText"_s, R"(new AppCopyableText({
    .text = QStringLiteral("INV-9931"),
    .iconColor = colorScheme(this).primary,
    .feedbackText = QStringLiteral("Invoice number copied"),
});)"),
                     }),
        catalogEntry(u"AppWholeWordText"_s, u"ui/widgets/app_whole_word_text.h"_s,
                     u"Text that breaks lines only between words. A plain label splits a word wider than its line "
                     u"(\"Spo / use\", \"Esti / mat / ed\" in a narrow form cell), while this one shrinks the whole text "
                     u"until its widest word fits and wraps at its spaces as usual; text whose words all fit draws "
                     u"exactly as plain text, so it is safe for any short label or value in a box that the layout may "
                     u"squeeze (a dropdown value and its options, a checkbox label). `.rich` takes spans (a label and "
                     u"its asterisk). Never ellipsises."_s,
                     R"(new AppWholeWordText(QStringLiteral("Spouse"), textTheme(this).bodySmall());

AppWholeWordText::rich({{label, labelStyle}, {QStringLiteral(" *"), asteriskStyle}});)",
                     {u"wrap"_s, u"word"_s, u"shrink"_s, u"fit"_s, u"label"_s, u"no ellipsis"_s}),
        catalogEntry(u"AppDivider"_s, kSmallPieces,
                     u"The project separator in two flavours: `.hairline()` (0.6dp, the outline colour at 12%) for lines "
                     u"INSIDE a card, and `.standard()` (1dp, the outline-variant colour) for lines BETWEEN sections. "
                     u"Both take `vertical`, `indent`, `endIndent` and a `color` override; `.hairline` also takes "
                     u"`thickness`."_s,
                     R"(card->addWidget(AppDivider::hairline());
list->addWidget(AppDivider::standard());
toolbar->addWidget(AppDivider::hairline({.vertical = true})); // needs a bounded height
list->addWidget(AppDivider::standard({.indent = 20, .endIndent = 20}));)",
                     {u"divider"_s, u"separator"_s, u"line"_s, u"rule"_s, u"hairline"_s},
                     {
                         codeVariant(u"vertical: true"_s, R"(row->addWidget(new KitLabel(QStringLiteral("Filters")));
row->addWidget(AppDivider::hairline({.vertical = true}));
row->addWidget(new KitLabel(QStringLiteral("Columns")));)"),
                         codeVariant(u"indent / endIndent"_s,
                                     R"(AppDivider::standard({.indent = 40, .endIndent = 40});)"),
                     }),
        catalogEntry(u"AppIconTile"_s, kSmallPieces,
                     u"The one tinted icon square — the leading mark on settings rows, summary cards, section headers "
                     u"and modal rows. Defaults to the neutral treatment (grey 8% fill, hairline outline, 35dp); pass "
                     u"[tint] for the brand-tinted variant, which drops the outline and colours both fill and glyph "
                     u"from one colour, or [background] / [foreground] to set them independently. Renders through "
                     u"IconHelper. `AppSectionCard.iconed` and the settings sheet rows both draw their chip with it, so "
                     u"the shape cannot drift between surfaces. [outlined] overrides the ring, which otherwise follows "
                     u"[tint] — pass false where an opaque [background] is the whole mark, as the contact actions do. "
                     u"`onTap` turns the badge into a button whose ink is clipped to `radius`; left empty, the tile "
                     u"stays a plain mark that takes no part in gesture handling."_s,
                     R"(new AppIconTile({.icon = languageSkillIcon});
new AppIconTile({.icon = devicesIcon, .tint = colorScheme(this).primary, .size = 40, .iconSize = 24});
new AppIconTile({
    .icon = callIcon,
    .background = colorScheme(this).successContainer,
    .foreground = colorScheme(this).primary,
    .outlined = false,
    .size = 40,
    .iconSize = 20,
    .radius = AppRadius::pill,
    .onTap = [this] { call(); },
});)",
                     {u"icon"_s, u"tile"_s, u"chip"_s, u"square"_s, u"glyph"_s, u"avatar"_s, u"button"_s, u"tap"_s}),
        catalogEntry(u"AppInitialsAvatar"_s, kSmallPieces,
                     u"A person as their initials in an AppIconTile, tinted by a hue the name seeds "
                     u"(getRandomLightColor, darkened to 0.35 / 0.75 so it reads as text, 10% for the fill) — the same "
                     u"person keeps one colour everywhere. Initials come from StringUtils.getNameInitials (first two "
                     u"words); a blank name gives an empty tile. [size] defaults to the tile size (35); pass 40 for a "
                     u"list-row leading."_s,
                     R"(new AppInitialsAvatar(comment.authorName.value_or(QString()));
new AppInitialsAvatar(user.name, /*size*/ 40);)",
                     {u"avatar"_s, u"initials"_s, u"person"_s, u"user"_s, u"name"_s, u"commentator"_s}),
        catalogEntry(u"AppFieldGrid"_s, kValues,
                     u"A detail card's field pairs, two to a row — the grid a live order's card and a finished order's "
                     u"card both draw, so the two cannot drift apart. Cells are [AppFieldCell]s, which wrap "
                     u"[AppLabeledValue] with the detail-grid emphasis (label quiet, value the thing you scan for) and "
                     u"an em dash for an empty value. An odd count leaves the last row half empty rather than "
                     u"stretching one cell across it. Pass a cell [maxLines] of null for a field holding a sentence — a "
                     u"reported issue, a delivery note — which would otherwise ellipsise at half the card's width; give "
                     u"it a [child] for a chip or a price instead of a string. Give a cell [onEdit] when its value can "
                     u"be changed: the whole cell becomes the button (one screen-reader node) and a small pencil follows "
                     u"the label — the page needs no separate edit control. Null keeps the cell read-only and exactly as "
                     u"before."_s,
                     R"(new AppFieldGrid({
    {.label = loc(this).status(), .value = order.status},
    {.label = loc(this).reference_number(), .value = order.reference},
    {.label = loc(this).total_amount(), .child = new SarPrice({.amount = order.total})},
    {.label = loc(this).reported_issue(), .value = order.issue, .maxLines = std::nullopt},
});)",
                     {u"grid"_s, u"field"_s, u"detail"_s, u"label"_s, u"value"_s, u"pair"_s, u"card"_s},
                     {codeVariant(u"onEdit — the whole cell edits, a pencil marks it"_s, R"(new AppFieldGrid({
    {.label = QStringLiteral("Due date"), .value = QStringLiteral("Oct 24, 2026"), .onEdit = [this] { editDueDate(); }},
    {.label = QStringLiteral("Created by"), .value = task.createdBy},
});)")}),
        catalogEntry(u"AppLabeledValue"_s, kValues,
                     u"Two stacked lines with overridable styles — the standard info-grid / detail cell, and equally "
                     u"the title-over-subtitle block of a settings row. `horizontal: true` lays the pair out as a 1:1 "
                     u"row instead — the label takes exactly half, the value sits after [spacing] and shrinks to its "
                     u"own width, so a short value leaves a gap after it rather than reaching the edge. The ratio is not "
                     u"settable, so reach for it where the pair is short and several are stacked, not for a detail grid "
                     u"whose values should line up under a narrower label column; [AppPriceRow] is the money-specific "
                     u"version of that shape, this one takes any string. Pass a plain [value] string (renders `—` when "
                     u"empty) or a [child] widget for richer content like a status chip. Tighten [spacing] when the two "
                     u"lines read as one block, and pass a null [labelMaxLines] / [valueMaxLines] to let a full-sentence "
                     u"line wrap instead of ellipsising at one line. [emphasis] decides which of the two lines reads as "
                     u"the prominent one — the default keeps the label loud, and LabeledValueEmphasis.value flips it for "
                     u"a detail grid whose values you scan rather than whose names you look up. [labelTrailing] sits "
                     u"right after the label (an edit pencil, an info icon); null leaves the label exactly as it was."_s,
                     R"(new AppLabeledValue({.label = loc(this).customer(), .value = QStringLiteral("Layla Haddad")});

const ToneColors paid = colors(this).tones.success;
new AppLabeledValue({.label = loc(this).status(),
                     .child = new AppStatusChip({.label = QStringLiteral("Paid"), .color = paid.foreground,
                                                 .backgroundColor = paid.background})});

new AppLabeledValue({.label = QStringLiteral("Total"), .value = QStringLiteral("540.00"),
                     .labelStyle = textTheme(this).labelSmall(), .valueStyle = textTheme(this).titleMedium()});

new AppLabeledValue({.label = QStringLiteral("Rotate Encryption Key"),
                     .value = QStringLiteral("Generate a new encryption key to keep this device secure"),
                     .spacing = AppSpacing::xs, .valueMaxLines = std::nullopt});)",
                     {u"field"_s, u"detail"_s, u"info grid"_s, u"key value"_s, u"summary"_s, u"emphasis"_s},
                     {codeVariant(u"emphasis: value — the detail-grid cell"_s, R"(new AppLabeledValue({.label = QStringLiteral("Total Amount"), .value = QStringLiteral("540.00"),
                     .emphasis = LabeledValueEmphasis::value});
new AppLabeledValue({.label = QStringLiteral("Ordered on"), .value = QStringLiteral("Wed 3 Jun 2026"),
                     .emphasis = LabeledValueEmphasis::value});)")}),
        catalogEntry(u"AppSectionHeader"_s, u"ui/widgets/app_section_card.h"_s,
                     u"The shared \"▎ Title\" header: an `AppAccentBar` plus a heading, with an optional trailing "
                     u"widget. The bar's colour, width, height and radius are tunable (`barColor`, `barWidth`, "
                     u"`barHeight`, `barRadius`); `titleWidget` swaps the plain text for richer content such as an "
                     u"`AppTwoToneHeading`. It is for headings inside a page; a modal's header is `AppModalHeader`."_s,
                     R"(new AppSectionHeader({.title = QStringLiteral("Recent orders")});

new AppSectionHeader({
    .title = QStringLiteral("Filters"),
    .trailing = new AppTextLink({.label = QStringLiteral("Reset"), .onTap = [bloc] { bloc->clearFilters(); }}),
});

new AppSectionHeader({
    .title = QStringLiteral("Payments"),
    .textStyle = textTheme(this).titleSmall(),
    .barColor = colorScheme(this).tertiary,
    .barWidth = 4,
    .barHeight = 18,
});)",
                     {u"header"_s, u"title"_s, u"section"_s, u"accent bar"_s, u"panel"_s},
                     {codeVariant(u"custom bar + textStyle"_s, R"(new AppSectionHeader({
    .title = QStringLiteral("Payments"),
    .textStyle = textTheme(this).titleSmall(),
    .barColor = colorScheme(this).tertiary,
    .barWidth = 4,
    .barHeight = 18,
    .barRadius = 4,
});)")}),
        catalogEntry(u"AppTextLink"_s, kValues,
                     u"Inline tappable text, for use instead of a text button when the surrounding layout is finicky "
                     u"about intrinsic widths (a stretch beside a text button collapses it) or a tighter tap target is "
                     u"wanted. Tune with [size], [weight], [color] and an optional [leadingIcon]."_s,
                     R"(new AppTextLink({.label = loc(this).reset(), .color = colorScheme(this).error,
                 .onTap = [bloc] { bloc->clearFilter(); }});

new AppTextLink({.label = QStringLiteral("Add item"), .leadingIcon = addIcon,
                 .size = AppTextLinkSize::medium, .weight = AppTextLinkWeight::tight, .onTap = onAdd});)",
                     {u"link"_s, u"text button"_s, u"inline action"_s, u"anchor"_s, u"reset"_s},
                     {
                         codeVariant(u"size: small / medium / large"_s, R"(new AppTextLink({.label = QStringLiteral("Small"), .size = AppTextLinkSize::small});
new AppTextLink({.label = QStringLiteral("Medium"), .size = AppTextLinkSize::medium});
new AppTextLink({.label = QStringLiteral("Large"), .size = AppTextLinkSize::large});)"),
                         codeVariant(u"weight: tight (w500) / thick (w700)"_s, R"(new AppTextLink({.label = QStringLiteral("Tight"), .size = AppTextLinkSize::medium, .weight = AppTextLinkWeight::tight});
new AppTextLink({.label = QStringLiteral("Thick"), .size = AppTextLinkSize::medium, .weight = AppTextLinkWeight::thick});)"),
                     }),
        catalogEntry(u"AppTextLinkSize"_s, kValues,
                     u"The enumeration that drives an `AppTextLink`'s label style and leading-icon size: `small` (the "
                     u"small title style, 14dp icon), `medium` (the medium title style, 16dp), `large` (the large title "
                     u"style, 18dp). Defaults to `small`."_s,
                     R"(AppTextLinkSize::small;
AppTextLinkSize::medium;
AppTextLinkSize::large;)",
                     {u"enum"_s, u"link size"_s, u"text link"_s}),
        catalogEntry(u"AppTextLinkWeight"_s, kValues,
                     u"Enum for [AppTextLink] label weight: `tight` (w500) or `thick` (w700). Defaults to `thick`."_s,
                     R"(AppTextLinkWeight::tight;
AppTextLinkWeight::thick;)",
                     {u"enum"_s, u"link weight"_s, u"bold"_s, u"text link"_s}),
        catalogEntry(u"AppTwoToneHeading"_s, kValues,
                     u"A heading whose last word is painted in the brand accent. `highlight` accents a given substring "
                     u"instead, `accent` swaps the colour, and `style` replaces the base style, the bold large title "
                     u"style. Falls back to a plain heading when the title is a single word."_s,
                     R"(new AppTwoToneHeading({.title = QStringLiteral("Select Brimvale Tenant")});
new AppTwoToneHeading({.title = QStringLiteral("Device Usage Setup"), .highlight = QStringLiteral("Usage"),
                       .accent = colorScheme(this).tertiary});
new AppTwoToneHeading({.title = QStringLiteral("Welcome back"), .style = textTheme(this).headlineSmall()});)",
                     {u"heading"_s, u"title"_s, u"accent"_s, u"brand"_s, u"two tone"_s, u"headline"_s},
                     {codeVariant(u"custom accent + style"_s, R"(new AppTwoToneHeading({.title = QStringLiteral("Point of Sale"), .accent = colorScheme(this).tertiary,
                       .style = textTheme(this).headlineSmall()});)")}),
        catalogEntry(u"AppBrandHeader"_s, u"ui/widgets/app_brand_header.h"_s,
                     u"Compact brand chrome — the Zarvo logo at the start, the locale toggle at the end, and optionally "
                     u"the light/dark toggle. Mirrors the login header so the setup / post-login flow shares one header "
                     u"on mobile, where the app bar is dropped for the gradient background. Heads up: the toggles below "
                     u"are LIVE — they switch the real app locale / theme via SettingsScope."_s,
                     R"(new AppBrandHeader();
new AppBrandHeader({.showThemeToggle = true});)",
                     {u"header"_s, u"logo"_s, u"locale"_s, u"language"_s, u"theme toggle"_s, u"login"_s},
                     {codeVariant(u"showThemeToggle: true"_s, R"(new AppBrandHeader({.showThemeToggle = true});)")}),
        catalogEntry(u"ImageThumb"_s, kImages,
                     u"The shared item-image thumbnail. Renders [imageUrl] through the shared ItemImageCacheManager (one "
                     u"bitmap across the POS grid, inventory list and scanner sheet). It paints an image glyph on a "
                     u"tinted surface while loading, on error, or when the URL is null or empty. [index] is the cache "
                     u"key: pass the item's id, never a list position (a position shows whichever item sat there "
                     u"before; the id also keeps hitting the cache when a signed URL changes). memCacheWidth / "
                     u"memCacheHeight decode the picture at that many pixels (the box × the device pixel ratio) for a "
                     u"grid of many thumbs; give one to keep its shape, both resize it exactly; null decodes at full "
                     u"size. Previewed with a null URL — the catalog never hits the network."_s,
                     R"(new ImageThumb({.imageUrl = item.imageUrl, .index = item.id, .width = 56, .height = 56});
new ImageThumb({.imageUrl = item.imageUrl, .index = item.id, .width = 64, .height = 64,
                .radius = 32}); // the default radius is the height × 0.15)",
                     {u"image"_s, u"thumbnail"_s, u"avatar"_s, u"placeholder"_s, u"cached"_s, u"item"_s},
                     {
                         codeVariant(u"radius — circular thumb"_s,
                                     R"(new ImageThumb({.index = item.id, .width = 56, .height = 56, .radius = 28});)"),
                         codeVariant(u"memCacheWidth — decode at the card size"_s, R"(new ImageThumb({
    .imageUrl = item.imageUrl,
    .index = item.id,
    .width = 200,
    .height = 64,
    .radius = 0,
    .memCacheWidth = qRound(200 * devicePixelRatioF()),
});)"),
                     }),
        catalogEntry(u"SarIcon"_s, kValues,
                     u"The Saudi Riyal glyph as an asset image. [size] sets both dimensions; `color` tints it and "
                     u"defaults to the on-surface colour. Use it anywhere a bare \"SAR\" string would otherwise be "
                     u"typed."_s,
                     R"(new SarIcon();
new SarIcon(20, colorScheme(this).primary);)",
                     {u"currency"_s, u"riyal"_s, u"sar"_s, u"money"_s, u"symbol"_s}),
        catalogEntry(u"SarPrice"_s, kValues,
                     u"A formatted amount followed by the SAR glyph. It takes the amount as a positional string, an "
                     u"optional `style` (by default the surrounding text style), an `iconSize` override (by default 90% "
                     u"of the font size) and a `prefix` for signs like \"-\"."_s,
                     R"(new SarPrice({.amount = QStringLiteral("120.50")});
new SarPrice({
    .amount = QStringLiteral("45.00"),
    .style = textTheme(this).titleMedium().withColor(colors(this).tones.danger.foreground),
    .prefix = QStringLiteral("-"),
});)",
                     {u"price"_s, u"currency"_s, u"amount"_s, u"total"_s, u"riyal"_s, u"money"_s}),
        catalogEntry(u"AppPriceRow"_s, kValues,
                     u"One line of a pricing breakdown — label on the start edge, amount plus the SAR glyph on the end. "
                     u"Stack them for a subtotal / discount / tax / total footer and set `emphasised` on the total so "
                     u"it reads in the primary colour. The amount is passed already formatted (digits only); SarPrice "
                     u"supplies the glyph. `color` paints both halves (a balance due in the danger tone), `prefix` goes "
                     u"before the amount (\"−\", the minus sign, for what is taken off), and `style` replaces the small "
                     u"body style, for example for a larger total."_s,
                     R"(column->addWidget(new AppPriceRow(loc(this).subtotal(), formatAmount(subtotal)));
column->addWidget(new AppPriceRow(loc(this).tax(), formatAmount(tax)));
column->addWidget(AppDivider::standard());
column->addWidget(new AppPriceRow(loc(this).total(), formatAmount(total), /*emphasised*/ true));)",
                     {u"price"_s, u"total"_s, u"subtotal"_s, u"tax"_s, u"pricing"_s, u"footer"_s, u"sar"_s}),
        catalogEntry(u"TenantLogo"_s, kImages,
                     u"The single home for the \"cached tenant logo + fallback\" pattern used by the app bar, sidebar, "
                     u"settings and the setup choice cards. Loads [logoUrl] through TenantLogoCacheManager and falls "
                     u"back to the bundled Zarvo logo when the URL is null/empty or the fetch fails. Previewed with a "
                     u"null URL so the catalog stays offline — pass a real URL in app code."_s,
                     R"(new TenantLogo({.logoUrl = tenant.logoUrl, .size = 40});
new TenantLogo({
    .logoUrl = tenant.logoUrl,
    .size = 64,
    .radius = AppRadius::md,
    .fit = PictureFit::cover,
    .fallback = [] { return new StrokeIconWidget(storefrontIcon, 64, QColor()); },
    .placeholder = [] { auto* box = new QWidget; box->setFixedSize(64, 64); return box; },
});)",
                     {u"logo"_s, u"tenant"_s, u"brand"_s, u"avatar"_s, u"cached image"_s},
                     {codeVariant(u"custom fallback"_s, R"(new TenantLogo({
    .size = 48,
    .radius = 8,
    .fit = PictureFit::contain,
    .fallback = [this] { return new StrokeIconWidget(storefrontIcon, 48, colorScheme(this).primary); },
});)")}),
        catalogEntry(u"TenantLogoLoader"_s, kSmallPieces,
                     u"The branded busy indicator — the Zarvo logo spinning forever, with an AppSpinner fallback if the "
                     u"asset fails. Use it instead of a bare progress indicator on full-screen or full-section waits. "
                     u"Set [backgroundColor] to turn it into a blocking scrim. It centers itself, so give it a bounded "
                     u"box inside a scrolling list."_s,
                     R"(page->setBody(new TenantLogoLoader());

// A blocking overlay while a submit is in flight:
if (state.isSubmitting) {
    overlay->show(new TenantLogoLoader({.backgroundColor = QColor(0, 0, 0, 102)})); // black at 40 %
})",
                     {u"loader"_s, u"spinner"_s, u"loading"_s, u"progress"_s, u"busy"_s, u"overlay"_s},
                     {codeVariant(u"backgroundColor — blocking scrim"_s,
                                  R"(new TenantLogoLoader({.size = 40, .backgroundColor = QColor(0, 0, 0, 102)});)")}),
        catalogEntry(u"AppLabeledDropdown"_s, kDropdown,
                     u"A \"label + dropdown\" pair with consistent chrome: a small label, a rounded outlined 40dp box "
                     u"and a stroke-rounded chevron icon. Generic over `T`, so it works with enums, strings, entities, "
                     u"or nullable variants where `null` means \"All\". It replaces the ad-hoc blocks of label, box and "
                     u"plain combo box that feature panels used to build."_s,
                     R"(new AppLabeledDropdown<StockFilter>({
    .label = loc(this).stock_availability(),
    .value = draft.stock,
    .options = {
        {StockFilter::all, loc(this).all()},
        {StockFilter::inStock, loc(this).in_stock()},
        {StockFilter::lowStock, loc(this).low_stock()},
    },
    .onChanged = [this](StockFilter value) { m_draft.stock = value; },
});)",
                     {u"dropdown"_s, u"select"_s, u"picker"_s, u"filter"_s, u"combobox"_s, u"options"_s}),
        catalogEntry(u"AppDropdownOption"_s, kDropdown,
                     u"The value + label pair consumed by [AppLabeledDropdown]. `T` may be nullable so you can model an "
                     u"\"All\" / \"None\" sentinel option."_s,
                     R"(AppDropdownOption<StockFilter>{StockFilter::inStock, loc(this).in_stock()};
AppDropdownOption<std::optional<int>>{std::nullopt, loc(this).all()};
AppDropdownOption<std::optional<int>>{category.id, category.name};)",
                     {u"option"_s, u"dropdown item"_s, u"value label"_s, u"menu entry"_s}),
    };
}

// Shortens the caption labels in the divider previews. The label is made without a parent, so the
// caller has to put it into a layout or a preview row, which then takes it over.
KitLabel* roleText(const QString& text, TextRole role) { return new KitLabel(text, role); }

// The texts' and the small pieces' previews, with the catalogue's sample
// data; taps do nothing, a copy mark copies its sample.
void attachTextPreviews(std::vector<CatalogEntry>& entries)
{
    // The name must equal the one given in contentEntries, since it is all that tells which entry
    // the preview belongs to. The function builds new widgets on each call and returns the
    // outermost one without a parent, leaving the receiver to place it. The explicit QWidget
    // return type gives all these functions one signature, also those that return a concrete
    // widget directly.
    attachPreview(entries, u"AppPulseDot"_s, [](QWidget* stage) -> QWidget* {
        // The colour is read when the preview is built and handed over as a plain value, so these
        // two dots keep the colour of that moment unless the preview is built again.
        const QColor primary = colorScheme(stage).primary;
        // After the colour and the size of 8 come the pulsing and glow switches. The first dot has
        // both off and the second both on, so the idle and the live form stand next to each other
        // at the same size and colour.
        return previewRow({new AppPulseDot(primary, 8, false, false), new AppPulseDot(primary, 8, true, true)}, 16);
    });
    // The stage parameter stays unnamed where a preview needs neither its theme nor its language;
    // it is still part of the signature and cannot be dropped.
    attachPreview(entries, u"AppAccentBar"_s, [](QWidget*) -> QWidget* {
        // The empty braces mean an options object with each field at its default, which the
        // entry's sample gives as 5 by 22. Beside it the second bar changes the height alone, to
        // 30, so width, colour and corner shape can be compared directly.
        return previewRow({new AppAccentBar({}), new AppAccentBar({.height = 30})}, 16);
    });
    // Sample words go through bilingualText with the English first and the Arabic second. Numbers
    // and codes that read the same in both languages are passed as they are.
    attachPreview(entries, u"AppCopyableText"_s, [](QWidget* stage) -> QWidget* {
        // The second sample separates what is shown from what is copied: the page reads "Order
        // #ORD-2045" or its Arabic form, while the text to copy stays "#ORD-2045" in either
        // language. Translating the text field as well would change what lands on the clipboard.
        return previewColumn({new AppCopyableText({.text = u"966501234567"_s}),
                              new AppCopyableText({.text = u"#ORD-2045"_s, .displayText = bilingualText(stage, "Order #ORD-2045", "الطلب #ORD-2045"), .iconSize = 14})});
    });
    // A variant is found by two strings, the entry's name and the variant's title. The title has
    // to repeat the one in codeVariant exactly, including the long dash, so rewording a title
    // means changing both places together.
    attachVariantPreview(entries, u"AppCopyableText"_s, u"wrap: true — long codes break instead of ellipsizing"_s,
                         [](QWidget*) -> QWidget* {
                             // The code is one run of 36 characters, 32 hexadecimal digits and 4
                             // hyphens, without a space. That makes it a case where ordinary
                             // breaking between words would find no place to break.
                             auto* text = new AppCopyableText({.text = u"a3f9c2d1-7b4e-4f0a-9c8d-1e2f3a4b5c6d"_s, .wrap = true});
                             // A maximum is set because a wide stage could otherwise give the code
                             // room for a single line, and then the wrapping this variant is about
                             // would not be seen. The width may still be smaller than 220, as this
                             // is a limit and not a fixed size.
                             text->setMaximumWidth(220);
                             return text;
                         });
    // Two overrides in one sample: the icon colour is visible at once, while the feedback text
    // appears only after the copy mark is tapped. The feedback is translated, but the invoice code
    // that gets copied is not.
    attachVariantPreview(entries, u"AppCopyableText"_s, u"custom iconColor + feedbackText"_s, [](QWidget* stage) -> QWidget* {
        return new AppCopyableText(
            {.text = u"INV-9931"_s, .iconColor = colorScheme(stage).primary, .feedbackText = bilingualText(stage, "Invoice number copied", "تم نسخ رقم الفاتورة")});
    });
    attachPreview(entries, u"AppWholeWordText"_s, [](QWidget* stage) -> QWidget* {
        // Both translations are a single word, so there is no space to wrap at and the text can
        // fit a narrow box only by shrinking. A translation of two words would show wrapping
        // instead and lose the point of this sample.
        auto* spouse = new AppWholeWordText(bilingualText(stage, "Spouse", "الزوج"));
        // Fixed rather than maximum width: the box has to stay narrow whatever room the row has,
        // or the word would fit and look like any plain label.
        spouse->setFixedWidth(36);
        auto* sibling = new AppWholeWordText(bilingualText(stage, "Brother or sister", "الأخ أو الأخت"));
        // The counterpart of the first box: several short words in 90 units, where the line can
        // break at the spaces. Seen together, the two show the widget's two ways of fitting,
        // shrinking for a wide word and wrapping for a long phrase.
        sibling->setFixedWidth(90);
        return previewRow({spouse, sibling}, 16);
    });
    // Built by hand with a layout rather than previewColumn, because the gaps are unequal: a
    // caption sits close to its own line and further from the next pair.
    attachPreview(entries, u"AppDivider"_s, [](QWidget* stage) -> QWidget* {
        auto* column = new QWidget;
        // Passing the column to the layout installs it there, and each widget added below becomes
        // a child of the column. Returning the column therefore hands over the captions and both
        // lines with it.
        auto* rows = new QVBoxLayout(column);
        // Margins and spacing are cleared because Qt's style would otherwise add its own to them.
        // The gaps are then exactly the ones written below: 4 between a caption and its line, 16
        // between the two pairs.
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        rows->addWidget(roleText(bilingualText(stage, "hairline", "رفيع"), TextRole::labelSmall));
        rows->addSpacing(4);
        rows->addWidget(AppDivider::hairline());
        // The larger gap separates the pairs. With the same 4 used everywhere, the second caption
        // would sit as close to the first line as to its own, and it would be unclear which line
        // it names.
        rows->addSpacing(16);
        rows->addWidget(roleText(bilingualText(stage, "standard", "قياسي"), TextRole::labelSmall));
        rows->addSpacing(4);
        rows->addWidget(AppDivider::standard());
        // Gives the lines a length to be judged by, since the captions alone are only a word wide.
        // It is a minimum, so the column may still grow with its stage.
        column->setMinimumWidth(240);
        return column;
    });
    attachVariantPreview(entries, u"AppDivider"_s, u"vertical: true"_s, [](QWidget* stage) -> QWidget* {
        // The divider stands between two labels, since a vertical line is meant for separating
        // neighbours in a row and would say little by itself.
        auto* row = previewRow({roleText(bilingualText(stage, "Filters", "المرشحات"), TextRole::bodySmall), AppDivider::standard({.vertical = true}),
                                roleText(bilingualText(stage, "Columns", "الأعمدة"), TextRole::bodySmall)});
        // A vertical divider takes its length from the height it is given, so the row needs a
        // bound. At 28 the line runs a little taller than the small text beside it; without a
        // fixed height its length would depend on the space the stage happens to offer.
        row->setFixedHeight(28);
        return row;
    });
    attachVariantPreview(entries, u"AppDivider"_s, u"indent / endIndent"_s, [](QWidget*) -> QWidget* {
        // The two insets are 40 each, so at the minimum width of 240 set below the visible line is
        // 240 - 40 - 40 = 160 long. Equal insets look the same in a left-to-right and a
        // right-to-left page.
        auto* divider = AppDivider::standard({.indent = 40, .endIndent = 40});
        // The minimum has to stay well above 80, the sum of both insets, or little or nothing of
        // the line would be left to see.
        divider->setMinimumWidth(240);
        return divider;
    });
    attachPreview(entries, u"AppIconTile"_s, [](QWidget* stage) -> QWidget* {
        // Kept in a local because several tiles below use it, which also guarantees that they draw
        // on one and the same scheme.
        const ColorScheme scheme = colorScheme(stage);
        // The tile with independent colours: the fill comes from the extended colours and the
        // glyph from the scheme, with the ring switched off so that the opaque fill is the whole
        // mark. The radius of 999 is far above 20, half of the 40 side and the radius of a full
        // circle. The tap handler does nothing but is not empty, which is what turns the mark into
        // a button. Designated initialisers must follow the order in which the fields are
        // declared, so these lines cannot be rearranged freely.
        auto* call = new AppIconTile({.icon = BarGlyphs::chat(),
                                      .background = colors(stage).successContainer,
                                      .foreground = scheme.primary,
                                      .size = 40,
                                      .iconSize = 20,
                                      .radius = 999,
                                      .outlined = false,
                                      .onTap = [] {}});
        // The tile shows only a glyph, so a screen reader has no text to read out; the accessible
        // name supplies it. It is set on this tile because it is the one that acts as a button,
        // the others being plain marks.
        call->setAccessibleName(bilingualText(stage, "Call", "اتصال"));
        // From left to right in an English page: the neutral default, then two tinted tiles of one
        // size in the primary and the error colour, then the button. The tinted ones differ only
        // in glyph and tint, so the effect of the tint can be read directly.
        return previewRow({new AppIconTile({.icon = BarGlyphs::language()}),
                           new AppIconTile({.icon = BarGlyphs::grid(), .tint = scheme.primary, .size = 40, .iconSize = 24}),
                           new AppIconTile({.icon = AppGlyphs::warningTriangle(), .tint = scheme.error, .size = 40, .iconSize = 24}),
                           call},
                          16);
    });
    attachPreview(entries, u"AppInitialsAvatar"_s, [](QWidget* stage) -> QWidget* {
        // The first name has three words, which shows that initials are taken from the first two
        // only. It is Arabic on an English page too, so initials in that script can always be
        // checked. The last avatar passes 40 in place of the default size, the value the
        // description suggests for a list row. As the hue is seeded by the name, the English and
        // Arabic forms of one sample need not share a colour.
        return previewRow({new AppInitialsAvatar(u"نورة سعد العتيبي"_s), new AppInitialsAvatar(bilingualText(stage, "Omar Haddad", "عمر حداد")),
                           new AppInitialsAvatar(bilingualText(stage, "Lina Faris", "لينا فارس"), 40)},
                          8);
    });
    attachPreview(entries, u"AppFieldGrid"_s, [](QWidget* stage) -> QWidget* {
        // Six cells at two to a row give three full rows; a seventh would leave half of a fourth
        // row empty. The sample covers the cases a caller meets: short text, a number, a long
        // sentence and a missing value. The sentence has its line limit lifted with std::nullopt
        // so that it wraps instead of being cut, and the last cell sets no value, which shows the
        // dash used for an empty one.
        auto* grid = new AppFieldGrid({new AppFieldCell({.label = bilingualText(stage, "Status", "الحالة"), .value = bilingualText(stage, "holded", "معلّق")}),
                                       new AppFieldCell({.label = bilingualText(stage, "Reference No.", "الرقم المرجعي"), .value = u"114287"_s}),
                                       new AppFieldCell({.label = bilingualText(stage, "Payment Method", "طريقة الدفع"), .value = bilingualText(stage, "Cash On Delivery", "الدفع عند الاستلام")}),
                                       new AppFieldCell({.label = bilingualText(stage, "Total Amount", "المبلغ الإجمالي"), .value = u"897.62"_s}),
                                       new AppFieldCell({.label = bilingualText(stage, "Reported Issue", "المشكلة المبلّغ عنها"),
                                                         .value = bilingualText(stage, "Customer not responding to calls", "العميل لا يرد على المكالمات"),
                                                         .maxLines = std::nullopt}),
                                       new AppFieldCell({.label = bilingualText(stage, "Collected By", "حصّله")})});
        // Two columns share the width, so at this minimum a cell has at most 140. That is narrow
        // enough for the long sentence to matter and wide enough for the short labels.
        grid->setMinimumWidth(280);
        return grid;
    });
    attachVariantPreview(entries, u"AppFieldGrid"_s, u"onEdit — the whole cell edits, a pencil marks it"_s, [](QWidget* stage) -> QWidget* {
        // Only the first cell has an edit handler, so the editable and the read-only form can be
        // compared in one row. The handler is an empty function body, not an empty handler:
        // leaving it out would make the cell read-only and remove the pencil.
        auto* grid = new AppFieldGrid({new AppFieldCell({.label = bilingualText(stage, "Due date", "تاريخ الاستحقاق"), .value = bilingualText(stage, "Oct 24, 2026", "24 أكتوبر 2026"), .onEdit = [] {}}),
                                       new AppFieldCell({.label = bilingualText(stage, "Created by", "أنشأه"), .value = bilingualText(stage, "Omar Haddad", "عمر حداد")})});
        grid->setMinimumWidth(280);
        return grid;
    });
    attachPreview(entries, u"AppLabeledValue"_s, [](QWidget* stage) -> QWidget* {
        // The foreground and background of the chip are taken from one tone, which keeps them a
        // matching pair in whichever theme the stage has. Taking one of them from elsewhere could
        // spoil the contrast.
        const ToneColors paid = colors(stage).tones.success;
        // A plain row with its own layout is used because the cells need stretch factors and an
        // alignment, which are set per widget when it is added.
        auto* row = new QWidget;
        auto* columns = new QHBoxLayout(row);
        // Only the outer margins are cleared. The spacing between the cells is left at the
        // layout's default, so neighbouring cells do not touch.
        columns->setContentsMargins(0, 0, 0, 0);
        // The equal stretch of 1 shares the spare width evenly among the three cells. Aligning to
        // the top lets each cell keep its own height and start at the same edge; the cell with the
        // chip may be taller than the text cells, and the labels still have to line up. With no
        // horizontal alignment given, a cell still fills its share of the width.
        columns->addWidget(new AppLabeledValue({.label = bilingualText(stage, "Customer", "العميل"), .value = bilingualText(stage, "Omar Haddad", "عمر حداد")}), 1, Qt::AlignTop);
        // No value and no child are set here, so this cell shows the dash that stands for an empty
        // value. Giving it a sample value would remove the one place in this preview where that
        // case is seen.
        columns->addWidget(new AppLabeledValue({.label = bilingualText(stage, "Reference", "المرجع")}), 1, Qt::AlignTop);
        // Uses a child widget in place of a value string. The chip is made inside the options and
        // handed over without a parent, so the cell has to place it.
        columns->addWidget(new AppLabeledValue({.label = bilingualText(stage, "Status", "الحالة"),
                                                .child = new AppStatusChip({.label = bilingualText(stage, "Paid", "مدفوع"),
                                                                            .color = paid.foreground,
                                                                            .backgroundColor = paid.background})}),
                           1, Qt::AlignTop);
        // Over three equal cells this is roughly 100 each, less the spacing, which keeps the short
        // labels and the chip from being squeezed.
        row->setMinimumWidth(300);
        return row;
    });
    attachVariantPreview(entries, u"AppLabeledValue"_s, u"emphasis: value — the detail-grid cell"_s, [](QWidget* stage) -> QWidget* {
        auto* row = new QWidget;
        auto* columns = new QHBoxLayout(row);
        columns->setContentsMargins(0, 0, 0, 0);
        // Both cells use the value emphasis, so the preview shows the look of a whole detail row
        // and not a mix of the two styles. Each holds a label over a short text, so they are alike
        // in height and need no alignment to the top as the row with a chip does.
        columns->addWidget(new AppLabeledValue({.label = bilingualText(stage, "Total Amount", "المبلغ الإجمالي"), .value = u"540.00"_s, .emphasis = LabeledValueEmphasis::value}), 1);
        columns->addWidget(
            new AppLabeledValue({.label = bilingualText(stage, "Ordered on", "تاريخ الطلب"), .value = bilingualText(stage, "Wed 3 Jun 2026", "الأربعاء 3 يونيو 2026"), .emphasis = LabeledValueEmphasis::value}), 1);
        // With two cells this leaves about 130 for each, less the spacing, room for the date,
        // which is the longest value here.
        row->setMinimumWidth(260);
        return row;
    });
    attachPreview(entries, u"AppSectionHeader"_s, [](QWidget* stage) -> QWidget* {
        // Shows the short constructor forms, a title alone and a title with a trailing widget. The
        // variant below uses the options form instead, which is the one to choose when the bar or
        // text style must change. The trailing link takes the error colour and a handler that does
        // nothing.
        auto* column = previewColumn(
            {new AppSectionHeader(bilingualText(stage, "Recent orders", "الطلبات الأخيرة")),
             new AppSectionHeader(bilingualText(stage, "Filters", "المرشحات"), new AppTextLink({.label = bilingualText(stage, "Reset", "إعادة تعيين"), .onTap = [] {}, .color = colorScheme(stage).error}))},
            16);
        // The trailing widget belongs at the far end of the header, so the column needs some spare
        // width. Without it the link could end up right beside the title and its placement would
        // not be visible.
        column->setMinimumWidth(260);
        return column;
    });
    attachVariantPreview(entries, u"AppSectionHeader"_s, u"custom bar + textStyle"_s, [](QWidget* stage) -> QWidget* {
        // The bar is slightly smaller than the default accent bar, 4 by 18 against 5 by 22, which
        // goes with the smaller title style set here. The tertiary colour makes it plain that the
        // bar no longer follows the primary one.
        return new AppSectionHeader({.title = bilingualText(stage, "Payments", "المدفوعات"),
                                     .textStyle = textTheme(stage).titleSmall(),
                                     .barColor = colorScheme(stage).tertiary,
                                     .barWidth = 4,
                                     .barHeight = 18});
    });
    attachPreview(entries, u"AppTextLink"_s, [](QWidget* stage) -> QWidget* {
        // Three links that differ in one respect each: the defaults, another colour, and a leading
        // icon. Size and weight are left at their defaults, since two variants below deal with
        // them.
        return previewRow({new AppTextLink({.label = bilingualText(stage, "View all", "عرض الكل"), .onTap = [] {}}),
                           new AppTextLink({.label = bilingualText(stage, "Reset", "إعادة تعيين"), .onTap = [] {}, .color = colorScheme(stage).error}),
                           new AppTextLink({.label = bilingualText(stage, "Add item", "إضافة عنصر"), .onTap = [] {}, .leadingIcon = BarGlyphs::plus()})},
                          8);
    });
    attachVariantPreview(entries, u"AppTextLink"_s, u"size: small / medium / large"_s, [](QWidget* stage) -> QWidget* {
        // A local helper, so that the size is the one thing that differs between the three
        // samples. The inner function captures nothing; the label has to be translated by the
        // caller, which has the stage at hand.
        const auto link = [](const QString& label, AppTextLinkSize size) {
            return new AppTextLink({.label = label, .onTap = [] {}, .size = size});
        };
        // Each label names its own size, in the order of the enumeration, so the preview can be
        // read without a legend. A size added to the enumeration would need a link here as well as
        // in the sample code and the variant's title.
        return previewRow({link(bilingualText(stage, "Small", "صغير"), AppTextLinkSize::small), link(bilingualText(stage, "Medium", "متوسط"), AppTextLinkSize::medium),
                           link(bilingualText(stage, "Large", "كبير"), AppTextLinkSize::large)},
                          8);
    });
    attachVariantPreview(entries, u"AppTextLink"_s, u"weight: tight (w500) / thick (w700)"_s, [](QWidget* stage) -> QWidget* {
        // The size is held at medium for both links, so that the stroke weight is the only
        // difference the eye has to find. The default size is the small one, where the step from
        // 500 to 700 would be harder to see.
        const auto link = [](const QString& label, AppTextLinkWeight weight) {
            return new AppTextLink({.label = label, .onTap = [] {}, .size = AppTextLinkSize::medium, .weight = weight});
        };
        // Tight is weight 500 and thick is 700, and thick is what a link gets when no weight is
        // given.
        return previewRow({link(bilingualText(stage, "Tight", "رفيع"), AppTextLinkWeight::tight), link(bilingualText(stage, "Thick", "سميك"), AppTextLinkWeight::thick)}, 8);
    });
    attachPreview(entries, u"AppTwoToneHeading"_s, [](QWidget* stage) -> QWidget* {
        // Covers the three ways the accent is chosen. The first title gives no highlight, so its
        // last word is accented. The second names a word in the middle: "Usage" in "Device Usage
        // Setup". The third is a single word and stays plain, as there is nothing to set it apart
        // from. The highlight is translated separately from its title, so in each language it must
        // occur in that language's title exactly as written there.
        auto* column = previewColumn({new AppTwoToneHeading({.title = bilingualText(stage, "Select Brimvale Tenant", "اختر مستأجر Brimvale")}),
                                      new AppTwoToneHeading({.title = bilingualText(stage, "Device Usage Setup", "إعداد استخدام الجهاز"), .highlight = bilingualText(stage, "Usage", "استخدام")}),
                                      new AppTwoToneHeading({.title = bilingualText(stage, "Welcome", "مرحبًا")})});
        // Leaves room for the longer headings, so that the accented word can be compared with the
        // rest of its title on a line of reasonable length.
        column->setMinimumWidth(260);
        return column;
    });
    attachVariantPreview(entries, u"AppTwoToneHeading"_s, u"custom accent + style"_s, [](QWidget* stage) -> QWidget* {
        // No highlight is given, so the accent still falls on the last word: "Sale" in English and
        // the second of the two words in Arabic. Only the colour and the base text style are
        // replaced.
        auto* heading = new AppTwoToneHeading(
            {.title = bilingualText(stage, "Point of Sale", "نقطة البيع"), .accent = colorScheme(stage).tertiary, .style = textTheme(stage).headlineSmall()});
        heading->setMinimumWidth(260);
        return heading;
    });
    attachPreview(entries, u"SarIcon"_s, [](QWidget* stage) -> QWidget* {
        // The first two glyphs pass only a size and take the default on-surface colour; the third
        // adds the primary tint. The steps 14, 20 and 28 let the glyph be judged both at text size
        // and larger.
        return previewRow({new SarIcon(14), new SarIcon(20), new SarIcon(28, colorScheme(stage).primary)});
    });
    attachPreview(entries, u"SarPrice"_s, [](QWidget* stage) -> QWidget* {
        // The text styles are taken from the stage's theme and passed explicitly, so the three
        // prices differ in size by choice and do not depend on whatever text surrounds them.
        const TextTheme theme = textTheme(stage);
        // The colour is copied out here because the function given to the last price below has to
        // carry it along.
        const QColor danger = colors(stage).tones.danger.foreground;
        // Amounts arrive as finished strings, so the thousands separator in "1,480.00" is part of
        // the sample and not something the widget adds. The minus is likewise a separate prefix
        // rather than part of the amount. The colour function captures the danger colour by value,
        // since it is kept by the price and runs after this function has returned; a reference
        // would then point to a local that is gone. It ignores the widget it receives and answers
        // with the same colour each time.
        return previewColumn({new SarPrice({.amount = u"120.50"_s, .style = theme.bodyMedium()}),
                              new SarPrice({.amount = u"1,480.00"_s, .style = theme.titleLarge()}),
                              new SarPrice({.amount = u"45.00"_s,
                                            .style = theme.titleMedium(),
                                            .prefix = u"-"_s,
                                            .colorOf = [danger](const QWidget*) { return danger; }})});
    });
    attachPreview(entries, u"AppPriceRow"_s, [](QWidget* stage) -> QWidget* {
        // The figures add up, 1016.08 + 57.39 = 1073.47, but nothing computes this: they are
        // strings, so changing one means working out the total again. The last argument marks the
        // total as emphasised, and the hairline separates it from the lines it sums.
        auto* column = previewColumn({new AppPriceRow(bilingualText(stage, "Subtotal", "المجموع الفرعي"), u"1016.08"_s), new AppPriceRow(bilingualText(stage, "Tax", "الضريبة"), u"57.39"_s),
                                      AppDivider::hairline(), new AppPriceRow(bilingualText(stage, "Total", "الإجمالي"), u"1073.47"_s, true)});
        // Label and amount sit at opposite edges of a row, so the width decides how far apart they
        // are. Fixing it at 280 keeps the two readable as a pair on a wide stage, and lines the
        // amounts up under each other.
        column->setFixedWidth(280);
        return column;
    });
    attachPreview(entries, u"TenantLogoLoader"_s, [](QWidget*) -> QWidget* {
        // The loader centres itself in the space it gets, so it is put in a box of known size
        // instead of being handed over bare.
        auto* box = previewRow({new TenantLogoLoader(48)});
        // With a logo of 48 in a height of 96, centring leaves (96 - 48) / 2 = 24 above and below.
        // Without a bound the height would be left to the surrounding page, which inside a
        // scrolling list has no natural limit to centre in.
        box->setFixedHeight(96);
        return box;
    });
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> contentInArabic()
{
    // Pairs of an entry's name and its Arabic description, in the same order as contentEntries,
    // and each entry there has its pair here. The name is the key and must stay in its Latin form,
    // as must the option names quoted within the texts, because they refer to code. Only
    // descriptions are translated: paths, samples, search words and variant titles are not part of
    // this table. When an English description changes, its counterpart here has to be changed with
    // it, since nothing checks that the two say the same.
    return {
        {u"AppDetailItemsTable"_s,
         u"جدول العناصر داخل بطاقة قسم التفاصيل: صف عنوان مصبوغ فوق خانات مرنة. العمود مرن افتراضيًا؛ أعطه `width` لعدد أو زر إجراء، و`header` لعنوان يفعل شيئًا (مربع اختيار الكل)، و`fill: false` ليلتف على محتواه بدل أن يمتد. تُفصل الصفوف بخط رفيع، أو بـ `striped: true` لصبغات متناوبة. `onRowTap` يجعل الصف كله هدفًا. ما تحويه الخانة يبقى للميزة: صف المنتج والطلب الفرعي وسطر نقطة البيع ليست الشيء نفسه. الصف ذو العدد الخاطئ من الخانات يُطلق تأكيدًا. rowColor يصبغ صفًّا بعينه، كسطر مختار؛ والفارغ يبقي التخطيط أو الخط الرفيع. headerStyle وheaderColor يعيدان تنسيق شريحة العنوان؛ وrowMinHeight وrowDivider يضبطان ارتفاع الصفوف وخطها. أعطِ كل عمود مرن `minWidth` فلا يضيق دونه أبدًا: يتقاسم العرض الفائض بالمرونة، واللوح الأضيق من مجموع الحدود الدنيا يمرر العنوان والصفوف جانبيًّا معًا بدل قطع نصها."_s},
        {u"AppPulseDot"_s,
         u"نقطة حالة صغيرة، نابضة اختياريًا (تذبذب في الشفافية) مع توهج تمييز. هي علامة الحالة الحية في أسطح الماسح وفي الشكل الزجاجي لـ `AppStatusChip`؛ الجأ إليها حيثما تُراد نقطة حية أو خاملة بدل رسم دائرة عادية أخرى."_s},
        {u"AppAccentBar"_s,
         u"شريط تمييز العلامة الوحيد: علامة «▎» البادئة في [AppSectionHeader]، مستخرجة لترتدي أسطح أخرى اللسان نفسه دون إعادة بنائه (مثلًا بادئة `.accent` لرأس نافذة). زاويتان متقابلتان مدوّرتان افتراضيًا، أعلى النهاية وأسفل البداية، فينعكس اللسان في العربية بدل أن يميل على النص. تمرير نصف قطر يستبدل الشكل كله، ولأن أي نصف قطر للبداية والنهاية مقبول يمكن لتجاوز غير متماثل أن يبقى مراعيًا للاتجاه. يرتدي كل رأس نافذة الافتراضي، فلا تنجرف العلامة بين الأسطح."_s},
        {u"AppCopyableText"_s,
         u"نص مضمّن بأيقونة نسخ عند النهاية: اللمس ينسخ [text] إلى الحافظة ويعرض رسالة نجاح قصيرة. استخدمه لأرقام الطلبات والهواتف والمعرّفات، وكل ما يعيد المستخدم كتابته يدويًا اليوم. مرّر اتجاه نص من اليسار إلى اليمين للمعرّف، لتبقي العربية أجزاءه الموصولة بشرطات مرتبة."_s},
        {u"AppWholeWordText"_s,
         u"نص لا يقطع الأسطر إلا بين الكلمات. التسمية العادية تقسم كلمة أعرض من سطرها (\"Spo / use\" و\"Esti / mat / ed\" في خانة نموذج ضيقة)، بينما يصغّر هذا النص كله حتى تتسع أعرض كلماته ويلتف عند مسافاته كالمعتاد؛ والنص الذي تتسع كل كلماته يُرسم تمامًا كالنص العادي، فهو آمن لأي تسمية أو قيمة قصيرة في صندوق قد يضغطه التخطيط (قيمة قائمة منسدلة وخياراتها، تسمية مربع اختيار). `.rich` يأخذ امتدادات (تسمية ونجمتها). لا يحذف بعلامة حذف أبدًا."_s},
        {u"AppDivider"_s,
         u"فاصل المشروع بنكهتين: `.hairline()` (0.6dp، لون الحد بنسبة 12%) للخطوط داخل البطاقة، و`.standard()` (1dp، لون outline-variant) للخطوط بين الأقسام. كلاهما يأخذ `vertical` و`indent` و`endIndent` وتجاوز `color`؛ و`.hairline` يأخذ كذلك `thickness`."_s},
        {u"AppIconTile"_s,
         u"مربع الأيقونة المصبوغ الوحيد: العلامة البادئة في صفوف الإعدادات وبطاقات الملخص ورؤوس الأقسام وصفوف النوافذ. افتراضيه المعالجة المحايدة (تعبئة رمادية 8%، وحد رفيع، 35dp)؛ مرّر [tint] للنوع المصبوغ بالعلامة، الذي يحذف الحد ويلوّن التعبئة والرمز من لون واحد، أو [background] / [foreground] لضبطهما مستقلين. يُعرض عبر IconHelper. يرسم `AppSectionCard.iconed` وصفوف ورقة الإعدادات رقاقتيهما به، فلا ينجرف الشكل بين الأسطح. [outlined] يتجاوز الحلقة التي تتبع [tint] في غير ذلك؛ مرّر false حيث تكون [background] المعتمة هي العلامة كلها، كما تفعل إجراءات الاتصال. `onTap` يحوّل الشارة زرًّا يُقص حبره على `radius`؛ وإن تُرك فارغًا يبقى المربع علامة عادية لا تشارك في معالجة الإيماءات."_s},
        {u"AppInitialsAvatar"_s,
         u"شخص بالأحرف الأولى من اسمه في AppIconTile، مصبوغ بدرجة يبذرها الاسم (getRandomLightColor، معتَّمة إلى 0.35 / 0.75 لتُقرأ نصًّا، و10% للتعبئة)، فيحتفظ الشخص نفسه بلون واحد في كل مكان. تأتي الأحرف من StringUtils.getNameInitials (أول كلمتين)؛ والاسم الفارغ يعطي مربعًا فارغًا. [size] افتراضيه حجم المربع (35)؛ مرّر 40 لبادئة صف قائمة."_s},
        {u"AppFieldGrid"_s,
         u"أزواج حقول بطاقة التفاصيل، اثنان في كل صف: الشبكة التي ترسمها بطاقة الطلب الجاري وبطاقة الطلب المنتهي كلتاهما، فلا تتباعدان. الخانات [AppFieldCell] تلف [AppLabeledValue] بتأكيد شبكة التفاصيل (التسمية هادئة، والقيمة هي ما تبحث عنه) وشرطة طويلة للقيمة الفارغة. العدد الفردي يترك آخر صف نصف فارغ بدل مد خانة عبره. مرّر [maxLines] فارغًا لخانة تحمل جملة، كمشكلة مبلّغ عنها أو ملاحظة توصيل، كانت ستُحذف عند نصف عرض البطاقة؛ وأعطها [child] لرقاقة أو سعر بدل نص. أعطِ الخانة [onEdit] حين يمكن تغيير قيمتها: تصير الخانة كلها الزر (عقدة واحدة لقارئ الشاشة) ويتبع قلم صغير التسمية، فلا تحتاج الصفحة إلى عنصر تعديل منفصل. والفارغ يبقي الخانة للقراءة فقط كما كانت تمامًا."_s},
        {u"AppLabeledValue"_s,
         u"سطران مكدّسان بأنماط قابلة للتجاوز: خانة شبكة المعلومات والتفاصيل القياسية، وكذلك كتلة العنوان فوق العنوان الفرعي في صف إعدادات. `horizontal: true` يرتب الزوج صفًّا بنسبة 1:1 بدلًا من ذلك: تأخذ التسمية النصف تمامًا، وتقع القيمة بعد [spacing] وتتقلص إلى عرضها، فتترك القيمة القصيرة فجوة بعدها بدل بلوغ الحافة. النسبة غير قابلة للضبط، فالجأ إليه حيث يكون الزوج قصيرًا وتتكدس عدة أزواج، لا لشبكة تفاصيل يجب أن تصطف قيمها تحت عمود تسميات أضيق؛ و[AppPriceRow] النسخة الخاصة بالمال من ذلك الشكل، وهذا يأخذ أي نص. مرّر نص [value] عاديًّا (يعرض `—` حين يكون فارغًا) أو عنصر [child] لمحتوى أغنى كرقاقة حالة. ضيّق [spacing] حين يُقرأ السطران كتلة واحدة، ومرّر [labelMaxLines] / [valueMaxLines] فارغًا ليلتف سطر بجملة كاملة بدل حذفه عند سطر واحد. [emphasis] يقرر أي السطرين يُقرأ البارز: الافتراضي يبقي التسمية عالية، وLabeledValueEmphasis.value يقلبه لشبكة تفاصيل تمسح قيمها بدل أن تبحث عن أسمائها. [labelTrailing] يقع بعد التسمية مباشرة (قلم تعديل، أيقونة معلومات)؛ والفارغ يترك التسمية كما كانت تمامًا."_s},
        {u"AppSectionHeader"_s,
         u"رأس «▎ العنوان» المشترك: `AppAccentBar` مع عنوان، وعنصر اختياري عند النهاية. لون الشريط وعرضه وارتفاعه ونصف قطره قابلة للضبط (`barColor` و`barWidth` و`barHeight` و`barRadius`)؛ و`titleWidget` يبدّل النص العادي بمحتوى أغنى مثل `AppTwoToneHeading`. هو للعناوين داخل الصفحة؛ ورأس النافذة هو `AppModalHeader`."_s},
        {u"AppTextLink"_s,
         u"نص مضمّن قابل للمس، يُستخدم بدل زر نصي حين يكون التخطيط المحيط حساسًا للعروض الذاتية (فالمد بجانب زر نصي يطويه) أو يُراد هدف لمس أضيق. اضبطه بـ [size] و[weight] و[color] و[leadingIcon] اختيارية."_s},
        {u"AppTextLinkSize"_s,
         u"التعداد الذي يقود نمط تسمية `AppTextLink` وحجم أيقونته البادئة: `small` (نمط العنوان الصغير، أيقونة 14dp)، و`medium` (نمط العنوان المتوسط، 16dp)، و`large` (نمط العنوان الكبير، 18dp). الافتراضي `small`."_s},
        {u"AppTextLinkWeight"_s,
         u"تعداد لوزن تسمية [AppTextLink]: `tight` (w500) أو `thick` (w700). الافتراضي `thick`."_s},
        {u"AppTwoToneHeading"_s,
         u"عنوان تُرسم كلمته الأخيرة بتمييز العلامة. `highlight` يميّز جزءًا معطى بدلًا من ذلك، و`accent` يبدّل اللون، و`style` يستبدل النمط الأساسي، نمط العنوان الكبير الغامق. يرجع إلى عنوان عادي حين يكون العنوان كلمة واحدة."_s},
        {u"AppBrandHeader"_s,
         u"إطار علامة مضغوط: شعار Zarvo عند البداية، ومفتاح اللغة عند النهاية، واختياريًا مفتاح الفاتح والداكن. يحاكي رأس الدخول فيتشارك تدفق الإعداد وما بعد الدخول رأسًا واحدًا على الهاتف، حيث يُسقط شريط التطبيق لصالح الخلفية المتدرجة. تنبيه: المفاتيح أدناه حية، تبدّل لغة التطبيق وسمته فعلًا عبر SettingsScope."_s},
        {u"ImageThumb"_s,
         u"الصورة المصغرة المشتركة للعنصر. تعرض [imageUrl] عبر ItemImageCacheManager المشترك (صورة نقطية واحدة عبر شبكة نقطة البيع وقائمة المخزون وورقة الماسح). ترسم رمز صورة على سطح مصبوغ أثناء التحميل، أو عند الخطأ، أو حين يكون العنوان فارغًا. [index] مفتاح الذاكرة المؤقتة: مرّر معرّف العنصر، لا موضعه في القائمة أبدًا (الموضع يعرض أي عنصر كان فيه قبل؛ والمعرّف يواصل إصابة الذاكرة حين يتغير عنوان موقّع). memCacheWidth / memCacheHeight يفكّان الصورة بذلك العدد من البكسلات (الصندوق × نسبة بكسلات الجهاز) لشبكة من صور كثيرة؛ أعطِ واحدًا ليحفظ شكلها، وكليهما ليعيد تحجيمها تمامًا؛ والفارغ يفك بالحجم الكامل. المعاينة بعنوان فارغ: الكتالوج لا يصل إلى الشبكة أبدًا."_s},
        {u"SarIcon"_s,
         u"رمز الريال السعودي صورةَ أصل. [size] يضبط البعدين؛ و`color` يصبغه وافتراضيه لون on-surface. استخدمه في كل مكان كان سيُكتب فيه نص \"SAR\" مجرد."_s},
        {u"SarPrice"_s,
         u"مبلغ منسّق يتبعه رمز SAR. يأخذ المبلغ نصًّا موضعيًّا، و`style` اختياريًا (افتراضيًا نمط النص المحيط)، وتجاوز `iconSize` (افتراضيًا 90% من حجم الخط)، و`prefix` لإشارات مثل \"-\"."_s},
        {u"AppPriceRow"_s,
         u"سطر واحد من تفصيل السعر: التسمية عند حافة البداية، والمبلغ مع رمز SAR عند النهاية. كدّسها لتذييل المجموع الفرعي والخصم والضريبة والإجمالي، واضبط `emphasised` على الإجمالي ليُقرأ باللون الأساسي. يُمرَّر المبلغ منسّقًا أصلًا (أرقام فقط)؛ ويقدّم SarPrice الرمز. `color` يلوّن النصفين (رصيد مستحق بنغمة الخطر)، و`prefix` يوضع قبل المبلغ («−»، علامة الطرح، لما يُخصم)، و`style` يستبدل نمط المتن الصغير، مثلًا لإجمالي أكبر."_s},
        {u"TenantLogo"_s,
         u"المكان الوحيد لنمط «شعار المستأجر المخزَّن مع البديل» الذي يستخدمه شريط التطبيق والشريط الجانبي والإعدادات وبطاقات اختيار الإعداد. يحمّل [logoUrl] عبر TenantLogoCacheManager ويرجع إلى شعار Zarvo المرفق حين يكون العنوان فارغًا أو يفشل الجلب. المعاينة بعنوان فارغ ليبقى الكتالوج بلا اتصال؛ مرّر عنوانًا حقيقيًا في شيفرة التطبيق."_s},
        {u"TenantLogoLoader"_s,
         u"مؤشر الانشغال بالعلامة: شعار Zarvo يدور بلا توقف، مع AppSpinner بديلًا إن فشل الأصل. استخدمه بدل مؤشر تقدم مجرد في الانتظارات بملء الشاشة أو القسم. اضبط [backgroundColor] ليصير ستارة حاجبة. يضع نفسه في المنتصف، فأعطه صندوقًا محدودًا داخل قائمة متمرّرة."_s},
        {u"AppLabeledDropdown"_s,
         u"زوج «تسمية + قائمة منسدلة» بإطار متسق: تسمية صغيرة، وصندوق محدد مدوّر 40dp، وأيقونة سهم خطية مدوّرة. عام على `T`، فيعمل مع التعدادات والنصوص والكيانات، أو الأنواع القابلة للفراغ حيث تعني `null` «الكل». يحل محل كتل التسمية والصندوق وصندوق الاختيار العادي المرتجلة التي كانت ألواح الميزات تبنيها."_s},
        {u"AppDropdownOption"_s,
         u"زوج القيمة والتسمية الذي يستهلكه [AppLabeledDropdown]. قد يكون `T` قابلًا للفراغ لتمثّل خيار «الكل» / «لا شيء» الحارس."_s},
    };
}

} // namespace

// The one function here that is visible outside this source file; everything else sits in the
// unnamed namespace. It keeps no state and assembles the whole section again on each call, so a
// caller that needs it repeatedly does better to hold on to the result.
CatalogSection contentSection()
{
    // Not const, because the next step adds previews to the entries in place and the vector is
    // moved out at the end.
    std::vector<CatalogEntry> entries = contentEntries();
    // Has to run before the return statement below: there the entries are moved away, and previews
    // attached afterwards would have nothing to go to. It also needs the names already in place,
    // so it cannot come before contentEntries.
    attachTextPreviews(entries);
    // Title and description are given in both languages at once, leaving the choice between them
    // to whoever shows the section. The vector is moved rather than copied, which spares
    // duplicating its long texts, and it must not be used after that. The fields are designated
    // initialisers and so must keep the order of their declaration.
    return {
        .title = u"Content & Text"_s,
        .arabicTitle = u"المحتوى والنصوص"_s,
        .icon = CatalogIcons::article(),
        .description = u"Headings, labelled values, links, separators and the small image / currency renderers used "
                       u"inside panels."_s,
        .arabicDescription = u"العناوين والقيم الموسومة والروابط والفواصل وعارضات الصور والعملة الصغيرة المستخدمة داخل اللوحات."_s,
        .entries = withArabicDescriptions(std::move(entries), contentInArabic()),
    };
}

} // namespace zarvo
