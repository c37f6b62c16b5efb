// Whole-word text, the auto-fit grid and the gradient bar: scales from real
// text geometry in both languages, lines that start at words, a zero width
// that draws nothing, column counts, and a clamped percent.

#include "core/utils/extensions/context_extension.h"
#include "core/utils/widgets/app_grid.h"
#include "core/utils/widgets/app_whole_word_text.h"
#include "kit_fixture.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace zarvo {
namespace {

class LayoutPiecesTest : public test::KitTest {};

// Lays the word out on one line a million units wide, so nothing wraps and the natural width is
// the word's own. This gives the test a figure that does not come from the widget.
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
        // True selects the Arabic, right-to-left window, so only the Latin word gets false.
        test::KitWindow w(word != u"Spouse");
        auto* text = new AppWholeWordText(word, std::nullopt, w.window.get());
        const double widest = naturalWidth(word, text->textFont());
        // If the word already fitted in 36, no shrinking would be needed and the scale check below
        // would prove nothing.
        ASSERT_GT(widest, 36);
        EXPECT_DOUBLE_EQ(text->widest(), widest);
        text->resize(36, text->heightForWidth(36));
        // The divisor is the widest word rounded up plus one unit of slack. A word 50.3 wide gives
        // 36 / (51 + 1), about 0.69.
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
        test::KitWindow w(sentence.front() != u'B');
        auto* text = new AppWholeWordText(sentence, std::nullopt, w.window.get());
        text->resize(90, text->heightForWidth(90));
        EXPECT_DOUBLE_EQ(text->scale(), 1.0);
        const QList<int> starts = text->lineStarts();
        // With a single line the loop below would see only start 0 and pass without testing a
        // break.
        EXPECT_GT(starts.size(), 1);
        for (int start : starts) {
            EXPECT_TRUE(start == 0 || sentence.at(start - 1).isSpace()) << start;
        }
    }
}

TEST_F(LayoutPiecesTest, EmptyUnboundedAndZeroWidthsNeverDivideByZero)
{
    EXPECT_TRUE(AppWholeWordText::wordsOf(QStringLiteral("  \t ")).isEmpty());
    EXPECT_EQ(AppWholeWordText::wordsOf(QStringLiteral(" a  b ")), (QStringList{"a", "b"}));
    // The first argument is the available width and the second the widest word. An infinite or NaN
    // width and a text without words all mean "do not scale".
    EXPECT_DOUBLE_EQ(AppWholeWordText::scaleFor(std::numeric_limits<double>::infinity(), 500), 1.0);
    EXPECT_DOUBLE_EQ(AppWholeWordText::scaleFor(std::nan(""), 500), 1.0);
    EXPECT_DOUBLE_EQ(AppWholeWordText::scaleFor(100, 0), 1.0);
    test::KitWindow w;
    auto* empty = new AppWholeWordText(QStringLiteral("   "), std::nullopt, w.window.get());
    EXPECT_DOUBLE_EQ(empty->widest(), 0);
    auto* squeezed = new AppWholeWordText(QStringLiteral("Spouse"), std::nullopt, w.window.get());
    EXPECT_EQ(squeezed->heightForWidth(0), 0);
    squeezed->resize(0, 0);
    EXPECT_DOUBLE_EQ(squeezed->scale(), 0);
    // At scale 0 no point can be mapped back to the unscaled layout, so the answer is -1 instead
    // of a text position.
    EXPECT_EQ(squeezed->positionAt(QPointF(0, 0)), -1);
    (void)squeezed->grab(); // paints nothing, without a division by zero
}

TEST_F(LayoutPiecesTest, TheAutoFitGridCountsColumnsFromTheWidth)
{
    // The figures fit floor((width + 16) / (160 + 16)), held between 1 and 4. 336 gives 352 / 176
    // = 2, while 335 falls just short and gives 1; 2000 would give 11 and stops at 4.
    const std::pair<double, int> cases[] = {{700, 4}, {500, 2}, {100, 1}, {2000, 4}, {336, 2}, {335, 1}};
    for (const auto& [width, columns] : cases) {
        EXPECT_EQ(AppGrid::autoFitColumns(width, 160, 4, 16), columns) << width;
    }
    test::KitWindow w(true);
    QList<QWidget*> cells;
    for (int i = 0; i < 5; ++i) {
        cells << new QWidget;
    }
    auto* grid = new AppGrid(AppGrid::Args{.children = cells, .childAspectRatio = 2.0}, w.window.get());
    // Qt holds back the resize event of a hidden widget, so the window is shown before the grid
    // gets its size.
    w.show();
    grid->resize(500, grid->heightForWidth(500));
    // Two columns; in Arabic the first cell sits on the right.
    EXPECT_EQ(cells[0]->x() + cells[0]->width(), 500);
    EXPECT_EQ(cells[1]->x(), 0);
    EXPECT_EQ(cells[2]->y(), cells[0]->height() + 16);
}

TEST_F(LayoutPiecesTest, AGradientBarClampsItsPercent)
{
    test::KitWindow w;
    for (const auto& [given, shown] : {std::pair{-20, 0}, std::pair{0, 0}, std::pair{40, 40}, std::pair{100, 100},
                                       std::pair{250, 100}}) {
        GradientProgressBar bar(given, {Qt::red, Qt::blue});
        EXPECT_EQ(bar.percent(), shown);
        // Unclamped, 250 percent of 200 would be 500 and -20 percent would be negative.
        EXPECT_LE(bar.filledWidth(200), 200);
        EXPECT_GE(bar.filledWidth(200), 0);
    }
}

} // namespace
} // namespace zarvo
