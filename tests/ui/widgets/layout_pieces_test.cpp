// Whole-word text, the auto-fit grid and the gradient bar: scales from real
// text geometry in both languages, lines that start at words, a zero width
// that draws nothing, column counts, and a clamped percent.

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_decorations.h"
#include "ui/widgets/app_grid.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/app_whole_word_text.h"
#include "kit_fixture.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace zarvo {
namespace {

// Checks text scaling, grid columns, decorative painters, a cached picture and icon lookup against
// values obtained separately: word widths measured with QTextLayout, column counts worked out by
// hand and images compared pixel by pixel. Text, grid and painter tests also use Arabic, chosen by
// the first argument of the test window, because line breaks, cell order and drawings depend on
// the reading direction. Two helpers support them, one measuring a word's natural width and one
// giving the share of pixels that differ.
class LayoutPiecesTest : public test::KitTest {};

// Measures the shaped text, so the joined forms of Arabic letters count as they are drawn. The
// line is made far wider than any word used here, so nothing wraps and the natural width is that
// of the whole word.
double naturalWidth(const QString& word, const QFont& font)
{
    QTextLayout layout(word, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.naturalTextWidth();
}

TEST_F(LayoutPiecesTest, ANarrowBoxShrinksTheWholeTextUntilItsWidestWordFits)
{
    for (const QString& word : {QStringLiteral("Spouse"), QStringLiteral("الزوجة")}) {
        test::KitWindow w(word != u"Spouse");
        auto* text = new AppWholeWordText(word, std::nullopt, w.window.get());
        const double widest = naturalWidth(word, text->textFont());
        // If the word already fitted into 36 px there would be nothing to shrink, and the scale
        // check below would prove nothing.
        ASSERT_GT(widest, 36);
        EXPECT_DOUBLE_EQ(text->widest(), widest);
        text->resize(36, text->heightForWidth(36));
        // The widest word is rounded up and given one more pixel before the division. A word 47.3
        // px wide counts as 49, so the scale is 36 / 49, about 0.73, and rounding cannot push its
        // last letter onto a new line.
        EXPECT_DOUBLE_EQ(text->scale(), 36 / (std::ceil(widest) + 1));
        EXPECT_EQ(text->lineStarts().size(), 1) << "the word stays on one line";
        // A point in the scaled text lands on the unscaled layout.
        EXPECT_GE(text->positionAt(QPointF(1, 1)), 0);
    }
}

TEST_F(LayoutPiecesTest, FittingTextWrapsLikeOrdinaryTextAtWordStarts)
{
    for (const QString& sentence : {QStringLiteral("Brother or sister of the account holder"),
                                    QStringLiteral("أخ أو أخت صاحب الحساب المسجل")}) {
        // The first letter tells the two sentences apart: only the English one begins with B, so
        // the other gets an Arabic window.
        test::KitWindow w(sentence.front() != u'B');
        auto* text = new AppWholeWordText(sentence, std::nullopt, w.window.get());
        text->resize(90, text->heightForWidth(90));
        // At 90 px each single word fits, so the text must wrap at full size. Scaling is only for
        // a word that is too wide, not for a text that is too long.
        EXPECT_DOUBLE_EQ(text->scale(), 1.0);
        const QList<int> starts = text->lineStarts();
        EXPECT_GT(starts.size(), 1);
        for (int start : starts) {
            // A line may start at 0 or right after a space, so no word is split. The test for 0
            // comes first and keeps at(start - 1) from being called with -1.
            EXPECT_TRUE(start == 0 || sentence.at(start - 1).isSpace()) << start;
        }
    }
}

TEST_F(LayoutPiecesTest, EmptyUnboundedAndZeroWidthsNeverDivideByZero)
{
    EXPECT_TRUE(AppWholeWordText::wordsOf(QStringLiteral("  \t ")).isEmpty());
    EXPECT_EQ(AppWholeWordText::wordsOf(QStringLiteral(" a  b ")), (QStringList{"a", "b"}));
    // An endless or undefined width sets no limit, and a widest word of 0 has nothing to shrink,
    // so all three give the full scale of 1.
    EXPECT_DOUBLE_EQ(AppWholeWordText::scaleFor(std::numeric_limits<double>::infinity(), 500), 1.0);
    EXPECT_DOUBLE_EQ(AppWholeWordText::scaleFor(std::nan(""), 500), 1.0);
    EXPECT_DOUBLE_EQ(AppWholeWordText::scaleFor(100, 0), 1.0);
    test::KitWindow w;
    auto* empty = new AppWholeWordText(QStringLiteral("   "), std::nullopt, w.window.get());
    EXPECT_DOUBLE_EQ(empty->widest(), 0);
    auto* squeezed = new AppWholeWordText(QStringLiteral("Spouse"), std::nullopt, w.window.get());
    // A width of 0 is treated differently from an unbounded one: the height and the scale are 0,
    // and looking up a position gives -1, meaning no text there.
    EXPECT_EQ(squeezed->heightForWidth(0), 0);
    squeezed->resize(0, 0);
    EXPECT_DOUBLE_EQ(squeezed->scale(), 0);
    EXPECT_EQ(squeezed->positionAt(QPointF(0, 0)), -1);
    (void)squeezed->grab(); // paints nothing, without a division by zero
}

TEST_F(LayoutPiecesTest, TheAutoFitGridCountsColumnsFromTheWidth)
{
    const std::pair<double, int> cases[] = {{700, 4}, {500, 2}, {100, 1}, {2000, 4}, {336, 2}, {335, 1}};
    for (const auto& [width, columns] : cases) {
        // A column needs 160 and each gap 16, so the count fits floor((width + 16) / 176), held
        // between 1 and 4. At 336 that is 352 / 176 = 2, at 335 it just misses and gives 1, at 100
        // it is raised from 0 to 1 and at 2000 it is cut from 11 to 4.
        EXPECT_EQ(AppGrid::autoFitColumns(width, 160, 4, 16), columns) << width;
    }
    test::KitWindow w(true);
    QList<QWidget*> cells;
    for (int i = 0; i < 5; ++i) {
        cells << new QWidget;
    }
    auto* grid = new AppGrid(AppGrid::Args{.children = cells, .childAspectRatio = 2.0}, w.window.get());
    w.show();
    grid->resize(500, grid->heightForWidth(500));
    // Two columns; in Arabic the first cell sits on the right.
    EXPECT_EQ(cells[0]->x() + cells[0]->width(), 500);
    EXPECT_EQ(cells[1]->x(), 0);
    // With two columns the third child opens the second row, directly below the first cell and a
    // gap of 16.
    EXPECT_EQ(cells[2]->y(), cells[0]->height() + 16);
}

TEST_F(LayoutPiecesTest, AGradientBarClampsItsPercent)
{
    test::KitWindow w;
    for (const auto& [given, shown] : {std::pair{-20, 0}, std::pair{0, 0}, std::pair{40, 40}, std::pair{100, 100},
                                       std::pair{250, 100}}) {
        GradientProgressBar bar(given, {Qt::red, Qt::blue});
        EXPECT_EQ(bar.percent(), shown);
        // The filled part has to stay inside the bar for out-of-range input too: -20 must not give
        // a negative width, nor 250 one beyond 200.
        EXPECT_LE(bar.filledWidth(200), 200);
        EXPECT_GE(bar.filledWidth(200), 0);
    }
}

// The share of pixels of two images that differ visibly.
double differing(const QImage& a, const QImage& b)
{
    // Both images must have the same size, since the loops run over the first and read the second
    // at the same points.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            // A difference of up to 24 in alpha or red is taken as anti-aliasing and ignored.
            // Green and blue are not compared.
            if (std::abs(p.alpha() - q.alpha()) > 24 || std::abs(p.red() - q.red()) > 24) {
                ++count;
            }
        }
    }
    return double(count) / (a.width() * a.height());
}

TEST_F(LayoutPiecesTest, PaintersMirrorInArabicExceptTheOrbit)
{
    using Painter = std::function<void(QPainter&, QSizeF, bool)>;
    const QColor color(0x25, 0x63, 0xEB);
    const std::pair<const char*, Painter> painters[] = {
        {"dots", [&](QPainter& p, QSizeF s, bool ar) { paintDottedField(p, s, color, ar); }},
        {"glassy", [&](QPainter& p, QSizeF s, bool ar) { paintGlassyShapes(p, s, color, ar); }},
        {"ribbon", [&](QPainter& p, QSizeF s, bool ar) { paintNewRibbon(p, QSizeF(s.width(), 30), color, ar); }},
        {"grid", [&](QPainter& p, QSizeF s, bool ar) { paintTopCornerGrid(p, s, color, ar); }},
    };
    auto render = [](const Painter& painter, bool ar) {
        QImage image(280, 200, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it has to be cleared before painting or the
        // comparison would read noise.
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter(p, QSizeF(280, 200), ar);
        return image;
    };
    for (const auto& [name, painter] : painters) {
        const QImage english = render(painter, false);
        const QImage arabic = render(painter, true);
        // Guards the mirror check below: a symmetric drawing would pass it even if the painter
        // ignored the language. Of 56,000 pixels, more than 56 must differ here and fewer than 560
        // may differ there.
        EXPECT_GT(differing(english, arabic), 0.001) << name << ": the drawing is not symmetric to begin with";
        // Up to a little anti-aliasing, the Arabic drawing is the English one mirrored.
        EXPECT_LT(differing(english.mirrored(true, false), arabic), 0.01) << name;
    }
    // The ribbon's tail hangs 5 below the banner at its start side.
    QImage tail(100, 40, QImage::Format_ARGB32);
    tail.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter p(&tail);
        paintNewRibbon(p, QSizeF(100, 30), color, false);
    }
    // Row 32 lies below the 30 px banner but within the tail. Something must be drawn there at the
    // left, the start side in English, and nothing at the right.
    EXPECT_GT(tail.pixelColor(1, 32).alpha(), 0);
    EXPECT_EQ(tail.pixelColor(98, 32).alpha(), 0);

    test::KitWindow english(false, false, QSize(402, 170));
    test::KitWindow arabic(true, false, QSize(402, 170));
    auto* orbitEn = new OrbitPattern(color, 0.5, false, english.window.get());
    auto* orbitAr = new OrbitPattern(color, 0.5, false, arabic.window.get());
    for (auto* orbit : {orbitEn, orbitAr}) {
        orbit->resize(402, 170);
    }
    // The windows differ only in their language, so the two pictures must match exactly, with no
    // allowance for anti-aliasing.
    EXPECT_EQ(orbitEn->grab().toImage(), orbitAr->grab().toImage());
}

} // namespace
} // namespace zarvo

namespace zarvo {
namespace {

TEST_F(LayoutPiecesTest, AStillPictureIsDrawnAgainOnlyWhenItsSizeOrLookChanges)
{
    test::KitWindow w;
    auto* widget = new QWidget(w.window.get());
    widget->resize(40, 30);
    StillPicture still;
    int draws = 0;
    QColor ink = Qt::red;
    // Counts its own calls, which is how the test sees whether a picture was drawn or reused. It
    // captures the ink by reference, so a redraw uses the colour of the current step.
    const auto paint = [&](QPainter& p) {
        ++draws;
        p.fillRect(QRectF(0, 0, 10, 10), ink);
    };
    struct Step {
        const char* what;
        QSize size;
        const char* look;
        QColor ink;
        int draws; // in all, after the step
    };
    // The size and the look decide a redraw, not the ink: in the fourth step the look stays "b"
    // and green appears only because the width went from 40 to 50. The empty size draws nothing
    // and drops the kept picture, so the last step draws again although 50 by 30 with look "b" was
    // drawn before.
    const Step steps[] = {
        {"first", {40, 30}, "a", Qt::red, 1},
        {"the same again", {40, 30}, "a", Qt::red, 1},
        {"another look", {40, 30}, "b", Qt::blue, 2},
        {"another size", {50, 30}, "b", Qt::green, 3},
        {"no size", {0, 30}, "b", Qt::green, 3},
        {"a size again", {50, 30}, "b", Qt::green, 4},
    };
    for (const Step& step : steps) {
        widget->resize(step.size);
        ink = step.ink;
        const QImage& image = still.of(widget, QString::fromLatin1(step.look), paint);
        EXPECT_EQ(draws, step.draws) << step.what;
        if (step.size.isEmpty()) {
            EXPECT_TRUE(image.isNull()) << step.what;
            continue;
        }
        // The picture is kept in device pixels: on a screen with a ratio of 2, a 40 by 30 widget
        // gets an 80 by 60 image.
        EXPECT_EQ(image.size(), step.size * widget->devicePixelRatioF()) << step.what;
        EXPECT_EQ(image.pixelColor(2, 2), step.ink) << step.what << ": the picture is the latest drawn";
        EXPECT_EQ(image.pixelColor(20, 20).alpha(), 0) << step.what << ": the rest is transparent";
    }
}

TEST_F(LayoutPiecesTest, TheIconHelperDrawsEveryKindAndNeverFails)
{
    test::KitWindow w;
    struct Case {
        const char* name;
        IconValue icon;
        const char* expect; // class name, or the glyph name for stroke widgets
        double strokeWidth;
    };
    // The label is kept by name because its case returns this very object, and the loop recognises
    // it by its address.
    auto* component = new QLabel(QStringLiteral("x"));
    const Case cases[] = {
        {"stroke glyph", AppGlyphs::copy(), "copy", 1.5},
        {"component", std::function<QWidget*()>([component] { return component; }), "QLabel", 0},
        {"asset animation", QStringLiteral("assets/icons/motif/check_circle.json"), "zarvo::AppLottie", 0},
        {"missing picture", QStringLiteral("assets/icons/none.svg"), "brokenImage", 1.5},
        {"other text", QStringLiteral("hello"), "brokenImage", 1.5},
        {"nothing", IconValue{}, "brokenImage", 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> widget(IconHelper::getIconWidget(c.icon, 24, IconOptions{.color = Qt::red}));
        ASSERT_NE(widget, nullptr) << c.name;
        // Stroke icons, including the broken-image fallback, are told apart by their glyph name.
        // Other widgets are known only by their class name, which Qt gives with its namespace.
        if (auto* stroke = dynamic_cast<StrokeIconWidget*>(widget.get())) {
            EXPECT_EQ(stroke->icon().name, QString::fromLatin1(c.expect)) << c.name;
        } else {
            EXPECT_STREQ(widget->metaObject()->className(), c.expect) << c.name;
        }
        if (widget.get() == component) {
            (void)widget.release();
            delete component;
        }
    }
    // A glyph that points along the reading direction has a mirrored form.
    EXPECT_DOUBLE_EQ(AppGlyphs::chevronEnd().paths[0].path.elementAt(0).x, 9);
    // Mirroring reflects x within a box 24 wide: the path that starts at 9 starts at 24 - 9 = 15
    // afterwards.
    EXPECT_DOUBLE_EQ(mirrored(AppGlyphs::chevronEnd()).paths[0].path.elementAt(0).x, 15);
}

} // namespace
} // namespace zarvo
