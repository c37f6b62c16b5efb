#pragma once

// A colour as a kit widget is handed it: fixed, or a role of the theme
// around the widget (at an alpha), or any function of the widget. A widget
// reads it each time it draws, so a role follows a switch of theme and a
// widget built apart from its page takes the colours of the page it lands
// on; a colour read from the theme while building is the colour of the theme
// it was built under.

#include "ui/layout/color_scheme.h"

#include <QColor>
#include <QWidget>
#include <concepts>
#include <functional>
#include <type_traits>

namespace zarvo {

class ThemeColor {
public:
    using Of = std::function<QColor(const QWidget*)>;
    using Role = QColor ColorScheme::*;

    ThemeColor() = default;
    ThemeColor(const QColor& fixed) : m_fixed(fixed) {}
    ThemeColor(Qt::GlobalColor fixed) : m_fixed(fixed) {}
    // `role` of the scheme around the widget, at `alpha` of its own.
    ThemeColor(Role role, double alpha = 1.0) : m_role(role), m_alpha(alpha) {}
    template <class F>
        requires(!std::is_convertible_v<F, QColor> && std::is_invocable_r_v<QColor, const F&, const QWidget*>)
    ThemeColor(F of) : m_of(std::move(of))
    {
    }

    // The colour around `context` now.
    [[nodiscard]] QColor of(const QWidget* context) const;
    // Given: a role, a function or a valid fixed colour.
    [[nodiscard]] bool isValid() const { return m_role || m_of || m_fixed.isValid(); }

private:
    QColor m_fixed;
    Role m_role = nullptr;
    double m_alpha = 1.0;
    Of m_of;
};

} // namespace zarvo
