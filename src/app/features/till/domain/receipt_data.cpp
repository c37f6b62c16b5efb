/*
 * Turns a sale in progress, a stored order or a return into one ReceiptData value ready to print.
 * build, fromOrder and buildCreditNote each copy their own source into an Assembly, and assemble
 * then finishes it the same way for all three. That shared step reads the session once, drops
 * unpaid tenders, works out the change and encodes a QR when none was supplied. Amounts are added
 * and compared as Halalas; doubles appear in rates, percentages and the stored prices they come
 * from. Missing seller details are logged and the receipt is still returned.
 */
#include "features/till/domain/receipt_data.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"
#include "core/helpers/json_reader.h"
#include "core/helpers/money/money.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "features/till/domain/receipt_assembly.h"
#include "features/till/domain/zatca_tlv_encoder.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

// A whole rate as "15", else one decimal ("12.5").
QString rateText(double rate)
{
    // The tolerance absorbs floating-point noise: 14.9999999999 is within 1e-9 of 15 and prints as
    // "15", while 12.5 is half a unit away and keeps its decimal.
    if (std::abs(rate - std::round(rate)) < 1e-9) {
        return QString::number(qint64(std::round(rate)));
    }
    return QString::number(rate, 'f', 1);
}

// The trimmed first text when not empty, else the trimmed fallback when not
// empty, else none.
std::optional<QString> sellerId(const std::optional<QString>& first, const std::optional<QString>& fallback)
{
    // Blank text counts as absent here, so a first value of "  " falls through to the fallback
    // instead of printing an empty number.
    for (const std::optional<QString>* candidate : {&first, &fallback}) {
        if (*candidate) {
            const QString trimmed = (*candidate)->trimmed();
            if (!trimmed.isEmpty()) {
                return trimmed;
            }
        }
    }
    return std::nullopt;
}

// A cash tender counts whatever its status; any other only once approved.
bool paid(const TenderEntity& tender)
{
    // The method is lowered before comparing, so "Cash" and "cash" both count. A tender that fails
    // this test is left off the receipt and out of the paid total that the change is taken from.
    return tender.status == TenderStatus::approved || tender.method.toLower() == QLatin1String("cash");
}

// A usable value of a payload key: present, and its text form, trimmed,
// neither empty nor "null".
std::optional<QString> usable(const Json& object, const char* key)
{
    const std::optional<QString> text = json_reader::textOf(object, key);
    if (!text) {
        return std::nullopt;
    }
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("null")) {
        return std::nullopt;
    }
    return trimmed;
}

// The order of the keys is the order of preference. A key holding blank text or "null" does not
// end the search, so a later spelling of the same field can still supply the value.
std::optional<QString> firstUsable(const Json& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (std::optional<QString> value = usable(object, key)) {
            return value;
        }
    }
    return std::nullopt;
}

// Makes an empty stored text look absent. assemble tests only whether a QR payload is present, so
// an empty one passed through would be kept and no QR would be encoded. The text is not trimmed.
std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

// ---- ReceiptData ----

std::optional<double> ReceiptData::singleVatRate() const
{
    if (lines.empty()) {
        return std::nullopt;
    }
    // The first line sets the rate and the others must equal it exactly. Lines at 15, 15 and 0
    // give none at the third line, and vatLabel then leaves the percentage out.
    const double rate = lines.front().vatRate;
    for (const ReceiptLineItem& line : lines) {
        if (line.vatRate != rate) {
            return std::nullopt;
        }
    }
    return rate;
}

QString ReceiptData::vatLabel() const
{
    const std::optional<double> rate = singleVatRate();
    if (!rate) {
        return QStringLiteral("ض.ق.م / VAT");
    }
    return QStringLiteral("ض.ق.م (") + rateText(*rate) + QStringLiteral("%) / VAT");
}

QString ReceiptData::toString() const
{
    // The four values go into one arg call, which fills the markers in a single pass, so a
    // reference that itself contains "%3" is not expanded.
    return QStringLiteral("ReceiptData(documentType: %1, reference: %2, total: %3, zatcaInvoiceNumber: %4)")
        .arg(documentType == ReceiptDocumentType::sale ? QStringLiteral("sale") : QStringLiteral("creditNote"), reference,
             total.text(), zatcaInvoiceNumber.value_or(QStringLiteral("null")));
}

// ---- the builder ----

std::pair<QString, std::optional<QString>> ReceiptDataBuilder::parseLocalizedName(const QString& text)
{
    // Plain names are expected here, so text that is not a JSON object is no error. "Tea" comes
    // back as it is, and so does "123", which is valid JSON but a number. {"en":"Tea","ar":"شاي"}
    // gives the pair ("Tea", "شاي").
    const Json parsed = json_reader::parse(text.toStdString());
    if (!parsed.is_object()) {
        return {text, std::nullopt};
    }
    const auto entry = [&parsed](const char* key) -> std::optional<QString> {
        const Json* found = json_reader::find(parsed, key);
        return found ? std::optional<QString>(jsonAsText(*found)) : std::nullopt;
    };
    // An object without "en" falls back to the whole JSON text as the English name, so the first
    // value is filled whenever the input is. Arabic has no such fallback and stays none.
    return {entry("en").value_or(text), entry("ar")};
}

ReceiptDataBuilder::CardFields ReceiptDataBuilder::cardFields(const std::optional<QString>& payload)
{
    if (!payload || payload->isEmpty()) {
        return {};
    }
    // A payload that does not decode, or is not an object, names no field.
    const Json parsed = json_reader::parse(payload->toStdString());
    if (!parsed.is_object()) {
        return {};
    }
    CardFields fields;
    // Each field is looked up under more than one spelling, and a field found under none of them
    // stays empty without affecting the others.
    fields.rrn = firstUsable(parsed, {"retrieval_reference_number", "retrievalReferenceNumber"});
    fields.terminalId = firstUsable(parsed, {"tid", "terminalId"});
    // The suffix keys come before the full "pan", and the first usable one decides.
    if (const std::optional<QString> number = firstUsable(parsed, {"pan_suffix", "panSuffix", "pan"})) {
        QString digits;
        for (const QChar c : *number) {
            // Keeps ASCII digits only, which removes spaces and mask characters: "4111 11** ****
            // 1234" becomes "4111111234", whose last four are "1234". QChar::isDigit would also
            // let digits of other scripts through.
            if (c >= u'0' && c <= u'9') {
                digits.append(c);
            }
        }
        // With fewer than four digits left, as in "**12", last4 stays none, so a shorter piece is
        // never shown as the last four.
        if (digits.size() >= 4) {
            fields.last4 = digits.right(4);
        }
    }
    return fields;
}

// Takes the Assembly by value because its strings and vectors are moved into the receipt. Any read
// of a moved field, such as the reference in the log message, has to come before its move.
ReceiptData ReceiptDataBuilder::assemble(Assembly a, const AppSessionReader& session)
{
    // Seller details from the session as it is now; a later tenant switch
    // leaves this receipt as it was built.
    const AppSessionSnapshotPtr snapshot = session.sessionSnapshot();
    // location points into the snapshot, so the snapshot must stay held until the fields below are
    // copied out. Both pointers may be null, and each use below allows for that.
    const TenantEntity* tenant = snapshot ? snapshot->activeTenant() : nullptr;
    const LocationEntity* location = snapshot && snapshot->boundLocation ? &*snapshot->boundLocation : nullptr;

    ReceiptData receipt;
    // A number passed in by the caller wins over the tenant's, and the tenant's is used when the
    // caller's is absent or blank.
    receipt.vatNumber = sellerId(a.vatNumber, tenant ? tenant->vatNumber : std::nullopt);
    receipt.crNumber = sellerId(a.crNumber, tenant ? tenant->commercialRegistration : std::nullopt);
    // Gathers the gaps first so that one log entry names them together. A missing crNumber is not
    // among them.
    QStringList missing;
    if (!tenant) {
        missing << QStringLiteral("tenant");
    }
    if (!receipt.vatNumber) {
        missing << QStringLiteral("vatNumber");
    }
    if (!location) {
        missing << QStringLiteral("boundLocation");
    }
    if (!missing.isEmpty()) {
        logger().error(QStringLiteral("Receipt ") + a.reference + QStringLiteral(" built without ")
                       + missing.join(QStringLiteral(", "))
                       + QStringLiteral(" — the printed invoice is missing seller details ZATCA requires."));
    }
    receipt.sellerNameAr = tenant ? tenant->companyNameAr : QString();
    receipt.sellerNameEn = tenant ? tenant->companyNameEn : QString();
    if (location) {
        receipt.branchAddress = location->addressText;
        receipt.branchPhone = location->telephone;
        receipt.branchCode = location->storeCode;
    }
    if (snapshot) {
        receipt.cashierName = snapshot->user.name;
    }

    // The paid tenders, added in order, and the change over the total.
    Halalas paidTotal;
    const DevChannelLog trace = DevLog::channel(QStringLiteral("receipt"));
    for (const TenderEntity& tender : a.tenders) {
        if (!paid(tender)) {
            continue;
        }
        // The amount is counted before the card fields are read, so a payload that yields no
        // fields still leaves the tender paid and listed.
        paidTotal += tender.amount;
        const CardFields card = cardFields(tender.receiptData);
        if (tender.method == QLatin1String(kCardMethod)) {
            // The trace gives the payload's length instead of its text, and last4 instead of the
            // longer number.
            trace([&] {
                const auto shown = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("-")); };
                return QStringLiteral("[receipt] tender ") + tender.id + QStringLiteral(" card fields — payload=")
                    + (tender.receiptData && !tender.receiptData->isEmpty()
                           ? QString::number(tender.receiptData->size()) + QStringLiteral(" chars")
                           : QStringLiteral("absent"))
                    + QStringLiteral(" rrn=") + shown(card.rrn) + QStringLiteral(" terminalId=") + shown(card.terminalId)
                    + QStringLiteral(" last4=") + shown(card.last4);
            });
        }
        receipt.tenders.push_back(ReceiptTender{tender.method, tender.amount, tender.cardScheme, tender.approvalCode,
                                                card.rrn, card.terminalId, card.last4});
    }
    // The fallback stands in only when no tender passed the paid test. It is not added to
    // paidTotal, so it produces no change.
    if (receipt.tenders.empty() && a.fallbackTender) {
        receipt.tenders.push_back(*a.fallbackTender);
    }
    // Whole halalas: a paid total above the total by any halala is change.
    const Halalas over = paidTotal - a.total;
    // Paid 50.00 against a total of 45.00 gives 5.00 change. A paid total below the total, as on a
    // credit note with no tenders, gives zero and not a negative amount.
    receipt.change = over > Halalas() ? over : Halalas();

    receipt.documentType = a.documentType;
    receipt.creditedInvoiceNumber = std::move(a.creditedInvoiceNumber);
    receipt.reason = std::move(a.reason);
    receipt.refunds = std::move(a.refunds);
    receipt.reference = std::move(a.reference);
    receipt.completedAt = a.completedAt;
    receipt.lines = std::move(a.lines);
    receipt.subtotal = a.subtotal;
    receipt.discount = a.discount;
    // A sale leaves the taxable amount open, so a subtotal of 100.00 less a discount of 10.00
    // gives 90.00. A credit note brings its own net figure.
    receipt.taxableAmount = a.taxableAmount.value_or(a.subtotal - a.discount);
    receipt.vatAmount = a.vatTotal;
    receipt.total = a.total;
    if (a.qrPayload) {
        receipt.qrPayload = *a.qrPayload;
    } else {
        // The Arabic company name is preferred and the English one fills in when it is empty. The
        // encoder reads its other values from the receipt, so this has to follow the assignments
        // above.
        const QString sellerName = tenant ? (!tenant->companyNameAr.isEmpty() ? tenant->companyNameAr : tenant->companyNameEn)
                                          : QString();
        receipt.qrPayload = ZatcaTlvEncoder::encode(sellerName, receipt.completedAt, receipt.total, receipt.vatAmount,
                                                    receipt.vatNumber.value_or(QString()));
    }
    receipt.zatcaInvoiceNumber = std::move(a.zatcaInvoiceNumber);
    return receipt;
}

ReceiptData ReceiptDataBuilder::build(const std::vector<PosCartLineEntity>& lines, Halalas discountTotal,
                                      const QDateTime& completedAt, const QString& reference,
                                      const std::optional<QString>& qrPayload, const std::optional<QString>& crNumber,
                                      const std::optional<QString>& vatNumber, Halalas subtotal, Halalas vatTotal,
                                      const std::vector<TenderEntity>& tenders, Halalas total,
                                      const std::optional<QString>& zatcaInvoiceNumber, const AppSessionReader& session)
{
    Assembly a;
    for (const PosCartLineEntity& line : lines) {
        ReceiptLineItem item;
        // The pair is unpacked straight into the item, so a name without Arabic leaves nameAr
        // none.
        std::tie(item.nameEn, item.nameAr) = parseLocalizedName(line.name);
        item.quantity = line.quantity;
        item.vatRate = line.vatRate;
        item.discountPercent = line.discountPercent;
        item.unitPrice = halalasOf(grossOf(line.unitPrice, line.vatRate));
        item.lineVat = line.lineTax();
        // lineVat must be set first, because the printed line total is the cart line's total with
        // that VAT added.
        item.lineTotal = line.lineTotal() + item.lineVat;
        a.lines.push_back(std::move(item));
    }
    a.completedAt = completedAt;
    a.reference = reference;
    a.qrPayload = qrPayload;
    a.crNumber = crNumber;
    a.vatNumber = vatNumber;
    a.discount = discountTotal;
    a.subtotal = subtotal;
    a.total = total;
    a.vatTotal = vatTotal;
    a.tenders = tenders;
    a.zatcaInvoiceNumber = zatcaInvoiceNumber;
    return assemble(std::move(a), session);
}

ReceiptData ReceiptDataBuilder::fromOrder(const std::vector<PosOrderDetailsEntity>& items, const PosOrderEntity& order,
                                          const std::optional<QString>& crNumber,
                                          const std::optional<QString>& vatNumber,
                                          const std::vector<TenderEntity>& tenders, const QString& missingMethod,
                                          const std::optional<QString>& zatcaInvoiceNumber,
                                          const AppSessionReader& session)
{
    Assembly a;
    for (const PosOrderDetailsEntity& source : items) {
        ReceiptLineItem item;
        if (const auto en = source.name.find(QStringLiteral("en")); en != source.name.end()) {
            item.nameEn = en.value();
        } else {
            // Without an English entry the first entry of the map is used, whatever its language.
            // The empty test comes first because first() needs at least one entry.
            item.nameEn = source.name.isEmpty() ? QStringLiteral("--") : source.name.first();
        }
        if (const auto ar = source.name.find(QStringLiteral("ar")); ar != source.name.end()) {
            item.nameAr = ar.value();
        }
        item.quantity = source.quantity;
        item.unitPrice = halalasOf(source.priceInclTax);
        item.vatRate = source.taxPercent;
        item.lineTotal = source.rowTotalInclTax;
        item.lineVat = source.taxAmount;
        const double gross = double(source.quantity) * source.priceInclTax;
        // The stored line has no percentage, so it is worked back from the prices: 2 units at
        // 11.50 are 23.00 gross, and a row total of 20.70 gives 10%. A zero gross would divide by
        // zero, so the percentage then stays 0. The clamp keeps a row total slightly above the
        // gross from showing a negative discount.
        if (gross > 0) {
            const double percent = (gross - source.rowTotalInclTax.toRiyals()) / gross * 100;
            item.discountPercent = std::clamp(percent, 0.0, 100.0);
        }
        a.lines.push_back(std::move(item));
    }
    a.completedAt = order.createdAt;
    a.reference = order.referenceNumber.value_or(QString());
    a.qrPayload = nonEmpty(order.qrCodeData);
    a.crNumber = crNumber;
    a.vatNumber = vatNumber;
    a.discount = order.discountAmount;
    a.subtotal = order.subtotal;
    a.total = order.totalPrice;
    a.vatTotal = order.taxAmount;
    // Cash as it was handed over, where the stored tender kept it: the
    // reprint shows the change as the first print did. A tender stored
    // without it prints as kept, with no change line.
    a.tenders = tenders;
    for (TenderEntity& tender : a.tenders) {
        // This changes the copy in the Assembly, not the caller's tenders, and must run before
        // assemble sums them. With a total of 45.00, an amount of 45.00 and 50.00 handed over, the
        // tender prints 50.00 and the change comes out as 5.00.
        if (tender.method == QLatin1String(kCashMethod) && tender.handedOver && *tender.handedOver > tender.amount) {
            tender.amount = *tender.handedOver;
        }
    }
    ReceiptTender fallback;
    // Prepared for every order, though assemble uses it only if none of the stored tenders counts
    // as paid.
    fallback.method = order.paymentMethod.value_or(missingMethod);
    fallback.amount = order.totalDue;
    a.fallbackTender = fallback;
    a.zatcaInvoiceNumber = zatcaInvoiceNumber;
    return assemble(std::move(a), session);
}

ReceiptData ReceiptDataBuilder::buildCreditNote(const QString& creditNoteNumber, const QDateTime& completedAt,
                                                const std::optional<QString>& qrPayload, const ReturnRequest& request,
                                                const std::optional<QString>& crNumber,
                                                const std::optional<QString>& vatNumber, const AppSessionReader& session)
{
    Assembly a;
    const ReturnTotals& totals = request.totals;
    for (const ReturnLineAmounts& amounts : totals.lines) {
        ReceiptLineItem item;
        std::tie(item.nameEn, item.nameAr) = parseLocalizedName(amounts.pick.line.description);
        item.quantity = amounts.pick.quantity;
        item.unitPrice = halalasOf(amounts.pick.line.unitPrice);
        item.vatRate = amounts.pick.line.taxRate;
        // Net and tax are kept apart as the return priced them, and the line total is their sum.
        // discountPercent is not set, so it stays 0 on these lines.
        item.netAmount = amounts.netHalalas;
        item.lineTotal = amounts.netHalalas + amounts.taxHalalas;
        item.lineVat = amounts.taxHalalas;
        a.lines.push_back(std::move(item));
    }
    a.completedAt = completedAt;
    a.reference = creditNoteNumber;
    a.qrPayload = qrPayload;
    a.crNumber = crNumber;
    a.vatNumber = vatNumber;
    // The discount is added back to reach the subtotal: net 9000, discount 1000 and tax 1350
    // halalas give a subtotal of 10000 and a total of 10350.
    a.discount = totals.discountHalalas();
    a.subtotal = totals.subtotalHalalas();
    a.total = totals.totalHalalas();
    // Taken from the return's own totals and not summed from lineVat, since the two can differ.
    a.vatTotal = totals.taxHalalas;
    a.taxableAmount = totals.netHalalas;
    a.documentType = ReceiptDocumentType::creditNote;
    a.creditedInvoiceNumber = request.invoice.invoiceNumber;
    a.reason = request.reason;
    // Money going back is carried as refunds. No tenders are set on this road, so the receipt
    // lists none and its change is zero.
    a.refunds = request.refunds;
    return assemble(std::move(a), session);
}

} // namespace zarvo
