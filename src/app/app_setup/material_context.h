#pragma once

// Keeps the application's theme and locale in step with the settings, the
// window's tier and the active tenant (the theme itself is ui's DynamicTheme).

#include "ui/layout/dynamic_theme.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zarvo {

class MaterialContext : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static SchemeColors schemeColorsFor(bool dark, const std::optional<TenantColors>& activeTenant,
                                                      bool applyTenantColors)
    {
        return DynamicTheme::schemeColorsFor(dark, activeTenant, applyTenantColors);
    }
    [[nodiscard]] static ThemePtr buildDynamicTheme(const QWidget* context, const QLocale& locale, bool dark,
                                                    const std::optional<TenantColors>& activeTenant = std::nullopt,
                                                    bool applyTenantColors = true,
                                                    DensityPreference density = DensityPreference::comfortable)
    {
        return DynamicTheme::build(context, locale, dark, activeTenant, applyTenantColors, density);
    }

    // Keeps the application's theme and locale in step with the settings
    // scope on `root`, the window's tier and the active tenant. Lives as a
    // child of `root`.
    MaterialContext(QWidget* root, std::function<std::optional<TenantColors>()> activeTenant = {});

    // Builds again (the session calls this when the active tenant changes).
    void refresh();
    [[nodiscard]] const ThemePtr& lightTheme() const { return m_light; }
    [[nodiscard]] const ThemePtr& darkTheme() const { return m_dark; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_root;
    std::function<std::optional<TenantColors>()> m_activeTenant;
    WindowSize m_tier = WindowSize::large;
    ThemePtr m_light;
    ThemePtr m_dark;
};

} // namespace zarvo
