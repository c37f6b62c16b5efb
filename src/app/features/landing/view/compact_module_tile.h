#pragma once

// One module in the compact rows: its animation over its name, in a small
// panel.

#include "ui/widgets/kit_tap_target.h"

#include <functional>

namespace zarvo {

class AppLottie;
class KitLabel;

class CompactModuleTile : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        QString title;
        QString animationAsset;
        // None: the tile is drawn faded and ignores the pointer.
        std::function<void()> onTap;
    };
    explicit CompactModuleTile(Args args, QWidget* parent = nullptr);

    [[nodiscard]] const QString& title() const { return m_args.title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
    QWidget* m_panel = nullptr;
    AppLottie* m_animation = nullptr;
    KitLabel* m_titleLabel = nullptr;
};

} // namespace zarvo
