// Keypad, payment-method picker and filter strip: rows that divide their own
// width, tone palettes by brightness, a held key that taps once, a pad that
// reads left to right in Arabic, a picker that reports every tap unless it is
// locked, and the strip's shapes for every kind of selection.

#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_filter_strip.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/inputs/app_keypad.h"
#include "ui/widgets/inputs/app_payment_method_picker.h"

#include "../kit_fixture.h"

#include <QAccessible>
#include <QScrollArea>
#include <QTest>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;

using Key = AppKeypadKey<QString>;

// The rows are uneven on purpose, three keys and then two, so that widths can be compared between
// rows. A key carries a text or a glyph, with nullopt in the place of the other, followed by the
// value its tap reports, which may differ from the face: "C" reports "clear". The first row leaves
// the tone to its default. Tests address keys by row and column, so key(1, 1) is "ok", and moving
// an entry here changes what they tap.
QList<QList<Key>> pad()
{
    return {{{QStringLiteral("1"), std::nullopt, QStringLiteral("1")},
             {QStringLiteral("2"), std::nullopt, QStringLiteral("2")},
             {QStringLiteral("3"), std::nullopt, QStringLiteral("3")}},
            {{QStringLiteral("C"), std::nullopt, QStringLiteral("clear"), AppKeypadTone::danger},
             {std::nullopt, AppGlyphs::check(), QStringLiteral("ok"), AppKeypadTone::accent}}};
}

class KeypadFiltersTest : public KitTest {};

TEST_F(KeypadFiltersTest, EachRowDividesItsOwnWidthAndThePadReadsLeftToRightInArabic)
{
    // The window is Arabic, so an ordinary row would be mirrored and put 1 to the right of 2. A
    // left-to-right window would let the order check below pass without proving anything.
    KitWindow w(true);
    QStringList tapped;
    auto* keypad = w.add(new AppKeypad<QString>(pad(), [&](const Key& key) { tapped << key.value; }));
    w.show();
    KeypadKeyButton* one = keypad->key(0, 0);
    KeypadKeyButton* two = keypad->key(0, 1);
    KeypadKeyButton* clear = keypad->key(1, 0);
    EXPECT_LT(one->x(), two->x()) << "1 stays at the left in Arabic";
    // One pixel of slack is allowed because a row's width need not divide by three: 100 pixels
    // would give keys of 33, 33 and 34.
    EXPECT_NEAR(one->width(), keypad->key(0, 2)->width(), 1);
    EXPECT_GT(clear->width(), one->width()) << "a row of two has wider keys than a row of three";
    // One tap comes through the mouse and one through activate(), and both must reach the callback
    // once and in order. The second key shows a glyph and has no text, so "ok" can come from
    // nothing but its value.
    QTest::mouseClick(two, Qt::LeftButton);
    keypad->key(1, 1)->activate();
    EXPECT_EQ(tapped, (QStringList{QStringLiteral("2"), QStringLiteral("ok")}));
    EXPECT_EQ(one->accessibleName(), QStringLiteral("1"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(one);
    // A null interface stops the test here, before the role is read through the pointer.
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Button);
}

TEST_F(KeypadFiltersTest, AHeldKeyTapsOnce)
{
    KitWindow w;
    int taps = 0;
    auto* keypad = w.add(new AppKeypad<QString>(pad(), [&](const Key&) { ++taps; }));
    w.show();
    KeypadKeyButton* key = keypad->key(0, 0);
    key->setFocus();
    // The events are built by hand because the last argument, the auto-repeat flag, is what
    // matters. This press has it off, as the first press of a held key does.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), false);
    QApplication::sendEvent(key, &first);
    // Ten presses with the auto-repeat flag on stand for the key being held down. None of them may
    // count as a tap.
    for (int i = 0; i < 10; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(key, &repeat);
    }
    QTest::mousePress(key, Qt::LeftButton);
    // The test clock moves two seconds while the button is down, so a repeat driven by that clock
    // would fire here and raise the count.
    clock.advance(std::chrono::seconds(2));
    QTest::mouseRelease(key, Qt::LeftButton);
    // One tap comes from Return and one from the mouse. If the repeats counted, the ten of them
    // would bring the total to 12.
    EXPECT_EQ(taps, 2);
}

TEST_F(KeypadFiltersTest, TonesTakeTheirPaletteOfTheThemesBrightness)
{
    struct Case {
        AppKeypadTone tone;
        bool dark;
        QRgb fill;
        QRgb text;
    };
    // The colours are written as alpha, red, green, blue, and rgba() compares the alpha too, so a
    // translucent fill would fail. The light rows pair a bright fill with dark text, and the dark
    // rows turn that round.
    const QList<Case> cases = {
        {AppKeypadTone::warning, false, 0xFFFFC107, 0xFF4A3B00}, {AppKeypadTone::accent, false, 0xFFFFAB40, 0xFF4A2A00},
        {AppKeypadTone::danger, false, 0xFFFF5252, 0xFF4A0000},  {AppKeypadTone::warning, true, 0xFF4A3A0E, 0xFFFFD87A},
        {AppKeypadTone::accent, true, 0xFF4A2E0E, 0xFFFFC078},   {AppKeypadTone::danger, true, 0xFF4A1C1E, 0xFFFF9B9E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.tone).toStdString() + (c.dark ? " dark" : " light"));
        // The palette is looked up through a widget, so each case gets a window of its own
        // brightness to ask.
        KitWindow w(false, c.dark);
        const KeyPalette palette = keyPaletteOf(w.window.get(), c.tone);
        EXPECT_EQ(palette.fill.rgba(), c.fill);
        EXPECT_EQ(palette.text.rgba(), c.text);
    }
    // The neutral tone has no fixed colours here. The one rule kept for it is that its fill
    // differs between a light and a dark window.
    KitWindow light;
    KitWindow dark(false, true);
    EXPECT_NE(keyPaletteOf(light.window.get(), AppKeypadTone::neutral).fill,
              keyPaletteOf(dark.window.get(), AppKeypadTone::neutral).fill);
}

TEST_F(KeypadFiltersTest, ThePickerReportsEveryTapAndIsLockedWithoutACallback)
{
    KitWindow w(true);
    QList<CustomerPaymentMethod> reported;
    auto* picker = w.add(new AppPaymentMethodPicker(CustomerPaymentMethod::cash,
                                                    [&](CustomerPaymentMethod m) { reported << m; }));
    // The empty callback is what locks this picker. It starts on credit so that a tap on cash
    // would show if it took effect.
    auto* locked = w.add(new AppPaymentMethodPicker(CustomerPaymentMethod::credit, {}));
    w.show();
    // Cash is already the choice, yet tapping it must still be reported, so the picker may not
    // drop taps that change nothing.
    QTest::mouseClick(picker->option(CustomerPaymentMethod::cash), Qt::LeftButton);
    QTest::mouseClick(picker->option(CustomerPaymentMethod::credit), Qt::LeftButton);
    EXPECT_EQ(reported, (QList<CustomerPaymentMethod>{CustomerPaymentMethod::cash, CustomerPaymentMethod::credit}));
    // The handler records the taps and passes nothing back, so the picker still shows cash after
    // credit was tapped and reported. An owner that wants the choice to move has to set it.
    EXPECT_TRUE(picker->option(CustomerPaymentMethod::cash)->isSelected()) << "the owner sets the choice";
    EXPECT_EQ(picker->option(CustomerPaymentMethod::cash)->accessibleName(), QStringLiteral("نقدا"));
    EXPECT_EQ(picker->option(CustomerPaymentMethod::credit)->accessibleName(), QStringLiteral("بطاقة"));
    QTest::mouseClick(locked->option(CustomerPaymentMethod::cash), Qt::LeftButton);
    EXPECT_TRUE(locked->option(CustomerPaymentMethod::credit)->isSelected());
    EXPECT_FALSE(locked->option(CustomerPaymentMethod::cash)->isSelected());
}

// The three parents differ in what hangs below them: Drinks has two children and a colour, Bakery
// has none and Snacks has one. No value is used twice across the two levels, so a reported 11 can
// only be Hot, and 9 is left free for the case that matches nothing.
QList<AppFilterNode<int>> catalogue()
{
    return {{1, QStringLiteral("Drinks"), {{11, QStringLiteral("Hot")}, {12, QStringLiteral("Cold")}}, Qt::red},
            {2, QStringLiteral("Bakery")},
            {3, QStringLiteral("Snacks"), {{31, QStringLiteral("Sweet")}}}};
}

TEST_F(KeypadFiltersTest, TheStripTakesItsShapeFromTheSelection)
{
    struct Case {
        const char* name;
        std::optional<int> selected;
        bool takesChildren;
        bool loading;
        FilterStripShape shape;
        QStringList chips;
        int chosen; // position among the chips, -1 for none
    };
    // "All" takes position 0, which moves each parent one place along: Bakery is second in the
    // catalogue and has index 2 among the chips.
    const QStringList parents = {QStringLiteral("All"), QStringLiteral("Drinks"), QStringLiteral("Bakery"),
                                 QStringLiteral("Snacks")};
    // Drilling down needs a selected value that names a parent, children below that parent, and a
    // child callback. Value 1 without the callback stays flat with chip 1 chosen; with it the
    // chips become All, Hot, Cold, and All is chosen because no child is given. Value 9 selects no
    // chip, not even All. Loading overrides a selection that would otherwise drill down.
    const QList<Case> cases = {
        {"nothing selected", std::nullopt, true, false, FilterStripShape::flat, parents, 0},
        {"a parent without children", 2, true, false, FilterStripShape::flat, parents, 2},
        {"children but no child callback", 1, false, false, FilterStripShape::flat, parents, 1},
        {"children and a child callback", 1, true, false, FilterStripShape::drillDown,
         {QStringLiteral("All"), QStringLiteral("Hot"), QStringLiteral("Cold")}, 0},
        {"a value matching nothing", 9, true, false, FilterStripShape::flat, parents, -1},
        {"loading wins", 1, true, true, FilterStripShape::loading, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitWindow w;
        // The outer optional says whether the callback ran and the inner one what it reported.
        // With a single optional, a report of "no parent" would look the same as no report.
        std::optional<std::optional<int>> parentReport;
        // An empty std::function stands for a missing child callback, so both branches of that
        // choice are spelled as the same function type.
        auto* strip = w.add(new AppFilterStrip<int>(
            {.nodes = catalogue(),
             .selected = c.selected,
             .onSelected = [&](std::optional<int> v) { parentReport = v; },
             .onChildSelected = c.takesChildren ? std::function<void(std::optional<int>)>([](std::optional<int>) {})
                                                : std::function<void(std::optional<int>)>(),
             .loading = c.loading}));
        w.show();
        EXPECT_EQ(strip->shape(), c.shape);
        QStringList labels;
        // Starting at -1 lets a strip with no selected chip, or with no chips at all as while
        // loading, match the -1 in the table.
        int chosen = -1;
        for (int i = 0; i < strip->chips().size(); ++i) {
            labels << strip->chips()[i]->labelWidget()->text();
            if (strip->chips()[i]->isSelected()) {
                chosen = i;
            }
        }
        EXPECT_EQ(labels, c.chips);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(strip->breadcrumb() != nullptr, c.shape == FilterStripShape::drillDown);
        if (strip->breadcrumb()) {
            EXPECT_EQ(strip->breadcrumb()->labelWidget()->text(), QStringLiteral("Drinks"));
            strip->breadcrumb()->activate();
            // The report must exist before it is read. Its inner value is then empty, which means
            // that no parent is selected any more.
            ASSERT_TRUE(parentReport.has_value());
            EXPECT_EQ(*parentReport, std::nullopt) << "the breadcrumb goes back to every parent";
        }
    }
}

TEST_F(KeypadFiltersTest, TheChildListComesInOverItsDurationAndAtOnceUnderReducedMotion)
{
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        // The setting is static, so it is written on each pass, and before the strip is built,
        // because the entry starts with the strip.
        AppMotion::setAnimationsDisabled(reduced);
        KitWindow w;
        auto* strip = w.add(new AppFilterStrip<int>({.nodes = catalogue(),
                                                     .selected = 1,
                                                     .onSelected = [](std::optional<int>) {},
                                                     .onChildSelected = [](std::optional<int>) {}}));
        w.show();
        if (!reduced) {
            // The entry runs from 0.94 to 1.0 in 120 ms of the test clock: still 0.94 at 0 ms, in
            // between at 60 ms, done at 120 ms. With reduced motion the clock is not moved at all,
            // so the scale has to be 1.0 from the start.
            EXPECT_DOUBLE_EQ(strip->entryScale(), 0.94);
            clock.advance(std::chrono::milliseconds(60));
            EXPECT_GT(strip->entryScale(), 0.94);
            EXPECT_LT(strip->entryScale(), 1.0);
            clock.advance(std::chrono::milliseconds(60));
        }
        EXPECT_DOUBLE_EQ(strip->entryScale(), 1.0);
    }
}

TEST_F(KeypadFiltersTest, ChildTapsReportChildValuesAndTheLeadingChipScrollsWithTheStrip)
{
    KitWindow w(true);
    std::optional<int> child;
    // Parent 1 is drilled into with child 12 selected, so the chips are All, Hot, Cold and the
    // selected one is at index 2.
    auto* strip = w.add(new AppFilterStrip<int>({.nodes = catalogue(),
                                                 .selected = 1,
                                                 .onSelected = [](std::optional<int>) {},
                                                 .selectedChild = 12,
                                                 .onChildSelected = [&](std::optional<int> v) { child = v; }}));
    // The leading chip is created without a parent and handed to the strip, which must place it
    // inside the scrolled content.
    auto* leading = new AppFilterChip({.label = QStringLiteral("Filter (2)")});
    auto* flat = w.add(new AppFilterStrip<int>({.nodes = catalogue(), .onSelected = [](std::optional<int>) {},
                                                .leading = leading}));
    w.show();
    EXPECT_TRUE(strip->chips()[2]->isSelected());
    strip->chips()[1]->activate();
    EXPECT_EQ(child, std::optional(11));
    // The strip's own "All" follows the window's language, while the catalogue's labels are shown
    // as they were given.
    EXPECT_EQ(strip->chips()[0]->labelWidget()->text(), QStringLiteral("الكل"));
    // Being a descendant of the scroll area's content widget is what makes the chip scroll. Placed
    // beside the scroll area, it would stay still while the others moved.
    EXPECT_TRUE(flat->scrollArea()->widget()->isAncestorOf(leading));
}

} // namespace
} // namespace zarvo
