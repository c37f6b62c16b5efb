#pragma once

// The delivery page and its shell: one list of the driver's orders and
// section groups that the dataset, the status, the search and the filters
// narrow, the scan and wallet entries, and on wide windows the selected order
// beside the list. A list refused for want of attendance shows the
// attendance notice (once at a time); any other failure a flash.

#include "features/orders_delivery/view/delivery_view_support.h"

#include <QWidget>

namespace zarvo {

class AppPageScaffold;
class AppSearchBar;
class KitLabel;

namespace delivery {

class OrdersListView;
class DeliveryOrderDetailPane;

// Opens the attendance notice unless it is up; it counts as up until it closes.
void showAttendanceNotice(QWidget* context, const DeliveryNavigation& navigation,
                          const std::shared_ptr<AttendanceNotice>& notice);

// The dataset counts of the tabs and the status tab counts, as the shell shows them.
struct DatasetCounts {
    int all = 0;
    int orders = 0;
    int subOrders = 0;
};
[[nodiscard]] DatasetCounts datasetCounts(const OrdersDeliveryState& state);
[[nodiscard]] int statusTabCount(const OrdersDeliveryState& state, const QString& statusEn);

class DeliveryListPane : public QWidget {
    Q_OBJECT
public:
    explicit DeliveryListPane(DeliveryScreenDeps deps, QWidget* parent = nullptr);
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] QString resultCount() const;
    [[nodiscard]] OrdersListView* list() const { return m_list; }

private:
    void onState();
    DeliveryScreenDeps m_deps;
    AppSearchBar* m_search = nullptr;
    class DeliverySlot* m_filterButton = nullptr;
    KitLabel* m_count = nullptr;
    OrdersListView* m_list = nullptr;
    OrdersDeliveryState m_last;
};

class OrdersDeliveryShell : public QWidget {
    Q_OBJECT
public:
    explicit OrdersDeliveryShell(DeliveryScreenDeps deps, QWidget* parent = nullptr);
    ~OrdersDeliveryShell() override;

    [[nodiscard]] AppPageScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] OrdersListView* compactList() const { return m_compactList; }
    [[nodiscard]] DeliveryListPane* listPane() const { return m_pane; }
    [[nodiscard]] DeliveryOrderDetailPane* detailPane() const { return m_detail; }
    [[nodiscard]] QWidget* datasetTabs() const { return m_tabs; }
    [[nodiscard]] QWidget* statusChips() const { return m_chips; }
    [[nodiscard]] QString summary() const;

    // The shell's actions.
    void selectDataset(DeliveryDataset dataset);
    void selectStatus(const std::optional<QString>& value);
    void openFilters();
    void widenSearchScope();
    void refresh();
    void search(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildScaffold();
    // Builds the bottom bar again: it shows the session's tabs in the
    // screen's language, and the session's rights may come after the page.
    void renewBottomBar();
    void onState();
    void renderChrome();

    DeliveryScreenDeps m_deps;
    Subscription m_retain;
    Subscription m_session;
    class DeliverySlot* m_host = nullptr;
    // The landing's bar below 920 (none without the hook).
    class DeliverySlot* m_bottomBar = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    QWidget* m_compactBody = nullptr;
    OrdersListView* m_compactList = nullptr;
    DeliveryListPane* m_pane = nullptr;
    DeliveryOrderDetailPane* m_detail = nullptr;
    class DeliverySlot* m_tabs = nullptr;
    class DeliverySlot* m_chips = nullptr;
    class DeliverySlot* m_summary = nullptr;
    class DeliverySlot* m_header = nullptr;
    QWidget* m_footer = nullptr;
    int m_filterCount = -1;
    OrdersDeliveryState m_last;
};

// The route's page: hands the screens' state holder and services to the
// shell it shows.
class OrdersDeliveryPage : public QWidget {
    Q_OBJECT
public:
    explicit OrdersDeliveryPage(DeliveryScreenDeps deps, QWidget* parent = nullptr);
    [[nodiscard]] OrdersDeliveryShell* shell() const { return m_shell; }

private:
    OrdersDeliveryShell* m_shell = nullptr;
};

} // namespace delivery
} // namespace zarvo
