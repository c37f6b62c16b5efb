#pragma once

// The centred empty or error state of a list: an illustration, a message and,
// for an error with a retry action, a "Re-try" button.

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace zarvo {

class AppFeedbackState : public QWidget {
    Q_OBJECT
public:
    AppFeedbackState(QString message, QString animationAsset, bool isError, std::function<void()> onRetry = {},
                     double animationSize = 100, QWidget* parent = nullptr);

    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QString animationAsset() const { return m_asset; }
    [[nodiscard]] bool isError() const { return m_isError; }
    // The retry button, or null without a retry action.
    [[nodiscard]] QPushButton* retryButton() const { return m_retry; }

private:
    QString m_message;
    QString m_asset;
    bool m_isError;
    QPushButton* m_retry = nullptr;
};

} // namespace zarvo
