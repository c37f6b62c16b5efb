// The filter sheet's draft, the text, date-range and select controls, and
// where a drop-down panel opens.

#include "ui/dynamic_form/dynamic_filter_sheet.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/kit_label.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>

#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace zarvo {
namespace {

// Builds filter fields in memory, hands them to the sheet or to a single control, and checks the
// draft and the values reported back. Edits in a control reach the sheet's draft at once, but the
// caller hears of them when apply() is called. Controls tested alone report through a callback,
// and the test plays the owner by feeding the value back with setValue. The remaining tests cover
// the placement arithmetic of a drop-down and the layout of a whole sheet in small windows.
DynamicFilterField field(const char* key, DynamicFilterInput input, bool multiple = false, int options = 0,
                         const char* datatype = "string")
{
    DynamicFilterField f;
    f.key = QString::fromUtf8(key);
    f.input = input;
    f.multiple = multiple;
    f.datatype = QString::fromUtf8(datatype);
    f.labels = {{"en", f.key}};
    for (int i = 0; i < options; ++i) {
        DynamicFilterOption o;
        o.value = i;
        o.labelEn = QStringLiteral("Option %1").arg(i);
        f.options << o;
    }
    return f;
}

// Records what a sheet reports. The callbacks capture `this`, so an instance must stay where it
// was built: moving it would leave them writing to the old object. The sheet is declared last and
// so destroyed first, while the fields its callbacks write to still exist.
struct Sheet {
    std::optional<FilterValues> applied;
    int resets = 0;
    std::unique_ptr<DynamicFilterSheet> sheet;
    // Takes the options by value and replaces onApply and onReset in its own copy, so a test can
    // go on comparing against the options it passed.
    explicit Sheet(DynamicFilterSheet::Options options)
    {
        options.onApply = [this](const FilterValues& v) { applied = v; };
        options.onReset = [this] { ++resets; };
        sheet = std::make_unique<DynamicFilterSheet>(std::move(options));
    }
};

TEST(FilterSheetTest, TheDraftStartsFromTheValuesInForceAndResetEmptiesIt)
{
    DynamicFilterSheet::Options o;
    o.fields = {field("status", DynamicFilterInput::select, true, 3), field("note", DynamicFilterInput::text)};
    // "other" belongs to no field. It must still come through apply() unchanged, so the sheet may
    // not rebuild its values from the fields alone.
    o.initialValues = Json{{"status", {1, 2}}, {"other", "kept"}};
    Sheet s(o);
    s.sheet->apply();
    EXPECT_EQ(*s.applied, o.initialValues);

    s.sheet->set(QStringLiteral("status"), Json::array({1}));
    // No value means the key is removed from the draft, not stored as null or as an empty list.
    s.sheet->set(QStringLiteral("status"), std::nullopt); // the last value removed
    EXPECT_FALSE(s.sheet->draft().contains("status"));
    EXPECT_TRUE(s.sheet->draft().contains("other"));

    auto* note = qobject_cast<FilterTextField*>(s.sheet->controlFor(QStringLiteral("note")));
    ASSERT_NE(note, nullptr);
    note->input()->setText(QStringLiteral("  "));
    // Two spaces count as text and are kept untrimmed. Just a truly empty input removes the key.
    EXPECT_EQ(s.sheet->draft()["note"], Json("  "));
    note->input()->clear();
    EXPECT_FALSE(s.sheet->draft().contains("note"));

    s.sheet->reset();
    EXPECT_EQ(s.resets, 1);
    // `applied` still holds the result of the first apply(), which shows that reset() changed the
    // draft without calling onApply.
    EXPECT_FALSE(s.applied->empty()); // a reset alone applies nothing
    s.sheet->apply();
    // After a reset even "other" is gone, although no field could have cleared it.
    EXPECT_TRUE(s.applied->empty());
}

TEST(FilterSheetTest, SwitchingTheLeadingValueKeepsOnlyTheFieldsItOffers)
{
    DynamicFilterField type = field("type", DynamicFilterInput::select);
    for (const char* v : {"all", "dine_in", "delivery"}) {
        DynamicFilterOption o;
        o.value = v;
        o.labelEn = QString::fromUtf8(v);
        type.options << o;
    }
    DynamicFilterSheet::Options o;
    o.leadingField = type;
    // Depends on the leading value alone: "delivery" offers a and b, anything else, including no
    // value, offers just a.
    o.fieldsFor = [](const std::optional<Json>& leading) {
        if (leading && *leading == Json("delivery")) {
            return QList<DynamicFilterField>{field("a", DynamicFilterInput::text), field("b", DynamicFilterInput::text)};
        }
        return QList<DynamicFilterField>{field("a", DynamicFilterInput::text)};
    };
    o.initialValues = Json{{"a", "1"}, {"b", "2"}, {"c", "3"}};
    Sheet s(o);
    s.sheet->setLeading(Json("delivery"));
    // c is dropped because no offered field has that key, while the leading choice is stored under
    // its own key, "type".
    EXPECT_EQ(s.sheet->draft(), (Json{{"a", "1"}, {"b", "2"}, {"type", "delivery"}}));
    // The leading field itself is not counted among the offered ones.
    EXPECT_EQ(s.sheet->offeredFields().size(), 2);
    s.sheet->setLeading(Json("all"));
    // b goes because it is no longer offered. "all" is not stored as a value: choosing it removes
    // "type" from the draft.
    EXPECT_EQ(s.sheet->draft(), (Json{{"a", "1"}}));
    EXPECT_EQ(s.sheet->offeredFields().size(), 1);
}

TEST(FilterSheetTest, AFieldBuilderReplacesTheStandardControlWhenItGivesOne)
{
    DynamicFilterSheet::Options o;
    o.fields = {field("x", DynamicFilterInput::text), field("y", DynamicFilterInput::text)};
    QWidget* custom = nullptr;
    FilterChange given;
    // Returning null asks for the standard control, so a builder can replace one field and leave
    // the rest alone.
    o.fieldBuilder = [&](const DynamicFilterField& f, const std::optional<FilterValue>&, const FilterChange& cb) -> QWidget* {
        if (f.key != u"y") {
            return nullptr;
        }
        // Copied, since `cb` is a reference and the test calls it long after the builder has
        // returned.
        given = cb;
        custom = new QWidget;
        return custom;
    };
    Sheet s(o);
    EXPECT_NE(qobject_cast<FilterTextField*>(s.sheet->controlFor(QStringLiteral("x"))), nullptr);
    EXPECT_EQ(s.sheet->controlFor(QStringLiteral("y")), custom);
    given(Json("v"));
    // Pending events are run before the draft is read, so the check does not rely on the change
    // being handled inside the callback.
    test::drainEvents();
    EXPECT_EQ(s.sheet->draft()["y"], Json("v"));
    given(std::nullopt);
    test::drainEvents();
    EXPECT_FALSE(s.sheet->draft().contains("y"));
}

TEST(FilterSheetTest, AnIntegerFieldRefusesLettersTypedOrPasted)
{
    // Keeps every report in order, so that an unwanted later one would show up as the last entry.
    std::vector<std::optional<QString>> reported;
    FilterTextField text(field("n", DynamicFilterInput::text, false, 0, "integer"), std::nullopt,
                         [&](const std::optional<QString>& v) { reported.push_back(v); });
    text.show();
    QTest::keyClicks(text.input(), QStringLiteral("12a3"));
    // Typing is filtered key by key: the letter is refused and the 3 after it still arrives.
    EXPECT_EQ(text.input()->text(), QStringLiteral("123"));
    QApplication::clipboard()->setText(QStringLiteral("4x5"));
    text.input()->paste();
    // A paste is taken or refused as a whole. "4x5" adds nothing, not even its digits, while "45"
    // below is appended to make 12345.
    EXPECT_EQ(text.input()->text(), QStringLiteral("123"));
    QApplication::clipboard()->setText(QStringLiteral("45"));
    text.input()->paste();
    EXPECT_EQ(text.input()->text(), QStringLiteral("12345"));
    EXPECT_EQ(reported.back(), QStringLiteral("12345"));
    text.setValue(std::nullopt);
    EXPECT_TRUE(text.input()->text().isEmpty());
    EXPECT_EQ(reported.back(), QStringLiteral("12345")); // the owner's change is not reported back
}

TEST(FilterSheetTest, DateRangesFollowTheFieldsPatternAndMode)
{
    DynamicFilterField f = field("d", DynamicFilterInput::dateRange);
    // With no format of its own a field uses the year-first pattern. A given format is translated
    // to Qt's letters, where days and years are lower case and MM stays upper case because mm
    // means minutes.
    EXPECT_EQ(FilterDateRangeField::patternOf(f), QStringLiteral("yyyy-MM-dd"));
    f.format = QStringLiteral("DD/MM/YYYY");
    EXPECT_EQ(FilterDateRangeField::patternOf(f), QStringLiteral("dd/MM/yyyy"));

    QStringList reported;
    FilterDateRangeField range(f, {QStringLiteral("01/03/2026"), QStringLiteral("09/03/2026")},
                               [&](const QStringList& v) { reported = v; });
    EXPECT_TRUE(range.isRange());
    EXPECT_EQ(range.caption(), QStringLiteral("Date Range"));
    // Leaving range mode keeps the start date, drops the end and reports the shorter list at once.
    range.setRange(false);
    EXPECT_EQ(reported, QStringList{QStringLiteral("01/03/2026")});
    EXPECT_EQ(range.caption(), QStringLiteral("Single Date"));

    // Stands in for the dialog and answers without any user input. It also checks that the control
    // passes on the mode set just before pick().
    setDatePicker([](QWidget*, bool rangeMode, QDate, QDate) -> QCoro::Task<std::optional<FilterDateChoice>> {
        EXPECT_TRUE(rangeMode);
        co_return FilterDateChoice{QDate(2026, 4, 1), QDate(2026, 4, 30)};
    });
    range.setRange(true);
    test::waitFor(range.pick());
    // The picked dates come back as text in the field's own pattern, day first, not in the default
    // one.
    EXPECT_EQ(reported, (QStringList{"01/04/2026", "30/04/2026"}));
    // The picker is set through a free function, not on the control, so it would otherwise stay in
    // place for later tests.
    setDatePicker({});
}

TEST(FilterSheetTest, SelectFieldsOfferSearchAboveEightOptionsAndReportTheirChoice)
{
    // The two counts sit on either side of the limit: 8 options give no search box, 9 do.
    for (int count : {8, 9}) {
        std::optional<FilterValue> reported;
        const DynamicFilterField f = field("s", DynamicFilterInput::select, true, count);
        FilterSelectField::Options options;
        options.field = f;
        options.options = f.options;
        options.value = nullptr;
        options.onChanged = [&](const std::optional<FilterValue>& v) { reported = v; };
        FilterSelectField select(options);
        EXPECT_EQ(select.offersSearch(), count == 9) << count;
    }
    // Declared before the window, so it outlives the control whose callback writes to it.
    std::optional<FilterValue> reported;
    DynamicFilterField f = field("s", DynamicFilterInput::select, true, 3);
    f.options[1].labelAr = QStringLiteral("الثاني");
    QWidget window;
    window.resize(600, 600);
    FilterSelectField::Options options;
    options.field = f;
    options.options = f.options;
    options.value = nullptr;
    options.onChanged = [&](const std::optional<FilterValue>& v) { reported = v; };
    auto* select = new FilterSelectField(options, &window);
    window.show();
    // Matching ignores case and covers both languages. With labels "Option 0" to "Option 2" this
    // query finds one row, and the Arabic query finds the same option by its other label.
    select->setQuery(QStringLiteral("OPTION 1"));
    ASSERT_EQ(select->visible().size(), 1);
    select->setQuery(QStringLiteral("الثاني"));
    ASSERT_EQ(select->visible().size(), 1);
    // onRow takes a row number, and a query still in force would leave one row, so the full list
    // is restored before row 2 is chosen.
    select->setQuery(QString());
    select->panel()->onRow(2);
    EXPECT_EQ(*reported, Json::array({2}));
    // The owner's part: the reported value is handed back, so the next call on row 2 finds it
    // chosen and takes it off.
    select->setValue(*reported);
    select->panel()->onRow(2);
    EXPECT_FALSE(reported); // the last value removed: no value at all
    // With several choices allowed, choosing a row leaves the panel open for the next one.
    EXPECT_TRUE(select->isOpen());
    select->setValue(Json(nullptr));
    EXPECT_EQ(select->displayText(), QStringLiteral("Select"));
}

TEST(FilterSheetTest, APanelOpensWhereThereIsRoom)
{
    // Heights are in the units of a 700 high window, and the field is 40 high. `scrollRoom`, when
    // set, is the room a surrounding scroll area leaves, and it can be less than the window's.
    struct Case {
        double fieldTop;
        double keyboard;
        std::optional<double> scrollRoom;
        bool downward;
        double height;
    };
    // 320 is the most a panel gets. At top 580 the field ends at 620, leaving 80 below, so the
    // panel opens upward. At top 300 with a scroll room of 200 it also opens upward, and 286 of
    // the 300 above are used. In the last row 100 is left below and 60 above, yet the height stays
    // at 120 rather than shrinking to fit.
    const Case cases[] = {
        {100, 0, std::nullopt, true, 320},  // room enough below
        {580, 0, std::nullopt, false, 320}, // room only above
        {100, 300, std::nullopt, true, 166}, // a keyboard is up
        {300, 0, 200.0, false, 286},        // the scroll area ends sooner
        {60, 500, std::nullopt, true, 120},  // little either side: at least 120
    };
    for (const Case& c : cases) {
        const DropdownPlacement at =
            placeDropdown(QRectF(20, c.fieldTop, 300, 40), QSizeF(800, 700), c.keyboard, c.scrollRoom);
        EXPECT_EQ(at.downward, c.downward) << c.fieldTop;
        EXPECT_DOUBLE_EQ(at.rect.height(), c.height) << c.fieldTop;
        // The panel keeps the field's width in each case, whichever way it opens.
        EXPECT_EQ(at.rect.width(), 300);
    }
}

} // namespace
} // namespace zarvo

namespace zarvo {
namespace {

// Where a sideways scroll starts: the widgets under `root` wider than `room`
// whose parent is not, each named by the last of its children that asks
// for more than `room`.
QStringList overWide(const QWidget* root, int room)
{
    QStringList out;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        // The parent test keeps just the outermost offender. With a room of 228, a 300 wide widget
        // in a 228 wide parent is listed, but its own 290 wide child is not, as that child's
        // parent is already too wide.
        if (w->isVisibleTo(root) && w->width() > room && w->parentWidget()->width() <= room) {
            const QWidget* widest = w;
            for (const QWidget* child : w->findChildren<QWidget*>()) {
                // Compares the minimum size hint, not the current width: a child may be wide
                // because it was stretched, while the hint tells what it insists on.
                if (child->isVisibleTo(root) && child->minimumSizeHint().width() > room) {
                    widest = child;
                }
            }
            out << QString::fromLatin1(widest->metaObject()->className()) + QStringLiteral(" %1 px").arg(widest->width());
        }
    }
    return out;
}

TEST(FilterSheetNarrowTest, ANarrowWindowScrollsTheSheetOnceAndNeverSideways)
{
    struct Case {
        const char* name;
        QSize window;
        // Fills in just the fields and values. The test sets title and compact mode itself, the
        // same for each case.
        std::function<void(DynamicFilterSheet::Options&)> fill;
    };
    const Case cases[] = {
        {"ten text and select fields", {340, 460},
         [](DynamicFilterSheet::Options& o) {
             for (int i = 0; i < 10; ++i) {
                 // Odd fields are selects and even ones text, and fields 1, 5 and 9 allow several
                 // choices, so one sheet mixes the three kinds.
                 o.fields << field(QStringLiteral("field%1").arg(i).toUtf8().constData(),
                                   i % 2 ? DynamicFilterInput::select : DynamicFilterInput::text, i % 4 == 1, 4);
             }
         }},
        // Two chosen values with a long one, and a range with both dates, in
        // the room a sheet has beside another card in a compact window.
        {"chosen values and a date range", {228, 300},
         [](DynamicFilterSheet::Options& o) {
             DynamicFilterField status = field("status", DynamicFilterInput::select, true, 4);
             status.options[3].labelEn = QStringLiteral("Cancelled by the customer before the kitchen started");
             DynamicFilterField dates = field("created_at", DynamicFilterInput::dateRange);
             o.fields = {status, field("number", DynamicFilterInput::text, false, 0, "integer"), dates};
             // Values 0 and 3 are chosen, so the long caption of option 3 has to fit in the closed
             // control. The dates are in the year-first pattern because the field sets no format.
             o.initialValues = Json{{"status", {0, 3}}, {"number", "1042"}, {"created_at", {"2026-12-01", "2026-12-17"}}};
         }},
    };
    for (const Case& c : cases) {
        for (bool arabic : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (arabic ? " ar" : " en"));
            QWidget window;
            // Installed before the sheet is built, so its controls find the language already in
            // place when they are created.
            LocaleScope::install(&window, QLocale(arabic ? QLocale::Arabic : QLocale::English));
            window.resize(c.window);
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            DynamicFilterSheet::Options o;
            o.compact = true;
            o.title = QStringLiteral("Filters");
            c.fill(o);
            auto* sheet = new DynamicFilterSheet(std::move(o));
            column->addWidget(sheet);
            window.show();
            // Widths and scroll ranges are meaningful once the layout has run, so nothing is
            // measured before this.
            test::drainEvents();
            int scrolling = 0;
            for (QScrollBar* bar : window.findChildren<QScrollBar*>()) {
                // Counts bars that are visible and have somewhere to go, so an idle bar inside a
                // control does not upset the total.
                if (bar->isVisible() && bar->maximum() > 0) {
                    ++scrolling;
                    EXPECT_EQ(bar->orientation(), Qt::Vertical)
                        << "nothing scrolls sideways: " << overWide(&window, c.window.width()).join(u',').toStdString();
                }
            }
            // Exactly one: none would mean the content was cut off or squeezed to fit, and two
            // would mean a scroll area nested in another.
            EXPECT_EQ(scrolling, 1) << "one scroll bar for the whole sheet";
            EXPECT_LE(sheet->width(), window.width());
            // Dates show whole, never ellipsised to fit.
            for (const FilterDateRangeField* dates : window.findChildren<FilterDateRangeField*>()) {
                for (const KitLabel* label : dates->findChildren<KitLabel*>()) {
                    // Comparing with the full text finds a shortened caption, and the width check
                    // below finds one that is clipped without being shortened.
                    EXPECT_EQ(label->text(), label->fullText());
                    EXPECT_GE(label->width(), label->sizeHint().width()) << label->fullText().toStdString();
                }
                // Both edges are mapped to the window, since a box that is too wide can stick out
                // on the right in English and on the left in Arabic.
                for (const QWidget* box : dates->dateBoxes()) {
                    EXPECT_LE(box->mapTo(&window, QPoint(box->width(), 0)).x(), window.width());
                    EXPECT_GE(box->mapTo(&window, QPoint(0, 0)).x(), 0);
                }
            }
        }
    }
}

} // namespace
} // namespace zarvo
