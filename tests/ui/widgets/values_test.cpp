// Chips, pills and values: byte and price formatting in both directions,
// Western digits, quantity wording, chip and pill colours, selection that
// moves nothing, keyboard and disabled behaviour of every tappable piece,
// and copying the value rather than its display.

#include "ui/extensions/context_extension.h"
#include "support/reading_order.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_line_tile.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/common/text_helpers.h"
#include "kit_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGlyphRun>
#include <QTextLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

class ValuesTest : public test::KitTest {};

TEST_F(ValuesTest, BytesAreFormattedInStepsOf1024WithHalvesRoundingUp)
{
    const std::pair<qint64, const char*> cases[] = {
        {-5, "0 B"},           {0, "0 B"},          {512, "512 B"},        {1023, "1023 B"},
        {1024, "1.0 KB"},      {1280, "1.3 KB"},    {1048575, "1024.0 KB"}, {5242880, "5.0 MB"},
        {12373196, "11.8 MB"}, {1073741823, "1024.0 MB"}, {1073741824, "1.0 GB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(AppFileTile::formatBytes(bytes), QString::fromLatin1(text)) << bytes;
    }
}

TEST_F(ValuesTest, APriceKeepsItsAmountLeftToRightAndPutsTheGlyphAtTheReadingEnd)
{
    for (bool arabic : {false, true}) {
        test::KitWindow w(arabic);
        TextStyle style = textTheme(w.window.get()).bodyMedium();
        style.size = 20;
        auto* price = new SarPrice(SarPrice::Args{.amount = QStringLiteral("45.00"), .style = style,
                                                  .prefix = QStringLiteral("-")},
                                   w.window.get());
        price->adjustSize();
        EXPECT_DOUBLE_EQ(price->glyphSize(), 18);
        EXPECT_EQ(price->glyphRect().size(), QSizeF(18, 18));
        EXPECT_EQ(price->amountText(), QStringLiteral("\u2066-45.00\u2069"));
        if (arabic) {
            EXPECT_NEAR(price->glyphRect().left(), 0, 1) << "the glyph ends the reading, on the left";
        } else {
            EXPECT_NEAR(price->glyphRect().right(), price->width(), 1);
        }
        // A widget that paints its own prices gets the same price.
        QImage canvas(price->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        const double width = SarPrice::paintedWidth(QStringLiteral("-45.00"), style.font());
        EXPECT_NEAR(width, price->width(), 1);
        const QRectF box(arabic ? price->width() - width : 0, 0, width, price->height());
        EXPECT_EQ(SarPrice::paint(painter, box, QStringLiteral("-45.00"), style.font(), Qt::black,
                                  arabic ? Qt::RightToLeft : Qt::LeftToRight),
                  price->glyphRect());
    }
    // The glyph is a vector: it fills its box at any size.
    const QRectF bounds = SarIcon::glyph(18).boundingRect();
    EXPECT_GT(bounds.width(), 14);
    EXPECT_LE(bounds.right(), 18);
}

// Money's two forms, the running text (moneyInText) as a line lays it out
// and the painted price (SarPrice::paint) as ink, in both languages: the
// figures (Halalas::text, rounded half away from zero, Western digits, no
// grouping) stay one left-to-right run with the minus before the digits,
// and the currency stands at the reading end, left of the figures in Arabic.
TEST_F(ValuesTest, MoneyReadsAsOneRunWithTheCurrencyAtTheReadingEndInTextAndInInk)
{
    struct Case {
        const char* name;
        double riyals;
        const char* figures;
    };
    const Case cases[] = {
        {"zero", 0, "0.00"},
        {"negative", -45, "-45.00"},
        {"large", 123456789.5, "123456789.50"},
        {"half a halala up", 1.005, "1.01"},
        {"half a halala away from zero", -2.675, "-2.68"},
        {"under half a halala", 0.004, "0.00"},
    };
    QFont font = QApplication::font();
    font.setPixelSize(20);
    // Where the characters [from, from + length) of a laid-out line stand.
    const auto inkOf = [](const QTextLayout& layout, qsizetype from, qsizetype length) {
        QRectF box;
        for (const QGlyphRun& run : layout.glyphRuns(int(from), int(length))) {
            box = box.united(run.boundingRect());
        }
        return box;
    };
    for (const bool arabic : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (arabic ? ", ar" : ", en"));
            const Halalas amount = Halalas::fromRiyals(c.riyals);
            const QString figures = QString::fromLatin1(c.figures);
            ASSERT_EQ(amount.text(), figures);

            // Running text, laid out in a line of the language's direction.
            const QString text = moneyInText(arabic, amount);
            EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar ch) { return ch >= QChar(0x0660) && ch <= QChar(0x0669); }));
            QTextLayout layout(text, font);
            test::layOutOnOneLine(layout, arabic ? Qt::RightToLeft : Qt::LeftToRight);
            const qsizetype at = text.indexOf(figures);
            ASSERT_GE(at, 0) << text.toStdString();
            const QString currency = currencyText(arabic);
            const QRectF figuresInk = inkOf(layout, at, figures.size());
            const QRectF currencyInk = inkOf(layout, text.indexOf(currency), currency.size());
            ASSERT_FALSE(figuresInk.isEmpty());
            ASSERT_FALSE(currencyInk.isEmpty());
            if (arabic) {
                EXPECT_LE(currencyInk.right(), figuresInk.left() + 1) << "the currency is not left of the figures";
            } else {
                EXPECT_GE(currencyInk.left(), figuresInk.right() - 1) << "the currency is not right of the figures";
            }
            // The figures read left to right: the first before the last, the
            // minus before the digits.
            EXPECT_LT(inkOf(layout, at, 1).left(), inkOf(layout, at + figures.size() - 1, 1).left());

            // Painted: the sign's ink at the reading end, every other ink beside it.
            const double width = SarPrice::paintedWidth(figures, font);
            QImage canvas(int(std::ceil(width)) + 20, 40, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::white);
            QRectF sign;
            {
                QPainter painter(&canvas);
                sign = SarPrice::paint(painter, QRectF(10, 0, width, 40), figures, font, Qt::black,
                                       arabic ? Qt::RightToLeft : Qt::LeftToRight);
            }
            int signInk = 0;
            int figuresLeft = canvas.width();
            int figuresRight = -1;
            for (int y = 0; y < canvas.height(); ++y) {
                for (int x = 0; x < canvas.width(); ++x) {
                    if (qGray(canvas.pixel(x, y)) > 128) {
                        continue;
                    }
                    if (sign.adjusted(-0.5, -0.5, 0.5, 0.5).contains(QPointF(x + 0.5, y + 0.5))) {
                        ++signInk;
                    } else {
                        figuresLeft = std::min(figuresLeft, x);
                        figuresRight = std::max(figuresRight, x);
                    }
                }
            }
            EXPECT_GT(signInk, 20) << "no riyal sign painted";
            ASSERT_GE(figuresRight, 0) << "no figures painted";
            if (arabic) {
                EXPECT_GE(figuresLeft, sign.right()) << "figures' ink on the sign's side";
            } else {
                EXPECT_LE(figuresRight, sign.left()) << "figures' ink on the sign's side";
            }
            // The figures are one run as wide as the text says, from the sign on.
            EXPECT_NEAR(figuresRight - figuresLeft, QFontMetricsF(font).tightBoundingRect(figures).width(), 3);
        }
    }
}

TEST_F(ValuesTest, QuantityChipsReadTheQuantityAsGivenInEachLanguage)
{
    struct Case {
        bool arabic;
        QVariant quantity;
        QString text;
    };
    for (const Case& c : {Case{false, QVariant(2), "QTY: 2"}, Case{false, QVariant(QStringLiteral("2")), "QTY: 2"},
                          Case{true, QVariant(2), "الكمية: 2"}, Case{false, QVariant(1.5), "QTY: 1.5"}}) {
        test::KitWindow w(c.arabic);
        auto* chip = w.add(new AppQuantityChip(c.quantity));
        w.show();
        EXPECT_EQ(chip->text(), c.text);
        EXPECT_EQ(chip->fill(), colors(chip).tones.neutral.background);
    }
}

TEST_F(ValuesTest, StatusChipColoursDeriveFromTheirColourUnlessGiven)
{
    test::KitWindow w;
    const QColor accent(0x15, 0x80, 0x3D);
    auto* plain = w.add(new AppStatusChip({.label = QStringLiteral("Paid"), .color = accent}));
    auto* filled = w.add(new AppStatusChip({.label = QStringLiteral("Paid"), .color = accent,
                                            .backgroundColor = Qt::yellow}));
    auto* glass = w.add(AppStatusChip::glass({.label = QStringLiteral("<b>Live</b>"), .live = true}));
    w.show();
    EXPECT_EQ(plain->fill(), withAlpha(accent, 0.12));
    EXPECT_EQ(plain->border(), withAlpha(accent, 0.22));
    EXPECT_EQ(filled->fill(), QColor(Qt::yellow));
    EXPECT_EQ(filled->border(), withAlpha(accent, 0.22));
    EXPECT_EQ(glass->labelWidget()->text(), QStringLiteral("<b>Live</b>"));
    EXPECT_DOUBLE_EQ(glass->inkRadius(), 999);
    EXPECT_DOUBLE_EQ(plain->inkRadius(), 999) << "radius 7, ink a pill";
}

TEST_F(ValuesTest, SelectingAFilterChipMovesNothingBesideIt)
{
    test::KitWindow w;
    auto* row = new QHBoxLayout;
    auto* chip = new AppFilterChip({.label = QStringLiteral("Delivered orders"), .onTap = [] {}});
    auto* next = new AppFilterChip({.label = QStringLiteral("Cancelled")});
    row->addWidget(chip);
    row->addWidget(next);
    row->addStretch(1);
    w.column->addLayout(row);
    w.show();
    const int width = chip->width();
    const int nextX = next->x();
    chip->setSelected(true);
    test::drainEvents();
    EXPECT_EQ(chip->width(), width);
    EXPECT_EQ(next->x(), nextX);
    EXPECT_EQ(chip->fill(), withAlpha(colorScheme(chip).primary, 0.08));

    auto* custom = w.add(new AppFilterChip({.label = QStringLiteral("X"), .selected = true,
                                            .selectedForegroundColor = Qt::red}));
    EXPECT_EQ(custom->labelWidget()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(custom->fill(), withAlpha(colorScheme(custom).primary, 0.08));
}

TEST_F(ValuesTest, StyleOptionsReachWhatIsDrawn)
{
    for (bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        test::KitWindow w(arabic, false, {1000, 700});
        TextStyle big = textTheme(w.window.get()).titleLarge();
        big.size = 23;
        big.color = QColor(0xFF00796B);
        auto* header = w.add(new AppSectionHeader({.title = QStringLiteral("Items"),
                                                   .textStyle = big,
                                                   .barColor = QColor(0xFFD32F2F),
                                                   .barWidth = 8,
                                                   .barHeight = 30}));
        auto* pill = w.add(AppPill::tone({.label = QStringLiteral("Paid"),
                                          .icon = AppGlyphs::check(),
                                          .hideLabelOnCompact = true,
                                          .labelStyle = big}));
        TextStyle small = textTheme(w.window.get()).labelSmall();
        small.color = QColor(0xFF5D4037);
        auto* value = w.add(new AppLabeledValue({.label = QStringLiteral("Total"),
                                                 .value = QStringLiteral("42"),
                                                 .horizontal = true,
                                                 .valueAlignment = Qt::AlignLeading | Qt::AlignVCenter,
                                                 .labelStyle = small,
                                                 .valueStyle = big}));
        w.column->addStretch();
        w.show();

        EXPECT_EQ(header->bar()->size(), QSize(8, 30));
        const QImage bar = header->bar()->grab().toImage();
        EXPECT_EQ(QColor(bar.pixel(4, 15)), QColor(0xFFD32F2F)) << "the bar's own colour";
        EXPECT_DOUBLE_EQ(header->titleLabel()->style().size, 23);
        EXPECT_EQ(header->titleLabel()->style().color, big.color);

        EXPECT_FALSE(pill->isIconOnly()) << "a wide window shows the label";
        EXPECT_DOUBLE_EQ(pill->labelWidget()->style().size, 23);

        EXPECT_EQ(value->labelWidget()->style().color, small.color);
        EXPECT_DOUBLE_EQ(value->valueWidget()->style().size, 23);
        // Start-aligned: the value opens the other half, at its start.
        const QRect v(value->valueWidget()->mapTo(value, QPoint()), value->valueWidget()->size());
        const int half = value->width() / 2;
        EXPECT_TRUE(arabic ? v.right() <= half + 1 : v.left() >= half - 1) << v.left() << ".." << v.right();

        w.window->resize(400, 700);
        test::drainEvents();
        EXPECT_TRUE(pill->isIconOnly()) << "a compact window folds the label away";
    }
}

TEST_F(ValuesTest, PillPalettesFollowTheirTones)
{
    test::KitWindow w;
    auto* success = w.add(AppPill::tone({.label = QStringLiteral("paid"), .tone = AppPillTone::success}));
    auto* neutral = w.add(AppPill::tone({.label = QStringLiteral("Draft"), .tone = AppPillTone::neutral,
                                         .uppercase = false}));
    auto* arabic = w.add(AppPill::tone({.label = QStringLiteral("مدفوع"), .tone = AppPillTone::info}));
    auto* custom = w.add(AppPill::custom({.label = QStringLiteral("x"), .foreground = Qt::blue, .background = Qt::blue}));
    auto* raw = w.add(AppPill::tone({.label = QStringLiteral("<i>v</i>"), .uppercase = false}));
    w.show();
    const AppStatusTones tones = colors(success).tones;
    EXPECT_EQ(success->fillColor(), tones.success.background);
    EXPECT_FALSE(success->palette().outline.isValid());
    EXPECT_EQ(success->labelWidget()->text(), QStringLiteral("PAID"));
    EXPECT_EQ(neutral->fillColor(), withAlpha(colorScheme(neutral).surfaceContainerHighOr(), 0.15));
    EXPECT_EQ(neutral->palette().outline, colorScheme(neutral).outlineVariant);
    EXPECT_EQ(neutral->labelWidget()->text(), QStringLiteral("Draft"));
    EXPECT_EQ(arabic->labelWidget()->text(), QStringLiteral("مدفوع"));
    EXPECT_EQ(custom->fillColor(), withAlpha(QColor(Qt::blue), 0.15));
    EXPECT_EQ(custom->palette().outline, QColor(Qt::blue));
    EXPECT_EQ(raw->labelWidget()->text(), QStringLiteral("<i>v</i>"));
    EXPECT_EQ(appPillToneForeground(success, AppPillTone::danger), colorScheme(success).error);
}

TEST_F(ValuesTest, TappablePiecesTakeTabFocusAndActOnEnterAndSpaceUnlessDisabledOrLoading)
{
    test::KitWindow w;
    int taps = 0;
    auto tap = [&] { ++taps; };
    QList<KitTapTarget*> targets = {
        w.add(new AppChip({.label = new KitLabel(QStringLiteral("chip"), TextRole::labelSmall), .onTap = tap})),
        w.add(new AppFilterChip({.label = QStringLiteral("filter"), .onTap = tap})),
        w.add(AppPill::tone({.label = QStringLiteral("pill"), .onTap = tap})),
        w.add(new AppTextLink({.label = QStringLiteral("View all"), .onTap = tap})),
    };
    auto* passive = w.add(AppPill::tone({.label = QStringLiteral("passive")}));
    w.show();
    EXPECT_EQ(passive->focusPolicy(), Qt::NoFocus);
    for (KitTapTarget* target : targets) {
        EXPECT_EQ(target->focusPolicy(), Qt::StrongFocus);
        target->setFocus();
        const int before = taps;
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Space);
        EXPECT_EQ(taps, before + 2) << target->accessibleName().toStdString();
        target->setEnabled(false);
        QTest::keyClick(target, Qt::Key_Return);
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_EQ(taps, before + 2);
        target->setEnabled(true);
    }
    auto* link = static_cast<AppTextLink*>(targets.last());
    link->setLinkLoading(true);
    const int before = taps;
    QTest::mouseClick(link, Qt::LeftButton);
    link->activate();
    EXPECT_EQ(taps, before) << "a loading link ignores taps";
    EXPECT_EQ(link->focusPolicy(), Qt::NoFocus);
}

TEST_F(ValuesTest, CopyingPutsTheValueOnTheClipboardAndFlashesForTwoSeconds)
{
    for (bool arabic : {false, true}) {
        test::KitWindow w(arabic);
        auto* copyable = w.add(new AppCopyableText({.text = QStringLiteral("#ORD-2045"),
                                                    .displayText = QStringLiteral("Order #ORD-2045")}));
        w.show();
        EXPECT_EQ(copyable->textWidget()->fullText(), QStringLiteral("Order #ORD-2045"));
        copyable->copyMark()->activate();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#ORD-2045"));
        ASSERT_EQ(AppFlash::cards().size(), 1);
        EXPECT_EQ(AppFlash::cards()[0]->message()->title(), arabic ? QStringLiteral("تم النسخ") : QStringLiteral("Copied"));
        EXPECT_EQ(AppFlash::cards()[0]->message()->status(), AppFlashStatus::success);
        clock.advance(1999ms);
        EXPECT_EQ(AppFlash::cards().size(), 1);
        clock.advance(1ms);
        clock.advance(300ms);
        EXPECT_EQ(AppFlash::entry(), nullptr);
    }
}

TEST_F(ValuesTest, ATapOnACopyableTextRunsItsTapOnceAndTheCopyMarkStillOnlyCopies)
{
    test::KitWindow w;
    int tapped = 0;
    auto* linked = w.add(new AppCopyableText({.text = QStringLiteral("#SUB-90"), .onTextTap = [&] { ++tapped; }}));
    auto* plainText = w.add(new AppCopyableText({.text = QStringLiteral("#SUB-91")}));
    w.show();
    QTest::mouseClick(linked->textWidget(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(tapped, 1) << "a tap on the text did not run its tap";
    // Released off the text: no tap.
    QTest::mousePress(linked->textWidget(), Qt::LeftButton);
    QTest::mouseRelease(linked->textWidget(), Qt::LeftButton, {}, QPoint(-20, -20));
    QCoreApplication::processEvents();
    EXPECT_EQ(tapped, 1);
    linked->copyMark()->activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(tapped, 1) << "the copy mark ran the text's tap";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#SUB-90"));
    // Without a tap, a press on the text reaches what holds it.
    QTest::mouseClick(plainText->textWidget(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(tapped, 1);
}

TEST_F(ValuesTest, AnEmptyValueShowsADash)
{
    test::KitWindow w;
    auto* empty = w.add(new AppLabeledValue({.label = QStringLiteral("Phone")}));
    auto* given = w.add(new AppLabeledValue({.label = QStringLiteral("Name"), .value = QStringLiteral("<b>Sara</b>")}));
    w.show();
    EXPECT_EQ(empty->valueWidget()->fullText(), QStringLiteral("—"));
    EXPECT_EQ(given->valueWidget()->fullText(), QStringLiteral("<b>Sara</b>"));
    EXPECT_EQ(given->valueWidget()->textFormat(), Qt::PlainText);
}

// The columns where a widget's grab differs from its top-left pixel.
std::pair<int, int> inkColumns(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    const QRgb ground = image.pixel(0, 0);
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != ground) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST_F(ValuesTest, AValueInAnyScriptStandsAtTheReadingStartOfItsLine)
{
    const struct {
        bool arabic;
        const char* value;
    } cases[] = {
        {true, "mona@demo.test"}, {true, "0501234567"}, {true, "سارة"},
        {false, "mona@demo.test"}, {false, "سارة"}, {false, "0501234567"},
    };
    for (const auto& c : cases) {
        test::KitWindow w(c.arabic, false, {600, 400});
        auto* value = w.add(new AppLabeledValue({.label = c.arabic ? QStringLiteral("البريد") : QStringLiteral("Email"),
                                                 .value = QString::fromUtf8(c.value)}));
        w.column->addStretch();
        w.show();
        KitLabel* line = value->valueWidget();
        ASSERT_GT(line->width(), 400) << "the value's line spans the row";
        const auto [first, last] = inkColumns(line);
        ASSERT_LE(first, last) << c.value;
        if (c.arabic) {
            EXPECT_GT(first, line->width() / 2) << c.value << " opens at the right in Arabic: ink " << first << ".." << last;
        } else {
            EXPECT_LT(last, line->width() / 2) << c.value << " opens at the left in English: ink " << first << ".." << last;
        }
        EXPECT_EQ(line->fullText(), QString::fromUtf8(c.value)) << "the text itself is as given";
    }
}

TEST_F(ValuesTest, FieldGridsPairFieldsAndGiveFullWidthCellsARow)
{
    auto cell = [](const char* label, bool full = false) {
        return static_cast<QWidget*>(new AppFieldCell({.label = QString::fromLatin1(label), .fullWidth = full}));
    };
    struct Case {
        const char* name;
        QList<bool> fullWidth;
        QList<int> rowSizes;
    };
    for (const Case& c : {Case{"three plain", {false, false, false}, {2, 1}},
                          Case{"full width in the middle", {false, false, false, true, false}, {2, 1, 1, 1}},
                          Case{"empty", {}, {}}}) {
        QList<QWidget*> fields;
        for (bool full : c.fullWidth) {
            fields << cell("x", full);
        }
        AppFieldGrid grid(fields);
        QList<int> sizes;
        for (const auto& row : grid.rows()) {
            sizes << int(row.size());
        }
        EXPECT_EQ(sizes, c.rowSizes) << c.name;
    }
    test::KitWindow w;
    int edits = 0;
    auto* editable = w.add(new AppFieldCell({.label = QStringLiteral("Phone"), .onEdit = [&] { ++edits; }}));
    w.show();
    ASSERT_NE(editable->editTarget(), nullptr);
    editable->editTarget()->setFocus();
    QTest::keyClick(editable->editTarget(), Qt::Key_Return);
    EXPECT_EQ(edits, 1);
}

TEST_F(ValuesTest, TwoToneHeadingsAccentTheHighlightOrTheLastWords)
{
    using Runs = AppTwoToneHeading::Runs;
    EXPECT_EQ(AppTwoToneHeading::split("Device Usage Setup", "Usage", 1), (Runs{"Device ", "Usage", " Setup"}));
    EXPECT_EQ(AppTwoToneHeading::split("Welcome", {}, 1), (Runs{"Welcome", {}, {}}));
    EXPECT_EQ(AppTwoToneHeading::split("Point of Sale", {}, 1), (Runs{"Point of ", "Sale", {}}));
    EXPECT_EQ(AppTwoToneHeading::split("Point of Sale  ", {}, 2), (Runs{"Point ", "of Sale", {}}));
    EXPECT_EQ(AppTwoToneHeading::split("Point of Sale", "Missing", 1), (Runs{"Point of ", "Sale", {}}));
    EXPECT_EQ(AppTwoToneHeading::split("Two words", {}, 5), (Runs{"Two words", {}, {}}));
}

TEST_F(ValuesTest, SelectingACardMovesNoContentAndTintsOverItsRestingColour)
{
    struct Case {
        const char* name;
        bool quiet;
        QColor resting;
        double restRing;
        double selectedRing;
        bool tinted;
    };
    for (const Case& c : {Case{"standard", false, {}, 1.0, 1.5, true}, Case{"quiet", true, {}, 0.5, 1.0, false},
                          Case{"filled row", false, QColor(0xEE, 0xEE, 0xEE), 1.0, 1.5, true}}) {
        test::KitWindow w;
        AppSelectableCard::Args args{.child = new KitLabel(QStringLiteral("Cash"), TextRole::bodyMedium),
                                     .onTap = [] {}, .restingColor = c.resting};
        auto* card = w.add(c.quiet ? AppSelectableCard::quiet(args) : new AppSelectableCard(args));
        w.show();
        const QRect before = card->child()->geometry();
        const QColor rest = c.resting.isValid() ? c.resting : colorScheme(card).surface;
        EXPECT_DOUBLE_EQ(card->ringWidth(), c.restRing) << c.name;
        EXPECT_EQ(card->fill(), rest) << c.name;
        card->setSelected(true);
        clock.advance(std::chrono::milliseconds(200));
        test::drainEvents();
        EXPECT_EQ(card->child()->geometry(), before) << c.name;
        EXPECT_DOUBLE_EQ(card->ringWidth(), c.selectedRing) << c.name;
        EXPECT_EQ(card->ringColor(), colorScheme(card).primary) << c.name;
        EXPECT_EQ(card->fill(), c.tinted ? alphaBlend(withAlpha(colorScheme(card).primary, 0.06), rest) : rest) << c.name;
        EXPECT_EQ(card->fill().alpha(), 255) << c.name;
    }
    AppMotion::setAnimationsDisabled(true);
    test::KitWindow w;
    auto* card = w.add(new AppSelectableCard({.child = new QWidget}));
    card->setSelected(true);
    EXPECT_EQ(card->fill(), alphaBlend(withAlpha(colorScheme(card).primary, 0.06), colorScheme(card).surface))
        << "under reduced motion the change is immediate";
}

} // namespace
} // namespace zarvo
