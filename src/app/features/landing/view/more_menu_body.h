#pragma once

// The body of the More (Settings) side sheet: who is signed in (or which
// terminal this is), the groups of buildMoreGroups as titled sections, and
// the destructive entry (Log Out) as the sheet's footer button. It is made
// again in the language and theme shown and for every new session snapshot.

#include "features/landing/view/more_groups.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal_shell.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace zarvo {

class AppSessionBloc;
class SettingRow;
class SettingsSection;

class MoreMenuBody : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::shared_ptr<AppSessionBloc> session;
        MoreActions actions;
        // The opener's own groups, after the shared ones.
        QList<MoreEntryGroup> settingsGroups{};
        // Replaces the identity drawn from the session.
        std::optional<MoreMenuIdentity> settingsProfile{};
        MoreGroupKinds settingsSharedGroups = kAllMoreGroups();
        // Closes the sheet; run before an entry does its work.
        std::function<void()> onClose{};
        // The application's version ("1.2.3"); empty while unknown.
        std::function<QString()> version{};
    };
    explicit MoreMenuBody(Args args, QWidget* parent = nullptr);

    // "v1.2.3", or "…" until the version is known.
    [[nodiscard]] const QString& versionText() const { return m_versionText; }
    // What is shown now.
    [[nodiscard]] AppModalShell* shell() const { return m_shell; }
    [[nodiscard]] QList<SettingsSection*> sections() const;
    [[nodiscard]] QList<SettingRow*> rows() const;
    // The footer's button (the destructive entry), or null.
    [[nodiscard]] AppActionButton* footerButton() const { return m_footer; }
    [[nodiscard]] QString headerTitle() const { return m_headerTitle; }
    [[nodiscard]] QString headerSubtitle() const { return m_headerSubtitle; }
    [[nodiscard]] bool showsStorePill() const { return m_storePill; }

    // The header's identity for a snapshot: title, subtitle, whether the
    // "Store Mode" pill shows.
    struct Identity {
        QString title;
        QString subtitle;
        bool storePill = false;
    };
    [[nodiscard]] static Identity identityFor(const QWidget* context, const AppSessionSnapshot* snapshot,
                                              const std::optional<MoreMenuIdentity>& profile);

private:
    void render();

    Args m_args;
    QString m_versionText;
    QPointer<AppModalShell> m_shell;
    QPointer<AppActionButton> m_footer;
    QString m_headerTitle;
    QString m_headerSubtitle;
    bool m_storePill = false;
    bool m_renderPending = false;
};

// Opens the side sheet over `context`: "Settings", 80 % of the window wide in
// the compact tier, else 40 %, at most 400. `args.onClose` is set to close it.
void showMoreMenu(QWidget* context, MoreMenuBody::Args args);

} // namespace zarvo
