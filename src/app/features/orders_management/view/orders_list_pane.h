#pragma once

// The card list of the orders page: the search bar and result count, then
// the orders of the list on screen as cards under day dividers. Rows are
// keyed by (type, id), so a realtime change inserts, moves or removes the
// orders it touches and the selection, scroll position and focus stay.
// Wide: a tap (or Enter on the current row) selects the order for the
// detail pane; compact: it opens the order's own page.

#include "core/helpers/subscription.h"
#include "features/orders_management/view/order_action_controls.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>
#include <functional>

class QPainter;
class QStyleOptionViewItem;

namespace zarvo {

class AppPagedList;
class AppSearchBar;
class KitLabel;

class OrdersListPane : public QWidget {
    Q_OBJECT
public:
    struct Args {
        OrdersViewContext view;
        bool compact = false;
        // Compact: opens the order's page (the pane has selected it first).
        std::function<void(const OrderRef&)> onOpen{};
        // The time the cards measure from; none: the process clock.
        std::function<QDateTime()> now{};
        // Hides the search bar (the compact app bar has its own).
        bool showSearch = true;
    };
    explicit OrdersListPane(Args args, QWidget* parent = nullptr);
    ~OrdersListPane() override;

    [[nodiscard]] AppPagedList* list() const { return m_list; }
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] KitLabel* resultCount() const { return m_count; }
    // The row of an order in the list, -1 when it is not listed.
    [[nodiscard]] int rowOf(const OrderEntity& order) const;
    // Taps the row (tests, keyboard).
    void activateRow(int row);
    // Card rows painted so far (each row once per paint of it).
    [[nodiscard]] int paintedRows() const { return m_painted; }

    static constexpr int kCardHeight = 112;
    static constexpr int kCompactCardHeight = 100;
    static constexpr int kDividerHeight = 40;

private:
    void render();
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option, const std::any& row);
    [[nodiscard]] QDateTime now() const;
    // The order's creation time as a row shows it.
    [[nodiscard]] const QString& createdText(const QDateTime& createdAt, const QDateTime& at, bool arabic);

    Args m_args;
    AppSearchBar* m_search = nullptr;
    KitLabel* m_count = nullptr;
    AppPagedList* m_list = nullptr;
    Subscription m_tick;
    OrderPage m_shown;
    QString m_shownScope;
    std::optional<std::pair<int, qint64>> m_selected;
    int m_painted = 0;
    QHash<qint64, QString> m_dayLabels; // by creation instant
    qint64 m_labelMinute = -1;
    bool m_labelArabic = false;
    QHash<qint64, QString> m_createdTexts; // by creation instant
    qint64 m_createdMinute = -1;
    bool m_createdArabic = false;
};

// "24 Orders" from a list's totals, empty when unknown.
[[nodiscard]] QString ordersResultCountText(const OrderPage& list, OrderDataset dataset, bool arabic);

} // namespace zarvo
