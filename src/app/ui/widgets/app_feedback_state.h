#pragma once

// The centred empty or error state of lists and panes: a tinted animation,
// a message and an optional retry link.

#include "ui/layout/insets.h"
#include "ui/widgets/kit_tap_target.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class AppLottie;
class KitLabel;

// An underlined word that acts (the retry link of a feedback state).
class AppUnderlinedLink : public KitTapTarget {
    Q_OBJECT
public:
    AppUnderlinedLink(const QString& text, std::function<void()> onTap, QWidget* parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont textFont() const;
    QString m_text;
};

class AppFeedbackState : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString message;
        QString lottie;
        bool isError = false;
        std::function<void()> onRetry{};
        std::optional<QString> retryLabel{};
        std::optional<EdgeInsets> padding{};
        double lottieHeight = 80;
    };
    explicit AppFeedbackState(Args args, QWidget* parent = nullptr);

    [[nodiscard]] const QString& message() const { return m_args.message; }
    [[nodiscard]] const QString& animationAsset() const { return m_args.lottie; }
    [[nodiscard]] bool isError() const { return m_args.isError; }
    [[nodiscard]] AppLottie* animation() const { return m_lottie; }
    [[nodiscard]] KitLabel* messageLabel() const { return m_message; }
    [[nodiscard]] AppUnderlinedLink* retryLink() const { return m_retry; }
    [[nodiscard]] QColor tint() const;

private:
    void restyle();
    Args m_args;
    AppLottie* m_lottie = nullptr;
    KitLabel* m_message = nullptr;
    AppUnderlinedLink* m_retry = nullptr;
};

} // namespace zarvo
