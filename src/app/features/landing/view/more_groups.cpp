/*
 * Turns a session snapshot into lists of entries that a menu or a page draws in its own way.
 * MoreVisibility decides which entries are in, bilingualText words them in the context's language,
 * and each action is wrapped in a closure that finds its widget only when pressed. entryAction
 * closes the menu and then does the work; logOutAction asks first and closes only after a yes.
 * Wording and visibility are settled during the build, so a consumer builds again when the
 * language or the snapshot changes.
 */
#include "features/landing/view/more_groups.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/landing/domain/more_visibility.h"
#include "features/landing/view/more_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/settings/app_settings_toggles.h"

#include <QPointer>

namespace zarvo {

namespace {

// An entry's action: the navigator's widget (else the builder's context),
// `onClose`, then the work over that widget.
std::function<void()> entryAction(const MoreActions& actions, const std::function<void()>& onClose, QWidget* context,
                                  std::function<void(QWidget*)> work)
{
    // Captured by value, since the closure outlives the build and perhaps the MoreActions it came
    // from. The context is held by QPointer because a consumer may replace it on a rebuild; a
    // deleted one then reads as null.
    return [navigator = actions.navigator, onClose, fallback = QPointer<QWidget>(context), work = std::move(work)] {
        // Looked up before `onClose` runs and held by QPointer, because closing the menu may
        // delete the very widget found here, the fallback above all.
        QPointer<QWidget> at = navigator ? navigator() : nullptr;
        if (!at) {
            at = fallback;
        }
        if (onClose) {
            onClose();
        }
        // Without a widget, or for an action left empty, no work is done, but `onClose` has run
        // all the same.
        if (at && work) {
            work(at);
        }
    };
}

// Log-out asks over the navigator only; the menu closes once confirmed.
std::function<void()> logOutAction(const MoreActions& actions, const std::function<void()>& onClose)
{
    return [navigator = actions.navigator, confirm = actions.confirmSignOut, onClose] {
        QWidget* at = navigator ? navigator() : nullptr;
        // With no navigator widget or no confirm function the press does nothing, and the menu
        // stays open.
        if (!at || !confirm) {
            return;
        }
        // The coroutine gets its values as parameters, not captures: parameters are copied into
        // its frame, while captures would live in the temporary lambda, which is gone once the
        // coroutine first suspends.
        fireAndForget([](QPointer<QWidget> at, std::function<QCoro::Task<bool>(QWidget*)> confirm,
                         std::function<void()> onClose) -> QCoro::Task<void> {
            bool confirmed = false;
            try {
                confirmed = co_await guardedBy(at.data(), confirm(at));
            } catch (const HandlerCanceled&) {
                // A cancelled wait counts as no answer: the coroutine ends and `onClose` is not
                // run.
                co_return;
            }
            if (confirmed && onClose) {
                onClose();
            }
        }(at, confirm, onClose));
    };
}

} // namespace

// `context` sets the language, owns the toggles and is the fallback widget of the entries other
// than log-out. No closure keeps `snapshot`, so it only has to live for the call.
QList<MoreEntryGroup> buildMoreGroups(QWidget* context, const AppSessionSnapshot* snapshot, const MoreActions& actions,
                                      std::function<void()> onClose, const QString& versionText,
                                      QList<MoreEntryGroup> extraGroups, const MoreGroupKinds& sharedGroups)
{
    const MoreVisibility visible = MoreVisibility::of(snapshot);
    const auto t = [context](const char* en, const char* ar) { return bilingualText(context, en, ar); };
    // Captures by reference, so it must not leave this function; the closure it returns holds
    // copies.
    const auto act = [&](const std::function<void(QWidget*)>& work) { return entryAction(actions, onClose, context, work); };
    QList<MoreEntryGroup> groups;

    if (sharedGroups.contains(MoreGroupKind::preferences)) {
        MoreEntryGroup preferences{.title = t("Preferences", "التفضيلات"), .hideTitleInList = true};
        preferences.entries << MoreEntry{.label = t("Theme", "المظهر"),
                                         .icon = more_glyphs::brightness(),
                                         .trailing = new AppThemeToggle(true, 120, context)};
        preferences.entries << MoreEntry{.label = t("Language", "اللغة"),
                                         .icon = more_glyphs::translate(),
                                         .trailing = new AppLocaleToggle(true, 120, context)};
        for (const MoreEntry& entry : preferences.entries) {
            // A child that was never hidden explicitly appears with its parent, so an unplaced
            // toggle would show up in the corner of `context`. Whoever puts it in a row must call
            // show().
            entry.trailing->hide();
        }
        groups << preferences;
    }
    if (sharedGroups.contains(MoreGroupKind::workspace)) {
        MoreEntryGroup workspace{.title = t("Workspace", "مساحة العمل")};
        if (visible.personalInfo) {
            workspace.entries << MoreEntry{.label = t("Personal information", "المعلومات الشخصية"),
                                           .onTap = act(actions.showPersonalInfo),
                                           .icon = more_glyphs::userCircle(),
                                           .actionLabel = t("View", "عرض")};
        }
        if (visible.deviceInfo) {
            workspace.entries << MoreEntry{.label = t("Device Information", "معلومات الجهاز"),
                                           .onTap = act(actions.showDeviceInfo),
                                           .icon = more_glyphs::laptopPhone(),
                                           .actionLabel = t("View", "عرض")};
        }
        if (visible.changeTenant) {
            workspace.entries << MoreEntry{.label = t("Change Tenant", "تغيير المنشأة"),
                                           .onTap = act(actions.showChangeTenant),
                                           .icon = more_glyphs::usersSwap(),
                                           .actionLabel = t("Switch", "تبديل")};
        }
        groups << workspace;
    }
    if (sharedGroups.contains(MoreGroupKind::system)) {
        MoreEntryGroup system{.title = t("System", "النظام")};
        if (visible.adminSettings) {
            system.entries << MoreEntry{.label = t("Admin settings", "إعدادات المسؤول"),
                                        .onTap = act(actions.openAdminSettings),
                                        .icon = more_glyphs::gear(),
                                        .actionLabel = t("Manage", "إدارة")};
        }
        // Settings and App Updates depend on no visibility flag, so the System group is never
        // empty when it is asked for.
        system.entries << MoreEntry{.label = t("Settings", "الإعدادات"),
                                    .onTap = act(actions.openSettings),
                                    .icon = more_glyphs::gear(),
                                    .actionLabel = t("Open", "فتح")};
        // `valueSuffix` is set even when `versionText` is empty, which is why consumers test the
        // text as well as the optional.
        system.entries << MoreEntry{.label = t("App Updates", "تحديثات التطبيق"),
                                    .onTap = act(actions.checkForUpdate),
                                    .icon = more_glyphs::arrowUpCircle(),
                                    .actionLabel = t("Check", "تحقّق"),
                                    .valueSuffix = versionText};
        if (visible.logOut) {
            // The destructive mark does more than colour the row: MoreMenuBody picks its footer
            // button by it.
            system.entries << MoreEntry{.label = t("Log Out", "تسجيل الخروج"),
                                        .onTap = logOutAction(actions, onClose),
                                        .icon = more_glyphs::doorOut(),
                                        .actionLabel = t("Log Out", "تسجيل الخروج"),
                                        .destructive = true};
        }
        groups << system;
    }
    groups << extraGroups;
    return groups;
}

QList<MoreEntryGroup> withoutEmptyGroups(QList<MoreEntryGroup> groups)
{
    // Works on its own copy of the list and keeps the order of the groups that remain.
    groups.removeIf([](const MoreEntryGroup& group) { return group.entries.isEmpty(); });
    return groups;
}

} // namespace zarvo
