#pragma once

// Inline notices: a tone, a glyph, an optional leading figure, the message,
// an optional breakdown and an optional trailing action. A collapsible
// banner clamps its message to one line behind a chevron and is then one
// button for the keyboard and for screen readers, with an expanded state.

#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <optional>

namespace zarvo {

class KitSizeTransition;

class KitAnimation;
class KitLabel;

enum class ZarvoBannerTone { error, success, warning, info };

struct BannerToneColors {
    QColor accent;
    QColor fill;
    QColor message;
    StrokeIcon glyph;
};
[[nodiscard]] BannerToneColors bannerTone(const QWidget* context, ZarvoBannerTone tone);

class ZarvoBanner : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        QString message;
        ZarvoBannerTone tone = ZarvoBannerTone::error;
        // Taken over by the banner.
        QWidget* title = nullptr;
        QWidget* detail = nullptr;
        std::optional<StrokeIcon> icon{};
        QWidget* action = nullptr;
        bool collapsible = false;
    };
    explicit ZarvoBanner(Args args, QWidget* parent = nullptr);

    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] bool isCollapsed() const { return m_args.collapsible && !m_expanded; }
    [[nodiscard]] KitLabel* messageLabel() const { return m_message; }
    [[nodiscard]] ZarvoBannerTone tone() const { return m_args.tone; }
    // The chevron's turn: 0 pointing down, 1 pointing up.
    [[nodiscard]] double chevronTurn() const;
    [[nodiscard]] QWidget* glyphWidget() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle();
    void restyle();
    Args m_args;
    bool m_expanded = false;
    StrokeIconWidget* m_glyph = nullptr;
    KitLabel* m_message = nullptr;
    QWidget* m_chevron = nullptr;
    KitAnimation* m_turn = nullptr;
    KitSizeTransition* m_size = nullptr;
};

// The banner pinned to the error tone, never collapsible.
class ZarvoErrorBanner : public ZarvoBanner {
    Q_OBJECT
public:
    explicit ZarvoErrorBanner(const QString& message, QWidget* action = nullptr, QWidget* parent = nullptr);
};

} // namespace zarvo
