#pragma once

#include <QObject>

namespace zarvo {

// Something to co_await that several sources (a reply, an error, a timer on
// the process clock) can end: whichever fires first wins.
class OneShotSignal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void fire()
    {
        if (!m_fired) {
            m_fired = true;
            Q_EMIT fired();
        }
    }
    [[nodiscard]] bool hasFired() const { return m_fired; }

Q_SIGNALS:
    void fired();

private:
    bool m_fired = false;
};

} // namespace zarvo
