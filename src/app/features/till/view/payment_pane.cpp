/*
 * Draws the payment step of the active sale and turns taps and keys into events for the orders
 * holder; it edits no amount itself but shows what comes back as new state. buildForm() lays out a
 * wide or a compact frame and leaves member layouts as slots, which render() empties and refills
 * from the current state. Widget callbacks look the active tab up when they fire, since the tab
 * they were drawn from may have changed. Validation is a coroutine: it reads the till session,
 * asks the ZATCA check, then begins collection, confirming after these waits that the same tab can
 * still be validated.
 */
#include "features/till/view/payment_pane.h"

#include "core/helpers/async.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/payments/card_payment_bloc.h"
#include "core/payments/card_terminal.h"
#include "core/state/guarded_by.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/application/pos_zatca_sale.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/checkout_widgets.h"
#include "features/till/view/payment_keypad.h"
#include "ui/widgets/inputs/amount_keypad.h"
#include "core/state/state_wait.h"
#include "features/till/view/tender_tile.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_alert_popover.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/desktop_split_view.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/money_glyphs.h"
#include "ui/widgets/zarvo_banner.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStringList>
#include <QUuid>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// Shared by all panes in the process, not a member: while one pane validates, a press in another
// returns at once, and its button shows as loading when that pane next renders.
bool g_validating = false;

// Set for the whole of a validation, however it ends.
class ValidatingScope {
public:
    ValidatingScope() { g_validating = true; }
    // Lives in the frame of validate(), so the flag drops on a normal return, on an exception and
    // when the coroutine is destroyed while suspended.
    ~ValidatingScope() { g_validating = false; }
    // Not copyable: the end of a copy would lower the flag while the first scope is still
    // validating.
    ValidatingScope(const ValidatingScope&) = delete;
    ValidatingScope& operator=(const ValidatingScope&) = delete;
};

// How long the pane waits for the holder to take the sale into collection
// (the draft is written first) before Validate may be pressed again.
constexpr std::chrono::seconds kHandOverWait{30};

// The channel is opened on the first call and the same object is returned from then on.
const DevChannelLog& paymentTrace()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("Validate"));
    return log;
}

// Gives 36 characters, hyphens included. The method tiles call it at each tap, before
// PaymentActions decides whether the tap makes a tender, so an id may go unused.
QString newTenderId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The colour is read from the parent's scheme once, at creation. A theme change reaches the line
// because buildForm() then makes a new one.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QString());
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, withAlpha(colorScheme(parent).outlineVariant, 0.6));
    line->setPalette(palette);
    return line;
}

} // namespace

// The first form is built before the till session is read. Until then there is no configuration,
// which hasCash() and hasCard() take as "offered", so both method tiles show; loadConfiguration()
// builds the form again once it has an answer.
PaymentPane::PaymentPane(PaymentPaneServices services, QWidget* parent) : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("paymentPane"));
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    if (m_services.orders) {
        connect(m_services.orders.get(), &BlocBase::stateChanged, this, &PaymentPane::scheduleRender);
    }
    if (m_services.card) {
        connect(m_services.card.get(), &BlocBase::stateChanged, this, &PaymentPane::scheduleRender);
    }
    // The rebuild is queued so that the form is not replaced while the scope change is still being
    // delivered. With the pane as context object, Qt drops the call if the pane is destroyed
    // first.
    watchScopes(this, [this](int kinds) {
        if (kinds & (ScopeChangedEvent::locale | ScopeChangedEvent::theme)) {
            QMetaObject::invokeMethod(this, [this] { buildForm(); }, Qt::QueuedConnection);
        }
    });
    // Must be settled before buildForm(), which chooses its layout by it.
    m_compact = !endPartWidthFor(width()).has_value();
    buildForm();
    fireAndForget(loadConfiguration());
}

// Done in the destructor body, while m_services and the other members still exist; QObject's own
// disconnecting comes later, after they are gone.
PaymentPane::~PaymentPane()
{
    disconnectHolders(m_services, this);
}

// True for the whole of validate(), the wait for the hand-over included, and for a validation in
// whichever pane, not just the caller's.
bool PaymentPane::validationRunning() { return g_validating; }

std::optional<double> PaymentPane::endPartWidthFor(double width)
{
    if (width < 920) {
        return std::nullopt;
    }
    if (width < 1180) {
        return 380;
    }
    return width * 0.33;
}

// Reads the width in force, and 0 in compact mode, where there is no end part.
double PaymentPane::endPartWidth() const { return m_endPart && !m_compact ? m_endPart->width() : 0; }

// Started once, by the constructor. Without an openSession service it ends early and leaves the
// first form and m_configLoaded as they were; a failed read goes on to the end, with no
// configuration.
QCoro::Task<void> PaymentPane::loadConfiguration()
{
    if (!m_services.openSession) {
        co_return;
    }
    std::optional<TillSessionConfig> session;
    try {
        session = co_await guardedBy(this, m_services.openSession());
    } catch (const std::exception& error) {
        // Both tiles stay, as with no session.
        logger().warning(QStringLiteral("[Payment] the till session could not be read: ") + QString::fromUtf8(error.what()));
    }
    // No session and a session without a configuration end the same way: both method tiles are
    // offered.
    m_configuration = session ? session->configuration : std::nullopt;
    m_configLoaded = true;
    buildForm();
}

// May be null, so callers test it first. Callbacks and coroutines ask again rather than keep the
// pointer, because the state it points into can be replaced between turns.
const SectionState* PaymentPane::activeTab() const { return activeTabOf(m_services); }

// An absent configuration counts as cash allowed, while a present one with an empty method list
// does not. The whole name is compared without regard to case: "CASH" and "Cash" match, "petty
// cash" does not.
bool PaymentPane::hasCash() const
{
    if (!m_configuration) {
        return true;
    }
    return std::any_of(m_configuration->paymentMethods.begin(), m_configuration->paymentMethods.end(),
                       [](const QString& method) { return method.toLower() == QLatin1String("cash"); });
}

bool PaymentPane::hasCard() const { return !m_configuration || m_configuration->acceptsCard(); }

// Whether this device can take cards, as against hasCard(), which asks whether the till offers
// them. Offered but not usable gives a disabled tile and a warning.
bool PaymentPane::cardUsable() const { return m_services.terminal && m_services.terminal->isSupported(); }

// The order of the tests matters: a till that takes no cards gets no warning, an unusable terminal
// outranks whatever the card holder reports, and a blocked state is looked at last. No value means
// there is nothing to warn about.
std::optional<BilingualText> PaymentPane::cardWarningText() const
{
    if (!hasCard()) {
        return std::nullopt;
    }
    if (!cardUsable()) {
        return CheckoutTexts::cardUnavailable();
    }
    if (m_services.card) {
        if (const auto* blocked = std::get_if<CardPaymentStates::Blocked>(&m_services.card->state())) {
            return TerminalErrorCopy::localized(blocked->error, blocked->detail);
        }
    }
    return std::nullopt;
}

// Null when there is nothing to press: the terminal is unusable or the card holder is not blocked.
// A warning can therefore appear without a button. The button is made without a parent, so the
// receiver has to take ownership.
QWidget* PaymentPane::cardFixButton()
{
    if (!m_services.card || !cardUsable()) {
        return nullptr;
    }
    const auto* blocked = std::get_if<CardPaymentStates::Blocked>(&m_services.card->state());
    if (!blocked) {
        return nullptr;
    }
    const TerminalFix fix = TerminalErrorCopy::fix(blocked->error);
    auto* button = new AppActionButton({.label = TerminalFixCopy::label(this, fix),
                                        .onTap =
                                            [this, fix] {
                                                // Tested at the tap, since systemSettings plays no
                                                // part in whether the button is shown; without it
                                                // the tap does nothing.
                                                if (m_services.card && m_services.systemSettings) {
                                                    TerminalFixCopy::run(fix, *m_services.card, *m_services.systemSettings);
                                                }
                                            },
                                        .primary = false});
    button->setObjectName(QStringLiteral("cardFix"));
    return button;
}

// Reads the label that render() left behind, which in compact mode is a hidden one kept for this
// purpose.
QString PaymentPane::cardWarning() const { return m_warningLabel ? m_warningLabel->fullText() : QString(); }

// Adds the events in list order, which is the order PaymentActions intends. The list is taken by
// value so that each event can be moved out; with no orders holder it is dropped.
void PaymentPane::send(std::vector<PosOrdersEvent> events)
{
    if (!m_services.orders) {
        return;
    }
    for (PosOrdersEvent& event : events) {
        m_services.orders->add(std::move(event));
    }
}

// The events are worked out before the cash question because the question depends on them: only a
// key whose events would clear cash already confirmed as received is held back. Other keys are
// sent at once.
void PaymentPane::onKey(const KeypadKey& key)
{
    const SectionState* tab = activeTab();
    // While the question is open further keys are ignored; otherwise a second key could open a
    // second dialog.
    if (!tab || m_askingAboutCash) {
        return;
    }
    std::vector<PosOrdersEvent> events = PaymentActions::keyTap(*tab, key);
    if (const std::optional<Halalas> cash = PaymentActions::receivedCashClearedBy(*tab, events)) {
        fireAndForget(askBeforeClearingReceivedCash(key, *cash));
        return;
    }
    send(std::move(events));
}

// The key is taken by value: onKey() holds it by reference, and that reference may be gone once
// this coroutine has suspended.
QCoro::Task<void> PaymentPane::askBeforeClearingReceivedCash(KeypadKey key, Halalas cash)
{
    // Raised before the first suspension, so no key can slip in between the question being started
    // and being shown.
    m_askingAboutCash = true;
    const std::optional<bool> agreed = co_await guardedBy(
        this, showAppConfirmModal(this, {.lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
                                         .title = textIn(this, CheckoutTexts::changeReceivedCash()),
                                         .message = textIn(this, CheckoutTexts::changeReceivedCashQuestion(cash)),
                                         .confirmLabel = textIn(this, CheckoutTexts::changeAmount())}));
    // Lowered whatever the answer. A dialog that ends without one counts as "no", and the key is
    // lost.
    m_askingAboutCash = false;
    // The key runs on the tab as it is now: the sale may have moved on.
    if (agreed.value_or(false)) {
        if (const SectionState* tab = activeTab()) {
            send(PaymentActions::keyTap(*tab, key));
        }
    }
}

// Rebuilds the form only when the width crosses the compact limit; within the wide layout it just
// resizes the end part, which keeps the widgets and their focus. Going from 1180 to 1200 sets 396
// and rebuilds nothing.
void PaymentPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const std::optional<double> end = endPartWidthFor(width());
    // Equal means out of step, because the two flags say opposite things. Growing from 919 to 920
    // gives a width while m_compact is still true; shrinking back gives none while it is false.
    // Both cases rebuild.
    if (end.has_value() == m_compact) {
        m_compact = !end.has_value();
        buildForm();
        return;
    }
    if (end && m_endPart) {
        m_endPart->setFixedWidth(int(std::round(*end)));
    }
}

void PaymentPane::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        update();
    }
}

// For changes in the holders' state. The validation steps call render() directly instead, since
// g_validating and m_handingOver are not part of that state and raise no signal.
void PaymentPane::scheduleRender() { runOnceNextTurn(this, m_renderPending, [this] { render(); }); }

// Replaces the whole form and points the member layouts at the new one; render() then fills them.
// A slot the chosen layout lacks must be set to null here, or render() would go on using one that
// belongs to the old form.
void PaymentPane::buildForm()
{
    // Asked before the old form is removed, as its focused child goes with it.
    const bool hadFocus = isAncestorOf(focusWidget());
    if (m_form) {
        m_root->removeWidget(m_form);
        // Deletion waits for the event loop, so the old form is hidden to keep it from showing
        // beside the new one until then.
        m_form->hide();
        m_form->deleteLater();
    }
    auto* form = new QWidget(this);
    m_form = form;
    // The label belonged to the old form; render() sets it again if there is still a warning.
    m_warningLabel = nullptr;
    // Shared by both layouts, which differ in height alone: 60 in the wide form, 52 in the compact
    // one.
    const auto validateButton = [this, form](double height) {
        auto* button = new AppActionButton({.label = textIn(this, CheckoutTexts::validate()),
                                            .onTap = [this] { fireAndForget(validate()); },
                                            .primary = true,
                                            .style = AppButtonStyles::primaryOf()},
                                           form);
        button->setObjectName(QStringLiteral("validate"));
        button->setFixedHeight(int(height));
        button->setOncePerTurn(true);
        m_validate = button;
        return button;
    };
    const auto keypad = [this, form] {
        m_keypad = new AmountKeypad(KeypadKey::paymentKeypad(), [this](const KeypadKey& key) { onKey(key); }, std::nullopt, form);
        return m_keypad.data();
    };

    if (!m_compact) {
        auto* row = new QHBoxLayout(form);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* start = new QWidget(form);
        auto* startColumn = new QVBoxLayout(start);
        startColumn->setContentsMargins(24, 16, 24, 16);
        startColumn->setSpacing(12);
        // This stretch and its equal after the tenders centre the total and the tender rows, while
        // the divider and the balance stay at the bottom.
        startColumn->addStretch(1);
        auto* total = new QHBoxLayout;
        total->setContentsMargins(0, 0, 0, 0);
        m_total = total;
        startColumn->addLayout(total);
        auto* tenders = new QVBoxLayout;
        tenders->setContentsMargins(0, 0, 0, 0);
        tenders->setSpacing(12);
        m_tenders = tenders;
        startColumn->addLayout(tenders);
        startColumn->addStretch(1);
        startColumn->addWidget(divider(start));
        auto* balance = new QHBoxLayout;
        balance->setContentsMargins(0, 0, 0, 0);
        m_balance = balance;
        startColumn->addLayout(balance);
        row->addWidget(start, 1);

        auto* end = new SidePaneBox(form);
        end->setObjectName(QStringLiteral("paymentEndPart"));
        // Clamping to 920 keeps endPartWidthFor() out of its compact answer, so the 380 after it
        // is only a fallback. A pane 1500 wide gets 495.
        end->setFixedWidth(int(std::round(endPartWidthFor(std::max(width(), 920)).value_or(380))));
        m_endPart = end;
        auto* endColumn = new QVBoxLayout(end);
        endColumn->setContentsMargins(16, 16, 16, 16);
        endColumn->setSpacing(8);
        auto* warning = new QVBoxLayout;
        warning->setContentsMargins(0, 0, 0, 0);
        m_warning = warning;
        endColumn->addLayout(warning);
        endColumn->addStretch(1);
        auto* methods = new QVBoxLayout;
        methods->setContentsMargins(0, 0, 0, 0);
        methods->setSpacing(8);
        m_methods = methods;
        endColumn->addLayout(methods);
        endColumn->addStretch(1);
        endColumn->addWidget(keypad());
        endColumn->addSpacing(8);
        endColumn->addWidget(validateButton(60));
        row->addWidget(end);
        // The wide form shows the card warning as a banner in m_warning, the compact one as an
        // alert in m_subheader. One of the two is null in each layout, and render() goes by that.
        m_subheader = nullptr;
    } else {
        // Null tells resizeEvent() and endPartWidth() that there is no end part to size.
        m_endPart = nullptr;
        auto* column = new QVBoxLayout(form);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(10);
        // The order number, total, tenders and balance scroll; the method tiles, keypad and
        // Validate are added outside the scroll area, so a long list of tenders can't push them
        // out of view.
        auto* scroll = new QScrollArea(form);
        useKitScrollBars(scroll);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget(scroll);
        auto* contentColumn = new QVBoxLayout(content);
        contentColumn->setContentsMargins(0, 0, 0, 0);
        contentColumn->setSpacing(12);
        auto* subheader = new QHBoxLayout;
        subheader->setContentsMargins(0, 0, 0, 0);
        m_subheader = subheader;
        contentColumn->addLayout(subheader);
        auto* total = new QVBoxLayout;
        total->setContentsMargins(0, 0, 0, 0);
        m_total = total;
        contentColumn->addLayout(total);
        auto* tenders = new QVBoxLayout;
        tenders->setContentsMargins(0, 0, 0, 0);
        tenders->setSpacing(6);
        m_tenders = tenders;
        contentColumn->addLayout(tenders);
        auto* balance = new QHBoxLayout;
        balance->setContentsMargins(0, 0, 0, 0);
        m_balance = balance;
        contentColumn->addLayout(balance);
        contentColumn->addStretch(1);
        scroll->setWidget(content);
        column->addWidget(scroll, 1);
        auto* methods = new QHBoxLayout;
        methods->setContentsMargins(0, 0, 0, 0);
        methods->setSpacing(8);
        m_methods = methods;
        column->addLayout(methods);
        column->addWidget(keypad());
        column->addWidget(validateButton(52));
        m_warning = nullptr;
    }
    m_root->addWidget(form);
    render();
    // The widget that had the focus is gone, so Validate takes it and keyboard focus stays inside
    // the pane.
    if (hadFocus && m_validate) {
        m_validate->setFocus();
    }
}

// Draws everything afresh from the current state instead of comparing with what is shown, so it
// may be called at any point once a form exists. Having no active tab is a normal case: the total
// is zero and Validate is disabled.
void PaymentPane::render()
{
    if (!m_form) {
        return;
    }
    const SectionState* tab = activeTab();
    if (m_total) {
        clearLayout(m_total);
        const Halalas total = tab ? tab->total() : Halalas();
        if (m_compact) {
            auto* card = new QWidget(m_form);
            card->setObjectName(QStringLiteral("paymentTotalCard"));
            auto* column = new QVBoxLayout(card);
            column->setContentsMargins(16, 12, 16, 12);
            auto* caption = new KitLabel(textIn(this, CheckoutTexts::total()).toUpper(), TextRole::labelMedium,
                                         [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, card);
            column->addWidget(caption);
            column->addWidget(sarPriceView(total, TextRole::headlineLarge, 800, {}, card));
            m_total->addWidget(card);
        } else {
            m_total->addStretch(1);
            auto* price = sarPriceView(total, TextRole::displayLarge, 700, {}, m_form);
            price->setObjectName(QStringLiteral("paymentTotal"));
            m_total->addWidget(price);
            m_total->addStretch(1);
        }
    }
    if (m_subheader) {
        clearLayout(m_subheader);
        auto* title = new KitLabel(textIn(this, CheckoutTexts::pay()), TextRole::titleMedium, {}, m_form);
        title->setWeight(700);
        m_subheader->addWidget(title);
        m_subheader->addStretch(1);
        const QString number = tab ? QString::number(tab->order.id) : QString();
        m_subheader->addWidget(AppPill::tone({.label = textIn(this, CheckoutTexts::order()) + QStringLiteral(" #") + number,
                                              .tone = AppPillTone::primary,
                                              .size = AppPillSize::sm,
                                              .uppercase = false},
                                             m_form));
        // The popover is given a function, so its button is made from the card state at the time
        // it asks. The banner of the wide form is handed a finished button instead.
        if (const std::optional<BilingualText> warning = cardWarningText()) {
            auto* alert = new AppAlertPopover({.message = textIn(this, *warning),
                                               .tone = ZarvoBannerTone::warning,
                                               .action = [this]() -> QWidget* { return cardFixButton(); }},
                                              m_form);
            alert->setObjectName(QStringLiteral("cardWarningAlert"));
            m_subheader->addWidget(alert);
            // Not for display: it holds the text so that cardWarning() answers in compact mode
            // too. The alert is its parent and takes it along when deleted.
            m_warningLabel = new KitLabel(textIn(this, *warning), TextRole::labelSmall, {}, alert);
            m_warningLabel->hide();
        }
    }
    if (m_warning) {
        clearLayout(m_warning);
        if (const std::optional<BilingualText> warning = cardWarningText()) {
            auto* banner = new ZarvoBanner({.message = textIn(this, *warning),
                                            .tone = ZarvoBannerTone::warning,
                                            .action = cardFixButton(),
                                            .collapsible = false},
                                           m_form);
            banner->setObjectName(QStringLiteral("cardWarning"));
            m_warningLabel = banner->messageLabel();
            m_warning->addWidget(banner);
        }
    }
    renderTenders(tab);
    renderBalance(tab);
    renderMethods(tab);
    if (m_validate) {
        // Kept apart from being enabled: a sale that can be validated stays enabled but loading
        // during a run, and validate() itself turns away a second press.
        const bool busy = g_validating || m_handingOver;
        m_validate->setButtonEnabled(tab && tab->canValidate());
        m_validate->setLoading(busy);
    }
}

// The rows are made anew at each render, which would lose the keyboard focus. The id of the
// focused tender is noted first and its new tile gets the focus back; if that tender was removed,
// no row takes it.
void PaymentPane::renderTenders(const SectionState* tab)
{
    if (!m_tenders) {
        return;
    }
    QString focusedId;
    for (TenderTile* tile : tenderTiles()) {
        // Counts focus on a control inside the tile as well as on the tile itself. This loop has
        // to run before the layout is cleared, because it reads the old tiles.
        if (tile->isAncestorOf(focusWidget()) || tile->hasFocus()) {
            focusedId = tile->property("tenderId").toString();
        }
    }
    clearLayout(m_tenders);
    if (!tab || tab->payment.tenders.empty()) {
        return;
    }
    if (m_compact) {
        auto* caption = new KitLabel(textIn(this, CheckoutTexts::paymentBreakdown()).toUpper() + QStringLiteral(" (")
                                         + QString::number(tab->payment.tenders.size()) + u')',
                                     TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); },
                                     m_form);
        m_tenders->addWidget(caption);
    }
    for (const TenderEntity& tender : tab->payment.tenders) {
        // Copied for the callbacks below, which outlive this loop and the state that `tender`
        // refers to.
        const QString id = tender.id;
        auto* amount = sarPriceView(tender.amount, m_compact ? TextRole::titleSmall : TextRole::titleLarge, 700,
                                 [](const QWidget* w) { return colorScheme(w).secondary; }, m_form);
        auto* tile = new TenderTile({.method = tender.method,
                                     .amountView = amount,
                                     .onRemove =
                                         [this, id] {
                                             if (const SectionState* now = activeTab()) {
                                                 send(PaymentActions::removeTap(*now, id));
                                             }
                                         },
                                     .onTap =
                                         [this, id] {
                                             if (const SectionState* now = activeTab()) {
                                                 send(PaymentActions::tenderTap(*now, id));
                                             }
                                         },
                                     .selected = tab->payment.selectedTenderId == id,
                                     .status = tender.status,
                                     .cardScheme = tender.cardScheme,
                                     .height = m_compact ? 52.0 : 60.0,
                                     .compact = m_compact},
                                    m_form);
        // Read back by the focus search at the next render.
        tile->setProperty("tenderId", id);
        m_tenders->addWidget(tile);
        if (id == focusedId) {
            tile->setFocus();
        }
    }
}

// The sign of the remaining amount chooses the text: below zero is change to give back. The
// compact strip tells three cases apart, with zero shown as complete; the wide row has two and
// puts zero with remaining.
void PaymentPane::renderBalance(const SectionState* tab)
{
    if (!m_balance) {
        return;
    }
    clearLayout(m_balance);
    const Halalas remaining = tab ? tab->remaining() : Halalas();
    const bool changeMode = remaining < Halalas();
    // Kept as text and colour for balanceAmount() and balanceColor(), so they need not read the
    // price view.
    m_balanceAmountText = amountText(remaining);
    m_balanceColor = changeMode ? colors(this).tones.success.foreground : colorScheme(this).error;
    if (m_compact) {
        if (!tab || tab->payment.tenders.empty()) {
            // With no tenders the compact form shows no strip. The null label is also the sign by
            // which the three balance getters return empty values, though the text and colour
            // above are already set.
            m_balanceLabel = nullptr;
            return;
        }
        const AppStatusTones tones = colors(this).tones;
        // Starts as the case of exactly zero; the branches below replace all three values
        // together.
        ToneColors tone = tones.success;
        BilingualText label = CheckoutTexts::paymentComplete();
        StrokeIcon icon = AppGlyphs::checkCircle();
        if (changeMode) {
            tone = tones.info;
            label = CheckoutTexts::change();
            icon = AppGlyphs::infoCircle();
        } else if (remaining > Halalas()) {
            tone = tones.warning;
            label = CheckoutTexts::remaining();
            icon = AppGlyphs::warningTriangle();
        }
        auto* strip = new QFrame(m_form);
        strip->setObjectName(QStringLiteral("paymentStatusStrip"));
        strip->setAutoFillBackground(true);
        QPalette palette = strip->palette();
        palette.setColor(QPalette::Window, tone.background);
        strip->setPalette(palette);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(12, 8, 12, 8);
        row->addWidget(new StrokeIconWidget(icon, 18, tone.foreground, 1.8, strip));
        // A copy for the colour functions, which are kept by widgets that outlive the local
        // `tone`.
        const QColor fg = tone.foreground;
        m_balanceColor = fg;
        // The label already says "change", so the strip drops the sign: a remaining of -500 is
        // shown as 500. The wide row passes the signed value on.
        m_balanceAmountText = changeMode ? amountText(-remaining) : amountText(max(remaining, Halalas()));
        m_balanceLabel = new KitLabel(textIn(this, label), TextRole::labelLarge, [fg](const QWidget*) { return fg; }, strip);
        m_balanceLabel->setWeight(700);
        row->addWidget(m_balanceLabel);
        row->addStretch(1);
        auto* price = sarPriceView(changeMode ? -remaining : max(remaining, Halalas()), TextRole::titleMedium, 700,
                                [fg](const QWidget*) { return fg; }, strip);
        m_balanceAmount = price;
        row->addWidget(price);
        m_balance->addWidget(strip);
        return;
    }
    const auto color = [changeMode](const QWidget* w) {
        return changeMode ? colors(w).tones.success.foreground : colorScheme(w).error;
    };
    m_balanceLabel = new KitLabel(textIn(this, changeMode ? CheckoutTexts::change() : CheckoutTexts::remaining()),
                                  TextRole::titleLarge, color, m_form);
    m_balanceLabel->setObjectName(QStringLiteral("balanceLabel"));
    m_balanceLabel->setWeight(700);
    m_balance->addWidget(m_balanceLabel);
    m_balance->addStretch(1);
    auto* price = sarPriceView(remaining, TextRole::headlineMedium, 700, color, m_form);
    price->setObjectName(QStringLiteral("balanceAmount"));
    m_balanceAmount = price;
    m_balance->addWidget(price);
}

QString PaymentPane::balanceLabel() const { return m_balanceLabel ? m_balanceLabel->fullText() : QString(); }

// Goes by the label, not by whether the text is empty, since the text is set even when no strip is
// drawn.
QString PaymentPane::balanceAmount() const { return m_balanceLabel ? m_balanceAmountText : QString(); }

QColor PaymentPane::balanceColor() const { return m_balanceLabel ? m_balanceColor : QColor(); }

// Makes the method tiles anew, as the tender rows are, and hands the focus back to the tile that
// had it. A method the configuration leaves out gets no tile, whereas a card terminal that can't
// be used gets a disabled one.
void PaymentPane::renderMethods(const SectionState* tab)
{
    if (!m_methods) {
        return;
    }
    // Both must be read before the layout is cleared, after which the old tiles are no longer to
    // be used.
    const bool cardFocused = m_cardTile && m_cardTile->hasFocus();
    const bool cashFocused = m_cashTile && m_cashTile->hasFocus();
    clearLayout(m_methods);
    m_cardTile = nullptr;
    m_cashTile = nullptr;
    const AppIconActionLayout layout = m_compact ? AppIconActionLayout::stacked : AppIconActionLayout::row;
    const AppStatusTones tones = colors(this).tones;
    // This helper captures by reference and is used only within this call. The callback it gives
    // the tile lives longer, so that one holds `tap` by copy and asks for the active tab at each
    // tap.
    const auto tile = [&](StrokeIcon glyph, const BilingualText& title, ToneColors tone, bool enabled, const char* name,
                          std::function<void(const SectionState&)> tap, bool focused) {
        auto* made = new AppIconActionTile({.icon = std::move(glyph),
                                            .title = textIn(this, title),
                                            .onTap =
                                                [this, tap] {
                                                    if (const SectionState* now = activeTab()) {
                                                        tap(*now);
                                                    }
                                                },
                                            .tone = tone,
                                            .layout = layout,
                                            .enabled = enabled,
                                            .minHeight = 56},
                                           m_form);
        made->setObjectName(QString::fromLatin1(name));
        made->setOncePerTurn(true);
        m_methods->addWidget(made, 1);
        if (focused) {
            made->setFocus();
        }
        return made;
    };
    if (hasCard()) {
        m_cardTile = tile(MoneyGlyphs::creditCard(), CheckoutTexts::creditCard(), tones.brand,
                          cardUsable() && !(tab && tab->hasPendingTender()), "methodCard",
                          [this](const SectionState& now) {
                              // The enabled state dates from the last render, so the terminal is
                              // asked again at the tap.
                              if (cardUsable()) {
                                  send(PaymentActions::cardTap(now, newTenderId()));
                              }
                          },
                          cardFocused);
    }
    if (hasCash()) {
        m_cashTile = tile(MoneyGlyphs::banknotes(), CheckoutTexts::cash(), tones.success, true, "methodCash",
                          [this](const SectionState& now) { send(PaymentActions::cashTap(now, newTenderId())); }, cashFocused);
    }
}

// Reads the tiles from the layout, so there is no second list to keep in step, and returns them in
// tender order. The cast skips other items, such as the caption of the compact form.
QList<TenderTile*> PaymentPane::tenderTiles() const
{
    QList<TenderTile*> tiles;
    if (!m_tenders) {
        return tiles;
    }
    for (int i = 0; i < m_tenders->count(); ++i) {
        if (auto* tile = qobject_cast<TenderTile*>(m_tenders->itemAt(i)->widget())) {
            tiles << tile;
        }
    }
    return tiles;
}

// The inner block ends the scope before the last render(); with the flag still up, that render
// would leave the button loading. Both flags are tested, as one is shared by all panes and the
// other belongs to this one.
QCoro::Task<void> PaymentPane::validate()
{
    if (g_validating || m_handingOver) {
        co_return;
    }
    {
        const ValidatingScope validating;
        co_await runValidation();
    }
    // The flag is down: Validate shows as pressable again.
    render();
}

// Goes through the till session, the ZATCA check, the start of collection and the wait for the
// hand-over. Each refusal returns before BeginCollection is sent, so it leaves the sale in the
// payment step.
QCoro::Task<void> PaymentPane::runValidation()
{
    // Its own share of the holder, so that it outlives every suspension below even if the pane
    // lets go of m_services.
    const std::shared_ptr<PosOrdersBloc> orders = m_services.orders;
    if (!orders || !orders->state().hasTabs() || !orders->state().activeTab().canValidate()) {
        co_return;
    }
    // The checks below are of this tab's sale: collection begins on it or on
    // none, whichever tab the cashier moved to meanwhile.
    const qint64 tabId = orders->state().activeTab().order.id;
    // Asks about the state at the moment of the call. It passes if the cashier went to another tab
    // and came back, and fails if the sale was changed so that it can't be validated. The
    // reference to `orders` holds across suspensions because both live in this coroutine's frame.
    const auto stillChecked = [&orders, tabId] {
        return orders->state().hasTabs() && orders->state().activeTab().order.id == tabId
            && orders->state().activeTab().canValidate();
    };
    // Shows the button as loading before the first wait, as g_validating is already up.
    render();
    // Money is taken only for a sale that can be recorded: a till session
    // must be open before the first tender is collected.
    std::optional<TillSessionConfig> session;
    // A missing service, a failed read and no open session all leave `session` empty and stop the
    // run below. This is stricter than loadConfiguration(), where the same cases still show the
    // tiles.
    if (m_services.openSession) {
        try {
            session = co_await guardedBy(this, m_services.openSession());
        } catch (const std::exception& error) {
            logger().warning(QStringLiteral("[Validate] the till session could not be read: ")
                             + QString::fromUtf8(error.what()));
        }
    }
    if (!session) {
        AppFlash::show(this, {.status = AppFlashStatus::error, .title = textIn(this, CheckoutTexts::noOpenTillSession())});
        render();
        co_return;
    }
    // Reading the session may have taken several turns. A sale that moved on meanwhile ends the
    // run without a message.
    if (!stillChecked()) {
        render();
        co_return;
    }
    // A copy, so that the items, tenders and totals given to the check belong to one state, even
    // if the holder moves on while it runs.
    const SectionState tab = orders->state().activeTab();
    // One approved tender is enough to skip the check. A refusal would return before
    // BeginCollection and leave the other tenders of a partly paid sale uncollected.
    const bool anyApproved = std::any_of(tab.payment.tenders.begin(), tab.payment.tenders.end(),
                                         [](const TenderEntity& t) { return t.status == TenderStatus::approved; });
    if (!anyApproved && m_services.zatcaSale) {
        const SaleTotals totals = tab.totals();
        const QDateTime now = m_services.now ? m_services.now() : clock().now();
        const ZatcaCheckout answer = co_await guardedBy(
            this, m_services.zatcaSale->check(now, tab.order.items, tab.payment.tenders, totals.discountTotal,
                                              totals.subtotal, totals.taxTotal, totals.total));
        if (const auto* refused = std::get_if<ZatcaRefused>(&answer)) {
            // For the trace alone, one id per cart line with repeats kept: lines of items 7, 7 and
            // 9 give [7, 7, 9].
            QStringList ids;
            for (const PosCartLineEntity& line : tab.order.items) {
                ids << QString::number(line.itemId);
            }
            paymentTrace()(QStringLiteral("[Validate] ZATCA refused the sale: ") + refused->toString()
                    + QStringLiteral("; item ids by line: [") + ids.join(QStringLiteral(", ")) + u']');
            // Without a refusalMessage service the flash shows its title with no detail.
            const QString message = m_services.refusalMessage ? m_services.refusalMessage(this, *refused) : QString();
            AppFlash::show(this, {.status = AppFlashStatus::error,
                                  .title = textIn(this, CheckoutTexts::saleNotStarted()),
                                  .message = message,
                                  .duration = std::chrono::seconds(8)});
            render();
            co_return;
        }
    }
    // The sale may have changed while the check ran.
    if (!stillChecked()) {
        render();
        co_return;
    }
    // Nothing suspends between stillChecked() and this line, so the tab that is active here is the
    // one that was checked. A wait put between them would break that.
    orders->add(PosOrdersEvents::BeginCollection{});
    if (m_services.card) {
        for (const TenderEntity& tender : orders->state().activeTab().payment.tenders) {
            // Tenders that ask for it get their card status checked again, each under its own id;
            // the others are left alone.
            if (tender.needsRecheck()) {
                m_services.card->add(CardPaymentEvents::Recheck{tender.id});
            }
        }
    }
    // Until the holder has taken the sale into collection (its draft is
    // written first), a second press would begin the same collection again.
    m_handingOver = true;
    render();
    // True means there is nothing left to wait for: the tab has left the payment view, or it is
    // closed or no longer the active one. Its captures are copies because the function is handed
    // on to the wait.
    const auto collecting = [orders, tabId] {
        const PosOrdersState& state = orders->state();
        if (!state.hasTabs() || state.activeTab().order.id != tabId) {
            return true;
        }
        return state.activeTab().viewMode != PosViewMode::payment;
    };
    // The lambda captures nothing on purpose: a coroutine's parameters are kept in its frame,
    // while captures stay in the lambda object, which is a temporary here. The result is not used,
    // so reaching the state and running out of time continue alike.
    co_await guardedBy(this, [](BlocBase& holder, std::function<bool()> reached) -> QCoro::Task<bool> {
        co_return co_await StateWait(holder, std::move(reached), kHandOverWait);
    }(*orders, collecting));
    m_handingOver = false;
    // Still shows loading, because g_validating is up until validate() leaves its scope; the
    // render() there makes the button pressable.
    render();
}

} // namespace zarvo
