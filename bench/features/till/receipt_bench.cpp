// The receipt PDF at speed: a 20-line and a 150-line sale receipt painted
// into the 71 mm page (vector text in the bundled fonts, the QR code as
// modules), the time to write it, the document's size and how far the
// process's resident memory rose while writing it.

#include "support/bench_memory.h"
#include "bench_till.h"
#include "core/zatca/zatca_qr.h"
#include "features/till/domain/receipt_data.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till/view/receipt_pdf_service.h"

#include <QApplication>
#include <QFile>

// A namespace of its own: the directives below stay out of the other
// benchmark files compiled in its unity batch.
namespace zarvo::bench_receipt {
namespace {

using namespace zarvo::bench;


// A signed sale's receipt with `count` lines, half of them named in Arabic.
ReceiptData receiptOf(int count, const AppSessionReader& session)
{
    std::vector<PosCartLineEntity> lines;
    Halalas subtotal, discount, vat, total;
    for (int n = 1; n <= count; ++n) {
        PosCartLineEntity line;
        line.itemId = n;
        line.name = n % 2 ? QStringLiteral("قهوة عربية بالهيل %1").arg(n) : QStringLiteral("Flat white, oat milk %1").arg(n);
        line.unitPrice = 11.5 + n % 7;
        line.vatRate = 15;
        line.quantity = 1 + n % 3;
        line.discountPercent = n % 5 == 0 ? 10 : 0;
        subtotal += line.lineSubtotal();
        discount += line.lineDiscount();
        vat += line.lineTax();
        total += line.lineTotal() + line.lineTax();
        lines.push_back(line);
    }
    const ZatcaQr::Entries qr = {{1, QByteArrayLiteral("متجر العرض")}, {2, "399999999900003"}, {3, "2026-12-20T10:15:00"},
                                 {4, "65.68"}, {5, "8.57"}, {6, QByteArray(44, 'h')}, {7, QByteArray(96, 's')},
                                 {8, QByteArray(88, 'k')}, {9, QByteArray(72, 'c')}};
    TenderEntity cash;
    cash.id = QStringLiteral("t-1");
    cash.method = QStringLiteral("Cash");
    cash.amount = total;
    cash.status = TenderStatus::approved;
    return ReceiptDataBuilder::build(lines, discount, QDateTime(QDate(2026, 12, 20), QTime(10, 15)),
                                     QStringLiteral("20261220-RYD01D00000007-000042"),
                                     QString::fromLatin1(ZatcaQr::encode(qr).toBase64()), std::nullopt, std::nullopt,
                                     subtotal, vat, {cash}, total, QStringLiteral("INV-00042"), session);
}

void BM_ReceiptPdf(benchmark::State& state)
{
    const int count = int(state.range(0));
    const BenchSession session;
    const ReceiptData receipt = receiptOf(count, session);
    const qint64 beforeFirst = residentKb("VmHWM:");
    (void)ReceiptPdfServiceImpl::write(receipt); // the fonts load once per process
    state.counters["first_write_rss_rise_mb"] = double(residentKb("VmHWM:") - beforeFirst) / 1024.0;
    const qint64 before = residentKb("VmHWM:");
    std::vector<double> millis;
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto start = zarvo::bench::Clock::now();
        const QByteArray pdf = ReceiptPdfServiceImpl::write(receipt);
        millis.push_back(millisSince(start));
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    percentiles(state, millis);
    state.counters["lines"] = count;
    state.counters["pdf_kb"] = double(bytes) / 1024.0;
    state.counters["peak_rss_rise_mb"] = double(residentKb("VmHWM:") - before) / 1024.0;
    state.counters["limit_ms"] = count <= 20 ? 150 : 600;
    state.counters["limit_kb"] = 200;
    state.counters["limit_rise_mb"] = 20;
}
BENCHMARK(BM_ReceiptPdf)->Arg(20)->Arg(150)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo::bench_receipt
