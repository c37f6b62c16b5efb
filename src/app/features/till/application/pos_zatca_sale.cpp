/*
 * Prepares sales and returns for the ZATCA signer: it builds a fiscal snapshot and a seller party
 * and passes them on for a check or a signature. The checks read the open till session themselves,
 * while the signing calls take the session, the keys and the SQL executor from the caller. The
 * keys come from keys() and are needed before either signing call. Check and signature of a sale
 * use the same helpers, so the same input gives the same snapshot in both. The active tenant is
 * read afresh in each call.
 */
#include "features/till/application/pos_zatca_sale.h"

#include "core/app_session/domain/tenant_entity.h"
#include "core/helpers/json_reader.h"
#include "features/till/application/finalize_sale_use_case.h"
#include "features/till/data/till_sale_store.h"
#include "features/till/domain/entities/pos_decode.h"
#include "features/till_returns/domain/return_composer.h"
#include "features/till/domain/sale_session.h"

#include <QStringList>

namespace zarvo {

PosZatcaSale::PosZatcaSale(ZatcaSaleSigner& signer, AppDatabase& database, AppSessionReader& session)
    : m_signer(signer), m_store(std::make_shared<TillSaleStore>(database)), m_session(session)
{
}

// Blank text counts as missing and the result is trimmed: "  " and " Shop " give "Shop". If
// neither holds text, the result is an empty string, so callers need no optional.
QString PosZatcaSale::firstOf(const std::optional<QString>& first, const std::optional<QString>& second)
{
    for (const std::optional<QString>& text : {first, second}) {
        if (text && !text->trimmed().isEmpty()) {
            return text->trimmed();
        }
    }
    return {};
}

// A stored name is either plain text or a JSON object with a name per language, of which Arabic is
// preferred over English. The object test matters for plain names that happen to be valid JSON:
// "7" parses as a number and is returned as it stands. An object with neither language is returned
// as stored too.
QString PosZatcaSale::invoiceNameOf(const QString& storedName)
{
    const Json parsed = json_reader::parse(storedName.toStdString());
    if (parsed.is_discarded() || !parsed.is_object()) {
        return storedName;
    }
    for (const char* language : {"ar", "en"}) {
        if (const Json* name = json_reader::present(parsed, language)) {
            return pos_json::textForm(*name);
        }
    }
    return storedName;
}

FiscalSnapshot PosZatcaSale::snapshotOf(const std::vector<PosCartLineEntity>& cartLines, const QString& sellerName,
                                        const QString& sellerVat, const std::vector<TenderEntity>& tenders,
                                        const QMap<qint64, VatClass>& vatClasses, Halalas discountTotal,
                                        Halalas subtotal, Halalas taxTotal, Halalas total)
{
    // Line figures are computed here, but the totals are taken from the caller and not summed from
    // the lines, because tax per line and tax per rate can round differently. Two lines of 10
    // halalas net at 15 percent owe 1.5 each, so equal whole amounts can add up to 2 or 4, while
    // the tax on both together is 3.
    FiscalSnapshot snapshot;
    for (const PosCartLineEntity& line : cartLines) {
        FiscalLine fiscal;
        fiscal.name = invoiceNameOf(line.name);
        fiscal.quantity = line.quantity;
        fiscal.unitPrice = line.unitPrice;
        fiscal.subtotal = line.lineSubtotal();
        fiscal.discount = line.lineDiscount();
        // The cart line's lineTotal is the amount before VAT, whereas the fiscal lineTotal below
        // includes it: a net of 1000 and VAT of 150 give 1150.
        fiscal.net = line.lineTotal();
        fiscal.vatRate = line.vatRate;
        fiscal.vatAmount = line.lineTax();
        fiscal.lineTotal = fiscal.net + fiscal.vatAmount;
        // An item that the map does not hold falls back to the standard class.
        fiscal.vatClass = vatClasses.value(line.itemId, VatClass::standardClass());
        snapshot.lines.append(fiscal);
    }
    snapshot.subtotal = subtotal;
    snapshot.discount = discountTotal;
    snapshot.vat = taxTotal;
    snapshot.total = total;
    // The tenders pass through capCashTenders with the sale's total first, so the amounts recorded
    // can differ from those handed in. Each is entered as paid; the tender's own status is not
    // read here.
    for (const TenderEntity& tender : FinalizeSaleUseCase::capCashTenders(tenders, total)) {
        snapshot.tenders.append(FiscalTender{tender.method, tender.amount, TenderSettlement::paid});
    }
    snapshot.sellerName = sellerName;
    snapshot.sellerVat = sellerVat;
    return snapshot;
}

// The registration number of the till session goes before the tenant's. The address comes from the
// session alone: without a session or its location info it stays unset, and the tenant is not
// asked.
ZatcaSellerParty PosZatcaSale::sellerPartyOf(const std::optional<PosSession>& session,
                                             const std::optional<TenantEntity>& tenant)
{
    ZatcaSellerParty seller;
    seller.crn = firstOf(session ? session->crNumber : std::nullopt, tenant ? tenant->commercialRegistration : std::nullopt);
    if (session && session->locationInfo) {
        const Json info = json_reader::parse(session->locationInfo->toStdString());
        // Broken branch data stops the work with an exception instead of giving a seller without
        // an address. Callers build the seller before the signer is started, so nothing has been
        // checked or signed by then.
        if (info.is_discarded() || !info.is_object()) {
            throw PosDecodeException(QStringLiteral("The branch of the till session is not a JSON object"));
        }
        ZatcaAddress address;
        // A missing building number or postal code leaves the field at its default and is not an
        // error in this function.
        if (std::optional<QString> building = json_reader::textOf(info, "building_number")) {
            address.buildingNumber = std::move(*building);
        }
        if (std::optional<QString> postal = json_reader::textOf(info, "postal_code")) {
            address.postalCode = std::move(*postal);
        }
        const auto text = [&info](const char* key) { return json_reader::textOf(info, key); };
        // The Arabic city goes first; the English one is used only when the Arabic is missing or
        // blank.
        address.city = firstOf(text("city_ar"), text("city_en"));
        address.country = QStringLiteral("SA");
        seller.address = address;
    }
    return seller;
}

namespace {

// What a credit note is checked with before a return is started: one line
// of nothing at the standard rate.
FiscalSnapshot probeSnapshot(const QString& sellerName, const QString& sellerVat)
{
    FiscalLine line;
    line.name = QStringLiteral("CHECK");
    line.quantity = 1;
    line.vatRate = 15;
    FiscalSnapshot snapshot;
    snapshot.lines.append(line);
    snapshot.sellerName = sellerName;
    snapshot.sellerVat = sellerVat;
    return snapshot;
}

// Prefers the Arabic company name. Without an active tenant both choices are absent and the name
// is empty.
QString sellerNameOf(const std::optional<TenantEntity>& tenant)
{
    return PosZatcaSale::firstOf(tenant ? std::optional(tenant->companyNameAr) : std::nullopt,
                                 tenant ? std::optional(tenant->companyNameEn) : std::nullopt);
}

// The session's VAT number wins over the tenant's, in the same order as the registration number in
// sellerPartyOf.
QString sellerVatOf(const std::optional<PosSession>& session, const std::optional<TenantEntity>& tenant)
{
    return PosZatcaSale::firstOf(session ? session->vatNumber : std::nullopt, tenant ? tenant->vatNumber : std::nullopt);
}

} // namespace

// The arguments are taken by value because the coroutine suspends on the store before it uses
// them; references could outlive what they point to.
QCoro::Task<ZatcaCheckout> PosZatcaSale::check(QDateTime now, std::vector<PosCartLineEntity> cartLines,
                                               std::vector<TenderEntity> tenders, Halalas discountTotal,
                                               Halalas subtotal, Halalas taxTotal, Halalas total)
{
    const std::optional<PosSession> session = co_await m_store->openSession();
    const std::optional<TenantEntity> tenant = activeTenantOf(m_session);
    // A set, so an item that occurs on several lines is looked up once.
    QSet<qint64> ids;
    for (const PosCartLineEntity& line : cartLines) {
        ids.insert(line.itemId);
    }
    const QMap<qint64, VatClass> classes = co_await m_store->vatClassesOf(ids);
    FiscalSnapshot fiscal = snapshotOf(cartLines, sellerNameOf(tenant), sellerVatOf(session, tenant), tenders, classes,
                                       discountTotal, subtotal, taxTotal, total);
    co_return co_await m_signer.check(std::move(now), std::move(fiscal), sellerPartyOf(session, tenant),
                                      tenant ? std::optional(tenant->id) : std::nullopt, ZatcaSaleInvoice{});
}

// Without an active tenant the signer is asked with no tenant id, as in the other calls, and
// decides itself what to answer.
QCoro::Task<SigningKeys> PosZatcaSale::keys()
{
    const std::optional<TenantEntity> tenant = activeTenantOf(m_session);
    co_return co_await m_signer.keysFor(tenant ? std::optional(tenant->id) : std::nullopt);
}

// Runs on the caller's executor: both the VAT classes and the signer's work go through it and not
// through m_store, so they belong to whatever unit of work the caller has open. The executor is
// held by reference and must stay alive until the task completes.
QCoro::Task<std::optional<SignedDocument>> PosZatcaSale::sign(SqlExecutor& on, SigningKeys keys,
                                                              std::vector<PosCartLineEntity> cartLines,
                                                              QDateTime completedAt, Halalas discountTotal,
                                                              QString referenceNumber, bool retry,
                                                              std::optional<PosSession> session, Halalas subtotal,
                                                              Halalas taxTotal, std::vector<TenderEntity> tenders,
                                                              Halalas total)
{
    const std::optional<TenantEntity> tenant = activeTenantOf(m_session);
    QSet<qint64> ids;
    for (const PosCartLineEntity& line : cartLines) {
        ids.insert(line.itemId);
    }
    const QMap<qint64, VatClass> classes = co_await TillSaleStore::vatClassesIn(on, ids);
    SaleToSign sale;
    sale.issuedAt = completedAt;
    // The sale's reference number serves as the order uuid of the signed document.
    sale.orderUuid = referenceNumber;
    sale.snapshot = snapshotOf(cartLines, sellerNameOf(tenant), sellerVatOf(session, tenant), tenders, classes,
                               discountTotal, subtotal, taxTotal, total);
    sale.seller = sellerPartyOf(session, tenant);
    sale.tenantId = tenant ? std::optional(tenant->id) : std::nullopt;
    sale.kind = ZatcaSaleInvoice{};
    sale.retry = retry;
    co_return co_await m_signer.sign(std::move(sale), std::move(keys), on);
}

// Without a request it checks the fixed probe line, so a return can be tested before its content
// is known. Only a refusal is handed back; an empty result stands for every other answer of the
// signer.
QCoro::Task<std::optional<ZatcaRefused>> PosZatcaSale::checkReturn(QDateTime now, std::optional<ReturnRequest> request)
{
    const std::optional<PosSession> session = co_await m_store->openSession();
    const std::optional<TenantEntity> tenant = activeTenantOf(m_session);
    const QString sellerName = sellerNameOf(tenant);
    const QString sellerVat = sellerVatOf(session, tenant);
    FiscalSnapshot snapshot = request ? ReturnComposer::snapshotOf(*request, sellerName, sellerVat)
                                      : probeSnapshot(sellerName, sellerVat);
    const ZatcaCreditNote kind =
        request ? ReturnComposer::kindOf(*request) : ZatcaCreditNote{QStringLiteral("CHECK"), QStringLiteral("CHECK")};
    const ZatcaCheckout answer = co_await m_signer.check(std::move(now), std::move(snapshot),
                                                         sellerPartyOf(session, tenant),
                                                         tenant ? std::optional(tenant->id) : std::nullopt, kind);
    if (const auto* refused = std::get_if<ZatcaRefused>(&answer)) {
        co_return *refused;
    }
    co_return std::nullopt;
}

// The counterpart of sign for returns. Lines and kind both come from the request through
// ReturnComposer, so no VAT classes are read here.
QCoro::Task<std::optional<SignedDocument>> PosZatcaSale::signReturn(SqlExecutor& on, SigningKeys keys, QDateTime time,
                                                                    QString returnUuid, ReturnRequest request,
                                                                    std::optional<PosSession> session, bool retry)
{
    const std::optional<TenantEntity> tenant = activeTenantOf(m_session);
    SaleToSign note;
    note.issuedAt = std::move(time);
    note.orderUuid = std::move(returnUuid);
    // The request is read here and again for the kind below, so it must not be moved from in
    // between.
    note.snapshot = ReturnComposer::snapshotOf(request, sellerNameOf(tenant), sellerVatOf(session, tenant));
    note.seller = sellerPartyOf(session, tenant);
    note.tenantId = tenant ? std::optional(tenant->id) : std::nullopt;
    note.kind = ReturnComposer::kindOf(request);
    note.retry = retry;
    co_return co_await m_signer.sign(std::move(note), std::move(keys), on);
}

} // namespace zarvo
