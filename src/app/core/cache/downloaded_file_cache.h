#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

struct sqlite3;

namespace zarvo {

// Downloaded files on disk under keys, with an index (one SQLite file beside
// them), a stale period after which an entry is fetched again, and a maximum
// number of entries (the least recently used go first). Downloads are https
// only and never carry a bearer token. UI thread only.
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
    [[nodiscard]] std::optional<QString> cachedFile(const QString& key);
    [[nodiscard]] bool isStale(const QString& key) const;
    [[nodiscard]] int size() const { return int(m_entries.size()); }
    [[nodiscard]] const Config& config() const { return m_config; }

    // The file for a key: the cached one while fresh (no request), else a new
    // download (a stale file is still returned when the download fails).
    // Throws std::runtime_error when there is neither.
    QCoro::Task<QString> getSingleFile(QUrl url, QString key);
    // Downloads `url` into the cache under `key`.
    QCoro::Task<QString> downloadFile(QUrl url, QString key);
    void removeFile(const QString& key);
    void emptyCache();

private:
    struct Entry {
        QString file;
        QString url;
        qint64 fetchedAtMs = 0;
        qint64 usedAtMs = 0;
    };
    void openIndex();
    void store(const QString& key, const Entry& entry);
    void touch(const QString& key);
    void evictOverflow();

    Config m_config;
    QString m_folder;
    sqlite3* m_index = nullptr;
    QHash<QString, Entry> m_entries;
};

} // namespace zarvo
