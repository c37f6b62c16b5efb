// The personal home's two layouts: which blocks each shows for a driver and
// for anyone else, with and without modules; the wide view's panes side by
// side at 1000 and stacked at 950, mirrored in Arabic; the attention panel
// asked for as each layout wants it; the hero's date line turning at local
// midnight and at the year's end, in Riyadh and in UTC.

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/domain/landing_module_def.h"
#include "features/landing/view/driver_order_stats.h"
#include "features/landing/view/landing_two_pane_section.h"
#include "features/landing/view/live_date_label.h"
#include "features/landing/view/modules_panel.h"
#include "features/landing/view/order_stats_section.h"
#include "features/landing/view/personal_compact_view.h"
#include "features/landing/view/personal_hero_header.h"
#include "features/landing/view/personal_landing_view.h"
#include "ui/widgets/kit_fixture.h"
#include "ui/widgets/kit_label.h"

#include <QScrollArea>
#include <QScrollBar>
#include <ctime>

namespace zarvo::personal_views_test {
namespace {

// Builds a session on a personal device with one active tenant. Both variants hold the "deliver
// orders" permission, and only the function type with allow_order_delivery differs. So whatever a
// test sees change between a driver and anyone else comes from the function type, not from the
// permission list.
AppSessionSnapshotPtr sessionOf(bool driver)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = DeviceMode::personal;
    snapshot->user.name = QStringLiteral("Camil Courier");
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    tenant.companyNameEn = QStringLiteral("Demo Store");
    tenant.permissions = {QStringLiteral("deliver orders")};
    // For a non-driver the function type is left as a fresh TenantEntity has it, so that case
    // covers a tenant on which no function type was ever set.
    if (driver) {
        FunctionTypeOption type;
        type.key = QStringLiteral("driver");
        type.features = FunctionTypeFeatures::fromMap(Json::parse(R"({"allow_order_delivery":true})"));
        tenant.functionType = type;
    }
    // push_back copies the tenant, so every field has to be set before this line; a later change
    // to the local would not reach the snapshot. The active index below then points at this one
    // entry.
    snapshot->tenants.push_back(tenant);
    snapshot->activeTenantIndex = 0;
    return snapshot;
}

// Two entries are enough to tell "some modules" from "none". Beyond the title, each gets a tap
// handler that does nothing but is still a callable, so the entry has an action without any effect
// on the test.
std::vector<LandingModuleDef> someModules()
{
    std::vector<LandingModuleDef> modules(2);
    modules[0].title = QStringLiteral("Orders");
    modules[0].onTap = [] {};
    modules[1].title = QStringLiteral("Tasks");
    modules[1].onTap = [] {};
    return modules;
}

// The attention panel stands in as a plain widget that keeps what it was asked.
struct AttentionAsked {
    // One entry is added per factory call, in call order. Comparing the whole vector with a
    // one-element one therefore checks two things at once: the value the layout asked for, and
    // that it built the panel exactly once.
    std::vector<bool> hideWhenNoFeeds;
    AttentionPanelFactory factory()
    {
        // The lambda keeps a pointer to this record, so the record must be alive and unmoved
        // whenever the factory is called. The panel is owned by the parent passed in, not by the
        // record.
        return [this](bool hide, QWidget* parent) {
            hideWhenNoFeeds.push_back(hide);
            auto* panel = new QWidget(parent);
            panel->setObjectName(QStringLiteral("standInAttention"));
            panel->setMinimumHeight(120);
            return panel;
        };
    }
};

class PersonalViews : public test::KitTest {};

// The first two cases differ only in the driver flag and the last two only in the modules. The
// card count goes from 2 to 1 with the flag and stays at 1 when the modules go, which shows that
// it follows the driver and not the module list.
TEST_F(PersonalViews, TheWideViewLeadsWithTheDriversFiguresAndAlwaysShowsTheModulePane)
{
    struct Case {
        bool driver;
        std::vector<LandingModuleDef> modules;
        int primaryCards;
    };
    for (const Case& c : {Case{true, someModules(), 2}, Case{false, someModules(), 1}, Case{false, {}, 1}}) {
        SCOPED_TRACE(testing::Message() << (c.driver ? "driver" : "not a driver") << ", " << c.modules.size() << " modules");
        test::KitWindow w(false, false, {1400, 900});
        // A new record for each case, so the calls counted at the end belong to this view alone.
        AttentionAsked asked;
        auto* view = w.add(new PersonalLandingView(
            {.tenantName = QStringLiteral("Demo Store"), .modules = c.modules, .snapshot = sessionOf(c.driver), .attentionPanel = asked.factory()},
            w.window.get()));
        w.show();
        // This has to be an ASSERT, because the lines below index the list and call back() on it,
        // which is undefined on an empty list.
        ASSERT_EQ(view->primaryCards().size(), c.primaryCards);
        EXPECT_EQ(view->orderStats() != nullptr, c.driver);
        if (c.driver) {
            EXPECT_TRUE(view->primaryCards()[0]->isAncestorOf(view->orderStats()));
            EXPECT_TRUE(view->orderStats()->section()->isWide());
        }
        // The module pane is there even with no modules (the panel shows its own empty state).
        ASSERT_NE(view->modulesPanel(), nullptr);
        // back() rather than a fixed index: the module card is at index 1 behind the driver's
        // figures, but at index 0 when there are none.
        EXPECT_TRUE(view->primaryCards().back()->isAncestorOf(view->modulesPanel()));
        EXPECT_GE(view->primaryCards().back()->height(), 500);
        EXPECT_EQ(view->modulesPanel()->gridArea() != nullptr, true); // the grid, not the rows
        // The wide layout asks for the panel with false, so it is not to hide when it has no
        // feeds; the compact layout asks with true.
        EXPECT_EQ(asked.hideWhenNoFeeds, std::vector<bool>{false});
        EXPECT_TRUE(view->secondaryCard()->isAncestorOf(view->attentionPanel()));
        EXPECT_GE(view->secondaryCard()->height(), 500);
        EXPECT_EQ(view->header()->cardWidget(), nullptr);
    }
}

// The two widths bracket the switch without pinning it: the panes must change form somewhere above
// 950 and no later than 1000. Each width runs in both languages, since mirroring may swap the
// sides but must not move the switch.
TEST_F(PersonalViews, ThePanesStandSideBySideWhenTheSectionIs1000WideAndStackAt950InBothLanguages)
{
    for (const bool arabic : {false, true}) {
        for (const auto& [section, stacked] : {std::pair{1000, false}, std::pair{950, true}}) {
            SCOPED_TRACE(testing::Message() << (arabic ? "ar " : "en ") << section);
            // The section takes the view's width less its 20 margins and the scroll bar.
            test::KitWindow w(arabic, false, {section + 2 * PersonalLandingView::kMargin, 900});
            // The window is made exactly as wide as the section plus the view's two margins, for
            // example 1000 + 2 × 20 = 1040. Any margin left on the window's own column would make
            // the section narrower than the case says.
            w.column->setContentsMargins(0, 0, 0, 0);
            auto* view = w.add(new PersonalLandingView({.modules = someModules(), .snapshot = sessionOf(true)}, w.window.get()));
            w.show();
            // A visible scroll bar would take its width from the viewport. The policy is changed
            // after the window is shown, so the events must be drained before any width is read.
            view->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            test::drainEvents();
            LandingTwoPaneSection* panes = view->panes();
            // The rest of the case means something only at the exact width, so a wrong one stops
            // the test here instead of showing up as a puzzling pane size.
            ASSERT_EQ(panes->width(), section);
            EXPECT_EQ(panes->isStacked(), stacked);
            QWidget* primary = panes->primary();
            QWidget* secondary = panes->secondary();
            if (stacked) {
                EXPECT_LT(primary->geometry().bottom(), secondary->geometry().top());
                // QRect::bottom() is top + height - 1, hence the extra 1. A primary pane at 0 with
                // height 300 has its bottom at 299; with the secondary's top at 320, that gives
                // 320 - 299 - 1 = 20.
                EXPECT_EQ(secondary->geometry().top() - primary->geometry().bottom() - 1, 20);
            } else {
                // 980 split 8 : 6.
                EXPECT_NEAR(primary->width(), 560, 1);
                // The 980 is the section's 1000 less a gap of 20. One of the 14 shares is 70, so
                // the panes get 8 × 70 = 560 and 6 × 70 = 420, with one pixel allowed for
                // rounding.
                EXPECT_NEAR(secondary->width(), 420, 1);
                EXPECT_EQ(primary->geometry().top(), secondary->geometry().top());
                // The first pane on the leading side: left in English, right in Arabic.
                EXPECT_EQ(primary->x() < secondary->x(), !arabic);
            }
        }
    }
}

// The expected block count is a sum: one for the figures if the user is a driver, one for the
// module panel if there are modules or they are still loading, and one for the attention panel,
// which is there in each case. A driver with modules gives 1 + 1 + 1 = 3.
TEST_F(PersonalViews, TheCompactViewShowsItsBlocksInOrderAndNoModulePanelWithNothingToShow)
{
    struct Case {
        bool driver;
        std::vector<LandingModuleDef> modules;
        bool loading;
        bool panel;
        int blocks;
    };
    const Case cases[] = {
        {true, someModules(), false, true, 3},
        {false, someModules(), false, true, 2},
        {false, {}, true, true, 2}, // loading: the rows' skeletons
        {false, {}, false, false, 1},
        {true, {}, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.driver ? "driver" : "not a driver") << ", " << c.modules.size() << " modules"
                                        << (c.loading ? ", loading" : ""));
        test::KitWindow w(false, false, {412, 860});
        AttentionAsked asked;
        auto* view = w.add(new PersonalCompactView({.modules = c.modules,
                                                    .modulesLoading = c.loading,
                                                    .snapshot = sessionOf(c.driver),
                                                    .attentionPanel = asked.factory()},
                                                   w.window.get()));
        w.show();
        EXPECT_EQ(view->modulesPanel() != nullptr, c.panel);
        ASSERT_EQ(view->blocks().size(), c.blocks);
        // The attention panel closes the list in each case. With no driver, no modules and no
        // loading it is the only block, so it is both front and back.
        EXPECT_EQ(view->blocks().back(), view->attentionPanel());
        if (c.driver) {
            EXPECT_EQ(view->blocks().front(), view->orderStats());
            EXPECT_FALSE(view->orderStats()->section()->isWide());
        }
        // Two of the cases expect no panel, so the pointer has to be checked before use.
        if (view->modulesPanel()) {
            EXPECT_EQ(view->modulesPanel()->gridArea(), nullptr); // the compact rows
            if (c.loading) {
                EXPECT_EQ(view->modulesPanel()->skeletonCount(), 4);
            }
        }
        EXPECT_EQ(asked.hideWhenNoFeeds, std::vector<bool>{true});
        // The blocks stand under the expanded header, inset 20 on a compact window.
        const QWidget* first = view->blocks().front();
        // Mapping to the scroll area's content widget gives a position on the page, which does not
        // depend on how far the view is scrolled.
        EXPECT_GE(first->mapTo(view->scrollArea()->widget(), QPoint(0, 0)).y(), int(view->header()->expandedHeight()));
        EXPECT_EQ(first->mapTo(view->scrollArea()->widget(), QPoint(0, 0)).x(), 20);
        // The header carries the user's card; the filler takes the rest of the
        // viewport, never less than 200.
        EXPECT_TRUE(view->header()->isCardOnStage());
        const QWidget* filler = view->findChild<QWidget*>(QStringLiteral("personalCompactFiller"));
        // The filler is found by its object name alone, so renaming it in the view makes the
        // lookup return null and stops the test here.
        ASSERT_NE(filler, nullptr);
        EXPECT_GE(filler->height(), PersonalCompactView::kFiller);
        EXPECT_GE(view->scrollArea()->widget()->height(), view->scrollArea()->viewport()->height());
    }
}

// The header gives up one pixel of height per pixel scrolled: 364 - 81 = 283 and 364 - 162 = 202.
// Its card is still on stage halfway and gone from it at 162.
TEST_F(PersonalViews, TheCompactViewsHeaderCollapsesAsItsPageScrolls)
{
    test::KitWindow w(false, false, {412, 860});
    w.column->setContentsMargins(0, 0, 0, 0);
    AttentionAsked asked;
    const AttentionPanelFactory tall = [&](bool hide, QWidget* parent) {
        QWidget* panel = asked.factory()(hide, parent);
        panel->setMinimumHeight(800);
        return panel;
    };
    auto* view = w.add(new PersonalCompactView(
        {.modules = someModules(), .snapshot = sessionOf(true), .attentionPanel = tall, .bandHeight = 94}, w.window.get()));
    w.show();
    // A scroll bar clamps setValue to its maximum. On a shorter page the last offset would
    // silently stop early and the header would be measured at the wrong place.
    ASSERT_GE(view->scrollArea()->verticalScrollBar()->maximum(), 162);
    QWidget* card = view->header()->cardWidget();
    for (const auto& [offset, extent, onStage] : {std::tuple{0, 364, true}, std::tuple{81, 283, true}, std::tuple{162, 202, false}}) {
        SCOPED_TRACE(offset);
        view->scrollArea()->verticalScrollBar()->setValue(offset);
        test::drainEvents();
        EXPECT_EQ(view->header()->height(), extent);
        EXPECT_EQ(view->header()->isCardOnStage(), onStage);
        // The pointer taken before scrolling must still match at each offset: the card leaves the
        // stage without being replaced by another widget.
        EXPECT_EQ(view->header()->cardWidget(), card);
    }
}

// The process's zone for one scope (the label reads local time).
class ZoneScope {
public:
    // The old value is read in the initialiser, before the body overwrites the variable; read any
    // later, it would be the new zone and nothing could be restored.
    explicit ZoneScope(const char* zone) : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library may keep the zone it read earlier, so tzset makes it read TZ again. The
        // destructor needs the same call after its own change.
        tzset();
    }
    ~ZoneScope()
    {
        // qgetenv returns an empty array for an unset variable. TZ is then removed rather than set
        // to an empty string, which the C library would not treat as unset.
        if (m_previous.isEmpty()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", m_previous);
        }
        tzset();
    }

private:
    QByteArray m_previous;
};

// Both zones start from the same wall-clock time, which is not the same instant: 23:59:59 in
// Riyadh is 20:59:59 in UTC. A label that turned at UTC midnight would pass the second round and
// fail the first.
TEST_F(PersonalViews, TheHerosDateTurnsAtLocalMidnightAndIntoTheNewYearInRiyadhAndUtc)
{
    for (const char* zone : {"Asia/Riyadh", "UTC"}) {
        SCOPED_TRACE(zone);
        // The zone must be set before the QDateTime below is built, since that constructor reads
        // its date and time as local. Being declared before the window also means it is undone
        // only after the window is gone.
        const ZoneScope scope(zone);
        clock.setNow(QDateTime(QDate(2026, 12, 30), QTime(23, 59, 59)));
        test::KitWindow w(false, false, {1400, 900});
        auto* view = w.add(new PersonalLandingView({.tenantName = QStringLiteral("Demo Store"),
                                                    .snapshot = sessionOf(false),
                                                    .chrome = PersonalHeaderChrome::landing(sessionOf(false))},
                                                   w.window.get()));
        w.show();
        auto* hero = qobject_cast<PersonalHeroHeader*>(view->header()->backgroundWidget());
        ASSERT_NE(hero, nullptr);
        auto* date = qobject_cast<LiveDateLabel*>(hero->dateLabel());
        ASSERT_NE(date, nullptr);
        // The name stands between U+2068 and U+2069, the Unicode marks that isolate its direction,
        // so an Arabic name could not reorder the text around it.
        EXPECT_EQ(hero->welcomeLabel()->fullText(), QStringLiteral("Welcome to \u2068Demo Store\u2069👋"));
        EXPECT_EQ(date->text(), QStringLiteral("Wednesday, 30 December 2026"));
        // This reaches 23:59:59.999, the last millisecond of the day, so the text must not have
        // changed; the single millisecond that follows lands exactly on midnight.
        clock.advance(std::chrono::milliseconds(999));
        EXPECT_EQ(date->text(), QStringLiteral("Wednesday, 30 December 2026"));
        clock.advance(std::chrono::milliseconds(1));
        EXPECT_EQ(date->text(), QStringLiteral("Thursday, 31 December 2026"));
        // Neither zone shifts its clocks here, so 24 hours lead from one midnight to the next. It
        // also shows that the label goes on turning after its first change, this time across the
        // year's end.
        clock.advance(std::chrono::hours(24));
        EXPECT_EQ(date->text(), QStringLiteral("Friday, 1 January 2027"));
    }
}

} // namespace
} // namespace zarvo::personal_views_test
