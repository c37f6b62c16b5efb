// The till's catalogue pane over the real catalogue file and holders: its
// grid's columns by width, what taps and steppers do to the active tab, a
// blank search giving back the browsed selection, the placeholders while a
// catalogue may still be arriving, and the note modal that Enter opens.

#include "catalogue_fixture.h"
#include "features/till/application/pos_order_entry.h"
#include "features/till_catalog/view/catalog_pane.h"
#include "features/till_catalog/view/product_card.h"
#include "features/till_catalog/view/product_note_modal.h"
#include "features/till_catalog/view/scanner_pane.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/layout/scopes.h"

#include <QAccessible>
#include <QApplication>
#include <QTableView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
using namespace std::chrono_literals;
namespace ev = PosOrdersEvents;

// A first-download phase fixed by the test.
class Phase final : public LiveFeed<QString> {
public:
    explicit Phase(QString value) : m_value(std::move(value)) {}
    void listen(QObject* context, std::function<void(const QString&)> onValue, std::function<void(const LoggedError&)>) override
    {
        // The value is posted to the context's event loop, so it arrives after listen() has
        // returned, and Qt drops it if the context is destroyed first. The lambda holds its own
        // copies and does not need this object to outlive the call.
        QMetaObject::invokeMethod(context, [value = m_value, onValue] { onValue(value); }, Qt::QueuedConnection);
    }

private:
    QString m_value;
};

// Keeps one window with a catalogue holder and an open order tab. A test calls place() to build
// the pane, waits with showsRows() or showsIds(), and then acts on it. The pane is a child of the
// window but is deleted by hand.
class CatalogPaneTest : public CatalogueFixture {
protected:
    CatalogPaneTest()
    {
        // The switch is static, so it outlasts this object; the destructor turns animations back
        // on for the tests that follow.
        AppMotion::setAnimationsDisabled(true);
        catalogBloc = makeHolder<PosCatalogBloc>(catalog);
        catalogBloc->add(PosCatalogEvents::Started{});
        orders->add(ev::CreateNewOrder{});
        // Taps and steppers act on the active tab, so the new order's tab has to exist before a
        // test touches a card.
        waitUntil([&] { return orders->state().hasTabs(); });
        window.resize(1300, 800);
        // Installed on the window that shownNote() searches, so an opened note is found among its
        // descendants.
        ModalHost::install(&window, true);
    }
    ~CatalogPaneTest() override
    {
        // The pane goes before the window and the holders it uses. Deleting it also takes it off
        // the window's child list, so the window does not delete it again; a null pane is fine
        // here.
        delete pane;
        window.hide();
        drainEvents();
        AppMotion::setAnimationsDisabled(false);
    }
    // Builds the pane at a fixed width and height 700, and overwrites `pane`. A test that places
    // several in turn deletes the previous one first, or it would stay in the window beside the
    // new one.
    void place(int width, std::optional<QString> phase = std::nullopt, bool compact = false)
    {
        TillCatalogServices services{.orders = std::make_shared<PosOrderEntry>(orders), .catalog = catalogBloc, .catalogLookup = catalog};
        if (phase) {
            // Captures the text by value because the function may be called after place() has
            // returned. Without a phase the service stays unset, which stands for a till with no
            // first download.
            services.bootstrapPhase = [value = *phase] { return std::make_shared<Phase>(value); };
        }
        pane = new CatalogPane(services, compact, {}, &window);
        pane->setGeometry(0, 0, width, 700);
        pane->show();
        window.show();
        // Keyboard focus takes effect in the active window, so the key tests depend on this.
        QApplication::setActiveWindow(&window);
        drainEvents();
    }
    // Waits up to 5 s, then drains the event queue and counts again, so a count that was right
    // only in passing gives false.
    bool showsRows(int rows)
    {
        waitUntil([&] { return pane->model()->rowCount() == rows; }, 5s);
        drainEvents();
        return pane->model()->rowCount() == rows;
    }
    // Waits until the cards show exactly the items `ids`, in any order.
    bool showsIds(QList<qint64> expected)
    {
        // The parameter is a copy, so sorting it leaves the caller's list alone. Lists compare
        // element by element, so the order matters to the test below.
        std::sort(expected.begin(), expected.end());
        waitUntil([&] { return ids(pane->model()->items()) == expected; }, 5s);
        drainEvents();
        return ids(pane->model()->items()) == expected;
    }
    // The note modal on screen (a closed one may linger hidden).
    PosProductNoteContent* shownNote() const
    {
        for (PosProductNoteContent* note : window.findChildren<PosProductNoteContent*>()) {
            if (note->isVisible()) {
                return note;
            }
        }
        // Null means that no note is open; the tests wait for this to know that the modal has
        // closed.
        return nullptr;
    }
    int rowOf(qint64 id) const { return pane->model()->rowOf(id); }

    QWidget window;
    CatalogPane* pane = nullptr;
};

TEST_F(CatalogPaneTest, TheGridHasFourThreeTwoOrOneColumnsByWidth)
{
    struct Case {
        double width;
        int columns;
    };
    // Each lower limit belongs to the wider layout: 980 gives four columns, 720 three and 520 two.
    // The 979.5 case shows that a fractional width is not rounded up to the next step, and 0 still
    // gives one column.
    for (const Case& c : {Case{980, 4}, Case{979.5, 3}, Case{720, 3}, Case{719, 2}, Case{520, 2}, Case{519, 1}, Case{0, 1}}) {
        EXPECT_EQ(CatalogPane::columnsFor(c.width), c.columns) << c.width;
    }
    // The same rule seen through a real pane: 990 is over 980, 700 lies between 520 and 720, and
    // 500 is under 520.
    for (const Case& c : {Case{990, 4}, Case{700, 2}, Case{500, 1}}) {
        place(int(c.width));
        ASSERT_TRUE(showsRows(3));
        EXPECT_EQ(pane->columns(), c.columns) << "a pane " << c.width << " wide";
        delete pane;
        // Cleared so that the fixture's destructor does not delete the same pane again, should an
        // assertion end the test before the next place().
        pane = nullptr;
    }
}

// Arabic reads from the right: the first card sits at the pane's start side
// and the arrow keys move as seen, not by list order.
TEST_F(CatalogPaneTest, TheFirstCardIsAtTheStartSideAndArrowsMoveAsSeenInBothLanguages)
{
    // From row 1 of three, Right goes to row 2 in English but to row 0 in Arabic, where the list
    // runs leftwards.
    const struct {
        Qt::Key key;
        int english; // the row the key moves to from the middle card
        int arabic;
    } keys[] = {{Qt::Key_Right, 2, 0}, {Qt::Key_Left, 0, 2}};
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        // Set on the window before place(), so the pane is built under the language being tested.
        LocaleScope::install(&window, QLocale(arabic ? QLocale::Arabic : QLocale::English));
        // At 990 the grid has four columns, so all three cards share one row and Left and Right
        // alone can reach each of them.
        place(990);
        ASSERT_TRUE(showsRows(3));
        ProductCardsView* cards = pane->cards();
        // visualRect() is in viewport coordinates, so the middle is taken from the viewport too. A
        // card in the first of four columns lies wholly on one side of it.
        const int middle = cards->viewport()->width() / 2;
        const QRect first = cards->visualRect(pane->model()->index(0, 0));
        const QRect second = cards->visualRect(pane->model()->index(1, 0));
        if (arabic) {
            EXPECT_GT(first.left(), middle) << "the first card is not on the right";
            EXPECT_LT(second.right(), first.left()) << "the second card is not left of the first";
        } else {
            EXPECT_LT(first.right(), middle) << "the first card is not on the left";
            EXPECT_GT(second.left(), first.right()) << "the second card is not right of the first";
        }
        for (const auto& k : keys) {
            // Both keys start from the middle card, so the second result does not depend on the
            // first.
            cards->setCurrentIndex(pane->model()->index(1, 0));
            QTest::keyClick(cards, k.key);
            EXPECT_EQ(cards->currentIndex().row(), arabic ? k.arabic : k.english) << QTest::toString(k.key);
        }
        delete pane;
        pane = nullptr;
    }
}

// The compact list's cards fill its width with the same room on both sides,
// whether or not its scroll bar shows, in either language.
TEST_F(CatalogPaneTest, TheCompactListsCardsHaveTheSameRoomOnBothSidesWithOrWithoutItsScrollBar)
{
    for (const bool arabic : {false, true}) {
        LocaleScope::install(&window, QLocale(arabic ? QLocale::Arabic : QLocale::English));
        // Three cards fit in a height of 700 but not in 260, which is what brings the scroll bar
        // out.
        for (const auto& [height, bar] : {std::pair(700, false), std::pair(260, true)}) {
            SCOPED_TRACE(std::string(arabic ? "ar" : "en") + (bar ? ", scroll bar" : ", no scroll bar"));
            place(400, std::nullopt, true);
            pane->resize(400, height);
            ASSERT_TRUE(showsRows(3));
            ProductCardsView* cards = pane->cards();
            // Confirms that the height really produced the case; otherwise the comparison of the
            // margins would prove nothing about the scroll bar.
            ASSERT_EQ(cards->verticalScrollBar()->isVisible(), bar);
            const QRect card = cards->visualRect(pane->model()->index(0, 0));
            // QRect::right() is the last pixel inside the card, hence the extra 1. In a viewport
            // 390 wide, a card from 4 to 385 leaves 390 - 1 - 385 = 4 pixels on the right, the
            // same as on the left.
            const int start = arabic ? cards->viewport()->width() - 1 - card.right() : card.left();
            const int end = arabic ? card.left() : cards->viewport()->width() - 1 - card.right();
            EXPECT_EQ(start, end) << "start " << start << ", end " << end;
            EXPECT_GT(start, 0);
            EXPECT_LE(start, 8);
            delete pane;
            pane = nullptr;
        }
    }
}

// The compact pane's scan button shows only a glyph: assistive technology
// reads its name, in the language shown, also after the language changes.
TEST_F(CatalogPaneTest, TheScanGlyphIsNamedInTheLanguageShown)
{
    place(400, std::nullopt, true);
    auto* scan = pane->findChild<QWidget*>(QStringLiteral("catalogScan"));
    ASSERT_NE(scan, nullptr);
    // English comes twice so that the name must also change back, not just change once.
    for (const auto& [language, name] :
         {std::pair(QLocale::English, "Scan barcode to add product"), std::pair(QLocale::Arabic, "امسح الرمز الشريطي لإضافة المنتج"),
          std::pair(QLocale::English, "Scan barcode to add product")}) {
        LocaleScope::install(&window, QLocale(language));
        drainEvents();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(scan);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(name)) << QLocale::languageToString(language).toStdString();
    }
}

TEST_F(CatalogPaneTest, SteppersAndTapsChangeOnlyTheActiveTabsLine)
{
    place(990);
    ASSERT_TRUE(showsRows(3));
    // Steppers report a row, while the cart is asked by item id, so the row of item 1 is looked up
    // first.
    const int cola = rowOf(1);
    ASSERT_GE(cola, 0);
    struct Step {
        qint64 reported;
        qint64 inCart;
    };
    // The stepper's plus on a card not in the cart adds one; later values
    // set the quantity; zero takes the line off.
    for (const Step& step : {Step{1, 1}, Step{4, 4}, Step{2, 2}, Step{0, 0}}) {
        pane->changeQuantity(cola, step.reported);
        drainEvents();
        EXPECT_EQ(orders->getItemQty(1), step.inCart) << "reported " << step.reported;
        // Read from the model as well as from the order, since the card has to follow the cart and
        // not merely keep the number it reported.
        EXPECT_EQ(pane->model()->quantityOf(1), step.inCart) << "the card shows the cart";
    }
    EXPECT_EQ(orders->getItemQty(2), 0);
    EXPECT_EQ(orders->getItemQty(3), 0);
    // Out-of-range rows do nothing.
    pane->changeQuantity(99, 1);
    // Three cards occupy rows 0 to 2, so 99 and -1 lie past either end. The last step left the
    // cart empty, so any line found below would come from these two calls.
    pane->changeQuantity(-1, 1);
    drainEvents();
    EXPECT_TRUE(orders->state().activeTab().order.items.empty());
}

TEST_F(CatalogPaneTest, ABlankSearchClearsItAndTheBrowsedCategoryComesBack)
{
    place(990);
    ASSERT_TRUE(showsRows(3));
    // Category 20 holds one item, id 3. The search below finds id 2 instead, so the search is not
    // confined to the browsed category.
    catalogBloc->add(PosCatalogEvents::CategorySelected{20});
    ASSERT_TRUE(showsRows(1));
    pane->searchBar()->setFocus();
    QTest::keyClicks(pane->searchBar(), QStringLiteral("juice"));
    ASSERT_TRUE(waitUntil([&] { return catalogBloc->state().searchQuery == QStringLiteral("juice"); }));
    // Checked by id because the category and the search both show one card; a row count could not
    // tell the new result from the old.
    ASSERT_TRUE(showsIds({2}));
    // With the text selected, the first space replaces "juice"; otherwise the spaces would be
    // added to it and the query would not be blank.
    pane->searchBar()->selectAll();
    QTest::keyClicks(pane->searchBar(), QStringLiteral("   "));
    ASSERT_TRUE(waitUntil([&] { return catalogBloc->state().searchQuery.isEmpty(); }));
    // The category was kept through the search, which is what lets item 3 return without being
    // chosen again.
    EXPECT_EQ(catalogBloc->state().selectedCategoryId, std::optional<qint64>(20));
    ASSERT_TRUE(showsIds({3}));
}

TEST_F(CatalogPaneTest, PlaceholdersStandInOnlyWhileTheCatalogueMayStillArrive)
{
    // An empty catalogue: placeholders for the first 2.5 s, then the empty state.
    waitFor(db().catalogDao().clearCatalog());
    struct Case {
        std::optional<QString> phase;
        std::chrono::milliseconds after;
        CatalogPane::ItemArea shown;
    };
    // Past 2.5 s the outcome depends on the phase: a download in progress keeps the placeholders,
    // while a completed one, or none at all, gives way to the empty state.
    for (const Case& c : {Case{std::nullopt, 0ms, CatalogPane::ItemArea::placeholders},
                          Case{std::nullopt, 2600ms, CatalogPane::ItemArea::empty},
                          Case{QStringLiteral("in_progress"), 2600ms, CatalogPane::ItemArea::placeholders},
                          Case{QStringLiteral("completed"), 2600ms, CatalogPane::ItemArea::empty}}) {
        place(990, c.phase);
        // The test clock is moved by hand, so 2600 ms pass without waiting. Each case places a new
        // pane, so its waiting time starts afresh.
        clock.advance(c.after);
        drainEvents();
        EXPECT_EQ(pane->itemArea(), c.shown) << c.phase.value_or(QStringLiteral("<no download>")).toStdString() << " after "
                                             << c.after.count() << " ms";
        delete pane;
        pane = nullptr;
    }
}

TEST_F(CatalogPaneTest, EnterOnACardOpensItsNoteAndEmptyingTheNoteTakesItOff)
{
    place(990);
    ASSERT_TRUE(showsRows(3));
    const int cola = rowOf(1);
    // Puts Cola in the cart first, so that there is a line to carry the note.
    pane->changeQuantity(cola, 1);
    drainEvents();
    pane->cards()->setFocus();
    pane->cards()->setCurrentIndex(pane->model()->index(cola));
    // Each card tells assistive technology its name.
    EXPECT_TRUE(pane->model()->data(pane->model()->index(cola), Qt::AccessibleTextRole).toString().contains(u"Cola"));

    QTest::keyClick(pane->cards(), Qt::Key_Return);
    PosProductNoteContent* note = nullptr;
    // The condition also stores the modal it finds, so `note` is set once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (note = shownNote()) != nullptr; }));
    note->noteField()->setText(QStringLiteral("No ice"));
    note->add();
    ASSERT_TRUE(waitUntil([&] { return shownNote() == nullptr; }));
    EXPECT_EQ(orders->state().activeTab().order.line(1)->note, std::optional<QString>(QStringLiteral("No ice")));

    // A tap reaches the same modal as Enter. `note` is looked up again because the earlier modal
    // has closed.
    pane->tapCard(cola);
    ASSERT_TRUE(waitUntil([&] { return (note = shownNote()) != nullptr; }));
    EXPECT_EQ(note->noteField()->text(), QStringLiteral("No ice")) << "the line's note comes back";
    note->noteField()->setText(QString());
    note->add();
    ASSERT_TRUE(waitUntil([&] { return shownNote() == nullptr; }));
    drainEvents();
    const PosCartLineEntity* line = orders->state().activeTab().order.line(1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->quantity, 1);
    // A missing note and an empty one both count as taken off. The message dereferences the note
    // only when the check fails, and then there is a text to print.
    EXPECT_TRUE(line->note.value_or(QString()).isEmpty()) << line->note->toStdString();
}

// ---- scanner view ----

class ScannerViewTest : public CatalogPaneTest {
protected:
    ScannerViewTest() { scanner = makeHolder<PosScannerBloc>(std::make_shared<PosOrderEntry>(orders), catalog); }
    ~ScannerViewTest() override
    {
        // This destructor runs before the base one, so the overlay is gone before the window is
        // hidden and before `closes`, which its callback changes, is destroyed.
        delete overlay;
        drainEvents();
    }
    void placeOverlay(bool compact)
    {
        TillCatalogServices services{.orders = std::make_shared<PosOrderEntry>(orders), .catalog = catalogBloc, .scanner = scanner, .catalogLookup = catalog};
        // Counts the requests to close instead of navigating, so a test can tell one request from
        // several.
        services.closeTop = [this] { ++closes; };
        overlay = new ScannerOverlay(services, compact, true, &window);
        overlay->setGeometry(0, 0, compact ? 400 : 1200, 700);
        overlay->show();
        window.show();
        QApplication::setActiveWindow(&window);
        drainEvents();
    }
    // Types a code the way a keyboard-wedge scanner does: key presses 6 ms apart on the test
    // clock, ended by Enter. It returns once the lookup is over, so callers can check the cart and
    // the flashes at once.
    void sendCode(const QString& code)
    {
        for (const QChar c : code) {
            clock.advance(6ms);
            // With no widget named, QTest picks the receiver from the current focus or active
            // window. A digit gets its own key, so '7' is Key_0 + 7; other characters are sent as
            // Key_Space, which suits the blanks used here.
            QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), Qt::Key(c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Space),
                                QString(c), Qt::NoModifier);
        }
        clock.advance(6ms);
        QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
        waitUntil([&] { return !std::holds_alternative<PosScannerStates::Searching>(scanner->state()); });
        drainEvents();
    }

    ScannerOverlay* overlay = nullptr;
    int closes = 0;
};

// Dark pixels in `image` within `box`.
int inkIn(const QImage& image, const QRect& box)
{
    // The box has to lie inside the image. QRect's bottom and right are inclusive, hence the <= in
    // both loops.
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            // Gray runs from 0 for black to 255 for white, so faint edge smoothing at 160 or above
            // is not counted.
            ink += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
        }
    }
    return ink;
}

// A money cell of the grid painted alone, and its bare amount painted as
// a plain number cell would be.
struct PaintedCell {
    QImage withRenderer;
    QImage bare;
};
// Paints "18.00" twice at the same size, once by the column's renderer and once as plain text, so
// that the difference in ink shows what the renderer adds.
PaintedCell paintCell(AppDataGrid* grid, const QString& field, bool rtl)
{
    PaintedCell out{QImage(130, 28, QImage::Format_RGB32), QImage(130, 28, QImage::Format_RGB32)};
    const QRect content(0, 0, 130, 28);
    AppGridRow row;
    row.set(QStringLiteral("_id"), 1);
    const QString amount = QStringLiteral("18.00");
    for (const AppGridColumn& column : grid->visibleColumns()) {
        if (column.field != field) {
            continue;
        }
        // A new QImage has undefined pixels, so it is whitened before painting. A column without a
        // renderer leaves it blank, with no ink to count.
        out.withRenderer.fill(Qt::white);
        if (column.renderer) {
            QPainter p(&out.withRenderer);
            column.renderer(p, content, GridCellContext{&row, 18.0, amount, 0, rtl, false});
        }
    }
    out.bare.fill(Qt::white);
    QPainter p(&out.bare);
    p.setFont(grid->gridStyle().cellFont);
    p.setPen(Qt::black);
    // The plain amount sits at its cell's reading end: left for right-to-left, otherwise right.
    p.drawText(content, int((rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter), amount);
    return out;
}

TEST_F(ScannerViewTest, TheLinesShowInSevenColumnsWithTotalsAndTapsSelectOrRemove)
{
    placeOverlay(false);
    EXPECT_TRUE(overlay->pane()->showsEmptyState());
    orders->add(ev::AddItem{catalogItem(1, QStringLiteral("Cola"), 10.0, 15.0), 2});
    orders->add(ev::AddItem{catalogItem(3, QStringLiteral("Chips"), 4.0, 15.0), 1});
    drainEvents();
    ASSERT_FALSE(overlay->pane()->showsEmptyState());
    AppDataGrid* grid = overlay->pane()->items()->grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->visibleColumns().size(), 7);
    EXPECT_EQ(grid->shownRowCount(), 2);
    // Three boxes now; the discount further down adds a fourth, in second place.
    EXPECT_EQ(overlay->pane()->items()->totals()->boxTexts().size(), 3) << "no discount, no discount box";
    // An item's id is a code, not an amount: its digits are never grouped.
    int idColumns = 0;
    for (const AppGridColumn& column : grid->visibleColumns()) {
        if (column.field == QStringLiteral("itemId")) {
            ++idColumns;
            EXPECT_EQ(column.displayText(QVariant(9001), AppGridRow{}), QStringLiteral("9001"));
            EXPECT_EQ(column.displayText(QVariant(1234567), AppGridRow{}), QStringLiteral("1234567"));
        }
    }
    // Without this count the checks in the loop would pass unnoticed if the grid had no such
    // column.
    EXPECT_EQ(idColumns, 1);
    // The money columns carry the riyal sign the totals carry, at the
    // amount's reading end: right of it in English, left of it in Arabic.
    for (const QString& field : {QStringLiteral("unitPrice"), QStringLiteral("total")}) {
        for (const bool rtl : {false, true}) {
            const PaintedCell cell = paintCell(grid, field, rtl);
            // The outermost 12 pixels of the 130 wide cell: 118 to 129 in English, 0 to 11 in
            // Arabic.
            const QRect end = rtl ? QRect(0, 0, 12, 28) : QRect(118, 0, 12, 28);
            EXPECT_GT(inkIn(cell.withRenderer, end), 10) << field.toStdString() << (rtl ? " rtl" : " ltr");
            // The bare amount is aligned to the same edge and can put ink in that strip itself, so
            // the whole cell must also hold more ink than the amount alone.
            EXPECT_GT(inkIn(cell.withRenderer, QRect(0, 0, 130, 28)), inkIn(cell.bare, QRect(0, 0, 130, 28)) + 10)
                << field.toStdString() << ": the sign beside the amount";
        }
    }

    // Two Cola at 10.00 make 20.00; 10 percent off takes 2.00 and leaves 18.00.
    orders->add(ev::ApplyLineDiscount{1, 10});
    drainEvents();
    grid = overlay->pane()->items()->grid();
    EXPECT_EQ(ScannerItemsView::totalText(*orders->state().activeTab().order.line(1)), QStringLiteral("18.00"));
    const QStringList boxes = overlay->pane()->items()->totals()->boxTexts();
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[1], QStringLiteral("Discount Amount: -2.00"));

    // No item selected: the last row is the focused one.
    EXPECT_EQ(ScannerPane::selectedPosition(orders->state().activeTab().order.items, std::nullopt), 1);
    // An empty order has no last row, so the position is -1 rather than 0.
    EXPECT_EQ(ScannerPane::selectedPosition({}, std::nullopt), -1);
    const auto tap = [&](int row, int column) {
        // The grid is fetched anew for each tap, so a grid rebuilt after a change to the order is
        // not clicked through an old pointer.
        QTableView* view = overlay->pane()->items()->grid()->view();
        const QRect cell = view->visualRect(view->model()->index(row, column));
        ASSERT_TRUE(cell.isValid()) << row << "," << column;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        drainEvents();
    };
    tap(0, 0);
    EXPECT_EQ(orders->state().activeTab().order.selectedItem, std::optional<qint64>(1));
    // Column 6 is the last of the seven and removes its row, here Chips; Cola's quantity of 2 must
    // stay as it was.
    tap(1, 6);
    EXPECT_EQ(orders->getItemQty(3), 0);
    EXPECT_EQ(orders->getItemQty(1), 2);
}

TEST_F(ScannerViewTest, WedgeCodesAreTrimmedQuickRepeatsAreOneScanAndEachOutcomeIsFlashed)
{
    placeOverlay(true);
    sendCode(QStringLiteral(" 6281000000016 "));
    EXPECT_EQ(orders->getItemQty(1), 1);
    EXPECT_TRUE(flashTitles().contains(QStringLiteral("The item Cola has been added successfully"))) << flashTitles().join(u'|').toStdString();
    ASSERT_EQ(overlay->pane()->items()->cards().size(), 1) << "compact: one card a line";
    QStringList cardAmounts;
    for (const SarPrice* price : overlay->pane()->items()->cards().first()->findChildren<SarPrice*>()) {
        cardAmounts << price->amountText();
    }
    // The amount is wrapped in Unicode's left-to-right isolate (U+2066) and its closing mark
    // (U+2069), which keep its digits in order inside Arabic text. With a quantity of one, unit
    // price and line total are both 5.00.
    const QString cola = QChar(0x2066) + QStringLiteral("5.00") + QChar(0x2069);
    EXPECT_EQ(cardAmounts, QStringList({cola, cola})) << "the unit price and the line total carry the riyal sign";

    clock.advance(1s);
    sendCode(QStringLiteral("6281999999999"));
    EXPECT_TRUE(flashTitles().contains(QStringLiteral("6281999999999 was not found")));

    // Chips three times 300 ms apart is one scan; a second later, another.
    clock.advance(1s);
    // Thirteen digits and Enter take 14 steps of 6 ms, or 84 ms. Advancing by the remaining 216 ms
    // makes the scans start exactly 300 ms apart.
    const std::chrono::milliseconds burst = 14 * 6ms;
    for (int i = 0; i < 3; ++i) {
        sendCode(QStringLiteral("6281000000030"));
        clock.advance(300ms - burst);
    }
    EXPECT_EQ(orders->getItemQty(3), 1);
    clock.advance(1s);
    sendCode(QStringLiteral("6281000000030"));
    // This scan ends 1300 ms after the last of the burst (216 + 1000 + 84), far enough away to
    // count as a new one.
    EXPECT_EQ(orders->getItemQty(3), 2);

    // Escape: the scanner is dismissed and the page above the till closed.
    clock.advance(1s);
    QTest::keyClick(&window, Qt::Key_Escape);
    drainEvents();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scanner->state(), PosScannerState(PosScannerStates::Idle{}));
}

} // namespace
} // namespace zarvo
