#pragma once

// "All Orders": the till's own orders, newest first, and, while the cashier
// searches, the location's orders the back-end found that this till does not
// hold. One row per order (matched by its reference or back-end id), so a
// new sale is one row inserted and never a reset. Cards in a compact window
// (an order opens its details page); from the wide width the cashier picks
// cards or a sortable table, and an order's details open in a pane beside
// them. Four filters narrow both.

#include "features/till/view/till_services.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

class AdaptiveAppBar;
class AppDataGrid;
class AppDataGridColumns;
class AppDetailPane;
class AppWideFooter;
class AppSegmentedToggleBase;
class AppStatusTabs;
class FilterStripView;
class PosOrderDetailsPage;
class TableWithDetail;
struct AppGridColumn;
struct AppGridRow;
class AppPagedListView;
class AppSearchBar;
class KitLabel;
class TimerHandle;

// The history's filters, in the order the tabs show them.
enum class OrderFilter { all, currentSession, onProcess, completed };
[[nodiscard]] QString orderFilterKey(OrderFilter filter);
[[nodiscard]] std::optional<OrderFilter> orderFilterFromKey(const QString& key);

// One row of the history.
struct PosHistoryRow {
    PosOrderEntity order;
    // Found by the back-end's search, not held by this till.
    bool fromServer = false;
    // Its e-invoice was refused.
    bool refused = false;
    // The key rows are matched by across changes.
    [[nodiscard]] QString key() const;
};

class PosOrderHistoryPage : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDebounce{400};
    // The wide window's two views.
    static inline const QString kCardsView = QStringLiteral("cards");
    static inline const QString kTableView = QStringLiteral("table");

    explicit PosOrderHistoryPage(OrderHistoryServices services, QWidget* parent = nullptr);
    ~PosOrderHistoryPage() override;

    // What the list shows now, top first.
    [[nodiscard]] const std::vector<PosHistoryRow>& rows() const { return m_rows; }
    [[nodiscard]] AppPagedListView* list() const { return m_list; }
    [[nodiscard]] AppDataGrid* table() const { return m_table; }
    // The window is wide and the cashier chose the table.
    [[nodiscard]] bool showsTable() const { return m_wide && m_view == kTableView; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    // The wide window's view: "cards" (first) or "table". Kept while the
    // window is narrow.
    [[nodiscard]] QString view() const { return m_view; }
    void setView(const QString& view);
    [[nodiscard]] OrderFilter filter() const { return m_filter; }
    void setFilter(OrderFilter filter);
    // The order whose details a wide window shows beside the list.
    [[nodiscard]] const std::optional<PosHistoryRow>& selected() const { return m_selected; }
    // The details shown in the pane of the view on screen; none.
    [[nodiscard]] PosOrderDetailsPage* shownDetails() const;
    [[nodiscard]] AppDetailPane* cardsDetailPane() const { return m_cardsDetail; }
    [[nodiscard]] TableWithDetail* tableFrame() const { return m_tableFrame; }
    // The card list's search field, and the table's own.
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] AppSearchBar* tableSearchBar() const { return m_tableSearch; }
    // The wide window's filter tabs and view switch; the narrow one's chips.
    [[nodiscard]] AppStatusTabs* filterTabs() const { return m_tabs; }
    [[nodiscard]] AppSegmentedToggleBase* viewSwitch() const { return m_viewSwitch; }
    [[nodiscard]] FilterStripView* filterChips() const { return m_chips; }
    // The wide window's footer with its reload; hidden in a narrow one.
    [[nodiscard]] AppWideFooter* footer() const { return m_footer; }
    // The note over the list when the back-end's search failed; empty otherwise.
    [[nodiscard]] QString searchNote() const;
    // The first line of a row's card: "#<id>", else "Awaiting sync" / "Refused by server".
    [[nodiscard]] QString rowTitle(const PosHistoryRow& row) const;
    [[nodiscard]] QString rowStatus(const PosHistoryRow& row) const;
    // The customer's chips on a row's card: the name, then the phone, each
    // "Not Provided" when the order has none.
    [[nodiscard]] QStringList rowChips(const PosHistoryRow& row) const;
    // The heading the cards show over a row: "Older or on other tills" over
    // the first of the back-end's orders, else nothing.
    [[nodiscard]] QString headingAbove(int index) const;

    // The search as the field sends it, after its debounce.
    void search(const QString& query);
    // A wide window shows the row's details in its pane, a narrow one opens
    // them on a page of their own.
    void openRow(int index);
    // Chooses the row whose details a wide window shows beside the list.
    void selectRow(int index);
    // Empties the pane.
    void clearSelection();

    // The table's columns and one row per history row (the row's key in its
    // hidden "_id" cell).
    [[nodiscard]] QList<AppGridColumn> tableColumns() const;
    [[nodiscard]] QList<AppGridRow> tableRows() const;

    // Whether a local order matches a query: its id, reference, customer's
    // name or phone contain it, digits compared as typed.
    [[nodiscard]] static bool matches(const PosOrderEntity& order, const QString& query);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showRows();
    void openKey(const QString& key);
    QCoro::Task<void> runServerSearch(QString query, int generation);
    void merge();
    void present();
    [[nodiscard]] int headingSpace(int index) const;
    void rebuildBar();
    void rebuildFilters();
    void showDetails();
    [[nodiscard]] bool admits(const PosOrderEntity& order, bool local) const;
    void placeTableView();
    void applySearchHints();
    void followSelection();
    void openStreams();
    // Drops the selection and follows the streams afresh.
    void reload();
    void markSelectedRow();
    void placeFooter();

    OrderHistoryServices m_services;
    AdaptiveAppBar* m_bar = nullptr;
    AppWideFooter* m_footer = nullptr;
    QObject* m_streams = nullptr;
    AppSearchBar* m_search = nullptr;
    KitLabel* m_note = nullptr;
    AppPagedListView* m_list = nullptr;
    AppDataGrid* m_table = nullptr;
    KitLabel* m_empty = nullptr;
    QWidget* m_wideHeader = nullptr;
    AppStatusTabs* m_tabs = nullptr;
    AppSegmentedToggleBase* m_viewSwitch = nullptr;
    QWidget* m_chipsHolder = nullptr;
    FilterStripView* m_chips = nullptr;
    QWidget* m_cards = nullptr;
    QWidget* m_cardsDetailFrame = nullptr;
    AppDetailPane* m_cardsDetail = nullptr;
    QWidget* m_tableView = nullptr;
    AppSearchBar* m_tableSearch = nullptr;
    QWidget* m_tableSearchRow = nullptr;
    TableWithDetail* m_tableFrame = nullptr;
    QWidget* m_tableDetail = nullptr;
    std::unique_ptr<AppDataGridColumns> m_gridColumns;
    QPointer<PosOrderDetailsPage> m_details;
    // What the pane shows: the row's key and the view, to build it once.
    QString m_detailsShownFor;
    bool m_wide = false;
    QString m_view = kCardsView;
    OrderFilter m_filter = OrderFilter::all;
    std::optional<qint64> m_sessionId;
    std::optional<PosHistoryRow> m_selected;
    // The table's row of each order as last built: rebuilt only when the
    // order changed (formatting ten thousand dates each keystroke would not
    // keep up with typing). Dropped when the language changes.
    struct TableRow;
    [[nodiscard]] std::shared_ptr<const TableRow> tableRowOf(const PosHistoryRow& row) const;
    void keepTableRows(const std::vector<PosOrderEntity>& next);
    mutable QHash<QString, std::shared_ptr<const TableRow>> m_tableRows;
    // The table row of each till order, by its place in `m_local`; empty
    // slots are looked up again.
    mutable std::vector<std::shared_ptr<const TableRow>> m_localTableRows;
    std::vector<PosOrderEntity> m_local;
    std::vector<PosServerOrder> m_server;
    std::vector<PosHistoryRow> m_rows;
    // The place in `m_local` of each row; -1 for the back-end's rows.
    std::vector<int> m_rowLocal;
    // The page has had its width: the list or table is filled from then on.
    bool m_sized = false;
    QSet<qint64> m_refusedOrderIds;
    QString m_query;
    // The query the view on screen shows.
    std::optional<QString> m_shownQuery;
    OrderFilter m_shownFilter = OrderFilter::all;
    int m_generation = 0;
    bool m_searchFailed = false;
};

[[nodiscard]] std::shared_ptr<QObject> makePosOrderHistoryPage(OrderHistoryServices services);

} // namespace zarvo
