/*
 * Builds the till's quick-action bar, the drawer that holds the order on narrow screens, and the
 * layout that puts this drawer over the main pane. A toggle or the end of a drag sets m_isOpen,
 * redraws the handle for it and starts the animation; its ticks lead to relayout(), which turns
 * the position into height and opacity. During a drag the pointer moves the animation value
 * directly and m_isOpen waits for the release. The drawer's height is worked out in two places, on
 * ticks by the drawer and on resizes by the narrow layout, and both must use the same formula.
 * Order state reaches the handle through the orders bloc's change signal, which rebuilds the
 * handle's summary.
 */
#include "features/till/view/pos_shell_parts.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/routing/app_route.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/pos_glyphs.h"
#include "features/till/view/till_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "features/till/domain/till_routes.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

// Traces the outline from the bottom left clockwise, with one quadratic curve for either top
// corner and square bottom corners. The radius isn't limited here, so the rectangle should be at
// least twice the radius wide and one radius high, or the lines run back over themselves.
QPainterPath topRounded(const QRectF& r, double radius)
{
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.left(), r.top(), r.left() + radius, r.top());
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + radius);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

} // namespace

// ---- quick actions ----

QuickActionsBar::QuickActionsBar(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("QuickActionsBar"));
    auto* column = new QVBoxLayout(this);
    m_title = new KitLabel(QString(), TextRole::titleMedium);
    column->addWidget(m_title);
    m_buttons = new QWidget;
    m_wrap = new WrapLayout(8, 16, WrapLayout::Align::start, m_buttons);
    column->addWidget(m_buttons);
    column->addStretch(1);
    // The session is read only while rebuilding, so a gate change has to rebuild the bar for the
    // return button to become enabled or disabled. Scope changes do the same because texts are
    // resolved into plain strings at that moment.
    m_args.gate.watch(this, [this] { rebuild(); });
    watchScopes(this, [this](int) { rebuild(); });
    rebuild();
}

void QuickActionsBar::rebuild()
{
    // Spacing in proportion to the screen: 1 % of its width at the sides,
    // 2 % of its height above and below, 1.2 % between title and buttons.
    const double w = deviceSizeWidth(this);
    const double h = deviceSizeHeight(this);
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(int(w * 0.01), int(h * 0.02), int(w * 0.01), int(h * 0.02));
    column->setSpacing(int(h * 0.012));
    m_title->setText(textIn(this, both("Quick Actions", "وصول سريع")));
    // The old buttons leave the wrap layout at once, so it no longer places them beside their
    // replacements. Deletion waits for the event loop, which keeps a button alive if the rebuild
    // was started from inside its own tap handler.
    for (AppActionButton* button : m_actions) {
        m_wrap->removeWidget(button);
        button->deleteLater();
    }
    m_actions.clear();
    const bool session = m_args.gate.hasSession();
    // A local copy that the tap handlers capture by value, so they don't need to reach back into
    // the bar for it.
    const PageNavigation navigation = m_args.navigation;
    const auto add = [this](const BilingualText& label, bool enabled, std::function<void()> onTap, const char* name) {
        auto* button = new AppActionButton({.label = textIn(this, label), .onTap = std::move(onTap), .enabled = enabled});
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(textIn(this, label));
        m_wrap->addWidget(button);
        m_actions << button;
    };
    add(both("Orders", "الطلبات"), true, [navigation] { navigation.go(resolvePath(TillRoutes::posOrderHistory)); },
        "quickOrders");
    add(both("Customers", "العملاء"), true, [navigation] { navigation.go(resolvePath(TillRoutes::customersPage)); },
        "quickCustomers");
    // This action needs both an open session and a callback to show the return. The handler tests
    // the callback again when tapped, since calling an empty std::function would throw.
    add(both("Return a sale", "إرجاع عملية بيع"), session && bool(m_args.showReturn),
        [this] {
            if (m_args.showReturn) {
                m_args.showReturn(this, std::nullopt);
            }
        },
        "quickReturn");
    // Links each button to the one before it, so Tab moves through them in the order they were
    // added. Starting at 1 makes the loop do nothing for an empty or single-entry list.
    for (int i = 1; i < m_actions.size(); ++i) {
        setTabOrder(m_actions[i - 1], m_actions[i]);
    }
}

void QuickActionsBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void QuickActionsBar::paintEvent(QPaintEvent*)
{
    // ┌─ top corners 24 ─────────────────┐
    // │ 1 % w | title                     │ 2 % h above and below
    // │       | [action] 8 [action] …     │ runs 16 apart
    // └───────────────────────────────────┘
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    QColor shadow = isDark(this) ? scheme.inverseSurfaceOr() : scheme.outline;
    shadow.setAlphaF(0.15);
    const QRectF box = QRectF(rect()).adjusted(0, 1, 0, 0);
    paintBoxShadow(painter, box, 24, shadow, QPointF(1, -1), 10, -1);
    painter.fillPath(topRounded(box, 24), scheme.surfaceContainerLowestOr());
}

// ---- the drawer ----

PosOrderDrawer::PosOrderDrawer(OrderPaneServices services, std::function<QCoro::Task<void>(QWidget*)> selectCustomer,
                               QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_selectCustomer(std::move(selectCustomer))
{
    setObjectName(QStringLiteral("PosOrderDrawer"));
    m_animation = new KitAnimation(this, kDuration, QEasingCurve::OutCubic);
    m_animation->onTick([this] { relayout(); });

    m_handle = new KitTapTarget(this);
    m_handle->setObjectName(QStringLiteral("drawerHandle"));
    static_cast<KitTapTarget*>(m_handle)->setOnTap([this] { toggle(); });
    auto* handleRow = new QHBoxLayout(m_handle);
    // 6 + 3 + 4 of grab bar above the row.
    handleRow->setContentsMargins(16, 13, 16, 4);
    handleRow->setSpacing(10);
    m_title = new KitLabel(QString(), TextRole::titleSmall);
    m_title->setWeight(700);
    handleRow->addWidget(m_title, 1);
    m_summary = new QWidget;
    auto* summaryRow = new QHBoxLayout(m_summary);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(10);
    handleRow->addWidget(m_summary);

    // The clip is the drawer's child and the pane is the clip's child, so the part of the pane
    // below the drawer's current height is cut off. The effect belongs to the pane and goes with
    // it, which is why relayout() touches m_opacity only after checking m_pane.
    m_paneClip = new QWidget(this);
    m_paneClip->setObjectName(QStringLiteral("drawerPaneClip"));
    m_pane = new OrderPane(m_services, true, m_paneClip);
    m_opacity = new QGraphicsOpacityEffect(m_pane);
    m_pane->setGraphicsEffect(m_opacity);

    // Item count, total and customer all come from the orders state, so the handle is rendered
    // again on every change. Without an orders bloc it stays at its empty values.
    if (m_services.orders) {
        connect(m_services.orders.get(), &BlocBase::stateChanged, this, &PosOrderDrawer::renderHandle);
    }
    watchScopes(this, [this](int) { renderHandle(); });
    renderHandle();
    relayout();
}

PosOrderDrawer::~PosOrderDrawer() = default;

double PosOrderDrawer::position() const { return std::clamp(m_animation->value(), 0.0, 1.0); }

// Measured against the whole window, not the parent widget, and worked out afresh on each call, so
// it follows a resized window. The product is cut to whole pixels.
int PosOrderDrawer::openHeight() const
{
    const QWidget* top = window();
    return int(kOpenFraction * (top ? top->height() : 800));
}

// Joins the title with the text of the KitLabels found under the summary. The search doesn't look
// at visibility, so hidden labels count too; the closed handle's hidden total relies on that.
QString PosOrderDrawer::handleText() const
{
    QStringList parts{m_title->text()};
    for (const KitLabel* label : m_summary->findChildren<KitLabel*>()) {
        parts << label->text();
    }
    return parts.join(u' ');
}

// The curve is set before the animation starts, so opening slows towards its end and closing
// speeds up. The final relayout() applies the current position without waiting for a tick. Callers
// set m_isOpen and render the handle themselves.
void PosOrderDrawer::run(bool open)
{
    m_animation->setCurve(open ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    if (open) {
        m_animation->forward();
    } else {
        m_animation->reverse();
    }
    relayout();
}

void PosOrderDrawer::toggle()
{
    // The flag has to change first, because renderHandle() picks the customer chip or the totals
    // by it.
    m_isOpen = !m_isOpen;
    renderHandle();
    run(m_isOpen);
}

// Positive dy is downward and closes the drawer. With an open height of 600, moving 60 down lowers
// the raw value by 0.1, and the clamp stops it at either end. The lower bound of 1 prevents a
// division by zero in a window without height.
void PosOrderDrawer::dragBy(double dy)
{
    const double travel = std::max(1, openHeight());
    m_animation->reset(std::clamp(m_animation->rawValue() - dy / travel, 0.0, 1.0));
    relayout();
}

void PosOrderDrawer::endDrag(double velocity)
{
    if (velocity > kFlingSpeed) {
        m_isOpen = false;
    } else if (velocity < -kFlingSpeed) {
        m_isOpen = true;
    } else {
        m_isOpen = m_animation->rawValue() > 0.5;
    }
    renderHandle();
    run(m_isOpen);
}

void PosOrderDrawer::mousePressEvent(QMouseEvent* event)
{
    // m_pressY holds a value only between press and release, and the move and release handlers
    // ignore events without it. The press is also the first speed sample.
    m_pressY = event->globalPosition().y();
    m_dragging = false;
    m_moves.clear();
    m_moves.emplace_back(clock().monotonicMicros(), *m_pressY);
    event->accept();
}

void PosOrderDrawer::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressY) {
        return;
    }
    const double y = event->globalPosition().y();
    const double last = m_moves.empty() ? *m_pressY : m_moves.back().second;
    // Movement under 4 pixels still counts as a press. Such moves aren't recorded, so the first
    // real step includes them: pressed at 100, a move to 103 is ignored, and a move to 106 then
    // drags by 6, not 3.
    if (!m_dragging && std::abs(y - *m_pressY) < 4) {
        return;
    }
    m_dragging = true;
    dragBy(y - last);
    m_moves.emplace_back(clock().monotonicMicros(), y);
    // The fling's speed is read from the last 100 ms of movement.
    const qint64 horizon = m_moves.back().first - 100'000;
    // Two samples are kept however old they are, because the release needs a pair to work out a
    // speed.
    while (m_moves.size() > 2 && m_moves.front().first < horizon) {
        m_moves.pop_front();
    }
}

void PosOrderDrawer::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressY) {
        return;
    }
    m_pressY.reset();
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    double velocity = 0;
    if (m_moves.size() >= 2) {
        const auto& [t0, y0] = m_moves.front();
        const auto& [t1, y1] = m_moves.back();
        // The clock counts microseconds, hence the 1e6: 30 pixels down in 50,000 µs gives 600
        // pixels per second. If no time passed between the samples the speed stays 0, and
        // endDrag() settles by position.
        if (t1 > t0) {
            velocity = (y1 - y0) / (double(t1 - t0) / 1e6);
        }
    }
    m_moves.clear();
    endDrag(velocity);
    event->accept();
}

void PosOrderDrawer::renderHandle()
{
    m_title->setText(textIn(this, both("Order Details", "تفاصيل الطلب")));
    m_handle->setAccessibleName(m_title->text());
    auto* row = static_cast<QHBoxLayout*>(m_summary->layout());
    // takeAt() hands over the layout item, so it is deleted here, while its widget is deleted
    // later because this may run from the chip's own tap. m_customer is cleared next, so it
    // doesn't keep pointing at a chip about to go.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (item->widget()) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    m_customer = nullptr;
    const PosOrdersState* state = m_services.orders ? &m_services.orders->state() : nullptr;
    // activeTab() is read only when this is true. Without a tab the open handle offers the
    // customer prompt, and the closed one shows 0 items and a default Halalas amount.
    const bool hasTab = state && state->hasTabs();
    if (m_isOpen) {
        const std::optional<PosCustomerEntity> customer = hasTab ? state->activeTab().order.selectedCustomer : std::nullopt;
        auto* chip = new KitTapTarget;
        chip->setObjectName(QStringLiteral("drawerCustomerChip"));
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(10, 4, 10, 4);
        chipRow->setSpacing(6);
        const bool selected = customer.has_value();
        // A customer with an empty name shows as "-", which keeps it distinct from no customer at
        // all, where the prompt appears.
        const QString text = selected ? (customer->fullName.isEmpty() ? QStringLiteral("-") : customer->fullName)
                                      : textIn(this, both("Select a customer", "اختر عميلاً"));
        const auto ink = [selected](const QWidget* w) {
            return selected ? colorScheme(w).primary : colorScheme(w).onSurfaceVariantOr();
        };
        chipRow->addWidget(new StrokeIconWidget(selected ? PosGlyphs::person() : TillGlyphs::personAdd(), 14,
                                                ink(this)));
        auto* label = new KitLabel(text, TextRole::labelSmall, ink);
        label->setWeight(700);
        chipRow->addWidget(label);
        chip->setAccessibleName(text);
        chip->setOnTap([this] {
            if (m_selectCustomer) {
                // Choosing a customer is a coroutine and a tap handler can't await it, so it is
                // started and left to run.
                fireAndForget(m_selectCustomer(this));
            }
        });
        row->addWidget(chip);
        m_customer = chip;
    } else {
        // Counts the entries in the order, so three entries read "3 Items".
        const qint64 lines = hasTab ? qint64(state->activeTab().order.items.size()) : 0;
        const Halalas total = hasTab ? state->activeTab().total() : Halalas();
        auto* badge = new KitLabel(QString::number(lines) + u' ' + textIn(this, both("Items", "العناصر")),
                                   TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).primary; });
        badge->setObjectName(QStringLiteral("drawerItems"));
        badge->setWeight(700);
        row->addWidget(badge);
        auto* price = new SarPrice({.amount = total.text(),
                                    .style = textTheme(this).labelLarge().withWeight(700),
                                    .colorOf = [](const QWidget* w) { return colorScheme(w).primary; }});
        price->setObjectName(QStringLiteral("drawerTotal"));
        row->addWidget(price);
        // Never seen on screen; it carries the total as a KitLabel so that handleText() can find
        // it.
        auto* totalText = new KitLabel(total.text(), TextRole::labelSmall);
        totalText->setVisible(false);
        row->addWidget(totalText);
    }
}

void PosOrderDrawer::relayout()
{
    const int open = openHeight();
    const double a = position();
    const int height = int(kClosedHeight + a * (open - kClosedHeight));
    if (QWidget* host = parentWidget()) {
        setGeometry(0, host->height() - height, host->width(), height);
    }
    // Called explicitly because setGeometry() brings no resize event when the size hasn't changed.
    placeInside();
    if (m_pane) {
        // Fully closed, the pane is hidden and not merely transparent, so its controls can't take
        // keyboard focus.
        m_pane->setVisible(a > 0);
        m_opacity->setOpacity(a);
    }
    update();
}

void PosOrderDrawer::placeInside()
{
    m_handle->setGeometry(0, 0, width(), kClosedHeight);
    // The pane keeps its open height and is clipped, so it never reflows
    // while the drawer moves.
    m_paneClip->setGeometry(0, kClosedHeight, width(), std::max(0, height() - kClosedHeight));
    if (m_pane) {
        // Equals the clip's height when the drawer is fully open, so nothing is cut off then.
        m_pane->setGeometry(0, 0, width(), std::max(0, openHeight() - kClosedHeight));
    }
}

void PosOrderDrawer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The narrow layout sizes the drawer; what is inside follows its width.
    placeInside();
}

void PosOrderDrawer::paintEvent(QPaintEvent*)
{
    // ┌─ top corners 12, hairline top ─────────────┐
    // │           ▬▬▬ grab bar 32 × 3 (6 above)      │
    // │ 16 | Order Details ........ [summary] | 16   │ 65 high
    // ├──────────────────────────────────────────────┤
    // │ order pane, at its open height, clipped      │
    // └──────────────────────────────────────────────┘
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    // The outline is 1 pixel wide and centred on the path, so the top moves down by 1 to keep its
    // upper half inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0, 1, 0, 0);
    paintBoxShadow(painter, box, 12, QColor(0, 0, 0, 15), QPointF(0, -8), 32);
    const QPainterPath path = topRounded(box, 12);
    painter.fillPath(path, scheme.surface);
    QPen hairline(scheme.outlineVariant, 1);
    painter.strokePath(path, hairline);
    QColor grab = scheme.outlineVariant;
    painter.setPen(Qt::NoPen);
    painter.setBrush(grab);
    painter.drawRoundedRect(QRectF((width() - 32) / 2.0, 6, 32, 3), 1.5, 1.5);
}

// ---- the narrow layout ----

PosNarrowDrawerLayout::PosNarrowDrawerLayout(QWidget* mainPane, PosOrderDrawer* drawer, QWidget* parent)
    : QWidget(parent), m_main(mainPane), m_drawer(drawer)
{
    setObjectName(QStringLiteral("PosNarrowDrawerLayout"));
    if (m_main) {
        m_main->setParent(this);
    }
    m_drawer->setParent(this);
    m_drawer->raise();
}

void PosNarrowDrawerLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// The main pane's size doesn't depend on the drawer, which slides over it: 900 by 700 gives a pane
// of 860 by 640. The lower bounds avoid negative sizes in a tiny window.
void PosNarrowDrawerLayout::place()
{
    if (m_main) {
        // 20 at the start and end, 60 at the bottom, none at the top.
        m_main->setGeometry(20, 0, std::max(0, width() - 40), std::max(0, height() - 60));
    }
    const int open = int(PosOrderDrawer::kOpenFraction * (window() ? window()->height() : height()));
    // Reads the live position, so a resize during the animation keeps its progress. The height
    // must match PosOrderDrawer::relayout(), or the drawer would jump between a resize and the
    // next tick.
    const double a = m_drawer->position();
    const int h = int(PosOrderDrawer::kClosedHeight + a * (open - PosOrderDrawer::kClosedHeight));
    m_drawer->setGeometry(0, height() - h, width(), h);
}

} // namespace zarvo
