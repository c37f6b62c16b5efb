/*
 * Decides before payment whether a sale is sold signed, sold unsigned or refused, and signs it at
 * finalisation. Both paths go through one decision on the unit, its keys and the sale: check adds
 * the refusals for a registering unit and a renewal pause, while sign turns a refusal into an
 * exception. Keys are read before the transaction opens and the unit is read again inside it, so
 * the decision compares the two. Looking up an earlier document, allocating the chain position,
 * signing and committing then share that one transaction.
 */
#include "core/zatca/sale/zatca_sale_signer.h"

#include "core/components/database/tables/zatca/zatca_egs_table.h"
#include "core/components/database/typed/database.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/zatca/chain/icv_series.h"
#include "core/zatca/egs/clock_guard.h"
#include "core/zatca/egs/egs_status.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/renewal/renewal_rules.h"
#include "core/zatca/zatca_certificate.h"
#include "core/zatca/zatca_invoice_signer.h"
#include "core/zatca/zatca_keys.h"

#include <QCryptographicHash>
#include <vector>

namespace zarvo {

namespace {

// The brackets are written even for an empty list, which gives "[]".
QString problemsText(const QStringList& problems)
{
    return u'[' + problems.join(QStringLiteral(", ")) + u']';
}

ZatcaRefused refused(ZatcaRefusal reason, QString detail = {}, QStringList problems = {})
{
    return ZatcaRefused{reason, std::move(detail), std::move(problems)};
}

// An empty state equals neither value, so an unknown state does not sign.
bool signsInState(const std::optional<EgsState>& state)
{
    return state == EgsState::active || state == EgsState::expiring;
}

// Whether a key belongs to a certificate costs a point multiplication; a
// till asks it for the same pair at every sale, so the last answers are
// kept (by digests: no key text is held).
class KeyMatches {
public:
    bool matches(const QString& keyText, const ZatcaPrivateKey& key, const ZatcaCertificate& certificate)
    {
        const QByteArray keyDigest = QCryptographicHash::hash(keyText.toUtf8(), QCryptographicHash::Sha256);
        // The public key is kept as it is; only the private key's text is replaced by a digest.
        const QByteArray spki = certificate.publicKeyInfo;
        for (const Entry& entry : m_entries) {
            if (entry.keyDigest == keyDigest && entry.spki == spki) {
                return entry.matches;
            }
        }
        // A mismatch is remembered as well, so an active key that no longer fits is not worked out
        // again at each sale.
        const bool matches = ZatcaKeys::matchesSpki(key, spki);
        m_entries.insert(m_entries.begin(), Entry{keyDigest, spki, matches});
        // Keeps four answers, newest first. A hit does not move its entry, so the fifth new pair
        // drops the one inserted earliest, not the one used least.
        if (m_entries.size() > 4) {
            m_entries.pop_back();
        }
        return matches;
    }

private:
    struct Entry {
        QByteArray keyDigest;
        QByteArray spki;
        bool matches;
    };
    std::vector<Entry> m_entries;
};

// One memo for the whole process, so separate signers share its answers.
KeyMatches& keyMatches()
{
    static KeyMatches memo;
    return memo;
}

// The key text as a parsed key when it belongs to the certificate.
std::optional<ZatcaPrivateKey> matchingKey(const std::optional<QString>& text, const ZatcaCertificate& certificate)
{
    if (!text) {
        return std::nullopt;
    }
    // The parse runs on every call, before the memo is asked, because the parsed key is itself the
    // result. Text that does not parse therefore throws instead of returning none.
    ZatcaPrivateKey key = ZatcaKeys::parsePrivateKey(*text);
    if (!keyMatches().matches(*text, key, certificate)) {
        return std::nullopt;
    }
    return key;
}

} // namespace

QString memberName(ZatcaRefusal reason)
{
    // Indexed by the enum's value, so the order must be that of ZatcaRefusal: clockAhead is 7 and
    // finds the eighth name. A member added there needs its name at the same place here.
    static const char* const names[] = {"unitStopped", "registering",        "certificateMissing", "keyMissing",
                                        "keyMismatch", "certificateChanged", "renewalInProgress",  "clockAhead",
                                        "saleInvalid", "sellerVatMismatch"};
    return QLatin1String(names[int(reason)]);
}

QString ZatcaRefused::toString() const
{
    return QStringLiteral("ZatcaRefused(") + memberName(reason) + QStringLiteral(", ") + detail +
           problemsText(problems) + u')';
}

QString toString(const ZatcaCheckout& checkout)
{
    if (std::holds_alternative<ZatcaSellUnsigned>(checkout)) {
        return QStringLiteral("ZatcaSellUnsigned()");
    }
    if (std::holds_alternative<ZatcaSellSigned>(checkout)) {
        return QStringLiteral("ZatcaSellSigned()");
    }
    // Only the refusal is left here. A fourth alternative in the variant would make this std::get
    // throw.
    return std::get<ZatcaRefused>(checkout).toString();
}

// The unit is filled as soon as there is a tenant and a unit, even for an unsigned sale, which
// lets the callers spot a registering unit. Key and certificate are filled only together with
// ZatcaSellSigned, and sign dereferences them on that ground.
struct ZatcaSaleSigner::Decision {
    ZatcaCheckout checkout = ZatcaSellUnsigned{};
    std::optional<ZatcaUnit> unit;
    std::optional<ZatcaPrivateKey> key;
    std::optional<ZatcaCertificate> certificate;
};

ZatcaSaleSigner::ZatcaSaleSigner(Database& database, EgsUnitStore& units, ZatcaKeyStore keys, ChainLedger& ledger)
    : m_database(database), m_units(units), m_keys(std::move(keys)), m_ledger(ledger)
{
}

QString ZatcaSaleSigner::documentTypeOf(const ZatcaDocumentKind& kind)
{
    // Anything that is not a credit note is typed as a simplified invoice.
    return QLatin1String(std::holds_alternative<ZatcaCreditNote>(kind) ? kCreditNoteType : kSimplifiedInvoiceType);
}

// The unit is taken by reference across suspensions, so it must live until the task is done. Both
// callers hold it in a local and await at once.
QCoro::Task<SigningKeys> ZatcaSaleSigner::readKeys(const std::optional<ZatcaUnit>& unit,
                                                   std::optional<QString> tenantId)
{
    SigningKeys keys;
    keys.tenantId = tenantId;
    // Leaves read as false. If the unit becomes able to sign before the decision is made, these
    // keys are refused as keyMissing and not taken for an empty store.
    if (!tenantId || !unit || !signsInState(egs_state::tryParse(unit->state))) {
        co_return keys;
    }
    // Records which unit the keys were read for, so that decide can tell when they belong to
    // another one.
    keys.environment = unit->environment;
    keys.deviceCode = unit->deviceCode;
    keys.read = true;
    keys.active = co_await m_keys.read(*tenantId, unit->environment, unit->deviceCode);
    // The pending key is needed only when the active one does not sign for
    // the unit's certificate (a renewal recorded, its promotion not yet).
    bool activeMatches = false;
    if (keys.active && unit->certificate && !unit->certificate->isEmpty()) {
        try {
            activeMatches = matchingKey(keys.active, ZatcaCertificate::parse(*unit->certificate)).has_value();
        } catch (const ZatcaFormatException&) {
            activeMatches = true; // the decision reports it; no pending key can help
        }
    }
    // Also reached when there is no active key or no certificate, since nothing has then been
    // shown to match.
    if (!activeMatches) {
        keys.pending = co_await m_keys.readPending(*tenantId, unit->environment, unit->deviceCode);
    }
    co_return keys;
}

QCoro::Task<SigningKeys> ZatcaSaleSigner::keysFor(std::optional<QString> tenantId)
{
    if (!tenantId) {
        co_return SigningKeys{};
    }
    // This read lies outside the signing transaction and serves only to find the keys; sign reads
    // the unit again.
    const std::optional<ZatcaUnit> unit = co_await m_units.latest(*tenantId);
    co_return co_await readKeys(unit, tenantId);
}

// Runs the tests in order, and the first that fails gives the reason. It awaits nothing and works
// only on what was read before, so it can run inside the signing transaction without touching the
// key store. A stored active key that does not parse leaves as an exception.
ZatcaSaleSigner::Decision ZatcaSaleSigner::decide(const std::optional<ZatcaUnit>& unit, const SigningKeys& keys,
                                                  const QDateTime& issuedAt, const FiscalSnapshot& snapshot,
                                                  const ZatcaSellerParty& seller, const ZatcaDocumentKind& kind,
                                                  const std::optional<QString>& tenantId, bool buildsTrial) const
{
    Decision decision;
    // Returns the default, an unsigned sale with no unit, which both callers accept as it is.
    if (!tenantId || !unit) {
        return decision;
    }
    decision.unit = unit;
    const std::optional<EgsState> state = egs_state::tryParse(unit->state);
    if (!state) {
        // A state this device does not know is not "e-invoicing does not
        // apply": the unit may well be registered and expected to sign.
        logger().error(QStringLiteral("[ZatcaSaleSigner] ") + unit->unitKey.value_or(QStringLiteral("null")) +
                       QStringLiteral(": unknown unit state \"") + unit->state +
                       QStringLiteral("\"; sale refused before charge"));
        decision.checkout = refused(ZatcaRefusal::unitStopped, unit->state);
        return decision;
    }
    switch (*state) {
    // Sold unsigned as well, but with the unit filled in; the callers then ask whether its state
    // is an onboarding one.
    case EgsState::notApplicable:
        return decision;
    case EgsState::expired:
    case EgsState::deactivated:
    case EgsState::revoked:
        decision.checkout = refused(ZatcaRefusal::unitStopped, egs_state::wire(*state));
        return decision;
    case EgsState::active:
    case EgsState::expiring:
        break;
    default:
        return decision; // registering: sold unsigned here, refused by check
    }
    // Both are needed later: sign passes the unit key to the ledger and takes the fingerprint from
    // the certificate text.
    if (!unit->unitKey || unit->unitKey->isEmpty() || !unit->certificate || unit->certificate->isEmpty()) {
        decision.checkout = refused(ZatcaRefusal::certificateMissing);
        return decision;
    }
    // The keys were read earlier than the unit used here. If, say, the device code changed in
    // between, they belong to another unit and count as missing.
    const bool keysForThisUnit =
        keys.read && keys.tenantId == tenantId && keys.environment == unit->environment &&
        keys.deviceCode == unit->deviceCode;
    if (!keysForThisUnit || (!keys.active && !keys.pending)) {
        decision.checkout = refused(ZatcaRefusal::keyMissing);
        return decision;
    }
    if (keys.active) {
        (void)ZatcaKeys::parsePrivateKey(*keys.active); // a stored key that does not parse is an error, not a refusal
    }
    ZatcaCertificate certificate;
    // A certificate that cannot be read gets the same reason as an absent one.
    try {
        certificate = ZatcaCertificate::parse(*unit->certificate);
    } catch (const ZatcaFormatException&) {
        decision.checkout = refused(ZatcaRefusal::certificateMissing);
        return decision;
    }
    std::optional<ZatcaPrivateKey> key = matchingKey(keys.active, certificate);
    if (!key && keys.pending) {
        // The certificate of a finished renewal was recorded but the process
        // stopped before the new key was promoted: that key signs for it.
        try {
            // A pending key that does not parse counts as no match, while an unreadable active key
            // is raised as an error above.
            key = matchingKey(keys.pending, certificate);
        } catch (const ZatcaFormatException&) {
            key = std::nullopt;
        }
    }
    if (!key) {
        // keyMismatch means an active key exists but neither key fits. With only a pending key
        // that does not fit, the unit has no usable key, hence keyMissing.
        decision.checkout = refused(keys.active ? ZatcaRefusal::keyMismatch : ZatcaRefusal::keyMissing);
        return decision;
    }
    // Only an unsupported step stops the sale here; any other result goes on to the clock test.
    if (IcvSeries::next(ZatcaCertificate::fingerprintOf(*unit->certificate), unit->chainRestartsWithNewCertificate,
                        unit->seriesCertificateFingerprint) == SeriesStep::unsupported) {
        decision.checkout = refused(ZatcaRefusal::certificateChanged);
        return decision;
    }
    std::optional<QDateTime> serverNow;
    if (unit->clockSkewMs) {
        // The skew is how far this device runs ahead, so it is subtracted: at 12:02:30 with a skew
        // of 150000 ms the server time is 12:00:00. Without a known skew the guard gets no server
        // time.
        serverNow = clock().nowUtc().addMSecs(-*unit->clockSkewMs);
    }
    // It is the sale's own issue time that is tested against the server time, not the moment of
    // this call.
    const ClockVerdict verdict = ClockGuard::check(issuedAt, serverNow);
    if (!verdict.maySign) {
        decision.checkout = refused(ZatcaRefusal::clockAhead, QString::number(verdict.seconds()));
        return decision;
    }
    if (unit->csrSpec) {
        const QByteArray utf8 = unit->csrSpec->toUtf8();
        // The last argument turns exceptions off: malformed text gives a value that is not an
        // object, and the seller VAT test is skipped. It is skipped too when the field is absent,
        // not a string or blank.
        const Json request = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
        if (request.is_object() && request.contains("organization_identifier") &&
            request.at("organization_identifier").is_string()) {
            const QString registered =
                QString::fromStdString(request.at("organization_identifier").get<std::string>()).trimmed();
            // Surrounding spaces are ignored on both sides; the rest must be equal character for
            // character.
            if (!registered.isEmpty() && registered != snapshot.sellerVat.trimmed()) {
                decision.checkout = refused(ZatcaRefusal::sellerVatMismatch, registered);
                return decision;
            }
        }
    }
    if (!buildsTrial) {
        decision.checkout = ZatcaSellSigned{};
        decision.key = std::move(key);
        decision.certificate = std::move(certificate);
        return decision;
    }
    // A made-up position, not one from the ledger, so a checkout that is refused or abandoned uses
    // up no counter or invoice number.
    ChainPosition placeholder;
    placeholder.icvSeries = 1;
    placeholder.icv = 1;
    placeholder.pih = QString::fromLatin1(kInitialPreviousInvoiceHash);
    placeholder.invoiceNumber = QStringLiteral("CHECK");
    placeholder.invoiceUuid = QStringLiteral("00000000-0000-4000-8000-000000000000");
    try {
        (void)UblInvoiceBuilder::simplifiedInvoice(issuedAt, kind, placeholder, snapshot, seller);
    } catch (const UblBuildException& e) {
        // The problems go into their own list and the detail stays empty, so each can be shown
        // separately.
        decision.checkout = refused(ZatcaRefusal::saleInvalid, {}, e.problems());
        return decision;
    }
    decision.checkout = ZatcaSellSigned{};
    decision.key = std::move(key);
    decision.certificate = std::move(certificate);
    return decision;
}

// The arguments are taken by value because a coroutine may still need them after the caller's own
// objects are gone.
QCoro::Task<ZatcaCheckout> ZatcaSaleSigner::check(QDateTime issuedAt, FiscalSnapshot snapshot,
                                                  ZatcaSellerParty seller, std::optional<QString> tenantId,
                                                  ZatcaDocumentKind kind)
{
    std::optional<ZatcaUnit> unit;
    if (tenantId) {
        unit = co_await m_units.latest(*tenantId);
    }
    const SigningKeys keys = co_await readKeys(unit, tenantId);
    const Decision decision = decide(unit, keys, issuedAt, snapshot, seller, kind, tenantId, true);
    // Logged here because the caller gets only a refusal. On the signing path the same reason
    // travels in the exception.
    if (const auto* refusal = std::get_if<ZatcaRefused>(&decision.checkout);
        refusal && refusal->reason == ZatcaRefusal::certificateChanged) {
        logger().error(QStringLiteral("[ZatcaSaleSigner] ") + decision.unit->unitKey.value_or(QString()) +
                       QStringLiteral(": certificate is not the one series ") +
                       QString::number(decision.unit->icvSeries) +
                       QStringLiteral(" started with, and no chain restart is announced; sale refused before charge"));
    }
    // A registering unit comes out of decide as unsigned and is turned into a refusal here. The
    // parse meets only known states, since decide refuses an unknown one.
    if (std::holds_alternative<ZatcaSellUnsigned>(decision.checkout) && decision.unit &&
        egs_state::isOnboarding(egs_state::parse(decision.unit->state))) {
        co_return refused(ZatcaRefusal::registering);
    }
    // Asked last and only for a sale that would be signed, so another refusal keeps its own reason
    // and unsigned sales are not paused. Since sign does not ask, a sale already paid can still be
    // finished once a pause begins.
    if (std::holds_alternative<ZatcaSellSigned>(decision.checkout) &&
        RenewalRules::pausesCheckout(*decision.unit, clock().now())) {
        co_return refused(ZatcaRefusal::renewalInProgress);
    }
    co_return decision.checkout;
}

QCoro::Task<std::optional<SignedDocument>> ZatcaSaleSigner::sign(SaleToSign sale)
{
    // The keys are awaited first, while the sale still holds its tenant; only then is the sale
    // moved on.
    SigningKeys keys = co_await keysFor(sale.tenantId);
    co_return co_await sign(std::move(sale), std::move(keys), m_database);
}

QCoro::Task<std::optional<SignedDocument>> ZatcaSaleSigner::sign(SaleToSign sale, SigningKeys keys, SqlExecutor& on)
{
    // The lambda captures by reference. That holds because this coroutine awaits the transaction,
    // which keeps its sale and keys alive until the work ends.
    co_return co_await on.transaction([&](Transaction& tx) -> QCoro::Task<std::optional<SignedDocument>> {
        // Looked up before anything else, so one order does not get two invoices. A retry gets the
        // stored document back without a new position, even if the unit has been stopped since; a
        // sale not marked as a retry throws.
        if (std::optional<SignedDocument> stored = co_await m_ledger.documentForOrder(tx, sale.orderUuid)) {
            if (sale.retry) {
                co_return stored;
            }
            throw ZatcaStateError(sale.orderUuid + QStringLiteral(" already has invoice ") +
                                  stored->position.invoiceNumber + QStringLiteral(" from another sale"));
        }
        std::optional<ZatcaUnit> unit;
        if (sale.tenantId) {
            // Read within the transaction, because the unit may have changed since checkout and
            // since the keys were read.
            unit = co_await m_units.latest(tx, *sale.tenantId);
        }
        Decision decision =
            decide(unit, keys, sale.issuedAt, sale.snapshot, sale.seller, sale.kind, sale.tenantId, false);
        if (std::holds_alternative<ZatcaSellUnsigned>(decision.checkout)) {
            // Unsigned only where checkout would have sold unsigned: a unit
            // that went back to registering after checkout must not let a
            // paid sale leave without its invoice unnoticed.
            if (decision.unit && egs_state::isOnboarding(egs_state::parse(decision.unit->state))) {
                throw ZatcaStateError(QStringLiteral("the sale passed checkout but not signing: ") +
                                      refused(ZatcaRefusal::registering).toString());
            }
            co_return std::nullopt;
        }
        if (const auto* refusal = std::get_if<ZatcaRefused>(&decision.checkout)) {
            throw ZatcaStateError(QStringLiteral("the sale passed checkout but not signing: ") + refusal->toString());
        }
        const QString documentType = documentTypeOf(sale.kind);
        // The position comes first because the invoice text contains it. A failure in building or
        // signing throws out of the transaction, so the position is not kept without its document.
        const ChainPosition position = co_await m_ledger.allocate(tx, documentType, *decision.unit->unitKey);
        QString xml;
        try {
            xml = UblInvoiceBuilder::simplifiedInvoice(sale.issuedAt, sale.kind, position, sale.snapshot, sale.seller);
        } catch (const UblBuildException& e) {
            throw ZatcaStateError(QStringLiteral("the sale passed checkout but not signing: ") +
                                  refused(ZatcaRefusal::saleInvalid, {}, e.problems()).toString());
        }
        // Uses the certificate and key that decide matched, so a pending key signs here when it is
        // the one that fits.
        const SignedInvoice signedInvoice =
            ZatcaInvoiceSigner::sign(*decision.certificate, *decision.key, sale.issuedAt, xml);
        SignedDocument document;
        document.position = position;
        document.documentType = documentType;
        document.invoiceHash = signedInvoice.invoiceHash;
        document.signature = signedInvoice.signature;
        document.qrTlvBase64 = signedInvoice.qr;
        // Base64 is plain ASCII, so reading it as Latin-1 loses nothing.
        document.signedXmlBase64 = QString::fromLatin1(signedInvoice.signedXml.toUtf8().toBase64());
        // Stored to the whole second; the document returned is the one stored.
        document.issuedAtUtc = QDateTime::fromSecsSinceEpoch(sale.issuedAt.toSecsSinceEpoch(), Qt::UTC);
        // Taken from the same certificate text that decide passed to the series test, so both work
        // with the same fingerprint.
        document.certificateFingerprint = ZatcaCertificate::fingerprintOf(*decision.unit->certificate);
        document.orderUuid = sale.orderUuid;
        // The last step, once every field is filled: the document and its place in the chain are
        // stored together or not at all.
        co_await m_ledger.commit(tx, document);
        co_return document;
    });
}

} // namespace zarvo
