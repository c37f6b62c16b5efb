/*
 * Assembles the detail view of an order or a sub-order as a column of cards.
 * DeliveryDetailSections picks one of two layouts in its constructor: actionable(), which adds
 * notices and links for the next step, or held(), which adds the outcome of the order. Both draw
 * on the same card builders and leave their result in m_sections and m_body; the scroll methods
 * later look for the scroll area inside m_body. Steps such as notify, scan, complete and collect
 * leave through the callbacks in m_args. OrderWithoutActionDetails is a separate widget that
 * builds its own icon-headed cards straight from its target.
 */
#include "features/orders_delivery/view/delivery_detail_sections.h"

#include "core/constant/app_localizations.h"
#include "core/helpers/outside_text.h"
#include "features/orders_delivery/view/delivery_card_parts.h"
#include "features/orders_delivery/view/delivery_detail_cards.h"
#include "features/orders_delivery/view/delivery_glyphs.h"
#include "features/orders_delivery/view/delivery_overlays.h"
#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_page_view.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/table/app_detail_items_table.h"
#include "ui/widgets/zarvo_banner.h"
#include "features/orders_delivery/view/delivery_rules.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace zarvo::delivery {

namespace {

const auto kSectionMuted = [](const QWidget* w) { return colorScheme(w).outline; };

// A missing date becomes a dash here, so callers can pass an optional on without testing it.
QString dateTime(const QWidget* context, const std::optional<QDateTime>& date)
{
    if (!date) {
        return QStringLiteral("—");
    }
    // The pattern is a list of tokens and literals, so separators such as " · " are entries of
    // their own.
    return localizedDate(context, *date,
                         {QStringLiteral("d"), QStringLiteral(" "), QStringLiteral("M"), QStringLiteral(" "), QStringLiteral("yyyy"),
                          QStringLiteral(" · "), QStringLiteral("h"), QStringLiteral(":"), QStringLiteral("nn"), QStringLiteral(" "),
                          QStringLiteral("am")});
}

// For timestamps that arrive as text. Text that cannot be parsed gives an empty optional and so
// ends as the dash of dateTime().
QString dateTimeOf(const QWidget* context, const QString& text) { return dateTime(context, parseLocalTimestamp(text)); }

// The back-end's period text ("9:00 AM - 10:00 AM") keeps its own order in
// an Arabic line: run into it, its times and markers change places.
QString periodText(const DeliveryTimeSlotEntity& period)
{
    const QString display = period.display.value_or(QString());
    // An empty text is returned untouched, because any marks put around it would make it non-empty
    // and cell() would then not show its dash.
    return display.isEmpty() ? display : isolated(display);
}

QString dayOf(const QWidget* context, const QDateTime& date)
{
    return localizedDate(context, date, {QStringLiteral("d"), QStringLiteral(" "), QStringLiteral("M"), QStringLiteral(" "),
                                         QStringLiteral("yyyy")});
}

// The single place where an empty value turns into a dash, so callers may pass empty strings for
// missing data. Values keep to one line by default; the issue reason passes std::nullopt with
// fullWidth, as it can be long free text.
AppFieldCell* cell(const QString& label, const QString& value, bool fullWidth = false, std::optional<int> maxLines = 1)
{
    return new AppFieldCell(AppFieldCell::Args{
        .label = label, .value = value.isEmpty() ? QStringLiteral("—") : value, .maxLines = maxLines, .fullWidth = fullWidth});
}

AppFieldCell* cellOf(const QString& label, QWidget* child)
{
    return new AppFieldCell(AppFieldCell::Args{.label = label, .child = child});
}

// Formats the amount through walletAmount itself, so callers pass the raw total.
QWidget* price(const QWidget* context, const QString& amount)
{
    return new SarPrice(SarPrice::Args{.amount = walletAmount(amount), .style = textTheme(context).labelMedium()});
}

} // namespace

// Returns an empty string for a missing date, unlike dateTime(); the dash comes from cell(), which
// the callers here wrap around it.
QString heldDate(const QWidget* context, const std::optional<QDateTime>& date)
{
    if (!date) {
        return {};
    }
    return localizedDate(context, *date,
                         {QStringLiteral("D"), QStringLiteral(" "), QStringLiteral("d"), QStringLiteral(" "), QStringLiteral("M"),
                          QStringLiteral(" "), QStringLiteral("yyyy")});
}

// Adds the customer's own choice in brackets: a method named "On delivery" with the choice "cash"
// reads "On delivery (Cash)". Any stored value other than "cash" reads as Card, and with no stored
// choice the method stands alone.
QString heldPaymentLabel(const OrderEntity& order, bool arabic, const QString& lang)
{
    const QString method = mainOf(order).localizedPaymentMethod.of(lang);
    if (!mainOf(order).customerPaymentMethod) {
        return method;
    }
    return method + QStringLiteral(" (") + (*mainOf(order).customerPaymentMethod == QLatin1String("cash") ? pick(arabic, "Cash", "نقدا")
                                                                                                 : pick(arabic, "Card", "بطاقة"))
        + u')';
}

DeliveryDetailSections::DeliveryDetailSections(DetailSectionsArgs args, DeliveryScreenDeps deps, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("deliveryDetailSections"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // args and deps have been moved from by now, so only m_args and m_deps may be read. The cards
    // are built once at this point, and the language and the window width that routeCard() tests
    // are those of this moment.
    column->addWidget(m_args.readOnly ? held() : actionable());
}

QStringList DeliveryDetailSections::sectionTitles() const { return m_titles; }

QScrollBar* DeliveryDetailSections::scrollBar() const
{
    // Only direct children of the body are searched, so a scroll area nested inside a card is not
    // taken for the page's own. The result is null when the body has none, and callers have to
    // allow for that.
    auto* area = m_body ? m_body->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return area ? area->verticalScrollBar() : nullptr;
}

int DeliveryDetailSections::scrollOffset() const
{
    // While a restore is pending the bar may still be held back by a short range, so the wanted
    // offset is reported instead. If 600 is wanted and the bar stops at 200, this returns 600, and
    // saving the position at that moment does not lose it.
    if (m_restore) {
        return m_restoreOffset;
    }
    const QScrollBar* bar = scrollBar();
    return bar ? bar->value() : 0;
}

// Brings a saved position back onto newly built content. Say 600 is wanted while the range ends at
// 200: setValue stops at 200 and the restore stays pending. When the range grows to 900,
// rangeChanged runs apply again, 600 is reached and the restore ends.
void DeliveryDetailSections::keepScrollOffset(int offset)
{
    QScrollBar* bar = scrollBar();
    // Drops an earlier restore before anything else, together with its connections. Since this
    // precedes the test below, a call with offset 0 also cancels one that is still pending.
    delete m_restore.data();
    if (!bar || offset <= 0) {
        return;
    }
    // The new content is laid out on a later turn: each change of the range
    // brings the offset back until it fits.
    m_restoreOffset = offset;
    // This object does no work of its own: it is the context of the three connections, so deleting
    // it cuts them all at once. As a child of the bar it also goes when the bar does.
    m_restore = new QObject(bar);
    const auto apply = [this, bar] {
        bar->setValue(m_restoreOffset);
        if (bar->value() == m_restoreOffset) {
            // Deletion is deferred because this can run from a signal delivered on behalf of
            // m_restore itself.
            m_restore->deleteLater();
        }
    };
    connect(bar, &QScrollBar::rangeChanged, m_restore, apply);
    const auto driverMoved = [this] { m_restore->deleteLater(); };
    // Once the driver scrolls, the saved position must not pull the page back. actionTriggered and
    // sliderPressed report user actions and are not emitted by setValue(), so apply does not
    // cancel its own restore.
    connect(bar, &QScrollBar::actionTriggered, m_restore, driverMoved);
    connect(bar, &QScrollBar::sliderPressed, m_restore, driverMoved);
    // Tried once right away, since the content may already be tall enough and then no range change
    // would follow.
    apply();
}

// The link exists only if actionable() showed the notify notice; in the other cases the call does
// nothing.
void DeliveryDetailSections::setNotifyBusy(bool busy)
{
    if (m_notifyLink) {
        m_notifyLink->setLinkLoading(busy);
    }
}

QWidget* DeliveryDetailSections::card(const QString& title, QWidget* body, std::optional<int> count, QWidget* trailing,
                                      bool divider)
{
    // Titles are recorded while the cards are built, so build order has to match display order.
    // Notices and the payment block do not pass through here and have no title in the list.
    m_titles << title;
    auto* section = AppSectionCard::titled(AppSectionCard::TitledArgs{
        .title = title,
        .body = body,
        .count = count,
        .trailing = trailing,
        .showHeaderDivider = divider,
        .shadow = !m_args.flat,
        .tinted = true,
    });
    return section;
}

QWidget* DeliveryDetailSections::routeCard()
{
    // The order's shipping is used when there is an order, the sub-order's otherwise. With
    // neither, or with no shipping on it, the function returns null, and the callers append that
    // result to their list as it is.
    const ShippingPtr shipping = m_args.order ? driverPartOf(*m_args.order).shipping : (m_args.subOrder ? driverPartOf(*m_args.subOrder).shipping : nullptr);
    if (!shipping) {
        return nullptr;
    }
    const QString lang = language(this);
    const bool arabic = isArabic(this);
    PointsArgs points;
    points.pickupName = locationName(shipping->pickupLocation, lang);
    points.pickupAddress = addressText(shipping->pickupLocation.address, arabic);
    points.dropoffName = locationName(shipping->dropoffLocation, lang);
    points.dropoffAddress = addressText(shipping->dropoffLocation.address, arabic);
    points.pickupMap = makeMapLinkButton(shipping->pickupLocation.address.latitude, shipping->pickupLocation.address.longitude,
                                         m_deps.mapsHost);
    points.dropoffMap = makeMapLinkButton(shipping->dropoffLocation.address.latitude,
                                          shipping->dropoffLocation.address.longitude, m_deps.mapsHost);
    // Side by side from the medium breakpoint upward, a vertical timeline below it. The width is
    // read once, while the card is built.
    points.axis = responsive(this).width() >= AppBreakpoints::medium ? Qt::Horizontal : Qt::Vertical;
    return card(bilingualText(this, "Delivery Points", "محطات التوصيل"), makeDeliveryPoints(this, points));
}

// Needs an order or a sub-order: with no order, the date cells at the end dereference the
// sub-order untested. actionable() checks this before the call.
QWidget* DeliveryDetailSections::orderInfoCard()
{
    const bool arabic = isArabic(this);
    const QString lang = language(this);
    const SubOrderPtr sub = m_args.subOrder;
    const OrderPtr order = m_args.order;
    QList<QWidget*> cells;
    const std::optional<QString> statusEnglish = sub ? statusEn(*sub) : (order ? statusEn(*order) : std::nullopt);
    const QString local = sub ? statusText(driverPartOf(*sub).localizedStatus, lang) : (order ? statusText(driverPartOf(*order).localizedStatus, lang) : QString());
    cells << cellOf(pick(arabic, "Status", "الحالة"), makeStatusChip(this, statusEnglish, local, false));
    // A sub-order has a fixed method of its own; for an order the method comes from its wire text,
    // with an empty string standing for a missing one.
    const ShippingMethod method = sub ? ShippingMethod::subOrder : ShippingMethods::fromWire(order ? mainOf(*order).shippingMethod.value_or(QString()) : QString());
    AppStatusChip::Args type;
    type.label = shippingMethodLabel(method, arabic);
    type.color = sub ? QColor(0xEA, 0x6C, 0x00) : colorScheme(this).primary;
    cells << cellOf(pick(arabic, "Order Type", "نوع الطلب"), new AppStatusChip(type));
    if (sub) {
        cells << cell(pick(arabic, "Items", "العناصر"), QString::number(sub->items.size()));
    } else if (order) {
        cells << cellOf(pick(arabic, "Total Amount", "الإجمالي"), price(this, mainOf(*order).totalPrice));
        cells << cell(pick(arabic, "Payment Method", "طريقة الدفع"), mainOf(*order).localizedPaymentMethod.of(lang));
        // The countdown and the period describe the same slot, so they appear together or not at
        // all.
        if (deliveryPeriodOf(order)) {
            cells << cellOf(pick(arabic, "Time Left", "الوقت المتبقي"), new DeliveryTimeLeftPill(deliveryPeriodOf(order), false));
            cells << cell(pick(arabic, "Delivery Period", "فترة التوصيل"), periodText(*deliveryPeriodOf(order)));
        }
    }
    cells << cell(pick(arabic, "Created At", "تاريخ الإنشاء"), dateTimeOf(this, order ? driverPartOf(*order).createdAt : driverPartOf(*sub).createdAt));
    cells << cell(pick(arabic, "Updated At", "تاريخ التحديث"), dateTime(this, order ? order->updatedAt : sub->updatedAt.value_or(QDateTime())));
    return card(pick(arabic, "Order Information", "معلومات الطلب"), new AppFieldGrid(cells));
}

QWidget* DeliveryDetailSections::itemsCard(const ItemList& items)
{
    // The count goes to the card's header, and the header divider is turned off for this card.
    return card(bilingualText(this, "Order Items", "عناصر الطلب"), makeDeliveryItemCards(this, items), int(items.size()), nullptr, false);
}

void DeliveryDetailSections::confirmThen(const SubOrderPtr& sub)
{
    // The coroutine lambda captures nothing and takes self and sub as parameters. Parameters are
    // copied into the coroutine frame, while captures would live in the lambda object, a temporary
    // that is gone once the coroutine has suspended and returned to confirmThen().
    fireAndForget([](DeliveryDetailSections* self, SubOrderPtr sub) -> QCoro::Task<void> {
        const QString label = bilingualText(self, "Complete Order", "إكمال الطلب");
        const auto confirmed = co_await guardedQuietly(self, showAppConfirmModal(
            self,
            AppConfirmModalArgs{
                .lottie = QStringLiteral("assets/icons/motif/receipt_dollar.json"),
                .title = bilingualText(self, "Confirm this action", "تأكيد الإجراء"),
                .message = bilingualText(self, "This updates the sub-order right away. Make sure it is the right one.",
                              "سيتم تحديث الطلب الفرعي فوراً. تأكد أنه الطلب الصحيح."),
                .confirmLabel = label,
            },
            400));
        // Two layers are unpacked: the outer one says whether guardedQuietly delivered a result,
        // the inner one whether the modal gave an answer. If either is empty, nothing is
        // completed. The outer test stands first so that self is read only after a result has come
        // back.
        if (confirmed && confirmed->value_or(false) && self->m_args.onComplete) {
            self->m_args.onComplete(sub);
        }
    }(this, sub));
}

// The view button is there for every sub-order. A step button joins it unless the sub-order is
// finished or still processing: a QR icon that scans when it is ready for pickup, a check icon
// that completes it in any other status.
QWidget* DeliveryDetailSections::subAction(const SubOrderPtr& sub)
{
    const bool arabic = isArabic(this);
    QList<QWidget*> buttons;
    auto* view = new AppToolbarIconButton(AppToolbarIconButton::Args{
        .icon = AppGlyphs::eye(),
        .tooltip = pick(arabic, "View Details", "عرض التفاصيل"),
        .onTap =
            [this, sub] {
                // Stays empty when there is no onScan, so the modal receives an empty function and
                // not a wrapper around an empty one. The wrapper copies onScan and sub, so it does
                // not depend on this widget.
                std::function<void()> scan;
                if (m_args.onScan) {
                    scan = [onScan = m_args.onScan, sub] { onScan(sub); };
                }
                showSubOrderViewModal(this, m_deps, m_args.onSiteSubs.has_value(), scan, sub);
            },
    });
    view->setAccessibleName(pick(arabic, "View Details", "عرض التفاصيل"));
    buttons << view;
    const OrderStatus status = wireStatusOf(*sub);
    if (!isFinishedStatus(status) && status != OrderStatus::processing) {
        const bool ready = status == OrderStatus::readyForPickup;
        auto* step = new AppToolbarIconButton(AppToolbarIconButton::Args{
            .icon = ready ? DeliveryGlyphs::qrCode() : AppGlyphs::checkCircle(),
            .tooltip = ready ? pick(arabic, "Pickup order", "استلام الطلب") : pick(arabic, "Complete Order", "إكمال الطلب"),
            .onTap =
                [this, sub, ready] {
                    // ready was fixed when the button was built and matches its icon and tooltip.
                    // Scanning starts directly, whereas completing first goes through the
                    // confirmation in confirmThen().
                    if (ready) {
                        if (m_args.onScan) {
                            m_args.onScan(sub);
                        }
                    } else {
                        confirmThen(sub);
                    }
                },
        });
        // Taken from the tooltip, so the spoken name and the visible hint cannot drift apart.
        step->setAccessibleName(step->toolTip());
        buttons << step;
    }
    // Kept by sub-order id, with the view button first and the step button, if there is one,
    // second.
    m_actions.insert(sub->id, buttons);
    auto* row = deliveryRow(buttons, 8);
    // The cast relies on deliveryRow installing a QHBoxLayout.
    static_cast<QHBoxLayout*>(row->layout())->setAlignment(Qt::AlignCenter);
    return row;
}

QWidget* DeliveryDetailSections::subOrdersCard()
{
    const bool arabic = isArabic(this);
    const QString lang = language(this);
    // The optional is dereferenced without a test. Both callers make sure beforehand that the list
    // is present and not empty.
    const SubOrderList& subs = *m_args.onSiteSubs;
    // With two of five sections done the ring gets a value of 2 and a total of 5, and the spoken
    // label is made from the same pair.
    const int done = onSiteDoneCount(subs);
    auto* ring = new AppProgressRing(AppProgressRing::Args{
        .value = done, .total = int(subs.size()), .size = 40, .strokeWidth = 3.5,
        .semanticsLabel = deliveredOf(done, int(subs.size()), arabic)});
    ring->setObjectName(QStringLiteral("sectionsRing"));
    // The section's number is what the driver checks against the parcel:
    // its column is never narrower than the widest number and its copy
    // mark, and the other columns share what is left (the date wraps first).
    QList<AppCopyableText*> numbers;
    double numberWidth = 0;
    // The measured width is right only as long as the number cells draw in this same text style.
    const QFontMetricsF numberMetrics(textTheme(this).bodySmall().font());
    for (const SubOrderPtr& sub : subs) {
        const QString number = u'#' + orderNumberText(sub->id, true, pick(arabic, "ORD", "طلب"), pick(arabic, "SUB", "فرعي"));
        auto* cell = new AppCopyableText(AppCopyableText::Args{.text = number, .iconColor = colorScheme(this).outline});
        // The cells are made before the table because its first column needs the final width at
        // construction. They are picked up again by index below, so their order must stay that of
        // subs.
        numbers << cell;
        const QLayout* row = cell->layout();
        // Keeps the largest need of all rows. A number 71.3 px wide, with a spacing of 4 and a
        // copy mark of 14, asks for 72 + 4 + 14 + 1 = 91; rounding up and the extra pixel keep the
        // text from being cut by a fraction.
        numberWidth = std::max(numberWidth, std::ceil(numberMetrics.horizontalAdvance(number)) + row->spacing()
                                                + cell->copyMark()->sizeHint().width() + 1);
    }
    AppDetailItemsTable::Args table;
    table.columns = {
        AppDetailColumn{.label = pick(arabic, "Sub-Order", "طلب فرعي"), .flex = 3, .minWidth = numberWidth},
        AppDetailColumn{.label = pick(arabic, "Status", "الحالة"), .flex = 3},
        AppDetailColumn{.label = pick(arabic, "Created At", "تاريخ الإنشاء"), .flex = 3},
        AppDetailColumn{.label = pick(arabic, "Items", "العناصر"), .flex = 2},
        AppDetailColumn{.label = pick(arabic, "Action", "إجراء"), .flex = 3, .align = Qt::AlignCenter},
    };
    const AppLocalizations& texts = arabic ? AppLocalizations::arabic() : AppLocalizations::english();
    for (std::size_t i = 0; i < subs.size(); ++i) {
        const SubOrderPtr& sub = subs[i];
        // A timestamp that cannot be parsed shows as a dash. The pattern below leaves out the year
        // that dateTime() prints, which keeps this narrow column shorter.
        const std::optional<QDateTime> created = parseLocalTimestamp(driverPartOf(*sub).createdAt);
        table.rows << QList<QWidget*>{
            numbers[qsizetype(i)],
            makeStatusChip(this, statusEn(*sub), statusText(driverPartOf(*sub).localizedStatus, lang), true, true),
            new KitLabel(created ? localizedDate(this, *created,
                                                 {QStringLiteral("d"), QStringLiteral(" "), QStringLiteral("M"), QStringLiteral(" "),
                                                  QStringLiteral("h"), QStringLiteral(":"), QStringLiteral("nn"), QStringLiteral(" "),
                                                  QStringLiteral("am")})
                                 : QStringLiteral("—"),
                         TextRole::bodySmall),
            new KitLabel(texts.delivery_items_count(std::int64_t(sub->items.size())), TextRole::bodySmall),
            subAction(sub),
        };
    }
    return card(pick(arabic, "Sub Orders", "الطلبات الفرعية"), new AppDetailItemsTable(table), std::nullopt, ring);
}

// Adds the cards in their display order. A sub-order skips the payment and client cards, and its
// status decides between the pickup and the waiting notice; an order can show the notify notice.
QWidget* DeliveryDetailSections::actionable()
{
    const bool arabic = isArabic(this);
    const OrderPtr order = m_args.order;
    const SubOrderPtr sub = m_args.subOrder;
    QList<QWidget*> sections;
    // 1. Notify notice.
    if (!sub && !m_args.onSiteSubs && order && onSitePath(*order) != OnSitePath::whole && m_args.needsNotify
        && wireStatusOf(*order) != OrderStatus::onTheWay) {
        // The link is kept as a member so that setNotifyBusy() can reach it later. The callback is
        // tested at the tap, so the notice can appear even when no onNotify was given.
        m_notifyLink = new AppTextLink(AppTextLink::Args{.label = pick(arabic, "Notify", "إشعار"), .onTap = [this] {
                                                             if (m_args.onNotify) {
                                                                 m_args.onNotify();
                                                             }
                                                         }});
        m_notifyLink->setObjectName(QStringLiteral("notifyLink"));
        m_notify = new ZarvoBanner(ZarvoBanner::Args{.message = pick(arabic, "Heading out? Notify the customer.", "في طريقك؟ قم بإشعار العميل."),
                                                     .tone = ZarvoBannerTone::info,
                                                     .icon = AppGlyphs::infoCircle(),
                                                     .action = m_notifyLink});
        m_notify->setObjectName(QStringLiteral("notifyNotice"));
        sections << m_notify;
    }
    // 2. Pickup notice.
    if (sub && wireStatusOf(*sub) == OrderStatus::readyForPickup && m_args.onScan) {
        // onScan was tested before this notice is built, so its copy can be called here without
        // another check.
        auto* link = new AppTextLink(AppTextLink::Args{.label = pick(arabic, "Pickup order", "استلام الطلب"),
                                                       .onTap = [onScan = m_args.onScan, sub] { onScan(sub); }});
        auto* banner = new ZarvoBanner(ZarvoBanner::Args{.message = pick(arabic, "Arrived to the pick-up point?", "هل وصلت إلى نقطة الاستلام؟"),
                                                         .tone = ZarvoBannerTone::info,
                                                         .icon = DeliveryGlyphs::qrCode(),
                                                         .action = link});
        banner->setObjectName(QStringLiteral("pickupNotice"));
        sections << banner;
    }
    // 3. Waiting notice.
    if ((sub && wireStatusOf(*sub) == OrderStatus::processing) || (!sub && order && isWholeAwaitingReady(*order))) {
        // For a sub-order this cannot appear beside the pickup notice, since one status cannot be
        // both processing and ready for pickup.
        auto* banner = new ZarvoBanner(ZarvoBanner::Args{
            .message = pick(arabic, "Waiting for the pickup location to prepare the order", "جارٍ تجهيز الطلب في موقع الاستلام"),
            .tone = ZarvoBannerTone::warning,
            .icon = DeliveryGlyphs::clock()});
        banner->setObjectName(QStringLiteral("waitingNotice"));
        sections << banner;
    }
    // 4. Payment.
    if (!sub && order) {
        // Without a payment block this still adds a widget, but one of zero size.
        sections << makeOrderPaymentCard(this, *order, m_args.paymentInset, m_args.onCollect);
    }
    // 5. Delivery points.
    sections << routeCard();
    // 6. Client.
    if (!sub && order && order->main()) {
        // Only an order whose main() is set gets this card, because the name and phone are read
        // through mainOf().
        sections << card(pick(arabic, "Client Information", "بيانات العميل"),
                         new CustomerContactCard(mainOf(*order).customer.fullName, mainOf(*order).customer.phoneNumber.value_or(QString()), isOnSite(*order),
                                                 orderReferenceOf(*order), m_deps));
    }
    // 7. Order information.
    if (order || sub) {
        sections << orderInfoCard();
    }
    // 8. Sections of an on-site order.
    if (m_args.showSubOrders && m_args.onSiteSubs && !m_args.onSiteSubs->empty()) {
        sections << subOrdersCard();
    }
    // 9. Items.
    const ItemList& items = sub ? sub->items : (order ? order->items : ItemList());
    // The inner conditional above mixes an order's list with a new empty one, so items is bound to
    // a temporary copy. The const reference keeps that copy alive to the end of the function.
    if (!items.empty()) {
        sections << itemsCard(items);
    }
    m_sections = sections;
    m_body = new AppDetailSections(AppDetailSections::Args{.sections = sections, .gap = 16, .scrollable = m_args.scrollable});
    return m_body;
}

// An order gets payment, route, details and outcome, then its sections and items; a sub-order gets
// only route, details and items. With neither, the list stays empty.
QWidget* DeliveryDetailSections::held()
{
    const bool arabic = isArabic(this);
    const QString lang = language(this);
    const OrderPtr order = m_args.order;
    const SubOrderPtr sub = m_args.subOrder;
    QList<QWidget*> sections;
    if (order) {
        // The empty callback leaves out the collect link, even while the payment could still be
        // collected.
        sections << makeOrderPaymentCard(this, *order, false, {});
        sections << routeCard();
        QList<QWidget*> cells{
            cell(pick(arabic, "Status", "الحالة"), statusText(driverPartOf(*order).localizedStatus, lang)),
            cell(pick(arabic, "Reference No.", "الرقم المرجعي"), orderReferenceOf(*order)),
            cell(pick(arabic, "Payment Method", "طريقة الدفع"), mainOf(*order).localizedPaymentMethod.of(lang)),
            cellOf(pick(arabic, "Total Amount", "الإجمالي"), price(this, mainOf(*order).totalPrice)),
            cell(pick(arabic, "Created At", "تاريخ الإنشاء"), dateTimeOf(this, driverPartOf(*order).createdAt)),
            cell(pick(arabic, "Updated At", "تاريخ التحديث"), dateTime(this, order->updatedAt)),
        };
        sections << card(pick(arabic, "Order Details", "تفاصيل الطلب"), new AppFieldGrid(cells));
        // This one flag sets the wording of the whole outcome card: a holded order shows the
        // reported issue and its date, any other status the delivery note and delivery date.
        const bool holded = wireStatusOf(*order) == OrderStatus::holded;
        // A missing status entry and an entry without a reason both give an empty text, which
        // cell() shows as a dash.
        const QString reason = order->currentStatusEntry ? order->currentStatusEntry->reason.value_or(QString()) : QString();
        const std::optional<QDateTime> when = order->currentStatusEntry ? order->currentStatusEntry->changedAt : std::nullopt;
        QList<QWidget*> outcome{
            cell(holded ? pick(arabic, "Reported Issue", "الشكوى المُقدمة") : pick(arabic, "Delivery Note", "ملاحظة التسليم"), reason, true,
                 std::nullopt),
            cell(holded ? pick(arabic, "Issued On", "تاريخ البلاغ") : pick(arabic, "Delivered on", "التسليم في"),
                 when ? dayOf(this, *when) : QStringLiteral("—")),
        };
        sections << card(holded ? pick(arabic, "Order Issue", "تفاصيل المشكلة") : pick(arabic, "Delivery Info", "معلومات التوصيل"),
                         new AppFieldGrid(outcome));
        if (m_args.onSiteSubs && !m_args.onSiteSubs->empty()) {
            // The same table as in actionable(), with the buttons from subAction() in its last
            // column.
            sections << subOrdersCard();
        }
        if (!order->items.empty()) {
            sections << itemsCard(order->items);
        }
    } else if (sub) {
        sections << routeCard();
        QList<QWidget*> cells{
            cell(pick(arabic, "Status", "الحالة"), statusText(driverPartOf(*sub).localizedStatus, lang)),
            cell(pick(arabic, "Reference No.", "الرقم المرجعي"), parentReferenceOf(*sub)),
            cell(pick(arabic, "Delivery Date", "تاريخ التوصيل"), dayOf(this, driverPartOf(*sub).shippingDetailsUpdatedAt)),
            cell(pick(arabic, "Created At", "تاريخ الإنشاء"), dateTimeOf(this, driverPartOf(*sub).createdAt)),
            cell(pick(arabic, "Updated At", "تاريخ التحديث"), dateTime(this, sub->updatedAt.value_or(QDateTime()))),
        };
        sections << card(pick(arabic, "Order Details", "تفاصيل الطلب"), new AppFieldGrid(cells));
        // The order branch leaves the card out when there are no items; here it is always added
        // and then shows a count of 0.
        sections << itemsCard(sub->items);
    }
    m_sections = sections;
    m_body = new AppDetailSections(AppDetailSections::Args{.sections = sections, .gap = 16, .scrollable = m_args.scrollable});
    return m_body;
}

// ------------------------------------------------------------ held details

OrderWithoutActionDetails::OrderWithoutActionDetails(DeliveryItem target, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("orderWithoutActionDetails"));
    const bool arabic = isArabic(this);
    const QString lang = language(this);
    const OrderPtr* mainPtr = asOrder(target);
    const OrderPtr main = mainPtr ? *mainPtr : nullptr;
    // As long as target is not null, exactly one of main and sub is set. The conditionals further
    // down rely on it: where main is null they dereference sub without a test.
    const SubOrderPtr sub = main ? nullptr : target;
    QList<QWidget*> sections;
    // The counterpart of card() for this widget: it records the title and builds a card with an
    // icon, here without a shadow. Only cards built through it appear in m_titles, so the intro
    // text has no entry.
    const auto iconed = [this](const StrokeIcon& icon, const QString& title, QWidget* body, bool collapsible = false) {
        m_titles << title;
        return AppSectionCard::iconed(AppSectionCard::IconedArgs{
            .icon = icon, .title = title, .body = body, .collapsible = collapsible, .shadow = false, .tinted = true});
    };
    auto* intro = new KitLabel(pick(arabic, "Review the information and actions taken on this order.",
                                    "عرض تفاصيل الطلب والإجراءات التي تم اتخاذها."),
                               TextRole::bodySmall, kSectionMuted);
    intro->setWordWrap(true);
    sections << intro;

    // A sub-order shows its parent's reference where an order shows its own.
    QList<QWidget*> details{cell(pick(arabic, "Status", "الحالة"), main ? statusText(driverPartOf(*main).localizedStatus, lang) : statusText(driverPartOf(*sub).localizedStatus, lang)),
                            cell(pick(arabic, "Reference No.", "الرقم المرجعي"), main ? orderReferenceOf(*main) : parentReferenceOf(*sub))};
    if (main) {
        details << cell(pick(arabic, "Payment Method", "طريقة الدفع"), heldPaymentLabel(*main, arabic, lang))
                << cellOf(pick(arabic, "Total Amount", "الإجمالي"),
                          new SarPrice(SarPrice::Args{.amount = walletAmount(mainOf(*main).totalPrice), .style = textTheme(this).labelMedium()}));
    } else {
        details << cell(pick(arabic, "Delivery Date", "تاريخ التوصيل"), heldDate(this, driverPartOf(*sub).shippingDetailsUpdatedAt));
    }
    sections << iconed(DeliveryGlyphs::package(), pick(arabic, "Order Details", "تفاصيل الطلب"), new AppFieldGrid(details));

    // An order starts with the shipping method, the period if there is one and a heading; a
    // sub-order goes straight to the two points.
    QList<QWidget*> shippingParts;
    if (main) {
        QList<QWidget*> cells{cell(pick(arabic, "Shipment method", "طريقة الشحن"),
                                   shippingMethodLabel(ShippingMethods::fromWire(mainOf(*main).shippingMethod.value_or(QString())), arabic))};
        if (deliveryPeriodOf(main)) {
            cells << cell(pick(arabic, "Delivery Period", "فترة التوصيل"), periodText(*deliveryPeriodOf(main)));
        }
        shippingParts << new AppFieldGrid(cells);
        auto* heading = new KitLabel(pick(arabic, "Delivery Points", "محطات التوصيل"), TextRole::titleSmall);
        shippingParts << heading;
    }
    const ShippingPtr shipping = main ? driverPartOf(*main).shipping : driverPartOf(*sub).shipping;
    if (shipping) {
        PointsArgs points;
        points.pickupName = locationName(shipping->pickupLocation, lang);
        points.pickupAddress = addressText(shipping->pickupLocation.address, arabic);
        points.dropoffName = locationName(shipping->dropoffLocation, lang);
        points.dropoffAddress = addressText(shipping->dropoffLocation.address, arabic);
        // The vertical layout is required here, because it is the only one that draws the footnote
        // set below. The map widgets are left null, so no map buttons appear.
        points.axis = Qt::Vertical;
        if (main && main->main()) {
            points.footnote = phoneText(mainOf(*main).customer.phoneNumber.value_or(QString()));
        }
        shippingParts << makeDeliveryPoints(this, points);
    }
    sections << iconed(DeliveryGlyphs::cart(), pick(arabic, "  Shipping Details", "بيانات الشحن"), deliveryColumn(shippingParts, 12));

    if (sub) {
        // The number of items is part of the title, as in "Order Items (3)", and the card can be
        // folded.
        sections << iconed(AppGlyphs::box(),
                           pick(arabic, "Order Items", "عناصر الطلب") + QStringLiteral(" (") + QString::number(sub->items.size()) + u')',
                           makeDeliveryItemCards(this, sub->items), true);
    } else {
        // Reaching this branch means sub is null and main is set, so main is dereferenced freely
        // from here on.
        const bool holded = wireStatusOf(*main) == OrderStatus::holded;
        const QString reason = main->currentStatusEntry ? main->currentStatusEntry->reason.value_or(QString()) : QString();
        const std::optional<QDateTime> when = main->currentStatusEntry ? main->currentStatusEntry->changedAt : std::nullopt;
        QList<QWidget*> outcome{
            cell(holded ? pick(arabic, "Reported Issue", "الشكوى المُقدمة") : pick(arabic, "Delivery Note", "ملاحظة التسليم"), reason, true,
                 std::nullopt),
            cell(holded ? pick(arabic, "Issued On", "تاريخ البلاغ") : pick(arabic, "Delivered on", "التسليم في"), heldDate(this, when))};
        // The cells already carry the wording that fits the flag; here it also chooses the icon
        // and title around them.
        sections << (holded ? iconed(AppGlyphs::warningTriangle(), pick(arabic, "Order Issue", "تفاصيل المشكلة"), new AppFieldGrid(outcome))
                            : iconed(DeliveryGlyphs::badgeCheck(), pick(arabic, "Delivery Info", "معلومات التوصيل"),
                                     new AppFieldGrid(outcome)));
        if (mainOf(*main).payment) {
            const OrderPayment& payment = *mainOf(*main).payment;
            // The status cell is always present. The date and the collector follow only when they
            // are known, so an uncollected payment does not fill up with dashes.
            QList<QWidget*> cells{cell(pick(arabic, "Payment Status", "حالة الدفع"),
                                       payment.isPaid ? pick(arabic, "Paid", "مدفوع") : pick(arabic, "Not collected", "لم يُحصَّل"))};
            if (payment.paidAt) {
                cells << cell(pick(arabic, "Collected on", "تاريخ التحصيل"), heldDate(this, payment.paidAt));
            }
            if (payment.driver) {
                cells << cell(pick(arabic, "Collected by", "حُصِّل بواسطة"), payment.driver->name);
            }
            // The same threshold of two as in the payment card: a single payment is already
            // covered by the cells above, and only a split one is listed record by record.
            if (payment.payments.size() >= 2) {
                for (const OrderPaymentRecord& record : payment.payments) {
                    QStringList parts;
                    if (record.amount) {
                        parts << *record.amount;
                    }
                    if (record.lastFourDigitsOfCardNumber) {
                        parts << QStringLiteral("••••") + *record.lastFourDigitsOfCardNumber;
                    }
                    // An amount of 50.00 paid with a card ending in 1234 gives "50.00 · ••••1234".
                    // The left-to-right isolation keeps the amount before the digits inside an
                    // Arabic line.
                    cells << new AppFieldCell(AppFieldCell::Args{.label = methodLabel(record.paymentMethod, arabic),
                                                                 .value = ltrIsolate(parts.join(QStringLiteral(" · ")))});
                }
            }
            sections << iconed(DeliveryGlyphs::banknote(), pick(arabic, "Payment Information", "معلومات الدفع"), new AppFieldGrid(cells));
        }
        if (ShippingMethods::fromWire(mainOf(*main).shippingMethod.value_or(QString())) == ShippingMethod::onSiteDelivery) {
            // Sorting by id gives the section cards a steady order that does not depend on how the
            // list arrived.
            for (const SubOrderPtr& section : sortedById(mainOf(*main).subOrders.items)) {
                QList<QWidget*> cells{
                    cell(pick(arabic, "Status", "الحالة"), statusText(driverPartOf(*section).localizedStatus, lang)),
                    cell(pick(arabic, "Driver Name", "اسم السائق"), sectionDriverLabel(*section, arabic)),
                };
                // The driver is tested before the phone number is read from it, and the cell is
                // left out when either is missing.
                if (driverPartOf(*section).driver && driverPartOf(*section).driver->phoneNumber) {
                    cells << cell(pick(arabic, "Phone Number", "رقم الجوال"), phoneText(*driverPartOf(*section).driver->phoneNumber));
                }
                // A section without shipping passes an empty name for both places, so cell() shows
                // a dash for each and the grid keeps its shape.
                cells << cell(pick(arabic, "Source Location", "الموقع المصدر"),
                              driverPartOf(*section).shipping ? locationName(driverPartOf(*section).shipping->pickupLocation, lang) : QString())
                      << cell(pick(arabic, "Destination Location", "الموقع المستلم"),
                              driverPartOf(*section).shipping ? locationName(driverPartOf(*section).shipping->dropoffLocation, lang) : QString())
                      << cell(pick(arabic, "Delivery Date", "تاريخ التوصيل"), heldDate(this, driverPartOf(*section).shippingDetailsUpdatedAt))
                      << cell(pick(arabic, "Items", "العناصر"), QString::number(section->items.size()));
                QList<QWidget*> body{new AppFieldGrid(cells)};
                // The disclosure starts closed, which keeps the section cards short. An empty
                // section gets none, as its count already stands in the cells above.
                if (!section->items.empty()) {
                    body << new DeliveryItemsDisclosure(section->items);
                }
                sections << iconed(DeliveryGlyphs::packageCheck(), subRef(section->id, arabic), deliveryColumn(body, 10));
            }
        }
        // These are the order's own items, apart from those listed under each section; the card is
        // left out when there are none.
        if (!main->items.empty()) {
            sections << iconed(AppGlyphs::box(),
                               pick(arabic, "Order Items", "عناصر الطلب") + QStringLiteral(" (") + QString::number(main->items.size()) + u')',
                               makeDeliveryItemCards(this, main->items), true);
        }
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // This view always scrolls by itself, whereas DeliveryDetailSections leaves that choice to
    // m_args.scrollable.
    column->addWidget(new AppDetailSections(AppDetailSections::Args{.sections = sections, .gap = 16, .scrollable = true}));
}

} // namespace zarvo::delivery
