#pragma once

#include <QPushButton>
#include <functional>

namespace zarvo {

// An action button with a label and a press action.
class AppActionButton : public QPushButton {
    Q_OBJECT
public:
    AppActionButton(const QString& label, std::function<void()> onPressed, QWidget* parent = nullptr);
};

} // namespace zarvo
