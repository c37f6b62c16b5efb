#pragma once

// The card family: a plain surface, a selectable card whose content never
// moves when its ring thickens, and the stat and amount cards.

#include "ui/layout/app_colors.h"
#include "ui/layout/insets.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QColor>
#include <optional>

namespace zarvo {

class KitAnimation;

class AppSurfaceCard : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        // Taken over by the card.
        QWidget* child = nullptr;
        EdgeInsets padding = EdgeInsets::all(16);
        EdgeInsets margin{};
        double radius = 12;
        QColor color{};
        bool border = true;
        QColor borderColor{};
        double borderWidth = 1;
        std::function<void()> onTap{};
        // The fill and the edge read from the theme the card paints in, over
        // `color` and `borderColor`: a colour read while the card is built
        // is the one of wherever it was built, not of the page it joins.
        std::function<QColor(const QWidget*)> colorOf{};
        std::function<QColor(const QWidget*)> borderColorOf{};
    };
    explicit AppSurfaceCard(Args args, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
};

class AppSelectableCard : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        QWidget* child = nullptr;
        bool selected = false;
        std::function<void()> onTap{};
        EdgeInsets padding = EdgeInsets::all(12);
        double radius = 12;
        QColor accent{};
        std::optional<double> restingBorderWidth{};
        std::optional<double> selectedBorderWidth{};
        std::optional<bool> selectedFill{};
        bool selectedGlow = false;
        QColor restingBorderColor{};
        QColor restingColor{};
    };
    explicit AppSelectableCard(Args args, QWidget* parent = nullptr);
    // The thin-ring look: rings 0.5 and 1, no tint, the hairline at rest.
    static AppSelectableCard* quiet(Args args, QWidget* parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_args.selected; }
    void setPadding(const EdgeInsets& padding);
    [[nodiscard]] EdgeInsets padding() const { return m_args.padding; }
    [[nodiscard]] double ringWidth() const;
    [[nodiscard]] QColor ringColor() const;
    [[nodiscard]] QColor fill() const;
    [[nodiscard]] QWidget* child() const { return m_args.child; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppSelectableCard(Args args, bool quiet, QWidget* parent);
    void applyInsets();
    [[nodiscard]] double restingWidth() const;
    [[nodiscard]] double selectedWidth() const;
    Args m_args;
    bool m_quiet;
    KitAnimation* m_blend;
};

// A quiet label over the amount in the brand colour with the riyal glyph.
class AppAmountCard : public QWidget {
    Q_OBJECT
public:
    AppAmountCard(const QString& label, const QString& amount, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One headline figure: a muted label, the value under it, a tinted icon tile.
class AppStatCard : public AppSurfaceCard {
    Q_OBJECT
public:
    struct Args {
        QString label;
        QWidget* value = nullptr;
        IconValue icon{};
        std::optional<ToneColors> tone{};
        QWidget* footer = nullptr;
    };
    explicit AppStatCard(Args args, QWidget* parent = nullptr);
};

} // namespace zarvo
