// The orders screens' overlays over the real orders holder and the
// development back-end: the pickup code's dialog read back by an independent
// QR reader, and the kitchen card's in-place item editor.

#include "orders_holder_fixture.h"

#include "features/orders_management/application/order_items_draft.h"
#include "features/orders_management/view/kitchen_card_editor.h"
#include "features/orders_management/view/order_detail_view.h"
#include "features/orders_management/view/order_qr_dialog.h"
#include "features/orders_management/view/orders_view_logic.h"
#include "features/orders_management/view/orders_kitchen_view.h"
#include "features/orders_management/view/widgets/overlays/edit_order_items_picker.h"
#include "features/orders_management/view/widgets/overlays/orders_editors.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "support/printing/pdf_tools.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/kit_tap_target.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using test::tabOf;
using test::waitUntil;

// Checks which QR data, document link and place an order gets, first as plain rules and then in
// widgets shown in a window kept off the screen. The widget tests click as staff would, then read
// texts, routes and the requests that reached the back-end. Services such as opening a document or
// cancelling an order are replaced by callbacks that record the call. The kitchen tests build on
// the overlay fixture: they place one order, load it through the bloc and edit it from its card,
// where a save goes through the bloc and its outcome decides whether the edit mode closes.
constexpr qint64 kOverlaysLocation = test::kOrdersLocation;
const QString kOverlaysTenant = test::kOrdersTenant;

// Builds an order without the back-end. Absent and empty QR data or links are passed on as given,
// because the rules under test must treat them alike.
OrderRef qrOrder(qint64 id, const char* status, std::optional<QString> qr, std::optional<QString> link,
                 OrderType type = OrderType::order, const char* shipping = "Home Delivery")
{
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->type = type;
    order->status = QString::fromLatin1(status);
    order->createdAt = QDateTime(QDate(2026, 5, 14), QTime(10, 0));
    order->qrData = std::move(qr);
    // The details must match the type. The shipping method goes into a main order's details and is
    // ignored for a sub-order.
    if (type == OrderType::order) {
        MainOrderDetails main;
        main.shippingMethod = QString::fromLatin1(shipping);
        main.waybillFileLink = std::move(link);
        order->details = main;
    } else {
        SubOrderDetails sub;
        sub.waybillFileLink = std::move(link);
        order->details = sub;
    }
    return order;
}

// The window is the parent of the widgets under test and the key by which the modal host and the
// locale are reached. No orders are seeded here; tests that need a stored one place it themselves.
class OrdersOverlaysTest : public test::OrdersBackendTest {
protected:
    void SetUp() override
    {
        OrdersBackendTest::SetUp();
        terminal = std::make_unique<test::OrdersTerminal>(kOverlaysLocation);
        // Must be set before show(). The window then counts as visible and lays out its children,
        // which the clicks, grabs and visibility checks need, without appearing on the screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1200, 900);
        window.show();
        test::drainEvents();
    }
    void TearDown() override
    {
        // Dialogs left open by a test, or by one that stopped early, go first, while the bloc they
        // work with is still held. Draining lets their deferred closing work run before the
        // terminal is released.
        ModalHost::of(&window)->dismissAll();
        test::drainEvents();
        terminal.reset();
        test::drainEvents();
        OrdersBackendTest::TearDown();
    }
    // Sets the language on the window, from which its children take it. The tests call it before
    // they build the view or open the editor that should show it.
    void speak(QLocale::Language language) { LocaleScope::install(&window, QLocale(language)); }
    // Null when no dialog is open; the invoice test relies on that to tell whether the dialog has
    // closed.
    ModalRoute* topRoute() { return ModalHost::of(&window)->top(); }

    // Outlives the window and the terminal declared after it, since members are destroyed in
    // reverse order.
    test::VirtualClock clock;
    QWidget window;
    std::unique_ptr<test::OrdersTerminal> terminal;
};

// What an independent reader decodes from the code as it is drawn on screen.
QStringList decodeShown(QWidget* code, const QString& name)
{
    const QString path = QDir(test::outputDir(QStringLiteral("orders"))).filePath(name + QStringLiteral(".png"));
    // EXPECT and not ASSERT, because gtest's fatal checks need a function that returns void. If
    // saving fails, the reader finds no usable picture and the caller's comparison fails too.
    EXPECT_TRUE(code->grab().toImage().save(path));
    // Raw output leaves out the symbology prefix, and all code types are switched off before QR is
    // switched on, so no other barcode can supply the text. The output is split at line ends: a
    // one-line payload gives a list of one, and two codes in the picture would give two entries.
    return test::pdf::run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                                      QStringLiteral("-Sqrcode.enable"), path})
        .split(u'\n', Qt::SkipEmptyParts);
}

// Without QR data there is nothing to show, even if the order has a document. An empty link counts
// as none, so the pair then holds nullopt and not an empty string.
TEST(OrdersQrRules, TheDialogShowsAnOrdersQrDataWithItsOwnDocumentLink)
{
    const QString link = QStringLiteral("https://files.example.test/w/1.pdf");
    struct Case {
        const char* name;
        OrderRef order;
        std::optional<OrderQrPair> pair;
    };
    const Case cases[] = {
        {"no qr data", qrOrder(1, "processing", std::nullopt, link), std::nullopt},
        {"empty qr data", qrOrder(1, "processing", QString(), link), std::nullopt},
        {"main order with waybill", qrOrder(1, "processing", QStringLiteral("order:1"), link),
         OrderQrPair{QStringLiteral("order:1"), link}},
        {"empty link is none", qrOrder(1, "processing", QStringLiteral("order:1"), QString()),
         OrderQrPair{QStringLiteral("order:1"), std::nullopt}},
        {"sub-order's own link", qrOrder(2, "sub-pending", QStringLiteral("sub:2"), link, OrderType::subOrder),
         OrderQrPair{QStringLiteral("sub:2"), link}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares optionals, so both the presence of a pair and its contents have to match.
        EXPECT_EQ(orderQrOf(*c.order), c.pair);
    }
}

TEST(OrdersQrRules, ThePickupCardShowsWhereTheCodeIsScannedAndNoDocumentTakesItsPlace)
{
    const QString link = QStringLiteral("https://files.example.test/w/1.pdf");
    const QString qr = QStringLiteral("order:1");
    struct Case {
        const char* name;
        OrderRef order;
        // Expected with the second argument false; compactPage is expected with it true.
        bool pane;
        bool compactPage;
    };
    // A document affects the card differently by case. A delivery ready for pickup keeps the card
    // in the pane but loses it on the compact page, while a sub-order with a waybill loses it in
    // both. Store pickup is the reverse of the first: no card in the pane, one on the compact
    // page.
    const Case cases[] = {
        {"delivery being prepared", qrOrder(1, "processing", qr, std::nullopt), true, false},
        {"delivery ready", qrOrder(1, "ready for pickup", qr, std::nullopt), true, true},
        {"delivery ready with its invoice", qrOrder(1, "ready for pickup", qr, link), true, false},
        {"store pickup ready", qrOrder(1, "ready for pickup", qr, std::nullopt, OrderType::order, "Store Pickup"), false, true},
        {"no qr data", qrOrder(1, "ready for pickup", std::nullopt, std::nullopt), false, false},
        {"empty qr data", qrOrder(1, "ready for pickup", QString(), std::nullopt), false, false},
        {"sub-order", qrOrder(2, "sub-pending", qr, std::nullopt, OrderType::subOrder), true, true},
        {"sub-order with its waybill", qrOrder(2, "sub-pending", qr, link, OrderType::subOrder), false, false},
        {"sub-order with an empty link", qrOrder(2, "sub-pending", qr, QString(), OrderType::subOrder), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(showsPickupQr(*c.order, false), c.pane);
        EXPECT_EQ(showsPickupQr(*c.order, true), c.compactPage);
    }
}

TEST_F(OrdersOverlaysTest, TheDetailsPickupCardReadsBackAsTheOrdersDataLeftOfItsTextsInBothLanguages)
{
    // The reader is an external program; where it isn't installed the test is skipped, not failed.
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("zbarimg"));
    std::vector<std::pair<QUrl, QString>> opened;
    auto services = std::make_shared<OrdersPageServices>();
    // Records the address and title instead of opening a viewer.
    services->openDocument = [&](QWidget*, const QUrl& url, const QString& title) { opened.emplace_back(url, title); };
    const OrdersViewContext view{terminal->bloc, services};
    const QString link = QStringLiteral("https://files.example.test/w/1001.pdf");
    struct Case {
        const char* name;
        QLocale::Language language;
        OrderRef order;
        QString title;
        QString document; // empty: no link
    };
    // The second payload has 12 characters plus 60, 72 in all. More data needs more modules in the
    // same fixed square, so the reader is tried on finer detail as well as on a short code.
    const Case cases[] = {
        {"english delivery with invoice", QLocale::English, qrOrder(1001, "processing", QStringLiteral("order:1001|pickup|7"), link),
         QStringLiteral("Pickup QR Code"), QStringLiteral("view Invoice")},
        {"arabic sub-order", QLocale::Arabic,
         qrOrder(12, "sub-pending", QStringLiteral("suborder-12|") + QString(60, u'x'), std::nullopt, OrderType::subOrder),
         QStringLiteral("رمز الاستلام"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        speak(c.language);
        // The list is shared by the cases, so it must be empty before the count of one below.
        opened.clear();
        // Owned by the window, so a case that stops early leaves it to be destroyed there; a
        // finished case deletes it itself.
        auto* detail = new OrderDetailView(view, false, &window);
        detail->resize(700, 900);
        detail->setOrder(c.order);
        detail->show();
        test::drainEvents();
        QWidget* card = detail->findChild<QWidget*>(QStringLiteral("orderPickupQr"));
        ASSERT_TRUE(card);
        EXPECT_TRUE(detail->texts().contains(c.title));
        EXPECT_TRUE(detail->texts().contains(orderRef(*c.order, c.language == QLocale::Arabic)));
        auto* code = card->findChild<OrderQrCode*>();
        ASSERT_TRUE(code);
        EXPECT_EQ(code->size(), QSize(OrderPickupQrSection::kSide, OrderPickupQrSection::kSide));
        // Read off its white box, as a scanner held to the screen would.
        auto* box = card->findChild<QWidget*>(QStringLiteral("orderPickupQrBox"));
        ASSERT_TRUE(box);
        // The case name becomes the picture's name, with spaces as underscores:
        // "english_delivery_with_invoice_card". Distinct names keep one case from overwriting
        // another's picture.
        EXPECT_EQ(decodeShown(box, QString::fromLatin1(c.name).replace(u' ', u'_') + QStringLiteral("_card")),
                  QStringList{*c.order->qrData});
        // The code stays on the left, its reference beside it, in Arabic too.
        auto* reference = card->findChild<QWidget*>(QStringLiteral("orderPickupQrRef"));
        ASSERT_TRUE(reference);
        // Compares the box's right edge with the reference's left edge, both in the card's
        // coordinates. Qt mirrors a row in a right-to-left layout, so in Arabic an ordinary row
        // would put the code on the right and fail here.
        EXPECT_LT(box->mapTo(card, QPoint(box->width(), 0)).x(), reference->mapTo(card, QPoint(0, 0)).x());
        auto* document = card->findChild<KitTapTarget*>(QStringLiteral("orderPickupQrDocument"));
        if (c.document.isEmpty()) {
            // Without a link the control must be missing altogether, not merely disabled.
            EXPECT_FALSE(document);
        } else {
            ASSERT_TRUE(document);
            EXPECT_TRUE(detail->texts().contains(c.document));
            QTest::mouseClick(document, Qt::LeftButton);
            test::drainEvents();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].first, QUrl(link));
            EXPECT_EQ(opened[0].second, orderDocumentTitle(*c.order, false));
        }
        delete detail;
    }
}

TEST_F(OrdersOverlaysTest, TheHeadersQrCodeReadsBackAsTheOrdersDataAndItsInvoiceOpensAfterTheDialogCloses)
{
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("zbarimg"));
    struct Opened {
        QUrl url;
        QString title;
        // Whether a route was still open at the moment the document was asked for.
        bool dialogOpen;
    };
    std::vector<Opened> opened;
    auto services = std::make_shared<OrdersPageServices>();
    services->openDocument = [&](QWidget*, const QUrl& url, const QString& title) {
        // The order of closing and opening can be seen only during the call, so it is noted here
        // and checked afterwards.
        opened.push_back({url, title, topRoute() != nullptr});
    };
    const OrdersViewContext view{terminal->bloc, services};
    const QString link = QStringLiteral("https://files.example.test/w/1001.pdf");
    struct Case {
        const char* name;
        QLocale::Language language;
        OrderRef order;
        QString tooltip;
        QString invoice; // empty: no button
    };
    // The Arabic payload mixes Arabic letters and digits, a dash and 120 Latin letters, so the
    // decoded text shows that the encoding survives as well as the length.
    const Case cases[] = {
        {"english, with waybill", QLocale::English,
         qrOrder(1001, "processing", QStringLiteral("order:1001|pickup|7"), link), QStringLiteral("Show QR code"),
         QStringLiteral("view Invoice")},
        {"arabic, long data, no waybill", QLocale::Arabic,
         qrOrder(1002, "ready for pickup", QStringLiteral("طلب ١٠٠٢ — استلام من الفرع|") + QString(120, u'x'),
                 std::nullopt),
         QStringLiteral("عرض رمز QR"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        speak(c.language);
        opened.clear();
        auto* row = new OrderActionRow({.view = view}, &window);
        row->setOrder(c.order);
        row->show();
        test::drainEvents();
        ASSERT_TRUE(row->iconGroup());
        // The QR control is taken as the last of the group's segments; the tooltip check below
        // confirms that it is the one meant.
        KitTapTarget* showQr = row->iconGroup()->segments().back();
        EXPECT_EQ(showQr->toolTip(), c.tooltip);
        QTest::mouseClick(showQr, Qt::LeftButton);
        test::drainEvents();
        ModalRoute* route = topRoute();
        ASSERT_TRUE(route);
        EXPECT_EQ(route->title(), orderRef(*c.order, c.language == QLocale::Arabic));
        auto* code = route->panel()->findChild<OrderQrCode*>();
        ASSERT_TRUE(code);
        EXPECT_EQ(code->size(), QSize(OrderQrDialog::kSide, OrderQrDialog::kSide));
        // Commas are dropped from the file name along with the spaces: "english, with waybill"
        // becomes "english_with_waybill".
        EXPECT_EQ(decodeShown(code, QString::fromLatin1(c.name).replace(u' ', u'_').remove(u',')),
                  QStringList{*c.order->qrData});
        auto* invoice = route->panel()->findChild<AppActionButton*>(QStringLiteral("orderQrInvoice"));
        if (c.invoice.isEmpty()) {
            EXPECT_FALSE(invoice);
            // The invoice button closes the dialog in the other branch; here nothing else would,
            // and the next case would find it still open.
            route->close();
        } else {
            ASSERT_TRUE(invoice);
            EXPECT_EQ(invoice->text(), c.invoice);
            QTest::mouseClick(invoice, Qt::LeftButton);
            test::drainEvents();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_FALSE(opened[0].dialogOpen) << "the dialog closes before the viewer opens";
            EXPECT_EQ(opened[0].url, QUrl(link));
            EXPECT_EQ(opened[0].title, orderDocumentTitle(*c.order, false));
        }
        // Lets whatever the closing dialog has timed on the virtual clock run out before the row
        // it was opened from is deleted.
        clock.advance(std::chrono::seconds(1));
        test::drainEvents();
        delete row;
    }
}

// The kitchen card's edit mode over a real order of the desk.
class KitchenEditorTest : public OrdersOverlaysTest {
protected:
    void SetUp() override
    {
        OrdersOverlaysTest::SetUp();
        // Placed at the desk before the first load, so that load already lists it. The returned id
        // is what picks it out below.
        const qint64 id = desk().placeOrder(kOverlaysTenant, kOverlaysLocation, QStringLiteral("processing"))["order_id"].get<qint64>();
        terminal->bloc->add(test::tabLoad());
        ASSERT_TRUE(waitUntil([&] { return tabOf(terminal->state().all, "all").isLoaded(); }));
        for (const OrderRef& listed : tabOf(terminal->state().all, "all").itemsOrEmpty()) {
            // The type is compared as well as the id, so a sub-order with the same number is not
            // taken for it.
            if (listed->id == id && listed->type == OrderType::order) {
                order = listed;
            }
        }
        ASSERT_TRUE(order);
        // The tests edit the first item, so there must be one.
        ASSERT_GE(order->items.size(), 1u);
        services->mayEditOrders = [] { return true; };
        // Stands in for the cancellation dialog and notes the order it was opened for, which lets
        // a test see the hand-over without cancelling anything.
        services->editors.cancelOrderModalShow = [this](QWidget*, std::shared_ptr<OrdersBloc>, OrderRef o) {
            cancelsOpened.push_back(o->id);
        };
        card = new KitchenCard({.view = {terminal->bloc, services}}, &window);
        card->setGeometry(20, 20, 320, 400);
        card->setOrder(order);
        card->show();
        test::drainEvents();
    }
    // "Edit items" from the card's menu, as staff reach it.
    KitchenCardEditor* openEditor()
    {
        // Both languages are matched because the refusal test changes the language after the card
        // was built.
        for (const AppActionMenuItem& item : card->menuItems()) {
            if (item.label == QLatin1String("Edit items") || item.label == QStringLiteral("تعديل الأصناف")) {
                item.onSelected();
            }
        }
        test::drainEvents();
        ModalRoute* route = card->editModeRoute();
        // A helper that returns a value can't use a fatal check, so it records the failure and
        // returns null; callers assert on the result.
        if (!route) {
            ADD_FAILURE() << "no edit mode";
            return nullptr;
        }
        // The panel is either a second KitchenCard, asked for its editor, or another widget that
        // contains the editor. Null is returned if neither gives one.
        auto* lifted = qobject_cast<KitchenCard*>(route->panel());
        return lifted ? lifted->editor() : route->panel()->findChild<KitchenCardEditor*>();
    }
    // Reaches the quantity by single clicks, as staff would. From 2 to 0 it presses minus twice;
    // the stepper is then gone, which ends the loop.
    void setQuantity(KitchenCardEditor* editor, int row, int quantity)
    {
        QuantityStepper* stepper = editor->steppers()[row];
        while (stepper && stepper->value() != quantity) {
            // Events are drained after each click because the row may change its stepper, which is
            // why it is looked up again below.
            QTest::mouseClick(stepper->value() < quantity ? stepper->plusButton() : stepper->minusButton(), Qt::LeftButton);
            test::drainEvents();
            // A line counted down to nothing shows Undo in its stepper's place.
            stepper = editor->steppers()[row];
        }
        // The stepper must be missing exactly when the target is zero. A row that loses it at
        // another quantity fails here.
        EXPECT_EQ(stepper == nullptr, quantity == 0) << "row " << row;
    }
    // Counts over the whole test, so a test that saves several times compares with a count taken
    // before.
    int itemUpdates() { return requestsTo("/api/location/order/update/items"); }

    // Shared with the card's context, so a callback set after the card is built still reaches it;
    // the catalogue test relies on this.
    std::shared_ptr<OrdersPageServices> services = std::make_shared<OrdersPageServices>();
    // The order as loaded in SetUp. It isn't replaced after a save, so its quantities remain the
    // ones to compare with.
    OrderRef order;
    // Owned by the window; the pointer turns null if the card is destroyed.
    QPointer<KitchenCard> card;
    std::vector<qint64> cancelsOpened;
};

TEST_F(KitchenEditorTest, ASavedChangeIsSentOnceAndClosesTheEditModeOnlyOnItsOwnOutcome)
{
    KitchenCardEditor* editor = openEditor();
    ASSERT_TRUE(editor);
    // Opening again must return the route already open.
    EXPECT_FALSE(card->openEditMode() != card->editModeRoute()) << "a second tap lifts no second copy";
    EXPECT_EQ(editor->summaryText(), QStringLiteral("No changes"));
    EXPECT_FALSE(editor->saveButton()->args().enabled);

    // The starting point for both the edit and the body expected at the end.
    const qint64 saved = order->items.front().quantity;
    setQuantity(editor, 0, int(saved + 1));
    EXPECT_EQ(editor->summaryText(), QStringLiteral("1 changed"));
    ASSERT_TRUE(editor->saveButton()->args().enabled);

    // Set before the click, so the save is caught on its way and the state in between can be
    // examined.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), QStringLiteral("/api/location/order/update/items")});
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    // The second click comes while the first save is unanswered; the count at the end shows that
    // it sent nothing.
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    // Saving: the rows and Discard stop, Save spins and stays lit though the set is locked.
    EXPECT_TRUE(editor->draft()->saving());
    EXPECT_FALSE(editor->steppers()[0]->isEnabled());
    EXPECT_FALSE(editor->discardButton()->args().enabled);
    EXPECT_TRUE(editor->saveButton()->args().enabled);
    EXPECT_TRUE(editor->saveButton()->showsSpinner());
    // Pressing Save must not close the edit mode by itself; it goes once the held answer is
    // released.
    ASSERT_TRUE(card->editModeRoute());
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return card->editModeRoute() == nullptr; }));
    EXPECT_EQ(itemUpdates(), 1);
    const Json body = Json::parse(backend->lastRequest()->body.toStdString());
    // One line is sent, with its id and the new total, not the difference: 2 raised by one goes
    // out as 3. Lines left alone are not in the body.
    EXPECT_EQ(body["items"], Json::array({Json{{"id", *order->items.front().lineId}, {"quantity", saved + 1}}}));
}

TEST_F(KitchenEditorTest, RemovingEveryLineGoesToCancellingAndDiscardSendsNothing)
{
    KitchenCardEditor* editor = openEditor();
    ASSERT_TRUE(editor);
    for (int row = 0; row < int(order->items.size()); ++row) {
        setQuantity(editor, row, 0);
    }
    // With no line left there is no order to save, so the same button now leads to the
    // cancellation.
    EXPECT_EQ(editor->saveButton()->text(), QStringLiteral("Cancel order…"));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(cancelsOpened, std::vector<qint64>{order->id});
    // The click must open the cancellation in place of an update, not in addition to one.
    EXPECT_EQ(itemUpdates(), 0);
    ASSERT_TRUE(card->editModeRoute()) << "the edit stays open behind the cancellation";
    QTest::mouseClick(editor->discardButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return card->editModeRoute() == nullptr; }));
    // Counted again after the discard, which must drop the removals without sending them.
    EXPECT_EQ(itemUpdates(), 0);
}

TEST_F(KitchenEditorTest, ARefusedSaveKeepsTheEditWithTheMessageAndA403ClosesIt)
{
    struct Case {
        const char* name;
        int status;
        const char* body;
        QLocale::Language language;
        QString shown; // empty: the edit mode closes
    };
    // A 422 leaves the editor open with the answer's message in the language shown. The second
    // case has a single space as its English text, which counts as blank, so the Arabic one
    // appears. A 403 closes the editor whatever its message says.
    const Case cases[] = {
        {"422 in arabic", 422, R"({"status":"error","message":{"en":"Stock changed.","ar":"تغير المخزون."}})",
         QLocale::Arabic, QStringLiteral("تغير المخزون.")},
        {"blank english falls back to arabic", 422, R"({"status":"error","message":{"en":" ","ar":"تغير المخزون."}})",
         QLocale::English, QStringLiteral("تغير المخزون.")},
        {"403 closes", 403, R"({"status":"error","message":{"en":"Forbidden.","ar":"ممنوع."}})", QLocale::English, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        speak(c.language);
        KitchenCardEditor* editor = openEditor();
        ASSERT_TRUE(editor);
        // Two above the stored quantity, so there is a change to save. The refusals leave that
        // quantity alone, and each case can start from it.
        setQuantity(editor, 0, int(order->items.front().quantity + 2));
        // The count runs on across the cases, so each one looks for a single request more than
        // this.
        const int before = itemUpdates();
        // The previous case's answer is removed first, so it can't be given to this save.
        backend->clearFaults();
        backend->addFault(Fault{Fault::Kind::status, QStringLiteral("POST"),
                                QStringLiteral("/api/location/order/update/items"), c.status, c.body});
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return terminal->state().all.action.asFailed() != nullptr; }));
        test::drainEvents();
        EXPECT_EQ(itemUpdates(), before + 1);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return card->editModeRoute() == nullptr; }));
            // The editor has closed with its route, so there is nothing left to read.
            continue;
        }
        ASSERT_TRUE(card->editModeRoute());
        EXPECT_EQ(editor->errorText(), c.shown);
        EXPECT_FALSE(editor->draft()->saving());
        // The draft must survive the refusal, with Save lit, so that staff can try again without
        // entering the change anew.
        EXPECT_TRUE(editor->draft()->hasChanges()) << "the edit stays for another try";
        EXPECT_TRUE(editor->saveButton()->args().enabled);
        // Closed by hand, since the refusal left it open; the next case needs a new editor in its
        // own language.
        card->editModeRoute()->close();
        ASSERT_TRUE(waitUntil([&] { return card->editModeRoute() == nullptr; }));
    }
}

// "Add item" on the card opens the item editor's catalogue over the card's
// own draft: the item picked there joins the card's rows after Done, and the
// card's Save sends it with the rest, once.
TEST_F(KitchenEditorTest, AnItemPickedFromTheCatalogueJoinsTheCardsDraftAndIsSentOnce)
{
    OrdersEditorsNeeds needs;
    needs.catalog = {std::make_shared<FetchCatalogUseCase>(terminal->repository),
                     std::make_shared<FetchCatalogCategoriesUseCase>(terminal->repository)};
    needs.right.holds = [] { return true; };
    // Just this callback is taken from the real editors, so the recording cancellation set in
    // SetUp stays in place. The card already exists and sees it through the shared services.
    services->editors.addItemsToDraft = makeOrdersEditors(needs).addItemsToDraft;
    KitchenCardEditor* editor = openEditor();
    ASSERT_TRUE(editor);
    const qsizetype rowsBefore = editor->steppers().size();

    QTest::mouseClick(editor->addItemButton(), Qt::LeftButton);
    test::drainEvents();
    // A guarded pointer, because the catalogue may be deleted on closing; the wait after Done
    // accepts a null pointer or a hidden widget.
    QPointer<EditOrderItemsAddTab> picker = editor->window()->findChild<EditOrderItemsAddTab*>();
    ASSERT_TRUE(picker) << "the catalogue opens at once";
    // An empty list is not enough: the search below needs loaded items to match the cards with.
    ASSERT_TRUE(waitUntil([&] { return !picker->isLoading() && !picker->items().empty(); }));
    test::drainEvents();
    QWidget* chosenCard = nullptr;
    qint64 chosen = 0;
    for (QWidget* shown : picker->findChildren<QWidget*>(QStringLiteral("catalogCard"))) {
        const auto item = std::find_if(picker->items().begin(), picker->items().end(), [&](const CatalogItemEntity& it) {
            // The card's itemId property links the widget to its entry in the catalogue.
            return it.id == shown->property("itemId").toLongLong();
        });
        // Takes the first visible card whose item can be added and has no modifier groups, so one
        // press on plus is all the test needs to add it.
        if (!chosenCard && shown->isVisible() && item != picker->items().end() && item->modifierGroups.empty() &&
            itemAddable(*item)) {
            chosenCard = shown;
            chosen = item->id;
        }
    }
    ASSERT_TRUE(chosenCard);
    QTest::mouseClick(chosenCard->findChild<QuantityStepper*>(QStringLiteral("itemStepper"))->plusButton(), Qt::LeftButton);
    test::drainEvents();
    // Checked before Done is pressed: the pick is in the card's draft at once, not handed over on
    // closing.
    EXPECT_EQ(editor->draft()->counts().added, 1) << "the card's own draft, not a copy";
    auto* done = picker->findChild<AppActionButton*>(QStringLiteral("catalogDone"));
    ASSERT_TRUE(done && done->isVisible());
    QTest::mouseClick(done, Qt::LeftButton);
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return picker.isNull() || !picker->isVisible(); }));
    test::drainEvents();
    ASSERT_TRUE(card->editModeRoute()) << "Done returns to the card";
    // The picked item must get a row of its own and leave the existing ones in place.
    EXPECT_EQ(editor->steppers().size(), rowsBefore + 1);
    EXPECT_EQ(editor->summaryText(), QStringLiteral("1 added"));

    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    // As with an edited line, the second click must not send the addition twice.
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return card->editModeRoute() == nullptr; }));
    EXPECT_EQ(itemUpdates(), 1);
    const Json body = Json::parse(backend->lastRequest()->body.toStdString());
    // The order's existing lines were not changed, so the new one travels alone.
    ASSERT_EQ(body["items"].size(), 1u) << body.dump();
    // A missing key reads as 0 and fails the comparison instead of throwing.
    EXPECT_EQ(body["items"][0].value("item_id", qint64(0)), chosen);
    EXPECT_EQ(body["items"][0].value("quantity", qint64(0)), 1);
    // A new line is named by its catalogue item and has no line id, unlike a changed line, which
    // is sent with "id" and "quantity".
    EXPECT_FALSE(body["items"][0].contains("id"));
}

} // namespace
} // namespace zarvo
