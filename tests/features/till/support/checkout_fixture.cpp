/*
 * Shows the checkout pane that the sale state asks for and lets a test drive it. CheckoutHost
 * listens to both holders: a sale state may swap the pane, and a card state is turned into a
 * tender update sent back to the sale holder. CheckoutTest makes the holders, fills the panes'
 * services and owns the window; a host keeps the services it was given, so holders or a terminal
 * must be replaced before showHost() for that host to use them. Tests then wait with settle(),
 * which gives the database real time and the panes' timers virtual time.
 */
#include "checkout_fixture.h"

#include "features/till/view/pos_shell_page.h"

#include "app_setup/material_context.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/services/trusted_time_service.h"
#include "core/state/bloc.h"
#include "features/till/data/tender_payment_journal.h"
#include "features/till/till_module.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/order_tabs_bar.h"
#include "features/till/view/payment_collection_pane.h"
#include "features/till/view/payment_pane.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QTest>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>

namespace zarvo::test {

// ---- the host ----

CheckoutHost::CheckoutHost(CheckoutServices services, QWidget* parent) : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("checkoutHost"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(m_services.orders.get(), &BlocBase::stateChanged, this, &CheckoutHost::place);
    connect(m_services.card.get(), &BlocBase::stateChanged, this, &CheckoutHost::mirror);
    // The signals report later changes only, so a tab that is already open needs this first call.
    place();
}

// QObject breaks its connections only after this class's members are destroyed. A state change
// sent in between would run place() or mirror() on a host whose services are gone.
CheckoutHost::~CheckoutHost()
{
    disconnect(m_services.orders.get(), nullptr, this, nullptr);
    disconnect(m_services.card.get(), nullptr, this, nullptr);
}

void CheckoutHost::mirror()
{
    // Each card state onto the tender it names.
    if (std::optional<PosOrdersEvents::UpdateTenderStatus> update = tenderStatusFor(m_services.card->state())) {
        m_services.orders->add(std::move(*update));
    }
}

// Runs on every sale state, but rebuilds only when its key changes. The key joins view mode and
// order id, such as "payment/7": an edit within order 7 keeps the pane and whatever it holds,
// while a switch to order 9 in the same mode makes a new one.
void CheckoutHost::place()
{
    const PosOrdersState& state = m_services.orders->state();
    QString wanted = QStringLiteral("none");
    if (state.hasTabs()) {
        switch (state.activeTab().viewMode) {
        case PosViewMode::order: wanted = QStringLiteral("order"); break;
        case PosViewMode::payment: wanted = QStringLiteral("payment"); break;
        case PosViewMode::collecting: wanted = QStringLiteral("collecting"); break;
        }
        wanted += u'/' + QString::number(state.activeTab().order.id);
    }
    if (wanted == m_shown) {
        return;
    }
    m_shown = wanted;
    if (m_current) {
        layout()->removeWidget(m_current);
        m_current->hide();
        // The change of state may come from a click inside this very pane, so deleting it here
        // could destroy an object whose code is still running. Until the deletion is carried out,
        // the QPointer members, and so payment() or collection(), can still give the outgoing
        // pane.
        m_current->deleteLater();
        m_current = nullptr;
    }
    // "none" matches no branch, which leaves m_current null and the host empty.
    if (wanted.startsWith(QLatin1String("order"))) {
        auto* page = new QWidget(this);
        auto* column = new QVBoxLayout(page);
        m_tabs = new OrderTabsBar(m_services.holders(), page);
        column->addWidget(m_tabs);
        m_order = new OrderPane(m_services.orderPane(), false, page);
        column->addWidget(m_order, 1);
        m_current = page;
    } else if (wanted.startsWith(QLatin1String("payment"))) {
        m_payment = new PaymentPane(m_services.payment(), this);
        ++paymentPanesMade;
        m_current = m_payment;
    } else if (wanted.startsWith(QLatin1String("collecting"))) {
        m_collection = new PaymentCollectionPane(m_services.collection(), this);
        ++collectionPanesMade;
        m_current = m_collection;
    }
    if (m_current) {
        layout()->addWidget(m_current);
        m_current->show();
    }
}

// ---- the fixture ----

CheckoutTest::CheckoutTest()
{
    AppMotion::setAnimationsDisabled(true);
    // The observer is shared by all holders, so it is set before the first ones are made and taken
    // off again in the destructor.
    BlocRuntime::setObserver(recorder);
    rebuildHolders();
    // Read at each use: a test may reopen the database or swap a service.
    locator.registerFactory<AppDatabase>([this] { return std::shared_ptr<AppDatabase>(std::shared_ptr<void>(), &db()); });
    locator.registerSingleton<TrustedTimeService>(std::make_shared<TrustedTimeService>(preferencesStore));
    locator.registerFactory<PosZatcaSale>([this] { return zatcaSale; });
    locator.registerFactory<FinalizeSaleUseCase>([this] { return finalize; });
    locator.registerFactory<CardTerminal>([this] { return cardTerminal; });
    window = std::make_unique<QWidget>();
    setArabic(false);
    ModalHost::install(window.get(), true);
    // showHost() adds the host to this layout, so the window must have one by then.
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
}

CheckoutTest::~CheckoutTest()
{
    // The reader's answers still on the virtual clock arrive first, so no
    // card handler is left waiting on a clock that goes away.
    for (int i = 0; i < 40; ++i) {
        // Forty steps of 250 ms make 10 seconds of virtual time. Draining after each step lets an
        // answer start a further timer that a later step can still reach.
        clock.advance(std::chrono::milliseconds(250));
        drainEvents();
    }
    // The window goes first because its host and panes hold the services and listen to the
    // holders; the holders follow, and the global settings are put back last.
    window.reset();
    drainEvents();
    card.reset();
    orders.reset();
    drainEvents();
    BlocRuntime::setObserver(nullptr);
    AppMotion::setAnimationsDisabled(false);
}

void CheckoutTest::setArabic(bool arabic)
{
    const QLocale locale(arabic ? QLocale::Arabic : QLocale::English);
    LocaleScope::install(window.get(), locale);
    // The theme is built from the locale, so language, theme and direction are always changed
    // together.
    ThemeScope::install(window.get(), MaterialContext::buildDynamicTheme(window.get(), locale, false, std::nullopt, false));
    window->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
}

void CheckoutTest::rebuildHolders()
{
    AppDatabase* database = &db();
    orders = makeHolder<PosOrdersBloc>(createOrder, [database](qint64 id) { return database->ordersDao().deleteDraftIfUntouched(id); });
    journal = std::make_shared<TenderPaymentJournal>(db().ordersDao());
    // The card holder is built from the journal, so this must come after the journal is replaced.
    // Passing the current terminal keeps it.
    useTerminal(cardTerminal);
}

// Keeps the journal and makes a new card holder; a host already shown goes on with the old one.
void CheckoutTest::useTerminal(std::shared_ptr<CardTerminal> next)
{
    cardTerminal = std::move(next);
    card = makeHolder<CardPaymentBloc>(journal, cardTerminal);
}

CheckoutServices CheckoutTest::services()
{
    CheckoutServices made = checkoutServicesFrom(locator, orders, card);
    made.terminal = cardTerminal;
    // Read when the pane asks, so a test may change printerEnabled after the host is shown.
    made.receiptPrinterEnabled = [this] { return printerEnabled; };
    made.printReceipt = [this](QWidget*, QByteArray, ReceiptData receipt) -> QCoro::Task<void> {
        prints << receipt.reference;
        co_return;
    };
    // Comes after the recording printReceipt so that the hook can replace it, and runs while the
    // services are being filled, so it must be set before showHost(). The refusal wording is
    // assigned afterwards and therefore wins over anything the hook puts there.
    if (receiptPrinting) {
        receiptPrinting(made);
    }
    made.refusalMessage = [this](const QWidget*, const ZatcaRefused& refusal) -> QString {
        ++refusalsWorded;
        return QStringLiteral("refused: ") + memberName(refusal.reason);
    };
    return made;
}

CheckoutHost* CheckoutTest::showHost(int width, bool arabic)
{
    setArabic(arabic);
    auto* made = new CheckoutHost(services(), window.get());
    window->layout()->addWidget(made);
    window->resize(width, 860);
    window->show();
    // Key events from scanBurst() go to the focused widget, which needs an active window.
    QApplication::setActiveWindow(window.get());
    host = made;
    idle();
    return made;
}

void CheckoutTest::openTabWith(std::initializer_list<std::tuple<qint64, double, double>> items)
{
    send(PosOrdersEvents::CreateNewOrder{});
    for (const auto& [id, price, rate] : items) {
        // The one arg(id) fills both places: id 3 gives "Item 3" in English and the same number in
        // Arabic.
        send(PosOrdersEvents::AddItem{catalogItem(id, QStringLiteral(R"({"en":"Item %1","ar":"صنف %1"})").arg(id), price, rate), 1});
    }
    drainEvents();
}

// Virtual time is counted in slices of 20 ms and the limit itself is included: idle()'s 60 ms runs
// slices at 0, 20, 40 and 60, so the clock moves 80 ms. A limit of zero still gives one slice.
bool CheckoutTest::settle(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    // The database answers on its own thread in real time; the panes' timers
    // run on the virtual clock. Each slice gives the first a few real
    // milliseconds, then moves the second on a little.
    // While a statement is with the worker, the virtual clock waits for its
    // answer (up to kWorkerPatience of real time in all), so a slow disk or a
    // loaded machine cannot make a virtual limit pass before the database
    // has spoken.
    constexpr std::chrono::milliseconds kSlice{20};
    constexpr std::chrono::seconds kWorkerPatience{30};
    QEventLoop loop;
    QTimer slice;
    slice.setSingleShot(true);
    QObject::connect(&slice, &QTimer::timeout, &loop, &QEventLoop::quit);
    QElapsedTimer real;
    real.start();
    for (std::chrono::milliseconds passed{0}; passed <= limit;) {
        // A bare processEvents() leaves deleteLater() requests waiting. Flushing them here means a
        // pane that place() replaced is gone before the condition looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (condition()) {
            return true;
        }
        // The timer ends the nested loop after 5 ms of real time; without it exec() could wait
        // forever when nothing happens.
        slice.start(5);
        loop.exec();
        // Asked again before the clock moves, so no further timer fires once the condition holds.
        if (condition()) {
            return true;
        }
        // Skips both the clock and the count, so this slice costs nothing of the limit. The
        // patience is measured from the start of the call, not per statement; once it is used up
        // the clock moves even with a call in flight, and the loop can end.
        if (db().executor().hasCallsInFlight() && real.elapsed() < std::chrono::milliseconds(kWorkerPatience).count()) {
            continue;
        }
        clock.advance(kSlice);
        passed += kSlice;
    }
    return condition();
}

// Null before showHost(), before the first payment pane is placed and after the last one is
// deleted.
PaymentPane* CheckoutTest::paymentPane() const { return host ? host->payment() : nullptr; }

PaymentCollectionPane* CheckoutTest::collectionPane() const { return host ? host->collection() : nullptr; }

QStringList CheckoutTest::flashes(bool withMessages)
{
    QStringList titles;
    for (AppFlashCard* card : AppFlash::cards()) {
        // A card on its way out is still listed among the cards, so it is passed over here.
        if (!card->isDismissing()) {
            titles << (withMessages ? card->message()->title() + QStringLiteral(" | ") + card->message()->message()
                                    : card->message()->title());
        }
    }
    return titles;
}

void CheckoutTest::scanBurst(const QString& code)
{
    // QTest delivers to the focused widget when given none.
    QWidget* const focused = nullptr;
    for (const QChar c : code) {
        // The clock moves before each press, and press and release share one instant. For 13
        // digits, Enter comes 14 steps of 8 ms, or 112 ms, after the start.
        clock.advance(std::chrono::milliseconds(8));
        // Works for digits only: '7' gives Key_7, but digitValue() is -1 for a letter, which would
        // send a wrong key.
        QTest::sendKeyEvent(QTest::Press, focused, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, focused, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c), Qt::NoModifier);
    }
    clock.advance(std::chrono::milliseconds(8));
    QTest::sendKeyEvent(QTest::Press, focused, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, focused, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
}

bool CheckoutTest::pressStep(const QString& name)
{
    PaymentCollectionPane* pane = collectionPane();
    AppActionButton* button = pane ? pane->stepButton(name) : nullptr;
    // A button that is shown but not tappable also gives false, so a test can call this again
    // until the step opens. True says only that the click was made; its effects need a settle().
    if (!button || !button->isTappable()) {
        return false;
    }
    button->click();
    return true;
}

} // namespace zarvo::test
