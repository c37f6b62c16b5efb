#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QToolButton;

namespace zarvo {

// Shown when boot or launch fails: that the start failed and the stock
// failure text, in the application's language, and a refresh button when
// there is something to retry. The error and its stack trace are the
// runner's to log; the screen never shows them.
class InitializationFailedApp : public QWidget {
    Q_OBJECT
public:
    using RetryAction = std::function<QCoro::Task<void>()>;

    InitializationFailedApp(const QString& error, RetryAction retry = {}, QWidget* parent = nullptr);

    [[nodiscard]] bool hasRetry() const { return bool(m_retry); }
    [[nodiscard]] QToolButton* retryButton() const { return m_retryButton; }
    // The error the screen was handed (logged, not shown).
    [[nodiscard]] QString errorText() const { return m_error; }

private:
    RetryAction m_retry;
    QString m_error;
    QToolButton* m_retryButton = nullptr;
};

} // namespace zarvo
