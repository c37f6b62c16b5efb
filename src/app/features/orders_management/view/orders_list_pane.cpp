#include "features/orders_management/view/orders_list_pane.h"
#include "ui/layout/app_fonts.h"
#include "ui/layout/mirroring.h"

#include "core/helpers/clock.h"
#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/orders_view_style.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_paged_list.h"
#include "features/orders_management/view/widgets/overlays/orders_filter.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace zarvo {

namespace {

QString scopeKey(const OrdersState& state)
{
    return orderDatasetName(state.activeDataset) + u'|' + state.scope().activeTab + u'|' + state.scope().queryKey();
}

} // namespace

QString ordersResultCountText(const OrderPage& list, OrderDataset dataset, bool arabic)
{
    const auto* meta = dynamic_cast<const OrderPaginationEntity*>(list.meta().get());
    if (!list.isLoaded() || !meta) {
        return {};
    }
    const std::optional<qint64> total = meta->totalForDataset(orderDatasetName(dataset));
    if (!total) {
        return {};
    }
    return QString::number(*total) + u' ' + (arabic ? QStringLiteral("الطلبات") : QStringLiteral("Orders"));
}

OrdersListPane::OrdersListPane(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(m_args.compact ? QStringLiteral("ordersCompactList") : QStringLiteral("ordersListPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const std::shared_ptr<OrdersBloc> bloc = m_args.view.bloc;
    if (m_args.showSearch) {
        AppSearchBarOptions search;
        search.label = textIn(this, OrdersTexts::searchHint());
        search.hint = textIn(this, OrdersTexts::search());
        search.debounce = std::chrono::milliseconds(400);
        search.height = 43;
        search.onChanged = [bloc](const QString& text) { bloc->add(OrdersEvents::SearchOrders{text}); };
        search.onSubmitted = [bloc](const QString& text) { bloc->add(OrdersEvents::SearchOrders{text}); };
        search.onCleared = [bloc] { bloc->add(OrdersEvents::SearchOrders{QString()}); };
        m_search = new AppSearchBar(search);
        m_search->setObjectName(QStringLiteral("ordersSearch"));
        m_search->setText(bloc->state().scope().search);
        column->addWidget(ordersSearchWithFilter(m_search, m_args.view, this));
    }
    m_count = new KitLabel(QString(), TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    m_count->setObjectName(QStringLiteral("ordersResultCount"));
    column->addWidget(m_count);

    AppPagedListOptions options;
    options.row.height = [this](const std::any& row, int, int) {
        const auto& entry = std::any_cast<const OrdersListRow&>(row);
        if (!entry.order) {
            return kDividerHeight;
        }
        return (m_args.compact ? kCompactCardHeight : kCardHeight) + 12;
    };
    options.row.paint = [this](QPainter* painter, const QStyleOptionViewItem& option, const std::any& row, int) {
        paintRow(painter, option, row);
    };
    options.keyOf = [](const std::any& row) { return std::any_cast<const OrdersListRow&>(row).key(); };
    options.emptyMessage = textIn(this, OrdersTexts::noOrders());
    options.onRetry = [bloc] {
        OrdersEvents::LoadTab reload;
        reload.refresh = true;
        bloc->add(reload);
    };
    options.onLoadMore = [bloc] { bloc->add(OrdersEvents::LoadMore{}); };
    m_list = new AppPagedList(options);
    m_list->setObjectName(QStringLiteral("ordersList"));
    // A screen reader meets a card as its reference, status and customer,
    // a day's divider as its day.
    m_list->listView()->pagedModel()->setTextOf([this](const std::any& row) {
        const auto& entry = std::any_cast<const OrdersListRow&>(row);
        if (!entry.order) {
            return entry.divider.section(u'#', 0, 0);
        }
        const bool arabic = isAr(this);
        const OrderEntity& order = *entry.order;
        QStringList parts{orderRef(order, arabic)};
        const QString status = bilingualIn(order.localizedStatus, arabic);
        parts << (status.isEmpty() ? order.status : status);
        if (const MainOrderDetails* main = order.main(); main && !main->customer.fullName.trimmed().isEmpty()) {
            parts << main->customer.fullName.trimmed();
        }
        return parts.join(QStringLiteral(" · "));
    });
    column->addWidget(m_list, 1);
    auto* view = m_list->listView();
    view->setAccessibleName(textIn(this, OrdersTexts::orders()));
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    connect(view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) { activateRow(index.row()); });

    connect(bloc.get(), &BlocBase::stateChanged, this, &OrdersListPane::render);
    // The cards' flags ("Pending · 12 min") move on once a minute.
    if (m_args.view.services && m_args.view.services->everyMinute) {
        m_tick = m_args.view.services->everyMinute([this] { m_list->listView()->viewport()->update(); });
    }
    watchLanguage(this, [this] {
        m_shown = OrderPage::idle();
        render();
    });
    render();
}

OrdersListPane::~OrdersListPane() = default;

QDateTime OrdersListPane::now() const
{
    return m_args.now ? m_args.now() : clock().now();
}

void OrdersListPane::render()
{
    const OrdersState& state = m_args.view.bloc->state();
    const DatasetScope& scope = state.scope();
    const OrderPage list = scope.currentList();
    const std::optional<std::pair<int, qint64>> selected =
        scope.selectedOrderId ? std::optional<std::pair<int, qint64>>({int(scope.selectedOrderType.value_or(OrderType::order)),
                                                                       *scope.selectedOrderId})
                              : std::nullopt;
    const QString key = scopeKey(state);
    m_count->setText(ordersResultCountText(list, state.activeDataset, isAr(this)));
    if (m_search && m_search->text().isEmpty() && !scope.search.isEmpty() && scope.search != m_search->text()) {
        m_search->setText(scope.search); // a search set from outside (the global search's prefill)
    }
    // A search that found nothing says so; filters alone do not.
    m_list->setEmptyMessage(textIn(this, scope.search.trimmed().isEmpty() ? OrdersTexts::noOrders()
                                                                          : OrdersTexts::noSearchResults()));
    if (list == m_shown && key == m_shownScope) {
        if (selected != m_selected) {
            m_selected = selected;
            m_list->listView()->viewport()->update();
        }
        return;
    }
    const bool sameList = key == m_shownScope;
    m_shown = list;
    m_shownScope = key;
    m_selected = selected;
    const bool arabic = isAr(this);
    const QDateTime at = now();
    // A day label changes with the minute: kept per order until then.
    const qint64 minute = at.toSecsSinceEpoch() / 60;
    if (minute != m_labelMinute || arabic != m_labelArabic) {
        m_dayLabels.clear();
        m_labelMinute = minute;
        m_labelArabic = arabic;
    }
    // Scrolled down, the row at the top of the view stays where it is while
    // orders arrive or leave above it; at the top, new orders show.
    AppPagedListView* view = m_list->listView();
    AppPagedListModel* model = view->pagedModel();
    std::optional<std::pair<QString, int>> anchor;
    if (sameList && view->verticalScrollBar()->value() > 0) {
        const QModelIndex top = view->indexAt(QPoint(1, 1));
        if (top.isValid() && top.row() < model->rows() && model->row(top.row()).type() == typeid(OrdersListRow)) {
            anchor.emplace(std::any_cast<const OrdersListRow&>(model->row(top.row())).key(), view->visualRect(top).top());
        }
    }
    m_list->setState<OrderRef>(list, [this, arabic, at](const std::vector<OrderRef>& orders) {
        std::vector<std::any> rows;
        rows.reserve(orders.size() + 8);
        const auto labelOf = [&](const OrderEntity& order) {
            auto& label = m_dayLabels[order.createdAt.toMSecsSinceEpoch()];
            if (label.isEmpty()) {
                label = orderDayLabel(order.createdAt, at, arabic);
            }
            return label;
        };
        for (OrdersListRow& row : groupOrdersByDay(orders, labelOf)) {
            rows.emplace_back(std::move(row));
        }
        return rows;
    });
    if (anchor) {
        if (const int row = model->rowOfKey(anchor->first); row >= 0) {
            const int moved = view->visualRect(model->index(row)).top() - anchor->second;
            if (moved != 0) {
                view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + moved);
            }
        }
    }
}

int OrdersListPane::rowOf(const OrderEntity& order) const
{
    return m_list->listView()->pagedModel()->rowOfKey(orderTypeWire(order.type) + u':' + QString::number(order.id));
}

void OrdersListPane::activateRow(int row)
{
    AppPagedListModel* model = m_list->listView()->pagedModel();
    if (row < 0 || row >= model->rows()) {
        return;
    }
    const auto* entry = std::any_cast<OrdersListRow>(&model->row(row));
    if (!entry || !entry->order) {
        return;
    }
    m_args.view.bloc->add(OrdersEvents::SelectOrder{entry->order});
    if (m_args.compact && m_args.onOpen) {
        m_args.onOpen(entry->order);
    }
}

void OrdersListPane::paintRow(QPainter* painter, const QStyleOptionViewItem& option, const std::any& row)
{
    const auto& entry = std::any_cast<const OrdersListRow&>(row);
    const bool rtl = isRightToLeft();
    const ColorScheme scheme = colorScheme(this);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!entry.order) {
        // ┌──────────── ( ▣ Today ) ────────────┐ a centred pill in the primary tint
        QFont font = AppFonts::scaled(option.font, 0.92);
        font.setWeight(QFont::DemiBold);
        const QString label = entry.divider.section(u'#', 0, 0);
        const double width = QFontMetricsF(font).horizontalAdvance(label) + 44;
        const QRectF pill(option.rect.center().x() - width / 2, option.rect.top() + 8, width, 24);
        QColor tint = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
        tint.setAlphaF(0.2);
        QPainterPath path;
        path.addRoundedRect(pill, 12, 12);
        painter->fillPath(path, tint);
        const QRectF icon(rtl ? pill.right() - 26 : pill.left() + 10, pill.top() + 4.5, 15, 15);
        paintStrokeIcon(*painter, icon, orderGlyph(QStringLiteral("clock")), scheme.primary);
        painter->setPen(scheme.primary);
        painter->setFont(font);
        painter->drawText(pill.adjusted(rtl ? 0 : 28, 0, rtl ? -28 : 0, 0), Qt::AlignCenter, label);
        painter->restore();
        return;
    }
    ++m_painted;
    const OrderEntity& order = *entry.order;
    const bool selected = !m_args.compact && m_selected &&
                          m_selected->first == int(order.type) && m_selected->second == order.id;
    // ┌ 12 ──────────────────────────────────────────── 12 ┐
    // │ #ORD-1042  [kind]                 [Pending · 12 min] │  line 1: ref, kind, flag
    // │ Customer name                               12.50 ﷼  │  line 2: customer, total
    // │ Store pickup · Cash              Thu 1-5-2026 10:04  │  line 3: methods, time
    // └──────────────────────────────────────────────────────┘  12 below to the next card
    const int height = m_args.compact ? kCompactCardHeight : kCardHeight;
    const QRectF card = QRectF(option.rect).adjusted(1, 1, -11, 0);
    const QRectF box(card.left(), card.top(), card.width(), height - 2);
    QPainterPath frame;
    frame.addRoundedRect(box, 12, 12);
    painter->fillPath(frame, surfaces(this).card());
    painter->setPen(QPen(selected ? scheme.primary : scheme.outlineVariant, selected ? 1.5 : 0.5));
    painter->drawPath(frame);
    const bool arabic = isAr(this);
    const QRectF inner = box.adjusted(14, 12, -14, -12);
    const double start = rtl ? inner.right() : inner.left();
    const double end = rtl ? inner.left() : inner.right();
    QFont title = option.font;
    title.setWeight(QFont::Bold);
    QFont body = option.font;
    QFont small = AppFonts::scaled(option.font, 0.85);
    const QFontMetricsF titleMetrics(title);
    // Line 1.
    const QString ref = orderRef(order, arabic);
    painter->setFont(title);
    painter->setPen(scheme.onSurface);
    const double refWidth = titleMetrics.horizontalAdvance(ref);
    painter->drawText(QRectF(rtl ? start - refWidth : start, inner.top(), refWidth + 1, titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, ref);
    const double kindStart = rtl ? start - refWidth - 8 : start + refWidth + 8;
    const QDateTime at = now();
    const OrderFlag flag = flagForOrder(order, at, arabic);
    paintChip(*painter, this, QPointF(kindStart, inner.top()), orderKindLabel(order, arabic),
              order.type == OrderType::subOrder ? OrderTone::accent : OrderTone::brand, rtl, small);
    const QString flagText = flag.statusAndElapsed();
    const double flagWidth = QFontMetricsF(small).horizontalAdvance(flagText) + 16;
    paintChip(*painter, this, QPointF(rtl ? end + flagWidth : end - flagWidth, inner.top()), flagText,
              flag.flagged ? flag.tone : flag.statusTone, rtl, small);
    // Line 2.
    const double line2 = inner.top() + titleMetrics.height() + 10;
    QString customer;
    if (const MainOrderDetails* main = order.main()) {
        customer = main->customer.fullName;
    } else if (const SubOrderDetails* sub = order.sub()) {
        customer = bilingualIn(sub->destination.name, arabic);
    }
    painter->setFont(body);
    painter->setPen(scheme.onSurface);
    const QFontMetricsF bodyMetrics(body);
    painter->drawText(QRectF(rtl ? inner.right() - inner.width() * 0.6 : inner.left(), line2, inner.width() * 0.6,
                             bodyMetrics.height()),
                      startAlignment(rtl) | Qt::AlignVCenter,
                      bodyMetrics.elidedText(customer.isEmpty() ? QStringLiteral("—") : customer, Qt::ElideRight,
                                             inner.width() * 0.6));
    if (const MainOrderDetails* main = order.main()) {
        paintAmount(*painter, QPointF(end, 0), line2 + bodyMetrics.ascent(), amountText(main->totalPrice),
                    scheme.onSurface, rtl, title);
    }
    // Line 3.
    const double line3 = line2 + bodyMetrics.height() + 8;
    painter->setFont(small);
    painter->setPen(scheme.outline);
    QString methods;
    if (const MainOrderDetails* main = order.main()) {
        methods = shippingMethodLabel(main->shippingMethod, arabic, true) + QStringLiteral(" · ") +
                  paymentMethodLabel(main->paymentMethod, arabic, true);
    } else {
        methods = bilingualText(this, "Sub order", "طلب فرعي");
    }
    const QFontMetricsF smallMetrics(small);
    painter->drawText(QRectF(inner.left(), line3, inner.width(), smallMetrics.height()),
                      startAlignment(rtl) | Qt::AlignVCenter, methods);
    painter->drawText(QRectF(inner.left(), line3, inner.width(), smallMetrics.height()),
                      endAlignment(rtl) | Qt::AlignVCenter,
                      ltrIsolated(createdText(order.createdAt, at, arabic)));
    painter->restore();
}

const QString& OrdersListPane::createdText(const QDateTime& createdAt, const QDateTime& at, bool arabic)
{
    // Each formatting reads the device's time zone from the system: kept
    // per order until the minute (and so "Today") or the language changes.
    const qint64 minute = at.toSecsSinceEpoch() / 60;
    if (minute != m_createdMinute || arabic != m_createdArabic) {
        m_createdTexts.clear();
        m_createdMinute = minute;
        m_createdArabic = arabic;
    }
    QString& text = m_createdTexts[createdAt.toMSecsSinceEpoch()];
    if (text.isEmpty()) {
        text = localizedDateTime(this, createdAt);
    }
    return text;
}

} // namespace zarvo
