// Signing on the till: the whole path from a priced sale to the signed
// document (build, hash, sign, QR, re-hash), and the raw signature rate.

#include "core/helpers/money/money.h"
#include "core/zatca/ubl_invoice_builder.h"
#include "core/zatca/zatca_canonicalizer.h"
#include "core/zatca/zatca_certificate.h"
#include "core/zatca/zatca_invoice_signer.h"
#include "core/zatca/zatca_keys.h"

#include <QCryptographicHash>
#include <secp256k1.h>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace zarvo;

// Times invoice signing at three depths: a full sale from XML to signed document, the invoice hash
// by itself, and single digest signatures, the last also side by side with libsecp256k1. The
// invoice benchmarks share one synthetic sale, whose lines come from a formula on their index, so
// a given size has the same content in every run. Inputs are prepared before each timed loop.
// Percentiles are worked out afterwards from samples collected by hand and reported as counters
// next to the library's own mean.
FiscalLine pricedLine(int i)
{
    FiscalLine line;
    line.name = QStringLiteral("Item %1 صنف & co").arg(i + 1);
    line.quantity = 1 + i % 4;
    // Prices repeat after 17 lines and quantities after 4. For i = 5 the quantity is 2 and the
    // price 3.25 + 5 * 1.1 = 8.75, so the line comes to 17.50 before discount.
    line.unitPrice = 3.25 + (i % 17) * 1.1;
    line.subtotal = halalasOf(double(line.quantity) * line.unitPrice);
    line.discount = Halalas(i % 5 == 0 ? 50 : 0);
    // The discount comes off before tax, so net has to be settled before vatAmount and lineTotal
    // are derived from it.
    line.net = line.subtotal - line.discount;
    line.vatRate = 15;
    line.vatAmount = vatHalalas(line.net, 15);
    line.lineTotal = line.net + line.vatAmount;
    return line;
}

FiscalSnapshot einvoicingSale(int lines)
{
    FiscalSnapshot snapshot;
    for (int i = 0; i < lines; ++i) {
        snapshot.lines.append(pricedLine(i));
        snapshot.subtotal += snapshot.lines.last().subtotal;
        snapshot.discount += snapshot.lines.last().discount;
    }
    // Tax is computed from the finished lines, so this has to follow the loop. The subtotal is
    // still before discount, which is why the total subtracts the discount once, and the single
    // tender then covers that total exactly.
    snapshot.vat = FiscalSnapshotValidator::bucketedTax(snapshot.lines);
    snapshot.total = snapshot.subtotal - snapshot.discount + snapshot.vat;
    snapshot.tenders = {FiscalTender{QStringLiteral("Cash"), snapshot.total, TenderSettlement::paid}};
    snapshot.sellerName = QStringLiteral("شركة زارفو للتجارة | Zarvo Trading Co.");
    snapshot.sellerVat = QStringLiteral("399999999900003");
    return snapshot;
}

// A certificate value for the device key; only its fields are used here.
ZatcaCertificate certificateFor(const ZatcaKeyPair& pair)
{
    ZatcaCertificate certificate;
    // 900 filler bytes become 1,200 base64 characters. The public key info is the one field
    // derived from the pair; the others are fixed.
    certificate.base64 = QString::fromLatin1(QByteArray(900, 'A').toBase64());
    certificate.issuerName = QStringLiteral("CN=PRZEINVOICESCA4-CA, DC=extgazt, DC=gov, DC=local");
    certificate.serialNumber = QStringLiteral("379112742831380471835263969587287663520528387");
    certificate.publicKeyInfo = ZatcaKeys::publicKeySpkiDer(pair.publicKey);
    certificate.signature = QByteArray(71, '\x30');
    return certificate;
}

// Build, hash, sign and QR one sale; reports the median and 99th percentile
// of single runs besides Google Benchmark's mean.
void BM_SignSale(benchmark::State& state)
{
    const FiscalSnapshot snapshot = einvoicingSale(int(state.range(0)));
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    const ZatcaCertificate certificate = certificateFor(pair);
    ZatcaAddress address;
    address.buildingNumber = QStringLiteral("1234");
    address.city = QStringLiteral("Riyadh");
    address.postalCode = QStringLiteral("12345");
    const ZatcaSellerParty seller{QStringLiteral("1010010000"), address};
    // The offset is given in seconds: 3 * 3600 is UTC+3, so this moment is 12:45:30 UTC.
    const QDateTime issuedAt(QDate(2024, 3, 10), QTime(15, 45, 30), QTimeZone(3 * 3600));
    // Not const, because the loop raises icv after each sale. The previous hash and both
    // identifiers stay as they are, so these documents are not linked into a chain.
    ChainPosition position{QStringLiteral("unit-1"), 1, 1, QString::fromLatin1(kInitialPreviousInvoiceHash),
                           QStringLiteral("INV-1"), QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be")};

    std::vector<double> millis;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QString xml = UblInvoiceBuilder::simplifiedInvoice(issuedAt, ZatcaSaleInvoice{}, position, snapshot, seller);
        const SignedInvoice signedInvoice = ZatcaInvoiceSigner::sign(certificate, pair.privateKey, issuedAt, xml);
        benchmark::DoNotOptimize(signedInvoice.qr.size());
        // The clock is read before the sample is stored, so growth of the vector stays out of the
        // samples, though it does count towards the library's mean.
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++position.icv;
    }
    std::sort(millis.begin(), millis.end());
    // Indexing by rank works because the samples were just sorted. With 200 samples p50 is index
    // 100 and p99 is index 198.
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
}
BENCHMARK(BM_SignSale)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

// The invoice hash alone (parse, canonicalise, SHA-256).
void BM_InvoiceHash(benchmark::State& state)
{
    // Built once outside the loop, so the cost of producing the XML is not part of the hash time.
    const QString xml = UblInvoiceBuilder::simplifiedInvoice(
        QDateTime::currentDateTimeUtc(), ZatcaSaleInvoice{},
        ChainPosition{QStringLiteral("u"), 1, 1, QString::fromLatin1(kInitialPreviousInvoiceHash), QStringLiteral("INV-1"),
                      QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be")},
        einvoicingSale(int(state.range(0))), ZatcaSellerParty{});
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZatcaCanonicalizer::invoiceHashBytes(xml));
    }
    // Throughput counts UTF-8 bytes, not QString characters; the Arabic letters in the item names
    // take two bytes each.
    state.SetBytesProcessed(int64_t(state.iterations()) * xml.toUtf8().size());
}
BENCHMARK(BM_InvoiceHash)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

// Deterministic ECDSA (RFC 6979) signatures per second.
void BM_Rfc6979Sign(benchmark::State& state)
{
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    QByteArray digest = QCryptographicHash::hash("zarvo", QCryptographicHash::Sha256);
    for (auto _ : state) {
        const QByteArray signature = ZatcaKeys::signDigest(digest, pair.privateKey);
        // Signing is deterministic, so an unchanged digest would repeat the very same calculation.
        // Feeding back a signature byte also makes each call depend on the one before.
        digest[0] = signature[8]; // a new digest each time
        benchmark::DoNotOptimize(signature.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Rfc6979Sign)->Unit(benchmark::kMicrosecond);

// The till's own deterministic signature against libsecp256k1's signing of
// the same digest with the same key (RFC 6979 nonces both), interleaved call
// by call on one thread so both see the same core and the same moment. The
// goal: the till's p50 within 10 % of the library's (ratio <= 1.10).
void BM_SignDigestAgainstLibsecp256k1(benchmark::State& state)
{
    const ZatcaKeyPair pair = ZatcaKeys::generate();
    secp256k1_context* context = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
    std::array<unsigned char, 32> key{};
    // The library takes the key as a raw pointer to 32 bytes. std::copy does not check the size of
    // its target, so the scalar must not be longer than that.
    std::copy(pair.privateKey.scalar().begin(), pair.privateKey.scalar().end(), key.begin());
    QByteArray digest = QCryptographicHash::hash("zarvo", QCryptographicHash::Sha256);
    std::vector<double> own;
    std::vector<double> library;
    secp256k1_ecdsa_signature signature;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            // Set before the clock starts, and both signers then get the same bytes. The values 0
            // to 199 give 200 different digests per iteration.
            digest[1] = char(i);
            auto start = std::chrono::steady_clock::now();
            const QByteArray ours = ZatcaKeys::signDigest(digest, pair.privateKey);
            own.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            benchmark::DoNotOptimize(ours.data());
            start = std::chrono::steady_clock::now();
            // The two null arguments select the library's default nonce function with no extra
            // data. A return value of 1 means a signature was made.
            const int made = secp256k1_ecdsa_sign(context, &signature,
                                                  reinterpret_cast<const unsigned char*>(digest.constData()),
                                                  key.data(), nullptr, nullptr);
            library.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            benchmark::DoNotOptimize(signature);
            if (made != 1) {
                state.SkipWithError("libsecp256k1 refused the key");
                break;
            }
        }
    }
    secp256k1_context_destroy(context);
    std::sort(own.begin(), own.end());
    std::sort(library.begin(), library.end());
    // The medians below index into both vectors, so an empty one has to leave here. The context is
    // already released by then.
    if (own.empty() || library.empty()) {
        return;
    }
    const double ownP50 = own[own.size() / 2];
    const double libraryP50 = library[library.size() / 2];
    state.counters["own_p50_us"] = ownP50;
    state.counters["libsecp256k1_p50_us"] = libraryP50;
    // Below 1 means the till is faster: 33 us against 30 us gives 1.1, just at the goal. A library
    // median of zero reports 0 instead of dividing. The goal is published as a counter and not
    // enforced.
    state.counters["ratio"] = libraryP50 > 0 ? ownP50 / libraryP50 : 0;
    state.counters["goal_ratio"] = 1.10;
}
// Ten fixed iterations of 200 pairs give up to 2,000 samples per signer. The benchmark's own time
// covers a whole batch of 200 pairs in milliseconds, while the p50 counters are microseconds per
// signature.
BENCHMARK(BM_SignDigestAgainstLibsecp256k1)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

