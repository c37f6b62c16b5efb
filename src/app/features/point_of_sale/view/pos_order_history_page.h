#pragma once

// "All Orders": the till's own orders, newest first, and, while the cashier
// searches, the location's orders the back-end found that this till does not
// hold. One row per order (matched by its reference or back-end id), so a
// new sale is one row inserted and never a reset. Cards in a compact window,
// a sortable table from the wide width.

#include "features/point_of_sale/view/till_services.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

class AdaptiveAppBar;
class AppDataGrid;
struct AppGridColumn;
struct AppGridRow;
class AppPagedListView;
class AppSearchBar;
class KitLabel;
class TimerHandle;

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
    static constexpr std::chrono::milliseconds kSearchDebounce{300};

    explicit PosOrderHistoryPage(TillServices services, QWidget* parent = nullptr);
    ~PosOrderHistoryPage() override;

    // What the list shows now, top first.
    [[nodiscard]] const std::vector<PosHistoryRow>& rows() const { return m_rows; }
    [[nodiscard]] AppPagedListView* list() const { return m_list; }
    [[nodiscard]] AppDataGrid* table() const { return m_table; }
    // The table stands in for the cards (the window is wide).
    [[nodiscard]] bool showsTable() const { return m_wide; }
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    // The note over the list when the back-end's search failed; empty otherwise.
    [[nodiscard]] QString searchNote() const;
    // The first line of a row's card: "#<id>", else "Awaiting sync" / "Refused by server".
    [[nodiscard]] QString rowTitle(const PosHistoryRow& row) const;
    [[nodiscard]] QString rowStatus(const PosHistoryRow& row) const;
    // The heading the cards show over a row: "Older or on other tills" over
    // the first of the back-end's orders, else nothing.
    [[nodiscard]] QString headingAbove(int index) const;

    // The search as the field sends it, after its debounce.
    void search(const QString& query);
    void openRow(int index);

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

    TillServices m_services;
    AdaptiveAppBar* m_bar = nullptr;
    AppSearchBar* m_search = nullptr;
    KitLabel* m_note = nullptr;
    AppPagedListView* m_list = nullptr;
    AppDataGrid* m_table = nullptr;
    KitLabel* m_empty = nullptr;
    bool m_wide = false;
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
    int m_generation = 0;
    bool m_searchFailed = false;
};

[[nodiscard]] std::shared_ptr<QObject> makePosOrderHistoryPage(TillServices services);

} // namespace zarvo
