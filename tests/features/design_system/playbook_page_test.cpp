// The catalogue's page: rail or chips by the window's width, the search
// and its count line, the no-results view quoting the query as typed, the
// panel's jump to the top on a selection (and not on typing), the copy rows
// and the way back.

#include "features/design_system/view/catalog.h"
#include "features/design_system/view/catalog_entry_card.h"
#include "features/design_system/view/design_system_playbook_page.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/kit_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QImage>
#include <QLabel>
#include <QTextLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zarvo::playbook_page_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Each test puts a page or a card in front of the code, mostly inside a test::KitWindow, acts on
// it as a user or a caller would, and reads the result back through accessors. Shown is the usual
// start: it opens a window of the asked width, 800 high, with the page already in it and shown.
// Where an action leads to new widgets or a new layout, test::drainEvents() runs before the checks
// so that posted events are delivered first. Several expectations are taken from the real
// catalogue (16 sections, 276 entries, the order of sections), so they change together with its
// content.
struct Shown {
    explicit Shown(int width, PageNavigation navigation = {}, bool arabic = false) : kit(arabic, false, QSize(width, 800))
    {
        // Added in the body rather than in the initializer list, because kit must exist before it
        // can take the page.
        page = kit.add(new DesignSystemPlaybookPage(std::move(navigation)));
        kit.show();
    }
    // Looks under the scroll area's content widget, so it finds the cards built so far and not one
    // for each entry of the section. The list is a snapshot: ask again after a selection or a
    // scroll, since the panel may hold other cards by then.
    QList<CatalogEntryCard*> cards() const { return page->entryPanel()->widget()->findChildren<CatalogEntryCard*>(); }
    test::KitWindow kit;
    DesignSystemPlaybookPage* page = nullptr;
};

TEST(PlaybookPage, showsChipsBelowTheRailBreakpointAndTheRailFromItOn)
{
    struct Case {
        int width;
        bool rail;
    };
    // 919 and 920 pin the edge from both sides: the rail starts at 920 itself. 600 and 1400 stand
    // well clear of it.
    for (const Case& c : {Case{600, false}, Case{919, false}, Case{920, true}, Case{1400, true}}) {
        Shown shown(c.width);
        EXPECT_EQ(shown.page->isRailShown(), c.rail) << c.width;
        EXPECT_EQ(shown.page->isChipsShown(), !c.rail) << c.width;
        // The same 16 buttons are expected in both forms, so the list holds either the rail's or
        // the chips', never both added together.
        EXPECT_EQ(shown.page->sectionButtons().size(), 16) << c.width;
    }
}

// "Buttons & Actions" is read as written, never as a mnemonic that shows an
// underscore and eats the ampersand.
TEST(PlaybookPage, aSectionTitleWithAnAmpersandShowsItOnTheRailAndTheChips)
{
    // One width on each side of the breakpoint, so that both the chips and the rail are read.
    for (const int width : {600, 1400}) {
        Shown shown(width);
        for (QToolButton* button : shown.page->sectionButtons()) {
            SCOPED_TRACE(button->accessibleName().toStdString());
            // A lone ampersand followed by a blank counts as a mnemonic for Qt and would give a
            // key sequence here; a doubled one is a literal ampersand and gives none.
            EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty());
        }
    }
}

TEST(PlaybookPage, followsTheWindowAcrossTheBreakpoint)
{
    Shown shown(920);
    ASSERT_TRUE(shown.page->isRailShown());
    // One pixel less is enough to cross the breakpoint. The page is the same object throughout, so
    // this covers the switch on a resize and not only the choice made when the page is built.
    shown.kit.window->resize(919, 800);
    test::drainEvents();
    EXPECT_TRUE(shown.page->isChipsShown());
    EXPECT_FALSE(shown.page->isRailShown());
    EXPECT_EQ(shown.page->sectionButtons().size(), 16);
}

TEST(PlaybookPage, theCountLineAndTheSectionsFollowTheQuery)
{
    Shown shown(1400);
    struct Case {
        QString query;
        QString countLine;
        int sections;
    };
    // The line for an unfiltered catalogue. The first case expects it for a query of three typed
    // characters, because only one is left once the blanks are cut off, and one character does not
    // search.
    const QString all = u"276 entries · everything under lib/core/utils/ · if it is here, do not rebuild it"_s;
    const std::vector<Case> cases{
        {u" p "_s, all, 16},
        {u"tablerow"_s, u"1 of 276 entries match"_s, 1},
        {u"  No Such Widget  "_s, u"0 of 276 entries match"_s, 0},
    };
    // The box is emptied first because the key clicks add to what it already holds; the second
    // case would otherwise be typed behind the first one's text.
    for (const Case& c : cases) {
        // Typed, as a person would.
        shown.page->searchBox()->clearQuery();
        QTest::keyClicks(shown.page->searchBox(), c.query);
        test::drainEvents();
        // The page keeps the query with its blanks, although the search itself passes over them.
        EXPECT_EQ(shown.page->query(), c.query);
        EXPECT_EQ(shown.page->countLine(), c.countLine) << c.query.toStdString();
        EXPECT_EQ(shown.page->sectionButtons().size(), c.sections) << c.query.toStdString();
        // The no-results view goes with zero sections exactly: it must be absent in the first two
        // cases and present in the third.
        EXPECT_EQ(shown.page->isNoResultsShown(), c.sections == 0) << c.query.toStdString();
    }
}

TEST(PlaybookPage, aQueryWithCapitalsAndBlanksShowsWhatThePlainWordShows)
{
    Shown shown(1400);
    // Reads the page at the moment of the call, so the same lambda gives the names for whichever
    // query was set last.
    auto visibleNames = [&shown] {
        QStringList names;
        for (const CatalogSection& section : shown.page->visibleSections()) {
            for (const CatalogEntry& entry : section.entries) {
                names.append(entry.name);
            }
        }
        return names;
    };
    shown.page->setQuery(u"pill"_s);
    const QStringList plain = visibleNames();
    // Two empty lists would be equal as well, so the comparison below means something only when
    // the plain word finds entries.
    ASSERT_FALSE(plain.isEmpty());
    shown.page->setQuery(u" Pill "_s);
    EXPECT_EQ(visibleNames(), plain);
}

TEST(PlaybookPage, theNoResultsViewQuotesTheQueryAsTypedAndNeverAsRichText)
{
    Shown shown(1400);
    // The four queries cover outer blanks, markup, right-to-left text and a length of 10,000
    // characters; each must come back whole, neither trimmed nor shortened.
    for (const QString& query : {u"  No Such Widget  "_s, u"<b>bold</b>"_s, u"لا شيء هنا"_s, QString(10000, u'q')}) {
        shown.page->setQuery(query);
        test::drainEvents();
        ASSERT_TRUE(shown.page->isNoResultsShown());
        // QLabel::text() returns the string it was given whatever the format, so the text check
        // alone would pass even if the label drew the markup as bold. The format has to be checked
        // on its own.
        EXPECT_EQ(shown.page->noResultsTitle()->textFormat(), Qt::PlainText);
        EXPECT_EQ(shown.page->noResultsTitle()->text(), u"Nothing matches \""_s + query + u"\""_s);
    }
}

TEST(PlaybookPage, selectingJumpsThePanelToItsTopWhileTypingKeepsItsPlace)
{
    Shown shown(1400);
    // The pointer is used to the end of the test, so the page has to keep this scroll area when it
    // changes section or query.
    QScrollBar* bar = shown.page->entryPanel()->verticalScrollBar();
    // setValue() clamps to the maximum, so with a shorter section the bar would never stand at 300
    // and the later checks would fail for the wrong reason.
    ASSERT_GT(bar->maximum(), 300) << "the first section is longer than the panel";
    bar->setValue(300);
    // One character does not search, but it is a new query: the first
    // section is shown again, where it was.
    shown.page->setQuery(u"a"_s);
    test::drainEvents();
    EXPECT_EQ(shown.page->shownSection(), 0);
    EXPECT_EQ(bar->value(), 300);
    // The bar still stands at 300 here, so reaching 0 can only come from the click, although the
    // section does not change.
    shown.page->sectionButtons().at(0)->click();
    test::drainEvents();
    EXPECT_EQ(bar->value(), 0) << "the section already shown jumps to its top too";
    shown.page->sectionButtons().at(3)->click();
    test::drainEvents();
    EXPECT_EQ(shown.page->shownSection(), 3);
    EXPECT_EQ(bar->value(), 0);
    // The panel's first card proves that the content was exchanged and not just the index.
    EXPECT_EQ(shown.cards().first()->entry().name, u"AppActionButton"_s);
}

TEST(PlaybookPage, aLongSectionBuildsItsCardsAsThePanelReachesThem)
{
    Shown shown(1400);
    shown.page->select(2); // the layout section: 42 entries
    test::drainEvents();
    ASSERT_EQ(shown.page->visibleSections().at(2).entries.size(), 42U);
    EXPECT_EQ(shown.page->builtCards(), DesignSystemPlaybookPage::kCardBatch);
    // The counter and the widgets actually found must agree; one batch is there before any
    // scrolling.
    EXPECT_EQ(shown.cards().size(), DesignSystemPlaybookPage::kCardBatch);
    QScrollBar* bar = shown.page->entryPanel()->verticalScrollBar();
    // Each round goes to the present end and lets events run, which gives the panel the chance to
    // add a batch and so move the end further down. The limit of 20 rounds makes a panel that
    // stops building fail at the check below instead of looping for ever.
    for (int round = 0; round < 20 && shown.page->builtCards() < 42; ++round) {
        bar->setValue(bar->maximum());
        test::drainEvents();
    }
    EXPECT_EQ(shown.page->builtCards(), 42);
    EXPECT_EQ(shown.cards().last()->entry().name, u"DraggableSheetLayout"_s);
}

TEST(PlaybookPage, theImportRowCopiesTheIncludeAndTheUsageRowTheSampleByteForByte)
{
    Shown shown(1400);
    const QList<CatalogEntryCard*> cards = shown.cards();
    ASSERT_FALSE(cards.isEmpty());
    // Row 0 is the import and row 1 the usage sample; variants, if the entry has any, come after
    // them. At least two rows are therefore needed before either is indexed.
    const QList<CatalogCopyRow*> rows = cards.first()->copyRows();
    ASSERT_GE(rows.size(), 2);
    rows.at(0)->copyButton()->click();
    EXPECT_EQ(rows.at(0)->label(), u"import"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"#include \"ui/layout/app_tokens.h\""_s);
    rows.at(1)->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), cards.first()->entry().code);
    // Shows that the sample holds real code, since the equality above would also hold for an empty
    // clipboard and an empty sample.
    EXPECT_TRUE(cards.first()->entry().code.contains(u'('));
}

TEST(PlaybookPage, aRowNoLongerShownCopiesWithoutAFlash)
{
    // The row stands alone, with no window around it. Its text holds a less-than sign, ampersands
    // and quotes, which would come out changed if the copy were escaped for display.
    CatalogCopyRow row(u"usage"_s, u"a < b && \"c\""_s, u"a < b && \"c\""_s);
    // Compared with its own earlier value instead of zero, so flashes left over from another copy
    // do not matter.
    const int before = AppFlash::cards().size();
    row.copy(); // never shown
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"a < b && \"c\""_s);
    EXPECT_EQ(AppFlash::cards().size(), before);
}

TEST(PlaybookPage, aCardsTagsSayDeprecatedApiOnlyAndItsVariants)
{
    struct Case {
        const char* what;
        CatalogEntry entry;
        QStringList tags;
    };
    // Makes an entry with no preview of its own, which is why both cases expect the API only tag.
    // The description decides on the deprecated tag and the number of variants on the last one.
    auto entry = [](const QString& description, int variants) {
        CatalogEntry e{.name = u"AppPill"_s, .path = u"ui/widgets/app_pill.h"_s, .description = description,
                       .code = u"x"_s};
        for (int i = 0; i < variants; ++i) {
            e.variants.push_back({u"v%1"_s.arg(i), u"y"_s, {}});
        }
        return e;
    };
    // Zero variants give no tag at all. The second description has leading blanks and a small
    // first letter and must still count as deprecated. Lists are compared whole, so the order of
    // the tags is part of the expectation.
    const std::vector<Case> cases{
        {"api only", entry(u"A pill."_s, 0), {u"API only"_s}},
        {"deprecated with variants", entry(u"  deprecated: use AppChip."_s, 3),
         {u"DEPRECATED"_s, u"API only"_s, u"3 variants"_s}},
    };
    for (const Case& c : cases) {
        // The card is never shown, so its tags must be ready once the constructor returns.
        CatalogEntryCard card(c.entry);
        EXPECT_EQ(card.tagTexts(), c.tags) << c.what;
    }
}

TEST(PlaybookPage, theVariantListStartsFoldedAndFlips)
{
    CatalogEntry entry{.name = u"AppPill"_s, .path = u"ui/widgets/app_pill.h"_s, .description = u"A pill."_s,
                       .code = u"x"_s};
    entry.variants = {{u"one"_s, u"a"_s, {}}, {u"two"_s, u"b"_s, {}}};
    CatalogEntryCard card(entry);
    ASSERT_NE(card.variantsToggle(), nullptr);
    EXPECT_FALSE(card.variantsExpanded());
    EXPECT_EQ(card.variantsToggle()->text(), u"Show 2 variants"_s);
    // The two rows are import and usage. The variants' rows come into being on the first
    // unfolding.
    EXPECT_EQ(card.copyRows().size(), 2) << "a folded list builds none of its rows";
    card.variantsToggle()->click();
    EXPECT_TRUE(card.variantsExpanded());
    EXPECT_EQ(card.variantsToggle()->text(), u"Hide variants"_s);
    QStringList labels;
    for (CatalogCopyRow* row : card.copyRows()) {
        labels.append(row->label());
    }
    EXPECT_EQ(labels, (QStringList{u"import"_s, u"usage"_s, u"one"_s, u"two"_s}));
    // Two clicks fold the list and unfold it again, so it ends open. Four rows, and not six, show
    // that the rows of the first unfolding are used again.
    card.variantsToggle()->click();
    card.variantsToggle()->click();
    EXPECT_EQ(card.copyRows().size(), 4) << "unfolding again builds nothing twice";
}

TEST(PlaybookPage, aPreviewedEntryGetsAStageWhoseDarkAndRtlSwitchesActOnThatStageAlone)
{
    test::KitWindow kit;
    // Picked by position, so moving sections or entries in the catalogue picks another one; the
    // check on the next line stops the test if that one has no preview.
    const CatalogEntry skeleton = catalogSections().at(11).entries.at(0);
    ASSERT_TRUE(skeleton.preview);
    auto* card = kit.add(new CatalogEntryCard(skeleton));
    kit.show();
    EXPECT_FALSE(card->tagTexts().contains(u"API only"_s));
    ASSERT_FALSE(card->stages().isEmpty());
    // The stage stays the same through all the switches, but what it built does not: call built()
    // again after each one.
    CatalogPreviewStage* stage = card->stages().first();
    ASSERT_NE(stage->built(), nullptr);
    EXPECT_FALSE(isDark(stage->built()));

    // Kept only to compare addresses. It must not be dereferenced after the switch, because the
    // widget it points to has been replaced by then.
    const QWidget* first = stage->built();
    stage->darkToggle()->click();
    test::drainEvents();
    ASSERT_NE(stage->built(), nullptr);
    EXPECT_NE(stage->built(), first) << "the preview is built anew";
    EXPECT_TRUE(isDark(stage->built()));
    EXPECT_FALSE(isDark(card)) << "the card keeps the page's light theme";

    stage->rtlToggle()->click();
    test::drainEvents();
    EXPECT_TRUE(stage->built()->isRightToLeft());
    EXPECT_FALSE(card->isRightToLeft());

    // Only dark is switched back. Right to left was set in between and must survive the rebuild,
    // so each switch keeps its own setting.
    stage->darkToggle()->click();
    test::drainEvents();
    EXPECT_FALSE(isDark(stage->built())) << "dark goes with its switch";
    EXPECT_TRUE(stage->built()->isRightToLeft());
}

// Where `label`'s ink lies across `frame`: the gaps from its left and from
// its right edge.
std::pair<int, int> inkGaps(QLabel* label, const QWidget* frame)
{
    // The image starts transparent and the label is rendered without its window background, so a
    // pixel with any alpha belongs to what the label itself draws.
    QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Starting values outside the image on both sides, so that the first inked pixel found sets
    // both.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // Moves the label's own x into the frame's coordinates; mapTo() needs the frame to be an
    // ancestor of the label.
    const int at = label->mapTo(frame, QPoint()).x();
    // right is the index of the last inked pixel, hence the 1. With the label at x 20 in a frame
    // 400 wide and ink from 5 to 44, the result is {25, 335}.
    return {at + left, frame->width() - (at + right + 1)};
}

QLabel* labelReading(const QWidget* in, const QString& text)
{
    // Takes the first label whose whole text matches. Hidden labels are passed over, and
    // isVisible() is true only once the window is shown, so this is of use after kit.show(). No
    // match gives null, which callers have to check.
    for (QLabel* label : in->findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisible()) {
            return label;
        }
    }
    return nullptr;
}

// An Arabic page reads from the right: the page's title and the section's
// heading, in Arabic, and each card's code name, as typed, start there, and a
// rail button names its section before its count.
TEST(PlaybookPage, anArabicPagePlacesItsTitlesAtTheReadingStart)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        Shown shown(1400, {}, arabic);
        ASSERT_EQ(shown.page->isRightToLeft(), arabic);
        const CatalogSection section = catalogSections().front();
        ASSERT_FALSE(shown.cards().isEmpty());
        CatalogEntryCard* card = shown.cards().first();
        struct Case {
            const char* what;
            QLabel* label;
            const QWidget* frame;
        };
        // Each label is measured against the area it should line up with: the page, the panel's
        // content or the card.
        const Case cases[] = {
            {"page title",
             labelReading(shown.page, arabic ? u"دليل نظام التصميم"_s : u"Design System Playbook"_s), shown.page},
            {"section heading", labelReading(shown.page->entryPanel()->widget(), section.shownTitle(arabic)),
             shown.page->entryPanel()->widget()},
            {"entry name", labelReading(card, card->entry().name), card},
        };
        for (const Case& c : cases) {
            ASSERT_NE(c.label, nullptr) << c.what;
            // Only the two gaps are compared, not exact pixels, so margins and fonts may change. A
            // title stretched over the full width still counts by where its ink lies.
            const auto [fromLeft, fromRight] = inkGaps(c.label, c.frame);
            if (arabic) {
                EXPECT_LT(fromRight, fromLeft) << c.what << " starts at the right";
            } else {
                EXPECT_LT(fromLeft, fromRight) << c.what << " starts at the left";
            }
        }
        // The rail's first button: where its title and its count fall on
        // the line the button paints in its own direction.
        QToolButton* button = shown.page->sectionButtons().first();
        const QString text = button->text();
        QTextLayout layout(text, button->font());
        QTextOption option;
        // The base direction decides on which side the first part of a mixed line falls, so it is
        // taken from the button and not from the text.
        option.setTextDirection(button->layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        const QString count = QString::number(section.entries.size());
        const QString title = section.shownTitle(arabic);
        // The x of the title's first character and, below, of the count's first digit. The count
        // is searched from the end, so an equal digit inside the title is not taken for it. In
        // Arabic the title lies further right, in English further left.
        const double titleX = line.cursorToX(int(text.indexOf(title.front())));
        const double countX = line.cursorToX(int(text.lastIndexOf(count)));
        EXPECT_EQ(titleX > countX, arabic) << "the title comes first in reading order";
        EXPECT_TRUE(text.contains(title)) << "the title itself as written";
    }
}

TEST(PlaybookPage, backPopsWhenThereIsAPageBelowElseGoesToLanding)
{
    struct Case {
        bool canPop;
        int pops;
        QStringList gone;
    };
    // With a page below, back pops once and goes nowhere; without one it does not pop and goes to
    // /landing.
    for (const Case& c : {Case{true, 1, {}}, Case{false, 0, {u"/landing"_s}}}) {
        int pops = 0;
        QStringList gone;
        PageNavigation navigation;
        // The callbacks hold references to locals of this round. The page is made after those
        // locals and so is destroyed before them.
        navigation.canPop = [&c] { return c.canPop; };
        navigation.pop = [&pops] { ++pops; };
        navigation.go = [&gone](const QString& location) { gone.append(location); };
        Shown shown(1000, navigation);
        shown.page->backButton()->click();
        EXPECT_EQ(pops, c.pops);
        EXPECT_EQ(gone, c.gone);
    }
}

} // namespace
} // namespace zarvo::playbook_page_test
