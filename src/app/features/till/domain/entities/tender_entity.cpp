/*
 * Converts tender statuses between the enum, their stored names and the labels shown to the user,
 * and prints a tender for diagnostics. A name from nameOf survives the trip back through
 * parseTenderStatus, because both sides are compared in lower case: "atRisk" is read as "atrisk".
 * The labels are for display and are not parsed back.
 */
#include "features/till/domain/entities/tender_entity.h"

namespace zarvo {

QString nameOf(TenderStatus status)
{
    switch (status) {
    case TenderStatus::idle:
        return QStringLiteral("idle");
    case TenderStatus::pending:
        return QStringLiteral("pending");
    case TenderStatus::approved:
        return QStringLiteral("approved");
    case TenderStatus::declined:
        return QStringLiteral("declined");
    case TenderStatus::atRisk:
        return QStringLiteral("atRisk");
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new status is not handled above.
    return {};
}

TenderStatus parseTenderStatus(const std::optional<QString>& text)
{
    // An absent text becomes the empty one and so ends as idle.
    const QString status = text.value_or(QString()).toLower();
    if (status == QLatin1String("pending")) {
        return TenderStatus::pending;
    }
    if (status == QLatin1String("approved")) {
        return TenderStatus::approved;
    }
    if (status == QLatin1String("declined")) {
        return TenderStatus::declined;
    }
    // "failed" does not survive a rewrite: it is read as atRisk, which nameOf writes as "atRisk",
    // and a card tender with it needs a recheck.
    if (status == QLatin1String("atrisk") || status == QLatin1String("failed")) {
        return TenderStatus::atRisk;
    }
    return TenderStatus::idle;
}

QString localizedTenderStatus(TenderStatus status, bool english, bool isCard)
{
    // Decided before the status is looked at, so even an idle cash tender reads "Completed".
    if (!isCard) {
        return english ? QStringLiteral("Completed") : QStringLiteral("مكتمل");
    }
    switch (status) {
    case TenderStatus::idle:
        return english ? QStringLiteral("Idle") : QStringLiteral("غير مرسل");
    case TenderStatus::pending:
        return english ? QStringLiteral("Pending") : QStringLiteral("قيد الانتظار");
    case TenderStatus::approved:
        return english ? QStringLiteral("Approved") : QStringLiteral("مقبول");
    case TenderStatus::declined:
        return english ? QStringLiteral("Declined") : QStringLiteral("مرفوض");
    case TenderStatus::atRisk:
        return english ? QStringLiteral("Check needed") : QStringLiteral("يلزم التحقق");
    }
    return {};
}

QString TenderEntity::toString() const
{
    const auto opt = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("null")); };
    // All nine values go into one arg() call, which substitutes them in a single pass: a "%1"
    // inside the receipt data stays as it is.
    return QStringLiteral("TenderEntity(id: %1, method: %2, amount: %3, status: TenderStatus.%4, transactionUuid: %5, "
                          "approvalCode: %6, cardScheme: %7, receiptData: %8, meta: %9)")
        .arg(id, method, amount.text(), nameOf(status), opt(transactionUuid), opt(approvalCode), opt(cardScheme),
             opt(receiptData), opt(meta));
}

} // namespace zarvo
