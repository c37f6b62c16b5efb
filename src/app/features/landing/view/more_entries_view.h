#pragma once

// The More page's list: the groups of buildMoreGroups as sections of list
// rows, the Preferences group without its title, Log Out the last row of
// System. Made again in the language and theme shown and for every new
// session snapshot.

#include "features/landing/view/more_groups.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace zarvo {

class AppSessionBloc;
class SettingRow;
class SettingsSection;

class MoreEntriesView : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::shared_ptr<AppSessionBloc> session;
        MoreActions actions;
        // The application's version ("1.2.3"); empty while unknown.
        std::function<QString()> version{};
    };
    explicit MoreEntriesView(Args args, QWidget* parent = nullptr);

    // "v1.2.3", or empty until the version is known.
    [[nodiscard]] const QString& versionText() const { return m_versionText; }
    [[nodiscard]] QList<SettingsSection*> sections() const;
    [[nodiscard]] QList<SettingRow*> rows() const;

private:
    void render();

    Args m_args;
    QString m_versionText;
    QPointer<QWidget> m_content;
};

} // namespace zarvo
