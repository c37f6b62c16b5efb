// The printer settings modal, its edit form, the printer picker and the
// print button, driven by keyboard and taps in English and Arabic over a
// real preferences file and the platform's stand-in.

#include "features/printing/application/printer_config_cubit.h"
#include "features/printing/view/print_action_button.h"
#include "features/printing/view/printer_config_modal.h"
#include "features/printing/view/printer_edit_form.h"
#include "features/printing/view/printer_picker_dialog.h"
#include "log_capture.h"
#include "printing_fixture.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_modal_header.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/scanner/app_scanner_settings_list.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <coroutine>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using test::FakeAnswer;

// Drives the printer settings modal by key presses, typed text and taps, once per language, and
// checks both what is shown and what the settings then hold. A test puts printers into platform(),
// saves what it needs, calls open(), and acts through press() and type(), which drain pending
// events so that the next line sees the outcome. The bool parameter means Arabic when true; it
// goes to the base fixture and decides which text tr() expects. Messages expire by moving the
// fixture's clock, not by waiting. The plain tests around it cover address checking, the picker's
// order and the print button.
class PrinterModal : public test::PrintingTest, public ::testing::WithParamInterface<bool> {
protected:
    PrinterModal() : test::PrintingTest(GetParam()) {}
    bool arabic() const { return GetParam(); }
    // Both literals are read as UTF-8, so the Arabic text reaches the comparison intact.
    QString tr(const char* en, const char* ar) const { return QString::fromUtf8(arabic() ? ar : en); }

    // Sets route and hands back the content once its first load has ended. The checks are EXPECT
    // because ASSERT needs a void function. A test that calls this again must first close the
    // earlier modal.
    PrinterConfigContent* open()
    {
        route = PrinterConfigModalImpl::open(context, service, settings);
        EXPECT_TRUE(waitForModal());
        auto* content = route->panel()->findChild<PrinterConfigContent*>();
        EXPECT_NE(content, nullptr);
        settle(content);
        return content;
    }
    // Returns void so that ASSERT can be used; a timeout ends only this helper, not the test that
    // called it. The events are drained after loading turns false, so the widgets have caught up
    // with the state.
    void settle(PrinterConfigContent* content)
    {
        ASSERT_TRUE(test::waitUntil([content] { return !content->cubit().state().loading; }, 10s));
        test::drainEvents();
    }
    // Gives focus as the Tab key would, then presses Space, which activates a focused button. No
    // mouse position is involved, so the target's place on screen does not matter.
    static void press(QWidget* target)
    {
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Space);
        test::drainEvents();
    }
    // Replaces what the field holds and submits it with Return. With an empty text no character is
    // typed, yet Return still follows, so submitting an empty field is covered too.
    static void type(AppInput* field, const QString& text)
    {
        field->lineEdit()->setFocus(Qt::TabFocusReason);
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        test::drainEvents();
    }
    // Returns the raw bytes, so that two calls can be compared byte for byte, or an empty array if
    // the file cannot be opened.
    QByteArray file() const
    {
        QFile f(store->path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Set anew by each open() and not reset on closing, so it may be used only until that modal
    // has closed.
    ModalRoute* route = nullptr;
};

TEST(PrinterAddresses, OnlyTheWholeTextAsADottedQuadIsAnIpv4Address)
{
    const std::pair<const char*, bool> rows[] = {
        {"192.168.1.100", true}, {"0.0.0.0", true},          {"255.255.255.255", true},
        {"192.168.1.100\n", false}, {"192.168.1.100\r\n", false}, {"\n192.168.1.100", false},
        {" 192.168.1.100", false}, {"192.168.1.100 ", false}, {"192.168.01.1", false},
        {"256.1.1.1", false},     {"10.0.0", false},          {"", false},
    };
    for (const auto& [text, valid] : rows) {
        EXPECT_EQ(PrinterConfigCubit::isValidIpv4(QString::fromLatin1(text)), valid) << QByteArray(text).toPercentEncoding().toStdString();
    }
}

TEST_P(PrinterModal, WithNothingSavedItOffersTheAddressFieldAndSavesNoPrinterByAddressSayingWhy)
{
    PrinterConfigContent* modal = open();
    EXPECT_TRUE(modal->selectButton()->isVisible());
    press(modal->selectButton());
    ASSERT_TRUE(modal->choosePane()->isVisible());
    EXPECT_TRUE(modal->ipField()->isVisible()); // no printer listed: open at once
    // An address reads left to right in either language, so the field must not take on the Arabic
    // direction of the window.
    EXPECT_EQ(modal->ipField()->lineEdit()->layoutDirection(), Qt::LeftToRight);

    for (const char* refused : {"192.168.01.1", "256.1.1.1", "10.0.0", ""}) {
        type(modal->ipField(), QString::fromLatin1(refused));
        EXPECT_EQ(modal->ipErrorText(), tr("Invalid IP address", "عنوان IP غير صالح")) << refused;
        EXPECT_EQ(settings->load(), std::nullopt);
    }
    // Letters never get into the field. A well-formed address names no
    // printer this till can print to: nothing is saved, and the reason says
    // how to add it instead.
    type(modal->ipField(), QStringLiteral("19x2.168.1.100"));
    EXPECT_EQ(modal->ipErrorText(),
              tr("This till cannot print to a printer by its address. Add the printer to the computer's printers, "
                 "then refresh and choose it.",
                 "لا يمكن لهذا الجهاز الطباعة إلى طابعة عبر عنوانها. أضف الطابعة إلى طابعات الكمبيوتر، ثم اضغط تحديث واخترها."));
    EXPECT_EQ(settings->load(), std::nullopt);
    EXPECT_TRUE(modal->choosePane()->isVisible());
    EXPECT_TRUE(modal->discoveryTiles().isEmpty());
}

TEST_P(PrinterModal, ASavedPrinterTheSystemNoLongerListsStaysSelectedAtTheEnd)
{
    platform().printers = {{.url = "a", .name = "Alpha"}, {.url = "a", .name = "Alpha again"},
                           {.url = "b", .name = "Beta", .isAvailable = false}, {.url = "c", .name = "Gamma"}};
    test::waitFor(settings->save({"Lobby (by address)", "10.0.0.9", "network", false}));
    PrinterConfigContent* modal = open();
    EXPECT_FALSE(modal->autoPrintSwitch()->isChecked());
    press(modal->changeButton());
    QStringList urls;
    for (DiscoveryTile* tile : modal->discoveryTiles()) {
        urls << tile->printer().url;
    }
    EXPECT_EQ(urls, (QStringList{"a", "c", "10.0.0.9"}));
    EXPECT_TRUE(modal->discoveryTiles().back()->isSelected());

    // Choosing by keyboard saves it, with the switch's flag.
    press(modal->discoveryTiles().front());
    // The connection type turns from network to system with the listed printer, and the last field
    // stays false because the switch was off. The name shows that the first entry with url a won
    // over "Alpha again".
    EXPECT_EQ(settings->load(), (PrinterConfig{"Alpha", "a", "system", false}));
    EXPECT_TRUE(modal->overviewPane()->isVisible());
}

TEST_P(PrinterModal, ThePrintersListedHoldStillWhileThePaneEasesToTheList)
{
    // Two queues and none chosen yet, as on a fresh till: the list is
    // shorter than the overview, and the dialog keeps its height.
    platform().printers = {{.url = "a", .name = "Alpha"}, {.url = "b", .name = "Beta"}};
    PrinterConfigContent* modal = open();
    // Animations have to run here, or the pane would jump to its end state and there would be no
    // frames in between to look at. They are turned on after open(), so the opening itself is not
    // what is measured.
    AppMotion::setAnimationsDisabled(false);
    press(modal->selectButton());
    const QList<DiscoveryTile*> shown = modal->discoveryTiles();
    ASSERT_EQ(shown.size(), 2);
    // A press goes where a tile is seen: a frame later it must still be there.
    QList<int> tops;
    QList<QPoint> seen;
    for (DiscoveryTile* tile : shown) {
        tops << tile->mapToGlobal(QPoint()).y();
        seen << tile->mapToGlobal(tile->rect().center());
    }
    // Twelve steps of 20 ms follow the first 240 ms of the change. Events are drained after each
    // step so that the layout is current before it is measured.
    for (int frame = 1; frame <= 12; ++frame) {
        clock.advance(20ms);
        test::drainEvents();
        for (int i = 0; i < int(shown.size()); ++i) {
            EXPECT_EQ(shown[i]->mapToGlobal(QPoint()).y(), tops[i]) << "tile " << i << " at " << frame * 20 << " ms";
            // Maps the point where the tile's centre was first seen back into the tile, which
            // tells whether a press aimed there would still land on it.
            EXPECT_TRUE(shown[i]->rect().contains(shown[i]->mapFromGlobal(seen[i])));
        }
    }
}

// A click needs its press and its release on the same widget. A refresh that rebuilt the tiles in
// between would lose the click, so the list must be updated in place.
TEST_P(PrinterModal, TheListReadAgainKeepsItsTilesSoAPressThatSpansItStillChooses)
{
    platform().printers = {{.url = "a", .name = "Alpha"}, {.url = "b", .name = "Beta"}};
    PrinterConfigContent* modal = open();
    press(modal->selectButton());
    const QList<DiscoveryTile*> shown = modal->discoveryTiles();
    ASSERT_EQ(shown.size(), 2);
    // QPointer becomes null when its object is destroyed, so testing alpha && beta shows whether
    // the tiles themselves survived. Plain pointers would be left dangling.
    const QPointer<DiscoveryTile> alpha = shown[0];
    const QPointer<DiscoveryTile> beta = shown[1];
    const QPoint middle = beta->rect().center();

    // GIVEN the button is down on Beta, WHEN the system's list answers again
    // with the same printers before the release,
    QTest::mousePress(beta.data(), Qt::LeftButton, {}, middle);
    test::waitFor(modal->cubit().refresh());
    test::drainEvents();
    // THEN the tiles are the ones pressed and read by a screen reader,
    ASSERT_TRUE(alpha && beta);
    EXPECT_EQ(modal->discoveryTiles(), (QList<DiscoveryTile*>{alpha.data(), beta.data()}));
    // AND the release chooses Beta.
    QTest::mouseRelease(beta.data(), Qt::LeftButton, {}, middle);
    test::drainEvents();
    // Nothing was saved before this choice, so the flag comes from the switch's starting value,
    // which is on.
    EXPECT_EQ(settings->load(), (PrinterConfig{"Beta", "b", "system", true}));
    ASSERT_TRUE(modal->overviewPane()->isVisible());
    EXPECT_EQ(modal->deviceRow()->titleLabel()->fullText(), "Beta");

    // Read again after the choice: Beta stays chosen, on the same tiles.
    press(modal->changeButton());
    test::waitFor(modal->cubit().refresh());
    test::drainEvents();
    ASSERT_TRUE(alpha && beta);
    EXPECT_EQ(modal->discoveryTiles(), (QList<DiscoveryTile*>{alpha.data(), beta.data()}));
    EXPECT_TRUE(beta->isSelected());
    EXPECT_FALSE(alpha->isSelected());
    EXPECT_EQ(beta->accessibleDescription(), tr("Selected", "محددة"));
    EXPECT_EQ(alpha->accessibleDescription(), QString());

    // A printer the system no longer lists takes its tile along; the others
    // stay, in the system's order.
    platform().printers = {{.url = "c", .name = "Gamma"}, {.url = "b", .name = "Beta"}};
    test::waitFor(modal->cubit().refresh());
    test::drainEvents();
    // Null means that the tile was destroyed, not merely hidden. Gamma gets a tile in front, while
    // Beta keeps both its tile and its selection at index 1.
    EXPECT_TRUE(alpha.isNull());
    const QList<DiscoveryTile*> now = modal->discoveryTiles();
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now[0]->printer().url, "c");
    EXPECT_EQ(now[1], beta.data());
    EXPECT_TRUE(beta->isSelected());
}

// While a test print is out, closing is refused but clearing is allowed, and clearing ends the
// busy state. That is why the same Escape key that does nothing at first closes the modal at the
// end.
TEST_P(PrinterModal, ALateTestResultAfterClearIsIgnoredAndClosingIsRefusedWhileBusy)
{
    platform().printers = {{.url = "a", .name = "Alpha"}};
    test::waitFor(settings->save({"Alpha", "a", "system", true}));
    PrinterConfigContent* modal = open();
    // A hanging answer is held by the platform until releaseHeld(), which keeps the modal in its
    // printing state for the checks that follow.
    platform().directDefault = FakeAnswer::hang;
    press(modal->testButton());
    EXPECT_EQ(modal->testButton()->text(), tr("Printing...", "جاري الطباعة..."));
    EXPECT_FALSE(modal->testButton()->isTappable());
    // Escape and the close button do nothing while it prints.
    QTest::keyClick(modal->testButton(), Qt::Key_Escape);
    test::drainEvents();
    EXPECT_FALSE(route->isClosing());
    EXPECT_FALSE(modal->header()->closeButton()->isEnabled());

    press(modal->clearButton());
    EXPECT_EQ(settings->load(), std::nullopt);
    EXPECT_TRUE(modal->selectButton()->isVisible());
    // The hung print answers (a failure) long after: nothing changes.
    clock.advance(ThermalPrinterServiceImpl::kDirectPrintLimit);
    platform().releaseHeld();
    test::drainEvents();
    EXPECT_EQ(modal->cubit().state().testStatus, TestPrintStatus::idle);
    EXPECT_EQ(modal->testMessageText(), QString());
    // Choosing the printer again brings the test button back, and its resting text shows that
    // nothing of the dropped test was carried over.
    press(modal->selectButton());
    press(modal->discoveryTiles().front());
    EXPECT_EQ(modal->testButton()->text(), tr("Test Print", "طباعة تجريبية"));

    // Held apart from the route, which is gone once it has closed.
    const ModalResultFuture closed = route->result();
    QTest::keyClick(modal->testButton(), Qt::Key_Escape);
    test::drainEvents();
    EXPECT_TRUE(closed.isDone());
}

TEST_P(PrinterModal, ATestPrintsOutcomeIsShownOnlyForThePrinterItWentTo)
{
    platform().printers = {{.url = "a", .name = "Alpha"}, {.url = "b", .name = "Beta"}};
    test::waitFor(settings->save({"Alpha", "a", "system", true}));
    PrinterConfigContent* modal = open();
    // The list holds one answer, which Alpha's print uses up. Beta's print later takes the default
    // answer, and so it can end in Done! while Alpha's was left hanging.
    platform().directAnswers = {FakeAnswer::hang};
    press(modal->testButton());
    ASSERT_EQ(modal->testButton()->text(), tr("Printing...", "جاري الطباعة..."));

    // Beta is chosen while Alpha's test is still out; Alpha's answer comes.
    press(modal->changeButton());
    // The tile is looked up by url, so the test does not depend on the order of the list. The
    // check for null comes before press(), which would dereference it.
    DiscoveryTile* beta = nullptr;
    for (DiscoveryTile* tile : modal->discoveryTiles()) {
        if (tile->printer().url == QLatin1String("b")) {
            beta = tile;
        }
    }
    ASSERT_NE(beta, nullptr);
    press(beta);
    ASSERT_EQ(settings->load(), (PrinterConfig{"Beta", "b", "system", true}));
    platform().releaseHeld();
    test::drainEvents();
    EXPECT_EQ(modal->cubit().state().testStatus, TestPrintStatus::idle);
    EXPECT_EQ(modal->testButton()->text(), tr("Test Print", "طباعة تجريبية"));
    EXPECT_EQ(modal->testMessageText(), QString());

    // Beta's own test says Done!.
    press(modal->testButton());
    EXPECT_EQ(modal->testButton()->text(), tr("Done!", "تم!"));
}

TEST_P(PrinterModal, ATestPrintShowsItsOutcomeForAWhile)
{
    platform().printers = {{.url = "a", .name = "Alpha"}};
    test::waitFor(settings->save({"Alpha", "a", "system", true}));
    PrinterConfigContent* modal = open();
    press(modal->testButton());
    EXPECT_EQ(modal->testButton()->text(), tr("Done!", "تم!"));
    // Done! lasts no longer than 2 s of the fixture's clock, after which the button returns to its
    // resting text.
    clock.advance(2s);
    EXPECT_EQ(modal->testButton()->text(), tr("Test Print", "طباعة تجريبية"));

    // Refused directly, then the dialog is closed: failed, its reason shown
    // for 4 s in the window's language; what the platform said is logged.
    platform().directDefault = FakeAnswer::fail;
    // When the direct print does not succeed, the system dialog is tried next. Both have to go
    // wrong before the test print counts as failed.
    platform().dialogAnswer = FakeAnswer::fail;
    test::LogCapture log;
    press(modal->testButton());
    EXPECT_EQ(modal->testButton()->text(), tr("Failed", "فشل"));
    EXPECT_EQ(modal->testMessageText(), tr("Print failed", "فشلت الطباعة"));
    EXPECT_EQ(log.count(QStringLiteral("Print through the system dialog failed: printer on fire")), 1);
    // The two steps close in on the limit: after 3 s the message must still stand, and 1 s later
    // it must be gone.
    clock.advance(3s);
    EXPECT_EQ(modal->testMessageText(), tr("Print failed", "فشلت الطباعة"));
    clock.advance(1s);
    EXPECT_EQ(modal->testMessageText(), QString());
}

// In each row one of the two ways to print breaks and the other answers no. The user reads the
// same message either way, while the log names the way that broke, be it the first or the second.
TEST_P(PrinterModal, AFailedTestPrintTellsWhyInTheWindowsLanguageAndLogsWhatThePlatformSaid)
{
    struct Row {
        const char* name;
        FakeAnswer direct;
        FakeAnswer dialog;
        const char* logged;
    };
    const std::vector<Row> rows{
        {"the direct print breaks, the dialog is refused", FakeAnswer::fail, FakeAnswer::no,
         "Direct print on Alpha failed: printer on fire"},
        {"the direct print is refused, the dialog breaks", FakeAnswer::no, FakeAnswer::fail,
         "Print through the system dialog failed: printer on fire"},
    };
    platform().printers = {{.url = "a", .name = "Alpha"}};
    test::waitFor(settings->save({"Alpha", "a", "system", true}));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform().directDefault = row.direct;
        platform().dialogAnswer = row.dialog;
        PrinterConfigContent* modal = open();
        // The capture starts after open(), just before the press, so the count of 1 belongs to
        // this row's print alone.
        test::LogCapture log;
        press(modal->testButton());
        EXPECT_EQ(modal->testMessageText(), tr("Print failed", "فشلت الطباعة"));
        EXPECT_EQ(log.count(QString::fromUtf8(row.logged)), 1);
        // The platform's own wording belongs in the log only; the modal must show translated text
        // in its place.
        EXPECT_FALSE(modal->testMessageText().contains(QStringLiteral("fire")));
        const ModalResultFuture closed = route->result();
        QTest::keyClick(modal->testButton(), Qt::Key_Escape);
        test::drainEvents();
        ASSERT_TRUE(closed.isDone());
        // 5 s is longer than the 4 s a failure message lasts, so the next row starts with no
        // expiry of this one still due.
        clock.advance(5s);
    }
}

TEST_P(PrinterModal, ASettingTheStoreCannotWriteIsShownAsNotSaved)
{
    platform().printers = {{.url = "a", .name = "Alpha"}, {.url = "b", .name = "Beta"}};
    test::waitFor(settings->save({"Alpha", "a", "system", true}));
    test::waitFor(settings->bindLocation("K", "Kitchen", {"b", "Beta", "system"}));
    PrinterConfigContent* modal = open();
    const QByteArray before = file();
    // The store's folder turns into a file: nothing can be written any more.
    const QString folder = QFileInfo(store->path()).absolutePath();
    // The settings file is moved out before its folder is removed, and a plain file then takes the
    // folder's name, so the store can no longer create the folder or write into it.
    QFile::rename(store->path(), dir.filePath("kept.json"));
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));

    press(modal->changeButton());
    // The last tile is Beta, so this press tries to replace the saved Alpha. The title checked
    // below stays Alpha because the failed write changed nothing.
    press(modal->discoveryTiles().back());
    EXPECT_EQ(modal->notSavedText(), tr("Printer settings not saved", "لم تُحفظ إعدادات الطابعة"));
    // What is shown is what the store holds.
    EXPECT_EQ(modal->deviceRow()->titleLabel()->fullText(), "Alpha");
    ASSERT_EQ(modal->locationRows().size(), 1);
    // The binding must survive a removal that cannot be written, hence one row both before and
    // after the press.
    press(modal->locationRows().front()->removeButton());
    ASSERT_EQ(modal->locationRows().size(), 1);

    modal->editPrinter("Alpha", "a");
    ASSERT_TRUE(test::waitUntil([this] { return onScreen<PrinterEditForm>().size() == 1; }, 5s));
    PrinterEditForm* form = onScreen<PrinterEditForm>().front();
    // type() ends with Return, which submits the form. As the alias cannot be stored, the form
    // stays open and says so, and displayName() still falls back to the name passed in.
    type(form->nameField(), "Counter 1");
    EXPECT_TRUE(form->showsNotSaved());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(settings->displayName("a", "Alpha"), "Alpha");
    // Nothing left waiting on the form.
    press(form->cancelButton());
    ASSERT_TRUE(test::waitUntil([this] { return onScreen<PrinterEditForm>().isEmpty(); }, 5s));
    test::drainEvents();
}

TEST_P(PrinterModal, RenamingShowsTheAliasEverywhereAndCancelChangesNothing)
{
    platform().printers = {{.url = "a", .name = "Alpha"}};
    test::waitFor(settings->save({"Alpha", "a", "system", true}));
    test::waitFor(settings->bindLocation("G", std::nullopt, {"a", "Alpha", "system"}));
    // Both bindings point to url a, the saved printer. An alias is kept per url, so a single
    // rename has to reach the binding rows as well as the device row.
    test::waitFor(settings->bindLocation("K", "Kitchen", {"a", "Alpha", "system"}));
    PrinterConfigContent* modal = open();
    // A binding without a name shows its code and sorts first.
    ASSERT_EQ(modal->locationRows().size(), 2);
    EXPECT_EQ(modal->locationRows()[0]->titleLabel()->fullText(), "G");

    press(modal->deviceRow()->renameButton());
    ASSERT_TRUE(test::waitUntil([this] { return onScreen<PrinterEditForm>().size() == 1; }, 5s));
    PrinterEditForm* form = onScreen<PrinterEditForm>().front();
    EXPECT_EQ(form->offered().size(), 4u); // no waybill options stored yet
    EXPECT_EQ(form->roll(), RollWidth::mm80);
    // Paper, roll width and name are all changed before Cancel. Comparing the whole file shows
    // that the form keeps its edits to itself until it is accepted.
    const QByteArray before = file();
    form->togglePaper(PaperFormat::a4);
    form->chooseRoll(RollWidth::mm58);
    form->nameField()->setText("Changed");
    press(form->cancelButton());
    ASSERT_TRUE(test::waitUntil([this] { return onScreen<PrinterEditForm>().isEmpty(); }, 5s));
    EXPECT_EQ(file(), before);

    press(modal->deviceRow()->renameButton());
    ASSERT_TRUE(test::waitUntil([this] { return onScreen<PrinterEditForm>().size() == 1; }, 5s));
    // The pointer is fetched again because the form it pointed to has been closed.
    form = onScreen<PrinterEditForm>().front();
    form->togglePaper(PaperFormat::a4);
    form->chooseRoll(RollWidth::mm58);
    // Typed text that is no key press: set, then Enter.
    form->nameField()->setText(QString::fromUtf8("<b>Counter</b>\u202E 1"));
    QTest::keyClick(form->nameField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return onScreen<PrinterEditForm>().isEmpty(); }, 5s));
    test::drainEvents();
    EXPECT_EQ(settings->rollWidth(QStringLiteral("a")), RollWidth::mm58);
    // Markup shows as typed; the override is gone.
    const QString alias = QStringLiteral("<b>Counter</b> 1");
    EXPECT_EQ(modal->deviceRow()->titleLabel()->fullText(), alias);
    // Left to detect the format by itself, a Qt label could treat the tags as rich text and show a
    // bold word instead of what was typed.
    EXPECT_EQ(modal->deviceRow()->titleLabel()->textFormat(), Qt::PlainText);
    // Row 1 is K, since G sorts first. Its title is the location, so the printer's alias is in the
    // second line.
    EXPECT_EQ(modal->locationRows()[1]->subtitleLabel()->fullText(), alias);
    ASSERT_NE(modal->deviceRow()->paperChip(), nullptr);
    press(modal->changeButton());
    EXPECT_EQ(modal->discoveryTiles().front()->nameLabel()->fullText(), alias);
    EXPECT_EQ(modal->discoveryTiles().front()->accessibleName(), alias);
}

TEST_P(PrinterModal, TheLayoutFollowsTheWindowAndTheLanguage)
{
    platform().printers = {{.url = "a", .name = "Alpha"}};
    test::waitFor(settings->save({"Alpha", "a", "system", true}));
    struct Case {
        int width;
        bool row;
        ModalRouteKind kind;
    };
    // The two widths sit on either side of the switch: at 920 the modal is a dialog with its
    // actions in one row, at 919 a bottom sheet with the actions stacked.
    for (const Case c : {Case{920, true, ModalRouteKind::dialog}, Case{919, false, ModalRouteKind::bottomSheet}}) {
        SCOPED_TRACE(c.width);
        window.window->resize(c.width, 760);
        test::drainEvents();
        PrinterConfigContent* modal = open();
        EXPECT_EQ(route->kind(), c.kind);
        EXPECT_EQ(modal->actionsInOneRow(), c.row);
        // A variable named test does not get in the way of test::waitUntil below, because the
        // lookup of a name before :: ignores variables.
        const QRect test = modal->testButton()->geometry();
        const QRect clear = modal->clearButton()->geometry();
        if (c.row) {
            // Test first at the start side.
            EXPECT_EQ(test.center().x() > clear.center().x(), arabic());
        } else {
            EXPECT_LT(test.top(), clear.top());
        }
        EXPECT_EQ(modal->layoutDirection(), arabic() ? Qt::RightToLeft : Qt::LeftToRight);
        route->close();
        // Waits until no modal is left, so that the next open() does not meet the one that is
        // closing.
        ASSERT_TRUE(test::waitUntil([this] { return topModal() == nullptr; }, 5s));
    }
    // The window keeps the width of the last case, 919, so these checks run on the bottom sheet.
    PrinterConfigContent* modal = open();
    // Screen readers hear each control by its name.
    for (QWidget* control : std::initializer_list<QWidget*>{modal->testButton(), modal->changeButton(),
                                                            modal->clearButton(), modal->autoPrintSwitch()}) {
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(a11y, nullptr);
        EXPECT_FALSE(a11y->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(modal->autoPrintSwitch())->text(QAccessible::Name),
              tr("Auto-print", "طباعة تلقائية"));
    // The switch by keyboard.
    press(modal->autoPrintSwitch());
    // The printer was saved with the flag true, so a single press of the switch must store false.
    EXPECT_EQ(settings->load()->enabled, false);
}

// The generated name becomes part of the test's name, where GoogleTest allows only letters, digits
// and underscores, so it is a plain word for each language.
INSTANTIATE_TEST_SUITE_P(Languages, PrinterModal, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Arabic") : std::string("English"); });

// ---- the picker and the print button ----

TEST(PrinterPicker, DefaultFirstThenByNameAndTheSecondLineSaysWhich)
{
    // The default printer C leads although its name sorts last. Then a comes before B, which holds
    // only if case is ignored, since by character code B (66) precedes a (97).
    const std::vector<SystemPrinter> sorted = pickerOrder({{.url = "b", .name = "B"},
                                                           {.url = "a", .name = "a"},
                                                           {.url = "c", .name = "C", .isDefault = true}});
    QStringList names;
    for (const SystemPrinter& p : sorted) {
        names << p.name;
    }
    EXPECT_EQ(names, (QStringList{"C", "a", "B"}));
    // The second line is the first of these that applies: the system's name when the title is an
    // alias, the model, the location, and last the url. Text is trimmed first, so a model of two
    // spaces counts as missing and "Back office" is used.
    EXPECT_EQ(pickerSecondLine({.url = "u", .name = "System"}, "Alias"), "System");
    EXPECT_EQ(pickerSecondLine({.url = "u", .name = "P", .model = "  ", .location = " Back office "}, "P"), "Back office");
    EXPECT_EQ(pickerSecondLine({.url = "u", .name = "P", .model = "TM-T20", .location = "Office"}, "P"), "TM-T20");
    EXPECT_EQ(pickerSecondLine({.url = "ipp://u", .name = "P"}, "P"), "ipp://u");
}

class PrintButton : public test::PrintingTest {};

// Prints that wait until the test lets them end.
struct Gate {
    // Handles of the suspended prints. The gate only resumes them and does not destroy the
    // coroutines behind them.
    std::vector<std::coroutine_handle<>> waiting;
    bool open = false;
    // While the gate is closed, a coroutine that awaits this is suspended and its handle queued.
    // Once it is open, await_ready() returns true and the coroutine runs on without stopping.
    auto wait()
    {
        struct Awaiter {
            Gate* gate;
            bool await_ready() const noexcept { return gate->open; }
            void await_suspend(std::coroutine_handle<> h) { gate->waiting.push_back(h); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }
    void release()
    {
        // Set before anything is resumed, so a coroutine that awaits the gate again passes
        // straight through instead of queueing where no one would wake it.
        open = true;
        // The list is swapped out before the loop, so a resumed coroutine that touches waiting
        // cannot upset the iteration.
        for (std::coroutine_handle<> h : std::exchange(waiting, {})) {
            h.resume();
        }
    }
};

TEST_F(PrintButton, ADoubleClickStartsOnePrintAndAFailureLeavesItReady)
{
    int started = 0;
    bool fail = false;
    Gate gate;
    // The lambda is a coroutine that reaches started, gate and fail through its captures even
    // after it was suspended. Those locals and the closure itself must therefore outlive each
    // print.
    auto* button = window.add(new PrintActionButton({.onPrint = [&](QWidget*) -> QCoro::Task<void> {
        ++started;
        co_await gate.wait();
        if (fail) {
            throw std::runtime_error("no paper");
        }
    }}));
    test::drainEvents();
    // The closed gate keeps the first print running, so the clicks after it find the button busy
    // and must not start another.
    QTest::mouseDClick(button->control(), Qt::LeftButton);
    QTest::mouseClick(button->control(), Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(button->isBusy());
    EXPECT_NE(button->findChild<QWidget*>("printSpinner"), nullptr);
    gate.release();
    ASSERT_TRUE(test::waitUntil([button] { return !button->isBusy(); }, 5s));

    // The gate stays open after release(), so this second print does not stop there and goes on to
    // throw. The exception must end the busy state, or the button could not be used again.
    fail = true;
    button->press();
    ASSERT_TRUE(test::waitUntil([button] { return !button->isBusy(); }, 5s));
    EXPECT_TRUE(button->canAct());
    button->setEnabledToPrint(false);
    button->press();
    // Two prints in all: one from the burst of clicks and one that failed. The press on the
    // disabled button adds none.
    EXPECT_EQ(started, 2);
}

} // namespace
} // namespace zarvo
