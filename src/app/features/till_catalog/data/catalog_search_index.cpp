#include "features/till_catalog/data/catalog_search_index.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/error/failure.h"
#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "core/helpers/worker_pools.h"

#include <QHash>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo {

// Entry i is the i-th item by ascending id: the table's own order, which is
// the order its searches and lookups meet the rows in.
struct CatalogSearchIndex::Snapshot {
    std::vector<qint64> ids;
    std::vector<quint32> types; // into typeNames
    std::vector<quint8> active;
    // The texts a search compares (SKU, barcode, the name's texts), each
    // ended by a NUL, ASCII letters lowered; entry i's are
    // [keysBegin[i], keysBegin[i + 1]).
    std::string keys;
    std::vector<quint32> keysBegin;
    // Barcode, standard code and SKU as written, each ended by a NUL.
    std::string codes;
    std::vector<quint32> codesBegin;
    // (hash of a code, entry), sorted: a code's entries by ascending id.
    std::vector<std::pair<std::size_t, quint32>> codeHashes;
    QStringList typeNames;

    [[nodiscard]] std::vector<bool> hiddenFlags(const QSet<QString>& hidden) const
    {
        std::vector<bool> flags(size_t(typeNames.size()), false);
        for (qsizetype i = 0; i < typeNames.size(); ++i) {
            flags[size_t(i)] = hidden.contains(typeNames.at(i));
        }
        return flags;
    }
    [[nodiscard]] qsizetype bytes() const
    {
        qsizetype total = qsizetype(sizeof(*this));
        total += qsizetype(ids.capacity() * sizeof(qint64) + types.capacity() * sizeof(quint32) + active.capacity());
        total += qsizetype(keys.capacity() + codes.capacity());
        total += qsizetype((keysBegin.capacity() + codesBegin.capacity()) * sizeof(quint32));
        total += qsizetype(codeHashes.capacity() * sizeof(codeHashes.front()));
        for (const QString& name : typeNames) {
            total += name.capacity() * 2;
        }
        return total;
    }
};

namespace {

constexpr char kEnd = '\0';

std::size_t hashOf(std::string_view code) { return std::hash<std::string_view>{}(code); }

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Past one character (a whole UTF-8 sequence), as LIKE's "_" steps.
const char* nextChar(const char* at, const char* end)
{
    ++at;
    while (at < end && isContinuation(*at)) {
        ++at;
    }
    return at;
}

// SQLite's LIKE without an escape: "%" any run, "_" one character, ASCII
// letters folded (both sides arrive with them lowered), every other
// character as written.
bool like(const char* p, const char* pEnd, const char* s, const char* sEnd)
{
    while (p < pEnd) {
        if (*p == '%') {
            while (p < pEnd && (*p == '%' || *p == '_')) {
                if (*p == '_') {
                    if (s >= sEnd) {
                        return false;
                    }
                    s = nextChar(s, sEnd);
                }
                ++p;
            }
            if (p == pEnd) {
                return true;
            }
            for (; s < sEnd; s = nextChar(s, sEnd)) {
                if (*s == *p && like(p, pEnd, s, sEnd)) {
                    return true;
                }
            }
            return false;
        }
        if (s >= sEnd) {
            return false;
        }
        if (*p == '_') {
            s = nextChar(s, sEnd);
            ++p;
            continue;
        }
        if (*p != *s) {
            return false;
        }
        ++p;
        ++s;
    }
    return s == sEnd;
}

void appendLowered(std::string& to, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const size_t from = to.size();
    to.append(utf8.constData(), size_t(utf8.size()));
    for (size_t i = from; i < to.size(); ++i) {
        if (to[i] >= 'A' && to[i] <= 'Z') {
            to[i] = char(to[i] + ('a' - 'A'));
        }
    }
    to.push_back(kEnd);
}

void appendAsWritten(std::string& to, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    to.append(utf8.constData(), size_t(utf8.size()));
    to.push_back(kEnd);
}

// Builds a snapshot from the key rows, slice after slice, on a worker.
class Builder {
public:
    // The rows of one slice; the items they held.
    int add(const db::QueryResult& rows)
    {
        int items = 0;
        for (int row = 0; row < rows.size(); ++row) {
            items += addRow(rows, row) ? 1 : 0;
        }
        return items;
    }
    // One key row (an item's first starts it): whether it started an item.
    bool addRow(const db::QueryResult& rows, int row)
    {
        const qint64 id = rows.at(row, 0).integer();
        const bool starts = m_made.ids.empty() || m_made.ids.back() != id;
        if (starts) {
            startItem(rows, row, id);
        }
        if (const db::SqlValue& member = rows.at(row, 7); member.isText()) {
            appendLowered(m_made.keys, member.text());
        }
        return starts;
    }
    // Entry `entry` of another snapshot, as it is.
    void copy(const CatalogSearchIndex::Snapshot& from, size_t entry)
    {
        const auto at = quint32(m_made.ids.size());
        m_made.ids.push_back(from.ids[entry]);
        m_made.types.push_back(typeIndexOf(from.typeNames.at(from.types[entry])));
        m_made.active.push_back(from.active[entry]);
        m_made.keysBegin.push_back(quint32(m_made.keys.size()));
        m_made.keys.append(from.keys, from.keysBegin[entry], from.keysBegin[entry + 1] - from.keysBegin[entry]);
        m_made.codesBegin.push_back(quint32(m_made.codes.size()));
        const std::string_view codes = std::string_view(from.codes).substr(
            from.codesBegin[entry], from.codesBegin[entry + 1] - from.codesBegin[entry]);
        m_made.codes.append(codes);
        for (size_t start = 0; start < codes.size();) {
            const size_t end = codes.find(kEnd, start);
            m_made.codeHashes.emplace_back(hashOf(codes.substr(start, end - start)), at);
            start = end + 1;
        }
    }
    [[nodiscard]] size_t itemCount() const { return m_made.ids.size(); }
    std::shared_ptr<const CatalogSearchIndex::Snapshot> finish()
    {
        m_made.keysBegin.push_back(quint32(m_made.keys.size()));
        m_made.codesBegin.push_back(quint32(m_made.codes.size()));
        // Some hundred thousand codes: the sort gives its core up as it goes.
        WorkerSlices slices;
        std::sort(m_made.codeHashes.begin(), m_made.codeHashes.end(), [&](const auto& a, const auto& b) {
            slices.pass(4096);
            return a < b;
        });
        m_made.keys.shrink_to_fit();
        m_made.codes.shrink_to_fit();
        return std::make_shared<const CatalogSearchIndex::Snapshot>(std::move(m_made));
    }

private:
    void startItem(const db::QueryResult& rows, int row, qint64 id)
    {
        const auto entry = quint32(m_made.ids.size());
        m_made.ids.push_back(id);
        m_made.types.push_back(typeIndexOf(rows.at(row, 1).isText() ? rows.at(row, 1).text() : QString()));
        m_made.active.push_back(rows.at(row, 2).isInteger() && rows.at(row, 2).integer() != 0 ? 1 : 0);
        m_made.keysBegin.push_back(quint32(m_made.keys.size()));
        m_made.codesBegin.push_back(quint32(m_made.codes.size()));
        // Searched: SKU, barcode, a plain name.
        for (int column : {3, 4, 6}) {
            if (const db::SqlValue& value = rows.at(row, column); value.isText()) {
                appendLowered(m_made.keys, value.text());
            }
        }
        // Looked up: barcode, standard code, SKU.
        for (int column : {4, 5, 3}) {
            if (const db::SqlValue& value = rows.at(row, column); value.isText()) {
                const size_t from = m_made.codes.size();
                appendAsWritten(m_made.codes, value.text());
                m_made.codeHashes.emplace_back(
                    hashOf(std::string_view(m_made.codes).substr(from, m_made.codes.size() - from - 1)), entry);
            }
        }
    }

    quint32 typeIndexOf(const QString& type)
    {
        auto known = m_typeIndex.constFind(type);
        if (known == m_typeIndex.cend()) {
            known = m_typeIndex.insert(type, quint32(m_made.typeNames.size()));
            m_made.typeNames << type;
        }
        return *known;
    }

    CatalogSearchIndex::Snapshot m_made;
    QHash<QString, quint32> m_typeIndex;
};

// `old` with the entries of `changed` replaced by their key rows (`rows`, by
// ascending id; an item no longer stored has none), in id order; none when
// the result does not hold `stored` items.
std::shared_ptr<const CatalogSearchIndex::Snapshot> merged(const CatalogSearchIndex::Snapshot& old,
                                                           const QSet<qint64>& changed, const db::QueryResult& rows,
                                                           qint64 stored)
{
    Builder made;
    WorkerSlices slices;
    int row = 0;
    for (size_t entry = 0; entry < old.ids.size(); ++entry) {
        const qint64 id = old.ids[entry];
        while (row < rows.size() && rows.at(row, 0).integer() < id) {
            made.addRow(rows, row++);
        }
        if (!changed.contains(id)) {
            made.copy(old, entry);
        }
        slices.pass();
    }
    while (row < rows.size()) {
        made.addRow(rows, row++);
    }
    // Rows SQLite removes without naming them leave the index holding more
    // items than the table.
    if (qint64(made.itemCount()) != stored) {
        return nullptr;
    }
    return made.finish();
}

// Whether one of the entry's texts matches the pattern.
bool entryMatches(const CatalogSearchIndex::Snapshot& index, size_t entry, const QByteArray& pattern)
{
    const char* p = pattern.constData();
    const char* pEnd = p + pattern.size();
    const char* text = index.keys.data() + index.keysBegin[entry];
    const char* end = index.keys.data() + index.keysBegin[entry + 1];
    while (text < end) {
        const char* textEnd = text + std::strlen(text);
        if (like(p, pEnd, text, textEnd)) {
            return true;
        }
        text = textEnd + 1;
    }
    return false;
}

// The first `limit` entries, in order, that are listed and hold a text the
// pattern matches.
QList<qint64> searchSnapshot(const CatalogSearchIndex::Snapshot& index, const QByteArray& pattern,
                             const std::vector<bool>& hidden, int limit)
{
    QList<qint64> found;
    const size_t count = index.ids.size();
    const auto listed = [&](size_t entry) { return index.active[entry] != 0 && !hidden[index.types[entry]]; };
    // The pattern is "%text%"; a text without wildcards (or a NUL, which
    // ends every stored text here) is found as a plain run of bytes, over
    // every item's texts at once.
    const QByteArray inner = pattern.mid(1, pattern.size() - 2);
    const bool plain = !inner.contains('%') && !inner.contains('_') && !inner.contains(kEnd);
    if (plain) {
        const std::string_view needle(inner.constData(), size_t(inner.size()));
        const std::string_view all(index.keys);
        size_t at = 0;
        while (found.size() < limit && at < all.size()) {
            const size_t hit = all.find(needle, at);
            if (hit == std::string_view::npos) {
                break;
            }
            const auto next = std::upper_bound(index.keysBegin.begin(), index.keysBegin.end(), quint32(hit));
            const auto entry = size_t(next - index.keysBegin.begin()) - 1;
            if (listed(entry)) {
                found << index.ids[entry];
            }
            at = index.keysBegin[entry + 1];
        }
        return found;
    }
    for (size_t entry = 0; entry < count && found.size() < limit; ++entry) {
        if (listed(entry) && entryMatches(index, entry, pattern)) {
            found << index.ids[entry];
        }
    }
    return found;
}

// Of `among` (by ascending id), the entries that are listed and hold a text
// the pattern matches, all of them.
QList<qint64> searchAmong(const CatalogSearchIndex::Snapshot& index, const QByteArray& pattern,
                          const std::vector<bool>& hidden, const QList<qint64>& among)
{
    QList<qint64> found;
    auto from = index.ids.begin();
    for (const qint64 id : among) {
        from = std::lower_bound(from, index.ids.end(), id);
        if (from == index.ids.end()) {
            break;
        }
        if (*from != id) {
            continue; // linked, but not (or no longer) a stored item
        }
        const auto entry = size_t(from - index.ids.begin());
        if (index.active[entry] != 0 && !hidden[index.types[entry]] && entryMatches(index, entry, pattern)) {
            found << id;
        }
    }
    return found;
}

template <class F>
auto onWorker(F work) -> QCoro::Task<decltype(work())>
{
    co_return co_await QtConcurrent::run(&workers(Workers::catalogue), std::move(work));
}

} // namespace

bool WrittenItems::note(const QSet<QString>& tables, const QHash<QString, QSet<qint64>>& rows)
{
    const QString items = QStringLiteral("items");
    if (!tables.contains(items)) {
        return false;
    }
    const auto written = rows.constFind(items);
    if (written == rows.cend() || readAll) {
        readEverything();
    } else {
        giveBack(*written);
    }
    return true;
}

void WrittenItems::giveBack(const QSet<qint64>& taken)
{
    if (readAll) {
        return;
    }
    ids.unite(taken);
    if (ids.size() > most) {
        readEverything();
    }
}

CatalogSearchIndex::CatalogSearchIndex(AppDatabase& database) : m_database(database)
{
    // Told of a commit before whoever made it hears it is done, so nobody
    // can read the index as current after a write it has not seen.
    connect(&database.executor(), &BackgroundExecutor::rowsCommitted, this, &CatalogSearchIndex::onCommitted);
    fireAndForget(load());
}

CatalogSearchIndex::~CatalogSearchIndex() = default;

bool CatalogSearchIndex::isCurrent() const { return m_snapshot && m_loadedAt == m_changes; }

qsizetype CatalogSearchIndex::memoryBytes() const { return m_snapshot ? m_snapshot->bytes() : 0; }

int CatalogSearchIndex::itemCount() const { return m_snapshot ? int(m_snapshot->ids.size()) : 0; }

void CatalogSearchIndex::onCommitted(const QSet<QString>& tables, const QHash<QString, QSet<qint64>>& rows)
{
    if (!m_changed.note(tables, rows)) {
        return;
    }
    ++m_changes;
    fireAndForget(load());
}

QCoro::Task<std::optional<QList<qint64>>> CatalogSearchIndex::search(QString text, QSet<QString> hiddenTypes) const
{
    if (!isCurrent()) {
        co_return std::nullopt;
    }
    std::shared_ptr<const Snapshot> snapshot = m_snapshot;
    co_return co_await onWorker([snapshot, pattern = CatalogDao::searchPattern(text).toUtf8(),
                                 hidden = std::move(hiddenTypes)] {
        return searchSnapshot(*snapshot, pattern, snapshot->hiddenFlags(hidden), CatalogDao::kSearchLimit);
    });
}

QCoro::Task<std::optional<QList<qint64>>> CatalogSearchIndex::searchAmong(QString text, QSet<QString> hiddenTypes,
                                                                          QList<qint64> among) const
{
    if (!isCurrent()) {
        co_return std::nullopt;
    }
    std::shared_ptr<const Snapshot> snapshot = m_snapshot;
    co_return co_await onWorker([snapshot, pattern = CatalogDao::searchPattern(text).toUtf8(),
                                 hidden = std::move(hiddenTypes), among = std::move(among)] {
        return zarvo::searchAmong(*snapshot, pattern, snapshot->hiddenFlags(hidden), among);
    });
}

std::optional<qint64> CatalogSearchIndex::findByCode(const QString& code, const QSet<QString>& hiddenTypes) const
{
    if (!m_snapshot) {
        return std::nullopt;
    }
    const Snapshot& index = *m_snapshot;
    const QByteArray utf8 = code.toUtf8();
    const std::string_view wanted(utf8.constData(), size_t(utf8.size()));
    const std::size_t hash = hashOf(wanted);
    auto at = std::lower_bound(index.codeHashes.begin(), index.codeHashes.end(), std::pair<std::size_t, quint32>(hash, 0));
    for (; at != index.codeHashes.end() && at->first == hash; ++at) {
        const quint32 entry = at->second;
        if (hiddenTypes.contains(index.typeNames.at(index.types[entry]))) {
            continue;
        }
        const std::string_view codes =
            std::string_view(index.codes).substr(index.codesBegin[entry], index.codesBegin[entry + 1] - index.codesBegin[entry]);
        size_t from = 0;
        while (from < codes.size()) {
            const size_t end = codes.find(kEnd, from);
            if (codes.substr(from, end - from) == wanted) {
                return index.ids[entry];
            }
            from = end + 1;
        }
    }
    return std::nullopt;
}

QCoro::Task<void> CatalogSearchIndex::load()
{
    if (m_loading) {
        co_return; // the read under way sees the change and starts again
    }
    m_loading = true;
    try {
        for (;;) {
            const quint64 startedAt = m_changes;
            const bool whole = m_changed.readAll || !m_snapshot;
            std::shared_ptr<const Snapshot> made;
            if (whole) {
                m_changed.readAll = false;
                m_changed.ids.clear();
                made = co_await readAll(startedAt);
                if (!made) {
                    m_changed.readEverything(); // changes meanwhile: read it all again
                    continue;
                }
            } else {
                QSet<qint64> ids = std::exchange(m_changed.ids, {});
                made = co_await readChanged(startedAt, ids);
                if (!made) {
                    if (m_changes == startedAt) {
                        m_changed.readEverything(); // the merge did not add up
                    } else {
                        m_changed.giveBack(ids);
                    }
                    continue;
                }
            }
            m_snapshot = std::move(made);
            m_loadedAt = startedAt;
            ++m_loads;
            m_fullReads += whole ? 1 : 0;
            m_loading = false;
            Q_EMIT becameCurrent();
            co_return;
        }
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        // Not current until a later change reads the table again: every
        // search and lookup asks the table meanwhile.
        logFailure(Failure::fromException(std::current_exception()), QStringLiteral("Reading the catalogue's search index"));
        m_changed.readEverything();
        m_loading = false;
    }
}

QCoro::Task<std::shared_ptr<const CatalogSearchIndex::Snapshot>> CatalogSearchIndex::readAll(quint64 startedAt)
{
    auto builder = std::make_shared<Builder>();
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        db::QueryResult rows = co_await guardedBy(this, m_database.select(CatalogDao::searchKeysQuery(after, kSliceRows)));
        if (m_changes != startedAt) {
            co_return std::shared_ptr<const Snapshot>();
        }
        if (rows.isEmpty()) {
            break;
        }
        after = rows.at(rows.size() - 1, 0).integer();
        const int items =
            co_await guardedBy(this, onWorker([builder, rows = std::move(rows)] { return builder->add(rows); }));
        if (items < kSliceRows || m_changes != startedAt) {
            break;
        }
    }
    std::shared_ptr<const Snapshot> made = co_await guardedBy(this, onWorker([builder] { return builder->finish(); }));
    co_return m_changes == startedAt ? made : std::shared_ptr<const Snapshot>();
}

QCoro::Task<std::shared_ptr<const CatalogSearchIndex::Snapshot>> CatalogSearchIndex::readChanged(quint64 startedAt,
                                                                                                  QSet<qint64> ids)
{
    db::QueryResult rows = co_await guardedBy(this, m_database.select(CatalogDao::searchKeysQuery(ids.values())));
    const db::QueryResult count = co_await guardedBy(this, m_database.select(CatalogDao::itemCountQuery()));
    if (m_changes != startedAt) {
        co_return std::shared_ptr<const Snapshot>();
    }
    std::shared_ptr<const Snapshot> made = co_await guardedBy(
        this, onWorker([old = m_snapshot, ids = std::move(ids), rows = std::move(rows), stored = count.at(0, 0).integer()] {
            return merged(*old, ids, rows, stored);
        }));
    co_return m_changes == startedAt ? made : std::shared_ptr<const Snapshot>();
}

} // namespace zarvo
