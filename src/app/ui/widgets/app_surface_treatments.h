#pragma once

// Ready-made containers that give a card or a body its look: a card that
// wears the glow-and-dots backdrop, the sheet look with a gradient strip
// along its rounded top, and a soft raised surface.

#include "ui/layout/insets.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace zarvo {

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

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zarvo
