/*
 * Feeds the till with categories, live item lists, searches and barcode lookups from the device's
 * database. A stream starts with its first listener: the hidden types that then arrive build its
 * query and start a run, and later table changes start more. A run either merges the written items
 * into the list it holds or reads rows, through the search index while that is current, and builds
 * the list on a worker pool before publishing it. Because a run suspends at each co_await, it
 * takes the query generation and commit count at its start and compares them later to notice what
 * changed meanwhile.
 */
#include "features/till_catalog/data/pos_locale_data_source.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/function_types_dao.h"
#include "core/components/database/executor/background_executor.h"
#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/till_catalog/data/catalog_row_mappings.h"
#include "core/helpers/worker_pools.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <qcoro/qcorofuture.h>

namespace zarvo {

namespace {

std::vector<PosCategoryEntity> categoriesOf(const std::vector<Category>& rows)
{
    std::vector<PosCategoryEntity> categories;
    categories.reserve(rows.size());
    for (const Category& row : rows) {
        categories.push_back(pos_rows::categoryToEntity(row));
    }
    return categories;
}

// On a worker: the items found (the rows read, or the whole list's items
// at the ids), following the list shown before; none when nothing changed.
std::optional<PosItemList> itemsOf(const PosItemsStream::Found& found, const std::optional<PosItemList>& previous)
{
    WorkerSlices slices;
    std::vector<PosItemEntity> items;
    items.reserve(size_t(found.rows.size()));
    for (const Item& row : db::mapRows<Item>(found.rows)) {
        items.push_back(pos_rows::itemToEntity(row));
        slices.pass();
    }
    // With a list, `ids` decides what is shown and in which order. For ids 3, 5, 9 and a row read
    // for 5 only, 3 comes from the list, 5 from the rows and 9 from the list again.
    if (found.whole) {
        // Both by ascending id: the rows read are the written items.
        std::vector<PosItemEntity> read = std::exchange(items, {});
        items.reserve(size_t(found.ids.size()));
        auto next = read.begin();
        for (const qint64 id : found.ids) {
            while (next != read.end() && next->id < id) {
                ++next;
            }
            if (next != read.end() && next->id == id) {
                items.push_back(std::move(*next));
            } else if (const int row = found.whole->rowOf(id); row >= 0) {
                items.push_back((*found.whole)[row]);
            } // else: removed since the index was asked, whose change runs this again
            slices.pass();
        }
    }
    // A first result is published even when it is empty, so that a listener learns there is
    // nothing to show.
    if (!previous) {
        return PosItemList(std::move(items));
    }
    if (previous->items() == items) {
        return std::nullopt;
    }
    return PosItemList(std::move(items), *previous);
}

// On a worker: `previous` (by ascending id) with the written items replaced
// by `rows`, the ones of them the query still lists (by ascending id); none
// when the result does not count the `listed` items the query lists, or
// `previous` is not in id order.
std::optional<std::vector<PosItemEntity>> mergedItems(const PosItemList& previous, const QSet<qint64>& written,
                                                      const db::QueryResult& rows, qint64 listed)
{
    WorkerSlices slices;
    std::vector<PosItemEntity> fresh;
    fresh.reserve(size_t(rows.size()));
    for (const Item& row : db::mapRows<Item>(rows)) {
        fresh.push_back(pos_rows::itemToEntity(row));
        slices.pass();
    }
    // Merges two id-ordered sequences in one pass. With 1, 2, 4 listed, 2 and 3 written and only 3
    // still found by the query, 1 is kept, 2 is dropped, 3 goes in before 4, and the result 1, 3,
    // 4 stands if the table also counts 3 items. An edited item is dropped in its old form and
    // inserted in its new one at the same place.
    std::vector<PosItemEntity> items;
    items.reserve(size_t(previous.size()) + fresh.size());
    auto next = fresh.begin();
    std::optional<qint64> last;
    for (const PosItemEntity& item : previous) {
        // Equal ids are refused too: the merge relies on strictly ascending ids to place each
        // fresh item once.
        if (last && item.id <= *last) {
            return std::nullopt;
        }
        last = item.id;
        for (; next != fresh.end() && next->id < item.id; ++next) {
            items.push_back(std::move(*next));
        }
        if (!written.contains(item.id)) {
            items.push_back(item);
        }
        slices.pass();
    }
    // What remains has ids above the last one listed, as new items often do; with an empty
    // `previous` this is the whole result.
    std::move(next, fresh.end(), std::back_inserter(items));
    if (qint64(items.size()) != listed) {
        return std::nullopt;
    }
    return items;
}

// Wraps a future as a Task, so that pool work can be awaited under guardedBy like the other steps
// of a run. The future is taken by value because the coroutine must own it while suspended.
template <class T>
QCoro::Task<T> finished(QFuture<T> future)
{
    co_return co_await future;
}

} // namespace

// Connecting here starts no read: table changes are ignored until listen() has brought the first
// hidden types and so a query.
PosItemsStream::PosItemsStream(AppDatabase& database, Watch<QSet<QString>> hiddenTypes, QueryFor queryFor,
                               std::optional<Indexed> indexed)
    : m_database(database), m_hiddenTypes(std::move(hiddenTypes)), m_queryFor(std::move(queryFor)),
      m_indexed(std::move(indexed))
{
    connect(&database, &Database::tablesChanged, this, &PosItemsStream::onTablesChanged);
}

// Its query names no category. Merging is switched on here alone, so other streams run their query
// or ask the index after each relevant change.
std::shared_ptr<PosItemsStream> PosItemsStream::wholeCatalogue(AppDatabase& database, Watch<QSet<QString>> hiddenTypes)
{
    auto stream = std::make_shared<PosItemsStream>(database, std::move(hiddenTypes), [](const QSet<QString>& hidden) {
        return CatalogDao::itemsByCategoryQuery(std::nullopt, hidden);
    });
    stream->m_mergesWrites = true;
    // Told of a commit's rows before its tables change, so the run that
    // change starts knows them.
    connect(&database.executor(), &BackgroundExecutor::rowsCommitted, stream.get(), &PosItemsStream::onRowsCommitted);
    return stream;
}

PosItemsStream::~PosItemsStream() = default;

void PosItemsStream::listen(QObject* context, std::function<void(const PosItemList&)> onValue,
                            std::function<void(const LoggedError&)> onError)
{
    // Copied, not moved, since the queued first delivery below needs the callback too. The
    // connection ends when `context` is destroyed.
    connect(this, &PosItemsStream::itemsChanged, context, onValue);
    if (onError) {
        connect(this, &PosItemsStream::failed, context, std::move(onError));
    }
    if (m_last) {
        // A later listener starts from the list as it is.
        QMetaObject::invokeMethod(
            context, [self = QPointer<PosItemsStream>(this), list = *m_last, deliver = std::move(onValue)] {
                // If the list was replaced while this call waited in the queue, the connection
                // made above brings the newer one, and delivering this one would show an old list
                // after it.
                if (self && self->m_last && *self->m_last == list) {
                    deliver(list);
                }
            },
            Qt::QueuedConnection);
    }
    // Started once however many listeners come, and after the first is connected, so that it
    // misses neither the first list nor a failure to read the hidden types.
    if (!m_started) {
        m_started = true;
        m_hiddenTypes.listen(
            this, [this](const QSet<QString>& hidden) { onHiddenTypes(hidden); },
            [this](const LoggedError& error) { Q_EMIT failed(error); });
    }
}

void PosItemsStream::onHiddenTypes(const QSet<QString>& hidden)
{
    // m_current is empty before the first set arrives, so even an empty set of hidden types
    // differs from it and builds the first query.
    if (m_current == hidden) {
        return;
    }
    m_current = hidden;
    m_query = m_queryFor(hidden);
    // Raised before run() is called: a run under way then finds its generation outdated and drops
    // its result, while the call below marks it dirty so that the new query follows.
    ++m_queryGeneration;
    ++m_queriesMade;
    fireAndForget(run());
}

void PosItemsStream::onRowsCommitted(const QSet<QString>& tables, const QHash<QString, QSet<qint64>>& rows)
{
    if (!m_written.note(tables, rows)) {
        return;
    }
    // merged() compares this count across its two reads, and currentList() compares it with the
    // count its list was started at.
    ++m_writes;
    m_rowsNoted = true;
}

void PosItemsStream::onTablesChanged(const QSet<QString>& tables)
{
    // The flag is used up by the change it belongs to. If a commit names item 7 and its table
    // change follows, 7 can be merged; a second change to the items without named rows finds the
    // flag cleared and forces a whole read.
    if (m_mergesWrites && tables.contains(QStringLiteral("items")) && !std::exchange(m_rowsNoted, false)) {
        m_written.readEverything(); // a change whose rows nobody named
    }
    // Nothing is lost by returning: the first query will read the tables as they are by then.
    if (!m_query) {
        return;
    }
    // Returns at the first match, so a change that touches several of the query's tables starts
    // one run, not several.
    for (const QString& table : m_query->tables) {
        if (tables.contains(table)) {
            fireAndForget(run());
            return;
        }
    }
}

// Only one run is under way at a time; calls made meanwhile collapse into a single further pass of
// the loop. Each pass picks merge or whole read, then publishes only if its query is still the
// newest and the list differs.
QCoro::Task<void> PosItemsStream::run()
{
    if (m_running) {
        // The run under way may have read the tables before this change (or
        // be running an older query): one more run follows it.
        m_dirty = true;
        co_return;
    }
    m_running = true;
    do {
        m_dirty = false;
        // Both counters are taken before the first co_await, so whatever happens during the pass
        // shows as a difference afterwards.
        const quint64 generation = m_queryGeneration;
        const quint64 writes = m_writes;
        const db::Statement statement = m_query->statement;
        // Merging needs a list that answers this very query: after a change of hidden types, items
        // nobody wrote may appear or vanish.
        const bool merge = m_mergesWrites && m_last && m_lastGeneration == generation && !m_written.readAll;
        // Emptied at the start, not the end, so that items written during the pass gather for the
        // next one instead of being cleared with these.
        QSet<qint64> written = std::exchange(m_written.ids, {});
        m_written.readAll = false;
        // The ids have left m_written but are not yet in the list, so listBehind() must still
        // learn of them from here.
        m_merging = merge ? std::optional(written) : std::nullopt;
        std::optional<PosItemList> next;
        try {
            bool whole = !merge;
            if (merge) {
                Merge made = co_await guardedBy(this, merged(std::move(written), *m_current));
                whole = !made.agrees;
                next = std::move(made.list);
                if (whole) {
                    m_merging.reset(); // the list held disagrees with the table beyond what was written
                }
            }
            if (whole) {
                ++m_fullReads;
                // After a merge attempt, *m_current may be newer than `statement`; the generation
                // check below drops a result made from such a mix.
                Found found = co_await guardedBy(this, rowsFor(statement, *m_current));
                const std::optional<PosItemList> previous = m_last;
                next = co_await guardedBy(
                    this, finished(QtConcurrent::run(&workers(Workers::catalogue), [found = std::move(found), previous] {
                        return itemsOf(found, previous);
                    })));
            }
        } catch (const HandlerCanceled&) {
            // Passed on before any member is touched, unlike other failures, which are counted and
            // reported.
            throw;
        } catch (...) {
            ++m_runs;
            m_written.readEverything(); // the rows written meanwhile are not all known
            Q_EMIT failed(LoggedError::current());
            // In a do-while loop this jumps to the m_dirty test, so a failed pass is not repeated
            // by itself. The last list stays in place, and the next run reads everything.
            continue;
        }
        ++m_runs;
        if (generation != m_queryGeneration) {
            // The next pass cannot merge, since the list held is of an older generation; the
            // written ids taken by this pass are therefore not needed again.
            continue; // a newer query replaced this one meanwhile: its run follows
        }
        // Recorded even when nothing is published, because an unchanged list still answers the new
        // query and commits. If the pass began at commit 4 and commit 5 came during it, 4 is
        // stored and currentList() gives none until a later pass catches up.
        m_lastGeneration = generation;
        m_lastWrites = writes;
        if (next) {
            m_last = next;
            Q_EMIT itemsChanged(*next);
        }
    } while (m_dirty);
    // An empty set, not none: at rest nothing is being merged, and listBehind() refuses to answer
    // while this is none.
    m_merging = QSet<qint64>{};
    m_running = false;
}

QCoro::Task<PosItemsStream::Merge> PosItemsStream::merged(QSet<qint64> written, QSet<QString> hidden)
{
    // The default Merge means the list agrees and is unchanged, so nothing is read or published.
    if (written.isEmpty()) {
        co_return Merge{};
    }
    const quint64 writesAt = m_writes;
    // Asks for the written items that the query still lists. One that does not come back was
    // deleted or is hidden, and mergedItems() drops it from the list.
    db::QueryResult rows =
        co_await guardedBy(this, m_database.select(CatalogDao::wholeCatalogueItemsQuery(hidden, written.values())));
    const db::QueryResult count = co_await guardedBy(this, m_database.select(CatalogDao::wholeCatalogueCountQuery(hidden)));
    if (m_writes != writesAt) {
        // The two reads may straddle a commit, and so not agree: its run
        // follows, and reads these items again with its own.
        m_written.giveBack(written);
        co_return Merge{};
    }
    // m_last is set here, as run() merges only with a list in hand. The worker gets copies and so
    // never touches the stream's members.
    const PosItemList previous = *m_last;
    co_return co_await guardedBy(
        this, finished(QtConcurrent::run(&workers(Workers::catalogue), [previous, written = std::move(written), rows = std::move(rows),
                                                             listed = count.at(0, 0).integer()] {
            std::optional<std::vector<PosItemEntity>> items = mergedItems(previous, written, rows, listed);
            if (!items) {
                // Makes run() fall back to the whole query in the same pass.
                return Merge{false, std::nullopt};
            }
            PosItemList list(std::move(*items), previous, written);
            // A commit that wrote the same values again ends here without a publication. When
            // changedSince() gives none, the list is published.
            if (const std::optional<std::vector<int>> changed = list.changedSince(previous); changed && changed->empty()) {
                return Merge{};
            }
            return Merge{true, std::move(list)};
        })));
}

std::optional<PosItemList> PosItemsStream::currentList(const QSet<QString>& hiddenTypes) const
{
    // Every commit to the items is counted as it is made, before anyone
    // hears it is done: a list read before the last one is not current.
    if (!m_mergesWrites || !m_last || m_current != hiddenTypes || m_lastGeneration != m_queryGeneration ||
        m_lastWrites != m_writes) {
        return std::nullopt;
    }
    return m_last;
}

std::optional<PosItemsStream::Behind> PosItemsStream::listBehind(const QSet<QString>& hiddenTypes) const
{
    if (!m_mergesWrites || !m_last || m_current != hiddenTypes || m_lastGeneration != m_queryGeneration ||
        m_written.readAll || !m_merging) {
        return std::nullopt;
    }
    // Joins both places where pending ids can be. If a run is merging 7 and a commit has since
    // written 9, the caller must read 7 and 9 from the table and may take other items from the
    // list.
    return Behind{*m_last, m_written.ids + *m_merging};
}

// Tries the index first and falls through to the plain statement when the stream has none, it is
// not current, or it gives no answer.
QCoro::Task<PosItemsStream::Found> PosItemsStream::rowsFor(db::Statement statement, QSet<QString> hidden)
{
    if (m_indexed && m_indexed->index->isCurrent()) {
        // A local copy holds the index for as long as this coroutine waits for it.
        const std::shared_ptr<CatalogSearchIndex> index = m_indexed->index;
        std::optional<QList<qint64>> ids;
        std::optional<Behind> whole;
        if (m_indexed->categoryId) {
            // Taken before the index is asked: a commit meanwhile starts
            // this stream's run again, which then reads it.
            if (const std::shared_ptr<const PosItemsStream> stream = m_indexed->whole.lock()) {
                whole = stream->listBehind(hidden);
            }
            // The search is limited to the items linked to the category, whose ids the table
            // supplies.
            const db::QueryResult linked =
                co_await guardedBy(this, m_database.select(CatalogDao::categoryItemIdsQuery(*m_indexed->categoryId)));
            QList<qint64> among;
            among.reserve(linked.size());
            for (int row = 0; row < linked.size(); ++row) {
                among << linked.at(row, 0).integer();
            }
            ids = co_await guardedBy(this, index->searchAmong(m_indexed->text, std::move(hidden), std::move(among)));
        } else {
            ids = co_await guardedBy(this, index->search(m_indexed->text, std::move(hidden)));
        }
        if (ids) {
            ++m_indexedRuns;
            // An empty answer is a result, not a failure: no table read is needed. Only a missing
            // one leads to the statement below.
            if (ids->isEmpty()) {
                co_return Found{};
            }
            // Read from the table: the items the list does not hold as they
            // are now (all of them without a list).
            QList<qint64> read;
            // For ids 2, 5, 8 with 5 written since and 8 not in the list, 5 and 8 are read and 2
            // is taken from the list.
            if (whole) {
                for (const qint64 id : std::as_const(*ids)) {
                    if (whole->written.contains(id) || whole->list.rowOf(id) < 0) {
                        read << id;
                    }
                }
            }
            // Either there is no list or it would supply nothing, so one read by ids gives the
            // whole result.
            if (!whole || read.size() == ids->size()) {
                co_return Found{co_await guardedBy(this, m_database.select(CatalogDao::itemsByIdsQuery(*ids))),
                                std::nullopt, {}};
            }
            ++m_listedRuns;
            db::QueryResult rows;
            if (!read.isEmpty()) {
                rows = co_await guardedBy(this, m_database.select(CatalogDao::itemsByIdsQuery(read)));
            }
            // `rows` holds just the ids in `read`; itemsOf() joins them with the list's items on
            // the worker.
            co_return Found{std::move(rows), std::move(whole->list), std::move(*ids)};
        }
    }
    co_return Found{co_await guardedBy(this, m_database.select(std::move(statement))), std::nullopt, {}};
}

// Each call makes a feed of its own; categoriesOf turns each set of rows into entities in the same
// order.
std::shared_ptr<PosCategoriesFeed> POSLocaleDataSource::watchRootCategories()
{
    return std::make_shared<WatchFeed<std::vector<PosCategoryEntity>>>(
        m_database.catalogDao().watchRootCategories().map(&categoriesOf));
}

std::shared_ptr<PosCategoriesFeed> POSLocaleDataSource::watchSubcategories(qint64 categoryId)
{
    return std::make_shared<WatchFeed<std::vector<PosCategoryEntity>>>(
        m_database.catalogDao().watchSubCategories(categoryId).map(&categoriesOf));
}

// The whole catalogue's stream is made here but reads nothing until someone listens to it.
POSLocaleDataSource::POSLocaleDataSource(AppDatabase& database)
    : m_database(database), m_index(std::make_shared<CatalogSearchIndex>(database)),
      m_whole(PosItemsStream::wholeCatalogue(database, database.functionTypesDao().watchHiddenItemTypes()))
{
}

std::shared_ptr<PosItemsStream> POSLocaleDataSource::watchItemsByCategory(std::optional<qint64> categoryId)
{
    if (!categoryId) {
        return m_whole;
    }
    return std::make_shared<PosItemsStream>(m_database, m_database.functionTypesDao().watchHiddenItemTypes(),
                                            [categoryId](const QSet<QString>& hidden) {
                                                return CatalogDao::itemsByCategoryQuery(categoryId, hidden);
                                            });
}

// The text goes both to the index and into the query, which takes over whenever the index cannot
// answer.
std::shared_ptr<PosItemsStream> POSLocaleDataSource::searchItems(QString text)
{
    return std::make_shared<PosItemsStream>(
        m_database, m_database.functionTypesDao().watchHiddenItemTypes(),
        [text](const QSet<QString>& hidden) { return CatalogDao::searchQuery(text, hidden); },
        PosItemsStream::Indexed{m_index, text, std::nullopt});
}

// The whole catalogue's list is only a shortcut, held weakly. If that stream has no listener yet,
// or its list is for other hidden types, the matches are read from the table.
std::shared_ptr<PosItemsStream> POSLocaleDataSource::searchItemsInCategory(QString text, qint64 categoryId)
{
    return std::make_shared<PosItemsStream>(m_database, m_database.functionTypesDao().watchHiddenItemTypes(),
                                            [text, categoryId](const QSet<QString>& hidden) {
                                                return CatalogDao::searchInCategoryQuery(text, categoryId, hidden);
                                            },
                                            PosItemsStream::Indexed{m_index, text, categoryId, m_whole});
}

QCoro::Task<std::optional<PosItemEntity>> POSLocaleDataSource::findByBarcode(QString code)
{
    const QSet<QString> hidden = co_await m_database.functionTypesDao().hiddenItemTypes();
    std::optional<Item> row;
    // Checked after the wait for the hidden types, with no suspension before findByCode(), so the
    // index cannot turn outdated in between on this thread. When current, its "not found" is final
    // and the table is not asked.
    if (m_index->isCurrent()) {
        const std::optional<qint64> id = m_index->findByCode(code, hidden);
        if (!id) {
            co_return std::nullopt;
        }
        row = co_await m_database.catalogDao().findItemById(*id);
    } else {
        row = co_await m_database.catalogDao().findItemByBarcode(std::move(code), hidden);
    }
    // Also reached after the index named an item, if its row was gone by the time it was read.
    if (!row) {
        co_return std::nullopt;
    }
    co_return pos_rows::itemToEntity(*row);
}

} // namespace zarvo
