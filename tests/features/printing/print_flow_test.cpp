// How a finished PDF reaches paper, as a table of what the platform can do
// and what is stored: direct to a given or default printer, a printer picked
// (and kept as the default), the platform's own chooser, the dialog, or no
// print at all when no dialog may open; and what the platform was handed.

#include "features/printing/view/printer_picker_dialog.h"
#include "features/printing/view/thermal_print_service.h"
#include "printing_fixture.h"

#include "support/log_capture.h"
#include "support/printing/waybill_media.h"

namespace zarvo {
namespace {

using test::FakeAnswer;

// The default printer's state before the print. Disabled differs from none: a stored but disabled
// printer leads straight to the dialog, while having none stored opens the picker.
enum class Stored { none, enabled, disabled };
enum class Chooser { none, pick, close };

// One row of the decision table. Rows use designated initializers, which must follow the order of
// these members, and fields left out keep the defaults below, so a row names what sets it apart.
struct FlowCase {
    const char* name;
    PrintCapabilities caps;
    Stored stored = Stored::none;
    // A printer named by the caller, which goes before the stored default.
    std::optional<PrinterRef> given;
    bool withContext = true;
    bool allowDialog = true;
    PaperFormat paper = PaperFormat::receipt80mm;
    std::vector<bool> available = {false, true, false}; // the three listed printers
    FakeAnswer direct = FakeAnswer::yes;
    Chooser chooser = Chooser::none; // what the test does in our picker
    // Expected.
    PrintOutcome outcome;
    // The printer that is handed the job. It is set for refused and failed jobs too, since the
    // request has reached the platform by then.
    std::optional<QString> directTo;
    bool dialog = false;
    // A number of tiles rather than a flag, so a row also checks that unavailable printers are
    // left out of the picker.
    int pickerTiles = -1; // -1: no picker opened
    bool platformChooser = false;
    std::optional<QString> savedDefault;
};

constexpr PrintCapabilities kDirect{.directPrint = true, .listPrinters = true, .print = true};
// With direct printing but no list of printers our own picker has nothing to show, so the
// platform's chooser takes over.
constexpr PrintCapabilities kNoList{.directPrint = true, .listPrinters = false, .print = true};
constexpr PrintCapabilities kDialogOnly{.directPrint = false, .listPrinters = true, .print = true};

class PrintFlow : public test::PrintingTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(PrintFlow, ReachesTheRightPrinter)
{
    const FlowCase& c = GetParam();
    platform().caps = c.caps;
    platform().directDefault = c.direct;
    // The platform's chooser answers with the same printer that is available by default, so both
    // ways of picking expect "lobby".
    platform().pickUrl = QStringLiteral("lobby");
    platform().printers = {{.url = "kitchen", .name = "Kitchen", .isAvailable = c.available[0]},
                           {.url = "lobby", .name = "Lobby", .model = "TM-T20", .isAvailable = c.available[1]},
                           {.url = "bar", .name = "Bar", .isAvailable = c.available[2]}};
    if (c.stored != Stored::none) {
        // "counter" is not among the listed printers, so a job sent there shows that the stored
        // default is used without being looked up in the list.
        test::waitFor(settings->save({"Counter", "counter", "usb", c.stored == Stored::enabled}));
    }
    const QByteArray pdf = test::waybillRoll();
    // The print is started and not awaited, because it may stop at a picker that the lines below
    // have to answer.
    test::StartedTask<PrintOutcome> printing(ThermalPrintService::printPdfBytes(
        pdf, c.withContext ? context : nullptr, QStringLiteral("Select a printer..."), c.given,
        {.allowDialog = c.allowDialog, .paper = c.paper}));
    if (c.pickerTiles >= 0) {
        ASSERT_TRUE(waitForModal());
        const QList<PrinterPickerTile*> tiles = onScreen<PrinterPickerTile>();
        // The test ends here on a wrong count, which also keeps front() below from being called on
        // an empty list.
        ASSERT_EQ(tiles.size(), c.pickerTiles) << window.window->findChildren<PrinterPickerTile*>().size();
        if (c.chooser == Chooser::pick) {
            tiles.front()->activate();
        } else {
            topModal()->maybeDismiss();
        }
    }
    // The deadline makes a print that waits for an unexpected picker fail the test instead of
    // blocking it.
    ASSERT_TRUE(test::waitUntil([&] { return printing.done(); }, std::chrono::seconds(10)));
    EXPECT_EQ(printing.take(), c.outcome);
    if (c.directTo) {
        ASSERT_EQ(platform().direct.size(), 1u);
        EXPECT_EQ(platform().direct[0].printer.url, *c.directTo);
        EXPECT_EQ(platform().direct[0].pdf, pdf);
        // A roll keeps the printer's own paper; a sheet names its own.
        EXPECT_EQ(platform().direct[0].usePrinterSettings, c.paper == PaperFormat::receipt80mm);
        // An A4 sheet is 297 * 72 / 25.4 = 841.89 points high.
        EXPECT_NEAR(platform().direct[0].format.height, c.paper == PaperFormat::receipt80mm ? 410.5 : 841.89, 0.01);
    } else {
        EXPECT_TRUE(platform().direct.empty());
    }
    EXPECT_EQ(platform().dialogs.size(), c.dialog ? 1u : 0u);
    EXPECT_EQ(platform().pickTitles.size(), c.platformChooser ? 1u : 0u);
    const std::optional<PrinterConfig> stored = settings->load();
    if (c.savedDefault) {
        // The name comes from the second listed printer, so a row that expects a saved default has
        // to expect "lobby".
        EXPECT_EQ(stored, (PrinterConfig{platform().printers[1].name, *c.savedDefault, "system", true}));
    } else if (c.stored == Stored::none) {
        // A closed picker or a print through the dialog must not leave a default printer behind.
        EXPECT_EQ(stored, std::nullopt);
    }
}

// This printer is listed as unavailable in the rows that use it, yet they expect the job there: a
// given printer is not checked against the list.
const PrinterRef kBar{"bar", "Bar", "system"};

// The rows follow the order of preference: given printer, stored default, our picker, the
// platform's chooser, then the dialog. When a job is refused the dialog steps in, and where no
// dialog may open the outcome is failed. Each name becomes part of a test name, so it must be
// unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Decisions, PrintFlow,
    ::testing::Values(
        FlowCase{.name = "given_printer", .caps = kDirect, .stored = Stored::enabled, .given = kBar,
                 .outcome = PrintOutcome::printed, .directTo = "bar"},
        FlowCase{.name = "given_printer_refuses_dialog_prints", .caps = kDirect, .given = kBar,
                 .direct = FakeAnswer::no, .outcome = PrintOutcome::printed, .directTo = "bar", .dialog = true},
        FlowCase{.name = "given_printer_fails_no_dialog_allowed", .caps = kDirect, .given = kBar, .allowDialog = false,
                 .direct = FakeAnswer::fail, .outcome = PrintOutcome::failed, .directTo = "bar"},
        FlowCase{.name = "default_printer", .caps = kDirect, .stored = Stored::enabled,
                 .outcome = PrintOutcome::printed, .directTo = "counter"},
        FlowCase{.name = "default_printer_sheet", .caps = kDirect, .stored = Stored::enabled,
                 .paper = PaperFormat::a4, .outcome = PrintOutcome::printed, .directTo = "counter"},
        FlowCase{.name = "default_printer_off_dialog_at_once", .caps = kDirect, .stored = Stored::disabled,
                 .outcome = PrintOutcome::printed, .dialog = true},
        FlowCase{.name = "pick_one_of_the_available", .caps = kDirect, .chooser = Chooser::pick,
                 .outcome = PrintOutcome::printed, .directTo = "lobby", .pickerTiles = 1, .savedDefault = "lobby"},
        FlowCase{.name = "picker_closed", .caps = kDirect, .chooser = Chooser::close,
                 .outcome = PrintOutcome::dismissed, .pickerTiles = 1},
        FlowCase{.name = "none_available_dialog", .caps = kDirect, .available = {false, false, false},
                 .outcome = PrintOutcome::printed, .dialog = true},
        FlowCase{.name = "no_context_dialog", .caps = kDirect, .withContext = false, .outcome = PrintOutcome::printed,
                 .dialog = true},
        FlowCase{.name = "no_context_no_dialog", .caps = kDirect, .withContext = false, .allowDialog = false,
                 .outcome = PrintOutcome::failed},
        FlowCase{.name = "platform_chooser", .caps = kNoList, .outcome = PrintOutcome::printed, .directTo = "lobby",
                 .platformChooser = true, .savedDefault = "lobby"},
        FlowCase{.name = "no_direct_roll_dialog", .caps = kDialogOnly, .stored = Stored::enabled,
                 .outcome = PrintOutcome::printed, .dialog = true},
        FlowCase{.name = "no_direct_sheet_dialog", .caps = kDialogOnly, .stored = Stored::enabled,
                 .paper = PaperFormat::a4, .outcome = PrintOutcome::printed, .dialog = true},
        FlowCase{.name = "no_direct_no_dialog", .caps = kDialogOnly, .stored = Stored::enabled, .allowDialog = false,
                 .outcome = PrintOutcome::failed}),
    [](const auto& info) { return std::string(info.param.name); });

class PrintFlowEdges : public test::PrintingTest {};

// Without direct printing a roll is first offered to the raw transport, which logs that it is not
// available, and then goes to the dialog. The count stays at 1 after the A4 print, so a sheet
// skips that attempt.
TEST_F(PrintFlowEdges, TheRollWithoutDirectPrintingTriesTheRawTransportFirst)
{
    platform().caps = kDialogOnly;
    // The capture has to exist before the first print to catch its log line.
    test::LogCapture log;
    EXPECT_EQ(test::waitFor(ThermalPrintService::printPdfBytes(test::waybillRoll(), context, {}, {})),
              PrintOutcome::printed);
    EXPECT_EQ(log.count("Raw receipt transport is not available"), 1);
    test::waitFor(ThermalPrintService::printPdfBytes(test::waybillA4(), context, {}, {}, {.paper = PaperFormat::a4}));
    EXPECT_EQ(log.count("Raw receipt transport is not available"), 1);
}

TEST_F(PrintFlowEdges, BytesThatAreNoPdfNeverReachThePlatform)
{
    // Empty bytes and an HTML page, such as a sign-in page served in place of the document, are
    // both refused. A printer is given, so the bytes are the one reason to fail.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("<html>Sign in to continue</html>")}) {
        EXPECT_EQ(test::waitFor(ThermalPrintService::printPdfBytes(bytes, context, {}, kBar)), PrintOutcome::failed);
    }
    // The platform is not even asked what it can do, so the check comes before any choice of
    // printer.
    EXPECT_EQ(platform().capabilityCalls, 0);
    EXPECT_TRUE(platform().direct.empty());
    EXPECT_TRUE(platform().dialogs.empty());
}

TEST_F(PrintFlowEdges, RollWidthsFollowThePrinter)
{
    // With neither a given nor a default printer the width is 80 mm.
    EXPECT_EQ(ThermalPrintService::rollWidthFor(std::nullopt), RollWidth::mm80);
    test::waitFor(settings->setRollWidth("bar", RollWidth::mm58));
    test::waitFor(settings->setRollWidth("counter", RollWidth::mm72));
    EXPECT_EQ(ThermalPrintService::rollWidthFor(kBar), RollWidth::mm58);
    // A width is stored for "counter", but it is not the default printer yet, so the fallback
    // still applies. Saving it as the default below changes the result to 72 mm.
    EXPECT_EQ(ThermalPrintService::rollWidthFor(std::nullopt), RollWidth::mm80);
    test::waitFor(settings->save({"Counter", "counter", "usb", true}));
    EXPECT_EQ(ThermalPrintService::rollWidthFor(std::nullopt), RollWidth::mm72);
    // With no sources installed the stored 58 mm for "bar" cannot be read, and the width falls
    // back to 80 mm instead of failing.
    installPrintingSources({});
    EXPECT_EQ(ThermalPrintService::rollWidthFor(kBar), RollWidth::mm80);
}

} // namespace
} // namespace zarvo
