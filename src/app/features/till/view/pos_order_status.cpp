/*
 * Turns one sale order into what the till's order screens show: a status word, a tone, an id or
 * reference label and a creation time. posStatusType makes the one decision between completed and
 * in progress, and the label, tone and pill functions build on it, so they can't disagree about an
 * order. Wording stays bilingual until a widget is at hand to choose the language. posServerOnly
 * is the separate half: it strips from a search result the orders the till already holds.
 */
#include "features/till/view/pos_order_status.h"

#include "features/till/view/checkout_texts.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"

#include <QSet>

namespace zarvo {

namespace OrderStatusTexts {
BilingualText completed() { return {QStringLiteral("Completed"), QStringLiteral("مكتمل")}; }
BilingualText inProgress() { return {QStringLiteral("In Progress"), QStringLiteral("قيد التنفيذ")}; }
BilingualText awaitingSync() { return {QStringLiteral("Awaiting sync"), QStringLiteral("بانتظار المزامنة")}; }
BilingualText refusedByServer() { return {QStringLiteral("Refused by server"), QStringLiteral("مرفوض من الخادم")}; }
BilingualText notProvided() { return {QStringLiteral("Not Provided"), QStringLiteral("لايوجد")}; }
} // namespace OrderStatusTexts

OrderStatusType posStatusType(const PosOrderEntity& order)
{
    // Any other status, an empty one included, counts as in progress and so takes the warning
    // tone: " Completed " is completed, "done" is not.
    return order.status.trimmed().toLower() == QLatin1String("completed") ? OrderStatusType::completed
                                                                           : OrderStatusType::inProgress;
}

BilingualText posStatusLabel(const PosOrderEntity& order)
{
    return posStatusType(order) == OrderStatusType::completed ? OrderStatusTexts::completed()
                                                               : OrderStatusTexts::inProgress();
}

QString posStatusLabel(const QWidget* context, const PosOrderEntity& order)
{
    return textIn(context, posStatusLabel(order));
}

ToneColors posStatusTone(const QWidget* context, const PosOrderEntity& order)
{
    const AppStatusTones tones = colors(context).tones;
    return posStatusType(order) == OrderStatusType::completed ? tones.success : tones.warning;
}

AppPillTone posStatusPillTone(const PosOrderEntity& order)
{
    return posStatusType(order) == OrderStatusType::completed ? AppPillTone::success : AppPillTone::warning;
}

std::optional<qint64> posBackendOrderId(const PosOrderEntity& order)
{
    return order.id >= 1 ? std::optional<qint64>(order.id) : std::nullopt;
}

QString posBackendOrderIdLabel(const QWidget* context, const PosOrderEntity& order, bool refused)
{
    // An id wins over `refused`: the flag only chooses between the two texts when there is no id.
    // The number is written without grouping, so 12345 reads "12345".
    if (const std::optional<qint64> id = posBackendOrderId(order)) {
        return QString::number(*id);
    }
    return textIn(context, refused ? OrderStatusTexts::refusedByServer() : OrderStatusTexts::awaitingSync());
}

QString posOrderRefLabel(const QWidget* context, const PosOrderEntity& order)
{
    // An empty reference is treated like a missing one, so the label is never blank.
    if (order.referenceNumber && !order.referenceNumber->isEmpty()) {
        return *order.referenceNumber;
    }
    return textIn(context, OrderStatusTexts::awaitingSync());
}

QString posOrderCreatedLabel(const QWidget* context, const PosOrderEntity& order)
{
    const QString language = isAr(context) ? QStringLiteral("ar") : QStringLiteral("en");
    const QDateTime local = toDeviceTime(order.createdAt);
    return formatDateSkeleton(language, QStringLiteral("yMMMd"), local) + u' '
           + formatDateSkeleton(language, QStringLiteral("jm"), local);
}

std::vector<PosServerOrder> posServerOnly(const std::vector<PosOrderEntity>& local,
                                          const std::vector<PosServerOrder>& server)
{
    // The till's ids and references are gathered once, so each found order costs two lookups and
    // not a walk over all local orders. With local ids 0 and 12 and the reference "A-1", a search
    // that finds 12, 15 (reference "A-1") and 16 keeps only 16.
    QSet<qint64> ids;
    QSet<QString> references;
    for (const PosOrderEntity& order : local) {
        if (const std::optional<qint64> id = posBackendOrderId(order)) {
            ids.insert(*id);
        }
        if (order.referenceNumber) {
            references.insert(*order.referenceNumber);
        }
    }
    std::vector<PosServerOrder> kept;
    for (const PosServerOrder& found : server) {
        if (ids.contains(found.order.id)) {
            continue;
        }
        // This catches an order whose local copy has no back-end id yet: the ids can't match, but
        // the reference does.
        if (found.order.referenceNumber && references.contains(*found.order.referenceNumber)) {
            continue;
        }
        kept.push_back(found);
    }
    return kept;
}

} // namespace zarvo
