/*
 * Shows the current orders list as a paged grid beside a detail pane and keeps both in step with
 * the bloc's state. Free functions turn orders into columns, text rows and painted cells; the
 * widget joins them to a search bar, a result count, a footer and the pane. What the user does
 * goes out as bloc events or page-window moves, and the result comes back through render(), which
 * is also run on each state change. render() lets the footer step settle the page window first,
 * then slices out the page and hands its rows to the grid. Rows and painted chips meet through the
 * "id:type" key: render() fills the shared m_byKey hash, and the chip renderers look orders up in
 * it as they paint.
 */
#include "features/orders_management/view/orders_table_view.h"

#include "features/orders_management/view/order_detail_view.h"
#include "features/orders_management/view/orders_list_pane.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/orders_view_style.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_page_view.h"
#include "features/orders_management/view/widgets/overlays/orders_filter.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/footer/app_pages_footer.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/table/app_data_grid_columns.h"
#include "features/orders_management/view/order_glyphs.h"

#include <QBoxLayout>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include <limits>

namespace zarvo {

namespace {

// Stands in for an absent value and doubles as a marker: chipRenderer() compares the cell's text
// with it to know that no chip belongs there.
const QString kTableMissing = QStringLiteral("—");

// Works without a config too: the definition is then null, and the label has to come from the
// order's own localized status or its raw status.
QString statusLabel(const OrderEntity& order, const OrderConfigEntity* config, bool arabic)
{
    // Main orders and sub-orders have separate status definitions, so the flag picks the set. The
    // optional is kept in a local because the next line passes a pointer into it.
    const std::optional<OrderStatusDef> def =
        config ? config->statusFor(order.type == OrderType::subOrder, order.status) : std::nullopt;
    return localizedStatusLabel(def ? &*def : nullptr, order.localizedStatus, order.status, arabic);
}

// The driver is loose JSON, so each step is checked before it is used. A main order, a driver that
// is absent or no object, and a name that is absent, empty or no string all give the placeholder.
QString driverOf(const OrderEntity& order)
{
    const SubOrderDetails* sub = order.sub();
    if (!sub || !sub->driver || !sub->driver->is_object()) {
        return kTableMissing;
    }
    // is_string() has to come before get<std::string>(), which throws on a value of another JSON
    // type.
    const auto name = sub->driver->find("name");
    return name != sub->driver->end() && name->is_string() && !name->get<std::string>().empty()
               ? QString::fromStdString(name->get<std::string>())
               : kTableMissing;
}

// The cell's text at its start edge, vertically centred, cut at its end.
void paintCellText(QPainter& p, const QRect& content, const QString& text, bool rtl)
{
    // Measures with the painter's current font, so a caller that wants another weight must set it
    // on the painter first.
    const QString shown = p.fontMetrics().elidedText(text, Qt::ElideRight, content.width());
    p.drawText(content, int(startAlignment(rtl) | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

// A chip of the cell's text in `tone` of the row's order, from the cell's
// start edge; the placeholder of a cell with nothing to show stays text.
GridRenderer chipRenderer(const QWidget* context, OrderOfRow itemOf,
                          std::function<std::optional<OrderTone>(const OrderEntity&)> toneOf,
                          std::function<QString(const OrderEntity&)> glyphOf = {})
{
    // The context is held as a bare pointer, so the widget has to outlive the columns that carry
    // this renderer. The callbacks are moved in and belong to the closure.
    return [context, itemOf = std::move(itemOf), toneOf = std::move(toneOf),
            glyphOf = std::move(glyphOf)](QPainter& p, const QRect& content, const GridCellContext& cell) {
        // A cell without a row, a row whose order is unknown and a placeholder text all end with
        // no tone, so toneOf is never called on a null order.
        const OrderRef order = cell.row ? itemOf(*cell.row) : nullptr;
        const std::optional<OrderTone> tone = order && cell.text != kTableMissing ? toneOf(*order) : std::nullopt;
        if (!tone) {
            paintCellText(p, content, cell.text, cell.rtl);
            return;
        }
        const QFont font = p.font();
        const QFontMetricsF metrics(font);
        const double height = metrics.height() + 6;
        // QRect::right() is the last pixel inside, hence the + 1: a cell from 0 and 100 wide has
        // right() 99 and its true edge at 100. On a right-to-left screen the chip starts there and
        // grows leftwards.
        const QPointF start(cell.rtl ? content.right() + 1 : content.left(), content.center().y() + 0.5 - height / 2);
        const QString glyph = glyphOf ? glyphOf(*order) : QString();
        // No glyph callback, or an empty name from it, means a plain chip; status and type cells
        // take this path.
        if (glyph.isEmpty()) {
            // A label longer than the cell ends in "…" inside its chip.
            const QString label = metrics.elidedText(cell.text, Qt::ElideRight, std::max(0.0, content.width() - 16.0));
            paintChip(p, context, start, label, *tone, cell.rtl, font);
            return;
        }
        // [8 · glyph 13 · 4 · label · 8], the chip's ink at 10 % behind it.
        const ChipColors colors = toneColors(context, *tone);
        // 33 is the sum of the fixed parts, 8 + 13 + 4 + 8. A cell 100 wide leaves 67 for the
        // label, so the chip ends within the cell; one narrower than 33 asks for 0, not a negative
        // width.
        const QString label = metrics.elidedText(cell.text, Qt::ElideRight, std::max(0.0, content.width() - 33.0));
        const double width = 8 + 13 + 4 + metrics.horizontalAdvance(label) + 8;
        // A label 40 wide gives a chip of 73. With a right-to-left start at 200, the box runs from
        // 127 to 200.
        const QRectF box(cell.rtl ? start.x() - width : start.x(), start.y(), width, height);
        QColor fill = colors.foreground;
        // Thins a copy of the colour; the glyph and label below still use the full-strength
        // foreground.
        fill.setAlphaF(0.1f);
        // The hint and pen set from here on would otherwise carry over to whatever the painter
        // draws next.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(box, 7, 7);
        p.fillPath(path, fill);
        // QRectF::right() is the true edge, so no + 1 here. In the box from 127 to 200 the glyph
        // starts at 200 - 8 - 13 = 179.
        const double glyphStart = cell.rtl ? box.right() - 8 - 13 : box.left() + 8;
        paintStrokeIcon(p, QRectF(glyphStart, box.center().y() - 6.5, 13, 13), orderGlyph(glyph), colors.foreground);
        p.setPen(colors.foreground);
        // 25 is the padding, glyph and gap, 8 + 13 + 4, taken from the glyph's side, and 8 from
        // the other. In the 127 to 200 box that leaves 135 to 175, just the label's 40.
        p.drawText(box.adjusted(cell.rtl ? 8 : 25, 0, cell.rtl ? -25 : -8, 0), Qt::AlignCenter | Qt::TextSingleLine, label);
        p.restore();
    };
}

// The creation date: a calendar glyph in the outline colour, 4, then the
// text in the on-surface-variant colour, cut at its end.
void paintDateCell(QPainter& p, const QWidget* context, const QRect& content, const QString& text, bool rtl)
{
    const ColorScheme scheme = colorScheme(context);
    // Half of 13 is taken off the middle line to centre the glyph; the right-to-left side again
    // needs + 1 to reach the cell's true edge.
    const QRectF glyph(rtl ? content.right() + 1 - 13 : content.left(), content.center().y() + 0.5 - 6.5, 13, 13);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintStrokeIcon(p, glyph, orderGlyph(QStringLiteral("calendar")), scheme.outline);
    p.setPen(scheme.onSurfaceVariant);
    // The text gives up 17, the glyph's 13 and the gap of 4, on the side where the glyph stands.
    // The pen is set before this call because paintCellText() draws with whatever pen it finds.
    paintCellText(p, content.adjusted(rtl ? 0 : 17, 0, rtl ? -17 : 0, 0), text, rtl);
    p.restore();
}

} // namespace

// The "_id" cell, the m_byKey hash and the lookup in selectRow() must agree on this key, so all of
// them build it here.
QString orderRowKey(qint64 id, OrderType type)
{
    return QString::number(id) + u':' + (type == OrderType::subOrder ? QStringLiteral("subOrder") : QStringLiteral("order"));
}

// Titles are fixed in the language of the moment, so a language change needs the columns built
// again. The renderers keep `context` as a bare pointer, so the columns must not outlive that
// widget.
QList<AppGridColumn> buildOrderColumns(const QWidget* context, OrderOfRow itemOf)
{
    const bool arabic = isAr(context);
    const auto title = [arabic](const char* en, const char* ar) { return pick(arabic, en, ar); };
    const auto text = [&](const char* field, const char* en, const char* ar, double min, double width) {
        return AppDataColumn::createTextColumn(QString::fromLatin1(field), title(en, ar),
                                               {.enableSorting = true, .minWidth = min, .width = width});
    };
    // Never shown, but it carries the row key that orderOfRow() and selectRow() read back from a
    // grid row.
    AppGridColumn id = AppDataColumn::createTextColumn(QStringLiteral("_id"), QStringLiteral("_id"));
    id.hidden = true;
    AppGridColumn type = AppDataColumn::createTextColumn(QStringLiteral("_type"), QStringLiteral("_type"));
    type.hidden = true;
    AppGridColumn items = AppDataColumn::createNumberColumn(QStringLiteral("items_count"), title("Items", "العناصر"),
                                                            {.enableSorting = true, .minWidth = 70, .numberFormat = QStringLiteral("#,##0"), .width = 90});
    AppGridColumn total = AppDataColumn::createNumberColumn(QStringLiteral("total"), title("Total", "المجموع"),
                                                            {.enableSorting = true, .minWidth = 100, .numberFormat = QStringLiteral("0.00"), .width = 130});
    // The riyals sort the column; the cell is read out as every amount in
    // text is and painted as every price.
    AppDataColumn::showAsMoney(total, arabic);
    // The creation instant sorts the column; its text is what shows.
    AppGridColumn date = AppDataColumn::createNumberColumn(QStringLiteral("date"), title("Creation Date", "تاريخ الإنشاء"),
                                                           {.enableSorting = true, .minWidth = 130, .width = 160});
    // The cell's own value is a count of milliseconds, so its text is fetched from the hidden
    // date_text cell of the same row. buildOrderRows() has to fill both.
    date.textOf = [](const QVariant&, const AppGridRow& row) { return row.value(QStringLiteral("date_text")).toString(); };
    date.renderer = [context](QPainter& p, const QRect& content, const GridCellContext& cell) {
        paintDateCell(p, context, content, cell.text, cell.rtl);
    };
    AppGridColumn dateText = AppDataColumn::createTextColumn(QStringLiteral("date_text"), QStringLiteral("date_text"));
    dateText.hidden = true;
    AppGridColumn reference = text("order_id", "Order ID", "رقم الطلب", 110, 140);
    reference.renderer = [context](QPainter& p, const QRect& content, const GridCellContext& cell) {
        // The heavier font is set before the text is painted because paintCellText() measures with
        // it; measured in a lighter weight, a long reference could overrun the cell.
        QFont font = p.font();
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.setPen(colorScheme(context).primary);
        // "#ZR-1000" reads left to right on an Arabic screen too.
        paintCellText(p, content, ltrIsolated(cell.text), cell.rtl);
    };
    AppGridColumn status = text("status", "Status", "الحالة", 100, 140);
    AppGridColumn kind = text("type", " Type", " النوع", 90, 120);
    AppGridColumn payment = text("payment", "Payment Method", "طريقة الدفع", 100, 140);
    AppGridColumn delivery = text("delivery", "Delivery Type", "نوع التوصيل", 100, 140);
    // The chips need the order itself, not just the row's text. An empty `itemOf` must not reach
    // chipRenderer(), since calling an empty std::function throws, so these cells then stay plain
    // text.
    if (itemOf) {
        // The tone follows the raw status, not the label, so the chip's colour does not change
        // with the language.
        status.renderer = chipRenderer(context, itemOf, [](const OrderEntity& order) -> std::optional<OrderTone> {
            return toneOf(chipToneForStatus(order.status));
        });
        kind.renderer = chipRenderer(context, itemOf, [](const OrderEntity& order) -> std::optional<OrderTone> {
            return orderKindTone(order);
        });
        // A sub-order has no main details, so it gets no tone and its placeholder is painted as
        // plain text.
        payment.renderer = chipRenderer(
            context, itemOf,
            [](const OrderEntity& order) -> std::optional<OrderTone> {
                const MainOrderDetails* main = order.main();
                return main ? std::optional(paymentMethodTone(main->paymentMethod)) : std::nullopt;
            },
            [](const OrderEntity& order) {
                // Asked only after a tone was found, so `main` is set by then. The match with
                // "visa" is exact and case-sensitive.
                const MainOrderDetails* main = order.main();
                // A card for a card payment, a banknote for any other.
                return main && main->paymentMethod == QLatin1String("visa") ? QStringLiteral("creditCard")
                                                                             : QStringLiteral("banknote");
            });
        delivery.renderer = chipRenderer(
            context, itemOf,
            [](const OrderEntity& order) -> std::optional<OrderTone> {
                const MainOrderDetails* main = order.main();
                return main && main->shippingMethod ? std::optional(shippingMethodTone(main->shippingMethod)) : std::nullopt;
            },
            [](const OrderEntity&) { return QStringLiteral("truck"); });
    }
    // The field names must match those set in buildOrderRows() and listed in
    // compactOrderColumns(); a name changed in one place alone leaves its column without values or
    // out of the compact set.
    return {id,
            type,
            reference,
            status,
            kind,
            payment,
            delivery,
            items,
            text("customer", "Customer", "العميل", 130, 180),
            date,
            total,
            text("driver", "Driver Name", "اسم السائق", 110, 140),
            text("source", "Source Location", "الموقع المصدر", 110, 150),
            text("destination", "Destination Location", "الموقع المستلم", 110, 150),
            dateText};
}

// Gives exactly one row per order, in the order received; render() relies on this when it builds a
// single row and takes front(). The pointers must not be null, though `config` may be.
QList<AppGridRow> buildOrderRows(const QWidget* context, const std::vector<OrderRef>& orders,
                                 const OrderConfigEntity* config)
{
    const bool arabic = isAr(context);
    QList<AppGridRow> rows;
    rows.reserve(qsizetype(orders.size()));
    for (const OrderRef& order : orders) {
        // Either of these can be null depending on the order's type, so each use below is guarded.
        const MainOrderDetails* main = order->main();
        const SubOrderDetails* sub = order->sub();
        AppGridRow row;
        row.set(QStringLiteral("_id"), orderRowKey(order->id, order->type));
        row.set(QStringLiteral("_type"), order->type == OrderType::subOrder ? QStringLiteral("subOrder") : QStringLiteral("order"));
        row.set(QStringLiteral("order_id"), orderRef(*order, arabic));
        row.set(QStringLiteral("status"), statusLabel(*order, config, arabic));
        row.set(QStringLiteral("type"), order->type == OrderType::subOrder ? (arabic ? QStringLiteral("طلب فرعي") : QStringLiteral("Sub Order"))
                                                                         : (arabic ? QStringLiteral("طلب") : QStringLiteral("Order")));
        row.set(QStringLiteral("payment"), main ? paymentMethodLabel(main->paymentMethod, arabic, true) : kTableMissing);
        row.set(QStringLiteral("delivery"),
                main && main->shippingMethod ? shippingMethodLabel(main->shippingMethod, arabic, true) : kTableMissing);
        // Counts the entries of the item list, not their quantities: one entry with a quantity of
        // 3 shows as 1.
        row.set(QStringLiteral("items_count"), qint64(order->items.size()));
        // A sub-order has no customer of its own: its driver stands there.
        QString customer = main ? main->customer.fullName : driverOf(*order);
        // Trimming serves the test alone. A name of spaces gives the placeholder, while any other
        // name is shown as it came.
        row.set(QStringLiteral("customer"), customer.trimmed().isEmpty() ? kTableMissing : customer);
        // A double holds whole numbers exactly up to 2^53, about 9.0e15, far above today's
        // millisecond counts of about 1.7e12, so nothing is lost for sorting.
        row.set(QStringLiteral("date"), double(order->createdAt.toMSecsSinceEpoch()));
        // A sub-order gets the number 0.0 rather than the placeholder, which keeps the column
        // numeric throughout.
        row.set(QStringLiteral("total"), main ? main->totalPrice.toDouble() : 0.0);
        row.set(QStringLiteral("driver"), sub ? driverOf(*order) : kTableMissing);
        row.set(QStringLiteral("source"), sub && !sub->source.name.en.isEmpty() ? sub->source.name.en : kTableMissing);
        row.set(QStringLiteral("destination"), sub && !sub->destination.name.en.isEmpty() ? sub->destination.name.en : kTableMissing);
        // Fixed in the current language, as the labels above are, which is why cached rows are
        // dropped when the language changes.
        row.set(QStringLiteral("date_text"), localizedDateTime(context, order->createdAt));
        rows.append(row);
    }
    return rows;
}

// These are field names of buildOrderColumns(). Sub-orders swap customer and total for the two
// locations, as they carry no customer or total of their own.
QSet<QString> compactOrderColumns(OrderDataset dataset)
{
    if (dataset == OrderDataset::subOrders) {
        return {QStringLiteral("order_id"), QStringLiteral("status"), QStringLiteral("source"), QStringLiteral("destination")};
    }
    return {QStringLiteral("order_id"), QStringLiteral("status"), QStringLiteral("customer"), QStringLiteral("total")};
}

// The widget pointers have no value until they are assigned here, and render() touches nearly all
// of them. Connecting to the bloc and the first render() therefore come last.
OrdersTableView::OrdersTableView(OrdersViewContext view, QWidget* parent) : QWidget(parent), m_view(std::move(view))
{
    setObjectName(QStringLiteral("ordersTableView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(8);
    // The callbacks capture this shared pointer instead of `this`, so the bloc lives at least as
    // long as they do.
    const std::shared_ptr<OrdersBloc> bloc = m_view.bloc;
    AppSearchBarOptions search;
    search.label = textIn(this, OrdersTexts::searchHint());
    search.hint = textIn(this, OrdersTexts::search());
    search.debounce = std::chrono::milliseconds(400);
    search.height = 43;
    search.onChanged = [bloc](const QString& text) { bloc->add(OrdersEvents::SearchOrders{text}); };
    search.onCleared = [bloc] { bloc->add(OrdersEvents::SearchOrders{QString()}); };
    m_search = new AppSearchBar(search);
    m_search->setObjectName(QStringLiteral("ordersTableSearch"));
    // Seeded from the state before the first render(), so followSearch() sees no change then and
    // does not pull the focus into the box.
    m_searchShown = bloc->state().scope().search;
    m_search->setText(m_searchShown);
    column->addWidget(ordersSearchWithFilter(m_search, m_view, this));
    m_count = new KitLabel(QString(), TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    column->addWidget(m_count);

    AppDataGridOptions grid;
    // The key hash is still empty here. The renderers share it by pointer, so they see what
    // render() puts in later.
    grid.columns = buildOrderColumns(this, orderOfRow());
    grid.rowHeight = 52;
    grid.accessibleName = textIn(this, OrdersTexts::orders());
    grid.onSelected = [this](const AppGridSelectedEvent& event) { selectRow(event.rowIndex); };
    grid.noRowsPlaceholder = new KitLabel(textIn(this, OrdersTexts::noOrders()),
                                          TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    m_grid = new AppDataGrid(grid);
    m_grid->setObjectName(QStringLiteral("ordersGrid"));
    // Grid and footer share one widget so that the frame can treat them as the table. showError()
    // later inserts into this layout and needs it to be a box layout.
    auto* table = new QWidget;
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->addWidget(m_grid, 1);
    m_footer = new AppPagesFooter({});
    m_footer->setObjectName(QStringLiteral("ordersTableFooter"));
    m_footer->hide();
    tableColumn->addWidget(m_footer);
    // Closing only clears the selection in the bloc; the pane itself shuts when the new state
    // reaches render().
    m_detail = new OrdersDetailPane(m_view, nullptr, [bloc] { bloc->add(OrdersEvents::ClearSelection{}); });
    AppTableView frame;
    frame.table = table;
    frame.detailPane = m_detail;
    frame.compactColumns = compactOrderColumns(bloc->state().activeDataset);
    m_frame = new TableWithDetail(frame);
    // While the detail shows, the grid keeps only the compact columns.
    AppDataGridColumns::attach(m_frame, m_grid);
    column->addWidget(m_frame, 1);
    // With `this` as the receiver, Qt drops the connection when the view is destroyed, though the
    // bloc may live on.
    connect(bloc.get(), &BlocBase::stateChanged, this, &OrdersTableView::render);
    // Titles, cached row texts and the error message are all in the old language. The cache is
    // emptied and m_shown set to idle so that render() does not take the loaded list for one
    // already shown.
    watchLanguage(this, [this] {
        m_grid->setColumns(buildOrderColumns(this, orderOfRow()));
        m_rows.clear();
        m_shown = OrderPage::idle();
        m_errorShown.reset(); // its message is in the language it was made in
        render();
    });
    render();
}

OrderOfRow OrdersTableView::orderOfRow() const
{
    // Captures the shared hash, not `this`, so a renderer can run without reaching into the view.
    // A key not on the page gives an empty OrderRef, which the chip renderer paints as plain text.
    return [byKey = m_byKey](const AppGridRow& row) { return byKey->value(row.value(QStringLiteral("_id")).toString()); };
}

void OrdersTableView::selectRow(int shownRow)
{
    // The index counts rows as the grid shows them, which need not be the list's order, so it is
    // turned into a key before any order is looked up.
    const QList<AppGridRow> shown = m_grid->shownRows();
    if (shownRow < 0 || shownRow >= shown.size()) {
        return;
    }
    const QString key = shown.at(shownRow).value(QStringLiteral("_id")).toString();
    // Looks in the bloc's list, so the event carries the order as the state now holds it. If it
    // has left the list meanwhile, nothing is sent.
    for (const OrderRef& order : m_view.bloc->state().scope().currentList().itemsOrEmpty()) {
        if (orderRowKey(order->id, order->type) == key) {
            m_view.bloc->add(OrdersEvents::SelectOrder{order});
            return;
        }
    }
}

// Runs on every state change. Search box, error, detail, count and footer are brought up to date
// each time; the rows are rebuilt only when the list or the page differs from what was last shown.
void OrdersTableView::render()
{
    const OrdersState& state = m_view.bloc->state();
    const OrderPage list = state.scope().currentList();
    followSearch(state.scope().search);
    // A failed load before any row of this list showed says why, with
    // Re-try; once its rows have shown they stay, as the last good page.
    const QString key = orderDatasetName(state.activeDataset) + u'|' + state.scope().activeTab + u'|' + state.scope().queryKey();
    // Say a refresh fails while rows of the same list are in the grid: they stay and no error
    // covers them. After a move to another tab the key differs, so the failure is shown.
    const bool keepsRows = list.isError() && key == m_rowsKey && !m_rowOrders.empty();
    showError(list.isError() && !keepsRows ? list.failure() : std::nullopt);
    m_frame->setCompactColumns(compactOrderColumns(state.activeDataset));
    m_frame->setDetailOpen(bool(state.scope().selectedOrder()));
    m_count->setText(ordersResultCountText(list, state.activeDataset, isAr(this)));
    // Must run before the page is compared and sliced below, since it syncs the page window and
    // may send it back to page 1.
    showFooter(list, key);
    // The page counts as well as the list: turning to a page already fetched changes the window
    // but not the list.
    if (list == m_shown && m_view.pageWindow->page() == m_shownPage) {
        return;
    }
    m_shown = list;
    m_shownPage = m_view.pageWindow->page();
    // m_shown already holds the failed list, so the next render() stops early, while m_rowsKey and
    // the rows stay those of the last good page.
    if (keepsRows) {
        return;
    }
    m_rowsKey = key;
    const std::vector<OrderRef> orders = m_view.pageWindow->slice(list.itemsOrEmpty());
    QHash<const OrderEntity*, AppGridRow> rows;
    QList<AppGridRow> shown;
    shown.reserve(qsizetype(orders.size()));
    for (const OrderRef& order : orders) {
        // The key is the order's address, so an order that arrives as a new copy gets a new row.
        // This holds only while the old copies live; a reused address would otherwise bring back
        // another order's row.
        auto kept = m_rows.constFind(order.get());
        AppGridRow row = kept != m_rows.constEnd() ? *kept : buildOrderRows(this, {order}, state.config.get()).front();
        rows.insert(order.get(), row);
        shown.append(std::move(row));
    }
    m_rows = std::move(rows);
    // Emptied and refilled in place, because the renderers hold this very hash; a new one would
    // leave them with the old orders. It is filled before setRows(), as painting the new rows
    // looks orders up here.
    m_byKey->clear();
    for (const OrderRef& order : orders) {
        m_byKey->insert(orderRowKey(order->id, order->type), order);
    }
    m_rowOrders = orders; // keeps the copies the rows are keyed by alive
    m_grid->setRows(std::move(shown));
}

void OrdersTableView::showFooter(const OrderPage& list, const QString& key)
{
    const auto* loaded = list.asLoaded();
    // A new tab, dataset, search or filter, or a list read afresh, starts
    // again at page 1.
    syncOrdersPageWindow(*m_view.pageWindow, list, key);
    // The window is synced above even when this hides the footer, so a list that is still loading
    // already starts on the right page.
    if (!loaded || loaded->items->empty()) {
        m_footer->hide();
        return;
    }
    AppPagesFooter::Args footer = ordersPagesFooterArgs(list, m_view.bloc->state().activeDataset, *m_view.pageWindow);
    connectOrdersPageMoves(footer, this, m_view.pageWindow->page() > 1);
    m_footer->setArgs(footer);
    m_footer->show();
}

void OrdersTableView::showPage()
{
    // An idle m_shown makes a loaded list count as new, so render() gets past its early return and
    // slices the page the window has moved to.
    m_shown = OrderPage::idle();
    render();
}

void OrdersTableView::nextPage()
{
    const OrderPage list = m_view.bloc->state().scope().currentList();
    const auto* loaded = list.asLoaded();
    if (!loaded) {
        return;
    }
    // next() is told whether more can be fetched and whether a fetch is under way; a true answer
    // means the wanted page has to be requested. The page is redrawn either way, and the fetched
    // orders arrive later through stateChanged.
    if (m_view.pageWindow->next(ordersHaveMore(list, m_view.bloc->state().activeDataset), loaded->isLoadingMore)) {
        // The page after the last one fetched: it shows once it arrives.
        m_view.bloc->add(OrdersEvents::LoadMore{});
    }
    showPage();
}

void OrdersTableView::previousPage()
{
    m_view.pageWindow->prev();
    showPage();
}

void OrdersTableView::goToPage(int page)
{
    m_view.pageWindow->goTo(page);
    showPage();
}

// m_searchShown is the last search seen in the state, not the text in the box. Typing "10" and
// then "4" may bring back "10" while the box holds "104"; the box is not empty, so it keeps "104".
void OrdersTableView::followSearch(const QString& search)
{
    const QString before = m_searchShown;
    if (search == before) {
        return;
    }
    // Recorded before any return below, so that the same search is not handled again on the next
    // state change.
    m_searchShown = search;
    if (search.isEmpty()) {
        // Cleared elsewhere: the box lets it go too, unless staff have typed
        // something new into it meanwhile.
        if (m_search->text() == before) {
            m_search->setText(QString());
        }
        return;
    }
    if (!m_search->text().isEmpty()) {
        return; // a box that holds text keeps it
    }
    m_search->setText(search);
    // With an order selected the text is filled in, but the focus stays where it is.
    if (m_view.bloc->state().scope().selectedOrderId) {
        return;
    }
    // A search set elsewhere (the card list's bar, the global search) is
    // taken up where it can be refined, once this frame is drawn.
    QTimer::singleShot(0, this, [this] {
        // Checked when the timer fires, not when it was set, since the view may have been hidden
        // or the box focused in between. The timer is tied to `this` and dies with the view.
        if (isVisible() && !m_search->hasFocus()) {
            m_search->setFocus(Qt::OtherFocusReason);
            m_search->end(false);
        }
    });
}

void OrdersTableView::showError(const std::optional<Failure>& failure)
{
    // render() calls this on each state change; an unchanged failure keeps its widget instead of
    // building it anew.
    if (failure == m_errorShown) {
        return;
    }
    m_errorShown = failure;
    // This can run from inside the Re-try button's own click, so the widget is not deleted at
    // once. deleteLater() waits for the event loop, and hide() takes it off the screen until then.
    if (m_error) {
        m_error->hide();
        m_error->deleteLater();
        m_error = nullptr;
    }
    m_grid->setVisible(!failure);
    if (!failure) {
        return;
    }
    QString message = failure->messageFor(zarvo::locale(this));
    if (message.isEmpty()) {
        message = textIn(this, OrdersTexts::somethingWentWrong());
    }
    const std::shared_ptr<OrdersBloc> bloc = m_view.bloc;
    m_error = new AppFeedbackState({.message = message,
                                    .lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
                                    .isError = true,
                                    .onRetry = [bloc] {
                                        OrdersEvents::LoadTab reload;
                                        reload.refresh = true;
                                        bloc->add(reload);
                                    }});
    m_error->setObjectName(QStringLiteral("ordersTableError"));
    // Index 0 with stretch 1 gives the message the room of the grid, which was hidden above.
    qobject_cast<QBoxLayout*>(m_grid->parentWidget()->layout())->insertWidget(0, m_error, 1);
}

} // namespace zarvo
