#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

namespace zarvo {

class AppLinearBar;
class AppRouter;
class KitAnimation;
class EgsStatusRefresher;
class TillPresence;
class TimerHandle;

// The layer around every routed page that tells the certificate renewal
// whether someone is at the till: present while the last key press or
// pointer input in the window is less than three minutes old. Input is only
// observed, never taken: it still reaches the page.
//
// Over the landing screens it floats the till's status strips (not over the
// orders screens, and not while a dialog or sheet is open: hidden, they keep
// their timers and closings) and, while the renewal holds checkout, a thin
// running bar along the top edge.
class ZatcaRenewalLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kPresence{180};
    // Input closer than this to the previous one only moves the time.
    static constexpr std::chrono::seconds kQuietBeforeReport{1};
    // Below the top edge (and its safe-area inset): the till page's bar, the
    // other landing bars.
    static constexpr int kStripsTopOnTill = 56;
    static constexpr int kStripsTopElsewhere = 68;
    static constexpr int kRunningBarHeight = 3;

    // What the layer shows besides the page; each part may be missing.
    struct Surfaces {
        std::shared_ptr<EgsStatusRefresher> refresher;
        // Builds the strips column; "keep selling" is handed to it.
        std::function<QWidget*(std::function<void()> keepSelling, QWidget* parent)> strips;
    };

    // Where the current location stands for the layer.
    struct RouteFlags {
        bool landing = false;
        bool pointOfSale = false;
        bool orders = false;
        [[nodiscard]] static RouteFlags of(const QString& path);
        bool operator==(const RouteFlags&) const = default;
    };

    ZatcaRenewalLayer(std::shared_ptr<TillPresence> presence, AppRouter* router, QWidget* parent = nullptr,
                      Surfaces surfaces = {});
    ~ZatcaRenewalLayer() override;

    // Counts as input now.
    void touched();
    // The renewal strip's "Keep selling": back to the till page, and input.
    void keepSelling();

    [[nodiscard]] RouteFlags routeFlags() const { return m_flags; }
    [[nodiscard]] QWidget* strips() const { return m_strips; }
    [[nodiscard]] bool stripsShown() const;
    [[nodiscard]] bool runningBarShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reportPresence();
    void render();
    void place();

    std::shared_ptr<TillPresence> m_presence;
    QPointer<AppRouter> m_router;
    qint64 m_lastTouchMicros;
    std::shared_ptr<TimerHandle> m_timer;
    std::shared_ptr<EgsStatusRefresher> m_refresher;
    RouteFlags m_flags;
    bool m_holdsCheckout = false;
    QPointer<QWidget> m_strips;
    KitAnimation* m_stripsMotion = nullptr;
    int m_stripsFrom = 0;
    int m_stripsTo = -1;
    bool m_stripsPlaced = false;
    QPointer<AppLinearBar> m_runningBar;
};

} // namespace zarvo
