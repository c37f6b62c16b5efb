#pragma once

// Small stand-ins for kit pieces that are not built yet, with the inputs the
// scanner surfaces give them: the glass status chip and the pulse dot, the
// action button looks, and the adaptive modal. Each is swapped for the kit's
// own when it lands.

#include "ui/widgets/scanner/scanner_motion.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <functional>
#include <optional>

namespace zarvo {

// A button painted by its owner: Space and Enter press it, it takes the
// focus by Tab, and its accessible name is its label.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const PaintedButton&)>;
    PaintedButton(const QString& accessibleLabel, Painter painter, QSize size, QWidget* parent = nullptr);

    void setPainter(Painter painter);
    virtual void setLabel(const QString& label);
    [[nodiscard]] QSize sizeHint() const override { return m_size; }
    void setPreferredSize(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Painter m_painter;
    QSize m_size;
};

// Paints the keyboard focus ring round `rect` when `button` has focus.
void paintFocusRing(QPainter& painter, const PaintedButton& button, const QRectF& rect, double radius);

// The small live/idle dot: pulsing fades it between 0.5 and 1 over 1300 ms.
class PulseDot : public QWidget {
    Q_OBJECT
public:
    explicit PulseDot(QWidget* parent = nullptr);
    void setInputs(const QColor& color, double size, bool pulsing, bool glow);
    [[nodiscard]] QSize sizeHint() const override;

    // Paints a dot into `rect` at the pulse's current opacity.
    static void paint(QPainter& painter, const QRectF& rect, const QColor& color, bool glow, double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    double m_size = 8;
    bool m_pulsing = false;
    bool m_glow = false;
    ScannerAnimation m_pulse{std::chrono::milliseconds(1300), ScannerAnimation::Repeat::pingPong};
    FrameTicker m_ticker;
};

// The glass status chip over a camera picture: a dark pill with a pulse dot
// (the accent, pulsing and glowing while live) and a label.
class GlassStatusChip : public QWidget {
    Q_OBJECT
public:
    explicit GlassStatusChip(QWidget* parent = nullptr);
    void setInputs(const QString& label, bool live, std::optional<QColor> labelColor = std::nullopt);
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] bool isLive() const { return m_live; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_live = false;
    std::optional<QColor> m_labelColor;
    ScannerAnimation m_pulse{std::chrono::milliseconds(1300), ScannerAnimation::Repeat::pingPong};
    FrameTicker m_ticker;
};

// The action button looks the scanner surfaces use: pills (filled for the
// primary action, outlined otherwise) and full-height styled buttons.
class ScannerActionButton : public PaintedButton {
    Q_OBJECT
public:
    enum class Look { filledPill, outlinedPill, primary, secondary };
    static constexpr int kPillHeight = 40;
    static constexpr int kStyledHeight = 48;

    ScannerActionButton(const QString& label, Look look, std::function<void()> onTap, QWidget* parent = nullptr);
    [[nodiscard]] Look look() const { return m_look; }
    [[nodiscard]] QString label() const { return m_label; }
    void setLabel(const QString& label) override;
    [[nodiscard]] int naturalWidth() const;

private:
    void paintButton(QPainter& painter);
    QString m_label;
    Look m_look;
};

// Opens `child` in the kit's adaptive modal on the window's modal host,
// titled `title`, at most `maxWidth` wide, with a close button; `onClosed`
// runs when it closes.
void showAdaptiveModal(QWidget* context, const QString& title, QWidget* child, int maxWidth,
                       std::function<void()> onClosed = {});

} // namespace zarvo
