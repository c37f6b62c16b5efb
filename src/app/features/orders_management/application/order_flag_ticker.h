#pragma once

#include "core/helpers/subscription.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>

namespace zarvo {

class TimerHandle;

// One minute tick for the whole program, so order cards move their elapsed
// times on. Its one timer runs exactly while someone listens.
class OrderFlagTicker final : public QObject {
    Q_OBJECT
public:
    static OrderFlagTicker& instance();

    [[nodiscard]] Subscription listen(std::function<void()> onTick);
    [[nodiscard]] bool timerRunning() const { return bool(m_timer); }

private:
    void stopIfUnheard();

    std::map<int, std::function<void()>> m_listeners;
    int m_next = 0;
    std::shared_ptr<TimerHandle> m_timer;
};

} // namespace zarvo
