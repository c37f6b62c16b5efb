#pragma once

#include "core/lan/lan_async.h"
#include "core/lan/master/service_loop.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace zarvo {

// What the renewal driver reports (a renewal due, done, failed).
struct RenewalEvent {
    QString what;
};

// Renews this terminal's certificate inside its renew window (the schedule
// belongs to a start of the node).
class RenewalDriver {
public:
    RenewalDriver() = default;
    virtual ~RenewalDriver() = default;
    RenewalDriver(const RenewalDriver&) = delete;
    RenewalDriver& operator=(const RenewalDriver&) = delete;

    [[nodiscard]] LanBroadcast<RenewalEvent>& events() { return m_events; }
    [[nodiscard]] ServiceLoop& loop() { return m_loop; }

    virtual void kick() { m_loop.kick(); }
    // Clears the running flag, wakes the loop, waits for it to end (when one
    // runs) and closes the stream.
    virtual QCoro::Task<void> stop();

private:
    LanBroadcast<RenewalEvent> m_events;
    ServiceLoop m_loop;
};

// The master's renewal over its driver.
class MasterRenewal {
public:
    explicit MasterRenewal(std::shared_ptr<RenewalDriver> driver) : m_driver(std::move(driver)) {}
    virtual ~MasterRenewal() = default;
    MasterRenewal(const MasterRenewal&) = delete;
    MasterRenewal& operator=(const MasterRenewal&) = delete;

    [[nodiscard]] const std::shared_ptr<RenewalDriver>& driver() const { return m_driver; }
    [[nodiscard]] LanBroadcast<RenewalEvent>& events() { return m_events; }
    [[nodiscard]] bool isRunning() const { return m_running; }

    // What a start of the renewal sets up: the subscription to the driver,
    // and the attempt in flight (done when the attempt ends).
    void setRunning(bool running) { m_running = running; }
    void setSubscription(std::shared_ptr<LanSubscription> subscription) { m_subscription = std::move(subscription); }
    void setAttempt(std::shared_ptr<LanCompleter> attempt) { m_attempt = std::move(attempt); }

    // Wakes itself and its driver.
    void kick();
    // Clears the running flag, kicks, waits for the driver's stop and for the
    // attempt in flight, cancels its subscription and closes its stream.
    virtual QCoro::Task<void> stop();

private:
    std::shared_ptr<RenewalDriver> m_driver;
    LanBroadcast<RenewalEvent> m_events;
    std::shared_ptr<LanSubscription> m_subscription;
    bool m_running = false;
    std::shared_ptr<LanCompleter> m_wake = std::make_shared<LanCompleter>();
    std::shared_ptr<LanCompleter> m_attempt;
};

} // namespace zarvo
