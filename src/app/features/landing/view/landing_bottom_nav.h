#pragma once

// The bottom bar of the compact landing screens: Home and More, with the
// driver's My Orders and Wallet between them on a personal device, and the
// quick actions' plus in the middle where the session has any.

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/routing/page_factory.h"
#include "features/landing/domain/landing_bottom_bar.h"

#include <QWidget>
#include <functional>

namespace zarvo {

class AppBottomBar;

class LandingBottomNav : public QWidget {
    Q_OBJECT
public:
    struct Args {
        LandingTab selected = LandingTab::home;
        AppSessionSnapshotPtr snapshot;
        PageNavigation navigation;
        // Opens the quick-actions sheet; none: no plus button.
        std::function<void(QWidget* context)> openQuickActions;
    };
    explicit LandingBottomNav(Args args, QWidget* parent = nullptr);

    [[nodiscard]] AppBottomBar* bar() const { return m_bar; }
    // The slots' labels, in order.
    [[nodiscard]] QStringList labels() const;
    [[nodiscard]] bool hasCenterAction() const;

private:
    Args m_args;
    AppBottomBar* m_bar = nullptr;
    QStringList m_labels;
};

} // namespace zarvo
