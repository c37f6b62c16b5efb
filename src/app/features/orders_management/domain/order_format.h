#pragma once

// How orders read on every screen, printout and notification: references,
// tab labels, day and elapsed-time labels, prices, kind and method labels,
// the option line under an order line and the flag of an order card. Texts
// are English or Arabic as asked; colours are given as tones the screens map
// to their theme.

#include "core/constant/order_status.h"
#include "core/error/bilingual_text.h"
#include "core/orders/order_entity.h"
#include "features/orders_management/domain/entities/order_config_entity.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

enum class OrderTone { warning, info, success, danger, neutral, accent, brand, outline };

// "#R-77", "#ORD-1042", "#SUB-5" (Arabic prefixes "طلب", "فرعي").
[[nodiscard]] QString orderRef(const OrderEntity& order, bool arabic);
[[nodiscard]] QString parentOrderRef(const ParentOrderSummary& parent, bool arabic);
// "Order-1042-Waybill", "Sub Order-5-Waybill".
[[nodiscard]] QString orderDocumentTitle(const OrderEntity& order, bool arabic);

struct OrderTabLabels {
    QString key;
    std::optional<BilingualText> labels;
};
[[nodiscard]] QString orderTabLabel(const OrderTabLabels& tab, bool arabic);
// A wire status ("processing", "sub processing", "ready for pickup" …) by
// its name in the language asked ("Processing" / "جارٍ المعالجة"); a status
// this device does not know stays as the back-end wrote it.
[[nodiscard]] QString orderStatusName(const QString& wire, bool arabic);

// "Now", "5 min ago", "Yesterday", "Thu 1-5-2026" (local time, Western digits).
[[nodiscard]] QString orderDayLabel(const QDateTime& time, const QDateTime& now, bool arabic);
// "Now", "12 min", "2 hr", "2 hr 5 min".
[[nodiscard]] QString orderElapsedSince(const QDateTime& time, const QDateTime& now, bool arabic);
// "1 sec", "3 min", "5 hr", "29 d", "1 mo", "1 y".
[[nodiscard]] QString elapsedText(qint64 seconds, bool arabic);

// Two decimals for a number ("12.5" → "12.50"), the text as it is otherwise.
[[nodiscard]] std::optional<QString> formatServerPrice(const std::optional<QString>& price);
// A status as the screens name it: the configured status's label when there
// is one (the other language, then `fallback`, where it has none), else the
// order's own localised status, else `fallback` (callers pass the wire status).
[[nodiscard]] QString localizedStatusLabel(const OrderStatusDef* def, const BilingualText& localized,
                                           const QString& fallback, bool arabic);
// A line's type as the back-end labels it for the language (blank labels
// skipped), else its type as sent.
[[nodiscard]] QString itemTypeText(const OrderItemEntity& item, bool arabic);
// "Sub Order", "New" (pending or placed main order), "Order".
[[nodiscard]] QString orderKindLabel(const OrderEntity& order, bool arabic);
[[nodiscard]] QString shippingMethodLabel(const std::optional<QString>& method, bool arabic, bool shortForm = false);
[[nodiscard]] QString paymentMethodLabel(const std::optional<QString>& method, bool arabic, bool shortForm = false);

// The option line of an order line: the text and, per part, its range and tone.
struct OptionSpan {
    int start = 0;
    int length = 0;
    OrderTone tone = OrderTone::outline;
    bool operator==(const OptionSpan&) const = default;
};
struct OptionLine {
    QString text;
    std::vector<OptionSpan> spans; // the " · " separators are outline spans too
    bool operator==(const OptionLine&) const = default;
};
[[nodiscard]] OptionLine lineOptionSpans(const std::vector<OrderLineModifier>& modifiers, bool arabic);

struct OrderFlag {
    QString text;
    OrderTone tone = OrderTone::neutral;
    QString statusLabel;
    QString elapsed;
    OrderTone statusTone = OrderTone::neutral;
    bool flagged = false;
    [[nodiscard]] QString statusAndElapsed() const { return statusLabel + QStringLiteral(" · ") + elapsed; }
};
[[nodiscard]] OrderTone toneOf(OrderChipTone tone);
// The chips' tones: a sub-order neutral, a new (pending or placed) order
// success, any other order info.
[[nodiscard]] OrderTone orderKindTone(const OrderEntity& order);
// Store pick-up and on-site delivery info, any other method warning.
[[nodiscard]] OrderTone shippingMethodTone(const std::optional<QString>& method);
// Paid at the location accent, paid online (Tamara too) success, any other brand.
[[nodiscard]] OrderTone paymentMethodTone(const std::optional<QString>& method);
[[nodiscard]] OrderFlag flagForOrder(const OrderEntity& order, const QDateTime& now, bool arabic);

// The financial summary of a main order as its screens show it. With line
// pricing (any line carrying its total with tax) the sub total, discount and
// tax are the lines' sums, even where the order's own totals disagree;
// without it the order's texts are shown as sent, "—" for a missing one. The
// tax amount the order states wins over both; a zero rounding is none.
struct OrderPricingFigures {
    QString subTotal;
    QString discount;
    QString tax;
    std::optional<QString> rounding;
    QString total;
    // "15", "15.5": the first line's percent, else the order's tax, else 0.
    QString taxPercent;
    bool operator==(const OrderPricingFigures&) const = default;
};
[[nodiscard]] OrderPricingFigures orderPricingFigures(const MainOrderDetails& details,
                                                      const std::vector<OrderItemEntity>& items);

} // namespace zarvo
