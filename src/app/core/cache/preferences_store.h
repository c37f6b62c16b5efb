#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The device's preferences: dotted keys to integers, reals, texts, booleans or
// lists of texts, kept in one JSON file whose value types survive a restart
// (1 stays an integer, 1.0 a real). Reads come from memory; every change
// rewrites the file atomically: at once (`set`, `remove`), or soon after
// and off the calling thread (`setSoon`).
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
    // Sets `key` in memory now (reads and `changed` see it at once) and
    // writes the file within kWriteBehindMs, on a thread of its own, with
    // every other such change made meanwhile. For a value set on a hot path
    // that the program can rebuild if a crash loses the last one (a
    // guard beside rows the database already holds); a setting the cashier
    // chose goes through `set`. A failed write is tried again; the store's
    // end and the application's quit write what is pending.
    void setSoon(QString key, Value value);
    // Writes what `setSoon` left pending, on the calling thread; true when
    // the file holds every value in memory.
    bool flush();
    [[nodiscard]] bool hasPendingWrite() const { return m_pending; }

    static constexpr int kWriteBehindMs = 200;

    ~PreferencesStore() override;

Q_SIGNALS:
    void changed(const QString& key);

private:
    struct FileWriter;

    explicit PreferencesStore(QString path);
    void load();
    bool persist();
    [[nodiscard]] std::string snapshot() const;
    void writeBehind();

    QString m_path;
    std::map<QString, Value> m_values;
    // Every write carries the number of the snapshot it writes; the writer
    // never lets an older snapshot replace a newer one on disk.
    std::shared_ptr<FileWriter> m_writer;
    quint64 m_snapshots = 0;
    quint64 m_lastBehind = 0; // the newest snapshot handed to the write-behind
    bool m_pending = false;
    QTimer m_writeTimer;
    QThreadPool m_writeThread;
};

} // namespace zarvo
