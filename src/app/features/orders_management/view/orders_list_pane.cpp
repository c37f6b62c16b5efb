/*
 * Shows orders as painted cards grouped under day dividers, in a wide form paged by a footer and a
 * compact form that loads more as one list. State flows one way: user actions become events on the
 * bloc, its stateChanged signal runs render(), and render() compares the new list, scope key and
 * page with what is shown before rebuilding rows. Page moves are the exception: they change the
 * shared page window directly and then call render() themselves. Card heights and painting go
 * through the same chip layout, so both must be given the same font and width. The free functions
 * at the top translate a loaded list into page window, footer and count values.
 */
#include "features/orders_management/view/orders_list_pane.h"
#include "ui/layout/app_fonts.h"
#include "ui/layout/mirroring.h"

#include "core/helpers/clock.h"
#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/orders_view_style.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_paged_list.h"
#include "features/orders_management/view/widgets/overlays/orders_filter.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <limits>

namespace zarvo {

// Joins dataset, tab and query into one key. render() treats a changed key as a different list: it
// then neither keeps the scroll anchor nor counts the change as a page turn.
QString ordersWindowKey(const OrdersState& state)
{
    return orderDatasetName(state.activeDataset) + u'|' + state.scope().activeTab + u'|' + state.scope().queryKey();
}

// Reports the list's condition to the page window. A list that is neither loaded nor failed counts
// as a fresh load; a failed one does not, and both pass a loaded count of 0.
void syncOrdersPageWindow(CursorPageWindow& window, const OrderPage& list, const QString& key)
{
    const auto* loaded = list.asLoaded();
    window.sync(CursorPageWindow::SyncArgs{.navKey = key,
                                           .isFreshLoad = !loaded && !list.isError(),
                                           .isLoadingMore = loaded && loaded->isLoadingMore,
                                           .loadedCount = loaded ? int(loaded->items->size()) : 0});
}

// Without a loaded list or its pagination data the answer is false, so paging cannot run ahead of
// the first result. Order pagination is asked per dataset; other pagination data only has one
// answer for the whole list.
bool ordersHaveMore(const OrderPage& list, OrderDataset dataset)
{
    const auto* loaded = list.asLoaded();
    if (!loaded || !loaded->meta) {
        return false;
    }
    if (const auto* meta = dynamic_cast<const OrderPaginationEntity*>(loaded->meta.get())) {
        return meta->hasMoreForDataset(orderDatasetName(dataset));
    }
    return loaded->meta->hasMore();
}

// The item count comes from the window's slice of what is loaded, so a short last page reports its
// real size: bounds 20 to 27 give 7. The total stays unset when the pagination data does not give
// one.
AppPagesFooter::Args ordersPagesFooterArgs(const OrderPage& list, OrderDataset dataset, const CursorPageWindow& window)
{
    AppPagesFooter::Args footer;
    const auto* loaded = list.asLoaded();
    const int size = loaded ? int(loaded->items->size()) : 0;
    const auto [from, to] = window.sliceBounds(size);
    footer.page = window.page();
    footer.fetchedPages = window.pageCount();
    footer.startIndex = window.startIndex();
    footer.pageItemCount = to - from;
    // The general total in the else branch is read only when the data is not order pagination.
    // Order pagination that has no total for this dataset therefore leaves the footer's total
    // unset.
    if (const auto* meta = loaded ? dynamic_cast<const OrderPaginationEntity*>(loaded->meta.get()) : nullptr) {
        if (const std::optional<qint64> total = meta->totalForDataset(orderDatasetName(dataset))) {
            // Clamped while still 64 bits wide, because narrowing first could wrap: 3000000000
            // becomes 2147483647 and a negative total becomes 0.
            footer.total = int(std::clamp<qint64>(*total, 0, std::numeric_limits<int>::max()));
        }
    } else if (loaded && loaded->meta) {
        if (const std::optional<int> total = loaded->meta->total()) {
            footer.total = std::max(0, *total);
        }
    }
    footer.hasMore = ordersHaveMore(list, dataset);
    footer.isLoadingMore = loaded && loaded->isLoadingMore;
    return footer;
}

// Returns an empty text unless the list is loaded and its order pagination knows the dataset's
// total, so an unknown count is never shown as zero.
QString ordersResultCountText(const OrderPage& list, OrderDataset dataset, bool arabic)
{
    const auto* meta = dynamic_cast<const OrderPaginationEntity*>(list.meta().get());
    if (!list.isLoaded() || !meta) {
        return {};
    }
    const std::optional<qint64> total = meta->totalForDataset(orderDatasetName(dataset));
    if (!total) {
        return {};
    }
    return QString::number(*total) + u' ' + (arabic ? QStringLiteral("الطلبات") : QStringLiteral("Orders"));
}

namespace {

// A chip of the card: [6 glyph 13 · 4 · text 8], 22 high, from `start` (its
// reading start); returns its width.
double paintCardChip(QPainter& p, QPointF start, const OrderCardChip& chip, const ChipColors& colors, bool rtl,
                     const QFont& font)
{
    // The width must be measured with the font that paints the text. With a glyph and a text 40
    // wide it is 8 + 17 + 40 + 8 = 73, the same sum that layoutCardChips() uses to place the chip.
    const QFontMetricsF metrics(font);
    const bool glyph = !chip.glyph.isEmpty();
    const double width = 8 + (glyph ? 13 + 4 : 0) + metrics.horizontalAdvance(chip.text) + 8;
    // `start` is the right edge in a right-to-left layout, so the chip grows leftwards from it.
    const QRectF placed(rtl ? start.x() - width : start.x(), start.y(), width, 22);
    QPainterPath path;
    path.addRoundedRect(placed, 7, 7);
    p.fillPath(path, colors.background);
    const double glyphStart = rtl ? placed.right() - 8 - 13 : placed.left() + 8;
    if (glyph) {
        paintStrokeIcon(p, QRectF(glyphStart, placed.top() + 4.5, 13, 13), orderGlyph(chip.glyph), colors.foreground);
    }
    // Takes the padding and the glyph's 17 off the reading start and 8 off the far side, which
    // leaves exactly the measured text width to centre in.
    const QRectF text = placed.adjusted(rtl ? 8 : (glyph ? 8 + 17 : 8), 0, rtl ? -(glyph ? 8 + 17 : 8) : -8, 0);
    p.setPen(colors.foreground);
    p.setFont(font);
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, chip.text);
    return width;
}

} // namespace

// Mirrors the geometry of paintOrderCard(): margins 14 and 12, a 40 header, a gap of 11 and chips
// 22 high. Change them together, or the content jumps when real cards replace the placeholders.
OrderCardSkeleton::OrderCardSkeleton(bool compact, QWidget* parent) : QWidget(parent), m_compact(compact)
{
    setObjectName(compact ? QStringLiteral("orderCardSkeletonCompact") : QStringLiteral("orderCardSkeleton"));
    // The painted card's box is also its card height less 4, so a placeholder is as tall as a card
    // with a single chip line.
    setFixedHeight((compact ? OrdersListPane::kCompactCardHeight : OrdersListPane::kCardHeight) - 4);
    // ┌ 14 ─────────────────────────────────────────── 14 ┐
    // │ [▢ 40] ▬▬▬▬▬▬▬▬              (▬▬▬▬) status / kind  │
    // │        ▬▬▬▬▬                                      │
    // │ (▬▬▬) (▬▬▬) (▬▬▬)            wide: three chips     │
    // │ (▬▬▬) (▬▬▬)            ▬▬   compact: two, a line   │
    // └───────────────────────────────────────────────────┘
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(11);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(AppSkeleton::box(40, 40, 10));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(8);
    lines->addWidget(AppSkeleton::line(14, 120));
    lines->addWidget(AppSkeleton::line(10, 80));
    header->addLayout(lines);
    header->addStretch(1);
    header->addWidget(AppSkeleton::box(compact ? 64 : 96, 22, 7), 0, Qt::AlignTop);
    column->addLayout(header);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    for (int i = 0; i < (compact ? 2 : 3); ++i) {
        chips->addWidget(AppSkeleton::box(compact ? 56 : 72, 22, 7));
    }
    chips->addStretch(1);
    if (compact) {
        chips->addWidget(AppSkeleton::line(10, 70), 0, Qt::AlignVCenter);
    }
    column->addLayout(chips);
}

// Paints only the frame; the child placeholders are drawn on top of it afterwards. The half-unit
// inset keeps the thin border inside the widget, where it is not clipped.
void OrderCardSkeleton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    QPainterPath frame;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    frame.addRoundedRect(box, 16, 16);
    QColor fill = scheme.surface;
    fill.setAlphaF(0.15f);
    p.fillPath(frame, fill);
    QColor border = scheme.outlineVariant;
    border.setAlphaF(0.4f);
    p.setPen(QPen(border, 0.5));
    p.drawPath(frame);
}

namespace {

// Where each chip of a card's row goes: its distance from the inner start
// edge and its line. The first line leaves room for the end's part (the
// total, "View Details"); a chip that does not fit goes to the next line.
struct CardChipSpot {
    OrderCardChip chip;
    double offset = 0;
    int line = 0;
    double width = 0;
};
// One line is counted even when there are no chips, since the row still holds the end's part.
// `endPart` stays 0 when nothing is drawn there, as on a wide card without main order details.
struct CardChipLayout {
    std::vector<CardChipSpot> spots;
    int lines = 1;
    double endPart = 0;
};

// paintOrderCard() scales its small font by the same 0.85. If the two differ, chips are measured
// in one size and painted in another.
QFont cardSmallFont(const QFont& base) { return AppFonts::scaled(base, 0.85); }
QFont cardLinkFont(const QFont& base)
{
    QFont link = cardSmallFont(base);
    link.setWeight(QFont::DemiBold);
    return link;
}
QFont cardAmountFont(const QFont& base)
{
    QFont amount = base;
    amount.setWeight(QFont::DemiBold);
    return amount;
}
// The inner width of a card drawn in a row `rowWidth` wide.
double cardInnerWidth(double rowWidth) { return std::max(0.0, rowWidth - 14 - 28); }

CardChipLayout layoutCardChips(const QWidget* context, const OrderEntity& order, bool compact, const QFont& base,
                               double innerWidth)
{
    CardChipLayout layout;
    const bool arabic = isAr(context);
    if (compact) {
        layout.endPart = QFontMetricsF(cardLinkFont(base)).horizontalAdvance(textIn(context, OrdersTexts::viewDetails()));
    } else if (const MainOrderDetails* main = order.main()) {
        layout.endPart = SarPrice::paintedWidth(main->totalPrice, cardAmountFont(base));
    }
    const QFontMetricsF metrics(cardSmallFont(base));
    double used = 0;
    for (OrderCardChip& chip : orderCardChips(order, arabic, compact)) {
        const double width = 8 + (chip.glyph.isEmpty() ? 0 : 17) + metrics.horizontalAdvance(chip.text) + 8;
        const double limit = layout.lines == 1 && layout.endPart > 0 ? innerWidth - layout.endPart - 8 : innerWidth;
        // A chip that starts a line is placed whatever its width; without the test on `used`, a
        // chip wider than the limit would open an empty line before it.
        if (used > 0 && used + width > limit) {
            ++layout.lines;
            used = 0;
        }
        // The chip is moved out here, so its glyph and text must be measured before this point.
        layout.spots.push_back({std::move(chip), used, layout.lines - 1, width});
        used += width + 6;
    }
    return layout;
}

// The distance from one chip line to the next: the chip's height of 22 and a gap of 6.
constexpr int kChipLine = 22 + 6;

} // namespace

int orderCardHeight(const QWidget* context, const OrderEntity& order, bool compact, const QFont& font, int rowWidth)
{
    const int base = compact ? OrdersListPane::kCompactCardHeight : OrdersListPane::kCardHeight;
    // The base height already holds one chip line, so three lines add 2 * 28 = 56. The inner width
    // takes off the card's insets of 2 and 12 and its paddings of 14 each: a row 400 wide leaves
    // 358, the same width paintOrderCard() lays its chips out in.
    return base + (layoutCardChips(context, order, compact, font, cardInnerWidth(rowWidth)).lines - 1) * kChipLine;
}

// Draws in the row's rectangle but takes the height from `look`, which must come from
// orderCardHeight() for the same font and row width; otherwise wrapped chips fall outside the
// frame. The painter's state is changed and not restored here, which is left to the caller.
void paintOrderCard(QPainter& p, const QWidget* context, const QStyleOptionViewItem& option, const OrderEntity& order,
                    const OrderCardLook& look)
{
    // Wide:
    // ┌ 14 ───────────────────────────────────────────────────── 14 ┐
    // │ [tile 40] #ORD-1042                     [Pending · 12 min] │  header 40
    // │           ▣ Today 10:04                                    │
    // │ 11                                                         │
    // │ [▭ Cash On Del.][▣ New][⛟ Pickup][▣ 3 Items]      12.50 ﷼ │  chips 22
    // └────────────────────────────────────────────────────────────┘
    // Compact: the kind chip at the header's end; the status, parent and
    // item count chips, then "View Details" at the end.
    const bool rtl = context->isRightToLeft();
    const bool arabic = isAr(context);
    const bool dark = isDark(context);
    const ColorScheme scheme = colorScheme(context);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of 2 at the left and top is the room that the selection ring needs, as its outer
    // edge lies 2 outside the box.
    const QRectF card = QRectF(option.rect).adjusted(2, 2, -12, 0);
    // The row's own height is not used because it includes the 12 added between cards by the
    // height callback.
    const QRectF box(card.left(), card.top(), card.width(), look.height - 4);
    QPainterPath frame;
    frame.addRoundedRect(box, 12, 12);
    if (look.compact) {
        if (!dark) {
            QPainterPath shadow;
            shadow.addRoundedRect(box.translated(0, 1.5), 12, 12);
            p.fillPath(shadow, withAlpha(scheme.shadow.isValid() ? scheme.shadow : QColor(Qt::black), 0.06));
        }
        p.fillPath(frame, scheme.surfaceContainerLowOr());
        p.setPen(QPen(withAlpha(scheme.outlineVariant, 0.5), 0.5));
        p.drawPath(frame);
    } else {
        p.fillPath(frame, surfaces(context).card());
        if (look.selected) {
            // The glow, then the 2-wide ring outside a thin primary border.
            for (int i = 4; i >= 1; --i) {
                QPainterPath glow;
                glow.addRoundedRect(box.adjusted(-i, -i, i, i), 12 + i, 12 + i);
                // Each ring further out is fainter: in the dark theme the opacity falls from 0.4 /
                // 2 = 0.2 nearest the card to 0.4 / 5 = 0.08 at the outermost.
                p.setPen(QPen(withAlpha(scheme.primary, (dark ? 0.4 : 0.2) / (i + 1)), 1));
                p.drawPath(glow);
            }
            p.setPen(QPen(scheme.primary, 2));
            p.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 13, 13);
            p.setPen(QPen(scheme.primary, 0.7));
        } else {
            p.setPen(QPen(withAlpha(scheme.outlineVariant, dark ? 0.9 : 0.4), 0.5));
        }
        p.drawPath(frame);
    }
    const QRectF inner = box.adjusted(14, 12, -14, -12);
    const double start = rtl ? inner.right() : inner.left();
    const double end = rtl ? inner.left() : inner.right();
    // Lets positions be computed once in reading direction. With a start of 344 in a right-to-left
    // layout, an offset of 106 lands at 344 - 106 = 238.
    const double sign = rtl ? -1 : 1;
    QFont title = option.font;
    title.setWeight(look.compact ? QFont::DemiBold : QFont::Bold);
    const QFont small = AppFonts::scaled(option.font, 0.85);
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF smallMetrics(small);

    // The tile: the order's glyph on the primary tint.
    const QRectF tile(rtl ? start - 40 : start, inner.top(), 40, 40);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 10, 10);
    p.fillPath(tilePath, withAlpha(scheme.primary, 0.12));
    paintStrokeIcon(p, tile.adjusted(10, 10, -10, -10),
                    orderGlyph(order.type == OrderType::subOrder ? QStringLiteral("tree") : QStringLiteral("receipt")),
                    scheme.primary);

    // The header's end: the live flag (wide) or the kind chip (compact).
    double endWidth = 0;
    if (look.compact) {
        const OrderCardChip kind{orderKindLabel(order, arabic), orderKindTone(order), QStringLiteral("parcel")};
        const ChipColors colors = toneColors(context, kind.tone);
        const QFontMetricsF metrics(small);
        // The width is needed before painting, because the chip is placed by its reading start
        // while it has to finish at the card's end. It must equal what paintCardChip() works out.
        // The 9 added to the top centres a chip of 22 in the header of 40.
        endWidth = 8 + 17 + metrics.horizontalAdvance(kind.text) + 8;
        paintCardChip(p, QPointF(end - sign * endWidth, inner.top() + 9), kind, colors, rtl, small);
    } else {
        const OrderFlag flag = flagForOrder(order, look.now, arabic);
        const ChipColors tone = toneColors(context, flag.statusTone);
        const ChipColors colors{tone.foreground, dark ? withAlpha(tone.foreground, 0.22) : withAlpha(tone.background, 0.45)};
        const OrderCardChip chip{flag.statusAndElapsed(), flag.statusTone, QString()};
        // This chip has no glyph, so only the two paddings of 8 are added to the text.
        endWidth = 16 + smallMetrics.horizontalAdvance(chip.text);
        paintCardChip(p, QPointF(end - sign * endWidth, inner.top() + 9), chip, colors, rtl, small);
    }

    // The reference over a calendar glyph and the time.
    const double textStart = start + sign * (40 + 10);
    // What remains between the tile and the end chip: an inner width of 300 with a chip of 90
    // leaves 300 - 50 - 90 - 8 = 152. A very narrow card gives 0 rather than a negative width, and
    // longer texts are elided.
    const double textWidth = std::max(0.0, inner.width() - 50 - endWidth - 8);
    const QString ref = ltrIsolated(orderRef(order, arabic));
    p.setFont(title);
    p.setPen(scheme.onSurface);
    p.drawText(QRectF(rtl ? textStart - textWidth : textStart, inner.top() + 1, textWidth, titleMetrics.height()),
               startAlignment(rtl) | Qt::AlignVCenter | Qt::TextSingleLine,
               titleMetrics.elidedText(ref, Qt::ElideRight, textWidth));
    // Measured up from the tile's lower edge, so the time ends 1 above it whatever the font's
    // height.
    const double timeTop = inner.top() + 40 - smallMetrics.height() - 1;
    paintStrokeIcon(p, QRectF(rtl ? textStart - 13 : textStart, timeTop + (smallMetrics.height() - 13) / 2, 13, 13),
                    orderGlyph(QStringLiteral("calendar")), scheme.outline);
    p.setFont(small);
    p.setPen(scheme.outline);
    // The calendar glyph of 13 and its gap of 4 come out of the width shared with the reference.
    const double timeWidth = std::max(0.0, textWidth - 17);
    p.drawText(QRectF(rtl ? textStart - 17 - timeWidth : textStart + 17, timeTop, timeWidth, smallMetrics.height()),
               startAlignment(rtl) | Qt::AlignVCenter | Qt::TextSingleLine,
               smallMetrics.elidedText(ltrIsolated(look.created), Qt::ElideRight, timeWidth));

    // The chip row, 6 apart, and at its end the total (wide, a main order)
    // or "View Details" (compact). A chip that would run into the end's
    // part is left out, never drawn over it.
    const double rowTop = inner.top() + 40 + 11;
    // Repeats the layout that orderCardHeight() measured, from the same order, font and inner
    // width, so the lines drawn here are the lines the card has room for.
    const CardChipLayout chips = layoutCardChips(context, order, look.compact, option.font, inner.width());
    if (look.compact) {
        const QString details = textIn(context, OrdersTexts::viewDetails());
        p.setFont(cardLinkFont(option.font));
        p.setPen(scheme.primary);
        p.drawText(QRectF(rtl ? end : end - chips.endPart, rowTop, chips.endPart + 1, 22),
                   endAlignment(rtl) | Qt::AlignVCenter | Qt::TextSingleLine, details);
    } else if (const MainOrderDetails* main = order.main()) {
        const QFont amount = cardAmountFont(option.font);
        const QFontMetricsF metrics(amount);
        // Turns the row's middle into a baseline. With an ascent of 12 and a descent of 4 the
        // baseline sits 4 below the middle, and the text reaches 8 above and 8 below it.
        paintAmount(p, QPointF(end, 0), rowTop + 11 + (metrics.ascent() - metrics.descent()) / 2, main->totalPrice,
                    scheme.onSurface, rtl, amount);
    }
    for (const CardChipSpot& spot : chips.spots) {
        ChipColors colors = toneColors(context, spot.chip.tone);
        if (spot.chip.tone == OrderTone::outline) {
            colors.foreground = scheme.outline;
            const bool itemCount = look.compact && spot.chip.glyph == QLatin1String("parcel");
            colors.background = itemCount ? scheme.surfaceContainerLowOr() : scheme.surfaceContainerHighOr();
        }
        // Wide cards replace any background chosen above with a faint tint of the chip's
        // foreground, so the surface colours picked for outline chips show only in the compact
        // form.
        if (!look.compact) {
            colors.background = withAlpha(colors.foreground, 0.07);
        }
        paintCardChip(p, QPointF(start + sign * spot.offset, rowTop + spot.line * kChipLine), spot.chip, colors, rtl, small);
    }
}

// Builds the widgets, connects them and ends with a first render(), which needs the list, the
// count and, in the wide form, the footer to exist. The search bar and the footer are optional, so
// their pointers must be tested, or the form checked, before use.
OrdersListPane::OrdersListPane(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(m_args.compact ? QStringLiteral("ordersCompactList") : QStringLiteral("ordersListPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The callbacks below capture this shared pointer by value, which keeps the bloc alive for as
    // long as any of them exists.
    const std::shared_ptr<OrdersBloc> bloc = m_args.view.bloc;
    if (m_args.showSearch) {
        AppSearchBarOptions search;
        search.label = textIn(this, OrdersTexts::searchHint());
        search.hint = textIn(this, OrdersTexts::search());
        search.debounce = std::chrono::milliseconds(400);
        search.height = 43;
        // Typing, submitting and clearing all send the same event, and clearing is simply a search
        // for an empty text. The list changes only when the bloc answers with a new state.
        search.onChanged = [bloc](const QString& text) { bloc->add(OrdersEvents::SearchOrders{text}); };
        search.onSubmitted = [bloc](const QString& text) { bloc->add(OrdersEvents::SearchOrders{text}); };
        search.onCleared = [bloc] { bloc->add(OrdersEvents::SearchOrders{QString()}); };
        m_search = new AppSearchBar(search);
        m_search->setObjectName(QStringLiteral("ordersSearch"));
        m_search->setText(bloc->state().scope().search);
        column->addWidget(ordersSearchWithFilter(m_search, m_args.view, this));
    }
    m_count = new KitLabel(QString(), TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    m_count->setObjectName(QStringLiteral("ordersResultCount"));
    column->addWidget(m_count);

    AppPagedListOptions options;
    options.row.height = [this](const std::any& row, int, int width) {
        const auto& entry = std::any_cast<const OrdersListRow&>(row);
        // A row without an order is a day divider; the painting, the accessible text and the
        // activation make the same distinction.
        if (!entry.order) {
            return kDividerHeight;
        }
        // A card whose chips wrap grows by a chip line for each.
        // Asked for a size, a view gives no width: the rows are as wide as
        // its viewport.
        if (width <= 0 && m_list) {
            width = m_list->listView()->viewport()->width();
        }
        // `m_list` is still null while the list is being constructed with these options, hence the
        // fallback to the pane's own font. The 12 added is the gap below a card and belongs to the
        // row, not to the card.
        return orderCardHeight(this, *entry.order, m_args.compact, m_list ? m_list->listView()->font() : font(), width) + 12;
    };
    options.row.paint = [this](QPainter* painter, const QStyleOptionViewItem& option, const std::any& row, int) {
        paintRow(painter, option, row);
    };
    // Keys identify rows across rebuilds: render() finds its scroll anchor again by key, and
    // rowOf() looks orders up by it.
    options.keyOf = [](const std::any& row) { return std::any_cast<const OrdersListRow&>(row).key(); };
    const bool compact = m_args.compact;
    options.skeleton = [this, compact] {
        SkeletonListOptions skeleton;
        skeleton.itemBuilder = [compact](int) -> QWidget* { return new OrderCardSkeleton(compact); };
        skeleton.separator = 12;
        skeleton.padding = EdgeInsets{0, 0, 0, compact ? 16.0 : 8.0};
        QWidget* list = AppSkeleton::list(this, skeleton);
        list->setObjectName(QStringLiteral("ordersSkeleton"));
        return list;
    };
    options.emptyMessage = textIn(this, OrdersTexts::noOrders());
    options.onRetry = [bloc] {
        OrdersEvents::LoadTab reload;
        reload.refresh = true;
        bloc->add(reload);
    };
    // Only the compact form gets this callback. The wide form asks for more through nextPage(), so
    // scrolling to the end of a page does not load another.
    if (m_args.compact) {
        options.onLoadMore = [bloc] { bloc->add(OrdersEvents::LoadMore{}); };
    }
    m_list = new AppPagedList(options);
    m_list->setObjectName(QStringLiteral("ordersList"));
    // A screen reader meets a card as its reference, status and customer,
    // a day's divider as its day.
    m_list->listView()->pagedModel()->setTextOf([this](const std::any& row) {
        const auto& entry = std::any_cast<const OrdersListRow&>(row);
        if (!entry.order) {
            // The part before the first '#' is the label to show, so a divider of "Today#2" reads
            // "Today". paintRow() cuts it in the same way.
            return entry.divider.section(u'#', 0, 0);
        }
        const bool arabic = isAr(this);
        const OrderEntity& order = *entry.order;
        QStringList parts{orderRef(order, arabic)};
        const QString status = bilingualIn(order.localizedStatus, arabic);
        // The raw status stands in when there is no localized one, so the card is never read out
        // without this part.
        parts << (status.isEmpty() ? order.status : status);
        if (const MainOrderDetails* main = order.main(); main && !main->customer.fullName.trimmed().isEmpty()) {
            parts << main->customer.fullName.trimmed();
        }
        return parts.join(QStringLiteral(" · "));
    });
    column->addWidget(m_list, 1);
    if (!m_args.compact) {
        m_footer = new AppPagesFooter({});
        m_footer->setObjectName(QStringLiteral("ordersListFooter"));
        m_footer->hide();
        column->addWidget(m_footer);
    }
    auto* view = m_list->listView();
    // A resize of the viewport reaches this pane only through eventFilter().
    view->viewport()->installEventFilter(this);
    view->setAccessibleName(textIn(this, OrdersTexts::orders()));
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    connect(view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) { activateRow(index.row()); });

    connect(bloc.get(), &BlocBase::stateChanged, this, &OrdersListPane::render);
    // The cards' flags ("Pending · 12 min") move on once a minute.
    if (m_args.view.services && m_args.view.services->everyMinute) {
        // A repaint is enough, because paintRow() reads the time anew for each card and the rows
        // themselves are not rebuilt.
        m_tick = m_args.view.services->everyMinute([this] { m_list->listView()->viewport()->update(); });
    }
    watchLanguage(this, [this] {
        // The orders are the same after a change of language, so render() would take its early
        // return. Forgetting the shown list makes a loaded one differ again, and its rows and
        // labels are rebuilt.
        m_shown = OrderPage::idle();
        render();
    });
    render();
}

OrdersListPane::~OrdersListPane() = default;

// Card heights depend on the width through chip wrapping, so a new viewport width needs a new
// layout. Comparing with the last width skips resizes that change only the height. The event is
// passed on, so the view still handles it.
bool OrdersListPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_list && watched == m_list->listView()->viewport()) {
        const int width = m_list->listView()->viewport()->width();
        if (width != m_laidWidth) {
            m_laidWidth = width;
            m_list->listView()->doItemsLayout();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A clock passed in the arguments takes precedence over the shared one.
QDateTime OrdersListPane::now() const
{
    return m_args.now ? m_args.now() : clock().now();
}

// Runs on each state change, language change and page move, so it must be cheap when nothing
// visible changed. It first updates the footer, count, search text and empty message, then stops
// early if list, key and page match what is shown. Otherwise it rebuilds the rows and settles the
// scroll position.
void OrdersListPane::render()
{
    const OrdersState& state = m_args.view.bloc->state();
    const DatasetScope& scope = state.scope();
    const OrderPage list = scope.currentList();
    // An order is identified by type and id together, as in rowOf(). A selected id without a type
    // is taken as a plain order.
    const std::optional<std::pair<int, qint64>> selected =
        scope.selectedOrderId ? std::optional<std::pair<int, qint64>>({int(scope.selectedOrderType.value_or(OrderType::order)),
                                                                       *scope.selectedOrderId})
                              : std::nullopt;
    const QString key = ordersWindowKey(state);
    CursorPageWindow& window = *m_args.view.pageWindow;
    if (!m_args.compact) {
        // The window must take in the new list before the footer and the page number below are
        // read from it.
        syncOrdersPageWindow(window, list, key);
        showFooter(list);
    }
    // The compact form shows the whole list, so its page is fixed at 0 and can never count as
    // turned.
    const int page = m_args.compact ? 0 : window.page();
    m_count->setText(ordersResultCountText(list, state.activeDataset, isAr(this)));
    // Only an empty box is filled, so a search still on its way through the bloc cannot overwrite
    // what is being typed.
    if (m_search && m_search->text().isEmpty() && !scope.search.isEmpty() && scope.search != m_search->text()) {
        m_search->setText(scope.search); // a search set from outside (the global search's prefill)
    }
    // A search that found nothing says so; filters alone do not.
    m_list->setEmptyMessage(textIn(this, scope.search.trimmed().isEmpty() ? OrdersTexts::noOrders()
                                                                          : OrdersTexts::noSearchResults()));
    // A change of selection alone needs only a repaint, since paintRow() compares each order with
    // `m_selected`; rebuilding the rows for it would be wasted work.
    if (list == m_shown && key == m_shownScope && page == m_shownPage) {
        if (selected != m_selected) {
            m_selected = selected;
            m_list->listView()->viewport()->update();
        }
        return;
    }
    // Three cases follow. The same key on another page is a turn and goes to the top; the same key
    // and page with changed orders keeps the reader's place; a new key does neither.
    const bool turned = key == m_shownScope && page != m_shownPage;
    const bool sameList = key == m_shownScope && !turned;
    m_shownPage = page;
    m_shown = list;
    m_shownScope = key;
    m_selected = selected;
    const bool arabic = isAr(this);
    const QDateTime at = now();
    // A day label changes with the minute: kept per order until then.
    const qint64 minute = at.toSecsSinceEpoch() / 60;
    // The labels are words in one language, so a change of language empties the cache just as a
    // new minute does.
    if (minute != m_labelMinute || arabic != m_labelArabic) {
        m_dayLabels.clear();
        m_labelMinute = minute;
        m_labelArabic = arabic;
    }
    // Scrolled down, the row at the top of the view stays where it is while
    // orders arrive or leave above it; at the top, new orders show.
    AppPagedListView* view = m_list->listView();
    AppPagedListModel* model = view->pagedModel();
    std::optional<std::pair<QString, int>> anchor;
    if (sameList && view->verticalScrollBar()->value() > 0) {
        const QModelIndex top = view->indexAt(QPoint(1, 1));
        // The model can be asked only for rows it has, and the type test comes before the cast
        // because std::any_cast to a reference throws when the row holds something else.
        if (top.isValid() && top.row() < model->rows() && model->row(top.row()).type() == typeid(OrdersListRow)) {
            // Remembers the key and the position in the viewport instead of the row number, which
            // shifts when orders arrive above.
            anchor.emplace(std::any_cast<const OrdersListRow&>(model->row(top.row())).key(), view->visualRect(top).top());
        }
    }
    // Wide, the rows are the window's page alone; the footer pages on.
    const OrderPage shown = m_args.compact || !list.isLoaded()
                                ? list
                                : OrderPage::loaded(window.slice(*list.asLoaded()->items), nullptr, false);
    // In the wide form the list receives its page without pagination data and marked as not
    // loading more; the footer, filled from the full list, shows both instead.
    m_list->setState<OrderRef>(shown, [this, arabic, at](const std::vector<OrderRef>& orders) {
        std::vector<std::any> rows;
        rows.reserve(orders.size() + 8);
        const auto labelOf = [&](const OrderEntity& order) {
            // Keyed by creation time in milliseconds. The lookup inserts an empty text for a new
            // time, and that emptiness is the sign that the label has yet to be made.
            auto& label = m_dayLabels[order.createdAt.toMSecsSinceEpoch()];
            if (label.isEmpty()) {
                label = orderDayLabel(order.createdAt, at, arabic);
            }
            return label;
        };
        for (OrdersListRow& row : groupOrdersByDay(orders, labelOf)) {
            // The compact list opens on its first order: its first day
            // needs no divider above it.
            if (m_args.compact && rows.empty() && !row.order) {
                // Applies only while no row has been added, so the dividers of later days stay.
                continue;
            }
            rows.emplace_back(std::move(row));
        }
        return rows;
    });
    if (turned) {
        view->scrollToTop();
    }
    if (anchor) {
        // Looked up after the rows were replaced. If the anchor stood at -10 and now stands at
        // 230, the bar moves down by 240 and the card appears not to move. If its order has left
        // the list, the scroll position is left as it is.
        if (const int row = model->rowOfKey(anchor->first); row >= 0) {
            const int moved = view->visualRect(model->index(row)).top() - anchor->second;
            if (moved != 0) {
                view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + moved);
            }
        }
    }
}

// For the wide form only, as the compact one has no footer. Hidden while there is nothing to page
// through: not loaded, failed or empty.
void OrdersListPane::showFooter(const OrderPage& list)
{
    const auto* loaded = list.asLoaded();
    if (!loaded || loaded->items->empty()) {
        m_footer->hide();
        return;
    }
    const OrderDataset dataset = m_args.view.bloc->state().activeDataset;
    AppPagesFooter::Args footer = ordersPagesFooterArgs(list, dataset, *m_args.view.pageWindow);
    // The moves are attached to the arguments first, since the next line moves them into the
    // footer.
    connectOrdersPageMoves(footer, this, m_args.view.pageWindow->page() > 1);
    m_footer->setArgs(std::move(footer));
    m_footer->show();
}

void OrdersListPane::nextPage()
{
    const OrdersState& state = m_args.view.bloc->state();
    const OrderPage list = state.scope().currentList();
    const auto* loaded = list.asLoaded();
    if (m_args.compact || !loaded) {
        return;
    }
    // The window decides whether the next page is already at hand; a true result means that more
    // orders have to be fetched. It is told when a fetch is already running.
    if (m_args.view.pageWindow->next(ordersHaveMore(list, state.activeDataset), loaded->isLoadingMore)) {
        // Past the last page fetched: it shows once it has arrived.
        m_args.view.bloc->add(OrdersEvents::LoadMore{});
    }
    // Moving the window does not change the bloc's state, so no signal would trigger this;
    // previousPage() and goToPage() call it for the same reason.
    render();
}

void OrdersListPane::previousPage()
{
    if (!m_args.compact) {
        m_args.view.pageWindow->prev();
        render();
    }
}

void OrdersListPane::goToPage(int page)
{
    if (!m_args.compact) {
        m_args.view.pageWindow->goTo(page);
        render();
    }
}

// The text built here, type then ':' then id, has to match the key the rows give themselves. The
// result is negative when the order is not among the current rows, which in the wide form means
// not on this page.
int OrdersListPane::rowOf(const OrderEntity& order) const
{
    return m_list->listView()->pagedModel()->rowOfKey(orderTypeWire(order.type) + u':' + QString::number(order.id));
}

void OrdersListPane::activateRow(int row)
{
    AppPagedListModel* model = m_list->listView()->pagedModel();
    if (row < 0 || row >= model->rows()) {
        return;
    }
    // The pointer form of the cast gives null for a row of another kind instead of throwing.
    // Dividers have no order and are ignored as well.
    const auto* entry = std::any_cast<OrdersListRow>(&model->row(row));
    if (!entry || !entry->order) {
        return;
    }
    // The selection is sent in both forms and before `onOpen`, which only the compact form calls.
    m_args.view.bloc->add(OrdersEvents::SelectOrder{entry->order});
    if (m_args.compact && m_args.onOpen) {
        m_args.onOpen(entry->order);
    }
}

// Paints either a divider or a card. The painter is saved once and must be restored on both ways
// out, as pens, fonts and hints are changed freely in between.
void OrdersListPane::paintRow(QPainter* painter, const QStyleOptionViewItem& option, const std::any& row)
{
    const auto& entry = std::any_cast<const OrdersListRow&>(row);
    const bool rtl = isRightToLeft();
    const ColorScheme scheme = colorScheme(this);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!entry.order) {
        // ┌──────────── ( ▣ Today ) ────────────┐ a centred pill in the primary tint
        QFont font = AppFonts::scaled(option.font, 0.92);
        font.setWeight(QFont::DemiBold);
        const QString label = entry.divider.section(u'#', 0, 0);
        // The 44 is 28 for the icon's side and 16 for the text. A label 50 wide gives a pill of 94
        // and a text area of 66, so the label has 8 free on either side.
        const double width = QFontMetricsF(font).horizontalAdvance(label) + 44;
        const QRectF pill(option.rect.center().x() - width / 2, option.rect.top() + 8, width, 24);
        QColor tint = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
        tint.setAlphaF(0.2);
        QPainterPath path;
        path.addRoundedRect(pill, 12, 12);
        painter->fillPath(path, tint);
        const QRectF icon(rtl ? pill.right() - 26 : pill.left() + 10, pill.top() + 4.5, 15, 15);
        paintStrokeIcon(*painter, icon, orderGlyph(QStringLiteral("clock")), scheme.primary);
        painter->setPen(scheme.primary);
        painter->setFont(font);
        painter->drawText(pill.adjusted(rtl ? 0 : 28, 0, rtl ? -28 : 0, 0), Qt::AlignCenter, label);
        painter->restore();
        return;
    }
    // Counts cards only, since a divider has already returned above.
    ++m_painted;
    // The height is worked out from this row's width and font, which keeps the frame in step with
    // the chips. Only the wide form marks a selection, and both type and id must match.
    paintOrderCard(*painter, this, option, *entry.order,
                   {.compact = m_args.compact,
                    .selected = !m_args.compact && m_selected && m_selected->first == int(entry.order->type) &&
                                m_selected->second == entry.order->id,
                    .height = orderCardHeight(this, *entry.order, m_args.compact, option.font, option.rect.width()),
                    .now = now(),
                    .created = createdText(entry.order->createdAt, now(), isAr(this))});
    painter->restore();
}

// Returns a reference into the cache. It holds only until a call with another minute or language
// empties the map, so it should not be kept beyond the painting of the row.
const QString& OrdersListPane::createdText(const QDateTime& createdAt, const QDateTime& at, bool arabic)
{
    // Each formatting reads the device's time zone from the system: kept
    // per order until the minute (and so "Today") or the language changes.
    const qint64 minute = at.toSecsSinceEpoch() / 60;
    // One changed value drops all texts, which also keeps the map from growing past the orders
    // painted within one minute.
    if (minute != m_createdMinute || arabic != m_createdArabic) {
        m_createdTexts.clear();
        m_createdMinute = minute;
        m_createdArabic = arabic;
    }
    // Orders created in the same millisecond share an entry, which is harmless because the text
    // depends on nothing else about the order.
    QString& text = m_createdTexts[createdAt.toMSecsSinceEpoch()];
    if (text.isEmpty()) {
        text = localizedDateTime(this, createdAt);
    }
    return text;
}

} // namespace zarvo
