#pragma once

// The orders page: its own orders holder (closed with the page), the first
// events, and the adaptive shell: from 920 wide a header band with the
// status tabs, the dataset toggle and the view switch over the cards view
// (list and detail), the table or the kitchen board; below 920 the compact
// list with its own detail page. One listener shows each operation's outcome,
// and one prints the driver's slip when an order has just been set ready.

#include "features/orders_management/view/order_action_controls.h"
#include "features/orders_management/view/order_detail_view.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

namespace zarvo {

class AppPageScaffold;
class OrdersKitchenView;
class OrdersListPane;
class OrdersTableView;
struct OrderOutcomeCopy;

// What the global search may hand the page: its text and the first page it
// found already.
struct OrdersPrefill {
    QString query;
    std::optional<OrderResponseEntity> preloaded;
};

class OrdersPage : public QWidget {
    Q_OBJECT
public:
    OrdersPage(std::shared_ptr<OrdersBloc> bloc, std::shared_ptr<const OrdersPageServices> services,
               std::optional<OrdersPrefill> prefill = std::nullopt, QWidget* parent = nullptr);
    ~OrdersPage() override;

    [[nodiscard]] const std::shared_ptr<OrdersBloc>& bloc() const { return m_view.bloc; }
    [[nodiscard]] AppPageScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] bool isCompact() const;
    [[nodiscard]] OrdersMobileDetailPage* mobileDetail() const { return m_mobile; }
    // The shell was built this many times.
    [[nodiscard]] int shellBuilds() const { return m_builds; }
    // Opens the compact page of an order (the list selected it already).
    void openMobileDetail(const OrderRef& order);
    // The footer's reload: the configuration, then the lists of the view.
    void reload();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onState();
    void buildShell();
    void showFeedback(const OperationFlow& previous, const OperationFlow& next);
    void showSuccessSheet(const OrderOutcomeCopy& copy);
    [[nodiscard]] QString shellKey() const;
    [[nodiscard]] std::vector<OrderTabDef> tabDefs() const;

    OrdersViewContext m_view;
    AppPageScaffold* m_scaffold = nullptr;
    // The panes and lists the last shell was given: those its scaffold left
    // unplaced (the other width's) go when the next shell is built.
    std::vector<QPointer<QWidget>> m_given;
    QPointer<OrdersMobileDetailPage> m_mobile;
    QString m_shellKey;
    OrdersState m_previous;
    int m_builds = 0;
};

} // namespace zarvo
