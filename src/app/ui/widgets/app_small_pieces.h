#pragma once

// Small leaf pieces: the tinted icon square and the initials avatar built on
// it, the separator, two fixed gaps, and the branded busy indicator.

#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QColor>
#include <optional>

namespace zarvo {

class KitAnimation;

class AppIconTile : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        IconValue icon{};
        QColor tint{};
        // The tint read from the tile's theme, when `tint` is not given.
        std::function<QColor(const QWidget*)> tintOf{};
        QColor background{};
        QColor foreground{};
        double size = 35;
        double iconSize = 18;
        double radius = 8;
        // None: outlined exactly when there is no tint.
        std::optional<bool> outlined{};
        std::function<void()> onTap{};
    };
    explicit AppIconTile(Args args, QWidget* parent = nullptr);

    [[nodiscard]] QColor fill() const;
    // Invalid when the tile has no outline.
    [[nodiscard]] QColor outline() const;
    [[nodiscard]] QColor glyphColor() const;
    [[nodiscard]] QWidget* glyph() const { return m_glyph; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QColor tint() const;
    void restyle();
    Args m_args;
    QWidget* m_glyph = nullptr;
};

// A name's initials on a tile tinted by a colour seeded from the name, so
// the same person always gets the same colour.
class AppInitialsAvatar : public AppIconTile {
    Q_OBJECT
public:
    explicit AppInitialsAvatar(const QString& name, double size = 35, QWidget* parent = nullptr);
    // The name's colour in the given brightness.
    [[nodiscard]] static QColor colorFor(const QString& name, bool dark);
    [[nodiscard]] QString initials() const { return m_initials; }

private:
    QString m_initials;
};

class AppDivider : public QWidget {
    Q_OBJECT
public:
    struct Args {
        bool vertical = false;
        // None: 0.6 for a hairline, 1 otherwise.
        std::optional<double> thickness{};
        double indent = 0;
        double endIndent = 0;
        QColor color{};
    };
    // 0.6 thick unless given: lines inside a card.
    [[nodiscard]] static AppDivider* hairline(Args args, QWidget* parent = nullptr);
    [[nodiscard]] static AppDivider* hairline();
    // 1 thick: lines between sections.
    [[nodiscard]] static AppDivider* standard(Args args, QWidget* parent = nullptr);
    [[nodiscard]] static AppDivider* standard();
    explicit AppDivider(Args args, QWidget* parent = nullptr);

    [[nodiscard]] QColor color() const;
    [[nodiscard]] double thickness() const { return m_thickness; }
    // The drawn line, in the widget (indents resolved for the reading direction).
    [[nodiscard]] QRectF line() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
    double m_thickness;
};

// Fixed empty gaps: across (MaterialSpacer) and down (VerticalSpacer).
class MaterialSpacer : public QWidget {
    Q_OBJECT
public:
    explicit MaterialSpacer(double spacing = 26, QWidget* parent = nullptr);
};

class VerticalSpacer : public QWidget {
    Q_OBJECT
public:
    explicit VerticalSpacer(double spacing = 26, QWidget* parent = nullptr);
};

// The product's mark turning once every 1.8 s, for full-screen and
// full-section waits; with a background it fills its area as a scrim.
class TenantLogoLoader : public QWidget {
    Q_OBJECT
public:
    explicit TenantLogoLoader(double size = 64, QColor backgroundColor = {}, QWidget* parent = nullptr);
    // The mark's turn, 0..1.
    [[nodiscard]] double turn() const;
    [[nodiscard]] bool isTurning() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double m_size;
    QColor m_background;
    KitAnimation* m_turn;
};

} // namespace zarvo
