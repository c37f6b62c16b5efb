#pragma once

#include <QObject>

namespace zarvo {

// Signals that a piece of asynchronous work is no longer wanted; network
// replies connect their abort() to `canceled`.
class CancelToken : public QObject {
    Q_OBJECT
public:
    bool isCanceled() const { return m_canceled; }
    void cancel()
    {
        if (!m_canceled) {
            m_canceled = true;
            Q_EMIT canceled();
        }
    }
Q_SIGNALS:
    void canceled();

private:
    bool m_canceled = false;
};

} // namespace zarvo
