#pragma once

// The one bar a page asks for: the wide bar from a window width of 920 up,
// the compact bar below, switched live as the window crosses 920. Wide-only
// arguments never reach the compact bar and the reverse.

#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/settings/more_entries.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

struct AdaptiveAppBarOptions {
    QString title;
    bool showBack = true;
    std::function<void()> onBack;
    std::optional<QString> searchHint;
    bool showNotification = false;
    bool showSearch = false;
    bool showSettings = true;
    bool hasColor = true;
    bool showLanguage = false;
    bool showDarkMode = false;
    bool showLogo = true;
    bool showMenuIconForSettings = false;
    std::optional<QList<MoreEntryGroup>> settingsGroups;
    std::optional<MoreMenuIdentity> settingsProfile;
    std::optional<MoreGroupKinds> settingsSharedGroups;
    SettingsTriggerBuilder settingsTriggerBuilder;
    bool centerTitle = true;
    std::function<void(const QString&)> onSearch;
    std::function<void()> onSearchOpened;
    bool searchOnscreenKeyboard = true;
    std::function<void()> onFilter;
    std::optional<int> filterCount;
    QList<QWidget*> compactActions;
    bool compactSettings = false;
    QWidget* wideLeading = nullptr;
    QWidget* wideCenter = nullptr;
    QWidget* wideTrailing = nullptr;
    QWidget* compactTitleWidget = nullptr;
    QWidget* compactLeading = nullptr;
    QWidget* compactBackground = nullptr;
    std::optional<double> compactHeight;
};

class AdaptiveAppBar : public QWidget {
    Q_OBJECT
public:
    static AdaptiveAppBar* of(QWidget* context, AdaptiveAppBarOptions options);
    explicit AdaptiveAppBar(AdaptiveAppBarOptions options, QWidget* parent = nullptr);

    [[nodiscard]] const AdaptiveAppBarOptions& options() const { return m_options; }
    // Wide when the window is at least 920 wide.
    [[nodiscard]] bool isWide() const;
    [[nodiscard]] double preferredHeight() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] WideAppBar* wideBar() const { return m_wide; }
    [[nodiscard]] CompactAppBar* compactBar() const { return m_compact; }

private:
    void build();
    [[nodiscard]] QList<QWidget*> callerWidgets() const;
    AdaptiveAppBarOptions m_options;
    QPointer<WideAppBar> m_wide;
    QPointer<CompactAppBar> m_compact;
    QWidget* m_more = nullptr;
};

} // namespace zarvo
