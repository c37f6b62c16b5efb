#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QToolButton;

namespace zarvo {

// Shown when boot or launch fails: the error and its stack trace, and a
// refresh button when there is something to retry. English only.
class InitializationFailedApp : public QWidget {
    Q_OBJECT
public:
    using RetryAction = std::function<QCoro::Task<void>()>;

    InitializationFailedApp(const QString& error, const QString& stackTrace, RetryAction retry = {},
                            QWidget* parent = nullptr);

    [[nodiscard]] bool hasRetry() const { return bool(m_retry); }
    [[nodiscard]] QToolButton* retryButton() const { return m_retryButton; }
    [[nodiscard]] QString errorText() const { return m_error; }

private:
    RetryAction m_retry;
    QString m_error;
    QToolButton* m_retryButton = nullptr;
};

} // namespace zarvo
