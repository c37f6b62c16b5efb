#pragma once

// Two pills that change an application-wide preference at once: the
// language (AR / EN) and the theme (light / dark), through the settings
// scope. Both follow the settings live.

#include "ui/widgets/buttons/app_toggles.h"

#include <optional>

namespace zarvo {

class AppLocaleToggle : public QWidget {
    Q_OBJECT
public:
    explicit AppLocaleToggle(bool compact = false, std::optional<double> minWidth = {}, QWidget* parent = nullptr);
    [[nodiscard]] AppPillToggleBase* pill() const { return m_pill; }

private:
    void rebuild();
    bool m_compact;
    std::optional<double> m_minWidth;
    AppPillToggleBase* m_pill = nullptr;
};

class AppThemeToggle : public QWidget {
    Q_OBJECT
public:
    explicit AppThemeToggle(bool compact = false, std::optional<double> minWidth = {}, QWidget* parent = nullptr);
    [[nodiscard]] AppPillToggleBase* pill() const { return m_pill; }

private:
    void rebuild();
    bool m_compact;
    std::optional<double> m_minWidth;
    AppPillToggleBase* m_pill = nullptr;
};

} // namespace zarvo
