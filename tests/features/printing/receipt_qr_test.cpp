// A sale finalised for real (the signing unit's key from the keyring, the
// signer, the database file) gives a QR payload; a ticket carrying it,
// printed through the dialog to a private print server's queue, reads back
// from the printer's bytes to the same payload.

#include "core/platform/platform_plugins.h"
#include "features/till/application/pos_orders_state.h"
#include "features/printing/view/thermal_print_service.h"
#include "plugins/printing/cups_printing.h"
#include "sale_fixture.h"

#include "support/printing/fake_network_printer.h"
#include "support/printing/pdf_tools.h"
#include "support/printing/private_cups.h"

#include <QApplication>
#include <QPrintDialog>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Runs one cash sale through the finalising code, puts its QR payload on a ticket and follows the
// ticket through the print dialog and a private CUPS server to a fake network printer. The steps
// depend on each other: queue and printing plugin first, then the signing unit, session and item,
// then the sale and its ticket. The plugin slot is shared by the whole process, so the earlier
// plugin is put back at the end.
class SignedReceiptQr : public test::SaleTest {};

TEST_F(SignedReceiptQr, TheTicketOfAFinalisedSaleCarriesItsPayloadThroughTheDialogToThePrinter)
{
    ZARVO_SKIP_WITHOUT_TOOLS("pdftoppm", "zbarimg");
    test::PrivateCups cups;
    ZARVO_SKIP_WITHOUT_CUPS(cups);
    test::FakeNetworkPrinter printer;
    // A raw queue passes jobs on unfiltered, which is what allows the bytes at the printer to be
    // compared exactly with the PDF.
    ASSERT_TRUE(cups.addRawQueue("roll", printer.uri(), "Counter roll"));
    ASSERT_TRUE(cups.setDefault("roll"));
    const auto previous = PlatformPlugins::instance().printing;
    PlatformPlugins::instance().printing = std::make_shared<host::CupsPrinting>();

    seedSigningUnit();
    seedSession();
    seedItem(1, QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})"), 10, 15);
    PosCartLineEntity line;
    line.itemId = 1;
    line.name = QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})");
    line.quantity = 2;
    line.unitPrice = 10;
    line.vatRate = 15;
    FinalizeSaleParams sale;
    sale.orderId = 1;
    sale.cartLines = {line};
    // The totals are computed from the same cart lines, so they agree with the lines without
    // repeating the tax arithmetic here.
    const SaleTotals totals = saleTotalsOf(sale.cartLines);
    sale.subtotal = totals.subtotal;
    sale.discountTotal = totals.discountTotal;
    sale.taxTotal = totals.taxTotal;
    sale.total = totals.total;
    sale.tenders = {test::tender(QStringLiteral("cash-1"), QStringLiteral("Cash"), 100, TenderStatus::approved)};
    const FinalizedSale done = run((*finalize)(sale));
    // Asserted, because a ticket without a payload carries no code and the later steps would have
    // nothing to compare.
    ASSERT_TRUE(done.isSigned);
    ASSERT_FALSE(done.receipt.qrPayload.isEmpty());

    ThermalReceiptData ticket;
    ticket.title = done.referenceNumber;
    ticket.itemsTitle = QStringLiteral("Items");
    ticket.qrData = done.receipt.qrPayload;
    const QByteArray pdf = ThermalPrintService::buildReceiptPdf(ticket, RollWidth::mm80);
    // No direct printing allowed here: the dialog, accepted with the default queue.
    test::StartedTask<PrintOutcome> printing(ThermalPrintService::printPdfBytes(
        pdf, nullptr, {}, std::nullopt, {.allowDialog = true, .paper = PaperFormat::receipt80mm}));
    // The print call gives no handle to its dialog, so it is looked for among the top-level
    // windows, and only a visible one counts.
    QPrintDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitUntil([&dialog] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<QPrintDialog*>(top); candidate && candidate->isVisible()) {
                dialog = candidate;
            }
        }
        return dialog != nullptr;
    }, 20s));
    dialog->accept();
    ASSERT_TRUE(test::waitUntil([&] { return printing.done(); }, 30s));
    EXPECT_EQ(printing.take(), PrintOutcome::printed);
    ASSERT_TRUE(test::waitUntil([&] { return !printer.jobs().isEmpty(); }, 30s)) << cups.errorLog().toStdString();
    EXPECT_EQ(printer.jobs()[0], pdf);
    // Read from the bytes the printer received, not from the PDF built above, and exactly one code
    // is expected.
    EXPECT_EQ(test::pdf::qrCodes(test::pdf::keep("signed-sale-ticket", printer.jobs()[0])), QStringList{done.receipt.qrPayload});
    PlatformPlugins::instance().printing = previous;
}

} // namespace
} // namespace zarvo
