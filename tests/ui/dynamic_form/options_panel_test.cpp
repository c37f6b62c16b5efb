// The drop-downs of the select fields and the form dropdown: where an
// opened panel sits, where the focus goes, and how a tap elsewhere, or the
// field going away, ends it.

#include "ui/dynamic_form/paginated_select_field.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/inputs/drop_down_custom.h"
#include "support/wait_for.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// A field with fixed options whose values run from 0 to options - 1, labelled "Option 0" and so
// on. Labels are given in English alone.
DynamicFilterField selectField(int options)
{
    DynamicFilterField f;
    f.key = QStringLiteral("status");
    f.labels = {{"en", "Status"}};
    for (int i = 0; i < options; ++i) {
        DynamicFilterOption& option = f.options.emplaceBack();
        option.value = i;
        option.labelEn = QStringLiteral("Option %1").arg(i);
    }
    return f;
}

QWidget* filterSelect(QWidget* parent)
{
    FilterSelectField::Options options;
    options.field = selectField(9); // enough to offer a search
    // Copied from the field, so the field has to be filled in first.
    options.options = options.field.options;
    options.value = nullptr;
    options.onChanged = [](const std::optional<FilterValue>&) {};
    return new FilterSelectField(std::move(options), parent);
}

// The search bar is requested through allowSearch here, not through the number of options. The
// fetcher is left empty, since these tests look at placement, focus and closing and not at loaded
// pages.
QWidget* pagedSelect(QWidget* parent)
{
    DynamicFilterField field = selectField(3);
    field.remote = DynamicFilterRemote{};
    field.remote->allowSearch = true;
    return new PaginatedSelectField({field, nullptr, [](const std::optional<FilterValue>&) {}, {}}, parent);
}

QWidget* formDropdown(QWidget* parent)
{
    DropDownCustom<QString>::Args args;
    args.common.label = QStringLiteral("Priority");
    // Finishes without suspending, so the menu does not depend on any outside answer.
    args.loader = []() -> QCoro::Task<QList<QString>> { co_return QList<QString>{"Low", "High"}; };
    args.itemAsString = [](const QString& s) { return s; };
    return new DropDownCustom<QString>(std::move(args), parent);
}

// The cast is unchecked, so the field must come from filterSelect or pagedSelect. A closed field
// gives null, which lets the tests ask one question for both "open" and "where".
QWidget* openSelectPanel(QWidget* field)
{
    auto* select = static_cast<OptionsPanelField*>(field);
    return select->isOpen() ? select->panel() : nullptr;
}

// Counterpart for the form dropdown, equally unchecked: a select field passed here would be
// undefined behaviour.
QWidget* openDropdownMenu(QWidget* field)
{
    auto* dropdown = static_cast<DropDownBase*>(field);
    return dropdown->isOpen() ? dropdown->menu() : nullptr;
}

void openSelect(QWidget* field) { static_cast<OptionsPanelField*>(field)->open(); }

void openDropdown(QWidget* field) { static_cast<DropDownBase*>(field)->open(); }

// One row per kind of field, so a single test body covers them all. The functions of a row belong
// together, because open and popup cast the field to the type that make created.
struct Kind {
    const char* name;
    QWidget* (*make)(QWidget* parent);
    void (*open)(QWidget* field);
    // The open drop-down, or none.
    QWidget* (*popup)(QWidget* field);
};

// Kept apart from the form dropdown because the placement test reaches for the panel's search bar
// through OptionsPanelField.
const Kind kSelectKinds[] = {
    {"filter select", &filterSelect, &openSelect, &openSelectPanel},
    {"paged select", &pagedSelect, &openSelect, &openSelectPanel},
};

const Kind kAllKinds[] = {
    kSelectKinds[0],
    kSelectKinds[1],
    {"form dropdown", &formDropdown, &openDropdown, &openDropdownMenu},
};

// A tap where the window system would deliver it: to the topmost widget
// under the point.
void tap(QWidget& window, QPoint at)
{
    // Null on bare window area, where the window itself is then the receiver.
    QWidget* target = window.childAt(at);
    if (!target) {
        target = &window;
    }
    // The click position is read in the target's own coordinates, so the window point has to be
    // mapped first.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
    test::drainEvents();
}

// A 600 × 600 window with a button in its far corner and a field, inside a
// container set off from the window's corner, at `fieldTop` in the window.
struct Scene {
    QWidget window;
    QPushButton* button;
    QWidget* field;
    int clicks = 0;
    // Lies on the button, which covers x 520 to 599 and y 560 to 599, and to the right of the
    // container. A tap that slips through an open drop-down is therefore counted.
    const QPoint outside{560, 580};

    Scene(const Kind& kind, int fieldTop)
    {
        window.resize(600, 600);
        button = new QPushButton(QStringLiteral("Below"), &window);
        button->setGeometry(520, 560, 80, 40);
        // The handler captures this scene, so the scene must stay where it was built; its QWidget
        // member already forbids copying.
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        auto* container = new QWidget(&window);
        // The offset makes positions inside the container differ from those in the window, so a
        // panel placed by the field's own geometry() would visibly miss it.
        container->setGeometry(30, 20, 400, 580);
        field = kind.make(container);
        // The container starts at y 20, so a fieldTop of 60 becomes 40 inside it and 60 again in
        // the window. The left edge lands at 30 + 10 = 40.
        field->setGeometry(10, fieldTop - 20, 300, 48);
        window.show();
        test::drainEvents();
    }
    [[nodiscard]] QRect fieldInWindow() const { return QRect(field->mapTo(&window, QPoint(0, 0)), field->size()); }
};

TEST(OptionsPanelTest, ATapOnTheFieldOpensItsPanelAgainstTheFieldWithTheSearchFocused)
{
    struct Case {
        int fieldTop;
        bool below;
    };
    for (const Kind& kind : kSelectKinds) {
        // At 60 the field ends at 108 and the panel starts at 114 with plenty of room. At 500 the
        // field ends at 548, and the 52 px left cannot hold the 120 px minimum, so the panel goes
        // above and ends at 494.
        for (const Case c : {Case{60, true}, Case{500, false}}) {
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(c.fieldTop));
            Scene scene(kind, c.fieldTop);
            const QRect field = scene.fieldInWindow();
            tap(scene.window, field.center());
            QWidget* panel = kind.popup(scene.field);
            ASSERT_NE(panel, nullptr);
            // As a child of the window the panel is not clipped by the container, and its geometry
            // can be compared directly with fieldInWindow().
            EXPECT_EQ(panel->parentWidget(), &scene.window);
            const QRect at = panel->geometry();
            EXPECT_EQ(at.left(), field.left());
            EXPECT_EQ(at.width(), field.width());
            if (c.below) {
                EXPECT_EQ(at.top(), field.top() + field.height() + 6);
            } else {
                // Uses top plus height because QRect::bottom() is one less than that sum.
                EXPECT_EQ(at.top() + at.height(), field.top() - 6);
            }
            EXPECT_GE(at.height(), 120);
            AppSearchBar* search = static_cast<OptionsPanelField*>(scene.field)->panel()->searchBar();
            ASSERT_NE(search, nullptr);
            QWidget* focused = scene.window.focusWidget();
            // The focus may sit on the bar itself or on an input inside it; both count.
            EXPECT_TRUE(focused == search || search->isAncestorOf(focused));

            // A second tap on the field closes it again.
            tap(scene.window, field.center());
            EXPECT_EQ(kind.popup(scene.field), nullptr);
        }
    }
}

TEST(OptionsPanelTest, ATapOutsideClosesTheDropDownWithoutReachingWhatIsBelow)
{
    for (const Kind& kind : kAllKinds) {
        SCOPED_TRACE(kind.name);
        Scene scene(kind, 60);
        for (int round = 0; round < 2; ++round) { // and it opens again afterwards
            kind.open(scene.field);
            test::drainEvents();
            ASSERT_NE(kind.popup(scene.field), nullptr) << round;
            tap(scene.window, scene.outside);
            EXPECT_EQ(kind.popup(scene.field), nullptr) << round;
            // The tap that closes the drop-down is used up by it, so the button underneath must
            // not have been clicked in either round.
            EXPECT_EQ(scene.clicks, 0) << round;
        }
        // Closed, the window answers taps again.
        tap(scene.window, scene.outside);
        // Exactly one click in total: the two closing taps did not arrive late either.
        EXPECT_EQ(scene.clicks, 1);
    }
}

TEST(OptionsPanelTest, AFieldRemovedWhileOpenTakesItsDropDownWithIt)
{
    for (const Kind& kind : kAllKinds) {
        SCOPED_TRACE(kind.name);
        Scene scene(kind, 60);
        kind.open(scene.field);
        test::drainEvents();
        ASSERT_NE(kind.popup(scene.field), nullptr);
        // From here on scene.field dangles and popup() must not be called, so the checks search
        // the window for leftover panels and menus instead.
        delete scene.field;
        test::drainEvents();
        EXPECT_TRUE(scene.window.findChildren<FilterOptionsPanel*>().isEmpty());
        EXPECT_TRUE(scene.window.findChildren<DropDownMenu*>().isEmpty());
        // Shows that whatever caught outside taps while the drop-down was open is gone too; a
        // leftover layer would swallow this click.
        tap(scene.window, scene.outside);
        EXPECT_EQ(scene.clicks, 1);
    }
}

} // namespace
} // namespace zarvo
