// The return modal's screens over the real lookup, submitter, database
// file and development back-end: what a cashier types or scans, sees and
// taps, in both languages.

#include "features/till/domain/zatca_refusal_message.h"
#include "features/till_returns/view/credit_note_details.h"
#include "features/till_returns/view/return_flow.h"
#include "returns_fixture.h"
#include "support/shown_texts.h"
#include "ui/common/date_helpers.h"
#include "ui/layout/scopes.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/kit_fixture.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/modal_busy_lock.h"
#include "ui/widgets/zarvo_banner.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace rev = PosReturnEvents;

// Drives the return modal in a test window through its find, items, refund and done steps, and
// compares what is visible with the state of the return behind it. The fixture's show() must come
// first: it makes the window, the bloc and the flow that the other helpers look into. Taps and
// searches are answered asynchronously, so a test waits for the state or step it expects before it
// reads a widget. One test keeps the bloc and replaces the window around it, to open the same step
// in another language. The last test does without the fixture and builds the credit note's details
// directly.
QString screensQrWithHash(const QByteArray& hash)
{
    // Each field is one tag byte, one length byte and the value: "Zarvo Demo" becomes 01 0A and
    // its ten bytes, the 15-digit number 02 0F and its digits.
    QByteArray tlv;
    for (const auto& [tag, value] : std::initializer_list<std::pair<int, QByteArray>>{
             {1, "Zarvo Demo"}, {2, "300000000000003"}, {6, hash}}) {
        // The length is a byte count held in a single byte, so a value may be at most 255 bytes
        // long.
        tlv.append(char(tag)).append(char(value.size())).append(value);
    }
    return QString::fromLatin1(tlv.toBase64());
}

class ReturnScreens : public ReturnsTest {
protected:
    ReturnScreens()
    {
        // Set by a static call and not on one window, so the destructor sets it back for the tests
        // that run afterwards.
        AppMotion::setAnimationsDisabled(true);
        openTillSession();
    }
    ~ReturnScreens() override
    {
        // The flow is a widget inside the window, so its pointer is dropped before the window
        // goes. The window goes here, in the body, while the bloc and the base fixture it works
        // with still exist.
        flow = nullptr;
        window.reset();
        AppMotion::setAnimationsDisabled(false);
    }

    ReturnFlow* show(bool arabic = false, QSize size = {1100, 800})
    {
        // Destroyed before the next one is made: assigning the new window directly would build it
        // while the old one still stood.
        window.reset();
        window = std::make_unique<KitWindow>(arabic, false, size);
        // A new holder for each window, so a test that calls show() in a loop begins each pass at
        // the find step with nothing searched or chosen.
        bloc = holder();
        flow = window->add(new ReturnFlow(bloc));
        window->show();
        return flow;
    }
    // The visible widget of that type and name (rebuilt parts linger hidden
    // until their deletion runs).
    template <class T>
    T* shown(const QString& name)
    {
        // Pending events run first, so that a rebuild already queued by a state change is in place
        // before the widgets are listed.
        drainEvents();
        for (T* widget : window->window->findChildren<T*>(name)) {
            // Asks whether the widget or a parent below the window is hidden, not whether it is on
            // screen: a row scrolled out of view still counts as visible here.
            if (widget->isVisibleTo(window->window.get())) {
                return widget;
            }
        }
        return nullptr;
    }
    QString noticeText()
    {
        // With no notice on screen the text is empty, so a test that expects a sentence fails on
        // the comparison and not on a null pointer.
        auto* notice = shown<ZarvoBanner>(QStringLiteral("returnNotice"));
        QString text = notice ? notice->messageLabel()->text() : QString();
        // The label marks the paragraph's direction; the words are what count.
        text.remove(QChar(0x200F)).remove(QChar(0x200E));
        return text;
    }
    // Gives true when the lookup has ended, with a sale or with a failure, so callers check the
    // step or the notice next. Meant for one search per holder, since a lookup that ended earlier
    // could satisfy the wait too.
    bool search(const QString& text)
    {
        bloc->add(rev::Searched{text});
        return waitUntil([&] {
            const PosReturnState& state = bloc->state();
            // An old QR never starts a lookup, so its kind alone ends the wait. Other searches
            // must have left both the initial and the loading state; checking loading alone would
            // pass before the search began.
            return state.searchedBy == SaleSearchKind::oldQr || (!state.lookup.isLoading() && !state.lookup.isInitial());
        });
    }
    void tap(const QString& name)
    {
        auto* target = shown<KitTapTarget>(name);
        // A failed ASSERT leaves this helper but not the test that called it. The missing name is
        // reported here, and the test goes on to its next wait.
        ASSERT_TRUE(target) << name.toStdString();
        target->activate();
    }
    // A sale of two lines whose second another till gave back in full.
    void putPartlyReturnedSale()
    {
        // The amounts include 15 % tax: 2.5 × 10 × 1.15 = 28.75 and 1 × 15 × 1.15 = 17.25,
        // together the 46 paid.
        backend->returnsDesk().putSale(QStringLiteral("demo"), Json::parse(R"({
            "order": {"uuid": "RET-SCREEN", "total_price": 46, "payments": [{"payment_method": "cash", "amount": 46}]},
            "invoice": {"invoice_uuid": "inv-screen", "invoice_number": "INV-SCREEN", "invoice_hash": "screen",
                        "creditable_at_till": true, "zatca_status": "reported",
                        "lines": [{"line_number": 1, "description": "Tea", "quantity": 2.5, "unit_price": 10,
                                   "tax_rate": 15, "total_amount": 28.75},
                                  {"line_number": 2, "description": "Cups", "quantity": 1, "unit_price": 15,
                                   "tax_rate": 15, "total_amount": 17.25}]}})"));
        backend->returnsDesk().putCreditNote(QStringLiteral("demo"), Json::parse(R"({
            "invoice_uuid": "inv-screen", "invoice_number": "CRN-B-000001", "zatca_status": "reported",
            "total_amount": 17.25, "lines": [{"original_line_number": 2, "quantity": 1}]})"));
    }

    std::unique_ptr<KitWindow> window;
    // Shared with the flow, and kept apart from the window: a flow opened later on the same bloc
    // stands at the step the return has reached.
    std::shared_ptr<PosReturnBloc> bloc;
    // Not owned here. Null before show(), and while the window holds a credit note's details
    // instead of a flow.
    ReturnFlow* flow = nullptr;
};

// The hash contains +, / and =, characters that URL or form encoding treats specially, so finding
// the right sale shows that it reached the back-end unchanged.
TEST_F(ReturnScreens, AWedgeBurstInTheFieldFindsTheSaleByItsQr)
{
    show();
    auto* field = shown<AppInput>(QStringLiteral("returnSearch"));
    ASSERT_TRUE(field);
    QWidget* editor = field->editor();
    editor->setFocus();
    // The scanner types the code and ends it with Enter.
    QTest::keyClicks(editor, screensQrWithHash("h1001+demo/QR="));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return flow->step() == ReturnStep::items; }));
    EXPECT_EQ(bloc->state().searchedBy, SaleSearchKind::qr);
    EXPECT_EQ(backend->lastRequest()->rawPath, QStringLiteral("/api/pos/order/by/invoice/hash"));
    EXPECT_EQ(bloc->state().sale()->uuid, QStringLiteral("DEMO-RET-1001"));
}

TEST_F(ReturnScreens, TheFindStepExplainsEachFailureInBothLanguages)
{
    struct Row {
        QString text;
        BilingualText expected;
        // Whether the search should reach the back-end at all.
        bool sent;
    };
    // The old code has tags 1 and 2 but no tag 6, so it holds no invoice hash to look up. Its
    // literal is split after \x0f because a hex escape takes in the digits that follow it. The
    // last two sales are found, yet cannot be returned here, so the cashier stays at the find step
    // with the reason.
    const Row rows[] = {
        {QStringLiteral("NOPE-1"), ReturnTexts::lookupError(ReturnLookupError::notOnServerYet, false), true},
        {screensQrWithHash("unknown"), ReturnTexts::lookupError(ReturnLookupError::notOnServerYet, true), true},
        {QString::fromLatin1(QByteArray("\x01\x0aZarvo Demo\x02\x0f" "300000000000003").toBase64()), ReturnTexts::oldQr(), false},
        {QStringLiteral("DEMO-RET-1003"), ReturnTexts::refusal(ReturnRefusal::notAtTill), true},
        {QStringLiteral("DEMO-RET-1004"), ReturnTexts::refusal(ReturnRefusal::nothingLeft), true},
    };
    for (const bool arabic : {false, true}) {
        for (const Row& row : rows) {
            show(arabic);
            // Counted after the window is built, so that requests made before the search are left
            // out.
            const std::size_t before = backend->requests().size();
            ASSERT_TRUE(search(row.text));
            EXPECT_EQ(flow->step(), ReturnStep::find);
            EXPECT_EQ(noticeText(), arabic ? row.expected.ar : row.expected.en) << row.text.toStdString();
            EXPECT_EQ(backend->requests().size() > before, row.sent) << row.text.toStdString();
        }
    }
}

TEST_F(ReturnScreens, TheItemsStepFadesWhatCameBackAndReturnsAllThatIsLeft)
{
    putPartlyReturnedSale();
    show();
    ASSERT_TRUE(search(QStringLiteral("RET-SCREEN")));
    ASSERT_EQ(flow->step(), ReturnStep::items);
    auto* returned = shown<QWidget>(QStringLiteral("returnLine-2"));
    ASSERT_TRUE(returned);
    EXPECT_TRUE(returned->property("faded").toBool());
    EXPECT_FALSE(shown<QWidget>(QStringLiteral("returnLine-1"))->property("faded").toBool());
    EXPECT_FALSE(shown<QWidget>(QStringLiteral("returnStepper-2"))); // "Already returned" instead
    // An earlier note of another till: no receipt here, so no Print.
    EXPECT_FALSE(shown<QWidget>(QStringLiteral("returnPrint-CRN-B-000001")));
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("returnOpen-CRN-B-000001")));

    auto* pill = shown<AppPill>(QStringLiteral("returnAll"));
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->labelWidget()->text(), ReturnTexts::returnAll().en);
    pill->activate();
    // 2.5 left gives 2 whole units.
    ASSERT_TRUE(waitUntil([&] { return bloc->state().quantityOf(1) == 2; }));
    // The same pill now reads Clear, so activating it again below empties the quantities. It is
    // looked up anew each time because the change may have rebuilt it.
    EXPECT_EQ(shown<AppPill>(QStringLiteral("returnAll"))->labelWidget()->text(), ReturnTexts::clear().en);
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("returnLine-1"))->property("highlighted").toBool());
    EXPECT_EQ(shown<SarPrice>(QStringLiteral("returnRefund-1"))->amountText(), ltrIsolate(QStringLiteral("23.00")));
    // The lookup goes by type as well as name: under this name a row with an amount holds a
    // SarPrice, and a row with none holds a KitLabel showing a dash.
    EXPECT_EQ(shown<KitLabel>(QStringLiteral("returnRefund-2"))->text(), ltrIsolate(QStringLiteral("—")));
    EXPECT_EQ(shown<SarPrice>(QStringLiteral("returnTotal"))->amountText(), ltrIsolate(QStringLiteral("23.00")));
    shown<AppPill>(QStringLiteral("returnAll"))->activate();
    ASSERT_TRUE(waitUntil([&] { return bloc->state().quantities.empty(); }));
    EXPECT_FALSE(shown<AppActionButton>(QStringLiteral("returnPrimary"))->isEnabled());
}

TEST_F(ReturnScreens, AStepperTapKeepsTheItemsStepsScrollAndFocusAndRemakesNoStep)
{
    // A sale of 30 lines, taller than the window.
    Json lines = Json::array();
    // Each line is 3 × 10 × 1.15 = 34.50, and thirty of them make the 1035 paid.
    for (int i = 1; i <= 30; ++i) {
        lines.push_back({{"line_number", i}, {"description", "Item " + std::to_string(i)}, {"quantity", 3},
                         {"unit_price", 10}, {"tax_rate", 15}, {"total_amount", 34.5}});
    }
    Json sale = Json::parse(R"({"order": {"uuid": "RET-LONG", "total_price": 1035,
                                          "payments": [{"payment_method": "cash", "amount": 1035}]},
                               "invoice": {"invoice_uuid": "inv-long", "invoice_number": "INV-LONG", "invoice_hash": "long",
                                           "creditable_at_till": true, "zatca_status": "reported"}})");
    sale["invoice"]["lines"] = lines;
    backend->returnsDesk().putSale(QStringLiteral("demo"), sale);
    show(false, {1100, 700});
    ASSERT_TRUE(search(QStringLiteral("RET-LONG")));
    ASSERT_EQ(flow->step(), ReturnStep::items);
    auto* stepper = shown<QuantityStepper>(QStringLiteral("returnStepper-28"));
    ASSERT_TRUE(stepper);
    QScrollArea* area = nullptr;
    // Climbs from the stepper to the nearest scroll area around it and stops there, so the scroll
    // position read below is that of the list holding the rows.
    for (QWidget* up = stepper->parentWidget(); up && !area; up = up->parentWidget()) {
        area = qobject_cast<QScrollArea*>(up);
    }
    ASSERT_TRUE(area);
    area->ensureWidgetVisible(stepper);
    drainEvents();
    const int scrolled = area->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    // Taken before the first tap and compared at the end, so a step rebuilt by the plus, Return
    // all or Clear shows as a higher count.
    const int built = flow->stepsBuilt();

    // The plus, as the cashier taps it; then Return all, then Clear.
    stepper->plusButton()->setFocus();
    stepper->plusButton()->activate();
    ASSERT_TRUE(waitUntil([&] { return bloc->state().quantityOf(28) == 1; }));
    drainEvents();
    // Compares the pointers: a rebuilt row would give another stepper under the same name, and
    // would lose the focus and the scroll position with the old one.
    ASSERT_EQ(shown<QuantityStepper>(QStringLiteral("returnStepper-28")), stepper) << "the row's stepper is the one tapped";
    EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
    // The focus may sit on the stepper or on a part of it, but must not have left it.
    EXPECT_TRUE(stepper->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == stepper);
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("returnLine-28"))->property("highlighted").toBool());
    EXPECT_EQ(shown<SarPrice>(QStringLiteral("returnRefund-28"))->amountText(), ltrIsolate(QStringLiteral("11.50")));
    shown<AppPill>(QStringLiteral("returnAll"))->activate();
    ASSERT_TRUE(waitUntil([&] { return bloc->state().quantityOf(1) == 3; }));
    EXPECT_EQ(shown<AppPill>(QStringLiteral("returnAll"))->labelWidget()->text(), ReturnTexts::clear().en);
    EXPECT_EQ(stepper->value(), 3);
    EXPECT_EQ(shown<SarPrice>(QStringLiteral("returnRefund-1"))->amountText(), ltrIsolate(QStringLiteral("34.50")));
    shown<AppPill>(QStringLiteral("returnAll"))->activate();
    ASSERT_TRUE(waitUntil([&] { return bloc->state().quantities.empty(); }));
    EXPECT_EQ(shown<KitLabel>(QStringLiteral("returnRefund-28"))->text(), ltrIsolate(QStringLiteral("—")));
    EXPECT_EQ(flow->stepsBuilt(), built);
}

TEST_F(ReturnScreens, ARefundFollowsTheSalesPaymentsAndTheDoneStepShowsWhatWasStored)
{
    configurePrinter();
    seedSigningUnit();
    show();
    ASSERT_TRUE(search(QStringLiteral("DEMO-RET-1001")));
    bloc->add(rev::QuantityChanged{1, 2}); // 46.00, within the 50.00 on the card
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().quantities.empty(); }));
    tap(QStringLiteral("returnPrimary"));
    ASSERT_TRUE(waitUntil([&] { return flow->step() == ReturnStep::refund; }));
    EXPECT_EQ(shown<KitLabel>(QStringLiteral("hint"))->text(), ReturnTexts::pickReason().en);
    EXPECT_FALSE(shown<AppActionButton>(QStringLiteral("returnPrimary"))->isEnabled());
    // The refund fills the card first. The sale took 50.00 on it, so the whole 46.00 fits and the
    // drawer row stays on screen with 0.00.
    auto* cardRow = shown<QWidget>(QStringLiteral("returnFollow-card"));
    auto* drawerRow = shown<QWidget>(QStringLiteral("returnFollow-cashDrawer"));
    ASSERT_TRUE(cardRow && drawerRow);
    EXPECT_EQ(cardRow->findChild<SarPrice*>(QStringLiteral("amount"))->amountText(), ltrIsolate(QStringLiteral("46.00")));
    EXPECT_EQ(drawerRow->findChild<SarPrice*>(QStringLiteral("amount"))->amountText(), ltrIsolate(QStringLiteral("0.00")));
    EXPECT_FALSE(shown<QWidget>(QStringLiteral("returnMethod-card"))); // no method cards while following
    tap(QStringLiteral("returnReason-damaged"));
    ASSERT_TRUE(waitUntil([&] { return bloc->state().canSubmit(); }));
    // The instruction names the card alone: the drawer's 0.00 is not read out to the cashier.
    EXPECT_EQ(shown<ZarvoBanner>(QStringLiteral("returnInstruction"))->messageLabel()->text(),
              ReturnTexts::instruction({{RefundMethod::card, Halalas::fromRiyals(46)}}).en);
    // One way: the three method cards, the card marked for none (paid two ways).
    tap(QStringLiteral("returnOneWay"));
    // The button works as a switch: the first tap brings the method cards, the second brings back
    // the rows that follow the sale's payments. The return is then submitted with the card refund
    // unchanged.
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(QStringLiteral("returnMethod-card")) != nullptr; }));
    tap(QStringLiteral("returnOneWay"));
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(QStringLiteral("returnFollowRows")) != nullptr; }));

    // The modal cannot be closed while the credit note is signed and stored.
    bool submittingSeen = false;
    bool closableWhileSubmitting = false;
    // Checked at each state change, since a quick submission could begin and end between two polls
    // of waitUntil. Qt runs direct connections in the order they were made, so slots the flow
    // connected while it was built have run before this one.
    QObject::connect(bloc.get(), &BlocBase::stateChanged, flow, [&] {
        if (bloc->state().submitting) {
            submittingSeen = true;
            // Gathers with |=, so one unlocked moment during the submission is enough to fail the
            // test.
            closableWhileSubmitting |= !ModalBusyLock::anyLockedWithin(flow);
        }
    });
    tap(QStringLiteral("returnPrimary"));
    ASSERT_TRUE(waitUntil([&] { return flow->step() == ReturnStep::done; }));
    // Without this the next check would also pass if no submitting state had ever been seen.
    EXPECT_TRUE(submittingSeen);
    EXPECT_FALSE(closableWhileSubmitting);
    EXPECT_FALSE(ModalBusyLock::anyLockedWithin(flow)) << "free again once done";
    const ReturnDone* done = bloc->state().done();
    ASSERT_TRUE(done);
    EXPECT_EQ(shown<KitLabel>(QStringLiteral("returnNoteNumber"))->text(), ltrIsolate(done->creditNoteNumber));
    QStringList rows;
    // Takes the direct children, one per row, and skips those without a text label. The comparison
    // below also fixes their order.
    for (QWidget* row : shown<QWidget>(QStringLiteral("returnDoneRows"))->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* text = row->findChild<KitLabel*>(QStringLiteral("text"))) {
            rows << text->text();
        }
    }
    EXPECT_EQ(rows, (QStringList{ReturnTexts::backBy({RefundMethod::card, Halalas::fromRiyals(46)}).en,
                                 ReturnTexts::receiptPrinted().en, ReturnTexts::goesToZatca().en}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pos_returns")), 1);
    // One print from the submission itself; the second, below, must come from Print again and from
    // nothing else.
    EXPECT_EQ(printing.printing->direct.size(), 1u);
    // Print again reaches the printer once more.
    tap(QStringLiteral("returnPrintAgain"));
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(QStringLiteral("returnSentAgain")) != nullptr; }));
    EXPECT_EQ(printing.printing->direct.size(), 2u);
}

TEST_F(ReturnScreens, AnEInvoicingRefusalIsWordedByItsReasonInBothLanguages)
{
    // A unit still registering (waiting for the accountant's code): the
    // lookup's notice, then the submission's refusal, each in the till's
    // sentence for the reason.
    seedSigningUnit();
    ZatcaEgsCompanion onboarding;
    onboarding.state = QStringLiteral("awaiting_otp");
    updateUnit(onboarding);
    const BilingualText registering = zatcaRefusalMessage(ZatcaRefused{ZatcaRefusal::registering, {}, {}}, RenewalView{},
                                                          &localizedDeviceDate);
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic);
        show(arabic);
        ASSERT_TRUE(search(QStringLiteral("DEMO-RET-1001")));
        // search() waits for the lookup alone. The notice is a separate part of the state and may
        // come later.
        ASSERT_TRUE(waitUntil([&] { return bloc->state().notice.has_value(); }));
        EXPECT_EQ(bloc->state().notice->reason, ZatcaRefusal::registering) << bloc->state().notice->toString().toStdString();
        // The notice does not stop the cashier from going on: the quantity, the reason and the
        // submission still work, and the refusal comes as the outcome.
        bloc->add(rev::QuantityChanged{1, 1});
        ASSERT_TRUE(waitUntil([&] { return !bloc->state().quantities.empty(); }));
        tap(QStringLiteral("returnPrimary"));
        ASSERT_TRUE(waitUntil([&] { return flow->step() == ReturnStep::refund; }));
        const QString expected = arabic ? registering.ar : registering.en;
        EXPECT_EQ(noticeText(), expected);
        tap(QStringLiteral("returnReason-damaged"));
        ASSERT_TRUE(waitUntil([&] { return bloc->state().canSubmit(); }));
        tap(QStringLiteral("returnPrimary"));
        ASSERT_TRUE(waitUntil([&] { return bloc->state().outcome.has_value() && !bloc->state().submitting; }));
        ASSERT_TRUE(std::holds_alternative<ReturnRefused>(*bloc->state().outcome));
        // The notices are made again for the outcome.
        const auto notices = [&] {
            QStringList texts;
            // Collects the visible notices together, because noticeText() gives just the first one
            // found.
            for (ZarvoBanner* banner : window->window->findChildren<ZarvoBanner*>(QStringLiteral("returnNotice"))) {
                if (banner->isVisibleTo(window->window.get())) {
                    texts << banner->messageLabel()->text().remove(QChar(0x200F)).remove(QChar(0x200E));
                }
            }
            return texts;
        };
        // Waits for both notices: the rebuild after the outcome may not have run yet, which would
        // still show a single one.
        EXPECT_TRUE(waitUntil([&] {
            drainEvents();
            return notices().size() == 2;
        })) << notices().join(u'|').toStdString();
        EXPECT_EQ(notices(), (QStringList{expected, expected})) << "the notice, then the refusal";
    }
    // Covers both passes of the loop: neither refused submission may leave a return behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pos_returns")), 0);
}

// A step taller than the window scrolls with the kit's thin bars, not
// Qt's own with their arrow buttons.
TEST_F(ReturnScreens, AStepTallerThanTheWindowScrollsWithTheKitsBars)
{
    show();
    ASSERT_TRUE(search(QStringLiteral("DEMO-RET-1001")));
    ASSERT_TRUE(waitUntil([&] { return flow->step() == ReturnStep::items; }));
    const QList<QScrollBar*> bars = window->window->findChildren<QScrollBar*>();
    // Without bars the loop below would check nothing and still pass.
    ASSERT_FALSE(bars.isEmpty());
    for (const QScrollBar* bar : bars) {
        // Qt puts a scroll area's bar inside a small container widget, so the scroll area named on
        // failure is two parents up.
        EXPECT_EQ(bar->style(), kitScrollBarStyle()) << bar->parentWidget()->parentWidget()->metaObject()->className();
    }
}

TEST_F(ReturnScreens, ArabicKeepsNumbersLeftToRightAndTheFieldTakesTheFocus)
{
    show(true);
    auto* field = shown<AppInput>(QStringLiteral("returnSearch"));
    ASSERT_TRUE(field);
    // The test does not set the focus here: the modal must give it to the field by itself once
    // shown.
    EXPECT_TRUE(waitUntil([&] { return field->editor()->hasFocus(); }));
    QTest::keyClicks(field->editor(), QStringLiteral("DEMO-RET-1001"));
    EXPECT_EQ(field->editor()->layoutDirection(), Qt::LeftToRight); // the value reads left to right
    EXPECT_EQ(field->args().semanticLabel, ReturnTexts::findLabel().ar);
    // Tab goes from the field to Find.
    QTest::keyClick(field->editor(), Qt::Key_Tab);
    // Tab moves the focus for good, so it is put back in the field before Enter is pressed there.
    EXPECT_EQ(QApplication::focusWidget(), shown<QWidget>(QStringLiteral("returnFind")));
    field->editor()->setFocus();
    QTest::keyClick(field->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return flow->step() == ReturnStep::items; }));
    auto* invoice = shown<QWidget>(QStringLiteral("returnFactInvoice"));
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->findChild<KitLabel*>(QStringLiteral("value"))->text(), ltrIsolate(QStringLiteral("INV-DEMO-001001")));
    // The customer's phone reads left to right from the start of the line.
    auto* customer = shown<QWidget>(QStringLiteral("returnFactCustomer"));
    ASSERT_TRUE(customer);
    auto* phone = customer->findChild<KitLabel*>(QStringLiteral("caption"));
    ASSERT_TRUE(phone);
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Without them the plus sign or the
    // spaces of a number could change sides in an Arabic line.
    EXPECT_TRUE(phone->text().startsWith(QChar(0x2066)) && phone->text().endsWith(QChar(0x2069)))
        << phone->text().toStdString();
    // Where the ink of each line ends, as drawn.
    const QImage drawn = customer->grab().toImage();
    // Finds the rightmost drawn pixel of a line, in the customer block's coordinates. The line's
    // top left pixel serves as the background, and a pixel counts as ink when its grey differs by
    // more than 60 of 255, which leaves out faint smoothed edges. Widget coordinates are used as
    // image pixels, so this holds at a device pixel ratio of 1. A line with no ink gives -1.
    const auto inkEnd = [&](const QWidget* line) {
        const QRect band(line->mapTo(customer, QPoint(0, 0)), line->size());
        const QRgb ground = drawn.pixel(band.left(), band.top());
        int end = -1;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                if (qAbs(qGray(drawn.pixel(x, y)) - qGray(ground)) > 60) {
                    end = std::max(end, x);
                }
            }
        }
        return end;
    };
    const int nameEnd = inkEnd(customer->findChild<KitLabel*>(QStringLiteral("value")));
    ASSERT_GT(nameEnd, 0);
    // In Arabic a line starts at the right, so the two right ends must agree. The 6 pixels allow
    // for the different gap each last glyph leaves beside its ink.
    EXPECT_NEAR(inkEnd(phone), nameEnd, 6) << "the number ends where the name does, at the start side";
    EXPECT_EQ(shown<QWidget>(QStringLiteral("returnStepper-1"))->accessibleName(), QStringLiteral("قهوة عربية"));
}

// Each return step shown while the language changes says everything as the
// same step opened in the new language does, in both directions; what is
// typed in the search stays.
TEST_F(ReturnScreens, EveryReturnStepFollowsALanguageChangeWhileShown)
{
    configurePrinter();
    seedSigningUnit();
    // The application's language changes with the window's, as the settings
    // change both; it is English again after the test.
    const std::shared_ptr<void> english(nullptr, [](void*) { ApplicationScopes::setLocale(QLocale(QLocale::English)); });
    // Changes the language of the window as it stands, without rebuilding it from here. The final
    // drain lets the widgets finish answering before their texts are read.
    const auto speak = [this](bool arabic) {
        const QLocale locale(arabic ? QLocale::Arabic : QLocale::English);
        ApplicationScopes::setLocale(locale);
        LocaleScope::install(window->window.get(), locale);
        window->window->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        drainEvents();
    };
    // The step the return stands at, or the credit note, in a window of
    // that language.
    std::optional<EarlierCreditNote> note;
    const auto reopen = [&](bool arabic) {
        // Assigning the new window destroys the old one and the flow in it. When a note is set no
        // flow replaces it, so the pointer stays null.
        flow = nullptr;
        // Set before the widgets are built, so their first texts are already in the wanted
        // language.
        ApplicationScopes::setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        window = std::make_unique<KitWindow>(arabic, false, QSize(1100, 800));
        window->window->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        if (note) {
            window->add(new CreditNoteDetails(*note, std::nullopt, {}));
        } else {
            flow = window->add(new ReturnFlow(bloc));
        }
        window->show();
    };
    // For each direction, opens the screen in the other language, switches it and notes its texts,
    // then opens it afresh in the new language and compares. The given sentences are checked too,
    // since two equal lists could both be in the wrong language.
    const auto follows = [&](const char* screen, std::vector<BilingualText> says) {
        // English comes last, so each call leaves an English window behind for the steps that
        // follow.
        for (const bool toArabic : {true, false}) {
            SCOPED_TRACE(std::string(screen) + (toArabic ? ", English to Arabic" : ", Arabic to English"));
            reopen(!toArabic);
            speak(toArabic);
            const QStringList switched = shownTexts(window->window.get());
            std::vector<std::pair<QString, QString>> pairs;
            for (const BilingualText& text : says) {
                pairs.emplace_back(text.en, text.ar);
            }
            EXPECT_EQ(wordedIn(switched, pairs, toArabic).toStdString(), "");
            reopen(toArabic);
            const QStringList opened = shownTexts(window->window.get());
            // Two empty lists would count as equal, so the screen must show something.
            EXPECT_FALSE(opened.isEmpty());
            EXPECT_EQ(differences(switched, opened).toStdString(), "");
        }
    };

    show();
    follows("the find step", {ReturnTexts::find(), ReturnTexts::needsConnection()});
    // Typed and not yet searched, the number stays through a change.
    auto* field = shown<AppInput>(QStringLiteral("returnSearch"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("DEMO-RET"));
    speak(true);
    // Looked up again, because the language change may have replaced the field; the typed text has
    // to survive that too.
    field = shown<AppInput>(QStringLiteral("returnSearch"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("DEMO-RET"));

    ASSERT_TRUE(search(QStringLiteral("DEMO-RET-1001")));
    ASSERT_TRUE(waitUntil([&] { return flow->step() == ReturnStep::items; }));
    follows("the items step", {ReturnTexts::whatComesBack(), ReturnTexts::returnAll()});

    bloc->add(rev::QuantityChanged{1, 2});
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().quantities.empty(); }));
    tap(QStringLiteral("returnPrimary"));
    ASSERT_TRUE(waitUntil([&] { return flow->step() == ReturnStep::refund; }));
    follows("the refund step", {ReturnTexts::whyComingBack(), ReturnTexts::pickReason()});

    tap(QStringLiteral("returnReason-damaged"));
    ASSERT_TRUE(waitUntil([&] { return bloc->state().canSubmit(); }));
    tap(QStringLiteral("returnPrimary"));
    ASSERT_TRUE(waitUntil([&] { return flow->step() == ReturnStep::done; }));
    follows("the done step", {ReturnTexts::receiptPrinted(), ReturnTexts::goesToZatca()});

    // From here on reopen() builds the note's details and no flow, so this comes after the steps
    // that need one. The note has no stored receipt, as for one made at another till.
    note = EarlierCreditNote{QStringLiteral("CRN-OTHER-000009"), std::nullopt, std::nullopt, Halalas::fromRiyals(12)};
    follows("a credit note from another till", {ReturnTexts::refundTotal(), ReturnTexts::close()});
}

TEST(CreditNoteReason, AStockReasonReadsInTheWindowsLanguageWhicheverItWasPickedIn)
{
    // A shared_ptr runs its deleter even when it holds null, so English comes back on any way out
    // of the test, a failed ASSERT included.
    const std::shared_ptr<void> english(nullptr, [](void*) { ApplicationScopes::setLocale(QLocale(QLocale::English)); });
    struct Case {
        const char* stored;
        const char* en;
        const char* ar;
    };
    // The receipt keeps the reason as plain text in the language it was picked in, so a known
    // reason is recognised from either wording: the Arabic for Damaged reads "Damaged" in an
    // English window.
    const Case cases[] = {
        {"Damaged", "Damaged", "تالف"},
        {"تالف", "Damaged", "تالف"},
        {"Wrong item", "Wrong item", "صنف خاطئ"},
        {"منتهي الصلاحية", "Expired", "منتهي الصلاحية"},
        {"Changed mind", "Changed mind", "غيّر رأيه"},
        // A reason the cashier typed is shown as typed in both.
        {"Box was open", "Box was open", "Box was open"},
    };
    for (const Case& c : cases) {
        for (const bool arabic : {false, true}) {
            // Both the application's locale and the window's are set, and before the details are
            // built, because their facts are worded at that time.
            ApplicationScopes::setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
            KitWindow window(arabic, false, QSize(900, 700));
            ReceiptData receipt;
            receipt.documentType = ReceiptDocumentType::creditNote;
            receipt.reference = QStringLiteral("CRN-RYD01-000003");
            receipt.reason = QString::fromUtf8(c.stored);
            auto* details = window.add(new CreditNoteDetails(
                EarlierCreditNote{QStringLiteral("CRN-RYD01-000003"), std::nullopt, std::nullopt, Halalas::fromRiyals(12)},
                receipt, {}));
            const QString label = textIn(details, ReturnTexts::reasonLabel());
            // The label is taken as shown and joined to the reason, so the whole fact must match:
            // a translated label beside an untranslated reason fails.
            const QString wanted = label + QStringLiteral(": ") + QString::fromUtf8(arabic ? c.ar : c.en);
            EXPECT_TRUE(details->facts().contains(wanted))
                << c.stored << (arabic ? " in Arabic: " : " in English: ") << details->facts().join(u'|').toStdString();
        }
    }
}

} // namespace
} // namespace zarvo
