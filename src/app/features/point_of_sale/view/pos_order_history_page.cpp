/*
 * Shows the till's orders, narrowed by a search, as painted cards in a narrow window or as a table
 * in a wide one. Till orders, refused sale ids and the back-end's search answers arrive
 * separately; each is stored and then passed through merge(), which builds the one row list both
 * views read, and present(), which fills and shows the right view. Opening a row from either view
 * ends in openRow(), which navigates to the details page. Table rows are costly to build, so they
 * are cached by key and by place in the till's list, and both caches must be dropped when the
 * language or theme changes.
 */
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
#include "ui/common/date_helpers.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/table/app_data_grid.h"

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
// Over the first of the back-end's cards: 12 below the last local card, then
// the heading's line.
constexpr int kHeadingGap = 12;
constexpr int kHeadingHeight = 28;

// Converts to the device's time zone first, so an instant held in UTC shows the cashier's own
// clock.
QString dateText(const QDateTime& at) { return at.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")); }

// Field of a hidden column that carries PosHistoryRow::key(), so a selected table row can be
// traced back to m_rows.
const QString kKey = QStringLiteral("_id");

// This reference form of any_cast throws std::bad_any_cast for another type, so the paged list may
// hold nothing but PosHistoryRow values. showRows() fills it with just those.
QString historyKeyOf(const std::any& row) { return std::any_cast<const PosHistoryRow&>(row).key(); }
// Hidden field with the order's status in lower case. The status painter compares this and not the
// translated label, which differs by language.
const QString kStatusKey = QStringLiteral("_statusKey");

AppGridColumn column(const QString& field, const QString& title, GridColumnKind kind, bool sortable, double minWidth,
                     double width)
{
    AppGridColumn c;
    c.field = field;
    c.title = title;
    c.kind = kind;
    c.minWidth = minWidth;
    c.width = width;
    c.enableContextMenu = true;
    c.enableFilterMenuItem = true;
    c.enableSorting = sortable;
    c.readOnly = true;
    return c;
}

AppGridColumn hidden(const QString& field, GridColumnKind kind)
{
    AppGridColumn c;
    c.field = field;
    c.kind = kind;
    c.hidden = true;
    return c;
}

} // namespace

// Identifies a row across updates and between the till and the back-end. The reference number
// wins, and the id serves only when the reference is missing or empty. The prefixes keep the two
// apart: reference "12" gives "ref:12" and id 12 gives "id:12", so they never collide.
QString PosHistoryRow::key() const
{
    if (order.referenceNumber && !order.referenceNumber->isEmpty()) {
        return QStringLiteral("ref:") + *order.referenceNumber;
    }
    return QStringLiteral("id:") + QString::number(order.id);
}

// A blank query matches all orders. Otherwise the trimmed text may sit anywhere in the id, the
// reference, or the customer's name or phone, whatever its case: "120" finds order 1205. An order
// without a customer can match only by id or reference.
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

// The widgets are built before the order streams are subscribed to, because a delivery runs
// merge(), which goes on to touch the list, the table, the empty label and the note.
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
    // The gap and any heading are part of the row's own height, as the model has no separate
    // heading rows. The painter must therefore leave out the same space when it places the card.
    painter.height = [this](const std::any&, int index, int) {
        return kRowHeight + kGap + headingSpace(index);
    };
    painter.paint = [this](QPainter* p, const QStyleOptionViewItem& option, const std::any& value, int index) {
        const auto* row = std::any_cast<PosHistoryRow>(&value);
        if (!row) {
            return;
        }
        const ColorScheme scheme = colorScheme(this);
        const int heading = headingSpace(index);
        // The half-pixel inset lets the one-pixel outline fall on whole pixels. The heading space
        // is taken off the top and the gap off the bottom, so a plain row of 86 leaves a card 75
        // high.
        const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5 + heading, -0.5, -kGap - 0.5);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (heading > 0) {
            QFont font = textTheme(this).labelLarge().font();
            font.setWeight(QFont::DemiBold);
            p->setFont(font);
            p->setPen(scheme.onSurfaceVariantOr());
            // Sits at the bottom of the heading space. With a space of 40, the text box starts 12
            // below the row's top, is 22 high and ends 6 above the card area.
            const QRectF line(option.rect.left(), option.rect.top() + heading - kHeadingHeight, option.rect.width(),
                              kHeadingHeight - 6);
            p->drawText(line, (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, headingAbove(index));
        }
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
        // The amount's width plus 16 is set aside first and the title gets what remains, so a long
        // customer name is shortened before it can run into the total.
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
        // Shortened in the middle, so the start of the reference and the time at the end both stay
        // readable.
        p->drawText(secondBox, start, QFontMetricsF(small).elidedText(second, Qt::ElideMiddle, secondBox.width()));
        p->setPen(posStatusTone(this, row->order).foreground);
        p->drawText(bottom, end, status);
        p->restore();
    };
    m_list = new AppPagedListView(std::move(painter));
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->pagedModel()->setKeyOf(&historyKeyOf);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    inner->addWidget(m_list, 1);

    AppDataGridOptions grid;
    grid.columns = tableColumns();
    grid.rowHeight = 52;
    grid.gridMode = GridMode::selectWithOneTap;
    grid.accessibleName = textIn(this, both("All Orders", "جميع الطلبات"));
    // Passes the key and not a position: some columns can be sorted, so a place in the table need
    // not be the same place in m_rows.
    grid.onSelected = [this](const AppGridSelectedEvent& event) { openKey(event.row.value(kKey).toString()); };
    grid.noRowsPlaceholder = new KitLabel(textIn(this, both("No orders found", "لا توجد طلبات")), TextRole::bodyMedium,
                                          [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    m_table = new AppDataGrid(std::move(grid));
    m_table->setObjectName(QStringLiteral("historyTable"));
    m_table->hide();
    inner->addWidget(m_table, 1);
    m_empty = new KitLabel(QString(), TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    inner->addWidget(m_empty, 1);
    column->addWidget(body, 1);

    if (m_services.orders.allOrders) {
        m_services.orders.allOrders(this, [this](const std::vector<PosOrderEntity>& orders) {
            // Must run before m_local is replaced, since it compares the sizes of the old and the
            // new list to find where each order has moved.
            keepTableRows(orders);
            m_local = orders;
            merge();
        });
    }
    if (m_services.refusedSignedSales) {
        m_services.refusedSignedSales(this, [this](const std::vector<RefusedSignedSale>& refused) {
            // Each delivery is taken as the full set, so an id that is no longer refused loses its
            // mark on the next merge.
            m_refusedOrderIds.clear();
            for (const RefusedSignedSale& sale : refused) {
                m_refusedOrderIds.insert(sale.orderId);
            }
            merge();
        });
    }
    watchScopes(this, [this](int) {
        rebuildBar();
        // Cached cells hold translated text such as status labels, so they are dropped before
        // merge() asks for the rows again. The second cache is refilled with empty slots, one for
        // each till order, because tableRows() indexes it by place in m_local.
        m_tableRows.clear();
        m_localTableRows.assign(m_local.size(), nullptr);
        m_table->setColumns(tableColumns());
        merge();
    });
    // The return button follows the till session.
    m_services.gate.watch(this, [this] { rebuildBar(); });
    if (!m_services.orders.allOrders) {
        // Without an order stream there may be no delivery to start the first merge, so it is run
        // here and the page can show its empty text.
        merge();
    }
}

PosOrderHistoryPage::~PosOrderHistoryPage() = default;

// Runs at construction, on scope changes and when the session gate reports a change. The present
// bar is handed to placeTillPageBar() and m_bar takes whatever it returns, so the object name has
// to be set again each time.
void PosOrderHistoryPage::rebuildBar()
{
    // Returning a sale from the history: an icon in a narrow window, the
    // labelled button in a wide one.
    QList<QWidget*> compactActions;
    QWidget* wideTrailing = nullptr;
    if (m_services.showReturn) {
        // Called once for each form, as a widget can sit in only one place.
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

// Gives text only for the first back-end row: one that is at index 0 or follows a till row. With
// till, till, server, server, only index 2 has a heading. This relies on merge() placing back-end
// rows after all till rows; mixed rows would repeat the heading. An index out of range gives an
// empty string.
QString PosOrderHistoryPage::headingAbove(int index) const
{
    if (index < 0 || index >= int(m_rows.size()) || !m_rows[std::size_t(index)].fromServer
        || (index > 0 && m_rows[std::size_t(index) - 1].fromServer)) {
        return {};
    }
    return textIn(this, both("Older or on other tills", "أقدم أو على أجهزة أخرى"));
}

// The extra gap is left out at the top of the list. A heading at index 3 takes 12 + 28 = 40, so
// that row is 76 + 10 + 40 = 126 high, while at index 0 it takes 28. Both the height and the paint
// callbacks use this value, which keeps them in step.
int PosOrderHistoryPage::headingSpace(int index) const
{
    if (headingAbove(index).isEmpty()) {
        return 0;
    }
    return (index > 0 ? kHeadingGap : 0) + kHeadingHeight;
}

// A back-end id is shown as "#1205". Without one, the label stands in, and it is told whether the
// sale was refused.
QString PosOrderHistoryPage::rowTitle(const PosHistoryRow& row) const
{
    if (const std::optional<qint64> id = posBackendOrderId(row.order)) {
        return u'#' + QString::number(*id);
    }
    return posBackendOrderIdLabel(this, row.order, row.refused);
}

// A refusal hides the order's own status, which by itself would not tell the cashier that the
// server turned the sale down.
QString PosOrderHistoryPage::rowStatus(const PosHistoryRow& row) const
{
    if (row.refused) {
        return textIn(this, OrderStatusTexts::refusedByServer());
    }
    return posStatusLabel(this, row.order);
}

// Goes by the failure flag, because present() writes the note's text even when no search has
// failed.
QString PosOrderHistoryPage::searchNote() const { return m_searchFailed ? m_note->text() : QString(); }

// Till orders are filtered at once and the back-end is asked afterwards, so the cashier sees local
// matches without waiting. The earlier answer and its failure note are cleared first, or they
// would stand under the new query. Text that differs only by outer spaces counts as the same query
// and starts nothing.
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

// The query is taken by value because the coroutine is suspended while the search runs, by which
// time the caller's string may be gone.
QCoro::Task<void> PosOrderHistoryPage::runServerSearch(QString query, int generation)
{
    std::vector<PosServerOrder> found;
    bool failed = false;
    try {
        found = co_await guardedBy(this, m_services.searchOrders(query));
    } catch (const HandlerCanceled&) {
        // A cancelled wait has its own way out that touches no members and isn't reported as a
        // failed search.
        co_return;
    } catch (const std::exception& error) {
        logger().info(QStringLiteral("[Orders] the back-end's order search failed; showing this till's orders: ")
                      + QString::fromUtf8(error.what()));
        // The found list stays empty here, so the page falls back to the till's own matches with
        // the note above them.
        failed = true;
    }
    // Drops an answer that a later query has overtaken. If "12" started as generation 4 and "120"
    // as 5, the reply to "12" is ignored whenever it comes, and so is its failure. Nothing is
    // awaited between this check and the writes below, so the generation can't change in between.
    if (generation != m_generation) {
        co_return;
    }
    m_server = std::move(found);
    m_searchFailed = failed;
    merge();
}

// Builds the rows from scratch out of the till's orders, the refusals, the query and the last
// answer. m_rowLocal runs beside m_rows and gives each row's place in m_local, or -1 for a
// back-end row. If the second of three till orders is a draft and one back-end row is added, the
// places are 0, 2, -1. Each push to one list needs its push to the other.
void PosOrderHistoryPage::merge()
{
    std::vector<PosHistoryRow> rows;
    std::vector<int> local;
    rows.reserve(m_local.size() + m_server.size());
    local.reserve(m_local.size() + m_server.size());
    const bool anyRefused = !m_refusedOrderIds.isEmpty();
    for (std::size_t i = 0; i < m_local.size(); ++i) {
        const PosOrderEntity& order = m_local[i];
        // A draft is a sale still on the till, not an order yet.
        if (order.status == QLatin1String("draft")) {
            continue;
        }
        if (matches(order, m_query)) {
            rows.push_back(PosHistoryRow{order, false, anyRefused && m_refusedOrderIds.contains(order.id)});
            local.push_back(int(i));
        }
    }
    // The server's rows the till does not hold, and one row per key even
    // when the back-end answers one order twice.
    if (!m_server.empty()) {
        // Starts with the keys of the till rows already listed, then grows with each back-end row
        // taken, so the first row with a key wins and a till row goes before its back-end copy.
        QSet<QString> keys;
        for (const PosHistoryRow& row : rows) {
            keys.insert(row.key());
        }
        for (const PosServerOrder& server : posServerOnly(m_local, m_server)) {
            PosHistoryRow row{server.order, true, false};
            if (!keys.contains(row.key())) {
                keys.insert(row.key());
                rows.push_back(std::move(row));
                local.push_back(-1);
            }
        }
    }
    m_rows = std::move(rows);
    m_rowLocal = std::move(local);
    present();
}

// Brings the widgets into line with m_rows, the query, the width and the failure flag. It reads
// only stored state, so it can be run again after any of them changes.
void PosOrderHistoryPage::present()
{
    // Nothing is filled before the page knows its width: the list or the
    // table, whichever it turns out to be, is filled once.
    if (m_sized) {
        showRows();
    }
    const bool empty = m_rows.empty();
    m_empty->setText(m_query.isEmpty() ? textIn(this, both("No orders yet", "لا توجد طلبات بعد"))
                                            : textIn(this, both("No orders match your search", "لا توجد طلبات مطابقة لبحثك")));
    // The table says it has no rows itself.
    m_empty->setVisible(empty && !m_wide);
    m_list->setVisible(!empty && !m_wide);
    m_table->setVisible(m_wide);
    m_note->setText(textIn(this, both("Orders on the server could not be searched. This till's orders are shown.",
                                           "تعذّر البحث في طلبات الخادم. تظهر طلبات نقطة البيع هذه.")));
    m_note->setVisible(m_searchFailed);
}

// The link says which kind of id it carries: a till order with id 57 opens with "?id=57", a
// back-end row with "?server=57". The same number can mean different orders on the two sides. An
// index out of range is ignored.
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

void PosOrderHistoryPage::showRows()
{
    // Another query is another list: shown afresh from its top. Rows that
    // come and go while the query stays (a new sale, an answer) are matched
    // by key, so the view keeps its place.
    const bool newList = m_shownQuery != m_query;
    // Noted before either view is filled, so the next call with the same query counts as an update
    // and not as a new list.
    m_shownQuery = m_query;
    // Only the view on screen is kept up to date; the other catches up when
    // the window changes.
    if (m_wide) {
        if (newList && !m_table->hasPendingRowSync()) {
            m_table->model()->resetRows(tableRows());
        } else {
            m_table->setRows(tableRows());
        }
        return;
    }
    std::vector<std::any> values;
    values.reserve(m_rows.size());
    for (const PosHistoryRow& row : m_rows) {
        values.emplace_back(row);
    }
    AppPagedListModel* model = m_list->pagedModel();
    if (newList) {
        // With the key function taken away, the model can't match old rows to new ones and treats
        // the list as new. It is put back straight after, so that later updates under the same
        // query are matched again; the order of these three calls matters.
        model->setKeyOf({});
        model->setRows(std::move(values), false);
        model->setKeyOf(&historyKeyOf);
    } else {
        model->setRows(std::move(values), false);
    }
    // A card's heading depends on the row above it, so a row can need repainting though its own
    // value is unchanged.
    m_list->viewport()->update();
}

// Refills only at the first resize or when the width crosses the breakpoint. Other resizes change
// no rows and are left to the layouts.
void PosOrderHistoryPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= AppBreakpoints::medium;
    if (!m_sized || wide != m_wide) {
        m_sized = true;
        m_wide = wide;
        present();
    }
}

// Looks the key up in the present rows, so a key whose row has since gone opens nothing. An empty
// key matches nothing either, as each key starts with "ref:" or "id:".
void PosOrderHistoryPage::openKey(const QString& key)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key() == key) {
            openRow(int(i));
            return;
        }
    }
}

// Titles are translated while the columns are built, so the list is made anew and set again when
// the scopes change. The field names must match those tableRowOf() writes, or a column would find
// no value.
QList<AppGridColumn> PosOrderHistoryPage::tableColumns() const
{
    const auto t = [this](const char* en, const char* ar) { return textIn(this, both(en, ar)); };
    AppGridColumn status = column(QStringLiteral("status"), t("Status", "الحالة"), GridColumnKind::text, false, 170, 180);
    status.renderer = [this](QPainter& p, const QRect& content, const GridCellContext& cell) {
        const AppColors tones = colors(this);
        const bool completed = cell.row && cell.row->value(kStatusKey).toString() == QLatin1String("completed");
        const QColor dot = completed ? tones.tones.success.foreground : tones.tones.warning.foreground;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const int d = 8;
        // The dot takes 8 pixels on the reading side, and the text starts 16 in: the dot plus a
        // gap of 8. Right-to-left cells mirror both.
        const QRect box = cell.rtl ? QRect(content.right() - d, content.center().y() - d / 2, d, d)
                                   : QRect(content.left(), content.center().y() - d / 2, d, d);
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(box);
        QFont font = textTheme(this).bodySmall().font();
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(colorScheme(this).onSurface);
        const QRect text = cell.rtl ? content.adjusted(0, 0, -(d + 8), 0) : content.adjusted(d + 8, 0, 0, 0);
        p.drawText(text, (cell.rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(cell.text, Qt::ElideRight, text.width()));
        p.restore();
    };
    AppGridColumn total =
        column(QStringLiteral("total"), t("Total Price", "السعر الإجمالي"), GridColumnKind::number, true, 140, 160);
    total.numberFormat = QStringLiteral("#,##0.00");
    // The cell value is parsed back into a number for display: "1234.5" becomes "1,234.50 SAR". A
    // value that doesn't parse shows as 0.00 SAR.
    total.textOf = [](const QVariant& value, const AppGridRow&) -> QString {
        bool ok = false;
        const double amount = value.toString().toDouble(&ok);
        // Amounts read left to right, grouped, in both languages.
        return QLocale(QLocale::English).toString(ok ? amount : 0.0, 'f', 2) + QStringLiteral(" SAR");
    };
    // The cell holds the instant; its words are made when it is drawn (only
    // the rows on screen), and say "Today" on the day they are read.
    AppGridColumn created =
        column(QStringLiteral("createdAt"), t("Creation Time", "وقت الإنشاء"), GridColumnKind::text, false, 220, 240);
    created.textOf = [this](const QVariant& value, const AppGridRow&) -> QString {
        return localizedDateTime(this, QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC));
    };
    return {column(QStringLiteral("referenceNo"), t("Reference No.", "الرقم المرجعي"), GridColumnKind::text, true, 170, 180),
            column(QStringLiteral("orderId"), t("Order ID", "رقم الطلب"), GridColumnKind::text, true, 120, 130),
            column(QStringLiteral("customer"), t("Customer", "العميل"), GridColumnKind::text, false, 220, 230),
            column(QStringLiteral("phone"), t("Phone No.", "الهاتف"), GridColumnKind::text, false, 120, 120),
            status,
            total,
            created,
            hidden(kStatusKey, GridColumnKind::text),
            hidden(kKey, GridColumnKind::text)};
}

// A row of the table as built for one state of its order.
struct PosOrderHistoryPage::TableRow {
    // The row the cells were made from, kept so that a later row can be compared with it to tell
    // whether the cells still hold.
    PosHistoryRow source;
    AppGridRow cells;
};

// Returns the cached row for this key only if the order, the refusal and the origin are all
// unchanged; the key alone isn't enough, since an order keeps it while its status moves on.
// Otherwise the cells are built again and replace the old entry.
std::shared_ptr<const PosOrderHistoryPage::TableRow> PosOrderHistoryPage::tableRowOf(const PosHistoryRow& row) const
{
    const QString key = row.key();
    if (const auto cached = m_tableRows.constFind(key); cached != m_tableRows.cend()
        && (*cached)->source.order == row.order && (*cached)->source.refused == row.refused
        && (*cached)->source.fromServer == row.fromServer) {
        return *cached;
    }
    const QString none = QStringLiteral("--");
    const PosOrderEntity& order = row.order;
    auto made = std::make_shared<TableRow>();
    made->source = row;
    // A name made only of spaces counts as missing and shows "--".
    const bool named = order.customer && !order.customer->fullName.trimmed().isEmpty();
    const bool phoned = order.customer && order.customer->phoneNumber && !order.customer->phoneNumber->isEmpty();
    // Built in one go (ten thousand rows at the first paint). The key and
    // the status first: the grid and the status painter look them up in
    // every row, field by field.
    static const QString referenceNo = QStringLiteral("referenceNo");
    static const QString orderId = QStringLiteral("orderId");
    static const QString customer = QStringLiteral("customer");
    static const QString phone = QStringLiteral("phone");
    static const QString status = QStringLiteral("status");
    static const QString total = QStringLiteral("total");
    static const QString createdAt = QStringLiteral("createdAt");
    made->cells.cells = {{kKey, key},
                         {kStatusKey, order.status.toLower()},
                         {referenceNo, posOrderRefLabel(this, order)},
                         {orderId, rowTitle(row)},
                         {customer, named ? order.customer->fullName : none},
                         {phone, phoned ? *order.customer->phoneNumber : none},
                         {status, rowStatus(row)},
                         {total, order.totalPrice.toRiyals()},
                         {createdAt, order.createdAt.toMSecsSinceEpoch()}};
    // Replaces an older version under the same key. Whoever still holds the older one keeps it
    // alive through its shared pointer.
    m_tableRows.insert(key, made);
    return made;
}

// Carries built rows over to the new list's places. With three old orders and four new ones, one
// was added, so old slot 0 is tried at place 1, slot 1 at 2 and slot 2 at 3. If the list shrank,
// the shift is 0 and slots are compared in place.
void PosOrderHistoryPage::keepTableRows(const std::vector<PosOrderEntity>& next)
{
    // A new sale comes as the same list with orders ahead of it: each row
    // built before stays with its order, found by its place, as long as the
    // order is unchanged. Any other slot is looked up again when the table
    // next asks.
    std::vector<std::shared_ptr<const TableRow>> kept(next.size());
    const std::size_t added = next.size() >= m_local.size() ? next.size() - m_local.size() : 0;
    const std::size_t n = std::min(m_localTableRows.size(), m_local.size());
    for (std::size_t i = 0; i < n && i + added < next.size(); ++i) {
        const std::shared_ptr<const TableRow>& row = m_localTableRows[i];
        // The equality check is what makes the guess by position sound: an order that changed, or
        // that now stands elsewhere, leaves its slot empty to be filled later.
        if (row && row->source.order == next[i + added]) {
            kept[i + added] = row;
        }
    }
    m_localTableRows = std::move(kept);
}

// Gives the table its rows in the order of m_rows. Though const, it fills and trims both caches as
// it goes.
QList<AppGridRow> PosOrderHistoryPage::tableRows() const
{
    QList<AppGridRow> out;
    out.reserve(qsizetype(m_rows.size()));
    // Kept across queries (the rows a query hides come back with the next
    // one); started over when it outgrows what the page holds.
    if (m_tableRows.size() > 2 * qsizetype(m_local.size() + m_server.size()) + 64) {
        // With 100 till orders and 10 back-end ones, this is reached above 2 × 110 + 64 = 284
        // entries. The slots are emptied too, since their shared pointers would otherwise keep the
        // dropped rows alive.
        m_tableRows.clear();
        m_localTableRows.assign(m_local.size(), nullptr);
    }
    if (m_localTableRows.size() != m_local.size()) {
        // The slots are indexed by place in m_local below, so their number has to equal its size.
        m_localTableRows.assign(m_local.size(), nullptr);
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const PosHistoryRow& row = m_rows[i];
        const int local = i < m_rowLocal.size() ? m_rowLocal[i] : -1;
        // A till order's row is checked against the order once per list
        // the till delivers, not once per keystroke.
        if (local >= 0) {
            std::shared_ptr<const TableRow>& slot = m_localTableRows[std::size_t(local)];
            // Refusals arrive apart from the orders, so the flag is checked here; the order itself
            // was already compared in keepTableRows().
            if (!slot || slot->source.refused != row.refused) {
                slot = tableRowOf(row);
            }
            out.append(slot->cells);
        } else {
            // Back-end rows have no slot and go through the cache by key each time.
            out.append(tableRowOf(row)->cells);
        }
    }
    return out;
}

void PosOrderHistoryPage::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), pageBackground(this)); }

// The page is made without a parent, so the returned pointer owns it at this point. The services
// are moved in, as the page keeps its own copy.
std::shared_ptr<QObject> makePosOrderHistoryPage(TillServices services)
{
    return std::make_shared<PosOrderHistoryPage>(std::move(services));
}

} // namespace zarvo
