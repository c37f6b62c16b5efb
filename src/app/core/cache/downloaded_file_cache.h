#pragma once

#include "core/components/database/executor/completion.h"

#include <QHash>
#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class BackgroundExecutor;

// Downloaded files on disk under keys, with an index, a stale period after
// which an entry is fetched again, and a maximum number of entries (the
// least recently used go first). Downloads are https only and never carry a
// bearer token. UI thread only.
//
// The index is an SQLite file beside the files, reached only through its
// own database worker: the UI thread never touches a connection. It is read
// once, at the first call that needs it; lookups then answer from memory,
// and every change is written through the worker and awaited, so a failed
// write reaches the caller. A folder or index that cannot be opened fails
// every call that needs it. The folder and the files are owner-only.
class DownloadedFileCache {
public:
    struct Config {
        QString name;
        int maxEntries = 100;
        std::chrono::milliseconds stalePeriod = std::chrono::hours(24 * 30);
        // Empty: <per-user cache folder>/<name>.
        QString folder;
        // A larger file fails to download. None: the REST client's download limit.
        std::optional<qint64> maxFileBytes{};
    };

    explicit DownloadedFileCache(Config config);
    ~DownloadedFileCache();
    DownloadedFileCache(const DownloadedFileCache&) = delete;
    DownloadedFileCache& operator=(const DownloadedFileCache&) = delete;

    // The cached file of a key, fresh or stale; nullopt when none.
    QCoro::Task<std::optional<QString>> cachedFile(QString key);
    // True for a key without an entry (also before the index was read).
    [[nodiscard]] bool isStale(const QString& key) const;
    // The address an entry was downloaded from; nullopt without an entry
    // (also before the index was read).
    [[nodiscard]] std::optional<QString> sourceUrl(const QString& key) const;
    // Entries known so far (0 before the index was read).
    [[nodiscard]] int size() const { return int(m_entries.size()); }
    [[nodiscard]] const Config& config() const { return m_config; }
    [[nodiscard]] const QString& folder() const { return m_folder; }

    // The file for a key: the cached one while fresh and downloaded from
    // `url` (no request), else a new download (a stale file from `url` is
    // still returned when the download fails). Throws when there is neither.
    QCoro::Task<QString> getSingleFile(QUrl url, QString key);
    // Downloads `url` into the cache under `key`.
    QCoro::Task<QString> downloadFile(QUrl url, QString key);
    // Removes the file and the entry of a key; an unknown key removes nothing.
    QCoro::Task<void> removeFile(QString key);
    QCoro::Task<void> emptyCache();

private:
    struct Entry {
        QString file;
        QString url;
        qint64 fetchedAtMs = 0;
        qint64 usedAtMs = 0;
    };
    QCoro::Task<void> load();
    QCoro::Task<void> readIndex();
    QCoro::Task<void> store(QString key, Entry entry);
    QCoro::Task<void> touch(QString key);
    QCoro::Task<void> evictOverflow();

    Config m_config;
    QString m_folder;
    std::unique_ptr<BackgroundExecutor> m_index;
    bool m_loading = false;
    std::exception_ptr m_loadError;
    db::Completion m_loaded;
    QHash<QString, Entry> m_entries;
};

} // namespace zarvo
