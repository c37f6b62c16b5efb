// The orders editors over the real orders holder and the development
// back-end: what each overlay sends, that it sends it once, and that it
// follows only its own operation.

#include "orders_holder_fixture.h"

#include "features/orders_management/domain/order_format.h"
#include "features/orders_management/view/order_detail_view.h"
#include "features/orders_management/view/orders_list_pane.h"
#include "features/orders_management/view/orders_view_logic.h"
#include "features/orders_management/view/orders_table_view.h"
#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"
#include "features/orders_management/view/widgets/overlays/cancel_order_modal.h"
#include "features/orders_management/view/widgets/overlays/create_sub_orders_modal.h"
#include "features/orders_management/view/widgets/overlays/edit_order_items_modal.h"
#include "features/orders_management/view/widgets/overlays/edit_order_items_picker.h"
#include "features/orders_management/view/widgets/overlays/editor_pieces.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/app_values.h"
#include "features/orders_management/view/widgets/overlays/orders_filter.h"
#include "features/orders_management/view/widgets/overlays/orders_editors.h"
#include "ui/dynamic_form/dynamic_filter_sheet.h"
#include "ui/dynamic_form/paginated_select_field.h"
#include "core/env/env.h"
#include "support/wait_for.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/zarvo_banner.h"

#include <QApplication>
#include <QCheckBox>
#include <map>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::OrdersDesk;
using test::waitUntil;

constexpr qint64 kEditorsLocation = test::kOrdersLocation;
const QString kEditorsTenant = test::kOrdersTenant;
// Used both as the path a fault matches and as the path requests are counted and searched by, so
// it has to be the full request path as the back-end records it. cancelsAccepted compares the tail
// of the path instead.
const QString kCancelPath = QStringLiteral("/api/location/order/set/canceled");
const QString kDriversPath = QStringLiteral("/api/location/drivers");
const QString kAssignPath = QStringLiteral("/api/location/order/assign/driver");

// Base of the cases that open an editor over a live terminal. The window is the parent the
// overlays open over, the terminal owns the bloc that carries their events, and the clock stands
// still until a case advances it, so debounces and closing delays run when the case says so.
class OrdersEditorsTest : public test::OrdersBackendTest {
protected:
    // The base sets up first because the terminal and the later steps work over what it provides.
    // English is installed before a case opens anything, so cases that compare texts start from a
    // known language and switch it themselves when they need Arabic.
    void SetUp() override
    {
        OrdersBackendTest::SetUp();
        terminal = std::make_unique<test::OrdersTerminal>(kEditorsLocation);
        setLanguage(QLocale::English);
        // The window still goes through show and layout, so isVisible, sizes and positions are
        // real, but nothing appears on a screen. Cases that measure rows or click on cards depend
        // on that layout having happened.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        // Wide enough for the widened dialog, which needs 1048 as the width rule below shows.
        // Cases about narrow layouts resize the window themselves, before they open the editor.
        window.resize(1400, 900);
        window.show();
        test::drainEvents();
    }
    // The terminal goes before the base tears down what it was built over. Draining events in
    // between lets work it had queued run or be dropped while the rest of the fixture still
    // exists.
    void TearDown() override
    {
        terminal.reset();
        test::drainEvents();
        OrdersBackendTest::TearDown();
    }
    // Installs the locale on the window, from which the overlays opened over it take their
    // language. The cases that need a given language call this before they open the editor whose
    // texts they read.
    void setLanguage(QLocale::Language language) { LocaleScope::install(&window, QLocale(language)); }

    const OrdersState& state() { return terminal->state(); }
    // Builds fresh, default page services on every call. That is enough for the cancel modal,
    // which gets its right to change orders as a separate argument.
    OrdersViewContext view() { return {terminal->bloc, std::make_shared<const OrdersPageServices>()}; }

    // A new pending order as the holder lists it.
    OrderRef placed()
    {
        // Places the order directly at the desk, then loads the list and waits until the holder
        // has it, so that the caller gets the holder's own entity and not a hand-made one. On a
        // timeout the failure is recorded and a null reference returned, which is why callers
        // assert the result before they use it.
        const qint64 id = desk().placeOrder(kEditorsTenant, kEditorsLocation)["order_id"].get<qint64>();
        terminal->bloc->add(test::tabLoad(std::nullopt, std::nullopt, true));
        OrderRef found;
        EXPECT_TRUE(waitUntil([&] {
            for (const OrderRef& listed : test::tabOf(state().all, "all").itemsOrEmpty()) {
                // The id alone does not settle the match, since an OrderRef may also stand for a
                // sub-order; the type is compared as well.
                if (listed->id == id && listed->type == OrderType::order) {
                    found = listed;
                }
            }
            return found != nullptr;
        }));
        return found;
    }
    int cancelsAccepted(qint64 id)
    {
        // Counts what the desk accepted, not what was sent. A refused cancellation shows up in the
        // request count but not here, so a case can tell "sent once" from "carried out once".
        const auto& accepted = desk().accepted();
        return int(std::count_if(accepted.begin(), accepted.end(), [&](const OrdersDesk::Accepted& a) {
            return a.path.endsWith(QLatin1String("/order/set/canceled")) && a.id == id;
        }));
    }
    static ModalRoute* routeOf(QWidget* form) { return form ? ModalRoute::of(form) : nullptr; }
    // True from the moment the closing starts, not when the widget is gone: a deleted form, a form
    // without a route and a route on its way out all count. Cases that need the end of the
    // closing, such as the onClosed callback, advance the clock after this turns true.
    static bool closing(const QPointer<QWidget>& form) { return !form || !routeOf(form) || routeOf(form)->isClosing(); }
    // The form must be alive: it is dereferenced without a check. Callers take the button before
    // the send or while the form is known to be open.
    static AppActionButton* sendOf(QWidget* form)
    {
        return form->findChild<AppActionButton*>(QStringLiteral("cancelSend"));
    }

    // Declared first among these members and therefore destroyed last, so the window, its widgets
    // and the terminal go while the clock still exists.
    test::VirtualClock clock;
    QWidget window;
    std::unique_ptr<test::OrdersTerminal> terminal;
    // The signed-in user holds "edit orders" (the right's own cases say otherwise).
    const OrderChangeRight granted{[] { return true; }};
};

// Lays one capped label out at several widths and compares what it shows with what it was given.
// text() is the shown, possibly cut string, while fullText() has to stay the whole name whatever
// the width.
TEST(OrdersEditorsRules, AnItemNameTakesAtMostTwoLinesAndEndsInAnEllipsisWhenCut)
{
    const QString full = QStringLiteral("Saffron date cake with pistachio cream, rose syrup and a side of cardamom ice cream");
    struct Case {
        int width;
        bool cut;
    };
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    KitLabel* name = editor_pieces::cappedText(full, TextRole::bodyMedium, 2, 600);
    name->setParent(&host);
    host.show();
    // The wide case stands between two narrow ones on purpose: at 3000 the whole name has to come
    // back, which works only if cutting at 160 kept the original, and 220 then has to cut it
    // again.
    for (const Case c : {Case{160, true}, Case{3000, false}, Case{220, true}}) {
        name->resize(c.width, name->heightForWidth(c.width));
        test::drainEvents();
        // Integer division turns a height into a line count and drops the few pixels a layout
        // adds: a height of 41 over a line spacing of 19 gives 2, while three full lines of 57
        // give 3 and fail.
        const int lines = name->heightForWidth(c.width) / name->fontMetrics().lineSpacing();
        EXPECT_LE(lines, 2) << c.width;
        EXPECT_EQ(name->text().endsWith(u'…'), c.cut) << c.width << " " << name->text().toStdString();
        // "ice cream" are the last words of the name, so finding them proves that nothing was cut
        // from the end, and missing them proves that the ellipsis replaced real text.
        EXPECT_EQ(name->text().contains(QStringLiteral("ice cream")), !c.cut) << c.width;
        EXPECT_EQ(name->fullText(), full);
    }
    // An Arabic name that wraps to two lines stays whole: its lines stand
    // taller than the font's own, and "…" comes from yet another font.
    QWidget rightToLeft;
    rightToLeft.setAttribute(Qt::WA_DontShowOnScreen);
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    const QString arabic = QStringLiteral("لاتيه بالهيل والزعفران مع حليب الشوفان");
    KitLabel* card = editor_pieces::cappedText(arabic, TextRole::titleSmall, 2, 600);
    card->setParent(&rightToLeft);
    rightToLeft.show();
    for (const int width : {160, 200, 250}) {
        card->resize(width, card->heightForWidth(width));
        test::drainEvents();
        EXPECT_EQ(card->text(), arabic) << width;
        // Guards the case itself: the name has to wrap at these widths, or staying whole would
        // show nothing. With a line spacing of 20 the bound is 30, which one line of about 20
        // misses and two lines of about 40 pass.
        EXPECT_GT(card->heightForWidth(width), 3 * card->fontMetrics().lineSpacing() / 2) << "two lines at " << width;
    }
}

// Builds the row in each state and language and reads its visible labels. A row at quantity zero
// counts as removed: it swaps its stepper for Undo and leaves out the "was" line, while its note
// stays.
TEST(OrdersEditorsRules, TheCompactEditRowGroupsItsOptionsShowsItsNoteAndChangeAndOffersUndoOnceRemoved)
{
    const std::vector<OptionPart> options{{OptionKind::choice, {QStringLiteral("Large"), QStringLiteral("كبير")}},
                                          {OptionKind::add, {QStringLiteral("Extra shot"), QStringLiteral("جرعة إضافية")}},
                                          {OptionKind::add, {QStringLiteral("Oat milk"), QStringLiteral("حليب الشوفان")}},
                                          {OptionKind::remove, {QStringLiteral("Sugar"), QStringLiteral("السكر")}}};
    struct Case {
        const char* name;
        // The quantity the order already holds; none marks a line added in this edit. It decides
        // between the "was 2 → 3" line and the New tag, and gives Undo the quantity to return to.
        std::optional<qint64> saved;
        qint64 quantity;
        bool withOptions;
        // What the row says, English then Arabic; what a tap on Undo asks for.
        QStringList en;
        QStringList ar;
        bool undo;
        qint64 undoTo;
        bool newTag;
    };
    // Undo on a removed saved line asks for the saved 2, while on a removed new line, which has no
    // saved quantity, it asks for 1. The New tag appears just in the last case: the line is
    // unsaved and its quantity is above zero.
    const std::vector<Case> cases{
        {"a saved line counted up, with options and a note", 2, 3, true,
         {"Large", "Add: Extra shot, Oat milk", "Without: Sugar", "Note: no ice", "was 2 → 3"},
         {"كبير", "إضافة: جرعة إضافية، حليب الشوفان", "بدون: السكر", "ملاحظة: no ice", "كان 2 ← 3"}, false, 0, false},
        {"a saved line removed", 2, 0, false, {"Note: no ice"}, {"ملاحظة: no ice"}, true, 2, false},
        {"a new line removed", std::nullopt, 0, false, {"Note: no ice"}, {"ملاحظة: no ice"}, true, 1, false},
        {"a new line", std::nullopt, 1, false, {"Note: no ice"}, {"ملاحظة: no ice"}, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool arabic : {false, true}) {
            SCOPED_TRACE(arabic ? "Arabic" : "English");
            QWidget host;
            host.setAttribute(Qt::WA_DontShowOnScreen);
            LocaleScope::install(&host, QLocale(arabic ? QLocale::Arabic : QLocale::English));
            auto* column = new QVBoxLayout(&host);
            std::vector<qint64> asked;
            // The row does not keep the change itself: it reports the wanted quantity through
            // onChanged, and the case collects the reports. The cap of 10 lies above all
            // quantities used here, so it plays no part. The spaces around the note are there to
            // show that the row trims it.
            auto* row = new EditItemRow({.name = {QStringLiteral("Latte"), QStringLiteral("لاتيه")},
                                         .itemId = 12,
                                         .unitPrice = QStringLiteral("14.00"),
                                         .quantity = c.quantity,
                                         .savedQuantity = c.saved,
                                         .maxQuantity = 10,
                                         .onChanged = [&asked](qint64 q) { asked.push_back(q); },
                                         .optionParts = c.withOptions ? options : std::vector<OptionPart>{},
                                         .note = QStringLiteral("  no ice "),
                                         .compact = true},
                                        &host);
            column->addWidget(row);
            host.resize(360, 240);
            host.show();
            test::drainEvents();
            QStringList texts;
            for (const QLabel* label : row->findChildren<QLabel*>()) {
                // Hidden and empty labels are left out, so a line that was built but not shown
                // does not satisfy an expected text.
                if (label->isVisibleTo(&host) && !label->text().isEmpty()) {
                    // Without the mark that sets a line's direction.
                    texts << QString(label->text()).remove(QChar(0x200F)).remove(QChar(0x200E));
                }
            }
            for (const QString& expected : arabic ? c.ar : c.en) {
                EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " not in " << texts.join(u'|').toStdString();
            }
            EXPECT_TRUE(row->findChild<QWidget*>(QStringLiteral("editThumb"))) << "no thumbnail";
            EXPECT_EQ(texts.contains(arabic ? QStringLiteral("جديد") : QStringLiteral("New")), c.newTag);
            auto* undo = row->findChild<AppActionButton*>(QStringLiteral("editUndo"));
            // Undo and the stepper exclude each other: a removed row has the first and not the
            // second, and the other way round for a row with a quantity.
            EXPECT_EQ(undo != nullptr, c.undo);
            EXPECT_EQ(row->findChild<QuantityStepper*>(QStringLiteral("editStepper")) != nullptr, !c.undo);
            if (undo) {
                EXPECT_EQ(undo->accessibleName(), arabic ? QStringLiteral("تراجع") : QStringLiteral("Undo"));
                QTest::mouseClick(undo, Qt::LeftButton);
                test::drainEvents();
                // Compares the whole list of reports, so one click has to ask exactly once: {2}
                // for the saved line, {1} for the new one.
                EXPECT_EQ(asked, (std::vector<qint64>{c.undoTo}));
            }
        }
    }
}

TEST(OrdersEditorsRules, TheCancelReasonJoinsAChosenReasonAndATrimmedNote)
{
    struct Case {
        QString chosen;
        QString note;
        QString reason;
    };
    // The note is trimmed first, then joined to the reason by " — " if both are left: "  late \n"
    // becomes "late" and gives "Out of stock — late". With just one part left there is no dash,
    // and with neither the reason is empty, which the modal then leaves out of its request.
    const Case cases[] = {
        {QStringLiteral("Out of stock"), QStringLiteral("  late \n"), QStringLiteral("Out of stock — late")},
        {QStringLiteral("غير متوفر"), QStringLiteral(" late"), QStringLiteral("غير متوفر — late")},
        {{}, QStringLiteral("  only a note "), QStringLiteral("only a note")},
        {QStringLiteral("Duplicate order"), QStringLiteral("   "), QStringLiteral("Duplicate order")},
        {{}, QStringLiteral(" \t "), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CancelOrderModal::composeReason(c.chosen, c.note), c.reason) << c.note.toStdString();
    }
}

// Goes through the whole modal for each way of giving a reason and looks at the request body the
// desk received. A fresh order per case keeps the count of accepted cancellations at one.
TEST_F(OrdersEditorsTest, TheCancelModalSendsItsReasonOnceAndClosesOnlyOnItsOwnSuccess)
{
    struct Case {
        const char* name;
        QLocale::Language language;
        // Besides -1 the value -2 is used too: it taps the first chip twice, which has to select
        // it and then clear it again.
        int chip; // -1: none
        QString note;
        std::optional<std::string> reason; // none: no "reason" key
    };
    const Case cases[] = {
        {"chip and note", QLocale::English, 1, QStringLiteral("  late  "), "Out of stock — late"},
        {"Arabic chip and note", QLocale::Arabic, 1, QStringLiteral(" late"), "غير متوفر — late"},
        {"note only", QLocale::English, -1, QStringLiteral(" call back "), "call back"},
        {"chip only", QLocale::English, 2, {}, "Duplicate order"},
        {"chip tapped twice", QLocale::English, -2, {}, std::nullopt},
        {"nothing", QLocale::English, -1, QStringLiteral("   "), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLanguage(c.language);
        const OrderRef order = placed();
        ASSERT_TRUE(order);
        // Held by a QPointer because a successful send closes the modal and deletes the form;
        // closing() then sees a null pointer and not a dangling one.
        const QPointer<QWidget> form = CancelOrderModal::show(&window, view(), order, granted);
        test::drainEvents();
        const QList<AppFilterChip*> chips = form->findChildren<AppFilterChip*>(QStringLiteral("cancelReason"));
        // Asserted before the chips are indexed. In this order index 1 is "Out of stock" and index
        // 2 "Duplicate order", which is where the expected reasons come from.
        ASSERT_EQ(chips.size(), 3);
        if (c.chip >= 0) {
            QTest::mouseClick(chips[c.chip], Qt::LeftButton);
        } else if (c.chip == -2) {
            // The selected state is checked after each tap. Without the first check a chip that
            // ignores taps altogether would pass as well, since it also ends up unselected.
            QTest::mouseClick(chips[0], Qt::LeftButton);
            test::drainEvents();
            EXPECT_TRUE(chips[0]->isSelected());
            QTest::mouseClick(chips[0], Qt::LeftButton);
            test::drainEvents();
            EXPECT_FALSE(chips[0]->isSelected());
        }
        form->findChild<AppInput*>(QStringLiteral("cancelNote"))->setText(c.note);
        // Marks where this case's requests begin. The desk keeps the requests of the earlier cases
        // too, and theirs go to the same path.
        const size_t seenBefore = desk().seen().size();
        QTest::mouseClick(sendOf(form), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return closing(form); }));
        ASSERT_EQ(cancelsAccepted(order->id), 1);
        std::optional<OrdersDesk::Seen> sent;
        // Starts at the mark and keeps the last match. That exactly one cancellation took effect
        // is proved separately by cancelsAccepted above.
        for (size_t i = seenBefore; i < desk().seen().size(); ++i) {
            if (desk().seen()[i].path == kCancelPath) {
                sent = desk().seen()[i];
            }
        }
        ASSERT_TRUE(sent);
        if (c.reason) {
            EXPECT_EQ(sent->body.value("reason", std::string()), *c.reason);
        } else {
            // With no chip and a blank note the key itself has to be missing; an empty string
            // under "reason" would fail here.
            EXPECT_FALSE(sent->body.contains("reason")) << sent->body.dump();
        }
    }
}

// The holder has one action state for all orders, so a modal has to tell its own outcome from
// another's. The case keeps the modal's request waiting, lets a different cancellation finish, and
// checks the modal in between.
TEST_F(OrdersEditorsTest, TheCancelModalSendsOnceWhileAwaitingAndIgnoresOthersOutcomes)
{
    const OrderRef mine = placed();
    const OrderRef other = placed();
    ASSERT_TRUE(mine && other);
    const QPointer<QWidget> form = CancelOrderModal::show(&window, view(), mine, granted);
    test::drainEvents();
    AppActionButton* send = sendOf(form);
    // The fault has to be in place before the click. It holds back one request: the second
    // cancellation below goes to the same path and is answered while the first still waits, which
    // is what makes the overlap possible.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), kCancelPath});
    // A double click and Enter on the focused button: one request.
    QTest::mouseClick(send, Qt::LeftButton);
    QTest::mouseClick(send, Qt::LeftButton);
    send->setFocus();
    QTest::keyClick(send, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    QTest::keyClick(send, Qt::Key_Return);
    test::drainEvents();
    // The count is taken after one more Enter with the request already on its way, so it covers
    // both moments: repeated presses before the send is under way and presses while it waits for
    // its answer.
    EXPECT_EQ(backend->countRequests(kCancelPath), 1);
    EXPECT_TRUE(send->showsSpinner());
    // While the answer is outstanding the button that keeps the order cannot be tapped either, so
    // the form does not offer to back out of a request already sent.
    EXPECT_FALSE(form->findChild<AppActionButton*>(QStringLiteral("cancelKeepOrder"))->isTappable());

    // Another order's cancellation succeeding meanwhile leaves the form waiting.
    terminal->bloc->add(OrdersEvents::CancelOrder{other->id, QStringLiteral("x"), other->status});
    // Waits for the desk and for the holder. Acceptance at the desk comes before the answer
    // reaches the holder, so checking the form after the first alone would prove nothing about how
    // it takes the other order's outcome.
    ASSERT_TRUE(waitUntil([&] { return cancelsAccepted(other->id) == 1 && state().all.action.asLoaded(); }));
    test::drainEvents();
    EXPECT_FALSE(closing(form));
    EXPECT_TRUE(send->showsSpinner());

    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return closing(form); }));
    EXPECT_EQ(cancelsAccepted(mine->id), 1);
    // Two requests in all: this modal's one and the other order's, which was added straight to the
    // bloc.
    EXPECT_EQ(backend->countRequests(kCancelPath), 2);

    // Closed while its cancellation is on its way: the success that follows
    // leaves the modal opened since then alone.
    const OrderRef third = placed();
    const QPointer<QWidget> leaving = CancelOrderModal::show(&window, view(), third, granted);
    test::drainEvents();
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), kCancelPath});
    QTest::mouseClick(sendOf(leaving), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    // Closes the modal with its request still held. The request is not called back: the desk
    // accepts it below, after the release, when its modal is already on its way out.
    routeOf(leaving)->close();
    test::drainEvents();
    // Serves as a bystander: nothing is sent from it. It has to survive the success of the third
    // order's cancellation, which belongs to the modal closed just before.
    const QPointer<QWidget> next = CancelOrderModal::show(&window, view(), other, granted);
    test::drainEvents();
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return cancelsAccepted(third->id) == 1 && state().all.action.asLoaded(); }));
    test::drainEvents();
    ASSERT_TRUE(next);
    EXPECT_FALSE(closing(next));
}

// A refusal leaves three things to check: the message in the banner, the order's stored status,
// and a form that can be sent again. The status is read back from the desk, not from the holder.
TEST_F(OrdersEditorsTest, ARefusedCancellationShowsItsMessageAndChangesNothing)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QString shown;
    };
    // The first message carries a tag, and the expected text is the same string with the tag still
    // in it, so the label has to hold the message character by character.
    const Case cases[] = {
        {"no right", 403, R"({"status":"error","message":{"en":"You may not cancel orders <img src=file:///x>","ar":"لا يمكنك"}})",
         QStringLiteral("You may not cancel orders <img src=file:///x>")},
        {"invalid", 422, R"({"status":"error","message":{"en":"The order is already canceled","ar":"الطلب ملغي"}})",
         QStringLiteral("The order is already canceled")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrderRef order = placed();
        const QPointer<QWidget> form = CancelOrderModal::show(&window, view(), order, granted);
        test::drainEvents();
        backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = kCancelPath,
                                .status = c.status, .body = c.body});
        QTest::mouseClick(sendOf(form), Qt::LeftButton);
        // Waiting for the banner, not for a failed state in the holder, also proves that the form
        // itself reacted to the refusal.
        ASSERT_TRUE(waitUntil([&] { return form->findChild<ZarvoErrorBanner*>(QStringLiteral("cancelError")) != nullptr; }));
        test::drainEvents();
        EXPECT_FALSE(closing(form));
        EXPECT_EQ(cancelsAccepted(order->id), 0);
        EXPECT_EQ(QString::fromStdString(desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("order"), order->id)->value(
                      "status", std::string())),
                  QStringLiteral("pending"));
        const auto* banner = form->findChild<ZarvoErrorBanner*>(QStringLiteral("cancelError"));
        QStringList texts;
        for (const KitLabel* label : banner->findChildren<KitLabel*>()) {
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains(c.shown)) << texts.join(u'|').toStdString();
        // The send button has to come back from its waiting state, otherwise the user could read
        // the message but not try again.
        EXPECT_TRUE(sendOf(form)->isTappable());
        routeOf(form)->close();
        test::drainEvents();
    }
}

// The driver lists the desk was asked for, as (search, page).
std::vector<std::pair<QString, QString>> driverLists(const OrdersDesk& desk, size_t from)
{
    // Reads the desk's record from index `from` onwards in the order of arrival, so comparing the
    // result with a list also checks the order and that nothing was asked twice.
    std::vector<std::pair<QString, QString>> asked;
    for (size_t i = from; i < desk.seen().size(); ++i) {
        const OrdersDesk::Seen& seen = desk.seen()[i];
        if (seen.path == kDriversPath) {
            // Takes the first value of a query key, or an empty string if the key is missing. A
            // request without a search and one with an empty search therefore look the same, as in
            // ("", "1") for the first page.
            const auto value = [&](const char* key) {
                const auto found = seen.query.find(QString::fromLatin1(key));
                return found == seen.query.end() || found->second.empty() ? QString() : found->second.front();
            };
            asked.emplace_back(value("search"), value("page"));
        }
    }
    return asked;
}

// Feeds the drawer a ready list, with no request involved, and resizes it around the width at
// which a second column fits. Only the first driver has a phone number, so the card heights show
// how the number is laid out.
TEST_F(OrdersEditorsTest, TheDriverGridStandsTwoCardsARowFrom412)
{
    std::vector<DriverEntity> three;
    for (qint64 id : {1001, 1002, 1003}) {
        three.push_back(DriverEntity{.id = id,
                                     .name = QStringLiteral("سائق %1").arg(id),
                                     .phoneNumber = id == 1001 ? std::optional(QStringLiteral("+966501234567")) : std::nullopt});
    }
    DriversSection drivers;
    drivers.list = PagedAsync<DriverEntity>::loaded(three, nullptr);
    auto* drawer = new AssignDriverDrawer({.drivers = drivers, .compact = true}, &window);
    // The screens' body size (the test's default font is smaller).
    QFont body = drawer->font();
    body.setPixelSize(16);
    drawer->setFont(body);
    drawer->show();
    struct Case {
        int width;
        int columns;
    };
    // The widths cross the limit in both directions, 411 to 412 and back to 360, so the columns
    // have to be worked out again on every resize and not just when the drawer is built.
    for (const Case c : {Case{411, 1}, Case{412, 2}, Case{360, 1}, Case{480, 2}}) {
        drawer->resize(c.width, 600);
        test::drainEvents();
        // Makes sure that no margin or scroll bar takes width from the list. Otherwise 411 and 412
        // would not be the widths the column rule really sees.
        ASSERT_EQ(drawer->scrollArea()->viewport()->width(), c.width);
        EXPECT_EQ(drawer->columns(), c.columns) << c.width;
        // The odd card opens a row of its own.
        EXPECT_EQ(drawer->cards()[2]->y() > drawer->cards()[0]->y(), true) << c.width;
        // With three cards and two columns, cards 0 and 1 share the first row and card 2 starts
        // the second. With one column each card has a row of its own, so the first two tops
        // differ.
        EXPECT_EQ(drawer->cards()[1]->y() == drawer->cards()[0]->y(), c.columns == 2) << c.width;
        // Too narrow for the whole number beside the id, the phone takes a
        // line of its own (the row with it grows) rather than losing digits.
        EXPECT_EQ(drawer->cards()[0]->height() > drawer->cards()[2]->height(), c.width == 412) << c.width;
    }
    // Assign waits for a chosen card.
    EXPECT_FALSE(drawer->assignButton()->isTappable());
    // cardOf takes a position in the list, while chosen() answers with a driver id: position 1 is
    // the second driver, 1002.
    ASSERT_NE(drawer->cardOf(1), nullptr);
    QTest::mouseClick(drawer->cardOf(1), Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(drawer->chosen(), std::optional<qint64>(1002));
    EXPECT_TRUE(drawer->assignButton()->isTappable());
    delete drawer;
}

// Walks the list through its states in one drawer: failed with a retry button, loaded, searched,
// and empty. The searches depend on the virtual clock, so the pause between letters is exact.
TEST_F(OrdersEditorsTest, TheDriverSearchWaitsForAPauseAndAnEmptyAnswerOrAFailureSaySo)
{
    const OrderRef order = placed();
    const size_t from = desk().seen().size();
    // The fault is added before the drawer opens, because opening it asks for the first page at
    // once. The retry then gets a normal answer with the fifteen drivers of that page.
    backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("GET"), .path = kDriversPath, .status = 500});
    const QPointer<QWidget> drawerWidget = openAssignDriver(&window, terminal->bloc, order, true, false, granted);
    auto* drawer = static_cast<AssignDriverDrawer*>(drawerWidget.data());
    ASSERT_TRUE(waitUntil([&] { return drawer->findChild<AppActionButton*>(QStringLiteral("driversRetry")) != nullptr; }));
    test::drainEvents();
    QTest::mouseClick(drawer->findChild<AppActionButton*>(QStringLiteral("driversRetry")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return drawer->listed() == 15; }));

    // Typed a letter at a time with short pauses: one search, for the whole word.
    const size_t typed = desk().seen().size();
    drawer->searchBar()->setFocus();
    const auto type = [&](const QString& text) {
        // A key event built by hand, so that one press can carry any text: an Arabic letter, or
        // the whole phrase used further down.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(drawer->searchBar(), &press);
    };
    for (const QString& letter : {QStringLiteral("ع"), QStringLiteral("ل"), QStringLiteral("ي")}) {
        type(letter);
        // Stops 50 ms short of the pause after each letter. A pause counted from the first letter
        // would run out during the second one, so the empty list below shows that each key starts
        // the wait again.
        clock.advance(AssignDriverDrawer::kSearchDebounce - std::chrono::milliseconds(50));
        test::drainEvents();
    }
    EXPECT_TRUE(driverLists(desk(), typed).empty());
    // The last letter was already followed by the pause less 50 ms; these 50 ms complete it and
    // the search goes out.
    clock.advance(std::chrono::milliseconds(50));
    ASSERT_TRUE(waitUntil([&] { return !driverLists(desk(), typed).empty() && state().drivers.list.isLoaded(); }));
    test::drainEvents();
    // One entry for three letters: the whole word, and page 1, since a new search starts the list
    // from its beginning.
    EXPECT_EQ(driverLists(desk(), typed), (std::vector<std::pair<QString, QString>>{{QStringLiteral("علي"), QStringLiteral("1")}}));
    for (const DriverEntity& driver : state().drivers.list.itemsOrEmpty()) {
        EXPECT_TRUE(driver.name.contains(QStringLiteral("علي"))) << driver.name.toStdString();
    }
    EXPECT_EQ(drawer->listed(), int(state().drivers.list.itemsOrEmpty().size()));

    // With the old word selected, the next text replaces it and is not appended to it.
    drawer->searchBar()->selectAll();
    type(QStringLiteral("nobody here"));
    clock.advance(AssignDriverDrawer::kSearchDebounce);
    ASSERT_TRUE(waitUntil([&] { return drawer->findChild<KitLabel*>(QStringLiteral("noDrivers")) != nullptr; }));
    EXPECT_EQ(drawer->findChild<KitLabel*>(QStringLiteral("noDrivers"))->text(), QStringLiteral("No drivers found"));
    EXPECT_TRUE(drawer->cards().isEmpty());
    // Looks back to before the drawer opened: the first list the desk recorded was the unsearched
    // first page.
    const auto first = driverLists(desk(), from);
    EXPECT_EQ(first.front(), (std::pair<QString, QString>{QString(), QStringLiteral("1")}));
    ModalRoute::of(drawer)->close();
    test::drainEvents();
}

// Checks two savings at once: a page is asked for only near the end and while there is one left,
// and cards exist only around the view. The drawer's cardOf returns null for a driver that has no
// card yet, which is how the case sees the difference.
TEST_F(OrdersEditorsTest, TheDriverGridLoadsMoreOnlyWhenTheListCanAndBuildsOnlyTheCardsNearTheView)
{
    const OrderRef order = placed();
    // A lower window, so that fifteen cards overflow the list. The assertion on the bar's maximum
    // below makes sure that there is a position outside the loading distance to start from.
    window.resize(900, 620);
    test::drainEvents();
    auto* drawer = static_cast<AssignDriverDrawer*>(openAssignDriver(&window, terminal->bloc, order, true, false, granted));
    ASSERT_TRUE(waitUntil([&] { return drawer->listed() == 15; }));
    test::drainEvents();
    QScrollBar* bar = drawer->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), AssignDriverDrawer::kLoadMoreDistance);
    const size_t from = desk().seen().size();
    const int lists = backend->countRequests(kDriversPath);
    // Short of the last 240: nothing.
    bar->setValue(bar->maximum() - AssignDriverDrawer::kLoadMoreDistance - 1);
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(kDriversPath), lists);
    // Within it, while the next page is on its way: one request however far it scrolls.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("GET"), kDriversPath});
    bar->setValue(bar->maximum() - AssignDriverDrawer::kLoadMoreDistance);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    // Moves the bar about within the loading distance while the page is held back. Each move
    // passes the same test again, so the drawer has to remember that a page is already on its way.
    bar->setValue(bar->maximum());
    bar->setValue(bar->maximum() - 10);
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(kDriversPath), lists + 1);
    // Remembers the cards that exist before the page arrives, with their positions. A QPointer
    // turns null if its card is deleted, so a rebuilt card is noticed even if the new one stands
    // in the same place.
    std::vector<std::pair<int, QPointer<QWidget>>> shown;
    for (int i = 0; i < drawer->listed(); ++i) {
        if (QWidget* card = drawer->cardOf(i)) {
            shown.emplace_back(i, card);
        }
    }
    ASSERT_FALSE(shown.empty());
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return drawer->listed() == 30; }));
    test::drainEvents();
    // Lets a short timer run out, so that cards built a moment after the page arrived are in place
    // before they are counted and measured.
    clock.advance(std::chrono::milliseconds(50));
    test::drainEvents();
    // The page appended rebuilt none of the cards shown...
    for (const auto& [index, card] : shown) {
        EXPECT_TRUE(card && drawer->cardOf(index) == card) << "driver " << index << " rebuilt";
    }
    // ...and built none for drivers more than a row beyond the view.
    const int top = bar->value();
    const int bottom = top + drawer->scrollArea()->viewport()->height();
    // Fewer cards than drivers, and none for the last of the thirty, since the bar has not been
    // moved to the new end yet.
    EXPECT_LT(drawer->cards().size(), drawer->listed());
    EXPECT_EQ(drawer->cardOf(drawer->listed() - 1), nullptr);
    for (QWidget* card : drawer->cards()) {
        if (card->isVisibleTo(card->parentWidget())) {
            // One card's height plus the gap is the distance of one row, the most a visible card
            // may lie above or below the view.
            const int reach = card->height() + AssignDriverDrawer::kGap;
            EXPECT_TRUE(card->geometry().bottom() >= top - reach && card->y() <= bottom + reach)
                << card->y() << " outside " << top << ".." << bottom;
        }
    }
    bar->setValue(bar->maximum());
    // The third page completes the list, as the two further requests compared at the end show.
    // After it there is no next page for the scroll position to ask for.
    ASSERT_TRUE(waitUntil([&] { return drawer->listed() == OrdersDesk::kDriverCount; }));
    test::drainEvents();
    // Every page is in: the end asks for nothing.
    const size_t afterAll = desk().seen().size();
    bar->setValue(bar->maximum() - 5);
    bar->setValue(bar->maximum());
    test::drainEvents();
    EXPECT_TRUE(driverLists(desk(), afterAll).empty());
    // Exactly pages 2 and 3, in this order and without a search. A page asked for twice or skipped
    // would change the list.
    EXPECT_EQ(driverLists(desk(), from),
              (std::vector<std::pair<QString, QString>>{{QString(), QStringLiteral("2")}, {QString(), QStringLiteral("3")}}));
    ModalRoute::of(drawer)->close();
    test::drainEvents();
}

// Assignments of all orders report into the same place in the holder, so the drawer has to
// recognise its own. The first half overlaps two of them, the second has one refused and checks
// that the choice and the stored driver stay.
TEST_F(OrdersEditorsTest, AnAssignmentIsSentOnceAndOnlyItsOwnAnswerClosesTheDrawer)
{
    const OrderRef order = placed();
    const OrderRef other = placed();
    const QPointer<QWidget> drawerWidget = openAssignDriver(&window, terminal->bloc, order, true, false, granted);
    auto* drawer = static_cast<AssignDriverDrawer*>(drawerWidget.data());
    ASSERT_TRUE(waitUntil([&] { return drawer->listed() == 15; }));
    test::drainEvents();
    ASSERT_NE(drawer->cardOf(3), nullptr);
    QTest::mouseClick(drawer->cardOf(3), Qt::LeftButton);
    // Holds this drawer's request, so that the other order's assignment, sent to the same path, is
    // answered first.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), kAssignPath});
    AppActionButton* assign = drawer->assignButton();
    QTest::mouseClick(assign, Qt::LeftButton);
    QTest::mouseClick(assign, Qt::LeftButton);
    assign->setFocus();
    QTest::keyClick(assign, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    EXPECT_TRUE(assign->showsSpinner());
    // Another order's assignment landing meanwhile leaves this drawer open.
    terminal->bloc->add(OrdersEvents::AssignOrderDriver{other->id, OrdersDesk::kFirstDriverId, other->status});
    // Loaded here is the other order's outcome, since this drawer's own request is still held. A
    // drawer that looked at the state alone would close now.
    ASSERT_TRUE(waitUntil([&] { return state().drivers.assign.asLoaded() != nullptr; }));
    test::drainEvents();
    EXPECT_FALSE(closing(drawerWidget));
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return closing(drawerWidget); }));
    EXPECT_EQ(backend->countRequests(kAssignPath), 2);
    const auto stored = desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("order"), order->id);
    // The desk numbers its drivers without gaps from kFirstDriverId in the order they are listed,
    // so the card at position 3 is that id plus 3.
    EXPECT_EQ((*stored)["driver"].value("id", qint64(0)), OrdersDesk::kFirstDriverId + 3);

    // Refused (no right): the drawer stays, with its choice, and nothing changed.
    const QPointer<QWidget> again = openAssignDriver(&window, terminal->bloc, other, true, false, granted);
    auto* second = static_cast<AssignDriverDrawer*>(again.data());
    ASSERT_TRUE(waitUntil([&] { return second->listed() == 15; }));
    test::drainEvents();
    ASSERT_NE(second->cardOf(5), nullptr);
    QTest::mouseClick(second->cardOf(5), Qt::LeftButton);
    backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = kAssignPath,
                            .status = 403, .body = R"({"status":"error","message":{"en":"Not allowed","ar":"غير مسموح"}})"});
    QTest::mouseClick(second->assignButton(), Qt::LeftButton);
    // Waits for the failure in the holder before looking at the drawer. Checking earlier would
    // find it open simply because no answer had come.
    ASSERT_TRUE(waitUntil([&] { return state().drivers.assign.asFailed() != nullptr; }));
    test::drainEvents();
    EXPECT_FALSE(closing(again));
    EXPECT_EQ(second->chosen(), std::optional<qint64>(OrdersDesk::kFirstDriverId + 5));
    EXPECT_TRUE(second->assignButton()->isTappable());
    // The driver is still the one given by the event in the first half. Position 5, chosen in the
    // refused drawer, did not reach the stored order.
    EXPECT_EQ((*desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("order"), other->id))["driver"].value("id", qint64(0)),
              OrdersDesk::kFirstDriverId);
    ModalRoute::of(second)->close();
    test::drainEvents();
}

TEST_F(OrdersEditorsTest, ASubOrdersDriverIsNamedByItsSubOrderAndItsAnswerClosesTheDrawer)
{
    // Fills the location with orders and sub-orders; the pending sub-order the case needs is
    // picked from them by its status.
    desk().seed(kEditorsTenant, kEditorsLocation, 6, 6);
    const std::vector<qint64> subs = desk().ids(kEditorsTenant, kEditorsLocation, QStringLiteral("sub_order"), QStringLiteral("sub-pending"));
    ASSERT_FALSE(subs.empty());
    // The entity is put together by hand from what the drawer needs: id, type, details and the
    // status as the desk has it, so that the request starts from the same state as the stored
    // sub-order.
    auto sub = std::make_shared<OrderEntity>();
    sub->id = subs.front();
    sub->type = OrderType::subOrder;
    sub->status = QString::fromStdString(
        desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("sub_order"), sub->id)->value("status", std::string()));
    sub->details = SubOrderDetails{};
    const QPointer<QWidget> drawerWidget = openAssignDriver(&window, terminal->bloc, sub, false, true, granted);
    auto* drawer = static_cast<AssignDriverDrawer*>(drawerWidget.data());
    ASSERT_TRUE(waitUntil([&] { return drawer->listed() == 15; }));
    test::drainEvents();
    ASSERT_NE(drawer->cardOf(2), nullptr);
    QTest::mouseClick(drawer->cardOf(2), Qt::LeftButton);
    QTest::mouseClick(drawer->assignButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closing(drawerWidget); })) << state().drivers.assign.toString().toStdString();
    const OrdersDesk::Seen* sent = nullptr;
    // Goes through the whole record and keeps the last match. The pointer leads into the desk's
    // own list and is read before the case sends anything else.
    for (const OrdersDesk::Seen& seen : desk().seen()) {
        if (seen.path.endsWith(QLatin1String("/sub/order/assign"))) {
            sent = &seen;
        }
    }
    ASSERT_TRUE(sent);
    // Named by its wire key, the text the back-end knows it by.
    EXPECT_EQ(sent->body.value("sub_order_id", std::string()), sub->subOrderWireKey().toStdString());
    // The body names the driver by id, and the stored sub-order has to carry the same one:
    // position 2, so the first id plus 2.
    EXPECT_EQ(sent->body.value("driver_id", qint64(0)), OrdersDesk::kFirstDriverId + 2);
    EXPECT_EQ((*desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("sub_order"), sub->id))["driver"].value("id", qint64(0)),
              OrdersDesk::kFirstDriverId + 2);
}

// The flashes shown since `after` (a serial), each as "title | message".
QStringList flashesSince(int after)
{
    QStringList shown;
    // Covers the cards that are still showing, not a history, so callers read it right after the
    // outcome. A flash without a message keeps the separator and ends in " | ", which the expected
    // texts include.
    for (AppFlashCard* card : AppFlash::cards()) {
        if (card->serial() > after) {
            shown << card->message()->title() + QStringLiteral(" | ") + card->message()->message();
        }
    }
    return shown;
}

int lastFlashSerial()
{
    // Zero stands for "none so far", so that flashesSince then accepts every card with a positive
    // serial.
    const QList<int> serials = AppFlash::serials();
    return serials.isEmpty() ? 0 : serials.last();
}

// Runs the same steps over orders with and without a driver, over sub-orders and over refusals,
// and compares the drawer's title, the flashes and the one outcome the opener hears. The cases
// build on each other, so their order matters.
TEST_F(OrdersEditorsTest, AnAssignmentSaysWhetherItReplacedADriverAndTellsItsOpenerHowItEnded)
{
    desk().seed(kEditorsTenant, kEditorsLocation, 6, 6);
    const std::vector<qint64> subs = desk().ids(kEditorsTenant, kEditorsLocation, QStringLiteral("sub_order"), QStringLiteral("sub-pending"));
    ASSERT_GE(subs.size(), 2U);
    const auto subOrder = [&](qint64 id) {
        auto sub = std::make_shared<OrderEntity>();
        sub->id = id;
        sub->type = OrderType::subOrder;
        sub->status = QString::fromStdString(
            desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("sub_order"), id)->value("status", std::string()));
        sub->details = SubOrderDetails{};
        return OrderRef(sub);
    };
    const OrderRef fresh = placed();
    ASSERT_FALSE(fresh->hasOrderDriver());
    // The path is left empty here and filled in when the fault is used, because orders and
    // sub-orders are assigned through different routes.
    const auto refused = [](const char* body) {
        return Fault{.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = QString(), .status = 422,
                     .body = body};
    };
    struct Case {
        const char* name;
        QLocale::Language language;
        std::function<OrderRef()> order;
        bool orderLevel;
        std::optional<Fault> fault;
        bool omitMessage;
        QString title;
        QStringList flashes;
        bool assigned;
    };
    // Carries the order from one case to the next: an order-level success stores the entity its
    // outcome reported, and the following cases open over it. It stands before the table because
    // the functions there refer to it.
    OrderRef assignedBefore;
    const Case cases[] = {
        {"first driver", QLocale::English, [&] { return fresh; }, true, std::nullopt, false,
         QStringLiteral("Assign Driver "), {QStringLiteral("Driver Assigned | Done.")}, true},
        // The holder's copy now carries the driver the first case gave it.
        {"another driver", QLocale::Arabic, [&] { return assignedBefore; }, true, std::nullopt, false,
         QStringLiteral("تغيير السائق "), {QStringLiteral("تم تغيير السائق | تم.")}, true},
        {"order, no message", QLocale::English, [&] { return assignedBefore; }, true, std::nullopt, true,
         QStringLiteral("Change Driver "), {QStringLiteral("Driver Changed | ")}, true},
        {"sub-order", QLocale::Arabic, [&] { return subOrder(subs[0]); }, false, std::nullopt, false,
         QStringLiteral("تعيين سائق "), {QStringLiteral("تم. | ")}, true},
        {"sub-order, no message", QLocale::English, [&] { return subOrder(subs[1]); }, false, std::nullopt, true,
         QStringLiteral("Assign Driver "), {}, true},
        {"refused in words", QLocale::Arabic, [&] { return assignedBefore; }, true,
         refused(R"({"status":"error","message":{"en":"Not allowed","ar":"غير مسموح"}})"), false,
         QStringLiteral("تغيير السائق "), {QStringLiteral("غير مسموح | ")}, false},
        {"refused without words", QLocale::English, [&] { return assignedBefore; }, true,
         refused(R"({"status":"error"})"), false, QStringLiteral("Change Driver "), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLanguage(c.language);
        // Set for each case, so that the desk leaves the message out of its answer just where the
        // case says so. The flash then has a title alone or, for a sub-order, does not appear.
        desk().quirks().omitMessage = c.omitMessage;
        // Called here and not when the table was built. "another driver" would otherwise get the
        // null reference that assignedBefore still was at that time.
        const OrderRef order = c.order();
        ASSERT_TRUE(order);
        std::vector<DriverAssignmentOutcome> heard;
        const QPointer<QWidget> drawerWidget =
            openAssignDriver(&window, terminal->bloc, order, c.orderLevel, false, granted,
                             [&](const DriverAssignmentOutcome& outcome) { heard.push_back(outcome); });
        auto* drawer = static_cast<AssignDriverDrawer*>(drawerWidget.data());
        ASSERT_TRUE(waitUntil([&] { return drawer->listed() == 15; }));
        test::drainEvents();
        // The title is the case's wording followed by the order's reference in the same language.
        // "Change" in place of "Assign" comes from the order already having a driver before
        // anything is sent.
        EXPECT_EQ(ModalRoute::of(drawer)->title().toStdString(),
                  QString(c.title + orderRef(*order, c.language == QLocale::Arabic)).toStdString());
        ASSERT_NE(drawer->cardOf(4), nullptr);
        QTest::mouseClick(drawer->cardOf(4), Qt::LeftButton);
        if (c.fault) {
            // The table is const, so the fault is copied before its path is filled in for the
            // route this case uses.
            Fault fault = *c.fault;
            fault.path = c.orderLevel ? kAssignPath : QStringLiteral("/api/location/sub/order/assign");
            backend->addFault(fault);
        }
        // Taken just before the send, so flashes of earlier cases that are still showing are not
        // counted.
        const int before = lastFlashSerial();
        QTest::mouseClick(drawer->assignButton(), Qt::LeftButton);
        // The opener hears of successes and refusals alike, which makes this the one condition
        // that suits every case, including those that show no flash.
        ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
        test::drainEvents();
        EXPECT_EQ(flashesSince(before).join(u'\n').toStdString(), c.flashes.join(u'\n').toStdString());
        // One outcome per assignment. A second call, for instance from the closing that follows a
        // success, would fail here.
        ASSERT_EQ(heard.size(), 1U);
        EXPECT_EQ(heard.front().assigned, c.assigned);
        EXPECT_EQ(closing(drawerWidget), c.assigned);
        if (c.assigned) {
            ASSERT_TRUE(heard.front().order);
            EXPECT_EQ(heard.front().order->id, order->id);
            if (c.orderLevel) {
                EXPECT_TRUE(heard.front().order->hasOrderDriver());
                // From the first case on the holder's order has a driver, which is what turns
                // "Driver Assigned" into "Driver Changed" in the next ones.
                assignedBefore = heard.front().order;
            }
        } else {
            // A refused drawer stays open, so the case closes it itself before the next one opens.
            ModalRoute::of(drawer)->close();
        }
        test::drainEvents();
    }
    desk().quirks().omitMessage = false;
}

// The detail pane an assignment was made from shows the driver at once,
// whether the back-end's answer carried the order (folded in, nothing read
// again) or only its message (the detail is read again, once).
TEST_F(OrdersEditorsTest, TheOpenDetailShowsTheDriverItsEditLinkAssignedAtOnce)
{
    desk().seed(kEditorsTenant, kEditorsLocation, 6, 6);
    // The pane takes both its right to offer the link and the editors behind it from these
    // services, so the click below goes through the same entry point the screens use.
    auto services = std::make_shared<OrdersPageServices>();
    services->mayEditOrders = [] { return true; };
    OrdersEditorsNeeds needs;
    needs.right = granted;
    services->editors = makeOrdersEditors(needs);
    terminal->bloc->add(OrdersEvents::SelectDataset{OrderDataset::subOrders});
    terminal->bloc->add(test::tabLoad(OrderDataset::subOrders, std::nullopt, true));
    std::vector<OrderRef> subs;
    ASSERT_TRUE(waitUntil([&] {
        // The condition runs again on each poll, so the list starts empty each time; otherwise a
        // sub-order found twice would count as two.
        subs.clear();
        for (const OrderRef& listed : test::tabOf(state().subOrders, "all").itemsOrEmpty()) {
            if (subOrderTakesDriver(*listed) && !listed->hasAssignedDriver()) {
                subs.push_back(listed);
            }
        }
        return subs.size() >= 2;
    }));
    const QString assignPath = QStringLiteral("/api/location/sub/order/assign");
    const QString detailPath = QStringLiteral("/api/location/order/details");
    struct Case {
        const char* name;
        QLocale::Language language;
        bool answerCarriesOrder;
    };
    const Case cases[] = {{"answer with the order", QLocale::English, true},
                          {"answer with its message only", QLocale::Arabic, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        setLanguage(c.language);
        // Each case takes a sub-order of its own. The first one has a driver after its case and
        // would no longer show the starting state.
        const OrderRef sub = subs[i];
        terminal->bloc->add(OrdersEvents::SelectOrder{sub});
        OrdersDetailPane pane({terminal->bloc, services}, &window);
        pane.resize(600, 800);
        pane.show();
        // The detail loads after the selection. The id is compared so that a pane still showing
        // the previous sub-order is not taken for this one, and the link has to be there before it
        // can be clicked.
        ASSERT_TRUE(waitUntil([&] {
            return pane.detail() && pane.detail()->order() && pane.detail()->order()->id == sub->id &&
                   pane.detail()->findChild<KitTapTarget*>(QStringLiteral("assignDriverLink"));
        }));
        test::drainEvents();
        QTest::mouseClick(pane.detail()->findChild<KitTapTarget*>(QStringLiteral("assignDriverLink")), Qt::LeftButton);
        QPointer<AssignDriverDrawer> drawer;
        // A drawer closed by the previous case may still be among the window's children, so the
        // search skips those on their way out and keeps the open one.
        for (AssignDriverDrawer* open : window.findChildren<AssignDriverDrawer*>()) {
            drawer = closing(QPointer<QWidget>(open)) ? drawer : QPointer(open);
        }
        ASSERT_TRUE(drawer);
        ASSERT_TRUE(waitUntil([&] { return drawer->listed() == 15; }));
        QTest::mouseClick(drawer->cardOf(4), Qt::LeftButton);
        if (!c.answerCarriesOrder) {
            // The back-end carries the assignment out (here through another
            // terminal, with the same driver) and answers with words only.
            test::OrdersTerminal other(kEditorsLocation);
            // Takes the driver from the open drawer, so the state the desk ends up with is the one
            // the drawer's own request will ask for.
            AssignDriverParams params;
            params.body = Json{{"sub_order_id", sub->subOrderWireKey().toStdString()}, {"driver_id", *drawer->chosen()}};
            other.bloc->add(OrdersEvents::AssignDriver{params, sub->status, sub->id});
            // The desk has to hold the driver before the drawer sends. Otherwise the detail read
            // again afterwards could still come back without one.
            ASSERT_TRUE(waitUntil([&] {
                const auto stored = desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("sub_order"), sub->id);
                return stored && stored->contains("driver") && !(*stored)["driver"].is_null();
            }));
            // A fault with status 200 stands in for the back-end's answer: a success with words
            // but no order. It is added after the other terminal's assignment, so it meets the
            // drawer's request and not that one.
            backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = assignPath,
                                    .status = 200, .body = R"({"status":"success","message":{"en":"Done.","ar":"تم."}})"});
        }
        const auto stored = [&] { return desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("sub_order"), sub->id); };
        // Counted before the send, so that the difference below covers just the reads caused by
        // the assignment and not the one that filled the pane.
        const int detailsBefore = backend->countRequests(detailPath);
        QTest::mouseClick(drawer->assignButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return closing(QPointer<QWidget>(drawer.data())); }));
        ASSERT_TRUE(stored() && (*stored())["driver"].is_object());
        // The expected name comes from the stored sub-order, so the pane is compared with what the
        // back-end holds.
        const QString driver = QString::fromStdString((*stored())["driver"]["name"].get<std::string>());
        ASSERT_TRUE(waitUntil([&] { return pane.detail()->texts().contains(driver); })) << pane.detail()->texts().join(u'|').toStdString();
        test::drainEvents();
        // None when the answer brought the order, because the holder has it already; one when
        // there were words alone, as the driver's name can then come only from reading the detail
        // again.
        EXPECT_EQ(backend->countRequests(detailPath) - detailsBefore, c.answerCarriesOrder ? 0 : 1);
        backend->clearFaults();
    }
}

QStringList keysOf(const QList<DynamicFilterField>& fields)
{
    // Keeps the order of the fields, so comparing two key lists also compares the order in which
    // the sheet offers them.
    QStringList keys;
    for (const DynamicFilterField& field : fields) {
        keys << field.key;
    }
    return keys;
}

TEST_F(OrdersEditorsTest, TheFilterSheetOffersTheFieldsOfTheChosenTypeAndDropsTheRest)
{
    // The fields come from the configuration the server sends, so there is nothing to offer until
    // it has loaded.
    terminal->bloc->add(OrdersEvents::LoadConfig{});
    ASSERT_TRUE(waitUntil([&] { return state().configStatus == SchemaStatus::loaded; }));
    const QStringList orderKeys = keysOf(ordersFilterFields(state(), Json("order")));
    const QStringList subKeys = keysOf(ordersFilterFields(state(), Json("sub_order")));
    // Makes sure the two types really differ: shipping_method belongs to orders alone. Without
    // that difference the dropping below would have nothing to show.
    ASSERT_TRUE(orderKeys.contains(QStringLiteral("shipping_method")));
    ASSERT_TRUE(subKeys.contains(QStringLiteral("filters[sub_order_status]")));
    ASSERT_FALSE(subKeys.contains(QStringLiteral("shipping_method")));

    DynamicFilterSheet* sheet = ordersFilterSheet(&window, terminal->bloc, {}, false, {});
    sheet->setParent(&window);
    // Puts one value of each type into the draft. Changing the leading type then has to remove the
    // value whose field is no longer offered.
    sheet->set(QStringLiteral("shipping_method"), Json::array({"Home Delivery"}));
    sheet->set(QStringLiteral("filters[sub_order_status]"), Json::array({"sub-pending"}));
    struct Case {
        const char* type;
        QStringList offered;
        std::vector<std::string> kept;
    };
    // The expected fields for "all" are those of orders, followed by the sub-order fields not
    // among them yet, so a field both types share appears once.
    QStringList both = orderKeys;
    for (const QString& key : subKeys) {
        if (!both.contains(key)) {
            both << key;
        }
    }
    // The cases run on the same sheet one after another. "sub_order" drops shipping_method and
    // records the type as order_type; "order" then drops the sub-order status, and shipping_method
    // does not come back, so order_type alone is left.
    const Case cases[] = {
        {"all", both, {"filters[sub_order_status]", "shipping_method"}},
        {"sub_order", subKeys, {"filters[sub_order_status]", "order_type"}},
        {"order", orderKeys, {"order_type"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        sheet->setLeading(Json(c.type));
        EXPECT_EQ(keysOf(sheet->offeredFields()), c.offered);
        std::vector<std::string> kept;
        for (auto it = sheet->draft().begin(); it != sheet->draft().end(); ++it) {
            kept.push_back(it.key());
        }
        // Sorted, so that the comparison does not depend on the order in which the draft keeps its
        // keys.
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept);
    }
    // removeDuplicates answers with the number of entries it removed, so zero means that each key
    // was offered once.
    EXPECT_EQ(keysOf(sheet->offeredFields()).removeDuplicates(), 0);
    delete sheet;

    // The sub-orders dataset: its own title and no order-type switch.
    terminal->bloc->add(OrdersEvents::SelectDataset{OrderDataset::subOrders});
    ASSERT_TRUE(waitUntil([&] { return state().activeDataset == OrderDataset::subOrders; }));
    DynamicFilterSheet* subSheet = ordersFilterSheet(&window, terminal->bloc, {}, false, {});
    EXPECT_EQ(keysOf(subSheet->offeredFields()), keysOf(ordersFilterFields(state(), std::nullopt)));
    QStringList titles;
    for (const QLabel* label : subSheet->findChildren<QLabel*>()) {
        titles << label->text();
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("Filter Sub Orders"))) << titles.join(u'|').toStdString();
    delete subSheet;
}

// Follows a filter from the sheet's draft to the holder, the list request and the badge. The sheet
// is opened three times: left without applying, applied, and reset before applying.
TEST_F(OrdersEditorsTest, OnlyApplyChangesTheFiltersAndResetThenApplyClearsThem)
{
    terminal->bloc->add(OrdersEvents::LoadConfig{});
    terminal->bloc->add(test::tabLoad());
    ASSERT_TRUE(waitUntil([&] {
        return state().configStatus == SchemaStatus::loaded && test::tabOf(state().all, "all").isLoaded();
    }));
    // Starts from a tab other than "all", so that the move to "all" caused by the status filter
    // can be seen.
    terminal->bloc->add(OrdersEvents::SelectTab{QStringLiteral("processing")});
    ASSERT_TRUE(waitUntil([&] {
        return state().all.activeTab == QLatin1String("processing") && test::tabOf(state().all, "processing").isLoaded();
    }));
    auto* button = new OrdersFilterButton(terminal->bloc, {}, &window);
    button->show();
    const auto listings = [&] { return backend->countRequests(QStringLiteral("/api/location/orders")); };
    test::drainEvents();
    // Taken after the first loads have settled, so any higher count later comes from the filter.
    const int before = listings();

    // Closed without Apply: nothing reaches the holder.
    DynamicFilterSheet* sheet = openOrdersFilter(&window, terminal->bloc, {}, false);
    test::drainEvents();
    // Changes the sheet's draft and nothing else, which is why dismissing the sheet is enough to
    // forget it.
    sheet->set(QStringLiteral("filters[order_status]"), Json::array({"processing"}));
    AppModal::dismiss(sheet);
    test::drainEvents();
    EXPECT_TRUE(state().all.filterValues.empty());
    EXPECT_EQ(listings(), before);
    EXPECT_EQ(button->count(), 0);

    // Applied: one SetFilters, the status filter moves the tab to "all", and the list request carries it.
    sheet = openOrdersFilter(&window, terminal->bloc, {}, false);
    test::drainEvents();
    sheet->set(QStringLiteral("filters[order_status]"), Json::array({"processing"}));
    sheet->apply();
    // Waits for the request and for the holder's filters, as the checks below read both.
    ASSERT_TRUE(waitUntil([&] { return listings() > before && !state().all.filterValues.empty(); }));
    test::drainEvents();
    EXPECT_EQ(state().all.activeTab, QStringLiteral("all"));
    EXPECT_EQ(button->count(), 1);
    ASSERT_TRUE(button->button()->badge());
    const OrdersDesk::Seen* listed = nullptr;
    // The earlier list requests went to the same path without a filter; the last one is the
    // request the applied filter caused.
    for (const OrdersDesk::Seen& seen : desk().seen()) {
        if (seen.path == QLatin1String("/api/location/orders")) {
            listed = &seen;
        }
    }
    ASSERT_TRUE(listed);
    // The list of statuses may travel under the plain key or under the key with brackets, and
    // either counts. What matters is that the list request carried the filter.
    const auto status = listed->query.find(QStringLiteral("filters[order_status][]"));
    const auto plain = listed->query.find(QStringLiteral("filters[order_status]"));
    QStringList sent;
    for (const auto& [key, values] : listed->query) {
        sent << key + QLatin1Char('=') + QStringList(values.begin(), values.end()).join(u',');
    }
    EXPECT_TRUE(status != listed->query.end() || plain != listed->query.end()) << sent.join(u'&').toStdString();

    // Reset then Apply: an empty map, and the badge goes.
    sheet = openOrdersFilter(&window, terminal->bloc, {}, false);
    test::drainEvents();
    // Empties the sheet's draft; the holder keeps its filters until Apply hands the empty map
    // over.
    sheet->reset();
    EXPECT_TRUE(sheet->draft().empty());
    EXPECT_FALSE(state().all.filterValues.empty()) << "Reset alone changes nothing";
    sheet->apply();
    ASSERT_TRUE(waitUntil([&] { return state().all.filterValues.empty(); }));
    test::drainEvents();
    EXPECT_EQ(button->count(), 0);
    delete button;
}

// The filter sheet's option pages are named by the server, and the fetcher
// carries the bearer token: it calls only this tenant's own host. A field
// naming another tenant's host (one the user belongs to as well), a foreign
// host or plain http is refused before anything is sent.
TEST_F(OrdersEditorsTest, AServerNamedOptionRouteOffTheTenantsOwnHostSendsNothing)
{
    // The user belongs to "north" as well, so the refusal of that host below does not come from a
    // missing membership but from the terminal working for another tenant.
    session->context.tenantIds = {kEditorsTenant, QStringLiteral("north")};
    const QString suffix = Env::tenant_host_suffex();
    const QString kOptionsPath = QStringLiteral("/api/location/order/catalog/categories");
    struct Case {
        const char* name;
        QString url;
        QString host; // where it would have gone
        bool sent;
    };
    // The relative route and the https address of the own tenant lead to the same place and are
    // sent. The other three differ from the second in one respect each: the tenant in the host
    // name, the whole host, or the scheme.
    const Case cases[] = {
        {"own tenant, relative", kOptionsPath, QStringLiteral("demo.") + suffix, true},
        {"own tenant, https", QStringLiteral("https://demo.") + suffix + kOptionsPath, QStringLiteral("demo.") + suffix, true},
        {"another tenant of the user", QStringLiteral("https://north.") + suffix + kOptionsPath,
         QStringLiteral("north.") + suffix, false},
        {"a foreign host", QStringLiteral("https://collector.example") + kOptionsPath, QStringLiteral("collector.example"), false},
        {"own tenant over http", QStringLiteral("http://demo.") + suffix + kOptionsPath, QStringLiteral("demo.") + suffix, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the address the server's configuration names for the field. The terminal is built
        // anew below, so that its configuration is loaded with this address and not kept from the
        // previous case.
        desk().quirks().driverFieldUrl = c.url;
        terminal = std::make_unique<test::OrdersTerminal>(kEditorsLocation);
        terminal->bloc->add(OrdersEvents::LoadConfig{});
        ASSERT_TRUE(waitUntil([&] { return state().configStatus == SchemaStatus::loaded; }));
        // The allowed cases reach the tenant's host too, so hosts and requests are compared with
        // their counts before this case and not with zero.
        const QStringList hostsBefore = backend->tunnelledHosts();
        const int before = backend->countRequests(kOptionsPath);
        DynamicFilterSheet* sheet = openOrdersFilter(&window, terminal->bloc, ordersOptionsFetcher(*terminal->client));
        test::drainEvents();
        const QList<PaginatedSelectField*> selects = sheet->findChildren<PaginatedSelectField*>();
        ASSERT_EQ(selects.size(), 1) << "the server's field is offered";
        PaginatedSelectField* select = selects.front();
        // Opening the field asks for its first page, which is the moment the address named by the
        // server is used.
        select->open();
        ASSERT_TRUE(waitUntil([&] { return !select->isLoading(); }));
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(kOptionsPath) > before, c.sent);
        if (!c.sent) {
            EXPECT_TRUE(select->firstPageError()) << "the field says it could not load";
            // Goes further than the request count: a request needs a connection to its host first,
            // so an unchanged number of connections to that host shows that the refusal came
            // before the network was used.
            EXPECT_EQ(backend->tunnelledHosts().count(c.host), hostsBefore.count(c.host)) << "no connection was opened";
        }
        select->close();
        AppModal::dismiss(sheet);
        // Lets the sheet finish closing, so that the next case opens its own over an empty window.
        clock.advance(std::chrono::seconds(1));
        test::drainEvents();
    }
}

// ---- editing items ----

const QString kUpdateItemsPath = QStringLiteral("/api/location/order/update/items");
const QString kCatalogItemsPath = QStringLiteral("/api/location/order/catalog/items");
const QString kSubOrderCreatePath = QStringLiteral("/api/location/sub/order/create");

// Adds what the item cases share: orders fit for editing, the catalogue over the terminal's
// repository, and ways to open the flow and reach its rows and buttons. The split cases build on
// it in turn.
class OrdersItemEditorsTest : public OrdersEditorsTest {
protected:
    // A new pending order with at least `lines` lines whose items may be edited.
    OrderRef editable(size_t lines = 2)
    {
        // New orders differ in their lines, so up to twelve are placed until one has enough of
        // them and an id that is not a multiple of 11: 121 is passed over, 122 is taken if it has
        // the lines. If none fits, the failure is recorded and null returned, so callers assert
        // the result.
        for (int i = 0; i < 12; ++i) {
            const OrderRef order = placed();
            if (order && order->items.size() >= lines && order->id % 11 != 0) {
                return order;
            }
        }
        ADD_FAILURE() << "no editable order";
        return nullptr;
    }
    OrdersCatalog catalog()
    {
        // Both use cases share the terminal's repository, so the catalogue goes through the same
        // connection to the back-end as the orders do.
        return {std::make_shared<FetchCatalogUseCase>(terminal->repository),
                std::make_shared<FetchCatalogCategoriesUseCase>(terminal->repository)};
    }
    QWidget* openEdit(const OrderRef& order, EditOrderItemsModal::Options options = {})
    {
        // Fills in the right when the caller left it empty, so a case names it only if the right
        // itself is its subject.
        if (!options.right.holds) {
            options.right = granted;
        }
        QWidget* flow = EditOrderItemsModal::show(&window, terminal->bloc, order, catalog(), std::move(options));
        test::drainEvents();
        return flow;
    }
    // The catalogue tab over a draft, shown at 900 × 700.
    EditOrderItemsAddTab* showPicker(OrderItemsDraft& draft)
    {
        // The picker works on the caller's draft through a pointer, so the draft has to outlive
        // it. The cases delete the picker before their draft goes out of scope.
        auto* picker = new EditOrderItemsAddTab(&draft, catalog(), {}, &window, &window);
        picker->resize(900, 700);
        picker->show();
        return picker;
    }
    static QList<EditItemRow*> rows(QWidget* flow)
    {
        return flow->findChildren<EditItemRow*>(QStringLiteral("editItemRow"));
    }
    // Sets a row's quantity as its stepper reports it.
    static void setRow(QWidget* flow, int row, qint64 quantity)
    {
        // Looks the rows up anew on each call, because a change may replace a row: one set to zero
        // turns into a removed one with Undo in place of its stepper. The assertion ends this
        // helper, not the case that called it.
        const QList<EditItemRow*> shown = rows(flow);
        ASSERT_LT(row, shown.size());
        shown[row]->fields().onChanged(quantity);
        test::drainEvents();
    }
    static AppActionButton* button(QWidget* flow, const char* name)
    {
        return flow->findChild<AppActionButton*>(QString::fromLatin1(name));
    }
    // Uses the full text, so a label shortened for lack of room still compares equal.
    static QString countsText(QWidget* flow) { return flow->findChild<KitLabel*>(QStringLiteral("editCounts"))->fullText(); }
    std::vector<OrdersDesk::Seen> updatesSent(size_t from) const
    {
        // Returns copies, which stay valid while the desk goes on recording requests.
        std::vector<OrdersDesk::Seen> sent;
        for (size_t i = from; i < backend->ordersDesk().seen().size(); ++i) {
            if (backend->ordersDesk().seen()[i].path == kUpdateItemsPath) {
                sent.push_back(backend->ordersDesk().seen()[i]);
            }
        }
        return sent;
    }
};

// Checks the width rules as plain functions, at the values on both sides of each limit, with no
// dialog built.
TEST(OrdersEditorsRules, TheDialogWidensForTheCatalogueFromAnAddTabOf1000)
{
    struct Case {
        double window;
        bool widens;
        double addTab;
    };
    // The add tab is the window less 48, at most 1100: 1048 gives 1000 and widens the dialog, 1047
    // gives 999 and does not, and 2000 would give 1952 but stops at 1100.
    for (const Case c : {Case{1048, true, 1000}, Case{1047, false, 999}, Case{2000, true, 1100}, Case{639, false, 591}}) {
        EXPECT_EQ(EditOrderItemsModal::widensForCatalogue(c.window), c.widens) << c.window;
        EXPECT_EQ(EditOrderItemsModal::addTabWidth(c.window), c.addTab) << c.window;
    }
    struct Columns {
        double width;
        int columns;
    };
    // There are at least two columns and at most six: 100 still gives 2, as 500 does, while 1140
    // already reaches the 6 that 2000 gets.
    for (const Columns c : {Columns{500, 2}, Columns{900, 4}, Columns{100, 2}, Columns{2000, 6}, Columns{1140, 6}}) {
        EXPECT_EQ(EditOrderItemsAddTab::columnsFor(c.width), c.columns) << c.width;
    }
}

// Follows one edit from the rows to the stored order: what counts as a change, what the request
// holds, whose answer closes the flow, and whether the estimate agrees with the total the back-end
// works out.
TEST_F(OrdersItemEditorsTest, AnEditSendsOnlyItsChangesOnceAndClosesOnlyOnItsOwnAnswer)
{
    const OrderRef order = editable(2);
    const OrderRef other = editable(1);
    ASSERT_TRUE(order && other);
    bool savedResult = false;
    const QPointer<QWidget> flow = openEdit(order, {.onClosed = [&](bool saved) { savedResult = saved; }});
    ASSERT_EQ(rows(flow).size(), int(order->items.size()));
    AppActionButton* save = button(flow, "editSave");

    // Up and back down again is no change.
    const qint64 first = order->items[0].quantity;
    setRow(flow, 0, first + 1);
    EXPECT_EQ(countsText(flow), QStringLiteral("1 changed"));
    EXPECT_TRUE(save->isTappable());
    // The draft compares with the saved quantity and does not count the steps taken, so returning
    // to it leaves nothing to save and the button goes back to rest.
    setRow(flow, 0, first);
    EXPECT_EQ(countsText(flow), QStringLiteral("No changes"));
    EXPECT_FALSE(save->isTappable());

    // The first line up by one, the second removed.
    setRow(flow, 0, first + 1);
    // Quantity zero is how a saved line is removed. The row stays in the list so that Undo can
    // bring it back, and it is counted as removed, not as changed.
    setRow(flow, 1, 0);
    EXPECT_EQ(countsText(flow), QStringLiteral("1 changed · 1 removed"));
    ASSERT_TRUE(rows(flow)[1]->isRemoved());
    EXPECT_TRUE(flow->findChild<AppActionButton*>(QStringLiteral("editUndo")));
    const auto struck = [&](int row) {
        return rows(flow)[row]->findChild<KitLabel*>(QStringLiteral("editItemName"))->font().strikeOut();
    };
    EXPECT_TRUE(struck(1)) << "a removed line's name is struck through";
    EXPECT_FALSE(struck(0));
    // The estimate is worked out in halalas before the back-end saves it.
    const auto* summary = flow->findChild<EditTotalSummary*>(QStringLiteral("editTotalSummary"));
    ASSERT_TRUE(summary && summary->estimate());
    // Copied now, because the summary belongs to the flow and goes with it after the save.
    const Halalas estimate = *summary->estimate();

    const size_t from = desk().seen().size();
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), kUpdateItemsPath});
    save->click();
    save->click();
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    // Two clicks come before the request is seen at the back-end and one after it, so the single
    // request counted below covers both moments.
    save->click();
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(kUpdateItemsPath), 1);
    EXPECT_TRUE(save->showsSpinner());
    // The rows are looked up again, since turning them off may have given them new fields.
    EXPECT_FALSE(rows(flow)[0]->fields().enabled) << "nothing changes while the edit is on its way";

    // Another order's edit succeeding meanwhile leaves the flow waiting.
    terminal->bloc->add(OrdersEvents::UpdateOrderItems{
        other->id, {Json{{"id", *other->items[0].lineId}, {"quantity", other->items[0].quantity + 1}}}, other->status});
    // endedFor names the operation, the type and the id, so this waits for the end of the other
    // order's edit and cannot be met by the held one.
    ASSERT_TRUE(waitUntil([&] { return state().all.action.endedFor(QStringLiteral("edit_items"), OrderType::order, other->id); }));
    test::drainEvents();
    EXPECT_FALSE(closing(flow));

    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return closing(flow); }));
    // closing() is already true at the start of the closing; onClosed reports the result later,
    // once the clock has let the modal go.
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return savedResult; }));
    std::vector<OrdersDesk::Seen> mine;
    for (const OrdersDesk::Seen& seen : updatesSent(from)) {
        // The other order's edit went to the same path after the mark, so the requests are
        // separated by the order they name.
        if (seen.body.value("order_id", qint64(0)) == order->id) {
            mine.push_back(seen);
        }
    }
    ASSERT_EQ(mine.size(), 1u);
    // The request holds the changed lines alone, in the order's sequence, with the new quantity
    // and not the difference: a first line of 2 goes out as 3, and the removed line as 0. Further
    // lines of the order do not appear.
    const nlohmann::ordered_json expected = nlohmann::ordered_json::array(
        {{{"id", *order->items[0].lineId}, {"quantity", first + 1}}, {{"id", *order->items[1].lineId}, {"quantity", 0}}});
    EXPECT_EQ(mine[0].body["items"], expected) << mine[0].body.dump();
    const auto stored = desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("order"), order->id);
    EXPECT_EQ((*stored)["items"].size(), order->items.size() - 1);
    // The estimate was worked out before the save and has to match the stored total to the last
    // digit, as both are compared as text.
    EXPECT_EQ(estimate.text(), QString::fromStdString((*stored)["total_price"].get<std::string>()));
}

QString ltrRun(const QString& text)
{
    // Wraps the text in the Unicode marks for a left-to-right isolate and its end. An amount
    // wrapped like this keeps its order inside a right-to-left line.
    return QChar(0x2066) + text + QChar(0x2069);
}

// Guards against rebuilding: pressing plus must leave the pressed stepper, its row and the rows
// beside it in place. QPointers taken before the presses turn null if any of these widgets is
// deleted.
TEST_F(OrdersItemEditorsTest, AStepperChangeShowsTheLinesNewFiguresAndLeavesEveryOtherRowAsItWas)
{
    struct Case {
        QLocale::Language language;
        const char* was; // %1 saved, %2 now
    };
    for (const Case c : {Case{QLocale::English, "was %1 → %2"}, Case{QLocale::Arabic, "كان %1 ← %2"}}) {
        SCOPED_TRACE(c.was);
        setLanguage(c.language);
        const OrderRef order = editable(2);
        ASSERT_TRUE(order && order->items[0].priceInclTax);
        const QPointer<QWidget> flow = openEdit(order);
        const QList<EditItemRow*> before = rows(flow);
        ASSERT_GE(before.size(), 2);
        const QPointer<EditItemRow> changed(before[0]);
        const QPointer<QuantityStepper> stepper(before[0]->stepper());
        const QPointer<EditItemRow> other(before[1]);
        const QPointer<QWidget> otherName(before[1]->findChild<QWidget*>(QStringLiteral("editItemName")));
        const QPointer<QuantityStepper> otherStepper(before[1]->stepper());
        const qint64 saved = order->items[0].quantity;
        // Worked out in whole halalas, a hundredth of a riyal, so that multiplying by the quantity
        // and taking differences below is exact.
        const Halalas unit = Halalas::fromRiyals(order->items[0].priceInclTax->toDouble());
        std::optional<Halalas> firstEstimate;

        // Two presses in a row: the second goes to the same stepper object, which works only if
        // the first left it alive. With 2 saved, the row says "was 2 → 3" and then "was 2 → 4".
        for (const qint64 now : {saved + 1, saved + 2}) {
            stepper->plusButton()->activate();
            test::drainEvents();
            ASSERT_FALSE(changed.isNull()) << "the changed line's row was built again";
            ASSERT_FALSE(stepper.isNull()) << "the pressed stepper was built again (its focus goes with it)";
            EXPECT_EQ(stepper->value(), now);
            ASSERT_FALSE(other.isNull() || otherName.isNull() || otherStepper.isNull()) << "an unchanged row was rebuilt";
            // The neighbour has to be the same widget and also still stand in second place.
            EXPECT_EQ(rows(flow).indexOf(other.data()), 1);

            const auto* line = changed->findChild<KitLabel*>(QStringLiteral("editChangeLine"));
            ASSERT_TRUE(line && line->isVisibleTo(flow));
            EXPECT_EQ(line->text(), QString::fromUtf8(c.was).arg(saved).arg(now));
            const auto* total = changed->findChild<SarPrice*>(QStringLiteral("editLineTotal"));
            ASSERT_TRUE(total && total->isVisibleTo(flow));
            // The amounts read as one left-to-right run in both languages.
            EXPECT_EQ(total->amountText(), ltrRun((unit * now).text()));
            const auto* estimate = flow->findChild<SarPrice*>(QStringLiteral("editEstimate"));
            ASSERT_TRUE(estimate && estimate->isVisibleTo(flow));
            const auto* summary = flow->findChild<EditTotalSummary*>(QStringLiteral("editTotalSummary"));
            ASSERT_TRUE(summary && summary->estimate());
            EXPECT_EQ(estimate->amountText(), ltrRun(summary->estimate()->text()));
            if (firstEstimate) {
                // Both estimates include the rest of the order, so their difference leaves just
                // the price of the one added unit.
                EXPECT_EQ(*summary->estimate() - *firstEstimate, unit) << "one more of the line adds its price once";
            }
            firstEstimate = summary->estimate();
        }
        AppModal::dismiss(flow);
        clock.advance(std::chrono::seconds(1));
        test::drainEvents();
    }
}

// An order without lines cannot be saved as an edit, so the flow's button changes its meaning: it
// closes the flow and opens the cancel modal for the same order.
TEST_F(OrdersItemEditorsTest, RemovingEveryLineTurnsSavingIntoCancellingAndSendsNothing)
{
    const OrderRef order = editable(1);
    ASSERT_TRUE(order);
    const QPointer<QWidget> flow = openEdit(order);
    for (int row = 0; row < int(order->items.size()); ++row) {
        setRow(flow, row, 0);
    }
    ASSERT_TRUE(flow->findChild<ZarvoBanner*>(QStringLiteral("editRemovesEverything")));
    // With room for it, the note stays one line beside the total, its dot between them.
    test::drainEvents();
    const auto* note = flow->findChild<KitLabel*>(QStringLiteral("editWorkedOutAfterSaving"));
    const auto* current = flow->findChild<SarPrice*>(QStringLiteral("editCurrentTotal"));
    ASSERT_TRUE(note && current && note->isVisibleTo(flow));
    // Less than two line spacings means the note did not wrap. Together with the two checks below,
    // right of the total and at nearly the same height, this shows that both stand in one row.
    EXPECT_LT(note->height(), 2 * note->fontMetrics().lineSpacing()) << note->height();
    EXPECT_GT(note->mapTo(flow, QPoint()).x(), current->mapTo(flow, QPoint()).x());
    EXPECT_LT(std::abs(note->mapTo(flow, QPoint()).y() - current->mapTo(flow, QPoint()).y()), current->height());
    AppActionButton* save = button(flow, "editSave");
    EXPECT_EQ(save->text(), QStringLiteral("Cancel order…"));
    save->click();
    ASSERT_TRUE(waitUntil([&] { return closing(flow); }));
    clock.advance(std::chrono::seconds(1));
    // The cancel form appears only after the editor has begun to close and the clock has moved on,
    // so it is waited for and not expected at once.
    ASSERT_TRUE(waitUntil([&] { return window.findChild<QWidget*>(QStringLiteral("cancelOrderForm")) != nullptr; }));
    EXPECT_TRUE(closing(flow));
    EXPECT_EQ(backend->countRequests(kUpdateItemsPath), 0);
    routeOf(window.findChild<QWidget*>(QStringLiteral("cancelOrderForm")))->close();
    test::drainEvents();
}

// Two kinds of refusal part here. After a 422 the flow stays open with its message and the edits,
// while a 403 closes it without saving and the bloc remembers that this order's items may not be
// edited.
TEST_F(OrdersItemEditorsTest, ARefusedEditShowsItsMessageKeepsTheEditsAndA403ClosesUnsaved)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        std::optional<QString> shown; // none: the flow closes
    };
    const Case cases[] = {
        {"invalid", 422, R"({"status":"error","message":{"en":"Not enough stock <b>now</b>","ar":"المخزون غير كافٍ"}})",
         QStringLiteral("Not enough stock <b>now</b>")},
        {"no message (Arabic)", 422, R"({"status":"error"})", QStringLiteral("حدث خطأ ما !")},
        {"locked", 403, R"({"status":"error","message":{"en":"Locked","ar":"مقفل"}})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The language follows the expected text: the one starting with "N" is the server's
        // English message, the other shown text is the generic one in Arabic. The case that shows
        // nothing runs in English.
        setLanguage(c.shown && !c.shown->startsWith(u'N') ? QLocale::Arabic : QLocale::English);
        const OrderRef order = editable(1);
        ASSERT_TRUE(order);
        // Starts out true, so the false checked further down has to come from the callback.
        bool closedSaved = true;
        bool closed = false;
        const QPointer<QWidget> flow = openEdit(order, {.onClosed = [&](bool saved) {
                                                    closed = true;
                                                    closedSaved = saved;
                                                }});
        setRow(flow, 0, order->items[0].quantity + 1);
        backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = kUpdateItemsPath,
                                .status = c.status, .body = c.body});
        button(flow, "editSave")->click();
        if (!c.shown) {
            ASSERT_TRUE(waitUntil([&] { return closing(flow); }));
            clock.advance(std::chrono::seconds(1));
            ASSERT_TRUE(waitUntil([&] { return closed; }));
            EXPECT_FALSE(closedSaved);
            // Remembered per order by the bloc, so it outlasts the closed flow.
            EXPECT_TRUE(terminal->bloc->isItemEditRefused(order->id));
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return flow->findChild<ZarvoErrorBanner*>(QStringLiteral("editError")) != nullptr; }));
        test::drainEvents();
        QStringList texts;
        for (const KitLabel* label : flow->findChild<ZarvoErrorBanner*>(QStringLiteral("editError"))->findChildren<KitLabel*>()) {
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains(*c.shown)) << texts.join(u'|').toStdString();
        EXPECT_FALSE(closing(flow));
        // The count still begins with the one change made above, in Arabic as in English, which
        // shows that the draft was not reset by the refusal.
        EXPECT_TRUE(countsText(flow).startsWith(u'1')) << "the edit stays for another try";
        EXPECT_TRUE(button(flow, "editSave")->isTappable());
        routeOf(flow)->close();
        test::drainEvents();
    }
}

// The entry point the screens use, over a draft the caller holds and on the
// tab it names: the flow edits that draft (no copy), opens where it was asked
// to, and a dismissal restores the draft as it was while Done keeps it.
TEST_F(OrdersItemEditorsTest, TheEntryPointOpensOverAGivenDraftOnTheTabAskedFor)
{
    const OrderRef order = editable(1);
    ASSERT_TRUE(order);
    OrderItemsDraft draft(order->items);
    const qint64 first = order->items[0].quantity;
    // Gives the draft a change before the flow opens, so three values can be told apart: with 2
    // saved the draft starts at 3 and is raised to 4 while open. Dismissing has to return to 3,
    // neither to 2 nor to 4.
    draft.setLine(order->items[0], first + 1);
    OrdersEditorsNeeds needs;
    needs.catalog = catalog();
    needs.right = granted;
    const OrdersEditors editors = makeOrdersEditors(needs);
    struct Case {
        const char* tab;
        bool done;
    };
    for (const Case c : {Case{"order", false}, Case{"order", true}, Case{"add", false}, Case{"add", true}}) {
        SCOPED_TRACE(std::string(c.tab) + (c.done ? " Done" : " dismissed"));
        editors.editOrderItemsModalShow(&window, terminal->bloc, order,
                                        {.draft = &draft, .fromCard = true, .initialTab = QString::fromLatin1(c.tab)});
        test::drainEvents();
        const QPointer<QWidget> flow = window.findChild<QWidget*>(QStringLiteral("editOrderItemsFlow"));
        ASSERT_TRUE(flow);
        // One hold is the caller's, the other the flow's. If the flow had copied the draft, the
        // count would have stayed at 1.
        EXPECT_EQ(draft.retainCount(), 2) << "the given draft, held while open";
        auto* picker = flow->findChild<EditOrderItemsAddTab*>();
        const bool onAdd = QString::fromLatin1(c.tab) == QLatin1String("add");
        // The picker may be missing or merely hidden on the order tab, and both count as not
        // showing.
        EXPECT_EQ(picker != nullptr && picker->isVisible(), onAdd) << "the catalogue shows only on the add tab";
        if (!onAdd) {
            ASSERT_FALSE(rows(flow).isEmpty());
            EXPECT_TRUE(rows(flow).front()->isVisible()) << "the order's lines show on the order tab";
        }
        draft.setLine(order->items[0], first + 2);
        test::drainEvents();
        if (c.done) {
            // Each tab has its own button to finish with. Over a draft of the caller's it keeps
            // the changes there and sends nothing, as the request count at the end confirms.
            AppActionButton* done = onAdd ? picker->findChild<AppActionButton*>(QStringLiteral("catalogDone"))
                                          : OrdersItemEditorsTest::button(flow, "editSave");
            ASSERT_TRUE(done);
            done->click();
        } else {
            routeOf(flow)->close();
        }
        ASSERT_TRUE(waitUntil([&] { return closing(flow); }));
        clock.advance(std::chrono::seconds(1));
        // The flow gives up its hold once it has gone; only then has a dismissal settled what the
        // draft holds.
        ASSERT_TRUE(waitUntil([&] { return draft.retainCount() == 1; }));
        EXPECT_EQ(draft.quantityOf(order->items[0]), c.done ? first + 2 : first + 1);
        // Puts the draft back to its starting change, because a case that ended with Done leaves
        // it one higher.
        draft.setLine(order->items[0], first + 1);
        test::drainEvents();
        // The next case finds its flow by name among the window's children, so the old one has to
        // be gone first.
        ASSERT_TRUE(waitUntil([&] { return window.findChild<QWidget*>(QStringLiteral("editOrderItemsFlow")) == nullptr; }));
    }
    EXPECT_EQ(backend->countRequests(kUpdateItemsPath), 0);
}

// Works out the grid from the cards' real positions and checks it at four moments: after the first
// page, at the end while the next page is held, after that page arrives, and after a jump to its
// last card.
TEST_F(OrdersItemEditorsTest, ScrollingToTheEndAppendsTheNextPageAndOnlyTheRowsInViewAreBuilt)
{
    const OrderRef order = editable(1);
    ASSERT_TRUE(order);
    OrderItemsDraft draft(order->items);
    EditOrderItemsAddTab* picker = showPicker(draft);
    ASSERT_TRUE(waitUntil([&] { return !picker->isLoading() && picker->items().size() == 30; }));
    test::drainEvents();
    const QWidget* holder = picker->grid()->widget();
    const size_t columns = size_t(picker->columns());
    // Finds a card's place in the items by the id it carries. An unknown id gives the size of the
    // list, which the check below catches before the index is used.
    const auto indexOf = [&](const QWidget* card) {
        const qint64 id = card->property("itemId").toLongLong();
        const auto found = std::find_if(picker->items().begin(), picker->items().end(),
                                        [id](const CatalogItemEntity& item) { return item.id == id; });
        return size_t(found - picker->items().begin());
    };
    // The cards in view stand in the items' order in one grid: columns line
    // up, rows follow each other a gap apart; every item of a row in view
    // has its card, and no card is more than a row away from the view.
    const auto checkGrid = [&] {
        // The view in the coordinates of the scrolled content: its top is the scroll bar's value.
        // The cards are mapped into the same coordinates, so the two can be compared directly.
        const QRect view(QPoint(0, picker->grid()->verticalScrollBar()->value()), picker->grid()->viewport()->size());
        std::map<size_t, QRect> cells;
        for (QWidget* card : picker->cards()) {
            if (card->isVisible()) {
                ASSERT_LT(indexOf(card), picker->items().size());
                cells[indexOf(card)] = QRect(card->mapTo(holder, QPoint(0, 0)), card->size());
            }
        }
        ASSERT_FALSE(cells.empty());
        size_t firstInView = SIZE_MAX;
        size_t lastInView = 0;
        for (const auto& [index, cell] : cells) {
            if (cell.intersects(view)) {
                // Dividing an index by the columns gives its row: with 4 columns item 9 stands in
                // row 2, and its place in the row is the remainder, 1.
                firstInView = std::min(firstInView, index / columns);
                lastInView = std::max(lastInView, index / columns);
            }
        }
        ASSERT_NE(firstInView, SIZE_MAX);
        // Covers whole rows, from the first item of the first row in view to the last of the last.
        // The smaller bound is for a final row that is not full.
        for (size_t index = firstInView * columns; index < std::min(picker->items().size(), (lastInView + 1) * columns); ++index) {
            EXPECT_TRUE(cells.count(index)) << "item " << index << " in view has no card";
        }
        const QRect* rowAbove = nullptr;
        for (const auto& [index, cell] : cells) {
            SCOPED_TRACE(index);
            const size_t row = index / columns;
            // Written with the one added on the left, because the rows are unsigned and
            // subtracting one from row 0 would wrap around.
            EXPECT_GE(row + 1, firstInView) << "a card built far above the view";
            EXPECT_LE(row, lastInView + 1) << "a card built far below the view";
            // The index less its remainder is the first item of the row: 9 less 1 is 8 with 4
            // columns. The comparison is skipped if that card has not been built.
            if (cells.count(index - index % columns)) {
                EXPECT_EQ(cell.top(), cells[index - index % columns].top()) << "a row starts together";
            }
            if (index >= columns && cells.count(index - columns)) {
                rowAbove = &cells[index - columns];
                EXPECT_EQ(cell.left(), rowAbove->left());
                EXPECT_EQ(cell.width(), rowAbove->width());
                // QRect::bottom() is the last pixel inside the rectangle, hence the extra one: a
                // card at 0 with height 100 ends at 99, and for a gap of 10 the next starts at
                // 110, giving 110 - 99 - 1 = 10.
                EXPECT_EQ(cell.top() - rowAbove->bottom() - 1, EditOrderItemsAddTab::kPerRowGap)
                    << "the rows follow each other a gap apart";
            }
        }
    };
    checkGrid();
    const int pages = backend->countRequests(kCatalogItemsPath);

    // At the end the next page is asked for; the cards in view wait for it.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("GET"), kCatalogItemsPath});
    QScrollBar* bar = picker->grid()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // The page is held on purpose: the grid has to stay in order and keep its cards during the
    // wait, not only after the answer.
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    checkGrid();
    QList<QPointer<QWidget>> inView;
    for (QWidget* card : picker->cards()) {
        if (card->isVisible()) {
            inView.append(card);
        }
    }
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return !picker->isLoading() && picker->items().size() == 60; }));
    test::drainEvents();
    // Staying at the end while the answer was held did not ask for the page again.
    EXPECT_EQ(backend->countRequests(kCatalogItemsPath), pages + 1) << "one page asked for";
    for (const QPointer<QWidget>& card : inView) {
        ASSERT_FALSE(card.isNull()) << "a card in view was built again for the page";
        EXPECT_TRUE(card->isVisible());
    }
    checkGrid();
    // The new page's last card, scrolled to, follows the same grid.
    QWidget* last = picker->showCard(picker->items().back().id);
    ASSERT_TRUE(last);
    test::drainEvents();
    checkGrid();
    // The content has to reach at least 12 pixels below the last card, so that it can be scrolled
    // fully into view.
    EXPECT_GE(holder->height(), last->mapTo(holder, QPoint(0, 0)).y() + last->height() + 12);
    delete picker;
}

// Goes through the catalogue's whole use: a debounced search, an answer overtaken by a newer
// query, items that cannot be added, and additions from a card and from outside it. The last two
// watch which cards are built again.
TEST_F(OrdersItemEditorsTest, ThePickerShowsOnlyTheNewestQueryAndAddsFromACard)
{
    const OrderRef order = editable(1);
    ASSERT_TRUE(order);
    OrderItemsDraft draft(order->items);
    EditOrderItemsAddTab* picker = showPicker(draft);
    ASSERT_TRUE(waitUntil([&] { return !picker->isLoading() && !picker->items().empty(); }));
    const int pages = backend->countRequests(kCatalogItemsPath);

    // Typed with short pauses: one request once the typing stops.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("GET"), kCatalogItemsPath});
    picker->searchBar()->setFocus();
    for (const QString& letter : {QStringLiteral("D"), QStringLiteral("a"), QStringLiteral("t")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QCoreApplication::sendEvent(picker->searchBar(), &press);
        // Each letter is followed by 300 ms, which is shorter than the pause the search waits for.
        // The 60 ms further down bring the time since the last letter to 360, and the one request
        // goes out.
        clock.advance(std::chrono::milliseconds(300));
        test::drainEvents();
    }
    EXPECT_EQ(backend->countRequests(kCatalogItemsPath), pages);
    clock.advance(std::chrono::milliseconds(60));
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    EXPECT_EQ(backend->countRequests(kCatalogItemsPath), pages + 1);

    // A category picked before the search's answer: the late answer is dropped.
    picker->pickCategory(3);
    // The category's list is answered while the search is still held, so the newer query finishes
    // before the older one.
    ASSERT_TRUE(waitUntil([&] { return !picker->isLoading(); }));
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 0; }));
    test::drainEvents();
    // A dropped answer leaves nothing to wait for, so the events are drained a few more times to
    // give the late answer every chance to do harm before the items are checked.
    for (int i = 0; i < 5; ++i) {
        test::drainEvents();
    }
    ASSERT_FALSE(picker->items().empty());
    for (const CatalogItemEntity& item : picker->items()) {
        // The search had no category, so its answer would bring in items of other categories. That
        // all of them belong to the chosen one shows that the late answer was not used.
        EXPECT_EQ(item.categoryId, std::optional<qint64>(3)) << item.name.en.toStdString();
    }

    // A sold-out item is dimmed and offers no add control.
    picker->searchBar()->clearQuery();
    // Both the query and the category have to go, as each narrows the list by itself and the next
    // steps need its full first page.
    picker->pickCategory(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !picker->isLoading() && picker->items().size() >= 30; }));
    test::drainEvents();
    int soldOut = 0;
    for (QWidget* shown : picker->findChildren<QWidget*>(QStringLiteral("catalogCard"))) {
        // Leaves out hidden cards, which may be kept for later use, and cards that can be added,
        // so that the sold-out ones remain.
        if (!shown->isVisible() || shown->property("addable").toBool()) {
            continue;
        }
        ++soldOut;
        EXPECT_FALSE(shown->findChild<QuantityStepper*>()) << "no add control";
        auto* dim = qobject_cast<QGraphicsOpacityEffect*>(shown->graphicsEffect());
        ASSERT_TRUE(dim);
        EXPECT_DOUBLE_EQ(dim->opacity(), 0.55);
    }
    // The loop above checks nothing if no sold-out item is in view, so at least one has to have
    // been met.
    EXPECT_GT(soldOut, 0);
    EXPECT_FALSE(picker->findChildren<QWidget*>(QStringLiteral("catalogOutOfStock")).isEmpty());

    // A card of an item without groups adds it straight to the draft, and
    // the change rebuilds no card: the pressed stepper shows it in place.
    const auto plain = std::find_if(picker->items().begin(), picker->items().end(),
                                    [](const CatalogItemEntity& item) { return item.modifierGroups.empty() && itemAddable(item); });
    ASSERT_NE(plain, picker->items().end());
    // A copy, because the picker owns the list and the reference would depend on it staying
    // unchanged.
    const CatalogItemEntity chosen = *plain;
    // Scrolls to the card and builds it if need be; an item further down has no card until then.
    QWidget* card = picker->showCard(chosen.id);
    test::drainEvents();
    ASSERT_TRUE(card && card->isVisible());
    // Takes the cards that exist now as QPointers, so that counting those turned null later gives
    // the number of cards deleted by a change.
    const auto built = [&] {
        QList<QPointer<QWidget>> all;
        for (QWidget* shown : picker->cards()) {
            all.append(shown);
        }
        return all;
    };
    QList<QPointer<QWidget>> before = built();
    QPointer<QuantityStepper> stepper = card->findChild<QuantityStepper*>(QStringLiteral("itemStepper"));
    ASSERT_TRUE(stepper);
    QTest::mouseClick(stepper->plusButton(), Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(draft.addedQuantityOf(chosen), 1);
    EXPECT_EQ(draft.counts().added, 1);
    ASSERT_FALSE(stepper.isNull()) << "the pressed stepper was built again";
    EXPECT_EQ(stepper->value(), 1);
    for (const QPointer<QWidget>& shown : before) {
        EXPECT_FALSE(shown.isNull()) << "a card rebuilt for another item's change";
    }

    // An item with options added through the draft: only its own card is
    // built again, to say so.
    const auto grouped = std::find_if(picker->items().begin(), picker->items().end(), [&](const CatalogItemEntity& item) {
        // Items the order already holds are left out, because the card has to start without the
        // "added" tag for its appearance to mean anything.
        return !item.modifierGroups.empty() && itemAddable(item) && draft.savedQuantityOf(item) == 0;
    });
    ASSERT_NE(grouped, picker->items().end());
    const CatalogItemEntity withOptions = *grouped;
    const QPointer<QWidget> groupedCard = picker->showCard(withOptions.id);
    test::drainEvents();
    ASSERT_TRUE(groupedCard);
    EXPECT_FALSE(groupedCard->findChild<QWidget*>(QStringLiteral("catalogAddedTag")));
    before = built();
    // The change is made on the draft and not through the card, so the picker has to hear of it
    // from the draft itself.
    draft.setItemQuantity(withOptions, 2, std::nullopt, {});
    test::drainEvents();
    ASSERT_EQ(draft.addedQuantityOf(withOptions), 2);
    qsizetype survived = 0;
    for (const QPointer<QWidget>& shown : before) {
        survived += shown.isNull() ? 0 : 1;
    }
    EXPECT_TRUE(groupedCard.isNull()) << "the changed item's card still shows its old state";
    // Exactly one of the remembered cards is gone: the changed item's own. More losses would mean
    // that the change rebuilt its neighbours too.
    EXPECT_EQ(survived, before.size() - 1) << "only the changed item's card is built again";
    QWidget* rebuilt = picker->showCard(withOptions.id);
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->findChild<QWidget*>(QStringLiteral("catalogAddedTag")));
    delete picker;
}

// On a narrow window an item's options cover the catalogue as a sheet: Escape
// or Back closes that item and keeps the editor (and its draft); the next one
// closes the editor.
TEST_F(OrdersItemEditorsTest, OnANarrowWindowBackWithAnItemOpenClosesTheItemNotTheEditor)
{
    // Set before the editor opens, so that it is laid out for the narrow window and shows the
    // options as a sheet over the cards.
    window.resize(560, 900);
    test::drainEvents();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Back");
        const OrderRef order = editable(1);
        ASSERT_TRUE(order);
        const QPointer<QWidget> flow = openEdit(order, {.initialTab = QStringLiteral("add")});
        auto* picker = flow->findChild<EditOrderItemsAddTab*>();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(waitUntil([&] { return !picker->isLoading() && !picker->items().empty(); }));
        const auto grouped = std::find_if(picker->items().begin(), picker->items().end(),
                                          [](const CatalogItemEntity& item) { return !item.modifierGroups.empty(); });
        ASSERT_NE(grouped, picker->items().end());
        picker->toggle(*grouped);
        test::drainEvents();
        ASSERT_EQ(picker->openItem(), std::optional(grouped->id));
        auto* sheet = picker->findChild<QWidget*>(QStringLiteral("catalogSheet"));
        ASSERT_TRUE(sheet && sheet->isVisible()) << "the narrow layout shows the item as a sheet";

        QWidget* focused = picker->searchBar();
        focused->setFocus();
        QTest::keyClick(focused, key);
        test::drainEvents();
        EXPECT_EQ(picker->openItem(), std::nullopt);
        EXPECT_FALSE(closing(flow)) << "the editor stays";

        // The second press is Escape in both runs. With no item open any more, the picker has
        // nothing to close and the key reaches the editor.
        QTest::keyClick(focused, key == Qt::Key_Back ? Qt::Key_Escape : key);
        EXPECT_TRUE(waitUntil([&] { return closing(flow); }));
        clock.advance(std::chrono::seconds(1));
        test::drainEvents();
    }
}

// A latte of 10.00 at 15 %, 9 in stock, with these groups.
CatalogItemEntity latteWith(std::vector<ModifierGroup> groups)
{
    CatalogItemEntity item;
    item.id = 130;
    item.name = {QStringLiteral("Latte"), QStringLiteral("لاتيه")};
    item.price = QStringLiteral("10.00");
    item.taxPercent = 15;
    item.quantity = 9;
    item.modifierGroups = std::move(groups);
    return item;
}

// A long name takes two lines at most, cut with "…", on a catalogue card and
// in the options panel's title, in both languages.
TEST_F(OrdersItemEditorsTest, ACardsNameAndTheOptionsPanelsTitleTakeAtMostTwoLines)
{
    const BilingualText name{
        QStringLiteral("Saffron date cake with pistachio cream, rose syrup and a side of cardamom ice cream"),
        QStringLiteral("كعكة التمر بالزعفران مع كريمة الفستق وشراب الورد وجانب من آيس كريم الهيل الطازج")};
    // Sizes the label to the height it asks for at its own width, then measures the text alone:
    // the margins are part of heightForWidth and would otherwise count towards the two lines.
    const auto expectCapped = [](KitLabel* label, const QString& full) {
        ASSERT_TRUE(label);
        const int width = label->width();
        label->resize(width, label->heightForWidth(width));
        test::drainEvents();
        const QMargins margins = label->contentsMargins();
        EXPECT_LE(label->heightForWidth(width) - margins.top() - margins.bottom(), 2 * label->fontMetrics().lineSpacing())
            << width;
        EXPECT_TRUE(label->text().endsWith(u'…')) << label->text().toStdString();
        EXPECT_EQ(label->fullText(), full);
    };
    for (const QLocale::Language language : {QLocale::English, QLocale::Arabic}) {
        SCOPED_TRACE(QLocale::languageToString(language).toStdString());
        setLanguage(language);
        const QString full = language == QLocale::Arabic ? name.ar : name.en;
        OrderItemsDraft draft({});
        EditOrderItemsAddTab* picker = showPicker(draft);
        ASSERT_TRUE(waitUntil([&] { return !picker->isLoading() && !picker->items().empty(); }));
        test::drainEvents();
        KitLabel* cardName = picker->findChild<KitLabel*>(QStringLiteral("catalogItemName"));
        ASSERT_TRUE(cardName);
        // Puts the long name into a card that is already laid out, so the check does not depend on
        // the catalogue having such an item.
        cardName->setText(full);
        expectCapped(cardName, full);
        delete picker;

        CatalogItemEntity item = latteWith({});
        item.name = name;
        auto* details = new EditItemDetails(item, &draft, false, {}, &window, &window);
        // The width of the options panel once it has slid in fully beside the grid.
        details->resize(421, 700);
        details->show();
        test::drainEvents();
        KitLabel* title = nullptr;
        for (KitLabel* label : details->findChildren<KitLabel*>()) {
            // The title has no name to find it by here, so it is recognised by its full text,
            // which stays whole even when the shown text is cut.
            title = label->fullText() == full ? label : title;
        }
        expectCapped(title, full);
        delete details;
    }
}

TEST_F(OrdersItemEditorsTest, TheOptionsPanelRefusesARaiseUntilTheRequiredChoiceIsMade)
{
    OrderItemsDraft draft({});
    // The required group is listed second on purpose: that it is open first shows that the panel
    // puts required groups ahead, whatever order the item brings them in.
    const CatalogItemEntity item = latteWith({
        ModifierGroup{.id = 2, .name = {QStringLiteral("Extras"), QStringLiteral("إضافات")}, .kind = QStringLiteral("add"),
                      .maxSelections = 2, .options = {ModifierOption{.id = 7, .priceAdjustment = QStringLiteral("1.00")}}},
        ModifierGroup{.id = 1, .name = {QStringLiteral("Size"), QStringLiteral("الحجم")}, .minSelections = 1, .single = true,
                      .options = {ModifierOption{.id = 700, .isFree = true}, ModifierOption{.id = 701}}}});
    auto* details = new EditItemDetails(item, &draft, false, {}, &window, &window);
    details->show();
    test::drainEvents();
    EXPECT_EQ(details->openGroup(), std::optional<qint64>(1)) << "required groups come first";
    // Asking is not without effect: the refusal also flags the group that is still missing its
    // choice, which the next line reads.
    EXPECT_FALSE(details->mayRaise());
    EXPECT_EQ(details->flaggedGroup(), std::optional<qint64>(1));
    // Index 1 is the Size group in the item's own order, not in the order the panel shows. Its
    // choice meets the minimum of one, which clears the flag, and since it is a single choice the
    // panel opens the next group.
    details->toggleOption(item.modifierGroups[1], item.modifierGroups[1].options[1]);
    EXPECT_FALSE(details->flaggedGroup());
    EXPECT_EQ(details->openGroup(), std::optional<qint64>(2)) << "a single choice moves on";
    EXPECT_TRUE(details->mayRaise());
    test::drainEvents();
    const auto prices = details->findChildren<SarPrice*>(QStringLiteral("optionPrice"));
    ASSERT_EQ(prices.size(), 1);
    // The surcharge is shown with tax: 1.00 at the item's 15 % is 1.15. It is the one price label
    // found, for the single option of the Extras group now open.
    EXPECT_TRUE(prices[0]->amountText().contains(QStringLiteral("+1.15"))) << prices[0]->amountText().toStdString();
    delete details;
}

// The panel folds a group to what was chosen in it, sets its tiles two to
// a row only when every label fits half the width, and shows the note as a
// line that turns into a field while it is written.
TEST_F(OrdersItemEditorsTest, TheOptionsPanelFoldsAGroupToItsChoiceTilesByLabelWidthAndWritesTheNoteInAField)
{
    const auto option = [](qint64 id, const char* name) {
        return ModifierOption{.id = id, .name = {QString::fromUtf8(name), QString::fromUtf8(name)}, .isFree = true};
    };
    struct Case {
        const char* name;
        const char* longest;
        int width;
        int perRow;
    };
    // Two conditions decide the tiles per row, and each fails once: 420 has room for two short
    // labels, the long label does not fit half of it, and at 300 even short labels stand one to a
    // row.
    for (const Case c : {Case{"short labels, side panel", "Large", 420, 2},
                         Case{"a long label, side panel", "Double ristretto with oat foam", 420, 1},
                         Case{"short labels, narrow sheet", "Large", 300, 1}}) {
        SCOPED_TRACE(c.name);
        OrderItemsDraft draft({});
        const CatalogItemEntity item = latteWith({
            ModifierGroup{.id = 1, .name = {QStringLiteral("Size"), QStringLiteral("الحجم")}, .minSelections = 1,
                          .single = true, .options = {option(700, "Small"), option(701, c.longest), option(702, "Tall")}},
            ModifierGroup{.id = 2, .name = {QStringLiteral("Extras"), QStringLiteral("إضافات")}, .kind = QStringLiteral("add"),
                          .options = {option(7, "Honey")}}});
        auto details = std::make_unique<EditItemDetails>(item, &draft, false, std::function<void()>{}, &window, &window);
        details->setFixedWidth(c.width);
        details->show();
        test::drainEvents();
        QList<QWidget*> tiles = details->findChildren<QWidget*>(QStringLiteral("optionTile"));
        // Three tiles for four options: the second group is closed and shows none of its own.
        ASSERT_EQ(tiles.size(), 3);
        std::set<int> tops;
        for (QWidget* tile : tiles) {
            tops.insert(tile->mapTo(details.get(), QPoint()).y());
        }
        // Different top edges count the rows, compared with a division rounded up: three tiles two
        // to a row give (3 + 2 - 1) / 2 = 2 rows, one to a row 3.
        EXPECT_EQ(int(tops.size()), (3 + c.perRow - 1) / c.perRow) << "rows of tiles";

        // Choosing a size folds the group to the choice, without its rule.
        details->toggleOption(item.modifierGroups[0], item.modifierGroups[0].options[1]);
        test::drainEvents();
        ASSERT_EQ(details->openGroup(), std::optional<qint64>(2));
        auto* folded = details->findChild<QWidget*>(QStringLiteral("groupFolded"));
        ASSERT_TRUE(folded);
        EXPECT_TRUE(folded->findChild<QWidget*>(QStringLiteral("groupMarkDone")));
        auto* chosen = folded->findChild<QWidget*>(QStringLiteral("groupChosen"));
        ASSERT_TRUE(chosen);
        const QList<KitLabel*> spans = chosen->findChildren<KitLabel*>(QStringLiteral("optionSpan"));
        ASSERT_EQ(spans.size(), 1);
        // Compares the full text, as the long label may be shortened in the folded heading.
        EXPECT_EQ(spans[0]->fullText(), QString::fromUtf8(c.longest));
        EXPECT_FALSE(folded->findChild<KitLabel*>(QStringLiteral("groupTitle"))->fullText().contains(QStringLiteral("Required")));

        // The note: a link, a field while written, then the note as a line.
        QApplication::setActiveWindow(details->window());
        EXPECT_FALSE(details->findChild<AppInput*>(QStringLiteral("itemNote")));
        auto* add = details->findChild<AppTextLink*>(QStringLiteral("itemNoteAdd"));
        ASSERT_TRUE(add);
        QTest::mouseClick(add, Qt::LeftButton);
        test::drainEvents();
        auto* field = details->findChild<AppInput*>(QStringLiteral("itemNote"));
        ASSERT_TRUE(field);
        EXPECT_TRUE(details->noteEditing());
        // hasFocus is true only inside the active window, which is why the window was made active
        // before the link was clicked.
        EXPECT_TRUE(field->editor()->hasFocus()) << "the field takes the keys at once";
        auto* editor = qobject_cast<QPlainTextEdit*>(field->editor());
        ASSERT_TRUE(editor);
        editor->setPlainText(QStringLiteral("  no foam "));
        test::drainEvents();
        auto* stepper = details->findChild<QuantityStepper*>(QStringLiteral("itemStepper"));
        ASSERT_TRUE(stepper);
        // Moving the focus elsewhere is what ends the writing of the note. The plus button is used
        // because the panel changes at that moment, and the control that just took the focus must
        // not be replaced along with it.
        stepper->plusButton()->setFocus(Qt::TabFocusReason);
        test::drainEvents();
        EXPECT_FALSE(details->noteEditing());
        auto* shown = details->findChild<KitLabel*>(QStringLiteral("itemNoteText"));
        ASSERT_TRUE(shown);
        // The typed text had spaces around it; the line shows it trimmed, behind its label.
        EXPECT_EQ(shown->fullText(), QStringLiteral("Note: no foam"));
        EXPECT_TRUE(details->findChild<AppTextLink*>(QStringLiteral("itemNoteEdit")));
        EXPECT_EQ(details->findChild<QuantityStepper*>(QStringLiteral("itemStepper")), stepper)
            << "leaving the note keeps the control that took the focus";
    }
}

// An item's options slide in and out: beside the grid the panel widens to
// 421 and narrows to nothing (the item shown until it is gone, the cards
// taking their columns when it stops); on a narrow tab the sheet rises over
// a scrim that fades in. With reduced motion both move at once.
TEST_F(OrdersItemEditorsTest, AnItemsOptionsSlideInAndOutBesideTheGridOrAsASheet)
{
    struct Case {
        const char* name;
        int width;
        bool reduced;
    };
    for (const Case c : {Case{"wide", 1200, false}, Case{"narrow", 900, false}, Case{"wide, reduced motion", 1200, true}}) {
        SCOPED_TRACE(c.name);
        // The setting is shared by the whole program, so it is set for each case and switched back
        // on after the last one.
        AppMotion::setAnimationsDisabled(c.reduced);
        const OrderRef order = editable(1);
        ASSERT_TRUE(order);
        OrderItemsDraft draft(order->items);
        EditOrderItemsAddTab* picker = showPicker(draft);
        picker->resize(c.width, 700);
        ASSERT_TRUE(waitUntil([&] { return !picker->isLoading() && !picker->items().empty(); }));
        clock.advance(std::chrono::milliseconds(20));
        test::drainEvents();
        // The same limit of 1000 at which the dialog widens for the catalogue: from there on the
        // options stand beside the grid, below it they come as a sheet.
        const bool wide = c.width >= 1000;
        auto* panel = picker->findChild<QWidget*>(QStringLiteral("catalogPanel"));
        auto* sheet = picker->findChild<QWidget*>(QStringLiteral("catalogSheet"));
        ASSERT_TRUE(panel && sheet);
        // How far in: the panel's width, or the sheet's rise over the tab.
        const auto shown = [&] {
            // Both measures run from 0 when out to the full size when in. The sheet starts at the
            // tab's lower edge, so the tab's height less the sheet's top is the part that has
            // risen into view.
            return wide ? panel->width() : picker->height() - sheet->y();
        };
        const int columnsBefore = picker->columns();
        const auto grouped = std::find_if(picker->items().begin(), picker->items().end(),
                                          [](const CatalogItemEntity& item) { return !item.modifierGroups.empty(); });
        ASSERT_NE(grouped, picker->items().end());
        picker->toggle(*grouped);
        test::drainEvents();
        const int full = wide ? 421 : sheet->height();
        if (!c.reduced) {
            clock.advance(std::chrono::milliseconds(150));
            test::drainEvents();
            EXPECT_GT(shown(), 0);
            EXPECT_LT(shown(), full) << "half way in";
            // Laying the cards out anew at each step would make them jump while the panel moves,
            // so their columns change once, when it has stopped.
            EXPECT_EQ(picker->columns(), columnsBefore) << "the cards wait for the panel to stop";
        }
        clock.advance(std::chrono::milliseconds(400));
        test::drainEvents();
        EXPECT_EQ(shown(), full);
        if (wide) {
            // The panel takes 421 of the 1200, which leaves the cards room for three columns; the
            // fourth returns when the panel has gone.
            EXPECT_EQ(picker->columns(), 3);
        }
        picker->closeItem();
        test::drainEvents();
        if (!c.reduced) {
            clock.advance(std::chrono::milliseconds(150));
            test::drainEvents();
            EXPECT_GT(shown(), 0);
            EXPECT_LT(shown(), full) << "half way out";
            // The details have to stay alive for as long as the panel is still visible, or it
            // would slide out empty.
            EXPECT_TRUE(picker->findChild<EditItemDetails*>()) << "the item stays while it goes";
        }
        clock.advance(std::chrono::milliseconds(400));
        test::drainEvents();
        // Hidden and not just at width zero or below the edge, so that neither can take focus or
        // clicks any more.
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(sheet->isVisible());
        if (wide) {
            EXPECT_EQ(picker->columns(), 4);
        }
        delete picker;
        test::drainEvents();
    }
    AppMotion::setAnimationsDisabled(false);
}

// ---- splitting into sub-orders ----

OrderItemEntity splitLine(qint64 itemId, std::optional<qint64> lineId, qint64 quantity)
{
    // id is the catalogue item and lineId the line within the order. Two lines may share an item,
    // and a line may have no lineId, which is what the payload cases are about.
    OrderItemEntity line;
    line.id = itemId;
    line.lineId = lineId;
    line.quantity = quantity;
    return line;
}

TEST(OrdersEditorsRules, TheSubOrderPayloadCarriesEveryLineOnceAndSumsIdlessItems)
{
    using J = std::vector<Json>;
    struct Case {
        const char* name;
        std::vector<OrderItemEntity> lines;
        // Each draft is a list of positions in `lines`, in the order they were ticked; `expected`
        // holds the entries of the draft at the same index.
        std::vector<std::vector<int>> drafts;
        std::vector<J> expected;
    };
    const Case cases[] = {
        {"one line", {splitLine(5, 50, 2)}, {{0}}, {J{Json{{"order_item_id", 50}, {"item_id", 5}, {"quantity", 2}}}}},
        {"two id-lines of one item",
         {splitLine(5, 50, 1), splitLine(5, 51, 2)},
         {{0, 1}},
         {J{Json{{"order_item_id", 50}, {"item_id", 5}, {"quantity", 1}}, Json{{"order_item_id", 51}, {"item_id", 5}, {"quantity", 2}}}}},
        {"id-less and id-line in one draft",
         {splitLine(5, 50, 1), splitLine(5, std::nullopt, 2)},
         {{0, 1}},
         {J{Json{{"item_id", 5}, {"quantity", 3}}}}},
        {"id-less in another draft",
         {splitLine(5, 50, 1), splitLine(5, std::nullopt, 2), splitLine(6, 60, 1)},
         {{0, 2}, {1}},
         {J{Json{{"item_id", 5}, {"quantity", 1}}, Json{{"order_item_id", 60}, {"item_id", 6}, {"quantity", 1}}},
          J{Json{{"item_id", 5}, {"quantity", 2}}}}},
        {"three lines in two drafts",
         {splitLine(5, 50, 1), splitLine(6, 60, 3), splitLine(7, 70, 2)},
         {{2, 0}, {1}},
         {J{Json{{"order_item_id", 50}, {"item_id", 5}, {"quantity", 1}}, Json{{"order_item_id", 70}, {"item_id", 7}, {"quantity", 2}}},
          J{Json{{"order_item_id", 60}, {"item_id", 6}, {"quantity", 3}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sums the quantities per item over the order and over all drafts together. Equal maps
        // show that nothing was lost, added or sent for an item the order does not have.
        std::map<qint64, qint64> ordered;
        std::map<qint64, qint64> carried;
        std::set<qint64> lineIds;
        for (const OrderItemEntity& line : c.lines) {
            ordered[line.id] += line.quantity;
        }
        for (size_t d = 0; d < c.drafts.size(); ++d) {
            const std::vector<Json> entries = subOrderItemsPayload(c.lines, c.drafts[d]);
            EXPECT_EQ(entries, c.expected[d]);
            for (const Json& entry : entries) {
                carried[entry["item_id"].get<qint64>()] += entry["quantity"].get<qint64>();
                if (entry.contains("order_item_id")) {
                    // insert reports false if the id was there already, so a line sent in two
                    // drafts, or twice in one, fails here.
                    EXPECT_TRUE(lineIds.insert(entry["order_item_id"].get<qint64>()).second);
                }
            }
        }
        EXPECT_EQ(carried, ordered) << "each item sums back to the order's quantity";
    }
}

// The gate takes its facts through callbacks, so the rules can be checked without a terminal or a
// printer. It answers with the label of the first draft that cannot print, or with nothing when
// all of them can.
TEST(OrdersEditorsRules, ThePrintGateNamesTheFirstSectionThatCannotPrint)
{
    struct Case {
        const char* name;
        // The location code of each responsible section by its id; a section missing here cannot
        // print, whatever printers there are.
        std::map<qint64, QString> codes;
        std::optional<QString> here;
        std::set<QString> printers;
        bool defaultReady;
        std::optional<QString> blocked;
    };
    // A section coded like this terminal needs the default printer, and one elsewhere a printer
    // for its code. With OLY here and no default, the Bakery blocks although the Kitchen's KIT has
    // a printer. A terminal without a code treats none as its own, so even a ready default printer
    // does not help.
    const Case cases[] = {
        {"no code", {{2, QStringLiteral("KIT")}}, QStringLiteral("OLY"), {QStringLiteral("KIT")}, true, QStringLiteral("Bakery")},
        {"elsewhere with a printer", {{1, QStringLiteral("BAK")}, {2, QStringLiteral("KIT")}}, QStringLiteral("OLY"),
         {QStringLiteral("BAK"), QStringLiteral("KIT")}, false, std::nullopt},
        {"elsewhere without", {{1, QStringLiteral("BAK")}, {2, QStringLiteral("KIT")}}, QStringLiteral("OLY"),
         {QStringLiteral("BAK")}, true, QStringLiteral("Kitchen")},
        {"here, default ready", {{1, QStringLiteral("OLY")}, {2, QStringLiteral("OLY")}}, QStringLiteral("OLY"), {}, true, std::nullopt},
        {"here, no default", {{1, QStringLiteral("OLY")}, {2, QStringLiteral("KIT")}}, QStringLiteral("OLY"),
         {QStringLiteral("KIT")}, false, QStringLiteral("Bakery")},
        {"unbound terminal", {{1, QStringLiteral("OLY")}, {2, QStringLiteral("OLY")}}, std::nullopt, {}, true, QStringLiteral("Bakery")},
    };
    const std::vector<SubOrderDraft> drafts{SubOrderDraft{.lines = {0}, .responsibleId = 1},
                                            SubOrderDraft{.lines = {1}, .responsibleId = 2}};
    for (const Case& c : cases) {
        SubOrderPrinting printing{.terminalLocationCode = [&] { return c.here; },
                                  .hasLocationPrinter = [&](const QString& code) { return c.printers.contains(code); },
                                  .defaultPrinterReady = [&] { return c.defaultReady; }};
        const auto label = [](qint64 id) { return id == 1 ? QStringLiteral("Bakery") : QStringLiteral("Kitchen"); };
        EXPECT_EQ(subOrderPrintBlockedBy(drafts, c.codes, printing, label), c.blocked) << c.name;
    }
}

class OrdersSplitTest : public OrdersItemEditorsTest {
protected:
    // Opens the split with the right granted and leaves out everything about printing, so a
    // created split waits out its pause and then closes.
    CreateSubOrdersFlow* openSplit(const OrderRef& order)
    {
        CreateSubOrdersFlow* flow = CreateSubOrdersModal::show(&window, terminal->bloc, order, {.right = granted});
        test::drainEvents();
        return flow;
    }
    int createsAccepted(qint64 id)
    {
        // Counts the splits the desk carried out for this order; refused ones and those of other
        // orders are left out.
        const auto& accepted = desk().accepted();
        return int(std::count_if(accepted.begin(), accepted.end(), [&](const OrdersDesk::Accepted& a) {
            return a.path == kSubOrderCreatePath && a.id == id;
        }));
    }
};

// Where Tab goes from `start`, `presses` times over; the clock moves a
// frame each time (the picker builds the rows beside the view a frame later).
QList<QWidget*> tabWalk(test::VirtualClock& clock, QWidget* start, int presses)
{
    // Without an active window there is no focus widget to start from. The result begins with the
    // starting widget, so it has one entry more than the presses, unless the focus is lost on the
    // way and the walk ends early.
    QApplication::setActiveWindow(start->window());
    start->setFocus(Qt::TabFocusReason);
    test::drainEvents();
    QList<QWidget*> seen{QApplication::focusWidget()};
    for (int i = 0; i < presses && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        clock.advance(std::chrono::milliseconds(20));
        test::drainEvents();
        seen.append(QApplication::focusWidget());
    }
    return seen;
}

// The icon-only controls say what they do in the screen's language, and Tab
// walks the item editor's lines, and the picker's cards, in the order shown.
TEST_F(OrdersSplitTest, IconOnlyControlsAreNamedInTheScreensLanguageAndTabFollowsWhatIsShown)
{
    struct Case {
        QLocale::Language language;
        const char* remove;
        const char* close;
        const char* deleteLine;
        const char* openOptions;
    };
    for (const Case c : {Case{QLocale::English, "Remove", "Close", "Delete", "Choose options"},
                         Case{QLocale::Arabic, "إزالة", "إغلاق", "حذف", "اختيار الخيارات"}}) {
        SCOPED_TRACE(c.remove);
        setLanguage(c.language);
        const OrderRef order = editable(3);
        ASSERT_TRUE(order);

        // The item editor: each line's delete is named; Tab goes through a
        // line's stepper and its delete before the next line's.
        const QPointer<QWidget> edit = openEdit(order);
        const QList<EditItemRow*> lines = rows(edit);
        ASSERT_GE(lines.size(), 2);
        for (EditItemRow* line : lines) {
            auto* remove = line->findChild<AppActionButton*>(QStringLiteral("editDelete"));
            ASSERT_TRUE(remove);
            EXPECT_EQ(remove->accessibleName(), QString::fromUtf8(c.deleteLine));
        }
        // Eight presses are enough to get past the first line's controls and into the second line,
        // which the assertions below confirm before any positions are compared.
        const QList<QWidget*> walked = tabWalk(clock, lines[0]->stepper()->field(), 8);
        // Gives -1 for a widget the walk did not reach. That would pass as "before" in a
        // comparison, so the positions that matter are asserted to be found first.
        const auto at = [&](QWidget* widget) { return walked.indexOf(widget); };
        auto* firstDelete = lines[0]->findChild<AppActionButton*>(QStringLiteral("editDelete"));
        auto* secondDelete = lines[1]->findChild<AppActionButton*>(QStringLiteral("editDelete"));
        ASSERT_GE(at(firstDelete), 0) << "Tab reaches the line's delete";
        ASSERT_GE(at(lines[1]->stepper()->field()), 0) << "then the next line";
        EXPECT_LT(at(lines[0]->stepper()->plusButton()), at(firstDelete));
        EXPECT_LT(at(firstDelete), at(lines[1]->stepper()->field()));
        // The second line's delete may lie beyond the last press, so its place is checked only if
        // the walk got that far.
        if (at(secondDelete) >= 0) {
            EXPECT_LT(at(lines[1]->stepper()->field()), at(secondDelete));
        }
        routeOf(edit)->close();
        clock.advance(std::chrono::seconds(1));
        test::drainEvents();

        // The picker: an item's options close by a named button; Tab walks
        // the cards in the items' order, rows built as it goes, even after
        // scrolling built them in another order.
        OrderItemsDraft draft(order->items);
        EditOrderItemsAddTab* picker = showPicker(draft);
        ASSERT_TRUE(waitUntil([&] { return !picker->isLoading() && picker->items().size() == 30; }));
        clock.advance(std::chrono::milliseconds(20));
        test::drainEvents();
        // Going to the last card and back builds rows out of order, so the order in which the
        // widgets were created no longer matches the items. Tab has to follow the items all the
        // same.
        picker->showCard(picker->items().back().id);
        clock.advance(std::chrono::milliseconds(20));
        test::drainEvents();
        picker->grid()->verticalScrollBar()->setValue(0);
        clock.advance(std::chrono::milliseconds(20));
        test::drainEvents();
        QWidget* firstCard = picker->showCard(picker->items().front().id);
        ASSERT_TRUE(firstCard);
        // Finds the item a focused widget belongs to, whether the focus is on the card or on a
        // control inside it, and gives -1 for anything outside the cards.
        const auto itemOf = [&](const QWidget* focused) -> qsizetype {
            for (QWidget* card : picker->cards()) {
                if (card == focused || card->isAncestorOf(focused)) {
                    const qint64 id = card->property("itemId").toLongLong();
                    for (size_t i = 0; i < picker->items().size(); ++i) {
                        if (picker->items()[i].id == id) {
                            return qsizetype(i);
                        }
                    }
                }
            }
            return -1;
        };
        qsizetype last = 0;
        // Enough presses for four rows at two stops per card: with 4 columns that is 32. A card
        // may hold the focus for one press or several, so the item either stays the same or moves
        // on by one.
        for (QWidget* focused : tabWalk(clock, firstCard, 4 * picker->columns() * 2)) {
            const qsizetype item = itemOf(focused);
            ASSERT_GE(item, 0) << "Tab left the cards";
            EXPECT_TRUE(item == last || item == last + 1) << "from item " << last << " to " << item;
            last = item;
        }
        EXPECT_GE(last, 3 * picker->columns()) << "Tab reached rows not built at first";
        // The "+" of an item with options is named for opening them, and does.
        const auto grouped = std::find_if(picker->items().begin(), picker->items().end(), [&](const CatalogItemEntity& item) {
            return !item.modifierGroups.empty() && itemAddable(item) && draft.savedQuantityOf(item) == 0;
        });
        ASSERT_NE(grouped, picker->items().end());
        QWidget* groupedCard = picker->showCard(grouped->id);
        ASSERT_TRUE(groupedCard);
        auto* openOptions = groupedCard->findChild<QWidget*>(QStringLiteral("catalogOpenOptions"));
        ASSERT_TRUE(openOptions);
        EXPECT_EQ(openOptions->accessibleName(), QString::fromUtf8(c.openOptions));
        QTest::mouseClick(openOptions, Qt::LeftButton);
        test::drainEvents();
        EXPECT_EQ(picker->openItem(), std::optional<qint64>(grouped->id));
        auto* close = picker->findChild<AppActionButton*>(QStringLiteral("itemDetailsClose"));
        ASSERT_TRUE(close);
        EXPECT_EQ(close->accessibleName(), QString::fromUtf8(c.close));
        delete picker;

        // The split: a draft that can go says so by name.
        const QPointer<CreateSubOrdersFlow> flow = openSplit(order);
        // Two of at least three lines go into drafts, so there are drafts to remove while the
        // split is still unfinished.
        for (int line = 0; line < 2; ++line) {
            flow->toggleLine(line);
            flow->setResponsible(7 + line, QStringLiteral("Section %1").arg(line));
            flow->createDraft();
        }
        test::drainEvents();
        const QList<AppActionButton*> removes = flow->findChildren<AppActionButton*>(QStringLiteral("splitDraftRemove"));
        ASSERT_FALSE(removes.isEmpty());
        for (AppActionButton* remove : removes) {
            EXPECT_EQ(remove->accessibleName(), QString::fromUtf8(c.remove));
        }
        routeOf(flow)->close();
        clock.advance(std::chrono::seconds(1));
        test::drainEvents();
    }
}

// In the editor's catalogue tab Tab reads as the screen does: the search,
// then each category chip, then the cards, in both languages (the chips come
// with the first answers, after the cards were built).
TEST_F(OrdersSplitTest, TabInTheCatalogueGoesFromTheSearchThroughTheChipsToTheCards)
{
    for (const QLocale::Language language : {QLocale::English, QLocale::Arabic}) {
        SCOPED_TRACE(language == QLocale::English ? "English" : "Arabic");
        setLanguage(language);
        const OrderRef order = editable(1);
        ASSERT_TRUE(order);
        const QPointer<QWidget> flow = openEdit(order, {.initialTab = QStringLiteral("add")});
        auto* picker = flow->findChild<EditOrderItemsAddTab*>();
        ASSERT_TRUE(picker);
        // The cards and the categories come from separate requests, so both are waited for; chips
        // that arrive later would otherwise be missing from the expected order.
        ASSERT_TRUE(waitUntil([&] {
            return !picker->isLoading() && !picker->cards().isEmpty() && picker->hasCategoryList();
        }));
        clock.advance(std::chrono::milliseconds(20));
        test::drainEvents();
        const QList<AppFilterChip*> chips = picker->findChildren<AppFilterChip*>(QStringLiteral("catalogCategory"));
        ASSERT_GT(chips.size(), 2);
        QList<QWidget*> expected{picker->searchBar()};
        for (AppFilterChip* chip : chips) {
            expected.append(chip);
        }
        // One press per chip and one more for the first card. With the starting search bar that
        // makes two entries more than there are chips, or one more than the expected list.
        const QList<QWidget*> walked = tabWalk(clock, picker->searchBar(), int(chips.size()) + 1);
        ASSERT_EQ(walked.size(), expected.size() + 1);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(walked[i], expected[i]) << "press " << i << " reached " << (walked[i] ? walked[i]->metaObject()->className() : "nothing");
        }
        QWidget* firstCard = picker->showCard(picker->items().front().id);
        ASSERT_TRUE(firstCard);
        // The focus may be on the card itself or on a control in it; both count as having reached
        // the first card.
        EXPECT_TRUE(walked.back() == firstCard || firstCard->isAncestorOf(walked.back()))
            << "after the last chip comes the first card, not "
            << (walked.back() ? walked.back()->metaObject()->className() : "nothing");
        routeOf(flow)->close();
        clock.advance(std::chrono::seconds(1));
        test::drainEvents();
    }
}

// The drawer's cards come with the holder's answer, after its search and
// Assign were built: Tab still goes from the search to the cards in order.
TEST_F(OrdersEditorsTest, TabInTheDriverDrawerGoesFromTheSearchToTheCardsInOrder)
{
    DriversSection drivers;
    // The drawer is built with no drivers, as when it opens before the answer. The search bar and
    // the Assign button therefore exist before any card does.
    drivers.list = PagedAsync<DriverEntity>::loading();
    auto drawer = std::make_unique<AssignDriverDrawer>(AssignDriverDrawer::Args{.drivers = drivers, .compact = true}, &window);
    drawer->resize(480, 600);
    drawer->show();
    test::drainEvents();
    std::vector<DriverEntity> four;
    for (qint64 id : {1, 2, 3, 4}) {
        four.push_back(DriverEntity{.id = id, .name = QStringLiteral("سائق %1").arg(id)});
    }
    drivers.list = PagedAsync<DriverEntity>::loaded(four, nullptr);
    // Hands over the loaded list, from which the cards are built; the frame that follows lets them
    // take their place in the tab order.
    drawer->setDrivers(drivers);
    clock.advance(std::chrono::milliseconds(20));
    test::drainEvents();
    ASSERT_NE(drawer->cardOf(3), nullptr);
    const QList<QWidget*> walked = tabWalk(clock, drawer->searchBar(), 2);
    // Starting widget plus two presses: the search, then the first and the second card.
    ASSERT_EQ(walked.size(), 3);
    const auto cardAt = [&](QWidget* focused) {
        for (int i = 0; i < 4; ++i) {
            if (QWidget* card = drawer->cardOf(i); card && (card == focused || card->isAncestorOf(focused))) {
                return i;
            }
        }
        return -1;
    };
    EXPECT_EQ(cardAt(walked[1]), 0) << "after the search comes the first card, not "
                                    << (walked[1] ? walked[1]->metaObject()->className() : "nothing");
    EXPECT_EQ(cardAt(walked[2]), 1);
}

// Drives the flow through its own methods and not by clicks, to check the bookkeeping: which line
// is in which draft, what a hint asks for, and what a removed draft does to the numbers of the
// others.
TEST_F(OrdersSplitTest, DraftsAllocateWholeLinesWithHintsAndRenumberWhenOneGoes)
{
    const OrderRef order = editable(3);
    ASSERT_TRUE(order);
    const QPointer<CreateSubOrdersFlow> flow = openSplit(order);
    EXPECT_EQ(flow->receiverLabel(), QStringLiteral("Guest location (Olaya branch)"));

    // The hints come one at a time, items before location. Each goes away as soon as its own
    // condition is met, without another try.
    flow->createDraft();
    EXPECT_EQ(flow->builderHint(), std::optional(QStringLiteral("Select at least one item")));
    flow->toggleLine(0);
    EXPECT_FALSE(flow->builderHint()) << "ticking a line clears the hint";
    flow->createDraft();
    EXPECT_EQ(flow->builderHint(), std::optional(QStringLiteral("Choose the responsible location")));
    flow->setResponsible(7, QStringLiteral("Olaya"));
    EXPECT_FALSE(flow->builderHint());

    // Three drafts of one line each.
    for (int line = 0; line < 3; ++line) {
        if (line > 0) {
            flow->toggleLine(line);
            flow->setResponsible(7 + line, QStringLiteral("Section %1").arg(line));
        }
        flow->createDraft();
    }
    ASSERT_EQ(flow->drafts().size(), 3u);
    EXPECT_TRUE(flow->selected().empty());
    flow->toggleLine(0);
    EXPECT_TRUE(flow->selected().empty()) << "an allocated line cannot be ticked";

    flow->removeDraft(0);
    ASSERT_EQ(flow->drafts().size(), 2u);
    EXPECT_FALSE(flow->lineDraft().contains(0));
    EXPECT_EQ(flow->lineDraft().at(1), 0);
    EXPECT_EQ(flow->lineDraft().at(2), 1);
    EXPECT_EQ(flow->drafts()[0].responsibleLabel, QStringLiteral("Section 1"));

    // Select all takes the free lines only, and a second time drops them.
    flow->toggleAll();
    EXPECT_EQ(flow->selected(), (std::set<int>{0}));
    flow->toggleAll();
    EXPECT_TRUE(flow->selected().empty());
    EXPECT_FALSE(flow->allDistributed());
    routeOf(flow)->close();
    test::drainEvents();
}

// The same overlap as with the other editors, with two additions: the flow stays open for a while
// after its success, and the request has to carry each draft's own driver or none.
TEST_F(OrdersSplitTest, ASplitIsSentOnceFollowsOnlyItsOwnAnswerAndClosesAfterItsPause)
{
    const OrderRef order = editable(2);
    const OrderRef other = editable(1);
    ASSERT_TRUE(order && other);
    const QPointer<CreateSubOrdersFlow> flow = openSplit(order);
    flow->toggleLine(0);
    flow->setResponsible(7, QStringLiteral("Olaya"));
    flow->setDriver(503, QStringLiteral("Driver"));
    flow->createDraft();
    // The remaining lines go into a second draft, because the split can be sent only when the
    // whole order is distributed.
    for (int line = 1; line < int(order->items.size()); ++line) {
        flow->toggleLine(line);
    }
    flow->setResponsible(9);
    flow->createDraft();
    ASSERT_TRUE(flow->allDistributed());

    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), kSubOrderCreatePath});
    // Called twice in a row and once more while the request is held; the flow itself has to refuse
    // the repeats, as no disabled button stands in between here.
    flow->sendAll();
    flow->sendAll();
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    flow->sendAll();
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(kSubOrderCreatePath), 1);

    // Another order's split answered meanwhile changes nothing here.
    std::vector<int> theirLines;
    for (int line = 0; line < int(other->items.size()); ++line) {
        theirLines.push_back(line);
    }
    // A valid split of the other order with all its lines in one draft, so that it succeeds and
    // does not end as a refusal the flow might treat differently.
    CreateSubOrdersParams theirs{other->id, {SubOrderDraftParams{7, 7, std::nullopt, subOrderItemsPayload(other->items, theirLines)}}};
    terminal->bloc->add(OrdersEvents::CreateSubOrders{theirs, other->status});
    ASSERT_TRUE(waitUntil([&] { return state().all.action.endedFor(QStringLiteral("create_sub_orders"), OrderType::order, other->id); }));
    // The action ended for the other order and as a success, which is the outcome this flow could
    // mistake for its own.
    ASSERT_TRUE(state().all.action.asLoaded());
    test::drainEvents();
    EXPECT_FALSE(flow->created());
    EXPECT_TRUE(flow->awaiting());

    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return flow->created(); }));
    EXPECT_EQ(createsAccepted(order->id), 1);
    // This order's split was released after the other one had been answered, so it is the last the
    // desk accepted.
    const OrdersDesk::Accepted& sent = desk().accepted().back();
    ASSERT_EQ(sent.body["sub_orders"].size(), 2u);
    EXPECT_EQ(sent.body["sub_orders"][0].value("driver_id", qint64(0)), 503);
    // A draft without a driver leaves the key out; it does not send a null or a zero.
    EXPECT_FALSE(sent.body["sub_orders"][1].contains("driver_id"));
    EXPECT_EQ(sent.body["sub_orders"][0]["items"][0]["order_item_id"], *order->items[0].lineId);
    // Nothing prints (no printer here): the modal closes 1200 ms later.
    clock.advance(std::chrono::milliseconds(CreateSubOrdersFlow::kCloseDelayMs - 100));
    test::drainEvents();
    const QPointer<QWidget> shown(flow.data());
    // With 100 ms of the pause left the flow still shows its result; the last 100 ms below then
    // close it.
    EXPECT_FALSE(closing(shown));
    clock.advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(waitUntil([&] { return closing(shown); }));
}

// The first half sends payloads the flow's own helper would not build, straight through the use
// case, to show that the back-end checks the allocation itself. The second half looks at how the
// flow shows a refusal.
TEST_F(OrdersSplitTest, TheBackEndRefusesAMisallocationAndTheFlowShowsWhy)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<Json>&)> spoil;
        bool refused;
    };
    // The untouched payload comes first and is accepted, so the refusals after it are due to the
    // one thing each case spoils: a quantity, a missing line or a repeated one.
    const Case cases[] = {
        {"as built", [](std::vector<Json>&) {}, false},
        {"a unit too many", [](std::vector<Json>& items) { items[0]["quantity"] = items[0]["quantity"].get<qint64>() + 1; }, true},
        {"a line left out", [](std::vector<Json>& items) { items.pop_back(); }, true},
        {"a line twice", [](std::vector<Json>& items) { items.push_back(items[0]); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two lines at least, so that leaving one out still sends a list with something in it.
        const OrderRef order = editable(2);
        ASSERT_TRUE(order);
        std::vector<int> all;
        for (int line = 0; line < int(order->items.size()); ++line) {
            all.push_back(line);
        }
        std::vector<Json> items = subOrderItemsPayload(order->items, all);
        c.spoil(items);
        CreateSubOrdersUseCase create(terminal->repository);
        const Result<OrderUpdateResponseEntity> answer =
            test::waitFor(create(CreateSubOrdersParams{order->id, {SubOrderDraftParams{7, 7, std::nullopt, items}}}));
        EXPECT_EQ(answer.isFailure(), c.refused);
        if (c.refused) {
            EXPECT_EQ(answer.failure().exception().statusCode(), 422);
        }
    }

    // A refusal reaches the flow as the back-end's message, or the generic one.
    for (const bool withMessage : {true, false}) {
        // The server's message is read in English and the generic one in Arabic, so each text also
        // shows that the screen's language was used.
        setLanguage(withMessage ? QLocale::English : QLocale::Arabic);
        const OrderRef order = editable(1);
        const QPointer<CreateSubOrdersFlow> flow = openSplit(order);
        flow->toggleAll();
        flow->setResponsible(7);
        flow->createDraft();
        backend->addFault(Fault{.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = kSubOrderCreatePath,
                                .status = 422,
                                .body = withMessage ? QByteArray(R"({"status":"error","message":{"en":"Driver <i>busy</i>","ar":"السائق مشغول"}})")
                                                    : QByteArray(R"({"status":"error"})")});
        flow->sendAll();
        ASSERT_TRUE(waitUntil([&] { return flow->sendError().has_value(); }));
        EXPECT_EQ(*flow->sendError(), withMessage ? QStringLiteral("Driver <i>busy</i>") : QStringLiteral("حدث خطأ ما !"));
        EXPECT_FALSE(flow->created());
        EXPECT_EQ(flow->drafts().size(), 1u) << "the drafts stay for another try";
        // Changing a choice takes the old refusal away, since it was about the split as it stood
        // before.
        flow->setDriver(501);
        EXPECT_FALSE(flow->sendError()) << "choosing a driver clears the message";
        routeOf(flow)->close();
        test::drainEvents();
    }
}

TEST_F(OrdersEditorsTest, TheCardListAndTheTableReachTheFilterFromTheirSearchBars)
{
    int opened = 0;
    auto services = std::make_shared<OrdersPageServices>();
    // Replaces the real opener with one that counts, so the case covers the way from the button to
    // the entry point and opens no sheet. The bloc has to be the terminal's own, or the filter
    // would act on another holder.
    services->editors.openOrdersFilter = [&](QWidget*, std::shared_ptr<OrdersBloc> bloc, bool compact) {
        EXPECT_EQ(bloc, terminal->bloc);
        EXPECT_FALSE(compact);
        ++opened;
    };
    const OrdersViewContext view{terminal->bloc, services};
    // The screens have the window as their parent but are owned here, so they are deleted at the
    // end of the case, before the window and the terminal.
    std::vector<std::unique_ptr<QWidget>> screens;
    screens.emplace_back(new OrdersListPane({.view = view}, &window));
    screens.emplace_back(new OrdersTableView(view, &window));
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->show();
        test::drainEvents();
        auto* filter = screen->findChild<OrdersFilterButton*>(QStringLiteral("ordersFilterButton"));
        ASSERT_TRUE(filter);
        const int before = opened;
        filter->button()->click();
        test::drainEvents();
        EXPECT_EQ(opened, before + 1);
    }
}

// Printing is replaced by a callback that records what it was handed. The outer list grows by one
// per call and the inner one holds the ids of that call, so "once" and "each sub-order" can be
// checked separately.
TEST_F(OrdersSplitTest, ASplitPrintsEachSubOrderOnceWhenEverySectionCan)
{
    const OrderRef order = editable(2);
    ASSERT_TRUE(order);
    std::vector<std::vector<qint64>> printed;
    SubOrdersOptions options;
    // This terminal is coded OLY and has a default printer, while no other location has one. A
    // split can therefore print when its sections are coded OLY as well, and not otherwise.
    options.printing = {.terminalLocationCode = [] { return std::optional(QStringLiteral("OLY")); },
                        .hasLocationPrinter = [](const QString&) { return false; },
                        .defaultPrinterReady = [] { return true; },
                        .printAll = [&](QWidget*, std::vector<OrderRef> subOrders) -> QCoro::Task<void> {
                            std::vector<qint64> ids;
                            for (const OrderRef& sub : subOrders) {
                                ids.push_back(sub->id);
                            }
                            printed.push_back(ids);
                            co_return;
                        }};
    options.right = granted;
    const QPointer<CreateSubOrdersFlow> flow = CreateSubOrdersModal::show(&window, terminal->bloc, order, options);
    test::drainEvents();
    flow->toggleLine(0);
    flow->setResponsible(7); // the order's own location, coded "OLY" like this terminal's
    flow->createDraft();
    for (int line = 1; line < int(order->items.size()); ++line) {
        flow->toggleLine(line);
    }
    flow->setResponsible(7);
    flow->createDraft();
    EXPECT_FALSE(flow->printBlockedBy());
    flow->sendAll();
    ASSERT_TRUE(waitUntil([&] { return !printed.empty(); }));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].size(), 2u) << "one document per sub-order";
    const QPointer<QWidget> shown(flow.data());
    // The clock is not advanced before this, so the closing has to come from the finished printing
    // and not from the delay.
    ASSERT_TRUE(waitUntil([&] { return closing(shown); })) << "closes once printed, without the pause";

    // A section without a code blocks printing: the switch is off and the flow waits out its pause.
    const OrderRef next = editable(1);
    const QPointer<CreateSubOrdersFlow> blocked = CreateSubOrdersModal::show(&window, terminal->bloc, next, options);
    test::drainEvents();
    blocked->toggleAll();
    blocked->setResponsible(990, QStringLiteral("Bakery"));
    blocked->createDraft();
    // The flow names the section it cannot print for, by the label given with the location.
    EXPECT_EQ(blocked->printBlockedBy(), std::optional(QStringLiteral("Bakery")));
    test::drainEvents();
    auto* toggle = blocked->findChild<QCheckBox*>(QStringLiteral("splitPrintOnCreate"));
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(toggle->isEnabled());
    blocked->sendAll();
    ASSERT_TRUE(waitUntil([&] { return blocked->created(); }));
    clock.advance(std::chrono::milliseconds(CreateSubOrdersFlow::kCloseDelayMs));
    const QPointer<QWidget> waited(blocked.data());
    ASSERT_TRUE(waitUntil([&] { return closing(waited); }));
    // Still the one call from the first split: the blocked one was created and closed without
    // printing.
    EXPECT_EQ(printed.size(), 1u);
}

// Changing an order needs "edit orders". Without it the manage menu offers
// no change, no editor opens, and an editor left open when the right goes
// sends nothing: the back-end sees no change request at all (it would refuse
// one, but the terminal does not leave that to it).
TEST_F(OrdersSplitTest, WithoutTheEditOrdersRightNothingIsOfferedOpenedOrSent)
{
    bool holds = true;
    // Changes the right on both sides together: the flag the terminal asks and the permissions the
    // back-end gives the user.
    const auto setRight = [&](bool held) {
        holds = held;
        QStringList permissions{QStringLiteral("scan codes")};
        if (held) {
            permissions << QStringLiteral("edit orders");
        }
        backend->accounts().setProfile(QStringLiteral("cashier@demo.test"), kEditorsTenant, permissions);
    };
    OrdersEditorsNeeds needs;
    needs.catalog = catalog();
    // Asks the flag each time and does not fix its value, so an editor already open notices when
    // the right goes.
    needs.right.holds = [&] { return holds; };
    const OrdersEditors editors = makeOrdersEditors(needs);
    const QStringList changes{kUpdateItemsPath, kCancelPath, kAssignPath, kSubOrderCreatePath};
    // Counts the change requests that arrived, whether they were accepted or refused, so even a
    // request the back-end turned down would show.
    const auto changesSeen = [&] {
        return int(std::count_if(desk().seen().begin(), desk().seen().end(),
                                 [&](const OrdersDesk::Seen& seen) { return changes.contains(seen.path); }));
    };
    // Closing routes still count here, so zero means that the last overlay has gone completely. A
    // window without a host has none.
    const auto modalsOpen = [&] {
        const ModalHost* host = ModalHost::of(&window);
        return host ? int(host->routes().size()) : 0;
    };

    const OrderRef order = editable(2);
    ASSERT_TRUE(order);
    auto services = std::make_shared<OrdersPageServices>();
    services->mayEditOrders = [&] { return holds; };
    services->editors = editors;
    const OrdersViewContext page{terminal->bloc, services};
    EXPECT_EQ(orderManageMenuItems(&window, page, order, false, {}).size(), 2);
    setRight(false);
    EXPECT_TRUE(orderManageMenuItems(&window, page, order, false, {}).isEmpty());

    // One description per editor, so that the same steps run over all four: how it opens, what
    // brings it to the point of sending, how it sends, and how it shows that it did not.
    struct Action {
        const char* name;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> ready; // brings the editor to its send
        std::function<void(QWidget*)> send;
        std::function<bool(QWidget*)> toldWhy;
    };
    const auto assignDrawer = [](QWidget* w) { return static_cast<AssignDriverDrawer*>(w); };
    const auto split = [](QWidget* w) { return static_cast<CreateSubOrdersFlow*>(w); };
    const Action actions[] = {
        {"edit items",
         [&]() -> QWidget* {
             editors.editOrderItemsModalShow(&window, terminal->bloc, order, {});
             test::drainEvents();
             return window.findChild<QWidget*>(QStringLiteral("editOrderItemsFlow"));
         },
         [&](QWidget* w) { setRow(w, 0, order->items[0].quantity + 1); },
         [&](QWidget* w) { QTest::mouseClick(button(w, "editSave"), Qt::LeftButton); },
         [](QWidget* w) { return w->findChild<QWidget*>(QStringLiteral("editError")) != nullptr; }},
        {"split",
         [&]() -> QWidget* {
             editors.createSubOrdersModalShow(&window, terminal->bloc, order);
             test::drainEvents();
             return window.findChild<CreateSubOrdersFlow*>();
         },
         [&](QWidget* w) {
             split(w)->toggleAll();
             split(w)->setResponsible(7, QStringLiteral("Olaya"));
             split(w)->createDraft();
         },
         [&](QWidget* w) { split(w)->sendAll(); },
         [&](QWidget* w) { return split(w)->sendError() == std::optional(orderChangeRefusal(w)); }},
        {"assign driver",
         [&]() -> QWidget* {
             editors.openAssignDriver(&window, terminal->bloc, order, true, false, {});
             test::drainEvents();
             return window.findChild<AssignDriverDrawer*>();
         },
         [&](QWidget* w) {
             // The cards exist only once the first page has arrived, and sending needs a chosen
             // driver, so the wait belongs to getting ready.
             EXPECT_TRUE(waitUntil([&] { return assignDrawer(w)->listed() == 15; }));
             test::drainEvents();
             QTest::mouseClick(assignDrawer(w)->cardOf(2), Qt::LeftButton);
         },
         [&](QWidget* w) { QTest::mouseClick(assignDrawer(w)->assignButton(), Qt::LeftButton); },
         [&](QWidget* w) { return assignDrawer(w)->assignButton()->isTappable(); }},
        {"cancel",
         [&]() -> QWidget* {
             editors.cancelOrderModalShow(&window, terminal->bloc, order);
             test::drainEvents();
             return window.findChild<QWidget*>(QStringLiteral("cancelOrderForm"));
         },
         [](QWidget*) {},
         [&](QWidget* w) { QTest::mouseClick(sendOf(w), Qt::LeftButton); },
         [](QWidget* w) { return w->findChild<QWidget*>(QStringLiteral("cancelError")) != nullptr; }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        setRight(false);
        // Without the right the entry point returns without building anything: neither the named
        // form nor any route exists afterwards.
        EXPECT_EQ(action.open(), nullptr);
        EXPECT_EQ(modalsOpen(), 0);

        // Open while the right is held; gone by the time the change is sent.
        setRight(true);
        QWidget* editor = action.open();
        ASSERT_TRUE(editor);
        action.ready(editor);
        // Taken after the editor is ready and before the right goes, so the difference covers the
        // sends alone.
        const int before = changesSeen();
        setRight(false);
        action.send(editor);
        test::drainEvents();
        // Advances the clock as well, so that a send put off by a timer would have gone out before
        // the count is compared.
        clock.advance(std::chrono::seconds(1));
        test::drainEvents();
        EXPECT_EQ(changesSeen(), before);
        EXPECT_TRUE(action.toldWhy(editor));

        // Held again: the same editor sends its change, once.
        setRight(true);
        // The refused attempt must not leave the editor waiting: the same widget, with its state
        // kept, sends once the right is back.
        action.send(editor);
        EXPECT_TRUE(waitUntil([&] { return changesSeen() == before + 1; }));
        test::drainEvents();
        if (ModalHost* host = ModalHost::of(&window)) {
            // Works on a copy of the list, because closing a route may change the host's own list
            // during the loop. Routes already closing are left alone.
            for (ModalRoute* route : std::vector<ModalRoute*>(host->routes())) {
                if (!route->isClosing()) {
                    route->close();
                }
            }
        }
        clock.advance(std::chrono::seconds(2));
        // The next action expects an empty window before it starts, so the overlays have to be
        // gone here and not merely closing.
        EXPECT_TRUE(waitUntil([&] { return modalsOpen() == 0; }));
    }
}

// The editors one after another on the development back-end, as staff use
// them: an order's items edited, the order split in two (one sub-order with
// a driver), a driver from the second page given to the other, and a second
// order emptied, which turns into its cancellation. Each change reaches the
// back-end once; emptying an order sends no edit.
TEST_F(OrdersSplitTest, EditThenSplitThenAssignThenCancelSendEachChangeOnce)
{
    OrdersEditorsNeeds needs;
    needs.catalog = catalog();
    needs.right = granted;
    const OrdersEditors editors = makeOrdersEditors(needs);
    const auto sent = [&](const QString& path) { return backend->countRequests(path); };
    const auto closeAll = [&] {
        clock.advance(std::chrono::seconds(2));
        test::drainEvents();
    };

    // Edit: the first line up by one.
    const OrderRef order = editable(2);
    ASSERT_TRUE(order);
    editors.editOrderItemsModalShow(&window, terminal->bloc, order, {});
    test::drainEvents();
    const QPointer<QWidget> edit = window.findChild<QWidget*>(QStringLiteral("editOrderItemsFlow"));
    ASSERT_TRUE(edit);
    const qint64 first = order->items[0].quantity;
    setRow(edit, 0, first + 1);
    QTest::mouseClick(button(edit, "editSave"), Qt::LeftButton);
    QTest::mouseClick(button(edit, "editSave"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closing(edit); }));
    closeAll();
    EXPECT_EQ(sent(kUpdateItemsPath), 1);
    const auto stored = desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("order"), order->id);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["items"][0].value("quantity", qint64(0)), first + 1);

    // Split the edited order: the first line with a driver, the rest without.
    OrderRef edited;
    // Reads the list again, because the split has to start from the edited quantities: `order`
    // still has the old ones, and the back-end refuses a split that does not add up to its own.
    terminal->bloc->add(test::tabLoad(std::nullopt, std::nullopt, true));
    ASSERT_TRUE(waitUntil([&] {
        for (const OrderRef& listed : test::tabOf(state().all, "all").itemsOrEmpty()) {
            // The new quantity is part of the condition, so the copy listed before the edit is not
            // taken by mistake.
            if (listed->id == order->id && listed->type == OrderType::order && listed->items[0].quantity == first + 1) {
                edited = listed;
            }
        }
        return edited != nullptr;
    }));
    editors.createSubOrdersModalShow(&window, terminal->bloc, edited);
    test::drainEvents();
    const QPointer<CreateSubOrdersFlow> split = window.findChild<CreateSubOrdersFlow*>();
    ASSERT_TRUE(split);
    split->toggleLine(0);
    split->setResponsible(7, QStringLiteral("Olaya"));
    // The first draft gets a driver and the second none, which leaves one sub-order for the
    // assignment that follows.
    split->setDriver(OrdersDesk::kFirstDriverId + 1, QStringLiteral("Driver"));
    split->createDraft();
    for (int line = 1; line < int(edited->items.size()); ++line) {
        split->toggleLine(line);
    }
    split->setResponsible(9);
    split->createDraft();
    ASSERT_TRUE(split->allDistributed());
    split->sendAll();
    split->sendAll();
    ASSERT_TRUE(waitUntil([&] { return split->created(); }));
    clock.advance(std::chrono::milliseconds(CreateSubOrdersFlow::kCloseDelayMs));
    const QPointer<QWidget> splitShown(split.data());
    ASSERT_TRUE(waitUntil([&] { return closing(splitShown); }));
    closeAll();
    EXPECT_EQ(sent(kSubOrderCreatePath), 1);

    // The sub-order without a driver gets one from the second page.
    const Json made = (*desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("order"), order->id))["sub_orders"];
    ASSERT_EQ(made.size(), 2u);
    // The stored sub-order without a "driver" key is the one from the second draft, wherever it
    // stands in the list.
    const auto waiting = std::find_if(made.begin(), made.end(), [](const Json& sub) { return !sub.contains("driver"); });
    ASSERT_NE(waiting, made.end());
    auto sub = std::make_shared<OrderEntity>();
    // The id may be stored under either of two names, and the more specific one is preferred.
    sub->id = waiting->contains("sub_order_id") ? (*waiting)["sub_order_id"].get<qint64>() : waiting->value("id", qint64(0));
    sub->type = OrderType::subOrder;
    sub->status = QString::fromStdString(waiting->value("status", std::string()));
    if (waiting->contains("qr_data")) {
        sub->qrData = QString::fromStdString((*waiting)["qr_data"].get<std::string>());
    }
    sub->details = SubOrderDetails{};
    // A lower window, so that the first fifteen drivers overflow the list and there is an end to
    // scroll to.
    window.resize(900, 620);
    test::drainEvents();
    editors.openAssignDriver(&window, terminal->bloc, sub, false, false, {});
    test::drainEvents();
    auto* drawer = window.findChild<AssignDriverDrawer*>();
    ASSERT_TRUE(drawer);
    const QPointer<QWidget> drawerShown(drawer);
    ASSERT_TRUE(waitUntil([&] { return drawer->listed() == 15; }));
    test::drainEvents();
    QScrollBar* bar = drawer->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return drawer->listed() == 30; }));
    test::drainEvents();
    // Position 20 lies on the second page, which holds 15 to 29. It may have no card yet, so the
    // drawer is asked to scroll to it and build it before the click.
    ASSERT_NE(drawer->showCard(20), nullptr);
    test::drainEvents();
    QTest::mouseClick(drawer->cardOf(20), Qt::LeftButton);
    ASSERT_EQ(drawer->chosen(), std::optional<qint64>(OrdersDesk::kFirstDriverId + 20));
    QTest::mouseClick(drawer->assignButton(), Qt::LeftButton);
    QTest::mouseClick(drawer->assignButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closing(drawerShown); })) << state().drivers.assign.toString().toStdString();
    closeAll();
    EXPECT_EQ(sent(QStringLiteral("/api/location/sub/order/assign")), 1);
    EXPECT_EQ((*desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("sub_order"), sub->id))["driver"].value("id", qint64(0)),
              OrdersDesk::kFirstDriverId + 20);

    // A second order emptied: saving turns into cancelling it, with a reason.
    window.resize(1400, 900);
    test::drainEvents();
    const OrderRef other = editable(1);
    ASSERT_TRUE(other);
    editors.editOrderItemsModalShow(&window, terminal->bloc, other, {});
    test::drainEvents();
    const QPointer<QWidget> emptied = window.findChild<QWidget*>(QStringLiteral("editOrderItemsFlow"));
    ASSERT_TRUE(emptied);
    for (int row = 0; row < int(other->items.size()); ++row) {
        setRow(emptied, row, 0);
    }
    QTest::mouseClick(button(emptied, "editSave"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closing(emptied); }));
    // The cancel form opens after the editor has finished closing, so the clock has to move before
    // it is looked for.
    closeAll();
    QPointer<QWidget> cancel;
    // Assigns inside the condition, so the form found is kept once it exists.
    ASSERT_TRUE(waitUntil([&] { return (cancel = window.findChild<QWidget*>(QStringLiteral("cancelOrderForm"))) != nullptr; }));
    test::drainEvents();
    QTest::mouseClick(cancel->findChildren<AppFilterChip*>(QStringLiteral("cancelReason"))[0], Qt::LeftButton);
    QTest::mouseClick(sendOf(cancel), Qt::LeftButton);
    QTest::mouseClick(sendOf(cancel), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closing(cancel); }));
    EXPECT_EQ(sent(kCancelPath), 1);
    EXPECT_EQ(cancelsAccepted(other->id), 1);
    // The same count as after the first step: neither emptying the lines nor the double way
    // through the cancellation added an edit.
    EXPECT_EQ(sent(kUpdateItemsPath), 1) << "emptying the order sent no edit";
    EXPECT_EQ((*desk().order(kEditorsTenant, kEditorsLocation, QStringLiteral("order"), other->id)).value("status", std::string()), "canceled");
}

// The pool reads each line as the kitchen does, options included, and the
// whole row is the tick's target; a line in a draft takes no tap.
TEST_F(OrdersSplitTest, ThePoolShowsEachLinesOptionsAndATapOnTheRowTogglesIt)
{
    const OrderRef placedOrder = editable(2);
    ASSERT_TRUE(placedOrder);
    // The listed order is shared and read-only, so its options are set on a copy, which the flow
    // then opens over. This gives the first line known options whatever the desk happened to
    // place.
    auto withOptions = std::make_shared<OrderEntity>(*placedOrder);
    withOptions->items[0].modifiers = {
        OrderLineModifier{QStringLiteral("add"), {OrderLineOption{1, {QStringLiteral("Extra shot"), QStringLiteral("جرعة إضافية")}}}},
        OrderLineModifier{QStringLiteral("remove"), {OrderLineOption{2, {QStringLiteral("Sugar"), QStringLiteral("سكر")}}}}};
    const OrderRef order(withOptions);
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        LocaleScope::install(&window, QLocale(arabic ? QLocale::Arabic : QLocale::English));
        const QPointer<CreateSubOrdersFlow> flow = openSplit(order);
        ASSERT_TRUE(flow);
        // Looked up at each use, as toggling a line or creating a draft may build the rows again.
        const auto rows = [&] { return flow->findChildren<QWidget*>(QStringLiteral("splitLine")); };
        ASSERT_EQ(rows().size(), qsizetype(order->items.size()));
        ASSERT_FALSE(lineOptionSpans(order->items[0].modifiers, arabic).text.isEmpty());
        for (int line = 0; line < rows().size(); ++line) {
            const QString expected = lineOptionSpans(order->items[size_t(line)].modifiers, arabic).text;
            auto* options = rows().at(line)->findChild<KitLabel*>(QStringLiteral("splitLineOptions"));
            // A line without options may have no label at all, which counts as an empty text and
            // matches the empty text expected for it.
            EXPECT_EQ(options ? options->text() : QString(), expected) << "line " << line << "'s options";
        }

        // A tap on the row, away from its tick, toggles the line.
        const auto tapRow = [&](int line) {
            QWidget* row = rows().at(line);
            // The middle of the row, well away from the tick at its edge, so it is the row that
            // has to take the click.
            QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
            test::drainEvents();
        };
        tapRow(1);
        EXPECT_EQ(flow->selected(), (std::set<int>{1})) << "a tap on the row left the line as it was";
        tapRow(1);
        EXPECT_TRUE(flow->selected().empty());
        flow->toggleLine(0);
        flow->setResponsible(7, QStringLiteral("Olaya"));
        flow->createDraft();
        ASSERT_TRUE(flow->lineDraft().contains(0));
        tapRow(0);
        EXPECT_TRUE(flow->selected().empty()) << "a line in a draft took a tap";
        routeOf(flow)->close();
        test::drainEvents();
    }
}

} // namespace
// On a narrow window the editor's lines fit the list: a changed line, a
// removed one and an added one with a note and a line total scroll only
// up and down, in both languages.
TEST_F(OrdersItemEditorsTest, ANarrowEditorsLinesFitWithoutScrollingSideways)
{
    for (const QLocale::Language language : {QLocale::English, QLocale::Arabic}) {
        SCOPED_TRACE(language == QLocale::English ? "English" : "Arabic");
        setLanguage(language);
        const OrderRef order = editable(3);
        ASSERT_TRUE(order);
        // Prepares the draft with one line of each kind before the flow exists: a new quantity, a
        // removal and an added item with a note. These rows hold the most text and so are the
        // widest.
        OrderItemsDraft draft(order->items);
        draft.setLine(order->items[0], 3);
        draft.setLine(order->items[2], 0);
        CatalogItemEntity added;
        added.id = 130;
        added.name = {QStringLiteral("Cardamom latte <b>large</b>"), QStringLiteral("لاتيه بالهيل <b>كبير</b>")};
        added.price = QStringLiteral("12.00");
        added.taxPercent = 15;
        added.hasInclusivePrice = false;
        added.quantity = 8;
        draft.setItemQuantity(added, 2, QStringLiteral("Less sugar"), {});
        // Builds the flow's content without its modal, so the case can give it an exact size. It
        // works on the draft above and is therefore released before the draft goes.
        std::unique_ptr<QWidget> flow(EditOrderItemsModal::content(terminal->bloc, order, {}, {.draft = &draft}, &window));
        flow->setParent(&window);
        // The list of a 480 px window's full-height sheet.
        flow->setGeometry(0, 0, 448, 560);
        flow->show();
        test::drainEvents();
        auto* list = flow->findChild<QScrollArea*>();
        ASSERT_TRUE(list);
        // The vertical bar has to be there, since it can take width from the rows; a list short
        // enough to do without it would be the easier case.
        ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "the lines need their bar";
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(list->widget()->width(), list->viewport()->width());
        // At least three lines of the order and the added one, so the loop below meets each kind
        // of row.
        ASSERT_GE(rows(flow.get()).size(), 4);
        for (EditItemRow* row : rows(flow.get())) {
            // Measured against the viewport and not the list's content, so a row is caught if it
            // starts left of the visible part, as can happen in Arabic, or ends right of it.
            const int start = row->mapTo(list->viewport(), QPoint()).x();
            EXPECT_GE(start, 0);
            EXPECT_LE(start + row->width(), list->viewport()->width()) << "a line reaches past the list's edge";
        }
        flow.reset();
        test::drainEvents();
    }
}

} // namespace zarvo
