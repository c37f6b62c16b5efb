/*
 * Builds the catalogue section for cards, chips and badges: a vector of text entries with live
 * previews hung on them, returned as one CatalogSection. cardsSection() is the way in. It joins
 * the entries of cardEntries() and chipEntries(), passes the vector to three attach functions that
 * pair entry names and variant titles with widget builders, and then merges in the Arabic
 * descriptions. Names and titles are plain strings repeated between these steps, so a rename has
 * to be made in each of them. Demos that react to taps keep their state in a shared_ptr outside
 * the widgets, because a rebuild makes the widgets anew.
 */
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_line_tile.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/money_glyphs.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "features/design_system/view/catalog_demo_pieces.h"
#include "ui/layout/app_colors.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/kit_tap_target.h"
#include <QSet>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Header paths that several entries share. These are namespace-scope QStrings set up at start-up,
// so the entry functions must not be called from the static initialiser of another translation
// unit, where these strings might not be constructed yet.
const QString kCards = u"ui/widgets/app_cards.h"_s;
const QString kLineTile = u"ui/widgets/app_line_tile.h"_s;
const QString kIconCards = u"ui/widgets/app_icon_cards.h"_s;
const QString kSectionCard = u"ui/widgets/app_section_card.h"_s;
const QString kChip = u"ui/widgets/app_chip.h"_s;

// Each catalogEntry() call passes a name, a header path, a description, a code sample, a list of
// lower-case words and, for some, variants. The samples are raw string literals, so the compiler
// never checks them against the real widgets, and the first closing parenthesis followed by a
// quote ends the literal. The name and the variant titles also serve as keys in the attach
// functions, and the name again in cardsInArabic(), so keep them identical down to dashes and
// spacing. The braced return copies the elements into the vector.
std::vector<CatalogEntry> cardEntries()
{
    return {
        catalogEntry(u"AppSurfaceCard"_s, kCards,
                  u"A plain rounded surface panel — the background container for page sections (auth / setup panels, "
                  u"sidebars). Everything is tunable: [margin], [padding], [radius], [color], [border], [width], "
                  u"[height] and [clip] for images or gradients inside. borderColor and borderWidth restyle the outline."_s,
                  R"(new AppSurfaceCard({.child = content});

new AppSurfaceCard({
    .child = content,
    .margin = EdgeInsets{},
    .padding = AppSpacing::all(AppSpacing::base),
    .radius = AppRadius::lg,
    .color = colorScheme(this).surfaceContainerLow,
    .border = false,
    .clip = true,
});)",
                  {u"card"_s, u"panel"_s, u"surface"_s, u"container"_s, u"box"_s, u"sheet"_s},
                  {
                      codeVariant(u"border: false + tinted color"_s,
                                  R"(new AppSurfaceCard({.child = content, .color = colorScheme(this).surfaceContainerHigh, .border = false});)"),
                      codeVariant(u"padding: EdgeInsets{} — flush panel"_s,
                                  R"(new AppSurfaceCard({.child = banner, .padding = EdgeInsets{}, .clip = true});)"),
                      codeVariant(u"fixed width / height"_s,
                                  R"(new AppSurfaceCard({.child = content, .width = 200, .height = 90});)"),
                  }),
        catalogEntry(u"AppStatCard"_s, kCards,
                  u"One headline figure for a dashboard row — a muted label, the value under it and a tinted icon tile "
                  u"in the trailing corner. [value] is a widget, so pass a SarPrice or a skeleton; [tone] is a "
                  u"ToneColors from `context.colors.tones` (the tenant primary by default); [footer] takes whatever "
                  u"qualifies the figure, such as a progress bar."_s,
                  R"(new AppStatCard({
    .label = loc(this).cash(),
    .value = new SarPrice({.amount = state.cashTotal}),
    .icon = cashIcon,
    .tone = colors(this).tones.warning,
});)",
                  {u"stat"_s, u"kpi"_s, u"metric"_s, u"figure"_s, u"summary"_s, u"dashboard"_s, u"total"_s},
                  {codeVariant(u"tone + footer"_s, R"(new AppStatCard({
    .label = QStringLiteral("Collected"),
    .value = new SarPrice({.amount = QStringLiteral("249.40")}),
    .icon = moneyReceiveIcon,
    .tone = colors(this).tones.success,
    .footer = new AppLinearBar({.value = 0.62, .minHeight = 6}),
});)")}),
        catalogEntry(u"AppSelectableCard"_s, kCards,
                  u"A tappable card with a selected state — the shell behind the usage / tenant / choice cards. It "
                  u"supplies the fill, border, radius and the [accent] treatment; you supply the [child]. The border "
                  u"thickens when selected and the padding compensates, so content never shifts between states. For a "
                  u"list card, selectedFill: false keeps the resting fill so selection reads as the ring alone, "
                  u"selectedGlow adds the soft accent halo the order lists use, and restingBorderWidth / "
                  u"selectedBorderWidth set the two ring widths, restingBorderColor the resting ring. "
                  u"AppSelectableCard.quiet is that quiet look as one preset (surfaces.hairline edge, thin ring, no "
                  u"fill) — the delivery cards and pickers use it; its restingBorderWidth / restingBorderColor let a "
                  u"list card read at rest (the delivery list passes thin + surfaces.edge). The selected tint is "
                  u"flattened onto the surface, so the card stays opaque. restingColor sets the resting fill (a filled "
                  u"row, e.g. a folded option group); null keeps the surface."_s,
                  R"(new AppSelectableCard({
    .child = content,
    .selected = selectedId == option.id,
    .onTap = [this, id = option.id] { pick(id); },
});

AppSelectableCard::quiet({.child = content, .selected = isSelected, .onTap = onTap});

auto* card = new AppSelectableCard({
    .child = centredContent,
    .selected = isSelected,
    .onTap = onTap,
    .padding = AppSpacing::all(AppSpacing::base),
    .radius = AppRadius::lg,
    .accent = colorScheme(this).tertiary,
});
card->setFixedHeight(96);)",
                  {u"card"_s, u"select"_s, u"choice"_s, u"radio"_s, u"option"_s, u"tap"_s, u"picker"_s}),
        catalogEntry(u"AppLineTile"_s, kLineTile,
                  u"A selectable list row — leading widget, a stack of up to four text lines, a trailing value, and an "
                  u"optional control after it. Every slot below the title drops out when null or blank, so the row is "
                  u"as short as its content. [emphasis] is the coloured line (a discount, a warning), [subtitle] the "
                  u"quantity/meta line, [footnote] the quietest; [titleSuffix] puts a quiet fact on the title's own "
                  u"line instead, for a one-line row. Takes only strings and widgets — a feature maps its own entity "
                  u"onto it rather than teaching core about the feature. A left-to-right title direction keeps an "
                  u"identifier in order in Arabic. titleStyle and subtitleStyle override the two main lines."_s,
                  R"(new AppLineTile({
    .leading = new ImageThumb({.url = item.imageUrl, .key = item.id}),
    .title = item.name,
    .emphasis = QStringLiteral("-10% off"),
    .subtitle = QStringLiteral("2 × 6.25"),
    .footnote = QStringLiteral("Note: no onions"),
    .trailing = new SarPrice({.amount = QStringLiteral("12.50")}),
    .action = new AppToolbarIconButton({.icon = AppGlyphs::close(), .onTap = onRemove}),
    .selected = isSelected,
    .onTap = onTap,
});)",
                  {u"list"_s, u"row"_s, u"tile"_s, u"line item"_s, u"cart"_s, u"order line"_s, u"selectable"_s},
                  {
                      codeVariant(u"title only — every optional slot omitted"_s,
                                  R"(new AppLineTile({.title = QStringLiteral("Plain row")});)"),
                      codeVariant(u"selected — tinted and bolded"_s,
                                  R"(new AppLineTile({.title = QStringLiteral("Selected row"), .subtitle = QStringLiteral("1 × 9.00"), .selected = true});)"),
                  }),
        catalogEntry(u"AppFileTile"_s, kLineTile,
                  u"One file in a list — a type glyph derived from [mime], the file name, its size, and reload / "
                  u"delete controls. Built on [AppLineTile], so slots drop out when not supplied: no [sizeBytes] means "
                  u"no size line, and no [onDelete] / [onReload] means no trailing controls, which is how a read-only "
                  u"uploaded file differs from one still being picked. [isValid] false raises the localized "
                  u"size-exceeded line, naming [maxBytes] as the ceiling; [error] reports any other reason. "
                  u"`AppFileTile.formatBytes` is the app's byte formatter."_s,
                  R"(new AppFileTile({
    .name = file.name,
    .mime = mimeTypeFor(file.path), // a bare extension such as "jpg" works as well
    .sizeBytes = file.size,
    .maxBytes = config.maxUploadKb * 1024,
    .isValid = file.isValid,
    .onReload = [this] { pickAgain(); },
    .onDelete = [this] { removeFile(); },
});)",
                  {u"file"_s, u"attachment"_s, u"upload"_s, u"document"_s, u"pdf"_s, u"size"_s, u"bytes"_s},
                  {
                      codeVariant(u"read-only — no callbacks, so no controls"_s, R"(new AppFileTile({
    .name = QStringLiteral("signed-handover-2026-09.pdf"),
    .mime = QStringLiteral("pdf"),
    .onTap = onOpen,
});)"),
                      codeVariant(u"rejected — the failure line names the ceiling"_s, R"(new AppFileTile({
    .name = QStringLiteral("warehouse-scan-full-res.png"),
    .mime = QStringLiteral("image/png"),
    .sizeBytes = 12373196,
    .maxBytes = 5242880, // 5 MiB
    .isValid = false,
    .onReload = onReload,
    .onDelete = onDelete,
});)"),
                      codeVariant(u"unknown type — falls through to the document glyph"_s, R"(new AppFileTile({
    .name = QStringLiteral("stock-count-week-37.xlsx"),
    .mime = QStringLiteral("xlsx"),
    .sizeBytes = 319488,
});)"),
                  }),
        catalogEntry(u"AppThumbCard"_s, kIconCards,
                  u"Compact picture tile for a horizontal strip — thumbnail, a one-line title, and a value with an "
                  u"optional count badge. Pass `onRemove` to draw the delete control over the image. Takes strings and "
                  u"widgets, never domain objects."_s,
                  R"(new AppThumbCard({
    .title = line.displayName,
    .imageUrl = line.imageUrl,
    .imageIndex = QString::number(line.itemId),
    .value = new SarPrice({.amount = line.total}),
    .badgeLabel = QStringLiteral("x%1").arg(line.quantity),
    .onTap = [this, line] { edit(line); },
    .onRemove = [this, line] { remove(line); },
});)",
                  {u"thumb"_s, u"chip"_s, u"cart"_s, u"tile"_s, u"card"_s, u"picture"_s, u"strip"_s, u"badge"_s}),
        catalogEntry(u"AppIconActionTile"_s, kIconCards,
                  u"An outlined button that runs an action — a tinted icon badge, a title, an optional description and "
                  u"an optional [trailing] widget. The *action* sibling of [AppIconChoiceCard]: no selected state, no "
                  u"accent on select. [tone] is a [ToneColors] from `context.colors.tones`, so dark mode comes for "
                  u"free. Two layouts: [AppIconActionLayout.row] (full-width list) and [AppIconActionLayout.stacked] "
                  u"(side by side)."_s,
                  R"(new AppIconActionTile({
    .icon = printerIcon,
    .title = loc(this).print_receipt(),
    .subtitle = loc(this).print_receipt_hint(),
    .onTap = [this] { printReceipt(); },
    .tone = colors(this).tones.success,
    .trailing = new AppIconActionShortcut(QStringLiteral("F1")),
});

// Side by side:
row->addWidget(new AppIconActionTile({.icon = paymentsIcon, .title = loc(this).cash(), .onTap = onCash,
                                      .tone = colors(this).tones.success,
                                      .layout = AppIconActionLayout::stacked}), 1);)",
                  {u"action"_s, u"tile"_s, u"icon"_s, u"button"_s, u"payment"_s, u"method"_s, u"shortcut"_s},
                  {codeVariant(u"layout: stacked"_s, R"(row->addWidget(new AppIconActionTile({.icon = cardIcon, .title = QStringLiteral("Card"), .onTap = onCard,
                                      .layout = AppIconActionLayout::stacked}), 1);
row->addWidget(new AppIconActionTile({.icon = paymentsIcon, .title = QStringLiteral("Cash"), .onTap = onCash,
                                      .tone = colors(this).tones.success,
                                      .layout = AppIconActionLayout::stacked}), 1);)")}),
        catalogEntry(u"AppIconChoiceCard"_s, kIconCards,
                  u"A \"pick one\" card built on [AppSelectableCard] — circular icon, title, subtitle, with the icon "
                  u"and title reading in [accent] when selected. `icon` takes anything `IconHelper` resolves (an "
                  u"icon-font glyph, an SVG asset, a stroke-icon entry or a ready widget). Set [horizontal] for the "
                  u"stacked full-width list layout on compact screens."_s,
                  R"(new AppIconChoiceCard({
    .icon = personIcon,
    .title = QStringLiteral("Personal use"),
    .subtitle = QStringLiteral("Just your account on this device."),
    .selected = usage == Usage::personal,
    .onTap = [this] { choose(Usage::personal); },
});

new AppIconChoiceCard({
    .icon = AppGlyphs::store(),
    .title = QStringLiteral("Shared device"),
    .subtitle = QStringLiteral("Several staff sign in on this device."),
    .accent = colorScheme(this).tertiary,
    .horizontal = true,
    .onTap = [this] { choose(Usage::shared); },
});)",
                  {u"choice"_s, u"card"_s, u"option"_s, u"onboarding"_s, u"setup"_s, u"radio"_s},
                  {codeVariant(u"horizontal: true"_s,
                               R"(new AppIconChoiceCard({.icon = personIcon, .title = title, .subtitle = subtitle, .horizontal = true, .onTap = onTap});)")}),
        catalogEntry(u"AppAmountCard"_s, kCards,
                  u"The amount a payment step is about — a quiet label over the figure in the brand colour, the riyal "
                  u"symbol at the figure's own size. The driver's collect payment and order complete and the "
                  u"location's order complete show it above the cash / card choice (AppPaymentMethodPicker). Takes "
                  u"the amount as the server sends it."_s,
                  R"(new AppAmountCard(loc(this).amount_to_collect(), order.totalPrice);)",
                  {u"amount"_s, u"total"_s, u"due"_s, u"collect"_s, u"payment"_s, u"price"_s}),
        catalogEntry(u"AppSectionCard"_s, kSectionCard,
                  u"The workhorse section container — a header row ([headerStart] + [headerTrailing]), an optional "
                  u"divider, and a [body]. Tap-to-collapse via [collapsible]; the expand state lives inside the card. "
                  u"Named constructors cover the common headers: `.titled` (title + count badge) and `.iconed` (tinted "
                  u"icon chip + bold title + circular chevron). Its fill is white in light. In dark mode it takes the "
                  u"scheme's surface colour (the card and pane fill) with the landing panes' edge (0.5 wide, the "
                  u"outline-variant colour at 20%) at every width, and a tinted frame at 18%; `blend` only picks the "
                  u"light border. titled(titleStyle:) gives the heading a style of its own; clip: true keeps a body "
                  u"tinted to the edge, like a table, inside the corners. surface: AppSectionSurface.outlined (no "
                  u"fill, a hairline outline) and .raised (a faint primary wash, a primary-tinted outline) are for "
                  u"panels side by side inside a modal or a flow."_s,
                  R"(new AppSectionCard({
    .headerStart = tuneRow, // a tune icon and "Custom"
    .headerTrailing = new KitSwitch(enabled),
    .body = body,
    .bodyPadding = AppSpacing::all(AppSpacing::base),
});

AppSectionCard::titled({
    .title = QStringLiteral("Order Items"),
    .body = itemsTable,
    .count = 5,
    .trailing = new AppChip({.label = new KitLabel(QStringLiteral("Cash"))}),
    .collapsible = true,
});

AppSectionCard::iconed({
    .icon = warningIcon,
    .title = QStringLiteral("Needs attention"),
    .body = issuesList,
    .count = 2,
});)",
                  {u"section"_s, u"card"_s, u"panel"_s, u"collapsible"_s, u"expandable"_s, u"accordion"_s, u"header"_s},
                  {
                      codeVariant(u"AppSectionCard.titled — title + count badge"_s,
                                  R"(AppSectionCard::titled({.title = QStringLiteral("Order Items"), .body = body, .count = 5, .collapsible = false});)"),
                      codeVariant(u"collapsible: true — tap the header (live)"_s,
                                  R"(AppSectionCard::titled({.title = QStringLiteral("Payment"), .body = body, .collapsible = true});)"),
                      codeVariant(u"tinted: true — tinted frame around the card"_s,
                                  R"(AppSectionCard::titled({.title = QStringLiteral("Order Info"), .body = body, .tinted = true});)"),
                      codeVariant(u"compact: true — mobile chrome, circular chevron"_s,
                                  R"(AppSectionCard::titled({.title = QStringLiteral("Delivery"), .body = body, .collapsible = true, .compact = true});)"),
                      codeVariant(u"surface: outlined / raised — panels inside a modal or a flow"_s, R"(AppSectionCard::titled({.title = QStringLiteral("Why is it coming back?"), .body = reasonChips,
                        .showHeaderDivider = false, .surface = AppSectionSurface::outlined});
AppSectionCard::titled({.title = QStringLiteral("Return summary"), .body = summary,
                        .showHeaderDivider = false, .surface = AppSectionSurface::raised});)"),
                      codeVariant(u"isModal: true — keeps the tinted shell inside a dialog"_s,
                                  R"(AppSectionCard::titled({.title = QStringLiteral("Close session"), .body = body, .isModal = true});)"),
                      codeVariant(u"AppSectionCard.iconed — attention tile"_s,
                                  R"(AppSectionCard::iconed({.icon = warningIcon, .title = QStringLiteral("Needs attention"), .body = body, .count = 2});)"),
                  }),
        catalogEntry(u"AppSectionCollapseScope"_s, kSectionCard,
                  u"An inherited scope that sets the INITIAL collapse state for every collapsible [AppSectionCard] "
                  u"beneath it — the wide order-detail pane uses it so all sections start folded. Each card still owns "
                  u"its own expand state afterwards, so toggling one never moves the others. Read it yourself with "
                  u"`AppSectionCollapseScope.collapsedOf(context)`."_s,
                  R"(AppSectionCollapseScope::install(pane, /*collapsed*/ true); // every section below starts folded

// A section that folds only inside such a scope:
const bool inScope = AppSectionCollapseScope::collapsedOf(this).has_value();
AppSectionCard::titled({.title = title, .collapsible = inScope, .body = body});)",
                  {u"collapse"_s, u"scope"_s, u"inherited"_s, u"expand"_s, u"accordion"_s, u"section card"_s}),
        catalogEntry(u"AppCollapseChevron"_s, kSectionCard,
                  u"The round open/close mark on anything that folds — a 30dp circle of the brand tint with the arrow "
                  u"in the brand colour, pointing up while open. AppSectionCard draws its collapsible header with it, "
                  u"and so do the delivery sub-order band and section items, so a fold reads the same wherever it is. "
                  u"It is only the mark: the caller owns the tap and the open state."_s,
                  R"(auto* chevron = new AppCollapseChevron(m_open);
auto* row = new KitTapTarget(itemsRow); // "Items" with the chevron at its end
row->setOnTap([this, chevron] {
    m_open = !m_open;
    chevron->setOpen(m_open);
});)",
                  {u"collapse"_s, u"expand"_s, u"chevron"_s, u"fold"_s, u"accordion"_s, u"toggle"_s}),
    };
}

// Works like cardEntries() and follows the same key rules. AppFilterStrip and AppPill spell out
// their own header paths, as they live outside the header that kChip names. The "<T>" is part of
// the strip's name and has to be repeated in cardsInArabic(). Several samples contain quotes and
// nested braces; that is fine in a raw literal as long as no closing parenthesis is directly
// followed by a quote.
std::vector<CatalogEntry> chipEntries()
{
    return {
        catalogEntry(u"AppChip"_s, kChip,
                  u"The base pill — optional [leading] widget plus a [label] widget inside a rounded outlined container, "
                  u"animating colour changes. AppStatusChip / AppFilterChip build on it. Use it directly for a "
                  u"read-only tag that fits none of those shapes. Set `flexibleLabel` only where the width is known to "
                  u"be bounded, never inside a data-grid cell."_s,
                  R"(new AppChip({.label = new KitLabel(QStringLiteral("Beta"))});

new AppChip({.label = new KitLabel(QStringLiteral("Tagged")), .leading = labelIcon, .onTap = onTap});

new AppChip({
    .label = new KitLabel(longLabel), // ellipsizes
    .flexibleLabel = true,
    .backgroundColor = colorScheme(this).surfaceContainerHigh,
    .borderColor = colorScheme(this).outlineVariant,
    .padding = EdgeInsets::symmetric(AppSpacing::sm, AppSpacing::xs),
    .borderRadius = AppRadius::chip,
});)",
                  {u"chip"_s, u"pill"_s, u"tag"_s, u"label"_s, u"token"_s}),
        catalogEntry(u"AppStatusChip"_s, kChip,
                  u"Read-only status badge — the label in an accent colour over a softly tinted fill (12% of [color], "
                  u"22% border) unless you override [backgroundColor] / [borderColor]. Pair it with the shared status "
                  u"tones at `context.colors.tones` (warning / info / success / danger / neutral / accent / brand) "
                  u"rather than hardcoding hex."_s,
                  R"(const AppStatusTones& tones = colors(this).tones;
new AppStatusChip({.label = QStringLiteral("Paid"), .color = tones.success.foreground,
                   .backgroundColor = tones.success.background});
new AppStatusChip({.label = QStringLiteral("Shipped"), .color = tones.info.foreground,
                   .backgroundColor = tones.info.background, .icon = shippingIcon, .iconSize = 14});)",
                  {u"status"_s, u"badge"_s, u"chip"_s, u"state"_s, u"tone"_s, u"paid"_s, u"pending"_s, u"tag"_s},
                  {codeVariant(u"leading icon"_s, R"(new AppStatusChip({.label = QStringLiteral("Shipped"), .color = tones.info.foreground,
                   .backgroundColor = tones.info.background, .icon = shippingIcon, .iconSize = 14});)")}),
        catalogEntry(u"AppQuantityChip"_s, kChip,
                  u"An item's ordered quantity — \"QTY: 2\" / \"الكمية: 2\" in the neutral tone, so it reads as data "
                  u"beside the status chips. The one quantity tag the delivery and orders-management item cards share; "
                  u"takes the quantity as the order carries it (int or text)."_s,
                  R"(new AppQuantityChip(item.quantity);)",
                  {u"quantity"_s, u"qty"_s, u"count"_s, u"item"_s, u"chip"_s, u"tag"_s}),
        catalogEntry(u"AppRemovableChip"_s, kChip,
                  u"A dismissible chip — label plus a trailing × that calls [onRemove]. Used for active-filter chips, "
                  u"applied tags and recent search tokens. Defaults to a primary tint; pass [color] to swap the accent "
                  u"(e.g. `context.colors.tones.warning.foreground`)."_s,
                  R"(new AppRemovableChip({.label = QStringLiteral("Status: Active"),
                      .onRemove = [bloc] { bloc->add(ClearFilter{FilterSlot::status}); }});
new AppRemovableChip({.label = QStringLiteral("Low stock"), .onRemove = onRemove,
                      .color = colors(this).tones.warning.foreground});)",
                  {u"chip"_s, u"remove"_s, u"dismiss"_s, u"filter"_s, u"tag"_s, u"delete"_s, u"token"_s}),
        catalogEntry(u"AppFilterChip"_s, kChip,
                  u"Selectable toggle chip with a tinted selected state. A set of them in a wrapping row makes "
                  u"multi-select tag filters or a filter rail. Every colour slot has a selected / unselected override, "
                  u"so success / warning / error flavours build on top without a new widget. [trailing] sits after "
                  u"the label (an option's price); null keeps the label alone. large: true is the touch-sized option "
                  u"chip (44 tall, 12 radius, larger label) for picking an item's options; false keeps the compact "
                  u"filter chip."_s,
                  R"(new AppFilterChip({.label = QStringLiteral("Active"), .selected = selected.contains(u"Active"_s),
                   .onTap = [this] { toggle(u"Active"_s); }});

const ToneColors ok = colors(this).tones.success;
new AppFilterChip({
    .label = QStringLiteral("Healthy"),
    .selected = healthy,
    .leading = new StrokeIconWidget(AppGlyphs::checkCircle(), 14, ok.foreground),
    .selectedBackground = ok.background,
    .selectedBorder = ok.foreground,
    .selectedForeground = ok.foreground,
    .onTap = [this] { healthy = !healthy; },
});)",
                  {u"filter"_s, u"chip"_s, u"toggle"_s, u"multi select"_s, u"tag"_s, u"facet"_s},
                  {codeVariant(u"trailing — a price after the label"_s, R"(new AppFilterChip({
    .label = QStringLiteral("Extra shot"),
    .selected = true,
    .leading = addIcon,
    .trailing = new SarPrice({.amount = QStringLiteral("3.00")}),
    .onTap = onTap,
});)")}),
        catalogEntry(u"AppFilterStrip<T>"_s, u"ui/widgets/app_filter_strip.h"_s,
                  u"A horizontal filter strip with optional ONE-LEVEL DRILL-DOWN — the \"categories, then "
                  u"sub-categories\" pattern. It picks its shape from the selection state rather than the caller: no "
                  u"selection shows every parent; selecting a parent that has children pins it as a breadcrumb (tap "
                  u"to clear) and swaps in its children; a childless parent just highlights in place. Controlled — "
                  u"hold the selection and rebuild from the callbacks. Builds on [AppFilterChip]; `solidSelection` "
                  u"fills the active chip with primary instead of the tinted default, `loading` swaps in skeleton "
                  u"chips while the options are still being fetched, and `leading` opens the strip with a chip-sized "
                  u"control that scrolls with it — a \"Filter (2)\" chip first, so a long strip never hides it. "
                  u"`AppFilterNode.leading` sits inside its chip, before the label — a status dot that keys the row "
                  u"to the colours of the cards it filters."_s,
                  R"(new AppFilterStrip<int>({
    .nodes = {
        {.value = 1, .label = QStringLiteral("Drinks"),
         .children = {{.value = 11, .label = QStringLiteral("Hot")}, {.value = 12, .label = QStringLiteral("Cold")}}},
        {.value = 2, .label = QStringLiteral("Bakery")},
    },
    .selected = state.category,
    .selectedChild = state.subCategory,
    .onSelected = [bloc](std::optional<int> id) { bloc->add(CategorySelected{id}); },
    .onChildSelected = [bloc](std::optional<int> id) { bloc->add(SubCategorySelected{id}); },
});)",
                  {u"filter"_s, u"chips"_s, u"categories"_s, u"subcategories"_s, u"drill down"_s, u"strip"_s,
                   u"skeleton"_s, u"loading"_s, u"segmented"_s},
                  {
                      codeVariant(u"solidSelection — page-level emphasis"_s,
                                  R"(new AppFilterStrip<int>({.nodes = nodes, .selected = selected, .onSelected = onSelected, .solidSelection = true});)"),
                      codeVariant(u"flat — no children, no drill-down"_s, R"(new AppFilterStrip<int>({
    .nodes = {{.value = 1, .label = QStringLiteral("Paid")}, {.value = 2, .label = QStringLiteral("Unpaid")}},
    .selected = m_selected,
    .onSelected = [this](std::optional<int> id) { m_selected = id; rebuild(); },
});)"),
                      codeVariant(u"loading — skeleton chips while the options fetch"_s,
                                  R"(new AppFilterStrip<int>({.nodes = {}, .onSelected = onSelected, .loading = true});)"),
                      codeVariant(u"leading — a filter chip opening the strip"_s, R"(new AppFilterStrip<int>({
    .nodes = nodes,
    .onSelected = onSelected,
    .leading = new AppFilterChip({
        .label = count > 0 ? loc(this).filter_with_count(count) : loc(this).filter(),
        .selected = count > 0,
        .onTap = [this] { openFilters(); },
    }),
});)"),
                      codeVariant(u"node leading — a status dot inside each chip"_s,
                                  R"({.value = 1, .label = QStringLiteral("Drinks"), .leading = new AppPulseDot({.size = 6, .color = colors(this).tones.info.foreground})})"),
                  }),
        catalogEntry(u"AppPill"_s, u"ui/widgets/app_pill.h"_s,
                  u"Icon + text in a tinted, outlined pill. Serves BOTH a passive status label (\"PAID\") and — once "
                  u"[onTap] is set — a tappable control: the app-bar pills in admin and POS are this widget. Three "
                  u"constructors by frequency: `.tone` (theme-aware, ~90% of cases), `.custom` (explicit foreground / "
                  u"background / outline) and `.gradient` (hero pills like RECOMMENDED). Optional [icon], [trailing], "
                  u"[tooltip], and [hideLabelOnCompact] to collapse to icon-only on narrow viewports. The status tones "
                  u"success, warning and info come from `AppStatusTones`, so each carries a light and a dark pair, "
                  u"while the other tones read the theme's colour scheme. Reach for `.custom` only when neither fits. "
                  u"`tone.foreground(context)` gives the text colour of a tone, for a status written as text rather "
                  u"than drawn as a pill."_s,
                  R"(AppPill::tone({.label = QStringLiteral("Active"), .tone = AppPillTone::success});

AppPill::tone({
    .label = QStringLiteral("Draft"),
    .tone = AppPillTone::neutral,
    .size = AppPillSize::sm,
    .uppercase = false,
    .icon = editIcon,
    .tooltip = QStringLiteral("Not published yet"),
    .onTap = onTap,
    .hideLabelOnCompact = true,
});

AppPill::tone({.label = QStringLiteral("Check availability"), .tone = AppPillTone::info}); // an advisory hint
AppPill::custom({.label = QStringLiteral("Admin"), .foreground = QColor::fromRgba(0xFFEA580C)});
AppPill::gradient(QStringLiteral("Recommended"), {colorScheme(this).primary, colorScheme(this).tertiary});)",
                  {u"badge"_s, u"pill"_s, u"tag"_s, u"label"_s, u"tone"_s, u"gradient"_s, u"role"_s},
                  {
                      codeVariant(u"AppPillTone — primary / secondary / tertiary / success / warning / danger / neutral"_s,
                                  R"(for (const auto& [tone, name] : {std::pair{AppPillTone::primary, "Primary"}, std::pair{AppPillTone::success, "Success"},
                                   std::pair{AppPillTone::danger, "Danger"}}) {
    row->addWidget(AppPill::tone({.label = QString::fromLatin1(name), .tone = tone}));
})"),
                      codeVariant(u"AppPillSize — sm / md"_s, R"(AppPill::tone({.label = QStringLiteral("Small"), .tone = AppPillTone::primary, .size = AppPillSize::sm});
AppPill::tone({.label = QStringLiteral("Medium"), .tone = AppPillTone::primary, .size = AppPillSize::md});)"),
                      codeVariant(u"icon + uppercase: false + onTap"_s, R"(AppPill::tone({
    .label = QStringLiteral("Verified"),
    .tone = AppPillTone::success,
    .uppercase = false,
    .icon = verifiedIcon,
    .tooltip = QStringLiteral("Checked by an admin"),
    .onTap = onTap,
});)"),
                      codeVariant(u"AppPill.custom — explicit colours"_s, R"(AppPill::custom({
    .label = QStringLiteral("Admin"),
    .foreground = QColor::fromRgba(0xFFEA580C),
    .background = QColor::fromRgba(0xFFFFF1E6),
    .outline = QColor::fromRgba(0xFFEA580C),
});)"),
                      codeVariant(u"AppPill.gradient — hero badge"_s,
                                  R"(AppPill::gradient(QStringLiteral("Recommended"), {colorScheme(this).primary, colorScheme(this).tertiary});)"),
                  }),
    };
}

// A line of sample text in the small body style.
KitLabel* smallBody(const QString& text)
{
    // The label is created without a parent, so the caller has to hand it to a container. Here
    // that is the child slot of the surface cards.
    return new KitLabel(text, TextRole::bodySmall);
}

// Three equal cards, one selected; tapping a card selects it.
QWidget* selectableCardDemo()
{
    // The selected index lives on the heap and is shared by the builder and the tap handlers. A
    // local int would be gone once this function returns, and an int captured by value would give
    // each handler a private copy. Lambdas that are not mutable can still write through a
    // shared_ptr, since only the pointer is const.
    auto selected = std::make_shared<int>(0);
    // The builder makes the whole row from the current state and holds no widget between runs.
    // Changing what is shown therefore means writing to the shared index and then asking the demo
    // to rebuild.
    return new PreviewDemo([selected](PreviewDemo* demo) -> QWidget* {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        // With the index at its initial 0, the pass for i = 0 yields "Option 1" as selected, and
        // the other two passes compare unequal. After a tap that writes 2, only "Option 3"
        // matches.
        for (int i = 0; i < 3; ++i) {
            // The number is filled in after the language has been picked, so both texts must carry
            // the %1 placeholder. It is i + 1, because the loop counts from 0 and the labels from
            // 1.
            auto* label = new KitLabel(bilingualText(demo, "Option %1", "الخيار %1").arg(i + 1), TextRole::labelLarge);
            label->setAlignment(Qt::AlignCenter);
            // Designated initialisers have to follow the order in which the argument struct
            // declares its fields. A field added in another position does not compile.
            auto* card = new AppSelectableCard({.child = label,
                                                .selected = i == *selected,
                                                .onTap = [selected, demo, i] {
                                                    // Tapping the card that is already selected changes
                                                    // nothing, so the row is not rebuilt for it.
                                                    if (i != *selected) {
                                                        *selected = i;
                                                        // The index is written first, since the rebuild
                                                        // reads it to decide which card is selected. Keep
                                                        // this call last in the handler: the row that holds
                                                        // the tapped card is made anew by it.
                                                        demo->rebuild();
                                                    }
                                                }});
            // One height for the three cards, so the row does not depend on the text size in
            // either language.
            card->setFixedHeight(72);
            // The name given to assistive technology is the label's own text, number included, so
            // it follows the language without a second string to maintain.
            card->setAccessibleName(label->fullText());
            // The same stretch factor on each card makes the layout share out the width evenly,
            // even when the option texts differ in length.
            layout->addWidget(card, 1);
        }
        return row;
    });
}

// Two order lines, one selected; tapping a line selects it, its close mark
// does nothing.
QWidget* lineTileDemo()
{
    // The rows below fill this struct by position, so the order of the fields is part of their
    // meaning. Swapping two of them would still compile, as they are all QStrings, but would put
    // texts in the wrong slots.
    struct Line {
        QString title;
        QString emphasis;
        QString subtitle;
        QString footnote;
        QString trailing;
    };
    // Index into the vector of lines that the builder makes on each run. It stays meaningful
    // across rebuilds because that vector has the same two rows in the same order each time.
    auto selected = std::make_shared<int>(0);
    return new PreviewDemo([selected](PreviewDemo* demo) -> QWidget* {
        // Colours and texts are read inside the builder and through the demo, so a rebuild looks
        // them up again instead of reusing earlier values.
        const ColorScheme scheme = colorScheme(demo);
        // A default-constructed QColor is invalid, and isValid() tells a scheme that left this
        // role unset. In that case the plain surface colour is used, so the block still gets a
        // defined fill.
        const QColor block = scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface;
        // The first line fills each of the text slots and the second leaves emphasis and footnote
        // empty. Side by side they show the row shrinking to its content, as the entry describes:
        // blank slots drop out.
        const std::vector<Line> lines{
            {bilingualText(demo, "Iced Latte, large", "لاتيه مثلج، كبير"), bilingualText(demo, "-10% off", "خصم 10%"),
             u"2 × 6.25"_s, bilingualText(demo, "Note: no onions", "ملاحظة: بلا بصل"), u"12.50"_s},
            {bilingualText(demo, "Blueberry muffin", "مافن التوت الأزرق"), {}, u"1 × 4.00"_s, {}, u"4.00"_s},
        };
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        // Caps the column at 420 so that the lines keep the proportions of a list when the stage
        // is wider.
        column->setMaximumWidth(420);
        // The size is converted to int so that the counter has the same type as the shared index
        // it is compared with. The cast back to size_t is only for indexing.
        for (int i = 0; i < int(lines.size()); ++i) {
            // The reference points into a vector that ends with this run of the builder. It is
            // fine for creating the row, but the tap handler runs later, which is why the handler
            // captures the index and not the line.
            const Line& line = lines[size_t(i)];
            // An empty card stands in for a product picture: no child, no padding and no border,
            // just a rounded block of colour. With nothing inside to give it a size, it needs the
            // fixed 60 by 50 set next.
            auto* leading = new AppSurfaceCard({.child = nullptr, .padding = EdgeInsets{}, .radius = 8, .color = block, .border = false});
            leading->setFixedSize(60, 50);
            // The amount is a widget and not a string because the tile's trailing slot takes one.
            // The weight is set after construction, on top of what the text role brings.
            auto* trailing = new KitLabel(line.trailing, TextRole::titleSmall);
            trailing->setWeight(700);
            // The handler is an empty lambda and not left out, so the button has something to call
            // when tapped. The error colour is passed explicitly from the scheme read above.
            auto* close = new AppToolbarIconButton({.icon = AppGlyphs::close(),
                                                    .tooltip = bilingualText(demo, "Remove", "إزالة"),
                                                    .color = scheme.error,
                                                    .onTap = [] {},
                                                    .iconSize = 20});
            // The leading block, the amount and the close button are new for each row and each
            // rebuild. A widget has one parent at a time, so they cannot be kept and reused
            // between rows.
            layout->addWidget(new AppLineTile({.leading = leading,
                                               .title = line.title,
                                               .emphasis = line.emphasis,
                                               .subtitle = line.subtitle,
                                               .footnote = line.footnote,
                                               .trailing = trailing,
                                               .action = close,
                                               .selected = i == *selected,
                                               .onTap = [selected, demo, i] {
                                                   // Same guard as in the option cards: a tap on the
                                                   // selected line leaves the demo as it is.
                                                   if (i != *selected) {
                                                       *selected = i;
                                                       // Runs after the index is stored, so that the next
                                                       // build already sees it. With index 0 and a tap on
                                                       // the muffin line, 1 is written and only that line
                                                       // then matches.
                                                       demo->rebuild();
                                                   }
                                               }}));
        }
        return column;
    });
}

// Takes raw widget pointers in display order and puts them in a column. The tiles come in without
// a parent and belong in this column only, so each call needs tiles of its own.
QWidget* fileTileColumn(std::initializer_list<QWidget*> tiles)
{
    QWidget* column = previewColumn(tiles);
    // The same 420 limit as in the order line demo, which keeps the two kinds of list row
    // comparable.
    column->setMaximumWidth(420);
    return column;
}

// Returns a new tile on each call, because it is shown both in the main file preview and in the
// read-only variant and one widget cannot sit in two columns. It gets no size and no reload or
// delete handler; by the entry's description, that is what makes the tile read-only. The tap
// handler is present but empty.
AppFileTile* handoverFile()
{
    return new AppFileTile({.name = u"signed-handover-2026-09.pdf"_s, .mime = u"pdf"_s, .onTap = [] {}});
}

// The limit is 5 x 1024 x 1024 = 5242880 bytes, or 5 MiB, and the file's 12373196 bytes are about
// 11.8 MiB. The two numbers do not settle the outcome here: isValid is passed as false alongside
// them, so keep all three consistent when changing one. Like handoverFile(), this makes a new tile
// per call, for the main preview and for the rejected variant.
AppFileTile* oversizedScan()
{
    return new AppFileTile({.name = u"warehouse-scan-full-res.png"_s,
                            .mime = u"image/png"_s,
                            .sizeBytes = 12373196,
                            .maxBytes = 5242880,
                            .isValid = false,
                            .onReload = [] {},
                            .onDelete = [] {}});
}

// The cards', the tiles' and the chips' previews, with the catalogue's
// sample data; every tap does nothing unless a demo counts it.
void attachCardPreviews(std::vector<CatalogEntry>& entries)
{
    // A builder is handed over, not a finished widget, and it reads the language through the stage
    // it is given. The builders in this function capture nothing, in particular no reference to
    // entries, because cardsSection() moves that vector on after the attach calls.
    attachPreview(entries, u"AppSurfaceCard"_s, [](QWidget* stage) -> QWidget* {
        return new AppSurfaceCard({.child = smallBody(bilingualText(stage, "Default panel — surface fill, faint outline, md radius.", "لوح افتراضي: تعبئة السطح، وحد خافت، ونصف قطر md."))});
    });
    // A variant is addressed by two strings, the entry's name and the variant's title. Both must
    // repeat what cardEntries() holds, letter for letter.
    attachVariantPreview(entries, u"AppSurfaceCard"_s, u"border: false + tinted color"_s, [](QWidget* stage) -> QWidget* {
        const ColorScheme scheme = colorScheme(stage);
        // The tinted fill falls back to the plain surface when the scheme has no colour for the
        // raised container role. Without the check, an invalid QColor would reach the card.
        return new AppSurfaceCard({.child = smallBody(bilingualText(stage, "Borderless, tinted", "بلا حد، مصبوغ")),
                                   .color = scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh : scheme.surface,
                                   .border = false});
    });
    attachVariantPreview(entries, u"AppSurfaceCard"_s, u"fixed width / height"_s, [](QWidget*) -> QWidget* {
        auto* card = new AppSurfaceCard({.child = smallBody(u"200 × 90"_s)});
        // Setting a fixed size makes the minimum and maximum equal, so neither the label nor the
        // layout around the card can alter the 200 by 90 that the label states.
        card->setFixedSize(200, 90);
        return card;
    });
    attachPreview(entries, u"AppStatCard"_s, [](QWidget* stage) -> QWidget* {
        auto* card = new AppStatCard({.label = bilingualText(stage, "Balance", "الرصيد"),
                                      .value = new KitLabel(u"1,249.40"_s, TextRole::headlineSmall),
                                      .icon = MoneyGlyphs::banknotes()});
        // The figure is short, so the card could shrink close to its content. The minimum of 200
        // leaves room between the label and the icon in the corner.
        card->setMinimumWidth(200);
        return card;
    });
    attachVariantPreview(entries, u"AppStatCard"_s, u"tone + footer"_s, [](QWidget* stage) -> QWidget* {
        // Differs from the base preview by the tone and the footer, which are the two things the
        // variant is named after. The tone comes from the stage's colours, so it belongs to the
        // theme the preview is shown in.
        auto* card = new AppStatCard({.label = bilingualText(stage, "Collected", "المحصَّل"),
                                      .value = new KitLabel(u"249.40"_s, TextRole::headlineSmall),
                                      .icon = MoneyGlyphs::banknotes(),
                                      .tone = colors(stage).tones.success,
                                      .footer = new AppLinearBar({.value = 0.62, .minHeight = 6})});
        card->setMinimumWidth(200);
        return card;
    });
    // The stage goes unused because the demo builds its content through the PreviewDemo it
    // creates, and language and colours are read from that.
    attachPreview(entries, u"AppSelectableCard"_s, [](QWidget*) -> QWidget* { return selectableCardDemo(); });
    attachPreview(entries, u"AppLineTile"_s, [](QWidget*) -> QWidget* { return lineTileDemo(); });
    // Only the title is passed. This is the shortest form of the row, with each optional slot left
    // at its default.
    attachVariantPreview(entries, u"AppLineTile"_s, u"title only — every optional slot omitted"_s,
                         [](QWidget* stage) -> QWidget* { return new AppLineTile({.title = bilingualText(stage, "Plain row", "صف عادي")}); });
    attachVariantPreview(entries, u"AppLineTile"_s, u"selected — tinted and bolded"_s, [](QWidget* stage) -> QWidget* {
        // The selected state is a constant here, as the variant shows the look and not the
        // behaviour. The tap handler is empty, so the row stays selected.
        return new AppLineTile({.title = bilingualText(stage, "Selected row", "صف محدد"), .subtitle = u"1 × 9.00"_s, .selected = true, .onTap = [] {}});
    });
    attachPreview(entries, u"AppFileTile"_s, [](QWidget*) -> QWidget* {
        // Three states in one column: a file with both controls, one that is too large, and one
        // that can only be opened. The first is 1468006 bytes, about 1.4 MiB, and is given neither
        // a limit nor a validity flag.
        return fileTileColumn({new AppFileTile({.name = u"delivery-note-front.jpg"_s,
                                                .mime = u"image/jpeg"_s,
                                                .sizeBytes = 1468006,
                                                .onReload = [] {},
                                                .onDelete = [] {}}),
                               oversizedScan(), handoverFile()});
    });
    // Calls handoverFile() again instead of sharing the tile of the main preview, which already
    // belongs to another column.
    attachVariantPreview(entries, u"AppFileTile"_s, u"read-only — no callbacks, so no controls"_s,
                         [](QWidget*) -> QWidget* { return fileTileColumn({handoverFile()}); });
    attachVariantPreview(entries, u"AppFileTile"_s, u"rejected — the failure line names the ceiling"_s,
                         [](QWidget*) -> QWidget* { return fileTileColumn({oversizedScan()}); });
    attachVariantPreview(entries, u"AppFileTile"_s, u"unknown type — falls through to the document glyph"_s, [](QWidget*) -> QWidget* {
        // 319488 bytes are exactly 312 x 1024, so the size comes out as a round number of KiB. The
        // type is a bare extension and not a MIME type; the entry's sample notes that both forms
        // are accepted.
        return fileTileColumn({new AppFileTile({.name = u"stock-count-week-37.xlsx"_s, .mime = u"xlsx"_s, .sizeBytes = 319488})});
    });
    // Its label is the one fixed pair of this section that follows the language.
    attachPreview(entries, u"AppAmountCard"_s, [](QWidget* stage) -> QWidget* {
        // The amount is a string, so the final zero of "245.50" is kept; a floating-point number
        // would not carry it.
        return new AppAmountCard(previewText(stage, u"Amount to collect", u"المبلغ المطلوب تحصيله"), u"245.50"_s);
    });
}

// Chips in a row, 8 apart.
QWidget* chipRow(std::initializer_list<QWidget*> chips) { return previewRow(chips, 8); }

// Gives chip labels one shared text role, so the chips in a preview match in size. The label has
// no parent until a chip takes it.
KitLabel* chipLabel(const QString& text) { return new KitLabel(text, TextRole::labelSmall); }

// Colour for secondary marks, used for the tag icon and for the tick of the "Healthy" chip while
// it is off. It takes any widget from which a scheme can be read, so both a stage and a demo will
// do.
QColor quietInk(const QWidget* stage)
{
    const ColorScheme scheme = colorScheme(stage);
    // Falls back to the ordinary text colour when the scheme leaves the muted role unset. The mark
    // is then stronger than intended but still drawn in a defined colour.
    return scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
}

// Three removable chips; a removal drops one, "Restore" brings them back.
QWidget* removableChipDemo()
{
    // These English strings are keys as well as texts: they decide which chip is removed, which
    // translation is shown and which colour is used. Being static, the list outlives this
    // function, so the lambdas below can use it without capturing it.
    static const QStringList initial{u"Status: Active"_s, u"Branch: Riyadh"_s, u"Low stock"_s};
    // A working copy in shared state. QStringList is implicitly shared, so the copy is cheap, and
    // the first removal detaches it and leaves the initial list whole for "Restore".
    auto labels = std::make_shared<QStringList>(initial);
    return new PreviewDemo([labels](PreviewDemo* demo) -> QWidget* {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        // Walks the labels that are left, in their original order. The list does not change during
        // the loop, as the removal handlers run only later, on a tap.
        for (const QString& label : *labels) {
            // Only "Low stock" is given a colour of its own. The others pass an invalid QColor,
            // which stands for no choice; the entry describes a primary tint as the default.
            const QColor color = label == u"Low stock"_s ? colors(demo).tones.warning.foreground : QColor();
            // Translates the key for display while the key itself stays English. The last branch
            // has no test, so a fourth label added to the list would show up as "Low stock" until
            // it gets a branch of its own.
            const QString shown = label == u"Status: Active"_s ? bilingualText(demo, "Status: Active", "الحالة: نشط")
                                  : label == u"Branch: Riyadh"_s ? bilingualText(demo, "Branch: Riyadh", "الفرع: الرياض")
                                                                 : bilingualText(demo, "Low stock", "مخزون منخفض");
            layout->addWidget(new AppRemovableChip(shown,
                                                   [labels, demo, label] {
                                                       // The handler holds its own copy of the label. A
                                                       // reference into the list would not do, as the list
                                                       // is exactly what is being changed. The labels are
                                                       // distinct, so removing one match removes the chip.
                                                       labels->removeOne(label);
                                                       // Comes after the removal, so that the new row is
                                                       // built from the shorter list. Removing "Branch:
                                                       // Riyadh" leaves two labels, and the same rebuild
                                                       // then also adds the "Restore" link.
                                                       demo->rebuild();
                                                   },
                                                   color));
        }
        // The 3 is the length of the initial list and has to change with it. While all three chips
        // are there the link is left out; once all are removed, the link is what remains in the
        // row.
        if (labels->size() < 3) {
            layout->addWidget(new AppTextLink({.label = bilingualText(demo, "Restore", "استعادة"),
                                               .onTap =
                                                   [labels, demo] {
                                                       *labels = initial;
                                                       // Assigning the initial list restores the order as
                                                       // well as the content, whatever order the chips were
                                                       // removed in. The rebuild then finds three labels
                                                       // and omits the link.
                                                       demo->rebuild();
                                                   },
                                               .size = AppTextLinkSize::small,
                                               .weight = AppTextLinkWeight::thick}));
        }
        // The stretch takes up the remaining width at the end, so the chips stay together at the
        // start of the row instead of spreading as some are removed.
        layout->addStretch(1);
        return row;
    });
}

// Three status filters, any of them on, and a "Healthy" switch in the
// success tone.
QWidget* filterChipDemo()
{
    // A set and not an index, because several filters can be on at once. It holds the English keys
    // and starts with "Active" in it.
    auto chosen = std::make_shared<QSet<QString>>(QSet<QString>{u"Active"_s});
    // Kept apart from the set because this switch is independent of the three filters: toggling
    // one leaves the other untouched.
    auto healthy = std::make_shared<bool>(true);
    return new PreviewDemo([chosen, healthy](PreviewDemo* demo) -> QWidget* {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        // The temporary list lasts as long as the loop. Handlers run after it is gone, so they
        // capture the label by value. The loop's order fixes the order of the chips, which a QSet
        // would not guarantee.
        for (const QString& label : {u"Active"_s, u"Draft"_s, u"Archived"_s}) {
            // As in the removable chips, the key stays in English and only the displayed text is
            // translated. The final branch assumes "Archived", so a new key needs its own test
            // before it.
            const QString shown = label == u"Active"_s  ? bilingualText(demo, "Active", "نشط")
                                  : label == u"Draft"_s ? bilingualText(demo, "Draft", "مسودة")
                                                        : bilingualText(demo, "Archived", "مؤرشف");
            // Whether a chip is on is looked up by key on each build, so the set is the only place
            // where that state is held.
            layout->addWidget(new AppFilterChip({.label = shown,
                                                 .selected = chosen->contains(label),
                                                 .onTap = [chosen, demo, label] {
                                                     // QSet::remove() reports whether the value was
                                                     // present, which makes this a toggle. The first tap
                                                     // on "Draft" finds nothing to remove, so it is
                                                     // inserted and the set becomes Active and Draft; the
                                                     // second tap removes it and the insert is skipped.
                                                     if (!chosen->remove(label)) {
                                                         chosen->insert(label);
                                                     }
                                                     // Runs without a condition, unlike in the option
                                                     // cards, because a toggle changes the set on each
                                                     // tap.
                                                     demo->rebuild();
                                                 }}));
        }
        // One copy of the tone supplies the background, the text colour and the border below, so
        // the selected chip draws on a single set of colours.
        const ToneColors success = colors(demo).tones.success;
        // The border is the tone's foreground at 40% opacity. The alpha is set on a copy, so the
        // foreground used for the text and the tick stays at full strength.
        QColor border = success.foreground;
        border.setAlphaF(0.4);
        // The tick is a separate widget that receives its colour on construction, so that colour
        // has to be chosen here from the current state. Each tap rebuilds the row, which is what
        // makes the tick follow the switch.
        auto* mark = new StrokeIconWidget(AppGlyphs::checkCircle(), 14, *healthy ? success.foreground : quietInk(demo));
        // Shows a chip restyled through its selected-state colours only. No unselected colours are
        // passed, so when it is off it looks like the filters beside it.
        layout->addWidget(new AppFilterChip({.label = bilingualText(demo, "Healthy", "سليم"),
                                             .selected = *healthy,
                                             .onTap =
                                                 [healthy, demo] {
                                                     *healthy = !*healthy;
                                                     // The flag is flipped first, since both the chip's
                                                     // state and the tick's colour are taken from it in
                                                     // the new build.
                                                     demo->rebuild();
                                                 },
                                             .leading = mark,
                                             .selectedBackgroundColor = success.background,
                                             .selectedBorderColor = border,
                                             .selectedForegroundColor = success.foreground}));
        // Keeps the four chips at the start of the row and at their natural width.
        layout->addStretch(1);
        return row;
    });
}

// Shortens the pill previews, which differ only in label, tone and size. The default size is
// relied on: the size variant passes sm for "Small" and nothing for "Medium".
AppPill* tonePill(const QString& label, AppPillTone tone, AppPillSize size = AppPillSize::md)
{
    return AppPill::tone({.label = label, .tone = tone, .size = size});
}

// Has the same form as attachCardPreviews() and looks for the names and titles given in
// chipEntries(). It must therefore be called on a vector that already contains those entries.
void attachChipPreviews(std::vector<CatalogEntry>& entries)
{
    attachPreview(entries, u"AppChip"_s, [](QWidget* stage) -> QWidget* {
        const ColorScheme scheme = colorScheme(stage);
        // The icon gets its colour when it is created, so the muted ink is looked up on the stage
        // first and passed in.
        auto* tag = new StrokeIconWidget(AppGlyphs::tag(), 14, quietInk(stage));
        // One chip for each basic form: label alone, label with a leading icon, and a tappable one
        // with a fill. The fill uses the same fallback to the plain surface as the tinted card, in
        // case the scheme leaves the container role unset.
        return chipRow({new AppChip({.label = chipLabel(bilingualText(stage, "Beta", "تجريبي"))}), new AppChip({.label = chipLabel(bilingualText(stage, "Tagged", "موسوم")), .leading = tag}),
                        new AppChip({.label = chipLabel(bilingualText(stage, "Tappable", "قابل للمس")),
                                     .onTap = [] {},
                                     .backgroundColor = scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh
                                                                                              : scheme.surface})});
    });
    attachPreview(entries, u"AppStatusChip"_s, [](QWidget* stage) -> QWidget* {
        // Read once and copied, so that the seven chips below take their colours from the same set
        // of tones.
        const AppStatusTones tones = colors(stage).tones;
        // Takes foreground and background from one tone together, so a chip cannot end up with the
        // text colour of one status on the fill of another.
        const auto chip = [](const QString& label, const ToneColors& tone) {
            return new AppStatusChip({.label = label, .color = tone.foreground, .backgroundColor = tone.background});
        };
        // Seven tones in two rows, four and three. The outer column takes the finished rows, so
        // each chip is first placed in a row and each row then in the column.
        auto* column = previewColumn({chipRow({chip(bilingualText(stage, "Pending", "قيد الانتظار"), tones.warning), chip(bilingualText(stage, "Shipped", "تم الشحن"), tones.info),
                                               chip(bilingualText(stage, "Paid", "مدفوع"), tones.success), chip(bilingualText(stage, "Canceled", "ملغى"), tones.danger)}),
                                      chipRow({chip(bilingualText(stage, "Unknown", "غير معروف"), tones.neutral), chip(bilingualText(stage, "Unit price", "سعر الوحدة"), tones.accent),
                                               chip(bilingualText(stage, "Uncategorised", "غير مصنف"), tones.brand)})});
        return column;
    });
    attachVariantPreview(entries, u"AppStatusChip"_s, u"leading icon"_s, [](QWidget* stage) -> QWidget* {
        const ToneColors info = colors(stage).tones.info;
        // The icon is coloured with the same foreground as the label. It has to be told so,
        // because it is a widget of its own.
        auto* icon = new StrokeIconWidget(AppGlyphs::box(), 14, info.foreground);
        // No background is passed here, unlike in the main preview, so the chip makes its own
        // fill. The entry describes that as a 12% tint of the given colour.
        return new AppStatusChip({.label = bilingualText(stage, "Shipped", "تم الشحن"), .color = info.foreground, .leading = icon});
    });
    attachPreview(entries, u"AppQuantityChip"_s, [](QWidget*) -> QWidget* {
        // One chip is built from a number and the other from text, which shows that both forms in
        // which an order may carry its quantity are accepted.
        return chipRow({new AppQuantityChip(1), new AppQuantityChip(u"12"_s)});
    });
    attachPreview(entries, u"AppRemovableChip"_s, [](QWidget*) -> QWidget* { return removableChipDemo(); });
    attachPreview(entries, u"AppFilterChip"_s, [](QWidget*) -> QWidget* { return filterChipDemo(); });
    attachVariantPreview(entries, u"AppFilterChip"_s, u"trailing — a price after the label"_s, [](QWidget* stage) -> QWidget* {
        // The plus takes the scheme's primary colour explicitly, as an icon widget does not pick
        // up the chip's selected colour by itself.
        auto* add = new StrokeIconWidget(BarGlyphs::plus(), 14, colorScheme(stage).primary);
        // Selected is a constant and the tap handler is empty, so the preview stays in this state.
        // The leading and trailing slots both hold widgets, and the price is passed as text so
        // that "3.00" keeps its zeros.
        return new AppFilterChip({.label = bilingualText(stage, "Extra shot", "جرعة إضافية"),
                                  .selected = true,
                                  .onTap = [] {},
                                  .leading = add,
                                  .trailing = new SarPrice({.amount = u"3.00"_s})});
    });
    attachPreview(entries, u"AppPill"_s, [](QWidget* stage) -> QWidget* {
        // Five of the tones under everyday labels. The full range is left to the tone variant that
        // follows.
        return chipRow({tonePill(bilingualText(stage, "Active", "نشط"), AppPillTone::success), tonePill(bilingualText(stage, "Review", "مراجعة"), AppPillTone::warning),
                        tonePill(bilingualText(stage, "Heads up", "تنبيه"), AppPillTone::info), tonePill(bilingualText(stage, "Blocked", "محظور"), AppPillTone::danger),
                        tonePill(bilingualText(stage, "Draft", "مسودة"), AppPillTone::neutral)});
    });
    attachVariantPreview(entries, u"AppPill"_s, u"AppPillTone — primary / secondary / tertiary / success / warning / danger / neutral"_s,
                         [](QWidget* stage) -> QWidget* {
                             // Nine tones, each labelled with its own name, split into rows of
                             // five and four. The labels go through bilingualText() like the
                             // others, so the names are translated too.
                             return previewColumn(
                                 {chipRow({tonePill(bilingualText(stage, "primary", "أساسي"), AppPillTone::primary), tonePill(bilingualText(stage, "secondary", "ثانوي"), AppPillTone::secondary),
                                           tonePill(bilingualText(stage, "tertiary", "ثالثي"), AppPillTone::tertiary), tonePill(bilingualText(stage, "success", "نجاح"), AppPillTone::success),
                                           tonePill(bilingualText(stage, "warning", "تحذير"), AppPillTone::warning)}),
                                  chipRow({tonePill(bilingualText(stage, "danger", "خطر"), AppPillTone::danger), tonePill(bilingualText(stage, "info", "معلومات"), AppPillTone::info),
                                           tonePill(bilingualText(stage, "neutral", "محايد"), AppPillTone::neutral),
                                           tonePill(bilingualText(stage, "transparent", "شفاف"), AppPillTone::transparent)})});
                         });
    attachVariantPreview(entries, u"AppPill"_s, u"AppPillSize — sm / md"_s, [](QWidget* stage) -> QWidget* {
        // "Medium" gives no size and gets the default of tonePill(). If that default changes, this
        // pill changes with it and the pair no longer shows what its labels say.
        return chipRow({tonePill(bilingualText(stage, "Small", "صغير"), AppPillTone::primary, AppPillSize::sm), tonePill(bilingualText(stage, "Medium", "متوسط"), AppPillTone::primary)});
    });
    attachVariantPreview(entries, u"AppPill"_s, u"icon + uppercase: false + onTap"_s, [](QWidget* stage) -> QWidget* {
        // Calls AppPill::tone() directly, because tonePill() has no room for an icon, a tooltip or
        // a tap. The icon colour is set on its own with an opaque constant, so it does not follow
        // the tone or the theme.
        return AppPill::tone({.label = bilingualText(stage, "Verified", "موثَّق"),
                              .tone = AppPillTone::success,
                              .uppercase = false,
                              .icon = AppGlyphs::checkCircle(),
                              .tooltip = bilingualText(stage, "Checked by an admin", "تحقق منه مسؤول"),
                              .onTap = [] {},
                              .iconColor = QColor::fromRgba(0xFF4CAF50)});
    });
    attachVariantPreview(entries, u"AppPill"_s, u"AppPill.custom — explicit colours"_s, [](QWidget* stage) -> QWidget* {
        // fromRgba() reads the value as alpha, red, green and blue. 0xFFEA580C is therefore fully
        // opaque with red 234, green 88 and blue 12; without the leading FF the alpha would be 0
        // and the colour invisible. These constants are the same in light and dark.
        return AppPill::custom({.label = bilingualText(stage, "Admin", "مسؤول"),
                                .foreground = QColor::fromRgba(0xFFEA580C),
                                .background = QColor::fromRgba(0xFFFFF1E6),
                                .outline = QColor::fromRgba(0xFFEA580C)});
    });
    attachVariantPreview(entries, u"AppPill"_s, u"AppPill.gradient — hero badge"_s, [](QWidget* stage) -> QWidget* {
        const ColorScheme scheme = colorScheme(stage);
        // The second stop falls back to the secondary colour when the scheme has no tertiary. The
        // first stop has no fallback, so the primary colour is taken as given.
        return AppPill::gradient(bilingualText(stage, "Recommended", "موصى به"), {scheme.primary, scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary});
    });
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> cardsInArabic()
{
    // Pairs of entry name and Arabic text. The names must equal those in cardEntries() and
    // chipEntries(), "<T>" included; at present both sides hold the same nineteen names in the
    // same order. Identifiers, brackets and backticks stay in Latin script inside the text, as in
    // the English descriptions. When an English description changes, its counterpart here has to
    // be changed by hand.
    return {
        {u"AppSurfaceCard"_s,
         u"لوح سطح مدوّر عادي: الحاوية الخلفية لأقسام الصفحة (ألواح المصادقة والإعداد والأشرطة الجانبية). كل شيء قابل للضبط: [margin] و[padding] و[radius] و[color] و[border] و[width] و[height] و[clip] للصور أو التدرجات داخله. borderColor وborderWidth يعيدان تنسيق الحد."_s},
        {u"AppStatCard"_s,
         u"رقم رئيسي واحد لصف لوحة معلومات: تسمية خافتة، والقيمة تحتها، ومربع أيقونة مصبوغ في زاوية النهاية. [value] عنصر، فمرّر SarPrice أو هيكلًا؛ و[tone] قيمة ToneColors من `context.colors.tones` (أساسي المستأجر افتراضيًا)؛ و[footer] يأخذ ما يصف الرقم، مثل شريط تقدم."_s},
        {u"AppSelectableCard"_s,
         u"بطاقة قابلة للمس بحالة تحديد: الهيكل خلف بطاقات الاستخدام والمستأجر والاختيار. تقدّم التعبئة والحد ونصف القطر ومعالجة [accent]؛ وتقدّم أنت [child]. يثخن الحد عند التحديد وتعوّض الحشوة، فلا يتحرك المحتوى بين الحالتين. لبطاقة قائمة، selectedFill: false يبقي تعبئة السكون فيُقرأ التحديد بالحلقة وحدها، وselectedGlow يضيف هالة التمييز الناعمة التي تستخدمها قوائم الطلبات، وrestingBorderWidth / selectedBorderWidth يضبطان عرضي الحلقة، وrestingBorderColor حلقة السكون. AppSelectableCard.quiet ذلك المظهر الهادئ إعدادًا واحدًا (حافة surfaces.hairline، وحلقة رفيعة، وبلا تعبئة)، تستخدمه بطاقات التوصيل والمنتقيات؛ وrestingBorderWidth / restingBorderColor فيه يدعان بطاقة القائمة تُقرأ في السكون (قائمة التوصيل تمرر thin وsurfaces.edge). تُسطَّح صبغة التحديد على السطح، فتبقى البطاقة معتمة. restingColor يضبط تعبئة السكون (صف معبأ، كمجموعة خيارات مطوية)؛ والفارغ يبقي السطح."_s},
        {u"AppLineTile"_s,
         u"صف قائمة قابل للتحديد: عنصر بادئ، وكومة حتى أربعة أسطر نص، وقيمة عند النهاية، وعنصر تحكم اختياري بعدها. كل خانة تحت العنوان تسقط حين تكون فارغة، فيكون الصف بقِصَر محتواه. [emphasis] السطر الملوّن (خصم، تحذير)، و[subtitle] سطر الكمية والبيانات، و[footnote] الأهدأ؛ و[titleSuffix] يضع معلومة هادئة على سطر العنوان نفسه بدلًا من ذلك، لصف من سطر واحد. لا يأخذ إلا نصوصًا وعناصر: تربط الميزة كيانها به بدل أن تُعلّم الأساس عن الميزة. اتجاه عنوان من اليسار إلى اليمين يبقي المعرّف مرتبًا في العربية. titleStyle وsubtitleStyle يتجاوزان السطرين الرئيسيين."_s},
        {u"AppFileTile"_s,
         u"ملف واحد في قائمة: رمز نوع مشتق من [mime]، واسم الملف، وحجمه، وعنصرا إعادة التحميل والحذف. مبني على [AppLineTile]، فتسقط الخانات حين لا تُقدَّم: لا [sizeBytes] يعني لا سطر حجم، ولا [onDelete] / [onReload] يعني لا عناصر تحكم عند النهاية، وهكذا يختلف ملف مرفوع للقراءة فقط عن ملف ما زال يُختار. [isValid] false يرفع سطر تجاوز الحجم المترجم مسمّيًا [maxBytes] حدًّا أعلى؛ و[error] يبلّغ عن أي سبب آخر. `AppFileTile.formatBytes` منسّق البايتات في التطبيق."_s},
        {u"AppThumbCard"_s,
         u"مربع صورة مضغوط لشريط أفقي: صورة مصغرة، وعنوان من سطر واحد، وقيمة مع شارة عدد اختيارية. مرّر `onRemove` لرسم عنصر الحذف فوق الصورة. يأخذ نصوصًا وعناصر، لا كائنات مجال أبدًا."_s},
        {u"AppIconActionTile"_s,
         u"زر محدد يشغّل إجراءً: شارة أيقونة مصبوغة، وعنوان، ووصف اختياري، وعنصر [trailing] اختياري. الشقيق *الإجرائي* لـ [AppIconChoiceCard]: بلا حالة تحديد ولا تمييز عند الاختيار. [tone] قيمة [ToneColors] من `context.colors.tones`، فيأتي الوضع الداكن مجانًا. تخطيطان: [AppIconActionLayout.row] (قائمة بعرض كامل) و[AppIconActionLayout.stacked] (جنبًا إلى جنب)."_s},
        {u"AppIconChoiceCard"_s,
         u"بطاقة «اختر واحدًا» مبنية على [AppSelectableCard]: أيقونة دائرية، وعنوان، وعنوان فرعي، وتُقرأ الأيقونة والعنوان بـ [accent] عند التحديد. `icon` يأخذ أي شيء يحسمه `IconHelper` (رمز خط أيقونات، أو أصل SVG، أو مدخل أيقونة خطية، أو عنصر جاهز). اضبط [horizontal] لتخطيط القائمة المكدّسة بعرض كامل على الشاشات المضغوطة."_s},
        {u"AppAmountCard"_s,
         u"المبلغ الذي تدور حوله خطوة الدفع: تسمية هادئة فوق الرقم بلون العلامة، ورمز الريال بحجم الرقم نفسه. تعرضه خطوات تحصيل الدفع وإتمام الطلب لدى السائق وإتمام الطلب في الموقع فوق اختيار النقد أو البطاقة (AppPaymentMethodPicker). يأخذ المبلغ كما يرسله الخادم."_s},
        {u"AppSectionCard"_s,
         u"حاوية الأقسام الأساسية: صف رأس ([headerStart] + [headerTrailing])، وفاصل اختياري، و[body]. طي باللمس عبر [collapsible]؛ وحالة الفتح تعيش داخل البطاقة. المنشئات المسماة تغطي الرؤوس الشائعة: `.titled` (عنوان وشارة عدد) و`.iconed` (رقاقة أيقونة مصبوغة وعنوان غامق وسهم دائري). تعبئتها بيضاء في الفاتح. وفي الوضع الداكن تأخذ لون سطح المخطط (تعبئة البطاقة واللوح) مع حافة ألواح الصفحة الرئيسية (بعرض 0.5، بلون outline-variant بنسبة 20%) في كل عرض، وإطارًا مصبوغًا بنسبة 18%؛ و`blend` لا يختار إلا الحد الفاتح. titled(titleStyle:) يعطي العنوان نمطًا خاصًّا؛ وclip: true يبقي جسمًا مصبوغًا حتى الحافة، كالجدول، داخل الزوايا. surface: AppSectionSurface.outlined (بلا تعبئة، بحد رفيع) و.raised (غسلة أساسية خافتة، وحد مصبوغ بالأساسي) لألواح متجاورة داخل نافذة أو تدفق."_s},
        {u"AppSectionCollapseScope"_s,
         u"نطاق موروث يضبط حالة الطي الأولى لكل [AppSectionCard] قابلة للطي تحته: يستخدمه لوح تفاصيل الطلب العريض لتبدأ الأقسام كلها مطوية. وتملك كل بطاقة حالة فتحها بعد ذلك، فلا يحرّك طي إحداها الأخرى. اقرأه بنفسك بـ `AppSectionCollapseScope.collapsedOf(context)`."_s},
        {u"AppCollapseChevron"_s,
         u"علامة الفتح والإغلاق الدائرية على كل ما يُطوى: دائرة 30dp بصبغة العلامة والسهم بلون العلامة، يشير للأعلى وهو مفتوح. يرسم بها AppSectionCard رأسه القابل للطي، وكذلك شريحة الطلب الفرعي في التوصيل وعناصر الأقسام، فيُقرأ الطي بالطريقة نفسها أينما كان. هي العلامة فقط: اللمس وحالة الفتح للمستدعي."_s},
        {u"AppChip"_s,
         u"الكبسولة الأساسية: عنصر [leading] اختياري مع عنصر [label] داخل حاوية مدوّرة محددة، تتحرك تغييرات لونها. يُبنى عليها AppStatusChip وAppFilterChip. استخدمها مباشرة لوسم للقراءة فقط لا يناسب أيًّا من تلك الأشكال. لا تضبط `flexibleLabel` إلا حيث يُعرف أن العرض محدود، ولا داخل خانة شبكة بيانات أبدًا."_s},
        {u"AppStatusChip"_s,
         u"شارة حالة للقراءة فقط: التسمية بلون تمييز فوق تعبئة مصبوغة بلطف (12% من [color]، وحد 22%) ما لم تتجاوز [backgroundColor] / [borderColor]. اقرنها بنغمات الحالة المشتركة في `context.colors.tones` (تحذير / معلومات / نجاح / خطر / محايد / تمييز / علامة) بدل كتابة ألوان ست عشرية ثابتة."_s},
        {u"AppQuantityChip"_s,
         u"الكمية المطلوبة من عنصر: \"QTY: 2\" / \"الكمية: 2\" بالنغمة المحايدة، فتُقرأ بيانات بجانب رقائق الحالة. وسم الكمية الوحيد الذي تتشاركه بطاقات عناصر التوصيل وإدارة الطلبات؛ يأخذ الكمية كما يحملها الطلب (عددًا صحيحًا أو نصًّا)."_s},
        {u"AppRemovableChip"_s,
         u"رقاقة قابلة للصرف: تسمية مع × عند النهاية تستدعي [onRemove]. تُستخدم لرقائق المرشحات النشطة والوسوم المطبقة ورموز البحث الأخيرة. افتراضيها صبغة أساسية؛ مرّر [color] لتبديل التمييز (مثل `context.colors.tones.warning.foreground`)."_s},
        {u"AppFilterChip"_s,
         u"رقاقة تبديل قابلة للتحديد بحالة تحديد مصبوغة. مجموعة منها في صف ملتف تصنع مرشحات وسوم متعددة الاختيار أو شريط تصفية. لكل خانة لون تجاوز للمحدد وغير المحدد، فتُبنى نكهات النجاح والتحذير والخطأ فوقها دون عنصر جديد. [trailing] يقع بعد التسمية (سعر خيار)؛ والفارغ يبقي التسمية وحدها. large: true رقاقة الخيار بحجم اللمس (ارتفاع 44، ونصف قطر 12، وتسمية أكبر) لاختيار خيارات عنصر؛ وfalse يبقي رقاقة التصفية المضغوطة."_s},
        {u"AppFilterStrip<T>"_s,
         u"شريط تصفية أفقي مع تعمّق اختياري بمستوى واحد: نمط «الفئات ثم الفئات الفرعية». يختار شكله من حالة التحديد لا من المستدعي: بلا تحديد يعرض كل الآباء؛ وتحديد أب له أبناء يثبّته مسار تنقل (المس للمسح) ويبدّل إلى أبنائه؛ والأب بلا أبناء يُبرز في مكانه فقط. متحكَّم به: احتفظ بالتحديد وأعد البناء من الاستدعاءات. مبني على [AppFilterChip]؛ `solidSelection` يعبئ الرقاقة النشطة بالأساسي بدل الصبغة الافتراضية، و`loading` يضع رقائق هيكلية ما دامت الخيارات تُجلب، و`leading` يفتتح الشريط بعنصر تحكم بحجم رقاقة يتمرر معه، رقاقة «تصفية (2)» أولًا، فلا يخفيها شريط طويل أبدًا. `AppFilterNode.leading` يقع داخل رقاقته قبل التسمية: نقطة حالة تربط الصف بألوان البطاقات التي يصفيها."_s},
        {u"AppPill"_s,
         u"أيقونة ونص في كبسولة مصبوغة محددة. تخدم تسمية حالة خاملة (\"PAID\") وكذلك، متى ضُبط [onTap]، عنصر تحكم قابلًا للمس: كبسولات شريط التطبيق في الإدارة ونقطة البيع هي هذا العنصر. ثلاثة منشئات بحسب التكرار: `.tone` (يراعي السمة، نحو 90% من الحالات)، و`.custom` (لون أمامي وخلفية وحد صريحة)، و`.gradient` (كبسولات البطل مثل RECOMMENDED). [icon] و[trailing] و[tooltip] اختيارية، و[hideLabelOnCompact] للانطواء إلى أيقونة فقط على الشاشات الضيقة. نغمات الحالة النجاح والتحذير والمعلومات تأتي من `AppStatusTones`، فلكل منها زوج فاتح وداكن، بينما تقرأ النغمات الأخرى مخطط ألوان السمة. لا تلجأ إلى `.custom` إلا حين لا يناسب أيٌّ منهما. `tone.foreground(context)` يعطي لون نص النغمة، لحالة تُكتب نصًّا لا تُرسم كبسولة."_s},
    };
}

// A section card with placeholder content for its body, the card at the
// width a pane gives it.
QWidget* sectionCardBox(AppSectionCard* card)
{
    // The minimum keeps the header from being squeezed on a narrow stage and the maximum stops the
    // card from stretching across a wide one. Between 280 and 520 the layout decides.
    card->setMinimumWidth(280);
    card->setMaximumWidth(520);
    return previewColumn({card});
}

// The section cards in each of their named forms, the icon cards, and the
// fold mark on a row of its own.
void attachSectionPreviews(std::vector<CatalogEntry>& entries)
{
    // Shared route for the titled cards: the caller describes the header and this adds the body
    // and the box. The arguments come by value, so the helper can alter them and then move them
    // on. It captures nothing, which lets the builders below carry their own copy of it.
    const auto titled = [](QWidget* stage, AppSectionCard::TitledArgs args) -> QWidget* {
        // Overwrites whatever body the caller set, so the callers leave it out. A new placeholder
        // is made on each call because each card needs its own.
        args.body = demoContent(stage, 64);
        return sectionCardBox(AppSectionCard::titled(std::move(args)));
    };
    // Two previews use this heading, so it is written once. It needs the stage to choose the
    // language and therefore has to be a function and not a constant.
    const auto orderItems = [](const QWidget* stage) { return bilingualText(stage, "Order Items", "عناصر الطلب"); };
    // The helpers are captured by value. They are locals of this function, while the builders are
    // handed over for later use, so a capture by reference could outlive them.
    attachPreview(entries, u"AppSectionCard"_s, [titled, orderItems](QWidget* stage) -> QWidget* {
        // The chip is created before the card because it goes into the header as a finished
        // widget, on the trailing side.
        auto* cash = new AppChip({.label = new KitLabel(bilingualText(stage, "Cash", "نقدًا"), TextRole::labelMedium)});
        return titled(stage, {.title = orderItems(stage), .count = 5, .trailing = cash, .collapsible = true});
    });
    attachVariantPreview(entries, u"AppSectionCard"_s, u"AppSectionCard.titled — title + count badge"_s,
                         [titled, orderItems](QWidget* stage) {
                             // The same heading and count as in the main preview, but without the
                             // trailing chip and with folding off, so that only the title and the
                             // badge are on show.
                             return titled(stage, {.title = orderItems(stage), .count = 5, .collapsible = false});
                         });
    attachVariantPreview(entries, u"AppSectionCard"_s, u"collapsible: true — tap the header (live)"_s, [titled](QWidget* stage) {
        // This one really folds. The open state is kept inside the card, according to the entry,
        // so no PreviewDemo and no shared state are needed.
        return titled(stage, {.title = bilingualText(stage, "Payment", "الدفع"), .collapsible = true});
    });
    attachVariantPreview(entries, u"AppSectionCard"_s, u"tinted: true — tinted frame around the card"_s, [titled](QWidget* stage) {
        // Folding is switched off explicitly so that the frame is the only thing that sets this
        // card apart. The calls to this helper each state whether the card folds and do not rely
        // on the default.
        return titled(stage, {.title = bilingualText(stage, "Order Info", "معلومات الطلب"), .collapsible = false, .tinted = true});
    });
    attachVariantPreview(entries, u"AppSectionCard"_s, u"compact: true — mobile chrome, circular chevron"_s, [titled](QWidget* stage) {
        // Folding is on because the variant is about the circular chevron, which belongs to a
        // header that can be folded.
        return titled(stage, {.title = bilingualText(stage, "Delivery", "التوصيل"), .collapsible = true, .compact = true});
    });
    attachVariantPreview(entries, u"AppSectionCard"_s, u"surface: outlined / raised — panels inside a modal or a flow"_s,
                         [titled](QWidget* stage) -> QWidget* {
                             // Each surface goes through the helper separately, so the two cards
                             // get a body and width limits each before they are stacked. The
                             // header divider is turned off for both, which leaves the outline and
                             // the fill as the difference between them.
                             return previewColumn({titled(stage, {.title = bilingualText(stage, "Why is it coming back?", "لماذا يُعاد؟"),
                                                                  .collapsible = false,
                                                                  .showHeaderDivider = false,
                                                                  .surface = AppSectionSurface::outlined}),
                                                   titled(stage, {.title = bilingualText(stage, "Return summary", "ملخص الإرجاع"),
                                                                  .collapsible = false,
                                                                  .showHeaderDivider = false,
                                                                  .surface = AppSectionSurface::raised})},
                                                  12);
                         });
    attachVariantPreview(entries, u"AppSectionCard"_s, u"isModal: true — keeps the tinted shell inside a dialog"_s, [titled](QWidget* stage) {
        // Only the flag is set here; there is no real dialog around the preview. The card is told
        // about the dialog instead of finding out from its surroundings.
        return titled(stage, {.title = bilingualText(stage, "Close session", "إغلاق الجلسة"), .collapsible = false, .isModal = true});
    });
    // The icon header has its own argument type, so it cannot go through the titled helper and
    // repeats the body and the box itself.
    const auto iconed = [](QWidget* stage) -> QWidget* {
        return sectionCardBox(AppSectionCard::iconed({.icon = AppGlyphs::warningTriangle(),
                                                      .title = bilingualText(stage, "Needs attention", "يحتاج إلى انتباه"),
                                                      .body = demoContent(stage, 64),
                                                      .count = 2}));
    };
    // The lambda already takes a stage and returns a widget, so it is passed as the builder
    // without another one around it.
    attachVariantPreview(entries, u"AppSectionCard"_s, u"AppSectionCard.iconed — attention tile"_s, iconed);
    attachPreview(entries, u"AppCollapseChevron"_s, [](QWidget* stage) -> QWidget* {
        // A demo without PreviewDemo: the open state is held by the chevron itself, so a tap can
        // update that widget in place and nothing has to be built again.
        auto* row = new KitTapTarget;
        // The tap target is what the user activates, but the visible text sits in a label inside
        // it. The row is therefore given the same text as its own accessible name.
        row->setAccessibleName(bilingualText(stage, "Items", "العناصر"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 6, 12, 6);
        line->addWidget(new KitLabel(bilingualText(stage, "Items", "العناصر"), TextRole::titleSmall));
        // The stretch between text and chevron pushes the mark to the far end, whatever the width
        // of the row. Margins on the layout keep both off the edges of the tap area.
        line->addStretch(1);
        // Starts open, and the pointer is kept for the tap handler. Adding it to the row's layout
        // makes the row its parent, so Qt deletes it together with the row.
        auto* chevron = new AppCollapseChevron(true);
        line->addWidget(chevron);
        // The next state is derived from the chevron's current one, so no separate flag can drift
        // from what is shown: the initial true becomes false on the first tap and true again on
        // the second. The captured pointer is valid while the row exists, because both are
        // destroyed together.
        row->setOnTap([chevron] { chevron->setExpanded(!chevron->expanded()); });
        // The lower limit keeps a visible gap between the word and the mark, and the upper one
        // stops them from drifting far apart on a wide stage.
        row->setMinimumWidth(240);
        row->setMaximumWidth(360);
        // The second chevron is closed and has no tap target around it. It shows the other state
        // even before the row above is tapped.
        return previewColumn({row, new AppCollapseChevron(false)});
    });
    // The pick-one cards hold their choice while shown.
    const auto choiceCards = [](QWidget* stage, bool horizontal) -> QWidget* {
        // Created on each call, so the side-by-side preview and the horizontal one have separate
        // choices. Both start with the first card selected.
        auto chosen = std::make_shared<int>(0);
        // The texts are read from the stage once, before the demo exists, and a rebuild reuses
        // them. They are indexed by card, so titles and subtitles must keep the same order.
        const QString titles[] = {bilingualText(stage, "Personal use", "استخدام شخصي"), bilingualText(stage, "Shared device", "جهاز مشترك")};
        const QString subtitles[] = {bilingualText(stage, "Just your account on this device.", "حسابك وحده على هذا الجهاز."),
                                     bilingualText(stage, "Several staff sign in on this device.", "يسجّل عدة موظفين الدخول على هذا الجهاز.")};
        // Capturing by value copies the two arrays string by string, along with the shared choice
        // and the layout flag. The builder can then run again after this function has returned;
        // references to the arrays would be dangling by that time.
        return new PreviewDemo([=](PreviewDemo* demo) -> QWidget* {
            auto* host = new QWidget;
            // The two layout classes have no common type that the conditional operator could find
            // alone. Casting one branch to QBoxLayout* lets the other convert to it, and the rest
            // of the code can treat both directions alike.
            QBoxLayout* line = horizontal ? static_cast<QBoxLayout*>(new QVBoxLayout(host)) : new QHBoxLayout(host);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(12);
            // The bound is the length of the two arrays above, and the icon choice inside also
            // assumes two cards. A third option needs a change in all three places.
            for (int i = 0; i < 2; ++i) {
                line->addWidget(new AppIconChoiceCard({.icon = i == 0 ? CatalogIcons::pencil() : AppGlyphs::store(),
                                                       .title = titles[i],
                                                       .subtitle = subtitles[i],
                                                       .selected = *chosen == i,
                                                       .onTap =
                                                           [chosen, demo, i] {
                                                               *chosen = i;
                                                               // There is no check for a repeated tap here:
                                                               // choosing the selected card again stores the same
                                                               // index and builds the same picture. The assignment
                                                               // has to come first, as the builder compares against
                                                               // it.
                                                               demo->rebuild();
                                                           },
                                                       .horizontal = horizontal}),
                                1);
            }
            // The stacked list takes a compact screen's full width, its subtitles on one line.
            host->setMinimumWidth(horizontal ? 360 : 0);
            // Upper limits for both layouts: 420 for the stacked list, matching the other list
            // previews, and 520 for the two cards next to each other. With the lower limits the
            // list stays between 360 and 420, while the side-by-side form has a minimum of 0,
            // which in Qt means none is set.
            host->setMaximumWidth(horizontal ? 420 : 520);
            return host;
        });
    };
    // One helper serves both previews, and only the flag differs. It is captured by value because
    // it is a local of this function and the builder may run after the function has ended.
    attachPreview(entries, u"AppIconChoiceCard"_s, [choiceCards](QWidget* stage) { return choiceCards(stage, false); });
    attachVariantPreview(entries, u"AppIconChoiceCard"_s, u"horizontal: true"_s,
                         [choiceCards](QWidget* stage) { return choiceCards(stage, true); });
    attachPreview(entries, u"AppIconActionTile"_s, [](QWidget* stage) -> QWidget* {
        // The row layout is the one used when none is named, so it is not passed. The tone is
        // taken from the stage's colours, and the shortcut mark is a widget placed in the trailing
        // slot.
        auto* tile = new AppIconActionTile({.icon = AppGlyphs::file(),
                                            .title = bilingualText(stage, "Print receipt", "طباعة الإيصال"),
                                            .subtitle = bilingualText(stage, "Sends the last receipt to the printer", "يرسل آخر إيصال إلى الطابعة"),
                                            .onTap = [] {},
                                            .tone = colors(stage).tones.success,
                                            .trailing = new AppIconActionShortcut(u"F1"_s)});
        // The tile is meant for a full-width list, so without a limit it would take the whole
        // stage. 420 is the width the other list previews use.
        tile->setMaximumWidth(420);
        return previewColumn({tile});
    });
    attachVariantPreview(entries, u"AppIconActionTile"_s, u"layout: stacked"_s, [](QWidget* stage) -> QWidget* {
        auto* host = new QWidget;
        auto* line = new QHBoxLayout(host);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        // Passes no tone, so it shows the default next to the success tone of its neighbour. The
        // stacked layout has to be named on each of the two tiles, since nothing in the row sets
        // it for them.
        line->addWidget(new AppIconActionTile({.icon = CatalogIcons::paymentCard(),
                                               .title = bilingualText(stage, "Card", "بطاقة"),
                                               .onTap = [] {},
                                               .layout = AppIconActionLayout::stacked}),
                        1);
        // Has the same stretch as the first tile, so both take half of the row although the two
        // words differ in length.
        line->addWidget(new AppIconActionTile({.icon = AppGlyphs::store(),
                                               .title = bilingualText(stage, "Cash", "نقدًا"),
                                               .onTap = [] {},
                                               .tone = colors(stage).tones.success,
                                               .layout = AppIconActionLayout::stacked}),
                        1);
        // With a spacing of 12, the limits leave each tile between (280 - 12) / 2 = 134 and (360 -
        // 12) / 2 = 174 wide.
        host->setMinimumWidth(280);
        host->setMaximumWidth(360);
        return host;
    });
}

} // namespace

// The one function here that is visible outside the unnamed namespace. Everything is built anew on
// each call and returned by value, so callers share no entries. The steps depend on each other:
// first collect the entries, then attach the previews, then give the vector away.
CatalogSection cardsSection()
{
    // Not const, because the attach functions modify the entries in place and the vector is moved
    // from at the end.
    std::vector<CatalogEntry> entries = cardEntries();
    // The vector returned by chipEntries() is kept alive until the loop ends, so its elements can
    // be bound by reference and moved out instead of copied. The result is twelve card entries
    // followed by seven chip entries.
    for (CatalogEntry& entry : chipEntries()) {
        entries.push_back(std::move(entry));
    }
    // Runs after the two lists are joined, as the attach functions can only find entries that are
    // already in the vector. The three calls deal with different entry names, so their order among
    // themselves does not matter.
    attachCardPreviews(entries);
    attachChipPreviews(entries);
    attachSectionPreviews(entries);
    // The title and description sit beside their Arabic versions and must be edited in pairs. The
    // entries are moved into withArabicDescriptions() as the last step, and nothing reads the
    // local vector after that.
    return {
        .title = u"Cards, Chips & Badges"_s,
        .arabicTitle = u"البطاقات والرقائق والشارات"_s,
        .icon = CatalogIcons::paymentCard(),
        .description = u"Surface panels, selectable / choice cards, collapsible section cards, and the pill family — "
                       u"chips, status tags and badges."_s,
        .arabicDescription = u"لوحات الأسطح والبطاقات القابلة للاختيار وبطاقات الأقسام القابلة للطي، وعائلة الكبسولات: الرقائق ووسوم الحالة والشارات."_s,
        .entries = withArabicDescriptions(std::move(entries), cardsInArabic()),
    };
}

} // namespace zarvo
