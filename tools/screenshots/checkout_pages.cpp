// Gallery pages of the till's checkout: the payment pane (split, change,
// card statuses, no reader), the collection steps and faults, the success
// pane, the order pane (discount, note, locked, paused, a long cart), the
// tabs and the interrupted-sale modal's body. Each sample runs its own sale
// holder fed with the events a cashier's taps send.

#include "gallery.h"
#include "gallery_widgets.h"
#include "sale_samples.h"

#include "core/helpers/clock.h"
#include "core/payments/card_payment_bloc.h"
#include "core/payments/card_terminal.h"
#include "core/state/bloc.h"
#include "core/components/database/daos/orders_dao.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/interrupted_sale_modal.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/order_tabs_bar.h"
#include "features/till/view/payment_collection_pane.h"
#include "features/till/view/payment_pane.h"
#include "features/till/view/payment_success_pane.h"
#include "features/till/view/till_labels.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/kit_label.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zarvo::gallery {

namespace {

namespace ev = PosOrdersEvents;
using namespace std::chrono_literals;

// Every locale that isn't Arabic falls to "en", so a variant in a further language would get
// English checkout texts here.
QString languageOf(const Variant& variant)
{
    return variant.locale.language() == QLocale::Arabic ? QStringLiteral("ar") : QStringLiteral("en");
}

// The 24 taken off the width equals the left and right margins of 12 that checkoutColumn sets, so
// a 390 wide variant gives a 366 wide pane that just fits its page. Change the two together. The
// same pointer comes back, which lets a call sit inside checkoutFramed.
QWidget* checkoutSized(QWidget* widget, const Variant& variant, int height)
{
    widget->setFixedSize(variant.width - 24, height);
    return widget;
}

// Stacks a bold caption over the sample in a new box that the caller places. `keep` is read only
// during the call, so the address of a local Sale is enough; null means the sample has no sale
// behind it.
QWidget* checkoutFramed(const QString& caption, QWidget* screen, Sale* keep = nullptr)
{
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    galleryWords(label);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    column->addWidget(screen);
    // Each Sale is a local of its sample's block and is gone before the page is shown. The keeper
    // is a child of the box, so what it holds of the orders and the card stays as long as the pane
    // that uses them.
    if (keep) {
        auto* keeper = new Keeper(box);
        keeper->held.push_back(keep->orders);
        keeper->held.push_back(keep->card);
    }
    return box;
}

// The layout takes over the widgets in list order, top to bottom, so the returned page owns them.
// The page itself has no parent yet and belongs to the caller.
QWidget* checkoutColumn(QList<QWidget*> widgets)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    settle();
    return page;
}

// ---- payment ----

QWidget* buildPayment(const Variant& variant)
{
    // A named local, so it lives until the builder returns and spans the making of every sample.
    // As an unnamed temporary it would end on this line, before the first pane exists.
    const VariantLanguage language(variant);
    // Narrow variants, below 600, get a taller pane: 900 against 720.
    const int height = variant.width < 600 ? 900 : 720;
    QList<QWidget*> samples;
    {
        Sale s = sale();
        basket(s);
        s.send(ev::SwitchView{PosViewMode::payment});
        // The two tenders come to 50 + 2 = 52. The fully split samples below add up to 95.24, so
        // 43.24 is still open here.
        s.send(ev::AddTender{QStringLiteral("Cash"), 50, QStringLiteral("c1")});
        s.send(ev::AddTender{QStringLiteral("Card"), 0, QStringLiteral("k1")});
        // The typed text and the tender's amount are separate events. Both are sent for k1, so the
        // input reads "2" while the tender holds 2, as after a key press.
        s.send(ev::UpdatePaymentInput{QStringLiteral("2"), QStringLiteral("k1"), false});
        s.send(ev::UpdateTender{QStringLiteral("k1"), 2});
        settle();
        samples << checkoutFramed(QStringLiteral("Split, remaining"), checkoutSized(new PaymentPane(s.services.payment()), variant, height), &s);
    }
    {
        Sale s = sale();
        basket(s);
        s.send(ev::SwitchView{PosViewMode::payment});
        // One cash tender above the sale: 110.00 against 95.24 leaves 14.76 as change.
        s.send(ev::AddTender{QStringLiteral("Cash"), 110, QStringLiteral("c1")});
        s.send(ev::UpdatePaymentInput{QStringLiteral("110.00"), QStringLiteral("c1"), true});
        settle();
        samples << checkoutFramed(QStringLiteral("Change"), checkoutSized(new PaymentPane(s.services.payment()), variant, height), &s);
    }
    {
        Sale s = sale();
        basket(s);
        s.send(ev::SwitchView{PosViewMode::payment});
        // The four cards share the whole sale, 30 + 25 + 20 + 20.24 = 95.24. Each needs its own
        // id, because the status events that follow pick their tender by id, and each ends in a
        // different status.
        s.send(ev::AddTender{QStringLiteral("Card"), 30, QStringLiteral("k1")});
        s.send(ev::AddTender{QStringLiteral("Card"), 25, QStringLiteral("k2")});
        s.send(ev::AddTender{QStringLiteral("Card"), 20, QStringLiteral("k3")});
        s.send(ev::AddTender{QStringLiteral("Card"), 20.24, QStringLiteral("k4")});
        s.send(ev::UpdateTenderStatus{QStringLiteral("k1"), TenderStatus::approved});
        s.send(ev::UpdateTenderStatus{QStringLiteral("k2"), TenderStatus::declined});
        s.send(ev::UpdateTenderStatus{QStringLiteral("k3"), TenderStatus::atRisk});
        s.send(ev::UpdateTenderStatus{QStringLiteral("k4"), TenderStatus::pending});
        s.send(ev::UpdatePaymentInput{QStringLiteral("30.00"), QStringLiteral("k1"), true});
        settle();
        samples << checkoutFramed(QStringLiteral("Card statuses"), checkoutSized(new PaymentPane(s.services.payment()), variant, height), &s);
    }
    {
        // The cash was confirmed as received, then the card step cancelled.
        Sale s = sale();
        basket(s);
        s.send(ev::SwitchView{PosViewMode::payment});
        s.send(ev::AddTender{QStringLiteral("Cash"), 50, QStringLiteral("c1")});
        s.send(ev::AddTender{QStringLiteral("Card"), 45.24, QStringLiteral("k1")});
        // Only the cash is approved. The card keeps the status it was added with, and the view
        // stays on payment, so the state left by a cancelled card step is built directly, without
        // running a collection.
        s.send(ev::UpdateTenderStatus{QStringLiteral("c1"), TenderStatus::approved});
        settle();
        samples << checkoutFramed(QStringLiteral("Cash received before a cancel"), checkoutSized(new PaymentPane(s.services.payment()), variant, height), &s);
    }
    {
        // The false is what sets this sale apart from the others on the page. No tender is added,
        // so the pane shows its opening state.
        Sale s = sale(false);
        basket(s);
        s.send(ev::SwitchView{PosViewMode::payment});
        settle();
        samples << checkoutFramed(QStringLiteral("No card reader on this device"), checkoutSized(new PaymentPane(s.services.payment()), variant, height), &s);
    }
    return checkoutColumn(samples);
}

// ---- collection ----

void collecting(Sale& s, std::vector<std::tuple<const char*, double, const char*, TenderStatus>> tenders, int index)
{
    // Brings a sale to a given collection step. The cart and the tenders go in first, and the view
    // switches to collecting only once every tender has its status.
    basket(s);
    // A tender has to be added before its status can be set, since the status event finds it by
    // id. Method and id pass through Latin-1, so keep them to plain ASCII.
    for (const auto& [method, amount, id, status] : tenders) {
        s.send(ev::AddTender{QString::fromLatin1(method), amount, QString::fromLatin1(id)});
        s.send(ev::UpdateTenderStatus{QString::fromLatin1(id), status});
    }
    s.send(ev::SwitchView{PosViewMode::collecting});
    // `index` counts the advances, so 0 stays on the first tender and 1 moves to the second.
    // Nothing derives it from the statuses: the caller has to choose a step that agrees with them.
    for (int i = 0; i < index; ++i) {
        s.send(ev::AdvanceCollectionStep{});
    }
    settle();
}

QWidget* buildCollection(const Variant& variant)
{
    const VariantLanguage language(variant);
    const int height = variant.width < 600 ? 760 : 620;
    QList<QWidget*> samples;
    // The error, if there is one, goes to the sale before the pane is built, so the pane starts
    // from the faulted state. `s` comes by reference because checkoutFramed needs its address to
    // keep the sale's holders.
    const auto add = [&](const QString& caption, Sale& s, std::optional<QString> error = std::nullopt) {
        if (error) {
            s.send(ev::SetCollectionError{*error});
            settle();
        }
        auto* pane = checkoutSized(new PaymentCollectionPane(s.services.collection()), variant, height);
        settle();
        samples << checkoutFramed(caption, pane, &s);
    };
    {
        Sale s = sale();
        collecting(s, {{"Cash", 50, "c1", TenderStatus::idle}, {"Card", 45.24, "k1", TenderStatus::idle}}, 0);
        add(QStringLiteral("Cash step"), s);
    }
    {
        Sale s = sale();
        // The first tender is already approved, so one advance puts the card step in front.
        collecting(s, {{"Cash", 50, "c1", TenderStatus::approved}, {"Card", 45.24, "k1", TenderStatus::idle}}, 1);
        add(QStringLiteral("Card step, waiting for the terminal"), s);
    }
    {
        Sale s = sale();
        // A single card carries the full 95.24 and is at risk from the start, so no advance is
        // needed to reach it.
        collecting(s, {{"Card", 95.24, "k1", TenderStatus::atRisk}}, 0);
        add(QStringLiteral("Re-checking an unanswered charge"), s);
    }
    {
        // The tenders and the step are the same as in the waiting sample. Only the outcome given
        // to the card side differs, and the decline comes from there, not from a status set by
        // hand.
        Sale s = sale(true, CardOutcome::declined);
        collecting(s, {{"Cash", 50, "c1", TenderStatus::approved}, {"Card", 45.24, "k1", TenderStatus::idle}}, 1);
        add(QStringLiteral("Declined"), s);
    }
    {
        // Three tenders, 20 + 30 + 45.24 = 95.24, leave a second card behind the one that fails.
        // The error text is picked for the variant's language here, because the event carries
        // finished words.
        Sale s = sale(false);
        collecting(s, {{"Cash", 20, "c1", TenderStatus::approved}, {"Card", 30, "k1", TenderStatus::idle},
                       {"Card", 45.24, "k2", TenderStatus::idle}},
                   1);
        add(QStringLiteral("Reader unavailable"), s, CheckoutTexts::cardReaderUnavailable().of(languageOf(variant)));
    }
    return checkoutColumn(samples);
}

// ---- success ----

QWidget* buildSuccess(const Variant& variant)
{
    const VariantLanguage language(variant);
    const bool compact = variant.width < 600;
    Sale s = sale();
    // The figures have to agree, as they are typed in by hand: 60.00 cash and 40.24 card make
    // 100.24, and less the 5.00 change that is the receipt's 95.24. Amounts are in halalas, so
    // 9524 stands for 95.24.
    auto receipt = std::make_shared<ReceiptData>();
    receipt->reference = QStringLiteral("RYD01-260101-0042");
    receipt->total = Halalas(9524);
    TenderEntity cash;
    cash.id = QStringLiteral("c1");
    cash.method = QStringLiteral("Cash");
    cash.amount = Halalas(6000);
    TenderEntity card;
    card.id = QStringLiteral("k1");
    card.method = QStringLiteral("Card");
    card.amount = Halalas(4024);
    PaymentSuccessPane::Args args;
    args.receipt = receipt;
    args.tabId = QStringLiteral("3");
    args.compact = compact;
    args.tendered = {cash, card};
    args.change = Halalas(500);
    // The pane draws from `args`. The sale only lends its services and gets no basket or tender of
    // its own.
    auto* pane = checkoutSized(new PaymentSuccessPane(args, s.services.success()), variant, compact ? 900 : 820);
    return checkoutColumn({checkoutFramed(QStringLiteral("Cash and card, 5.00 change"), pane, &s)});
}

// ---- order pane and tabs ----

QWidget* buildOrder(const Variant& variant)
{
    const VariantLanguage language(variant);
    // Narrow variants use the page width less its margins; wider ones get a fixed 420, so several
    // panes can stand side by side.
    const int width = variant.width < 600 ? variant.width - 24 : 420;
    QList<QWidget*> samples;
    const auto pane = [&](const QString& caption, Sale& s, bool paused = false) {
        if (paused) {
            // The gate must be in place before orderPane() is called below, as the pane is built
            // from what that returns. It puts a note above the button that the pane's own factory
            // makes.
            s.services.checkoutGate = [](QWidget* context, std::function<QWidget*(bool)> button) -> QWidget* {
                // Created under `context` first, so the label lookup through `gate` starts from a
                // widget that already has its place in the pane.
                auto* gate = new QWidget(context);
                auto* column = new QVBoxLayout(gate);
                column->setContentsMargins(0, 0, 0, 0);
                // The product's own words for a running update, in the pane's language.
                column->addWidget(new KitLabel(tillZatcaLabels(gate).payNote(RenewalView{.phase = RenewalPhase::running}),
                                               TextRole::bodySmall));
                column->addWidget(button(true));
                return gate;
            };
        }
        auto* made = new OrderPane(s.services.orderPane(), false);
        made->setFixedSize(width, 860);
        settle();
        samples << checkoutFramed(caption, made, &s);
    };
    {
        Sale s = sale();
        basket(s);
        // The discount goes to item 3, so it has to follow the event that adds that item.
        s.send(ev::AddItem{item(3, "Cardamom", "هيل", 9.5), 1});
        s.send(ev::ApplyLineDiscount{3, 10});
        s.send(ev::UpdateQuantity{1, 2, QStringLiteral("Grind medium")});
        s.send(ev::SelectLine{0});
        s.send(ev::SelectField{KeypadMode::price});
        pane(QStringLiteral("Discount, note, price mode"), s);
    }
    {
        Sale s = sale();
        basket(s);
        // The order of events makes the lock: an approved card, a collection begun and then
        // paused, and the view back on the order. Saffron is added only after that, so the pane is
        // pictured after a cashier has tried to add to the locked cart.
        s.send(ev::AddTender{QStringLiteral("Card"), 50, QStringLiteral("k1")});
        s.send(ev::AddTender{QStringLiteral("Cash"), 45.24, QStringLiteral("c1")});
        s.send(ev::UpdateTenderStatus{QStringLiteral("k1"), TenderStatus::approved});
        s.send(ev::BeginCollection{});
        settle();
        s.send(ev::PauseCollection{});
        s.send(ev::SwitchView{PosViewMode::order});
        s.send(ev::AddItem{item(4, "Saffron", "زعفران", 20), 1});
        pane(QStringLiteral("Locked by an approved card"), s);
    }
    {
        Sale s = sale();
        basket(s);
        pane(QStringLiteral("Checkout paused"), s, true);
    }
    {
        Sale s = sale();
        s.send(ev::CreateNewOrder{});
        // Ids run from 101 to 300, all different, so no two items can be taken for the same one.
        // Prices cycle from 1 to 17: i = 16 gives 17 and i = 17 gives 1.
        for (int i = 1; i <= 200; ++i) {
            s.send(ev::AddItem{item(100 + i, "Spice", "بهار", 1 + i % 17), 1});
        }
        pane(QStringLiteral("200 lines"), s);
    }
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    // With three columns the four samples fill one row and start a second: index 3 lands in row 1,
    // column 0. Top alignment keeps each box at its own height within the row.
    const int columns = variant.width < 600 ? 1 : 3;
    for (int i = 0; i < samples.size(); ++i) {
        layout->addWidget(samples[i], i / columns, i % columns, Qt::AlignTop);
    }
    settle();
    return page;
}

// The bars get no fixed size, unlike the panes on the other pages, so they take the width the
// column gives them.
QWidget* buildTabs(const Variant& variant)
{
    const VariantLanguage language(variant);
    QList<QWidget*> samples;
    {
        Sale s = sale();
        basket(s);
        s.send(ev::CreateNewOrder{});
        basket(s);
        s.send(ev::CreateNewOrder{});
        settle();
        samples << checkoutFramed(QStringLiteral("Three sales"), new OrderTabsBar(s.services.holders()), &s);
    }
    {
        Sale s = sale();
        basket(s);
        basket(s);
        // 200 in cash is more than even two baskets of 95.24, which make 190.48, so the sale is
        // fully covered before its collection begins.
        s.send(ev::AddTender{QStringLiteral("Cash"), 200, QStringLiteral("c1")});
        s.send(ev::BeginCollection{});
        settle();
        samples << checkoutFramed(QStringLiteral("One being collected: the others dimmed"), new OrderTabsBar(s.services.holders()), &s);
    }
    return checkoutColumn(samples);
}

QWidget* buildInterrupted(const Variant& variant)
{
    const VariantLanguage language(variant);
    QList<QWidget*> samples;
    // The body needs the holder when it is constructed, so the holder is made first and becomes
    // the body's child afterwards, to be freed with it. The callback is a coroutine that finishes
    // at once and does nothing. No Sale is involved, so checkoutFramed gets none to keep.
    const auto body = [&](const QString& caption, InterruptedSaleHolder::Value value) {
        auto* holder = new InterruptedSaleHolder(value);
        auto* made = new InterruptedSaleBody(holder, [] () -> QCoro::Task<void> { co_return; });
        holder->setParent(made);
        made->setFixedWidth(std::min(440, variant.width - 24));
        samples << checkoutFramed(caption, made);
    };
    InterruptedSaleHolder::Value checking;
    checking.sale.orderId = -3;
    checking.sale.orderTotal = Halalas(9524);
    checking.sale.chargedByCard = Halalas(5000);
    checking.sale.approvedCount = 1;
    checking.sale.unansweredCount = 1;
    body(QStringLiteral("Checking with the terminal"), checking);
    // Starts as a copy, so the order and the 50.00 by card carry over. Adding 45.24 of other money
    // reaches the total of 95.24, and the unanswered charge becomes the second approved one.
    InterruptedSaleHolder::Value split = checking;
    split.checking = false;
    split.sale.chargedOther = Halalas(4524);
    split.sale.approvedCount = 2;
    split.sale.unansweredCount = 0;
    body(QStringLiteral("Card and cash taken"), split);
    // A fresh value rather than another copy, so none of the charges and counts above leak into
    // it.
    InterruptedSaleHolder::Value nothing;
    nothing.checking = false;
    nothing.sale.orderId = -4;
    body(QStringLiteral("Nothing charged"), nothing);
    return checkoutColumn(samples);
}

} // namespace

// Each row carries a pointer to its builder, so making the list builds no widgets. A new page
// needs both a builder above and a row here, with an id of its own.
QList<Page> checkoutPages()
{
    return {
        {QStringLiteral("pos-payment"), QStringLiteral("Till payment pane"), {}, &buildPayment},
        {QStringLiteral("pos-collection"), QStringLiteral("Till tender collection"), {}, &buildCollection},
        {QStringLiteral("pos-success"), QStringLiteral("Till payment success"), {}, &buildSuccess},
        {QStringLiteral("pos-order"), QStringLiteral("Till order pane"), {}, &buildOrder},
        {QStringLiteral("pos-tabs"), QStringLiteral("Till order tabs"), {}, &buildTabs},
        {QStringLiteral("pos-interrupted"), QStringLiteral("Interrupted sale"), {}, &buildInterrupted},
    };
}

} // namespace zarvo::gallery
