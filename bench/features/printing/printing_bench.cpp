// Printing at speed: an order ticket of 30 items laid out as a PDF; a 3-page
// A4 waybill handed to a private print server (from the call until the
// server has accepted the job); and the longest the UI thread's event loop
// waits for a turn while that job goes out.
//
// The print server is the tests' private cupsd with a raw queue to a printer
// on loopback; without cupsd the two print benchmarks report an error.

#include "features/printing/view/thermal_print_service.h"
#include "plugins/printing/cups_printing.h"

#include "support/bench_await.h"
#include "support/printing/fake_network_printer.h"
#include "support/printing/private_cups.h"
#include "support/printing/waybill_media.h"
#include "support/bench_percentiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

ThermalReceiptData ticketOf(int items)
{
    ThermalReceiptData data;
    data.header = QStringLiteral("Demo Trading Company");
    data.title = QStringLiteral("#ORD-1042");
    data.subtitle = QStringLiteral("Today 9:00 AM");
    data.rows = {{QStringLiteral("Customer"), QStringLiteral("Ahmed Salem")},
                 {QStringLiteral("Destination"), QStringLiteral("Main branch")},
                 {QStringLiteral("Driver"), QStringLiteral("Khalid")}};
    data.itemsTitle = QStringLiteral("Items");
    for (int i = 0; i < items; ++i) {
        data.items.push_back({i % 3 + 1, QStringLiteral("Arabic coffee %1 قهوة").arg(i),
                              {QStringLiteral("Large"), QStringLiteral("Add: cardamom, saffron")}});
    }
    data.qrData = QStringLiteral("AQtaYXJ2byBEZXNrAg8zMDAwMDAwMDAwMDAwMDMDFDIwMjYtMDEtMDFUMDk6MDA6MDBaBAUxMTUuMA==");
    data.qrCaption = QStringLiteral("Driver: scan to pick up");
    data.footer = QStringLiteral("Driver copy — do not hand to the customer");
    return data;
}

void BM_TicketPdfOfThirtyItems(benchmark::State& state)
{
    const ThermalReceiptData ticket = ticketOf(30);
    (void)ThermalPrintService::buildReceiptPdf(ticket, RollWidth::mm80); // fonts loaded once per process
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(ThermalPrintService::buildReceiptPdf(ticket, RollWidth::mm80));
        millis.push_back(timer.nsecsElapsed() / 1e6);
    }
    bench::reportPercentiles(state, millis);
}
BENCHMARK(BM_TicketPdfOfThirtyItems)->Unit(benchmark::kMillisecond)->Iterations(60);

// One print server for both print benchmarks.
struct Server {
    test::FakeNetworkPrinter printer;
    test::PrivateCups cups;
    bool ready = false;
    Server() { ready = !cups.unavailable() && cups.addRawQueue("sheets", printer.uri(), "Office sheets"); }
};

Server& server()
{
    static Server one;
    return one;
}

DirectPrintRequest waybillRequest(const QByteArray& pdf)
{
    DirectPrintRequest request;
    request.printer = SystemPrinter{.url = QStringLiteral("sheets"), .name = QStringLiteral("Office sheets")};
    request.pdf = pdf;
    request.format = PaperFormats::baseFormat(PaperFormat::a4);
    request.jobName = QStringLiteral("Waybill");
    return request;
}

void BM_A4WaybillToThePrintServer(benchmark::State& state)
{
    if (!server().ready) {
        state.SkipWithError(server().cups.unavailable().value_or(QStringLiteral("no queue")).toStdString().c_str());
        return;
    }
    host::CupsPrinting cups;
    const QByteArray waybill = test::waybillA4();
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool accepted = bench::await(cups.printDirect(waybillRequest(waybill)));
        millis.push_back(timer.nsecsElapsed() / 1e6);
        if (!accepted) {
            state.SkipWithError("the server refused the job");
            return;
        }
    }
    bench::reportPercentiles(state, millis);
}
BENCHMARK(BM_A4WaybillToThePrintServer)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_LongestEventLoopWaitWhileAJobGoesOut(benchmark::State& state)
{
    if (!server().ready) {
        state.SkipWithError(server().cups.unavailable().value_or(QStringLiteral("no queue")).toStdString().c_str());
        return;
    }
    host::CupsPrinting cups;
    const QByteArray waybill = test::waybillA4();
    std::vector<double> stalls;
    for (auto _ : state) {
        // A 1 ms timer ticks through the print; the widest gap between two
        // ticks is how long the loop could not run.
        QElapsedTimer sinceTick;
        sinceTick.start();
        double widest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
            widest = std::max(widest, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticker.start();
        (void)bench::await(cups.printDirect(waybillRequest(waybill)));
        ticker.stop();
        widest = std::max(widest, sinceTick.nsecsElapsed() / 1e6);
        stalls.push_back(widest);
    }
    bench::reportPercentiles(state, stalls);
}
BENCHMARK(BM_LongestEventLoopWaitWhileAJobGoesOut)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
} // namespace zarvo
