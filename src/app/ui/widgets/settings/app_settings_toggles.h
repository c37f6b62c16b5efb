#pragma once

// Two pills that change an application-wide preference at once: the
// language (AR / EN) and the theme (light / dark), through the settings
// scope. Both follow the settings live.

#include "ui/widgets/buttons/app_toggles.h"

#include <optional>

namespace zarvo {

// The frame both share: one pill, compact or not, at least `minWidth` wide.
class AppSettingsPill : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] AppPillToggleBase* pill() const { return m_pill; }

protected:
    AppSettingsPill(bool compact, std::optional<double> minWidth, QWidget* parent);
    // Puts a new pill in place of the old one.
    void replacePill(AppPillToggleBase::Args args, const QString& accessibleName);

    AppPillToggleBase* m_pill = nullptr;

private:
    bool m_compact;
    std::optional<double> m_minWidth;
};

class AppLocaleToggle : public AppSettingsPill {
    Q_OBJECT
public:
    explicit AppLocaleToggle(bool compact = false, std::optional<double> minWidth = {}, QWidget* parent = nullptr);
};

class AppThemeToggle : public AppSettingsPill {
    Q_OBJECT
public:
    explicit AppThemeToggle(bool compact = false, std::optional<double> minWidth = {}, QWidget* parent = nullptr);
};

} // namespace zarvo
