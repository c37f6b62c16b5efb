#pragma once

// The entry groups of the More menu (the side sheet) and of the More page:
// Preferences, Workspace and System, each entry shown as the session allows
// (MoreVisibility), then the opener's own groups.

#include "ui/widgets/settings/more_entries.h"

#include <QList>
#include <QWidget>
#include <functional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppSessionSnapshot;

// What the entries do; each takes the widget it opens over. An action left
// empty does nothing.
struct MoreActions {
    // The application's navigator: where entries open their screens and
    // modals. None, or a null answer: the context the groups were built
    // with (log-out then does nothing).
    std::function<QWidget*()> navigator;
    std::function<void(QWidget* context)> showPersonalInfo;
    std::function<void(QWidget* context)> showDeviceInfo;
    std::function<void(QWidget* context)> showChangeTenant;
    // Behind the administrator's check.
    std::function<void(QWidget* context)> openAdminSettings;
    std::function<void(QWidget* context)> openSettings;
    std::function<void(QWidget* context)> checkForUpdate;
    // Asks to confirm and signs out on confirmation: true once confirmed.
    std::function<QCoro::Task<bool>(QWidget* context)> confirmSignOut;
};

// The groups for `snapshot` (none: only what every session sees), in order;
// a shared group only when its kind is among `sharedGroups`, the extra
// groups appended unchanged. `onClose` runs before every entry's work
// (after a confirmed log-out). The Workspace group stands even when none of
// its entries does: a consumer drops empty groups. The toggles of the
// Preferences group are children of `context` until a row takes them.
[[nodiscard]] QList<MoreEntryGroup> buildMoreGroups(QWidget* context, const AppSessionSnapshot* snapshot,
                                                    const MoreActions& actions, std::function<void()> onClose,
                                                    const QString& versionText, QList<MoreEntryGroup> extraGroups = {},
                                                    const MoreGroupKinds& sharedGroups = kAllMoreGroups());

// The groups that have entries.
[[nodiscard]] QList<MoreEntryGroup> withoutEmptyGroups(QList<MoreEntryGroup> groups);

} // namespace zarvo
