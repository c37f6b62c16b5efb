#pragma once

// The kit's one icon renderer. Every glyph of the kit is a stroke icon: a list
// of outline paths on a 24 × 24 grid, drawn at any size and device pixel
// ratio in the colour asked for. The glyphs here are the kit's own drawings.

#include "ui/layout/theme_builder.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>

class QPainter;

namespace zarvo {

// One path of a stroke icon. An invalid colour or a zero width take the
// colour and width the icon is drawn with.
struct StrokePath {
    QPainterPath path;
    QColor color;
    double width = 0;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    // Filled instead of stroked (the dot of an "i").
    bool filled = false;
};

// A glyph on the 24 × 24 grid: built paths, or SVG path data (the outline
// format glyph sets are written in), or both.
struct StrokeIcon {
    QString name;
    QList<StrokePath> paths;
    QStringList pathData;
    [[nodiscard]] bool isEmpty() const { return paths.isEmpty() && pathData.isEmpty(); }
    bool operator==(const StrokeIcon& other) const { return name == other.name && pathData == other.pathData; }
};

// Draws `icon` scaled from its 24 × 24 grid into `box`.
void paintStrokeIcon(QPainter& painter, const QRectF& box, const StrokeIcon& icon, const QColor& color,
                     double strokeWidth = 1.5);
// The same for path-data glyphs, filling `box` (square); `mirror` flips it
// horizontally (a back arrow in right-to-left text).
void paintStrokeIcon(QPainter& painter, const StrokeIcon& icon, const QRectF& box, const QColor& color,
                     double strokeWidth = 1.5, bool mirror = false);
// Mirrors a glyph that points along the reading direction.
[[nodiscard]] StrokeIcon mirrored(const StrokeIcon& icon);

// The kit's glyphs.
struct AppGlyphs {
    static StrokeIcon close();
    static StrokeIcon crossCircle();
    static StrokeIcon checkCircle();
    static StrokeIcon infoCircle();
    static StrokeIcon warningTriangle();
    static StrokeIcon alertTriangle(); // exclamation in a sharp triangle
    static StrokeIcon chevronDown();
    static StrokeIcon chevronUp();
    static StrokeIcon chevronEnd(); // points right; mirror for Arabic
    static StrokeIcon copy();
    static StrokeIcon check();
    static StrokeIcon file();
    static StrokeIcon filePdf();
    static StrokeIcon image();
    static StrokeIcon brokenImage();
    static StrokeIcon download();
    static StrokeIcon trash();
    static StrokeIcon eye();
    static StrokeIcon mic();
    static StrokeIcon store();
    static StrokeIcon box();
    static StrokeIcon search();
    static StrokeIcon tag();
    static StrokeIcon link();
    static StrokeIcon pencil(); // an edit action
    // Every glyph, by name, for the gallery.
    static QList<StrokeIcon> all();
};

// Colour overrides of an animation (see colorLottieDelegates).
using LottieDelegates = QList<LottieColorDelegate>;

// What an icon input accepts: a stroke glyph, an icon-font glyph (a QIcon), a
// component (built on demand), or a text naming an image (".json" animation,
// ".svg" picture; assets or https).
using IconValue = std::variant<std::monostate, StrokeIcon, QIcon, QString, std::function<QWidget*()>>;

struct IconOptions {
    QColor color;
    LottieDelegates delegates;
    bool repeat = true;
    std::optional<double> strokeWidth;
};

// A widget painting one stroke glyph, square, in a fixed colour.
class StrokeIconWidget : public QWidget {
public:
    StrokeIconWidget(StrokeIcon icon, double size, QColor color, double strokeWidth = 1.5, QWidget* parent = nullptr);
    void setIcon(StrokeIcon icon);
    void setColor(const QColor& color);
    [[nodiscard]] const StrokeIcon& icon() const { return m_icon; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StrokeIcon m_icon;
    double m_size;
    QColor m_color;
    double m_strokeWidth;
};

class IconHelper {
public:
    // A widget drawing `icon` at `size`; never fails: what cannot be drawn
    // shows the broken-image glyph.
    [[nodiscard]] static QWidget* getIconWidget(const IconValue& icon, double size, const IconOptions& options = {});
    // Whether a text names an animation or a picture, and where.
    [[nodiscard]] static bool isNetworkReference(const QString& text);
};

} // namespace zarvo
