#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>


namespace zarvo {

class AppDatabase;

// The items written since a reader last read them, for a reader that merges
// them into what it holds, or `readAll` when they are not all known: a commit
// that did not name its rows, or more than `most` of them.
struct WrittenItems {
    explicit WrittenItems(qsizetype most) : most(most) {}
    // Adds a commit's items: false when it wrote none.
    bool note(const QSet<QString>& tables, const QHash<QString, QSet<qint64>>& rows);
    // Puts back ids taken for a read that did not hold.
    void giveBack(const QSet<qint64>& taken);
    void readEverything()
    {
        readAll = true;
        ids.clear();
    }
    qsizetype most;
    QSet<qint64> ids;
    bool readAll = true;
};

// The catalogue's search texts and codes held in memory, so a keystroke or a
// scan over a hundred thousand items does not scan the items table.
//
// It answers exactly as the table would: a search gives the items the
// search query would list (its pattern, its wildcards, its letter-case rule,
// its order and its limit) and a code the item the barcode lookup would
// find. It is read from the table off the UI thread, in short slices so
// other statements are not held up. After a committed change to the items
// only the changed items are read again (the database names the rows each
// commit wrote) and merged in on a worker; the whole table is read again
// when the rows are unknown, too many, or the merged index no longer counts
// the table's items. Until a read is complete and no change came after it,
// the index is not current and says so: callers then ask the table.
class CatalogSearchIndex final : public QObject {
    Q_OBJECT
public:
    static constexpr int kSliceRows = 5000;
    // More changed items than this are read with the whole table.
    static constexpr int kMostChangedRows = 20000;
    struct Snapshot;

    explicit CatalogSearchIndex(AppDatabase& database);
    ~CatalogSearchIndex() override;

    // Loaded, and no item changed since.
    [[nodiscard]] bool isCurrent() const;
    // The ids a whole-catalogue search lists, in its order; none when the
    // index is not current. The matching runs on a worker.
    QCoro::Task<std::optional<QList<qint64>>> search(QString text, QSet<QString> hiddenTypes) const;
    // Of `among` (ids by ascending id: a category's items), every one a
    // search in that category lists, in id order, without a limit; none
    // when the index is not current.
    QCoro::Task<std::optional<QList<qint64>>> searchAmong(QString text, QSet<QString> hiddenTypes,
                                                          QList<qint64> among) const;
    // The id of the item whose barcode, standard code or SKU is `code`,
    // inactive ones included, as of the last read: ask only while current.
    [[nodiscard]] std::optional<qint64> findByCode(const QString& code, const QSet<QString>& hiddenTypes) const;

    // Bytes the current index holds.
    [[nodiscard]] qsizetype memoryBytes() const;
    [[nodiscard]] int itemCount() const;
    // Complete reads so far, of the whole table or of changed items.
    [[nodiscard]] int loads() const { return m_loads; }
    // Of those, the reads of the whole table.
    [[nodiscard]] int fullReads() const { return m_fullReads; }

Q_SIGNALS:
    void becameCurrent();

private:
    void onCommitted(const QSet<QString>& tables, const QHash<QString, QSet<qint64>>& rows);
    QCoro::Task<void> load();
    // The whole table, or the changed items merged into the current index;
    // none when a change came meanwhile.
    QCoro::Task<std::shared_ptr<const Snapshot>> readAll(quint64 startedAt);
    QCoro::Task<std::shared_ptr<const Snapshot>> readChanged(quint64 startedAt, QSet<qint64> ids);

    AppDatabase& m_database;
    std::shared_ptr<const Snapshot> m_snapshot;
    quint64 m_changes = 0;
    quint64 m_loadedAt = 0;
    bool m_loading = false;
    // Items changed since the index was read, or the whole table to read.
    WrittenItems m_changed{kMostChangedRows};
    int m_loads = 0;
    int m_fullReads = 0;
};

} // namespace zarvo
