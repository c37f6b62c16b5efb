#pragma once

// Ready-made containers that give a card or a body its look: a card that
// wears the glow-and-dots backdrop, the sheet look with a gradient strip
// along its rounded top, and a soft raised surface.

#include "ui/layout/insets.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>
#include <chrono>
#include <optional>

class QPainter;
class QPainterPath;

namespace zarvo {

class KitAnimation;

// A box blur approximating a Gaussian of `sigma`, in place (premultiplied ARGB).
void blurImage(QImage& image, double sigma);

// Frosted glass: what lies behind `self` (the painting of each widget above
// it, not of its siblings) blurred by `sigma` and laid inside `shape`, in
// `self`'s coordinates. For cards over a picture or a wash.
//
// With a cache the blurred image is kept and laid again while what it was
// made from stays: `self`'s place and size in its window, the window's size,
// the pixel ratio, `sigma` and the caller's `stamp` (whatever else changes
// the painting behind it: colours, a fading shadow). A repaint of a child
// animating over the glass then costs a copy instead of a render and a blur
// of the whole area.
struct FrostedBackdropCache {
    QImage image;
    QRect under;
    QSize window;
    qreal ratio = 0;
    double sigma = 0;
    size_t stamp = 0;
};
void paintFrostedBackdrop(QPainter& painter, const QWidget* self, const QPainterPath& shape, double sigma,
                          FrostedBackdropCache* cache = nullptr, size_t stamp = 0);

// A full-bleed top-to-bottom wash behind a page body: the signed-in wash
// (the primary colour faded into the page ground) or, before sign-in, the
// brand's light wash (transparent in the dark theme). Windows 920 wide or
// more get no wash unless colours are named: wide pages paint their own
// ground.
class AppGradientBackground : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // Taken over; fills the background with no inset.
        QWidget* child = nullptr;
        bool isAuthed = true;
        std::optional<QList<QColor>> colors{};
        std::optional<QList<double>> stops{};
    };
    struct Wash {
        QList<QColor> colors;
        // Empty: the colours spread evenly.
        QList<double> stops;
        bool operator==(const Wash&) const = default;
    };
    explicit AppGradientBackground(Args args, QWidget* parent = nullptr);

    // The wash under `context` for these arguments; none when there is none.
    [[nodiscard]] static std::optional<Wash> washFor(const QWidget* context, const Args& args);
    [[nodiscard]] std::optional<Wash> wash() const { return washFor(this, m_args); }
    // Paints `wash` over `box`, from its top centre to its bottom centre.
    static void paintWash(QPainter& painter, const QRectF& box, const Wash& wash);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
};

class GlowCard : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // Taken over by the card.
        QWidget* child = nullptr;
        // The glow's colour; none: primary.
        QColor color{};
        // None: the surface colour.
        QColor surfaceColor{};
        double borderRadius = 12;
        // Invalid: no border.
        QColor borderColor{};
        double borderWidth = 1;
        EdgeInsets padding = EdgeInsets::all(16);
    };
    explicit GlowCard(Args args, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Args m_args;
    QWidget* m_backdrop;
};

// A thin primary gradient strip above a rounded surface panel; it takes the
// free space of the column it sits in.
class DecorationContainer : public QWidget {
    Q_OBJECT
public:
    explicit DecorationContainer(QWidget* child, QWidget* parent = nullptr);
    // The inner panel, 5 below the top.
    [[nodiscard]] QRect panel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A soft raised surface: lit from the top-left in the light theme, flat in
// the dark one.
class NeumorphicContainer : public QWidget {
    Q_OBJECT
public:
    explicit NeumorphicContainer(QWidget* content, QWidget* parent = nullptr);
    [[nodiscard]] QColor fill() const;
    // The light and dark shadows; transparent in the dark theme.
    [[nodiscard]] std::pair<QColor, QColor> shadows() const;
    [[nodiscard]] double radius() const;

    // A change of theme blends the surface over 100 ms, linearly: what is
    // drawn now on the way to fill() and shadows().
    static constexpr std::chrono::milliseconds kRestyle{100};
    struct Look {
        QColor fill;
        QColor light;
        QColor dark;
    };
    [[nodiscard]] Look paintedLook() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] Look look() const;
    Look m_from;
    Look m_to;
    KitAnimation* m_restyle;
};

} // namespace zarvo
