#include "core/cache/downloaded_file_cache.h"

#include "core/helpers/clock.h"
#include "core/networking/http_rest_client.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <sqlite3.h>

#include <stdexcept>
#include <vector>

namespace zarvo {

namespace {
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement& bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, qint64 value)
    {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    bool step() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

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
    QDir().mkpath(m_folder);
    openIndex();
}

DownloadedFileCache::~DownloadedFileCache() { sqlite3_close(m_index); }

void DownloadedFileCache::openIndex()
{
    const QString file = QDir(m_folder).filePath(QStringLiteral("index.sqlite"));
    if (sqlite3_open(file.toUtf8().constData(), &m_index) != SQLITE_OK) {
        throw std::runtime_error("Cannot open the file cache index " + file.toStdString());
    }
    sqlite3_exec(m_index,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, file TEXT NOT NULL, url TEXT, "
                 "fetched_at INTEGER NOT NULL, used_at INTEGER NOT NULL)",
                 nullptr, nullptr, nullptr);
    Statement select(m_index, "SELECT key, file, url, fetched_at, used_at FROM entries");
    while (select.step()) {
        m_entries.insert(select.text(0), Entry{select.text(1), select.text(2), select.integer(3), select.integer(4)});
    }
}

void DownloadedFileCache::store(const QString& key, const Entry& entry)
{
    m_entries.insert(key, entry);
    Statement insert(m_index, "INSERT OR REPLACE INTO entries VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, key).bind(2, entry.file).bind(3, entry.url).bind(4, entry.fetchedAtMs).bind(5, entry.usedAtMs);
    insert.step();
}

void DownloadedFileCache::touch(const QString& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        return;
    }
    // Recency only needs to be coarse: skip the write within a minute.
    const qint64 now = clock().nowMillis();
    if (now - it->usedAtMs < 60'000) {
        return;
    }
    it->usedAtMs = now;
    Statement update(m_index, "UPDATE entries SET used_at = ? WHERE key = ?");
    update.bind(1, now).bind(2, key);
    update.step();
}

std::optional<QString> DownloadedFileCache::cachedFile(const QString& key)
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend()) {
        return std::nullopt;
    }
    const QString path = QDir(m_folder).filePath(it->file);
    if (!QFile::exists(path)) {
        removeFile(key);
        return std::nullopt;
    }
    touch(key);
    return path;
}

bool DownloadedFileCache::isStale(const QString& key) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.cend() || clock().nowMillis() - it->fetchedAtMs >= m_config.stalePeriod.count();
}

QCoro::Task<QString> DownloadedFileCache::getSingleFile(QUrl url, QString key)
{
    const std::optional<QString> cached = cachedFile(key);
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
    DownloadOptions options;
    if (m_config.maxFileBytes) {
        options.maxBytes = *m_config.maxFileBytes;
    }
    HttpRestClient client;
    const HttpDownload file = co_await client.download(url, options);
    const QString fileName = fileNameFor(key);
    QSaveFile out(QDir(m_folder).filePath(fileName));
    if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) < 0 || !out.commit()) {
        throw std::runtime_error("Cannot write the cached file for " + key.toStdString());
    }
    const qint64 now = clock().nowMillis();
    store(key, Entry{fileName, url.toString(), now, now});
    evictOverflow();
    co_return QDir(m_folder).filePath(fileName);
}

void DownloadedFileCache::evictOverflow()
{
    const int overflow = int(m_entries.size()) - m_config.maxEntries;
    if (overflow <= 0) {
        return;
    }
    std::vector<std::pair<qint64, QString>> byUse;
    byUse.reserve(m_entries.size());
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        byUse.emplace_back(it->usedAtMs, it.key());
    }
    std::partial_sort(byUse.begin(), byUse.begin() + overflow, byUse.end());
    for (int i = 0; i < overflow; ++i) {
        removeFile(byUse[size_t(i)].second);
    }
}

void DownloadedFileCache::removeFile(const QString& key)
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend()) {
        return;
    }
    QFile::remove(QDir(m_folder).filePath(it->file));
    m_entries.erase(it);
    Statement remove(m_index, "DELETE FROM entries WHERE key = ?");
    remove.bind(1, key);
    remove.step();
}

void DownloadedFileCache::emptyCache()
{
    const QStringList keys = m_entries.keys();
    for (const QString& key : keys) {
        removeFile(key);
    }
}

} // namespace zarvo
