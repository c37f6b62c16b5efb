#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace zarvo {

class AppRouter;
class TillPresence;
class TimerHandle;

// The layer around every routed page that tells the certificate renewal
// whether someone is at the till: present while the last key press or
// pointer input in the window is less than three minutes old. Input is only
// observed, never taken: it still reaches the page. The renewal's strips and
// running bar stand here once the till's shell brings them.
class ZatcaRenewalLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kPresence{180};
    // Input closer than this to the previous one only moves the time.
    static constexpr std::chrono::seconds kQuietBeforeReport{1};

    ZatcaRenewalLayer(std::shared_ptr<TillPresence> presence, AppRouter* router, QWidget* parent = nullptr);
    ~ZatcaRenewalLayer() override;

    // Counts as input now (the "keep selling" action does this too).
    void touched();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportPresence();

    std::shared_ptr<TillPresence> m_presence;
    QPointer<AppRouter> m_router;
    qint64 m_lastTouchMicros;
    std::shared_ptr<TimerHandle> m_timer;
};

} // namespace zarvo
