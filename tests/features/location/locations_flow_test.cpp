// The setup flow's controller and its pure rules: the step bounds, going
// back, the summary, the initials, the duplicate name, the tenants offered
// and the paging throttle on the virtual clock.

#include "features/location/application/location_binding_holder.h"
#include "features/location/view/setup_flow.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Follows one controller through its states, with a signal spy to tell a real change from a call
// that did nothing. The steps run from 0 to 3, and a starting value outside that range is pulled
// to the nearer end, so 7 becomes 3 and -2 becomes 0.
TEST(LocationsFlow, StepsStayInBoundsAndBackNamesWhatItDid)
{
    EXPECT_EQ(SetupFlowController(7).step(), 3);
    EXPECT_EQ(SetupFlowController(-2).step(), 0);

    SetupFlowController flow(3);
    QSignalSpy changes(&flow, &SetupFlowController::changed);
    flow.advance();
    EXPECT_EQ(flow.step(), 3);
    EXPECT_EQ(changes.count(), 0) << "the device step moves on only through the name check";

    // The error is set first on purpose, so that the success after it has something to clear.
    flow.onNameUnavailable(QStringLiteral("taken"));
    flow.onNameAvailable();
    EXPECT_TRUE(flow.summaryOpen());
    EXPECT_FALSE(flow.nameError().has_value());
    // The calls above have already sent signals, so the second success is measured against the
    // count so far and not against zero.
    const int before = changes.count();
    flow.onNameAvailable();
    EXPECT_EQ(changes.count(), before) << "a second success while open does nothing";
    EXPECT_EQ(flow.transitionKey(), QStringLiteral("summary"));

    // Puts an error in place while the summary is open. Going back then takes two calls: the first
    // only closes the summary and stays on step 3, the second leaves the step and drops the error.
    flow.onNameUnavailable(QStringLiteral("taken"));
    EXPECT_EQ(flow.back(), SetupBackOutcome::closedSummary);
    EXPECT_EQ(flow.step(), 3);
    EXPECT_EQ(flow.nameError(), QStringLiteral("taken")) << "closing the summary keeps the error";
    EXPECT_EQ(flow.back(), SetupBackOutcome::steppedBack);
    EXPECT_FALSE(flow.nameError().has_value()) << "stepping back clears it";

    SetupFlowController first;
    QSignalSpy quiet(&first, &SetupFlowController::changed);
    EXPECT_EQ(first.back(), SetupBackOutcome::atFirstStep);
    EXPECT_EQ(quiet.count(), 0);
}

TEST(LocationsFlow, InitialsOfTenantNames)
{
    // One word gives its first two letters, or the single one it has. Several words give the first
    // letters of the first two, so "Company" plays no part. Blank names fall back to "ZA", and
    // repeated spaces do not count as empty words.
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"Demo", "DE"}, {"North Trading Company", "NT"}, {"x", "X"}, {"   ", "ZA"}, {"", "ZA"}, {" metro  market ", "MM"}};
    for (const auto& [name, initials] : rows) {
        EXPECT_EQ(setupInitials(QString::fromUtf8(name)), QString::fromUtf8(initials)) << name;
    }
}

TEST(LocationsFlow, DuplicateNamesAfterTrimmingAndCaseOnly)
{
    // The second name begins with a space on purpose. Only the typed name is trimmed, so neither
    // "Counter 3" nor " counter 3" matches it.
    const std::vector<Device> registered = {Device{2, QStringLiteral("DEV-2"), QStringLiteral("Counter 2"), {}, {}},
                                            Device{3, QStringLiteral("DEV-3"), QStringLiteral(" Counter 3"), {}, {}}};
    struct Row {
        const char* typed;
        bool sameLocation;
        const char* own;
        bool duplicate;
    };
    // The device's own name is let through when the location stays the same, whatever its case:
    // "Counter 2" is accepted for "counter 2". With "Till 1" as its own name, the same entry is a
    // duplicate. An empty entry is never reported as one.
    const std::vector<Row> rows = {
        {"  counter 2 ", false, "", true},  {"COUNTER 2", false, "", true},
        {"Counter 3", false, "", false},    {" counter 3", false, "", false},
        {"", false, "", false},             {"Counter 2", true, "counter 2", false},
        {"Counter 2", true, "Till 1", true}, {"Till 1", false, "", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(isDeviceNameDuplicate(QString::fromUtf8(row.typed), registered, row.sameLocation,
                                        QString::fromUtf8(row.own)),
                  row.duplicate)
            << '"' << row.typed << "\" same location " << row.sameLocation;
    }
}

TEST(LocationsFlow, TenantsOfTheElevationElseThoseThatGrantTheRight)
{
    const auto tenant = [](const char* id, bool right) {
        TenantEntity made;
        made.id = QString::fromLatin1(id);
        if (right) {
            made.permissions << QStringLiteral("update location device");
        }
        return made;
    };
    const std::vector<TenantEntity> tenants = {tenant("a", false), tenant("b", true), tenant("c", true)};
    const auto ids = [](const std::vector<TenantEntity>& list) {
        QStringList out;
        for (const TenantEntity& one : list) {
            out << one.id;
        }
        return out;
    };
    // A list of ids from the elevation decides alone: "a" is offered without the permission, and
    // "b" is left out although it has it. Only an empty list falls back to the permission.
    EXPECT_EQ(ids(assignableTenantsFrom({QStringLiteral("a"), QStringLiteral("c")}, tenants)),
              QStringList({QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(ids(assignableTenantsFrom({}, tenants)), QStringList({QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(LocationsFlow, PagingLetsOneRequestThroughEvery400ms)
{
    test::VirtualClock virtualClock;
    SetupFlowController flow;
    EXPECT_FALSE(flow.shouldPage(false, 1000, 1000));
    // The distance to the end is 1000 - 600 = 400 here and 1000 - 700 = 300 on the next line, on
    // either side of 320. The two refusals do not start the interval, or the next call would be
    // refused as well.
    EXPECT_FALSE(flow.shouldPage(true, 1000, 600)) << "more than 320 from the end";
    EXPECT_TRUE(flow.shouldPage(true, 1000, 700));
    int through = 0;
    // 39 steps of 10 ms make 390 ms, with a request tried at each one. Refused calls must not
    // restart the interval: if they did, the call at 400 ms would come only 10 ms after the last
    // refusal and fail.
    for (int i = 0; i < 39; ++i) {
        virtualClock.advance(10ms);
        through += flow.shouldPage(true, 1000, 1000);
    }
    EXPECT_EQ(through, 0) << "390 ms after the first";
    virtualClock.advance(10ms);
    EXPECT_TRUE(flow.shouldPage(true, 1000, 1000));
}

// The rows amount to: personal, and either new or formerly a shared counter. A shared counter
// needs no new sign-in even on its first bind, and neither does a personal device that was already
// bound as personal.
TEST(LocationsFlow, ABindRequiresANewSignInOnlyForAPersonalDeviceNewOrComingFromACounter)
{
    struct Row {
        const char* what;
        bool personal;
        bool newDevice;
        bool wasStore;
        bool requiresLogout;
    };
    const std::vector<Row> rows = {
        {"personal, first bind", true, true, false, true},
        {"personal, was a shared counter", true, false, true, true},
        {"personal, moving from a location-personal binding", true, false, false, false},
        {"shared counter", false, true, false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LocationBindingHolder::requiresLogoutAfterBind(row.personal, row.newDevice, row.wasStore),
                  row.requiresLogout)
            << row.what;
    }
}

} // namespace
} // namespace zarvo
