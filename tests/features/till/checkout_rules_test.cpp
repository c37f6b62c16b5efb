// The checkout's rules as tables: what each payment and order keypad key
// sends, which tab may close, how a tender row looks in each status, the
// terminal error texts and remedies in both languages, the interrupted
// sale's lines, and the till keypad's tones.

#include "features/till/view/checkout_texts.h"
#include "features/till/view/interrupted_sale_modal.h"
#include "features/till/view/order_keypad.h"
#include "features/till/view/order_tabs_bar.h"
#include "features/till/view/payment_keypad.h"
#include "features/till/view/payment_success_pane.h"
#include "ui/widgets/inputs/amount_keypad.h"
#include "features/till/view/tender_tile.h"
#include "features/till/view/terminal_error_copy.h"

#include "app_setup/material_context.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/extensions/context_extension.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

namespace ev = PosOrdersEvents;

// Fetches a real key by its label, so the tables test the keys the keypads offer and not hand-made
// copies. The payment pad is searched first and wins for a label found on both. An unknown label
// fails the test and gives a default key.
KeypadKey key(const QString& label)
{
    for (const auto& row : KeypadKey::paymentKeypad()) {
        for (const KeypadKey& k : row) {
            if (k.label == label) {
                return k;
            }
        }
    }
    for (const auto& row : KeypadKey::posKeypad(true)) {
        for (const KeypadKey& k : row) {
            if (k.label == label) {
                return k;
            }
        }
    }
    ADD_FAILURE() << "no key " << label.toStdString();
    return {};
}

// Amounts in the tables are written in riyals and compared in halalas, 100 to the riyal:
// sar(12.34) is 1234 halalas.
Halalas sar(double riyals) { return Halalas::fromRiyals(riyals); }

// The generic lambda works for whichever event the variant holds, as long as each event type has a
// toString.
QString textOf(const PosOrdersEvent& event)
{
    return std::visit([](const auto& e) { return e.toString(); }, event);
}

// Comparing events as text gives readable failures and checks their order too. A field that an
// event's toString leaves out is not compared.
QStringList textsOf(const std::vector<PosOrdersEvent>& events)
{
    QStringList texts;
    for (const PosOrdersEvent& event : events) {
        texts << textOf(event);
    }
    return texts;
}

// ---- payment keypad ----

struct PaymentKeyCase {
    const char* name;
    // The typed text as it stands, which may be unfinished, such as "12." or a lone point.
    const char* buffer;
    // True when the till filled in the amount, so the next digit starts afresh instead of being
    // appended.
    bool preFilled;
    const char* key;
    bool card = false;
    // The most the tender may reach, in riyals. It binds when card is true; a cash row sets it to
    // 70 to show that it is ignored there.
    double cap = 0;
    // None: the key is ignored.
    std::optional<PaymentKeyEffect> effect;
};
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the struct's own
// namespace. Failures then show the row's name instead of raw bytes.
void PrintTo(const PaymentKeyCase& c, std::ostream* os) { *os << c.name; }

class PaymentKeys : public ::testing::TestWithParam<PaymentKeyCase> {};

TEST_P(PaymentKeys, GiveTheBufferAndAmount)
{
    const PaymentKeyCase& c = GetParam();
    const std::optional<PaymentKeyEffect> effect =
        paymentKeyEffect(key(QString::fromUtf8(c.key)), QString::fromUtf8(c.buffer), c.preFilled, c.card, sar(c.cap));
    // Asserted first, because the comparisons below dereference both optionals.
    ASSERT_EQ(effect.has_value(), c.effect.has_value());
    if (effect) {
        EXPECT_EQ(effect->buffer, c.effect->buffer);
        EXPECT_EQ(effect->isPreFilled, c.effect->isPreFilled);
        // The amount is itself optional: an effect without one changes the buffer and leaves the
        // tender's amount as it was.
        EXPECT_EQ(effect->amount, c.effect->amount);
    }
}

// The effect a row expects. Passing nullopt as the amount means "keep the amount", which differs
// from 0, the amount after clearing.
PaymentKeyEffect typed(const char* buffer, std::optional<double> amount, bool preFilled = false)
{
    return {QString::fromUtf8(buffer), preFilled, amount ? std::optional(sar(*amount)) : std::nullopt};
}

// Worked numbers: a card at "8" capped at 70 refuses "0", since 80 is over, but "+100" makes 108
// and is cut to 70.00; the same key on cash gives 108.00. A quick amount result counts as
// pre-filled, so a digit after it starts afresh. 999999999.99 + 30 is 1000000029.99, ten integer
// digits, hence refused. Case names are plain numbers because GoogleTest allows just letters,
// digits and underscores there; the readable name comes from PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Table, PaymentKeys,
    ::testing::Values(
        PaymentKeyCase{"a digit replaces a pre-filled 45.00", "45.00", true, "5", false, 0, typed("5", 5)},
        PaymentKeyCase{"Del empties a pre-filled amount", "45.00", true, "Del", false, 0, typed("", 0)},
        PaymentKeyCase{"a point on a pre-filled amount starts 0. and keeps the amount", "45.00", true, ".", false, 0,
                       typed("0.", std::nullopt)},
        PaymentKeyCase{"a third decimal is ignored", "12.34", false, "5", false, 0, std::nullopt},
        PaymentKeyCase{"after the point two decimals are taken", "12.3", false, "4", false, 0, typed("12.34", 12.34)},
        PaymentKeyCase{"a second point is ignored", "12.", false, ".", false, 0, std::nullopt},
        PaymentKeyCase{"+50 on 45.00 gives 95.00, still pre-filled", "45.00", true, "+50", false, 0, typed("95.00", 95, true)},
        PaymentKeyCase{"a card digit above the cap is refused", "8", false, "0", true, 70, std::nullopt},
        PaymentKeyCase{"a card quick amount stops at the cap", "8", false, "+100", true, 70, typed("70.00", 70, true)},
        PaymentKeyCase{"a cash quick amount has no cap", "8", false, "+100", false, 70, typed("108.00", 108, true)},
        PaymentKeyCase{"+/- clears", "45", false, "+/-", false, 0, typed("", 0)},
        PaymentKeyCase{"a leading zero stays and reads as its digits", "0", false, "5", false, 0, typed("05", 5)},
        PaymentKeyCase{"Del on nothing is ignored", "", false, "Del", false, 0, std::nullopt},
        PaymentKeyCase{"Del drops the last character", "12.3", false, "Del", false, 0, typed("12.", 12)},
        PaymentKeyCase{"a quick amount on a lone point adds to 0", ".", false, "+30", false, 0, typed("30.00", 30, true)},
        PaymentKeyCase{"a tenth integer digit is refused", "123456789", false, "0", false, 0, std::nullopt},
        PaymentKeyCase{"nine integer digits take decimals", "123456789.", false, "5", false, 0,
                       typed("123456789.5", 123456789.5)},
        PaymentKeyCase{"a quick amount past nine digits is refused", "999999999.99", false, "+30", false, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<PaymentKeyCase>& info) { return "case" + std::to_string(info.index); });

// The tile and row actions on a tab: total 95.00 (one line of 95 without VAT).
SectionState tabOf(double total, std::vector<TenderEntity> tenders = {})
{
    SectionState tab = SectionState::initial(3);
    PosCartLineEntity line;
    line.itemId = 1;
    line.unitPrice = total;
    tab.order.items.push_back(line);
    tab.payment.tenders = std::move(tenders);
    return tab;
}

// Builds a tender in riyals. The id matters, since the payment actions address the selected tender
// by it; the default idle status stands for one with no charge started.
TenderEntity tender(const char* id, const char* method, double amount, TenderStatus status = TenderStatus::idle)
{
    TenderEntity t;
    t.id = QString::fromLatin1(id);
    t.method = QString::fromLatin1(method);
    t.amount = sar(amount);
    t.status = status;
    return t;
}

TEST(PaymentActions, CashIsAddedOnceWithWhatRemainsThenOnlySelected)
{
    const SectionState fresh = tabOf(95);
    // Both events carry the id passed in, so the input selects the tender just added. The
    // remainder is 95 because there are no tenders yet, and it is marked pre-filled so that the
    // first digit replaces it.
    EXPECT_EQ(textsOf(PaymentActions::cashTap(fresh, QStringLiteral("c1"))),
              (QStringList{ev::AddTender{QStringLiteral("Cash"), 95, QStringLiteral("c1")}.toString(),
                           ev::UpdatePaymentInput{QStringLiteral("95.00"), QStringLiteral("c1"), true}.toString()}));
    // A second tap selects the cash tender there is: no second tender.
    SectionState withCash = tabOf(95, {tender("c1", "Cash", 60), tender("k1", "Card", 35)});
    // The input shows the 60.00 the tender already has, not what remains, and the new id c2 goes
    // unused.
    EXPECT_EQ(textsOf(PaymentActions::cashTap(withCash, QStringLiteral("c2"))),
              (QStringList{ev::UpdatePaymentInput{QStringLiteral("60.00"), QStringLiteral("c1"), true}.toString()}));
    // Nothing left to pay: a cash tender of 0, not pre-filled.
    SectionState paid = tabOf(95, {tender("k1", "Card", 95)});
    // An empty buffer instead of "0.00" lets the cashier type an amount at once.
    EXPECT_EQ(textsOf(PaymentActions::cashTap(paid, QStringLiteral("c3"))),
              (QStringList{ev::AddTender{QStringLiteral("Cash"), 0, QStringLiteral("c3")}.toString(),
                           ev::UpdatePaymentInput{QString(), QStringLiteral("c3"), false}.toString()}));
}

TEST(PaymentActions, CardsAddNoneWhileOneIsPendingAndRemovalSparesCardsThatMayHaveTakenMoney)
{
    // The pending card covers 50 of 95, so money is still owed: it is the open charge that blocks
    // a second card, not a paid total.
    const SectionState pending = tabOf(95, {tender("k1", "Card", 50, TenderStatus::pending)});
    EXPECT_TRUE(PaymentActions::cardTap(pending, QStringLiteral("k2")).empty());
    // In each of these statuses the customer may have been charged, and removing the tender would
    // drop the trace of that money.
    for (TenderStatus status : {TenderStatus::pending, TenderStatus::approved, TenderStatus::atRisk}) {
        SectionState tab = tabOf(95, {tender("k1", "Card", 50, status)});
        EXPECT_TRUE(PaymentActions::removeTap(tab, QStringLiteral("k1")).empty()) << nameOf(status).toStdString();
    }
    SectionState declined = tabOf(95, {tender("c1", "Cash", 45), tender("k1", "Card", 50, TenderStatus::declined)});
    // Selecting the tender matters: as its amount is in the input, removal clears the input first
    // and then drops it. RemoveTender takes the position in the list, where k1 is 1 after the cash
    // at 0, and not the id.
    declined.payment.selectedTenderId = QStringLiteral("k1");
    EXPECT_EQ(textsOf(PaymentActions::removeTap(declined, QStringLiteral("k1"))),
              (QStringList{PaymentActions::clearInput().toString(), ev::RemoveTender{1}.toString()}));
    // Keys on a card whose charge has started or ended do nothing.
    SectionState approved = tabOf(95, {tender("k1", "Card", 50, TenderStatus::approved)});
    approved.payment.selectedTenderId = QStringLiteral("k1");
    // The charged amount is settled, so typing must not alter it even with the tender selected.
    EXPECT_TRUE(PaymentActions::keyTap(approved, key(QStringLiteral("5"))).empty());
    // A card tender's keys are capped at the total less the other tenders.
    SectionState split = tabOf(100, {tender("c1", "Cash", 30), tender("k1", "Card", 0)});
    split.payment.selectedTenderId = QStringLiteral("k1");
    split.payment.amountBuffer = QStringLiteral("8");
    EXPECT_TRUE(PaymentActions::keyTap(split, key(QStringLiteral("0"))).empty());
    EXPECT_EQ(textsOf(PaymentActions::keyTap(split, key(QStringLiteral("+100")))),
              (QStringList{ev::UpdatePaymentInput{QStringLiteral("70.00"), QStringLiteral("k1"), true}.toString(),
                           ev::UpdateTender{QStringLiteral("k1"), 70}.toString()}));
}

// ---- order keypad ----

struct OrderKeyCase {
    const char* name;
    // The field the keypad edits when the key is pressed; the same digit changes the quantity or
    // the price depending on it.
    KeypadMode mode;
    const char* buffer;
    const char* key;
    // The line's quantity before the key, which "Del" on an empty buffer counts down from.
    qint64 quantity = 1;
    // A card payment approved, with this quantity of the line paid for.
    std::optional<qint64> lockedAt{};
    // The events expected in order, as text. Empty means that the key is ignored.
    QStringList sent{};
};
void PrintTo(const OrderKeyCase& c, std::ostream* os) { *os << c.name; }

class OrderKeys : public ::testing::TestWithParam<OrderKeyCase> {};

// Builds a one-line tab in the state the row describes, presses one key and compares the events
// returned. Nothing is applied to the tab, so a row checks a single key press.
TEST_P(OrderKeys, SendTheBufferAndWhatItApplies)
{
    const OrderKeyCase& c = GetParam();
    SectionState tab = tabOf(15);
    tab.order.items.front().quantity = c.quantity;
    // This is the item id tabOf gives its line, not a position in the list.
    tab.order.selectedItem = 1;
    tab.order.activeField = c.mode;
    tab.order.input = QString::fromUtf8(c.buffer);
    // A locked row needs both parts: the approved card that paid, and the quantity it paid for,
    // kept by item id.
    if (c.lockedAt) {
        tab.payment.tenders = {tender("k1", "Card", 15, TenderStatus::approved)};
        tab.payment.lockedQuantities[1] = *c.lockedAt;
    }
    EXPECT_EQ(textsOf(OrderActions::keyTap(tab, key(QString::fromUtf8(c.key)))), c.sent);
}

// The buffer event as text; it carries the whole new buffer, not just the key pressed.
QString keyInput(const char* text) { return ev::KeyInput{QString::fromUtf8(text)}.toString(); }

// Typing 0 as a quantity changes the buffer alone, so "05" can follow and send 5, while a price of
// 0 is applied at once. "Del" on an empty buffer works on the line itself: 1 goes to 0, but with 2
// locked, 3 goes to 2 and 2 stays. A lock also refuses the price and % keys, because the card was
// charged at the present price; raising the quantity from 2 to 5 is still accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, OrderKeys,
    ::testing::Values(
        OrderKeyCase{"quantity 0 sends only the buffer", KeypadMode::qty, "", "0", 1, {}, {keyInput("0")}},
        OrderKeyCase{"05 sends quantity 5", KeypadMode::qty, "0", "5", 1, {},
                     {keyInput("05"), ev::UpdateQuantity{1, 5}.toString()}},
        OrderKeyCase{"a point in quantity mode does nothing", KeypadMode::qty, "1", ".", 1, {}, {}},
        OrderKeyCase{"price 0 is allowed", KeypadMode::price, "", "0", 1, {},
                     {keyInput("0"), ev::UpdateUnitPrice{1, 0}.toString()}},
        OrderKeyCase{"a second point in price mode does nothing", KeypadMode::price, "1.5", ".", 1, {}, {}},
        OrderKeyCase{"Del on nothing takes one off the quantity", KeypadMode::qty, "", "Del", 1, {},
                     {ev::UpdateQuantity{1, 0}.toString()}},
        OrderKeyCase{"Del on nothing in price mode does nothing", KeypadMode::price, "", "Del", 1, {}, {}},
        OrderKeyCase{"Del shortens the buffer and applies it", KeypadMode::qty, "12", "Del", 12, {},
                     {keyInput("1"), ev::UpdateQuantity{1, 1}.toString()}},
        OrderKeyCase{"a mode key selects its field", KeypadMode::qty, "", "Price", 1, {},
                     {ev::SelectField{KeypadMode::price}.toString()}},
        OrderKeyCase{"+/- does nothing here", KeypadMode::qty, "3", "+/-", 1, {}, {}},
        OrderKeyCase{"a locked line refuses the price key", KeypadMode::qty, "", "Price", 2, 2, {}},
        OrderKeyCase{"a locked line refuses the % key", KeypadMode::qty, "", "%", 2, 2, {}},
        OrderKeyCase{"a locked line takes the quantity key", KeypadMode::qty, "", "Quantity", 2, 2,
                     {ev::SelectField{KeypadMode::qty}.toString()}},
        OrderKeyCase{"Del stops at the locked quantity", KeypadMode::qty, "", "Del", 2, 2, {}},
        OrderKeyCase{"Del above the locked quantity goes down to it", KeypadMode::qty, "", "Del", 3, 2,
                     {ev::UpdateQuantity{1, 2}.toString()}},
        OrderKeyCase{"a larger quantity of a locked line is sent", KeypadMode::qty, "", "5", 2, 2,
                     {keyInput("5"), ev::UpdateQuantity{1, 5}.toString()}},
        OrderKeyCase{"a tenth integer digit is refused", KeypadMode::qty, "123456789", "1", 1, {}, {}}),
    [](const ::testing::TestParamInfo<OrderKeyCase>& info) { return "case" + std::to_string(info.index); });

// With no line selected, the digit goes to item 2, the one added last, and the event names it by
// item id.
TEST(OrderActions, WithoutASelectionDigitsEditTheLastAddedLineAndAnEmptyTabTakesNoKey)
{
    SectionState tab = tabOf(15);
    PosCartLineEntity second;
    second.itemId = 2;
    second.unitPrice = 5;
    tab.order.items.push_back(second);
    EXPECT_EQ(textsOf(OrderActions::keyTap(tab, key(QStringLiteral("4")))),
              (QStringList{keyInput("4"), ev::UpdateQuantity{2, 4}.toString()}));
    // With no line to edit, not even the buffer event is sent.
    SectionState empty = SectionState::initial(1);
    EXPECT_TRUE(OrderActions::keyTap(empty, key(QStringLiteral("4"))).empty());
    // A quantity whose line total would not fit is refused, key by key.
    tab.order.items.back().unitPrice = 100000;
    tab.order.input = QStringLiteral("1000");
    EXPECT_TRUE(OrderActions::keyTap(tab, key(QStringLiteral("0"))).empty());
}

// ---- tabs ----

struct CloseCase {
    const char* name;
    // How many tabs are open. It matters because the last one may be closed just when it has
    // something in it.
    int tabs;
    // Lines on the tab under test; the others stay empty.
    int lines;
    PosViewMode mode = PosViewMode::order;
    // True puts a receipt on the tab, the mark of a completed sale.
    bool receipt = false;
    bool approvedCard = false;
    bool closable = false;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class TabClosing : public ::testing::TestWithParam<CloseCase> {};

// Builds a till with the given number of tabs and asks about the first, the one that gets the
// row's lines, mode, receipt and card.
TEST_P(TabClosing, FollowsTheLockRules)
{
    const CloseCase& c = GetParam();
    PosOrdersState state;
    for (int i = 0; i < c.tabs; ++i) {
        SectionState tab = SectionState::initial(i + 1);
        state.tabs.push_back(tab);
    }
    // Taken after the loop, since push_back can move the tabs and leave an earlier reference
    // dangling.
    SectionState& tab = state.tabs.front();
    for (int i = 0; i < c.lines; ++i) {
        PosCartLineEntity line;
        line.itemId = i + 1;
        tab.order.items.push_back(line);
    }
    tab.viewMode = c.mode;
    if (c.receipt) {
        // An empty receipt will do: this row needs one to be present, not what is in it.
        tab.payment.completedReceiptData = std::make_shared<const ReceiptData>();
    }
    if (c.approvedCard) {
        tab.payment.tenders = {tender("k1", "Card", 1, TenderStatus::approved)};
    }
    EXPECT_EQ(OrderTabsBar::canCloseTab(state, tab), c.closable);
}

// A lone empty tab stays, as closing it would leave nothing and clear nothing, yet with one line
// it may be closed. Collecting blocks closing with or without a receipt. The last two rows differ
// just in the approved card: payment mode by itself allows closing, money taken on a card does
// not.
INSTANTIATE_TEST_SUITE_P(Table, TabClosing,
                         ::testing::Values(CloseCase{"a lone empty tab", 1, 0, PosViewMode::order, false, false, false},
                                           CloseCase{"a lone tab with a line", 1, 1, PosViewMode::order, false, false, true},
                                           CloseCase{"an empty tab beside another", 2, 0, PosViewMode::order, false, false, true},
                                           CloseCase{"a tab being collected", 2, 1, PosViewMode::collecting, false, false, false},
                                           CloseCase{"a completed tab", 2, 1, PosViewMode::collecting, true, false, false},
                                           CloseCase{"a tab with an approved card", 2, 1, PosViewMode::payment, false, true, false},
                                           CloseCase{"a tab in payment", 2, 1, PosViewMode::payment, false, false, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return "case" + std::to_string(info.index); });

// ---- widgets in a window ----

class CheckoutWidgets : public ::testing::Test {
protected:
    CheckoutWidgets()
    {
        const QLocale locale(QLocale::English);
        LocaleScope::install(&window, locale);
        ThemeScope::install(&window, MaterialContext::buildDynamicTheme(&window, locale, false, std::nullopt, false));
        // Giving the window as parent installs the layout on it, which is why the pointer is not
        // kept; add() gets it back through window.layout().
        new QVBoxLayout(&window);
        window.resize(1200, 800);
    }
    // Replaces the locale scope alone; the theme stays the one built for English. There is no way
    // back to English within a test, so English checks come first.
    void arabic()
    {
        const QLocale locale(QLocale::Arabic);
        LocaleScope::install(&window, locale);
    }
    // The layout makes the window the widget's parent, so the window deletes it and the caller
    // must not. Returning W* keeps the concrete type for the checks.
    template <class W>
    W* add(W* w)
    {
        window.layout()->addWidget(w);
        return w;
    }
    QWidget window;
};

struct TileCase {
    const char* name;
    const char* method;
    TenderStatus status;
    bool selected;
    // What the end of the row shows: a remove button, or a lock, warning or spinner in its place.
    const char* action;
    // Colours are named here and looked up in the test, since the scheme's colours are not known
    // until a themed tile exists.
    const char* fill; // "error8", "green10", "amber8", "primary5", "none"
    const char* border; // "primary", "error", "green", "amber", "outline"
    const char* status_text;
};
void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is used because CheckoutWidgets is already a Test; TestWithParam would bring
// in a second Test base.
class TenderTiles : public CheckoutWidgets, public ::testing::WithParamInterface<TileCase> {};

TEST_P(TenderTiles, ColourTheRowByStatusAndSelection)
{
    const TileCase& c = GetParam();
    auto* tile = add(new TenderTile({.method = QString::fromLatin1(c.method), .selected = c.selected, .status = c.status}, &window));
    // Read from the tile itself, so the expected primary, error and outline colours come from the
    // theme it is painted with. Green and amber are fixed colours outside the scheme.
    const ColorScheme scheme = colorScheme(tile);
    const std::map<std::string, QColor> fills = {{"error8", withAlpha(scheme.error, 0.08)},
                                                 {"green10", withAlpha(QColor(0xFF4CAF50), 0.10)},
                                                 {"amber8", withAlpha(QColor(0xFFFFC107), 0.08)},
                                                 {"primary5", withAlpha(scheme.primary, 0.05)},
                                                 {"none", QColor(Qt::transparent)}};
    const std::map<std::string, QColor> borders = {{"primary", scheme.primary},
                                                   {"error", scheme.error},
                                                   {"green", QColor(0xFF4CAF50)},
                                                   {"amber", QColor(0xFFFFC107)},
                                                   {"outline", scheme.outline}};
    EXPECT_EQ(tile->actionKind(), QString::fromLatin1(c.action));
    // at() throws on a name that is not in the map, so a misspelt colour in a row fails instead of
    // matching some default.
    EXPECT_EQ(tile->tileColor(), fills.at(c.fill));
    EXPECT_EQ(tile->borderColor(), borders.at(c.border));
    // Width depends on selection alone, whatever the status colour.
    EXPECT_DOUBLE_EQ(tile->borderWidth(), c.selected ? 1.3 : 0.7);
    // Checked in both directions: the button exists when the action is "remove" and is absent for
    // the lock, warning and spinner.
    EXPECT_EQ(tile->removeButton() != nullptr, std::string(c.action) == "remove");
    EXPECT_EQ(tile->statusText(), QString::fromUtf8(c.status_text));
}

// Status and selection compete for the colours. An approved card keeps its green fill when
// selected and just its border turns primary; a selected idle card gets both from the selection.
// Cash with a card status such as at-risk or declined looks like idle cash, so a stray status
// cannot make it irremovable.
INSTANTIATE_TEST_SUITE_P(
    Table, TenderTiles,
    ::testing::Values(
        TileCase{"selected approved card: green fill, primary border, lock", "Card", TenderStatus::approved, true, "lock",
                 "green10", "primary", ""},
        TileCase{"declined card: remove shown", "Card", TenderStatus::declined, false, "remove", "error8", "error",
                 "Payment Declined"},
        TileCase{"at-risk card: warning, no remove", "Card", TenderStatus::atRisk, false, "warning", "amber8", "amber",
                 "Card may have been charged"},
        TileCase{"pending card: spinner", "Card", TenderStatus::pending, false, "spinner", "none", "outline", ""},
        TileCase{"selected idle card", "Card", TenderStatus::idle, true, "remove", "primary5", "primary", ""},
        // Cash has no charge to show: only its confirmation as received.
        TileCase{"cash shows no card status", "Cash", TenderStatus::atRisk, false, "remove", "none", "outline", ""},
        TileCase{"cash confirmed as received: green, says so, still removable", "Cash", TenderStatus::approved, false,
                 "remove", "green10", "green", "Cash received"},
        TileCase{"selected cash", "Cash", TenderStatus::declined, true, "remove", "primary5", "primary", ""}),
    [](const ::testing::TestParamInfo<TileCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(CheckoutWidgets, CompactCardRowsWordTheirStatusUnderTheLabel)
{
    // Builds a new tile on each call, so its words come from the locale installed at that moment.
    const auto compact = [this](TenderStatus status, std::optional<QString> scheme) {
        return add(new TenderTile({.method = QStringLiteral("Card"), .status = status, .cardScheme = scheme, .height = 52, .compact = true}, &window))
            ->statusText();
    };
    // Each status in the window's language; a card scheme is the card's
    // own name in both.
    struct Case {
        TenderStatus status;
        std::optional<QString> scheme;
        const char* en;
        const char* ar;
    };
    // The scheme name takes the place of "Approved" when known, so the two approved rows differ
    // just in that. Pending shows dots, which need no translation.
    const Case cases[] = {
        {TenderStatus::idle, std::nullopt, "", ""},
        {TenderStatus::pending, std::nullopt, "...", "..."},
        {TenderStatus::approved, std::nullopt, "Approved", "مقبول"},
        {TenderStatus::approved, QStringLiteral("mada"), "mada", "mada"},
        {TenderStatus::declined, std::nullopt, "Declined", "مرفوض"},
        {TenderStatus::atRisk, std::nullopt, "Check needed", "يلزم التحقق"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compact(c.status, c.scheme), QString::fromUtf8(c.en)) << c.en;
    }
    // The same table runs again with new tiles, now against the Arabic column.
    arabic();
    for (const Case& c : cases) {
        EXPECT_EQ(compact(c.status, c.scheme), QString::fromUtf8(c.ar)) << c.en;
    }
}

TEST(PosKeypadTones, FollowTheKeyTypeAndTheActiveField)
{
    // The second argument is the field being edited; without one, no mode key is lit.
    const auto tone = [](const char* label, std::optional<KeypadMode> field) {
        return AmountKeypad::toneFor(key(QString::fromUtf8(label)), field);
    };
    EXPECT_EQ(tone("1", KeypadMode::qty), AppKeypadTone::neutral);
    EXPECT_EQ(tone(".", std::nullopt), AppKeypadTone::accent);
    EXPECT_EQ(tone("Del", std::nullopt), AppKeypadTone::danger);
    EXPECT_EQ(tone("+/-", std::nullopt), AppKeypadTone::warning);
    EXPECT_EQ(tone("+30", std::nullopt), AppKeypadTone::warning);
    EXPECT_EQ(tone("Price", std::nullopt), AppKeypadTone::neutral);
    // A mode key is highlighted when its own field is active. "Quantity" below stays neutral
    // because the active field is the price.
    EXPECT_EQ(tone("Price", KeypadMode::price), AppKeypadTone::warning);
    EXPECT_EQ(tone("Quantity", KeypadMode::price), AppKeypadTone::neutral);
    // The backspace key shows its icon, not its label.
    const AppKeypadKey<KeypadKey> del = AmountKeypad::kitKey(key(QStringLiteral("Del")), std::nullopt);
    EXPECT_FALSE(del.label.has_value());
    EXPECT_TRUE(del.icon.has_value());
    // The kit key carries the original key as its value, so a press on the icon can still be told
    // apart as "Del".
    EXPECT_EQ(del.value, key(QStringLiteral("Del")));
}

// ---- terminal texts ----

struct TerminalCase {
    TerminalError error;
    // Extra text from the terminal. Whether it appears, and where, depends on the error.
    std::optional<BilingualText> detail;
    const char* en;
    const char* ar;
    TerminalFix fix;
};

TEST(TerminalTexts, EachErrorReadsItsTextAndRemedyInBothLanguages)
{
    // A code to quote to support reads the same on both sides.
    const auto same = [](const char* code) { return BilingualText{QString::fromUtf8(code), QString::fromUtf8(code)}; };
    // The detail is handled in different ways: missing permissions put it on a second line, an
    // unavailable reader adds it after a dash, and a failed start switches to another sentence
    // that ends in the code. An empty detail counts as none, so that start failure reads like the
    // one with nullopt. The details "ignored" and "x" must not show up in the text.
    const std::vector<TerminalCase> cases = {
        {TerminalError::permissionsMissing, BilingualText{QStringLiteral("camera"), QStringLiteral("الكاميرا")},
         "The terminal needs permission to run. Tap Grant to allow it.\ncamera",
         "يحتاج جهاز الدفع إلى صلاحيات للعمل. اضغط السماح للمتابعة.\nالكاميرا", TerminalFix::grant},
        {TerminalError::nfcDisabled, same("ignored"), "NFC is switched off. Turn it on in Settings to take card payments.",
         "تقنية NFC مغلقة. فعّلها من الإعدادات لقبول الدفع بالبطاقة.", TerminalFix::openNfcSettings},
        {TerminalError::network, same("ignored"), "No connection to the payment service. Check the internet and retry.",
         "لا يوجد اتصال بخدمة الدفع. تحقق من الإنترنت وأعد المحاولة.", TerminalFix::openWifiSettings},
        {TerminalError::startFailed, std::nullopt, "Terminal could not start. Retry, or contact support if it keeps failing.",
         "تعذر تشغيل جهاز الدفع. أعد المحاولة، أو تواصل مع الدعم إذا استمرت المشكلة.", TerminalFix::retry},
        {TerminalError::startFailed, BilingualText{}, "Terminal could not start. Retry, or contact support if it keeps failing.",
         "تعذر تشغيل جهاز الدفع. أعد المحاولة، أو تواصل مع الدعم إذا استمرت المشكلة.", TerminalFix::retry},
        {TerminalError::startFailed, same("E42"),
         "The payment service rejected this device. Retry, or contact support and mention this code: E42",
         "رفضت خدمة الدفع هذا الجهاز. أعد المحاولة، أو تواصل مع الدعم وأذكر هذا الرمز: E42", TerminalFix::retry},
        {TerminalError::notReady, same("x"), "Terminal is not ready. Tap Retry to set it up again.",
         "جهاز الدفع غير جاهز. اضغط إعادة المحاولة لتهيئته.", TerminalFix::retry},
        {TerminalError::unsupportedDevice, same("x"), "Card payments are not available on this device.",
         "الدفع بالبطاقة غير متاح على هذا الجهاز.", TerminalFix::retry},
        {TerminalError::readerUnavailable, same("X"), "Card reader unavailable. Take cash, or tap Retry. — X",
         "جهاز الدفع غير متاح. استلم نقدًا أو اضغط إعادة المحاولة. — X", TerminalFix::retry},
    };
    for (const TerminalCase& c : cases) {
        const BilingualText text = TerminalErrorCopy::localized(c.error, c.detail);
        EXPECT_EQ(text.en, QString::fromUtf8(c.en)) << nameOf(c.error).toStdString();
        EXPECT_EQ(text.ar, QString::fromUtf8(c.ar)) << nameOf(c.error).toStdString();
        // The remedy follows from the error alone: a failed start gives retry with or without a
        // code.
        EXPECT_EQ(TerminalErrorCopy::fix(c.error), c.fix) << nameOf(c.error).toStdString();
    }
    // Both settings remedies share one label, so the label cannot tell which page to open; the fix
    // value has to. The last column says whether the remedy leads to the settings.
    const std::vector<std::tuple<TerminalFix, const char*, const char*, bool>> labels = {
        {TerminalFix::retry, "Retry", "إعادة المحاولة", false},
        {TerminalFix::grant, "Grant", "السماح", false},
        {TerminalFix::openNfcSettings, "Open settings", "فتح الإعدادات", true},
        {TerminalFix::openWifiSettings, "Open settings", "فتح الإعدادات", true},
    };
    for (const auto& [fix, en, ar, settings] : labels) {
        EXPECT_EQ(TerminalFixCopy::label(fix).en, QString::fromUtf8(en));
        EXPECT_EQ(TerminalFixCopy::label(fix).ar, QString::fromUtf8(ar));
        EXPECT_EQ(TerminalFixCopy::opensSettings(fix), settings);
    }
}

// ---- interrupted sale ----

TEST(InterruptedSaleLines, SayWhatIsKnownOfTheSalesMoney)
{
    // Takes what the lines depend on: whether the check is still running, riyals taken by card and
    // otherwise, and how many tenders were approved or left unanswered.
    const auto value = [](bool checking, double card, double cash, int approved, int unanswered) {
        InterruptedSaleHolder::Value v;
        v.checking = checking;
        v.sale.chargedByCard = Halalas::fromRiyals(card);
        v.sale.chargedOther = Halalas::fromRiyals(cash);
        v.sale.approvedCount = approved;
        v.sale.unansweredCount = unanswered;
        return v;
    };
    struct Case {
        InterruptedSaleHolder::Value value;
        const char* status;
        const char* footnote;
    };
    // Checking comes before the amounts: 50 already charged still reads as checking. After that
    // the money taken decides the words, and with none taken, an unanswered card is told apart
    // from a confirmed zero. Deleting is offered in one row: check over, nothing taken, nothing
    // unanswered. The row that is checking with zeros keeps the resume footnote, because a charge
    // may still turn up. 30.5 is written with two decimals, as 30.50.
    const std::vector<Case> cases = {
        {value(true, 50, 0, 1, 0), "Checking with the terminal whether the card was charged…",
         "Resume finishes the sale and prints its receipt."},
        {value(true, 0, 0, 0, 0), "Checking with the terminal whether the card was charged…",
         "Resume finishes the sale and prints its receipt."},
        {value(false, 50, 0, 1, 0), "\u206650.00\u2069 SAR was already charged to the customer's card.",
         "Resume finishes the sale and prints its receipt."},
        {value(false, 0, 0, 0, 1), "The terminal has not confirmed whether the card was charged.",
         "Resume finishes the sale and prints its receipt."},
        {value(false, 0, 0, 0, 0), "The terminal confirms no card was charged.",
         "Nothing was charged, so this order can be deleted."},
        {value(false, 0, 20, 1, 0), "\u206620.00\u2069 SAR in cash was already taken for this sale.",
         "Resume finishes the sale and prints its receipt."},
        {value(false, 30.5, 20, 2, 0), "\u206630.50\u2069 SAR was charged to the customer's card and \u206620.00\u2069 SAR was taken in cash.",
         "Resume finishes the sale and prints its receipt."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterruptedSaleBody::statusLine(c.value).en, QString::fromUtf8(c.status));
        EXPECT_EQ(InterruptedSaleBody::footnote(c.value).en, QString::fromUtf8(c.footnote));
    }
    // The table covers the English lines. The Arabic is sampled on the sentence with both amounts,
    // where the isolates matter most, and on the delete footnote.
    EXPECT_EQ(InterruptedSaleBody::statusLine(value(false, 30.5, 20, 2, 0)).ar,
              QStringLiteral("تم خصم \u206630.50\u2069 ر.س من بطاقة العميل واستلام \u206620.00\u2069 ر.س نقدًا."));
    EXPECT_EQ(InterruptedSaleBody::footnote(value(false, 0, 0, 0, 0)).ar, QStringLiteral("لم يتم خصم أي مبلغ، يمكن حذف الطلب."));
}

TEST_F(CheckoutWidgets, MethodLabelsAndTheCollectedLineNameEachMethodOnce)
{
    // The lookup ignores case and surrounding spaces. A method it has no label for, like
    // "Voucher", is shown under its own name.
    EXPECT_EQ(posTenderMethodLabel(QStringLiteral("  CASH ")).en, QStringLiteral("Cash"));
    EXPECT_EQ(posTenderMethodLabel(QStringLiteral("credit card")).ar, QStringLiteral("بطاقة ائتمان"));
    EXPECT_EQ(posTenderMethodLabel(QStringLiteral("Voucher")).en, QStringLiteral("Voucher"));
    // Cash comes twice, 20 and 5, with a card between them. The line names it once, at its first
    // place, and amounts play no part.
    const std::vector<TenderEntity> split = {tender("c1", "Cash", 20), tender("k1", "Card", 30), tender("c2", "Cash", 5)};
    EXPECT_EQ(PaymentSuccessPane::methodsLine(&window, split), QStringLiteral("Cash + Credit Card"));
    arabic();
    // The same call gives Arabic because the language is read from the window at the time of the
    // call.
    EXPECT_EQ(PaymentSuccessPane::methodsLine(&window, split), QStringLiteral("نقدي + بطاقة ائتمان"));
    EXPECT_EQ(amountText(Halalas(0)), QStringLiteral("0.00"));
    // The sign is dropped: -500 halalas reads 5.00, so a caller that has to show a negative amount
    // must mark it some other way.
    EXPECT_EQ(amountText(Halalas(-500)), QStringLiteral("5.00"));
}

} // namespace
} // namespace zarvo
