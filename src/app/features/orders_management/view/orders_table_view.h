#pragma once

// The orders of the list on screen as a data grid, beside the detail pane of
// the selected order. Rows are keyed "id:type" (main orders and sub-orders
// are numbered apart), so a realtime change moves, inserts or removes rows
// and the selection and scroll stay; the date sorts by the instant, not by
// its text.

#include "features/orders_management/view/order_action_controls.h"
#include "ui/widgets/footer/cursor_page_window.h"
#include "ui/widgets/table/app_data_column.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

namespace zarvo {

class AppDataGrid;
class AppPagesFooter;
class AppFeedbackState;
class AppSearchBar;
class KitLabel;
class OrdersDetailPane;
class TableWithDetail;

// "1042:order", "5:subOrder".
[[nodiscard]] QString orderRowKey(qint64 id, OrderType type);
// The order a row shows, none when the row is not one of the page's.
using OrderOfRow = std::function<OrderRef(const AppGridRow&)>;
// With `itemOf`, the status, type, payment and delivery cells are the
// order's chips in their tones; the reference is always in the primary ink.
[[nodiscard]] QList<AppGridColumn> buildOrderColumns(const QWidget* context, OrderOfRow itemOf = {});
[[nodiscard]] QList<AppGridRow> buildOrderRows(const QWidget* context, const std::vector<OrderRef>& orders,
                                               const OrderConfigEntity* config);
// The columns kept while the detail pane is open.
[[nodiscard]] QSet<QString> compactOrderColumns(OrderDataset dataset);

class OrdersTableView : public QWidget {
    Q_OBJECT
public:
    explicit OrdersTableView(OrdersViewContext view, QWidget* parent = nullptr);
    [[nodiscard]] AppDataGrid* grid() const { return m_grid; }
    [[nodiscard]] TableWithDetail* frame() const { return m_frame; }
    [[nodiscard]] OrdersDetailPane* detailPane() const { return m_detail; }
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    // The failed first load's message with Re-try, while it shows; else none.
    [[nodiscard]] AppFeedbackState* errorView() const { return m_error; }
    void selectRow(int shownRow);
    // The table pages through the loaded list: the footer turns the pages
    // it has fetched and asks for the next one from the last.
    [[nodiscard]] AppPagesFooter* pagesFooter() const { return m_footer; }
    [[nodiscard]] const CursorPageWindow& pageWindow() const { return *m_view.pageWindow; }
    void nextPage();
    void previousPage();
    void goToPage(int page);

private:
    [[nodiscard]] OrderOfRow orderOfRow() const;
    void render();
    // The box follows the search set elsewhere; see render().
    void followSearch(const QString& search);
    void showError(const std::optional<Failure>& failure);
    void showFooter(const OrderPage& list, const QString& key);
    void showPage();

    OrdersViewContext m_view;
    AppSearchBar* m_search;
    KitLabel* m_count;
    AppDataGrid* m_grid;
    AppFeedbackState* m_error = nullptr;
    std::optional<Failure> m_errorShown;
    QString m_searchShown;
    QString m_rowsKey; // the list the rows shown belong to
    AppPagesFooter* m_footer;
    TableWithDetail* m_frame;
    OrdersDetailPane* m_detail;
    OrderPage m_shown;
    int m_shownPage = 0;
    QString m_language;
    // Rows of the orders shown, by the order's copy: an unchanged order keeps its row.
    QHash<const OrderEntity*, AppGridRow> m_rows;
    std::vector<OrderRef> m_rowOrders;
    // The page's orders by row key, for the cells that paint an order's chips.
    std::shared_ptr<QHash<QString, OrderRef>> m_byKey = std::make_shared<QHash<QString, OrderRef>>();
};

} // namespace zarvo
