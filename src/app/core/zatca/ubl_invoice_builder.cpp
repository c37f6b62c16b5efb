/*
 * Turns a sale snapshot into the indented XML text of a simplified invoice or credit note. The
 * build first gathers the problems found by the snapshot validator and by the VAT check and throws
 * them together, so a refused snapshot produces no text at all. After that it appends elements in
 * a fixed order to one writer, which the seller, tax total and line helpers share. The writer does
 * not escape, so free text has to pass through escapeText on its way in. One table of address
 * parts drives both the seller's address elements and the address warnings.
 */
#include "core/zatca/ubl_invoice_builder.h"

#include "core/zatca/ubl_namespaces.h"

#include "core/helpers/money/money.h"
#include "core/logging/dev_log.h"

#include <QHash>
#include <QRegularExpression>

namespace zarvo {

namespace {

using ubl::kInvoiceNs;
using ubl::kCacNs;
using ubl::kCbcNs;
using ubl::kExtNs;
// Attribute text without a leading blank; element() adds the blank itself.
constexpr auto kSar = "currencyID=\"SAR\"";

// Line-by-line writer: four blanks per level, LF after every line.
class Lines {
public:
    // The reserve is a capacity hint that saves reallocations; a longer text still grows past it.
    explicit Lines(qsizetype reserve) { m_text.reserve(reserve); }

    // The indent is a number of blanks, not of levels, so callers pass 4, 8, 12 and so on. Blanks
    // and line ends are part of the document's bytes, and changing them changes any hash taken
    // over the text.
    void line(int indent, const QString& text)
    {
        m_text += QString(indent, QLatin1Char(' '));
        m_text += text;
        m_text += QLatin1Char('\n');
    }
    void open(int indent, const char* tag) { line(indent, QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>')); }
    void close(int indent, const char* tag)
    {
        line(indent, QStringLiteral("</") + QLatin1String(tag) + QLatin1Char('>'));
    }
    // <tag attributes>text</tag>; text is written as given.
    void element(int indent, const char* tag, const QString& text, const char* attributes = nullptr)
    {
        QString start = QLatin1Char('<') + QLatin1String(tag);
        if (attributes) {
            start += QLatin1Char(' ') + QLatin1String(attributes);
        }
        line(indent, start + QLatin1Char('>') + text + QStringLiteral("</") + QLatin1String(tag) + QLatin1Char('>'));
    }
    void amount(int indent, const char* tag, Halalas value) { element(indent, tag, value.text(), kSar); }

    // Moves the buffer out, so the writer is used up after this call.
    QString take() { return std::move(m_text); }

private:
    QString m_text;
};

// Pads to two characters: 7 gives "07" and 12 stays "12". A longer number is not cut.
QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// Ties an XML element and the name used in warnings to a field of ZatcaAddress through a pointer
// to member, so that loops over the table can read the fields without naming them.
struct AddressPart {
    const char* element;
    const char* name;
    std::optional<QString> ZatcaAddress::*field;
};

// The row order is the order of the elements in the written address. warnings() also picks row 1
// as the building number, so moving rows means changing that index too.
constexpr AddressPart kAddressParts[] = {
    {"cbc:StreetName", "street", &ZatcaAddress::street},
    {"cbc:BuildingNumber", "building number", &ZatcaAddress::buildingNumber},
    {"cbc:CitySubdivisionName", "district", &ZatcaAddress::district},
    {"cbc:CityName", "city", &ZatcaAddress::city},
    {"cbc:PostalZone", "postal code", &ZatcaAddress::postalCode},
};

// Treats a missing value and one made of blanks alike, which gives the XML, the warnings and
// isEmpty() the same idea of an absent part. The text comes back trimmed, so " Jeddah " is written
// as "Jeddah".
std::optional<QString> partText(const ZatcaAddress& address, const AddressPart& part)
{
    const std::optional<QString>& value = address.*part.field;
    if (!value) {
        return std::nullopt;
    }
    QString trimmed = value->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

bool isFourAsciiDigits(const QString& text)
{
    if (text.size() != 4) {
        return false;
    }
    // Compares with '0' to '9' because QChar::isDigit would also accept digits of other scripts,
    // such as Arabic-Indic ones.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The address warnings are the same for every sale of a store; say them once
// per run, and again only when they change.
void noteAddressWarnings(const ZatcaAddress& address)
{
    // Only the latest text is remembered, so two stores with different warnings taken in turn are
    // logged each time. An address without warnings leaves the text as it is, and the old warning
    // is then not repeated when it comes back.
    static QString lastWritten;
    const QString joined = address.warnings().join(QStringLiteral(", "));
    if (joined.isEmpty() || joined == lastWritten) {
        return;
    }
    lastWritten = joined;
    DevLog::channel(QStringLiteral("zatca"))(QStringLiteral("ZATCA will warn about the seller address (") + joined +
                                             QStringLiteral("); signing anyway"));
}

void writeSeller(Lines& out, const FiscalSnapshot& snapshot, const ZatcaSellerParty& seller)
{
    out.open(4, "cac:AccountingSupplierParty");
    out.open(8, "cac:Party");
    const QString crn = seller.crn.trimmed();
    // A blank registration number leaves out the whole identification block instead of writing an
    // empty ID.
    if (!crn.isEmpty()) {
        out.open(12, "cac:PartyIdentification");
        out.element(16, "cbc:ID", UblInvoiceBuilder::escapeText(crn), "schemeID=\"CRN\"");
        out.close(12, "cac:PartyIdentification");
    }
    // A seller without an address is handled as one with an empty address: the warning is still
    // logged, and the postal block is skipped. A partly filled address is written with just the
    // parts that have text.
    const ZatcaAddress address = seller.address.value_or(ZatcaAddress{});
    noteAddressWarnings(address);
    if (!address.isEmpty()) {
        out.open(12, "cac:PostalAddress");
        for (const AddressPart& part : kAddressParts) {
            if (const auto text = partText(address, part)) {
                out.element(16, part.element, UblInvoiceBuilder::escapeText(*text));
            }
        }
        // The profile only knows Saudi sellers, whatever the address says.
        out.open(16, "cac:Country");
        out.element(20, "cbc:IdentificationCode", QStringLiteral("SA"));
        out.close(16, "cac:Country");
        out.close(12, "cac:PostalAddress");
    }
    out.open(12, "cac:PartyTaxScheme");
    out.element(16, "cbc:CompanyID", UblInvoiceBuilder::escapeText(snapshot.sellerVat));
    out.open(16, "cac:TaxScheme");
    out.element(20, "cbc:ID", QStringLiteral("VAT"));
    out.close(16, "cac:TaxScheme");
    out.close(12, "cac:PartyTaxScheme");
    out.open(12, "cac:PartyLegalEntity");
    out.element(16, "cbc:RegistrationName", UblInvoiceBuilder::escapeText(snapshot.sellerName));
    out.close(12, "cac:PartyLegalEntity");
    out.close(8, "cac:Party");
    out.close(4, "cac:AccountingSupplierParty");
}

// Writes two TaxTotal blocks with the same document VAT: the first holds the amount alone, the
// second adds one subtotal for each VAT bucket.
void writeTaxTotals(Lines& out, const FiscalSnapshot& snapshot)
{
    const QList<VatBucket> buckets = FiscalSnapshotValidator::vatBuckets(snapshot.lines);
    Halalas documentVatSum;
    for (const VatBucket& bucket : buckets) {
        // The document VAT is summed from the buckets, not from the VAT amounts of the lines, so
        // it agrees with the subtotals written below. Buckets with 15.00 and 0.00 of VAT give
        // 15.00 in both blocks.
        documentVatSum += bucket.vat;
    }
    const QString documentVat = documentVatSum.text();

    out.open(4, "cac:TaxTotal");
    out.element(8, "cbc:TaxAmount", documentVat, kSar);
    out.close(4, "cac:TaxTotal");

    out.open(4, "cac:TaxTotal");
    out.element(8, "cbc:TaxAmount", documentVat, kSar);
    for (const VatBucket& bucket : buckets) {
        out.open(8, "cac:TaxSubtotal");
        out.amount(12, "cbc:TaxableAmount", bucket.taxable);
        out.amount(12, "cbc:TaxAmount", bucket.vat);
        out.open(12, "cac:TaxCategory");
        out.element(16, "cbc:ID", codeOf(bucket.vatClass.category), "schemeID=\"UN/ECE 5305\" schemeAgencyID=\"6\"");
        out.element(16, "cbc:Percent", moneyText(bucket.rate));
        if (bucket.vatClass.category != VatCategory::standard) {
            // vatProblems has refused buckets without a code or any text.
            const QString code = bucket.vatClass.reasonCode.value_or(QString());
            // The text that belongs to the code wins over the one saved on the line; the saved one
            // fills in only when the code has no text of its own.
            const QString text =
                VatExemptions::textOf(code).value_or(bucket.vatClass.reasonText.value_or(QString()));
            out.element(16, "cbc:TaxExemptionReasonCode", UblInvoiceBuilder::escapeText(code));
            out.element(16, "cbc:TaxExemptionReason", UblInvoiceBuilder::escapeText(text));
        }
        out.open(16, "cac:TaxScheme");
        out.element(20, "cbc:ID", QStringLiteral("VAT"), "schemeID=\"UN/ECE 5153\" schemeAgencyID=\"6\"");
        out.close(16, "cac:TaxScheme");
        out.close(12, "cac:TaxCategory");
        out.close(8, "cac:TaxSubtotal");
    }
    out.close(4, "cac:TaxTotal");
}

// Writes one line whose amounts come ready from the snapshot; nothing is recalculated here.
void writeLine(Lines& out, int number, const FiscalLine& line)
{
    out.open(4, "cac:InvoiceLine");
    out.element(8, "cbc:ID", QString::number(number));
    // The decimals are fixed text put after the number, so a quantity of 3 is written as 3.000000.
    out.element(8, "cbc:InvoicedQuantity", QString::number(line.quantity) + QStringLiteral(".000000"),
                "unitCode=\"PCE\"");
    out.amount(8, "cbc:LineExtensionAmount", line.net);
    // Without a discount the allowance block is left out. The indicator "false" marks the amount
    // as an allowance, where "true" would mark a charge.
    if (line.discount > Halalas()) {
        out.open(8, "cac:AllowanceCharge");
        out.element(12, "cbc:ChargeIndicator", QStringLiteral("false"));
        out.element(12, "cbc:AllowanceChargeReason", QStringLiteral("discount"));
        out.amount(12, "cbc:Amount", line.discount);
        out.close(8, "cac:AllowanceCharge");
    }
    out.open(8, "cac:TaxTotal");
    out.amount(12, "cbc:TaxAmount", line.vatAmount);
    // RoundingAmount carries the line total here, not a rounding difference.
    out.amount(12, "cbc:RoundingAmount", line.lineTotal);
    out.close(8, "cac:TaxTotal");
    out.open(8, "cac:Item");
    out.element(12, "cbc:Name", UblInvoiceBuilder::escapeText(line.name));
    out.open(12, "cac:ClassifiedTaxCategory");
    out.element(16, "cbc:ID", codeOf(line.vatClass.category));
    out.element(16, "cbc:Percent", moneyText(line.vatRate));
    out.open(16, "cac:TaxScheme");
    out.element(20, "cbc:ID", QStringLiteral("VAT"));
    out.close(16, "cac:TaxScheme");
    out.close(12, "cac:ClassifiedTaxCategory");
    out.close(8, "cac:Item");
    out.open(8, "cac:Price");
    // The unit price is a double that may have more than two decimals, so it goes through price()
    // and not through amount().
    out.element(12, "cbc:PriceAmount", UblInvoiceBuilder::price(line.unitPrice), kSar);
    out.close(8, "cac:Price");
    out.close(4, "cac:InvoiceLine");
}

} // namespace

// ---------------------------------------------------------------------------

QStringList ZatcaAddress::warnings() const
{
    // A wholly empty address gives this one entry instead of a separate "no …" entry for every
    // part.
    if (isEmpty()) {
        return {QStringLiteral("none given")};
    }
    QStringList result;
    for (const AddressPart& part : kAddressParts) {
        if (!partText(*this, part)) {
            result.append(QStringLiteral("no ") + QLatin1String(part.name));
        }
    }
    // Row 1 is the building number. A missing one was already reported by the loop, so only a
    // present one is tested here: "12" adds "building number 12 is not 4 digits".
    if (const auto building = partText(*this, kAddressParts[1]); building && !isFourAsciiDigits(*building)) {
        result.append(QStringLiteral("building number ") + *building + QStringLiteral(" is not 4 digits"));
    }
    return result;
}

// The country does not count, since it is not in the table and has a default value; an address
// with nothing but a country is empty.
bool ZatcaAddress::isEmpty() const
{
    return std::none_of(std::begin(kAddressParts), std::end(kAddressParts),
                        [this](const AddressPart& part) { return partText(*this, part).has_value(); });
}

// The base class is initialised before m_problems, so the list is joined into the what() text
// before it is moved away. The text returned by what() is UTF-8.
UblBuildException::UblBuildException(QStringList problems)
    : std::runtime_error(QString(QStringLiteral("UblBuildException: ") + problems.join(QStringLiteral("; "))).toStdString()),
      m_problems(std::move(problems))
{
}

QString UblBuildException::toString() const
{
    return QStringLiteral("UblBuildException: ") + m_problems.join(QStringLiteral("; "));
}

// Makes one pass over the input, so the ampersands that the escapes bring in are not escaped
// again. Text that arrives already escaped is escaped a second time, so this must be applied once.
// Quotes stay as they are, which suits element content but not attribute values.
QString UblInvoiceBuilder::escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // XML 1.0 does not allow these control characters even in escaped form, so they are
        // dropped and not replaced.
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) {
            continue;
        }
        switch (u) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Writes at least two decimals and keeps more when the price has them: 12.5 becomes 12.50, while
// 1.125 stays 1.125.
QString UblInvoiceBuilder::price(double unitPrice)
{
    const QString shortest = shortestText(unitPrice);
    // An XML decimal has no exponent form, so such a text is written out with six decimals:
    // 2.5e-05 becomes 0.000025.
    if (shortest.contains(QLatin1Char('e'))) {
        return QString::number(unitPrice, 'f', 6);
    }
    const qsizetype point = shortest.indexOf(QLatin1Char('.'));
    // Counts the characters after the point. With two or more the text is kept; with one or none
    // it falls through to the two-decimal form.
    if (point >= 0 && shortest.size() - point - 1 > 1) {
        return shortest;
    }
    return QString::number(unitPrice, 'f', 2);
}

// Maps free method names to codes by looking for known words inside them. The tests run in order
// and the first hit wins: "Bank Card" matches the card pattern before "bank" is tried, and gives
// 48.
QStringList UblInvoiceBuilder::paymentMeansCodes(const QList<FiscalTender>& tenders)
{
    // Both patterns hold lower-case words and match case-sensitively, so the method name has to be
    // lowered first.
    static const QRegularExpression card(QStringLiteral("card|mada|visa|master|credit|debit|apple|stc"));
    static const QRegularExpression transfer(QStringLiteral("transfer|bank"));
    QStringList codes;
    for (const FiscalTender& tender : tenders) {
        const QString method = tender.method.toLower();
        QString code;
        if (method.contains(QStringLiteral("cash"))) {
            code = QStringLiteral("10");
        } else if (method.contains(card)) {
            code = QStringLiteral("48");
        } else if (method.contains(transfer)) {
            code = QStringLiteral("42");
        } else {
            code = QStringLiteral("1");
        }
        // Keeps a code once, at its first use: tenders of cash, visa and mada give 10 and 48.
        if (!codes.contains(code)) {
            codes.append(code);
        }
    }
    // Without tenders the list falls back to cash and is therefore never empty. A credit note
    // depends on this, because its reason is written inside the payment means.
    if (codes.isEmpty()) {
        codes.append(QStringLiteral("10"));
    }
    return codes;
}

QStringList UblInvoiceBuilder::vatProblems(const FiscalSnapshot& snapshot)
{
    QStringList problems;
    // The first reason code met in each category, against which later lines of that category are
    // compared.
    QHash<VatCategory, QString> firstReason;
    auto add = [&](const char* code, int line, const QString& message) {
        problems.append(QLatin1String(code) + QLatin1Char('[') + QString::number(line) + QStringLiteral("]: ") +
                        message);
    };
    for (int i = 0; i < snapshot.lines.size(); ++i) {
        const FiscalLine& line = snapshot.lines[i];
        const VatCategory category = line.vatClass.category;
        const QString categoryCode = codeOf(category);
        if (category == VatCategory::standard) {
            // A standard line carries no exemption reason, so a rate of zero or less cannot be
            // explained in the document. The other checks concern exemptions and are skipped for
            // standard lines.
            if (line.vatRate <= 0) {
                add("zero_rated", i,
                    QStringLiteral("a ") + shortestText(line.vatRate) +
                        QStringLiteral("% line has no VAT category or exemption reason"));
            }
            continue;
        }
        // There is no continue here, so a line with a wrong rate still has its reason checked and
        // can report two problems.
        if (line.vatRate != 0) {
            add("vat_category", i,
                QStringLiteral("category ") + categoryCode + QStringLiteral(" at ") + shortestText(line.vatRate) +
                    QLatin1Char('%'));
        }
        const QString reason = line.vatClass.reasonCode.value_or(QString());
        // With no code there is nothing to look up or to compare with other lines.
        if (reason.isEmpty()) {
            add("zero_rated", i, QStringLiteral("category ") + categoryCode + QStringLiteral(" without a reason code"));
            continue;
        }
        const VatExemptions::Row* row = VatExemptions::find(reason);
        // The code must be listed under the line's own category; a code known for another category
        // is refused just like an unknown one.
        if (row && row->category == category) {
            if (reason == QLatin1String("VATEX-SA-EDU") || reason == QLatin1String("VATEX-SA-HEA")) {
                // The till records no buyer identity, so these can never be invoiced.
                add("buyer_id_required", i, reason + QStringLiteral(" needs the buyer national ID"));
            } else if (!row->text && line.vatClass.reasonText.value_or(QString()).isEmpty()) {
                add("exemption_text", i, reason + QStringLiteral(" needs a reason text"));
            }
        } else {
            add("exemption_code", i, reason + QStringLiteral(" is not a ") + categoryCode + QStringLiteral(" reason"));
        }
        // Compares with the first code of the category, not with the previous line: codes A, B, A
        // give one problem, while A, B, B give two. A code refused just above still counts as the
        // first one.
        const auto first = firstReason.constFind(category);
        if (first == firstReason.constEnd()) {
            firstReason.insert(category, reason);
        } else if (*first != reason) {
            add("mixed_exemptions", i,
                categoryCode + QStringLiteral(" lines give ") + *first + QStringLiteral(" and ") + reason);
        }
    }
    return problems;
}

QString UblInvoiceBuilder::simplifiedInvoice(const QDateTime& issuedAt, const ZatcaDocumentKind& kind,
                                             const ChainPosition& position, const FiscalSnapshot& snapshot,
                                             const ZatcaSellerParty& seller)
{
    QStringList problems;
    for (const FiscalProblem& problem : FiscalSnapshotValidator::validate(snapshot)) {
        problems.append(problem.toString());
    }
    // These checks have to pass before writeTaxTotals runs, as it writes the exemption code and
    // text without testing them.
    problems.append(vatProblems(snapshot));
    if (!problems.isEmpty()) {
        throw UblBuildException(problems);
    }

    // Date and time are both taken in UTC because the time is written with a Z. A sale at 01:30 on
    // 2 May in UTC+3 is dated 1 May, 22:30:00Z, and the delivery date below follows the same day.
    const QDateTime utc = issuedAt.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    const QString issueDate = QString::number(date.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') +
                              twoDigits(date.month()) + QLatin1Char('-') + twoDigits(date.day());
    const QString issueTime =
        twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute()) + QLatin1Char(':') + twoDigits(time.second());
    // Null for a sale, so this pointer also serves as the switch for the type code, the billing
    // reference and the refund reason.
    const auto* creditNote = std::get_if<ZatcaCreditNote>(&kind);

    // An estimate of the final length: ten lines reserve 4096 + 14000 = 18096 characters.
    Lines out(4096 + snapshot.lines.size() * 1400);
    out.line(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    out.line(0, QStringLiteral("<Invoice xmlns=\"") + QLatin1String(kInvoiceNs) + QStringLiteral("\" xmlns:cac=\"") +
                    QLatin1String(kCacNs) + QStringLiteral("\" xmlns:cbc=\"") + QLatin1String(kCbcNs) +
                    QStringLiteral("\" xmlns:ext=\"") + QLatin1String(kExtNs) + QStringLiteral("\">"));
    out.line(4, QStringLiteral("<ext:UBLExtensions></ext:UBLExtensions>"));
    out.element(4, "cbc:ProfileID", QStringLiteral("reporting:1.0"));
    out.element(4, "cbc:ID", escapeText(position.invoiceNumber));
    // The UUID here and the pih further down are written unescaped, so both must already be plain
    // element text.
    out.element(4, "cbc:UUID", position.invoiceUuid);
    out.element(4, "cbc:IssueDate", issueDate);
    out.element(4, "cbc:IssueTime", issueTime + QLatin1Char('Z'));
    out.element(4, "cbc:InvoiceTypeCode", creditNote ? QStringLiteral("381") : QStringLiteral("388"),
                "name=\"0200000\"");
    out.element(4, "cbc:DocumentCurrencyCode", QStringLiteral("SAR"));
    out.element(4, "cbc:TaxCurrencyCode", QStringLiteral("SAR"));
    if (creditNote) {
        out.open(4, "cac:BillingReference");
        out.open(8, "cac:InvoiceDocumentReference");
        out.element(12, "cbc:ID", escapeText(creditNote->billingReference));
        out.close(8, "cac:InvoiceDocumentReference");
        out.close(4, "cac:BillingReference");
    }
    out.open(4, "cac:AdditionalDocumentReference");
    out.element(8, "cbc:ID", QStringLiteral("ICV"));
    // The counter goes into cbc:UUID although it is a plain number.
    out.element(8, "cbc:UUID", QString::number(position.icv));
    out.close(4, "cac:AdditionalDocumentReference");
    out.open(4, "cac:AdditionalDocumentReference");
    out.element(8, "cbc:ID", QStringLiteral("PIH"));
    out.open(8, "cac:Attachment");
    out.element(12, "cbc:EmbeddedDocumentBinaryObject", position.pih, "mimeCode=\"text/plain\"");
    out.close(8, "cac:Attachment");
    out.close(4, "cac:AdditionalDocumentReference");
    out.open(4, "cac:AdditionalDocumentReference");
    out.element(8, "cbc:ID", QStringLiteral("QR"));
    out.close(4, "cac:AdditionalDocumentReference");
    out.open(4, "cac:Signature");
    out.element(8, "cbc:ID", QLatin1String(ubl::kSignatureInvoice));
    out.element(8, "cbc:SignatureMethod", QLatin1String(ubl::kEnvelopedXades));
    out.close(4, "cac:Signature");
    writeSeller(out, snapshot, seller);
    out.open(4, "cac:AccountingCustomerParty");
    // The customer element is written even though it holds no buyer details; line() is used
    // because open() and close() cannot write a self-closed tag.
    out.line(8, QStringLiteral("<cac:Party/>"));
    out.close(4, "cac:AccountingCustomerParty");
    out.open(4, "cac:Delivery");
    out.element(8, "cbc:ActualDeliveryDate", issueDate);
    out.close(4, "cac:Delivery");
    // A credit note declares how the refund goes back: one means per kind
    // of refund, each with the reason.
    const QStringList means = paymentMeansCodes(snapshot.tenders);
    for (const QString& code : means) {
        out.open(4, "cac:PaymentMeans");
        out.element(8, "cbc:PaymentMeansCode", code);
        if (creditNote) {
            out.element(8, "cbc:InstructionNote", escapeText(creditNote->reason));
        }
        out.close(4, "cac:PaymentMeans");
    }
    writeTaxTotals(out, snapshot);
    out.open(4, "cac:LegalMonetaryTotal");
    // The discount comes off here: a subtotal of 100.00 with a discount of 10.00 gives 90.00 for
    // both amounts.
    out.amount(8, "cbc:LineExtensionAmount", snapshot.subtotal - snapshot.discount);
    out.amount(8, "cbc:TaxExclusiveAmount", snapshot.subtotal - snapshot.discount);
    out.amount(8, "cbc:TaxInclusiveAmount", snapshot.total);
    // Zero on purpose of the arithmetic above: the discount is already off the two net amounts,
    // and stating it again as a document allowance would count it twice.
    out.element(8, "cbc:AllowanceTotalAmount", QStringLiteral("0.00"), kSar);
    out.element(8, "cbc:PrepaidAmount", QStringLiteral("0.00"), kSar);
    out.amount(8, "cbc:PayableAmount", snapshot.total);
    out.close(4, "cac:LegalMonetaryTotal");
    for (int i = 0; i < snapshot.lines.size(); ++i) {
        writeLine(out, i + 1, snapshot.lines[i]);
    }
    out.line(0, QStringLiteral("</Invoice>"));
    return out.take();
}

} // namespace zarvo
