#pragma once

// Small pieces the checkout's panes share: lengths scaled to the window,
// a popping glyph and the side pane's box.

#include "ui/common/layout_helpers.h"
#include "ui/widgets/icon_helper.h"

#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QBoxLayout;

namespace zarvo {

// A design length scaled to the window `context` stands in (a share of a
// 3024-wide design, held between 75 % and 100 % so glyphs stay legible).
[[nodiscard]] double scaledLength(const QWidget* context, double design);
// A share of the window's width.
[[nodiscard]] double windowWidthShare(const QWidget* context, double share);

class KitAnimation;

// A glyph disc that pops in once on an elastic curve (at once under reduced
// motion); with `ringDiameter` a ring grows and fades around it 300 ms later.
class PoppingGlyph : public QWidget {
    Q_OBJECT
public:
    struct Args {
        StrokeIcon glyph;
        double diameter = 56;
        double glyphSize = 28;
        QColor glyphColor;
        QColor fill;
        // Two colours: a gradient from the top-left to the bottom-right.
        QColor fillEnd{};
        std::chrono::milliseconds duration{450};
        double box = 0; // 0: the diameter
        double ringDiameter = 0;
        QColor ringColor{};
    };
    explicit PoppingGlyph(Args args, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] double scale() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
    KitAnimation* m_pop;
    KitAnimation* m_ring = nullptr;
    bool m_started = false;
};

struct CheckoutHolders;
struct SectionState;

// The sale holder's active tab, or none without a tab (or a holder).
[[nodiscard]] const SectionState* activeTabOf(const CheckoutHolders& services);
// Stops the holders' signals from reaching `receiver` (a pane going away
// may let go of a holder's last owner).
void disconnectHolders(const CheckoutHolders& services, QObject* receiver);

// Runs `call` once on the next turn however often it is asked for before
// then; `pending` belongs to `context`, which the call dies with.
void runOnceNextTurn(QObject* context, bool& pending, std::function<void()> call);

// The side pane's box: its fill, and its border along the start edge only.
void paintSidePane(QWidget* pane);

// The end part of a split pane, in the side pane's look.
class SidePaneBox : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};


} // namespace zarvo
