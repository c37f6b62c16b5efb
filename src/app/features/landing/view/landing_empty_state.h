#pragma once

// The landing's empty state: an animation in a faint circle, a title and an
// optional message, at the top centre and at most 420 wide. Below a window
// width of 640 it takes wider side margins, tighter spacing and a smaller
// message.

#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace zarvo {

class AppLottie;
class KitLabel;

class LandingEmptyState : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString animationAsset;
        QString title;
        std::optional<QString> message;
    };
    explicit LandingEmptyState(Args args, QWidget* parent = nullptr);

    void setTexts(const QString& title, std::optional<QString> message);
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    // Null without a message.
    [[nodiscard]] KitLabel* messageLabel() const { return m_message; }
    [[nodiscard]] bool isCompactForm() const { return m_compact; }

    static constexpr double kMaxWidth = 420;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyForm();

    Args m_args;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_box = nullptr;
    KitLabel* m_title = nullptr;
    KitLabel* m_message = nullptr;
    bool m_compact = false;
};

} // namespace zarvo
