/*
 * Draws the open orders as a row of tabs and sends one event to the orders holder for a choice or
 * a close; it changes no order itself. A change of state, language or theme, or a resize across
 * the width limit, schedules a render, which rebuilds the content as a menu or as a scrolling
 * strip of chips. A choice is sent at once. A close runs as a coroutine that checks the tab, asks
 * the user and checks again before sending, finding the tab by order number because positions can
 * shift meanwhile.
 */
#include "features/till/view/order_tabs_bar.h"

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/checkout_widgets.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/kit_tap_target.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace zarvo {

namespace {

// One tab of the row: filled when active, dimmed while switching is locked.
class OrderTabChip : public KitTapTarget {
public:
    // Active and dimmed are fixed for the chip's life; a change of either shows when render()
    // builds new chips.
    OrderTabChip(const QString& label, bool active, bool dimmed, QWidget* parent) : KitTapTarget(parent), m_active(active), m_dimmed(dimmed)
    {
        setObjectName(QStringLiteral("orderTab"));
        setFixedHeight(38);
        setMinimumWidth(140);
        setMaximumWidth(180);
        // render() also compares this name to give focus back to the same tab after a rebuild.
        setAccessibleName(label);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 0, 8, 0);
        row->setSpacing(4);
        m_label = new KitLabel(label, TextRole::labelLarge,
                               [active](const QWidget* w) { return active ? colorScheme(w).surface : colorScheme(w).onSurface; },
                               this);
        m_label->setWeight(600);
        m_label->setElided(true);
        row->addWidget(m_label, 1);
        setOncePerTurn(true);
    }
    // Relies on the constructor having installed a QHBoxLayout. The label holds the stretch, so
    // the button lands at the trailing end.
    void addClose(KitTapTarget* close) { static_cast<QHBoxLayout*>(layout())->addWidget(close); }
    [[nodiscard]] bool isActiveTab() const { return m_active; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_dimmed) {
            p.setOpacity(0.45);
        }
        const ColorScheme scheme = colorScheme(this);
        QPainterPath shape;
        // The outline pen is 0.8 wide and reaches 0.4 to each side of the path, so an inset of 0.5
        // keeps it inside the widget, unclipped.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.fillPath(shape, m_active ? scheme.primary : scheme.surface);
        paintInk(p, shape, m_active ? scheme.surface : scheme.onSurface);
        p.setPen(QPen(withAlpha(scheme.outline, 0.4), 0.8));
        p.drawPath(shape);
        paintFocusRing(p, shape);
    }

private:
    bool m_active;
    bool m_dimmed;
    KitLabel* m_label;
};

} // namespace

// Decides whether a close mark is offered. A sole tab without lines stays, a sole tab with one
// line may go, and with two tabs even an empty one may go. Collecting, a completed receipt or
// locked payments rule it out in each case.
bool OrderTabsBar::canCloseTab(const PosOrdersState& state, const SectionState& tab)
{
    const size_t tabs = state.tabs.size();
    if (tabs == 0 || (tabs == 1 && tab.lineCount() < 1)) {
        return false;
    }
    return tab.viewMode != PosViewMode::collecting && !tab.payment.completedReceiptData && !tab.hasLockedPayments();
}

OrderTabsBar::OrderTabsBar(CheckoutHolders services, QWidget* parent) : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("orderTabsBar"));
    m_root = new QHBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    // Without a holder the bar still builds, and render() draws from an empty state.
    if (m_services.orders) {
        connect(m_services.orders.get(), &BlocBase::stateChanged, this, &OrderTabsBar::scheduleRender);
    }
    watchScopes(this, [this](int kinds) {
        if (kinds & (ScopeChangedEvent::locale | ScopeChangedEvent::theme)) {
            scheduleRender();
        }
    });
    render();
}

OrderTabsBar::~OrderTabsBar()
{
    disconnectHolders(m_services, this);
}

// Measures the window rather than the bar, unless the bar is itself the window. A width of 919
// gives the menu, 920 the strip.
bool OrderTabsBar::wantsMenu() const
{
    const QWidget* top = window();
    return (top && top != this ? top->width() : width()) < 920;
}

void OrderTabsBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Compares with the form last drawn, so going from 1000 to 950 rebuilds nothing, while going
    // on to 900 does.
    if (wantsMenu() != m_menu) {
        scheduleRender();
    }
}

void OrderTabsBar::scheduleRender() { runOnceNextTurn(this, m_renderPending, [this] { render(); }); }

// Null when no chip has the number, when its tab was drawn without a close mark, and in menu form,
// where there are no chips.
KitTapTarget* OrderTabsBar::closeButton(qint64 orderNumber) const
{
    for (KitTapTarget* tab : m_tabs) {
        if (tab->property("orderNumber").toLongLong() == orderNumber) {
            return tab->findChild<KitTapTarget*>(QStringLiteral("orderTabClose"));
        }
    }
    return nullptr;
}

void OrderTabsBar::render()
{
    // Taken before the layout is cleared, since the focused widget goes with it. Only chips are
    // matched later; a close button's name is longer and matches none.
    const QString focused = focusWidget() && isAncestorOf(focusWidget()) ? focusWidget()->accessibleName() : QString();
    clearLayout(m_root);
    m_tabs.clear();
    m_menuButton = nullptr;
    m_menu = wantsMenu();
    // A copy, so the tab references below hold for the whole render.
    const PosOrdersState state = m_services.orders ? m_services.orders->state() : PosOrdersState{};
    if (m_menu) {
        // activeTab() is read further down and needs a tab to exist.
        if (!state.hasTabs()) {
            return;
        }
        AppMenuButton<qint64>::TypedArgs args;
        for (const SectionState& tab : state.tabs) {
            args.items << AppMenuButton<qint64>::Item{tab.order.id, textIn(this, CheckoutTexts::orderTab(tab.order.id)),
                                                      canCloseTab(state, tab)};
        }
        args.selected = state.activeTab().order.id;
        // The menu reports an order number but the event takes a position, so it is looked up in
        // the state at that moment. If order 7 was drawn third and is now second, index 1 is sent;
        // if it is gone, nothing is.
        args.onSelected = [this](const qint64& number) {
            if (!m_services.orders) {
                return;
            }
            const PosOrdersState& now = m_services.orders->state();
            for (size_t i = 0; i < now.tabs.size(); ++i) {
                if (now.tabs[i].order.id == number) {
                    m_services.orders->add(PosOrdersEvents::SelectTab{int(i)});
                    return;
                }
            }
        };
        args.onRemove = [this](const qint64& number) { fireAndForget(confirmDeleteTab(number)); };
        args.removeTooltip = textIn(this, CheckoutTexts::deleteLine());
        const QWidget* top = window();
        args.width = (top && top != this ? top->width() : width()) / 2.0;
        auto* menu = new AppMenuButton<qint64>(args, this);
        menu->setObjectName(QStringLiteral("orderTabsMenu"));
        m_menuButton = menu;
        m_root->addWidget(menu);
        m_root->addStretch(1);
        return;
    }
    auto* scroll = new QScrollArea(this);
    useKitScrollBars(scroll);
    // Tab goes to the order tabs; the strip that scrolls them is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The chip's 38 plus the strip's margins of 2 above and below.
    scroll->setFixedHeight(42);
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    auto* strip = new QWidget(scroll);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    const int active = state.hasTabs() ? state.activeTabIndex : 0;
    const bool locked = state.switchingLocked();
    for (size_t i = 0; i < state.tabs.size(); ++i) {
        const SectionState& tab = state.tabs[i];
        const bool isActive = int(i) == active;
        // While switching is locked the active tab keeps its full look and its tap.
        const bool dimmed = locked && !isActive;
        const qint64 number = tab.order.id;
        auto* chip = new OrderTabChip(textIn(this, CheckoutTexts::orderTab(number)), isActive, dimmed, strip);
        chip->setProperty("orderNumber", number);
        if (!dimmed) {
            const int index = int(i);
            chip->setOnTap([this, index] {
                if (m_services.orders) {
                    m_services.orders->add(PosOrdersEvents::SelectTab{index});
                }
            });
        } else {
            // Disabling a widget in Qt disables its children too, so a close button on this chip
            // is inactive as well.
            chip->setEnabled(false);
        }
        if (canCloseTab(state, tab)) {
            const ColorScheme scheme = colorScheme(this);
            const QColor fg = isActive ? scheme.surface : scheme.onSurface;
            auto* close = new KitGlyphButton(AppGlyphs::close(), 20, 24, [fg](const QWidget*) { return fg; }, chip);
            close->setObjectName(QStringLiteral("orderTabClose"));
            close->setAccessibleName(textIn(this, CheckoutTexts::deleteLine()) + u' ' + textIn(this, CheckoutTexts::orderTab(number)));
            close->setOnTap([this, number] { fireAndForget(confirmDeleteTab(number)); });
            close->setOncePerTurn(true);
            chip->addClose(close);
        }
        row->addWidget(chip);
        m_tabs << chip;
        if (!focused.isEmpty() && chip->accessibleName() == focused) {
            chip->setFocus();
        }
    }
    row->addStretch(1);
    // The strip already has its layout here, as QScrollArea requires, and the scroll area now owns
    // it.
    scroll->setWidget(strip);
    m_root->addWidget(scroll, 1);
}

QCoro::Task<void> OrderTabsBar::confirmDeleteTab(qint64 orderNumber)
{
    // Held by the coroutine itself, so the holder outlives the wait for an answer.
    const std::shared_ptr<PosOrdersBloc> orders = m_services.orders;
    if (!orders) {
        co_return;
    }
    // A copy, which keeps the found pointer valid.
    const PosOrdersState state = orders->state();
    const SectionState* found = nullptr;
    int index = -1;
    for (size_t i = 0; i < state.tabs.size(); ++i) {
        if (state.tabs[i].order.id == orderNumber) {
            found = &state.tabs[i];
            index = int(i);
            break;
        }
    }
    if (!found || found->payment.completedReceiptData) {
        co_return;
    }
    // A tab that is collecting is not removed: closing the active one pauses its collection, and
    // any other is left alone.
    if (found->viewMode == PosViewMode::collecting) {
        if (index == state.activeTabIndex) {
            orders->add(PosOrdersEvents::PauseCollection{});
        }
        co_return;
    }
    if (const std::optional<BilingualText> refusal = closeRefusalOf(*found)) {
        AppFlash::show(this, {.status = AppFlashStatus::error, .title = textIn(this, *refusal)});
        co_return;
    }
    const std::optional<bool> confirmed = co_await guardedBy(
        this, showAppConfirmModal(this, {.lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
                                         .title = textIn(this, CheckoutTexts::deleteOrder()),
                                         .message = textIn(this, CheckoutTexts::deleteOrderQuestion(orderNumber)),
                                         .confirmLabel = textIn(this, CheckoutTexts::deleteLabel()),
                                         .isDestructive = true}));
    // No answer counts as a no.
    if (!confirmed.value_or(false)) {
        co_return;
    }
    // Read again: money may have come in while the question was open, and
    // the holder would refuse the close without a word.
    for (const SectionState& now : orders->state().tabs) {
        if (now.order.id != orderNumber) {
            continue;
        }
        if (const std::optional<BilingualText> refusal = closeRefusalOf(now); refusal) {
            AppFlash::show(this, {.status = AppFlashStatus::error, .title = textIn(this, *refusal)});
            co_return;
        }
    }
    // Names the order by number, so tabs that moved during the question cannot redirect the
    // removal.
    orders->add(PosOrdersEvents::RemoveTab{QString::number(orderNumber), false});
}

// Gives the reason to show the user, or nothing if neither payment check objects. An unresolved
// card payment comes first, so a tab that also holds confirmed cash shows the card text; zero cash
// is no obstacle.
std::optional<BilingualText> OrderTabsBar::closeRefusalOf(const SectionState& tab)
{
    if (tab.hasUnresolvedCardPayment()) {
        return CheckoutTexts::unsettledCardPayment();
    }
    if (const Halalas cash = tab.confirmedCash(); cash > Halalas()) {
        return CheckoutTexts::confirmedCashHoldsOrder(cash);
    }
    return std::nullopt;
}

} // namespace zarvo
