#pragma once

#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/typed/watched_query.h"
#include "features/till_catalog/data/catalog_search_index.h"
#include "core/components/database/typed/watch_feed.h"
#include "features/till/domain/entities/catalog_entities.h"
#include "features/till_catalog/domain/pos_catalog_repository.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

class AppDatabase;

// A live list of items that never shows a type the tenant hides from the
// till: each new set of hidden types replaces the item query (a set equal to
// the current one is dropped), and only the newest query's results pass.
//
// A whole catalogue can be a hundred thousand rows, so the UI thread only
// hands results along: the query runs on the database's worker, and turning
// its rows into items, and comparing them with the list shown before, on a
// worker of its own. A run that finds the list unchanged publishes nothing.
// A search given the catalogue's index asks the index while it is current
// (in a category, for that category's linked items) and reads only the rows
// it names; in a category, whose matches can be thousands, it takes them
// from the whole catalogue's list instead, but for the items written by the
// commits that list has not taken in yet: those few are read.
//
// The whole catalogue, made to merge written rows, reads after a change only
// the items the commits named and merges them into the list it holds, in id
// order, as a whole read would list them. It reads everything again when the
// rows are unknown, too many, the hidden types changed, or the merged list
// does not count what the table lists (rows SQLite deletes unreported).
class PosItemsStream final : public QObject, public PosItemsFeed {
    Q_OBJECT
public:
    using QueryFor = std::function<CatalogDao::ItemQuery(const QSet<QString>& hiddenTypes)>;

    // Indexed: a search for that text, of the whole catalogue or in one
    // category.
    struct Indexed {
        std::shared_ptr<CatalogSearchIndex> index;
        QString text;
        std::optional<qint64> categoryId;
        // The whole catalogue, whose current list holds every item a
        // search in a category can list.
        std::weak_ptr<const PosItemsStream> whole = {};
    };

    // What a run lists: the rows read or, with the whole catalogue's list,
    // the items at `ids`, each from the rows read when they hold it (items
    // written since the list was read) and from the list otherwise.
    struct Found {
        db::QueryResult rows;
        std::optional<PosItemList> whole;
        QList<qint64> ids;
    };

    // The whole catalogue's list, and the items written by the commits it
    // has not taken in yet: every other item is in the table as listed.
    struct Behind {
        PosItemList list;
        QSet<qint64> written;
    };

    // More written items than this are read with the whole query.
    static constexpr int kMostMergedRows = 20000;

    PosItemsStream(AppDatabase& database, Watch<QSet<QString>> hiddenTypes, QueryFor queryFor,
                   std::optional<Indexed> indexed = std::nullopt);
    // The whole catalogue, merging the rows each commit names.
    static std::shared_ptr<PosItemsStream> wholeCatalogue(AppDatabase& database, Watch<QSet<QString>> hiddenTypes);
    ~PosItemsStream() override;

    void listen(QObject* context, std::function<void(const PosItemList&)> onValue,
                std::function<void(const LoggedError&)> onError = {}) override;
    // Item queries made so far (one per distinct hidden set).
    [[nodiscard]] int queriesMade() const { return m_queriesMade; }
    // Runs of the current query so far.
    [[nodiscard]] int runs() const { return m_runs; }
    // Of those, the ones the index answered.
    [[nodiscard]] int indexedRuns() const { return m_indexedRuns; }
    // Of those, the ones that ran the whole query.
    [[nodiscard]] int fullReads() const { return m_fullReads; }
    // Of the indexed runs, the ones whose items came from the whole
    // catalogue's list rather than the table.
    [[nodiscard]] int listedRuns() const { return m_listedRuns; }

    // The whole catalogue's list for these hidden types, when it holds
    // every commit to the items made so far; none otherwise, or for a
    // stream that does not merge written rows.
    [[nodiscard]] std::optional<PosItemList> currentList(const QSet<QString>& hiddenTypes) const;
    // The list for these hidden types and what it is behind; none when
    // the items written since it was read are not all known.
    [[nodiscard]] std::optional<Behind> listBehind(const QSet<QString>& hiddenTypes) const;

Q_SIGNALS:
    void itemsChanged(const zarvo::PosItemList& items);
    void failed(const zarvo::LoggedError& error);

private:
    void onHiddenTypes(const QSet<QString>& hidden);
    void onTablesChanged(const QSet<QString>& tables);
    void onRowsCommitted(const QSet<QString>& tables, const QHash<QString, QSet<qint64>>& rows);
    QCoro::Task<void> run();
    QCoro::Task<Found> rowsFor(db::Statement statement, QSet<QString> hidden);
    struct Merge {
        // False when the whole query must run instead.
        bool agrees = true;
        // None when the list held is unchanged.
        std::optional<PosItemList> list;
    };
    // The written items merged into the list held.
    QCoro::Task<Merge> merged(QSet<qint64> written, QSet<QString> hidden);

    AppDatabase& m_database;
    Watch<QSet<QString>> m_hiddenTypes;
    QueryFor m_queryFor;
    std::optional<Indexed> m_indexed;
    std::optional<QSet<QString>> m_current;
    std::optional<CatalogDao::ItemQuery> m_query;
    quint64 m_queryGeneration = 0;
    std::optional<PosItemList> m_last;
    // The query generation m_last answers, and the commits it holds.
    quint64 m_lastGeneration = 0;
    quint64 m_lastWrites = 0;
    bool m_mergesWrites = false;
    // Items written since the last read, unless the whole query must run.
    WrittenItems m_written{kMostMergedRows};
    // The items the run under way took from m_written to merge, until its
    // list is held; none while it reads everything.
    std::optional<QSet<qint64>> m_merging = QSet<qint64>{};
    // Commits to the items reported so far, and whether the rows of the
    // last ones were reported before their tables changed.
    quint64 m_writes = 0;
    bool m_rowsNoted = false;
    bool m_started = false;
    bool m_running = false;
    bool m_dirty = false;
    int m_queriesMade = 0;
    int m_runs = 0;
    int m_indexedRuns = 0;
    int m_fullReads = 0;
    int m_listedRuns = 0;
};

// The till's catalogue, read only from the device's database.
class POSLocaleDataSource {
public:
    explicit POSLocaleDataSource(AppDatabase& database);

    [[nodiscard]] std::shared_ptr<PosCategoriesFeed> watchRootCategories();
    [[nodiscard]] std::shared_ptr<PosCategoriesFeed> watchSubcategories(qint64 categoryId);
    // The whole catalogue (no category) is one stream for the source's
    // life, started by its first listener: a later one starts from its list.
    [[nodiscard]] std::shared_ptr<PosItemsStream> watchItemsByCategory(std::optional<qint64> categoryId);
    [[nodiscard]] std::shared_ptr<PosItemsStream> searchItems(QString text);
    [[nodiscard]] std::shared_ptr<PosItemsStream> searchItemsInCategory(QString text, qint64 categoryId);
    // Inactive items included; hidden types never.
    QCoro::Task<std::optional<PosItemEntity>> findByBarcode(QString code);

    // Read from the table once made, then kept current with it.
    [[nodiscard]] const CatalogSearchIndex& index() const { return *m_index; }

private:
    AppDatabase& m_database;
    std::shared_ptr<CatalogSearchIndex> m_index;
    std::shared_ptr<PosItemsStream> m_whole;
};

} // namespace zarvo
