#pragma once

// An icon and a short text in a tinted, outlined pill: a passive status
// label, or, with a tap action, a small control.

#include "ui/layout/text_theme.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QColor>
#include <optional>

namespace zarvo {

class KitLabel;

enum class AppPillTone { primary, secondary, tertiary, success, warning, danger, info, neutral, transparent };
enum class AppPillSize { xs, sm, md, lg };

struct AppPillPalette {
    QColor foreground;
    QColor background;
    QColor outline; // invalid: none
    bool translucent = true;
};

// The text colour of a tone, for a status written as text.
[[nodiscard]] QColor appPillToneForeground(const QWidget* context, AppPillTone tone);
[[nodiscard]] AppPillPalette appPillPalette(const QWidget* context, AppPillTone tone);

class AppPill : public KitTapTarget {
    Q_OBJECT
public:
    struct ToneArgs {
        QString label;
        AppPillTone tone = AppPillTone::neutral;
        AppPillSize size = AppPillSize::md;
        bool uppercase = true;
        IconValue icon{};
        std::optional<StrokeIcon> trailing{};
        QString tooltip{};
        std::function<void()> onTap{};
        QColor iconColor{};
        // In the compact window tier a pill with an icon shows the icon only.
        bool hideLabelOnCompact = false;
        // Replaces the small label style (its size, spacing and height too).
        std::optional<TextStyle> labelStyle{};
    };
    struct CustomArgs {
        QString label;
        QColor foreground;
        QColor background;
        IconValue icon{};
        std::function<void()> onTap{};
        QColor outline{};
        AppPillSize size = AppPillSize::md;
        bool uppercase = true;
    };

    static AppPill* tone(ToneArgs args, QWidget* parent = nullptr);
    static AppPill* custom(CustomArgs args, QWidget* parent = nullptr);
    static AppPill* gradient(const QString& label, QList<QColor> colors, QWidget* parent = nullptr);

    [[nodiscard]] AppPillPalette palette() const;
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] KitLabel* labelWidget() const { return m_label; }
    // Whether the label is folded away (an icon-only pill on a compact window).
    [[nodiscard]] bool isIconOnly() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Setup {
        QString label;
        AppPillSize size = AppPillSize::md;
        bool uppercase = true;
        IconValue icon{};
        std::optional<StrokeIcon> trailing{};
        QColor iconColor{};
        bool hideLabelOnCompact = false;
        std::optional<TextStyle> labelStyle{};
        std::optional<AppPillTone> tone{};
        std::optional<AppPillPalette> custom{};
        QList<QColor> gradient{};
    };
    AppPill(Setup setup, std::function<void()> onTap, QWidget* parent);
    void restyle();
    Setup m_setup;
    KitLabel* m_label = nullptr;
    QWidget* m_icon = nullptr;
    StrokeIconWidget* m_trailing = nullptr;
};

} // namespace zarvo
