/*
 * Builds the session, sign-in, admin and router objects over real storage and a local back-end, so
 * that a test acts by adding events and reads the outcome from states, preferences, keyring or
 * recorded requests. SetUp opens the stores but makes no state holder; a test calls start(), adds
 * the sign-in holder's Started event and waits for the first read before it signs in or binds. The
 * HTTP client manager is one instance for the whole process, so its tokens and connections are
 * cleared around each test. stop() takes the objects down in dependency order and may run twice,
 * since TearDown calls it again after a test has done so.
 */
#pragma once

// The app session on real parts: a preferences file and a database file in a
// temporary folder, the test keyring (under a service name of the test's
// own), the development back-end over HTTPS, and the virtual clock. The state
// holders are made by start() and can be dropped and made again over the
// same files, as a restart of the program does.

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/application/app_session_scope.h"
#include "core/app_session/bearer_tokens.h"
#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/app_session/data/app_session_repository.h"
#include "core/cache/cache_manager.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/executor/background_executor.h"
#include "core/helpers/service_locator.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "core/routing/app_router.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/data/admin_access_repository_impl.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/authenticate/data/auth_remote_data_source.h"
#include "features/authenticate/data/auth_repository_impl.h"
#include "features/authenticate/data/sign_in_models.h"
#include "features/till/till_shell_module.h"
#include "core/networking/api_routes.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include "support/backend/dev_backend.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"
#include "registrations.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QUuid>

#include <functional>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zarvo::test {

// Every reset a listener hears, in order.
class ResetRecorder final : public SessionResettable {
public:
    // One entry per call, true while a session is active and false once it has ended. Keeping the
    // whole list lets a test tell a doubled call from a single one, which a last value alone would
    // hide.
    std::vector<bool> calls;
    void onSessionReset(bool sessionActive) override { calls.push_back(sessionActive); }
};

// The default password of signIn(); a test that builds its own LoginParams uses it too.
inline constexpr auto kDemoPassword = "demo-pass";

// GoogleTest makes a new object for each test, so nothing in these members carries over; what does
// carry over is the process-wide client manager and the system keyring, which SetUp and TearDown
// handle.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here returns from SetUp and leaves out the test body, but TearDown still runs.
        // That is why TearDown and stop() check secure, backend, session and database for null.
        if (qEnvironmentVariableIsSet("ZARVO_TEST_NO_KEYRING")) {
            GTEST_SKIP() << "needs the test keyring";
        }
        if (usesBackend()) {
            backend = std::make_unique<devbackend::DevBackend>(devbackend::DevBackend::Options{});
            backend->start();
            backend->installAsClientConfiguration();
            // The accounts read their time from the virtual clock, so clock.advance() moves the
            // back-end's time together with the program's.
            backend->accounts().setNow([this] { return clock.nowUtc(); });
        }
        // A new service name per test keeps entries left by another run, or written by one running
        // at the same time, out of this test.
        keyringService = QStringLiteral("Zarvo Desk session tests ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        secure = std::make_shared<CacheManager>(std::make_shared<host::QtKeychainSecureStorage>(keyringService));
        // A token or device mode set by an earlier test in the same process would otherwise go
        // along with this test's first requests.
        auto& manager = HttpClientManager::instance();
        manager.setUserToken(std::nullopt);
        manager.setLocationToken(std::nullopt);
        manager.setDeviceMode(DeviceMode::unClaimed);
        manager.client().clearConnectionCache();
        // Comes last because the session entries are built on the secure store made above.
        openStores();
    }

    void TearDown() override
    {
        // The holders and the database go first, so that none of them is still at work while the
        // keyring entries are removed and the back-end is taken down.
        stop();
        if (secure) {
            // The keyring outlives the process, unlike the temporary folder, so the entries are
            // removed by name. A new credential key has to be added to this list, or its entry
            // stays behind after the run.
            for (const char* key : {"session.token", "session.location_token", "session.saved_pass",
                                    "zarvo.auth.cache.v1"}) {
                waitFor(secure->remove(QString::fromLatin1(key)));
            }
        }
        HttpClientManager::instance().setUserToken(std::nullopt);
        HttpClientManager::instance().setLocationToken(std::nullopt);
        if (backend) {
            // The order matters: kept connections are dropped while the back-end still exists, and
            // the client configuration stops pointing at it before it is destroyed.
            HttpClientManager::instance().client().clearConnectionCache();
            devbackend::DevBackend::restoreClientConfiguration();
            backend.reset();
        }
    }

    // Tests of storage alone go without the back-end.
    [[nodiscard]] virtual bool usesBackend() const { return true; }

    // The preferences file, the session entries (their credentials loaded
    // from the keyring) and the database.
    void openStores()
    {
        // Replaces the earlier objects without closing an open database, so stop() has to come
        // first when a run is already up.
        preferences = std::make_shared<PreferencesDaoImpl>(waitFor(PreferencesStore::open(prefsPath())));
        prefs = std::make_shared<AppSessionPrefs>(preferences, secure);
        // Awaited here so that start() builds the holders on entries that are already loaded.
        waitFor(prefs->load());
        database = std::make_unique<AppDatabase>(createExecutor(databasePath()));
    }

    // The session's services and state holders, as the container makes them.
    void start()
    {
        // No event is added in this method. A test adds AuthEvents::Started itself, which leaves
        // room to register a listener or set a back-end fault before the stored session is read.
        tokens = std::make_shared<BearerTokens>(prefs, HttpClientManager::instance());
        local = std::make_shared<AppSessionLocalDataSource>(*database, prefs);
        remote = std::make_shared<AppSessionRemoteDataSourceImpl>(std::make_shared<HttpRestClient>());
        repository = std::make_shared<AppSessionRepositoryImpl>(local, remote);
        session = makeHolder<AppSessionBloc>(repository, tokens, HttpClientManager::instance());
        // Makes this session the source the transport asks for its context. It is a process-wide
        // setting, so stop() has to clear it again.
        installSessionContextSource(session);

        authRemote = std::make_shared<AuthRemoteDataSourceImpl>(std::make_shared<HttpRestClient>());
        auto authRepository = std::make_shared<AuthRepositoryImpl>(authRemote, session, tokens);
        auto cache = std::make_shared<AuthCacheRepositoryImpl>(secure);
        // The use cases are given by position, so one added to AuthUseCases needs its place in
        // this list too.
        AuthUseCases useCases{std::make_shared<LogInUseCase>(authRepository),
                              std::make_shared<RequestOtpSendUsecase>(authRepository),
                              std::make_shared<SetNewPasswordUseCase>(authRepository),
                              std::make_shared<VerifyOtpUsecase>(authRepository),
                              std::make_shared<SignOutUseCase>(authRepository),
                              std::make_shared<CacheCredentialsUseCase>(cache),
                              std::make_shared<LoadCredentialsUseCase>(cache),
                              std::make_shared<ClearCredentialsUseCase>(cache),
                              std::make_shared<HasCachedCredentialsUseCase>(cache)};
        auth = makeHolder<AuthBloc>(std::move(useCases), session, prefs, tokens);
        admin = makeHolder<AdminSessionBloc>(
            std::make_shared<AdminUseCase>(std::make_shared<AdminAccessRepositoryImpl>(authRepository, session)), session);
        // The router takes both the session and the sign-in holder, so it is made last and dropped
        // first.
        router = std::make_unique<AppRouter>(featureRouteTable(), session, auth, routerSeams());
    }

    // The router's seams as the modules supply them: the till's check reads
    // this fixture's database.
    [[nodiscard]] AppRouter::Seams routerSeams() const
    {
        AppRouter::Seams seams;
        // A shared_ptr built from an empty owner points at the database without owning it, so the
        // unique_ptr remains the sole owner and stop() can destroy it. The member is read at each
        // call: after restart() the check sees the new database, and after stop() it gets null.
        supplyTillRouteChecks(seams.checks, [this] { return std::shared_ptr<AppDatabase>(std::shared_ptr<void>(), database.get()); });
        return seams;
    }

    // Drops the state holders and the database, as the end of a run does.
    void stop()
    {
        // Goes from the users to what they use: the router before the holders it was given, the
        // holders before the repository and data sources. The preferences and tokens objects stay
        // readable until openStores() and start() replace them.
        router.reset();
        admin.reset();
        auth.reset();
        // With no session there is no source to clear, which keeps a second stop() or one without
        // start() harmless to the setting.
        if (session) {
            installSessionContextSource({});
        }
        session.reset();
        repository.reset();
        local.reset();
        remote.reset();
        // Work queued by the dropped holders runs now, while the database is still open.
        drainEvents();
        if (database) {
            // The close is awaited before the object goes, so that openStores() can open the same
            // file right afterwards.
            waitFor(database->closeForExit());
            database.reset();
        }
    }

    // A new run over the same files: the credentials come back from the keyring.
    void restart()
    {
        stop();
        // The client manager survives stop(), so its tokens are cleared by hand; a token seen
        // after start() must then have come from storage.
        HttpClientManager::instance().setUserToken(std::nullopt);
        HttpClientManager::instance().setLocationToken(std::nullopt);
        openStores();
        start();
    }

    // The session's first read is done.
    void waitForSession()
    {
        // A failed ASSERT in a helper leaves the helper and not the test, so a test that depends
        // on the outcome checks it again, for example with ASSERT_NE(snapshot(), nullptr).
        ASSERT_TRUE(waitUntil([this] { return session->state().status != AppSessionStatus::bootstrapping; }));
        settle();
    }
    // Lets queued events and handlers run as far as they can without time passing.
    void settle()
    {
        // A handler may queue further events, so one pass is not enough to follow a chain of them.
        for (int i = 0; i < 5; ++i) {
            drainEvents();
        }
        // A session without a snapshot counts as settled here even while it is processing, and a
        // holder that does not exist is passed over. The stricter check follows in waitForQuiet().
        const bool settled = waitUntil([this] {
            return (!session || !session->state().snapshot || session->state().status != AppSessionStatus::processing)
                && (!auth || !auth->state().accessState.flow.isLoading());
        });
        if (!settled) {
            ADD_FAILURE() << "the session never settled";
        }
        // waitForQuiet() reads both holders without a null check.
        if (session && auth) {
            waitForQuiet();
        }
    }

    // Nothing is settling, syncing or processing, and no sign-in or sign-out
    // is under way (the router's follow-up events included).
    void waitForQuiet()
    {
        // A quiet moment can be the gap between two pieces of work, such as a finished sign-in and
        // the router event it queued. The condition therefore has to hold after three separate
        // drains.
        for (int round = 0; round < 3; ++round) {
            drainEvents();
            const bool quiet = waitUntil([this] {
                return !session->settling().value() && !session->permissionsSyncing().value()
                    && session->state().status != AppSessionStatus::processing
                    && !auth->state().accessState.flow.isLoading();
            });
            if (!quiet) {
                // Records the failure and prints each value of the condition, so the log shows
                // which one kept the session busy.
                ADD_FAILURE() << "the session never became quiet: settling " << session->settling().value()
                              << ", syncing " << session->permissionsSyncing().value() << ", status "
                              << nameOf(session->state().status).toStdString() << ", signing in or out "
                              << auth->state().accessState.flow.isLoading();
                return;
            }
        }
    }

    void signIn(const QString& identifier, IdentifierType type = IdentifierType::email,
                const QString& password = QString::fromLatin1(kDemoPassword))
    {
        auth->add(AuthEvents::LoginRequest{LoginParams{identifier, type, password}});
        // A refused sign-in ends the wait as well, so the caller has to check whether anyone is
        // signed in.
        ASSERT_TRUE(waitUntil([this] {
            const AuthFlow& flow = auth->state().accessState.flow;
            return flow.kind() == AuthFlow::Kind::loaded || flow.kind() == AuthFlow::Kind::failure;
        }));
        // The sign-in flow can end before the session has taken over the new user, hence the
        // separate wait for settling.
        ASSERT_TRUE(waitUntil([this] { return !session->settling().value(); }));
        settle();
        waitForQuiet();
    }

    // Binds the device at a location of `tenantId` through the back-end, as the
    // binding flow does: the answer's location token is stored, then the
    // session is told. `viaToken` authorises the request (an administrator's);
    // `meanwhile` runs on each look while the binding is awaited.
    void bindAt(const QString& tenantId, qint64 locationId, bool storeMode, bool awaitingRelogin,
                std::optional<QString> viaToken = std::nullopt, const std::function<void()>& meanwhile = {})
    {
        RestPostOptions options;
        options.body = Json{{"id", locationId},
                            {"version", "1.0.0"},
                            {"device_name", "Till 1"},
                            {"session_type", storeMode ? "multi-user" : "single-user"},
                            {"tenant", tenantId.toStdString()}};
        options.tenantOverride = tenantId;
        // The location to bind is named by the id in the body, so the client is told not to add
        // one of its own.
        options.injectLocationId = false;
        if (viaToken) {
            options.accessToken = viaToken;
            options.usePAT = true;
        }
        const HttpResponse response = waitFor(HttpRestClient().post(ApiRoutes::set_location(), std::move(options)));
        const Json& answer = response.data;
        waitFor(tokens->setLocationToken(QString::fromStdString(answer.at("token").get<std::string>())));
        AppSessionEvents::BindDevice event;
        event.user = UserModel::fromMap(answer.at("user")).toEntity();
        event.location = LocationModel::fromMap(answer.at("location")).toEntity();
        // The tenant comes from the current snapshot, so somebody must be signed in. An id that is
        // not among the snapshot's tenants leaves event.tenant at its default.
        for (const TenantEntity& tenant : snapshot()->tenants) {
            if (tenant.id == tenantId) {
                event.tenant = tenant;
            }
        }
        event.isStoreMode = storeMode;
        event.deviceId = QString::fromStdString(answer.at("device_id").get<std::string>());
        event.deviceName = QString::fromStdString(answer.at("device_name").get<std::string>());
        event.locationUserId = event.user.id;
        event.email = event.user.email;
        event.awaitingRelogin = awaitingRelogin;
        session->add(event);
        // An error status ends the wait too, so a binding that is meant to fail returns at once
        // and the test checks the status itself. Success needs the requested location id and the
        // end of settling, since the snapshot may show the location before the session is done.
        ASSERT_TRUE(waitUntil([&] {
            if (meanwhile) {
                meanwhile();
            }
            const AppSessionSnapshotPtr bound = snapshot();
            return session->state().status == AppSessionStatus::error
                || (bound && bound->boundLocation && bound->boundLocation->id == locationId
                    && !session->settling().value());
        }));
        settle();
    }

    [[nodiscard]] QString location() const { return router->location(); }
    // Needs a session made by start(). The result is null while nobody is signed in, and each new
    // read gives a new object, so a kept pointer goes on showing the older values.
    [[nodiscard]] AppSessionSnapshotPtr snapshot() const { return session->state().snapshot; }

    [[nodiscard]] QString prefsPath() const { return dir.filePath(QStringLiteral("shared_preferences.json")); }
    [[nodiscard]] QString databasePath() const { return dir.filePath(QStringLiteral("zarvo.sqlite")); }
    // What lies on disk in the preferences and database files (with the log).
    [[nodiscard]] QByteArray filesOnDisk() const
    {
        QByteArray all;
        // SQLite's write-ahead log can hold rows that are not yet in the main file, so a search of
        // the database file alone could miss a value just written. A file that cannot be opened
        // adds nothing.
        for (const QString& path : QStringList{prefsPath(), databasePath(), databasePath() + QStringLiteral("-wal")}) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                all += file.readAll();
            }
        }
        return all;
    }
    [[nodiscard]] std::optional<QString> keyring(const char* key) const
    {
        return waitFor(secure->getString(QString::fromLatin1(key)));
    }

    // Starts at the real time. It is declared first and so destroyed last, because the back-end's
    // accounts hold a callback that reads it.
    VirtualClock clock{QDateTime::currentDateTimeUtc()};
    // Declared before the stores, so the folder outlives the objects that keep files open in it.
    TempDir dir;
    std::unique_ptr<devbackend::DevBackend> backend;
    QString keyringService;
    std::shared_ptr<CacheManager> secure;
    std::shared_ptr<PreferencesDao> preferences;
    std::shared_ptr<AppSessionPrefs> prefs;
    // The local data source is given a reference to this object, which is why stop() drops local
    // before it.
    std::unique_ptr<AppDatabase> database;
    std::shared_ptr<BearerTokens> tokens;
    std::shared_ptr<AppSessionLocalDataSource> local;
    std::shared_ptr<AppSessionRemoteDataSource> remote;
    std::shared_ptr<AppSessionRepository> repository;
    std::shared_ptr<AppSessionBloc> session;
    std::shared_ptr<AuthRemoteDataSource> authRemote;
    std::shared_ptr<AuthBloc> auth;
    std::shared_ptr<AdminSessionBloc> admin;
    std::unique_ptr<AppRouter> router;
};

} // namespace zarvo::test
