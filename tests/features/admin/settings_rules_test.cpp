// Which settings rows a session offers, where a row's trailing control
// stands, and how sections separate their rows.

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/admin/domain/settings_visibility.h"
#include "features/admin/view/settings_page.h"
#include "features/landing/domain/more_visibility.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/settings/setting_row.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Checks rules that need neither a sign-in nor a back-end. snapshotOf builds a small session, and
// the visibility tests hand its address, or null for no session, to SettingsVisibility::of and
// MoreVisibility::of and compare the whole result with the expected value. The layout tests call
// the row's placement rule with plain numbers and read labels and divider counts from rows and
// sections built on the spot. The last test reuses snapshotOf for the device's one-line summary.
const QString kAssign = QStringLiteral("update location device");

// The tenants get the ids t0, t1 and so on, and share one permission list, so the active one's
// rights don't depend on which is active. The device name is left unset, and the summary test
// relies on that for its dash.
AppSessionSnapshot snapshotOf(DeviceMode mode, int tenants, QStringList permissions, bool assigned)
{
    AppSessionSnapshot snapshot;
    snapshot.deviceMode = mode;
    for (int i = 0; i < tenants; ++i) {
        TenantEntity tenant;
        tenant.id = QStringLiteral("t%1").arg(i);
        tenant.permissions = permissions;
        snapshot.tenants.push_back(tenant);
    }
    if (tenants > 0) {
        // Set only when there is a tenant, so the index never points into an empty list.
        snapshot.activeTenantIndex = 0;
    }
    // The device id and the bound location are set together: a session from here has both or
    // neither.
    if (assigned) {
        snapshot.deviceId = QStringLiteral("dev-1");
        LocationEntity location;
        location.id = 11;
        location.nameEn = QStringLiteral("Main branch");
        snapshot.boundLocation = location;
    }
    return snapshot;
}

TEST(SettingsVisibilityRules, EachFlagFollowsTheModeTheRightAndTheAssignment)
{
    struct Case {
        const char* name;
        std::optional<AppSessionSnapshot> snapshot;
        // The elevated administrator's permissions, apart from the tenant's own. With a store
        // tenant holding none and kAssign here, the device rows appear; with this list empty, the
        // tenant's permissions decide.
        QStringList admin;
        // Flags a case doesn't name keep their defaults, so it also fails when an unlisted row
        // turns up.
        SettingsVisibility expected;
    };
    const Case cases[] = {
        {"no snapshot, no elevation", std::nullopt, {}, {}},
        {"no snapshot, an elevated administrator", std::nullopt, {kAssign},
         {.deviceAssignment = true}},
        {"personal, one tenant", snapshotOf(DeviceMode::personal, 1, {}, false), {},
         {.personalInfo = true, .logOut = true}},
        {"personal, two tenants", snapshotOf(DeviceMode::personal, 2, {}, false), {},
         {.personalInfo = true, .changeTenant = true, .logOut = true}},
        {"location personal, two tenants, never change tenant", snapshotOf(DeviceMode::locationPersonal, 2, {}, false), {},
         {.personalInfo = true, .logOut = true}},
        {"store with the right, assigned: every device row", snapshotOf(DeviceMode::store, 1, {kAssign}, true), {},
         {.deviceAssignment = true, .renameDevice = true, .unbindDevice = true, .rotateKey = true, .zatcaUnit = true,
          .isAssigned = true}},
        {"location personal in the same state: no unit row", snapshotOf(DeviceMode::locationPersonal, 1, {kAssign}, true), {},
         {.personalInfo = true, .logOut = true, .deviceAssignment = true, .renameDevice = true, .unbindDevice = true,
          .rotateKey = true, .isAssigned = true}},
        {"store with the right, unassigned", snapshotOf(DeviceMode::store, 1, {kAssign}, false), {},
         {.deviceAssignment = true}},
        {"store without the right, elevated with it", snapshotOf(DeviceMode::store, 1, {}, true), {kAssign},
         {.deviceAssignment = true, .renameDevice = true, .unbindDevice = true, .rotateKey = true, .zatcaUnit = true,
          .isAssigned = true}},
        {"an elevation without permissions falls back to the tenant's", snapshotOf(DeviceMode::store, 1, {kAssign}, true), {},
         {.deviceAssignment = true, .renameDevice = true, .unbindDevice = true, .rotateKey = true, .zatcaUnit = true,
          .isAssigned = true}},
        {"store without the right", snapshotOf(DeviceMode::store, 1, {}, true), {}, {.isAssigned = true}},
    };
    for (const Case& c : cases) {
        // The pointer reaches into the case's own optional, which outlives the call; a case
        // without a snapshot passes null.
        const SettingsVisibility got = SettingsVisibility::of(c.snapshot ? &*c.snapshot : nullptr, c.admin);
        EXPECT_TRUE(got == c.expected) << c.name;
    }
}

TEST(SettingsVisibilityRules, TheMoreMenuFlagsFollowTheMode)
{
    EXPECT_TRUE(MoreVisibility::of(nullptr) == MoreVisibility{});
    const AppSessionSnapshot store = snapshotOf(DeviceMode::store, 2, {}, true);
    // The outer parentheses keep the braced initializer one macro argument: the preprocessor would
    // split it at its comma. Two tenants don't bring changeTenant on a store device.
    EXPECT_TRUE(MoreVisibility::of(&store) == (MoreVisibility{.deviceInfo = true, .adminSettings = true}));
    const AppSessionSnapshot personal = snapshotOf(DeviceMode::personal, 2, {}, false);
    EXPECT_TRUE(MoreVisibility::of(&personal)
                == (MoreVisibility{.personalInfo = true, .changeTenant = true, .logOut = true}));
}

TEST(SettingRowLayout, TheTrailingControlStaysOnTheLineOnlyWhenThereIsRoom)
{
    struct Case {
        SettingRowStyle style;
        double row;
        double window;
        bool onLine;
    };
    // Each limit is tried on both sides. With a 300 wide row, a section needs a window of 640 (639
    // fails), while a list accepts 639. With a 1400 wide window, a 279 wide row fails in both
    // styles and 280 passes for a section.
    const Case cases[] = {
        {SettingRowStyle::section, 300, 639, false}, {SettingRowStyle::list, 300, 639, true},
        {SettingRowStyle::section, 300, 640, true},  {SettingRowStyle::section, 279, 1400, false},
        {SettingRowStyle::list, 279, 1400, false},   {SettingRowStyle::section, 280, 1400, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingRow::trailingOnLine(c.style, c.row, c.window), c.onLine)
            << int(c.style) << " " << c.row << " " << c.window;
    }
}

TEST(SettingRowLayout, SuffixSubtitleAndDividers)
{
    SettingRow plain({.title = QStringLiteral("Version"), .valueSuffix = QString()});
    EXPECT_EQ(plain.titleLabel()->text(), QStringLiteral("Version")) << "an empty suffix adds no space";
    EXPECT_EQ(plain.subtitleLabel(), nullptr);
    // A subtitle given but empty is not the same as one left out: the label exists and shows a
    // dash, where the row above has no label at all.
    SettingRow empty({.title = QStringLiteral("Title"), .subtitle = QString(), .valueSuffix = QStringLiteral("v1")});
    // Fatal on failure, because the next check dereferences the label.
    ASSERT_NE(empty.subtitleLabel(), nullptr);
    EXPECT_EQ(empty.subtitleLabel()->text(), QStringLiteral("—"));
    EXPECT_EQ(empty.titleLabel()->text(), QStringLiteral("Title")) << "no suffix beside a subtitle";

    SettingsSection one({.children = {new QLabel(QStringLiteral("a"))}});
    EXPECT_EQ(one.dividerCount(), 0);
    EXPECT_EQ(one.titleLabel(), nullptr);
    SettingsSection three({.title = QStringLiteral("T"),
                           .children = {new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b")),
                                        new QLabel(QStringLiteral("c"))}});
    // Dividers stand between children only, so three children give two and the single child above
    // gives none.
    EXPECT_EQ(three.dividerCount(), 2);
    // An empty trail leaves the root alone, with no separator after it.
    EXPECT_EQ(SettingsScaffold::breadcrumbText(QStringLiteral("Settings"), {}), QStringLiteral("Settings"));
    EXPECT_EQ(SettingsScaffold::breadcrumbText(QStringLiteral("Settings"), {QStringLiteral("A"), QStringLiteral("B")}),
              QStringLiteral("Settings  ››  A  ››  B"));
}

TEST(SettingsDeviceSummary, NameThenTheShortMode)
{
    // A QWidget can be constructed only while a QApplication exists, so this test needs one
    // running.
    QWidget context;
    AppSessionSnapshot store = snapshotOf(DeviceMode::store, 1, {}, true);
    EXPECT_EQ(SettingsPage::deviceSummary(&context, &store), QStringLiteral("— · Store"));
    AppSessionSnapshot location = snapshotOf(DeviceMode::locationPersonal, 1, {}, true);
    location.deviceName = QStringLiteral("Till 1");
    EXPECT_EQ(SettingsPage::deviceSummary(&context, &location), QStringLiteral("Till 1 · Location"));
    // An unclaimed device shows neither a mode nor the dot before it, only the dash.
    AppSessionSnapshot unclaimed = snapshotOf(DeviceMode::unClaimed, 1, {}, false);
    EXPECT_EQ(SettingsPage::deviceSummary(&context, &unclaimed), QStringLiteral("—"));
}

} // namespace
} // namespace zarvo
