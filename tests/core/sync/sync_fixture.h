#pragma once

// A real database file, the development back-end over HTTPS (this process
// as its client, with a valid location token on a store-mode device) and
// the sync engine's parts over both, on a virtual clock.

#include "core/components/database/daos/dao_fixture.h"
#include "support/backend/backend_fixture.h"
#include "support/log_capture.h"

#include "support/in_memory_secure_storage.h"

#include "core/cache/cache_manager.h"
#include "core/components/database/column_cipher.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/networking/http_rest_client.h"
#include "core/sync/connectivity.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/sync_engine.h"
#include "core/sync/item_pictures.h"

#include <map>

namespace zarvo::test {

// Where pictures would go: the test looks, nothing is downloaded.
class RecordedPictures final : public ItemPictures {
public:
    void evict(qint64 itemId) override { evicted.push_back(itemId); }
    void preWarm(std::map<QString, std::optional<QString>> pictures) override
    {
        for (auto& [id, url] : pictures) {
            warmed[id] = url;
        }
    }
    std::vector<qint64> evicted;
    std::map<QString, std::optional<QString>> warmed;
};

class SyncTest : public DaoTest {
protected:
    void SetUp() override
    {
        backend = std::make_unique<devbackend::DevBackend>(devbackend::DevBackend::Options{});
        backend->start();
        backend->installAsClientConfiguration();
        session = std::make_shared<FakeSessionContext>();
        session->context.activeTenantId = QStringLiteral("demo");
        session->context.tenantIds = {QStringLiteral("demo")};
        session->context.boundLocationId = 7;
        installSessionContextSource(session);
        auto& manager = HttpClientManager::instance();
        manager.setUserToken(std::nullopt);
        manager.setLocationToken(backend->store().issueToken(1, QStringLiteral("location")));
        manager.setDeviceMode(DeviceMode::store);
        manager.client().clearConnectionCache();
        // The till session's credentials are sealed; the key lives in memory here.
        db().setColumnCipher(std::make_shared<ColumnCipher>(CacheManager(std::make_shared<InMemorySecureStorage>()),
                                                            QStringLiteral("sync-test-key")));
    }
    void TearDown() override
    {
        m_engine.reset();
        DaoTest::TearDown();
        HttpClientManager::instance().client().clearConnectionCache();
        HttpClientManager::instance().setLocationToken(std::nullopt);
        HttpClientManager::instance().setDeviceMode(DeviceMode::unClaimed);
        installSessionContextSource({});
        devbackend::DevBackend::restoreClientConfiguration();
        backend.reset();
    }

    SyncEngine& engine()
    {
        if (!m_engine) {
            m_engine = std::make_unique<SyncEngine>(db(), db().catalogDao(), db().ordersDao(), db().sessionDao(),
                                                    db().syncDao(), remote, &connectivity, &pictures);
        }
        return *m_engine;
    }
    // The engine goes, as it does when the program ends, whatever it awaits.
    void dropEngine() { m_engine.reset(); }
    devbackend::PosSyncBackend& server() { return backend->posSync(); }

    std::unique_ptr<devbackend::DevBackend> backend;
    std::shared_ptr<FakeSessionContext> session;
    HttpRestClient client;
    SyncRemoteDataSource remote{client, std::chrono::seconds(30)};
    Connectivity connectivity;
    RecordedPictures pictures;

private:
    std::unique_ptr<SyncEngine> m_engine;
};

} // namespace zarvo::test
