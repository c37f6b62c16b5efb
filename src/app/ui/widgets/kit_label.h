#pragma once

// Small pieces every kit widget is built from: a plain-text label in one
// text role, the shared painters (card shadows, tone colours) and the rules
// the kit applies to numbers and outside texts.

#include "ui/layout/color_scheme.h"
#include "ui/layout/text_theme.h"

#include <QLabel>
#include <QString>
#include <functional>

class QPainter;
class QTextLayout;

namespace zarvo {

// A label in one role of the theme's text styles (its font, and the line
// height a wrapped text's lines keep), coloured from the widget's scheme,
// restyled when a scope above it changes. Its text is always plain:
// outside texts ("<b>x</b>") show as typed. `setText` (the slot and the
// property too) stores the whole text and shows what fits: QLabel's own
// setter would be undone by the next resize or direction change.
class KitLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    using ColorOf = std::function<QColor(const QWidget*)>;
    KitLabel(const QString& text, TextRole role, ColorOf color = {}, QWidget* parent = nullptr);

    void setRole(TextRole role);
    void setWeight(int weight);
    // The distance between the baselines of a wrapped text's lines, as a
    // multiple of the font's size, in place of the role's (or the style
    // override's) own; one line keeps the font's own height.
    void setLineHeight(double height);
    void setColorOf(ColorOf color);
    // A style that replaces the role's.
    void setStyleOverride(std::optional<TextStyle> style);
    // One line, ellipsised at the reading end instead of wrapped.
    void setElided(bool elided);
    // Padding by reading direction (left is the start side); the label adds
    // the room its font's ink needs above and below.
    void setPadding(int start, int top, int end, int bottom);
    void setContentsMargins(int start, int top, int end, int bottom) { setPadding(start, top, end, bottom); }
    void setContentsMargins(const QMargins& m) { setPadding(m.left(), m.top(), m.right(), m.bottom()); }
    // The text stands at the label's reading start whatever script opens it
    // (a Latin e-mail or a number in an Arabic window opens at the right);
    // else a text in one script reads in that script's direction.
    void setStandsAtReadingStart(bool stands);
    [[nodiscard]] const QString& fullText() const { return m_full; }
    [[nodiscard]] TextStyle style() const;

    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

public Q_SLOTS:
    // The text shown (ellipsised, with its base direction) is `text()`; the
    // one set is `fullText()`.
    void setText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    void applyText();
    void applyMargins();
    [[nodiscard]] double fullAdvance() const;
    // The pixels between two baselines of the wrapped text when the label
    // draws the text itself; 0 when QLabel draws it.
    [[nodiscard]] int lineStep() const;
    // text() laid out `width` wide, baselines `step` apart, the first line
    // where QLabel puts one line; the height of its lines.
    int layOutSpaced(QTextLayout& layout, int width, int step) const;
    QString m_full;
    TextRole m_role;
    int m_weight = 0;
    double m_lineHeight = 0;
    // The line height of the style the label was last given (its role's,
    // the override's, or the one set).
    double m_styleHeight = 0;
    ColorOf m_color;
    std::optional<TextStyle> m_override;
    bool m_elided = false;
    bool m_readingStart = false;
    QMargins m_padding;
    // The whole text's advance in the current font; -1 until measured.
    mutable double m_fullAdvance = -1;
    // Heights for the last few widths asked: layouts ask the same widths
    // again and again, and QLabel shapes the text for every answer.
    struct HeightFor {
        int width;
        int height;
    };
    mutable QList<HeightFor> m_heights;
    // What the heights were measured for.
    struct Measured {
        QString text;
        bool wordWrap = false;
        Qt::Alignment alignment;
        QMargins margins;
        int indent = 0;
        int margin = 0;
        int step = 0;
        bool operator==(const Measured&) const = default;
    };
    mutable Measured m_heightsFor;
};

// Gives a plain QLabel (one the kit's KitLabel cannot stand for) the room
// above and below its lines that its font's ink needs, as a KitLabel keeps
// it, added to the margins it has when asked: now, and again whenever its
// font changes.
void keepRoomForInk(QLabel* label);

// A box shadow drawn as layers of translucent rounded rectangles (Qt has no
// cheap blur for widgets): `color` offset by (dx, dy), softened over `blur`,
// grown by `spread`.
void paintBoxShadow(QPainter& painter, const QRectF& box, double radius, const QColor& color, QPointF offset,
                    double blur, double spread = 0);

// The advance of `text` in `font` (on `on`'s screen, or the default one),
// measured once for every widget that asks.
[[nodiscard]] double sharedAdvance(const QFont& font, const QString& text, const QWidget* on = nullptr);

// The resource path of an asset named as in the source tree
// ("assets/icons/motif/check_circle.json" → ":/icons/motif/check_circle.json").
[[nodiscard]] QString kitAssetPath(const QString& asset);

// Whole numbers the kit writes: Western digits in every language.
[[nodiscard]] QString westernNumber(qint64 value);

// The kit's own pair of short texts: English when the widget's table is the
// English one, the Arabic text otherwise.
[[nodiscard]] QString kitText(const QWidget* context, const QString& english, const QString& arabic);

// Names `widget` with the kit's own pair of words in the language around it,
// now and again whenever that language changes or the widget moves to another
// window; with `alsoTip` its tooltip says the same. A name set on it by other
// code meanwhile stays.
void keepKitName(QWidget* widget, const QString& english, const QString& arabic, bool alsoTip = false);

} // namespace zarvo
