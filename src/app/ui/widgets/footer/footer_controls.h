#pragma once

// The small controls the footers and paginators share: the toolbar arrow,
// page-number chips in their three looks, and the wide footer's square
// buttons. Tooltips and names are plain text.

#include "ui/widgets/kit_tap_target.h"

#include <functional>

namespace zarvo {

// A plain-text tooltip: outside text never turns into markup.
[[nodiscard]] QString plainToolTip(const QString& text);

// A 36 box with an 18 glyph; disabled when `onTap` is absent.
[[nodiscard]] KitGlyphButton* makeToolbarIconButton(const StrokeIcon& glyph, const QString& tooltip,
                                                    std::function<void()> onTap, KitGlyphButton::ColorOf color,
                                                    QWidget* parent, double glyphSize = 18, double box = 36);

class PageNumberChip : public KitTapTarget {
    Q_OBJECT
public:
    enum class Look { cursorFooter, tablePager, pagination };
    struct Args {
        int page = 1;
        bool selected = false;
        Look look = Look::cursorFooter;
    };
    PageNumberChip(Args args, std::function<void()> onTap, QWidget* parent = nullptr);
    [[nodiscard]] int page() const { return m_args.page; }
    [[nodiscard]] bool isSelected() const { return m_args.selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont font() const;
    Args m_args;
};

// The wide footer's 32 × 32 button: filled (primary) or outlined.
class FooterButton : public KitTapTarget {
    Q_OBJECT
public:
    FooterButton(StrokeIcon glyph, bool filled, const QString& tooltip, std::function<void()> onTap,
                 QWidget* parent = nullptr);
    [[nodiscard]] bool isFilled() const { return m_filled; }
    [[nodiscard]] QSize sizeHint() const override { return {32, 32}; }
    // Fill and glyph as drawn now: a hover eases them over 120 ms.
    struct Colors {
        QColor fill;
        QColor glyph;
    };
    [[nodiscard]] Colors paintedColors() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StrokeIcon m_glyph;
    bool m_filled;
};

} // namespace zarvo
