// A cashier's sale on the till page, end to end through the real widgets,
// database file, signer, tender journal, sync engine, receipt document,
// print service and the HTTPS back-end: the till starts with one empty tab,
// three barcodes come from a keyboard wedge, cash 20 and the card the rest,
// the success pane, Print Receipt (one job, the sale's receipt), the push
// applied once, and All Orders shows the sale first.

#include "online_checkout.h"

#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/async.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_arbiter.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/engine/sync_engine.h"
#include "features/point_of_sale/data/pos_row_mappings.h"
#include "features/point_of_sale/view/pos_order_history_page.h"
#include "features/point_of_sale/view/pos_receipt_actions.h"
#include "features/point_of_sale/view/pos_shell_page.h"
#include "features/point_of_sale/view/receipt_pdf_service.h"
#include "features/printing/data/printer_config_preferences.h"
#include "features/printing/data/thermal_printer_service_impl.h"
#include "support/fakes/recording_printing.h"
#include "support/test_dirs.h"

#include <QApplication>
#include <QLayout>
#include <QProcess>
#include <QTest>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace ev = PosOrdersEvents;

// Carries one sale through the till's widgets and follows it by its reference into the printed
// receipt, the back-end and the order history. The fixture adds a printer service over recorded
// printing to the online checkout fixture, and tillServices hands the same printer and order
// streams to both pages. Steps depend on the ones before: the scans fill the tab, the tab's total
// sets the tenders, and the finished payment gives the reference. Receipts are checked by their
// text, which pdfText gets from the pdftotext program; it gives an empty string if the temporary
// file can't be opened or nothing is printed.
QString pdfText(const QByteArray& pdf)
{
    QTemporaryFile file;
    if (!file.open()) {
        return {};
    }
    file.write(pdf);
    file.flush();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file.fileName(), QStringLiteral("-")});
    text.waitForFinished(20000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

class TillJourneyTest : public OnlineCheckoutTest {
protected:
    // Makes a new set of services on each call, over the same printer, receipt service and
    // createOrder. The callbacks hold a pointer to the fixture, so a page built from them must not
    // outlive it.
    TillServices tillServices()
    {
        TillServices made;
        made.checkout = services();
        // Asks for the configuration when called, so a printer saved after the services were made
        // still counts.
        made.checkout.receiptPrinterEnabled = [this] { return printer->config().has_value(); };
        made.checkout.printReceipt = [this](QWidget* context, QByteArray pdf, ReceiptData receipt) {
            return PosReceiptActions::printReceipt(context, std::move(pdf), std::move(receipt), printer, receiptPdf);
        };
        made.lastSequence = [this] { return references->lastSequence(db()); };
        made.printer = printer;
        made.receiptPdf = receiptPdf;
        made.orders = OrderStreams::of(createOrder);
        return made;
    }

    RecordingPrintingScope printing;
    // The order of these members matters: the store opens a file inside this folder, and the
    // printer service is built on the store. Being destroyed in reverse order, the folder goes
    // after them.
    TempDir printerDir;
    std::shared_ptr<PreferencesStore> printerStore =
        waitFor(PreferencesStore::open(printerDir.filePath(QStringLiteral("preferences.json"))));
    std::shared_ptr<ThermalPrinterServiceImpl> printer =
        std::make_shared<ThermalPrinterServiceImpl>(std::make_shared<PrinterConfigPreferences>(printerStore), printerStore);
    std::shared_ptr<ReceiptPdfService> receiptPdf = std::make_shared<ReceiptPdfServiceImpl>();
};

TEST_F(TillJourneyTest, ASaleFromTheEmptyTabToThePrintedReceiptThePushAndAllOrders)
{
    const QStringList codes = {QStringLiteral("6281000000011"), QStringLiteral("6281000000028"), QStringLiteral("6281000000035")};
    for (qint64 id = 1; id <= 3; ++id) {
        // The back-end knows the items under the same ids as the till, but at a price of 1. The
        // total checked further down therefore has to come from the till's own prices.
        backend->posSync().putItem(Json{{"id", id}, {"name", "item"}, {"price", 1}});
    }
    startSync();
    seedSigningUnit();
    seedSession();
    seedItem(1, QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})"), 35, 15);
    seedItem(2, QStringLiteral(R"({"en":"Dates","ar":"تمر"})"), 12.61, 15);
    seedItem(3, QStringLiteral(R"({"en":"Cardamom","ar":"هيل"})"), 9.5, 15);
    for (qint64 id = 1; id <= 3; ++id) {
        // seedItem is given no barcode, so it is set here, with the first code going to item 1.
        // Without it the scanned codes would match no item.
        waitFor(db().execute(db::Statement(QStringLiteral("UPDATE items SET barcode = ? WHERE id = ?"), {codes[int(id - 1)], id})));
    }
    printing.printing->printers = {{.url = QStringLiteral("counter"), .name = QStringLiteral("Counter roll"), .isDefault = true}};
    // The saved address "counter" is that of the printer listed just above.
    waitFor(printer->saveConfig({QStringLiteral("Counter roll"), QStringLiteral("counter"), QStringLiteral("system"), true}));

    // The till starts with one empty tab.
    setArabic(false);
    // The window is the parent and deletes the shell, so the test must not.
    auto* shell = new PosShellPage(tillServices(), window.get());
    window->layout()->addWidget(shell);
    window->resize(1400, 860);
    window->show();
    // A widget gets keyboard focus only in the active window, and the focus set below is needed
    // for the typed codes.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(settle([this] { return orders->state().hasTabs(); }));
    ASSERT_EQ(orders->state().tabs.size(), 1U);
    ASSERT_NE(shell->orderPane(), nullptr);

    auto wedge = std::make_shared<KeyboardWedgeAdapter>();
    auto arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{wedge});
    QObject::connect(arbiter.get(), &ScanArbiter::scanned, arbiter.get(),
                     [this](const ScannerResult& r) { fireAndForget(addScanned(r.value)); });
    waitFor(arbiter->start());
    // Focus is on a digit key while the codes are typed. The total below holds only if their
    // digits are not taken as keypad input as well.
    shell->orderPane()->keypad()->keyLabelled(QStringLiteral("1"))->setFocus();
    for (const QString& code : codes) {
        scanBurst(code);
        // Puts 1.5 seconds of the test's clock between two codes, which would otherwise come at
        // the same moment.
        clock.advance(1500ms);
    }
    // The pane is fetched again at each look and may be null, so a pointer to it is not kept
    // across the wait.
    ASSERT_TRUE(settle([&] { return shell->orderPane() && shell->orderPane()->linesModel()->rowCount() == 3; }));
    waitFor(arbiter->dispose());
    // 35 + 12.61 + 9.50 is 57.11, and with 15 percent tax 65.6765, which rounds to 6568 halalas.
    EXPECT_EQ(tab().total(), Halalas(6568));

    shell->orderPane()->checkoutButton()->click();
    ASSERT_TRUE(settle([&] { return shell->paymentPane() && shell->paymentPane()->configurationLoaded(); }));
    EXPECT_EQ(shell->bodyKind(), QStringLiteral("payment"));
    PaymentPane* pay = shell->paymentPane();
    // Cash is chosen first and 2 and 0 are typed for it, so the card chosen next is left with
    // 65.68 - 20.00 = 45.68. The events are handled after each step, so that it lands on the
    // tender meant.
    pay->cashTile()->activate();
    idle();
    pay->keypad()->press(QStringLiteral("2"));
    idle();
    pay->keypad()->press(QStringLiteral("0"));
    idle();
    pay->cardTile()->activate();
    idle();
    ASSERT_EQ(tab().payment.tenders.size(), 2U);
    pay->validateButton()->click();
    // The cash step comes first and must be confirmed by hand. The card then goes through without
    // a further click here.
    ASSERT_TRUE(settle([&] { return shell->collectionPane() && shell->collectionPane()->stepKind() == QLatin1String("cash"); }));
    AppActionButton* confirm = shell->collectionPane()->stepButton(QStringLiteral("cashConfirm"));
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    ASSERT_TRUE(settle([&] { return shell->collectionPane()->stepKind() == QLatin1String("success"); }, 10s));
    // The terminal is asked once, so the card can't have been charged twice.
    EXPECT_EQ(terminal->calls.size(), 1);
    // Read while the finished payment is still on the tab; the later checks find the sale by it.
    const QString reference = tab().payment.completedReceiptData->reference;

    // Print Receipt: one job on the configured printer, the sale's own receipt.
    PaymentSuccessPane* success = shell->collectionPane()->successPane();
    const qsizetype before = printing.printing->documents.size();
    AppIconActionTile* print = nullptr;
    for (AppIconActionTile* tile : success->actionTiles()) {
        // The tile is found by its English title, so this relies on the language set at the start.
        if (tile->titleLabel()->text() == QStringLiteral("Print Receipt")) {
            print = tile;
        }
    }
    ASSERT_NE(print, nullptr);
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return printing.printing->documents.size() > before; }, 10s));
    // The wait ends at the first new document. Handling the remaining events before the exact
    // count gives a second job the chance to show up.
    idle();
    ASSERT_EQ(printing.printing->documents.size(), before + 1);
    const QString text = pdfText(printing.printing->documents.back());
    EXPECT_TRUE(text.contains(QStringLiteral("Simplified Tax Invoice"))) << text.toStdString();
    // Looks only for the end of the reference: for one ending in -000043 that is 000043.
    EXPECT_TRUE(text.contains(reference.right(6))) << text.toStdString();

    // The push goes by itself and is applied once.
    ASSERT_TRUE(waitUntil([&] {
        // Also waits for an empty outbox and an idle push engine. Counting as soon as the order
        // arrives could miss a second send still under way.
        return backend->posSync().orderCount() == 1 && !engine->pushEngine().isDraining()
               && count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")) == 0;
    }));
    EXPECT_EQ(backend->posSync().appliesOf(reference), 1);

    // All Orders shows the sale first.
    PosOrderHistoryPage history(tillServices());
    // A new page reads its orders by itself, so the sale shown here comes from what was stored and
    // not from the shell's state.
    ASSERT_TRUE(waitUntil([&] { return !history.rows().empty(); }));
    EXPECT_EQ(history.rows().front().order.referenceNumber, reference);
    EXPECT_EQ(history.rowStatus(history.rows().front()), QStringLiteral("Completed"));
}

} // namespace
} // namespace zarvo
