// The binding holder in the composed program, against the development
// back-end over HTTPS, on the virtual clock: the search's rest (and one still
// waiting when a case ends), the dropped second load, a shared counter's bind
// (the token kept only in the secure store, in no file and no log, the
// binder's own token signed out), the session's time-out and the submit that
// mends it, an answer without its token, unsent sales holding the device
// until they are sent as its location's, and a release by the device's mode.

#include "features/composed_app.h"
#include "support/database_hold.h"
#include "support/log_capture.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/components/database/app_database.h"
#include "core/components/database/tables/all_tables.h"
#include "core/lan/enrollment/enroll_nonce_store.h"
#include "core/networking/http_client_manager.h"
#include "core/platform/platform_plugins.h"
#include "core/zatca/secure_identity_vault.h"
#include "core/components/database/daos/sync_dao.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/authenticate/view/mode_choice_page.h"
#include "features/location/application/location_binding_holder.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
namespace E = LocationSetupEvents;

class LocationsHolder : public test::ComposedAppTest {
public:
    void SetUp() override
    {
        test::ComposedAppTest::SetUp();
        signInByKeyboard(QStringLiteral("manager@demo.test"));
        ASSERT_TRUE(untilWithClock([this] { return page<ModeChoicePage>() != nullptr && !view->isTransitioning(); }));
        auto binding = std::dynamic_pointer_cast<LocationBinding>(ShellHolders::read<LocationBindingBloc>(view));
        ASSERT_NE(binding, nullptr) << "the shell shares the locations feature's holder";
        holder = binding->holder();
        holder->add(E::Started{});
    }
    void TearDown() override
    {
        // A shared counter's bind leaves the session refreshing the
        // terminal's access over the wire: it ends before the program does,
        // or its answer resumes into a program already gone (in the next
        // case's start).
        EXPECT_TRUE(test::waitUntil([this] {
            return locator.get<AppSessionBloc>()->state().status != AppSessionStatus::processing
                && !transfersUnderWay();
        })) << "the session still at work when the case ended: "
            << nameOf(locator.get<AppSessionBloc>()->state().status).toStdString() << "; requests on their way: "
            << test::transfersUnderWayText().toStdString();
        holder.reset();
        test::ComposedAppTest::TearDown();
    }
    [[nodiscard]] AppSessionSnapshotPtr snapshot() { return locator.get<AppSessionBloc>()->state().snapshot; }
    [[nodiscard]] TenantEntity demo()
    {
        for (const TenantEntity& tenant : snapshot()->tenants) {
            if (tenant.id == QLatin1String("demo")) {
                return tenant;
            }
        }
        return {};
    }
    [[nodiscard]] int requestsTo(const char* path) const { return backend->countRequests(QString::fromLatin1(path)); }
    // Chooses a shared counter (or a personal device) at demo's Main branch.
    void chooseMainBranch(bool personal)
    {
        holder->add(E::UserTypeSelected{personal});
        holder->add(E::TenantSelected{demo()});
        holder->add(E::LocationsRequested{true});
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().locations.list.isLoaded(); }));
        holder->add(E::LocationSelected{holder->state().locations.list.itemsOrEmpty().front()});
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().selection.location.has_value(); }));
    }
    [[nodiscard]] BindStatus status() const { return holder->state().status.status; }
    // The virtual clock stays: the session's real work would outrun it.
    bool settled()
    {
        return test::waitUntil(
            [this] { return status() != BindStatus::submitting && status() != BindStatus::idle; });
    }

    // One completed sale of the device's present location, due to be sent.
    void queueOneSale()
    {
        AppDatabase& db = *locator.get<AppDatabase>();
        OrdersCompanion order = OrdersCompanion::insert(QStringLiteral("sale-1"), QStringLiteral("completed"));
        order.id = 9001;
        order.referenceNumber = QStringLiteral("sale-1");
        order.totalPrice = 11.5;
        test::waitFor(db.insert(order));
        OutboxOpsCompanion op = OutboxOpsCompanion::insert(QStringLiteral("order"), QStringLiteral("9001"),
                                                           QStringLiteral("{}"), QStringLiteral("sale-1"));
        op.operation = QStringLiteral("create");
        op.nextRetryAt = clock.now();
        op.createdAt = clock.now();
        test::waitFor(db.insert(op));
    }

    std::shared_ptr<LocationBindingHolder> holder;
};

TEST_F(LocationsHolder, TypingReloadsOnceWithTheLastTrimmedTextAfterItRests)
{
    holder->add(E::TenantSelected{demo()});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().selection.tenant.has_value(); }));
    backend->clearRequests();
    const QStringList keys = {QStringLiteral("B"), QStringLiteral("Br"), QStringLiteral("Bra"), QStringLiteral("Bran"),
                              QStringLiteral(" Branch 0 ")};
    for (const QString& text : keys) {
        holder->add(E::SearchChanged{text, QStringLiteral("en")});
        ASSERT_TRUE(test::waitUntil([&] { return holder->state().locations.search == text.trimmed(); }))
            << "the search text follows each keystroke at once";
        clock.advance(100ms);
        test::drainEvents();
    }
    EXPECT_EQ(requestsTo("/api/location/list"), 0);
    clock.advance(199ms);
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/location/list"), 0) << "not before 300 ms of rest";
    clock.advance(1ms);
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().locations.list.isLoaded(); }));
    EXPECT_EQ(requestsTo("/api/location/list"), 1);
    const auto listed = backend->lastRequestTo(QStringLiteral("/api/location/list"));
    ASSERT_TRUE(listed);
    EXPECT_EQ(QUrlQuery(listed->query).queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded),
              QStringLiteral("Branch 0"));
}

// A search typed just before the case ends leaves its rest waiting on the
// clock: the wait ends with the clock, and the holder and its handler's frames
// go with it instead of staying behind (which the sanitizer build's leak check
// reports).
TEST_F(LocationsHolder, ASearchStillRestingWhenTheCaseEndsLeavesNothingBehind)
{
    holder->add(E::TenantSelected{demo()});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().selection.tenant.has_value(); }));
    backend->clearRequests();
    holder->add(E::SearchChanged{QStringLiteral("Branch"), QStringLiteral("en")});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().locations.search == QStringLiteral("Branch"); }));
    clock.advance(299ms);
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/location/list"), 0) << "the search's rest ended early";
}

// An answer that does not decode is a failure of ours, shown as such: no list
// or check stays busy, and the next ask, answered well, goes through.
TEST_F(LocationsHolder, AnAnswerThatDoesNotDecodeFailsAndLeavesNothingBusy)
{
    struct Case {
        const char* what;
        const char* path;
        QByteArray body;
        std::function<void(LocationsHolder&)> ask;
        std::function<bool(const LocationSetupState&)> failed;
        std::function<bool(const LocationSetupState&)> answered;
    };
    const Case cases[] = {
        {"the locations, a page that is no list", "/api/location/list", R"({"data":{"data":"Main branch"}})",
         [](LocationsHolder& t) { t.holder->add(E::LocationsRequested{true}); },
         [](const LocationSetupState& s) { return s.locations.list.isError() && s.locations.list.failure()->isInternal(); },
         [](const LocationSetupState& s) { return s.locations.list.isLoaded(); }},
        {"the devices, a body that is no JSON", "/api/location/devices", "{\"data\": [",
         [](LocationsHolder& t) { t.holder->add(E::RegisteredDevicesRequested{true}); },
         [](const LocationSetupState& s) { return s.devices.list.isError() && s.devices.list.failure()->isInternal(); },
         [](const LocationSetupState& s) { return s.devices.list.isLoaded(); }},
        {"the name check, a body that is no JSON", "/api/check/device/name", "{\"status\": ",
         [](LocationsHolder& t) { t.holder->add(E::DeviceNameCheckRequested{QStringLiteral("Till 7")}); },
         [](const LocationSetupState& s) {
             return s.nameCheck.status == NameCheckStatus::unavailable && s.nameCheck.failure
                 && s.nameCheck.failure->isInternal();
         },
         [](const LocationSetupState& s) { return s.nameCheck.status == NameCheckStatus::available; }},
    };
    chooseMainBranch(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend->addFault({.kind = devbackend::Fault::Kind::status, .path = QString::fromLatin1(c.path), .status = 200,
                           .body = c.body, .times = -1});
        c.ask(*this);
        ASSERT_TRUE(test::waitUntil([&] { return c.failed(holder->state()); })) << holder->state().toString().toStdString();
        backend->clearFaults();
        c.ask(*this);
        ASSERT_TRUE(test::waitUntil([&] { return c.answered(holder->state()); })) << holder->state().toString().toStdString();
    }
}

// A page that comes back for a search no longer typed is never shown: it is
// dropped and the list is loaded again for the search of now.
TEST_F(LocationsHolder, APageOfASupersededSearchIsDroppedAndTheListLoadedAgain)
{
    holder->add(E::TenantSelected{demo()});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().selection.tenant.has_value(); }));
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = QStringLiteral("/api/location/list")});
    holder->add(E::LocationsRequested{true});
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    holder->add(E::SearchChanged{QStringLiteral("Airport"), QStringLiteral("en")});
    clock.advance(300ms);
    test::drainEvents();
    std::vector<qsizetype> shown;
    const QMetaObject::Connection watch = QObject::connect(holder.get(), &BlocBase::stateChanged, [&] {
        if (holder->state().locations.list.isLoaded()) {
            shown.push_back(holder->state().locations.list.itemsOrEmpty().size());
        }
    });
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return !shown.empty() && requestsTo("/api/location/list") == 2; }));
    QObject::disconnect(watch);
    EXPECT_EQ(shown, std::vector<qsizetype>{1}) << "only the search of now is shown";
    ASSERT_EQ(holder->state().locations.list.itemsOrEmpty().size(), 1u);
    EXPECT_EQ(holder->state().locations.list.itemsOrEmpty().front().id, 12);
    const auto listed = backend->lastRequestTo(QStringLiteral("/api/location/list"));
    ASSERT_TRUE(listed);
    EXPECT_EQ(QUrlQuery(listed->query).queryItemValue(QStringLiteral("search")), QStringLiteral("Airport"));
}

TEST_F(LocationsHolder, ASecondDeviceLoadWhileOneRunsIsDropped)
{
    chooseMainBranch(false);
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = QStringLiteral("/api/location/devices")});
    holder->add(E::RegisteredDevicesRequested{true});
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    holder->add(E::RegisteredDevicesRequested{true});
    holder->add(E::RegisteredDevicesRequested{false});
    test::drainEvents();
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().devices.list.isLoaded(); }));
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/location/devices"), 1);
    EXPECT_EQ(holder->state().devices.list.itemsOrEmpty().size(), 2u);
}

TEST_F(LocationsHolder, ASharedCounterRunsOnTheLocationTokenAloneKeptInTheSecureStore)
{
    test::LogCapture logs;
    const QString binder = snapshot()->userToken.value_or(QString());
    ASSERT_FALSE(binder.isEmpty());
    chooseMainBranch(false);
    holder->add(E::Submitted{QStringLiteral("Till 7")});
    ASSERT_TRUE(settled());
    ASSERT_EQ(status(), BindStatus::success) << holder->state().toString().toStdString();
    EXPECT_FALSE(holder->state().status.requiresLogout);

    const AppSessionSnapshotPtr now = snapshot();
    ASSERT_EQ(now->deviceMode, DeviceMode::store);
    ASSERT_TRUE(now->deviceId.has_value());
    const std::optional<QString> token = backend->accounts().locationTokenOf(*now->deviceId);
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(HttpClientManager::instance().locationToken(), token);
    // The binder's own token is signed out and gone from the device.
    EXPECT_FALSE(backend->store().tokenValid(binder));
    EXPECT_FALSE(HttpClientManager::instance().userToken().has_value());
    // The nonce waits in the secure store for the store network.
    const auto nonce =
        test::waitFor(EnrollNonceStore(SecureIdentityVault(locator.get<PlatformPlugins>()->secureStorage)).remaining());
    EXPECT_TRUE(nonce.has_value());
    // Neither the token nor the binder's shows in a log line, nor in any
    // file the program keeps (its preferences, its database and journal):
    // the keyring alone holds it.
    EXPECT_FALSE(logs.contains(*token));
    EXPECT_FALSE(logs.contains(binder));
    EXPECT_EQ(locator.get<BearerTokens>()->prefs().locationToken().read(), token);
    test::drainEvents();
    QStringList files;
    for (QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        files << QFileInfo(file).fileName();
        EXPECT_FALSE(bytes.contains(token->toUtf8())) << file.fileName().toStdString();
        EXPECT_FALSE(bytes.contains(binder.toUtf8())) << file.fileName().toStdString();
    }
    EXPECT_TRUE(files.contains(QStringLiteral("preferences.json"))) << files.join(u' ').toStdString();
    EXPECT_GE(files.filter(QRegularExpression(QStringLiteral("\\.(db|sqlite)"))).size(), 1) << files.join(u' ').toStdString();

    // From now on the tenant host hears the location token only.
    backend->clearRequests();
    holder->add(E::LocationsRequested{true});
    ASSERT_TRUE(test::waitUntil([this] { return requestsTo("/api/location/list") == 1; }));
    for (const auto& request : backend->requests()) {
        if (request.host.startsWith(QLatin1String("demo."))) {
            EXPECT_EQ(request.header("authorization"), "Bearer " + token->toUtf8()) << request.path.toStdString();
        }
    }
}

TEST_F(LocationsHolder, ASessionLateBeyondEightSecondsFailsAndSubmitAgainOnlyTellsTheSession)
{
    chooseMainBranch(false);
    {
        // The session cannot store the binding while the database is held.
        test::DatabaseHold hold(*locator.get<AppDatabase>());
        holder->add(E::Submitted{QStringLiteral("Till 8")});
        ASSERT_TRUE(test::waitUntil([this] { return requestsTo("/api/set/location") == 1; }));
        // The session heard of the bind: the holder's wait has begun.
        ASSERT_TRUE(test::waitUntil(
            [this] { return locator.get<AppSessionBloc>()->state().status == AppSessionStatus::processing; }));
        EXPECT_TRUE(HttpClientManager::instance().locationToken().has_value());
        clock.advance(7900ms);
        test::drainEvents();
        EXPECT_EQ(status(), BindStatus::submitting);
        clock.advance(200ms);
        ASSERT_TRUE(test::waitUntil([this] { return status() == BindStatus::failure; }))
            << holder->state().toString().toStdString();
        const Failure failure = *holder->state().status.failure;
        EXPECT_EQ(failure.icon(), Failure::Icon::network);
        EXPECT_EQ(failure.text().en, QStringLiteral("Something Went Wrong!"));
    }
    holder->add(E::Submitted{QStringLiteral("Till 8")});
    ASSERT_TRUE(settled());
    EXPECT_EQ(status(), BindStatus::success) << holder->state().toString().toStdString();
    EXPECT_EQ(requestsTo("/api/set/location"), 1) << "the stored bind is not registered anew";
    EXPECT_EQ(snapshot()->deviceName, QStringLiteral("Till 8"));
}

TEST_F(LocationsHolder, ABindAnswerWithoutItsTokenFailsAndStoresNothing)
{
    devbackend::SessionAccounts::Faults faults;
    faults.bindWithoutToken = true;
    backend->accounts().setFaults(faults);
    chooseMainBranch(false);
    const std::optional<QString> before = HttpClientManager::instance().locationToken();
    holder->add(E::Submitted{QStringLiteral("Till 9")});
    ASSERT_TRUE(settled());
    EXPECT_EQ(status(), BindStatus::failure);
    EXPECT_TRUE(holder->state().status.failure->isInternal());
    EXPECT_EQ(HttpClientManager::instance().locationToken(), before);
    EXPECT_FALSE(snapshot()->locationToken.has_value());
    EXPECT_EQ(snapshot()->deviceMode, DeviceMode::unClaimed);
}

TEST_F(LocationsHolder, ARenameAnsweredWithNothingKeepsTheDeviceAndTheNameSent)
{
    chooseMainBranch(false);
    holder->add(E::Submitted{QStringLiteral("Till 3")});
    ASSERT_TRUE(settled());
    ASSERT_EQ(status(), BindStatus::success);
    const QString deviceId = snapshot()->deviceId.value_or(QString());
    devbackend::SessionAccounts::Faults faults;
    faults.renameEmpty = true;
    backend->accounts().setFaults(faults);
    holder->add(LocationBindingEvents::RenameDeviceRequested{QStringLiteral("Front Till")});
    ASSERT_TRUE(test::waitUntil([this] { return status() == BindStatus::renameSuccess || status() == BindStatus::failure; }));
    ASSERT_EQ(status(), BindStatus::renameSuccess) << holder->state().toString().toStdString();
    EXPECT_EQ(holder->state().status.deviceName, QStringLiteral("Front Till"));
    ASSERT_TRUE(test::waitUntil([this] { return snapshot()->deviceName == QStringLiteral("Front Till"); }));
    EXPECT_EQ(snapshot()->deviceId, deviceId) << "the id stays what it was";
}

// A send that never answers holds a move 20 s at the most: the move is then
// refused with the count of what is left, and nothing is bound.
TEST_F(LocationsHolder, ASendThatNeverAnswersHoldsAMoveTwentySecondsAtTheMostThenRefusesIt)
{
    chooseMainBranch(false);
    holder->add(E::Submitted{QStringLiteral("Till 2")});
    ASSERT_TRUE(settled());
    ASSERT_EQ(status(), BindStatus::success);
    devbackend::Fault hung;
    hung.kind = devbackend::Fault::Kind::hang;
    hung.path = QStringLiteral("/api/pos/sync/orders");
    hung.times = -1;
    backend->addFault(hung);
    queueOneSale();

    holder->add(E::LocationSelected{holder->state().locations.list.itemsOrEmpty()[1]});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().selection.location->id == 12; }));
    const int binds = requestsTo("/api/set/location");
    holder->add(E::Submitted{QStringLiteral("Till 2")});
    // The move's drain has sent the sale, which is never answered.
    ASSERT_TRUE(test::waitUntil([this] { return requestsTo("/api/pos/sync/orders") >= 1; }));
    clock.advance(std::chrono::seconds(19));
    test::drainEvents();
    EXPECT_EQ(status(), BindStatus::submitting) << holder->state().toString().toStdString();
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(test::waitUntil([this] { return status() == BindStatus::failure; }))
        << "the move still waits on the hung send: " << holder->state().toString().toStdString();
    EXPECT_TRUE(holder->state().status.failure->text().en.contains(QStringLiteral("still has 1 unsent sales")))
        << holder->state().status.failure->text().en.toStdString();
    EXPECT_EQ(requestsTo("/api/set/location"), binds);
    EXPECT_EQ(snapshot()->boundLocation->id, 11);

    // The hung send ends by the client's own time-out before the case does.
    backend->clearFaults();
    clock.advance(std::chrono::seconds(61));
    test::drainEvents();
}

TEST_F(LocationsHolder, SalesStillUnsentKeepTheDeviceWhereItIsUntilTheyAreSent)
{
    chooseMainBranch(false);
    holder->add(E::Submitted{QStringLiteral("Till 2")});
    ASSERT_TRUE(settled());
    ASSERT_EQ(status(), BindStatus::success);
    // One sale of Main branch waits: the back-end refuses its send.
    devbackend::Fault refused;
    refused.path = QStringLiteral("/api/pos/sync/orders");
    refused.status = 503;
    refused.times = -1;
    backend->addFault(refused);
    queueOneSale();

    // Moving to the kiosk is refused, naming the count, and nothing is sent.
    holder->add(E::LocationSelected{holder->state().locations.list.itemsOrEmpty()[1]});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().selection.location->id == 12; }));
    const int binds = requestsTo("/api/set/location");
    holder->add(E::Submitted{QStringLiteral("Till 2")});
    ASSERT_TRUE(test::waitUntil([this] { return status() == BindStatus::failure; }))
        << holder->state().toString().toStdString();
    EXPECT_TRUE(holder->state().status.failure->text().en.contains(QStringLiteral("still has 1 unsent sales")))
        << holder->state().status.failure->text().en.toStdString();
    EXPECT_EQ(requestsTo("/api/set/location"), binds);
    EXPECT_EQ(snapshot()->boundLocation->id, 11);

    // Releasing the device is refused the same way.
    holder->add(LocationBindingEvents::DeviceLocationDeleteRequested{*snapshot()->deviceId});
    ASSERT_TRUE(test::waitUntil([this] { return status() == BindStatus::deleteFailure; }));
    EXPECT_TRUE(holder->state().status.failure->text().ar.contains(QStringLiteral("1")));
    EXPECT_EQ(requestsTo("/api/delete/device/location"), 0);

    // Binding again at Main branch itself is no move: the bind goes out (and
    // the back-end decides; the counter's own token may not move devices).
    holder->add(E::LocationSelected{holder->state().locations.list.itemsOrEmpty()[0]});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().selection.location->id == 11; }));
    holder->add(E::Submitted{QStringLiteral("Till 2")});
    ASSERT_TRUE(test::waitUntil([this, binds] { return requestsTo("/api/set/location") == binds + 1; }));
    ASSERT_TRUE(test::waitUntil([this] { return status() != BindStatus::submitting; }));
    EXPECT_FALSE(holder->state().status.failure
                 && holder->state().status.failure->text().en.contains(QStringLiteral("unsent")));

    // The fault gone, the move sends the sale first, as Main branch's (its
    // location and its token), then binds at the kiosk.
    backend->clearFaults();
    const std::optional<QString> mainBranch = backend->accounts().locationTokenOf(*snapshot()->deviceId);
    ASSERT_TRUE(mainBranch.has_value());
    backend->clearRequests();
    // Its refusals put the sale's next try off; the move tries it at once,
    // with no wait for that delay.
    const std::vector<OutboxOp> queued = test::waitFor(locator.get<SyncDao>()->getPendingOps());
    EXPECT_TRUE(queued.empty()) << "the sale's next try is not yet due";
    holder->add(E::LocationSelected{holder->state().locations.list.itemsOrEmpty()[1]});
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().selection.location->id == 12; }));
    holder->add(E::Submitted{QStringLiteral("Till 2")});
    ASSERT_TRUE(test::waitUntil([this] { return requestsTo("/api/set/location") == 1; }))
        << holder->state().toString().toStdString();
    ASSERT_TRUE(settled());
    std::vector<devbackend::RecordedRequest> sent;
    bool bound = false;
    for (const devbackend::RecordedRequest& request : backend->requests()) {
        bound = bound || request.path == QLatin1String("/api/set/location");
        if (request.path == QLatin1String("/api/pos/sync/orders")) {
            EXPECT_FALSE(bound) << "the sale went after the move";
            sent.push_back(request);
        }
    }
    ASSERT_EQ(sent.size(), 1u) << "the sale, once";
    EXPECT_EQ(sent.front().header("authorization"), "Bearer " + mainBranch->toUtf8());
    EXPECT_TRUE(sent.front().body.contains(R"("location_id":11)")) << sent.front().body.toStdString();
    EXPECT_EQ(test::waitFor(locator.get<SyncDao>()->countOutboxOps()), 0);
    EXPECT_FALSE(holder->state().status.failure
                 && holder->state().status.failure->text().en.contains(QStringLiteral("unsent")))
        << holder->state().toString().toStdString();
}

// Releasing the device by its mode: a shared counter is nobody's afterwards
// (its token refused, gone from the keyring, the session ended); a personal
// device bound to a location keeps its user and becomes personal again.
TEST_F(LocationsHolder, AReleaseEndsACounterAndLeavesABoundPersonalDevicePersonal)
{
    struct Case {
        const char* what;
        bool personal;
        DeviceMode before;
        DeviceMode after;
    };
    const std::shared_ptr<AdminSessionBloc> admin = locator.get<AdminSessionBloc>();
    for (const Case c : {Case{"a personal device at a location", true, DeviceMode::locationPersonal, DeviceMode::personal},
                         Case{"a shared counter", false, DeviceMode::store, DeviceMode::unClaimed}}) {
        SCOPED_TRACE(c.what);
        holder->add(LocationBindingEvents::Reset{});
        chooseMainBranch(c.personal);
        holder->add(E::Submitted{c.personal ? QStringLiteral("Sara Laptop") : QStringLiteral("Till 9")});
        ASSERT_TRUE(settled());
        ASSERT_EQ(status(), BindStatus::success) << holder->state().toString().toStdString();
        ASSERT_TRUE(test::waitUntil([&] { return snapshot() && snapshot()->deviceMode == c.before; }));
        const QString deviceId = *snapshot()->deviceId;
        const std::optional<QString> token = backend->accounts().locationTokenOf(deviceId);
        const std::optional<QString> user = HttpClientManager::instance().userToken();
        // Released under an administrator's elevation, as the settings do.
        if (!admin->state().isActive()) {
            admin->add(AdminSessionEvents::LoginRequested{
                LoginParams{QStringLiteral("admin@demo.test"), IdentifierType::email, QStringLiteral("demo-pass")}});
            ASSERT_TRUE(test::waitUntil([&] { return admin->state().isActive(); }));
        }
        holder->add(LocationBindingEvents::DeviceLocationDeleteRequested{deviceId});
        ASSERT_TRUE(test::waitUntil([this] { return status() == BindStatus::deleteSuccess || status() == BindStatus::deleteFailure; }));
        ASSERT_EQ(status(), BindStatus::deleteSuccess) << holder->state().toString().toStdString();
        ASSERT_TRUE(test::waitUntil([&] { return !snapshot() || snapshot()->deviceMode == c.after; }))
            << (snapshot() ? nameOf(snapshot()->deviceMode).toStdString() : "no snapshot");
        EXPECT_FALSE(HttpClientManager::instance().locationToken().has_value());
        EXPECT_EQ(locator.get<BearerTokens>()->prefs().locationToken().read().value_or(QString()), QString()) << "left in the keyring";
        if (token) {
            EXPECT_FALSE(backend->accounts().deviceTokenGrants(*token, QStringLiteral("demo"), 11))
                << "the old location token is still taken";
        }
        if (c.personal) {
            EXPECT_EQ(HttpClientManager::instance().userToken(), user) << "the user stays signed in";
        }
    }
}

} // namespace
} // namespace zarvo
