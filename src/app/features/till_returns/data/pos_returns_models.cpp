/*
 * Decodes the server's answer to a sale lookup and turns it into the one ReturnableSale the return
 * works on. The fromJson() methods check that needed fields are there and that numbers are in
 * range, and throw WireDecodeException otherwise, so one bad line refuses the whole answer.
 * returnableSaleOf() then chooses the invoice to credit and takes off the units and money of
 * returns this device stored but the server does not list yet. The toJson() methods write the
 * models back under the same keys.
 */
#include "features/till_returns/data/pos_returns_models.h"

#include "core/helpers/json_reader.h"
#include "core/helpers/money/money.h"
#include "core/logging/logger.h"
#include "core/sync/dtos/wire_decoding.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace zarvo {

namespace {

using wire::WireDecodeException;

// Turns an absent value into a refusal that names the model and the key. The range checks let none
// through, so around them this reports a missing value as missing and a bad one as out of range.
template <class T>
T required(std::optional<T> value, const char* model, const char* key)
{
    if (!value) {
        throw WireDecodeException(QStringLiteral("%1: missing required key \"%2\"").arg(QLatin1String(model), QLatin1String(key)));
    }
    return std::move(*value);
}

// The most units a line of a sale holds: the checkout keypads' nine
// integer digits.
constexpr double kMostUnits = 999'999'999;

// A quantity the till can count in whole units, else the answer is refused.
std::optional<double> quantityIn(std::optional<double> value, const char* model, const char* key)
{
    // The bound holds on both sides of zero: 999,999,999 passes, 1,000,000,000 and NaN do not.
    if (value && !(std::isfinite(*value) && std::abs(*value) <= kMostUnits)) {
        throw WireDecodeException(QStringLiteral("%1: \"%2\" is out of range").arg(QLatin1String(model), QLatin1String(key)));
    }
    return value;
}

// An amount by the wire's money rule (a rate is held to the same range),
// else the answer is refused.
std::optional<double> amountIn(std::optional<double> value, const char* model, const char* key)
{
    // The number is wrapped in a Json again so that the shared money rule can judge it. Only
    // whether that rule accepts it counts; the double goes back unchanged.
    if (value && !json_reader::amountOf(Json(*value))) {
        throw WireDecodeException(QStringLiteral("%1: \"%2\" is out of range").arg(QLatin1String(model), QLatin1String(key)));
    }
    return value;
}

// The value under `key` as it came; none for a missing key or null.
std::optional<Json> anyOf(const Json& map, const char* key)
{
    // Kept undecoded because these fields may come as a number or as text. numberOf() and
    // deviceIdOf() read them when the sale is built.
    const Json* value = wire::find(map, key);
    return value && !value->is_null() ? std::optional<Json>(*value) : std::nullopt;
}

// A list of objects, each decoded; none for a missing key or null.
template <class Model>
std::optional<std::vector<Model>> listOf(const Json& map, const char* model, const char* key)
{
    // An empty list and an absent one stay apart: [] gives an empty vector, which required()
    // accepts, while null or no key gives none.
    const Json* value = wire::find(map, key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_array()) {
        throw WireDecodeException(QStringLiteral("%1: \"%2\" is not a list").arg(QLatin1String(model), QLatin1String(key)));
    }
    std::vector<Model> out;
    out.reserve(value->size());
    for (const Json& entry : *value) {
        // One entry of the wrong type refuses the whole list. Skipping it would hide a line or a
        // payment from the till.
        if (!entry.is_object()) {
            throw WireDecodeException(
                QStringLiteral("%1: an entry of \"%2\" is not an object").arg(QLatin1String(model), QLatin1String(key)));
        }
        out.push_back(Model::fromJson(entry));
    }
    return out;
}

// Text needs its own overload, since the JSON value is built from a UTF-8 std::string; for a
// QString it is preferred to the template below. An absent value leaves the key out instead of
// writing null.
void put(Json& json, const char* key, const std::optional<QString>& value)
{
    if (value) {
        json[key] = value->toStdString();
    }
}
template <class T>
void put(Json& json, const char* key, const std::optional<T>& value)
{
    if (value) {
        json[key] = *value;
    }
}
template <class Model>
Json listJson(const std::vector<Model>& models)
{
    // Made as an array from the start: a default Json is null, so an empty vector would come out
    // as null instead of [].
    Json list = Json::array();
    for (const Model& model : models) {
        list.push_back(model.toJson());
    }
    return list;
}

QString returnOptText(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }
// The dump keeps the quotes of a text, which tells "12" from 12 in the output.
QString anyText(const std::optional<Json>& value) { return value ? QString::fromStdString(value->dump()) : QStringLiteral("null"); }

// ---- the mapping's readings of "any" values ----

// A number as it is, a text as a decimal number (one that does not parse
// fails the lookup), anything else none.
std::optional<double> numberOf(const std::optional<Json>& value, const char* what)
{
    if (!value) {
        return std::nullopt;
    }
    if (const std::optional<double> number = json_reader::lenientNumber(*value)) {
        return number;
    }
    // A text that reads as a number has already returned above, so "12.5" gives 12.5 and only one
    // like "abc" gets here. It throws rather than giving none, because returnableSaleOf() counts a
    // payment without an amount as zero.
    if (value->is_string()) {
        throw std::invalid_argument(std::string(what) + " \"" + value->get<std::string>() + "\" is not a number");
    }
    return std::nullopt;
}

// Takes riyals and gives halalas: 12.5 becomes 1250. A range error of the conversion is thrown
// again as std::invalid_argument with the field's name, the same type numberOf() throws, so both
// failures reach the caller alike.
std::optional<Halalas> halalasOfAny(const std::optional<Json>& value, const char* what)
{
    const std::optional<double> riyals = numberOf(value, what);
    if (!riyals) {
        return std::nullopt;
    }
    try {
        return halalasOf(*riyals);
    } catch (const std::domain_error&) {
        throw std::invalid_argument(std::string(what) + " is out of range");
    }
}

// An integer as it is, another number truncated, a text parsed as an
// integer; anything else (or a text that is not one) none.
std::optional<qint64> deviceIdOf(const std::optional<Json>& value)
{
    if (!value) {
        return std::nullopt;
    }
    // Integers and texts are tried first, so a large whole id never passes through a double, which
    // cannot hold every integer above 2^53. Only other numbers reach the truncation below, where
    // 7.9 gives 7.
    if (const std::optional<qint64> whole = json_reader::integerOrText(*value)) {
        return whole;
    }
    return value->is_number() ? json_reader::truncatedOf(value->get<double>()) : std::nullopt;
}

// ISO-8601 text, or milliseconds since 1970; none when neither reads.
std::optional<QDateTime> timeOf(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    if (std::optional<QDateTime> iso = wire::parseIsoDateTime(*text)) {
        return iso;
    }
    // Milliseconds are read as UTC: "86400000" is one day after the start of 1970. A text that is
    // neither form gives none and does not fail the lookup, unlike an unreadable amount.
    if (const std::optional<qint64> millis = json_reader::integerOfText(*text)) {
        return QDateTime::fromMSecsSinceEpoch(*millis, Qt::UTC);
    }
    return std::nullopt;
}

} // namespace

// ---- decoding ----

PosSaleCustomerModel PosSaleCustomerModel::fromJson(const Json& json)
{
    // The values fill the members in the order they are declared. Both have the same type, so a
    // swap would still compile.
    return {wire::decodeText(json, "full_name"), wire::decodeText(json, "phone_number")};
}
Json PosSaleCustomerModel::toJson() const
{
    Json json = Json::object();
    put(json, "full_name", fullName);
    put(json, "phone_number", phoneNumber);
    return json;
}
// Shows only whether a name and a phone are there. The order's text includes this one, so the mask
// holds there as well.
QString PosSaleCustomerModel::toString() const
{
    return QStringLiteral("PosSaleCustomerModel(fullName: %1, phoneNumber: %2)")
        .arg(fullName ? QStringLiteral("***") : QStringLiteral("null"),
             phoneNumber ? QStringLiteral("***") : QStringLiteral("null"));
}

// The amount stays as it came and is read only in returnableSaleOf(). The card scheme and the last
// four digits share one type, so their order here must follow the struct's.
PosSalePaymentModel PosSalePaymentModel::fromJson(const Json& json)
{
    return {wire::decodeText(json, "payment_method"), anyOf(json, "amount"), wire::decodeText(json, "card_scheme"),
            wire::decodeText(json, "last_four_digits_of_card_number")};
}
Json PosSalePaymentModel::toJson() const
{
    Json json = Json::object();
    put(json, "payment_method", paymentMethod);
    put(json, "amount", amount);
    put(json, "card_scheme", cardScheme);
    put(json, "last_four_digits_of_card_number", lastFourDigitsOfCardNumber);
    return json;
}
QString PosSalePaymentModel::toString() const
{
    return QStringLiteral("PosSalePaymentModel(paymentMethod: %1, amount: %2, cardScheme: %3, lastFourDigitsOfCardNumber: %4)")
        .arg(returnOptText(paymentMethod), anyText(amount), returnOptText(cardScheme), returnOptText(lastFourDigitsOfCardNumber));
}

// Only the uuid is required. The other fields may be absent without failing the lookup.
PosSaleOrderModel PosSaleOrderModel::fromJson(const Json& json)
{
    constexpr auto model = "PosSaleOrderModel";
    PosSaleOrderModel order;
    order.uuid = required(wire::decodeText(json, "uuid"), model, "uuid");
    order.referenceNumber = wire::decodeText(json, "reference_number");
    order.createdAt = wire::decodeText(json, "created_at");
    order.totalPrice = anyOf(json, "total_price");
    order.locationDeviceId = anyOf(json, "location_device_id");
    if (const std::optional<Json> customer = wire::decodeObject(json, "customer")) {
        order.customer = PosSaleCustomerModel::fromJson(*customer);
    }
    // An absent list becomes an empty one. The sale then has no payments to follow, and
    // PosReturnState::refunds() sends the total back one way.
    order.payments = listOf<PosSalePaymentModel>(json, model, "payments").value_or(std::vector<PosSalePaymentModel>{});
    return order;
}
Json PosSaleOrderModel::toJson() const
{
    Json json = Json::object();
    json["uuid"] = uuid.toStdString();
    put(json, "reference_number", referenceNumber);
    put(json, "created_at", createdAt);
    put(json, "total_price", totalPrice);
    put(json, "location_device_id", locationDeviceId);
    if (customer) {
        json["customer"] = customer->toJson();
    }
    // Written even when empty, unlike the optional fields above.
    json["payments"] = listJson(payments);
    return json;
}
QString PosSaleOrderModel::toString() const
{
    // The first arg() call takes strings only and fills %1 to %6; the count needs a call of its
    // own for %7.
    return QStringLiteral("PosSaleOrderModel(uuid: %1, referenceNumber: %2, createdAt: %3, totalPrice: %4, "
                          "locationDeviceId: %5, customer: %6, payments: %7)")
        .arg(uuid, returnOptText(referenceNumber), returnOptText(createdAt), anyText(totalPrice), anyText(locationDeviceId),
             customer ? customer->toString() : QStringLiteral("null"))
        .arg(payments.size());
}

PosCreditNoteModel PosCreditNoteModel::fromJson(const Json& json)
{
    // The number is required because returnableSaleOf() compares it with the local returns to tell
    // which of them the server already counts.
    return {required(wire::decodeText(json, "invoice_number"), "PosCreditNoteModel", "invoice_number"),
            wire::decodeText(json, "issued_at"), wire::decodeText(json, "zatca_status"), anyOf(json, "total_amount")};
}
Json PosCreditNoteModel::toJson() const
{
    Json json = Json::object();
    json["invoice_number"] = invoiceNumber.toStdString();
    put(json, "issued_at", issuedAt);
    put(json, "zatca_status", zatcaStatus);
    put(json, "total_amount", totalAmount);
    return json;
}
QString PosCreditNoteModel::toString() const
{
    return QStringLiteral("PosCreditNoteModel(invoiceNumber: %1, issuedAt: %2, zatcaStatus: %3, totalAmount: %4)")
        .arg(invoiceNumber, returnOptText(issuedAt), returnOptText(zatcaStatus), anyText(totalAmount));
}

ReturnableLineModel ReturnableLineModel::fromJson(const Json& json)
{
    constexpr auto model = "ReturnableLineModel";
    ReturnableLineModel line;
    // Local returns and the cashier's picks find a line by this number, so a line without one is
    // refused.
    line.lineNumber = required(wire::decodeInt(json, "line_number"), model, "line_number");
    line.description = required(wire::decodeText(json, "description"), model, "description");
    // Read from the inside out: decode, check the range, then insist on a value. The required
    // figures below follow the same order.
    line.quantity = required(quantityIn(wire::decodeReal(json, "quantity"), model, "quantity"), model, "quantity");
    line.returnedQuantity = required(quantityIn(wire::decodeReal(json, "returned_quantity"), model, "returned_quantity"),
                                     model, "returned_quantity");
    // The units left start from this figure, not from the quantity less the returned quantity.
    line.returnableQuantity = required(
        quantityIn(wire::decodeReal(json, "returnable_quantity"), model, "returnable_quantity"), model, "returnable_quantity");
    line.unitPrice = required(amountIn(wire::decodeReal(json, "unit_price"), model, "unit_price"), model, "unit_price");
    line.taxRate = required(amountIn(wire::decodeReal(json, "tax_rate"), model, "tax_rate"), model, "tax_rate");
    line.totalAmount = required(amountIn(wire::decodeReal(json, "total_amount"), model, "total_amount"), model, "total_amount");
    // The fields from here on may be absent and then stay none, but an amount that is present must
    // still be in range.
    line.itemId = wire::decodeInt(json, "item_id");
    line.discountAmount = amountIn(wire::decodeReal(json, "discount_amount"), model, "discount_amount");
    line.isFree = wire::decodeFlag(json, "is_free");
    line.taxableAmount = amountIn(wire::decodeReal(json, "taxable_amount"), model, "taxable_amount");
    line.taxCategory = wire::decodeText(json, "tax_category");
    line.taxExemptionReasonCode = wire::decodeText(json, "tax_exemption_reason_code");
    line.taxExemptionReason = wire::decodeText(json, "tax_exemption_reason");
    line.taxAmount = amountIn(wire::decodeReal(json, "tax_amount"), model, "tax_amount");
    return line;
}
Json ReturnableLineModel::toJson() const
{
    // Each entry is a pair that begins with a string, so the list becomes a JSON object. The
    // optional fields are added afterwards, each only when it has a value.
    Json json = {{"line_number", lineNumber},
                 {"description", description.toStdString()},
                 {"quantity", quantity},
                 {"returned_quantity", returnedQuantity},
                 {"returnable_quantity", returnableQuantity},
                 {"unit_price", unitPrice},
                 {"tax_rate", taxRate},
                 {"total_amount", totalAmount}};
    put(json, "item_id", itemId);
    put(json, "discount_amount", discountAmount);
    put(json, "is_free", isFree);
    put(json, "taxable_amount", taxableAmount);
    put(json, "tax_category", taxCategory);
    put(json, "tax_exemption_reason_code", taxExemptionReasonCode);
    put(json, "tax_exemption_reason", taxExemptionReason);
    put(json, "tax_amount", taxAmount);
    return json;
}
QString ReturnableLineModel::toString() const
{
    // The line number goes in first and takes %1; the strings then fill %2 to %6 in one call.
    return QStringLiteral("ReturnableLineModel(lineNumber: %1, description: %2, quantity: %3, returnableQuantity: %4, "
                          "unitPrice: %5, taxRate: %6)")
        .arg(lineNumber)
        .arg(description, shortestText(quantity), shortestText(returnableQuantity), shortestText(unitPrice),
             shortestText(taxRate));
}

ReturnableInvoiceModel ReturnableInvoiceModel::fromJson(const Json& json)
{
    constexpr auto model = "ReturnableInvoiceModel";
    ReturnableInvoiceModel invoice;
    invoice.invoiceUuid = required(wire::decodeText(json, "invoice_uuid"), model, "invoice_uuid");
    invoice.invoiceNumber = required(wire::decodeText(json, "invoice_number"), model, "invoice_number");
    invoice.documentType = required(wire::decodeText(json, "document_type"), model, "document_type");
    // The choice of the invoice to credit rests on this flag, so its absence is refused rather
    // than read as false.
    invoice.creditableAtTill = required(wire::decodeFlag(json, "creditable_at_till"), model, "creditable_at_till");
    invoice.remainingCreditable = required(
        amountIn(wire::decodeReal(json, "remaining_creditable"), model, "remaining_creditable"), model, "remaining_creditable");
    // The key must be there, though the list may be empty.
    invoice.lines = required(listOf<ReturnableLineModel>(json, model, "lines"), model, "lines");
    invoice.zatcaStatus = wire::decodeText(json, "zatca_status");
    return invoice;
}
Json ReturnableInvoiceModel::toJson() const
{
    Json json = {{"invoice_uuid", invoiceUuid.toStdString()},
                 {"invoice_number", invoiceNumber.toStdString()},
                 {"document_type", documentType.toStdString()},
                 {"creditable_at_till", creditableAtTill},
                 {"remaining_creditable", remainingCreditable},
                 {"lines", listJson(lines)}};
    put(json, "zatca_status", zatcaStatus);
    return json;
}
QString ReturnableInvoiceModel::toString() const
{
    return QStringLiteral("ReturnableInvoiceModel(invoiceUuid: %1, invoiceNumber: %2, documentType: %3, "
                          "creditableAtTill: %4, remainingCreditable: %5, lines: %6, zatcaStatus: %7)")
        .arg(invoiceUuid, invoiceNumber, documentType, creditableAtTill ? QStringLiteral("true") : QStringLiteral("false"),
             shortestText(remainingCreditable))
        .arg(lines.size())
        .arg(returnOptText(zatcaStatus));
}

// The order and the invoices must be present. An empty list of invoices still decodes, and
// returnableSaleOf() answers it with none.
PosSaleResponse PosSaleResponse::fromJson(const Json& json)
{
    constexpr auto model = "PosSaleResponse";
    PosSaleResponse response;
    response.order = PosSaleOrderModel::fromJson(required(wire::decodeObject(json, "order"), model, "order"));
    response.invoices = required(listOf<ReturnableInvoiceModel>(json, model, "invoices"), model, "invoices");
    // Without this list no local return counts as known to the server, so each one against the
    // chosen invoice is taken off its figures.
    response.creditNotes = listOf<PosCreditNoteModel>(json, model, "credit_notes").value_or(std::vector<PosCreditNoteModel>{});
    return response;
}
Json PosSaleResponse::toJson() const
{
    return {{"order", order.toJson()}, {"invoices", listJson(invoices)}, {"credit_notes", listJson(creditNotes)}};
}
QString PosSaleResponse::toString() const
{
    return QStringLiteral("PosSaleResponse(order: %1, invoices: %2, creditNotes: %3)")
        .arg(order.toString())
        .arg(invoices.size())
        .arg(creditNotes.size());
}

// ---- to the entity ----

std::optional<ReturnableSale> returnableSaleOf(const PosSaleResponse& response,
                                               const std::vector<LocalReturn>& localReturns,
                                               std::optional<qint64> openSessionDeviceId)
{
    // None means there is no invoice to credit. A sale whose units are all returned still comes
    // back, with nothing left on its lines. The check also makes front() below valid.
    if (response.invoices.empty()) {
        return std::nullopt;
    }
    // The first creditable invoice in the server's order is chosen. When there is none, the first
    // invoice stands in, so the sale can still be shown, with creditableAtTill false.
    const auto creditable = std::find_if(response.invoices.begin(), response.invoices.end(),
                                         [](const ReturnableInvoiceModel& invoice) { return invoice.creditableAtTill; });
    const ReturnableInvoiceModel& chosen = creditable != response.invoices.end() ? *creditable : response.invoices.front();

    // A local return the server already lists is in its figures; one it does
    // not list yet is taken off them here.
    std::set<QString> known;
    // Notes against the sale's other invoices go in too: the set answers only whether the server
    // has a note.
    for (const PosCreditNoteModel& note : response.creditNotes) {
        known.insert(note.invoiceNumber);
    }
    std::vector<const LocalReturn*> unsent;
    for (const LocalReturn& local : localReturns) {
        // Both tests are needed. A note the server lists would be taken off twice, and one against
        // another invoice of the sale would lower the wrong figures.
        if (!known.contains(local.creditNoteNumber) && local.originalInvoiceNumber == chosen.invoiceNumber) {
            unsent.push_back(&local);
        }
    }

    ReturnableInvoice invoice;
    invoice.invoiceUuid = chosen.invoiceUuid;
    invoice.invoiceNumber = chosen.invoiceNumber;
    invoice.creditableAtTill = chosen.creditableAtTill;
    invoice.zatcaStatus = chosen.zatcaStatus;
    Halalas remaining = halalasOf(chosen.remainingCreditable);
    // With 100.00 creditable and unsent returns of 30.00 and 20.00, 50.00 remains. If they exceed
    // the server's figure, the result is held at zero below.
    for (const LocalReturn* local : unsent) {
        remaining -= local->total;
    }
    invoice.remainingCreditable = max(remaining, Halalas());
    for (const ReturnableLineModel& model : chosen.lines) {
        ReturnableLine line;
        line.lineNumber = model.lineNumber;
        line.itemId = model.itemId;
        line.description = model.description;
        line.quantity = model.quantity;
        line.unitPrice = model.unitPrice;
        line.taxRate = model.taxRate;
        // The line's total becomes halalas here, while the unit price, rate and discount pass on
        // as the doubles that were decoded.
        line.totalAmount = halalasOf(model.totalAmount);
        line.discountAmount = model.discountAmount;
        line.isFree = model.isFree;
        line.vatCategory = VatCategories::parse(model.taxCategory);
        line.taxExemptionReasonCode = model.taxExemptionReasonCode;
        line.taxExemptionReason = model.taxExemptionReason;
        // With 3 returnable and an unsent return of 2, 1 is left; another of 2 gives -1, which
        // ends as 0 below. A return that does not name this line takes nothing off.
        double left = model.returnableQuantity;
        for (const LocalReturn* local : unsent) {
            const auto returned = local->quantities.find(model.lineNumber);
            left -= returned != local->quantities.end() ? double(returned->second) : 0.0;
        }
        // A line sold no units has no price per unit to give back.
        if (!(model.quantity > 0) && left > 0) {
            // Logged and set to zero instead of refused, so the invoice's other lines can still be
            // returned.
            logger().warning(QStringLiteral("Invoice %1 line %2 reports %3 returnable of %4 sold; it is not returnable")
                                 .arg(chosen.invoiceNumber)
                                 .arg(model.lineNumber)
                                 .arg(shortestText(model.returnableQuantity), shortestText(model.quantity)));
            left = 0;
        }
        line.remaining = std::max(left, 0.0);
        invoice.lines.push_back(std::move(line));
    }

    const PosSaleOrderModel& order = response.order;
    ReturnableSale sale;
    sale.uuid = order.uuid;
    sale.referenceNumber = order.referenceNumber;
    sale.invoice = std::move(invoice);
    sale.createdAt = timeOf(order.createdAt);
    // A text here that is not a number, or a total out of range, throws and fails the lookup,
    // while an unreadable creation time above is only left out.
    sale.total = halalasOfAny(order.totalPrice, "total_price");
    if (order.customer) {
        sale.customerName = order.customer->fullName;
        // "__" marks a placeholder number.
        if (order.customer->phoneNumber && !order.customer->phoneNumber->startsWith(QLatin1String("__"))) {
            sale.customerPhone = order.customer->phoneNumber;
        }
    }
    const std::optional<qint64> saleDevice = deviceIdOf(order.locationDeviceId);
    // Decided only when both devices are known; otherwise soldHere keeps its default, so an
    // unknown device is not taken for a different one.
    if (saleDevice && openSessionDeviceId) {
        sale.soldHere = *saleDevice == *openSessionDeviceId;
    }
    for (const PosSalePaymentModel& payment : order.payments) {
        // A payment without a method is left out with its amount, so paidTwoWays() and refunds()
        // do not see it. It is skipped before its amount is read, so a bad amount there fails
        // nothing.
        if (!payment.paymentMethod) {
            continue;
        }
        // An absent amount counts as zero; one that is text but not a number throws.
        sale.payments.push_back(SalePayment{*payment.paymentMethod,
                                            halalasOfAny(payment.amount, "amount").value_or(Halalas()),
                                            payment.cardScheme, payment.lastFourDigitsOfCardNumber});
    }
    for (const PosCreditNoteModel& note : response.creditNotes) {
        sale.earlierCreditNotes.push_back(EarlierCreditNote{note.invoiceNumber, timeOf(note.issuedAt), note.zatcaStatus,
                                                            halalasOfAny(note.totalAmount, "total_amount")});
    }
    // The returns not sent yet follow the server's notes, with kUnsentCreditNote in place of a
    // status from the server. Those it already lists were filtered out above, so no note comes in
    // from both sources.
    for (const LocalReturn* local : unsent) {
        sale.earlierCreditNotes.push_back(EarlierCreditNote{local->creditNoteNumber, local->completedAt,
                                                            QString::fromLatin1(kUnsentCreditNote), local->total});
    }
    return sale;
}

} // namespace zarvo
