/*
 * Shows the active deliveries as cards painted by a delegate, with a skeleton, an error or an
 * empty message in their place when the state asks for it. render() turns a bloc state into model
 * rows; layoutCard() measures a row in left-to-right coordinates, and sizing, painting and hit
 * testing read that one cached geometry, mirrored for Arabic. Taps go back as bloc events and, on
 * compact windows, as page openings. While the view is shown, a tick each second repaints the
 * time-left chips alone. After a change of fonts or language, restyle() has to run before rows are
 * measured again.
 */
#include "features/orders_delivery/view/orders_list_view.h"

#include "ui/widgets/kit_scroll_bars.h"

#include "core/helpers/clock.h"
#include "features/orders_delivery/view/delivery_glyphs.h"
#include "features/orders_delivery/view/delivery_rules.h"
#include "core/constant/app_localizations.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_surfaces.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_pull_to_refresh.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_values.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStaticText>
#include <QTextLayout>
#include <cmath>

namespace zarvo::delivery {

namespace {

constexpr double kPad = 14;        // inside the card
constexpr double kGap = 12;        // between cards
constexpr double kTile = 40;
constexpr double kChipHeight = 22;
constexpr double kFooterHeight = 26;
constexpr double kBandHeader = 36;
// Fixed, whatever the text: with line heights of 20 and 16 a title and subtitle take 36 of the 52,
// leaving 8 above and below.
constexpr double kSectionHeight = 52;
constexpr double kEndSpace = 48;   // after the last card

// The fonts and line heights shared by measuring and painting. layoutCard() sizes boxes with them
// and the delegate draws with the same set; a font changed on one side only would elide or
// misplace text. The three line heights are starting values that fontsFor() overwrites from the
// theme.
struct Fonts {
    QFont title, subtitle, from, to, chip, badgeLabel, badgeAmount, pill, link, band, sectionTitle, sectionSub;
    double toLine = 20;
    double lineTitle = 20;
    double lineSub = 16;
};

Fonts fontsFor(const QWidget* context)
{
    const TextTheme t = textTheme(context);
    Fonts f;
    f.title = t.titleSmall().withWeight(600).font();
    f.subtitle = t.bodySmall().font();
    f.from = t.bodySmall().font();
    f.to = t.bodyMedium().withWeight(500).font();
    f.chip = t.labelSmall().withWeight(600).font();
    f.badgeLabel = t.labelSmall().withWeight(600).font();
    // Tabular figures share one width, so amounts line up and a countdown does not shift sideways
    // as its digits change.
    f.badgeAmount = t.labelMedium().withWeight(700).tabular().font();
    f.pill = t.labelSmall().withWeight(600).tabular().font();
    f.link = t.labelMedium().withWeight(700).font();
    f.band = t.labelSmall().withWeight(700).font();
    f.sectionTitle = t.titleSmall().withWeight(600).font();
    f.sectionSub = t.bodySmall().font();
    f.toLine = t.bodyMedium().lineHeight();
    f.lineTitle = t.titleSmall().lineHeight();
    f.lineSub = t.bodySmall().lineHeight();
    return f;
}

double advance(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

// At most `maxLines` lines of `text` wrapped at `width`, the last one elided.
QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines)
{
    QStringList out;
    if (text.isEmpty() || width <= 0) {
        return out;
    }
    // Works on the same string as `text`, so the line positions it reports can be used to cut
    // pieces straight out of `text`.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int consumed = 0;
    while (out.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width has to be set before textStart() and textLength() are read: it is what decides
        // where the line breaks.
        line.setLineWidth(width);
        // The last allowed line takes the whole rest of the text, not just what the layout put on
        // it, so that eliding shows there was more. With maxLines 2, the first line is cut at its
        // break and the second is everything after it, shortened to `width`. A text that fits on
        // one line leaves the loop early and gives one entry.
        const bool last = out.size() + 1 == maxLines;
        if (last) {
            out << QFontMetricsF(font).elidedText(text.mid(consumed).trimmed(), Qt::ElideRight, width);
        } else {
            out << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        consumed = line.textStart() + line.textLength();
        if (consumed >= text.size()) {
            break;
        }
    }
    layout.endLayout();
    return out;
}

// One row of an open band, in the card's left-to-right coordinates. `tile` stays empty for a row
// without a sub-order and `chip` for one without a status; the painter skips them on that. `row`
// is a copy, because the BandModel it comes from lives only inside layoutCard().
struct Section {
    QRectF rect, tile, title, subtitle, chip;
    BandRow row;
};

// A card laid out left to right in row coordinates; painting mirrors it.
struct CardGeometry {
    // The height the list row needs: the card plus the kGap below it. `card` itself leaves the gap
    // out.
    double height = 0;
    QRectF card;
    QRectF tile, title, subtitle, chip;
    StrokeIcon icon;
    QString titleText, subtitleText, chipText;
    std::optional<QString> statusEn;
    bool hasRoute = false;
    bool hasFrom = false;
    QRectF fromLabel, fromText, toLabel;
    QString fromValue;
    QList<QRectF> toRects;
    QStringList toLines;
    bool hasFooter = false;
    QRectF badge, pill, date, link;
    AmountBadgeKind badgeKind = AmountBadgeKind::plain;
    QString badgeLabel, amount;
    // Set only when the footer shows the time left; the painter and partRect() take a null period
    // as "no chip" and the painter then falls back to `dateText`.
    DeliveryPeriodPtr period;
    std::optional<qint64> periodEndMs; // the slot's end, read once
    QString dateText;
    bool hasBand = false;
    QRectF bandHeader, bandBar, chevron;
    QString bandText;
    double progress = 0;
    bool open = false;
    std::vector<Section> sections;
};

// The riyal sign's size in an amount badge.
constexpr double kBadgeSign = 11;

// Left pad 6, dot 6, gap 4, the label, right pad 6: 22 plus the label. chip() places the label 16
// from the start and gives it the width less 22, so the two have to change together.
double chipWidth(const Fonts& f, const QString& label) { return 6 + 6 + 4 + advance(f.chip, label) + 6; }

// Pad 8, icon 14, gap 4, then the label with its gap of 4 if there is one, the price, and a pad of
// 8. paintBadge() walks the same steps; a change here without one there pushes the price out of
// the badge.
double badgeWidth(const Fonts& f, const QString& label, const QString& amount)
{
    double w = 8 + 14 + 4;
    if (!label.isEmpty()) {
        w += advance(f.badgeLabel, label) + 4;
    }
    return w + SarPrice::paintedWidth(amount, f.badgeAmount, kBadgeSign) + 8;
}

// Walks down the card with `y` as the cursor: header, route, footer, band, each part adding its
// own gap above. The entry has to hold an order or a non-null group. With line heights 16 and 20,
// an order with a pickup, one drop-off line, a footer on one row and no band gives
// 14+40+10+20+20+12+26+14 = 156 for the card and 168 for the row.
CardGeometry layoutCard(const CardRow& row, double width, const Fonts& f, const QString& lang, bool arabic,
                        bool bandIsOpen, const QDateTime& now)
{
    CardGeometry g;
    g.card = QRectF(0, 0, width, 0);
    const double inner = width - 2 * kPad;
    double y = kPad;
    const OrderPtr* order = asOrder(row.entry);
    const SubGroupPtr* group = std::get_if<SubGroupPtr>(&row.entry);

    // Header: tile, title over subtitle, status or count chip at the end.
    g.tile = QRectF(kPad, y, kTile, kTile);
    if (order) {
        const OrderEntity& o = **order;
        g.icon = isOnSite(o) ? DeliveryGlyphs::mapPin() : DeliveryGlyphs::truck();
        g.titleText = u'#' + orderReferenceOf(o);
        g.subtitleText = shippingMethodLabel(ShippingMethods::fromWire(mainOf(o).shippingMethod.value_or(QString())), arabic);
        g.statusEn = statusEn(o);
        const QString local = statusText(driverPartOf(o).localizedStatus, lang);
        g.chipText = local.isEmpty() ? statusLabel(g.statusEn, arabic) : local;
    } else {
        const SubGroup& s = **group;
        g.icon = DeliveryGlyphs::packageDown();
        g.titleText = u'#' + s.referenceNumber;
        // An empty group has no first member to read a date from, so it gets no subtitle, and
        // further down no route and no band.
        if (!s.orders.empty()) {
            g.subtitleText = shortTimestamp(driverPartOf(*s.orders.front()).createdAt, arabic).value_or(QString());
        }
        g.chipText = (arabic ? AppLocalizations::arabic() : AppLocalizations::english())
                         .delivery_sub_orders_count(std::int64_t(s.orders.size()));
    }
    // A long status may take at most 45% of the inner width, so the title keeps some room. At a
    // card width of 360 the inner width is 332 and the chip stops at 149.4; its label is elided
    // when painted.
    const double chipW = std::min(inner * 0.45, chipWidth(f, g.chipText));
    g.chip = QRectF(width - kPad - chipW, y + (kTile - kChipHeight) / 2, chipW, kChipHeight);
    const double textX = kPad + kTile + 10;
    const double textW = std::max(0.0, g.chip.left() - 8 - textX);
    const bool hasSubtitle = !g.subtitleText.isEmpty();
    const double textBlock = f.lineTitle + (hasSubtitle ? f.lineSub : 0);
    // Centres the text against the 40 high tile: two lines of 20 and 16 start 2 below its top, a
    // title alone starts 10 below.
    const double textTop = y + (kTile - textBlock) / 2;
    g.title = QRectF(textX, textTop, textW, f.lineTitle);
    g.subtitle = QRectF(textX, textTop + f.lineTitle, textW, f.lineSub);
    y += kTile;

    // Route: "From" (orders) and "To".
    QString pickup;
    QString dropoff;
    if (order && driverPartOf(**order).shipping) {
        const OrderShipping& s = *driverPartOf(**order).shipping;
        pickup = sourceText(s, lang, arabic);
        dropoff = isOnSite(**order) ? destText(s, lang, arabic, true) : destText(s, lang, arabic);
    } else if (group && !(*group)->orders.empty() && driverPartOf(*(*group)->orders.front()).shipping) {
        dropoff = destText(*driverPartOf(*(*group)->orders.front()).shipping, lang, arabic, false, true);
    }
    // An order has a route even without shipping data: the "To" label then stands beside an empty
    // line. The drop-off of a group is read from its first member.
    g.hasRoute = order || (group && !(*group)->orders.empty());
    if (g.hasRoute) {
        y += 10;
        // Both labels get the width of the wider one, so the two values start at the same x in
        // either language.
        const double labelW = std::max(advance(f.from, pick(arabic, "From", "من")), advance(f.from, pick(arabic, "To", "إلى")));
        const double valueX = kPad + labelW + 10;
        const double valueW = std::max(0.0, width - kPad - valueX);
        g.hasFrom = !pickup.isEmpty();
        if (g.hasFrom) {
            g.fromLabel = QRectF(kPad, y, labelW, f.lineSub);
            g.fromText = QRectF(valueX, y, valueW, f.lineSub);
            g.fromValue = QFontMetricsF(f.from).elidedText(pickup, Qt::ElideRight, valueW);
            y += f.lineSub + 4;
        }
        g.toLabel = QRectF(kPad, y + (f.toLine - f.lineSub) / 2, labelW, f.lineSub);
        g.toLines = wrapLines(dropoff, f.to, valueW, 2);
        // An empty drop-off still takes one line; otherwise the "To" label would have no height of
        // its own and the footer would move up over it.
        if (g.toLines.isEmpty()) {
            g.toLines << QString();
        }
        for (int i = 0; i < g.toLines.size(); ++i) {
            g.toRects << QRectF(valueX, y, valueW, f.toLine);
            y += f.toLine;
        }
    }

    // Footer (orders): the amount, the time left or the date, "View Details".
    if (order) {
        const OrderEntity& o = **order;
        g.hasFooter = true;
        y += 12;
        g.badgeKind = amountBadgeKind(o);
        g.badgeLabel = g.badgeKind == AmountBadgeKind::collect ? pick(arabic, "Collect", "تحصيل")
                     : g.badgeKind == AmountBadgeKind::paid    ? pick(arabic, "Paid", "مدفوع")
                                                               : QString();
        g.amount = walletAmount(mainOf(o).totalPrice);
        const double linkW = advance(f.link, pick(arabic, "View Details", "عرض التفاصيل"));
        // The badge gives way to the link and stays 12 clear of it. At width 360 with a link of
        // 80, the link starts at 266 and the badge may be 332-80-12 = 240 wide, ending at 254.
        const double badgeW = std::min(inner - linkW - 12, badgeWidth(f, g.badgeLabel, g.amount));
        g.badge = QRectF(kPad, y, badgeW, kFooterHeight);
        double secondW = 0;
        if (showsTimeLeft(o)) {
            g.period = deliveryPeriodOf(*order);
            // The difference is in microseconds, the stored end in milliseconds. Keeping the end
            // and not the difference lets paintPill() work out the time left at each paint without
            // a new layout. Without a difference there is no end, and the chip shows the period's
            // own display text.
            const std::optional<qint64> d = deliveryDifferenceMicros(*deliveryPeriodOf(*order), now);
            if (d) {
                g.periodEndMs = now.toMSecsSinceEpoch() + *d / 1000;
            }
            secondW = 8 + 12 + 4 + advance(f.pill, d ? timeLeftText(*d, arabic) : deliveryPeriodOf(*order)->display.value_or(QString())) + 8;
        } else if (const std::optional<QString> created = shortTimestamp(driverPartOf(o).createdAt, arabic)) {
            g.dateText = *created;
            secondW = 14 + 4 + advance(f.pill, g.dateText);
        }
        g.link = QRectF(width - kPad - linkW, y, linkW, kFooterHeight);
        double second = g.badge.right() + 8;
        double secondY = y;
        // Example at width 360 with a link starting at 266: a badge 120 wide ends at 134, so the
        // second item starts at 142 and may be up to 116 wide. Anything wider goes to the start of
        // a row 32 lower, and the card grows by those 32.
        if (secondW > 0 && second + secondW > g.link.left() - 8) {
            second = kPad; // too narrow: the chip wraps under the amount
            secondY = y + kFooterHeight + 6;
        }
        if (g.period) {
            g.pill = QRectF(second, secondY + 2, secondW, kFooterHeight - 4);
        } else if (!g.dateText.isEmpty()) {
            g.date = QRectF(second, secondY, secondW, kFooterHeight);
        }
        // Continues below whichever footer row came last: the wrapped one if the chip or date
        // moved down, the first one otherwise.
        y = (secondW > 0 ? secondY : y) + kFooterHeight;
    }

    // The band of sections.
    BandModel band;
    // An order has a band only when it has sub-orders; a group has one as soon as it has a member.
    // A closed band adds 12+36+4 = 52 where a card without one ends in its 14 of padding.
    if (order && !mainOf(**order).subOrders.items.empty()) {
        band = orderBand(**order, arabic, lang);
        g.hasBand = true;
    } else if (group && !(*group)->orders.empty()) {
        band = groupBand(**group, row.selectedSub, arabic, lang);
        g.hasBand = true;
    }
    if (g.hasBand) {
        y += 12;
        g.bandText = band.text.toUpper();
        g.progress = band.progress;
        g.open = bandIsOpen;
        g.bandHeader = QRectF(0, y, width, kBandHeader);
        g.chevron = QRectF(width - kPad - 16, y + (kBandHeader - 16) / 2, 16, 16);
        g.bandBar = QRectF(g.chevron.left() - 10 - 56, y + kBandHeader / 2 - 2, 56, 4);
        y += kBandHeader;
        if (g.open) {
            for (const BandRow& r : band.rows) {
                Section s;
                s.row = r;
                s.rect = QRectF(0, y, width, kSectionHeight);
                // Rows that carry a sub-order get a leading tile, which moves their text in by 40;
                // the others start at the card's padding.
                const bool tappable = r.sub != nullptr;
                double x = kPad;
                if (tappable) {
                    s.tile = QRectF(x, y + (kSectionHeight - 30) / 2, 30, 30);
                    x += 30 + 10;
                }
                const double chipW2 = r.statusEn ? std::min(inner * 0.4, chipWidth(f, r.statusText.isEmpty()
                                                                                    ? statusLabel(r.statusEn, arabic)
                                                                                    : r.statusText))
                                                 : 0;
                if (r.statusEn) {
                    s.chip = QRectF(width - kPad - chipW2, y + (kSectionHeight - kChipHeight) / 2, chipW2, kChipHeight);
                }
                // The title ends 8 before the chip, or at the card's padding when there is no
                // status. The lower bound of zero keeps a very narrow card from giving the text a
                // negative width.
                const double textW2 = std::max(0.0, (r.statusEn ? s.chip.left() - 8 : width - kPad) - x);
                const double block = f.lineTitle + (r.subtitle.isEmpty() ? 0 : f.lineSub);
                s.title = QRectF(x, y + (kSectionHeight - block) / 2, textW2, f.lineTitle);
                s.subtitle = QRectF(x, s.title.bottom(), textW2, f.lineSub);
                g.sections.push_back(s);
                y += kSectionHeight;
            }
        }
        y += 4;
    } else {
        y += kPad;
    }
    // Set last, since the height is known only once every part has been placed. The gap goes to
    // the row and not to the card, so that onTap() can tell a tap between two cards from one on a
    // card.
    g.card.setHeight(y);
    g.height = y + kGap;
    return g;
}

// What a screen reader hears for a card: reference, status and amount for an order, reference and
// number of sub-orders for a group. The status follows the chip's rule, the localized text first
// and the label of the English status when that is empty, so that what is heard and what is seen
// agree.
QString cardAccessibleText(const CardRow& row, bool arabic, const QString& lang)
{
    if (const auto* order = asOrder(row.entry)) {
        const OrderEntity& o = **order;
        const QString local = statusText(driverPartOf(o).localizedStatus, lang);
        return u'#' + orderReferenceOf(o) + QStringLiteral(", ")
            + (local.isEmpty() ? statusLabel(statusEn(o), arabic) : local) + QStringLiteral(", ")
            + moneyInText(arabic, walletAmount(mainOf(o).totalPrice));
    }
    const SubGroup& g = *std::get<SubGroupPtr>(row.entry);
    return u'#' + g.referenceNumber + QStringLiteral(", ")
        + (arabic ? AppLocalizations::arabic() : AppLocalizations::english()).delivery_sub_orders_count(std::int64_t(g.orders.size()));
}

} // namespace

// The stable name of a card, used for the model's rows, the delegate's cache and the bands' fold
// states. The prefix keeps the two kinds apart: order 12 is "o:12" and a group with reference 12
// is "g:12". A card that comes back in a later state under the same key keeps its fold.
QString cardKey(const Entry& entry)
{
    if (const auto* order = asOrder(entry)) {
        return QStringLiteral("o:%1").arg((*order)->id);
    }
    return QStringLiteral("g:") + std::get<SubGroupPtr>(entry)->referenceNumber;
}

// The cards are painted, not built of widgets, so their text has to reach assistive technology
// through the model. An index at or past rows() is left to the base class, because card() has
// nothing for it.
QVariant OrdersListModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.row() < rows() && (role == Qt::AccessibleTextRole || role == Qt::DisplayRole)) {
        return cardAccessibleText(card(index.row()), arabic, language);
    }
    return AppPagedListModel::data(index, role);
}

// Returns a reference into the model's own row, valid until the rows are replaced. The pointer
// form of any_cast gives null for another type and is dereferenced unchecked, so setRows() may be
// handed nothing but CardRow, as render() does.
const CardRow& OrdersListModel::card(int row) const { return *std::any_cast<CardRow>(&this->row(row)); }

// Paints the cards and tells their heights; the geometry of a card is kept
// until its row, its width or its band's fold changes.
// The list that tells its delegate which area a paint covers.
class CardsListView final : public QListView {
public:
    // Empty outside a paint event; the delegate then paints the whole card.
    [[nodiscard]] const QRegion& exposed() const { return m_exposed; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        m_exposed = event->region();
        QListView::paintEvent(event);
        m_exposed = QRegion();
    }

private:
    QRegion m_exposed;
};

// Measures, paints and hit-tests cards for the view. The caches are mutable because Qt calls
// sizeHint() and paint() as const methods and both may need to fill them.
class OrderCardDelegate final : public QStyledItemDelegate {
public:
    explicit OrderCardDelegate(OrdersListView* view) : QStyledItemDelegate(view), m_view(view) { restyle(); }

    // Drops what was made with the old fonts or language. Neither is part of a cache key, so
    // geometries or laid-out texts kept here would go on showing the former ones. The pixmap
    // caches can stay: their keys hold colour and pixel ratio, and they contain no text.
    void restyle()
    {
        m_fonts = fontsFor(m_view);
        m_cache.clear();
        m_pillTexts.clear();
    }

    // Returns the card's layout, making it again when something it depends on has changed. The
    // reference points into the hash and lasts until the next insertion or clear, so a caller has
    // to be done with it before asking for another card or starting a new layout.
    const CardGeometry& geometry(int rowIndex, double width) const
    {
        const CardRow& row = m_view->m_model->card(rowIndex);
        const QString key = cardKey(row.entry);
        const void* identity = std::visit([](const auto& p) -> const void* { return p.get(); }, row.entry);
        const bool anySelected = row.selectedSub.has_value();
        const bool open = m_view->bandOpen(key, anySelected);
        auto it = m_cache.find(key);
        // A new entry object under the same key counts as changed data, even if its content is
        // equal. A card has one cached layout at a time, so two widths asked for in turn would
        // each replace the other.
        if (it == m_cache.end() || it->identity != identity || it->width != width || it->open != open
            || it->selected != row.selected || it->selectedSub != row.selectedSub) {
            Cached cached{identity, width, open, row.selected, row.selectedSub,
                          layoutCard(row, width, m_fonts, m_view->m_model->language, m_view->m_model->arabic, open,
                                     clock().now())};
            it = m_cache.insert(key, std::move(cached));
        }
        return it->geometry;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Qt may ask for a size before it has a rectangle to offer; the viewport's width is then
        // the width the row will get.
        const double width = option.rect.width() > 0 ? option.rect.width() : m_view->m_list->viewport()->width();
        double h = geometry(index.row(), width).height;
        if (index.row() == m_view->m_model->rows() - 1) {
            h += kEndSpace;
        }
        return QSize(int(width), int(std::ceil(h)));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const CardGeometry& g = geometry(index.row(), option.rect.width());
        const CardRow& row = m_view->m_model->card(index.row());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The second's tick asks for the time-left chip alone: only it is painted again.
        const auto* cards = static_cast<const CardsListView*>(m_view->m_list);
        // This region is in viewport coordinates, like option.rect, so the comparison with the
        // chip is made before the painter is moved to the row's corner.
        const QRegion& exposed = cards->exposed();
        const QRect inCard = exposed.isEmpty() ? QRect() : exposed.intersected(option.rect).boundingRect();
        const QRectF pill = g.period ? mirror(g.pill, option.rect.width()).translated(option.rect.topLeft()) : QRectF();
        painter->translate(option.rect.topLeft());
        // The margin of 2 belongs with tickTimeLeft(), which rounds the chip outwards to whole
        // pixels (less than 1) and adds 1 more. A chip starting at 10.3 is updated from 9, within
        // the 8.3 allowed here. With a smaller margin each tick would repaint the whole card.
        if (!pill.isEmpty() && !inCard.isEmpty() && pill.adjusted(-2, -2, 2, 2).contains(QRectF(inCard))) {
            // Whole pixels: filled as such, not rasterised as a shape.
            const QRect ground = inCard.translated(-option.rect.topLeft());
            // Puts back the card's ground under the chip, since the chip's own ground is
            // translucent and would grow denser over its last painting. The surface and the 6%
            // tint have to stay the ones paintCard() uses, or a patch would show around the chip.
            painter->fillRect(ground, colorScheme(m_view).surfaceContainerLowestOr());
            if (row.selected) {
                QColor tint = colorScheme(m_view).primary;
                tint.setAlphaF(0.06);
                painter->fillRect(ground, tint);
            }
            paintPill(*painter, g, option.rect.width());
        } else {
            paintCard(*painter, g, row, option.rect.width(), option.state & QStyle::State_HasFocus);
        }
        painter->restore();
    }

    // The card's time-left chip, in row coordinates (mirrored for Arabic).
    QRectF pillRect(int rowIndex, double width) const
    {
        const CardGeometry& g = geometry(rowIndex, width);
        return g.period ? mirror(g.pill, width) : QRectF();
    }
    // Swaps a box between left-to-right and right-to-left placement; applying it twice gives the
    // box back. At width 360 a box from 14 to 54 lands at 306 to 346. It works in row coordinates,
    // so it comes before any shift to the row's place in the viewport.
    [[nodiscard]] QRectF mirror(const QRectF& r, double width) const
    {
        return m_view->isRightToLeft() ? QRectF(width - r.right(), r.top(), r.width(), r.height()) : r;
    }

private:
    struct Cached {
        // Only compared, never dereferenced, so it may outlive the entry it was taken from.
        const void* identity;
        double width;
        bool open;
        bool selected;
        std::optional<qint64> selectedSub;
        CardGeometry geometry;
    };

    // Draws one elided line in a box given in left-to-right coordinates. `start` means the reading
    // start, so with `start` false the text ends at the far side, as the link does.
    void text(QPainter& p, const QRectF& box, const QString& s, const QFont& font, const QColor& color, double width,
              bool start = true) const
    {
        p.setFont(font);
        p.setPen(color);
        const bool rtl = m_view->isRightToLeft();
        // Start text goes left in English and right in Arabic, end text the other way round.
        // AlignAbsolute keeps Qt from swapping the side a second time for a right-to-left painter.
        const Qt::Alignment side = (start != rtl) ? Qt::AlignLeft : Qt::AlignRight;
        p.drawText(mirror(box, width), Qt::AlignVCenter | side | Qt::AlignAbsolute,
                   QFontMetricsF(font).elidedText(s, Qt::ElideRight, box.width()));
    }

    // The tone comes from the English status, never from the label shown, which may be localized.
    // Passing nullopt gives the neutral tone, as the groups' count chips do.
    void chip(QPainter& p, const QRectF& box, const QString& label, const std::optional<QString>& statusEn, double width) const
    {
        const ChipColors tone = toneColors(m_view, statusTone(statusEn));
        const QRectF r = mirror(box, width);
        p.setPen(Qt::NoPen);
        p.setBrush(tone.background);
        p.drawRoundedRect(r, 7, 7);
        const bool rtl = m_view->isRightToLeft();
        const QRectF dot(rtl ? r.right() - 6 - 6 : r.left() + 6, r.center().y() - 3, 6, 6);
        p.setBrush(tone.foreground);
        p.drawEllipse(dot);
        const QRectF labelBox = rtl ? QRectF(r.left() + 6, r.top(), r.width() - 22, r.height())
                                    : QRectF(r.left() + 16, r.top(), r.width() - 22, r.height());
        p.setFont(m_fonts.chip);
        p.setPen(tone.foreground);
        p.drawText(labelBox, Qt::AlignVCenter | (startAlignment(rtl) | Qt::AlignAbsolute),
                   QFontMetricsF(m_fonts.chip).elidedText(label, Qt::ElideRight, labelBox.width()));
    }

    //  ┌──────────────────────────────────────────────┐  kPad all round, radius 12
    //  │ [tile] #REF ............................ chip │
    //  │        method                                │
    //  │ From  pickup name, address                   │
    //  │ To    drop-off (2 lines)                     │
    //  │ [badge] [time | date] ............ View Details │
    //  ├──────────────────────────────────────────────┤  band (sections)
    //  │ 2 OF 3 DELIVERED .............. [bar]  v     │
    //  │ [tile] #SUB-1  pickup ................ chip  │
    //  └──────────────────────────────────────────────┘
    void paintCard(QPainter& p, const CardGeometry& g, const CardRow& row, double width, bool focused) const
    {
        const ColorScheme scheme = colorScheme(m_view);
        const QColor muted = scheme.outline;
        const bool rtl = m_view->isRightToLeft();
        // Frame.
        const QRectF frame = g.card.adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = scheme.surfaceContainerLowestOr();
        QColor ring = surfaces(m_view).edge();
        double ringWidth = 1;
        if (row.selected) {
            QColor tint = scheme.primary;
            tint.setAlphaF(0.06);
            fill = tint;
            ring = scheme.primary;
            ringWidth = 1.5;
        }
        p.setPen(QPen(ring, ringWidth));
        // A selected card is filled twice, first with the opaque surface and then with the tint.
        // The 6% tint alone would let whatever lies behind the card show through.
        p.setBrush(row.selected ? scheme.surfaceContainerLowestOr() : fill);
        p.drawRoundedRect(frame, 12, 12);
        if (row.selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(frame, 12, 12);
        }
        if (focused) {
            p.setPen(QPen(scheme.primary, 2, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(frame.adjusted(2, 2, -2, -2), 10, 10);
        }
        // Header.
        QColor tileFill = scheme.primary;
        tileFill.setAlphaF(0.10);
        p.setPen(Qt::NoPen);
        p.setBrush(tileFill);
        const QRectF tile = mirror(g.tile, width);
        p.drawRoundedRect(tile, 10, 10);
        paintStrokeIcon(p, tile.adjusted(10, 10, -10, -10), g.icon, scheme.primary, 1.6);
        // In Arabic the reference is isolated as left-to-right text, so that the "#" stays in
        // front of it.
        text(p, g.title, rtl ? ltrIsolate(g.titleText) : g.titleText, m_fonts.title, scheme.onSurface, width);
        if (!g.subtitleText.isEmpty()) {
            text(p, g.subtitle, g.subtitleText, m_fonts.subtitle, muted, width);
        }
        if (isOrderItem(row.entry)) {
            chip(p, g.chip, g.chipText, g.statusEn, width);
        } else {
            chip(p, g.chip, g.chipText, std::nullopt, width); // the neutral tone
        }
        // Route.
        if (g.hasRoute) {
            if (g.hasFrom) {
                text(p, g.fromLabel, pick(m_view->m_model->arabic, "From", "من"), m_fonts.from, muted, width);
                text(p, g.fromText, g.fromValue, m_fonts.from, muted, width);
            }
            text(p, g.toLabel, pick(m_view->m_model->arabic, "To", "إلى"), m_fonts.from, muted, width);
            for (int i = 0; i < g.toLines.size(); ++i) {
                text(p, g.toRects[i], g.toLines[i], m_fonts.to, scheme.onSurface, width);
            }
        }
        // Footer.
        if (g.hasFooter) {
            paintBadge(p, g, width);
            if (g.period) {
                paintPill(p, g, width);
            } else if (!g.dateText.isEmpty()) {
                const QRectF d = mirror(g.date, width);
                const QRectF icon(rtl ? d.right() - 14 : d.left(), d.center().y() - 7, 14, 14);
                paintStrokeIcon(p, icon, DeliveryGlyphs::calendar(), muted, 1.5);
                text(p, QRectF(g.date.left() + 18, g.date.top(), g.date.width() - 18, g.date.height()), g.dateText,
                     m_fonts.pill, muted, width);
            }
            text(p, g.link, pick(m_view->m_model->arabic, "View Details", "عرض التفاصيل"), m_fonts.link, scheme.primary,
                 width, false);
        }
        // Band.
        if (g.hasBand) {
            p.setPen(QPen(surfaces(m_view).hairline(), 1));
            p.drawLine(QPointF(g.card.left() + 1, g.bandHeader.top()), QPointF(g.card.right() - 1, g.bandHeader.top()));
            text(p, QRectF(kPad, g.bandHeader.top(), g.bandBar.left() - 10 - kPad, kBandHeader), g.bandText, m_fonts.band,
                 muted, width);
            const QRectF bar = mirror(g.bandBar, width);
            QColor track = scheme.outlineVariant;
            track.setAlphaF(0.4);
            p.setPen(Qt::NoPen);
            p.setBrush(track);
            p.drawRoundedRect(bar, 2, 2);
            QRectF done = bar;
            // The clamp keeps an odd ratio inside the track. At 0.25 the filled part is 14 of the
            // 56; in right-to-left it is then moved to grow from the right end.
            done.setWidth(bar.width() * std::clamp(g.progress, 0.0, 1.0));
            if (rtl) {
                done.moveRight(bar.right());
            }
            p.setBrush(colors(m_view).tones.success.foreground);
            p.drawRoundedRect(done, 2, 2);
            paintStrokeIcon(p, mirror(g.chevron, width), g.open ? AppGlyphs::chevronUp() : AppGlyphs::chevronDown(), muted, 1.6);
            for (const Section& s : g.sections) {
                p.setPen(QPen(surfaces(m_view).hairline(), 1));
                p.drawLine(QPointF(g.card.left() + kPad, s.rect.top()), QPointF(g.card.right() - kPad, s.rect.top()));
                if (s.row.selected) {
                    QColor tint = scheme.primary;
                    tint.setAlphaF(0.08);
                    p.setPen(Qt::NoPen);
                    p.setBrush(tint);
                    // The inset leaves the card's ring at the sides and the hairline above the row
                    // uncovered by the tint. The 3 wide mark sits at the reading start.
                    p.drawRect(mirror(s.rect.adjusted(1, 1, -1, 0), width));
                    p.setBrush(scheme.primary);
                    p.drawRect(mirror(QRectF(1, s.rect.top() + 6, 3, s.rect.height() - 12), width));
                }
                if (!s.tile.isEmpty()) {
                    QColor sub = scheme.primary;
                    sub.setAlphaF(0.10);
                    p.setPen(Qt::NoPen);
                    p.setBrush(sub);
                    const QRectF t = mirror(s.tile, width);
                    p.drawRoundedRect(t, 8, 8);
                    paintStrokeIcon(p, t.adjusted(7, 7, -7, -7), DeliveryGlyphs::package(), scheme.primary, 1.5);
                }
                text(p, s.title, s.row.title, m_fonts.sectionTitle, scheme.onSurface, width);
                if (!s.row.subtitle.isEmpty()) {
                    text(p, s.subtitle, s.row.subtitle, m_fonts.sectionSub, muted, width);
                }
                if (s.row.statusEn) {
                    chip(p, s.chip, s.row.statusText.isEmpty() ? statusLabel(s.row.statusEn, m_view->m_model->arabic)
                                                               : s.row.statusText,
                         s.row.statusEn, width);
                }
            }
        }
    }

    void paintBadge(QPainter& p, const CardGeometry& g, double width) const
    {
        const AppStatusTones tones = colors(m_view).tones;
        const ToneColors tone = g.badgeKind == AmountBadgeKind::collect ? tones.warning : tones.neutral;
        const QRectF r = mirror(g.badge, width);
        QColor border = tone.foreground;
        border.setAlphaF(0.2);
        p.setPen(QPen(border, 0.8));
        p.setBrush(tone.background);
        p.drawRoundedRect(r.adjusted(0.4, 0.4, -0.4, -0.4), 7, 7);
        const bool rtl = m_view->isRightToLeft();
        // Laid out left to right, then placed at the reading start.
        double x = 8;
        // Hands out the next box from the reading start and moves `x` past it, so calls have to be
        // made in reading order. For a badge at 14 in English the icon gets 22; after the gap the
        // label starts at 40. In Arabic the same distances are counted from the right edge.
        const auto place = [&](double w) {
            const double left = rtl ? r.right() - x - w : r.left() + x;
            x += w;
            return left;
        };
        const QRectF icon(place(14), r.center().y() - 7, 14, 14);
        paintStrokeIcon(p, icon, g.badgeKind == AmountBadgeKind::paid ? AppGlyphs::checkCircle() : DeliveryGlyphs::banknote(),
                        tone.foreground, 1.5);
        x += 4;
        p.setPen(tone.foreground);
        if (!g.badgeLabel.isEmpty()) {
            const double w = advance(m_fonts.badgeLabel, g.badgeLabel);
            p.setFont(m_fonts.badgeLabel);
            p.drawText(QRectF(place(w), r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignLeft, g.badgeLabel);
            x += 4;
        }
        // The amount, then its sign at the reading end.
        const double groupW = SarPrice::paintedWidth(g.amount, m_fonts.badgeAmount, kBadgeSign);
        const double groupLeft = rtl ? r.right() - x - groupW : r.left() + x;
        SarPrice::paint(p, QRectF(groupLeft, r.top(), groupW, r.height()), g.amount, m_fonts.badgeAmount, tone.foreground,
                        rtl ? Qt::RightToLeft : Qt::LeftToRight, kBadgeSign);
    }

    // Draws the chip for the present moment: the geometry supplies only the box and the end of the
    // slot, while text and colours are worked out here. That is why a repaint is enough for each
    // tick. Called with a period set, since the text falls back to its display value.
    void paintPill(QPainter& p, const CardGeometry& g, double width) const
    {
        // Back to microseconds, the unit timerUrgencyFor() and timeLeftText() take: an end 90,000
        // ms away gives 90,000,000. Once the end has passed the value is negative.
        const std::optional<qint64> d =
            g.periodEndMs ? std::optional<qint64>((*g.periodEndMs - clock().nowMillis()) * 1000) : std::nullopt;
        const TimerUrgency urgency = d ? timerUrgencyFor(*d) : TimerUrgency::normal;
        const AppStatusTones tones = colors(m_view).tones;
        QColor ink = colorScheme(m_view).onSurfaceVariantOr();
        QColor ground = ink;
        ground.setAlphaF(isDark(m_view) ? 0.18 : 0.10);
        if (urgency == TimerUrgency::warning) {
            ink = tones.warning.foreground;
            ground = tones.warning.background;
        } else if (urgency == TimerUrgency::overdue) {
            ink = tones.danger.foreground;
            ground = tones.danger.background;
        }
        const QRectF r = mirror(g.pill, width);
        const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        // The ground comes drawn (a rounded fill is handed to the raster
        // engine's threads, whose start and wait cost more than the chip),
        // at the chip's own fraction of a pixel.
        const QPointF at = p.transform().map(r.topLeft());
        const QPointF whole(std::floor(at.x()), std::floor(at.y()));
        // A chip whose corner maps to 37.3 has the fraction 0.3. The pixmap is drawn from 37 and
        // carries the 0.3 inside it, so it meets the pixel grid without being resampled and the
        // shape still stands at 37.3.
        const QPointF fraction = at - whole;
        p.drawPixmap(r.topLeft() - fraction, pillGround(r.size(), fraction, ground, ratio));
        const bool rtl = m_view->isRightToLeft();
        const QRectF icon(rtl ? r.right() - 8 - 12 : r.left() + 8, r.center().y() - 6, 12, 12);
        p.drawPixmap(icon.topLeft(), clockIcon(ink, ratio));
        p.setPen(ink);
        const QRectF label = rtl ? QRectF(r.left() + 8, r.top(), r.width() - 32, r.height())
                                 : QRectF(r.left() + 24, r.top(), r.width() - 32, r.height());
        // Chips ending together read alike: their text is laid out once a second.
        const QStaticText& line = pillText(d ? timeLeftText(*d, m_view->m_model->arabic) : g.period->display.value_or(QString()), rtl);
        const QSizeF size = line.size();
        p.setFont(m_fonts.pill);
        // Placed where a centred line of the label's font stands.
        const QFontMetricsF metrics(m_fonts.pill);
        const qreal top = label.top() + (label.height() - metrics.height()) / 2;
        p.drawStaticText(QPointF(rtl ? label.right() - size.width() : label.left(), top), line);
    }

    // The key holds everything the drawing depends on: colour with its alpha, pixel ratio, size
    // and fraction. The last two are rounded to quarters, so fractions of 0.25 and 0.3 share one
    // pixmap.
    [[nodiscard]] QPixmap pillGround(const QSizeF& size, const QPointF& fraction, const QColor& ground, qreal ratio) const
    {
        // A quarter of a pixel is as fine as a placement shows.
        const auto quarter = [](qreal v) { return QString::number(std::lround(v * 4)); };
        const QString key = ground.name(QColor::HexArgb) + u'@' + QString::number(ratio) + u'/' + quarter(size.width())
            + u'x' + quarter(size.height()) + u'+' + quarter(fraction.x()) + u',' + quarter(fraction.y());
        if (const auto it = m_pillGrounds.constFind(key); it != m_pillGrounds.constEnd()) {
            return *it;
        }
        // Room for the shape after its shift: a width of 80.5 at a fraction of 0.7 needs 82
        // pixels, and 81 would cut off its right edge.
        const QSize whole(int(std::ceil(fraction.x() + size.width())), int(std::ceil(fraction.y() + size.height())));
        QPixmap pixmap(whole * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is stored and returned; a pixmap
            // should not be copied while it is being painted on.
            QPainter gp(&pixmap);
            gp.setRenderHint(QPainter::Antialiasing);
            gp.setPen(Qt::NoPen);
            gp.setBrush(ground);
            gp.drawRoundedRect(QRectF(fraction, size), size.height() / 2, size.height() / 2);
        }
        if (m_pillGrounds.size() > 64) {
            m_pillGrounds.clear(); // sizes and colours are few; this only bounds a theme's churn
        }
        m_pillGrounds.insert(key, pixmap);
        return pixmap;
    }

    // Returns a reference into the hash, good until the next call that inserts; paintPill() draws
    // with it straight away. The direction is part of the key because the same characters are laid
    // out differently in each.
    [[nodiscard]] const QStaticText& pillText(const QString& text, bool rtl) const
    {
        const QString key = (rtl ? u'r' : u'l') + text;
        auto it = m_pillTexts.find(key);
        if (it == m_pillTexts.end()) {
            if (m_pillTexts.size() > 256) {
                m_pillTexts.clear(); // last seconds' texts
            }
            QStaticText line(text);
            line.setTextFormat(Qt::PlainText);
            QTextOption option;
            option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
            option.setWrapMode(QTextOption::NoWrap);
            line.setTextOption(option);
            // Prepared with the font paintPill() sets before drawing. With another font or a
            // scaled painter, QStaticText would have to lay the text out again at the draw.
            line.prepare(QTransform(), m_fonts.pill);
            it = m_pillTexts.insert(key, line);
        }
        return *it;
    }

    // The chip's clock, drawn once per colour and pixel ratio (the second's tick paints it 50 times).
    [[nodiscard]] QPixmap clockIcon(const QColor& ink, qreal ratio) const
    {
        const QString key = ink.name(QColor::HexArgb) + u'@' + QString::number(ratio);
        if (const auto it = m_clockIcons.constFind(key); it != m_clockIcons.constEnd()) {
            return *it;
        }
        QPixmap pixmap(QSize(12, 12) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        {
            QPainter ip(&pixmap);
            ip.setRenderHint(QPainter::Antialiasing);
            paintStrokeIcon(ip, QRectF(0, 0, 12, 12), DeliveryGlyphs::clock(), ink, 1.6);
        }
        m_clockIcons.insert(key, pixmap);
        return pixmap;
    }

    OrdersListView* m_view;
    // Not emptied by restyle(): a changed colour or screen ratio makes another key.
    mutable QHash<QString, QPixmap> m_clockIcons;
    mutable QHash<QString, QPixmap> m_pillGrounds;
    // Laid out in m_fonts.pill; emptied with it.
    mutable QHash<QString, QStaticText> m_pillTexts;
    Fonts m_fonts;
    // One entry per card key, holding the last layout and the values it was made for.
    mutable QHash<QString, Cached> m_cache;
};

OrdersListView::OrdersListView(DeliveryScreenDeps deps, bool wide, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_wide(wide)
{
    setObjectName(wide ? QStringLiteral("deliveryListWide") : QStringLiteral("deliveryList"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    // The delegate's paint() casts the list to this type without a check, so it has to be a
    // CardsListView.
    m_list = new CardsListView;
    m_list->setObjectName(QStringLiteral("deliveryCards"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(50);
    // Card heights differ with route lines, a wrapped footer and open bands; uniform sizes would
    // give each row the height of the first.
    m_list->setUniformItemSizes(false);
    m_list->viewport()->setAutoFillBackground(false);
    useKitScrollBars(m_list);
    m_list->setAutoFillBackground(false);
    m_list->setAccessibleName(bilingualText(this, "Orders", "الطلبات"));
    m_model = new OrdersListModel(m_list);
    m_model->setKeyOf([](const std::any& row) { return cardKey(std::any_cast<const CardRow&>(row).entry); });
    m_list->setModel(m_model);
    m_delegate = new OrderCardDelegate(this);
    m_list->setItemDelegate(m_delegate);
    // Both filters are needed: mouse events reach the viewport, key events the list itself. The
    // viewport has none of the keys and the list none of the clicks that eventFilter() looks for.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    m_stack->addWidget(m_list);

    // Three card-shaped placeholders, announced as one live region.
    m_skeleton = new QWidget;
    auto* column = new QVBoxLayout(m_skeleton);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    for (int i = 0; i < 3; ++i) {
        auto* card = new QWidget;
        auto* c = new QVBoxLayout(card);
        c->setContentsMargins(int(kPad), int(kPad), int(kPad), int(kPad));
        c->setSpacing(10);
        auto* head = new QHBoxLayout;
        head->addWidget(AppSkeleton::box(40, 40, 10));
        auto* lines = new QVBoxLayout;
        lines->addWidget(AppSkeleton::line(12, 88));
        lines->addWidget(AppSkeleton::line(12, 120));
        head->addLayout(lines);
        head->addStretch(1);
        head->addWidget(AppSkeleton::box(96, 22, 11));
        c->addLayout(head);
        for (double fraction : {0.7, 0.45}) {
            auto* route = new QHBoxLayout;
            route->addWidget(AppSkeleton::line(10, 28));
            route->addWidget(AppSkeleton::line(10, 300 * fraction));
            route->addStretch(1);
            c->addLayout(route);
        }
        auto* foot = new QHBoxLayout;
        foot->addWidget(AppSkeleton::box(104, 26, 8));
        foot->addWidget(AppSkeleton::line(12, 84));
        foot->addStretch(1);
        foot->addWidget(AppSkeleton::line(12, 76));
        c->addLayout(foot);
        column->addWidget(AppSkeleton::wrap(card));
    }
    column->addStretch(1);
    m_skeleton->setAccessibleName(bilingualText(this, "Loading orders...", "جارٍ تحميل الطلبات..."));
    m_stack->addWidget(m_skeleton);

    m_feedbackHost = new QWidget;
    auto* feedbackColumn = new QVBoxLayout(m_feedbackHost);
    feedbackColumn->setContentsMargins(0, 24, 0, 24);
    m_stack->addWidget(m_feedbackHost);
    m_stack->setCurrentWidget(m_skeleton);

    onScopesChanged(this, [this] {
        // The order matters: the caches go first, then the model gets its new language, and only
        // then does render() hand over rows to be measured. The cleared feedback text makes
        // render() build the error or empty message again, now in the current language and theme.
        m_delegate->restyle();
        m_model->arabic = isArabic(this);
        m_model->language = language(this);
        m_lastList.reset();
        m_lastFeedback.clear();
        if (m_deps.bloc) {
            render(m_deps.bloc->state());
        }
    });
    // Set before the first render(), whose rows are measured and read out in the model's language.
    m_model->arabic = isArabic(this);
    m_model->language = language(this);
    if (m_deps.bloc) {
        connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, [this] { render(m_deps.bloc->state()); });
        render(m_deps.bloc->state());
    }
}

OrdersListView::~OrdersListView()
{
    if (m_tick) {
        m_tick->cancel();
    }
}

// Takes effect once: a second call returns at the start, and the first callback stays in use. The
// skeleton gets no pull, so there is nothing to pull during the first load.
void OrdersListView::setPullToRefresh(std::function<void()> onRefresh)
{
    if (m_cardsPull) {
        return;
    }
    // Each pull takes its view into itself, in the view's place in the stack.
    const auto wrap = [this, &onRefresh](QWidget* view) {
        // Both are read before the view is taken out, because removal changes the stack's current
        // widget and its indices. Putting the pull at the same index and making it current again
        // leaves what the user sees unchanged.
        const bool current = m_stack->currentWidget() == view;
        const int at = m_stack->indexOf(view);
        m_stack->removeWidget(view);
        auto* pull = AppPullToRefresh::forCallback(view, onRefresh);
        view->show(); // the stack hid it when it was not the current view; the pull shows or hides it now
        m_stack->insertWidget(at, pull);
        if (current) {
            m_stack->setCurrentWidget(pull);
        }
        return pull;
    };
    m_cardsPull = wrap(m_list);
    m_feedbackPull = wrap(m_feedbackHost);
}

void OrdersListView::setPullEnabled(bool enabled)
{
    for (AppPullToRefresh* pull : {m_cardsPull, m_feedbackPull}) {
        if (pull) {
            pull->setPullEnabled(enabled);
        }
    }
}

// Callers name the plain view; once setPullToRefresh() has run, that view sits inside its pull and
// is no longer a page of the stack, so the pull is shown in its stead. `m_showing` is recorded
// too, as render() and tickTimeLeft() decide by it.
void OrdersListView::showOnly(QWidget* widget, Showing showing)
{
    m_showing = showing;
    QWidget* shown = widget;
    if (widget == m_list && m_cardsPull) {
        shown = m_cardsPull;
    } else if (widget == m_feedbackHost && m_feedbackPull) {
        shown = m_feedbackPull;
    }
    m_stack->setCurrentWidget(shown);
    // Tells assistive technology that loading has begun; the placeholders have no text of their
    // own to announce.
    if (showing == Showing::skeleton) {
        QAccessibleEvent event(m_skeleton, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Checks loading first, then the error, then emptiness, because an unfinished or failed list may
// also have no rows. In the error state `failure` has to be set, as it is dereferenced here.
void OrdersListView::render(const OrdersDeliveryState& state)
{
    const OrdersListState& list = state.activeOrders;
    if (list.kind == OrdersListState::Kind::initial || list.kind == OrdersListState::Kind::loading) {
        showOnly(m_skeleton, Showing::skeleton);
        m_lastList = list;
        return;
    }
    if (list.isError()) {
        const QString message = failureText(this, *list.failure);
        // The error and the empty message share one host, so both the kind and the text are
        // compared. A repeated state with the same message keeps the widget, and with it its focus
        // and running animation; after a spell of rows or loading it is built anew.
        if (m_showing != Showing::error || m_lastFeedback != message) {
            delete m_feedback;
            m_feedback = new AppFeedbackState(AppFeedbackState::Args{
                .message = message,
                .lottie = QStringLiteral("assets/icons/motif/warning_circle.json"),
                .isError = true,
                .onRetry =
                    [this] {
                        m_deps.bloc->add(DeliveryEvents::Initialize{true, {OrderTarget::list}});
                        m_deps.bloc->add(DeliveryEvents::ListActiveOrders{});
                    },
            });
            m_feedbackHost->layout()->addWidget(m_feedback);
            m_lastFeedback = message;
        }
        showOnly(m_feedbackHost, Showing::error);
        m_lastList = list;
        return;
    }
    const EntryList rows = cardRows(list.rows());
    if (rows.empty()) {
        const QString message = state.activeSearch
            ? bilingualText(this, "No Results Found", "لم يتم العثور على نتائج للبحث")
            : bilingualText(this, "No assigned orders available at the moment", "لا توجد طلبات متاحة حالياً");
        if (m_showing != Showing::empty || m_lastFeedback != message) {
            delete m_feedback;
            m_feedback = new AppFeedbackState(AppFeedbackState::Args{
                .message = message,
                .lottie = state.activeSearch ? QStringLiteral("assets/icons/motif/magnifier.json")
                                             : QStringLiteral("assets/icons/motif/archive.json"),
            });
            m_feedbackHost->layout()->addWidget(m_feedback);
            m_lastFeedback = message;
        }
        // Only an empty result clears the model; loading and error leave the former rows in it,
        // out of sight.
        m_model->setRows({}, false);
        showOnly(m_feedbackHost, Showing::empty);
        m_lastList = list;
        return;
    }
    const std::optional<DeliveryItem>& selected = state.selectedOrder;
    std::vector<std::any> cards;
    cards.reserve(rows.size());
    for (const Entry& entry : rows) {
        CardRow card;
        card.entry = entry;
        if (const auto* order = asOrder(entry)) {
            const auto* selectedOrder = selected ? asOrder(*selected) : nullptr;
            // Compared by id and not by pointer, since the selection and the list may hold
            // different objects for the same order. Compact windows never mark a card: there a tap
            // opens a page instead.
            card.selected = m_wide && selectedOrder && (*selectedOrder)->id == (*order)->id;
            card.opensPages = !m_wide && deliveryTargetFor(**order) == DeliveryOrderTarget::details;
        } else {
            const SubGroup& group = *std::get<SubGroupPtr>(entry);
            // The group's on-site main order, or null. It decides what taps do: with one, card and
            // sections lead to that order; without one, only the sections respond.
            card.main = onSiteMainOf(group, *state.ordersWithAction, *state.ordersWithoutAction);
            // Only the group that holds the selected section marks it (and
            // opens its band); the other groups stay as they were.
            if (const auto* sub = selected ? asSubOrder(*selected) : nullptr; m_wide && sub
                && std::any_of(group.orders.begin(), group.orders.end(),
                               [id = (*sub)->id](const SubOrderPtr& member) { return member->id == id; })) {
                card.selectedSub = (*sub)->id;
            }
            card.opensPages = !m_wide;
        }
        cards.emplace_back(std::move(card));
    }
    m_model->setRows(std::move(cards), false);
    showOnly(m_list, Showing::rows);
    m_lastList = list;
}

// The first question about a card settles its band: open if one of its sections is selected,
// closed otherwise. The answer is stored, and later calls return it whatever is selected by then,
// until toggleBand() flips it. Being asked is thus what creates the entry, although the method is
// const.
bool OrdersListView::bandOpen(const QString& key, bool anySelected) const
{
    const auto it = m_open.constFind(key);
    if (it != m_open.constEnd()) {
        return *it;
    }
    m_open.insert(key, anySelected);
    return anySelected;
}

bool OrdersListView::isBandOpen(int row) const
{
    const CardRow& card = m_model->card(row);
    return bandOpen(cardKey(card.entry), card.selectedSub.has_value());
}

void OrdersListView::toggleBand(int row)
{
    const QString key = cardKey(m_model->card(row).entry);
    // The right side of an assignment is evaluated first, so isBandOpen() may insert the key
    // before m_open[key] takes its reference. A band never asked about and without a selection is
    // stored as closed and then set to open.
    m_open[key] = !isBandOpen(row);
    // The card's height changes: the view lays the rows out again from here.
    Q_EMIT m_model->dataChanged(m_model->index(row), m_model->index(row));
    m_list->doItemsLayout();
}

// Selects the order in every layout; only compact windows go on to open a page. The selection is
// sent first, so it is already on its way when the page opens.
void OrdersListView::openOrder(const OrderPtr& order)
{
    m_deps.bloc->add(DeliveryEvents::SelectOrder{order});
    const bool onSitePage = deliveryTargetFor(*order) == DeliveryOrderTarget::onSitePage;
    // An on-site order that came without its sub-orders has nothing to fill a band with, so the
    // active list is asked for again.
    if (onSitePage && mainOf(*order).subOrders.items.empty()) {
        m_deps.bloc->add(DeliveryEvents::ListActiveOrders{});
    }
    if (m_wide) {
        return;
    }
    if (onSitePage) {
        m_deps.navigation.openOnSite(OnSiteOrderDetailsArgs{order});
    } else {
        // Of the two arguments one is set: the order here, the sub-order in tapGroupSection().
        m_deps.navigation.openDetails(OrderDetailsPageArgs{order, nullptr});
    }
}

void OrdersListView::openGroup(const CardRow& card)
{
    if (!card.main) {
        return; // no on-site main order: the card body does nothing
    }
    if (m_wide) {
        m_deps.bloc->add(DeliveryEvents::SelectOrder{card.main});
    } else {
        m_deps.navigation.openOnSite(OnSiteOrderDetailsArgs{card.main});
    }
}

// With an on-site main order a section tap counts as a tap on the card, because the whole group is
// handled through that order. Otherwise the sub-order itself is selected and, on compact windows,
// opened.
void OrdersListView::tapGroupSection(const CardRow& card, const SubOrderPtr& sub)
{
    if (card.main) {
        openGroup(card);
        return;
    }
    m_deps.bloc->add(DeliveryEvents::SelectOrder{sub});
    if (card.opensPages) {
        m_deps.navigation.openDetails(OrderDetailsPageArgs{nullptr, sub});
    }
}

void OrdersListView::tapCard(int row)
{
    // A copy, not a reference: the events sent below may bring a new state, whose render()
    // replaces the model's rows while this one is still in use.
    const CardRow card = m_model->card(row);
    if (const auto* order = asOrder(card.entry)) {
        openOrder(*order);
    } else {
        openGroup(card);
    }
}

void OrdersListView::tapSection(int row, int sectionIndex)
{
    const CardRow card = m_model->card(row);
    if (const auto* group = std::get_if<SubGroupPtr>(&card.entry)) {
        // The section's position in the band is used as an index into the group's orders, so
        // groupBand() has to give its rows in the order of the members. An index outside the group
        // is ignored.
        if (sectionIndex >= 0 && sectionIndex < int((*group)->orders.size())) {
            tapGroupSection(card, (*group)->orders[std::size_t(sectionIndex)]);
        }
        return;
    }
    // An order's own section rows have no tap of their own: they are part of
    // its card, and a tap there is the card's.
    tapCard(row);
}

// Where a part of a card lies in the list's viewport, as seen on screen and so mirrored for
// Arabic. Empty when the row has no place in the view or the card lacks the part: a group has no
// link, a closed band no sections. The rectangle is rounded outwards to whole pixels.
QRect OrdersListView::partRect(int row, Part part, int sectionIndex) const
{
    const QModelIndex index = m_model->index(row);
    const QRect rowRect = m_list->visualRect(index);
    if (!rowRect.isValid()) {
        return {};
    }
    const CardGeometry& g = m_delegate->geometry(row, rowRect.width());
    QRectF r;
    switch (part) {
    case Part::card: r = g.card; break;
    case Part::link: r = g.link; break;
    case Part::bandHeader: r = g.bandHeader; break;
    case Part::timeLeft: r = g.period ? g.pill : QRectF(); break;
    case Part::section:
        r = sectionIndex >= 0 && sectionIndex < int(g.sections.size()) ? g.sections[std::size_t(sectionIndex)].rect : QRectF();
        break;
    }
    if (r.isEmpty()) {
        return {};
    }
    return m_delegate->mirror(r, rowRect.width()).translated(rowRect.topLeft()).toAlignedRect();
}

// Takes a point relative to the row's corner and finds the part under it. Each branch returns
// right after acting, because a tap can lay cards out again and leave `g` pointing at a replaced
// geometry.
void OrdersListView::onTap(int row, QPoint posInRow)
{
    const QRect rowRect = m_list->visualRect(m_model->index(row));
    const CardGeometry& g = m_delegate->geometry(row, rowRect.width());
    // Back to left-to-right card coordinates.
    QPointF at(posInRow);
    if (isRightToLeft()) {
        // The geometry is kept left to right, so the point is mirrored and not the boxes: in a row
        // 360 wide, a tap at x 30 is tested at 330.
        at.setX(rowRect.width() - at.x());
    }
    // Leaves out the gap below a card and the extra space after the last one, both of which belong
    // to the row.
    if (!g.card.contains(at)) {
        return;
    }
    // The header folds the band and does nothing else; whatever is neither header nor section, the
    // link included, counts as the card.
    if (g.hasBand && g.bandHeader.contains(at)) {
        toggleBand(row);
        return;
    }
    for (std::size_t i = 0; i < g.sections.size(); ++i) {
        if (g.sections[i].rect.contains(at)) {
            tapSection(row, int(i));
            return;
        }
    }
    tapCard(row);
}

// Turns left-button releases on the viewport and Enter or Space on the list into taps, and
// consumes them so that the list does not act on them as well. A release on no row passes through
// untouched.
bool OrdersListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
            if (index.isValid() && index.row() < m_model->rows()) {
                const QRect rowRect = m_list->visualRect(index);
                onTap(index.row(), mouse->position().toPoint() - rowRect.topLeft());
                return true;
            }
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_list->currentIndex();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) && current.isValid()
            && current.row() < m_model->rows()) {
            tapCard(current.row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Asks for a repaint of the time-left chips in view and returns how many there were. Nothing is
// measured again: the end of the slot is in the cached geometry and paintPill() reads the clock.
// With the skeleton or a message showing it does nothing.
int OrdersListView::tickTimeLeft()
{
    if (m_showing != Showing::rows) {
        return 0;
    }
    int painted = 0;
    const QRect area = m_list->viewport()->rect();
    // The first row in view (the list's spacing and margins hold none).
    QModelIndex index;
    // Probes down the middle until a point hits a row. Steps of 4 cannot jump over one, as a
    // card's padding and header alone take more than 50.
    for (int y = area.top(); y <= area.bottom() && !index.isValid(); y += 4) {
        index = m_list->indexAt(QPoint(area.center().x(), y));
    }
    while (index.isValid() && index.row() < m_model->rows()) {
        const QRect rowRect = m_list->visualRect(index);
        // Rows follow one another downwards, so the first one starting below the viewport ends the
        // walk. The cost depends on the cards in view, not on the length of the list.
        if (rowRect.top() > area.bottom()) {
            break;
        }
        const QRectF pill = m_delegate->pillRect(index.row(), rowRect.width());
        if (!pill.isEmpty()) {
            // The extra pixel covers the chip's smoothed edges. It has to stay within the margin
            // of 2 that the delegate's paint() allows, or the whole card is painted instead of the
            // chip.
            m_list->viewport()->update(pill.translated(rowRect.topLeft()).toAlignedRect().adjusted(-1, -1, 1, 1));
            ++painted;
        }
        index = m_model->index(index.row() + 1);
    }
    return painted;
}

// The tick runs only while the view is shown. The check keeps a second show event from starting
// another one beside it.
void OrdersListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_tick) {
        m_tick = clock().schedule(std::chrono::seconds(1), true, this, [this] { tickTimeLeft(); });
    }
}

void OrdersListView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Cancelled and also reset: showEvent() starts a new tick only when there is none, so a
    // cancelled one left here would stop the chips for good.
    if (m_tick) {
        m_tick->cancel();
        m_tick.reset();
    }
}

} // namespace zarvo::delivery
