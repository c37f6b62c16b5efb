#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The device's preferences: dotted keys to integers, reals, texts, booleans or
// lists of texts, kept in one JSON file whose value types survive a restart
// (1 stays an integer, 1.0 a real). Reads come from memory; every change
// rewrites the file atomically.
class PreferencesStore : public QObject {
    Q_OBJECT
public:
    using Value = std::variant<qint64, double, QString, bool, QStringList>;

    // Opens the store on `path` (created with its folder on first write). A
    // file that cannot be parsed is set aside beside itself and the store
    // starts empty, with a warning.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> open(QString path);
    // <per-user application data folder>/preferences.json
    static QString defaultPath();

    [[nodiscard]] std::optional<Value> get(const QString& key) const;
    [[nodiscard]] bool contains(const QString& key) const { return m_values.count(key) > 0; }
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] const QString& path() const { return m_path; }

    // Complete with whether the file was written.
    QCoro::Task<bool> set(QString key, Value value);
    QCoro::Task<bool> remove(QString key);

Q_SIGNALS:
    void changed(const QString& key);

private:
    explicit PreferencesStore(QString path);
    void load();
    bool persist();

    QString m_path;
    std::map<QString, Value> m_values;
};

} // namespace zarvo
