#include "core/cache/downloaded_file_cache.h"

#include "core/components/database/executor/background_executor.h"
#include "core/components/database/typed/table.h"
#include "core/helpers/clock.h"
#include "core/helpers/file_system_error.h"
#include "core/logging/logger.h"
#include "core/networking/http_rest_client.h"
#include "core/platform/private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>
#include <vector>

namespace zarvo {

namespace {
// Recency only needs to be coarse: a lookup within this of the last one writes nothing.
constexpr qint64 kTouchIntervalMs = 60'000;

QString fileNameFor(const QString& key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}
} // namespace

DownloadedFileCache::DownloadedFileCache(Config config) : m_config(std::move(config))
{
    m_folder = m_config.folder.isEmpty()
                   ? QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(m_config.name)
                   : m_config.folder;
    // Nothing touches the disk until the first call that needs the index;
    // the worker makes the folder when it starts, and a failure there fails
    // the opening like any other.
    const QString folder = m_folder;
    m_index = std::make_unique<BackgroundExecutor>([folder] {
        if (!ensurePrivateFolder(folder)) {
            throw FileSystemException(FileSystemError{QStringLiteral("Creation failed"), folder, {}, {}});
        }
        return QDir(folder).filePath(QStringLiteral("index.sqlite"));
    });
}

// Every write was awaited by its caller, so the worker's queue is empty and
// the executor's teardown does not wait.
DownloadedFileCache::~DownloadedFileCache() = default;

QCoro::Task<void> DownloadedFileCache::load()
{
    if (m_loaded.isDone()) {
        if (m_loadError) {
            std::rethrow_exception(m_loadError);
        }
        co_return;
    }
    if (m_loading) {
        co_await m_loaded.wait();
        if (m_loadError) {
            std::rethrow_exception(m_loadError);
        }
        co_return;
    }
    m_loading = true;
    try {
        co_await readIndex();
    } catch (...) {
        // Kept: an index that cannot be read now will not be read later in
        // this run, and writing past it would lose entries.
        m_loadError = std::current_exception();
        m_entries.clear();
        logger().warning(QStringLiteral("The file cache \"") + m_config.name
                         + QStringLiteral("\" cannot read its index: ")
                         + LoggedError::of(m_loadError).text);
    }
    m_loaded.fire();
    if (m_loadError) {
        std::rethrow_exception(m_loadError);
    }
}

QCoro::Task<void> DownloadedFileCache::readIndex()
{
    co_await m_index->execute(db::Statement("PRAGMA synchronous = NORMAL"));
    co_await m_index->execute(db::Statement(
        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, file TEXT NOT NULL, url TEXT, "
        "fetched_at INTEGER NOT NULL, used_at INTEGER NOT NULL)"));
    const db::QueryResult rows =
        co_await m_index->select(db::Statement("SELECT key, file, url, fetched_at, used_at FROM entries"));
    QHash<QString, Entry> entries;
    entries.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        const QString key = db::readText(rows.at(row, 0), QStringLiteral("entries.key"));
        Entry entry;
        entry.file = db::readText(rows.at(row, 1), QStringLiteral("entries.file"));
        entry.url = rows.at(row, 2).isNull() ? QString() : db::readText(rows.at(row, 2), QStringLiteral("entries.url"));
        entry.fetchedAtMs = db::readInteger(rows.at(row, 3), QStringLiteral("entries.fetched_at"));
        entry.usedAtMs = db::readInteger(rows.at(row, 4), QStringLiteral("entries.used_at"));
        entries.insert(key, entry);
    }
    m_entries = std::move(entries);
}

QCoro::Task<void> DownloadedFileCache::store(QString key, Entry entry)
{
    m_entries.insert(key, entry);
    co_await m_index->execute(db::Statement(QStringLiteral("INSERT OR REPLACE INTO entries VALUES (?, ?, ?, ?, ?)"),
                                            {key, entry.file, entry.url, entry.fetchedAtMs, entry.usedAtMs}));
}

QCoro::Task<void> DownloadedFileCache::touch(QString key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        co_return;
    }
    const qint64 now = clock().nowMillis();
    if (now - it->usedAtMs < kTouchIntervalMs) {
        co_return;
    }
    it->usedAtMs = now;
    co_await m_index->execute(
        db::Statement(QStringLiteral("UPDATE entries SET used_at = ? WHERE key = ?"), {now, key}));
}

QCoro::Task<std::optional<QString>> DownloadedFileCache::cachedFile(QString key)
{
    if (!m_loaded.isDone() || m_loadError) {
        co_await load();
    }
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend()) {
        co_return std::nullopt;
    }
    const QString path = QDir(m_folder).filePath(it->file);
    if (!QFile::exists(path)) {
        co_await removeFile(key);
        co_return std::nullopt;
    }
    if (clock().nowMillis() - it->usedAtMs >= kTouchIntervalMs) {
        co_await touch(key);
    }
    co_return path;
}

bool DownloadedFileCache::isStale(const QString& key) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.cend() || clock().nowMillis() - it->fetchedAtMs >= m_config.stalePeriod.count();
}

std::optional<QString> DownloadedFileCache::sourceUrl(const QString& key) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.cend() ? std::nullopt : std::optional<QString>(it->url);
}

QCoro::Task<QString> DownloadedFileCache::getSingleFile(QUrl url, QString key)
{
    std::optional<QString> cached = co_await cachedFile(key);
    // A key may outlive its address: a file from another address is never served.
    if (cached && sourceUrl(key) != url.toString()) {
        cached.reset();
    }
    if (cached && !isStale(key)) {
        co_return *cached;
    }
    try {
        co_return co_await downloadFile(std::move(url), std::move(key));
    } catch (...) {
        if (cached) {
            co_return *cached;
        }
        throw;
    }
}

QCoro::Task<QString> DownloadedFileCache::downloadFile(QUrl url, QString key)
{
    co_await load();
    DownloadOptions options;
    if (m_config.maxFileBytes) {
        options.maxBytes = *m_config.maxFileBytes;
    }
    HttpRestClient client;
    const HttpDownload file = co_await client.download(url, options);
    const QString fileName = fileNameFor(key);
    QSaveFile out(QDir(m_folder).filePath(fileName));
    // Owner-only before the first byte is written; the name it is committed
    // under keeps the permissions.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(kPrivateFilePermissions) || out.write(file.bytes) < 0
        || !out.commit()) {
        throw std::runtime_error("Cannot write the cached file for " + key.toStdString() + ": "
                                 + out.errorString().toStdString());
    }
    const qint64 now = clock().nowMillis();
    co_await store(key, Entry{fileName, url.toString(), now, now});
    co_await evictOverflow();
    co_return QDir(m_folder).filePath(fileName);
}

QCoro::Task<void> DownloadedFileCache::evictOverflow()
{
    const int overflow = int(m_entries.size()) - m_config.maxEntries;
    if (overflow <= 0) {
        co_return;
    }
    std::vector<std::pair<qint64, QString>> byUse;
    byUse.reserve(size_t(m_entries.size()));
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        byUse.emplace_back(it->usedAtMs, it.key());
    }
    std::partial_sort(byUse.begin(), byUse.begin() + overflow, byUse.end());
    byUse.resize(size_t(overflow));
    for (const auto& [usedAt, key] : byUse) {
        try {
            co_await removeFile(key);
        } catch (const std::exception& error) {
            // The download itself succeeded; a file that cannot go now is
            // tried again at the next eviction.
            logger().warning(QStringLiteral("The file cache \"") + m_config.name
                             + QStringLiteral("\" could not evict an entry: ") + QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<void> DownloadedFileCache::removeFile(QString key)
{
    co_await load();
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend()) {
        co_return;
    }
    QFile file(QDir(m_folder).filePath(it->file));
    if (file.exists() && !file.remove()) {
        throw std::runtime_error("Cannot remove the cached file for " + key.toStdString() + ": "
                                 + file.errorString().toStdString());
    }
    m_entries.erase(it);
    co_await m_index->execute(db::Statement(QStringLiteral("DELETE FROM entries WHERE key = ?"), {key}));
}

QCoro::Task<void> DownloadedFileCache::emptyCache()
{
    co_await load();
    const QStringList keys = m_entries.keys();
    for (const QString& key : keys) {
        co_await removeFile(key);
    }
}

} // namespace zarvo
