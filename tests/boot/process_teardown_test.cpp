// What the application built goes on aboutToQuit, in a set order, while the
// Qt application still exists.

#include "app_setup/picture_sources.h"
#include "app_setup/process_teardown.h"
#include "core/components/database/app_database.h"
#include "core/helpers/process_wide.h"
#include "core/helpers/service_locator.h"
#include "core/helpers/worker_pools.h"
#include "core/networking/auth_failure_stream.h"
#include "core/networking/http_client_manager.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/secure_storage.h"
#include "core/scanner/scan_feedback.h"
#include "core/services/audio_player_singleton_notification.h"
#include "core/services/camera_availability_service.h"
#include "host_window.h"
#include "plugins/window_manager/qt_window_manager.h"
#include "ui/layout/onscreen_keyboard_config.h"

#include "test_dirs.h"
#include "wait_for.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>

#include <qcoro/qcoronetworkreply.h>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// Each recorded ending is appended here as it happens, so the final comparison reads this list as
// the teardown order. It has static storage, so a destructor that runs after the test body has
// returned still has a list to write to.
QStringList gone;

// qApp is the context of the connection, so an entry is made only while the application object
// lives; anything destroyed after it would be missing from the list. A signal emitted on another
// thread is queued to the application's thread and needs its event loop to be recorded.
void recordWhenGone(QObject* object, const QString& what)
{
    QObject::connect(object, &QObject::destroyed, qApp, [what] { gone << what; });
}

// A service built from the database, as repositories are.
class OrdersService : public QObject {
public:
    // The shared pointer keeps the database alive for as long as the service lives, so "service"
    // has to come before "database and its worker" in the expected order.
    explicit OrdersService(std::shared_ptr<AppDatabase> database) : m_database(std::move(database)) {}

private:
    std::shared_ptr<AppDatabase> m_database;
};

// A keyring that holds nothing: only when it goes matters here.
class RecordedSecureStorage final : public SecureStoragePlugin {
public:
    // Records from the destructor itself, without recordWhenGone. The test keeps no pointer of its
    // own to this object, so the entry marks the moment the plug-in set lets go of it.
    ~RecordedSecureStorage() override { gone << QStringLiteral("platform plug-ins"); }
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<void> write(QString, QString) override { co_return; }
    QCoro::Task<void> remove(QString) override { co_return; }
    QCoro::Task<bool> containsKey(QString) override { co_return false; }
};

TEST(ProcessTeardown, OnQuitEverythingGoesInOrderBeforeTheApplicationEnds)
{
    test::TempDir dir;
    host::HostWindow window;
    PlatformPlugins& plugins = PlatformPlugins::instance();
    plugins.windowManager = std::make_shared<host::QtWindowManager>(&window);
    plugins.secureStorage = std::make_shared<RecordedSecureStorage>();
    // A weak pointer watches the plug-in without prolonging its life; were it a shared one, the
    // expiry check at the end could not pass.
    std::weak_ptr<WindowManagerPlugin> windowPlugin = plugins.windowManager;

    // The runner and the root widget have no parent and the test never deletes them: the runner is
    // handed to tearDownOnQuit and the root to the window manager, and both must be gone by the
    // end.
    auto* runner = new QObject();
    recordWhenGone(runner, QStringLiteral("runner"));
    auto* root = new QWidget();
    recordWhenGone(root, QStringLiteral("screens"));
    plugins.windowManager->setRoot(root);

    // The database, and a service built from it after it.
    const QString file = dir.filePath(QStringLiteral("db.sqlite"));
    // The service's factory asks the locator for the database, so the database is ready before the
    // service's constructor runs. The teardown is expected to go the other way round.
    sl().registerLazySingleton<AppDatabase>([file] { return std::make_shared<AppDatabase>(createExecutor(file)); });
    sl().registerLazySingleton<OrdersService>([] { return std::make_shared<OrdersService>(sl().get<AppDatabase>()); });
    (void)sl().get<OrdersService>();
    recordWhenGone(sl().get<OrdersService>().get(), QStringLiteral("service"));
    // Waits until the opening has finished, so that the teardown meets a database that is really
    // open.
    test::waitFor(sl().get<AppDatabase>()->ensureOpen());
    recordWhenGone(&sl().get<AppDatabase>()->executor(), QStringLiteral("database and its worker"));

    // Every object made once per process on first use; the keyboard state
    // holds the preferences through its binding, as the shell binds it.
    ProcessWide::madeOnFirstUse("marker", [] { gone << QStringLiteral("objects made on first use"); });
    (void)AudioPlayerSingletonNotification::instance();
    ScanFeedback::success(false, true); // makes the scanner's player
    (void)iconCache();
    // The pools that decode, parse and search off the screen thread.
    for (const Workers kind : {Workers::pictures, Workers::catalogue, Workers::replies, Workers::files}) {
        (void)workers(kind);
    }
    // The kit's pictures read the caches torn down below.
    installPictureSources(processPictureSources());
    // Again only watched, not held. This call is also the service's first use here, which is why
    // it stands after the file workers in the list checked below.
    std::weak_ptr<const void> camera = CameraAvailabilityService::instance().weak_from_this();
    auto preferences = std::make_shared<QObject>();
    recordWhenGone(preferences.get(), QStringLiteral("preferences held by the keyboard"));
    // Both lambdas capture a copy of the shared pointer. Once the test resets its own, only these
    // bindings keep the object alive, so its entry shows when the keyboard state drops them.
    OnscreenKeyboardState::instance().bindScale([preferences] { return std::optional<double>(); },
                                                [preferences](double) {});
    preferences.reset();
    // The comparison is exact and ordered: names stand in the order of first use above. A further
    // per-process object touched by this setup needs its name at the matching place.
    EXPECT_EQ(ProcessWide::alive(),
              (QStringList{QStringLiteral("marker"), QStringLiteral("alarm sound player"),
                           QStringLiteral("scanner sound player"), QStringLiteral("remote icon cache"),
                           QStringLiteral("picture workers"), QStringLiteral("catalogue workers"),
                           QStringLiteral("reply workers"), QStringLiteral("file workers"),
                           QStringLiteral("camera availability service"), QStringLiteral("on-screen keyboard state")}));

    recordWhenGone(&AuthFailureStream::instance(), QStringLiteral("refused-token stream"));
    recordWhenGone(&HttpClientManager::instance().client(), QStringLiteral("network access manager"));

    // A transfer that would wait for ever: the server takes it and never answers.
    QTcpServer silent;
    // The sockets belong to the server, so these plain pointers own nothing. Nothing is read from
    // or written to them, which leaves both requests without a reply.
    std::vector<QTcpSocket*> accepted;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/orders").arg(silent.serverPort())));
    QNetworkReply* reply = HttpClientManager::instance().client().get(request);
    // An aborted reply finishes with OperationCanceledError, so the entry tells a deliberate
    // cancel from a connection that broke, for instance because the server went first.
    QObject::connect(reply, &QNetworkReply::finished, qApp, [reply] {
        gone << (reply->error() == QNetworkReply::OperationCanceledError ? QStringLiteral("transfer cancelled")
                                                                         : QStringLiteral("transfer failed"));
    });
    // A coroutine waits on a second such transfer, as every request does.
    QNetworkRequest awaited(QUrl(QStringLiteral("http://127.0.0.1:%1/tickets").arg(silent.serverPort())));
    QNetworkReply* awaitedReply = HttpClientManager::instance().client().get(awaited);
    // A timeout of -1 means no limit, so only the end of the reply resumes the coroutine. The
    // lambda captures nothing and takes the pointer by value, so the suspended frame does not
    // depend on the lambda object.
    auto waitOn = [](QNetworkReply* onIt) -> QCoro::Task<void> {
        co_await qCoro(onIt).waitForFinished(std::chrono::milliseconds(-1));
        gone << QStringLiteral("the wait on it ended");
    };
    QCoro::Task<void> waiting = waitOn(awaitedReply);
    // Both connections must have arrived before quitting, otherwise the teardown might meet
    // requests that had not yet left. Each poll empties the server's queue and keeps the running
    // total in `accepted`.
    ASSERT_TRUE(test::waitUntil([&] {
        while (silent.hasPendingConnections()) {
            accepted.emplace_back(silent.nextPendingConnection());
        }
        return accepted.size() >= 2;
    }));

    // The teardown must be hooked up before the loop runs. The quit goes through a zero timer
    // because a quit called before exec() would have no effect.
    tearDownOnQuit(*qApp, runner);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    // Still inside the Qt application's life.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    // The wait ends before the service and the database go, so code resumed by the cancelled
    // transfer still finds both. The plug-ins come last.
    EXPECT_EQ(gone, (QStringList{QStringLiteral("runner"), QStringLiteral("screens"),
                                 QStringLiteral("preferences held by the keyboard"),
                                 QStringLiteral("objects made on first use"), QStringLiteral("transfer cancelled"),
                                 QStringLiteral("the wait on it ended"), QStringLiteral("service"),
                                 QStringLiteral("database and its worker"), QStringLiteral("refused-token stream"),
                                 QStringLiteral("network access manager"), QStringLiteral("platform plug-ins")}));
    EXPECT_EQ(sl().size(), 0);
    EXPECT_TRUE(ProcessWide::alive().isEmpty());
    EXPECT_EQ(pictureSources().itemPictures, nullptr);
    EXPECT_EQ(pictureSources().icons, nullptr);
    EXPECT_TRUE(camera.expired());
    EXPECT_TRUE(windowPlugin.expired());
    // After the teardown the client is refused with an exception and not made anew, so a late
    // caller cannot bring a second network manager to life.
    EXPECT_THROW((void)HttpClientManager::instance().client(), std::logic_error);
    EXPECT_NE(plugins.exitProcess, nullptr);
}

} // namespace
