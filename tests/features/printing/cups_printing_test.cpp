// Printing to a real print server: a private cupsd of the test's own with raw
// queues to a printer on loopback, the program's CUPS plug-in, the settings
// modal and the receipt printer service. What the printer receives is
// compared with what was printed, and the server's own record says what the
// job was called and on which paper.

#include "features/printing/view/printer_config_modal.h"
#include "features/printing/view/thermal_print_service.h"
#include "plugins/printing/cups_printing.h"
#include "printing_fixture.h"
#include "ui/widgets/app_action_button.h"

#include "support/printing/fake_network_printer.h"
#include "support/printing/pdf_tools.h"
#include "support/printing/private_cups.h"
#include "support/printing/waybill_media.h"

#include <QPrintDialog>
#include <QTest>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Qt's messages of the plug-in's category, while it lives.
class PluginLog {
public:
    // Empties the shared list before the handler goes in, so lines of an earlier log don't count.
    // The replaced handler is kept and put back on destruction, so logs must end in the reverse
    // order of their start.
    PluginLog() { s_lines.clear(), m_previous = qInstallMessageHandler(&PluginLog::handle); }
    ~PluginLog() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] static const QStringList& lines() { return s_lines; }

private:
    // Qt takes a plain function here, so this is static and so is the list it fills. The category
    // may be null and is checked before it is compared. Messages of other categories are dropped,
    // not passed to the previous handler.
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && QByteArrayView(context.category) == "zarvo.printing") {
            s_lines << message;
        }
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// Accepts the next print dialog that opens, as its user would with the
// server's default printer chosen.
bool acceptPrintDialog()
{
    QPrintDialog* dialog = nullptr;
    // Runs the event loop for up to 20 seconds, in which the print already started can open its
    // dialog. Called before the print is started, it would find nothing and return false.
    const bool shown = test::waitUntil([&dialog] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<QPrintDialog*>(top); candidate && candidate->isVisible()) {
                dialog = candidate;
            }
        }
        return dialog != nullptr;
    }, 20s);
    if (shown) {
        dialog->accept();
    }
    return shown;
}

// Replaces the recorded printing of the base fixture with the CUPS plug-in for the length of a
// test. Where no server can be had, SetUp leaves early and the recorded printing stays in place,
// so each test has to begin with the skip macro.
class CupsPrintingTest : public test::PrintingTest {
protected:
    void SetUp() override
    {
        test::PrintingTest::SetUp();
        cups = std::make_unique<test::PrivateCups>();
        if (cups->unavailable()) {
            return;
        }
        // All three queues lead to the same printer, but one is stopped and one rejects jobs. What
        // reaches the printer can therefore be put down to "roll", which is also the default.
        ASSERT_TRUE(cups->addRawQueue("roll", printer.uri(), "Counter roll")) << cups->errorLog().toStdString();
        ASSERT_TRUE(cups->addRawQueue("stopped", printer.uri(), "Stopped roll"));
        ASSERT_TRUE(cups->addRawQueue("closed", printer.uri(), "Rejecting roll"));
        ASSERT_TRUE(cups->stop("stopped"));
        ASSERT_TRUE(cups->reject("closed"));
        ASSERT_TRUE(cups->setDefault("roll"));
        PlatformPlugins::instance().printing = std::make_shared<host::CupsPrinting>();
    }
    void TearDown() override
    {
        // The plug-in is taken out before the server it prints to is gone.
        PlatformPlugins::instance().printing = scope.printing;
        cups.reset();
        test::PrintingTest::TearDown();
    }
    // Satisfied by more jobs than asked for, so it says that a job arrived but not that it was the
    // only one.
    bool waitForJobs(int count) { return test::waitUntil([&] { return printer.jobs().size() >= count; }, 30s); }
    std::optional<test::CupsJob> lastJob() const
    {
        const std::vector<test::CupsJob> jobs = cups->jobs();
        return jobs.empty() ? std::nullopt : std::optional(jobs.back());
    }

    // Declared before the server, and so destroyed after it: the queues send to this printer's
    // address for as long as the server runs.
    test::FakeNetworkPrinter printer;
    std::unique_ptr<test::PrivateCups> cups;
};

TEST_F(CupsPrintingTest, TheModalListsAvailableQueuesAndTheTestPageReachesThePrinter)
{
    ZARVO_SKIP_WITHOUT_CUPS(*cups);
    ZARVO_SKIP_WITHOUT_TOOLS("pdftotext", "pdfinfo");
    ModalRoute* route = PrinterConfigModalImpl::open(context, service, settings);
    ASSERT_TRUE(waitForModal());
    auto* modal = route->panel()->findChild<PrinterConfigContent*>();
    // The modal opens before its settings are read, so the button is used only once loading is
    // over.
    ASSERT_TRUE(test::waitUntil([modal] { return !modal->cubit().state().loading; }, 30s));
    modal->selectButton()->click();
    test::drainEvents();
    const QList<DiscoveryTile*> tiles = modal->discoveryTiles();
    // Three queues exist, but the stopped and the rejecting one must not be offered.
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0]->printer().url, "roll");
    EXPECT_EQ(tiles[0]->printer().name, "Counter roll");
    tiles[0]->activate();
    // Choosing a printer saves it, and the test waits for the saved value because the test page is
    // to go to that printer.
    ASSERT_TRUE(test::waitUntil([this] { return settings->load().has_value(); }, 10s));

    modal->testButton()->click();
    ASSERT_TRUE(waitForJobs(1)) << cups->errorLog().toStdString();
    // The job's arrival and the modal's own report are waited for apart, since either can come
    // first.
    ASSERT_TRUE(test::waitUntil([modal] { return modal->cubit().state().testStatus == TestPrintStatus::success; }, 20s));
    const QString page = test::pdf::keep("cups-test-page", printer.jobs()[0]);
    const QString text = test::pdf::text(page);
    EXPECT_TRUE(text.contains("Printer: Counter roll")) << text.toStdString();
    // 80 mm is 80 * 72 / 25.4 = 226.8 points, so the page has the full width of the roll.
    EXPECT_NEAR(test::pdf::info(page).width, 80 * 72 / 25.4, 0.5);
    ASSERT_TRUE(lastJob().has_value());
    EXPECT_EQ(lastJob()->name, "Receipt");
    EXPECT_EQ(lastJob()->printer, "roll");
    // The printer's own paper for a roll.
    EXPECT_TRUE(lastJob()->media.isEmpty()) << lastJob()->media.toStdString();
}

TEST_F(CupsPrintingTest, AnA4WaybillArrivesAsItIsOnA4)
{
    ZARVO_SKIP_WITHOUT_CUPS(*cups);
    const QByteArray waybill = test::waybillA4();
    // There is no parent widget and the dialog is not allowed, so the job has to go straight to
    // the named queue.
    EXPECT_EQ(test::waitFor(ThermalPrintService::printPdfBytes(waybill, nullptr, {}, PrinterRef{"roll", "Counter roll"},
                                                               {.allowDialog = false, .paper = PaperFormat::a4})),
              PrintOutcome::printed);
    ASSERT_TRUE(waitForJobs(1)) << cups->errorLog().toStdString();
    // Compared byte by byte: the queue is raw, so a document rendered anew on the way would
    // differ.
    EXPECT_EQ(printer.jobs()[0], waybill);
    ASSERT_TRUE(lastJob().has_value());
    EXPECT_EQ(lastJob()->media, "iso_a4_210x297mm");
    EXPECT_EQ(lastJob()->format, "application/pdf");
}

TEST_F(CupsPrintingTest, ThroughTheDialogTheDocumentGoesUnchangedToTheChosenQueue)
{
    ZARVO_SKIP_WITHOUT_CUPS(*cups);
    ZARVO_SKIP_WITHOUT_TOOLS("pdfinfo");
    ThermalReceiptData ticket;
    ticket.title = QStringLiteral("#ORD-7");
    ticket.itemsTitle = QStringLiteral("Items");
    const QByteArray pdf = ThermalPrintService::buildReceiptPdf(ticket, RollWidth::mm80);
    // Automatic printing off: the dialog, straight away.
    test::waitFor(settings->save({"Counter roll", "roll", "system", false}));
    // The task is started and kept, not waited for. It can't finish until the dialog is accepted,
    // so waiting here would never reach the next line.
    test::StartedTask<PrintOutcome> printing(ThermalPrintService::printPdfBytes(pdf, context, {}, {}));
    ASSERT_TRUE(acceptPrintDialog());
    ASSERT_TRUE(test::waitUntil([&] { return printing.done(); }, 30s));
    EXPECT_EQ(printing.take(), PrintOutcome::printed);
    ASSERT_TRUE(waitForJobs(1)) << cups->errorLog().toStdString();
    EXPECT_EQ(printer.jobs()[0], pdf);
    // 227 is the 226.8 points of an 80 mm roll, rounded, and the tolerance of half a point covers
    // the difference.
    EXPECT_NEAR(test::pdf::info(test::pdf::keep("cups-dialog-ticket", printer.jobs()[0])).width, 227, 0.5);
}

TEST_F(CupsPrintingTest, APrinterAddedByAddressFallsBackToTheDialog)
{
    ZARVO_SKIP_WITHOUT_CUPS(*cups);
    PluginLog log;
    // Saves an address where a queue's name would stand, with automatic printing on, so the dialog
    // can only come from the fallback.
    test::waitFor(settings->save({"Network Printer (127.0.0.1)", "127.0.0.1", "network", true}));
    test::StartedTask<PrintResult> testing(service->testPrint());
    ASSERT_TRUE(acceptPrintDialog());
    ASSERT_TRUE(test::waitUntil([&] { return testing.done(); }, 30s));
    EXPECT_TRUE(testing.take().success);
    // Exactly one line, so the direct way was tried once and not again after the dialog.
    ASSERT_EQ(PluginLog::lines().size(), 1) << PluginLog::lines().join('\n').toStdString();
    EXPECT_TRUE(PluginLog::lines()[0].contains("raw transport to 127.0.0.1 is not available"));
    ASSERT_TRUE(waitForJobs(1));
    // The dialog was accepted as it opened, so the job went to the default queue and not to the
    // saved address.
    EXPECT_EQ(lastJob()->printer, "roll");
}

TEST(CupsMedia, SheetsAreNamedAndRollsAreNot)
{
    // Points in a millimetre, so that A4 becomes about 595.28 by 841.89 points.
    const double mm = 72.0 / 25.4;
    EXPECT_EQ(host::CupsPrinting::sheetMediaFor(210 * mm, 297 * mm), QStringLiteral("iso_a4_210x297mm"));
    // A4 in whole points, as many documents give it. It is off by up to 0.28 points, so the match
    // can't be exact.
    EXPECT_EQ(host::CupsPrinting::sheetMediaFor(595, 842), QStringLiteral("iso_a4_210x297mm"));
    EXPECT_EQ(host::CupsPrinting::sheetMediaFor(148 * mm, 210 * mm), QStringLiteral("iso_a5_148x210mm"));
    EXPECT_EQ(host::CupsPrinting::sheetMediaFor(612, 792), QStringLiteral("na_letter_8.5x11in"));
    // A roll has no sheet name, whether its length is open or fixed. 410.5 points is about 145 mm,
    // and 80 by 145 mm must not be taken for a sheet.
    EXPECT_EQ(host::CupsPrinting::sheetMediaFor(80 * mm, PrintPageFormat::kUnbounded), std::nullopt);
    EXPECT_EQ(host::CupsPrinting::sheetMediaFor(80 * mm, 410.5), std::nullopt);
    for (const char* address : {"127.0.0.1", "192.168.1.100"}) {
        EXPECT_TRUE(host::CupsPrinting::isIpv4Address(QString::fromLatin1(address))) << address;
    }
    // Queue names may hold digits and dots: 10.0.0 has only three parts, so it must count as a
    // queue.
    for (const char* queue : {"roll", "10.0.0", "printer-1", ""}) {
        EXPECT_FALSE(host::CupsPrinting::isIpv4Address(QString::fromLatin1(queue))) << queue;
    }
}

} // namespace
} // namespace zarvo
