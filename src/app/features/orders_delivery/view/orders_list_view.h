#pragma once

// The delivery rows as one scrolling column of cards: an order's card or a
// group's card, a loading placeholder, an error with Re-try, or an empty
// state. The cards are painted by a delegate over a keyed model, so a row
// that moves, comes or goes is reported as such (never a reset) and only
// the cards in view cost anything. Taps select the row and, in the compact
// form, open its page.

#include "features/orders_delivery/view/delivery_view_support.h"
#include "ui/widgets/app_paged_list.h"

#include <QHash>
#include <QListView>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace zarvo {

class AppFeedbackState;
class AppPullToRefresh;
class TimerHandle;

namespace delivery {

// One card of the list.
struct CardRow {
    Entry entry;
    OrderPtr main;                    // a group's on-site main order
    bool selected = false;            // an order card in the wide form
    std::optional<qint64> selectedSub; // a group's selected section
    bool opensPages = false;          // the compact form opens pages itself
};
[[nodiscard]] QString cardKey(const Entry& entry);

// The rows in model form; the text assistive technology reads per card.
class OrdersListModel final : public AppPagedListModel {
    Q_OBJECT
public:
    using AppPagedListModel::AppPagedListModel;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] const CardRow& card(int row) const;
    bool arabic = false;
    QString language = QStringLiteral("en");
};

class OrdersListView : public QWidget {
    Q_OBJECT
public:
    enum class Showing { skeleton, error, empty, rows };
    OrdersListView(DeliveryScreenDeps deps, bool wide, QWidget* parent = nullptr);
    ~OrdersListView() override;

    // Renders the holder's state (called on each of its changes).
    void render(const OrdersDeliveryState& state);

    [[nodiscard]] Showing showing() const { return m_showing; }
    [[nodiscard]] QListView* listView() const { return m_list; }
    [[nodiscard]] OrdersListModel* model() const { return m_model; }
    [[nodiscard]] AppFeedbackState* feedback() const { return m_feedback; }
    [[nodiscard]] QWidget* skeleton() const { return m_skeleton; }

    // Pull to refresh on the cards and on the error or empty view: a drag
    // down from the top of the list runs onRefresh (the compact page's).
    // The pulls sit inside the list, so they see the cards' own presses and
    // the list's scroll position.
    void setPullToRefresh(std::function<void()> onRefresh);
    // Off: a drag only scrolls, and no indicator is drawn.
    void setPullEnabled(bool enabled);
    [[nodiscard]] AppPullToRefresh* cardsPull() const { return m_cardsPull; }

    // What a tap does, as the pointer would do it.
    void tapCard(int row);
    void tapSection(int row, int sectionIndex);
    void toggleBand(int row);
    [[nodiscard]] bool isBandOpen(int row) const;
    // The rectangle of a card's part in the viewport (tests, accessibility).
    enum class Part { card, link, bandHeader, section, timeLeft };
    [[nodiscard]] QRect partRect(int row, Part part, int sectionIndex = 0) const;
    // Repaints the time-left chips in view; answers how many.
    int tickTimeLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class OrderCardDelegate;
    void showOnly(QWidget* widget, Showing showing);
    void onTap(int row, QPoint posInRow);
    void openOrder(const OrderPtr& order);
    void openGroup(const CardRow& card);
    void tapGroupSection(const CardRow& card, const SubOrderPtr& sub);
    [[nodiscard]] bool bandOpen(const QString& key, bool anySelected) const;

    DeliveryScreenDeps m_deps;
    bool m_wide;
    QStackedLayout* m_stack = nullptr;
    QListView* m_list = nullptr;
    OrdersListModel* m_model = nullptr;
    class OrderCardDelegate* m_delegate = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_feedbackHost = nullptr;
    AppPullToRefresh* m_cardsPull = nullptr;
    AppPullToRefresh* m_feedbackPull = nullptr;
    AppFeedbackState* m_feedback = nullptr;
    Showing m_showing = Showing::skeleton;
    std::shared_ptr<TimerHandle> m_tick;
    // The bands' folds, by their keys; a band first seen opens when a row is selected.
    mutable QHash<QString, bool> m_open;
    std::optional<OrdersListState> m_lastList;
    QString m_lastFeedback;
};

} // namespace delivery
} // namespace zarvo
