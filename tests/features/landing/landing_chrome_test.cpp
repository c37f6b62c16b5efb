// The frame pieces the home screens share: the bottom bar's slots and where
// they go, the identity band's title, the collapse arithmetic, the two-pane
// split, the ground colour, the date label that turns at midnight and the
// device card.

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/view/compact_identity_band.h"
#include "features/landing/view/compact_location_info_card.h"
#include "features/landing/view/landing_bottom_nav.h"
#include "features/landing/view/landing_collapse_math.h"
#include "features/landing/view/landing_glassy_background.h"
#include "features/landing/view/landing_two_pane_section.h"
#include "features/landing/view/live_date_label.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/kit_fixture.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/nav/app_bottom_bar.h"

namespace zarvo::landing_chrome_test {
namespace {

// Builds a session with one tenant, which is also the active one. The function type argument
// supplies only the key; its switches are fixed with delivery allowed. The default names let a
// case blank one of them to test which name is shown instead.
AppSessionSnapshotPtr sessionOf(DeviceMode mode, QStringList permissions = {}, std::optional<QString> functionType = {},
                                QString nameEn = QStringLiteral("Demo Store"), QString nameAr = QStringLiteral("متجر العرض"))
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = mode;
    snapshot->user.name = QStringLiteral("Sami Staff");
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    tenant.companyNameEn = std::move(nameEn);
    tenant.companyNameAr = std::move(nameAr);
    tenant.permissions = std::move(permissions);
    // Left unset when no key is passed, so a tenant without a function type differs from one whose
    // type has its switches off.
    if (functionType) {
        FunctionTypeOption type;
        type.key = *functionType;
        type.features = FunctionTypeFeatures::fromMap(Json::parse(R"({"allow_order_delivery":true})"));
        tenant.functionType = type;
    }
    // The tenant is copied into the list here, so its fields must all be set before this line.
    // Index 0 below then points at this entry.
    snapshot->tenants.push_back(tenant);
    snapshot->activeTenantIndex = 0;
    return snapshot;
}

// The tests that open a window or move the clock run on this fixture. The LandingChromeValues
// tests call plain functions and need neither.
class LandingChrome : public test::KitTest {};

TEST_F(LandingChrome, TheBottomBarOffersHomeAndMoreAndTheDriverItsOrdersWalletAndPlus)
{
    struct Case {
        const char* name;
        AppSessionSnapshotPtr snapshot;
        QStringList labels;
        bool plus;
        bool indicator;
    };
    // The store row holds "deliver orders" and still gets two slots, so the permission alone does
    // not add the driver's slots there. The driver row holds no permission at all: its function
    // type brings My Orders, Wallet and the plus. The indicator is expected on the store terminal
    // only.
    const Case cases[] = {
        {"store terminal", sessionOf(DeviceMode::store, {"deliver orders"}), {"Home", "More"}, false, true},
        {"personal driver with quick actions", sessionOf(DeviceMode::personal, {}, QStringLiteral("driver")),
         {"Home", "My Orders", "Wallet", "More"}, true, false},
        {"personal, not a driver, no quick actions", sessionOf(DeviceMode::personal), {"Home", "More"}, false, false},
        {"no session", nullptr, {"Home", "More"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::KitWindow w;
        // The quick-actions callback is passed in every case, so a missing plus comes from the
        // session and not from a missing callback.
        auto* nav = w.add(new LandingBottomNav(
            {.snapshot = c.snapshot, .openQuickActions = [](QWidget*) {}}, w.window.get()));
        w.show();
        EXPECT_EQ(nav->labels(), c.labels);
        EXPECT_EQ(nav->hasCenterAction(), c.plus);
        EXPECT_EQ(nav->bar()->indicatorOn(), c.indicator);
    }
}

TEST_F(LandingChrome, HomeOnTheHomeTabStaysAndMoreGoesToTheMorePage)
{
    for (const LandingTab tab : {LandingTab::home, LandingTab::more}) {
        QStringList went;
        PageNavigation navigation;
        navigation.go = [&went](const QString& to) { went << to; };
        test::KitWindow w;
        auto* nav = w.add(new LandingBottomNav({.selected = tab, .snapshot = sessionOf(DeviceMode::store), .navigation = navigation},
                                               w.window.get()));
        w.show();
        // Both slots are pressed, the selected one included. The single entry expected in the list
        // therefore proves two things: the other slot navigates, and the selected one does
        // nothing. The store session keeps the bar at two slots.
        for (KitTapTarget* slot : nav->bar()->slots_()) {
            slot->activate();
        }
        EXPECT_EQ(went, tab == LandingTab::home ? QStringList{"/landing/more"} : QStringList{"/landing"});
    }
}

TEST(LandingChromeValues, TheBandIsTitledByTheSessionOrTheProduct)
{
    struct Case {
        const char* name;
        AppSessionSnapshotPtr snapshot;
        bool arabic;
        QString title;
    };
    // The rows walk the fallbacks. A blank Arabic name gives way to the English one, and when both
    // are blank the product's name is used. A name of one space counts as blank. In personal mode
    // the user's name wins although the tenant has names too.
    const Case cases[] = {
        {"store, English", sessionOf(DeviceMode::store), false, "Demo Store"},
        {"store, Arabic", sessionOf(DeviceMode::store), true, "متجر العرض"},
        {"store, Arabic name missing", sessionOf(DeviceMode::store, {}, {}, "Demo Store", ""), true, "Demo Store"},
        {"store, no names", sessionOf(DeviceMode::store, {}, {}, " ", ""), false, "Zarvo Desk"},
        {"personal: the user", sessionOf(DeviceMode::personal), false, "Sami Staff"},
        {"no session", nullptr, false, "Zarvo Desk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompactIdentityBand::plainTitleOf(c.snapshot.get(), c.arabic), c.title);
    }
}

TEST(LandingChromeValues, TheHeaderCollapsesOverItsRangeAndTheCardFadesByItsSixtiethPercent)
{
    // The range is 364 − 94 = 270, so an offset of 135 is half way. An offset of 100 leaves 364 −
    // 100 = 264, while 1000 is held at progress 1 and extent 94. The card is gone after 60% of the
    // range, 0.6 × 270 = 162, and half faded at 81.
    const LandingCollapseMath header{.collapsed = 94, .expanded = 364};
    EXPECT_DOUBLE_EQ(header.collapseProgress(0), 0);
    EXPECT_DOUBLE_EQ(header.collapseProgress(135), 0.5);
    EXPECT_DOUBLE_EQ(header.collapseProgress(1000), 1);
    EXPECT_DOUBLE_EQ(header.currentExtentFor(100), 264);
    EXPECT_DOUBLE_EQ(header.currentExtentFor(1000), 94);
    EXPECT_DOUBLE_EQ(header.cardOpacityFor(0), 1);
    EXPECT_DOUBLE_EQ(header.cardOpacityFor(81), 0.5);
    EXPECT_DOUBLE_EQ(header.cardOpacityFor(162), 0);
    // With equal extents the range is zero and offset ÷ range has no value. Such a header counts
    // as fully collapsed even at offset 0, so its card is invisible.
    const LandingCollapseMath flat{.collapsed = 80, .expanded = 80};
    EXPECT_DOUBLE_EQ(flat.collapseProgress(0), 1);
    EXPECT_DOUBLE_EQ(flat.cardOpacityFor(0), 0);
}

TEST(LandingChromeValues, TheGroundIsTheLightPrimaryAtTwoThirdsOfItsLightness)
{
    const QColor primary = QColor::fromHslF(0.6f, 0.7f, 0.5f);
    // Lightness is multiplied by the factor: 0.5 × 0.66 = 0.33. The next check would reach 1.5 and
    // is held at 1. The tolerances allow for rounding inside QColor.
    EXPECT_NEAR(LandingGlassyBackground::shade(primary, 0.66).lightnessF(), 0.33, 0.005);
    EXPECT_NEAR(LandingGlassyBackground::shade(primary, 3).lightnessF(), 1, 0.001);
}

TEST_F(LandingChrome, TwoPanesStandSideBySideOnlyWhenEachGetsFourHundred)
{
    for (const bool arabic : {false, true}) {
        // A gap of 20 comes off the width first. 954 leaves 934, whose smaller share is 934 × 6 ÷
        // 14 ≈ 400.3, just enough. 820 leaves 800, whose smaller share is about 343, so the panes
        // stack.
        for (const auto& [width, stacked] : {std::pair{820, true}, std::pair{954, false}}) {
            SCOPED_TRACE((arabic ? "ar " : "en ") + std::to_string(width));
            test::KitWindow w(arabic, false, {width, 700});
            auto* primary = new QWidget;
            auto* secondary = new QWidget;
            // Empty widgets ask for no height of their own; this gives the panes a real extent, so
            // that above and below can be compared.
            primary->setMinimumHeight(100);
            secondary->setMinimumHeight(100);
            auto* section = w.add(new LandingTwoPaneSection(primary, secondary));
            // The column's margins would narrow the section and shift the threshold, so they are
            // removed; the width assertion below confirms that the section gets the whole window.
            w.column->setContentsMargins(0, 0, 0, 0);
            w.show();
            ASSERT_EQ(section->width(), width);
            EXPECT_EQ(section->isStacked(), stacked);
            if (stacked) {
                EXPECT_LT(primary->geometry().bottom(), secondary->geometry().top());
            } else {
                // 934 split 8 : 6, the primary pane on the leading side.
                EXPECT_NEAR(primary->width(), 934 * 8 / 14.0, 1);
                EXPECT_NEAR(secondary->width(), 934 * 6 / 14.0, 1);
                // In an Arabic window the leading side is the right, so the primary pane has the
                // larger x there.
                EXPECT_EQ(primary->x() < secondary->x(), !arabic);
            }
        }
    }
}

TEST_F(LandingChrome, TheDateTurnsAtEachLocalMidnightIntoTheNextMonthAndYear)
{
    // Set before the label is made, so that it starts one second short of midnight. The two steps
    // of 999 ms and 1 ms then land just before midnight and exactly on it.
    clock.setNow(QDateTime(QDate(2026, 12, 30), QTime(23, 59, 59)));
    test::KitWindow w;
    auto* label = w.add(new LiveDateLabel(w.window.get()));
    w.show();
    EXPECT_EQ(label->text(), QStringLiteral("Wednesday, 30 December 2026"));
    clock.advance(std::chrono::milliseconds(999));
    EXPECT_EQ(label->shownDate().date(), QDate(2026, 12, 30));
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(label->text(), QStringLiteral("Thursday, 31 December 2026"));
    // A second midnight shows that the label keeps turning: one that updated only once would still
    // read 31 December.
    clock.advance(std::chrono::hours(24));
    EXPECT_EQ(label->text(), QStringLiteral("Friday, 1 January 2027"));
}

TEST_F(LandingChrome, AnUnboundPersonalDeviceIsForPersonalUseAndUnbounded)
{
    test::KitWindow w;
    auto* card = w.add(new CompactLocationInfoCard(sessionOf(DeviceMode::personal), w.window.get()));
    w.show();
    EXPECT_EQ(card->valueOf(QStringLiteral("deviceType")), QStringLiteral("Personal Use"));
    EXPECT_EQ(card->boundPill()->labelWidget()->fullText(), QStringLiteral("Unbounded"));
    // The shared pointer is to a const snapshot, but the object was created non-const, so casting
    // the const away to edit it is allowed. The edits are finished before a card receives it.
    auto store = std::const_pointer_cast<AppSessionSnapshot>(sessionOf(DeviceMode::store));
    store->boundLocation = LocationEntity{};
    // The spaces around this name and the device name below are there to be trimmed: the card is
    // expected to show both without them.
    store->boundLocation->nameEn = QStringLiteral("  Riyadh Branch ");
    store->deviceName = QStringLiteral(" Till 2 ");
    test::KitWindow ar(true);
    auto* bound = ar.add(new CompactLocationInfoCard(store, ar.window.get()));
    ar.show();
    EXPECT_EQ(bound->valueOf(QStringLiteral("deviceType")), QStringLiteral("موقع مشترك"));
    // No Arabic name: the English one.
    EXPECT_EQ(bound->valueOf(QStringLiteral("location")), QStringLiteral("Riyadh Branch"));
    EXPECT_EQ(bound->valueOf(QStringLiteral("deviceName")), QStringLiteral("Till 2"));
    EXPECT_EQ(bound->boundPill()->labelWidget()->fullText(), QStringLiteral("مرتبط بموقع"));
}

} // namespace
} // namespace zarvo::landing_chrome_test
