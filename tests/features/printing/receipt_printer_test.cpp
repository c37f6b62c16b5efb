// The receipt printer service over a real preferences file and the printing
// platform's stand-in: who is printed to, what the platform is handed, the
// time limits on the virtual clock, the test page and its fallback to the
// dialog, and the configuration following the store.

#include "core/cache/preferences_store.h"
#include "features/printing/data/printer_config_preferences.h"
#include "features/printing/data/thermal_printer_service_impl.h"

#include "support/fakes/recording_printing.h"
#include "support/log_capture.h"
#include "support/printing/pdf_tools.h"
#include "support/printing/waybill_media.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using test::FakeAnswer;

class ReceiptPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = test::waitFor(PreferencesStore::open(dir.filePath(QStringLiteral("prefs/preferences.json"))));
        settings = std::make_shared<PrinterConfigPreferences>(store);
    }
    // Shares the fixture's store and settings objects, so a value saved through settings is
    // visible to the service without opening the file again.
    std::shared_ptr<ThermalPrinterServiceImpl> service()
    {
        return std::make_shared<ThermalPrinterServiceImpl>(settings, store);
    }
    // Writes through the settings source, past any service, and returns once the save has ended.
    // The values are name, url, connection and the switch for printing receipts.
    void configure(bool enabled)
    {
        test::waitFor(settings->save({"Counter roll", "counter", "system", enabled}));
    }
    test::RecordingPrinting& platform() { return *scope.printing; }

    // Members are destroyed in reverse order, so the settings and the store go before the printing
    // scope, the clock and the directory that holds their file.
    test::TempDir dir;
    test::VirtualClock clock;
    test::RecordingPrintingScope scope;
    std::shared_ptr<PreferencesStore> store;
    std::shared_ptr<PrinterConfigPreferences> settings;
    const QByteArray receipt = test::waybillRoll();
};

TEST_F(ReceiptPrinter, ReceiptsGoToTheConfiguredPrinterOnlyWhenItIsOn)
{
    auto printer = service();
    // First nothing is saved, then a printer is saved with its switch off. Both give the same
    // result, and the empty list checked below covers both calls.
    EXPECT_EQ(test::waitFor(printer->printReceipt(receipt)), PrintResult::noPrinter());
    configure(false);
    EXPECT_EQ(test::waitFor(printer->printReceipt(receipt)), PrintResult::noPrinter());
    EXPECT_TRUE(platform().direct.empty());

    configure(true);
    // The service was built before this save, so it must not hold on to what it found at its
    // start.
    EXPECT_EQ(test::waitFor(printer->printReceipt(receipt)), (PrintResult{true, std::nullopt}));
    ASSERT_EQ(platform().direct.size(), 1u);
    const DirectPrintRequest& sent = platform().direct[0];
    EXPECT_EQ(sent.printer.url, "counter");
    EXPECT_EQ(sent.printer.name, "Counter roll");
    EXPECT_EQ(sent.jobName, "Receipt");
    EXPECT_TRUE(sent.usePrinterSettings);
    EXPECT_EQ(sent.pdf, receipt);

    platform().directDefault = FakeAnswer::no;
    EXPECT_EQ(test::waitFor(printer->printReceipt(receipt)), (PrintResult{false, std::nullopt}));
    platform().directDefault = FakeAnswer::fail;
    // The capture has to exist before the failing call to see its line. The refusal above falls
    // outside the count.
    test::LogCapture log;
    EXPECT_EQ(test::waitFor(printer->printReceipt(receipt)), PrintResult::failed());
    // What the platform said is kept for the log, never for the screen.
    EXPECT_EQ(log.count(QStringLiteral("Direct print on Counter roll failed: printer on fire")), 1);
}

TEST_F(ReceiptPrinter, NothingThatIsNoPdfReachesThePlatform)
{
    configure(true);
    auto printer = service();
    // No bytes at all, and a web page in place of a document, each tried on both ways out. The
    // printer is configured and on, so only the bytes can be the reason for the refusal.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("<html>Sign in</html>")}) {
        EXPECT_FALSE(test::waitFor(printer->printReceipt(bytes)).success);
        EXPECT_FALSE(test::waitFor(printer->printViaDialog(bytes)).success);
    }
    EXPECT_TRUE(platform().direct.empty());
    EXPECT_TRUE(platform().dialogs.empty());
}

TEST_F(ReceiptPrinter, APrinterThatDoesNotAnswerIsGivenUpAfterTenSeconds)
{
    configure(true);
    auto printer = service();
    platform().directDefault = FakeAnswer::hang;
    // Started rather than waited for, because the test has to move the clock while the call is
    // pending. At 9 s the task still runs; 1 s more makes exactly 10 s, and the limit must apply
    // at that moment.
    test::StartedTask<PrintResult> printing(printer->printReceipt(receipt));
    clock.advance(9s);
    EXPECT_FALSE(printing.done());
    clock.advance(1s);
    ASSERT_TRUE(printing.done());
    // Running out of time gives the same result as a plain refusal by the printer.
    EXPECT_EQ(printing.take(), (PrintResult{false, std::nullopt}));
    // The call itself is not cancelled: a late answer changes nothing.
    EXPECT_EQ(platform().heldCount(), 1u);
    platform().releaseHeld();
}

TEST_F(ReceiptPrinter, ThePrinterListKeepsAvailablePrintersAndGivesUpAfterFiveSeconds)
{
    auto printer = service();
    // Beta is dropped because it is not available. Gamma's name carries a direction override and a
    // line break, and both must be gone from the result, where they could garble the text around
    // the name.
    platform().printers = {{.url = "a", .name = "Alpha", .isAvailable = true},
                           {.url = "b", .name = "Beta", .isAvailable = false},
                           {.url = "c", .name = QString::fromUtf8("Gamma\u202E\n"), .isAvailable = true}};
    EXPECT_EQ(test::waitFor(printer->listAvailablePrinters()),
              (std::vector<DiscoveredPrinter>{{"a", "Alpha", "system"}, {"c", "Gamma", "system"}}));

    platform().hangList = true;
    test::StartedTask<std::vector<DiscoveredPrinter>> listing(printer->listAvailablePrinters());
    // 4999 ms and then 1 ms make exactly 5 s, which pins the limit from both sides. The caller
    // gets an empty list, not an exception.
    clock.advance(4999ms);
    EXPECT_FALSE(listing.done());
    clock.advance(1ms);
    ASSERT_TRUE(listing.done());
    EXPECT_TRUE(listing.take().empty());
    platform().releaseHeld();
}

TEST_F(ReceiptPrinter, TheTestPagePrintsAlsoWhenAutoPrintIsOffAndFallsBackToTheDialog)
{
    ZARVO_SKIP_WITHOUT_TOOLS("pdftotext");
    auto printer = service();
    // Without a configured printer no dialog is offered either: the check for empty dialogs
    // further down covers this call too.
    EXPECT_EQ(test::waitFor(printer->testPrint()), PrintResult::noPrinter());
    configure(false);
    // The page carries the current time, so the clock is set before printing and the time is
    // expected in ISO form.
    clock.setNow(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    EXPECT_TRUE(test::waitFor(printer->testPrint()).success);
    ASSERT_EQ(platform().direct.size(), 1u);
    const QString text = test::pdf::text(test::pdf::keep("service-test-page", platform().direct[0].pdf));
    for (const char* line : {"Test Print", "Printer: Counter roll", "Connection: system", "2026-05-06T07:08:09"}) {
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
    }
    EXPECT_TRUE(platform().dialogs.empty());

    // Refused directly: the dialog, and its answer is the result.
    struct Case {
        FakeAnswer dialog;
        bool success;
    };
    for (const Case c : {Case{FakeAnswer::yes, true}, Case{FakeAnswer::no, false}}) {
        platform().directAnswers = {FakeAnswer::no};
        platform().dialogAnswer = c.dialog;
        EXPECT_EQ(test::waitFor(printer->testPrint()).success, c.success);
        ASSERT_FALSE(platform().dialogs.empty());
        EXPECT_EQ(platform().dialogs.back().jobName, "Receipt");
        // Both lists grow with each round, so the last entries are compared: the dialog is handed
        // the same page that was just refused.
        EXPECT_EQ(platform().dialogs.back().pdf, platform().direct.back().pdf);
    }
}

TEST_F(ReceiptPrinter, TheConfigurationFollowsTheStoreWhoeverWritesIt)
{
    auto printer = service();
    EXPECT_EQ(printer->config(), std::nullopt);
    // Saved past the service, as a printer picked while printing an order is.
    configure(true);
    // config() is a plain call with nothing to wait for, so the new value must be there as soon as
    // the save has ended.
    EXPECT_EQ(printer->config(), (PrinterConfig{"Counter roll", "counter", "system", true}));
    EXPECT_TRUE(test::waitFor(printer->printReceipt(receipt)).success);

    test::waitFor(printer->clearConfig());
    EXPECT_EQ(printer->config(), std::nullopt);
    EXPECT_EQ(test::waitFor(printer->printReceipt(receipt)), PrintResult::noPrinter());
    test::waitFor(printer->saveConfig({"Bar", "bar", "network", true}));
    EXPECT_EQ(printer->config()->url, "bar");
    EXPECT_TRUE(test::waitFor(printer->printReceipt(receipt)).success);
    EXPECT_EQ(platform().direct.back().printer.url, "bar");
}

TEST_F(ReceiptPrinter, ASaveTheStoreRefusesLeavesTheConfigurationItHolds)
{
    configure(true);
    auto printer = service();
    // The store's folder is removed and a plain file takes its name, so there is no directory left
    // to write into. Unlike withdrawn write permission, this also stops a process running as root.
    const QString folder = QFileInfo(store->path()).absolutePath();
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_THROW(test::waitFor(printer->saveConfig({"Bar", "bar", "network", true})), PrinterSettingsNotSaved);
    // Bar must not linger in memory after the failed save. The failed clear below must likewise
    // leave a value in place.
    EXPECT_EQ(printer->config(), (PrinterConfig{"Counter roll", "counter", "system", true}));
    EXPECT_THROW(test::waitFor(printer->clearConfig()), PrinterSettingsNotSaved);
    EXPECT_TRUE(printer->config().has_value());
}

// A stored setting of another kind leaves no printer until it is saved
// again; the log says which value did not read, and nothing reaches a printer.
TEST_F(ReceiptPrinter, SettingsOfAnotherKindMeanNoPrinterAndTheLogSaysWhichValue)
{
    configure(true);
    // Only the name is overwritten, with a bool where a string belongs. One unreadable value is
    // enough to make the whole configuration absent.
    ASSERT_TRUE(test::waitFor(TypedEntry<bool>(store, QString::fromLatin1(printer_keys::kName)).set(true)));
    test::LogCapture log;
    // Built after the capture starts, so a line logged during construction is counted too.
    // config() and the print both need the settings, yet the line must appear once.
    auto printer = service();
    EXPECT_EQ(printer->config(), std::nullopt);
    EXPECT_EQ(test::waitFor(printer->printReceipt(receipt)), PrintResult::noPrinter());
    EXPECT_TRUE(platform().direct.empty());
    EXPECT_EQ(log.count(QStringLiteral("Printer settings unreadable: The value of printer.name is not of type String")), 1);

    // A printer list the platform fails to give is none, and the log says why.
    platform().listError = QStringLiteral("cups scheduler not running");
    EXPECT_TRUE(test::waitFor(printer->listAvailablePrinters()).empty());
    EXPECT_EQ(log.count(QStringLiteral("Printer list failed: cups scheduler not running")), 1);
}

} // namespace
} // namespace zarvo
