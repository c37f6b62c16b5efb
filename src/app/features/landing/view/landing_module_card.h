#pragma once

// One module in the wide grid: its animation, its name and a "View Module"
// link on a card that rises while the pointer is over it.

#include "ui/widgets/kit_tap_target.h"

#include <functional>

namespace zarvo {

class AppLottie;
class KitAnimation;
class KitLabel;
class StrokeIconWidget;

class LandingModuleCard : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        QString title;
        QString animationAsset;
        // None: the card is drawn faded and ignores the pointer.
        std::function<void()> onTap;
    };
    explicit LandingModuleCard(Args args, QWidget* parent = nullptr);

    [[nodiscard]] const QString& title() const { return m_args.title; }
    [[nodiscard]] bool hovered() const { return m_hovered; }
    // How far the card stands raised now, 0 to kLift.
    [[nodiscard]] double lift() const;
    [[nodiscard]] KitLabel* linkLabel() const { return m_link; }
    [[nodiscard]] StrokeIconWidget* chevron() const { return m_chevron; }

    static constexpr double kLift = 6;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(bool hovered);
    void restyle();
    void place();

    Args m_args;
    bool m_hovered = false;
    QWidget* m_body = nullptr;
    QWidget* m_backdrop = nullptr;
    QWidget* m_ribbon = nullptr;
    AppLottie* m_animation = nullptr;
    KitLabel* m_titleLabel = nullptr;
    KitLabel* m_link = nullptr;
    StrokeIconWidget* m_chevron = nullptr;
    KitAnimation* m_rise = nullptr;
    KitAnimation* m_grow = nullptr;
};

} // namespace zarvo
