#pragma once

// The body of every screen that shows one delivery order or section: the
// notices that say what to do next, the payment, the delivery points, the
// client, the order information, the sections of an on-site order with
// their actions, and the items; or, for an entry that needs no action, the
// read-only form. Also the held-order view of the details and on-site pages.

#include "features/orders_delivery/view/delivery_view_support.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollBar;

namespace zarvo {

class AppTextLink;
class AppSpinner;
class AppDetailSections;

namespace delivery {

struct DetailSectionsArgs {
    OrderPtr order;
    SubOrderPtr subOrder;
    bool readOnly = false;
    bool needsNotify = false;
    std::optional<SubOrderList> onSiteSubs; // sorted by id
    std::function<void(const SubOrderPtr&)> onScan;
    std::function<void(const SubOrderPtr&)> onComplete;
    bool paymentInset = false;
    std::function<void()> onCollect;
    bool showSubOrders = true;
    bool scrollable = false;
    bool flat = true;
    // Sets the order on its way (the Notify link); the host keeps the request.
    std::function<void()> onNotify;
};

class DeliveryDetailSections : public QWidget {
    Q_OBJECT
public:
    DeliveryDetailSections(DetailSectionsArgs args, DeliveryScreenDeps deps, QWidget* parent = nullptr);
    // The Notify link shows a spinner and takes no tap while a step runs.
    void setNotifyBusy(bool busy);
    [[nodiscard]] QWidget* notifyNotice() const { return m_notify; }
    [[nodiscard]] AppTextLink* notifyLink() const { return m_notifyLink; }
    [[nodiscard]] QList<QWidget*> sections() const { return m_sections; }
    // The sections table's action buttons of a section, by its id (view, then step).
    [[nodiscard]] QList<QWidget*> sectionActions(qint64 subOrderId) const { return m_actions.value(subOrderId); }
    [[nodiscard]] QStringList sectionTitles() const;
    // The sections' own scroll bar when they scroll by themselves, else none.
    [[nodiscard]] QScrollBar* scrollBar() const;
    // Where the driver is in the sections: the offset still to be brought
    // back, else the scroll bar's; 0 without a scroll bar of their own.
    [[nodiscard]] int scrollOffset() const;
    // Brings the sections to `offset` once their content is tall enough,
    // as often as their layout changes until it is reached or the driver
    // scrolls by themselves.
    void keepScrollOffset(int offset);

private:
    QWidget* actionable();
    QWidget* held();
    QWidget* card(const QString& title, QWidget* body, std::optional<int> count = std::nullopt, QWidget* trailing = nullptr,
                  bool divider = true);
    QWidget* routeCard();
    QWidget* orderInfoCard();
    QWidget* subOrdersCard();
    QWidget* itemsCard(const ItemList& items);
    QWidget* subAction(const SubOrderPtr& sub);
    void confirmThen(const SubOrderPtr& sub);

    DetailSectionsArgs m_args;
    DeliveryScreenDeps m_deps;
    QList<QWidget*> m_sections;
    QStringList m_titles;
    QWidget* m_notify = nullptr;
    AppTextLink* m_notifyLink = nullptr;
    QHash<qint64, QList<QWidget*>> m_actions;
    AppDetailSections* m_body = nullptr;
    QPointer<QObject> m_restore; // lives while an offset is being brought back
    int m_restoreOffset = 0;
};

// The read-only view of an order or section that needs no action.
class OrderWithoutActionDetails : public QWidget {
    Q_OBJECT
public:
    OrderWithoutActionDetails(DeliveryItem target, QWidget* parent = nullptr);
    [[nodiscard]] QStringList cardTitles() const { return m_titles; }

private:
    QStringList m_titles;
};

// "Sun 18 Dec 2026".
[[nodiscard]] QString heldDate(const QWidget* context, const std::optional<QDateTime>& date);
// The payment label: the method, then " (Cash)" / " (Card)" when the customer's is known.
[[nodiscard]] QString heldPaymentLabel(const OrderEntity& order, bool arabic, const QString& language);

} // namespace delivery
} // namespace zarvo
