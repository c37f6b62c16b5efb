/*
 * Shows an order's detail and lets the user check the availability of its lines. OrdersDetailPane
 * (wide) and OrdersMobileDetailPage (compact) listen to the bloc and hand the selected order to
 * one OrderDetailView, which refills its sections for a newer copy of the same order and builds
 * them anew for another order. The check lives in that view as ticks and quantities kept parallel
 * to the order's lines; a second toggle sends the chosen lines, while a cancel or a change of
 * dataset or tab drops them. OrderRelatedSheet shows a parent or a sub-order in a modal: the
 * functions that open it first ask the bloc for a load, and the sheet then follows the detail
 * section of the state. Pane, page and sheet need a bloc; OrderDetailView tests for one.
 */
#include "features/orders_management/view/order_detail_view.h"

#include "core/helpers/async.h"
#include "core/helpers/outside_text.h"
#include "core/state/guarded_by.h"
#include "features/orders_management/view/order_detail_tables.h"
#include "ui/widgets/table/app_detail_items_table.h"
#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/order_qr_dialog.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/orders_view_logic.h"
#include "features/orders_management/view/orders_view_style.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_page_view.h"
#include "ui/widgets/app_pill.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/desktop_split_view.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/common/text_helpers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <map>

namespace zarvo {

namespace {

// Stands in for a missing or blank value. It does not parse as a number, which is how
// pricingSection() tells it from an amount and leaves out the riyal sign.
const QString kMissing = QStringLiteral("—");

// Blank counts as missing, so a text of spaces gives the dash. Any other text comes back
// untrimmed, with the spaces it was sent with.
QString orMissing(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? *text : kMissing;
}

// A name the back-end gives in both languages, in the window's one (the
// other side when that one is empty).
QString orderNameIn(const BilingualText& name, bool arabic)
{
    const QString shown = bilingualIn(name, arabic);
    return shown.trimmed().isEmpty() ? kMissing : shown;
}

KitLabel* plain(const QString& text, TextRole role = TextRole::bodyMedium)
{
    auto* label = new KitLabel(text, role);
    // Back-end texts are shown as typed, never as markup; at the reading
    // start whatever script they are written in.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Leading follows the layout direction. Labels inside an OrderDetailView get their alignment
    // set once more at the end of fill(); those in the related sheet and its item cards keep this
    // one.
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

// "Label: value" in one row, the value kept left to right when asked.
QWidget* field(const QString& label, const QString& value, bool ltr = false)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* caption = new KitLabel(label, TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    line->addWidget(caption);
    // Isolating keeps an order number or a phone in its left-to-right order inside an Arabic row.
    // The stretch given to the value below lets long text wrap in the width the caption leaves.
    auto* shown = plain(ltr ? ltrIsolated(value) : value);
    shown->setObjectName(QStringLiteral("value"));
    line->addWidget(shown, 1);
    return row;
}

// A titled card of rows.
QWidget* section(const QString& title, QList<QWidget*> rows, QWidget* trailing = nullptr)
{
    // The layout takes the rows as children of the body, so a row passed in must not be placed
    // elsewhere or deleted by the caller. The card returned has no parent yet: whoever asks for it
    // has to place it or delete it.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (QWidget* row : rows) {
        column->addWidget(row);
    }
    AppSectionCard::TitledArgs args;
    args.title = title;
    args.body = body;
    args.trailing = trailing;
    args.collapsible = false;
    return AppSectionCard::titled(args);
}

// "Financial Summary": the lines' sums, tax, rounding, discount and total.
QWidget* pricingSection(const QWidget* context, const MainOrderDetails& mainOrder, const std::vector<OrderItemEntity>& items)
{
    const MainOrderDetails* main = &mainOrder;
    const auto t = [context](const BilingualText& text) { return textIn(context, text); };
    // The sums are worked out once here from the order and its lines, and the rows below only
    // choose how to draw them. The caller passes the same order's items, so that figures and lines
    // agree.
    const OrderPricingFigures figures = orderPricingFigures(*main, items);
    const auto price = [&](const BilingualText& label, const QString& amount) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new KitLabel(t(label), TextRole::bodyMedium));
        line->addStretch(1);
        // A missing amount is a dash, without the riyal sign.
        bool number = false;
        (void)amount.toDouble(&number);
        if (number) {
            line->addWidget(new SarPrice({.amount = amount}));
        } else {
            line->addWidget(plain(amount));
        }
        return row;
    };
    QList<QWidget*> rows{price(OrdersTexts::subTotal(), figures.subTotal),
                         price(OrdersTexts::taxOf(figures.taxPercent), figures.tax)};
    // Rounding is the one optional row: without it the card goes from tax straight to discount.
    // Subtotal, tax, discount and total are listed for any main order.
    if (figures.rounding) {
        rows.append(price(OrdersTexts::rounding(), *figures.rounding));
    }
    rows.append(price(OrdersTexts::discount(), figures.discount));
    QWidget* total = price(OrdersTexts::totalPrice(), figures.total);
    total->setObjectName(QStringLiteral("orderDetailTotal"));
    rows.append(total);
    QWidget* summary = section(t(OrdersTexts::financialSummary()), rows);
    summary->setObjectName(QStringLiteral("orderDetailPricing"));
    return summary;
}

// "Client Information": the customer's name, phone and address.
QWidget* clientSection(const QWidget* context, const MainOrderDetails& main)
{
    const auto t = [context](const BilingualText& text) { return textIn(context, text); };
    return section(t(OrdersTexts::clientInformation()),
                   {field(t(OrdersTexts::clientName()), main.customer.fullName.trimmed().isEmpty() ? kMissing : main.customer.fullName),
                    field(t(OrdersTexts::phoneNumber()), orMissing(phoneText(main.customer.phoneNumber))),
                    field(t(OrdersTexts::address()), orMissing(main.customer.address))},
                   nullptr);
}

} // namespace

// The two forms differ in which pointers are set, and the later code tests those: m_head and
// m_headBox exist on the wide pane alone, m_tabHost, m_itemsScroll and m_pages on the compact page
// alone. Sections are not made here but by the first setOrder(), as fill() returns while there is
// no order.
OrderDetailView::OrderDetailView(OrdersViewContext view, bool compact, QWidget* parent)
    : QWidget(parent), m_view(std::move(view)), m_compact(compact)
{
    setObjectName(QStringLiteral("orderDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!m_compact) {
        m_head = new QWidget;
        m_head->setObjectName(QStringLiteral("orderDetailHead"));
        // Always its whole height: a short pane gives way in its sections.
        m_head->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_headBox = new QVBoxLayout(m_head);
        m_headBox->setContentsMargins(0, 12, 0, 0);
        m_headBox->setSpacing(0);
        column->addWidget(m_head);
    }
    const auto scrollArea = [] {
        auto* area = new QScrollArea;
        useKitScrollBars(area);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        return area;
    };
    m_scroll = scrollArea();
    if (m_compact) {
        // Two tabs over two pages: the information, and the lines.
        m_tabHost = new QWidget;
        m_tabHost->setObjectName(QStringLiteral("orderDetailTabs"));
        auto* tabRow = new QVBoxLayout(m_tabHost);
        tabRow->setContentsMargins(0, 0, 0, 10);
        column->addWidget(m_tabHost);
        m_itemsScroll = scrollArea();
        m_itemsScroll->setObjectName(QStringLiteral("orderDetailItemsPage"));
        m_pages = new QStackedWidget;
        // The order of these two calls fixes the page numbers: 0 is the information, 1 the lines.
        // setCurrentTab() and setOrder() use those numbers directly.
        m_pages->addWidget(m_scroll);
        m_pages->addWidget(m_itemsScroll);
        column->addWidget(m_pages, 1);
        showTabBar();
    } else {
        column->addWidget(m_scroll);
    }
    // A new language remakes the texts from scratch. build() is used rather than fill() because
    // the wide pane's action row survives a fill and would keep its old wording. A check under way
    // goes on: build() leaves the ticks and quantities alone, and itemsSection() puts them back on
    // the new controls.
    watchLanguage(this, [this] {
        showTabBar();
        if (m_order) {
            build();
        }
    });
    watchScope();
}

namespace {

// The lines by what the check counts: their ids and ordered quantities.
bool sameLines(const OrderEntity& a, const OrderEntity& b)
{
    // The four-iterator form of std::equal also compares lengths, so an added or removed line
    // counts as a change, and so does a new order of the lines. A quantity going from 3 to 2 is a
    // change; a new price or note is not, and the user's ticks live through it.
    return std::equal(a.items.begin(), a.items.end(), b.items.begin(), b.items.end(),
                      [](const OrderItemEntity& x, const OrderItemEntity& y) {
                          return x.id == y.id && x.lineId == y.lineId && x.quantity == y.quantity;
                      });
}

} // namespace

// Takes a copy of the order and does as little as it allows. An equal copy of the same order swaps
// the pointer and redraws nothing; a changed copy goes through fill(), which keeps the scroll
// place and the action row; another order goes through build(). Bloc states can arrive often, so
// callers may pass the selected order on each one without losing what the user has ticked.
void OrderDetailView::setOrder(OrderRef order)
{
    const bool same = m_order && order && m_order->sameOrder(*order);
    if (same && *m_order == *order) {
        // The contents are equal, but the newer pointer is still taken, so that later actions hold
        // the copy the lists hold.
        m_order = std::move(order);
        return;
    }
    // Compared before the move in the next step, which replaces the old order that the comparison
    // needs.
    const bool linesKept = same && sameLines(*m_order, *order);
    m_order = std::move(order);
    if (!same) {
        // Another order: any check of the one before is forgotten, and the
        // compact page opens on its information again.
        m_checking = false;
        // The check is dropped by hand here and not through setChecking(), which would refill the
        // old sections just before build() replaces them. No checkingChanged goes out on this
        // path, so an owner that shows the check's state has to refresh it after setOrder(), as
        // the mobile page does with its bottom row.
        m_checkScope.reset();
        if (m_pages && m_tab != Tab::information) {
            m_tab = Tab::information;
            m_pages->setCurrentIndex(0);
            showTabBar();
        }
    }
    if (m_checking && !offersAvailabilityCheck(*m_order)) {
        // The order moved on (a check from another terminal): nothing left to confirm.
        setChecking(false);
        return;
    }
    // Ticks and quantities are matched to lines by position alone. If the lines changed and the
    // old selection were kept, a tick could stand for a different item, or the lists could be
    // shorter than the order.
    if (!linesKept) {
        resetSelection();
    }
    if (same) {
        fill(); // a new copy: the sections refill, the scroll stays
    } else {
        build();
    }
}

// Ends a running check when the user moves to another dataset or tab than the one it began in. The
// pair is compared with what setChecking() recorded; other state changes, such as a reload of the
// same tab, leave the check alone. Without a bloc there is nothing to watch.
void OrderDetailView::watchScope()
{
    if (!m_view.bloc) {
        return;
    }
    connect(m_view.bloc.get(), &BlocBase::stateChanged, this, [this] {
        if (!m_checking || !m_checkScope) {
            return;
        }
        const OrdersState& state = m_view.bloc->state();
        if (std::pair(state.activeDataset, state.scope().activeTab) != *m_checkScope) {
            cancelCheck();
        }
    });
}

// Makes a fresh bar for the current tab and language and puts it where the old one stood. Called
// on a tab change, on a language change and from the constructor; on the wide pane, which has no
// tab host, it does nothing.
void OrderDetailView::showTabBar()
{
    if (!m_tabHost) {
        return;
    }
    const QString key = m_tab == Tab::items ? QStringLiteral("items") : QStringLiteral("information");
    auto* bar = new AppStatusTabs({AppStatusTab{.key = QStringLiteral("information"),
                                                .label = textIn(this, OrdersTexts::orderInformation())},
                                   AppStatusTab{.key = QStringLiteral("items"), .label = textIn(this, OrdersTexts::orderItems())}},
                                  key,
                                  [self = QPointer<OrderDetailView>(this)](const QString& chosen) {
                                      // The bar is made again by the switch: after the tap.
                                      if (self) {
                                          // The view is both the timer's context and held by a
                                          // QPointer, so a tap whose view is destroyed before the
                                          // event loop turns has no effect.
                                          QTimer::singleShot(0, self.data(), [self, chosen] {
                                              if (self) {
                                                  self->setCurrentTab(chosen == QLatin1String("items") ? Tab::items
                                                                                                        : Tab::information);
                                              }
                                          });
                                      }
                                  },
                                  false, true);
    bar->setObjectName(QStringLiteral("orderDetailTabBar"));
    if (m_tabBar) {
        // QLayout::replaceWidget() hands back the layout item of the old widget, which the caller
        // owns, hence the delete. The widget itself is not deleted by that: it is hidden and left
        // to the event loop.
        delete m_tabHost->layout()->replaceWidget(m_tabBar, bar); // the old bar's place
        m_tabBar->hide();
        m_tabBar->deleteLater();
    } else {
        m_tabHost->layout()->addWidget(bar);
    }
    m_tabBar = bar;
}

// Switches the compact page; the wide pane has no pages and ignores it. The bar is remade only
// when the tab really changes, but the cancel at the end runs for the information tab even if it
// was already open.
void OrderDetailView::setCurrentTab(Tab tab)
{
    if (!m_pages) {
        return;
    }
    const bool changed = tab != m_tab;
    m_tab = tab;
    m_pages->setCurrentIndex(tab == Tab::items ? 1 : 0);
    if (changed) {
        showTabBar();
    }
    // The check is done on the lines: leaving them ends it, nothing sent.
    if (tab != Tab::items) {
        cancelCheck();
    }
}

// Starts the check, or confirms it when one runs. Starting needs an order that offers the check.
// Confirming sends the chosen lines and then leaves the check without waiting here for an answer.
void OrderDetailView::toggleCheck()
{
    if (!m_order) {
        return;
    }
    if (m_checking) {
        // chosen() has to be read before setChecking(false), which resets the selection: the other
        // way round, each line would be sent as ticked and at its full ordered quantity.
        confirmItemAvailability(m_view, m_order, chosen());
        setChecking(false);
        return;
    }
    if (!offersAvailabilityCheck(*m_order)) {
        return;
    }
    // The check is switched on before the tab is: setCurrentTab() cancels a check only when the
    // tab is not the lines, so going to the lines keeps it.
    setChecking(true);
    if (m_pages) {
        setCurrentTab(Tab::items);
        return;
    }
    // Once laid out, the lines come to the top of the view.
    QTimer::singleShot(0, this, [this] {
        // Tested again because the check may have ended before the timer ran. The body is sized
        // first so that the section's place within it is the laid-out one; its top edge in the
        // body then becomes the scroll value.
        if (m_checking && m_itemsSection) {
            m_body->adjustSize();
            m_scroll->verticalScrollBar()->setValue(m_itemsSection->mapTo(m_body, QPoint(0, 0)).y());
        }
    });
}

void OrderDetailView::toggleCheckLater()
{
    // The tapped button is rebuilt by the toggle: it runs once the tap is
    // over, and a second tap of the same button before then changes nothing.
    const bool was = m_checking;
    // Two quick taps at rest both record false. The first timer starts the check, the second finds
    // true where it recorded false and stops; without the test it would confirm at once a check
    // the user had only just opened.
    QTimer::singleShot(0, this, [this, was] {
        if (m_checking == was) {
            toggleCheck();
        }
    });
}

// Leaves the check without sending anything: ticks and quantities go back to the full order.
// Calling it with no check running changes nothing and emits no signal.
void OrderDetailView::cancelCheck()
{
    if (m_checking) {
        setChecking(false);
    }
}

// The single way a check is switched on, and the way it ends while its order stays shown. The
// order of steps matters: the flag is set first because fill() draws ticks or plain quantities by
// it, and the signal goes last so that listeners find the sections already redrawn.
void OrderDetailView::setChecking(bool checking)
{
    m_checking = checking;
    m_checkScope.reset();
    if (checking && m_view.bloc) {
        // Remembers where the check began, for watchScope() to compare with. With no bloc the
        // scope stays empty and no state change can end the check.
        const OrdersState& state = m_view.bloc->state();
        m_checkScope = std::pair(state.activeDataset, state.scope().activeTab);
    }
    // Either way the check starts from every line at its ordered quantity.
    resetSelection();
    fill();
    Q_EMIT checkingChanged(checking);
}

// Keeps the rule the selection code rests on: m_ticked and m_quantities have one entry for each
// line of m_order, in the same order. Lines of 2 and 5 pieces give ticks {true, true} and
// quantities {2, 5}. Without an order both become empty.
void OrderDetailView::resetSelection()
{
    m_ticked.assign(m_order ? m_order->items.size() : 0, true);
    m_quantities.clear();
    if (m_order) {
        for (const OrderItemEntity& item : m_order->items) {
            m_quantities.push_back(item.quantity);
        }
    }
}

// Pairs each ticked line with the quantity counted for it. With ordered quantities 2 and 5, the
// second line stepped down to 3 gives both lines, at 2 and 3; unticking the first leaves just the
// second at 3. The list is empty when nothing is ticked, and the confirmation is then handed an
// empty list.
std::vector<ItemAvailability> OrderDetailView::chosen() const
{
    std::vector<ItemAvailability> out;
    if (!m_order) {
        return out;
    }
    for (size_t i = 0; i < m_order->items.size() && i < m_ticked.size(); ++i) {
        if (m_ticked[i]) {
            out.push_back({m_order->items[i], m_quantities[i]});
        }
    }
    return out;
}

// Unticking leaves the line's quantity where it was, so ticking it again brings the same count
// back: 3 of 5 stays 3. A line outside the list is ignored.
void OrderDetailView::setTicked(int line, bool ticked)
{
    if (line < 0 || size_t(line) >= m_ticked.size()) {
        return;
    }
    m_ticked[size_t(line)] = ticked;
    // A line ticked again after it was stepped down to nothing counts in full.
    if (ticked && m_quantities[size_t(line)] <= 0) {
        m_quantities[size_t(line)] = m_order->items[size_t(line)].quantity;
    }
    showSelection();
}

void OrderDetailView::setQuantity(int line, int quantity)
{
    if (line < 0 || size_t(line) >= m_quantities.size()) {
        return;
    }
    const qint64 ordered = m_order->items[size_t(line)].quantity;
    // Held between nothing and what was ordered: for a line of 5, a value of 7 becomes 5 and one
    // of -1 becomes 0. The tick then follows from the held value, so a ticked line has a quantity
    // above zero after any step.
    m_quantities[size_t(line)] = std::clamp<qint64>(quantity, 0, ordered);
    // Nothing left of a line unticks it; counting it again ticks it.
    m_ticked[size_t(line)] = m_quantities[size_t(line)] > 0;
    showSelection();
}

// Writes the selection into the controls. The two lists are the truth and the controls a copy of
// them, so whatever changes the lists calls this afterwards. Outside a check there are no ticks or
// steppers, and it does nothing.
void OrderDetailView::showSelection()
{
    for (int i = 0; i < m_ticks.size() && size_t(i) < m_ticked.size(); ++i) {
        // Blocked so that setting the box from the list does not announce a change as if it came
        // from the user.
        const QSignalBlocker quiet(m_ticks[i]);
        m_ticks[i]->setChecked(m_ticked[size_t(i)]);
    }
    for (int i = 0; i < m_steppers.size() && size_t(i) < m_quantities.size(); ++i) {
        m_steppers[i]->setValue(int(m_quantities[size_t(i)]));
    }
    if (m_selectAll) {
        const QSignalBlocker quiet(m_selectAll);
        // std::all_of is true for an empty range, so the empty test comes first: no lines means
        // not "all selected".
        m_selectAll->setChecked(!m_ticked.empty() && std::all_of(m_ticked.begin(), m_ticked.end(), [](bool t) { return t; }));
    }
}

// Makes the card of lines in one of three forms: a table (wide, no check), plain rows (compact, no
// check) or rows with tick and stepper (either width, during a check). It also fills the lists of
// controls that showSelection() writes to, so it has to run again whenever the check starts or
// ends.
QWidget* OrderDetailView::itemsSection(bool arabic)
{
    const OrderEntity& order = *m_order;
    // By now the controls of the last fill are deleted with their section, so these pointers are
    // dropped before anything can use them.
    m_ticks.clear();
    m_steppers.clear();
    m_selectAll = nullptr;
    QList<QWidget*> lines;
    if (m_checking && !order.items.empty()) {
        auto* head = new QWidget;
        auto* headRow = new QHBoxLayout(head);
        headRow->setContentsMargins(0, 0, 0, 0);
        m_selectAll = new QCheckBox(textIn(this, OrdersTexts::selectAll()));
        m_selectAll->setObjectName(QStringLiteral("checkSelectAll"));
        connect(m_selectAll, &QCheckBox::clicked, this, [this] {
            // Decided from the list and not from the box, which has already flipped itself by the
            // time of the click. If every line is ticked, all are cleared; otherwise all are
            // ticked, so 2 of 3 ticked becomes 3 of 3. Lines stepped down to 0 return to their
            // ordered quantity, while a line at 3 of 5 stays at 3.
            const bool all = std::all_of(m_ticked.begin(), m_ticked.end(), [](bool t) { return t; });
            for (size_t i = 0; i < m_ticked.size(); ++i) {
                m_ticked[i] = !all;
                if (!all && m_quantities[i] <= 0) {
                    m_quantities[i] = m_order->items[i].quantity;
                }
            }
            showSelection();
        });
        headRow->addWidget(m_selectAll);
        headRow->addStretch(1);
        auto* cancel = new AppTextLink({.label = textIn(this, OrdersTexts::cancel()),
                                        .onTap = [self = QPointer<OrderDetailView>(this)] {
                                            // The link goes with the sections it ends: after its tap.
                                            if (self) {
                                                // The view is the timer's context, so the call is
                                                // dropped if the view goes first; that is why the
                                                // inner function uses self without another test.
                                                QTimer::singleShot(0, self.data(), [self] { self->cancelCheck(); });
                                            }
                                        },
                                        .leadingIcon = orderGlyph(QStringLiteral("reload"))});
        cancel->setObjectName(QStringLiteral("checkCancel"));
        cancel->setAccessibleName(textIn(this, OrdersTexts::cancel()));
        headRow->addWidget(cancel);
        lines.append(head);
    }
    // The wide pane shows the lines in columns; the check and the compact
    // page keep one row per line, with room for the tick and the stepper.
    if (!m_compact && !m_checking && !order.items.empty()) {
        lines.append(orderItemsTable(this, order.items, arabic));
    }
    int index = 0;
    // Both arms of the conditional give a temporary vector, so the loop walks a copy of the lines
    // that ends with the loop. Handlers made inside must capture the index by value and not refer
    // to item.
    for (const OrderItemEntity& item : (!m_compact && !m_checking) ? std::vector<OrderItemEntity>{} : order.items) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("orderDetailLine"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        if (m_checking) {
            auto* tick = new QCheckBox;
            tick->setObjectName(QStringLiteral("checkLineTick"));
            tick->setAccessibleName(bilingualIn(item.name, arabic));
            connect(tick, &QCheckBox::clicked, this, [this, index](bool on) { setTicked(index, on); });
            line->addWidget(tick, 0, Qt::AlignTop);
            // During a check each row appends one tick here and one stepper below, so a control's
            // place in its list equals the line's index. showSelection() depends on that match.
            m_ticks.append(tick);
        } else {
            auto* quantity = plain(ltrIsolated(QString::number(item.quantity) + QStringLiteral(" ×")), TextRole::labelLarge);
            line->addWidget(quantity, 0, Qt::AlignTop);
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plain(bilingualIn(item.name, arabic)));
        const OptionLine options = lineOptionSpans(item.modifiers, arabic);
        if (!options.text.isEmpty()) {
            texts->addWidget(plain(options.text, TextRole::labelMedium));
        }
        // Shown whenever a note is present. It is the line's own note; the customer's note on the
        // whole order has a section of its own.
        if (item.note) {
            texts->addWidget(plain(*item.note, TextRole::labelMedium));
        }
        line->addLayout(texts, 1);
        if (m_checking) {
            // Runs from 0 to the ordered quantity, with 9999 as its upper limit: a line of 3 can
            // be set to 0, 1, 2 or 3. Reaching 0 goes through setQuantity(), which unticks the
            // line rather than removing its row.
            auto* stepper = new QuantityStepper({.minValue = 0,
                                                 .maxValue = int(std::min<qint64>(item.quantity, 9999)),
                                                 .value = int(item.quantity),
                                                 .onChanged = [self = QPointer<OrderDetailView>(this), index](int value) {
                                                     if (self) {
                                                         self->setQuantity(index, value);
                                                     }
                                                 },
                                                 .showKeyboard = false,
                                                 .size = QtyStepperSize::xs,
                                                 .trashAtOne = false});
            stepper->setObjectName(QStringLiteral("checkLineQuantity"));
            // Counts read left to right in both languages.
            stepper->setLayoutDirection(Qt::LeftToRight);
            line->addWidget(stepper, 0, Qt::AlignTop);
            m_steppers.append(stepper);
        } else {
            line->addWidget(new SarPrice({.amount = amountText(item.totalFormatted())}), 0, Qt::AlignTop);
        }
        lines.append(row);
        ++index;
    }
    // An order without lines still gets its card, holding a single dash, so that the section and
    // the compact page's second tab are not blank.
    if (order.items.empty()) {
        lines.append(plain(kMissing));
    }
    m_itemsSection = section(textIn(this, OrdersTexts::orderItems()), lines);
    m_itemsSection->setObjectName(QStringLiteral("orderDetailItems"));
    // The new boxes start unticked and the steppers at the ordered quantity. This puts the kept
    // selection on them, which is what lets a newer copy of the order arrive in the middle of a
    // check without undoing the user's counting.
    showSelection();
    return m_itemsSection;
}

// Starts again with new bodies in the scroll areas and then fills them. Used for another order and
// for a new language; a newer copy of the order on show goes straight to fill().
void OrderDetailView::build()
{
    ++m_builds;
    // These point into the body that setWidget() is about to delete, so they are cleared first.
    m_itemsSection = nullptr;
    m_selectAll = nullptr;
    m_ticks.clear();
    m_steppers.clear();
    m_body = new QWidget;
    m_sections = new QVBoxLayout(m_body);
    m_sections->setContentsMargins(m_compact ? 12 : 0, 12, m_compact ? 12 : 0, 24);
    m_sections->setSpacing(16);
    if (m_actions && m_head) {
        // Another order: its actions go with it (once any tap on them is over).
        m_actions->hide();
        m_actions->deleteLater();
    }
    // Left null so that fill() makes a new action row on the wide pane. The compact page never has
    // one here: its actions are in the page's bottom bar.
    m_actions = nullptr;
    // QScrollArea::setWidget() takes ownership of the new body and deletes the one before it, with
    // the sections inside. m_sections already belongs to the new body at this point.
    m_scroll->setWidget(m_body);
    if (m_itemsScroll) {
        m_itemsBody = new QWidget;
        m_itemsBox = new QVBoxLayout(m_itemsBody);
        m_itemsBox->setContentsMargins(6, 16, 6, 24);
        m_itemsBox->setSpacing(0);
        m_itemsScroll->setWidget(m_itemsBody);
    }
    fill();
}

// Empties the boxes and makes the sections again from m_order, without replacing the scroll areas
// or their bodies. It is the one place where sections are drawn, whatever caused the redraw, and
// returns early until there are both an order and a body from build().
void OrderDetailView::fill()
{
    if (!m_order || !m_sections) {
        return;
    }
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The action row is kept (its buttons hold their state); the rest goes.
    if (m_actions) {
        // The action row sits inside the header that is deleted below, and Qt deletes children
        // with their parent. Moving it out first is what saves it. setParent() also hides a
        // widget, hence the show() once it is back in the new header.
        m_actions->setParent(m_head ? m_head : m_body);
    }
    for (QVBoxLayout* box : {m_headBox, m_sections, m_itemsBox}) {
        // A layout item does not own its widget, so both are deleted; for a stretch the widget is
        // null and that delete does nothing. The widgets go at once, not later: a control in these
        // sections whose tap leads to fill() must go through a zero timer, as the cancel link
        // does, or it is deleted inside its own handler.
        while (QLayoutItem* item = box ? box->takeAt(0) : nullptr) {
            delete item->widget();
            delete item;
        }
    }
    const OrderEntity& order = *m_order;
    const bool arabic = isAr(this);

    // Header: reference, status, kind and time; the actions beside them on a wide pane.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("orderDetailHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(8);
    // The old button was deleted with the header. The pointer stays null when no close handler is
    // set, as on the compact page.
    m_close = nullptr;
    if (m_onClose) {
        auto* close = new KitGlyphButton(AppGlyphs::close(), 17, 36, [](const QWidget* w) { return colorScheme(w).onSurface; });
        close->setObjectName(QStringLiteral("orderDetailClose"));
        keepKitName(close, QStringLiteral("Close"), QStringLiteral("إغلاق"), true);
        close->setOnTap([this] {
            if (m_onClose) {
                m_onClose();
            }
        });
        headerRow->addWidget(close, 0, Qt::AlignTop);
        m_close = close;
    }
    auto* headerColumn = new QVBoxLayout;
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(6);
    headerRow->addLayout(headerColumn, 1);
    auto* reference = plain(orderRef(order, arabic), TextRole::titleLarge);
    reference->setObjectName(QStringLiteral("orderDetailRef"));
    headerColumn->addWidget(reference);
    // The date in its own direction: an Arabic "اليوم 10:37 م" reads from the right.
    headerColumn->addWidget(plain(orderKindLabel(order, arabic) + QStringLiteral(" · ") +
                                      isolated(localizedDateTime(this, order.createdAt)),
                                  TextRole::bodySmall));
    // The order's status, payment, shipping and location as chips, wrapping
    // from the reading start.
    auto* metaChips = new QWidget;
    metaChips->setObjectName(QStringLiteral("orderDetailMetaChips"));
    auto* chipRow = new WrapLayout(6, 6, WrapLayout::Align::start, metaChips);
    chipRow->setContentsMargins(0, 2, 0, 2);
    for (const OrderCardChip& meta : orderDetailMetaChips(order, arabic)) {
        ChipColors tone = toneColors(this, meta.tone);
        // The location chip takes its text colour from the tone but swaps the background; the
        // other chips use both colours of their tone as they are.
        if (meta.tone == OrderTone::outline) {
            // The location: outline text on the low container.
            tone.background = colorScheme(this).surfaceContainerLowOr();
        }
        QWidget* icon =
            meta.glyph.isEmpty() ? nullptr : new StrokeIconWidget(orderGlyph(meta.glyph), 13, tone.foreground);
        auto* chip = new AppStatusChip({.label = meta.text,
                                        .color = tone.foreground,
                                        .leading = icon,
                                        .backgroundColor = tone.background});
        chip->setObjectName(QStringLiteral("orderMetaChip"));
        chipRow->addWidget(chip);
    }
    headerColumn->addWidget(metaChips);
    if (!m_compact) {
        // Made once for each build and then kept through fills, so its buttons keep their state
        // when a newer copy of the order comes. Both callbacks hold the view weakly, and the row
        // reads through the second one whether a check is running.
        if (!m_actions) {
            const QPointer<OrderDetailView> self(this);
            m_actions = new OrderActionRow({.view = m_view,
                                            .onCheckAvailability = [self] {
                                                if (self) {
                                                    self->toggleCheckLater();
                                                }
                                            },
                                            .checking = [self] { return self && self->m_checking; }});
        }
        headerColumn->addWidget(m_actions);
        m_actions->show();
        // Done on every fill, also when the row is kept: this is how it learns of the new copy of
        // the order and of a check that started or ended.
        m_actions->setOrder(m_order);
    }
    // On the wide pane the header stays fixed above the scrolling sections; on the compact page it
    // is the first item of the information tab and scrolls with it.
    if (m_headBox) {
        m_headBox->addWidget(header);
        // A hairline between the header and the sections under it.
        auto* rule = new QFrame;
        rule->setObjectName(QStringLiteral("orderDetailRule"));
        rule->setFrameShape(QFrame::HLine);
        rule->setFixedHeight(1);
        auto* ruled = new QWidget;
        auto* ruleBox = new QVBoxLayout(ruled);
        ruleBox->setContentsMargins(0, 15, 0, 3);
        ruleBox->addWidget(rule);
        m_headBox->addWidget(ruled);
    } else {
        m_sections->addWidget(header);
    }

    // Each section in its slot; the wide pane and the compact page stack
    // them in their own orders below.
    enum class Slot { note, hint, items, pricing, information, parent, driver, shipping, client, qr, subOrders };
    // Sections are made first and put in order later. Until then most of them have no parent, so
    // one that ends up in neither order below has to be deleted by hand. A slot left out of the
    // map is simply not shown.
    std::map<Slot, QWidget*> placed;

    const auto place = [&placed](Slot slot, QWidget* widget) { placed[slot] = widget; };
    const auto t = [this](const BilingualText& text) { return textIn(this, text); };
    // The note comes from whichever side the order has, main or sub, and a note of spaces makes no
    // section.
    const std::optional<QString> note = order.main() ? order.main()->note : order.sub() ? order.sub()->note : std::nullopt;
    if (note && !note->trimmed().isEmpty()) {
        place(Slot::note, section(t(OrdersTexts::customerNote()), {plain(note->trimmed())}));
    }

    if (showsAvailabilityHint(order, m_checking)) {
        auto* hint = AppPill::tone({.label = t(OrdersTexts::checkAvailabilityHint()),
                                    .tone = AppPillTone::info,
                                    .size = AppPillSize::md,
                                    .icon = AppGlyphs::infoCircle(),
                                    .labelStyle = textTheme(this).labelMedium()});
        hint->setObjectName(QStringLiteral("checkAvailabilityHint"));
        // One line, as wide as its words: the pill keeps a single line's height.
        hint->labelWidget()->setWordWrap(false);
        auto* inset = new QWidget;
        auto* hintRow = new QHBoxLayout(inset);
        hintRow->setContentsMargins(0, 0, 0, 0);
        hintRow->addWidget(hint);
        hintRow->addStretch(1);
        place(Slot::hint, inset);
    }
    // Made in both forms, since the compact page needs it for its second tab. It is absent from
    // the compact order below for that reason and not by omission.
    place(Slot::items, itemsSection(arabic));

    if (const MainOrderDetails* main = order.main()) {
        place(Slot::pricing, pricingSection(this, *main, order.items));
    }

    // The order's key facts.
    const QString lines = QString::number(order.items.size()) + u' ' + t(OrdersTexts::items());
    // The back-end's text in this language when it has one, else the raw status: an order with no
    // localized text and the status "ready" shows "ready".
    const QString statusText =
        bilingualIn(order.localizedStatus, arabic).isEmpty() ? order.status : bilingualIn(order.localizedStatus, arabic);
    QList<QWidget*> facts{field(t(OrdersTexts::orderId()), orderRef(order, arabic), true),
                          field(t(OrdersTexts::orderItems()), lines)};
    if (const MainOrderDetails* main = order.main()) {
        facts << field(t(OrdersTexts::createdBy()), main->customer.fullName.trimmed().isEmpty() ? kMissing : main->customer.fullName)
              << field(t(OrdersTexts::status()), statusText)
              << field(t(OrdersTexts::deliverySlot()), orMissing(main->deliveryTimeSlot.display))
              << field(t(OrdersTexts::paymentStatus()), paymentMethodLabel(main->paymentMethod, arabic));
        if (main->shippingMethod) {
            facts << field(t(OrdersTexts::deliveryType()), shippingMethodLabel(main->shippingMethod, arabic));
        }
    } else if (const SubOrderDetails* sub = order.sub()) {
        facts << field(t(OrdersTexts::parentOrder()), sub->parentSummary ? parentOrderRef(*sub->parentSummary, arabic) : kMissing)
              << field(t(OrdersTexts::status()), statusText);
    }
    facts << field(t(OrdersTexts::createdAt()), isolated(localizedDateTime(this, order.createdAt)));
    QWidget* information = section(t(OrdersTexts::orderInformation()), facts);
    information->setObjectName(QStringLiteral("orderDetailInformation"));
    place(Slot::information, information);
    const OrderConfigEntity* config = m_view.bloc ? m_view.bloc->state().config.get() : nullptr;
    // Stays empty for a main order and for a sub-order without a summary of its parent. In both
    // cases there is no parent card for it to run from.
    std::function<void()> viewParent;
    if (const SubOrderDetails* sub = order.sub(); sub && sub->parentSummary) {
        const QPointer<OrderDetailView> self(this);
        const qint64 parentId = sub->parentSummary->id;
        const OrderRef whole = sub->parentOrder.items.empty() ? OrderRef() : sub->parentOrder.items.front();
        // Captures values, not the sub-order: the sections, and the order behind them, may be
        // replaced before the tap. The whole parent, when the sub-order carries it, goes along as
        // the seed of the load; otherwise an empty reference does.
        viewParent = [self, parentId, whole] {
            if (self) {
                showMainOrderDetail(self, self->m_view, parentId, whole);
            }
        };
    }
    if (QWidget* parentCard = mainOrderCard(this, order, config, m_compact, viewParent)) {
        place(Slot::parent, parentCard);
    }

    // The driver, and where the order goes from and to.
    const std::optional<Json>& driverMap = order.main() ? order.main()->driver : order.sub()->driver;
    // This reads the sub-order's driver when the order has no main details, as the two locations
    // further down do. An order must therefore carry one of the two sets of details before it is
    // passed to this view.
    const QString driver = orderDriverName(driverMap);
    const QString driverPhone = driverMap ? orderDriverPhone(*driverMap) : QString();
    AppTextLink* edit = nullptr;
    if (order.sub() && subOrderTakesDriver(order)) {
        // A sub-order that still takes a driver offers to assign or change
        // one from the card's header, with or without a driver yet.
        const QPointer<OrderDetailView> self(this);
        // The link acts on the copy of the order it was drawn from. A newer copy refills the
        // sections and so replaces the link together with what it holds.
        const OrderRef held = m_order;
        edit = new AppTextLink({.label = t(OrdersTexts::edit()),
                                .onTap = [self, held] {
                                    if (self) {
                                        // The window is measured at the tap, not when the section
                                        // is drawn, so a resize in between counts: 919 pixels wide
                                        // gives true, 920 gives false.
                                        handleOrderAction(self, self->m_view, held, QStringLiteral("assign_driver"),
                                                          self->window()->width() < 920);
                                    }
                                },
                                .leadingIcon = orderGlyph(QStringLiteral("pencil")),
                                .weight = AppTextLinkWeight::tight});
        edit->setObjectName(QStringLiteral("assignDriverLink"));
        edit->setToolTip(order.hasAssignedDriver() ? t(OrdersTexts::changeDriver()) : t(OrdersTexts::assignDriver()));
    }
    place(Slot::driver, section(t(OrdersTexts::driverInformation()),
                                  {field(t(OrdersTexts::driverName()), driver.isEmpty() ? kMissing : driver),
                                   field(t(OrdersTexts::phoneNumber()), driverPhone.isEmpty() ? kMissing : phoneText(driverPhone))},
                                  edit));
    const OrderLocationEntity& from = order.main() ? order.main()->responsibleLocation : order.sub()->source;
    const OrderLocationEntity& to = order.main() ? order.main()->pickupLocation : order.sub()->destination;
    place(Slot::shipping, section(t(OrdersTexts::shippingDetails()),
                                  {field(t(OrdersTexts::from()), orderNameIn(from.name, arabic)),
                                   field(t(OrdersTexts::to()), orderNameIn(to.name, arabic))},
                                  nullptr));

    if (const MainOrderDetails* main = order.main()) {
        place(Slot::client, clientSection(this, *main));
    }

    if (showsPickupQr(order, m_compact)) {
        // Needs two consents: the rule for this order and width, and create() itself, which may
        // return nothing. In either case the slot stays empty.
        if (QWidget* pickup = OrderPickupQrSection::create(this, m_view, m_order)) {
            place(Slot::qr, pickup);
        }
    }

    if (const MainOrderDetails* main = order.main(); main && !main->subOrders.items.empty()) {
        const QPointer<OrderDetailView> self(this);
        // A tap on a sub-order opens its sheet over this view. The view is the card's parent just
        // until the card is placed; adding it to the sections then moves it to the body.
        place(Slot::subOrders, new OrderSubOrdersCard(m_view, order, m_compact,
                                                      [self](const OrderRef& sub) {
                                                          if (self) {
                                                              showSubOrderDetail(self, self->m_view, sub);
                                                          }
                                                      },
                                                      this));
    }
    // The wide pane: the lines and their sums first, then the facts. The
    // compact page: the facts on its first tab, ending with the sums, and
    // the lines alone on the second; the hint to check comes first.
    const std::vector<Slot> wideOrder{Slot::note,   Slot::hint,     Slot::items,  Slot::pricing, Slot::information, Slot::parent,
                                      Slot::driver, Slot::shipping, Slot::client, Slot::qr,      Slot::subOrders};
    const std::vector<Slot> compactOrder{Slot::hint,   Slot::note, Slot::information, Slot::parent,   Slot::driver,
                                         Slot::shipping, Slot::client, Slot::qr,       Slot::subOrders, Slot::pricing};
    // The compact page names a main order's driver once it has one that
    // matters: the order is complete, or delivered on site by its driver.
    if (m_itemsBox && order.main() &&
        !(order.wireStatus() == OrderStatus::complete || (order.isOnSiteDel() && order.hasOrderDriver()))) {
        // Drops the card from the compact page of a main order that is neither complete nor
        // on-site with a driver: a main order still being prepared loses it even if a driver is
        // known. Sub-orders keep theirs, with the link to assign one, and so does the wide pane.
        if (const auto driverCard = placed.find(Slot::driver); driverCard != placed.end()) {
            delete driverCard->second; // made, never placed
            placed.erase(driverCard);
        }
    }
    // The presence of m_itemsBox decides between the two stacks. Adding a slot means adding it to
    // both lists, or handling it apart as the compact lines are; a section left out of the list in
    // use would stay without a parent.
    for (const Slot slot : m_itemsBox ? compactOrder : wideOrder) {
        if (const auto at = placed.find(slot); at != placed.end() && at->second) {
            m_sections->addWidget(at->second);
        }
    }
    if (m_itemsBox) {
        // The second tab holds the lines alone; the stretch after them keeps a short list at the
        // top of the page.
        m_itemsBox->addWidget(placed[Slot::items]);
        m_itemsBox->addStretch(1);
    }
    m_sections->addStretch(1);
    // A label aligns by the script of its text: Latin values in an Arabic
    // pane are still set at the reading start.
    const Qt::Alignment start = Qt::AlignAbsolute | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    // Runs last, when the sections are in place, since findChildren() reaches labels at any depth.
    // It therefore overrides the alignment of every label in these parts, including those made by
    // other widgets: a label that should be centred cannot simply be given that alignment earlier
    // in fill().
    for (QWidget* part : {m_head, m_body, m_itemsBody}) {
        for (QLabel* label : part ? part->findChildren<QLabel*>() : QList<QLabel*>()) {
            label->setAlignment(start | Qt::AlignVCenter);
        }
    }
    // Puts the reader back where they were: at 240 before the refill, at 240 after it. The scroll
    // bar holds the value within its range, so a shorter page ends at the end of its range
    // instead.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Collects the non-empty label texts of the header, the information and the lines, in that order.
// The parts that the current form lacks are null and skipped, and the compact page's hidden tab is
// included.
QStringList OrderDetailView::texts() const
{
    QStringList out;
    for (const QWidget* part : {m_head, m_body, m_itemsBody}) {
        for (const QLabel* label : part ? part->findChildren<QLabel*>() : QList<QLabel*>()) {
            if (!label->text().isEmpty()) {
                out << label->text();
            }
        }
    }
    return out;
}

// Refills because the close button is made only while a handler is set. Before the first order the
// fill does nothing, and the button appears with the first real one.
void OrderDetailView::setOnClose(std::function<void()> onClose)
{
    m_onClose = std::move(onClose);
    fill();
}


namespace {

// The colour of a line type: derived from its text, so every line of one
// type is drawn alike.
QColor lineTypeColor(const QString& type)
{
    static const QColor palette[] = {QColor(0x3B82F6), QColor(0x10B981), QColor(0xF59E0B), QColor(0x8B5CF6),
                                     QColor(0xEC4899), QColor(0x14B8A6), QColor(0xF97316), QColor(0x6366F1)};
    const QString key = type.trimmed().toLower();
    if (key.isEmpty()) {
        return QColor(0x64748B);
    }
    // The key is trimmed and in lower case, so "Product " and "product" share a colour. The hash
    // picks one of eight: a hash of 21 gives 21 % 8 = 5, the sixth entry. Different types can fall
    // on the same colour, and adding a colour or changing their order gives existing types new
    // ones.
    return palette[qHash(key) % (sizeof(palette) / sizeof(palette[0]))];
}

// A line's type in the window's language, else the other, else as sent.
QString lineTypeLabel(const OrderItemEntity& item, bool arabic)
{
    if (item.typeLabel) {
        const QString shown = bilingualIn(*item.typeLabel, arabic);
        if (!shown.trimmed().isEmpty()) {
            return shown;
        }
    }
    // Reached without a label, or with one that is blank. It may be empty itself, in which case
    // the card leaves out the type chip.
    return item.type;
}

} // namespace

// One line of an order as a card, used in the related sheets. The swatch colour comes from the raw
// type and not from its label, so it stays the same in both languages.
OrderDetailItemCard::OrderDetailItemCard(const OrderItemEntity& item, QWidget* parent)
    : QFrame(parent), m_swatch(lineTypeColor(item.type))
{
    setObjectName(QStringLiteral("orderDetailItemCard"));
    // The language is read from the parent, as the card is not in a window yet, and read once: the
    // card does not follow a later change. Its owner has to make it again, as
    // OrderRelatedSheet::render() does.
    const bool arabic = isAr(parent ? parent : this);
    const QWidget* context = parent ? parent : this;
    const auto t = [context](const BilingualText& text) { return textIn(context, text); };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    auto* swatch = new QWidget;
    // An empty widget that just holds the place. paintEvent() finds it by this name and paints the
    // colour there, so renaming it on one side alone would leave a blank square.
    swatch->setObjectName(QStringLiteral("itemSwatch"));
    swatch->setFixedSize(24, 24);
    first->addWidget(swatch, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The name in this language only: a line named in English alone reads empty in Arabic.
    auto* name = plain(arabic ? item.name.ar : item.name.en, TextRole::titleSmall);
    name->setObjectName(QStringLiteral("itemName"));
    texts->addWidget(name);
    QStringList extras;
    const OptionLine options = lineOptionSpans(item.modifiers, arabic);
    if (!options.text.isEmpty()) {
        extras << options.text;
    }
    // A note of spaces adds no line. What remains is trimmed and gets its prefix, so that it
    // cannot be taken for one of the options listed above it.
    if (item.note && !item.note->trimmed().isEmpty()) {
        extras << t(OrdersTexts::notePrefix()) + item.note->trimmed();
    }
    for (const QString& extra : extras) {
        auto* line = plain(extra, TextRole::labelSmall);
        line->setObjectName(QStringLiteral("itemExtras"));
        texts->addWidget(line);
    }
    texts->addSpacing(2);
    // The SKU line is written even without a SKU, as the bare caption, so that cards keep the same
    // rows.
    auto* sku = new KitLabel(t(OrdersTexts::sku()) + QStringLiteral(": ") + ltrIsolated(item.sku.value_or(QString())),
                             TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).outline; });
    sku->setObjectName(QStringLiteral("itemSku"));
    sku->setTextFormat(Qt::PlainText);
    texts->addWidget(sku);
    first->addLayout(texts, 1);
    const QString typeText = lineTypeLabel(item, arabic);
    if (!typeText.trimmed().isEmpty()) {
        auto* chip = AppPill::tone({.label = typeText, .tone = AppPillTone::neutral, .size = AppPillSize::sm, .uppercase = false});
        chip->setObjectName(QStringLiteral("itemTypeChip"));
        first->addWidget(chip, 0, Qt::AlignTop);
    }
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    second->addWidget(new AppQuantityChip(QVariant::fromValue(item.quantity)));
    const QString price = item.price.value_or(QString()).trimmed();
    auto* priceChip = new QWidget;
    priceChip->setObjectName(QStringLiteral("itemUnitPrice"));
    auto* priceRow = new QHBoxLayout(priceChip);
    priceRow->setContentsMargins(0, 0, 0, 0);
    priceRow->setSpacing(4);
    priceRow->addWidget(AppPill::tone({.label = t(OrdersTexts::unitPrice()) + QStringLiteral(" : ") + ltrIsolated(price),
                                       .tone = AppPillTone::info,
                                       .size = AppPillSize::sm,
                                       .uppercase = false}));
    // No riyal sign next to an empty price: the pill then shows its caption alone.
    if (!price.isEmpty()) {
        auto* sign = new SarIcon(12);
        sign->setObjectName(QStringLiteral("itemUnitPriceSign"));
        priceRow->addWidget(sign);
    }
    second->addWidget(priceChip);
    second->addStretch(1);
    // A line with no total has no amount at its end, rather than a zero that would read as free.
    if (const std::optional<QString> total = item.totalFormatted()) {
        auto* amount = new SarPrice({.amount = *total});
        amount->setObjectName(QStringLiteral("itemTotal"));
        second->addWidget(amount);
    }
    column->addLayout(second);
}

QStringList OrderDetailItemCard::texts() const
{
    QStringList out;
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            out << label->text();
        }
    }
    return out;
}

void OrderDetailItemCard::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = colorScheme(this);
    painter.setPen(QPen(scheme.outlineVariant, 0.55));
    painter.setBrush(Qt::NoBrush);
    // Drawn half a pixel inside the edge so that the thin line is not cut: a card 300 by 80 gets
    // its outline from 0.5 to 299.5 and from 0.5 to 79.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (const auto* swatch = findChild<QWidget*>(QStringLiteral("itemSwatch"))) {
        // The swatch is painted by the card itself, in the card's own coordinates, so its position
        // is mapped at each paint and follows the layout. A widget paints before its children, and
        // the swatch widget draws nothing over it.
        const QRectF box(swatch->mapTo(this, QPoint(0, 0)), QSizeF(swatch->size()));
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0, withAlpha(m_swatch, 0.3));
        fill.setColorAt(1, withAlpha(m_swatch, 0.06));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 6, 6);
    }
}

// A sheet that mirrors the detail section of the orders state. It holds no order of its own; what
// it shows is whatever the bloc last loaded there. The bloc is used without a test, so the
// functions that open the sheet check for it first.
OrderRelatedSheet::OrderRelatedSheet(OrdersViewContext view, Kind kind, bool compact, QWidget* parent)
    : QWidget(parent), m_view(std::move(view)), m_kind(kind), m_compact(compact)
{
    setObjectName(kind == Kind::subOrder ? QStringLiteral("subOrderDetailSheet") : QStringLiteral("mainOrderDetailSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!compact) {
        setMinimumWidth(360);
    }
    connect(m_view.bloc.get(), &BlocBase::stateChanged, this, &OrderRelatedSheet::render);
    watchLanguage(this, [this] {
        // Forgetting what was shown makes render() redraw: the state itself has not changed with
        // the language, and the comparison there would otherwise stop it.
        m_shown.reset();
        render();
    });
    render();
}

// True while an order is on show and a fuller load of it is running. The spinner of a sheet with
// no order yet does not count.
bool OrderRelatedSheet::showsLoading() const
{
    const auto* bar = findChild<QWidget*>(QStringLiteral("relatedOrderLoading"));
    return bar != nullptr;
}

QStringList OrderRelatedSheet::texts() const
{
    QStringList out;
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            out << label->text();
        }
    }
    return out;
}

// Called on any change of the orders state, most of which may have nothing to do with this sheet,
// so it compares the detail section with the last one drawn and returns when they are equal.
// Otherwise the whole content is made again; a scroll position in the old content is not carried
// over.
void OrderRelatedSheet::render()
{
    const OrderDetailSection& detail = m_view.bloc->state().detail;
    if (m_shown && *m_shown == detail) {
        return;
    }
    m_shown = detail;
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        // Deleted by the event loop, so that a control in the old content whose tap led to this
        // change can finish its handler.
        m_content->deleteLater();
    }
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    layout()->addWidget(m_content);
    const auto t = [this](const BilingualText& text) { return textIn(this, text); };
    const bool arabic = isAr(this);
    const OrderRef& order = detail.order;
    if (!order) {
        // Without an order a sub-order sheet shows the spinner whether or not a load runs: it is
        // opened with an order in hand as the seed. A main order may be opened by its id alone, so
        // just that kind goes on to the error text once loading has stopped.
        if (detail.loading || m_kind == Kind::subOrder) {
            auto* spinner = new AppSpinner({.size = 28});
            spinner->setObjectName(QStringLiteral("relatedOrderSpinner"));
            column->addStretch(1);
            column->addWidget(spinner, 0, Qt::AlignCenter);
            column->addStretch(1);
            if (m_compact) {
                m_content->setMinimumHeight(160);
            }
            return;
        }
        // Nothing came, and nothing was at hand to show meanwhile.
        const QString said = detail.error ? detail.error->messageFor(zarvo::locale(this)) : QString();
        auto* failed = new KitLabel(said.trimmed().isEmpty() ? t(OrdersTexts::somethingWentWrong()) : said, TextRole::bodyMedium,
                                    [](const QWidget* w) { return colorScheme(w).error; });
        failed->setObjectName(QStringLiteral("relatedOrderError"));
        failed->setTextFormat(Qt::PlainText);
        failed->setWordWrap(true);
        failed->setAlignment(Qt::AlignCenter);
        column->addStretch(1);
        column->addWidget(failed);
        column->addStretch(1);
        column->setContentsMargins(24, 24, 24, 24);
        return;
    }
    // An order is already at hand, so it is shown at once with a thin bar over it while the load
    // runs. When the detail changes again, the redraw leaves the bar out.
    if (detail.loading) {
        auto* bar = new AppLinearBar({.minHeight = 2});
        bar->setObjectName(QStringLiteral("relatedOrderLoading"));
        bar->setFixedHeight(2);
        column->addWidget(bar);
    }
    auto* scroll = new QScrollArea;
    useKitScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* cards = new QVBoxLayout(body);
    cards->setContentsMargins(24, m_kind == Kind::mainOrder ? 10 : 0, 24, 24);
    cards->setSpacing(16);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    const OrderConfigEntity* config = m_view.bloc->state().config.get();
    // Taken from the order's own type and not from the kind of sheet, because it decides which set
    // of configured status names the chip looks in.
    const bool sub = order->type == OrderType::subOrder;
    auto* status = AppPill::tone({.label = orderStatusLabel(config, sub, order->status, order->localizedStatus, arabic),
                                  .tone = AppPillTone::neutral,
                                  .size = AppPillSize::sm,
                                  .uppercase = false});
    status->setObjectName(QStringLiteral("orderStatusChip"));
    // Equal stretches give each side half the row, so captions line up from one row to the next.
    const auto twoUp = [](QWidget* start, QWidget* end) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(24);
        line->addWidget(start, 1);
        line->addWidget(end, 1);
        return row;
    };
    const auto labelled = [&](const BilingualText& label, const QString& value, bool ltr = false) {
        auto* box = new QWidget;
        auto* pair = new QVBoxLayout(box);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(4);
        // The caption in the outline colour at full strength: faded, it reads under 4.5:1.
        pair->addWidget(new KitLabel(t(label), TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).outline; }));
        auto* shown = plain(ltr ? ltrIsolated(value) : value, TextRole::labelMedium);
        shown->setObjectName(QStringLiteral("value"));
        pair->addWidget(shown);
        return box;
    };
    // The count switches the card's style as well as its title: with a count it cannot be folded,
    // has no header divider and spaces its rows by 12; without one it can be folded and spaces
    // them by 16. An items card of 4 lines is of the first sort, the information card of the
    // second.
    const auto card = [&](const QString& title, QList<QWidget*> rows, QWidget* trailing = nullptr, std::optional<int> count = {}) {
        auto* inner = new QWidget;
        auto* list = new QVBoxLayout(inner);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(count ? 12 : 16);
        for (QWidget* row : rows) {
            list->addWidget(row);
        }
        AppSectionCard::TitledArgs args;
        args.title = title;
        args.body = inner;
        args.trailing = trailing;
        args.count = count;
        args.tinted = true;
        args.collapsible = !count;
        args.showHeaderDivider = !count;
        args.bodyPadding = EdgeInsets{20, 0, 20, 20};
        return AppSectionCard::titled(args);
    };
    const auto itemCards = [&] {
        QList<QWidget*> rows;
        for (const OrderItemEntity& item : order->items) {
            // The sheet is passed as parent because the card reads its language from it while
            // being made. The layout later moves the card into the section's body.
            rows << new OrderDetailItemCard(item, this);
        }
        return rows;
    };
    const QString created = order->createdAt.isValid() ? localizedDay(this, order->createdAt) : kMissing;

    if (m_kind == Kind::subOrder) {
        // May be null when the order carries no sub-order details. The fields below then fall back
        // to the dash, and the note is left out.
        const SubOrderDetails* details = order->sub();
        const std::optional<Json> driver = details ? details->driver : std::nullopt;
        const QString driverName = orderDriverName(driver);
        const QString phone = driver ? orderDriverPhone(*driver) : QString();
        QWidget* information = card(t(OrdersTexts::orderInformation()),
                                    {twoUp(labelled(OrdersTexts::orderId(), orderRef(*order, arabic), true),
                                           labelled(OrdersTexts::creationDate(), isolated(localizedDateTime(this, order->createdAt)))),
                                     twoUp(labelled(OrdersTexts::driverName(), driverName.isEmpty() ? kMissing : driverName),
                                           labelled(OrdersTexts::phoneNumber(), phone.isEmpty() ? kMissing : phoneText(phone), true))},
                                    status);
        information->setObjectName(QStringLiteral("relatedOrderInformation"));
        cards->addWidget(information);
        const auto place = [](const std::optional<OrderLocationEntity>& location) { return locationEnglishName(location); };
        cards->addWidget(card(t(OrdersTexts::shippingDetails()),
                              {twoUp(labelled(OrdersTexts::from(), details ? place(details->source) : kMissing),
                                     labelled(OrdersTexts::to(), details ? place(details->destination) : kMissing))}));
        if (details && details->note && !details->note->trimmed().isEmpty()) {
            cards->addWidget(section(t(OrdersTexts::customerNote()), {plain(details->note->trimmed())}));
        }
        QWidget* items = card(t(OrdersTexts::items()), itemCards(), nullptr, int(order->items.size()));
        items->setObjectName(QStringLiteral("relatedOrderItems"));
        cards->addWidget(items);
    } else {
        const MainOrderDetails* main = order->main();
        // Three steps: the localized text in this language or the other, then the raw value, then
        // the dash. With no localized text and a raw "cash", the field reads "cash".
        const auto localized = [&](const BilingualText& text, const QString& raw) {
            const QString shown = bilingualIn(text, arabic);
            return !shown.trimmed().isEmpty() ? shown : !raw.trimmed().isEmpty() ? raw : kMissing;
        };
        QWidget* information =
            card(t(OrdersTexts::orderInformation()),
                 {twoUp(labelled(OrdersTexts::orderId(), orderRef(*order, arabic), true), labelled(OrdersTexts::creationDate(), created)),
                  twoUp(labelled(OrdersTexts::paymentMethod(), main ? localized(main->localizedPaymentMethod, main->paymentMethod) : kMissing),
                        labelled(OrdersTexts::shipmentMethod(),
                                 main ? localized(main->localizedShippingMethod, main->shippingMethod.value_or(QString())) : kMissing))},
                 status);
        information->setObjectName(QStringLiteral("relatedOrderInformation"));
        cards->addWidget(information);
        // Client, sub-orders and sums need the main order's details and are left out without them;
        // the lines are listed in any case.
        if (main) {
            cards->addWidget(clientSection(this, *main));
            if (!main->subOrders.items.empty()) {
                // Read only here: its rows open no further sheet; its prints still print.
                cards->addWidget(new OrderSubOrdersCard(m_view, *order, true, {}, this));
            }
        }
        QWidget* items = card(t(OrdersTexts::orderItems()), itemCards(), nullptr, int(order->items.size()));
        items->setObjectName(QStringLiteral("relatedOrderItems"));
        cards->addWidget(items);
        if (main) {
            cards->addWidget(pricingSection(this, *main, order->items));
        }
    }
    cards->addStretch(1);
}

namespace {

// Shared by both ways of opening a sheet. The width is measured once, at opening: a window of 599
// pixels gets the compact form and one of 600 the wide form, and a resize does not change a sheet
// already open.
ModalRoute* openRelatedSheet(QWidget* context, const OrdersViewContext& view, OrderRelatedSheet::Kind kind)
{
    const bool compact = context->window()->width() < 600;
    auto* sheet = new OrderRelatedSheet(view, kind, compact);
    PageColorScope::install(sheet);
    AdaptiveModalOptions options;
    const BilingualText title = kind == OrderRelatedSheet::Kind::subOrder ? OrdersTexts::subOrderDetails() : OrdersTexts::orderDetails();
    options.setTitle(title.en, title.ar);
    options.side = SideSheetSide::start;
    options.maxWidth = 480;
    options.widthFraction = 1.0;
    // The compact main-order sheet alone gets a height of 0.85; a sub-order keeps the modal's
    // default.
    if (compact && kind == OrderRelatedSheet::Kind::mainOrder) {
        options.heightFraction = 0.85;
    }
    return AppModal::openAdaptive(context, sheet, std::move(options));
}

} // namespace

// Opens the sheet of a sub-order, loading it by its id and handing the given copy over as the
// seed. Returns null, with no load asked for, when there is no order or no bloc, so callers must
// test the result before using it.
ModalRoute* showSubOrderDetail(QWidget* context, const OrdersViewContext& view, const OrderRef& subOrder)
{
    if (!subOrder || !view.bloc) {
        return nullptr;
    }
    view.bloc->add(OrdersEvents::LoadOrderDetail{
        .orderId = subOrder->id,
        .orderType = subOrder->type == OrderType::subOrder ? QStringLiteral("sub_order") : QStringLiteral("order"),
        .seed = subOrder});
    return openRelatedSheet(context, view, OrderRelatedSheet::Kind::subOrder);
}

// Unlike the sub-order's function this one needs no order, just the parent's id: the copy may be
// empty, and the sheet then has a spinner and an error text to show in its place.
ModalRoute* showMainOrderDetail(QWidget* context, const OrdersViewContext& view, qint64 parentId, const OrderRef& parent)
{
    if (!view.bloc) {
        return nullptr;
    }
    view.bloc->add(OrdersEvents::LoadOrderDetail{.orderId = parentId, .orderType = QStringLiteral("order"), .seed = parent});
    return openRelatedSheet(context, view, OrderRelatedSheet::Kind::mainOrder);
}

// The wide pane beside the list. After any render it holds exactly one of two children, the detail
// of the selected order or the invitation to select one, and m_detail and m_empty tell which: one
// is set, the other null.
OrdersDetailPane::OrdersDetailPane(OrdersViewContext view, QWidget* parent, std::function<void()> onClose)
    : QWidget(parent), m_view(std::move(view)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("ordersDetailPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pane = new AppDetailPane({});
    column->addWidget(m_pane);
    connect(m_view.bloc.get(), &BlocBase::stateChanged, this, &OrdersDetailPane::render);
    // Just the invitation is remade here, as the detail view follows the language by itself.
    watchLanguage(this, [this] {
        if (m_empty) {
            showInvitation();
        }
    });
    render();
}

// A hidden pane leaves a requested check waiting. Rendering again on show lets it start even if
// the state does not change afterwards.
void OrdersDetailPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    render();
}

void OrdersDetailPane::showInvitation()
{
    // Cleared before the child is replaced, so that nothing reaches the detail view through this
    // pointer afterwards. A later selection makes a new one.
    m_detail = nullptr;
    m_empty = new DesktopEmptyPane({.title = textIn(this, OrdersTexts::noOrderSelected()),
                                    .subtitle = textIn(this, OrdersTexts::noOrderSelectedHint())});
    m_empty->setObjectName(QStringLiteral("ordersNoOrderSelected"));
    m_pane->setChild(m_empty);
}

QStringList OrdersDetailPane::invitationTexts() const
{
    QStringList out;
    if (m_empty) {
        for (const QLabel* label : m_empty->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                out << label->text();
            }
        }
    }
    return out;
}

bool OrdersDetailPane::showsInvitation() const
{
    return m_detail == nullptr;
}

// Follows the selection. The detail view is made for the first selected order and kept while there
// is one; moving from order to order goes through setOrder(), which decides between keeping,
// refilling and building anew.
void OrdersDetailPane::render()
{
    const OrderRef selected = m_view.bloc->state().scope().selectedOrder();
    if (!selected) {
        if (!m_empty) {
            showInvitation();
        }
        return;
    }
    if (!m_detail) {
        m_empty = nullptr;
        m_detail = new OrderDetailView(m_view, false);
        m_detail->setOnClose(m_onClose);
        m_pane->setChild(m_detail);
    }
    m_detail->setOrder(selected);
    // A check asked for elsewhere (a kitchen card) begins once its order is
    // shown here, in the pane on screen: a pane of a shell going away (hidden)
    // leaves it to the one that replaces it.
    std::optional<std::pair<OrderType, qint64>>& asked = m_view.checkRequest->order;
    if (asked && *asked == std::pair(selected->type, selected->id) && isVisible()) {
        // The request is shared through the view context and is taken out before the check starts.
        // Starting emits signals that may lead back here, and a request still in place would be
        // served twice.
        asked.reset();
        // toggleCheck() on a running check would confirm it and send its lines, so a request for a
        // check that is already open is just consumed.
        if (!m_detail->checking()) {
            m_detail->toggleCheck();
        }
    }
}

// A whole page for one order: a bar on top, the compact detail in the middle, the actions below.
// Order counts in here: the "More" menu is made before the bottom row that is given it, and the
// closing render() needs the detail, the row and the bar's buttons to exist.
OrdersMobileDetailPage::OrdersMobileDetailPage(OrdersViewContext view, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), m_view(std::move(view)), m_onBack(std::move(onBack))
{
    setObjectName(QStringLiteral("ordersMobileDetailPage"));
    setAutoFillBackground(true);
    // Lets the page take the keyboard focus, so that key presses such as Escape can reach
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 8, 8);
    m_title = new KitLabel(QString(), TextRole::titleMedium);
    m_title->setObjectName(QStringLiteral("orderPageTitle"));
    barRow->addWidget(m_title, 1);
    // The page is often made before it is placed in its window: the back
    // button (its label, name and arrow) and the title follow the language
    // the page reads in once placed, and any later change of it. The button
    // takes them in place, so a press that spans the change still lands.
    m_back = AppActionButton::icon({.onTap = [this] { back(); }, .primary = false});
    m_back->setObjectName(QStringLiteral("orderPageBack"));
    barRow->insertWidget(0, m_back);
    // The bar's own actions, at its end: the ticket, the waybill.
    const QPointer<OrdersMobileDetailPage> self(this);
    m_print = AppActionButton::icon({.icon = orderGlyph(QStringLiteral("printer")),
                                     .onTap = [self] {
                                         if (self) {
                                             fireAndForget(self->printTicket());
                                         }
                                     },
                                     .primary = false});
    m_print->setObjectName(QStringLiteral("orderPagePrintTicket"));
    barRow->addWidget(m_print);
    m_waybill = AppActionButton::icon({.icon = orderGlyph(QStringLiteral("receipt")),
                                       .onTap = [self] {
                                           // The order is read at the tap and not captured, so the
                                           // button works on the copy on show at that moment.
                                           if (self && self->m_detail->order()) {
                                               handleOrderAction(self, self->m_view, self->m_detail->order(),
                                                                 QStringLiteral("invoice"), true);
                                           }
                                       },
                                       .primary = false});
    m_waybill->setObjectName(QStringLiteral("orderPageWaybill"));
    barRow->addWidget(m_waybill);
    // Filled by the bottom bar's row, which holds no "More" of its own.
    m_more = new AppActionMenu({}, textIn(this, OrdersTexts::more()));
    m_more->setObjectName(QStringLiteral("orderPageMore"));
    m_more->hide();
    barRow->addWidget(m_more);
    const auto texts = [this] {
        m_more->setToolTip(textIn(this, OrdersTexts::more()));
        m_more->setAccessibleName(textIn(this, OrdersTexts::more()));
        m_print->setLabel(textIn(this, OrdersTexts::printTicket()));
        m_waybill->setLabel(textIn(this, OrdersTexts::waybill()));
        m_back->setLabel(bilingualText(this, "Back", "رجوع"));
        m_back->setIcon(isAr(this) ? AppGlyphs::chevronEnd() : mirrored(AppGlyphs::chevronEnd()));
        m_title->setText(textIn(this, OrdersTexts::orderDetails()));
    };
    // Called once by hand to give the buttons their first wording, then again for each change of
    // language.
    texts();
    watchLanguage(this, texts);
    column->addWidget(bar);
    m_detail = new OrderDetailView(m_view, true);
    column->addWidget(m_detail, 1);
    const QPointer<OrderDetailView> detail(m_detail);
    m_bottom = new OrderActionRow({.view = m_view,
                                   .bottomBar = true,
                                   .oneRow = true,
                                   .onCheckAvailability = [detail] {
                                       if (detail) {
                                           detail->toggleCheckLater();
                                       }
                                   },
                                   .checking = [detail] { return detail && detail->checking(); },
                                   .moreElsewhere = m_more});
    // "Check Availability" reads "Confirm Order" while the check runs.
    connect(m_detail, &OrderDetailView::checkingChanged, m_bottom, [this] { m_bottom->setOrder(m_detail->order()); });
    m_bottom->setObjectName(QStringLiteral("orderPageBottomBar"));
    m_bottom->setContentsMargins(12, 8, 12, 12);
    column->addWidget(m_bottom);
    connect(m_view.bloc.get(), &BlocBase::stateChanged, this, &OrdersMobileDetailPage::render);
    render();
}

// Three cases: nothing selected closes the page, a selection that no list holds keeps the order
// already on show, and a selected order is passed on to the detail and the bottom row.
void OrdersMobileDetailPage::render()
{
    const DatasetScope& scope = m_view.bloc->state().scope();
    if (!scope.selectedOrderId) {
        // The selection was cleared elsewhere (the order was deleted): the page goes.
        if (!m_closed && m_detail->order()) {
            back();
        }
        return;
    }
    const OrderRef selected = scope.selectedOrder();
    if (!selected) {
        // Still selected, but no list holds it right now (its list reloads):
        // the order shown stays until a list brings it back.
        return;
    }
    m_detail->setOrder(selected);
    m_bottom->setOrder(selected);
    // Comes after setOrder() because it reads the order back from the detail view.
    showBarActions();
}

// Sets the bar's two buttons from the order on show and from m_printing, so it runs after either
// changes. The waybill button needs a link that is not blank, taken from the main or the
// sub-order's details, whichever the order has.
void OrdersMobileDetailPage::showBarActions()
{
    const OrderRef order = m_detail->order();
    m_print->setVisible(order && offersPrint(*order));
    m_print->setLoading(m_printing);
    m_print->setButtonEnabled(!m_printing);
    const MainOrderDetails* main = order ? order->main() : nullptr;
    const SubOrderDetails* sub = order ? order->sub() : nullptr;
    const std::optional<QString> link = main ? main->waybillFileLink : sub ? sub->waybillFileLink : std::nullopt;
    m_waybill->setVisible(link && !link->trimmed().isEmpty());
}

QCoro::Task<void> OrdersMobileDetailPage::printTicket()
{
    // One print at a time: a tap while it runs changes nothing.
    const OrderRef order = m_detail->order();
    if (m_printing || !order) {
        co_return;
    }
    // Held by a local shared pointer across the wait, so the printing service stays alive until
    // the print is over even if the page lets go of its context.
    const std::shared_ptr<OrdersPrinting> printing = m_view.services ? m_view.services->printing : nullptr;
    if (!printing) {
        showUnavailable(this);
        co_return;
    }
    m_printing = true;
    // The button is disabled and shown as loading before the wait begins; the flag stops a second
    // call that comes by another way.
    showBarActions();
    // After the wait, a false result ends the coroutine without touching a member of the page. The
    // steps below run just for a true result and make the button usable again.
    if (!co_await guardedQuietly(this, printing->printOrderDocument(this, order, false, false))) {
        co_return;
    }
    m_printing = false;
    showBarActions();
}

QString OrdersMobileDetailPage::title() const
{
    return m_title->text();
}

void OrdersMobileDetailPage::back()
{
    if (m_closed) {
        return;
    }
    // Set before the selection is cleared: clearing it changes the state, render() then finds
    // nothing selected and calls back() again, and this flag stops that second run. So the
    // selection is cleared once and m_onBack runs once, whichever way the page closes.
    m_closed = true;
    m_view.bloc->add(OrdersEvents::ClearSelection{});
    if (m_onBack) {
        // Last on purpose of order: the handler may take the page away, and no member is used
        // after it.
        m_onBack();
    }
}

bool OrdersMobileDetailPage::event(QEvent* event)
{
    // Escape belongs to this page while it is shown, before any shortcut of the page under it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void OrdersMobileDetailPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Goes the same way as the back button, so a repeated Escape finds the page already
        // closing and does nothing more.
        back();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zarvo
