#pragma once

// The on-site order as a whole: its detail sections, a ring of delivered
// sections, and one action card per section grouped by who handles it, each
// offering the one step the driver can take next. Also the scan page, on
// which orders and sections are picked up with a keyboard-wedge scanner.

#include "features/orders_delivery/view/delivery_view_support.h"

#include <QWidget>
#include <optional>

namespace zarvo {

class AppActionButton;
class AppHardwareScannerPanel;
class AppPageScaffold;
class AppProgressRing;
class AppScannerDock;
class AppScannerHeader;
class ScanArbiter;
struct ScannerResult;

namespace delivery {

class SubOrderActionCard : public QWidget {
    Q_OBJECT
public:
    SubOrderActionCard(SubOrderPtr sub, std::function<void()> onScan, std::function<void()> onComplete, bool loading,
                       QWidget* parent = nullptr);
    [[nodiscard]] qint64 subId() const { return m_sub->id; }
    [[nodiscard]] SectionAction action() const { return m_action; }
    [[nodiscard]] AppActionButton* button() const { return m_button; }
    [[nodiscard]] QString hint() const { return m_hint; }

private:
    SubOrderPtr m_sub;
    SectionAction m_action;
    AppActionButton* m_button = nullptr;
    QString m_hint;
};

class OnSiteOrderPage : public QWidget {
    Q_OBJECT
public:
    OnSiteOrderPage(DeliveryScreenDeps deps, std::optional<OnSiteOrderDetailsArgs> args, QWidget* parent = nullptr);

    [[nodiscard]] OrderPtr mainOrder() const;
    [[nodiscard]] QList<SubOrderActionCard*> cards() const;
    [[nodiscard]] QStringList groupCaptions() const { return m_captions; }
    [[nodiscard]] AppProgressRing* ring() const { return m_ring; }
    [[nodiscard]] bool showsHeldDetails() const { return m_held; }
    [[nodiscard]] std::optional<qint64> pendingSubId() const { return m_pendingSub; }
    [[nodiscard]] QWidget* paymentCollectLink() const;
    void completeSub(const SubOrderPtr& sub);
    void scan(const SubOrderPtr& sub);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void onState();
    [[nodiscard]] SubOrderList subs() const;

    DeliveryScreenDeps m_deps;
    std::optional<OnSiteOrderDetailsArgs> m_args;
    Subscription m_retain;
    class DeliverySlot* m_slot = nullptr;
    QWidget* m_body = nullptr;
    AppProgressRing* m_ring = nullptr;
    QStringList m_captions;
    bool m_held = false;
    std::optional<qint64> m_pendingSub;
    quint64 m_pendingRequest = 0;
    OrdersDeliveryState m_last;
};

class ScanOrderPage : public QWidget {
    Q_OBJECT
public:
    ScanOrderPage(DeliveryScreenDeps deps, bool singleOrder, QWidget* parent = nullptr);
    ~ScanOrderPage() override;

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isSingleOrder() const { return m_single; }
    [[nodiscard]] ScanArbiter* arbiter() const { return m_arbiter.get(); }
    [[nodiscard]] AppScannerHeader* header() const { return m_header; }
    // One accepted code, as the arbiter hands it over.
    void onScan(const QString& value);
    void togglePause();
    void close();
    // The operation a scanned text becomes, on the holder's current lists.
    [[nodiscard]] ScanChoice choiceFor(const QString& value) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void arm();
    void syncSurface();
    void onState();
    void refresh();

    DeliveryScreenDeps m_deps;
    bool m_single;
    Subscription m_retain;
    std::shared_ptr<ScanArbiter> m_arbiter;
    AppHardwareScannerPanel* m_panel = nullptr;
    AppScannerHeader* m_header = nullptr;
    AppScannerDock* m_dock = nullptr;
    bool m_paused = false;
    bool m_busy = false;
    bool m_armed = false;
    quint64 m_request = 0;
    std::shared_ptr<class TimerHandle> m_afterScan;
};

} // namespace delivery
} // namespace zarvo
