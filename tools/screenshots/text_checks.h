#pragma once

// The gallery's checks of drawn text: what a laid-out widget draws is
// recorded as it paints (every run of glyphs, its font, pen and clip), and
// held to three rules: no glyph's ink is cut by the widget that draws it,
// no label ellipsises a text its layout has the room to show whole, and a
// text a widget paints itself reads on the ground drawn under it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace zarvo::gallery {

// `widget` and the two widgets it sits in, by class and object name.
[[nodiscard]] QString widgetPath(const QWidget* widget, const QWidget* top);

// `text` on one line, cut to `longest` characters with an ellipsis.
[[nodiscard]] QString quoted(const QString& text, int longest);
// `text` without the marks that only steer its direction, trimmed.
[[nodiscard]] QString withoutMarks(const QString& text);

// How many pixels of an area take each colour. A flat table with open
// addressing, read through raw pointers: the contrast checks tally every
// pixel of every text on every page, and in the sanitizer build, where
// nothing is inlined, a hash container's calls per pixel were most of the
// tool's time.
class ColourTally
{
public:
    struct Entry {
        QRgb colour;
        int count;
    };
    // Counts the pixels of `area` (inside `shot`, RGB32) and returns the
    // colours found, each with its count, in no particular order.
    const std::vector<Entry>& count(const QImage& shot, const QRect& area);

private:
    std::vector<QRgb> m_keys;
    std::vector<int> m_counts;
    std::vector<Entry> m_found;
};

// The ground among counted pixels: the colour most of them take (glyphs
// cover a small part of a text's box), and how many take it.
[[nodiscard]] std::pair<QColor, int> drawnGround(const std::vector<ColourTally::Entry>& counts);

// The contrast `ink` makes with the ground among counted pixels (the most
// of `pixelsCounted`, or the middle of a graded ground's colours), the
// pixels in the ink's own colour left out unless they take half of them.
[[nodiscard]] double inkContrast(const QColor& ink, const std::vector<ColourTally::Entry>& counts, int pixelsCounted);

// Whether another widget (a scrim, a sheet) lies over `widget` at `at` (in
// `host`'s coordinates): what it covers is not there to be read.
[[nodiscard]] bool coveredAt(const QWidget& host, const QWidget& widget, QPoint at);

// One run of glyphs a widget drew, in the widget's own coordinates (a run
// in a clear pen is not kept: it shows nothing).
struct DrawnText {
    QString text;
    QFont font;
    QColor pen;
    // Where the glyphs' ink lies, and the clip the painter held (the
    // widget's bounds when it held none).
    QRectF ink;
    QRectF clip;
};

// The widgets of a laid-out page whose glyphs' ink crosses their own
// bounds or the clip they paint in, by more than a pixel, each named by the
// widgets it sits in, its text and the side cut with the pixels lost. An
// editor, which scrolls its line, is held to its bounds only from top to
// bottom; a scroll area's viewport, whose rows go on past it, and a widget
// drawn through a graphics effect (painted with the effect's own painter)
// are not read; nor is a cut by a parent's bounds (a card running past its
// scroll area).
[[nodiscard]] QStringList clippedInk(const QWidget& host);

// The labels of a laid-out page that show their text ellipsised while the
// whole of it fits the width their layout offers, each named by the widgets
// it sits in, the whole text and the pixels it needs against those offered.
// The whole text is a kit label's own, or else the accessible name or the
// tooltip that an ellipsised plain label carries. The width offered is the
// label's own, with the room free beside it in its parent's rows (the
// parent's contents width less what its siblings across the label's rows
// take and the spacing between them), and so on up through each parent the
// label fills, while the widget below can grow; never more than the
// label's maximum width. Its siblings are taken at the widths they have:
// room another text took is not offered.
[[nodiscard]] QStringList elidedWithRoom(const QWidget& host);

// The texts a widget of a laid-out page paints itself (a button's caption,
// an editor's line, a painted title: not a label, which the label check
// measures) whose pen stands below 4.5:1 against the ground drawn under
// them (3:1 for large text), each named by the widgets it sits in, its text
// and the ratio measured: the pen it paints with, laid on the colour most
// of the pixels around its glyphs take.
[[nodiscard]] QStringList lowContrastPaintedTexts(const QWidget& host);

// Whether text drawn in `font` is large by the contrast rule: 24 px, or 19 px
// bold.
[[nodiscard]] bool isLargeText(const QFont& font);

} // namespace zarvo::gallery
