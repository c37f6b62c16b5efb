// The order pane, tabs bar and totals over the real sale holder: a cashier
// edits the cart on the keypad, a line paid by an approved card stays
// locked, the checkout gate holds Continue, the scanner view shows the one
// selected line, tabs dim and close by their rules, and a scanner's burst
// presses nothing.

#include "checkout_fixture.h"

#include "core/components/database/app_database.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_arbiter.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_keypad.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace ev = PosOrdersEvents;

class OrderPaneTest : public CheckoutTest {
protected:
    OrderPaneTest()
    {
        seedItem(1, QStringLiteral("Item 1"), 15, 15);
        seedItem(2, QStringLiteral("Item 2"), 20, 15);
    }
    OrderPane* pane() const { return host ? host->order() : nullptr; }
    void press(const QString& label)
    {
        ASSERT_TRUE(pane()->keypad()->press(label)) << label.toStdString();
        idle();
    }
    [[nodiscard]] const PosCartLineEntity& line(int i) const { return tab().order.items.at(size_t(i)); }
};

TEST_F(OrderPaneTest, ACashierEditsQuantityPriceAndDiscountOnTheKeypad)
{
    openTabWith({{1, 15, 15}, {2, 20, 15}});
    showHost();
    OrderPane* order = pane();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->linesModel()->rowCount(), 2);
    EXPECT_EQ(order->title(), QStringLiteral("Order Details"));
    EXPECT_EQ(order->customerLabel(), QStringLiteral("Select a customer"));
    // The last added line is selected; a tap selects another.
    order->tapLine(0);
    idle();
    EXPECT_EQ(tab().order.selectedItem, 1);
    press(QStringLiteral("0"));
    EXPECT_EQ(line(0).quantity, 1) << "quantity 0 is not applied";
    press(QStringLiteral("5"));
    EXPECT_EQ(line(0).quantity, 5);
    EXPECT_EQ(order->bufferText(), QStringLiteral("05"));
    EXPECT_EQ(order->modeLabel(), QStringLiteral("Quantity"));
    press(QStringLiteral("Price"));
    EXPECT_EQ(order->modeLabel(), QStringLiteral("Price"));
    EXPECT_EQ(order->bufferText(), QStringLiteral("15.00"));
    EXPECT_EQ(order->keypad()->activeField(), KeypadMode::price);
    press(QStringLiteral("Del"));
    press(QStringLiteral("Del"));
    press(QStringLiteral("Del"));
    press(QStringLiteral("Del"));
    press(QStringLiteral("Del"));
    EXPECT_EQ(order->bufferText(), QStringLiteral("—"));
    press(QStringLiteral("0"));
    EXPECT_EQ(line(0).unitPrice, 0.0) << "a price of 0 is allowed";
    press(QStringLiteral("%"));
    press(QStringLiteral("Del"));
    press(QStringLiteral("1"));
    press(QStringLiteral("0"));
    EXPECT_EQ(line(0).discountPercent, 10.0);
    // Totals: 0 × 5 + 20 + 3.00 VAT.
    EXPECT_EQ(order->totalsFooter()->rows(),
              (QStringList{QStringLiteral("Subtotal 20.00"), QStringLiteral("Tax 3.00"), QStringLiteral("Total 23.00")}));
    // Del on an empty quantity buffer takes one off; at 0 the line goes.
    order->tapLine(1);
    idle();
    press(QStringLiteral("Del"));
    EXPECT_EQ(tab().order.items.size(), 1U);
    EXPECT_TRUE(order->checkoutButton()->isTappable());
    order->checkoutButton()->click();
    ASSERT_TRUE(settle([this] { return tab().viewMode == PosViewMode::payment; }));
}

TEST_F(OrderPaneTest, TheTotalsShowADiscountOnlyWhenThereIsOne)
{
    openTabWith({{1, 15, 15}});
    showHost();
    send(ev::ApplyLineDiscount{1, 0});
    idle();
    EXPECT_EQ(pane()->totalsFooter()->rows(),
              (QStringList{QStringLiteral("Subtotal 15.00"), QStringLiteral("Tax 2.25"), QStringLiteral("Total 17.25")}));
    send(ev::ApplyLineDiscount{1, 100.0 / 6});
    idle();
    // 16.67 % of 15.00 is 2.50.
    EXPECT_EQ(pane()->totalsFooter()->rows(),
              (QStringList{QStringLiteral("Subtotal 15.00"), QStringLiteral("% -2.50"), QStringLiteral("Tax 1.88"),
                           QStringLiteral("Total 14.38")}));
    send(ev::RemoveItem{1});
    idle();
    EXPECT_EQ(pane()->totalsFooter()->rows(),
              (QStringList{QStringLiteral("Subtotal 0.00"), QStringLiteral("Tax 0.00"), QStringLiteral("Total 0.00")}));
    EXPECT_FALSE(pane()->checkoutButton()->isTappable()) << "Continue needs a line";
}

TEST_F(OrderPaneTest, ALinePaidByAnApprovedCardKeepsItsQuantityAndPrice)
{
    openTabWith({{1, 15, 15}, {2, 20, 15}});
    send(ev::UpdateQuantity{1, 2});
    send(ev::AddTender{QStringLiteral("Card"), 57.5, QStringLiteral("k1")});
    send(ev::UpdateTenderStatus{QStringLiteral("k1"), TenderStatus::approved});
    send(ev::BeginCollection{});
    ASSERT_TRUE(settle([this] { return tab().viewMode == PosViewMode::collecting; }));
    send(ev::PauseCollection{});
    send(ev::SwitchView{PosViewMode::order});
    showHost();
    OrderPane* order = pane();
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->showsLockBanner());
    EXPECT_TRUE(order->linesModel()->row(0).locked);
    order->tapLine(0);
    idle();
    press(QStringLiteral("Price"));
    EXPECT_EQ(tab().order.activeField, KeypadMode::qty) << "the price key is refused";
    press(QStringLiteral("Del"));
    EXPECT_EQ(line(0).quantity, 2) << "Del stops at the locked quantity";
    order->tapRemove(0);
    idle();
    EXPECT_EQ(tab().order.items.size(), 2U) << "no removal of a locked line";
    press(QStringLiteral("3"));
    EXPECT_EQ(line(0).quantity, 3) << "a larger quantity goes through";
}

TEST_F(OrderPaneTest, APausedCheckoutGateKeepsContinueDisabledWithLines)
{
    bool paused = true;
    QPointer<QWidget> banner;
    CheckoutServices made = services();
    made.checkoutGate = [&paused, &banner](QWidget* context, std::function<QWidget*(bool)> button) -> QWidget* {
        auto* gate = new QWidget(context);
        auto* column = new QVBoxLayout(gate);
        if (paused) {
            banner = new KitLabel(QStringLiteral("Checkout paused. You can still add items."), TextRole::bodySmall, {}, gate);
            column->addWidget(banner);
        }
        column->addWidget(button(paused));
        return gate;
    };
    openTabWith({{1, 15, 15}});
    auto* order = new OrderPane(made.orderPane(), false, window.get());
    window->layout()->addWidget(order);
    window->resize(500, 900);
    window->show();
    idle();
    EXPECT_EQ(order->checkoutButton()->text(), QStringLiteral("Checkout paused"));
    EXPECT_FALSE(order->checkoutButton()->isTappable());
    EXPECT_NE(banner, nullptr);
    order->checkoutButton()->click();
    idle();
    EXPECT_EQ(tab().viewMode, PosViewMode::order);
}

TEST_F(OrderPaneTest, TheScannerViewListsTheSelectedLineAloneWithoutTotals)
{
    openTabWith({{1, 15, 15}, {2, 20, 15}});
    showHost();
    send(ev::ChangeView{});
    idle();
    OrderPane* order = pane();
    EXPECT_EQ(order->title(), QStringLiteral("Details"));
    EXPECT_FALSE(order->linesTappable());
    ASSERT_EQ(order->linesModel()->rowCount(), 1);
    EXPECT_EQ(order->linesModel()->row(0).line.itemId, 2);
    EXPECT_FALSE(order->totalsFooter()->isVisible());
    order->tapLine(0);
    idle();
    EXPECT_EQ(tab().order.selectedItem, 2) << "lines cannot be tapped in the scanner view";
}

TEST_F(OrderPaneTest, OneKeyRepaintsOneRow)
{
    openTabWith({{1, 15, 15}, {2, 20, 15}});
    showHost();
    QList<int> changed;
    int resets = 0;
    QObject::connect(pane()->linesModel(), &QAbstractItemModel::dataChanged, pane(),
                     [&changed](const QModelIndex& from, const QModelIndex& to) {
                         for (int row = from.row(); row <= to.row(); ++row) {
                             changed << row;
                         }
                     });
    QObject::connect(pane()->linesModel(), &QAbstractItemModel::modelReset, pane(), [&resets] { ++resets; });
    press(QStringLiteral("4"));
    EXPECT_EQ(changed, QList<int>{1});
    EXPECT_EQ(resets, 0);
    // An item added again moves its line to the end without a reset.
    send(ev::AddItem{catalogItem(1, QStringLiteral("Item 1"), 15, 15), 1});
    idle();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(pane()->linesModel()->row(1).line.itemId, 1);
    EXPECT_EQ(pane()->linesModel()->row(1).line.quantity, 2);
}

TEST_F(OrderPaneTest, AScannersBurstWithItsEnterPressesNothingOnTheOrderPane)
{
    openTabWith({{1, 15, 15}});
    showHost();
    auto wedge = std::make_shared<KeyboardWedgeAdapter>();
    auto arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{wedge});
    QStringList scans;
    QObject::connect(arbiter.get(), &ScanArbiter::scanned, arbiter.get(), [&scans](const ScannerResult& r) { scans << r.value; });
    waitFor(arbiter->start());
    pane()->checkoutButton()->setFocus();
    recorder->events.clear();
    scanBurst(QStringLiteral("6281234567890"));
    idle();
    EXPECT_EQ(scans.size(), 1);
    EXPECT_TRUE(recorder->events.isEmpty()) << recorder->events.join(u'\n').toStdString();
    EXPECT_EQ(tab().viewMode, PosViewMode::order);
    waitFor(arbiter->dispose());
}

TEST_F(OrderPaneTest, InArabicTheKeypadStaysLeftToRightAndTheTextsAreArabic)
{
    openTabWith({{1, 15, 15}});
    showHost(1400, true);
    OrderPane* order = pane();
    EXPECT_EQ(order->title(), QStringLiteral("تفاصيل الطلب"));
    EXPECT_EQ(order->modeLabel(), QStringLiteral("الكمية"));
    EXPECT_EQ(order->checkoutButton()->text(), QStringLiteral("المتابعة"));
    EXPECT_EQ(order->linesView()->layoutDirection(), Qt::RightToLeft);
    KeypadKeyButton* one = order->keypad()->keyLabelled(QStringLiteral("1"));
    KeypadKeyButton* three = order->keypad()->keyLabelled(QStringLiteral("3"));
    ASSERT_NE(one, nullptr);
    EXPECT_LT(one->mapTo(window.get(), QPoint()).x(), three->mapTo(window.get(), QPoint()).x());
    EXPECT_NE(order->keypad()->keyLabelled(QStringLiteral("السعر")), nullptr);
}

TEST_F(OrderPaneTest, ALongOrderScrollsDownwardOnlyWithTheKitsBarAndEachLineTakesTheListsWidth)
{
    openTabWith({{1, 15, 15}});
    for (qint64 id = 2; id <= 40; ++id) {
        send(ev::AddItem{catalogItem(id, QStringLiteral(R"({"en":"Item %1","ar":"صنف %1"})").arg(id), 10 + double(id), 15), 1});
    }
    for (const bool arabic : {true, false}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        if (!host) {
            showHost(1400, arabic);
        } else {
            setArabic(arabic);
            idle();
        }
        QListView* list = pane()->linesView();
        ASSERT_EQ(list->model()->rowCount(), 40);
        EXPECT_TRUE(list->verticalScrollBar()->isVisible()) << "40 lines overflow the pane";
        EXPECT_EQ(list->verticalScrollBar()->style(), kitScrollBarStyle());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways";
        const QRect viewport = list->viewport()->rect();
        for (int row = 0; row < 40; row += 13) {
            const QRect line = list->visualRect(list->model()->index(row, 0));
            EXPECT_EQ(line.left(), viewport.left()) << "row " << row;
            EXPECT_EQ(line.right(), viewport.right()) << "row " << row;
        }
    }
}

// ---- tabs ----

TEST_F(OrderPaneTest, WhileATabIsCollectedTheOthersAreDimmedAndItCannotBeClosed)
{
    openTabWith({{1, 15, 15}});
    openTabWith({{2, 20, 15}});
    send(ev::AddTender{QStringLiteral("Cash"), 23, QStringLiteral("c1")});
    send(ev::BeginCollection{});
    ASSERT_TRUE(settle([this] { return tab().viewMode == PosViewMode::collecting; }));
    auto* bar = new OrderTabsBar(services().holders(), window.get());
    window->layout()->addWidget(bar);
    window->resize(1400, 300);
    window->show();
    idle();
    ASSERT_EQ(bar->tabs().size(), 2);
    EXPECT_TRUE(bar->tabs()[0]->isEnabled()) << "the collecting tab stays";
    EXPECT_FALSE(bar->tabs()[1]->isEnabled()) << "the other is dimmed and inert";
    EXPECT_EQ(bar->closeButton(tab().order.id), nullptr);
    bar->tabs()[1]->activate();
    idle();
    EXPECT_EQ(orders->state().activeTabIndex, 0);
    // Below 920 the bar is a menu on the active tab.
    window->resize(800, 300);
    idle();
    idle();
    EXPECT_TRUE(bar->isMenu());
    auto* menu = qobject_cast<AppMenuButtonBase*>(bar->menuButton());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->shownValue(), QStringLiteral("Order #%1").arg(tab().order.id));
}

TEST_F(OrderPaneTest, ClosingATabAsksFirstAndRefusesOneThatMayHoldACharge)
{
    openTabWith({{1, 15, 15}});
    const qint64 first = tab().order.id;
    openTabWith({{2, 20, 15}});
    const qint64 second = tab().order.id;
    auto* bar = new OrderTabsBar(services().holders(), window.get());
    window->layout()->addWidget(bar);
    window->resize(1400, 700);
    window->show();
    idle();
    ASSERT_NE(bar->closeButton(first), nullptr);
    bar->closeButton(first)->activate();
    ASSERT_TRUE(settle([this] { return !window->findChildren<AppConfirmModal*>().isEmpty(); }));
    AppConfirmModal* modal = window->findChildren<AppConfirmModal*>().first();
    EXPECT_EQ(modal->titleLabel()->fullText(), QStringLiteral("Delete Order"));
    EXPECT_EQ(modal->messageLabel()->fullText(), QStringLiteral("Are you sure you want to delete order #%1?").arg(first));
    modal->confirmButton()->click();
    ASSERT_TRUE(settle([this] { return orders->state().tabs.size() == 1; }));
    EXPECT_EQ(tab().order.id, second);
    // A card at risk: a flash, no modal, the tab stays.
    openTabWith({{1, 15, 15}});
    send(ev::AddTender{QStringLiteral("Card"), 17.25, QStringLiteral("k1")});
    send(ev::UpdateTenderStatus{QStringLiteral("k1"), TenderStatus::atRisk});
    idle();
    const qint64 risky = tab().order.id;
    ASSERT_NE(bar->closeButton(risky), nullptr);
    recorder->events.clear();
    bar->closeButton(risky)->activate();
    idle();
    EXPECT_EQ(flashes(), QStringList{QStringLiteral("This order has a card payment that may have been charged. Settle it before closing.")});
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.removeTab")), 0);
    EXPECT_EQ(orders->state().tabs.size(), 2U);
}

} // namespace
} // namespace zarvo
