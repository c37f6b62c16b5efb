/*
 * Builds a push button that runs the given callback on each click.
 */
#include "core/utils/widgets/app_action_button.h"

namespace zarvo {

AppActionButton::AppActionButton(const QString& label, std::function<void()> onPressed, QWidget* parent)
    : QPushButton(label, parent)
{
    setObjectName(QStringLiteral("AppActionButton"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(40);
    connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
        // Calling an empty std::function throws, so a button without an action does nothing.
        if (onPressed) {
            onPressed();
        }
    });
}

} // namespace zarvo
