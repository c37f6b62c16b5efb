// The container as the program fills it: every key in the table of
// registrations, every key buildable, nothing built that the start does not
// need, and no request sent while filling or building.

#include "support/backend/dev_backend.h"
#include "support/fakes/scripted_push_messaging.h"
#include "support/test_dirs.h"
#include "started_container.h"

#include "core/cache/preferences_dao.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/service_locator.h"
#include "ui/layout/device_type_detector.h"
#include "ui/layout/onscreen_keyboard_config.h"
#include "app_setup/onscreen_keyboard_scale.h"
#include "core/platform/platform_plugins.h"
#include "core/services/push_notification_service.h"
#include "injection_container.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include <QFile>
#include <QTextStream>
#include <QWindow>

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace zarvo {
namespace {

// One row of the registrations table: the key's name, its kind as the letter F, L or E, an area,
// and a status that is either "registered" or starts with "pending: ".
struct ManifestRow {
    QString key;
    QChar kind;
    QString area;
    QString status;
};

// Keys the project adds beside the table.
const std::set<QString> kAdditions = {QStringLiteral("Logger"),        QStringLiteral("PlatformPlugins"),
                                      QStringLiteral("ZatcaKeyStore"), QStringLiteral("BearerTokens"),
                                      QStringLiteral("SessionContextSource"), QStringLiteral("AppSessionReader"),
                                      QStringLiteral("PosSyncSessionSource"), QStringLiteral("RealtimeReceivers"),
                                      QStringLiteral("WebSocketManager"),     QStringLiteral("DocumentFetcher"),
                                      QStringLiteral("SignOutPrompt"),       QStringLiteral("AdminGate"), QStringLiteral("SettingsModals"), QStringLiteral("PersonalInfoPrompt"),
                                      QStringLiteral("AdminElevation"),         QStringLiteral("SearchVerifiers"), QStringLiteral("CreateTicketOpener"),
                                      QStringLiteral("DeliveryRealtimeReceiver"), QStringLiteral("PrinterConfigModal"),
                                      QStringLiteral("LocationRebindWizard"),
                                      QStringLiteral("LocationOrdersReceiver"), QStringLiteral("TillEntry"),
                                      QStringLiteral("TillScreens"), QStringLiteral("TillStrips"), QStringLiteral("ReturnOpener"), QStringLiteral("OrderEntry"), QStringLiteral("CatalogScreens"), QStringLiteral("CreditNoteSigner"), QStringLiteral("TillSessionSheets"), QStringLiteral("RefusedSaleCards"), QStringLiteral("OrdersPrinting"),
                                      QStringLiteral("AttendanceNotice"), QStringLiteral("NotificationListReceiver"),
                                      QStringLiteral("NotificationsRealtimeReceiver"), QStringLiteral("ShellAttachments"),
                                      QStringLiteral("NotificationOpeners"), QStringLiteral("NotificationsPushEntries"),
                                      QStringLiteral("NotificationPushEntries"),
                                      QStringLiteral("TasksRealtimeRelay"), QStringLiteral("TasksRealtimeReceiver"),
                                      QStringLiteral("TasksEntry"), QStringLiteral("CreateTaskModal"),
                                      QStringLiteral("TicketChatRealtimeReceiver"), QStringLiteral("OrderStatsSource"),
                                      QStringLiteral("DeliveryLanding"), QStringLiteral("TicketsLanding"), QStringLiteral("TicketsEntry"),
                                      QStringLiteral("TaskCreator"), QStringLiteral("EmbeddedTaskDetails"),
                                      QStringLiteral("LandingBottomBar"), QStringLiteral("RouteChecks")};

// What init builds: the preferences, what the session and sync engine need at
// once, and the eager singletons.
const std::set<QString> kBuiltByInit = {
    QStringLiteral("Logger"), QStringLiteral("PlatformPlugins"), QStringLiteral("PreferencesStore"),
    QStringLiteral("PreferencesDao"), QStringLiteral("HttpRestClient"), QStringLiteral("AppSessionBloc"),
    QStringLiteral("AppSessionRepository"), QStringLiteral("AppSessionLocalDataSource"),
    QStringLiteral("AppSessionRemoteDataSource"), QStringLiteral("AppSessionPrefs"), QStringLiteral("BearerTokens"), QStringLiteral("AppDatabase"),
    QStringLiteral("TenantDao"), QStringLiteral("UserDao"), QStringLiteral("LocationDao"),
    QStringLiteral("SyncEngine"), QStringLiteral("SyncDao"), QStringLiteral("CatalogDao"), QStringLiteral("OrdersDao"),
    QStringLiteral("SessionDao"), QStringLiteral("SyncRemoteDataSource"), QStringLiteral("LanNodeCubit"),
    QStringLiteral("PosSyncSessionGate"), QStringLiteral("PosSyncSessionSource"), QStringLiteral("TillPresence"), QStringLiteral("EgsStatusRefresher"),
    QStringLiteral("ZatcaKeyStore"),
    // The list the modules add their shell attachments to as they register.
    QStringLiteral("ShellAttachments"),
    // The answers to the routes' checks the modules supply as they register.
    QStringLiteral("RouteChecks")};

// Reads the table row by row, passing over empty lines and those starting with #. A file that
// cannot be opened fails the test and yields no rows.
std::vector<ManifestRow> readManifest()
{
    QFile file(test::sourceDir() + QStringLiteral("/tests/wiring/registrations.tsv"));
    // The fatal ASSERT macros work only in functions returning void, so the checks here record a
    // failure and go on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<ManifestRow> rows;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        // split keeps empty cells, so a row with a blank area still counts as four.
        const QStringList cells = line.split(QLatin1Char('\t'));
        EXPECT_EQ(cells.size(), 4) << line.toStdString();
        // A malformed row has already failed the check above; it is left out so that the indexing
        // below stays in range.
        if (cells.size() == 4) {
            rows.push_back(ManifestRow{cells[0], cells[1].at(0), cells[2], cells[3]});
        }
    }
    return rows;
}

// Translates the locator's kind into the table's letter, so the two can be compared directly.
QChar kindLetter(ServiceLocator::Kind kind)
{
    switch (kind) {
    case ServiceLocator::Kind::factory:
        return QLatin1Char('F');
    case ServiceLocator::Kind::lazySingleton:
        return QLatin1Char('L');
    case ServiceLocator::Kind::singleton:
        return QLatin1Char('E');
    }
    // Reached only by a value outside the three kinds; the question mark matches none of the
    // table's letters, so the comparison would fail.
    return QLatin1Char('?');
}

class ContainerTest : public test::StartedContainerTest {
protected:
    ContainerTest() : StartedContainerTest(QStringLiteral("Zarvo Desk wiring test")) {}
};

TEST_F(ContainerTest, EveryKeyIsATableRowOfItsKindOrAListedAddition)
{
    const std::vector<ManifestRow> rows = readManifest();
    std::map<QString, ManifestRow> byKey;
    int factories = 0, lazies = 0, eager = 0;
    for (const ManifestRow& row : rows) {
        // emplace refuses a key that is already there, which is how a duplicate row shows up; the
        // loop goes on and reports every one.
        EXPECT_TRUE(byKey.emplace(row.key, row).second) << "twice in the table: " << row.key.toStdString();
        // Each comparison adds 0 or 1, so these three lines count the rows of each kind.
        factories += row.kind == QLatin1Char('F');
        lazies += row.kind == QLatin1Char('L');
        eager += row.kind == QLatin1Char('E');
        EXPECT_TRUE(row.status == QStringLiteral("registered") || row.status.startsWith(QStringLiteral("pending: ")))
            << row.key.toStdString();
    }
    // The totals cover pending rows as well as registered ones: 12 + 187 + 4 = 203, so no row can
    // carry another letter. Adding or removing a row means changing the total and the count of its
    // kind.
    EXPECT_EQ(rows.size(), 203u);
    EXPECT_EQ(factories, 12);
    EXPECT_EQ(lazies, 187);
    EXPECT_EQ(eager, 4);

    // Gathers every name in the container, additions included, for the check in the other
    // direction below.
    std::set<QString> present;
    for (const ServiceLocator::KeyInfo& info : locator.keys()) {
        present.insert(info.name);
        // An addition has no table row to compare with, so its kind is not checked.
        if (kAdditions.count(info.name)) {
            continue;
        }
        const auto row = byKey.find(info.name);
        // Fatal, because the lines below read through the iterator.
        ASSERT_NE(row, byKey.end()) << "not in the table: " << info.name.toStdString();
        EXPECT_EQ(row->second.kind, kindLetter(info.kind)) << info.name.toStdString();
        EXPECT_EQ(row->second.status, QStringLiteral("registered")) << info.name.toStdString();
    }
    // The other way round: a registered row must have its key in the container, and a pending row
    // must not. A pending key that has since been registered fails here until its status is
    // changed.
    for (const ManifestRow& row : rows) {
        EXPECT_EQ(present.count(row.key) == 1, row.status == QStringLiteral("registered"))
            << row.key.toStdString() << " is " << row.status.toStdString();
    }
}

TEST_F(ContainerTest, InitBuildsOnlyWhatTheStartNeedsThenEveryKeyResolvesWithoutARequest)
{
    // This has to come before the loop below, which builds everything. It sets an upper bound
    // only: a key built by init must be in the list, but a listed key that was not built goes
    // unnoticed.
    for (const ServiceLocator::KeyInfo& info : locator.keys()) {
        if (info.built) {
            EXPECT_TRUE(kBuiltByInit.count(info.name)) << "built by init: " << info.name.toStdString();
        }
    }

    for (const ServiceLocator::KeyInfo& info : locator.keys()) {
        SCOPED_TRACE(info.name.toStdString());
        // Looking up by name needs no type, so one loop covers every registration, and a builder
        // that throws fails the test under that key's trace.
        const std::shared_ptr<void> first = locator.getByName(info.name);
        // Both pointers are held at the same time, so a factory's second object cannot land on the
        // address of a freed first one and pass for the same.
        const std::shared_ptr<void> second = locator.getByName(info.name);
        ASSERT_TRUE(first);
        if (info.kind == ServiceLocator::Kind::factory) {
            EXPECT_NE(first, second);
        } else {
            EXPECT_EQ(first, second);
        }
    }
    // The keys are read again because the built flags have changed since the first pass. Factories
    // are excused, as they keep no instance.
    for (const ServiceLocator::KeyInfo& info : locator.keys()) {
        EXPECT_TRUE(info.built || info.kind == ServiceLocator::Kind::factory) << info.name.toStdString();
    }
    // Checked last, so it covers the filling of the container as well as the building of every
    // key.
    EXPECT_TRUE(backend->requests().empty());
}

TEST_F(ContainerTest, PushNotificationsStartAfterTheContainer)
{
    // The push platform stands in for the one this desktop lacks.
    const std::shared_ptr<PushMessagingPlugin> previous = PlatformPlugins::instance().pushMessaging;
    // The plugins are shared by the whole process; the scripted one is put in before the service
    // is looked up, and the previous one goes back at the end.
    auto messaging = std::make_shared<test::ScriptedPushMessaging>();
    PlatformPlugins::instance().pushMessaging = messaging;
    const auto push = locator.get<PushNotificationService>();
    // Building the service must not start it; only the explicit call below does.
    EXPECT_FALSE(push->isStarted());
    InjectionContainer::startPushNotifications(locator);
    EXPECT_TRUE(push->isStarted());
    EXPECT_TRUE(backend->requests().empty());
    // The checks above are all non-fatal, so a failed one still lets the test reach this line and
    // restore the plugin.
    PlatformPlugins::instance().pushMessaging = previous;
}

TEST_F(ContainerTest, TheDataAccessObjectsAreTheDatabasesOwn)
{
    const std::shared_ptr<AppDatabase> database = locator.get<AppDatabase>();
    // Compares addresses: the key must give the database's own member, not a second object over
    // the same tables.
    EXPECT_EQ(locator.get<SyncDao>().get(), &database->syncDao());
}

// ---- the locator's failures ----

struct Alpha {};
struct Beta {};
struct Gamma {};

TEST(ContainerFailures, AMissingKeyNamesItselfAndTheChainACycleNamesItsLoop)
{
    ServiceLocator locator;
    // The builders form a chain, Alpha to Beta to Gamma, with Gamma not registered yet. Alpha is a
    // lazy singleton and Beta a factory, so the chain runs through both kinds.
    locator.registerLazySingleton<Alpha>([&locator] {
        (void)locator.get<Beta>();
        return std::make_shared<Alpha>();
    });
    locator.registerFactory<Beta>([&locator] {
        (void)locator.get<Gamma>();
        return std::make_shared<Beta>();
    });
    // Caught by hand instead of with EXPECT_THROW, because the text of the message is checked too.
    try {
        (void)locator.get<Alpha>();
        FAIL() << "a missing key was not reported";
    } catch (const ServiceNotRegistered& error) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.contains(QStringLiteral("Gamma"))) << error.what();
        // The message must name the keys being built on the way to the missing one, outermost
        // first.
        EXPECT_TRUE(text.contains(QStringLiteral("Alpha → ") + QStringLiteral("Beta"))) << error.what();
    }
    // The failed build has to leave the chain empty; a leftover Alpha would make the next lookup
    // of it look like a cycle.
    EXPECT_TRUE(locator.buildChain().isEmpty());

    // The same keys closing into a loop.
    locator.registerLazySingleton<Gamma>([&locator] {
        (void)locator.get<Alpha>();
        return std::make_shared<Gamma>();
    });
    // Alpha stayed unbuilt after the first failure, so its builder runs again. It now gets past
    // Beta to the new Gamma, which asks for Alpha while Alpha is still being built.
    try {
        (void)locator.get<Alpha>();
        FAIL() << "a cycle was not reported";
    } catch (const ServiceCycle& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("Alpha → Beta → Gamma → Alpha")))
            << error.what();
    }
    EXPECT_TRUE(locator.buildChain().isEmpty());
    // Neither failure may leave a key marked as built, or later lookups would have no usable
    // instance behind the mark.
    for (const ServiceLocator::KeyInfo& info : locator.keys()) {
        EXPECT_FALSE(info.built) << info.name.toStdString();
    }
}

TEST(ContainerFailures, AThrowingBuilderFailsItsLookupAndLeavesTheKeyUnbuilt)
{
    ServiceLocator locator;
    int attempts = 0;
    // Fails on the first attempt and succeeds on the second, so the test can tell a retry from a
    // remembered failure.
    locator.registerLazySingleton<Alpha>([&attempts]() -> std::shared_ptr<Alpha> {
        if (++attempts == 1) {
            throw std::runtime_error("no disk");
        }
        return std::make_shared<Alpha>();
    });
    // The builder's own exception reaches the caller and is not turned into one of the locator's
    // errors.
    EXPECT_THROW((void)locator.get<Alpha>(), std::runtime_error);
    EXPECT_FALSE(locator.keys().front().built);
    // The second lookup runs the builder again, and only now is the key marked as built.
    EXPECT_TRUE(locator.get<Alpha>());
    EXPECT_TRUE(locator.keys().front().built);
}

// ---- form factor and keyboard scale ----

TEST(FormFactor, TheShorterLogicalSideDecides)
{
    // The shorter side is in logical pixels; the ratio is the device pixel ratio used to turn it
    // into physical ones.
    struct Case {
        double shorter;
        double ratio;
        bool tablet;
    };
    // A tablet is 600 up to but not including 1024 on the shorter side. Both edges are tried from
    // either side and at two ratios.
    for (const Case& c : {Case{599, 1, false}, Case{600, 1, true}, Case{1023, 1, true}, Case{1024, 1, false},
                          Case{599, 2, false}, Case{600, 2, true}, Case{1023, 2, true}, Case{1024, 2, false}}) {
        // The sizes go in as physical pixels: 600 at ratio 2 is passed as 1200 and must still
        // count as 600. The other side is 4000, so the tested one is the shorter throughout.
        EXPECT_EQ(DeviceTypeDetector::isTabletSize(c.shorter * c.ratio, 4000 * c.ratio, c.ratio), c.tablet)
            << c.shorter << " at " << c.ratio;
        // The same sizes with width and height swapped, since orientation must not matter.
        EXPECT_EQ(DeviceTypeDetector::isTabletSize(4000 * c.ratio, c.shorter * c.ratio, c.ratio), c.tablet);
    }
    // Without a window to measure, detection keeps the form factor that was set before.
    DeviceTypeDetector::setTablet(true);
    DeviceTypeDetector::detectFormFactor(nullptr);
    EXPECT_TRUE(DeviceTypeDetector::isTablet());
    QWindow window;
    // In portrait the width of 800 is the shorter side and falls in the tablet range; below, the
    // height of 1080 is the shorter side and lies above it.
    window.resize(800, 1280);
    DeviceTypeDetector::detectFormFactor(&window);
    EXPECT_TRUE(DeviceTypeDetector::isTablet());
    window.resize(1920, 1080);
    DeviceTypeDetector::detectFormFactor(&window);
    EXPECT_FALSE(DeviceTypeDetector::isTablet());
}

TEST(KeyboardScale, TheStoredScaleIsClampedAndChangesAreWrittenBack)
{
    struct Case {
        std::optional<double> stored;
        double applied;
    };
    // Stored scales are held between 0.6 and 1.0: 1.4 comes down to 1.0, 0.5 goes up to 0.6 and
    // 0.75 is kept. With nothing stored, the 0.8 set below remains.
    for (const Case& c : {Case{1.4, 1.0}, Case{0.5, 0.6}, Case{0.75, 0.75}, Case{std::nullopt, 0.8}}) {
        // A new folder for each case, so the 0.7 written by the case before is not found as a
        // stored value.
        test::TempDir folder;
        auto store = QCoro::waitFor(PreferencesStore::open(folder.filePath(QStringLiteral("p.json"))));
        auto dao = std::make_shared<PreferencesDaoImpl>(store);
        if (c.stored) {
            // Waits for the write to finish, so the binding below finds the value.
            QCoro::waitFor(dao->doubleEntry(QStringLiteral("keyboard.scale")).set(*c.stored));
        }
        // Absent: the scale keeps what it had.
        OnscreenKeyboardState& keyboard = OnscreenKeyboardState::instance();
        // The keyboard state is shared by the whole process and still holds 0.7 from the previous
        // case. It is set before binding, to give the case with no stored value a known start.
        keyboard.setScale(0.8);
        bindOnscreenKeyboardScale(dao);
        EXPECT_DOUBLE_EQ(keyboard.scale(), c.applied);
        // 0.7 differs from every applied value in the cases, so this is a real change each time.
        keyboard.setScale(0.7);
        // The write-back may finish only once the event loop runs, so pending events are processed
        // before the entry is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(dao->doubleEntry(QStringLiteral("keyboard.scale")).read(), std::optional<double>(0.7));
    }
}

} // namespace
} // namespace zarvo
