#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class CatalogDao;
class ItemPictures;
class SyncDao;
class SyncRemoteDataSource;

// The bootstrap was cancelled between two pages.
class BootstrapCancelledException : public std::runtime_error {
public:
    BootstrapCancelledException() : std::runtime_error("bootstrap cancelled") {}
};

// A bootstrap batch the back-end refused ("status" "error").
class BootstrapApiException : public std::runtime_error {
public:
    explicit BootstrapApiException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The first full download of the till's data, dataset after dataset
// (categories, function types, items, customers), page by page with a
// resumable cursor each, and the change-feed cursor the pull engine starts
// from. Each page is parsed and decoded into rows on a pool thread, then
// stored together with its progress, in one transaction, in page order.
//
// The change-feed cursor is the first sync id the bootstrap saw, stored as
// soon as it is seen when no cursor is stored, and never moved forward
// while datasets download: a run resumed in a new process (after a crash,
// say) keeps the position of the download's true start, so changes made
// while the earlier datasets came down are still pulled.
//
// Owned by a shared_ptr: a run still waiting when the engine goes ends with
// HandlerCanceled without touching it (a page begun is stored whole or not).
class BootstrapEngine : public std::enable_shared_from_this<BootstrapEngine> {
public:
    using IsCancelled = std::function<bool()>;

    struct Dataset {
        QString name;
        QString route;
        QString totalRowsKey;
        bool required = true;
        int pageSize = 1000;
    };

    BootstrapEngine(AppDatabase& database, SyncDao& syncDao, CatalogDao& catalogDao, SyncRemoteDataSource& remote,
                    ItemPictures& pictures);

    // False when nothing had to be done; true after a completed bootstrap.
    // Fails with the first failure of a required dataset or with
    // BootstrapCancelledException; the phase then stays "in_progress".
    QCoro::Task<bool> run(IsCancelled isCancelled);
    // Downloads every dataset not complete; phase and cursor untouched (but
    // see the class comment).
    QCoro::Task<void> syncMissingDatasets(IsCancelled isCancelled);
    // Stores a change-feed cursor when none is stored; never fails (but
    // HandlerCanceled once the engine went).
    QCoro::Task<void> ensurePullCursor();

    [[nodiscard]] std::optional<QString> syncCursorSeed() const;
    [[nodiscard]] std::optional<qint64> syncIdStart() const { return m_syncIdStart; }
    [[nodiscard]] std::optional<qint64> syncIdEnd() const { return m_syncIdEnd; }

    [[nodiscard]] static const std::vector<Dataset>& datasets();
    [[nodiscard]] static QStringList requiredDatasets();
    [[nodiscard]] static QStringList syncTableNames();
    // The name the reload overlay shows for a dataset.
    [[nodiscard]] static QString displayName(const QString& name, bool arabic);

private:
    QCoro::Task<void> runDataset(const Dataset& dataset, const IsCancelled& isCancelled);
    QCoro::Task<void> syncDataset(const Dataset& dataset, const IsCancelled& isCancelled);
    QCoro::Task<void> seedPullCursor();

    AppDatabase& m_database;
    SyncDao& m_syncDao;
    CatalogDao& m_catalogDao;
    SyncRemoteDataSource& m_remote;
    ItemPictures& m_pictures;
    std::optional<qint64> m_syncIdStart;
    std::optional<qint64> m_syncIdEnd;
};

} // namespace zarvo
