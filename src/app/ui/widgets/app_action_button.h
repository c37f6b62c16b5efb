#pragma once

// The workhorse action button: a pill (filled or outlined) or, given a
// style, the taller form button. While its action runs it shows a spinner,
// once it has landed a tick; neither is a tap target. A press makes it inert
// for the rest of that event-loop turn, so a double-click or a held key never
// fires twice before the caller's busy state arrives.

#include "ui/widgets/buttons/app_button_styles.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QPointer>
#include <functional>
#include <optional>

namespace zarvo {

class AppSpinner;
class KitAnimation;

class AppActionButton : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        QString label;
        StrokeIcon icon{};
        std::function<void()> onTap{};
        bool primary = true;
        ButtonStyleOf style{};
        bool loading = false;
        bool success = false;
        bool enabled = true;
        // Read around the button each time it paints: give a role
        // (ThemeColor(&ColorScheme::error)) for a colour of the theme.
        std::optional<ThemeColor> backgroundColor{};
        std::optional<ThemeColor> foregroundColor{};
        std::optional<ThemeColor> borderColor{};
        std::optional<ThemeColor> iconColor{};
        QWidget* trailing = nullptr; // taken over
    };
    explicit AppActionButton(Args args, QWidget* parent = nullptr);
    AppActionButton(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);
    // Icon only on every width.
    static AppActionButton* icon(Args args, QWidget* parent = nullptr);
    // Icon only in the compact window tier, icon and label otherwise.
    static AppActionButton* adaptive(Args args, QWidget* parent = nullptr);

    void setLoading(bool loading);
    void setSuccess(bool success);
    void setButtonEnabled(bool enabled);
    // The label (also the accessible name) and the icon change in place: a
    // press under way, the focus and the widget's identity stay.
    void setLabel(const QString& label);
    void setIcon(StrokeIcon icon);
    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] const Args& args() const { return m_args; }
    [[nodiscard]] QString text() const { return m_args.label; }
    // The style the button wears now (its own pill or the given style).
    [[nodiscard]] AppButtonStyle currentStyle() const;
    // Whether a tap reaches onTap: enabled, not loading, no tick.
    [[nodiscard]] bool isTappable() const;
    [[nodiscard]] bool showsSpinner() const { return !m_args.success && m_args.loading; }
    [[nodiscard]] bool showsTick() const { return m_args.success; }
    // The tick grows from nothing to its size over 200 ms when success
    // arrives, overshooting a little (at once under reduced motion).
    [[nodiscard]] double tickScale() const;
    [[nodiscard]] bool isIconOnly() const;
    // The background and foreground of the current state.
    [[nodiscard]] QColor currentBackground() const;
    [[nodiscard]] QColor currentForeground() const;
    // Presses it as a click would (tests, accessibility).
    void click() { activate(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class IconOnly { never, always, compact };
    AppActionButton(Args args, IconOnly iconOnly, QWidget* parent);
    void refresh();
    void place();
    [[nodiscard]] QFont labelFont() const;
    [[nodiscard]] double iconSize() const { return m_args.style ? 18 : 16; }
    [[nodiscard]] QSizeF contentSize() const;
    Args m_args;
    IconOnly m_iconOnly = IconOnly::never;
    AppSpinner* m_spinner = nullptr;
    KitAnimation* m_tick = nullptr;
};

} // namespace zarvo
