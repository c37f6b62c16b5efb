#pragma once

// The icon cards: a "pick one" card with a round badge, an outlined action
// tile with a tinted badge and an optional key cap, and the compact picture
// tile of a horizontal strip.

#include "ui/layout/app_colors.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <memory>
#include <optional>

namespace zarvo {

class KitLabel;
class ImageThumb;
class PictureSource;

class AppIconChoiceCard : public AppSelectableCard {
    Q_OBJECT
public:
    struct Args {
        IconValue icon{};
        QString title;
        QString subtitle;
        bool selected = false;
        std::function<void()> onTap{};
        bool horizontal = false;
        QColor accent{};
    };
    explicit AppIconChoiceCard(Args args, QWidget* parent = nullptr);
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    // Insets of the stacked form: 16 from a 920-wide window, 8 below it.
    [[nodiscard]] static double stackedInsets(double windowWidth);

private:
    KitLabel* m_title = nullptr;
};

enum class AppIconActionLayout { row, stacked };

// A key cap ("F1").
class AppIconActionShortcut : public QWidget {
    Q_OBJECT
public:
    explicit AppIconActionShortcut(const QString& key, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class AppIconActionTile : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        IconValue icon{};
        QString title;
        QString subtitle{};
        std::function<void()> onTap{};
        std::optional<ToneColors> tone{};
        AppIconActionLayout layout = AppIconActionLayout::row;
        // Taken over; not shown in the stacked layout.
        QWidget* trailing = nullptr;
        bool enabled = true;
        double iconBoxSize = 38;
        double iconSize = 18;
        std::optional<double> minHeight{};
    };
    explicit AppIconActionTile(Args args, QWidget* parent = nullptr);
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
    KitLabel* m_title = nullptr;
};

// A 140 × 115 picture tile (taller when its fonts need it): thumbnail,
// one-line title, a value and an optional count badge, with an optional
// remove control over the picture.
class AppThumbCard : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        QString title;
        QString imageUrl{};
        // The item's id: what the picture belongs to.
        QString imageIndex{};
        // Taken over.
        QWidget* value = nullptr;
        QString badgeLabel{};
        std::function<void()> onTap{};
        std::function<void()> onRemove{};
        // None: the installed item pictures.
        std::shared_ptr<PictureSource> pictures{};
    };
    static constexpr int kMinHeight = 115;
    explicit AppThumbCard(Args args, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] KitTapTarget* removeButton() const { return m_remove; }
    [[nodiscard]] KitLabel* badge() const { return m_badge; }
    [[nodiscard]] ImageThumb* thumb() const { return m_thumb; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitTapTarget* m_remove = nullptr;
    KitLabel* m_badge = nullptr;
    ImageThumb* m_thumb = nullptr;
};

} // namespace zarvo
