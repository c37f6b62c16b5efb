/*
 * Turns order entities and raw server texts into the labels, tones and figures shown for an order,
 * in Arabic or English by the `arabic` flag. It keeps no changing state, and functions that depend
 * on time get `now` from the caller. Lookups compare trimmed wire texts and fall back to the text
 * as sent, so an unfamiliar value still shows. flagForOrder combines the status label, tone and
 * elapsed helpers into one flag, while orderPricingFigures adds up in Halalas and turns the sums
 * into text last.
 */
#include "features/orders_management/domain/order_format.h"
#include "core/helpers/json_reader.h"

#include "core/error/bilingual_text.h"
#include "features/orders_management/domain/entities/order_tabs.h"

#include "core/helpers/money/halalas.h"

#include <QLocale>
#include <cmath>

namespace zarvo {

namespace {

// A usable reference replaces the prefix as well as the id: " A17 " gives "A17", while a missing
// or blank one gives "ORD-42" for id 42 and prefix "ORD".
QString numberText(const QString& prefix, qint64 id, const std::optional<QString>& reference)
{
    if (reference && !reference->trimmed().isEmpty()) {
        return reference->trimmed();
    }
    return prefix + u'-' + QString::number(id);
}

// Tests for empty without trimming, so a text of spaces counts as present here; inLanguage further
// down treats it as blank.
QString localized(const BilingualText& text, bool arabic, const QString& fallback = {})
{
    const QString& first = arabic ? text.ar : text.en;
    const QString& second = arabic ? text.en : text.ar;
    return !first.isEmpty() ? first : (!second.isEmpty() ? second : fallback);
}

// The wire column is read as Latin-1 for the comparison, so it must hold plain Latin text; the
// Arabic columns are passed to pick.
struct Method {
    const char* wire;
    const char* longEn;
    const char* longAr;
    const char* shortEn;
    const char* shortAr;
};

// A missing method gives a null string, so the caller can tell it from a method that was sent but
// is not in the table. The match is exact and case-sensitive after trimming.
QString methodLabel(const Method* table, size_t count, const std::optional<QString>& method, bool arabic, bool shortForm)
{
    if (!method) {
        return {};
    }
    const QString trimmed = method->trimmed();
    for (size_t i = 0; i < count; ++i) {
        if (trimmed == QLatin1String(table[i].wire)) {
            const Method& m = table[i];
            return shortForm ? pick(arabic, m.shortEn, m.shortAr) : pick(arabic, m.longEn, m.longAr);
        }
    }
    return *method;
}

} // namespace

QString orderRef(const OrderEntity& order, bool arabic)
{
    // A sub-order passes no reference on purpose of the numbering: id 42 reads "#SUB-42". A main
    // order with reference "A17" reads "#A17", and without one "#ORD-42".
    if (order.type == OrderType::subOrder) {
        return u'#' + numberText(pick(arabic, "SUB", "فرعي"), order.id, std::nullopt);
    }
    const MainOrderDetails* details = order.main();
    return u'#' + numberText(pick(arabic, "ORD", "طلب"), order.id, details ? details->referenceNumber : std::nullopt);
}

QString parentOrderRef(const ParentOrderSummary& parent, bool arabic)
{
    return u'#' + numberText(pick(arabic, "ORD", "طلب"), parent.id, parent.referenceNumber);
}

QString orderDocumentTitle(const OrderEntity& order, bool arabic)
{
    const bool sub = order.type == OrderType::subOrder;
    const MainOrderDetails* details = order.main();
    // The reference replaces the words too, so a main order gives "A17-Waybill" with a reference
    // and "Order-42-Waybill" without; main() may return null, hence the check before it is read.
    const QString number = numberText(sub ? pick(arabic, "Sub Order", "طلب فرعي") : pick(arabic, "Order", "طلب"),
                                      order.id, sub || !details ? std::nullopt : details->referenceNumber);
    return number + u'-' + pick(arabic, "Waybill", "بوليصة الشحن");
}

// Tries four sources in order: the tab's own label in the wanted language, the built-in text for
// its key, the tab's own labels in whichever language exists, and last the raw key.
QString orderTabLabel(const OrderTabLabels& tab, bool arabic)
{
    if (tab.labels) {
        // Trimming serves the blank test alone; the label is returned with its spaces as sent.
        const QString own = (arabic ? tab.labels->ar : tab.labels->en).trimmed();
        if (!own.isEmpty()) {
            return arabic ? tab.labels->ar : tab.labels->en;
        }
    }
    // orderTabKeyForStatus names neither "all" nor "pending_payment" itself; these two rows match
    // when its default branch hands the key back unchanged.
    static const struct {
        const char* key;
        const char* en;
        const char* ar;
    } builtIn[] = {{"all", "All", "الكل"},
                   {"pending", "Pending", "قيد الانتظار"},
                   {"processing", "Processing", "جارٍ المعالجة"},
                   {"ready", "Ready For Pickup", "جاهز للاستلام"},
                   {"delivered", "Delivered", "تم التسليم"},
                   {"canceled", "Canceled", "ملغى"},
                   {"pending_payment", "Pending Payment", "بإنتظار الدفع"},
                   {"na", "N/A", "غير متوفر"},
                   {"issue", "Issue", "مشكلة"}};
    // Going through the status grouping lets a tab keyed by a raw status find the row of its
    // group, as placed does with "pending".
    const QString key = orderTabKeyForStatus(tab.key);
    for (const auto& row : builtIn) {
        if (key == QLatin1String(row.key)) {
            return pick(arabic, row.en, row.ar);
        }
    }
    if (tab.labels) {
        return tab.labels->en.isNull() ? tab.labels->ar : tab.labels->en;
    }
    return tab.key;
}

// The switch has no default, so a compiler that checks enum switches can point out a value added
// without a label. An unknown status leaves the switch and shows the wire text, untrimmed.
QString orderStatusName(const QString& wire, bool arabic)
{
    switch (OrderStatuses::fromWire(wire.trimmed())) {
    case OrderStatus::placed: return pick(arabic, "Placed", "تم الطلب");
    case OrderStatus::pending:
    case OrderStatus::subPending: return pick(arabic, "Pending", "قيد الانتظار");
    case OrderStatus::pendingPayment: return pick(arabic, "Pending Payment", "بإنتظار الدفع");
    case OrderStatus::processing:
    case OrderStatus::subProcessing: return pick(arabic, "Processing", "جارٍ المعالجة");
    case OrderStatus::sentToPos: return pick(arabic, "Sent To POS", "أُرسل إلى نقطة البيع");
    case OrderStatus::pickedUp: return pick(arabic, "Picked Up", "تم الاستلام");
    case OrderStatus::readyForPickup: return pick(arabic, "Ready For Pickup", "جاهز للاستلام");
    case OrderStatus::missingTimeSlot: return pick(arabic, "Missing Time Slot", "بلا موعد توصيل");
    case OrderStatus::onTheWay: return pick(arabic, "On The Way", "في الطريق");
    case OrderStatus::holded: return pick(arabic, "On Hold", "معلق");
    case OrderStatus::complete: return pick(arabic, "Complete", "مكتمل");
    case OrderStatus::closed: return pick(arabic, "Closed", "مغلق");
    case OrderStatus::returned: return pick(arabic, "Returned", "مرتجع");
    case OrderStatus::waitingForApproval: return pick(arabic, "Waiting For Approval", "بانتظار الموافقة");
    case OrderStatus::canceled: return pick(arabic, "Canceled", "ملغى");
    case OrderStatus::refunded: return pick(arabic, "Refunded", "مسترد");
    case OrderStatus::rejected: return pick(arabic, "Rejected", "مرفوض");
    case OrderStatus::issue: return pick(arabic, "Issue", "مشكلة");
    case OrderStatus::partialUnavailable: return pick(arabic, "Partly Unavailable", "غير متوفر جزئياً");
    case OrderStatus::fullUnavailable: return pick(arabic, "Unavailable", "غير متوفر");
    case OrderStatus::waitingForAssignment: return pick(arabic, "Waiting For Assignment", "بانتظار التعيين");
    case OrderStatus::shipped: return pick(arabic, "Shipped", "تم الشحن");
    case OrderStatus::assignment: return pick(arabic, "Assignment", "قيد التعيين");
    case OrderStatus::deleted: return pick(arabic, "Deleted", "محذوف");
    case OrderStatus::unknown: break;
    }
    return wire;
}

QString orderDayLabel(const QDateTime& time, const QDateTime& now, bool arabic)
{
    // Both times are moved to local time first, because "today" and "yesterday" are decided by
    // calendar date: something from 23:59 seen at 00:10 is "Yesterday", though only 11 minutes
    // old.
    const QDateTime local = time.toLocalTime();
    const QDateTime today = now.toLocalTime();
    if (local.date() == today.date()) {
        // A time later today gives a negative difference, which falls under the first test and
        // reads "Now".
        const qint64 minutes = local.secsTo(today) / 60;
        if (minutes < 5) {
            return pick(arabic, "Now", "الآن");
        }
        QString step;
        // Minutes are rounded down to coarse steps: 7 reads "5 min", 29 reads "10 min", 59 reads
        // "30 min", and 125 reads "2 hr".
        if (minutes < 10) {
            step = pick(arabic, "5 min", "5 د");
        } else if (minutes < 30) {
            step = pick(arabic, "10 min", "10 د");
        } else if (minutes < 60) {
            step = pick(arabic, "30 min", "30 د");
        } else {
            step = QString::number(minutes / 60) + pick(arabic, " hr", " س");
        }
        return arabic ? QStringLiteral("منذ ") + step : step + QStringLiteral(" ago");
    }
    if (local.date() == today.addSecs(-24 * 3600).date()) {
        return pick(arabic, "Yesterday", "أمس");
    }
    const QLocale locale = arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English);
    // Only the weekday name comes from the locale. Day and month are plain numbers without zero
    // padding, so the fifth of March starts "5-3-". Future dates also end up here.
    QString text = locale.toString(local.date(), QStringLiteral("ddd")) + u' ' +
                   QStringLiteral("%1-%2-%3").arg(local.date().day()).arg(local.date().month()).arg(local.date().year());
    // Western digits whatever the locale prints.
    for (QChar& c : text) {
        // Maps a digit by its distance from the Arabic-Indic zero: U+0663 is 3 places on and
        // becomes '0' + 3, which is '3'.
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669) {
            c = QChar(u'0' + (c.unicode() - 0x0660));
        }
    }
    return text;
}

QString orderElapsedSince(const QDateTime& time, const QDateTime& now, bool arabic)
{
    // Whole minutes, rounded down; a `time` after `now` turns negative or zero and reads "Now".
    const qint64 minutes = time.secsTo(now) / 60;
    if (minutes < 1) {
        return pick(arabic, "Now", "الآن");
    }
    if (minutes < 60) {
        return QString::number(minutes) + pick(arabic, " min", " د");
    }
    // Hours do not roll over into days: 125 minutes read "2 hr 5 min", 120 read "2 hr", and 3000
    // read "50 hr".
    const QString hours = QString::number(minutes / 60) + pick(arabic, " hr", " س");
    const qint64 rest = minutes % 60;
    return rest == 0 ? hours : hours + u' ' + QString::number(rest) + pick(arabic, " min", " د");
}

// Shows one unit, the largest that fits, rounded down: 3599 seconds read "59 min" and 90000
// seconds read "1 d".
QString elapsedText(qint64 seconds, bool arabic)
{
    if (seconds < 60) {
        // The floor of 1 means that zero, and a negative span from clocks that disagree, read "1
        // sec".
        return QString::number(std::max<qint64>(1, seconds)) + pick(arabic, " sec", " ث");
    }
    const qint64 minutes = seconds / 60;
    if (minutes < 60) {
        return QString::number(minutes) + pick(arabic, " min", " د");
    }
    const qint64 hours = minutes / 60;
    if (hours < 24) {
        return QString::number(hours) + pick(arabic, " hr", " س");
    }
    const qint64 days = hours / 24;
    if (days < 30) {
        return QString::number(days) + pick(arabic, " d", " ي");
    }
    // Must be tested before months, or a year would read as "12 mo". Months count as 30 days and
    // years as 365, so 364 days give "12 mo" and 365 give "1 y".
    if (days >= 365) {
        return QString::number(days / 365) + pick(arabic, " y", " سنة");
    }
    return QString::number(days / 30) + pick(arabic, " mo", " أشهر");
}

// Missing or empty gives nothing; a text that cannot be read as an amount is returned as it came,
// so the caller still has something to show.
std::optional<QString> formatServerPrice(const std::optional<QString>& price)
{
    if (!price || price->isEmpty()) {
        return std::nullopt;
    }
    const std::optional<Halalas> amount = json_reader::amountOfText(*price);
    return amount ? amount->text() : *price;
}

namespace {

// The language's text, else the other's, else `fallback`; blanks count as none.
QString inLanguage(const BilingualText& text, bool arabic, const QString& fallback)
{
    const QString& wanted = arabic ? text.ar : text.en;
    const QString& other = arabic ? text.en : text.ar;
    if (!wanted.trimmed().isEmpty()) {
        return wanted;
    }
    return !other.trimmed().isEmpty() ? other : fallback;
}

} // namespace

// The parameter `localized` hides the helper function of that name inside this body. When `def` is
// given, its labels are used alone: if both are blank the result is `fallback`, and `localized` is
// not consulted.
QString localizedStatusLabel(const OrderStatusDef* def, const BilingualText& localized, const QString& fallback,
                             bool arabic)
{
    return inLanguage(def ? def->labels : localized, arabic, fallback);
}

QString itemTypeText(const OrderItemEntity& item, bool arabic)
{
    // A label that is blank in both languages falls back to the raw type, the same result as
    // having no label.
    return item.typeLabel ? inLanguage(*item.typeLabel, arabic, item.type) : item.type;
}

QString orderKindLabel(const OrderEntity& order, bool arabic)
{
    if (order.type == OrderType::subOrder) {
        return pick(arabic, "Sub Order", "طلب فرعي");
    }
    // Pending and placed main orders count as new. orderKindTone makes the same test, so the two
    // must change together or label and colour will disagree.
    const OrderStatus status = order.wireStatus();
    return status == OrderStatus::pending || status == OrderStatus::placed ? pick(arabic, "New", "جديد")
                                                                           : pick(arabic, "Order", "طلب");
}

QString shippingMethodLabel(const std::optional<QString>& method, bool arabic, bool shortForm)
{
    // The first column is matched and the others are shown, so they may differ, as "On Site
    // Delivery" and "Onsite Delivery" do. std::size counts the rows, so adding one needs no other
    // change here.
    static const Method table[] = {
        {"Home Delivery", "Home Delivery", "توصيل منزلي", "Home Del.", "توصيل منزلي"},
        {"Store Pickup", "Store Pickup", "استلام من المتجر", "Pickup", "استلام"},
        {"On Site Delivery", "Onsite Delivery", "توصيل داخل الموقع", "On site del.", "داخل الموقع"},
        {"Aramex", "Aramex", "أرامكس", "Aramex", "أرامكس"},
        // A wire text of its own (a delivery by carrier): labelled like the others.
        {"Shipping", "Shipping", "شحن", "Shipping", "شحن"},
    };
    return methodLabel(table, std::size(table), method, arabic, shortForm);
}

QString paymentMethodLabel(const std::optional<QString>& method, bool arabic, bool shortForm)
{
    // paymentMethodTone compares some of these wire texts again, so a changed or added one may
    // have to be edited there too.
    static const Method table[] = {
        {"Cash On Delivery", "Cash", "نقدي", "Cash On Del.", "دفع عند الاستلام"},
        {"Pay At Location", "Pay At Loc.", "الدفع عند الاستلام", "Pay At Loc.", "دفع بالموقع"},
        {"Online Payment", "Online Payment", "الدفع الإلكتروني", "Online", "إلكتروني"},
        {"External Online Payment", "External Online Payment", "دفع إلكتروني خارجي", "Ext. Online", "خارجي"},
        {"Paid with Tamara", "Paid with Tamara", "مدفوع عبر تمارا", "Tamara", "تمارا"},
    };
    return methodLabel(table, std::size(table), method, arabic, shortForm);
}

// Builds one text and spans that cover it without gaps. A choice "Large" followed by a removed
// "Onion" gives "Large · Without Onion" with spans (0, 5), (5, 3) and (8, 13), the last in the
// danger tone.
OptionLine lineOptionSpans(const std::vector<OrderLineModifier>& modifiers, bool arabic)
{
    OptionLine line;
    const auto add = [&](const QString& text, OrderTone tone) {
        // The span is recorded before the text is appended, because the current length is its
        // start; the other way round it would begin past its own text. Lengths count UTF-16 units,
        // as QString does.
        line.spans.push_back(OptionSpan{int(line.text.size()), int(text.size()), tone});
        line.text += text;
    };
    for (const OrderLineModifier& modifier : modifiers) {
        for (const OrderLineOption& option : modifier.options) {
            // The separator goes in front of an option once some text exists, so the line neither
            // starts nor ends with one, and it runs across modifier boundaries as well.
            if (!line.text.isEmpty()) {
                add(QStringLiteral(" · "), OrderTone::outline);
            }
            const QString name = localized(option.name, arabic);
            if (modifier.kind == QLatin1String("remove")) {
                add(pick(arabic, "Without ", "بدون ") + name, OrderTone::danger);
            } else if (modifier.kind == QLatin1String("add")) {
                add(QStringLiteral("+ ") + name, OrderTone::success);
            } else {
                // Kinds other than "remove" and "add" are shown as plain choices with no prefix.
                add(name, OrderTone::outline);
            }
        }
    }
    return line;
}

OrderTone toneOf(OrderChipTone tone)
{
    switch (tone) {
    case OrderChipTone::pending:
    case OrderChipTone::processing:
        return OrderTone::warning;
    case OrderChipTone::ready:
        return OrderTone::info;
    case OrderChipTone::complete:
        return OrderTone::success;
    case OrderChipTone::canceled:
        return OrderTone::danger;
    // Neutral leaves the switch and shares the final return with any value outside the listed
    // ones.
    case OrderChipTone::neutral:
        break;
    }
    return OrderTone::neutral;
}

OrderTone orderKindTone(const OrderEntity& order)
{
    if (order.type == OrderType::subOrder) {
        return OrderTone::neutral;
    }
    const OrderStatus status = order.wireStatus();
    return status == OrderStatus::pending || status == OrderStatus::placed ? OrderTone::success : OrderTone::info;
}

OrderTone shippingMethodTone(const std::optional<QString>& method)
{
    if (!method) {
        return OrderTone::warning;
    }
    // Pickup and on-site delivery get the info tone; other methods, unrecognised ones included,
    // share the warning tone with a missing method.
    const ShippingMethod read = ShippingMethods::fromWire(method->trimmed());
    return read == ShippingMethod::storePickup || read == ShippingMethod::onSiteDelivery ? OrderTone::info
                                                                                         : OrderTone::warning;
}

OrderTone paymentMethodTone(const std::optional<QString>& method)
{
    // A missing method becomes an empty text that matches none of the cases, so it takes the brand
    // tone, as cash on delivery and unrecognised methods do.
    const QString text = method ? method->trimmed() : QString();
    if (text == QLatin1String("Pay At Location")) {
        return OrderTone::accent;
    }
    if (text == QLatin1String("Online Payment") || text == QLatin1String("External Online Payment") ||
        text == QLatin1String("Paid with Tamara")) {
        return OrderTone::success;
    }
    return OrderTone::brand;
}

// Works in two stages: it first fills a plain status flag that suits any order, then replaces text
// and tone for open orders. `flagged` is set in the second stage alone, with lateness tested
// before the wording for each status.
OrderFlag flagForOrder(const OrderEntity& order, const QDateTime& now, bool arabic)
{
    OrderFlag flag;
    const QString statusText = localized(order.localizedStatus, arabic);
    flag.statusLabel = statusText.isEmpty() ? order.status : statusText;
    flag.statusTone = toneOf(chipToneForStatus(order.status));
    // Time runs from the last status change where that is known, otherwise from the creation of
    // the order.
    const QDateTime since = order.currentStatusEntry && order.currentStatusEntry->changedAt
                                ? *order.currentStatusEntry->changedAt
                                : order.createdAt;
    flag.elapsed = elapsedText(since.secsTo(now), arabic);
    // statusAndElapsed takes no arguments, so the label and elapsed time have to be set on the
    // flag before this call.
    flag.text = flag.statusAndElapsed();
    flag.tone = flag.statusTone;
    const OrderStatus status = order.wireStatus();
    const bool open = status == OrderStatus::placed || status == OrderStatus::pending ||
                      status == OrderStatus::processing || status == OrderStatus::waitingForAssignment ||
                      status == OrderStatus::readyForPickup || status == OrderStatus::pickedUp;
    // Finished orders, such as complete or canceled ones, leave here with the status text, its
    // tone and no change to `flagged`.
    if (!open) {
        return flag;
    }
    if (const MainOrderDetails* details = order.main(); details && details->deliveryTimeSlot.end) {
        const QString endText = details->deliveryTimeSlot.end->trimmed();
        // The second format is tried when the first cannot read the text. If both fail, `end`
        // stays invalid and the order is not treated as late.
        QDateTime end = QDateTime::fromString(endText, Qt::ISODateWithMs);
        if (!end.isValid()) {
            end = QDateTime::fromString(endText, Qt::ISODate);
        }
        // The slot end itself still counts as on time. Lateness wins over the wording below, and
        // its text counts from the slot end, while flag.elapsed keeps the time in the current
        // status.
        if (end.isValid() && now > end) {
            flag.text = pick(arabic, "Delayed ", "متأخر ") + elapsedText(end.secsTo(now), arabic);
            flag.tone = OrderTone::danger;
            flag.flagged = true;
            return flag;
        }
    }
    flag.flagged = true;
    if (status == OrderStatus::placed || status == OrderStatus::pending || status == OrderStatus::processing) {
        // Counts again from creation, replacing the time in status: an order made 3 hours ago and
        // in processing for 10 minutes reads "Ordered 3 hr ago".
        flag.elapsed = elapsedText(order.createdAt.secsTo(now), arabic);
        if (order.type == OrderType::subOrder) {
            // The QString casts give both branches of the conditional one type; where Qt's string
            // builder is switched on, the two sums would have different types and not compile.
            flag.text = arabic ? QString(QStringLiteral("تم الإنشاء منذ ") + flag.elapsed)
                               : QString(QStringLiteral("Placed ") + flag.elapsed + QStringLiteral(" ago"));
        } else {
            flag.text = arabic ? QString(QStringLiteral("تم الطلب منذ ") + flag.elapsed)
                               : QString(QStringLiteral("Ordered ") + flag.elapsed + QStringLiteral(" ago"));
        }
        flag.tone = OrderTone::info;
    } else if (status == OrderStatus::readyForPickup || status == OrderStatus::waitingForAssignment) {
        // Keeps the elapsed time worked out above, so it counts from the last status change and
        // not from creation.
        flag.text = arabic ? QString(QStringLiteral("جاهز منذ ") + flag.elapsed)
                           : QString(QStringLiteral("Ready ") + flag.elapsed + QStringLiteral(" ago"));
        flag.tone = OrderTone::warning;
    } else {
        // Of the open statuses, only pickedUp is left at this point.
        flag.text = arabic ? QString(QStringLiteral("تم الاستلام منذ ") + flag.elapsed)
                           : QString(QStringLiteral("Picked up ") + flag.elapsed + QStringLiteral(" ago"));
        flag.tone = OrderTone::success;
    }
    return flag;
}

namespace {

// An amount text read as halalas: none for a missing, unreadable or
// unbounded one (a sum of such never wraps).
std::optional<Halalas> readAmount(const std::optional<QString>& text)
{
    return text ? json_reader::amountOfText(*text) : std::nullopt;
}

// Takes a plain function pointer, so a lambda passed in must not capture anything. An empty list
// gives a default Halalas.
Halalas sumOf(const std::vector<OrderItemEntity>& items, Halalas (*of)(const OrderItemEntity&))
{
    Halalas sum;
    for (const OrderItemEntity& item : items) {
        sum += of(item);
    }
    return sum;
}

// Lets a sum go on when a line lacks a figure or has an unreadable one; that line adds nothing.
Halalas amountOr0(const std::optional<QString>& text)
{
    return readAmount(text).value_or(Halalas());
}

// Shows the text without reading it as an amount; the dash stands for a missing one, while an
// empty text stays empty.
QString asSent(const std::optional<QString>& text)
{
    return text ? *text : QStringLiteral("—");
}

QString percentText(double percent)
{
    // Whole percentages lose their decimals, so 15.0 reads "15" and 7.5 stays "7.5". The size
    // limit keeps the conversion to qint64 within range.
    if (percent == std::floor(percent) && std::abs(percent) < 1e15) {
        return QString::number(qint64(percent));
    }
    return QString::number(percent, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// Chooses a source for each figure separately, so one result can mix sums over the lines with
// figures stated on the order.
OrderPricingFigures orderPricingFigures(const MainOrderDetails& details, const std::vector<OrderItemEntity>& items)
{
    OrderPricingFigures out;
    const bool fromLines = OrderItemsPricing::hasLinePricing(items);
    if (fromLines) {
        out.subTotal = sumOf(items, [](const OrderItemEntity& i) { return amountOr0(i.subTotal); }).text();
        out.discount = sumOf(items, [](const OrderItemEntity& i) { return amountOr0(i.discountAmount); }).text();
    } else {
        out.subTotal = asSent(details.subTotal);
        out.discount = asSent(details.discount);
    }
    // A readable tax amount stated on the order wins even when the lines carry prices; the sum
    // over the lines is the second choice.
    if (const std::optional<Halalas> stated = readAmount(details.taxAmount)) {
        out.tax = stated->text();
    } else if (fromLines) {
        out.tax = sumOf(items, [](const OrderItemEntity& i) {
                      // Tax of a line is its total with tax less its discounted subtotal: 115.00 -
                      // (110.00 - 10.00) = 15.00.
                      return amountOr0(i.rowTotalInclTax) - (amountOr0(i.subTotal) - amountOr0(i.discountAmount));
                  }).text();
    } else {
        out.tax = asSent(details.tax);
    }
    // A zero, missing or unreadable rounding leaves out.rounding as it was constructed.
    if (const std::optional<Halalas> rounding = readAmount(details.roundingAmount); rounding && !rounding->isZero()) {
        out.rounding = rounding->text();
    }
    const std::optional<Halalas> total = readAmount(details.totalPrice);
    // An unreadable total is passed on as sent, and a missing one stays missing.
    out.total = total ? total->text() : details.totalPrice;
    double percent = 0;
    if (const std::optional<double> line = OrderItemsPricing::taxPercent(items); line && std::isfinite(*line)) {
        percent = *line;
    } else if (details.tax) {
        bool ok = false;
        const double read = details.tax->trimmed().toDouble(&ok);
        percent = ok && std::isfinite(read) ? read : 0;
    }
    out.taxPercent = percentText(percent);
    return out;
}

} // namespace zarvo
