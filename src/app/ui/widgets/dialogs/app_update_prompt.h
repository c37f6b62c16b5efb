#pragma once

// The store-update prompt: the application's icon with an update badge, the
// installed and the offered version side by side, Later / Update now. It
// wears the brand colour whatever the tenant's theme. A mandatory prompt has
// no Later, ignores the barrier, the back action and Escape, and stays up
// after the update has been started.
//
// AppUpgradeAlert is the store-version check around the sign-in and landing
// screens; on the desktop the application's own updater does that work, so
// it adds nothing and never prompts.

#include "core/services/launch_update_helper.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

namespace zarvo {

class KitActionButton;
class KitLabel;

struct AppUpdatePromptArgs {
    QString installedVersion;
    QString storeVersion;
    std::function<QCoro::Task<void>()> onUpdate{};
    bool mandatory = false;
};

class AppUpdatePrompt : public QWidget {
    Q_OBJECT
public:
    explicit AppUpdatePrompt(AppUpdatePromptArgs args, QWidget* parent = nullptr);
    [[nodiscard]] KitActionButton* laterButton() const { return m_later; }
    [[nodiscard]] KitActionButton* updateButton() const { return m_update; }
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    [[nodiscard]] KitLabel* messageLabel() const { return m_message; }

private:
    QCoro::Task<void> runUpdate();
    void restyle();
    AppUpdatePromptArgs m_args;
    KitLabel* m_title;
    KitLabel* m_message;
    KitActionButton* m_later = nullptr;
    KitActionButton* m_update;
};

// Resolves when the prompt closes.
QCoro::Task<void> showAppUpdatePrompt(QWidget* context, AppUpdatePromptArgs args);

class AppUpgradeAlert : public QWidget {
    Q_OBJECT
public:
    explicit AppUpgradeAlert(QWidget* child, QWidget* parent = nullptr);
    [[nodiscard]] QWidget* child() const { return m_child; }
    // The desktop's updater handles updates: answers at once, shows nothing.
    static QCoro::Task<UpdateCheckOutcome> checkForUpdate(QWidget* context);

private:
    QWidget* m_child;
};

} // namespace zarvo
