#pragma once

// One delivery order or section in detail: the compact details page (the
// action bar at its foot) and the wide pane beside the order list (its
// actions in a header). Both follow the holder's selection; the page closes
// itself, and whatever is open over it, when its own entry leaves the lists.

#include "features/orders_delivery/view/delivery_view_support.h"

#include <QWidget>
#include <optional>

namespace zarvo {

class AppPageScaffold;

namespace delivery {

class DeliveryDetailSections;
class OrderDeliveryActionBar;

class OrderDetailsPage : public QWidget {
    Q_OBJECT
public:
    OrderDetailsPage(DeliveryScreenDeps deps, std::optional<OrderDetailsPageArgs> args, QWidget* parent = nullptr);
    ~OrderDetailsPage() override;

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] bool isNotified() const { return m_notified; }
    [[nodiscard]] OrderDeliveryActionBar* actionBar() const { return m_bar; }
    [[nodiscard]] DeliveryDetailSections* sections() const { return m_sections; }
    [[nodiscard]] AppPageScaffold* scaffold() const { return m_scaffold; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void onState();
    void notify();
    [[nodiscard]] OrderPtr shownOrder() const;
    [[nodiscard]] SubOrderPtr shownSub() const;

    DeliveryScreenDeps m_deps;
    std::optional<OrderDetailsPageArgs> m_args;
    Subscription m_retain;
    class DeliverySlot* m_slot = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    OrderDeliveryActionBar* m_bar = nullptr;
    DeliveryDetailSections* m_sections = nullptr;
    QString m_title;
    bool m_notified = false;
    quint64 m_notifyRequest = 0;
    OrdersDeliveryState m_last;
    QString m_shownKey;
};

class DeliveryOrderDetailPane : public QWidget {
    Q_OBJECT
public:
    explicit DeliveryOrderDetailPane(DeliveryScreenDeps deps, QWidget* parent = nullptr);

    [[nodiscard]] bool isEmptyPane() const { return m_empty; }
    [[nodiscard]] bool isNotified() const { return m_notified; }
    [[nodiscard]] std::optional<qint64> busySubId() const { return m_busySub; }
    [[nodiscard]] QList<QWidget*> headerActions() const { return m_headerActions; }
    [[nodiscard]] DeliveryDetailSections* sections() const { return m_sections; }
    // The pane's own actions, as the header and the sections run them.
    void completeSub(const SubOrderPtr& sub);
    void scanSub(const SubOrderPtr& sub);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void onState();
    void notify();
    [[nodiscard]] OrderPtr resolveOnSiteMain() const;
    QWidget* actionHeader(const OrderPtr& order, const SubOrderPtr& sub, bool readOnly, std::optional<bool> allDone);

    DeliveryScreenDeps m_deps;
    class DeliverySlot* m_slot = nullptr;
    DeliveryDetailSections* m_sections = nullptr;
    QList<QWidget*> m_headerActions;
    std::optional<qint64> m_shownId;
    std::optional<EntryKey> m_sectionsEntry; // the entry whose sections are shown
    std::optional<qint64> m_busySub;
    quint64 m_busyRequest = 0;
    quint64 m_notifyRequest = 0;
    std::optional<QString> m_promptedReference;
    bool m_notified = false;
    bool m_empty = true;
    bool m_compactHeader = false;
    OrdersDeliveryState m_last;
};

// A compact header's buttons show only their icons below this width.
inline constexpr int kCompactHeaderWidth = 640;

} // namespace delivery
} // namespace zarvo
