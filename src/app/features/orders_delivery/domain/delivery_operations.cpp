/*
 * Builds the text forms of the driver's values and turns scanned text into a kind and an optional
 * id. The text forms leave out the sensitive or bulky parts. The scan is read in two steps, prefix
 * first and number second, so a known prefix keeps its kind even when the number fails.
 */
#include "features/orders_delivery/domain/delivery_operations.h"

#include <QRegularExpression>

namespace zarvo::delivery {

QString CompleteOrderParams::toString() const
{
    return QStringLiteral("CompleteOrderParams(orderId: %1, customerPaymentMethod: %2, otp: %3ch)")
        .arg(orderId)
        .arg(customerPaymentMethod)
        .arg(otp.size());
}

QString DriverActionResponse::toString() const
{
    // A single call fills all three places at once, so a status that itself contains "%2" is kept
    // as written.
    return QStringLiteral("DriverActionResponse(status: %1, data: %2, order: %3)")
        .arg(status, data ? QStringLiteral("…") : QStringLiteral("null"), order ? QStringLiteral("…") : QStringLiteral("null"));
}

QString Transaction::toString() const
{
    return QStringLiteral("Transaction(%1, %2, %3)").arg(transactionId).arg(type, amount);
}

ScannedCode classifyScan(const QString& scanned)
{
    ScannedCode out;
    out.raw = scanned.trimmed();
    const QString lower = out.raw.toLower();
    int prefix = 0;
    for (const char* candidate : {"suborder-", "suborder_"}) {
        if (prefix == 0 && lower.startsWith(QLatin1String(candidate))) {
            out.kind = ScannedKind::subOrder;
            prefix = int(qstrlen(candidate));
        }
    }
    for (const char* candidate : {"order-", "order_"}) {
        if (prefix == 0 && lower.startsWith(QLatin1String(candidate))) {
            out.kind = ScannedKind::order;
            prefix = int(qstrlen(candidate));
        }
    }
    if (prefix > 0) {
        // The prefix was matched on the lowered copy but is cut from raw: " SubOrder_ 12" gives
        // raw "SubOrder_ 12", prefix 9, rest "12" and id 12.
        const QString rest = out.raw.mid(prefix).trimmed();
        bool ok = false;
        const qint64 id = rest.toLongLong(&ok, 10);
        static const QRegularExpression digits(QStringLiteral("^[+-]?\\d+$"));
        // Both tests must pass: a number beyond 64 bits fails the first, so "suborder-" before it
        // gives a sub-order without an id. A sign is accepted.
        if (ok && digits.match(rest).hasMatch()) {
            out.id = id;
        }
    }
    return out;
}

} // namespace zarvo::delivery
