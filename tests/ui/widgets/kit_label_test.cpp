// A kit label's line height, its role's or the one set: a wrapped text's baselines stand the
// height's multiple of the font's size apart, the size the label asks for is the size
// it paints, and one line keeps the font's own height.

#include "ui/widgets/kit_label.h"
#include "ui/extensions/context_extension.h"
#include "ink_rows.h"
#include "kit_fixture.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace zarvo {
namespace {

struct Script {
    bool arabic;
    // One word drawn alike on every line it fills; the Arabic one has a tall
    // lam and the tail of a yeh, the Latin one ascenders and descenders.
    QString word;
};

const Script kLatinWord{false, QStringLiteral("Typography")};
const Script kArabicWord{true, QStringLiteral(u"الحربي")};
const double kLineHeights[] = {1.2, 1.6, 2.0};

QString repeated(const QString& word, int times)
{
    QStringList words;
    for (int i = 0; i < times; ++i) {
        words << word;
    }
    return words.join(u' ');
}

using test::inkRows;

// `label` sized `width` by the height it asks for, painted alone on a clear
// image.
QImage paintedAt(KitLabel* label, int width)
{
    label->resize(width, label->heightForWidth(width));
    QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    label->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

int lineStepOf(const KitLabel* label, double lineHeight)
{
    return int(std::lround(label->font().pixelSize() * lineHeight));
}

std::string named(const Script& script, double lineHeight)
{
    return (script.arabic ? "ar " : "en ") + std::to_string(lineHeight);
}

class KitLabelLineHeightTest : public test::KitTest {};

TEST_F(KitLabelLineHeightTest, WrappedHeightGrowsByTheLineHeightAndOneLineKeepsItsOwn)
{
    for (const Script& script : {kLatinWord, kArabicWord}) {
        test::KitWindow w(script.arabic);
        const QString text = repeated(script.word, 30);
        auto* oneLine = w.add(new KitLabel(script.word, TextRole::bodyMedium));
        // Qt's own label, in the same font, spaces the lines by the font.
        auto* plain = w.add(new QLabel(text));
        plain->setWordWrap(true);
        auto* plainLine = w.add(new QLabel(script.word));
        QList<std::pair<double, KitLabel*>> spaced;
        QList<KitLabel*> spacedOneLine;
        for (double h : kLineHeights) {
            spaced.append({h, w.add(new KitLabel(text, TextRole::bodyMedium))});
            spaced.last().second->setLineHeight(h);
            spacedOneLine.append(w.add(new KitLabel(script.word, TextRole::bodyMedium)));
            spacedOneLine.last()->setLineHeight(h);
        }
        w.show();
        plain->setFont(oneLine->font());
        plainLine->setFont(oneLine->font());
        const int width = 320;
        const int one = oneLine->heightForWidth(width);
        // QLabel's own spacing tells how many lines the text takes.
        const int lines = 1 + int(std::lround(double(plain->heightForWidth(width) - plainLine->sizeHint().height())
                                              / QFontMetrics(plain->font()).lineSpacing()));
        ASSERT_GE(lines, 3) << "the text must wrap";
        int lastHint = 0;
        for (int i = 0; i < spaced.size(); ++i) {
            const auto [h, label] = spaced[i];
            const std::string where = named(script, h);
            EXPECT_EQ(label->heightForWidth(width), one + (lines - 1) * lineStepOf(label, h)) << where;
            EXPECT_EQ(spacedOneLine[i]->heightForWidth(width), one) << where << ": one line jumped";
            EXPECT_EQ(spacedOneLine[i]->sizeHint().height(), oneLine->sizeHint().height()) << where;
            // The size asked for with no width given is spaced alike.
            const QSize hint = label->sizeHint();
            EXPECT_EQ(hint.height(), label->heightForWidth(hint.width())) << where;
            EXPECT_GT(hint.height(), lastHint) << where << ": a taller line height asks for no more room";
            lastHint = hint.height();
        }
        // A later change of the line height is taken at once.
        KitLabel* label = spaced.first().second;
        label->setLineHeight(kLineHeights[2]);
        EXPECT_EQ(label->heightForWidth(width), one + (lines - 1) * lineStepOf(label, kLineHeights[2]))
            << named(script, kLineHeights[2]) << " set again";
    }
}

// The same word on each of three lines: the ink spans one line's ink and two
// steps, and below the last line stays the room one line has below it.
TEST_F(KitLabelLineHeightTest, PaintedLinesFillTheHeightAskedAndInkStaysInside)
{
    for (const Script& script : {kLatinWord, kArabicWord}) {
        for (double h : kLineHeights) {
            const std::string where = named(script, h);
            test::KitWindow w(script.arabic);
            auto* single = w.add(new KitLabel(script.word, TextRole::bodyMedium));
            auto* label = w.add(new KitLabel(repeated(script.word, 3), TextRole::bodyMedium));
            label->setLineHeight(h);
            w.column->addStretch();
            w.show();
            const int wordWidth = QFontMetrics(label->font()).horizontalAdvance(script.word);
            const QMargins m = label->contentsMargins();
            const int width = m.left() + m.right() + wordWidth * 3 / 2;
            const QImage one = paintedAt(single, width);
            const QImage three = paintedAt(label, width);
            const auto oneInk = inkRows(one);
            const auto threeInk = inkRows(three);
            ASSERT_TRUE(oneInk && threeInk) << where << " drew no text";
            EXPECT_GT(threeInk->first, 0) << where << ": ink cut at the top";
            EXPECT_LT(threeInk->second, three.height() - 1) << where << ": ink cut at the bottom";
            EXPECT_NEAR(threeInk->first, oneInk->first, 1) << where << ": the first line moved";
            const int oneSpan = oneInk->second - oneInk->first;
            EXPECT_NEAR(threeInk->second - threeInk->first, oneSpan + 2 * lineStepOf(label, h), 1)
                << where << ": lines not one line height apart";
            EXPECT_NEAR(three.height() - threeInk->second, one.height() - oneInk->second, 1)
                << where << ": the height asked for is not the height painted";
        }
    }
}

// A label given only a role spaces its wrapped lines by that role's line
// height, in each script, whether the role came with the label or later.
TEST_F(KitLabelLineHeightTest, ARoleSpacesItsWrappedLinesByItsLineHeight)
{
    const TextRole roles[] = {TextRole::headlineSmall, TextRole::titleMedium, TextRole::bodyMedium,
                              TextRole::labelSmall};
    for (const Script& script : {kLatinWord, kArabicWord}) {
        for (TextRole role : roles) {
            const std::string where = (script.arabic ? "ar " : "en ") + textRoleName(role).toStdString();
            test::KitWindow w(script.arabic);
            auto* single = w.add(new KitLabel(script.word, role));
            auto* label = w.add(new KitLabel(repeated(script.word, 3), role));
            auto* restyled = w.add(new KitLabel(repeated(script.word, 3), TextRole::displayLarge));
            restyled->setRole(role);
            w.column->addStretch();
            w.show();
            const int step = lineStepOf(label, textTheme(label)[role].height);
            const int wordWidth = QFontMetrics(label->font()).horizontalAdvance(script.word);
            const QMargins m = label->contentsMargins();
            const int width = m.left() + m.right() + wordWidth * 3 / 2;
            const int one = single->heightForWidth(width);
            EXPECT_EQ(label->heightForWidth(width), one + 2 * step) << where;
            EXPECT_EQ(restyled->heightForWidth(width), one + 2 * step) << where << " (role set later)";
            const auto oneInk = inkRows(paintedAt(single, width));
            const auto threeInk = inkRows(paintedAt(label, width));
            ASSERT_TRUE(oneInk && threeInk) << where << " drew no text";
            EXPECT_NEAR(threeInk->second - threeInk->first, oneInk->second - oneInk->first + 2 * step, 1)
                << where << ": painted lines not the role's line height apart";
        }
    }
}

// An Arabic window's wrapped label given more room than it asks for, in
// each vertical alignment: the lines move as one block, the first line's tall
// letters and the last one's tails stay whole inside the widget, and the text
// keeps its lines at every line height.
TEST_F(KitLabelLineHeightTest, ArabicInkIsNotCutInAnyAlignment)
{
    const QString text = repeated(QStringLiteral(u"نقدي الحربي قلح إلى جيب"), 3);
    const int width = 120;
    const int extra = 24;
    struct Case {
        Qt::Alignment align;
        int shift; // how far the block moves down in the extra room
    };
    for (const Case& c : {Case{Qt::AlignTop, 0}, Case{Qt::AlignVCenter, extra / 2}, Case{Qt::AlignBottom, extra}}) {
        std::optional<int> steps;
        for (double h : kLineHeights) {
            const std::string where = named(kArabicWord, h) + " align " + std::to_string(int(c.align));
            test::KitWindow w(true);
            auto* single = w.add(new KitLabel(QStringLiteral(u"قلح جيب"), TextRole::bodySmall));
            auto* label = w.add(new KitLabel(text, TextRole::bodySmall));
            label->setLineHeight(h);
            label->setAlignment(Qt::AlignLeading | c.align);
            w.column->addStretch();
            w.show();
            // Every line height lays the same lines out: the height asked is
            // one line's and a whole number of steps, the same number each time.
            const int above = label->heightForWidth(width) - single->heightForWidth(width);
            const int step = lineStepOf(label, h);
            EXPECT_EQ(above % step, 0) << where << ": lines not one line height apart";
            EXPECT_GE(above / step, 2) << where << ": the text does not wrap";
            if (steps) {
                EXPECT_EQ(above / step, *steps) << where << ": the lines changed with the line height";
            }
            steps = above / step;

            const QImage one = paintedAt(single, width);
            label->resize(width, label->heightForWidth(width) + extra);
            QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            label->render(&image, {}, {}, QWidget::DrawChildren);
            const auto oneInk = inkRows(one);
            const auto ink = inkRows(image);
            ASSERT_TRUE(ink && oneInk) << where << " drew no text";
            EXPECT_GT(ink->first, 0) << where << ": ink cut at the top";
            EXPECT_LT(ink->second, image.height() - 1) << where << ": ink cut at the bottom";
            EXPECT_NEAR(ink->first, oneInk->first + c.shift, 1) << where << ": the first line sits off its place";
            EXPECT_NEAR(image.height() - ink->second, one.height() - oneInk->second + extra - c.shift, 1)
                << where << ": the last line sits off its place";
        }
    }
}

} // namespace
} // namespace zarvo
