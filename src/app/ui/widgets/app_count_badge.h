#pragma once

// The small rounded count pill of segments, status tabs and section titles:
// the count (with "+" when it overflows) on the active or the muted fill.

#include "ui/layout/color_scheme.h"
#include "ui/layout/theme_color.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class AppCountBadge : public QWidget {
    Q_OBJECT
public:
    struct Args {
        int count = 0;
        bool selected = false;
        bool overflow = false;
        // Read around the badge each time it paints (a role follows a
        // theme change); the kit's colours where none is given.
        ThemeColor activeColor{};
        ThemeColor activeBgColor{};
        ThemeColor inactiveColor{};
        ThemeColor inactiveBgColor{};
        // Muted colours read from the badge's own scheme whenever it paints
        // (they follow a theme change); they win over the fixed ones.
        std::function<QColor(const ColorScheme&)> inactiveColorOf{};
        std::function<QColor(const ColorScheme&)> inactiveBgColorOf{};
        double radius = 50;
        double height = 22;
        double paddingH = 8;
        double paddingV = 5;
    };
    explicit AppCountBadge(Args args, QWidget* parent = nullptr);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QColor fill() const;
    [[nodiscard]] QColor ink() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont textFont() const;
    Args m_args;
    // Measured once per scope: layouts ask many times while a screen opens.
    mutable std::optional<QSize> m_size;
};

} // namespace zarvo
