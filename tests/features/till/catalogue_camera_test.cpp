// The till's camera scanner page over the real catalogue file and holders,
// its camera a scripted component fed EAN-13 codes, or the system camera's
// component fed pictures of EAN-13 bars drawn in the test: the product panel
// a single scan opens and its slide, a code nobody sells, the keypad, a
// typed price on a line already in the cart, a failing lookup, the repeat
// window of a code held in front of the camera, and the cart bar's blurred
// backdrop.

#include "catalogue_fixture.h"
#include "core/scanner/camera/frame_decode_pipeline.h"
#include "core/scanner/camera/qt_camera_scan_controller.h"
#include "core/platform/platform_plugins.h"
#include "core/scanner/adapters/camera_scanner_adapter.h"
#include "core/scanner/scanner_prefs.h"
#include "features/till/application/pos_order_entry.h"
#include "features/till_catalog/view/camera_scanner_pane.h"
#include "features/till_catalog/view/catalogue_texts.h"
#include "features/till/view/checkout_texts.h"
#include "ui/widgets/inputs/amount_keypad.h"
#include "support/backend/ean13.h"
#include "support/scanner_fakes.h"
#include "../../core/scanner/frames.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/scanner/camera_preview.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/dynamic_theme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/scanner/app_scanner_header.h"
#include "ui/widgets/scanner/scanner_icons.h"

#include <QApplication>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QVideoSink>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
using namespace std::chrono_literals;
namespace ev = PosOrdersEvents;

// Drives the camera scanner page end to end over the fixture's catalogue, orders and preferences,
// with a fake camera, haptics and audio player in place of the device's. A code enters through a
// scripted detection, a drawn picture or a burst of key presses, and the tests then read the page,
// the order state and the logs the fakes keep. place() must run before a code is shown, and
// openTab() before one can be added to an order. Repeat windows, slides and the beep run on the
// test's clock, so a test has to advance it for them to move on.
class CameraPageTest : public CatalogueFixture {
protected:
    CameraPageTest()
    {
        // The switch is static and outlives the test, so the destructor turns animations on again.
        // With them off the panel lands at once, and tests can read it without stepping through
        // its slide.
        AppMotion::setAnimationsDisabled(true);
        haptics = std::make_shared<RecordingHaptics>();
        audio = std::make_shared<FakeAudioPlayerPlugin>();
        // The plugins sit in a process-wide instance that the page reaches by itself. The
        // destructor resets both pointers so that the next test does not find this one's fakes
        // there.
        PlatformPlugins::instance().haptics = haptics;
        PlatformPlugins::instance().audioPlayer = audio;
        // place() wraps the same `orders` in a second PosOrderEntry for the page. Codes taken by
        // this holder and items confirmed on the panel therefore land in the same order.
        scanner = makeHolder<PosScannerBloc>(std::make_shared<PosOrderEntry>(orders), catalog);
        prefs = std::make_shared<ScannerPrefs>(preferences, QStringLiteral("pos_scanner"));
        window.resize(900, 760);
    }
    ~CameraPageTest() override
    {
        // A beep's restart waits for the player's stop on the test's clock.
        clock.advance(1s);
        drainEvents();
        // The page is a child of `window`, which is declared before the other members and so
        // destroyed after them. Left to the window, the page would outlive what its callbacks use
        // through `this`, such as `backs`. Deleting it here also takes it out of the window's
        // children, and a null page is harmless to delete.
        delete page;
        window.hide();
        // Events that the page's teardown posted run here, while the fake plugins are still
        // installed.
        drainEvents();
        PlatformPlugins::instance().haptics.reset();
        PlatformPlugins::instance().audioPlayer.reset();
        AppMotion::setAnimationsDisabled(false);
    }
    // Each call starts a further order. The ASSERT ends this helper and not the calling test,
    // which runs on with a recorded failure; the same holds for place(), showPicture() and
    // press().
    void openTab()
    {
        orders->add(ev::CreateNewOrder{});
        ASSERT_TRUE(waitUntil([&] { return orders->state().hasTabs(); }));
    }
    // `frames`: the camera is the system's component fed pictures.
    void place(bool waitForCamera = true, bool frames = false)
    {
        TillCatalogServices services{.orders = std::make_shared<PosOrderEntry>(orders), .scanner = scanner, .catalogLookup = catalog, .scannerPrefs = prefs};
        // The page calls this factory to get its camera. `frames` is captured by value, so the
        // factory does not depend on place() still being on the stack.
        services.camera = [this, frames]() -> std::unique_ptr<CameraScanController> {
            if (frames) {
                auto made = std::make_unique<FedCamera>();
                // The page owns the camera and the fixture keeps plain pointers to look at it,
                // valid until the page is deleted. `fed` or `camera` is set according to `frames`,
                // and `running` points at whichever was made.
                fed = made.get();
                running = made.get();
                return made;
            }
            auto made = std::make_unique<ScriptedCameraController>(cameraLog);
            // The outcomes are copied when the camera is made, so a test has to fill startOutcomes
            // before it calls place().
            made->startOutcomes = startOutcomes;
            camera = made.get();
            running = made.get();
            return made;
        };
        page = new CameraScannerPane(services, [this] { ++backs; }, &window);
        page->setGeometry(0, 0, 900, 760);
        window.show();
        page->show();
        QApplication::setActiveWindow(&window);
        // A test whose camera is scripted to fail passes false: isRunning would not become true,
        // and this wait would end in a failure.
        if (waitForCamera) {
            ASSERT_TRUE(waitUntil([&] { return running->state().isRunning; }));
        }
    }
    // A picture of `digits` as EAN-13 bars before the fed camera, decoded by
    // the real pipeline; then whatever the code set going.
    void showPicture(const QString& digits)
    {
        // The count is read before the frame is sent, so the wait below ends on this picture and
        // not on an earlier one. It also goes up for a picture that yields no valid code, which
        // lets the misprint test come through here.
        const quint64 before = fed->pipeline().counters().decoded;
        const QImage picture = placeInFrame(ean13Symbol(digits), {});
        fed->videoSink()->setVideoFrame(toVideoFrame(picture, FrameLayout::nv12));
        ASSERT_TRUE(waitUntil([&] { return fed->pipeline().counters().decoded > before; }));
        drainEvents();
        // The result is ignored on purpose: when the holder has nothing to look up, the condition
        // is true at once. It covers the holder's own lookups, so tests of the single-mode panel
        // still wait for panelShown().
        waitUntil([&] { return !std::holds_alternative<PosScannerStates::Searching>(scanner->state()); });
        drainEvents();
    }
    // One detection of `code`, then whatever it set going.
    void show(const QString& code)
    {
        // This calls straight into the scripted camera, with no decoding and no check digit test.
        // It needs a page placed without `frames`, since `camera` is null otherwise.
        camera->detect(BarcodeCapture{{DetectedBarcode{code, QStringLiteral("EAN_13")}}});
        drainEvents();
        waitUntil([&] { return !std::holds_alternative<PosScannerStates::Searching>(scanner->state()); });
        drainEvents();
    }
    // A hardware scanner's burst of `code` and Return, then its lookup.
    void wedge(const QString& code)
    {
        // Thirteen digits and the closing Return make 14 presses 6 ms apart, 84 ms on the test's
        // clock. The code must consist of digits, because the key is worked out as Key_0 plus the
        // digit's value.
        for (const QChar c : QString(code + u'\r')) {
            clock.advance(6ms);
            const bool enter = c == u'\r';
            // The presses go to the window and not to the page, so the page has to pick up
            // hardware codes without holding the focus.
            QTest::sendKeyEvent(QTest::Press, &window, enter ? Qt::Key_Return : Qt::Key(Qt::Key_0 + c.digitValue()), QString(c),
                                Qt::NoModifier);
        }
        drainEvents();
        waitUntil([&] { return !std::holds_alternative<PosScannerStates::Searching>(scanner->state()); });
        drainEvents();
    }
    // The camera's calls, without their times.
    QStringList cameraCalls() const
    {
        QStringList calls;
        for (const QString& call : cameraLog->calls) {
            // Log entries carry their time after an @, so "start@40" becomes "start". An entry
            // without one is kept whole.
            calls << call.section(u'@', 0, 0);
        }
        return calls;
    }
    void press(const QString& label) { ASSERT_TRUE(page->keypad()->press(label)) << label.toStdString(); }

    QWidget window;
    // Deleted by the destructor. A test that deletes the page itself must set this to null, or it
    // would be deleted twice.
    CameraScannerPane* page = nullptr;
    ScriptedCameraController* camera = nullptr;
    FedCamera* fed = nullptr;
    CameraScanController* running = nullptr;
    // Shared with the camera, so the calls can still be read after the page and its camera are
    // gone.
    std::shared_ptr<CallLog> cameraLog = std::make_shared<CallLog>();
    std::shared_ptr<RecordingHaptics> haptics;
    std::shared_ptr<FakeAudioPlayerPlugin> audio;
    std::shared_ptr<ScannerPrefs> prefs;
    // Results for the camera's successive starts, first to last. Left empty, the camera starts
    // normally.
    std::deque<std::optional<CameraFailure>> startOutcomes;
    int backs = 0;
    // Item 1, sold at 5.00. The last digit is not the EAN-13 check digit: the first twelve weigh 6
    // + 2×3 + 8 + 1×3 + 1×3 = 26, which calls for a 4. It therefore suits scripted detections and
    // key presses, while pictures for the real decoder use ean13().
    const QString cola = QStringLiteral("6281000000016");
};

// In single mode a camera code is looked up for the panel and adds nothing by itself. The camera
// stops for the lookup, stays stopped while a panel is open, and starts again when the panel is
// dismissed or the code turns out to be unknown.
TEST_F(CameraPageTest, ASingleScanStopsTheCameraForThePanelAndAnUnknownCodeIsNamedAndScanningGoesOn)
{
    openTab();
    place();
    EXPECT_TRUE(page->isSingleMode()) << "no stored switch: single mode";
    EXPECT_EQ(page->header()->statusChip()->label(), QStringLiteral("Single"));
    EXPECT_TRUE(page->hintShown());

    show(cola);
    ASSERT_TRUE(waitUntil([&] { return page->panelShown(); }));
    EXPECT_EQ(page->panelItem()->id, 1);
    EXPECT_EQ(page->displayPrice(), QStringLiteral("5.00"));
    EXPECT_EQ(page->displayQty(), QStringLiteral("1"));
    // The amount is wrapped in a left-to-right isolate (U+2066) and its end mark (U+2069), which
    // keep its digits in order inside Arabic text. The expected strings must hold both characters.
    EXPECT_EQ(page->mainButtonText(), QStringLiteral("Add to Cart · \u20665.00\u2069 SAR"));
    EXPECT_FALSE(page->hintShown());
    EXPECT_FALSE(camera->state().isRunning) << "the camera rests while the panel is open";
    EXPECT_EQ(orders->getItemQty(1), 0) << "nothing is added before the cashier confirms";

    page->dismissPanel();
    ASSERT_TRUE(waitUntil([&] { return camera->state().isRunning; }));
    const QString unknown = ean13(QStringLiteral("628999000001"));
    clock.advance(1s);
    // Drops the calls made for the first scan and its panel, so that the exact stop and start
    // below belong to the unknown code.
    cameraLog->calls.clear();
    show(unknown);
    ASSERT_TRUE(waitUntil([&] { return flashTitles().contains(QStringLiteral("Barcode not found: ") + unknown); }))
        << flashTitles().join(u'|').toStdString();
    EXPECT_FALSE(page->panelShown());
    ASSERT_TRUE(waitUntil([&] { return camera->state().isRunning; }));
    EXPECT_EQ(cameraCalls(), QStringList({QStringLiteral("stop"), QStringLiteral("start")}));
    // The page is in English here, so the Arabic wording is checked on the text itself.
    EXPECT_EQ(CatalogueTexts::barcodeNotFound(unknown).ar, QStringLiteral("الباركود غير موجود: ") + unknown);

    page->header()->backButton()->click();
    EXPECT_EQ(backs, 1);
}

TEST_F(CameraPageTest, TheKeypadTypesThePriceAndQuantityOfThePanel)
{
    // Each case opens a fresh panel on Cola at 5.00, types its keys and dismisses the panel.
    // Nothing is carried over from one case to the next.
    struct Case {
        const char* name;
        std::optional<KeypadMode> field; // tapped first; none: the quantity as opened
        QStringList keys;
        QString price;    // the price tile
        QString qty;      // the quantity tile
        qint64 quantity;  // what the add would take
        QString main;
    };
    const QString del = QStringLiteral("Del");
    // The button shows price times the quantity taken: 25 × 5.00 = 125.00. In the limit cases
    // 123456789 × 5 = 617283945 still has nine digits, and the next key is dropped. In the last
    // one 29999999 × 5 = 149999995 fits, but another 9 would give 299999999 × 5 = 1499999995, ten
    // digits, so that key is dropped too.
    const std::vector<Case> cases{
        {"two digits make the quantity", std::nullopt, {"2", "5"}, "5.00", "25", 25, "Add to Cart · \u2066125.00\u2069 SAR"},
        {"dot then delete gives the item's price back", KeypadMode::price, {".", del}, "5.00", "1", 1, "Add to Cart · \u20665.00\u2069 SAR"},
        {"a second dot is ignored", KeypadMode::price, {"1", ".", ".", "5"}, "1.5", "1", 1, "Add to Cart · \u20661.50\u2069 SAR"},
        {"zero shows but is not taken", std::nullopt, {"0"}, "5.00", "0", 1, "Add to Cart · \u20665.00\u2069 SAR"},
        {"typing again replaces the opened quantity", std::nullopt, {"3", del, "4"}, "5.00", "4", 4, "Add to Cart · \u206620.00\u2069 SAR"},
        // The checkout keypads' limit: nine integer digits, and a line
        // within nine digits of riyals.
        {"a tenth digit of quantity is not taken", std::nullopt, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1"},
         "5.00", "123456789", 123456789, "Add to Cart · \u2066617283945.00\u2069 SAR"},
        {"a tenth digit of price is not taken", KeypadMode::price, {"9", "9", "9", "9", "9", "9", "9", "9", "9", "9"},
         "999999999", "1", 1, "Add to Cart · \u2066999999999.00\u2069 SAR"},
        {"a quantity that takes the line past nine digits is not taken", std::nullopt,
         {"2", "9", "9", "9", "9", "9", "9", "9", "9"}, "5.00", "29999999", 29999999, "Add to Cart · \u2066149999995.00\u2069 SAR"},
    };
    openTab();
    place();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same code is shown for every case, so the clock must pass the two-second repeat
        // window, or the scan would be ignored and no panel would open.
        clock.advance(3s);
        show(cola);
        ASSERT_TRUE(waitUntil([&] { return page->panelShown(); }));
        if (c.field) {
            page->setActiveField(*c.field);
        }
        for (const QString& key : c.keys) {
            press(key);
        }
        EXPECT_EQ(page->displayPrice(), c.price);
        // The tile shows what was typed, and quantity() gives what an add would take. They part on
        // a typed "0": the tile shows 0 while the quantity stays 1, and the button's amount
        // follows the latter.
        EXPECT_EQ(page->displayQty(), c.qty);
        EXPECT_EQ(page->quantity(), c.quantity);
        EXPECT_EQ(page->mainButtonText(), c.main);
        page->dismissPanel();
        // dismissPanel() sets off the restart without waiting for it. The next case's code has to
        // meet a running camera.
        ASSERT_TRUE(waitUntil([&] { return camera->state().isRunning; }));
    }
    EXPECT_EQ(orders->getItemQty(1), 0);
}

// One sale runs through the whole test, and each step builds on the line the step before left: 1
// at 7.00, repriced to 4.00, then 2 at 4.00, and in the end 3 at 6.00. Moving or dropping a step
// changes the numbers after it.
TEST_F(CameraPageTest, OnlyATypedPriceAppliesAndOnlyToTheUnitsItAddsAndEachOutcomeIsWhatTheSaleDid)
{
    // No tab: the add is refused in words, not reported as done.
    place();
    show(cola);
    ASSERT_TRUE(waitUntil([&] { return page->panelShown(); }));
    page->addToCart();
    EXPECT_TRUE(flashTitles().contains(textIn(page, PosScannerBloc::noOrderText()))) << flashTitles().join(u'|').toStdString();
    EXPECT_FALSE(flashTitles().contains(QStringLiteral("Added to cart")));

    // A price typed for an item the sale does not hold makes its line.
    openTab();
    clock.advance(3s);
    show(cola);
    ASSERT_TRUE(waitUntil([&] { return page->panelShown(); }));
    page->setActiveField(KeypadMode::price);
    press(QStringLiteral("7"));
    page->addToCart();
    // The pointer leads into the current order state, which the next event may replace, so it is
    // fetched again after each add.
    const PosCartLineEntity* line = orders->state().activeTab().order.line(1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->quantity, 1);
    EXPECT_DOUBLE_EQ(line->unitPrice, 7.0);
    EXPECT_TRUE(flashTitles().contains(QStringLiteral("Added to cart")));

    // The cashier prices the line on the order and discounts it; a scan
    // without a typed price joins it and leaves both as they were set.
    orders->add(ev::UpdateUnitPrice{1, 4.0});
    orders->add(ev::ApplyLineDiscount{1, 10});
    drainEvents();
    ASSERT_EQ(page->cartCards().size(), 1);
    clock.advance(3s);
    show(cola);
    ASSERT_TRUE(waitUntil([&] { return page->panelShown(); }));
    page->addToCart();
    line = orders->state().activeTab().order.line(1);
    EXPECT_EQ(line->quantity, 2);
    EXPECT_DOUBLE_EQ(line->unitPrice, 4.0) << "no price was typed: the line keeps the one set on the order";
    EXPECT_DOUBLE_EQ(line->discountPercent, 10);

    // A price typed for units of a line priced otherwise would reprice
    // the whole line: refused in words, the line as it was.
    clock.advance(3s);
    show(cola);
    ASSERT_TRUE(waitUntil([&] { return page->panelShown(); }));
    page->setActiveField(KeypadMode::price);
    press(QStringLiteral("7"));
    page->addToCart();
    line = orders->state().activeTab().order.line(1);
    EXPECT_EQ(line->quantity, 2);
    EXPECT_DOUBLE_EQ(line->unitPrice, 4.0);
    EXPECT_TRUE(flashTitles().contains(textIn(page, CatalogueTexts::linePricedOtherwise())))
        << flashTitles().join(u'|').toStdString();

    // A cart card opens the panel on its line: Update sends its quantity and price.
    orders->add(ev::AddItem{catalogItem(3, names("Chips", "شيبس"), 4.0, 15.0), 1});
    drainEvents();
    ASSERT_EQ(page->cartCards().size(), 2);
    EXPECT_EQ(page->cartCards().first()->badge()->text(), QStringLiteral("x1")) << "newest line first";
    page->openCartLine(1);
    // The line stands at 2 × 4.00, and the button shows that 8.00 without the line's 10 %
    // discount.
    EXPECT_EQ(page->mainButtonText(), QStringLiteral("Update · \u20668.00\u2069 SAR"));
    // Typing replaces the 2 the panel opened with, and Update sets the line's quantity instead of
    // adding to it: the result is 3, not 5. The typed price is accepted here because it is meant
    // for the whole line.
    press(QStringLiteral("3"));
    page->setActiveField(KeypadMode::price);
    press(QStringLiteral("6"));
    page->addToCart();
    line = orders->state().activeTab().order.line(1);
    EXPECT_EQ(line->quantity, 3);
    EXPECT_DOUBLE_EQ(line->unitPrice, 6.0);

    // Removing the line being edited closes the panel and restarts the camera.
    page->openCartLine(3);
    ASSERT_TRUE(page->panelShown());
    // Waits for the stop first. Otherwise the last wait for a running camera could pass on one
    // that had not stopped yet, and would show nothing about the restart.
    ASSERT_TRUE(waitUntil([&] { return !camera->state().isRunning; }));
    page->removeCartLine(3);
    EXPECT_FALSE(page->panelShown());
    EXPECT_EQ(orders->getItemQty(3), 0);
    EXPECT_TRUE(waitUntil([&] { return camera->state().isRunning; }));
}

TEST_F(CameraPageTest, AFailedLookupIsShownAndTheCameraStartsAgain)
{
    openTab();
    place();
    // With the table renamed, the lookup's query fails in the database itself, so the error takes
    // the real path up to the page. The table gets its name back further down, before the next
    // scan.
    waitFor(db().execute(db::Statement(QStringLiteral("ALTER TABLE items RENAME TO items_away"))));
    cameraLog->calls.clear();
    show(cola);
    // The camera is running before the scan as well, so isRunning alone could be true too early.
    // Two logged calls show that it has stopped and started since.
    ASSERT_TRUE(waitUntil([&] { return camera->state().isRunning && cameraCalls().size() >= 2; }));
    EXPECT_EQ(cameraCalls(), QStringList({QStringLiteral("stop"), QStringLiteral("start")}));
    EXPECT_FALSE(page->panelShown());
    EXPECT_EQ(AppFlash::cards().size(), 1);
    waitFor(db().execute(db::Statement(QStringLiteral("ALTER TABLE items_away RENAME TO items"))));

    // Scanning goes on.
    clock.advance(3s);
    show(cola);
    EXPECT_TRUE(waitUntil([&] { return page->panelShown(); }));
}

TEST_F(CameraPageTest, HeldInFrontOfTheCameraACodeIsTakenAgainOnlyEveryTwoSecondsInContinuousMode)
{
    // Stored before place(), so that the page opens with these settings, as it would for a
    // returning cashier.
    ASSERT_TRUE(waitFor(prefs->continuous().set(true)));
    ASSERT_TRUE(waitFor(prefs->haptics().set(false)));
    openTab();
    place();
    EXPECT_FALSE(page->isSingleMode());
    EXPECT_EQ(page->header()->statusChip()->label(), QStringLiteral("Multi"));
    EXPECT_FALSE(page->hapticsOn());

    struct Step {
        std::chrono::milliseconds after; // since the code was last taken
        qint64 quantity;                 // Cola in the tab afterwards
        qsizetype beeps;                 // beeps played so far
    };
    // The beep plays once the player's stop completed, a few milliseconds on.
    const auto beeps = [&] {
        clock.advance(10ms);
        drainEvents();
        // The trailing space in the filter counts entries that name something played and leaves
        // out the player's other events.
        return audio->events.filter(QStringLiteral("play ")).size();
    };
    show(cola);
    EXPECT_EQ(orders->getItemQty(1), 1);
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(camera->state().isRunning) << "continuous: the camera keeps running";
    // Inside the window a repeated code is neither added nor beeped for.
    for (const Step& step : {Step{1500ms, 1, 1}, Step{500ms, 2, 2}, Step{2000ms, 3, 3}}) {
        // beeps() itself moves the clock by 10 ms, so the code comes back after 1510 ms and is
        // refused, then at 2020 ms and is taken. The window runs from the last time the code was
        // taken: a refused sighting does not extend it, or the second step would fail. The third
        // step comes 2010 ms after that and is taken again.
        clock.advance(step.after);
        show(cola);
        EXPECT_EQ(orders->getItemQty(1), step.quantity) << step.after.count();
        EXPECT_EQ(beeps(), step.beeps) << step.after.count();
    }
    // With the beep switched off a taken code is silent.
    page->setSound(false);
    clock.advance(2s);
    show(cola);
    EXPECT_EQ(orders->getItemQty(1), 4);
    EXPECT_EQ(beeps(), 3) << "beep switched off";
    EXPECT_TRUE(haptics->impacts.isEmpty()) << "vibration switched off";

    // A switch turned in the settings is stored and changes the pill at once.
    page->setContinuous(false);
    EXPECT_EQ(page->header()->statusChip()->label(), QStringLiteral("Single"));
    // The pill changes at once, but the preference is written in the background, so the stored
    // value has to be waited for.
    EXPECT_TRUE(waitUntil([&] { return prefs->continuous().read() == std::optional<bool>(false); }));
}

// Hardware codes go to the scanner holder in either mode, add their item without a panel and leave
// the camera alone.
TEST_F(CameraPageTest, AHardwareScannersCodesGoStraightIntoTheSaleInEitherMode)
{
    openTab();
    place();
    qint64 expected = 0;
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "continuous" : "single");
        page->setContinuous(continuous);
        // One second and the 84 ms of the burst are less than the two-second window, and yet the
        // second Cola counts. That window holds back repeated camera codes, not hardware ones.
        clock.advance(1s);
        wedge(cola);
        EXPECT_EQ(orders->getItemQty(1), ++expected) << "the page takes hardware codes";
        EXPECT_FALSE(page->panelShown());
        EXPECT_TRUE(camera->state().isRunning);
    }
    EXPECT_TRUE(audio->events.isEmpty()) << "a hardware scanner beeps by itself";

    // With a camera code's panel open, a hardware code still goes in and
    // the panel stays.
    page->setContinuous(false);
    clock.advance(3s);
    show(QStringLiteral("6281000000030"));
    ASSERT_TRUE(waitUntil([&] { return page->panelShown(); }, 5s));
    clock.advance(1s);
    wedge(QStringLiteral("6281000000023"));
    // Item 2 comes from the hardware code and is in the sale at once. Item 3, on the open panel,
    // still waits for the cashier, so its quantity stays 0.
    EXPECT_EQ(orders->getItemQty(2), 1);
    ASSERT_TRUE(page->panelShown());
    EXPECT_EQ(page->panelItem()->id, 3);
    EXPECT_EQ(orders->getItemQty(3), 0);
}

// The codes the page hands to the scanner holder (continuous camera codes,
// hardware codes in either mode) have their outcome told on the page itself:
// the till beneath is covered and says nothing.
TEST_F(CameraPageTest, TheOutcomeOfEveryCodeTheScannerHolderTakesIsToldOnThePage)
{
    const QString unknown = ean13(QStringLiteral("628999000001"));
    // `flash` holds the item's name for a code that is sold and the code itself for one that is
    // not. The loop tells the two apart by comparing it with `code`, so "Cola" expects the added
    // text and an equal string the not-found text.
    const struct {
        const char* name;
        bool continuous;
        bool hardware;
        QString code;
        QString flash;
    } cases[] = {
        {"continuous, camera, sold", true, false, cola, QStringLiteral("Cola")},
        {"continuous, camera, unknown", true, false, unknown, unknown},
        {"single, hardware, sold", false, true, QStringLiteral("6281000000023"), QStringLiteral("Orange juice")},
        {"continuous, hardware, unknown", true, true, unknown, unknown},
    };
    openTab();
    place();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page->setContinuous(c.continuous);
        clock.advance(3s);
        drainEvents();
        const QStringList before = flashTitles();
        c.hardware ? wedge(c.code) : show(c.code);
        const bool sold = c.flash != c.code;
        const QString expected = textIn(page, sold ? CatalogueTexts::itemAdded(c.flash) : CatalogueTexts::codeNotFound(c.code));
        ASSERT_TRUE(waitUntil([&] { return flashTitles().contains(expected); })) << flashTitles().join(u'|').toStdString();
        EXPECT_FALSE(page->panelShown());
    }
}

// The icon is checked before each click: off, on after the first click, off after the second. The
// third click has no icon check but is counted among the torch calls.
TEST_F(CameraPageTest, TheTorchButtonShowsWhetherTheTorchIsOn)
{
    place();
    const auto torchButton = [&] { return page->header()->actionButtons().at(0); };
    for (const bool on : {false, true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        EXPECT_EQ(torchButton()->icon().pathData, (on ? ScannerGlyphs::flash() : ScannerGlyphs::flashOff()).pathData);
        torchButton()->click();
    }
    EXPECT_EQ(cameraCalls().count(QStringLiteral("torch")), 3);
}

TEST_F(CameraPageTest, APageClosedWhileItsFailedCameraWaitsToTryAgainLeavesNothingBehind)
{
    const CameraFailure none{CameraErrorCode::noCamera, QStringLiteral("no camera")};
    // Two failures are queued, but the page is deleted during the pause after the first. The
    // second is there for the retry, which must not happen.
    startOutcomes = {none, none};
    place(false);
    ASSERT_TRUE(waitUntil([&] { return cameraCalls().join(u',') == QStringLiteral("start,stop"); }))
        << cameraCalls().join(u',').toStdString();
    // A weak pointer watches the adapter without keeping it alive, and has to be taken while the
    // page still exists. If a parked start held on to the adapter, it would not expire.
    const std::weak_ptr<ScannerInputAdapter> adapter = page->camera().weak_from_this();

    // Gone within the pause before the second try; the clock stands still.
    delete page;
    // Keeps the destructor from deleting the page again. `camera` and `running` are no longer
    // valid either, so the rest of the test reads the shared log.
    page = nullptr;
    drainEvents();
    EXPECT_TRUE(adapter.expired()) << "the start is still parked on its pause, holding the camera";
    EXPECT_EQ(cameraCalls().join(u',').toStdString(), "start,stop,dispose") << "the camera is let go with the page";
}

TEST_F(CameraPageTest, PicturesOfCodesBeforeTheCameraOpenThePanelNameAnUnknownCodeAndRepeatOnlyAfterTheWindow)
{
    // An item whose code carries a true check digit, as a printed label does.
    const QString dates = ean13(QStringLiteral("628100000004"));
    std::vector<CatalogDao::ItemWithCategories> more;
    more.push_back(item(4, names("Dates", "تمر"), dates, {20}));
    waitFor(db().catalogDao().upsertItemsWithCategories(std::move(more)));
    openTab();
    // This uses the fed camera and the real decoder, so codes must come through showPicture():
    // show() needs the scripted camera, which is null here.
    place(true, true);
    // A misprinted check digit is not a code: nothing is looked up.
    QString misprint = dates;
    // ean13() completes 628100000004 with a 5, since 6 + 6 + 8 + 3 + 12 = 35, and the misprint
    // ends in 6 instead. The remainder turns a 9 into a 0, so the result stays a single digit and
    // differs from the true one.
    misprint[12] = QChar(u'0' + (dates.at(12).digitValue() + 1) % 10);
    showPicture(misprint);
    EXPECT_FALSE(page->panelShown());
    EXPECT_TRUE(flashTitles().isEmpty()) << flashTitles().join(u'|').toStdString();
    EXPECT_TRUE(audio->events.filter(QStringLiteral("play")).isEmpty()) << "no beep for a misprint";

    showPicture(dates);
    ASSERT_TRUE(waitUntil([&] { return page->panelShown(); }));
    EXPECT_EQ(page->panelItem()->id, 4);
    EXPECT_FALSE(fed->state().isRunning) << "the camera rests while the panel is open";
    page->dismissPanel();
    ASSERT_TRUE(waitUntil([&] { return fed->state().isRunning; }));

    // Still held there within the window: not taken again.
    clock.advance(1500ms);
    showPicture(dates);
    EXPECT_FALSE(page->panelShown()) << "taken again inside the window";
    clock.advance(500ms);
    // 1500 and 500 ms make the full two seconds since the code was taken. The refused picture in
    // between did not start the window anew.
    showPicture(dates);
    EXPECT_TRUE(waitUntil([&] { return page->panelShown(); })) << "not taken again once the window passed";
    page->dismissPanel();

    const QString unknown = ean13(QStringLiteral("628999000001"));
    clock.advance(1s); // past the arbiter's own cooldown
    showPicture(unknown);
    EXPECT_TRUE(waitUntil([&] { return flashTitles().contains(QStringLiteral("Barcode not found: ") + unknown); }))
        << flashTitles().join(u'|').toStdString();
    EXPECT_FALSE(page->panelShown());
    EXPECT_TRUE(waitUntil([&] { return fed->state().isRunning; })) << "scanning goes on after an unknown code";
    EXPECT_EQ(orders->getItemQty(4), 0) << "nothing is added before the cashier confirms";
}

TEST_F(CameraPageTest, TheProductPanelSlidesInAndOutOverItsTimeAndLandsAtOnceWithReducedMotion)
{
    openTab();
    place();
    auto* panel = page->findChild<QWidget*>(QStringLiteral("cameraProductPanel"));
    ASSERT_NE(panel, nullptr);
    const int h = page->height();
    // These are functions and not stored numbers because the panel's height can change with its
    // content. On the 760-pixel page the hidden top is 570 pixels below the shown one.
    const auto top = [&] { return panel->geometry().top(); };
    const auto shownTop = [&] { return h - panel->height(); };
    // Hidden, its bottom edge is 75 % of the page's height below the page's.
    const auto hiddenTop = [&] { return shownTop() + int(std::lround(h * 0.75)); };
    // 160 of 350 ms is 0.457 of the time, and ease-out cubic gives 1 − 0.543³ ≈ 0.84. Of the 570
    // pixels the panel has then covered about 479. The 190 ms that follow complete the 350.
    const double part = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(160.0 / 350.0);

    AppMotion::setAnimationsDisabled(false);
    show(cola);
    ASSERT_TRUE(waitUntil([&] { return page->panelShown(); }));
    ASSERT_TRUE(panel->isVisibleTo(page));
    EXPECT_EQ(top(), hiddenTop()) << "it starts from below the page";
    // Ten frames in.
    clock.advance(160ms);
    drainEvents();
    EXPECT_NEAR(top(), hiddenTop() + (shownTop() - hiddenTop()) * part, 2) << "part way: ease-out cubic";
    clock.advance(190ms);
    drainEvents();
    EXPECT_EQ(top(), shownTop());
    EXPECT_DOUBLE_EQ(page->panelPosition(), 1);

    page->dismissPanel();
    // panelShown() turns false as soon as the panel is dismissed, while the widget stays visible
    // until the slide ends. Code that asks whether a panel is open must not go by the widget's
    // visibility.
    EXPECT_FALSE(page->panelShown());
    EXPECT_TRUE(page->hintShown()) << "the hint is back as the panel leaves";
    clock.advance(160ms);
    drainEvents();
    EXPECT_TRUE(panel->isVisibleTo(page)) << "still on its way out";
    EXPECT_NEAR(top(), shownTop() + (hiddenTop() - shownTop()) * part, 2);
    clock.advance(190ms);
    drainEvents();
    EXPECT_FALSE(panel->isVisibleTo(page)) << "gone once it is out";

    // Reduced motion: in place at once, and gone at once.
    AppMotion::setAnimationsDisabled(true);
    clock.advance(2s);
    show(cola);
    ASSERT_TRUE(waitUntil([&] { return page->panelShown(); }));
    EXPECT_EQ(top(), shownTop());
    page->dismissPanel();
    EXPECT_FALSE(panel->isVisibleTo(page));
}

TEST_F(CameraPageTest, TheHintStaysClearOfTheScanFrameTheHeaderAndTheCartBarAtEverySize)
{
    openTab();
    orders->add(ev::AddItem{*waitFor(catalog->findByBarcode(cola)), 1});
    place();
    auto* backdrop = page->findChild<QWidget*>(QStringLiteral("cameraCartBarBackdrop"));
    ASSERT_NE(backdrop, nullptr);
    const struct {
        QSize size;
        bool lines;
        bool atItsPlace; // 200 above the bottom edge or on the cart bar, as on a tall page
    } cases[] = {
        {{900, 1000}, true, true}, {{900, 1000}, false, true}, {{760, 620}, true, false}, {{760, 620}, false, false},
        {{480, 640}, true, false}, {{480, 640}, false, false}, {{380, 520}, true, false}, {{1280, 900}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << (c.lines ? " with lines" : ""));
        // Adds or removes the line when the cart differs from what the case wants, so the cases
        // can stand in any order and the quantity does not matter.
        if (c.lines != !page->cartCards().isEmpty()) {
            if (c.lines) {
                orders->add(ev::AddItem{*waitFor(catalog->findByBarcode(cola)), 1});
            } else {
                orders->add(ev::RemoveItem{1});
            }
            drainEvents();
        }
        page->setGeometry(QRect(QPoint(0, 0), c.size));
        drainEvents();
        ASSERT_EQ(backdrop->isVisibleTo(page), c.lines);
        ASSERT_TRUE(page->hintShown());
        const QRect hint = page->hintGeometry();
        EXPECT_FALSE(QRectF(hint).intersects(page->scanFrame())) << "the hint is drawn over the scan frame's corners";
        EXPECT_GE(hint.top(), page->header()->geometry().bottom());
        // QRect::bottom() is the last row inside the rectangle, hence the −1: the hint may reach
        // the row just above the cart bar or the page's last row, but not go past it.
        EXPECT_LE(hint.bottom(), (c.lines ? backdrop->geometry().top() : page->height()) - 1);
        if (c.atItsPlace) {
            // On a page 1000 high without lines the hint's top is at 776. With lines it is the
            // higher of that place and the one that leaves a gap of four pixels above the bar.
            EXPECT_EQ(hint.top(), c.lines ? std::min(page->height() - 224, backdrop->geometry().top() - 4 - hint.height())
                                          : page->height() - 224);
        }
    }
}

TEST_F(CameraPageTest, TheCartBarLiesOverABlurredCopyOfThePictureUnderIt)
{
    openTab();
    orders->add(ev::AddItem{*waitFor(catalog->findByBarcode(cola)), 1});
    place();
    ASSERT_EQ(page->cartCards().size(), 1);
    // Stripes four pixels wide: sharp above the bar, blurred nearly even under it.
    QImage stripes(page->size(), QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x) {
        const QRgb c = (x / 4) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        for (int y = 0; y < stripes.height(); ++y) {
            stripes.setPixel(x, y, c);
        }
    }
    page->viewfinder()->setStillImage(stripes);
    const QImage shot = page->grab().toImage();
    // The difference between the lightest and darkest grey in a stretch of 80 pixels, which spans
    // some twenty stripes. Sharp stripes keep a wide spread, and blurring brings it towards zero.
    const auto spread = [&](int y) {
        int low = 255;
        int high = 0;
        // The middle of the row, away from the card at the start.
        for (int x = shot.width() / 2 - 40; x < shot.width() / 2 + 40; ++x) {
            const int g = qGray(shot.pixel(x, y));
            low = std::min(low, g);
            high = std::max(high, g);
        }
        return high - low;
    };
    auto* backdrop = page->findChild<QWidget*>(QStringLiteral("cameraCartBarBackdrop"));
    ASSERT_NE(backdrop, nullptr);
    ASSERT_TRUE(backdrop->isVisibleTo(page));
    const QRect bar = backdrop->geometry();
    EXPECT_EQ(bar.bottom(), page->height() - 1);
    // Above the bar the scan frame's shade dims the stripes but keeps them sharp.
    const int above = spread(bar.top() - 10);
    EXPECT_GT(above, 80) << "the picture above the bar is sharp";
    // The limit is relative because the shade above the bar dims the stripes as well. With a
    // spread of 120 above, less than 30 is allowed under the bar.
    EXPECT_LT(spread(bar.center().y()), above / 4) << "the picture under the bar is not blurred";
    // Black and white stripes blurred evenly average about 128, so a value below that shows that
    // the bar darkens the picture besides blurring it.
    EXPECT_LT(qGray(shot.pixel(shot.width() / 2, bar.center().y())), 128) << "and darkened";

    // No lines: no bar and no backdrop.
    orders->add(ev::RemoveItem{1});
    drainEvents();
    EXPECT_FALSE(backdrop->isVisibleTo(page));
}

// The page in a language and theme, with the active tab holding two lines.
struct Look {
    bool arabic;
    bool dark;
};

// Rebuilds the page for each language and theme over one sale with two lines. The look is
// installed on the window before the page is made, so the page is built with it from the start.
class CameraCartBarLookTest : public CameraPageTest {
protected:
    void placeIn(Look look)
    {
        const QLocale locale(look.arabic ? QLocale::Arabic : QLocale::English);
        LocaleScope::install(&window, locale);
        ThemeScope::install(&window, DynamicTheme::build(&window, locale, look.dark));
        // The order outlives the page, so the lines are added for the first look alone. Adding
        // them again would raise the quantities from look to look.
        if (!orders->state().hasTabs()) {
            openTab();
            orders->add(ev::AddItem{*waitFor(catalog->findByBarcode(QStringLiteral("6281000000016"))), 1});
            orders->add(ev::AddItem{*waitFor(catalog->findByBarcode(QStringLiteral("6281000000023"))), 2});
        }
        // Without this, the page of the look before would stay in the window, and the pointer to
        // it would be lost when place() makes the next one.
        delete page;
        page = nullptr;
        place();
        // A plain mid-grey scene under the bar.
        QImage scene(page->size(), QImage::Format_RGB32);
        scene.fill(qRgb(128, 128, 128));
        page->viewfinder()->setStillImage(scene);
        drainEvents();
        ASSERT_EQ(page->cartCards().size(), 2);
    }
    static QString name(Look look)
    {
        return QString::fromLatin1(look.arabic ? "ar" : "en") + QString::fromLatin1(look.dark ? "-dark" : "-light");
    }
};

// The order matters: the layout test picks entries 0 and 2, the two light looks, as its English
// and Arabic cases.
constexpr Look kLooks[] = {{false, false}, {false, true}, {true, false}, {true, true}};

TEST_F(CameraPageTest, TheCartBarAndTheProductPanelAreSeeThroughAndScrollWithTheKitsBars)
{
    openTab();
    orders->add(ev::AddItem{*waitFor(catalog->findByBarcode(QStringLiteral("6281000000016"))), 1});
    place();
    auto* bar = page->findChild<QScrollArea*>(QStringLiteral("cameraCartBar"));
    auto* panel = page->findChild<QWidget*>(QStringLiteral("cameraProductPanel"))->findChild<QScrollArea*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(panel, nullptr);
    for (QScrollArea* area : {bar, panel}) {
        SCOPED_TRACE(area == bar ? "cart bar" : "panel");
        // A style sheet rule reaching the bars draws them as Qt's own, arrows and all.
        for (QScrollBar* scrollBar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            // The size and the range of 0 to 100 are made up here, so the style has a real bar to
            // lay out even where the area has nothing to scroll. With no size, the arrow
            // rectangles could be empty for that reason alone.
            scrollBar->resize(scrollBar->orientation() == Qt::Horizontal ? QSize(300, 8) : QSize(8, 300));
            QStyleOptionSlider option;
            option.initFrom(scrollBar);
            option.orientation = scrollBar->orientation();
            option.minimum = 0;
            option.maximum = 100;
            option.pageStep = 10;
            option.subControls = QStyle::SC_All;
            const QStyle* style = scrollBar->style();
            EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, scrollBar).isEmpty());
            EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, scrollBar).isEmpty());
            EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, &option, scrollBar),
                      kitScrollBarStyle()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, scrollBar));
        }
        EXPECT_FALSE(area->viewport()->autoFillBackground());
        EXPECT_FALSE(area->widget()->autoFillBackground());
    }
    // The bar rebuilt for a new line stays see-through.
    orders->add(ev::AddItem{*waitFor(catalog->findByBarcode(QStringLiteral("6281000000023"))), 1});
    drainEvents();
    EXPECT_FALSE(bar->widget()->autoFillBackground());
}

TEST_F(CameraCartBarLookTest, TheCardsTitleAndValueReadOverTheCameraInEitherTheme)
{
    for (const Look look : kLooks) {
        SCOPED_TRACE(name(look).toStdString());
        placeIn(look);
        const QImage shot = page->grab().toImage();
        for (AppThumbCard* card : page->cartCards()) {
            const QPoint at = card->mapTo(page, QPoint(0, 0));
            // The fill over the picture, in the gap between the picture and the title.
            const QColor fill = shot.pixelColor(at + QPoint(card->width() / 2, card->thumb()->parentWidget()->geometry().bottom() + 2));
            // Returns the best contrast of any pixel in the widget's box against the card's fill.
            // The smoothed edges of letters blend with the fill and score lower, so the best pixel
            // stands for the solid ink. The search starts at 1, the lowest ratio there is, which
            // is also the result when nothing is drawn.
            const auto inkContrast = [&](QWidget* text) {
                double best = 1;
                const QRect box(text->mapTo(page, QPoint(0, 0)), text->size());
                for (int y = box.top(); y <= box.bottom(); ++y) {
                    for (int x = box.left(); x <= box.right(); ++x) {
                        best = std::max(best, WcagContrast::ratio(shot.pixelColor(x, y), fill));
                    }
                }
                return best;
            };
            // The search stays with direct children, so that a label nested deeper in the card is
            // not taken for the title.
            auto* title = card->findChild<KitLabel*>(QString(), Qt::FindDirectChildrenOnly);
            auto* value = card->findChild<SarPrice*>();
            ASSERT_NE(title, nullptr);
            ASSERT_NE(value, nullptr);
            // 4.5 is the WCAG AA minimum for normal text. The title is judged by its palette
            // colour and the value by the pixels actually drawn.
            EXPECT_GE(WcagContrast::ratio(title->palette().color(QPalette::WindowText), fill), 4.5) << "title";
            EXPECT_GE(inkContrast(value), 4.5) << "value";
        }
    }
}

TEST_F(CameraCartBarLookTest, TheCardsTitleSitsUnderThePictureAndTheValueIsWholeInEitherLanguage)
{
    // Language changes the text and with it the height it needs, so both languages are laid out;
    // the light theme serves for each.
    for (const Look look : {kLooks[0], kLooks[2]}) {
        SCOPED_TRACE(name(look).toStdString());
        placeIn(look);
        auto* bar = page->findChild<QScrollArea*>(QStringLiteral("cameraCartBar"));
        for (AppThumbCard* card : page->cartCards()) {
            EXPECT_EQ(card->width(), 140);
            EXPECT_GE(card->height(), 115);
            const QRect picture = card->thumb()->parentWidget()->geometry();
            EXPECT_EQ(picture.size(), QSize(134, 80));
            auto* title = card->findChild<KitLabel*>(QString(), Qt::FindDirectChildrenOnly);
            auto* value = card->findChild<SarPrice*>();
            EXPECT_GT(title->geometry().top(), picture.bottom()) << "the title's ink runs over the picture";
            EXPECT_GE(title->height(), title->sizeHint().height()) << "the title is cut";
            EXPECT_GE(value->geometry().top(), title->geometry().bottom());
            EXPECT_GE(value->height(), value->sizeHint().height()) << "the value is cut";
            // The card's last row is its height − 1, and three more rows must stay free below the
            // value. In a card 115 high the value may reach row 111.
            EXPECT_LE(value->geometry().bottom(), card->height() - 1 - 3) << "the value runs out of the card";
            // And the bar shows the whole card.
            EXPECT_LE(card->mapTo(bar->viewport(), QPoint(0, card->height())).y(), bar->viewport()->height());
        }
    }
}

} // namespace
} // namespace zarvo
