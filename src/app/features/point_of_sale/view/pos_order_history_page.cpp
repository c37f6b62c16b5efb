#include "features/point_of_sale/view/pos_order_history_page.h"

#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/routing/app_route.h"
#include "core/state/guarded_by.h"
#include "features/point_of_sale/view/checkout_texts.h"
#include "features/point_of_sale/view/pos_order_status.h"
#include "features/point_of_sale/view/return_flow.h"
#include "features/point_of_sale/view/till_page_bar.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

BilingualText both(const char* en, const char* ar) { return {QString::fromUtf8(en), QString::fromUtf8(ar)}; }

// The row's card:
// ┌──────────────────────────────────────────────┐
// │ #1205 · Noura               95.00 SAR         │ 76 high, 12 apart
// │ 20261219-RYD01… · 19 Dec 10:04   Completed    │
// └──────────────────────────────────────────────┘
constexpr int kRowHeight = 76;
constexpr int kGap = 10;

QString dateText(const QDateTime& at) { return at.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")); }

} // namespace

QString PosHistoryRow::key() const
{
    if (order.referenceNumber && !order.referenceNumber->isEmpty()) {
        return QStringLiteral("ref:") + *order.referenceNumber;
    }
    return QStringLiteral("id:") + QString::number(order.id);
}

bool PosOrderHistoryPage::matches(const PosOrderEntity& order, const QString& query)
{
    const QString q = query.trimmed();
    if (q.isEmpty()) {
        return true;
    }
    const auto has = [&q](const QString& text) { return text.contains(q, Qt::CaseInsensitive); };
    if (has(QString::number(order.id)) || (order.referenceNumber && has(*order.referenceNumber))) {
        return true;
    }
    if (order.customer) {
        return has(order.customer->fullName) || (order.customer->phoneNumber && has(*order.customer->phoneNumber));
    }
    return false;
}

PosOrderHistoryPage::PosOrderHistoryPage(TillServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("PosOrderHistoryPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rebuildBar();

    auto* body = new QWidget;
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(16, 12, 16, 0);
    inner->setSpacing(8);
    m_search = new AppSearchBar({.label = textIn(this, both("Search orders", "ابحث في الطلبات")),
                                 .hint = textIn(this, both("Order number, reference or phone", "رقم الطلب أو المرجع أو الهاتف")),
                                 .onChanged = [this](const QString& text) { search(text); },
                                 .debounce = kSearchDebounce,
                                 .height = 44});
    m_search->setObjectName(QStringLiteral("historySearch"));
    inner->addWidget(m_search);
    m_note = new KitLabel(QString(), TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).error; });
    m_note->setObjectName(QStringLiteral("historySearchNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->hide();
    inner->addWidget(m_note);

    AppPagedRowPainter painter;
    painter.height = [](const std::any&, int, int) { return kRowHeight + kGap; };
    painter.paint = [this](QPainter* p, const QStyleOptionViewItem& option, const std::any& value, int) {
        const auto* row = std::any_cast<PosHistoryRow>(&value);
        if (!row) {
            return;
        }
        const ColorScheme scheme = colorScheme(this);
        const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -kGap - 0.5);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(scheme.outlineVariant, 1));
        p->setBrush((option.state & QStyle::State_MouseOver) ? scheme.surfaceContainer : scheme.surfaceContainerLow);
        p->drawRoundedRect(card, 14, 14);
        const bool rtl = isRightToLeft();
        const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        const Qt::Alignment end = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        const QRectF top = card.adjusted(16, 10, -16, -card.height() / 2);
        const QRectF bottom = card.adjusted(16, card.height() / 2, -16, -10);
        const TextTheme theme = textTheme(this);
        QFont title = theme.titleSmall().font();
        title.setWeight(QFont::Bold);
        p->setFont(title);
        p->setPen(scheme.onSurface);
        QString first = rowTitle(*row);
        if (row->order.customer && !row->order.customer->fullName.isEmpty()) {
            first += QStringLiteral(" · ") + row->order.customer->fullName;
        }
        const QString total = row->order.totalPrice.text() + QStringLiteral(" SAR");
        const double totalWidth = QFontMetricsF(title).horizontalAdvance(total) + 16;
        const QRectF firstBox = rtl ? top.adjusted(totalWidth, 0, 0, 0) : top.adjusted(0, 0, -totalWidth, 0);
        p->drawText(firstBox, start, QFontMetricsF(title).elidedText(first, Qt::ElideRight, firstBox.width()));
        // Amounts read left to right in both languages.
        p->drawText(top, end, total);
        QFont small = theme.bodySmall().font();
        p->setFont(small);
        p->setPen(scheme.onSurfaceVariantOr());
        const QString status = rowStatus(*row);
        const double statusWidth = QFontMetricsF(small).horizontalAdvance(status) + 16;
        const QRectF secondBox = rtl ? bottom.adjusted(statusWidth, 0, 0, 0) : bottom.adjusted(0, 0, -statusWidth, 0);
        const QString second = posOrderRefLabel(this, row->order) + QStringLiteral(" · ") + dateText(row->order.createdAt);
        p->drawText(secondBox, start, QFontMetricsF(small).elidedText(second, Qt::ElideMiddle, secondBox.width()));
        p->setPen(posStatusTone(this, row->order).foreground);
        p->drawText(bottom, end, status);
        p->restore();
    };
    m_list = new AppPagedListView(std::move(painter));
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->pagedModel()->setKeyOf([](const std::any& row) { return std::any_cast<const PosHistoryRow&>(row).key(); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    inner->addWidget(m_list, 1);
    m_empty = new KitLabel(QString(), TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    inner->addWidget(m_empty, 1);
    column->addWidget(body, 1);

    if (m_services.orders.allOrders) {
        m_services.orders.allOrders(this, [this](const std::vector<PosOrderEntity>& orders) {
            m_local = orders;
            merge();
        });
    }
    if (m_services.refusedSignedSales) {
        m_services.refusedSignedSales(this, [this](const std::vector<RefusedSignedSale>& refused) {
            m_refusedOrderIds.clear();
            for (const RefusedSignedSale& sale : refused) {
                m_refusedOrderIds.insert(sale.orderId);
            }
            merge();
        });
    }
    watchScopes(this, [this](int) {
        rebuildBar();
        merge();
    });
    // The return button follows the till session.
    m_services.gate.watch(this, [this] { rebuildBar(); });
    merge();
}

PosOrderHistoryPage::~PosOrderHistoryPage() = default;

void PosOrderHistoryPage::rebuildBar()
{
    // Returning a sale from the history: an icon in a narrow window, the
    // labelled button in a wide one.
    QList<QWidget*> compactActions;
    QWidget* wideTrailing = nullptr;
    if (m_services.showReturn) {
        const auto button = [this](bool appBar) {
            // Made in the page, so its label takes the page's language.
            return new PosReturnSaleButton(
                {.showReturn = m_services.showReturn, .hasSession = m_services.gate.hasSession, .appBar = appBar}, this);
        };
        compactActions << button(true);
        wideTrailing = button(false);
    }
    m_bar = placeTillPageBar(this, m_bar, both("All Orders", "جميع الطلبات"), m_services.navigation, AppRoute::posLanding,
                             std::move(compactActions), wideTrailing);
    m_bar->setObjectName(QStringLiteral("historyBar"));
}

QString PosOrderHistoryPage::rowTitle(const PosHistoryRow& row) const
{
    if (const std::optional<qint64> id = posBackendOrderId(row.order)) {
        return u'#' + QString::number(*id);
    }
    return posBackendOrderIdLabel(this, row.order, row.refused);
}

QString PosOrderHistoryPage::rowStatus(const PosHistoryRow& row) const
{
    if (row.refused) {
        return textIn(this, OrderStatusTexts::refusedByServer());
    }
    return posStatusLabel(this, row.order);
}

QString PosOrderHistoryPage::searchNote() const { return m_searchFailed ? m_note->text() : QString(); }

void PosOrderHistoryPage::search(const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed == m_query) {
        return;
    }
    m_query = trimmed;
    // A later query, or a cleared one, makes any answer still on its way stale.
    const int generation = ++m_generation;
    m_server.clear();
    m_searchFailed = false;
    merge();
    if (!trimmed.isEmpty() && m_services.searchOrders) {
        fireAndForget(runServerSearch(trimmed, generation));
    }
}

QCoro::Task<void> PosOrderHistoryPage::runServerSearch(QString query, int generation)
{
    std::vector<PosServerOrder> found;
    bool failed = false;
    try {
        found = co_await guardedBy(this, m_services.searchOrders(query));
    } catch (const HandlerCanceled&) {
        co_return;
    } catch (const std::exception& error) {
        logger().info(QStringLiteral("[Orders] the back-end's order search failed; showing this till's orders: ")
                      + QString::fromUtf8(error.what()));
        failed = true;
    }
    if (generation != m_generation) {
        co_return;
    }
    m_server = std::move(found);
    m_searchFailed = failed;
    merge();
}

void PosOrderHistoryPage::merge()
{
    std::vector<PosHistoryRow> rows;
    rows.reserve(m_local.size() + m_server.size());
    for (const PosOrderEntity& order : m_local) {
        // A draft is a sale still on the till, not an order yet.
        if (order.status == QLatin1String("draft")) {
            continue;
        }
        if (matches(order, m_query)) {
            rows.push_back(PosHistoryRow{order, false, m_refusedOrderIds.contains(order.id)});
        }
    }
    // The server's rows the till does not hold, and one row per key even
    // when the back-end answers one order twice.
    QSet<QString> keys;
    for (const PosHistoryRow& row : rows) {
        keys.insert(row.key());
    }
    for (const PosServerOrder& server : posServerOnly(m_local, m_server)) {
        PosHistoryRow row{server.order, true, false};
        if (!keys.contains(row.key())) {
            keys.insert(row.key());
            rows.push_back(std::move(row));
        }
    }
    m_rows = rows;
    std::vector<std::any> values;
    values.reserve(rows.size());
    for (PosHistoryRow& row : rows) {
        values.emplace_back(std::move(row));
    }
    m_list->pagedModel()->setRows(std::move(values), false);
    m_list->viewport()->update();
    const bool empty = m_rows.empty();
    m_empty->setTextPlain(m_query.isEmpty() ? textIn(this, both("No orders yet", "لا توجد طلبات بعد"))
                                            : textIn(this, both("No orders match your search", "لا توجد طلبات مطابقة لبحثك")));
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
    m_note->setTextPlain(textIn(this, both("Orders on the server could not be searched. This till's orders are shown.",
                                           "تعذّر البحث في طلبات الخادم. تظهر طلبات نقطة البيع هذه.")));
    m_note->setVisible(m_searchFailed);
}

void PosOrderHistoryPage::openRow(int index)
{
    if (index < 0 || index >= int(m_rows.size())) {
        return;
    }
    const PosHistoryRow& row = m_rows[std::size_t(index)];
    const QString query = row.fromServer ? QStringLiteral("?server=") + QString::number(row.order.id)
                                         : QStringLiteral("?id=") + QString::number(row.order.id);
    m_services.navigation.push(resolvePath(AppRoute::posOrderDetails) + query);
}

void PosOrderHistoryPage::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), pageBackground(this)); }

std::shared_ptr<QObject> makePosOrderHistoryPage(TillServices services)
{
    return std::make_shared<PosOrderHistoryPage>(std::move(services));
}

} // namespace zarvo
