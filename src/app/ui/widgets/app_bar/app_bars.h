#pragma once

// The wide bar of desktop layouts (60 high, 72 with search) and the compact
// bar of narrow ones (120 by default), and the bell with its unread count.
// The wide bar's row follows the UI language whatever the ambient direction.

#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/settings/more_entries.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLineEdit;

namespace zarvo {

// The bell of the wide bar: unread count in the alert tone.
class NotificationTab : public AppBarIconButton {
    Q_OBJECT
public:
    explicit NotificationTab(int count, QWidget* parent = nullptr);
    [[nodiscard]] int count() const { return m_count; }

private:
    int m_count;
};

enum class WideAppBarLogoVariant { tenant, zarvo };

class KitAnimation;

// The live status dot on the wide bar's logo plate, while the device is
// bound to a location: a green core ringed in the surface colour and a halo
// that breathes from 8 to 12 across and back, 1600 ms each way.
class AppLiveStatusDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 14;
    explicit AppLiveStatusDot(QWidget* parent = nullptr);
    // The halo now: its diameter and its opacity.
    [[nodiscard]] double haloDiameter() const;
    [[nodiscard]] double haloOpacity() const;
    [[nodiscard]] static QColor liveGreen() { return QColor::fromRgba(0xFF4CAF50); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    KitAnimation* m_pulse;
};

using SettingsTriggerBuilder = std::function<QWidget*(QWidget* context, std::function<void()> open, bool compact)>;

struct WideAppBarArgs {
    std::function<void()> onBack{};
    std::optional<QString> backLabel{};
    bool showBack = true;
    bool showLogo = true;
    bool showNotification = false;
    bool showSettings = true;
    bool showSearch = false;
    std::optional<QString> searchHint{};
    std::function<void()> onSearchTap{};
    // Also honoured in the default layout (the setup screens set them).
    bool showLanguage = false;
    bool showDarkMode = false;
    bool hasColor = true;
    std::optional<QColor> ground{};
    QList<QWidget*> wideLeading{};
    QList<QWidget*> wideTrailing{};
    QWidget* wideCenter = nullptr;
    bool showMenuIconForSettings = false;
    SettingsTriggerBuilder settingsTriggerBuilder{};
    std::optional<MoreMenuIdentity> settingsProfile{};
    QList<MoreEntryGroup> settingsGroups{};
    std::optional<MoreGroupKinds> settingsSharedGroups{};
    WideAppBarLogoVariant logoVariant = WideAppBarLogoVariant::tenant;
    QString brandTitle{};
    QString brandSubtitle{};
};

class WideAppBar : public QWidget {
    Q_OBJECT
public:
    explicit WideAppBar(WideAppBarArgs args, QWidget* parent = nullptr);
    [[nodiscard]] double preferredHeight() const { return m_args.showSearch ? 72 : 60; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // The texts of the logo block: company over location.
    [[nodiscard]] QString companyName() const;
    [[nodiscard]] QString locationName() const;
    [[nodiscard]] AppBarIconButton* settingsButton() const { return m_settings; }
    [[nodiscard]] AppBarIconButton* backButton() const { return m_back; }
    [[nodiscard]] AppBarIconButton* languageButton() const { return m_language; }
    [[nodiscard]] AppBarIconButton* darkModeButton() const { return m_darkMode; }
    [[nodiscard]] NotificationTab* bell() const { return m_bell; }
    [[nodiscard]] QWidget* logoBlock() const { return m_logo; }
    [[nodiscard]] QWidget* searchField() const { return m_search; }
    [[nodiscard]] bool isWideWindow() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void scheduleRebuild();
    void openSettings();
    QWidget* buildLogo(bool showText);
    Q_SLOT void refreshBell(int count);
    WideAppBarArgs m_args;
    QHBoxLayout* m_row = nullptr;
    QPointer<AppBarIconButton> m_settings, m_back, m_language, m_darkMode;
    QPointer<NotificationTab> m_bell;
    // The old bell's picture while it fades into the new one.
    QPointer<QWidget> m_bellFade;
    QPointer<QWidget> m_logo, m_search;
    QList<QPointer<QWidget>> m_own;
    std::optional<bool> m_builtWide;
    bool m_rebuildPending = false;
};

struct CompactAppBarArgs {
    QString title;
    QWidget* titleWidget = nullptr;
    bool showBack = true;
    std::function<void()> onBack{};
    QWidget* leading = nullptr;
    bool centerTitle = true;
    QList<QWidget*> actions{};
    std::function<void(const QString&)> onSearch{};
    std::optional<QString> searchHint{};
    std::function<void()> onSearchOpened{};
    bool searchOnscreenKeyboard = true;
    std::function<void()> onFilter{};
    std::optional<int> filterCount{};
    QWidget* background = nullptr;
    bool frosted = false;
    std::optional<BarInk> ink{};
    std::optional<QColor> ground{};
    std::optional<double> height{};
    // The window's top safe-area inset (none on a desktop).
    double topInset = 0;
};

class CompactAppBar : public QWidget {
    Q_OBJECT
public:
    explicit CompactAppBar(CompactAppBarArgs args, QWidget* parent = nullptr);
    [[nodiscard]] double preferredHeight() const { return m_args.height.value_or(120); }
    // Where the 65-high content row starts: 20 below the inset, capped at
    // height − 54, never above the inset.
    [[nodiscard]] static double topPaddingFor(double inset, double height);
    [[nodiscard]] QRectF contentRect() const;
    [[nodiscard]] bool isSearching() const { return m_searching; }
    void openSearch();
    void closeSearch();
    [[nodiscard]] QWidget* titleLabel() const { return m_title; }
    [[nodiscard]] AppBarIconButton* backButton() const { return m_back; }
    [[nodiscard]] AppBarIconButton* searchButton() const { return m_searchButton; }
    [[nodiscard]] AppBarIconButton* filterButton() const { return m_filter; }
    [[nodiscard]] AppSearchBar* searchField() const { return m_field; }
    [[nodiscard]] QWidget* trailingGroup() const { return m_trailing; }
    [[nodiscard]] BarInk ink() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // While the title row and the search row swap (320 ms): how far, 0..1.
    [[nodiscard]] std::optional<double> rowSwitch() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class RowSwitch;
    void rebuild();
    void scheduleRebuild();
    void place();
    CompactAppBarArgs m_args;
    bool m_rebuildPending = false;
    bool m_searching = false;
    QString m_query;
    QWidget* m_row = nullptr;
    QPointer<QWidget> m_title;
    QPointer<AppBarIconButton> m_back, m_searchButton, m_filter;
    QPointer<QWidget> m_trailing;
    QPointer<AppSearchBar> m_field;
    QPointer<RowSwitch> m_switch;
    bool m_builtSearching = false;
};

} // namespace zarvo
