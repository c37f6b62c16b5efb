#pragma once

// Loading placeholders: grey shapes standing where content will appear.
// Primitives (box, line, circle) go inside one wrap; patterns wrap
// themselves. A wrap runs one shimmer for all of its shapes: the boxes are
// plain fills in the base colour the wrap publishes, and one overlay paints
// the sweeping highlight over them.

#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class KitAnimation;

// The base colour every SkeletonBox below its host paints with.
class StaticSkeletonTheme : public InheritedScope {
    Q_OBJECT
public:
    static StaticSkeletonTheme* install(QWidget* host, const QColor& baseColor);
    [[nodiscard]] const QColor& baseColor() const { return m_base; }
    void setBaseColor(const QColor& color);
    // The nearest scope's base colour, or none.
    [[nodiscard]] static std::optional<QColor> of(const QWidget* context);

private:
    StaticSkeletonTheme(QWidget* host, const QColor& base) : InheritedScope(host), m_base(base) {}
    QColor m_base;
};

enum class SkeletonShape { rectangle, circle };

// One placeholder shape. An absent width or height takes what the parent
// layout gives.
class SkeletonBox : public QWidget {
    Q_OBJECT
public:
    SkeletonBox(std::optional<double> width, std::optional<double> height, double radius = 8,
                SkeletonShape shape = SkeletonShape::rectangle, EdgeInsets margin = {}, QWidget* parent = nullptr);

    [[nodiscard]] SkeletonShape shape() const { return m_shape; }
    [[nodiscard]] double radius() const { return m_radius; }
    // The colour it fills with: the nearest wrap's base, else the scheme's
    // highest surface container.
    [[nodiscard]] QColor fillColor() const;
    // Its shape in its own coordinates (the margin removed).
    [[nodiscard]] QPainterPath shapePath() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> m_width;
    std::optional<double> m_height;
    double m_radius;
    SkeletonShape m_shape;
    EdgeInsets m_margin;
};

struct SkeletonWrapOptions {
    std::optional<QColor> baseColor;
    std::optional<QColor> highlightColor;
    QString semanticLabel; // empty: "Loading"
};

// The shimmer around a skeleton subtree.
class SkeletonWrap : public QWidget {
    Q_OBJECT
public:
    SkeletonWrap(QWidget* child, SkeletonWrapOptions options = {}, QWidget* parent = nullptr);
    ~SkeletonWrap() override;

    [[nodiscard]] QColor baseColor() const;
    [[nodiscard]] QColor highlightColor() const;
    // Zero when the platform asks for reduced motion.
    [[nodiscard]] std::chrono::milliseconds period() const;
    [[nodiscard]] bool isShimmering() const;
    // Where the highlight band's centre stands, 0 (the leading edge) to 1.
    [[nodiscard]] double sweepPosition() const;
    // The band's centre in this widget's x, after mirroring: under
    // right-to-left text the sweep starts at the right.
    [[nodiscard]] double sweepX() const;
    [[nodiscard]] QWidget* child() const { return m_child; }

    static constexpr std::chrono::milliseconds kPeriod{1400};

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Overlay;
    void restyle();
    void syncAnimation();

    QWidget* m_child;
    SkeletonWrapOptions m_options;
    Overlay* m_overlay;
    KitAnimation* m_sweep;
    StaticSkeletonTheme* m_theme;
};

// A builder of one entry's placeholder; null keeps the default one.
using SkeletonItemBuilder = std::function<QWidget*(int index)>;

struct SkeletonListOptions {
    SkeletonItemBuilder itemBuilder;
    std::optional<int> itemCount; // none: 6, 8, 8, 10, 12 by tier
    EdgeInsets padding;
    double separator = 0;
};

struct SkeletonGridOptions {
    int itemCount = 0;
    double cellAspectRatio = 1;
    std::optional<int> columns; // none: 2, 3, 3, 4, 5 by tier
    SkeletonItemBuilder itemBuilder;
    EdgeInsets padding;
    double spacing = 16;
};

// Builders of the placeholders. Patterns read the window tier of `context`
// (the widget they will be shown in, or any widget of that window).
struct AppSkeleton {
    [[nodiscard]] static SkeletonWrap* wrap(QWidget* child, SkeletonWrapOptions options = {});
    [[nodiscard]] static SkeletonBox* box(std::optional<double> width = std::nullopt,
                                          std::optional<double> height = std::nullopt, double radius = 8,
                                          EdgeInsets margin = {});
    [[nodiscard]] static SkeletonBox* line(double height = 14, std::optional<double> width = std::nullopt);
    [[nodiscard]] static SkeletonBox* circle(double size = 40);

    using ItemBuilder = SkeletonItemBuilder;

    [[nodiscard]] static QWidget* avatar(double size = 40, bool withText = false);
    using ListOptions = SkeletonListOptions;
    [[nodiscard]] static QWidget* list(const QWidget* context, ListOptions options = {});
    [[nodiscard]] static int defaultListCount(WindowSize tier);
    [[nodiscard]] static QWidget* tableRow(double height = 48, int columns = 5);
    [[nodiscard]] static QWidget* statsRow(int count = 3);
    using GridOptions = SkeletonGridOptions;
    [[nodiscard]] static QWidget* grid(const QWidget* context, GridOptions options);
    [[nodiscard]] static int defaultGridColumns(WindowSize tier);
    [[nodiscard]] static QWidget* profileCard(int stats = 3);
    [[nodiscard]] static QWidget* card(const QWidget* context, std::optional<double> height = std::nullopt,
                                       bool withImage = true, bool withActions = false, double imageAspect = 16.0 / 9.0);
    [[nodiscard]] static QWidget* listTile(bool withLeading = true, bool withSubtitle = true, bool withTrailing = false);
    [[nodiscard]] static QWidget* formField(double height = 56, bool withLabel = true);
    [[nodiscard]] static QWidget* chip(double width = 72, double height = 32);
    [[nodiscard]] static QWidget* button(double width, double height = 40);
    [[nodiscard]] static QWidget* image();
    [[nodiscard]] static QWidget* paragraph(const QWidget* context, int lines = 4, double lastLineFraction = 0.6);

    // The bare default list entry, unwrapped (for a list's own wrap).
    [[nodiscard]] static QWidget* defaultListTile();
};

} // namespace zarvo
