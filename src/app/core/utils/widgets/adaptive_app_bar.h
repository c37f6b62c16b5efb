#pragma once

// The page app bar: the wide bar when the window is at least 920 wide, else
// the compact bar. This is the small form the page scaffold builds on; the
// full bars (logo plate, More menu, search field) replace its painting.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace zarvo {

// One row of the More menu.
struct MoreEntry {
    QString label;
    std::function<void()> onTap;
};

// A titled group of More-menu rows.
struct MoreEntryGroup {
    QString title;
    QList<MoreEntry> rows;
    bool showDivider = true;
};

struct AdaptiveAppBarOptions {
    QString title;
    bool showBack = true;
    std::function<void()> onBack;
    std::optional<QString> searchHint;
    bool showNotification = true;
    bool showSearch = false;
    bool showSettings = false;
    bool hasColor = false;
    bool showLanguage = false;
    bool showDarkMode = false;
    bool showLogo = true;
    bool showMenuIconForSettings = false;
    std::optional<QList<MoreEntryGroup>> settingsGroups;
    bool centerTitle = false;
    std::function<void(const QString&)> onSearch;
    std::function<void()> onSearchOpened;
    bool searchOnscreenKeyboard = false;
    std::function<void()> onFilter;
    std::optional<int> filterCount;
    QList<QWidget*> compactActions;
    bool compactSettings = false;
    QWidget* wideLeading = nullptr;
    QWidget* wideCenter = nullptr;
    QWidget* wideTrailing = nullptr;
    QWidget* compactTitleWidget = nullptr;
    QWidget* compactLeading = nullptr;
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AdaptiveAppBarOptions m_options;
    QLabel* m_title;
};

} // namespace zarvo
