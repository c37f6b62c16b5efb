// The till page over the real sale and card holders and the sale fixture's
// database: it starts the tab counter above today's references and opens
// one empty tab only when none is open, names the cashier from the session,
// lays the order out by the window's width, mirrors the card's answers onto
// the tenders, offers one interrupted sale at a time, and tells the cashier
// when the unfinished sales cannot be read, with a Retry that works once
// the database is whole again.

#include "checkout_fixture.h"
#include "support/reading_order.h"
#include "fakes/counted_cameras.h"
#include "log_capture.h"
#include "support/shown_texts.h"

#include "core/components/database/app_database.h"
#include "core/helpers/async.h"
#include "core/routing/app_route.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "features/till/data/checkout_session_reads.h"
#include "features/till/data/interrupted_sale_scanner.h"
#include "features/till/data/pos_row_mappings.h"
#include "features/till/view/interrupted_sale_modal.h"
#include "features/till/view/payment_collection_pane.h"
#include "features/till/view/pos_shell_page.h"
#include "features/till/view/pos_shell_parts.h"
#include "features/till/view/reload_data_overlay.h"
#include "features/till/view/terminal_status_strip.h"
#include "features/till/view/zatca_renewal_surfaces.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/layout/scopes.h"
#include "features/till/domain/till_routes.h"

#include <QApplication>
#include <QListView>
#include <QLayout>
#include <QTest>
#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace ev = PosOrdersEvents;

class TillShellTest : public CheckoutTest {
protected:
    TillShellTest() { seedItem(1, QStringLiteral("Item 1"), 15, 15); }

    TillServices tillServices()
    {
        TillServices made;
        made.checkout = services();
        made.lastSequence = [this]() -> QCoro::Task<qint64> {
            if (counterFails) {
                throw std::runtime_error("the device has no reference prefix");
            }
            co_return co_await references->lastSequence(db());
        };
        made.activeSession = [this]() -> QCoro::Task<std::optional<TillSession>> {
            const std::optional<PosSession> row = co_await db().sessionDao().getActiveSession();
            if (!row) {
                co_return std::nullopt;
            }
            co_return TillSession{row->id, row->cashierInfo, row->paymentConfig, row->crNumber, row->vatNumber};
        };
        auto scanner = std::make_shared<InterruptedSaleScanner>(db().ordersDao());
        made.unfinishedSales = [scanner] { return scanner->unfinishedSales(); };
        made.scanInterruptedSales = [scanner] { return scanner->scan(); };
        if (cameraProbe) {
            useCameraProbe(made, cameraProbe);
        }
        made.hardwareScanner = hardwareScanner;
        made.navigation.push = [this](const QString& location) { pushed << location; };
        made.scannerNotices = [this](QObject*, std::function<void(const ScannerNotice&)> onValue) {
            scannerNotice = std::move(onValue);
        };
        return made;
    }

    PosShellPage* showShell(int width = 1400, bool arabic = false)
    {
        setArabic(arabic);
        auto* page = new PosShellPage(tillServices(), window.get());
        window->layout()->addWidget(page);
        window->resize(width, 860);
        window->show();
        QApplication::setActiveWindow(window.get());
        shell = page;
        idle();
        return page;
    }

    void storeCompleted(const QString& reference)
    {
        OrdersCompanion row = OrdersCompanion::insert(reference, QStringLiteral("completed"));
        row.id = ++m_nextId;
        waitFor(db().insert(row));
    }

    // A draft left with a tender the card reader may have charged.
    qint64 storeInterrupted(const QString& intent, const QString& status)
    {
        OrdersCompanion order = OrdersCompanion::insert(QStringLiteral("draft-") + intent, QStringLiteral("draft"));
        order.id = -(++m_nextId);
        order.totalPrice = 50.0;
        OrderTendersCompanion tender = OrderTendersCompanion::insert(0, QStringLiteral("Card"), 50, status);
        tender.intentUuid = intent;
        return waitFor(db().ordersDao().createDraftOrder(order, {}, {tender}));
    }

    [[nodiscard]] InterruptedSaleBody* interruptedBody() const
    {
        const QList<InterruptedSaleBody*> bodies = window->findChildren<InterruptedSaleBody*>();
        return bodies.isEmpty() ? nullptr : bodies.front();
    }

    QPointer<PosShellPage> shell;
    std::shared_ptr<CameraAvailabilityService> cameraProbe;
    bool hardwareScanner = false;
    QStringList pushed;
    std::function<void(const ScannerNotice&)> scannerNotice;
    // Today's order numbers cannot be read.
    bool counterFails = false;

private:
    qint64 m_nextId = 100;
};

TEST_F(TillShellTest, WithoutATabTheCounterStartsAboveTodaysLastReferenceAndOneEmptyTabOpens)
{
    const QString prefix = clock.now().toLocalTime().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-RYD01D00000007-");
    storeCompleted(prefix + QStringLiteral("000041"));
    storeCompleted(QStringLiteral("20000101-RYD01D00000007-000900")); // another day
    showShell();
    ASSERT_TRUE(settle([this] { return orders->state().hasTabs(); }));
    idle();
    ASSERT_EQ(orders->state().tabs.size(), 1U);
    EXPECT_EQ(tab().order.id, 42);
    EXPECT_TRUE(tab().order.items.empty());
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.initCounter")), 1);
}

TEST_F(TillShellTest, OpenTabsStayAsTheyAreAndGetNoEmptyTabAdded)
{
    openTabWith({{1, 15, 15}});
    openTabWith({{1, 15, 15}});
    showShell();
    ASSERT_TRUE(settle([this] { return recorder->count(QStringLiteral("PosOrdersEvent.initCounter")) == 1; }));
    idle();
    EXPECT_EQ(orders->state().tabs.size(), 2U);
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.createNewOrder")), 2) << "only the two the test opened";
}

TEST_F(TillShellTest, TheCashiersNameComesFromTheSessionElseTheRoleWordInTheLanguageShown)
{
    struct Row {
        const char* name;
        std::optional<QString> cashierInfo;
        bool arabic;
        QString shown;
    };
    const Row rows[] = {
        {"a named cashier", QStringLiteral(R"({"name":"Noura Al-Harbi","role":"Supervisor"})"), false, QStringLiteral("Noura Al-Harbi")},
        {"a session naming nobody", std::nullopt, false, QStringLiteral("Cashier")},
        {"cashier info that is no object", QStringLiteral("[1,2]"), true, QStringLiteral("كاشير")},
        {"a name that is markup stays text", QStringLiteral(R"({"name":"<img src=x>"})"), false, QStringLiteral("<img src=x>")},
    };
    const qint64 session = seedSession();
    for (const Row& row : rows) {
        waitFor(db().execute(db::Statement(QStringLiteral("UPDATE pos_sessions SET cashier_info = ? WHERE id = ?"),
                                           {row.cashierInfo ? db::SqlValue(*row.cashierInfo) : db::SqlValue(std::nullopt), db::SqlValue(session)})));
        PosShellPage* page = showShell(1400, row.arabic);
        ASSERT_TRUE(settle([&] { return page->cashierName() == row.shown; }, 1s)) << row.name << ": " << page->cashierName().toStdString();
        auto* pill = page->findChild<QWidget*>(QStringLiteral("cashierPill"));
        ASSERT_NE(pill, nullptr) << row.name;
        EXPECT_EQ(pill->accessibleName(), row.shown) << row.name;
        delete page;
    }
}

TEST_F(TillShellTest, TheOrderSitsInTheDrawerBelow920AndBesideTheCatalogueFrom920PinnedAt380Below1180)
{
    struct Row {
        int width;
        const char* body;
        int paneWidth;
    };
    const Row rows[] = {
        {919, "narrow", 0},
        {920, "wide", 380},
        {1179, "wide", 380},
        {1180, "wide", int(0.33 * 1180)},
        {1600, "wide", int(0.33 * 1600)},
    };
    openTabWith({{1, 15, 15}});
    for (const bool arabic : {false, true}) {
        PosShellPage* page = showShell(1400, arabic);
        for (const Row& row : rows) {
            window->resize(row.width, 860);
            idle();
            EXPECT_EQ(page->bodyKind(), QString::fromLatin1(row.body)) << row.width;
            EXPECT_EQ(page->orderPaneWidth(), row.paneWidth) << row.width;
            if (page->bodyKind() == QLatin1String("wide")) {
                ASSERT_NE(page->orderPane(), nullptr);
                const QRect pane = page->orderPane()->geometry();
                // The order pane stands at the reading end.
                EXPECT_EQ(arabic ? pane.left() : pane.right() + 1, arabic ? 0 : page->width()) << row.width;
            } else {
                ASSERT_NE(page->drawer(), nullptr);
                EXPECT_FALSE(page->drawer()->isOpen());
                EXPECT_EQ(page->drawer()->height(), PosOrderDrawer::kClosedHeight);
            }
        }
        delete page;
    }
}

TEST_F(TillShellTest, AWidthChangeWithinOneLayoutRebuildsNoPane)
{
    openTabWith({{1, 15, 15}});
    PosShellPage* page = showShell(1000);
    const int built = page->bodiesBuilt();
    for (const int width : {1100, 1200, 1400, 950}) {
        window->resize(width, 860);
        idle();
    }
    EXPECT_EQ(page->bodiesBuilt(), built);
    window->resize(700, 860);
    idle();
    EXPECT_EQ(page->bodiesBuilt(), built + 1);
}

TEST_F(TillShellTest, TheMainViewSwitchingWhileATabCollectsKeepsItsCollectionPane)
{
    // GIVEN a tab collecting its cash while the scanner is the main view.
    seedSession();
    openTabWith({{1, 15, 15}});
    PosShellPage* page = showShell();
    page->toggleScanner();
    ASSERT_EQ(page->activeView(), PosMainView::scanner);
    send(ev::AddTender{QStringLiteral("Cash"), 17.25, QStringLiteral("c-1")});
    send(ev::BeginCollection{});
    ASSERT_TRUE(settle([&] { return page->bodyKind() == QLatin1String("collecting") && page->collectionPane(); }));
    const QPointer<PaymentCollectionPane> collecting = page->collectionPane();
    const int built = page->bodiesBuilt();

    // WHEN the menu's "Catalog" and the scanner switch run meanwhile.
    page->switchMainView();
    idle();
    page->toggleScanner();
    idle();

    // THEN the pane that collects is the one there was: a second would
    // finalise the sale again.
    EXPECT_EQ(page->collectionPane(), collecting.data());
    EXPECT_FALSE(collecting.isNull());
    EXPECT_EQ(page->bodiesBuilt(), built);
}

TEST_F(TillShellTest, TheCardsAnswersReachTheMatchingTender)
{
    seedSession();
    openTabWith({{1, 15, 15}});
    send(ev::SwitchView{PosViewMode::payment});
    send(ev::AddTender{QStringLiteral("Card"), 17.25, QStringLiteral("k-1")});
    drainEvents();
    // The journal's row, as the payment pane writes it before it charges.
    storeInterrupted(QStringLiteral("k-1"), QStringLiteral("new"));
    showShell();
    CardPaymentRequest request;
    request.intentUuid = QStringLiteral("k-1");
    request.amountHalalas = 1725;
    card->add(CardPaymentEvents::Connect{});
    card->add(CardPaymentEvents::Charge{request});
    ASSERT_TRUE(settle([this] { return tab().payment.tenders.front().status == TenderStatus::approved; }));
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.updateTenderStatus")), 2) << "charging, then approved";
}

TEST_F(TillShellTest, OfTwoInterruptedSalesOneIsOfferedAndTheOtherWaitsForTheNextPage)
{
    storeInterrupted(QStringLiteral("k-a"), QStringLiteral("approved"));
    storeInterrupted(QStringLiteral("k-b"), QStringLiteral("approved"));
    showShell();
    ASSERT_TRUE(settle([this] { return interruptedBody() != nullptr; }));
    idle();
    EXPECT_EQ(window->findChildren<InterruptedSaleBody*>().size(), 1);
    ASSERT_NE(shell->interruptedSale(), nullptr);
    const qint64 first = shell->interruptedSale()->value().sale.orderId;
    // Dismissed: the next page offers the other one.
    ModalHost::of(window.get())->dismissAll();
    ASSERT_TRUE(settle([this] { return interruptedBody() == nullptr; }));
    delete shell.data();
    showShell();
    ASSERT_TRUE(settle([this] { return interruptedBody() != nullptr && shell->interruptedSale(); }));
    EXPECT_EQ(shell->interruptedSale()->value().sale.orderId, first) << "both still wait; the first is offered again";
    EXPECT_EQ(window->findChildren<InterruptedSaleBody*>().size(), 1);
}

TEST_F(TillShellTest, UnreadableUnfinishedSalesAreReportedAndRetryAfterTheRepairOffersTheSale)
{
    storeInterrupted(QStringLiteral("k-a"), QStringLiteral("approved"));
    waitFor(db().execute(db::Statement(QStringLiteral("ALTER TABLE order_tenders RENAME TO order_tenders_away"))));
    showShell();
    ASSERT_TRUE(settle([this] { return shell->interruptedFailure() != nullptr; }));
    EXPECT_EQ(shell->interruptedFailure()->title(), QStringLiteral("Unfinished card sales could not be checked"));
    EXPECT_EQ(interruptedBody(), nullptr) << "no modal over a list that could not be read";
    waitFor(db().execute(db::Statement(QStringLiteral("ALTER TABLE order_tenders_away RENAME TO order_tenders"))));
    auto* retry = shell->findChild<AppTextLink*>(QStringLiteral("interruptedRetry"));
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(settle([this] { return interruptedBody() != nullptr; }));
    EXPECT_EQ(shell->interruptedFailure(), nullptr);
}

// The counter's failure speaks the language shown, lies where the sale it
// could not open would be (over the wide order pane under its header, or
// just above the narrow window's drawer), starts no counter, and its Retry,
// once the numbers can be read, starts it and leaves one sale open.
TEST_F(TillShellTest, ACounterThatCannotStartSaysSoInTheLanguageShownWhereTheOrderWouldBe)
{
    struct Row {
        bool arabic;
        int width;
        QString title;
        QString message;
        QString retry;
    };
    const QString en = QStringLiteral("Today's order numbers could not be read, so no sale was opened. Check that this device "
                                      "is set up and a user is signed in, then retry.");
    const QString ar = QStringLiteral("تعذّرت قراءة أرقام طلبات اليوم، لذا لم تُفتح أي عملية بيع. تحقّق من إعداد هذا الجهاز ومن "
                                      "تسجيل دخول مستخدم، ثم أعد المحاولة.");
    const Row rows[] = {
        {false, 1400, QStringLiteral("This till cannot start a sale"), en, QStringLiteral("Retry")},
        {true, 1400, QStringLiteral("لا يمكن لنقطة البيع هذه بدء عملية بيع"), ar, QStringLiteral("إعادة المحاولة")},
        {true, 800, QStringLiteral("لا يمكن لنقطة البيع هذه بدء عملية بيع"), ar, QStringLiteral("إعادة المحاولة")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.arabic ? "Arabic " : "English ") + std::to_string(row.width));
        counterFails = true;
        const auto inits = [this] { return recorder->count(QStringLiteral("PosOrdersEvent.initCounter")); };
        const auto before = inits();
        PosShellPage* page = showShell(row.width, row.arabic);
        ASSERT_TRUE(settle([&] { return page->counterFailure() != nullptr; }));
        AppFlashMessage* notice = page->counterFailure();
        EXPECT_EQ(notice->title(), row.title);
        EXPECT_EQ(notice->message(), row.message);
        auto* retry = page->findChild<AppTextLink*>(QStringLiteral("counterRetry"));
        ASSERT_NE(retry, nullptr);
        QStringList labels;
        for (const KitLabel* label : retry->findChildren<KitLabel*>()) {
            labels << label->text();
        }
        EXPECT_EQ(labels, QStringList{row.retry});
        EXPECT_EQ(inits(), before);
        if (!row.arabic) {
            EXPECT_FALSE(orders->state().hasTabs());
        }
        const QRect box(notice->mapTo(page, QPoint()), notice->size());
        EXPECT_GT(box.height(), 30) << "laid out in full";
        if (row.width >= PosShellPage::kCompactBelow) {
            OrderPane* pane = page->orderPane();
            ASSERT_NE(pane, nullptr);
            const QRect paneBox(pane->mapTo(page, QPoint()), pane->size());
            // The pane is at the window's end: its right in English, its left in Arabic.
            EXPECT_EQ(row.arabic ? paneBox.left() : page->width() - 1 - paneBox.right(), 0);
            EXPECT_EQ(box.left(), paneBox.left() + 16);
            EXPECT_EQ(box.width(), paneBox.width() - 32);
            EXPECT_GE(box.top(), pane->linesView()->mapTo(page, QPoint()).y()) << "under the pane's header";
        } else {
            PosOrderDrawer* drawer = page->drawer();
            ASSERT_NE(drawer, nullptr);
            const QRect drawerBox(drawer->mapTo(page, QPoint()), drawer->size());
            EXPECT_EQ(box.bottom() + 1 + 8, drawerBox.top()) << "just above the drawer";
            EXPECT_EQ(box.left(), drawerBox.left() + 16);
            EXPECT_EQ(box.width(), drawerBox.width() - 32);
        }

        counterFails = false;
        QTest::mouseClick(retry, Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return inits() == before + 1; }));
        ASSERT_TRUE(settle([&] { return page->counterFailure() == nullptr; }));
        EXPECT_EQ(orders->state().tabs.size(), 1U);
        delete page;
    }
}

} // namespace
} // namespace zarvo

namespace zarvo {
namespace {

// The scanner toggle puts the camera page up only where the probe found a
// camera and no built-in scanner serves the till; asked before the probe
// answered, it waits for the answer instead of guessing.
TEST_F(TillShellTest, TheScannerToggleOpensTheCameraPageOnlyOnceTheProbeFoundOne)
{
    const struct {
        const char* name;
        int cameras;
        std::chrono::milliseconds answerAfter;
        bool builtInScanner;
        int switchesBeforeTheAnswer;
        int pagesAtTheTap;
        int pagesAfter;
    } cases[] = {
        {"no camera, tapped before the probe answered", 0, 500ms, false, 0, 0, 0},
        {"a camera, tapped before the probe answered", 1, 500ms, false, 0, 0, 1},
        {"a camera, switched back before the probe answered", 1, 500ms, false, 1, 0, 0},
        {"a camera, switched back and forth before the probe answered", 1, 500ms, false, 2, 0, 1},
        {"a camera already known", 1, 0ms, false, 0, 1, 1},
        {"no camera already known", 0, 0ms, false, 0, 0, 0},
        {"a camera beside a built-in scanner", 1, 0ms, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pushed.clear();
        cameraProbe = countedCameras(c.cameras, c.answerAfter);
        hardwareScanner = c.builtInScanner;
        if (!orders->state().catalogView) {
            send(ev::ChangeView{}); // the last case left the sale in its scanner view
            idle();
        }
        PosShellPage* page = showShell();
        ASSERT_EQ(page->activeView(), PosMainView::catalog);
        page->toggleScanner();
        EXPECT_EQ(pushed.size(), c.pagesAtTheTap);
        EXPECT_EQ(page->activeView(), PosMainView::scanner) << "the scanner view shows at once";
        for (int n = 0; n < c.switchesBeforeTheAnswer; ++n) {
            page->toggleScanner();
        }
        settle([] { return false; }, 1s);
        EXPECT_EQ(pushed.size(), c.pagesAfter);
        EXPECT_TRUE(cameraProbe->cached().has_value()) << "the probe answered";
        for (const QString& location : pushed) {
            EXPECT_EQ(location, resolvePath(TillRoutes::posCameraScanner));
        }
        delete page;
    }
}

// A page over the till (the camera's) tells the outcomes of the codes it
// took; the till beneath, hidden as a covered page is, says nothing of them.
TEST_F(TillShellTest, TheTillTellsScanOutcomesOnlyWhileNoPageCoversIt)
{
    PosShellPage* page = showShell();
    ASSERT_TRUE(scannerNotice);
    page->hide();
    scannerNotice(ScannerNotice{ScannerNotice::Kind::notFound, QStringLiteral("111")});
    idle();
    EXPECT_FALSE(flashes().contains(QStringLiteral("111 was not found"))) << flashes().join(u'|').toStdString();
    page->show();
    scannerNotice(ScannerNotice{ScannerNotice::Kind::notFound, QStringLiteral("222")});
    idle();
    EXPECT_TRUE(flashes().contains(QStringLiteral("222 was not found"))) << flashes().join(u'|').toStdString();
}

} // namespace
} // namespace zarvo

namespace zarvo {
namespace {

// Tab walks the till's bar as it reads (right to left in Arabic) and then
// goes on into the order: back, New Order, the sale's tab, the scanner pill,
// the cashier's pill, each named in the language shown (the page made first
// and placed after, as the router does), then the order pane.
TEST_F(TillShellTest, TabWalksTheBarAsItReadsThenGoesOnIntoTheOrder)
{
    struct Row {
        bool arabic;
        QStringList stops;
    };
    const Row rows[] = {
        {false, {QStringLiteral("Back"), QStringLiteral("New Order"), QStringLiteral("Order #1"), QStringLiteral("Scanner"),
                 QStringLiteral("Cashier")}},
        {true, {QStringLiteral("العودة"), QStringLiteral("طلب جديد"), QStringLiteral("طلب \u2066#1\u2069"),
                QStringLiteral("الماسح الضوئي"), QStringLiteral("كاشير")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arabic ? "Arabic" : "English");
        setArabic(row.arabic);
        auto* page = new PosShellPage(tillServices());
        window->layout()->addWidget(page);
        window->resize(1400, 860);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        ASSERT_TRUE(settle([&] { return orders->state().hasTabs(); }));
        idle();
        QWidget* back = nullptr;
        for (QWidget* widget : page->appBar()->findChildren<QWidget*>()) {
            if (widget->accessibleName() == row.stops.front() && widget->isVisible()) {
                back = widget;
            }
        }
        ASSERT_NE(back, nullptr);
        back->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), back);
        QStringList walked;
        for (int step = 0; step < 12 && page->appBar()->isAncestorOf(QApplication::focusWidget()); ++step) {
            walked << QApplication::focusWidget()->accessibleName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(walked, row.stops);
        ASSERT_NE(page->orderPane(), nullptr);
        EXPECT_TRUE(page->orderPane()->isAncestorOf(QApplication::focusWidget())) << "on into the order";
        delete page;
        idle();
    }
}

// The reader's answer reaches the till's terminal strip through the card
// holder: a blocked reader says "unavailable", why, and offers its fix as
// links (the settings ones followed by Retry); the notice stays past the
// ready notice's 5 s, and a link the cashier clicks asks the reader again,
// whose answer replaces the notice.
TEST_F(TillShellTest, ABlockedTerminalSaysWhyAndOffersItsFixUntilTheReaderAnswersReady)
{
    struct Row {
        bool arabic;
        TerminalBlock block;
        QString title;
        QString message;
        QStringList links;
        QString click;
        QString ready;
        QStringList calls;
        // The line that tells of the block, with what the reader said.
        QString logged;
    };
    const BilingualText camera{QStringLiteral("camera"), QStringLiteral("الكاميرا")};
    const Row rows[] = {
        {false, {TerminalError::permissionsMissing, camera}, QStringLiteral("Terminal unavailable"),
         QStringLiteral("The terminal needs permission to run. Tap Grant to allow it.\ncamera"), {QStringLiteral("Grant")},
         QStringLiteral("Grant"), QStringLiteral("Terminal ready"), {QStringLiteral("permissions")},
         QStringLiteral("Card terminal blocked (permissionsMissing): camera")},
        {true, {TerminalError::permissionsMissing, camera}, QStringLiteral("جهاز الدفع غير متاح"),
         QStringLiteral("يحتاج جهاز الدفع إلى صلاحيات للعمل. اضغط السماح للمتابعة.\nالكاميرا"), {QStringLiteral("السماح")},
         QStringLiteral("السماح"), QStringLiteral("جهاز الدفع جاهز"), {QStringLiteral("permissions")},
         QStringLiteral("Card terminal blocked (permissionsMissing): camera")},
        {true, {TerminalError::startFailed, BilingualText{QStringLiteral("E42"), QStringLiteral("E42")}},
         QStringLiteral("جهاز الدفع غير متاح"),
         QStringLiteral("رفضت خدمة الدفع هذا الجهاز. أعد المحاولة، أو تواصل مع الدعم وأذكر هذا الرمز: E42"),
         {QStringLiteral("إعادة المحاولة")}, QStringLiteral("إعادة المحاولة"), QStringLiteral("جهاز الدفع جاهز"), {},
         QStringLiteral("Card terminal blocked (startFailed): E42")},
        {true, {TerminalError::nfcDisabled, std::nullopt}, QStringLiteral("جهاز الدفع غير متاح"),
         QStringLiteral("تقنية NFC مغلقة. فعّلها من الإعدادات لقبول الدفع بالبطاقة."),
         {QStringLiteral("فتح الإعدادات"), QStringLiteral("إعادة المحاولة")}, QStringLiteral("إعادة المحاولة"),
         QStringLiteral("جهاز الدفع جاهز"), {}, QStringLiteral("Card terminal blocked (nfcDisabled): null")},
        {false, {TerminalError::network, BilingualText{QStringLiteral("ignored"), QStringLiteral("ignored")}},
         QStringLiteral("Terminal unavailable"),
         QStringLiteral("No connection to the payment service. Check the internet and retry."),
         {QStringLiteral("Open settings"), QStringLiteral("Retry")}, QStringLiteral("Retry"), QStringLiteral("Terminal ready"), {},
         QStringLiteral("Card terminal blocked (network): ignored")},
        {false, {TerminalError::notReady, std::nullopt}, QStringLiteral("Terminal unavailable"),
         QStringLiteral("Terminal is not ready. Tap Retry to set it up again."), {QStringLiteral("Retry")},
         QStringLiteral("Retry"), QStringLiteral("Terminal ready"), {}, QStringLiteral("Card terminal blocked (notReady): null")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        useTerminal(terminal);
        terminal->blocks = {row.block, std::nullopt};
        terminal->connects = 0;
        terminal->calls.clear();
        showShell(1400, row.arabic);
        auto* strip = shell->findChild<TerminalStatusStrip*>();
        ASSERT_NE(strip, nullptr);
        test::LogCapture log;
        card->add(CardPaymentEvents::Connect{});
        ASSERT_TRUE(settle([&] { return std::holds_alternative<CardPaymentStates::Blocked>(card->state()); }));
        EXPECT_EQ(log.count(row.logged), 1);
        settle([] { return false; }, 6s);
        ASSERT_TRUE(strip->isShowing()) << "a block stays until it is closed or the reader answers otherwise";
        EXPECT_EQ(strip->card()->title(), row.title);
        EXPECT_EQ(strip->card()->message(), row.message);
        QStringList shown;
        AppTextLink* click = nullptr;
        for (AppTextLink* link : strip->findChildren<AppTextLink*>()) {
            if (link->isVisible()) {
                shown << link->accessibleName();
                click = link->accessibleName() == row.click ? link : click;
            }
        }
        EXPECT_EQ(shown, row.links);
        ASSERT_NE(click, nullptr);
        QTest::mouseClick(click, Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return strip->isShowing() && strip->card()->title() == row.ready; }));
        EXPECT_EQ(terminal->connects, 2) << "the fix asked the reader again";
        EXPECT_EQ(terminal->calls, row.calls);
        delete shell.data();
        idle();
    }
}

} // namespace
} // namespace zarvo

namespace zarvo {
namespace {

// Tab inside the wide order pane goes as the pane reads: the customer pill
// beside the title first (Shift+Tab from the lines reaches it), then the
// lines, the keypad (left to right in both languages, as keypads read) and
// the checkout control, and on out of the pane; each stop named in the
// language shown.
TEST_F(TillShellTest, TabWalksTheOrderPaneAsItReadsWithTheCustomerFirst)
{
    struct Row {
        bool arabic;
        QStringList stops;
    };
    const auto keypad = [](const char* quantity, const char* percent, const char* price, const char* del) {
        return QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QString::fromUtf8(quantity),
                           QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QString::fromUtf8(percent),
                           QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QString::fromUtf8(price),
                           QStringLiteral("+/-"), QStringLiteral("0"), QStringLiteral("."), QString::fromUtf8(del)};
    };
    const Row rows[] = {
        {false, QStringList{QStringLiteral("Select a customer"), QStringLiteral("Order Details")} +
                    keypad("Quantity", "%", "Price", "Del") + QStringList{QStringLiteral("Continue")}},
        {true, QStringList{QStringLiteral("اختر عميلاً"), QStringLiteral("تفاصيل الطلب")} +
                   keypad("الكمية", "٪", "السعر", "حذف") + QStringList{QStringLiteral("المتابعة")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arabic ? "Arabic" : "English");
        openTabWith({{1, 15, 15}});
        showShell(1400, row.arabic);
        window->activateWindow();
        idle();
        OrderPane* pane = shell->orderPane();
        ASSERT_NE(pane, nullptr);
        auto* lines = pane->findChild<QListView*>(QStringLiteral("orderLines"));
        ASSERT_NE(lines, nullptr);
        lines->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), lines);
        QTest::keyClick(lines, Qt::Key_Backtab);
        QStringList walked;
        for (int step = 0; step < 30 && pane->isAncestorOf(QApplication::focusWidget()); ++step) {
            walked << QApplication::focusWidget()->accessibleName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(walked.join(QStringLiteral(" | ")).toStdString(), row.stops.join(QStringLiteral(" | ")).toStdString());
        delete shell.data();
        idle();
    }
}

// The reload dialog's Back points to the start side, as the bar's back
// arrow does: left in English, right in Arabic, the bar's own glyph.
TEST_F(TillShellTest, TheReloadDialogsBackArrowPointsToTheStartSideInTheLanguageShown)
{
    struct Row {
        bool arabic;
        const char* label;
        StrokeIcon icon;
    };
    const Row rows[] = {
        {false, "Back", BarGlyphs::back()},
        {true, "رجوع", mirrored(BarGlyphs::back())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arabic ? "Arabic" : "English");
        showShell(1400, row.arabic);
        auto* overlay = new ReloadDataOverlay({}, shell);
        auto* back = overlay->findChild<AppActionButton*>(QStringLiteral("reloadBack"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->text(), QString::fromUtf8(row.label));
        EXPECT_EQ(back->args().icon.name.toStdString(), row.icon.name.toStdString());
        EXPECT_TRUE(back->args().icon == row.icon);
        delete shell.data();
        idle();
    }
}

// A dataset row's figures keep their order in Arabic: "740 / 1200" is not
// turned into "1200 / 740" by the Arabic around it.
TEST_F(TillShellTest, AReloadRowsFiguresKeepTheirOrderInTheLanguageShown)
{
    const QDateTime now = QDateTime(QDate(2026, 12, 19), QTime(11, 30), Qt::UTC);
    const std::vector<DatasetProgress> rows{DatasetProgress{QStringLiteral("items"), 1200, 740, false, now},
                                            DatasetProgress{QStringLiteral("categories"), 48, 48, true, now},
                                            DatasetProgress{QStringLiteral("customers"), 5300, 0, false, now}};
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        showShell(1400, arabic);
        ReloadServices services;
        services.reloadAll = []() -> QCoro::Task<void> { co_return; };
        services.bootstrapPhase = [](QObject*, std::function<void(const QString&)> take) {
            take(QStringLiteral("completed"));
        };
        services.datasetProgress = [rows](QObject*, std::function<void(const std::vector<DatasetProgress>&)> take) {
            take(rows);
        };
        auto* overlay = new ReloadDataOverlay(std::move(services), shell);
        QString items;
        for (const QString& row : overlay->rowTexts()) {
            if (row.contains(QStringLiteral("740"))) {
                items = row;
            }
        }
        ASSERT_FALSE(items.isEmpty()) << overlay->rowTexts().join(u'|').toStdString();
        // Shown as a line is laid out: the figures, read from the left,
        // come as typed in both languages.
        QTextLayout layout(items, QApplication::font());
        test::layOutOnOneLine(layout, arabic ? Qt::RightToLeft : Qt::LeftToRight);
        QList<std::pair<qreal, QChar>> placed;
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].isDigit()) {
                const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
                ASSERT_FALSE(runs.isEmpty() || runs.first().positions().isEmpty());
                placed.append({runs.first().positions().first().x(), items[i]});
            }
        }
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QString read;
        for (const auto& [x, digit] : placed) {
            read += digit;
        }
        // Badge then status line, both "740 / 1200".
        EXPECT_EQ(read.toStdString(), "74012007401200");
        delete shell.data();
        idle();
    }
}

// A till session whose stored configurations do not decode is read without
// them; the log says which and why, and never what the payment
// configuration holds (the terminal's credential).
TEST_F(TillShellTest, ASessionsConfigurationsThatDoNotDecodeAreLoggedWithoutWhatTheyHold)
{
    const std::optional<PosSession> open = waitFor(db().sessionDao().getActiveSession());
    const qint64 id = open ? open->id : seedSession();
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE pos_sessions SET pos_configuration = ?, payment_config = ? WHERE id = ?"),
                                       {QStringLiteral("{not json"), QStringLiteral(R"(["jwt-4411-credential"])"), id})));
    test::LogCapture log;
    const std::shared_ptr<AppDatabase> database(&db(), [](AppDatabase*) {});
    const std::optional<TillSessionConfig> read = waitFor(readOpenSessionConfig(database));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->sessionId, id);
    EXPECT_FALSE(read->terminalCredentialPresent);
    const QString session = QString::number(id);
    EXPECT_EQ(log.count(QStringLiteral("[Payment] the till configuration of session %1 does not decode: ").arg(session)), 1);
    EXPECT_EQ(log.count(QStringLiteral("[Payment] the payment configuration of session %1 does not decode: ").arg(session)), 1);
    EXPECT_EQ(log.count(QStringLiteral("jwt-4411")), 0);
}

// A reload that fails is tried again on its own; every failed try leaves
// its cause in the log, not the user's stock text.
TEST_F(TillShellTest, EveryFailedReloadTryIsLoggedWithItsCause)
{
    showShell(1400, false);
    auto tries = std::make_shared<int>(0);
    ReloadServices services;
    services.reloadAll = [tries]() -> QCoro::Task<void> {
        ++*tries;
        throw std::runtime_error("database disk image is malformed");
        co_return;
    };
    services.bootstrapPhase = [](QObject*, std::function<void(const QString&)> take) { take(QStringLiteral("completed")); };
    services.datasetProgress = [](QObject*, std::function<void(const std::vector<DatasetProgress>&)> take) { take({}); };
    auto* overlay = new ReloadDataOverlay(std::move(services), shell);
    test::LogCapture log;
    const QString line = QStringLiteral("Reloading the till's data failed (internal): ");
    overlay->startReload();
    ASSERT_TRUE(test::waitUntil([&] { return *tries == 1 && log.count(line) == 1; }));
    clock.advance(std::chrono::seconds(5));
    ASSERT_TRUE(test::waitUntil([&] { return *tries == 2 && log.count(line) == 2; }));
    EXPECT_EQ(log.count(QStringLiteral("database disk image is malformed")), 2);
    EXPECT_EQ(log.count(QStringLiteral("Something went wrong")), 0);
    delete shell.data();
    idle();
}

// A till screen shown while the language changes says everything as the
// same screen opened in the new language does, in both directions.
TEST_F(TillShellTest, EveryTillScreenFollowsALanguageChangeWhileShown)
{
    const QDateTime now = QDateTime(QDate(2026, 12, 19), QTime(11, 30), Qt::UTC);
    const auto loading = [now] {
        ReloadServices services;
        services.reloadAll = []() -> QCoro::Task<void> { co_return; };
        services.bootstrapPhase = [](QObject*, std::function<void(const QString&)> take) {
            take(QStringLiteral("in_progress"));
        };
        services.datasetProgress = [now](QObject*, std::function<void(const std::vector<DatasetProgress>&)> take) {
            take({DatasetProgress{QStringLiteral("items"), 1200, 740, false, now},
                  DatasetProgress{QStringLiteral("categories"), 48, 48, true, now}});
        };
        return services;
    };
    struct Row {
        const char* screen;
        std::function<void(bool arabic)> open;
        // Texts the screen must say, English and Arabic: a screen opened in
        // one language and worded in another passes the comparison below.
        std::vector<std::pair<const char*, const char*>> says;
        // What is read: the window, or the named part of it.
        QString part{};
    };
    const Row rows[] = {
        {"the reload dialog, idle",
         [this](bool arabic) {
             showShell(1400, arabic);
             fireAndForget(ReloadDataOverlay::show(shell, {}));
         },
         {{"Back", "رجوع"}, {"Reload Data", "إعادة تحميل البيانات"}, {"Loading Data", "تحميل البيانات"}}},
        {"the reload dialog, loading",
         [this, loading](bool arabic) {
             showShell(1400, arabic);
             fireAndForget(ReloadDataOverlay::show(shell, loading()));
         },
         {{"Back", "رجوع"}, {"Loading Products data…", "جاري تحميل بيانات المنتجات…"}}},
        {"the till page, wide", [this](bool arabic) { showShell(1400, arabic); }, {{"New Order", "طلب جديد"}, {"Cashier", "كاشير"}}},
        {"the till page, narrow, its order drawer open",
         [this](bool arabic) {
             showShell(800, arabic);
             shell->drawer()->toggle();
         },
         {{"Order Details", "تفاصيل الطلب"}, {"Select a customer", "اختر عميلاً"}}},
        {"the till's menu",
         [this](bool arabic) {
             showShell(1400, arabic);
             shell->openMenu();
         },
         {{"Language", "اللغة"}, {"Reload Data", "إعادة تحميل البيانات"}, {"POS Settings", "إعدادات نقطة البيع"}}},
        {"the till page, its counter failed",
         [this](bool arabic) {
             counterFails = true;
             showShell(1400, arabic);
         },
         {{"This till cannot start a sale", "لا يمكن لنقطة البيع هذه بدء عملية بيع"}, {"Retry", "إعادة المحاولة"}}},
        {"the terminal details' title",
         [this](bool arabic) {
             showShell(1400, arabic);
             fireAndForget(showTerminalInfoModal(shell, std::nullopt, CardPaymentStates::Offline{}));
         },
         {{"Terminal Details", "تفاصيل جهاز الدفع"}}},
        {"the terminal details",
         [this](bool arabic) {
             showShell(1400, arabic);
             fireAndForget(showTerminalInfoModal(shell, std::nullopt, CardPaymentStates::Offline{}));
         },
         {{"Card payments are not set up for this location.", "لم يتم إعداد الدفع بالبطاقة لهذا الموقع."},
          {"Terminal unavailable", "جهاز الدفع غير متاح"}},
         QStringLiteral("TerminalInfoBody")},
    };
    const auto read = [this](const Row& row) {
        const QWidget* part = row.part.isEmpty() ? window.get() : window->findChild<QWidget*>(row.part);
        return part ? shownTexts(part) : QStringList();
    };
    const auto close = [this] {
        ModalHost::of(window.get())->dismissAll();
        idle();
        delete shell.data();
        counterFails = false;
        idle();
    };
    // The application's language changes with the page's, as the settings
    // change both; it is English again after the test.
    const auto appSpeaks = [](bool arabic) { ApplicationScopes::setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English)); };
    const std::shared_ptr<void> english(nullptr, [appSpeaks](void*) { appSpeaks(false); });
    for (const Row& row : rows) {
        for (const bool toArabic : {true, false}) {
            SCOPED_TRACE(std::string(row.screen) + (toArabic ? ", English to Arabic" : ", Arabic to English"));
            appSpeaks(!toArabic);
            row.open(!toArabic);
            drainEvents();
            setArabic(toArabic);
            appSpeaks(toArabic);
            drainEvents();
            const QStringList switched = read(row);
            for (const auto& [english, arabic] : row.says) {
                const QString now = QString::fromUtf8(toArabic ? arabic : english);
                const QString before = QString::fromUtf8(toArabic ? english : arabic);
                EXPECT_TRUE(switched.contains(now)) << "not said: " << now.toStdString();
                EXPECT_FALSE(switched.contains(before)) << "still said: " << before.toStdString();
            }
            close();
            row.open(toArabic);
            drainEvents();
            const QStringList opened = read(row);
            close();
            EXPECT_FALSE(opened.isEmpty());
            EXPECT_EQ(differences(switched, opened).toStdString(), "");
        }
    }
}

TEST_F(TillShellTest, TerminalDetailsOpenOnATillComposedWithoutACardHolder)
{
    TillServices services = tillServices();
    services.checkout.card.reset();
    auto* page = new PosShellPage(std::move(services), window.get());
    window->layout()->addWidget(page);
    window->resize(1400, 860);
    window->show();
    shell = page;
    idle();
    bool tapped = false;
    for (const MoreEntryGroup& group : page->menuGroups()) {
        for (const MoreEntry& entry : group.entries) {
            if (entry.label == QStringLiteral("Terminal Details")) {
                entry.onTap();
                tapped = true;
            }
        }
    }
    ASSERT_TRUE(tapped);
    EXPECT_TRUE(settle([&] {
        const QList<AppTwoToneHeading*> headings = window->findChildren<AppTwoToneHeading*>();
        return std::any_of(headings.begin(), headings.end(),
                           [](AppTwoToneHeading* h) { return h->accessibleName() == QStringLiteral("Terminal Details"); });
    }));
    ModalHost::of(window.get())->dismissAll();
    idle();
}

// "Terminal Details" accents its first word, in both languages.
TEST_F(TillShellTest, TheTerminalDetailsAccentTheFirstWordOfTheirTitle)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        showShell(1400, arabic);
        fireAndForget(showTerminalInfoModal(shell, std::nullopt, CardPaymentStates::Offline{}));
        const QString title = arabic ? QStringLiteral("تفاصيل جهاز الدفع") : QStringLiteral("Terminal Details");
        AppTwoToneHeading* heading = nullptr;
        ASSERT_TRUE(settle([&] {
            for (AppTwoToneHeading* found : window->findChildren<AppTwoToneHeading*>()) {
                if (found->accessibleName() == title) {
                    heading = found;
                }
            }
            return heading != nullptr;
        }));
        const AppTwoToneHeading::Runs runs = heading->runs();
        EXPECT_EQ(runs.before, QString());
        EXPECT_EQ(runs.accent, arabic ? QStringLiteral("تفاصيل") : QStringLiteral("Terminal"));
        ModalHost::of(window.get())->dismissAll();
        idle();
        delete shell.data();
        idle();
    }
}

TEST(ReloadElapsed, TheReloadsRunningTimeIsWrittenInTheWindowsLanguage)
{
    struct Case {
        qint64 seconds;
        const char* en;
        const char* ar;
    };
    const Case cases[] = {
        {0, "0s", "0ث"},
        {9, "9s", "9ث"},
        {65, "1m 05s", "1د 05ث"},
        {3725, "1h 02m 05s", "1س 02د 05ث"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReloadDataOverlay::formatElapsed(c.seconds, false), QString::fromUtf8(c.en)) << c.seconds;
        EXPECT_EQ(ReloadDataOverlay::formatElapsed(c.seconds, true), QString::fromUtf8(c.ar)) << c.seconds;
    }
}

} // namespace
} // namespace zarvo
