/*
 * Converts between database rows and the till's entities in both directions. Reading turns riyal
 * doubles into halalas and fills in defaults for null columns; writing computes a cart line's
 * amounts and turns them back into riyals. The two directions depend on each other: a draft tender
 * gets back the id that tenderRow stored as its intent uuid, and the cash handed over is read back
 * from the meta text that tenderRow wrote.
 */
#include "features/till/data/pos_row_mappings.h"

#include "core/helpers/json.h"
#include "core/helpers/json_reader.h"
#include "core/helpers/money/money.h"
#include "core/logging/logger.h"
#include "features/till/domain/entities/pos_decode.h"

#include <QRegularExpression>

namespace zarvo::pos_rows {

namespace {

// A null column reads as zero, so an entity does not show whether the amount was stored at all.
Halalas halalasOr0(const std::optional<double>& riyals)
{
    return riyals ? halalasOf(*riyals) : Halalas();
}

// The cash handed over that a completed tender's meta keeps ("150.00"):
// none when absent (a tender stored before it was kept), unreadable, or not
// above the amount kept.
std::optional<Halalas> handedOverIn(const std::optional<QString>& meta, Halalas kept)
{
    if (!meta || meta->isEmpty()) {
        return std::nullopt;
    }
    const Json parsed = json_reader::parse(meta->toStdString());
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    // This is the same key tenderRow writes; changing its value would make the cash handed over in
    // rows already stored read as none.
    const auto found = parsed.find(kHandedOverMetaKey);
    if (found == parsed.end() || !found->is_string()) {
        return std::nullopt;
    }
    // Up to twelve whole digits and two decimals: always within range.
    static const QRegularExpression amount(QStringLiteral("^([0-9]{1,12})\\.([0-9]{2})$"));
    // The text must match in full: "150.00" passes, while "150", "150.5" and "-5.00" give none.
    const QRegularExpressionMatch match = amount.match(QString::fromStdString(found->get<std::string>()));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // Built from the digits as integers, so no floating-point rounding enters: "150.00" becomes
    // 150 * 100 + 0 = 15000 halalas. The largest accepted text gives 99999999999999, well within
    // qint64.
    const Halalas handed(match.captured(1).toLongLong() * 100 + match.captured(2).toLongLong());
    // An amount equal to the one kept also gives none, as there is no change to show.
    return handed > kept ? std::optional(handed) : std::nullopt;
}

} // namespace

PosCustomerEntity customerToEntity(const Customer& row)
{
    PosCustomerEntity customer;
    customer.id = row.id;
    customer.fullName = row.fullName;
    customer.phoneNumber = row.phoneNumber;
    customer.email = row.email;
    return customer;
}

PosOrderEntity orderToEntity(const OrderWithCustomer& row, const QDateTime& now)
{
    const Order& order = row.order;
    PosOrderEntity entity;
    entity.id = order.id;
    entity.status = order.status;
    entity.paymentMethod = order.paymentMethod;
    entity.subtotal = halalasOr0(order.subtotal);
    entity.taxAmount = halalasOr0(order.taxAmount);
    entity.discountAmount = halalasOr0(order.discountAmount);
    entity.totalPrice = halalasOr0(order.totalPrice);
    entity.totalDue = halalasOr0(order.totalDue);
    entity.createdAt = order.completedAt ? *order.completedAt : order.createdAt ? *order.createdAt : now;
    // An order without a joined customer row keeps the entity's customer unset.
    if (row.customer) {
        entity.customer = customerToEntity(*row.customer);
    }
    entity.qrCodeData = order.qrCodeData;
    entity.posSessionId = order.posSessionId;
    entity.referenceNumber = order.referenceNumber;
    entity.uuid = order.uuid;
    return entity;
}

TenderEntity tenderToEntity(const OrderTender& row)
{
    TenderEntity tender;
    tender.id = QString::number(row.id);
    tender.method = row.method;
    tender.amount = halalasOf(row.amount);
    tender.status = parseTenderStatus(row.status);
    tender.transactionUuid = row.transactionUuid;
    tender.approvalCode = row.approvalCode;
    tender.cardScheme = row.cardScheme;
    tender.receiptData = row.receiptData;
    tender.meta = row.meta;
    // Only a cash tender has its meta searched. The amount has to be set before this, because the
    // handed-over sum is compared with it.
    if (tender.method == QLatin1String(kCashMethod)) {
        tender.handedOver = handedOverIn(row.meta, tender.amount);
    }
    return tender;
}

TenderEntity draftTenderToEntity(const OrderTender& row)
{
    TenderEntity tender = tenderToEntity(row);
    // A row with a null or empty intent uuid keeps the decimal row id that tenderToEntity gave it.
    if (row.intentUuid && !row.intentUuid->isEmpty()) {
        tender.id = *row.intentUuid;
    }
    return tender;
}

// Rebuilds a cart line from the stored inputs; the stored tax and totals are not copied, since
// itemRow computes them from the line again when it is written.
PosCartLineEntity draftLineToEntity(const OrderItem& row)
{
    PosCartLineEntity line;
    line.itemId = row.itemId.value_or(0);
    line.name = row.name.value_or(QString());
    line.unitPrice = row.price.value_or(0);
    line.vatRate = normalizeVatRate(row.taxPercent);
    line.quantity = row.quantity;
    // The subtotal must be above zero because it is the divisor. A stored discount of 15 on a
    // subtotal of 60 gives 15 / 60 * 100 = 25 percent; otherwise the line keeps its default
    // discount percent.
    if (row.subtotal && row.discountAmount && *row.subtotal > 0) {
        // The percent that gives the stored discount back on the stored subtotal.
        line.discountPercent = *row.discountAmount / *row.subtotal * 100;
    }
    return line;
}

QMap<QString, QString> nameMapOf(const std::optional<QString>& catalogName, const std::optional<QString>& storedName)
{
    const std::optional<QString> name = catalogName ? catalogName : storedName;
    if (!name || name->isEmpty()) {
        return {{QStringLiteral("en"), QStringLiteral("--")}};
    }
    const Json parsed = json_reader::parse(name->toStdString());
    // Text that parses as JSON but is not an object, such as a product named 123, is treated as
    // plain text and used for both languages.
    if (!parsed.is_discarded() && parsed.is_object()) {
        QMap<QString, QString> map;
        for (const auto& [language, text] : parsed.items()) {
            map.insert(QString::fromStdString(language), pos_json::textForm(text));
        }
        return map;
    }
    return {{QStringLiteral("en"), *name}, {QStringLiteral("ar"), *name}};
}

PosOrderDetailsEntity orderLineToEntity(const OrderLine& line)
{
    const OrderItem& row = line.orderItem;
    PosOrderDetailsEntity entity;
    entity.id = row.id;
    entity.name = nameMapOf(line.catalogName, row.name);
    entity.quantity = row.quantity;
    entity.price = row.price.value_or(0);
    entity.priceInclTax = row.priceInclTax.value_or(0);
    entity.taxPercent = row.taxPercent.value_or(0);
    // Row amounts go through halalas, while the unit prices above stay riyal doubles, with null
    // read as 0 in both cases.
    entity.taxAmount = halalasOr0(row.taxAmount);
    entity.taxableAmount = halalasOr0(row.taxableAmount);
    entity.rowTotalInclTax = halalasOr0(row.rowTotalInclTax);
    return entity;
}

PosSessionEntity sessionToEntity(const PosSession& row)
{
    PosSessionEntity session;
    session.id = row.id;
    if (row.posConfiguration) {
        session.configuration = PosConfigurationEntity::fromJsonString(*row.posConfiguration);
    }
    // A malformed payment configuration therefore makes reading the session fail here, even though
    // the returned entity carries nothing of it.
    if (row.paymentConfig) {
        // Checked, not kept: the payment screens decode it themselves.
        (void)PaymentConfigEntity::fromJsonString(*row.paymentConfig);
    }
    return session;
}

OrderItemsCompanion itemRow(const PosCartLineEntity& line, const QDateTime& now)
{
    // Tax and net are each computed once as halalas and reused below, so the stored taxable
    // amount, tax and row total agree with each other.
    const Halalas tax = line.lineTax();
    const Halalas net = line.lineTotal();
    OrderItemsCompanion row;
    row.itemId = line.itemId;
    row.name = line.name;
    row.price = line.unitPrice;
    // A per-unit figure made from the unit price and the VAT rate alone; the line's discount does
    // not enter into it.
    row.priceInclTax = grossOf(line.unitPrice, line.vatRate);
    row.quantity = line.quantity;
    row.taxPercent = line.vatRate;
    row.taxAmount = tax.toRiyals();
    row.subtotal = line.lineSubtotal().toRiyals();
    row.discountAmount = line.lineDiscount().toRiyals();
    row.taxableAmount = net.toRiyals();
    // The sum is formed in halalas and converted afterwards, so adding adds no floating-point
    // error: 100.00 net and 15.00 tax are stored as 115.00. Both row total columns hold this
    // tax-inclusive figure.
    row.rowTotal = (net + tax).toRiyals();
    row.rowTotalInclTax = (net + tax).toRiyals();
    row.createdAt = now;
    row.updatedAt = now;
    return row;
}

OrderTendersCompanion tenderRow(const TenderEntity& tender, const QDateTime& now, bool completed)
{
    OrderTendersCompanion row;
    row.method = tender.method;
    row.amount = tender.amount.toRiyals();
    row.status = nameOf(tender.status);
    row.customerRef = tender.id;
    // draftTenderToEntity reads this column back as the tender's id, so a resumed draft keeps the
    // id it was saved with.
    row.intentUuid = tender.id;
    row.transactionUuid = tender.transactionUuid;
    row.approvalCode = tender.approvalCode;
    row.cardScheme = tender.cardScheme;
    row.receiptData = tender.receiptData;
    // For a draft the meta column is left unset, so cash handed over is not stored until the
    // tender is written as completed.
    if (completed) {
        // An absent value is written as an explicit JSON null, so the keys below are present in
        // the meta of a completed tender whatever the terminal returned.
        const auto text = [](const std::optional<QString>& value) {
            return value ? Json(value->toStdString()) : Json(nullptr);
        };
        Json meta = Json::object();
        meta["transaction_uuid"] = text(tender.transactionUuid);
        meta["approval_code"] = text(tender.approvalCode);
        meta["status"] = nameOf(tender.status).toStdString();
        meta["receipt_data"] = text(tender.receiptData);
        if (tender.meta && !tender.meta->isEmpty()) {
            // The archive is parsed so that it nests as JSON instead of as an escaped string. Text
            // that does not parse costs only this one key; the rest of the meta is still written.
            Json archive = json_reader::parse(tender.meta->toStdString());
            if (archive.is_discarded()) {
                // Its text is not logged: the terminal's archive of a card payment.
                logger().info(QStringLiteral("A tender's card terminal archive is not JSON; the tender is sent without it"));
            } else {
                meta["nearpay_response"] = std::move(archive);
            }
        }
        if (tender.handedOver) {
            // handedOverIn accepts only whole digits, a dot and two decimals, so a change to this
            // text format has to be matched there.
            meta[kHandedOverMetaKey] = tender.handedOver->text().toStdString();
        }
        row.meta = QString::fromStdString(meta.dump());
    }
    row.createdAt = now;
    return row;
}

} // namespace zarvo::pos_rows
