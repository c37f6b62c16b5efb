// The form dropdown over a loader that talks to the development back-end,
// the typed filter dropdown and the floating side sheet's placement.

#include "core/error/rest_client_exception.h"
#include "core/networking/http_rest_client.h"
#include "ui/widgets/inputs/app_filter_dropdown.h"
#include "ui/widgets/inputs/drop_down_custom.h"
#include "ui/widgets/inputs/floating_side_sheet.h"
#include "ui/widgets/app_search_bar.h"

#include "ui/widgets/kit_fixture.h"
#include "support/backend/backend_fixture.h"

#include <QAccessible>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

// Checks the form dropdown against a real request to the development back-end, then a typed filter
// dropdown and the geometry of a side sheet. The fixture registers a route with three priorities,
// and its loader fetches them through the client while counters record loads, retries and picked
// values. Two kinds of waiting are mixed: the network answer is polled for with waitUntil, while
// the search delay and the sheet's opening move when the virtual clock is advanced. A test opens a
// field, waits for the menu to reach the items or error view, and then looks into the menu.
class DropdownsTest : public BackendTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the route below is registered through the
        // backend object it prepares.
        BackendTest::SetUp();
        AppMotion::setAnimationsDisabled(true);
        backend->store().setRoute("*", "GET", "/api/priorities", 200, R"({"data": ["Low", "Medium", "High"]})",
                                  false);
    }
    void TearDown() override
    {
        // The animation switch is static and would carry over into later tests, so it is turned
        // back on before the base class tears down.
        AppMotion::setAnimationsDisabled(false);
        BackendTest::TearDown();
    }
    // The loader of a priority dropdown: one GET per call.
    std::function<QCoro::Task<QList<QString>>()> priorities()
    {
        // The coroutine works through the captured fixture pointer, so the fixture must outlive
        // each load it starts. Fields live in a window local to the test body, which is destroyed
        // before the fixture.
        return [this]() -> QCoro::Task<QList<QString>> {
            // Counted before the request goes out, so a load the back-end refuses counts as well
            // as one it answers.
            ++loads;
            // The response is kept in a named local because the loop below iterates over a
            // reference into its JSON data.
            const HttpResponse response = co_await client.get(QStringLiteral("/api/priorities"));
            QList<QString> out;
            for (const Json& item : response.data["data"]) {
                out.append(QString::fromStdString(item.get<std::string>()));
            }
            co_return out;
        };
    }
    DropDownCustom<QString>* dropdown(KitWindow& window, bool validate)
    {
        DropDownCustom<QString>::Args args;
        args.common.label = QStringLiteral("Priority");
        args.common.validate = validate;
        args.common.emptyString = QStringLiteral("No Results Found");
        args.common.onRetry = [this] { ++retries; };
        args.loader = priorities();
        args.itemAsString = [](const QString& s) { return s; };
        // An empty choice is recorded as an empty string, so a cleared field would add an entry to
        // the list instead of going unnoticed.
        args.onChangeEvent = [this](const std::optional<QString>& v) { chosen << v.value_or(QString()); };
        return window.add(new DropDownCustom<QString>(std::move(args)));
    }
    HttpRestClient client;
    VirtualClock clock;
    int loads = 0;
    int retries = 0;
    QStringList chosen;
};

} // namespace

TEST_F(DropdownsTest, MenuLoadsOncePerOpeningAndFiltersWithoutLoading)
{
    KitWindow window;
    auto* field = dropdown(window, true);
    window.show();
    // Nothing is chosen yet, so validation must yield its message. After the pick below the same
    // call returns an empty optional, which is how a valid field answers.
    EXPECT_EQ(field->validate().value_or(QString()), QStringLiteral("Select Priority"));

    field->open();
    // The menu pointer is tested before its view, as this is the first opening and the condition
    // is polled while the request is still running.
    ASSERT_TRUE(waitUntil([&] { return field->menu() && field->menu()->view() == DropDownMenu::View::items; }));
    EXPECT_EQ(field->menu()->visibleTexts(), (QStringList{"Low", "Medium", "High"}));
    QTest::keyClicks(field->menu()->searchBar(), QStringLiteral("i"));
    // Typing is applied 200 ms after the key press: at 199 ms the three rows are still listed, and
    // one more millisecond leaves Medium and High, the two labels containing an "i". The load
    // count stays at 1, so the filter works on rows already fetched.
    clock.advance(199ms);
    EXPECT_EQ(field->menu()->visibleTexts().size(), 3);
    clock.advance(1ms);
    EXPECT_EQ(field->menu()->visibleTexts(), (QStringList{"Medium", "High"}));
    EXPECT_EQ(loads, 1);
    // Emits the list's signal directly instead of aiming a mouse click. Row indexes follow the
    // filtered list, so item 1 is High here, whereas in the full list it would be Medium.
    field->menu()->list()->itemClicked(field->menu()->list()->item(1));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("High")});
    EXPECT_FALSE(field->isOpen());
    EXPECT_FALSE(field->validate());

    field->open();
    ASSERT_TRUE(waitUntil([&] { return field->menu()->view() == DropDownMenu::View::items; }));
    // Rows are not kept between openings: the second opening runs the loader again.
    EXPECT_EQ(loads, 2);
    field->closeMenu();
}

TEST_F(DropdownsTest, TheChosenRowEndsWithACheckMarkAndReadsAsChecked)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        KitWindow window(arabic);
        auto* field = dropdown(window, false);
        field->setSelected(QStringLiteral("Medium"));
        window.show();
        // GIVEN a chosen value, WHEN the menu opens, THEN only its row is
        // marked; AND after another pick the mark follows on reopening.
        for (const QString& chosen : {QStringLiteral("Medium"), QStringLiteral("Low")}) {
            // Within this loop chosen is the expected text and hides the fixture's list of the
            // same name.
            field->open();
            ASSERT_TRUE(waitUntil([&] { return field->menu() && field->menu()->view() == DropDownMenu::View::items; }));
            QListWidget* list = field->menu()->list();
            EXPECT_EQ(list->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
            QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
            ASSERT_NE(rows, nullptr);
            for (int i = 0; i < list->count(); ++i) {
                const QString text = list->item(i)->text();
                SCOPED_TRACE(text.toStdString());
                const bool marked = text == chosen;
                QStyleOptionViewItem option;
                // The style option is filled by hand from the row's real rectangle and direction,
                // so the delegate can be asked where its mark goes without painting anything.
                option.rect = list->visualItemRect(list->item(i));
                option.direction = list->layoutDirection();
                const std::optional<QRectF> mark = DropDownRowDelegate::checkMarkRect(option, list->model()->index(i, 0));
                // Must be an ASSERT: the marked branch below dereferences the optional.
                ASSERT_EQ(mark.has_value(), marked);
                QAccessibleInterface* cell = rows->child(i);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->state().checked, marked);
                EXPECT_EQ(cell->state().selected, marked);
                if (marked) {
                    // Converted to QRectF because its right edge is left plus width, while
                    // QRect::right() is one less. In a row from 0 to 200 the 16 px mark spans 172
                    // to 188 left to right, and 12 to 28 right to left.
                    const QRectF row(option.rect);
                    EXPECT_EQ(mark->size(), QSizeF(16, 16));
                    EXPECT_EQ(arabic ? mark->left() - row.left() : row.right() - mark->right(), 12)
                        << "the mark sits at the row's end edge";
                    EXPECT_EQ(mark->center().y(), row.center().y());
                }
            }
            if (chosen == QStringLiteral("Medium")) {
                // Picking the first row, Low, sets up the second pass, which expects the mark to
                // have moved there.
                list->itemClicked(list->item(0));
                ASSERT_EQ(field->selected(), std::optional(QStringLiteral("Low")));
            } else {
                field->closeMenu();
            }
        }
    }
}

TEST_F(DropdownsTest, ABackEndRefusalShowsItsMessageInTheCurrentLanguage)
{
    devbackend::Fault refusal;
    refusal.kind = devbackend::Fault::Kind::status;
    refusal.path = QStringLiteral("/api/priorities");
    refusal.status = 422;
    refusal.body = R"({"message": {"en": "Pick a project first", "ar": "اختر مشروعاً أولاً"}})";
    // The refusal has to outlast the first request, since both languages open the menu and each
    // pass also presses retry.
    refusal.times = -1;
    backend->addFault(refusal);
    const std::pair<bool, const char*> cases[] = {{false, "Pick a project first"}, {true, "اختر مشروعاً أولاً"}};
    for (const auto& [arabic, message] : cases) {
        KitWindow window(arabic);
        auto* field = dropdown(window, false);
        window.show();
        field->open();
        ASSERT_TRUE(waitUntil([&] { return field->menu()->view() == DropDownMenu::View::error; }));
        EXPECT_EQ(field->menu()->message(), QString::fromUtf8(message));
        ASSERT_TRUE(field->menu()->retryButton()->isVisibleTo(field->menu()));
        QTest::mouseClick(field->menu()->retryButton(), Qt::LeftButton);
        field->closeMenu();
    }
    // One press per language reaches onRetry, so the two passes add up to 2.
    EXPECT_EQ(retries, 2);
    // Other errors never show their own text; no error value reads "Error".
    const auto disk = std::make_exception_ptr(std::runtime_error("disk full"));
    EXPECT_EQ(resolveLocalizedError(disk, "en"), QStringLiteral("Something went wrong!"));
    EXPECT_EQ(resolveLocalizedError(disk, "ar"), QStringLiteral("حدث خطأ ما !"));
    EXPECT_EQ(resolveLocalizedError(nullptr, "ar"), QStringLiteral("Error"));
}

TEST_F(DropdownsTest, FilterDropdownKeepsOnlyValuesItsOptionsCarry)
{
    KitWindow window;
    QList<QList<int>> changes;
    AppFilterDropdown<int>::Args args;
    args.label = QStringLiteral("Status");
    args.options = {{1, QStringLiteral("Open")}, {2, QStringLiteral("Closed")}, {3, QStringLiteral("Held")}};
    // No option has the value 9, so it is dropped and 3 stays. Selecting 9 alone later leaves
    // nothing, and the field falls back to the label for all.
    args.selected = {3, 9};
    args.allLabel = QStringLiteral("All");
    args.multiSelect = true;
    args.onChanged = [&](const QList<int>& v) { changes << v; };
    auto* filter = window.add(new AppFilterDropdown<int>(args));
    window.show();
    EXPECT_EQ(filter->current(), QList<int>{3});
    filter->setSelected({9});
    EXPECT_TRUE(filter->current().isEmpty());
    EXPECT_EQ(filter->field()->displayText(), QStringLiteral("All"));
}

TEST(FloatingSideSheetTest, PanelSitsFromTheBottomRightInBothDirections)
{
    // The offset runs from the window's bottom-right corner to the panel's top-left: 1280 - 340 =
    // 940 and 720 - 380 = 340. The 320 by 360 panel then ends at 1260, 700, which leaves 20 px on
    // both sides. Text direction does not mirror it.
    const FloatingSideSheetType sheet{320, 360, QPointF(340, 380)};
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        EXPECT_EQ(sheet.positionModal(QSizeF(1280, 720), QSizeF(320, 360), direction), QPointF(940, 340));
        EXPECT_EQ(sheet.layoutModal(QSizeF(300, 200)), QSizeF(320, 360));
    }
    // It grows out of its bottom-right corner: that corner never moves.
    const QRectF rest(940, 340, 320, 360);
    EXPECT_EQ(sheet.scaledAt(rest, 0).bottomRight(), rest.bottomRight());
    // At the start the width is 294.4, so with the right edge held at 1260 the left edge begins at
    // 965.6 and moves out to 940. The tolerance absorbs floating-point rounding.
    EXPECT_NEAR(sheet.scaledAt(rest, 0).width(), 320 * 0.92, 1e-9);
    EXPECT_EQ(sheet.scaledAt(rest, 1), rest);

    VirtualClock clock;
    // An Arabic window of the size used in the sums above, so the opened panel must land on the
    // same 940, 340.
    KitWindow window(true, false, QSize(1280, 720));
    window.show();
    auto* panel = new QWidget;
    ModalRoute* route = sheet.open(window.window.get(), panel, QStringLiteral("Chat"));
    // This test does not use the fixture that disables animations, so the position is read after a
    // virtual second has passed and events have run.
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(panel->mapTo(window.window.get(), QPoint(0, 0)), QPoint(940, 340));
    route->close();
    clock.advance(1s);
}
