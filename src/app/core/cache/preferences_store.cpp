#include "core/cache/preferences_store.h"

#include "core/helpers/json_reader.h"
#include "core/logging/logger.h"
#include "core/platform/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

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

PreferencesStore::PreferencesStore(QString path) : m_path(std::move(path)) {}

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

bool PreferencesStore::persist()
{
    Json out = Json::object();
    for (const auto& [key, value] : m_values) {
        out[key.toStdString()] = toJson(value);
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!ensurePrivateFolder(folder)) {
        logger().warning(QStringLiteral("Preferences not written: cannot make the folder ") + folder);
        return false;
    }
    // Written beside the file and renamed over it only when complete: a
    // failed write leaves the previous file as it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        logger().warning(QStringLiteral("Preferences not written: ") + file.errorString());
        return false;
    }
    // On the new file before it takes the name, so it is never readable by
    // others, also when an older copy was.
    if (!file.setPermissions(kPrivateFilePermissions)) {
        file.cancelWriting();
        logger().warning(QStringLiteral("Preferences not written: cannot make the file private"));
        return false;
    }
    const std::string text = out.dump(2);
    // QSaveFile buffers, and commit() renames even when the last flush wrote
    // only part of the text (a full disk, a size limit): flush here and
    // judge the outcome, so that a cut-off file never replaces a whole one.
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        logger().warning(QStringLiteral("Preferences not written: the file could not be written in full (") + reason
                         + u')');
        return false;
    }
    if (!file.commit()) {
        logger().warning(QStringLiteral("Preferences not written: ") + file.errorString());
        return false;
    }
    return true;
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
