// The payment pane over the real sale holder, database file and signer:
// its forms by width, the tiles the till configuration and the terminal
// allow, the balance it shows while a cashier splits a sale, and Validate:
// refused without a till session or by the e-invoicing unit, single-flight,
// the re-checks it asks for, and a scanner's burst that presses nothing.

#include "checkout_fixture.h"

#include "core/components/database/app_database.h"
#include "core/helpers/async.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_arbiter.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/color_scheme.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/inputs/app_keypad.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace ev = PosOrdersEvents;

class PaymentPaneTest : public CheckoutTest {
protected:
    void setConfiguration(qint64 session, const QString& json)
    {
        waitFor(db().execute(db::Statement(QStringLiteral("UPDATE pos_sessions SET pos_configuration = ? WHERE id = ?"),
                                           {json, session})));
    }
    // A sale of 95.00 (82.61 and 12.39 VAT) on the payment pane.
    void saleOf95(int width = 1400, bool arabic = false)
    {
        seedItem(1, QStringLiteral("Item 1"), 82.61, 15);
        openTabWith({{1, 82.61, 15}});
        send(ev::SwitchView{PosViewMode::payment});
        showHost(width, arabic);
        ASSERT_TRUE(settle([this] { return paymentPane() && paymentPane()->configurationLoaded(); }));
    }
    void press(const QString& label)
    {
        ASSERT_TRUE(paymentPane()->keypad()->press(label)) << label.toStdString();
        idle();
    }
    void tapCash()
    {
        ASSERT_NE(paymentPane()->cashTile(), nullptr);
        paymentPane()->cashTile()->activate();
        idle();
    }
    [[nodiscard]] std::vector<TenderEntity> tenders() const { return tab().payment.tenders; }
    void validate()
    {
        paymentPane()->validateButton()->click();
        idle();
    }
};

TEST_F(PaymentPaneTest, TheWidthOfferedChoosesTheFormAndTheEndPart)
{
    EXPECT_EQ(PaymentPane::endPartWidthFor(919), std::nullopt);
    EXPECT_EQ(PaymentPane::endPartWidthFor(920), 380.0);
    EXPECT_EQ(PaymentPane::endPartWidthFor(1179), 380.0);
    EXPECT_DOUBLE_EQ(*PaymentPane::endPartWidthFor(1180), 389.4);
    seedSession();
    saleOf95(1179);
    EXPECT_FALSE(paymentPane()->isCompact());
    EXPECT_EQ(paymentPane()->endPartWidth(), 380);
    window->resize(1180, 860);
    idle();
    EXPECT_EQ(paymentPane()->endPartWidth(), 389);
    window->resize(919, 860);
    idle();
    EXPECT_TRUE(paymentPane()->isCompact());
}

TEST_F(PaymentPaneTest, TheTilesFollowTheTillConfigurationAndTheTerminal)
{
    struct Case {
        const char* name;
        std::optional<const char*> configuration; // none: no open session
        bool supported;
        bool cash;
        bool card;
        bool cardEnabled;
        bool warning;
    };
    const std::vector<Case> cases = {
        {"no session", std::nullopt, false, true, true, false, true},
        {"cash only", R"({"payment_methods":["Cash"]})", false, true, false, false, false},
        {"credit card only", R"({"payment_methods":["Credit Card"]})", false, false, true, false, true},
        {"both, a terminal that exists", R"({"payment_methods":["cash","credit card"]})", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        waitFor(db().execute(db::Statement(QStringLiteral("DELETE FROM pos_sessions"))));
        if (c.configuration) {
            setConfiguration(seedSession(), QString::fromUtf8(*c.configuration));
        }
        if (c.supported) {
            useTerminal(terminal);
        } else {
            useTerminal(std::make_shared<UnsupportedCardTerminal>());
        }
        if (host) {
            delete host;
        }
        if (!orders->state().hasTabs()) {
            seedItem(1, QStringLiteral("Item 1"), 82.61, 15);
            openTabWith({{1, 82.61, 15}});
            send(ev::SwitchView{PosViewMode::payment});
        }
        showHost();
        ASSERT_TRUE(settle([this] { return paymentPane() && paymentPane()->configurationLoaded(); }));
        PaymentPane* pane = paymentPane();
        EXPECT_EQ(pane->cashTile() != nullptr, c.cash);
        EXPECT_EQ(pane->cardTile() != nullptr, c.card);
        if (pane->cardTile()) {
            EXPECT_EQ(pane->cardTile()->isEnabled(), c.cardEnabled);
        }
        EXPECT_EQ(pane->cardWarning(), c.warning ? QStringLiteral("Card payments are not available on this device.") : QString());
    }
    // A disabled card tile adds nothing.
    useTerminal(std::make_shared<UnsupportedCardTerminal>());
    delete host;
    showHost();
    ASSERT_TRUE(settle([this] { return paymentPane()->configurationLoaded(); }));
    paymentPane()->cardTile()->activate();
    idle();
    EXPECT_TRUE(tenders().empty());
}

TEST_F(PaymentPaneTest, ACashierSplitsTheSaleOnTheKeypadAndSeesWhatRemainsOrTheChange)
{
    seedSession();
    saleOf95();
    PaymentPane* pane = paymentPane();
    tapCash();
    ASSERT_EQ(tenders().size(), 1U);
    EXPECT_EQ(tenders()[0].amount, Halalas(9500));
    EXPECT_EQ(tab().payment.amountBuffer, QStringLiteral("95.00"));
    EXPECT_TRUE(tab().payment.isPreFilled);
    // The first digit starts a new amount.
    press(QStringLiteral("4"));
    press(QStringLiteral("5"));
    EXPECT_EQ(tenders()[0].amount, Halalas(4500));
    EXPECT_EQ(pane->balanceLabel(), QStringLiteral("Remaining"));
    EXPECT_EQ(pane->balanceAmount(), QStringLiteral("50.00"));
    EXPECT_EQ(pane->balanceColor(), colorScheme(pane).error);
    // Cash again: the one cash tender is selected, no second one.
    tapCash();
    ASSERT_EQ(tenders().size(), 1U);
    EXPECT_EQ(tab().payment.amountBuffer, QStringLiteral("45.00"));
    // +50 on the pre-filled 45.00 gives 95.00.
    press(QStringLiteral("+50"));
    EXPECT_EQ(tenders()[0].amount, Halalas(9500));
    EXPECT_EQ(pane->balanceAmount(), QStringLiteral("0.00")) << "never -0.00";
    EXPECT_EQ(pane->balanceLabel(), QStringLiteral("Remaining"));
    EXPECT_TRUE(pane->validateButton()->isTappable());
    // 100 handed over: 5.00 change, in the success colour.
    press(QStringLiteral("Del"));
    press(QStringLiteral("1"));
    press(QStringLiteral("0"));
    press(QStringLiteral("0"));
    EXPECT_EQ(tenders()[0].amount, Halalas(10000));
    EXPECT_EQ(pane->balanceLabel(), QStringLiteral("Change"));
    EXPECT_EQ(pane->balanceAmount(), QStringLiteral("5.00"));
    EXPECT_EQ(pane->balanceColor(), colors(pane).tones.success.foreground);
    // The same on the compact strip, and in Arabic.
    window->resize(900, 860);
    setArabic(true);
    idle();
    EXPECT_TRUE(pane->isCompact());
    EXPECT_EQ(pane->balanceLabel(), QStringLiteral("الباقي المسترد"));
    EXPECT_EQ(pane->balanceAmount(), QStringLiteral("5.00"));
    EXPECT_EQ(pane->balanceColor(), colors(pane).tones.info.foreground);
    // The keypad and amounts stay left to right in Arabic.
    EXPECT_EQ(pane->keypad()->key(0, 0)->parentWidget()->layoutDirection(), Qt::LeftToRight);
    EXPECT_LT(pane->keypad()->key(0, 0)->mapTo(window.get(), QPoint()).x(),
              pane->keypad()->key(0, 3)->mapTo(window.get(), QPoint()).x());
    // Removing the tender clears the selection and the typing.
    ASSERT_FALSE(pane->tenderTiles().isEmpty());
    pane->tenderTiles().first()->removeButton()->activate();
    idle();
    EXPECT_TRUE(tenders().empty());
    EXPECT_EQ(tab().payment.selectedTenderId, std::nullopt);
    EXPECT_EQ(pane->balanceLabel(), QString()) << "no strip without tenders";
}

TEST_F(PaymentPaneTest, WithoutAnOpenTillSessionValidateTakesNoMoney)
{
    saleOf95();
    tapCash();
    validate();
    ASSERT_TRUE(settle([] { return !PaymentPane::validationRunning(); }));
    EXPECT_EQ(flashes(true), QStringList{QStringLiteral("No open till session | ")});
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.beginCollection")), 0);
    EXPECT_EQ(refusalsWorded, 0);
    EXPECT_EQ(tab().viewMode, PosViewMode::payment);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders")), 0);
}

TEST_F(PaymentPaneTest, ValidateBeginsCollectionOnTheTabItCheckedOrOnNone)
{
    // GIVEN two paid tabs on the payment pane, the second one active.
    seedSession();
    seedItem(1, QStringLiteral("Item 1"), 20, 15);
    for (int i = 0; i < 2; ++i) {
        openTabWith({{1, 20, 15}});
        send(ev::AddTender{QStringLiteral("Cash"), 23, QStringLiteral("c") + QString::number(i)});
        send(ev::SwitchView{PosViewMode::payment});
    }
    drainEvents();
    ASSERT_EQ(orders->state().tabs.size(), 2U);
    auto* pane = new PaymentPane(services().payment(), window.get());
    window->layout()->addWidget(pane);
    window->resize(1400, 860);
    window->show();
    ASSERT_TRUE(settle([&] { return pane->configurationLoaded(); }));

    // WHEN the cashier moves to the other tab while the checks run.
    fireAndForget(pane->validate());
    ASSERT_TRUE(PaymentPane::validationRunning()) << "waiting for the session check";
    const qint64 checked = tab().order.id;
    send(ev::SelectTab{orders->state().activeTabIndex == 0 ? 1 : 0});
    drainEvents();
    ASSERT_NE(tab().order.id, checked);
    ASSERT_TRUE(settle([] { return !PaymentPane::validationRunning(); }));
    idle();

    // THEN neither tab is taken into collection: the one checked is no
    // longer shown, the one shown was not checked.
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.beginCollection")), 0);
    for (const SectionState& tab : orders->state().tabs) {
        EXPECT_EQ(tab.viewMode, PosViewMode::payment) << tab.order.id;
    }
    delete pane;
}

TEST_F(PaymentPaneTest, ARefusingUnitStopsTheSaleWithItsReasonForEightSeconds)
{
    seedActiveUnit(deviceKey, QStringLiteral("revoked"));
    storeActiveKey(deviceKey);
    seedSession();
    saleOf95();
    tapCash();
    validate();
    ASSERT_TRUE(settle([this] { return refusalsWorded > 0 && !PaymentPane::validationRunning(); }));
    EXPECT_EQ(flashes(true), QStringList{QStringLiteral("Sale not started | refused: unitStopped")});
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.beginCollection")), 0);
    EXPECT_EQ(tab().viewMode, PosViewMode::payment);
    EXPECT_EQ(tenders().size(), 1U);
    clock.advance(7500ms);
    drainEvents();
    EXPECT_EQ(flashes(true).size(), 1) << "still shown at 7.5 s";
    clock.advance(1500ms);
    drainEvents();
    EXPECT_TRUE(flashes(true).isEmpty()) << "gone after 8 s";
    // Arabic words the title in Arabic.
    setArabic(true);
    validate();
    ASSERT_TRUE(settle([this] { return refusalsWorded > 1 && !PaymentPane::validationRunning(); }));
    EXPECT_EQ(flashes(true), QStringList{QStringLiteral("لم تبدأ عملية البيع | refused: unitStopped")});
}

TEST_F(PaymentPaneTest, ASaleWithAnApprovedCardSkipsTheCheckAndRechecksEachOpenCardAfterBeginning)
{
    // The unit would refuse a fresh sale: with a card already approved the
    // check is not asked, and collection begins.
    seedActiveUnit(deviceKey, QStringLiteral("revoked"));
    storeActiveKey(deviceKey);
    seedSession();
    seedItem(1, QStringLiteral("Item 1"), 100, 0);
    openTabWith({{1, 100, 0}});
    send(ev::AddTender{QStringLiteral("Card"), 40, QStringLiteral("k1")});
    send(ev::AddTender{QStringLiteral("Card"), 30, QStringLiteral("k2")});
    send(ev::AddTender{QStringLiteral("Card"), 30, QStringLiteral("k3")});
    send(ev::UpdateTenderStatus{QStringLiteral("k1"), TenderStatus::approved});
    send(ev::UpdateTenderStatus{QStringLiteral("k2"), TenderStatus::atRisk});
    send(ev::UpdateTenderStatus{QStringLiteral("k3"), TenderStatus::pending});
    send(ev::SwitchView{PosViewMode::payment});
    showHost();
    ASSERT_TRUE(settle([this] { return paymentPane()->configurationLoaded(); }));
    recorder->events.clear();
    validate();
    ASSERT_TRUE(settle([this] { return tab().viewMode == PosViewMode::collecting; }))
        << recorder->events.join(u'\n').toStdString() << "\n" << flashes(true).join(u'\n').toStdString();
    EXPECT_EQ(refusalsWorded, 0);
    const qsizetype begin = recorder->events.indexOf(QStringLiteral("PosOrdersEvent.beginCollection()"));
    const qsizetype k2 = recorder->events.indexOf(QStringLiteral("CardPaymentEvent.recheck(intentUuid: k2)"));
    const qsizetype k3 = recorder->events.indexOf(QStringLiteral("CardPaymentEvent.recheck(intentUuid: k3)"));
    ASSERT_GE(begin, 0);
    EXPECT_GT(k2, begin);
    EXPECT_GT(k3, begin);
    EXPECT_EQ(recorder->count(QStringLiteral("CardPaymentEvent.recheck(intentUuid: k1)")), 0);
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.beginCollection")), 1);
}

TEST_F(PaymentPaneTest, ValidatePressedTwiceOrHeldChecksOnceAndBeginsOnce)
{
    seedActiveUnit(deviceKey, QStringLiteral("revoked"));
    storeActiveKey(deviceKey);
    seedSession();
    saleOf95();
    tapCash();
    // Two clicks in one turn, then two more before the check answers.
    paymentPane()->validateButton()->click();
    paymentPane()->validateButton()->click();
    QCoreApplication::processEvents();
    paymentPane()->validateButton()->click();
    fireAndForget(paymentPane()->validate());
    ASSERT_TRUE(settle([this] { return refusalsWorded > 0 && !PaymentPane::validationRunning(); }));
    idle();
    EXPECT_EQ(refusalsWorded, 1) << "one e-invoicing check";
}

TEST_F(PaymentPaneTest, EnterHeldOnValidateBeginsCollectionOnce)
{
    seedSigningUnit();
    seedSession();
    saleOf95();
    tapCash();
    AppActionButton* button = paymentPane()->validateButton();
    button->setFocus();
    recorder->events.clear();
    for (int i = 0; i < 6; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), i > 0);
        QApplication::sendEvent(button, &press);
        QCoreApplication::processEvents();
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(button, &release);
    ASSERT_TRUE(settle([this] { return tab().viewMode == PosViewMode::collecting; }))
        << recorder->events.join(u'\n').toStdString() << "\n" << flashes(true).join(u'\n').toStdString();
    idle();
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.beginCollection")), 1);
    EXPECT_EQ(host->collectionPanesMade, 1);
}

TEST_F(PaymentPaneTest, AScannersBurstWithItsEnterPressesNothingOnThePaymentPane)
{
    seedSession();
    saleOf95();
    tapCash();
    auto wedge = std::make_shared<KeyboardWedgeAdapter>();
    auto arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{wedge});
    QStringList scans;
    QObject::connect(arbiter.get(), &ScanArbiter::scanned, arbiter.get(),
                     [&scans](const ScannerResult& r) { scans << r.value; });
    waitFor(arbiter->start());
    paymentPane()->validateButton()->setFocus();
    recorder->events.clear();
    const QString code = QStringLiteral("6281234567890");
    scanBurst(code);
    idle();
    EXPECT_EQ(scans, QStringList{code});
    EXPECT_TRUE(recorder->events.isEmpty()) << recorder->events.join(u'\n').toStdString();
    EXPECT_EQ(tenders()[0].amount, Halalas(9500));
    waitFor(arbiter->dispose());
}

TEST_F(PaymentPaneTest, TheKeysAndTilesCanBeReachedWithTabAndAreNamed)
{
    seedSession();
    saleOf95();
    tapCash();
    PaymentPane* pane = paymentPane();
    EXPECT_EQ(pane->validateButton()->accessibleName(), QStringLiteral("Validate"));
    EXPECT_EQ(pane->cashTile()->accessibleName(), QStringLiteral("Cash"));
    EXPECT_EQ(pane->keypad()->keyLabelled(QStringLiteral("Del"))->accessibleName(), QStringLiteral("Del"));
    EXPECT_EQ(pane->tenderTiles().first()->accessibleName(), QStringLiteral("Cash"));
    // Tab walks from the keypad's last key to Validate.
    pane->keypad()->keyLabelled(QStringLiteral("Del"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), pane->validateButton());
}

} // namespace
} // namespace zarvo
