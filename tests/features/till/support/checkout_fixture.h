#pragma once

// What the checkout tests share: the sale fixture's real database file,
// keyring and signer, the real sale and card-payment holders over the real
// tender journal, a card terminal at the platform edge (scripted, or the
// device's unsupported one), and a window with its own language, theme and
// modal host in which a till host places the checkout's panes as the till
// page does.

#include "core/helpers/service_locator.h"
#include "core/payments/card_payment_bloc.h"
#include "core/state/bloc_observer.h"
#include "fakes/scripted_card_terminal.h"
#include "features/till/view/checkout_services.h"
#include "features/till/view/collection_step_views.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/order_tabs_bar.h"
#include "features/till/view/order_totals_footer.h"
#include "features/till/view/payment_collection_pane.h"
#include "features/till/view/payment_pane.h"
#include "features/till/view/payment_success_pane.h"
#include "ui/widgets/inputs/amount_keypad.h"
#include "features/till/view/tender_tile.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_icon_cards.h"
#include "sale_fixture.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <QWidget>
#include <memory>


namespace zarvo::test {

// The events the holders received, as their text forms, in order.
class EventRecorder final : public BlocObserver {
public:
    QStringList events;
    void onEvent(const BlocBase&, const EventInfo& info) override { events << info.text; }
    [[nodiscard]] int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& event : events) {
            n += event.startsWith(prefix) ? 1 : 0;
        }
        return n;
    }
};

// The till page as far as the checkout needs it: the pane of the active
// tab's view mode (the order pane and tabs bar, the payment pane, or the
// collection pane) and the card-state mirror onto the tenders.
class CheckoutHost : public QWidget {
    Q_OBJECT
public:
    CheckoutHost(CheckoutServices services, QWidget* parent = nullptr);
    ~CheckoutHost() override;

    [[nodiscard]] PaymentPane* payment() const { return m_payment; }
    [[nodiscard]] PaymentCollectionPane* collection() const { return m_collection; }
    [[nodiscard]] OrderPane* order() const { return m_order; }
    [[nodiscard]] OrderTabsBar* tabs() const { return m_tabs; }
    // How many times each pane was made.
    int paymentPanesMade = 0;
    int collectionPanesMade = 0;

private:
    void place();
    void mirror();

    CheckoutServices m_services;
    QString m_shown;
    QPointer<PaymentPane> m_payment;
    QPointer<PaymentCollectionPane> m_collection;
    QPointer<OrderPane> m_order;
    QPointer<OrderTabsBar> m_tabs;
    QWidget* m_current = nullptr;
};

class CheckoutTest : public SaleTest {
protected:
    CheckoutTest();
    ~CheckoutTest() override;

    // New sale and card holders over the database as it is now.
    void rebuildHolders();
    // Replaces the card terminal (and with it the card holder).
    void useTerminal(std::shared_ptr<CardTerminal> terminal);
    // The panes' services, as the till's page factory fills them, with the
    // printer and refusal stand-ins of the test.
    [[nodiscard]] CheckoutServices services();
    // Shows the till host in the window at the given width.
    CheckoutHost* showHost(int width = 1400, bool arabic = false);
    void setArabic(bool arabic);

    // A tab with the seeded items (id, price, VAT %), one each.
    void openTabWith(std::initializer_list<std::tuple<qint64, double, double>> items);
    void send(PosOrdersEvent event) { orders->add(std::move(event)); }
    [[nodiscard]] const SectionState& tab() const { return orders->state().activeTab(); }
    // Runs the event loop and moves the virtual clock until `condition`
    // holds or `limit` of virtual time has passed.
    // A guard against hangs, not a time limit the till must meet: on a
    // loaded machine a card's approval can take seconds.
    bool settle(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(60));
    void idle() { settle([] { return false; }, std::chrono::milliseconds(60)); }

    [[nodiscard]] PaymentPane* paymentPane() const;
    [[nodiscard]] PaymentCollectionPane* collectionPane() const;
    // The flashes on screen: their titles, or "title | message".
    [[nodiscard]] static QStringList flashes(bool withMessages = false);
    // A keyboard wedge's burst: the code's digits 8 ms apart, then Enter,
    // to the focused widget.
    void scanBurst(const QString& code);
    // Presses a step button of the collection pane; false when it is not shown.
    bool pressStep(const QString& name);

    std::shared_ptr<PosOrdersBloc> orders;
    std::shared_ptr<ScriptedCardTerminal> terminal = std::make_shared<ScriptedCardTerminal>();
    std::shared_ptr<CardTerminal> cardTerminal = terminal;
    std::shared_ptr<PaymentJournal> journal;
    std::shared_ptr<CardPaymentBloc> card;
    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
    ServiceLocator locator;
    std::unique_ptr<QWidget> window;
    QPointer<CheckoutHost> host;
    // Receipt prints the panes asked for (reference of each).
    QStringList prints;
    bool printerEnabled = false;
    // When set, the receipt printing the panes are given instead of the
    // recording above (a test that prints for real).
    std::function<void(CheckoutServices&)> receiptPrinting;
    // The zatca refusals the payment pane worded.
    int refusalsWorded = 0;
};

} // namespace zarvo::test
