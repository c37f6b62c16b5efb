#include "features/till/view/pos_order_history_page.h"

#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/routing/app_route.h"
#include "core/state/guarded_by.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/pos_order_details_page.h"
#include "features/till/view/pos_order_status.h"
#include "features/till/view/return_sale_button.h"
#include "features/till/view/till_glyphs.h"
#include "features/till/view/till_page_bar.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_filter_strip.h"
#include "ui/widgets/app_page_view.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/desktop_split_view.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/money_glyphs.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/table/app_data_grid_columns.h"
#include "features/till/domain/till_routes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>
#include <cmath>

namespace zarvo {

namespace {

// The row's card:
// ┌──────────────────────────────────────────────┐
// │ #1205 · Noura               95.00 (riyal sign) │ 76 high, 12 apart
// │ 20261219-RYD01… · 19 Dec 10:04   Completed    │
// └──────────────────────────────────────────────┘
// A card: 14 inside its edges, the header (a 40 tile beside two lines),
// 10, then the body's line.
constexpr double kCardPadding = 14;
constexpr double kCardRadius = 12;
constexpr double kOutline = 0.5;
constexpr double kSelectedOutline = 0.7;
constexpr double kTile = 40;
constexpr double kBodyHeight = 26;
constexpr int kRowHeight = int(2 * kCardPadding + kTile + 10 + kBodyHeight);
constexpr int kGap = 10;
// Over the first of the back-end's cards: 12 below the last local card, then
// the heading's line.
constexpr int kHeadingGap = 12;
constexpr int kHeadingHeight = 28;

QString dateText(const QWidget* context, const QDateTime& at) { return localizedDateTime(context, at); }

// The total cell holds riyals; anything else shows as nothing owed.
Halalas historyAmountOf(const QVariant& value)
{
    bool ok = false;
    const double riyals = value.toDouble(&ok);
    return ok && std::isfinite(riyals) && std::abs(riyals) < 1e12 ? Halalas::fromRiyals(riyals) : Halalas();
}

const QString kKey = QStringLiteral("_id");

QString historyKeyOf(const std::any& row) { return std::any_cast<const PosHistoryRow&>(row).key(); }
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

struct FilterText {
    OrderFilter filter;
    const char* key;
    const char* en;
    const char* ar;
};
constexpr FilterText kFilters[] = {
    {OrderFilter::all, "all", "All", "الكل"},
    {OrderFilter::currentSession, "currentSession", "Current Session", "الجلسة الحالية"},
    {OrderFilter::onProcess, "onProcess", "On Process", "قيد المعالجة"},
    {OrderFilter::completed, "completed", "Completed", "مكتمل"},
};

// Two rows are one order: the same reference, else the same id.
bool sameOrder(const PosOrderEntity& a, const PosOrderEntity& b)
{
    const bool aRef = a.referenceNumber && !a.referenceNumber->isEmpty();
    const bool bRef = b.referenceNumber && !b.referenceNumber->isEmpty();
    if (aRef || bRef) {
        return aRef && bRef && *a.referenceNumber == *b.referenceNumber;
    }
    return a.id == b.id;
}

} // namespace

QString orderFilterKey(OrderFilter filter) { return QString::fromLatin1(kFilters[int(filter)].key); }

std::optional<OrderFilter> orderFilterFromKey(const QString& key)
{
    for (const FilterText& f : kFilters) {
        if (key == QLatin1String(f.key)) {
            return f.filter;
        }
    }
    return std::nullopt;
}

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

PosOrderHistoryPage::PosOrderHistoryPage(OrderHistoryServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("PosOrderHistoryPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rebuildBar();

    auto* body = new QWidget;
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The wide window's filter tabs and view switch, over both views.
    m_wideHeader = new QWidget;
    m_wideHeader->setObjectName(QStringLiteral("historyWideHeader"));
    auto* headerRow = new QHBoxLayout(m_wideHeader);
    headerRow->setContentsMargins(20, 8, 20, 0);
    headerRow->setSpacing(12);
    m_wideHeader->hide();
    outer->addWidget(m_wideHeader);

    // The cards, and beside them in a wide window the pane of the selected
    // order's details.
    m_cards = new QWidget;
    auto* cardsRow = new QHBoxLayout(m_cards);
    cardsRow->setSpacing(16);
    auto* listColumn = new QWidget;
    auto* inner = new QVBoxLayout(listColumn);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);
    m_chipsHolder = new QWidget;
    auto* chipsRow = new QHBoxLayout(m_chipsHolder);
    chipsRow->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(m_chipsHolder);
    // The card list's field and the table's: one query behind both.
    const auto searchField = [this] {
        return new AppSearchBar({.label = textIn(this, both("search", "بحث")),
                                 .onChanged = [this](const QString& text) { search(text); },
                                 .debounce = kSearchDebounce,
                                 .height = 44});
    };
    m_search = searchField();
    m_search->setObjectName(QStringLiteral("historySearch"));
    inner->addWidget(m_search);
    m_note = new KitLabel(QString(), TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).error; });
    m_note->setObjectName(QStringLiteral("historySearchNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->hide();
    inner->addWidget(m_note);

    AppPagedRowPainter painter;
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
        const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5 + heading, -0.5, -kGap - 0.5);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (heading > 0) {
            QFont font = textTheme(this).labelLarge().font();
            font.setWeight(QFont::DemiBold);
            p->setFont(font);
            p->setPen(scheme.onSurfaceVariantOr());
            const QRectF line(option.rect.left(), option.rect.top() + heading - kHeadingHeight, option.rect.width(),
                              kHeadingHeight - 6);
            p->drawText(line, startAlignment(isRightToLeft()) | Qt::AlignVCenter, headingAbove(index));
        }
        // The card whose details the pane shows is outlined in the primary
        // colour over a soft glow of it; the others by a hairline. Corners
        // take the card radius.
        const bool selected = m_wide && m_selected && m_selected->key() == row->key();
        if (selected) {
            p->setPen(Qt::NoPen);
            p->setBrush(withAlpha(scheme.primary, 0.10));
            p->drawRoundedRect(card.adjusted(-0.5, -0.5, 0.5, 0.5), kCardRadius + 0.5, kCardRadius + 0.5);
        }
        p->setPen(selected ? QPen(scheme.primary, kSelectedOutline) : QPen(scheme.outlineVariant, kOutline));
        p->setBrush(selected ? scheme.surface
                             : (option.state & QStyle::State_MouseOver) ? scheme.surfaceContainer : scheme.surfaceContainerLow);
        p->drawRoundedRect(card, kCardRadius, kCardRadius);
        const bool rtl = isRightToLeft();
        // Absolute: the painter takes the application's direction and would
        // mirror bare flags, laying the status over the reference number.
        const Qt::Alignment start = startAlignment(rtl) | Qt::AlignVCenter;
        // A box `width` wide at `from` past the start of `line`.
        const auto fromStart = [rtl](const QRectF& line, double from, double width) {
            return QRectF(rtl ? line.right() - from - width : line.left() + from, line.top(), width, line.height());
        };
        const TextTheme theme = textTheme(this);
        const QRectF inner = card.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
        // The header: the receipt's tile, the reference over when it was
        // made and the number, the status chip at the end.
        const QRectF header(inner.left(), inner.top(), inner.width(), kTile);
        {
            const QRectF tile = fromStart(header, 0, kTile);
            p->setPen(Qt::NoPen);
            p->setBrush(scheme.surfaceContainerOr());
            p->drawRoundedRect(tile, 8, 8);
            paintStrokeIcon(*p, QRectF(tile.center() - QPointF(10, 10), QSizeF(20, 20)), MoneyGlyphs::receipt(),
                            scheme.onSurfaceVariantOr());
        }
        QFont chipFont = theme.labelSmall().font();
        chipFont.setWeight(QFont::Bold);
        const QFontMetricsF chipMetrics(chipFont);
        // The status label as the details' chip shows it, in its tone.
        const QString status = posStatusLabel(this, row->order);
        const ToneColors tone = posStatusTone(this, row->order);
        const double statusWidth = chipMetrics.horizontalAdvance(status) + 16;
        {
            const double height = chipMetrics.height() + 8;
            const QRectF chip(rtl ? header.left() : header.right() - statusWidth, header.center().y() - height / 2, statusWidth,
                              height);
            p->setPen(Qt::NoPen);
            p->setBrush(tone.background);
            p->drawRoundedRect(chip, 6, 6);
            p->setFont(chipFont);
            p->setPen(tone.foreground);
            p->drawText(chip, Qt::AlignCenter, status);
        }
        const double textFrom = kTile + 12;
        const double textWidth = std::max(0.0, header.width() - textFrom - statusWidth - 12);
        {
            // The reference, semi-bold: a reference number (Latin letters,
            // digits and dashes) is one left-to-right run in an Arabic line
            // too, standing at the line's start.
            QFont title = theme.titleSmall().font();
            title.setWeight(QFont::DemiBold);
            p->setFont(title);
            p->setPen(scheme.onSurface);
            const bool hasReference = row->order.referenceNumber && !row->order.referenceNumber->isEmpty();
            const QString reference = posOrderRefLabel(this, row->order);
            const QString shown = QFontMetricsF(title).elidedText(reference, Qt::ElideRight, textWidth);
            const QRectF line = fromStart(QRectF(header.left(), header.top(), header.width(), kTile / 2), textFrom, textWidth);
            p->drawText(line, start, hasReference ? ltrIsolate(shown) : shown);
        }
        {
            // Under it the calendar, the time it was made and its number
            // ("#1207"), else the back-end's refusal.
            const QRectF line = fromStart(QRectF(header.left(), header.top() + kTile / 2, header.width(), kTile / 2), textFrom, textWidth);
            constexpr double kIcon = 13;
            paintStrokeIcon(*p, fromStart(QRectF(line.left(), line.center().y() - kIcon / 2, line.width(), kIcon), 0, kIcon),
                            TillGlyphs::calendar(), withAlpha(scheme.outline, 0.7));
            QFont small = theme.bodySmall().font();
            const QFontMetricsF smallMetrics(small);
            p->setFont(small);
            QString number;
            QColor numberInk = scheme.onSurfaceVariantOr();
            if (const std::optional<qint64> id = posBackendOrderId(row->order)) {
                number = u'#' + QString::number(*id);
            } else if (row->refused) {
                number = textIn(this, OrderStatusTexts::refusedByServer());
                numberInk = colors(this).tones.danger.foreground;
            }
            const double numberWidth = number.isEmpty() ? 0 : smallMetrics.horizontalAdvance(number) + 8;
            const double dateRoom = std::max(0.0, line.width() - kIcon - 4 - numberWidth);
            const QString date = smallMetrics.elidedText(dateText(this, row->order.createdAt), Qt::ElideRight, dateRoom);
            const double dateWidth = std::min(dateRoom, smallMetrics.horizontalAdvance(date) + 1);
            p->setPen(scheme.onSurfaceVariantOr());
            p->drawText(fromStart(line, kIcon + 4, dateWidth), start, date);
            if (!number.isEmpty()) {
                p->setPen(numberInk);
                p->drawText(fromStart(line, kIcon + 4 + dateWidth + 8, numberWidth), start, number);
            }
        }
        // The body: the customer's name and phone, each a chip with its icon
        // that shrinks to its half of the room the total leaves; the total,
        // bold, at the end (the amount left to right, the riyal sign at its
        // reading end).
        const QRectF body(inner.left(), inner.bottom() - kBodyHeight, inner.width(), kBodyHeight);
        QFont totalFont = theme.titleSmall().font();
        totalFont.setWeight(QFont::Bold);
        const QString total = row->order.totalPrice.text();
        const double priceWidth = SarPrice::paintedWidth(total, totalFont);
        {
            QFont infoFont = theme.bodySmall().font();
            const QFontMetricsF infoMetrics(infoFont);
            const double room = body.width() - priceWidth - 16;
            const QStringList chips = rowChips(*row);
            const StrokeIcon icons[] = {BarGlyphs::person(), TillGlyphs::phone()};
            constexpr double kIcon = 12;
            constexpr double kPad = 8;
            constexpr double kChipGap = 8;
            double offset = 0;
            p->setFont(infoFont);
            for (qsizetype i = 0; i < chips.size() && room > 3 * kPad + kIcon; ++i) {
                const double most = (room - kChipGap) / 2 - 2 * kPad - kIcon - 4;
                const QString text = infoMetrics.elidedText(chips[i], Qt::ElideRight, std::max(0.0, most));
                const double width = 2 * kPad + kIcon + 4 + infoMetrics.horizontalAdvance(text);
                const double height = infoMetrics.height() + 6;
                const QRectF chip = fromStart(QRectF(body.left(), body.center().y() - height / 2, body.width(), height), offset, width);
                p->setPen(QPen(scheme.outlineVariant, 1));
                p->setBrush(scheme.surface);
                p->drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), height / 2, height / 2);
                const QRectF icon(rtl ? chip.right() - kPad - kIcon : chip.left() + kPad, chip.center().y() - kIcon / 2, kIcon, kIcon);
                paintStrokeIcon(*p, icon, icons[i], scheme.onSurfaceVariantOr());
                p->setPen(scheme.onSurfaceVariantOr());
                const QRectF label = rtl ? chip.adjusted(kPad, 0, -kPad - kIcon - 4, 0) : chip.adjusted(kPad + kIcon + 4, 0, -kPad, 0);
                p->drawText(label, start, text);
                offset += width + kChipGap;
            }
        }
        SarPrice::paint(*p, QRectF(rtl ? body.left() : body.right() - priceWidth, body.top(), priceWidth, body.height()), total,
                        totalFont, scheme.onSurface, rtl ? Qt::RightToLeft : Qt::LeftToRight);
        p->restore();
    };
    m_list = new AppPagedListView(std::move(painter));
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setAccessibleName(textIn(this, both("All Orders", "جميع الطلبات")));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->pagedModel()->setKeyOf(&historyKeyOf);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    inner->addWidget(m_list, 1);
    m_empty = new KitLabel(QString(), TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    inner->addWidget(m_empty, 1);
    cardsRow->addWidget(listColumn, 3);
    auto* detailFrame = new DesktopPane(DirectionalInsets{}, EdgeInsets{}, [](const QWidget* w) {
        PaneDecoration d = buildDesktopSidePaneDecoration(w);
        d.radius = 12;
        return d;
    });
    m_cardsDetailFrame = detailFrame;
    m_cardsDetailFrame->setObjectName(QStringLiteral("historyDetailFrame"));
    // Its pane is made when the wide cards first show (its invitation's
    // animation is no part of a narrow window's or the table's first paint).
    m_cardsDetailFrame->hide();
    cardsRow->addWidget(m_cardsDetailFrame, 4);
    outer->addWidget(m_cards, 1);

    AppDataGridOptions grid;
    grid.columns = tableColumns();
    grid.rowHeight = 52;
    grid.gridMode = GridMode::selectWithOneTap;
    grid.accessibleName = textIn(this, both("All Orders", "جميع الطلبات"));
    grid.onSelected = [this](const AppGridSelectedEvent& event) { openKey(event.row.value(kKey).toString()); };
    grid.noRowsPlaceholder = new KitLabel(textIn(this, both("No orders found", "لا توجد طلبات")), TextRole::bodyMedium,
                                          [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    m_table = new AppDataGrid(std::move(grid));
    m_table->setObjectName(QStringLiteral("historyTable"));
    m_gridColumns = std::make_unique<AppDataGridColumns>(m_table);

    // The table with its own search and, while an order is selected, its
    // details sliding in at the end.
    m_tableView = new QWidget;
    m_tableView->setObjectName(QStringLiteral("historyTableView"));
    auto* tableColumn = new QVBoxLayout(m_tableView);
    tableColumn->setSpacing(8);
    m_tableSearch = searchField();
    m_tableSearch->setObjectName(QStringLiteral("historyTableSearch"));
    // Its own row: the field keeps its distance from the window's end while
    // the details take the edge below it.
    m_tableSearchRow = new QWidget;
    auto* searchRow = new QHBoxLayout(m_tableSearchRow);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->addWidget(m_tableSearch);
    tableColumn->addWidget(m_tableSearchRow);
    m_tableDetail = new QWidget;
    m_tableDetail->setObjectName(QStringLiteral("historyTableDetail"));
    auto* detailColumn = new QVBoxLayout(m_tableDetail);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    AppTableView table;
    table.table = m_table;
    table.detailPane = m_tableDetail;
    // What stays in sight beside the details.
    table.compactColumns = {QStringLiteral("referenceNo"), QStringLiteral("status"), QStringLiteral("total")};
    m_tableFrame = new TableWithDetail(table);
    tableColumn->addWidget(m_tableFrame, 1);
    connect(m_table, &AppDataGrid::loaded, this, [this] { m_tableFrame->attachGrid(m_gridColumns.get()); });
    applySearchHints();
    m_tableView->hide();
    outer->addWidget(m_tableView, 1);
    column->addWidget(body, 1);

    placeFooter();

    // The tinted row of the table is its current cell, which the grid gives
    // up whenever focus leaves it or its rows change: the chosen order's row
    // is marked again each time.
    connect(qApp, &QApplication::focusChanged, this, [this] { markSelectedRow(); });
    connect(m_table->model(), &QAbstractItemModel::modelReset, this, [this] { markSelectedRow(); });
    connect(m_table->model(), &QAbstractItemModel::layoutChanged, this, [this] { markSelectedRow(); });
    connect(m_table->model(), &QAbstractItemModel::rowsInserted, this, [this] { markSelectedRow(); });
    connect(m_table->model(), &QAbstractItemModel::rowsRemoved, this, [this] { markSelectedRow(); });

    openStreams();
    watchScopes(this, [this](int) {
        m_list->setAccessibleName(textIn(this, both("All Orders", "جميع الطلبات")));
        rebuildBar();
        placeFooter();
        rebuildFilters();
        m_tableRows.clear();
        m_localTableRows.assign(m_local.size(), nullptr);
        m_table->setColumns(tableColumns());
        m_tableFrame->attachGrid(m_gridColumns.get());
        applySearchHints();
        // The pane's invitation and the details take the new language; the
        // old pane goes later, as the language's news still goes down the
        // tree.
        if (m_cardsDetail) {
            m_cardsDetailFrame->layout()->removeWidget(m_cardsDetail);
            m_cardsDetail->hide();
            m_cardsDetail->deleteLater();
            m_cardsDetail = nullptr;
        }
        m_detailsShownFor.clear();
        merge();
    });
    // The return button follows the till session.
    m_services.gate.watch(this, [this] { rebuildBar(); });
    if (!m_services.orders.allOrders) {
        merge();
    }
}

PosOrderHistoryPage::~PosOrderHistoryPage()
{
    // The children go after this object's own part: no news of focus or
    // rows may reach it then.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(m_table->model(), nullptr, this, nullptr);
}

void PosOrderHistoryPage::openStreams()
{
    // Every stream the page follows hangs off one object: dropping it ends
    // them all at once.
    delete m_streams;
    m_streams = new QObject(this);
    if (m_services.orders.allOrders) {
        m_services.orders.allOrders(m_streams, [this](const std::vector<PosOrderEntity>& orders) {
            keepTableRows(orders);
            m_local = orders;
            merge();
        });
    }
    if (m_services.refusedSignedSales) {
        m_services.refusedSignedSales(m_streams, [this](const std::vector<RefusedSignedSale>& refused) {
            m_refusedOrderIds.clear();
            for (const RefusedSignedSale& sale : refused) {
                m_refusedOrderIds.insert(sale.orderId);
            }
            merge();
        });
    }
    if (m_services.watchActiveSession) {
        m_services.watchActiveSession(m_streams, [this](const std::optional<TillSession>& session) {
            const std::optional<qint64> id = session ? std::optional<qint64>(session->id) : std::nullopt;
            if (id != m_sessionId) {
                m_sessionId = id;
                if (m_filter == OrderFilter::currentSession) {
                    merge();
                }
            }
        });
    }
}

void PosOrderHistoryPage::reload()
{
    m_selected.reset();
    m_list->viewport()->update();
    showDetails();
    openStreams();
}

void PosOrderHistoryPage::markSelectedRow()
{
    if (!showsTable() || m_table->hasPendingRowSync()) {
        return;
    }
    if (!m_selected) {
        m_table->clearCurrentCell();
        return;
    }
    const QString key = m_selected->key();
    const AppDataGridModel* model = m_table->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->shownRow(i).value(kKey).toString() == key) {
            const std::optional<std::pair<int, QString>> current = m_table->currentCell();
            if (!current || current->first != i) {
                m_table->setCurrentCell(i, QStringLiteral("referenceNo"));
                m_table->view()->scrollTo(model->index(i, model->columnOf(QStringLiteral("referenceNo"))));
            }
            return;
        }
    }
    m_table->clearCurrentCell(); // filtered out of the table
}

PosOrderDetailsPage* PosOrderHistoryPage::shownDetails() const { return m_details; }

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
    m_bar = placeTillPageBar(this, m_bar, both("All Orders", "جميع الطلبات"), m_services.navigation, TillRoutes::posLanding,
                             std::move(compactActions), wideTrailing);
    m_bar->setObjectName(QStringLiteral("historyBar"));
}

void PosOrderHistoryPage::placeFooter()
{
    // The wide window's footer, with its reload. Made again when the
    // language changes: the footer words its button once, when it is made.
    auto* footer = new AppWideFooter({.onReload = [this] { reload(); }}, this);
    footer->setObjectName(QStringLiteral("historyFooter"));
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (m_footer) {
        footer->setVisible(m_footer->isVisibleTo(this));
        column->removeWidget(m_footer);
        m_footer->hide();
        m_footer->deleteLater();
    } else {
        footer->hide();
    }
    column->addWidget(footer);
    m_footer = footer;
}

QString PosOrderHistoryPage::headingAbove(int index) const
{
    if (index < 0 || index >= int(m_rows.size()) || !m_rows[std::size_t(index)].fromServer
        || (index > 0 && m_rows[std::size_t(index) - 1].fromServer)) {
        return {};
    }
    return textIn(this, both("Older or on other tills", "أقدم أو على أجهزة أخرى"));
}

int PosOrderHistoryPage::headingSpace(int index) const
{
    if (headingAbove(index).isEmpty()) {
        return 0;
    }
    return (index > 0 ? kHeadingGap : 0) + kHeadingHeight;
}

QString PosOrderHistoryPage::rowTitle(const PosHistoryRow& row) const
{
    if (const std::optional<qint64> id = posBackendOrderId(row.order)) {
        return u'#' + QString::number(*id);
    }
    return posBackendOrderIdLabel(this, row.order, row.refused);
}

QStringList PosOrderHistoryPage::rowChips(const PosHistoryRow& row) const
{
    const QString none = textIn(this, both("Not Provided", "لايوجد"));
    const auto orNone = [&none](const QString& value) { return value.trimmed().isEmpty() ? none : value; };
    if (!row.order.customer) {
        return {none, none};
    }
    return {orNone(row.order.customer->fullName), orNone(phoneText(row.order.customer->phoneNumber))};
}

QString PosOrderHistoryPage::rowStatus(const PosHistoryRow& row) const
{
    // The order's own status, refused or not: the refusal reads in the
    // Order ID column, where the back-end's number would stand.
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
    // The card list's field and the table's hold the same text.
    for (AppSearchBar* bar : {m_search, m_tableSearch}) {
        if (bar && bar->text().trimmed() != trimmed) {
            bar->setText(trimmed);
        }
    }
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
        if (admits(order, true) && matches(order, m_query)) {
            rows.push_back(PosHistoryRow{order, false, anyRefused && m_refusedOrderIds.contains(order.id)});
            local.push_back(int(i));
        }
    }
    // The server's rows the till does not hold, and one row per key even
    // when the back-end answers one order twice.
    if (!m_server.empty()) {
        QSet<QString> keys;
        for (const PosHistoryRow& row : rows) {
            keys.insert(row.key());
        }
        for (const PosServerOrder& server : posServerOnly(m_local, m_server)) {
            PosHistoryRow row{server.order, true, false};
            if (admits(server.order, false) && !keys.contains(row.key())) {
                keys.insert(row.key());
                rows.push_back(std::move(row));
                local.push_back(-1);
            }
        }
    }
    m_rows = std::move(rows);
    m_rowLocal = std::move(local);
    followSelection();
    present();
}

bool PosOrderHistoryPage::admits(const PosOrderEntity& order, bool local) const
{
    switch (m_filter) {
    case OrderFilter::all:
        return true;
    case OrderFilter::currentSession:
        // The back-end's orders are never this session's.
        return local && m_sessionId && order.posSessionId == m_sessionId;
    case OrderFilter::onProcess:
        return posStatusType(order) == OrderStatusType::inProgress;
    case OrderFilter::completed:
        return posStatusType(order) == OrderStatusType::completed;
    }
    return true;
}

void PosOrderHistoryPage::followSelection()
{
    // The selected sale may have been given its back-end id (or changed
    // otherwise) since it was chosen: the pane follows it.
    if (!m_selected || m_selected->fromServer) {
        return;
    }
    for (const PosOrderEntity& order : m_local) {
        if (sameOrder(order, m_selected->order)) {
            if (order.id != m_selected->order.id) {
                m_detailsShownFor.clear();
            }
            m_selected->order = order;
            m_selected->refused = m_refusedOrderIds.contains(order.id);
            return;
        }
    }
}

void PosOrderHistoryPage::setFilter(OrderFilter filter)
{
    if (filter == m_filter) {
        return;
    }
    // The query, the back-end's answer and the selection stay.
    m_filter = filter;
    rebuildFilters();
    merge();
}

void PosOrderHistoryPage::setView(const QString& view)
{
    const QString next = view == kTableView ? kTableView : kCardsView;
    if (next == m_view) {
        return;
    }
    // The filter, the query and the selection stay.
    m_view = next;
    rebuildFilters();
    present();
}

void PosOrderHistoryPage::rebuildFilters()
{
    // Only the window's own form is built, once the page knows its width.
    // Replaced whole (a tab reports its tap from inside itself, so the old
    // ones go once the tap has returned).
    auto* headerRow = static_cast<QHBoxLayout*>(m_wideHeader->layout());
    while (QLayoutItem* item = headerRow->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    m_tabs = nullptr;
    m_viewSwitch = nullptr;
    auto* chipsRow = static_cast<QHBoxLayout*>(m_chipsHolder->layout());
    if (m_chips) {
        chipsRow->removeWidget(m_chips);
        m_chips->hide();
        m_chips->deleteLater();
        m_chips = nullptr;
    }
    if (!m_sized) {
        return;
    }
    const auto label = [this](const FilterText& f) { return textIn(this, both(f.en, f.ar)); };
    if (!m_wide) {
        // Every filter but "All", which the strip offers itself.
        AppFilterStrip<QString>::Args chips;
        for (const FilterText& f : kFilters) {
            if (f.filter != OrderFilter::all) {
                chips.nodes << AppFilterNode<QString>{.value = QString::fromLatin1(f.key), .label = label(f)};
            }
        }
        if (m_filter != OrderFilter::all) {
            chips.selected = orderFilterKey(m_filter);
        }
        chips.allLabel = label(kFilters[0]);
        chips.onSelected = [this](const std::optional<QString>& key) {
            setFilter(key ? orderFilterFromKey(*key).value_or(OrderFilter::all) : OrderFilter::all);
        };
        m_chips = new AppFilterStrip<QString>(std::move(chips));
        m_chips->setObjectName(QStringLiteral("historyFilterChips"));
        chipsRow->addWidget(m_chips);
        return;
    }
    QList<AppStatusTab> tabs;
    for (const FilterText& f : kFilters) {
        tabs << AppStatusTab{.key = QString::fromLatin1(f.key), .label = label(f)};
    }
    m_tabs = new AppStatusTabs(tabs, orderFilterKey(m_filter), [this](const QString& key) {
        if (const std::optional<OrderFilter> f = orderFilterFromKey(key)) {
            setFilter(*f);
        }
    });
    m_tabs->setObjectName(QStringLiteral("historyFilterTabs"));
    headerRow->addWidget(m_tabs, 1);
    QList<std::pair<QString, AppSegmentedToggleBase::Item>> views;
    const auto viewItem = [this](const StrokeIcon& icon, const BilingualText& text) {
        AppSegmentedToggleBase::Item item;
        item.icon = icon;
        item.tooltip = textIn(this, text);
        item.iconSize = 20;
        item.width = 38;
        item.height = 35;
        item.selectedBgColor = isDark(this) ? colorScheme(this).surfaceContainerHighOr() : colorScheme(this).surface;
        return item;
    };
    views.append({kCardsView, viewItem(BarGlyphs::grid(), both("Cards", "بطاقات"))});
    views.append({kTableView, viewItem(BarGlyphs::menu(), both("Table", "جدول"))});
    auto* toggle = new AppSegmentedToggle<QString>(m_view, views, [this](const QString& v) { setView(v); }, 8, 5);
    toggle->setObjectName(QStringLiteral("historyViewSwitch"));
    toggle->setAccessibleName(textIn(this, both("View", "طريقة العرض")));
    m_viewSwitch = toggle;
    headerRow->addWidget(toggle, 0, Qt::AlignVCenter);
}

void PosOrderHistoryPage::present()
{
    // Nothing is filled before the page knows its width: the list or the
    // table, whichever it turns out to be, is filled once.
    if (m_sized) {
        showRows();
    }
    const bool empty = m_rows.empty();
    const bool table = showsTable();
    m_wideHeader->setVisible(m_wide);
    m_chipsHolder->setVisible(!m_wide);
    m_cards->setVisible(!table);
    m_cardsDetailFrame->setVisible(m_wide && !table);
    m_tableView->setVisible(table);
    m_footer->setVisible(m_wide);
    // The narrow column keeps the page's 16; the wide views sit 20 from the
    // window's sides, 10 from the header.
    m_cards->layout()->setContentsMargins(m_wide ? QMargins(20, 10, 20, 10) : QMargins(16, 12, 16, 0));
    showDetails();
    m_empty->setText(m_query.isEmpty() ? textIn(this, both("No orders yet", "لا توجد طلبات بعد"))
                                            : textIn(this, both("No orders match your search", "لا توجد طلبات مطابقة لبحثك")));
    // The table says it has no rows itself.
    m_empty->setVisible(empty && !table);
    m_list->setVisible(!empty && !table);
    m_note->setText(textIn(this, both("Server not reached. Showing this till's orders only.",
                                      "تعذر الوصول إلى الخادم. تُعرض طلبات هذا الجهاز فقط.")));
    m_note->setVisible(m_searchFailed);
}

void PosOrderHistoryPage::openRow(int index)
{
    if (index < 0 || index >= int(m_rows.size())) {
        return;
    }
    const PosHistoryRow& row = m_rows[std::size_t(index)];
    if (m_wide) {
        selectRow(index);
        return;
    }
    const QString query = row.fromServer ? QStringLiteral("?server=") + QString::number(row.order.id)
                                         : QStringLiteral("?id=") + QString::number(row.order.id);
    const QString location = resolvePath(TillRoutes::posOrderDetails) + query;
    // The back-end's order goes along with its lines, as the search found it.
    if (row.fromServer && m_services.pushWith) {
        const auto found = std::find_if(m_server.begin(), m_server.end(),
                                        [&row](const PosServerOrder& server) { return server.order.id == row.order.id; });
        if (found != m_server.end()) {
            m_services.pushWith(location, makeExtra(*found));
            return;
        }
    }
    m_services.navigation.push(location);
}

void PosOrderHistoryPage::selectRow(int index)
{
    if (index < 0 || index >= int(m_rows.size())) {
        return;
    }
    m_selected = m_rows[std::size_t(index)];
    m_list->viewport()->update();
    showDetails();
}

void PosOrderHistoryPage::clearSelection()
{
    m_selected.reset();
    m_list->viewport()->update();
    showDetails();
}

void PosOrderHistoryPage::showDetails()
{
    // Only the pane of the view on screen holds the details; built once per
    // order and view.
    const bool table = showsTable();
    const QString shownFor = !m_wide || !m_selected ? QString()
                                                    : (table ? QStringLiteral("table|") : QStringLiteral("cards|"))
                                                          + m_selected->key() + u'|' + QString::number(m_selected->order.id);
    placeTableView();
    if (m_wide && !table && !m_cardsDetail) {
        m_cardsDetail = new AppDetailPane(
            {nullptr, textIn(this, both("Select an order to see its details", "اختر طلبًا لعرض تفاصيله"))});
        m_cardsDetail->setObjectName(QStringLiteral("historyDetailPane"));
        m_cardsDetailFrame->layout()->addWidget(m_cardsDetail);
        m_detailsShownFor = QStringLiteral("-");
    }
    if (shownFor == m_detailsShownFor && (shownFor.isEmpty() || m_details)) {
        return;
    }
    m_detailsShownFor = shownFor;
    if (m_details) {
        m_details->hide();
        m_details->deleteLater();
        m_details = nullptr;
    }
    if (!shownFor.isEmpty()) {
        PosOrderDetailsPage::InPane pane;
        // The table's details close to give the table back its columns; the
        // cards' pane stays until another card is chosen.
        if (table) {
            pane.onClose = [this] { clearSelection(); };
        }
        if (m_selected->fromServer) {
            pane.found = PosServerOrder{m_selected->order, {}};
            for (const PosServerOrder& server : m_server) {
                if (server.order.id == m_selected->order.id) {
                    pane.found = server;
                }
            }
        }
        m_details = new PosOrderDetailsPage(m_services, PosOrderDetailsPage::Which{m_selected->order.id, m_selected->fromServer},
                                            std::move(pane));
    }
    if (table) {
        if (m_cardsDetail && m_cardsDetail->child()) {
            m_cardsDetail->setChild(nullptr);
        }
        if (m_details) {
            m_tableDetail->layout()->addWidget(m_details);
        }
        m_tableFrame->setDetailOpen(m_details != nullptr);
        markSelectedRow();
    } else {
        m_tableFrame->setDetailOpen(false);
        if (m_cardsDetail && (m_details || m_cardsDetail->child())) {
            m_cardsDetail->setChild(m_details);
        }
    }
    placeTableView();
}

void PosOrderHistoryPage::applySearchHints()
{
    // Every width's field reads "search", and is named by what it reads, in
    // the language shown (the fields are made before the page knows its
    // language).
    const QString hint = textIn(this, both("search", "بحث"));
    for (AppSearchBar* field : {m_search, m_tableSearch}) {
        field->setPlaceholderText(hint);
        field->setAccessibleName(hint);
    }
}

void PosOrderHistoryPage::placeTableView()
{
    // 20 from the window's start, 10 above and below, and 20 from its end
    // until the details take that edge.
    const int end = m_tableFrame->isDetailOpen() ? 0 : 20;
    m_tableView->layout()->setContentsMargins(isRightToLeft() ? QMargins(end, 10, 20, 10) : QMargins(20, 10, end, 10));
    const int searchEnd = 20 - end;
    m_tableSearchRow->layout()->setContentsMargins(isRightToLeft() ? QMargins(searchEnd, 0, 0, 0) : QMargins(0, 0, searchEnd, 0));
}

void PosOrderHistoryPage::showRows()
{
    // Another query is another list: shown afresh from its top. Rows that
    // come and go while the query stays (a new sale, an answer) are matched
    // by key, so the view keeps its place.
    const bool newList = m_shownQuery != m_query || m_shownFilter != m_filter;
    m_shownQuery = m_query;
    m_shownFilter = m_filter;
    // Only the view on screen is kept up to date; the other catches up when
    // the window changes.
    if (showsTable()) {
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
        model->setKeyOf({});
        model->setRows(std::move(values), false);
        model->setKeyOf(&historyKeyOf);
    } else {
        model->setRows(std::move(values), false);
    }
    m_list->viewport()->update();
}

void PosOrderHistoryPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= AppBreakpoints::medium;
    if (!m_sized || wide != m_wide) {
        m_sized = true;
        m_wide = wide;
        applySearchHints();
        rebuildFilters();
        present();
    }
}

void PosOrderHistoryPage::openKey(const QString& key)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key() == key) {
            openRow(int(i));
            return;
        }
    }
}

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
        p.drawText(text, startAlignment(cell.rtl) | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(cell.text, Qt::ElideRight, text.width()));
        p.restore();
    };
    AppGridColumn total =
        column(QStringLiteral("total"), t("Total Price", "السعر الإجمالي"), GridColumnKind::number, true, 140, 160);
    total.numberFormat = QStringLiteral("0.00");
    total.textOf = [this](const QVariant& value, const AppGridRow&) -> QString {
        return moneyInText(this, historyAmountOf(value));
    };
    // Painted as every price is: the amount, then the riyal sign at its
    // reading end, the pair at the cell's end.
    total.renderer = AppDataColumn::priceRenderer([](const QVariant& value) { return std::optional(historyAmountOf(value).text()); });
    // The cell holds the instant; its words are made when it is drawn (only
    // the rows on screen), and say "Today" on the day they are read.
    AppGridColumn created =
        column(QStringLiteral("createdAt"), t("Creation Time", "وقت الإنشاء"), GridColumnKind::text, false, 220, 240);
    created.textOf = [this](const QVariant& value, const AppGridRow&) -> QString {
        return localizedDateTime(this, QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC));
    };
    AppGridColumn reference =
        column(QStringLiteral("referenceNo"), t("Reference No.", "الرقم المرجعي"), GridColumnKind::text, true, 170, 180);
    // A reference (Latin letters, digits and dashes) reads in its own order in
    // an Arabic table too; the awaiting-sync words in its place do not.
    reference.textOf = [](const QVariant& value, const AppGridRow&) {
        const QString text = value.toString();
        return firstStrongDirection(text) == Qt::LeftToRight ? ltrIsolate(text) : text;
    };
    return {reference,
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
    PosHistoryRow source;
    AppGridRow cells;
};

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
                         {orderId, posBackendOrderIdLabel(this, order, row.refused)},
                         {customer, named ? order.customer->fullName : none},
                         {phone, phoned ? phoneText(*order.customer->phoneNumber) : none},
                         {status, rowStatus(row)},
                         {total, order.totalPrice.toRiyals()},
                         {createdAt, order.createdAt.toMSecsSinceEpoch()}};
    m_tableRows.insert(key, made);
    return made;
}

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
        if (row && row->source.order == next[i + added]) {
            kept[i + added] = row;
        }
    }
    m_localTableRows = std::move(kept);
}

QList<AppGridRow> PosOrderHistoryPage::tableRows() const
{
    QList<AppGridRow> out;
    out.reserve(qsizetype(m_rows.size()));
    // Kept across queries (the rows a query hides come back with the next
    // one); started over when it outgrows what the page holds.
    if (m_tableRows.size() > 2 * qsizetype(m_local.size() + m_server.size()) + 64) {
        m_tableRows.clear();
        m_localTableRows.assign(m_local.size(), nullptr);
    }
    if (m_localTableRows.size() != m_local.size()) {
        m_localTableRows.assign(m_local.size(), nullptr);
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const PosHistoryRow& row = m_rows[i];
        const int local = i < m_rowLocal.size() ? m_rowLocal[i] : -1;
        // A till order's row is checked against the order once per list
        // the till delivers, not once per keystroke.
        if (local >= 0) {
            std::shared_ptr<const TableRow>& slot = m_localTableRows[std::size_t(local)];
            if (!slot || slot->source.refused != row.refused) {
                slot = tableRowOf(row);
            }
            out.append(slot->cells);
        } else {
            out.append(tableRowOf(row)->cells);
        }
    }
    return out;
}

void PosOrderHistoryPage::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), pageBackground(this)); }

std::shared_ptr<QObject> makePosOrderHistoryPage(OrderHistoryServices services)
{
    return std::make_shared<PosOrderHistoryPage>(std::move(services));
}

} // namespace zarvo
