#pragma once

#include "core/helpers/json.h"
#include "core/sync/dtos/catalog_dtos.h"

#include <QDateTime>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class CatalogDao;
class ItemPictures;
class LocationFunctionTypeRefresher;
class OrdersDao;
class SqlExecutor;
class SyncDao;
class SyncRemoteDataSource;

// A change-feed page the back-end refused ("status" "error").
class PullApiException : public std::runtime_error {
public:
    explicit PullApiException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Keeps the catalogue, customers and function types in step once the first
// download is done: pages the change feed from the stored cursor, each page
// applied together with its cursor in one transaction, and applies single
// realtime changes. The server wins for the rows it sends, except that a
// signed sale keeps what it signed and a row keeps its uuid. Owned by a
// shared_ptr: work still waiting when the engine goes ends with
// HandlerCanceled without touching it (a page begun is committed or rolled
// back whole).
class PullEngine : public std::enable_shared_from_this<PullEngine> {
public:
    PullEngine(AppDatabase& database, SyncDao& syncDao, CatalogDao& catalogDao, OrdersDao& ordersDao,
               SyncRemoteDataSource& remote, ItemPictures& pictures);
    ~PullEngine();

    // Returns at once while another pull runs; does nothing before a cursor
    // is stored. Fails with the error of the page that failed (its changes
    // and cursor rolled back). A page without "last_sync_id" ends the pull
    // with the cursor where it was.
    QCoro::Task<void> pull();
    QCoro::Task<void> applyRealtimeChange(ChangeEntry entry);

    [[nodiscard]] bool isRunning() const { return m_running; }

    struct PageRows;

private:
    struct PageStores;
    QCoro::Task<void> pullPages();
    // Touches no engine: its transaction may begin after the engine went.
    static QCoro::Task<void> applyPage(SqlExecutor& tx, PageStores stores, PageRows& rows,
                                       const std::optional<QString>& cursor);
    QCoro::Task<void> applyDelete(QString entityType, qint64 entityId, std::optional<QDateTime> at);
    QCoro::Task<void> applyRealtimeOrder(const Json& data);
    void preWarmItemImages(PageRows& rows);
    // Shared, so that a refresh under way keeps it when the engine goes.
    std::shared_ptr<LocationFunctionTypeRefresher> locationFunctionType();

    AppDatabase& m_database;
    SyncDao& m_syncDao;
    CatalogDao& m_catalogDao;
    OrdersDao& m_ordersDao;
    SyncRemoteDataSource& m_remote;
    ItemPictures& m_pictures;
    std::shared_ptr<LocationFunctionTypeRefresher> m_locationFunctionType;
    bool m_running = false;
};

// When a deleted entry was deleted: its "deleted_at", else its "updated_at",
// else now.
[[nodiscard]] QDateTime serverDeletedAt(const Json& entry);

} // namespace zarvo
