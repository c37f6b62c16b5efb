/*
 * Builds the blocks placed inside a delivery's detail sections: the factory functions return ready
 * widgets, while the contact card and the items disclosure are classes because they keep data
 * after construction. Data runs one way, from the order or strings passed in to labels, chips and
 * tiles. Taps leave either through launchDeliveryLink, for calls, chat and maps, or through the
 * collect callback supplied by the caller. The factories create widgets without a parent, so each
 * one belongs to the layout it is later added to.
 */
#include "features/orders_delivery/view/delivery_detail_cards.h"

#include "features/orders_delivery/view/delivery_glyphs.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/zarvo_banner.h"
#include "features/orders_delivery/view/delivery_rules.h"

#include <QBoxLayout>
#include <QPainter>

namespace zarvo::delivery {

namespace {

// A function rather than a fixed colour: the scheme is looked up through the widget handed in at
// the time of the call.
const auto kMuted = [](const QWidget* w) { return colorScheme(w).outline; };

// A round tile that acts.
QWidget* roundButton(const StrokeIcon& icon, bool outlined, const QString& label, std::function<void()> onTap)
{
    AppIconTile::Args args;
    args.icon = icon;
    args.tintOf = [](const QWidget* w) { return colorScheme(w).primary; };
    args.size = 40;
    args.iconSize = 18;
    // Half of the size of 40, which turns the square tile into a circle.
    args.radius = 20;
    args.outlined = outlined;
    args.onTap = std::move(onTap);
    auto* tile = new AppIconTile(args);
    // The tile shows nothing but an icon, so the label has to reach screen readers as the
    // accessible name and mouse users as the tooltip.
    tile->setAccessibleName(label);
    tile->setToolTip(label);
    // StrongFocus accepts both Tab and click, so the button can be reached from the keyboard.
    tile->setFocusPolicy(Qt::StrongFocus);
    return tile;
}

// A connector of the vertical timeline.
class TimelineLine final : public QWidget {
public:
    // Same width as the 34 px badges of the vertical layout, so the line drawn at half the width,
    // 17, runs through the middle of their column. Change the two together.
    TimelineLine() { setFixedWidth(34); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour is read at each paint, so a changed scheme shows with the next repaint and
        // nothing has to be stored.
        painter.setPen(QPen(colorScheme(this).outlineVariant, 1.5));
        const double x = width() / 2.0;
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
};

// Icon size and corner radius both follow from the size: a badge of 28 gets a 14 px icon and a
// radius of 14, which makes it round.
QWidget* badge(bool pickup, double size)
{
    AppIconTile::Args args;
    args.icon = pickup ? DeliveryGlyphs::shopFront() : DeliveryGlyphs::mapPin();
    // Both lambdas are wrapped in the same std::function type, which gives the conditional one
    // result type although each lambda has its own.
    args.tintOf = pickup ? std::function<QColor(const QWidget*)>([](const QWidget* w) { return colorScheme(w).primary; })
                         : std::function<QColor(const QWidget*)>([](const QWidget* w) { return colorScheme(w).secondary; });
    args.size = size;
    args.iconSize = size / 2;
    args.radius = size / 2;
    args.outlined = false;
    return new AppIconTile(args);
}

// Only a value of 1 for lines means one line, cut with an ellipsis. Any other value, the default 2
// included, just turns on word wrap and sets no limit on the number of lines here.
KitLabel* label(const QString& text, TextRole role, KitLabel::ColorOf color = {}, int lines = 2)
{
    auto* l = new KitLabel(text, role, std::move(color));
    if (lines == 1) {
        l->setElided(true);
    } else {
        l->setWordWrap(true);
    }
    return l;
}

} // namespace

// The name, phone, reference and deps are kept as members because the two links are built when a
// button is tapped, long after this constructor has returned.
CustomerContactCard::CustomerContactCard(QString name, QString phone, bool isOnSite, QString reference,
                                         const DeliveryScreenDeps& deps, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_phone(std::move(phone)), m_onSite(isOnSite),
      m_reference(std::move(reference)), m_deps(deps)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Only the displayed number goes through phoneText; both links are built from m_phone as it
    // was passed in.
    auto* who = new AppLabeledValue(AppLabeledValue::Args{
        .label = m_name,
        .value = phoneText(m_phone),
        .emphasis = LabeledValueEmphasis::label,
        .spacing = 2,
        .labelStyle = textTheme(this).titleSmall(),
    });
    row->addWidget(who, 1);
    const QString whatsappLabel = QStringLiteral("WhatsApp");
    // Capturing this is sound because the tile becomes a child of this card through the row layout
    // and is destroyed with it.
    m_whatsapp = roundButton(DeliveryGlyphs::chat(), false, whatsappLabel, [this] {
        launchDeliveryLink(this, whatsappLink(), m_deps.mapsHost, AppFlashStatus::warning,
                           bilingualText(this, "WhatsApp is not installed", "واتساب غير مثبت"));
    });
    m_call = roundButton(DeliveryGlyphs::phone(), true, bilingualText(this, "Call", "اتصال"), [this] {
        launchDeliveryLink(this, callLink(), m_deps.mapsHost, AppFlashStatus::warning,
                           bilingualText(this, "No phone app on this device", "لا يوجد تطبيق هاتف على هذا الجهاز"));
    });
    row->addWidget(m_whatsapp);
    row->addWidget(m_call);
}

QUrl CustomerContactCard::callLink() const { return telUrl(m_phone); }

QUrl CustomerContactCard::whatsappLink() const
{
    // The message builder is optional. It is tested before the call, and without one the link is
    // made with an empty message.
    return whatsappUrl(m_phone, m_deps.whatsappMessage ? m_deps.whatsappMessage(m_name, m_onSite, m_reference) : QString());
}

QWidget* makeMapLinkButton(std::optional<double> latitude, std::optional<double> longitude, const QString& mapsHost)
{
    const std::optional<QUrl> url = mapsUrl(latitude, longitude, mapsHost);
    // A widget of size 0 by 0 stands in for the button, so routeCard() can pass the result on as
    // it is, without a test of the coordinates.
    if (!url) {
        auto* empty = new QWidget;
        empty->setFixedSize(0, 0);
        return empty;
    }
    auto* button = new AppToolbarIconButton(AppToolbarIconButton::Args{.icon = DeliveryGlyphs::mapPin(), .tooltip = QString()});
    // The handler needs the button it is installed on, so it is set after construction. QPointer
    // does not keep the button alive; it reads null once the button is destroyed, where a raw
    // pointer would dangle.
    const QPointer<AppToolbarIconButton> guard(button);
    // The link and host are copied into the handler, since the local url and the mapsHost
    // reference end with this call.
    button->setOnTap([guard, target = *url, mapsHost] {
        launchDeliveryLink(guard, target, mapsHost, AppFlashStatus::error, bilingualText(guard, "Something went wrong!", "حدث خطأ ما !"));
    });
    keepKitName(button, QStringLiteral("Open in Maps"), QStringLiteral("فتح في الخرائط"), true);
    return button;
}

// Chooses one of three banners, tested in this order: paid, collectible, and pending for the rest.
// Because isPaid comes first, a paid order cannot show the collect link whatever
// isPaymentCollectible would say.
QWidget* makeOrderPaymentCard(const QWidget* context, const OrderEntity& order, bool topInset, std::function<void()> onCollect)
{
    if (!mainOf(order).payment) {
        auto* empty = new QWidget;
        empty->setFixedSize(0, 0);
        return empty;
    }
    const OrderPayment& payment = *mainOf(order).payment;
    const bool arabic = isArabic(context);
    const QString lang = language(context);
    // The payment's own total wins; the order's total is used only when the payment carries none.
    const QString amount = walletAmount(payment.totalPrice.value_or(mainOf(order).totalPrice));
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, topInset ? 8 : 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SarPrice(SarPrice::Args{.amount = amount, .style = textTheme(context).titleMedium().withWeight(700)}),
                      0, Qt::AlignLeading);
    ZarvoBanner::Args banner;
    const QString method = mainOf(order).localizedPaymentMethod.of(lang);
    if (payment.isPaid) {
        banner.tone = ZarvoBannerTone::success;
        // Two or more records count as a split payment. The message then leaves the method out and
        // reads just "Paid" and the date, and each record gets its own row below. With one record
        // or none, the customer's method stands in the message.
        const bool several = payment.payments.size() >= 2;
        QStringList parts{pick(arabic, "Paid", "مدفوع")};
        if (!several && payment.customerPaymentMethod) {
            parts << methodLabel(*payment.customerPaymentMethod, arabic);
        }
        if (payment.paidAt) {
            parts << localizedDateTime(context, *payment.paidAt);
        }
        banner.message = parts.join(QStringLiteral(" · "));
        if (several) {
            QList<QWidget*> rows;
            for (const OrderPaymentRecord& record : payment.payments) {
                rows << new AppPriceRow(methodLabel(record.paymentMethod, arabic), record.amount ? walletAmount(*record.amount) : QStringLiteral("—"));
            }
            banner.detail = deliveryColumn(rows, 4);
        }
    } else if (isPaymentCollectible(order)) {
        banner.tone = ZarvoBannerTone::warning;
        banner.icon = DeliveryGlyphs::banknote();
        QStringList parts;
        if (!method.isEmpty()) {
            parts << method;
        }
        // The note is added only for an on-site order that is not on the whole path. With a method
        // called "Cash" the message becomes "Cash · any driver on the order can collect it"; with
        // neither part, the pending text fills in so the banner is not blank.
        if (isOnSite(order) && onSitePath(order) != OnSitePath::whole) {
            parts << pick(arabic, "any driver on the order can collect it", "يمكن لأي سائق في الطلب تحصيل المبلغ");
        }
        banner.message = parts.isEmpty() ? pick(arabic, "Pending Payment", "بإنتظار الدفع") : parts.join(QStringLiteral(" · "));
        // An empty callback means no link. held() passes one, so there the warning banner appears
        // without a way to collect.
        if (onCollect) {
            auto* link = new AppTextLink(AppTextLink::Args{.label = pick(arabic, "Collect", "تحصيل"), .onTap = std::move(onCollect)});
            link->setObjectName(QStringLiteral("paymentCollect"));
            banner.action = link;
        }
    } else {
        banner.tone = ZarvoBannerTone::info;
        banner.icon = DeliveryGlyphs::seal();
        QStringList parts{pick(arabic, "Pending Payment", "بإنتظار الدفع")};
        if (!method.isEmpty()) {
            parts << method;
        }
        banner.message = parts.join(QStringLiteral(" · "));
    }
    auto* zarvoBanner = new ZarvoBanner(banner);
    zarvoBanner->setObjectName(QStringLiteral("paymentBanner"));
    column->addWidget(zarvoBanner);
    return box;
}

// The map widgets in args are handed over: they end up in the layouts built here. Each axis has
// its own arrangement, and args.footnote is read only by the vertical one.
QWidget* makeDeliveryPoints(const QWidget* context, PointsArgs args)
{
    const QString sourceCaption = bilingualText(context, "Source Location", "الموقع المصدر");
    const QString destinationCaption = bilingualText(context, "Destination Location", "الموقع المستلم");
    const auto orDash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; };
    auto* box = new QWidget;
    if (args.axis == Qt::Horizontal) {
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        const auto point = [&](bool pickup, const QString& name, const QString& address, QWidget* map) {
            auto* p = new QWidget;
            auto* grid = new QGridLayout(p);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setHorizontalSpacing(8);
            grid->setVerticalSpacing(2);
            grid->addWidget(badge(pickup, 28), 0, 0);
            grid->addWidget(label(pickup ? sourceCaption : destinationCaption, TextRole::labelSmall, kMuted, 1), 0, 1);
            if (map) {
                grid->addWidget(map, 0, 2);
            }
            // Row 1, column 1, spanning one row and two columns, so the name also uses the width
            // below the map button. The address does the same in row 2.
            grid->addWidget(label(orDash(name), TextRole::bodyMedium), 1, 1, 1, 2);
            if (!address.isEmpty()) {
                grid->addWidget(label(address, TextRole::bodySmall, kMuted), 2, 1, 1, 2);
            }
            grid->setColumnStretch(1, 1);
            return p;
        };
        row->addWidget(point(true, args.pickupName, args.pickupAddress, args.pickupMap), 1);
        auto* arrow = new StrokeIconWidget(DeliveryGlyphs::arrowEnd(), 18, QColor());
        // The arrow is created with an invalid colour and gets its real one here, from its own
        // scheme. In a right-to-left layout the glyph is mirrored, so it still points from pickup
        // to drop-off.
        watchScopes(arrow, [arrow](int) {
            arrow->setColor(colorScheme(arrow).outline);
            arrow->setIcon(arrow->isRightToLeft() ? mirrored(DeliveryGlyphs::arrowEnd()) : DeliveryGlyphs::arrowEnd());
        });
        row->addWidget(arrow, 0, Qt::AlignVCenter);
        row->addWidget(point(false, args.dropoffName, args.dropoffAddress, args.dropoffMap), 1);
        return box;
    }
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(0);
    const auto tile = [&](int row, bool pickup, const QString& name, const QString& address, QWidget* map) {
        grid->addWidget(badge(pickup, 34), row, 0, Qt::AlignTop | Qt::AlignHCenter);
        QList<QWidget*> lines;
        // The name takes the row; the map button sits at its end.
        auto* head = deliveryRow({label(name, TextRole::bodyMedium), map}, 6);
        // Gives the name all spare width, which pushes the map button to the end. The cast is
        // unchecked and holds only while deliveryRow installs a QHBoxLayout.
        static_cast<QHBoxLayout*>(head->layout())->setStretch(0, 1);
        lines << head;
        if (!address.isEmpty()) {
            lines << label(address, TextRole::bodySmall, kMuted);
        }
        // The footnote belongs to the drop-off alone; the held details use it for the customer's
        // phone number.
        if (!pickup && !args.footnote.isEmpty()) {
            lines << label(args.footnote, TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).secondary; });
        }
        lines << label(pickup ? sourceCaption : destinationCaption, TextRole::labelSmall, kMuted, 1);
        grid->addWidget(deliveryColumn(lines, 2), row, 1);
    };
    tile(0, true, args.pickupName, args.pickupAddress, args.pickupMap);
    auto* connector = new TimelineLine;
    // A bare widget has no size hint, so without this minimum row 1 could shrink to nothing and
    // the line between the two points would vanish.
    connector->setMinimumHeight(16);
    grid->addWidget(connector, 1, 0);
    tile(2, false, args.dropoffName, args.dropoffAddress, args.dropoffMap);
    grid->setColumnStretch(1, 1);
    return box;
}

// One card per item, in list order. A missing SKU or quantity becomes an empty string, so the card
// keeps the same structure, and an empty list gives a column without cards.
QWidget* makeDeliveryItemCards(const QWidget* context, const ItemList& items)
{
    QList<QWidget*> cards;
    for (const OrderItemEntity& item : items) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        AppIconTile::Args tile;
        tile.icon = DeliveryGlyphs::package();
        tile.tintOf = [](const QWidget* w) { return colorScheme(w).primary; };
        tile.size = 36;
        row->addWidget(new AppIconTile(tile), 0, Qt::AlignTop);
        auto* sku = deliveryRow({new KitLabel(bilingualText(context, "SKU", "رمز المنتج") + QStringLiteral(": "), TextRole::labelSmall, kMuted),
                                 new AppCopyableText(AppCopyableText::Args{.text = item.sku.value_or(QString()), .wrap = true})},
                                2);
        row->addWidget(deliveryColumn({label(item.name.en, TextRole::titleSmall), sku}, 4), 1);
        row->addWidget(new AppQuantityChip(item.quantityText.value_or(QString())), 0, Qt::AlignTop);
        cards << new AppSurfaceCard(AppSurfaceCard::Args{
            .child = content,
            .padding = EdgeInsets::all(12),
            .colorOf = [](const QWidget* w) { return colorScheme(w).surfaceContainerLowOr(); },
        });
    }
    return deliveryColumn(cards, 8);
}

DeliveryItemsDisclosure::DeliveryItemsDisclosure(ItemList items, QWidget* parent) : QWidget(parent), m_items(std::move(items))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new KitTapTarget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(6);
    row->addWidget(new StrokeIconWidget(DeliveryGlyphs::package(), 14, colorScheme(this).outline));
    const QString heading = QString::number(m_items.size()) + u' ' + bilingualText(this, "Order Items", "عناصر الطلب");
    header->setAccessibleName(heading);
    row->addWidget(new KitLabel(heading,
                                TextRole::labelMedium, kMuted),
                   1);
    // Without items there is nothing to open, so the header gets no chevron and no tap handler.
    // m_chevron then stays null, which is why toggle() tests it.
    if (!m_items.empty()) {
        m_chevron = new AppCollapseChevron(false);
        row->addWidget(m_chevron);
        header->setOnTap([this] { toggle(); });
        header->setExpandedState(false);
    }
    column->addWidget(header);
    m_body = makeDeliveryItemCards(this, m_items);
    // The cards are all built up front and only hidden. An explicit hide() also keeps them hidden
    // when the parent is shown later; toggling just flips visibility.
    m_body->hide();
    column->addWidget(m_body);
}

void DeliveryItemsDisclosure::toggle()
{
    // toggle() is public and can be called without a tap, so it needs its own test for an empty
    // list besides the missing tap handler.
    if (m_items.empty()) {
        return;
    }
    m_expanded = !m_expanded;
    m_body->setVisible(m_expanded);
    if (m_chevron) {
        m_chevron->setExpanded(m_expanded);
    }
}

} // namespace zarvo::delivery
