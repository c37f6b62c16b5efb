/*
 * Builds a signed-in session for one demo device without a back-end. Each call opens its own
 * preferences file and database in a fresh temporary folder, writes tenants, user, device mode and
 * tokens there, and only then creates the session holder, which loads them at start. The order
 * matters: what is seeded after the holder starts could be missed by its first read. The call
 * blocks, running the event loop, so it needs a live application object.
 */
#include "demo_session.h"

#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/app_session/data/app_session_repository.h"
#include "core/cache/cache_manager.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/executor/background_executor.h"
#include "core/networking/http_client_manager.h"
#include "in_memory_secure_storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace zarvo::gallery {

namespace {
// The gallery never asks the back-end: a profile refresh fails at once.
class Offline final : public AppSessionRemoteDataSource {
public:
    QCoro::Task<PermissionsPayload> getUserPermissions(std::optional<QString>, std::shared_ptr<CancelToken>) override
    {
        // The unreachable co_return below makes this function a coroutine, so the exception is
        // kept in the task and reaches whoever awaits it instead of escaping from the call itself.
        throw std::runtime_error("the gallery is offline");
        co_return PermissionsPayload{};
    }
};

TenantEntity demoSessionTenant(const char* id, const char* en, const char* ar, QStringList permissions, const char* role)
{
    // The id and the derived domains are plain ASCII; the names go through fromUtf8 because the
    // Arabic ones need it.
    TenantEntity t;
    t.id = QString::fromLatin1(id);
    t.domain = t.id + QStringLiteral(".zarvodesk.sa");
    t.companyNameEn = QString::fromUtf8(en);
    t.companyNameAr = QString::fromUtf8(ar);
    t.companyDomain = t.id + QStringLiteral(".sa");
    t.primaryColor = QStringLiteral("#0B6E4F");
    t.secondaryColor = QStringLiteral("#F2C14E");
    t.gradientStartColor = QStringLiteral("#0B6E4F");
    t.gradientEndColor = QStringLiteral("#08A045");
    t.role = QString::fromUtf8(role);
    t.permissions = std::move(permissions);
    return t;
}

LocationEntity branch()
{
    LocationEntity l;
    l.id = 11;
    l.nameEn = QStringLiteral("Main branch — King Fahd Road, Riyadh");
    l.nameAr = QString::fromUtf8("الفرع الرئيسي — طريق الملك فهد، الرياض");
    l.code = QStringLiteral("MAIN");
    l.isActive = true;
    return l;
}

// Everything the holders read lives as long as the gallery.
struct Stores {
    // Declared first so that it is destroyed last: members go in reverse order, so the database is
    // closed before its folder is deleted.
    QTemporaryDir folder;
    std::shared_ptr<PreferencesDao> preferences;
    std::shared_ptr<AppSessionPrefs> prefs;
    std::unique_ptr<AppDatabase> database;
};

// Runs a nested event loop until the task ends, then hands back its result; an exception in the
// task is rethrown here.
template <class T>
T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
} // namespace

std::shared_ptr<AppSessionBloc> demoSession(DemoDevice device)
{
    // Grows by one entry per call and is emptied only at program exit, so several sessions can be
    // alive at once without sharing data.
    static std::vector<std::unique_ptr<Stores>> kept;
    auto stores = std::make_unique<Stores>();
    stores->preferences = std::make_shared<PreferencesDaoImpl>(
        wait(PreferencesStore::open(stores->folder.filePath(QStringLiteral("preferences.json")))));
    stores->prefs = std::make_shared<AppSessionPrefs>(stores->preferences,
                                                      std::make_shared<CacheManager>(std::make_shared<test::InMemorySecureStorage>()));
    QCoro::waitFor(stores->prefs->load());
    stores->database = std::make_unique<AppDatabase>(createExecutor(stores->folder.filePath(QStringLiteral("demo.sqlite"))));
    auto local = std::make_shared<AppSessionLocalDataSource>(*stores->database, stores->prefs);
    auto repository = std::make_shared<AppSessionRepositoryImpl>(local, std::make_shared<Offline>());

    const QStringList manager{QStringLiteral("update location device"), QStringLiteral("view tasks")};
    UserInfo user{2, QStringLiteral("Mona Al-Qahtani"), QStringLiteral("mona.alqahtani@demo-store.sa"),
                  QStringLiteral("+966500000002")};
    std::vector<TenantEntity> tenants;
    // Each case must leave at least one tenant, because tenants.front() is used below. The two
    // devices with two tenants get the same list and differ only in the set-up written afterwards.
    switch (device) {
    case DemoDevice::personalOneTenant:
        tenants = {demoSessionTenant("demo", "Demo Store", "متجر تجريبي", {QStringLiteral("view tasks")}, "Staff")};
        break;
    case DemoDevice::personalAllFeeds: {
        TenantEntity all = demoSessionTenant("demo", "Demo Store", "متجر تجريبي",
                                             {QStringLiteral("view tasks"), QStringLiteral("view tickets"), QStringLiteral("deliver orders")},
                                             "Driver");
        all.solutions = {TenantSolution{QStringLiteral("task-management")}, TenantSolution{QStringLiteral("tickets")}};
        tenants = {all};
        break;
    }
    case DemoDevice::personalTwoTenants:
    case DemoDevice::unclaimedManager:
        tenants = {demoSessionTenant("demo", "Demo Store", "متجر تجريبي", manager, "Manager"),
                   demoSessionTenant("north", "North Trading Company for Foodstuffs", "شركة الشمال لتجارة المواد الغذائية", manager,
                                     "Manager")};
        break;
    case DemoDevice::locationPersonal:
    case DemoDevice::store:
    case DemoDevice::storeUnnamed:
        tenants = {demoSessionTenant("demo", "Demo Store", "متجر تجريبي", manager, "Manager")};
        break;
    }
    // The stored set-up is written as the holder's own handlers write it,
    // then read back when the holder starts.
    QCoro::waitFor(repository->onSignedIn(tenants, user));
    switch (device) {
    case DemoDevice::personalOneTenant:
    case DemoDevice::personalTwoTenants:
    case DemoDevice::personalAllFeeds:
        QCoro::waitFor(repository->onPersonalModeChosen(true, tenants.front()));
        break;
    case DemoDevice::locationPersonal:
    case DemoDevice::store:
    case DemoDevice::storeUnnamed:
        // The two conditions tell the three bound devices apart: store passes a name and true,
        // storeUnnamed an empty name and true, locationPersonal a name and false.
        QCoro::waitFor(repository->onLocationBound(
            QStringLiteral("DEV-7f3a"), device == DemoDevice::storeUnnamed ? QString() : QStringLiteral("Front counter till 1"),
            device != DemoDevice::locationPersonal, branch(), user.email, 7, tenants.front(), user));
        break;
    // Nothing is written here, so the stored state stays signed in with no mode chosen.
    case DemoDevice::unclaimedManager:
        break;
    }
    QCoro::waitFor(stores->prefs->isLoggedIn().set(true));
    QCoro::waitFor(stores->prefs->token().set(QStringLiteral("gallery-user-token")));
    // Only devices bound to a branch get a location token; the others hold the user token alone.
    if (device == DemoDevice::locationPersonal || device == DemoDevice::store || device == DemoDevice::storeUnnamed) {
        QCoro::waitFor(stores->prefs->locationToken().set(QStringLiteral("gallery-location-token")));
    }
    auto session = makeHolder<AppSessionBloc>(repository, nullptr, HttpClientManager::instance());
    QElapsedTimer waited;
    waited.start();
    // The holder loads asynchronously, so events are pumped until it has a snapshot and is idle
    // too; a snapshot alone may come while work is still running. After 5000 ms the session is
    // returned in whatever state it has reached.
    while ((!session->state().snapshot || session->state().status != AppSessionStatus::idle) && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Moving the pointer leaves the Stores object where it is, so the database reference given to
    // the local data source stays valid.
    kept.push_back(std::move(stores));
    return session;
}

} // namespace zarvo::gallery
