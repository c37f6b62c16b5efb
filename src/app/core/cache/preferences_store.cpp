#include "core/cache/preferences_store.h"

#include "core/helpers/json_reader.h"
#include "core/logging/logger.h"
#include "core/platform/private_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <mutex>

#include "core/helpers/json.h"

namespace zarvo {

namespace {

std::optional<PreferencesStore::Value> fromJson(const Json& value)
{
    if (value.is_boolean()) {
        return PreferencesStore::Value(value.get<bool>());
    }
    if (value.is_number_integer()) {
        const std::optional<qint64> whole = json_reader::integralOf(value);
        return whole ? std::optional<PreferencesStore::Value>(PreferencesStore::Value(*whole)) : std::nullopt;
    }
    if (value.is_number_float()) {
        return PreferencesStore::Value(value.get<double>());
    }
    if (value.is_string()) {
        return PreferencesStore::Value(QString::fromStdString(value.get<std::string>()));
    }
    if (value.is_array()) {
        // Lists keep only their text elements.
        QStringList list;
        for (const Json& element : value) {
            if (element.is_string()) {
                list << QString::fromStdString(element.get<std::string>());
            }
        }
        return PreferencesStore::Value(list);
    }
    return std::nullopt;
}

Json toJson(const PreferencesStore::Value& value)
{
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                return v.toStdString();
            } else if constexpr (std::is_same_v<T, QStringList>) {
                Json array = Json::array();
                for (const QString& s : v) {
                    array.push_back(s.toStdString());
                }
                return array;
            } else if constexpr (std::is_same_v<T, qint64>) {
                return int64_t(v);
            } else {
                return v;
            }
        },
        value);
}
} // namespace

// Writes the file for the store, from its thread or the write-behind one.
struct PreferencesStore::FileWriter {
    explicit FileWriter(QString file) : path(std::move(file)) {}

    // Writes snapshot `number` unless a newer one is on disk already; the
    // warning to log when the file could not be written, else empty.
    QString write(quint64 number, const std::string& text)
    {
        const std::lock_guard hold(lock);
        if (number <= written) {
            return {};
        }
        const QString folder = QFileInfo(path).absolutePath();
        if (!ensurePrivateFolder(folder)) {
            return QStringLiteral("Preferences not written: cannot make the folder ") + folder;
        }
        // Written beside the file and renamed over it only when complete: a
        // failed write leaves the previous file as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return QStringLiteral("Preferences not written: ") + file.errorString();
        }
        // On the new file before it takes the name, so it is never readable by
        // others, also when an older copy was.
        if (!file.setPermissions(kPrivateFilePermissions)) {
            file.cancelWriting();
            return QStringLiteral("Preferences not written: cannot make the file private");
        }
        // QSaveFile buffers, and commit() renames even when the last flush wrote
        // only part of the text (a full disk, a size limit): flush here and
        // judge the outcome, so that a cut-off file never replaces a whole one.
        if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush()) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return QStringLiteral("Preferences not written: the file could not be written in full (") + reason + u')';
        }
        if (!file.commit()) {
            return QStringLiteral("Preferences not written: ") + file.errorString();
        }
        written = number;
        return {};
    }

    [[nodiscard]] quint64 newestWritten()
    {
        const std::lock_guard hold(lock);
        return written;
    }

    const QString path;
    std::mutex lock;
    quint64 written = 0;
};

namespace {
// A write-behind that failed (a full disk) is tried again at this pace.
constexpr int kRetryMs = 2000;
} // namespace

PreferencesStore::PreferencesStore(QString path)
    : m_path(std::move(path)), m_writer(std::make_shared<FileWriter>(m_path))
{
    m_writeThread.setMaxThreadCount(1);
    m_writeTimer.setSingleShot(true);
    connect(&m_writeTimer, &QTimer::timeout, this, &PreferencesStore::writeBehind);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { flush(); });
    }
}

PreferencesStore::~PreferencesStore()
{
    // No write is running once this returns: a failed one has posted its
    // news to this object, which drops it with its other events.
    m_writeThread.waitForDone();
    flush();
}

QString PreferencesStore::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("preferences.json"));
}

QCoro::Task<std::shared_ptr<PreferencesStore>> PreferencesStore::open(QString path)
{
    std::shared_ptr<PreferencesStore> store(new PreferencesStore(std::move(path)));
    store->load();
    co_return store;
}

void PreferencesStore::load()
{
    QFile file(m_path);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        logger().warning(QStringLiteral("Preferences unreadable: ") + m_path + QStringLiteral(": ") + file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const Json parsed = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        // Keep the damaged file for inspection instead of overwriting it.
        const QString aside = m_path + QStringLiteral(".corrupt-")
            + QString::number(QDateTime::currentMSecsSinceEpoch());
        QFile::rename(m_path, aside);
        logger().warning(QStringLiteral("Preferences file was damaged and set aside as ") + aside);
        return;
    }
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (auto value = fromJson(it.value())) {
            m_values.emplace(QString::fromStdString(it.key()), std::move(*value));
        }
    }
}

std::string PreferencesStore::snapshot() const
{
    Json out = Json::object();
    for (const auto& [key, value] : m_values) {
        out[key.toStdString()] = toJson(value);
    }
    return out.dump(2);
}

bool PreferencesStore::persist()
{
    const QString warning = m_writer->write(++m_snapshots, snapshot());
    if (!warning.isEmpty()) {
        logger().warning(warning);
        return false;
    }
    // The file now holds what was waiting to be written too.
    m_pending = false;
    m_writeTimer.stop();
    return true;
}

void PreferencesStore::setSoon(QString key, Value value)
{
    m_values[key] = std::move(value);
    m_pending = true;
    if (!m_writeTimer.isActive()) {
        m_writeTimer.start(kWriteBehindMs);
    }
    Q_EMIT changed(key);
}

void PreferencesStore::writeBehind()
{
    if (!m_pending) {
        return;
    }
    m_pending = false;
    const quint64 number = ++m_snapshots;
    m_lastBehind = number;
    m_writeThread.start([writer = m_writer, number, text = snapshot(), self = this] {
        QString warning = writer->write(number, text);
        if (warning.isEmpty()) {
            return;
        }
        // Told on the store's thread; the store waits for this task before
        // it ends, so it is still there to be told.
        QMetaObject::invokeMethod(
            self,
            [self, warning = std::move(warning)] {
                logger().warning(warning + QStringLiteral(" (tried again shortly)"));
                self->m_pending = true;
                if (!self->m_writeTimer.isActive()) {
                    self->m_writeTimer.start(kRetryMs);
                }
            },
            Qt::QueuedConnection);
    });
}

bool PreferencesStore::flush()
{
    m_writeThread.waitForDone();
    if (!m_pending && m_writer->newestWritten() >= m_lastBehind) {
        return true;
    }
    return persist();
}

std::optional<PreferencesStore::Value> PreferencesStore::get(const QString& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        return std::nullopt;
    }
    return it->second;
}

QStringList PreferencesStore::keys() const
{
    QStringList out;
    for (const auto& [key, value] : m_values) {
        out << key;
    }
    return out;
}

QCoro::Task<bool> PreferencesStore::set(QString key, Value value)
{
    std::optional<Value> previous = get(key);
    m_values[key] = std::move(value);
    if (!persist()) {
        // Memory never holds what the file does not: a failed write leaves
        // the previous value in place.
        if (previous) {
            m_values[key] = std::move(*previous);
        } else {
            m_values.erase(key);
        }
        co_return false;
    }
    Q_EMIT changed(key);
    co_return true;
}

QCoro::Task<bool> PreferencesStore::remove(QString key)
{
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        co_return true;
    }
    Value previous = it->second;
    m_values.erase(it);
    if (!persist()) {
        m_values.emplace(key, std::move(previous));
        co_return false;
    }
    Q_EMIT changed(key);
    co_return true;
}

} // namespace zarvo
