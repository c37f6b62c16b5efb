#pragma once

// The content of a success sheet: a success animation, a title, an optional
// message, an optional extra block and one primary action.

#include "ui/widgets/icon_helper.h"

#include <QWidget>
#include <functional>

namespace zarvo {

class KitLabel;

class AppSuccessSheet : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString title;
        QString message;
        QString actionLabel;
        std::function<void()> onAction{};
        // Replaces the default tick; an animation given this way loops.
        IconValue lottie{};
        // Taken over by the sheet.
        QWidget* detail = nullptr;
    };
    explicit AppSuccessSheet(Args args, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* animation() const { return m_animation; }
    [[nodiscard]] KitLabel* messageLabel() const { return m_message; }
    [[nodiscard]] QWidget* actionButton() const { return m_action; }

private:
    QWidget* m_animation = nullptr;
    KitLabel* m_message = nullptr;
    QWidget* m_action = nullptr;
};

} // namespace zarvo
