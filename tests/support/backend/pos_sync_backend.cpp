/*
 * Plays the server end of a till's synchronisation on top of SQLite: paged downloads, a change
 * feed and idempotent pushes. Downloads walk ps_records by id, while the feed walks ps_changes by
 * sync_id. A put or delete of an item, customer or function type writes to both, but categories
 * and the bulk seed leave the feed alone. A push is checked first, then numbered against its
 * certificate's chain if it carries an invoice, then stored together with its answer under the
 * idempotency key, from which a resend is answered. Scripted refusals, feed faults and the lists
 * of what arrived live in memory, the rest in the tables.
 */
#include "pos_sync_backend.h"

#include "ean13.h"

#include "backend_store.h"

#include <QDateTime>
#include <QSet>
#include <QUrlQuery>
#include <QUuid>

#include <sqlite3.h>
#include <stdexcept>
#include <tuple>

namespace zarvo::devbackend {

using nlohmann::json;

namespace {

// One prepared statement, finalized when it leaves scope, so an early return or an exception can't
// leave it open. Parameters count from 1 and columns from 0, as in SQLite itself.
class SyncSql {
public:
    SyncSql(sqlite3* db, const char* sql) : m_db(db)
    {
        // A failed prepare leaves m_stmt null, so throwing here leaks nothing even though the
        // destructor won't run.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("pos sync back-end SQL: ") + sqlite3_errmsg(db));
        }
    }
    ~SyncSql() { sqlite3_finalize(m_stmt); }
    SyncSql& bind(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy, which the callers need: many bind a
        // temporary such as record.dump() that is gone before step() runs.
        sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    SyncSql& bind(int index, qint64 value)
    {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    bool step()
    {
        // True means a row is ready to read, false that the statement has finished. Everything
        // else, a broken constraint or a busy database for example, becomes an exception, so
        // callers need not look at return codes.
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            throw std::runtime_error(std::string("pos sync back-end SQL: ") + sqlite3_errmsg(m_db));
        }
        return rc == SQLITE_ROW;
    }
    void reset()
    {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so a
        // statement used in a loop must pass through here between rounds. Clearing the bindings
        // keeps a value of the last round from leaking into the next.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    [[nodiscard]] qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    [[nodiscard]] bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    [[nodiscard]] std::string text(int column) const
    {
        // The text is fetched before its byte count, the order SQLite asks for, since fetching may
        // convert the value and change its length. NULL comes back as an empty string; isNull()
        // tells the two apart.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return data ? std::string(data, size_t(sqlite3_column_bytes(m_stmt, column))) : std::string();
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

QByteArray syncBytes(const json& value) { return QByteArray::fromStdString(value.dump()); }

PosSyncBackend::Answer syncError(int status, const char* en, const char* ar)
{
    return {status, syncBytes(json{{"message", {{"en", en}, {"ar", ar}}}})};
}

std::string nowIso() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(); }

// Safe to ask of a null or non-object value: the checks run left to right, so at() is reached only
// when the key exists. The push checks rely on this for blocks the sender left out.
bool isText(const json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object.at(key).is_string();
}

bool isList(const json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object.at(key).is_array();
}

// Turns the feed's singular entity name into the plural key of the page. Whatever isn't listed
// falls through to "categories", a key that changes() leaves out of its page.
std::string kindOfEntity(const QString& entity)
{
    if (entity == QLatin1String("item")) {
        return "items";
    }
    if (entity == QLatin1String("customer")) {
        return "customers";
    }
    if (entity == QLatin1String("function_type")) {
        return "function_types";
    }
    return "categories";
}

} // namespace

// The tables are created only where missing, so a store that already holds data can be opened
// again and keeps its records, change log and remembered keys.
PosSyncBackend::PosSyncBackend(BackendStore& store, Routes routes)
    : m_db(store.handle()), m_routes(std::move(routes))
{
    // The kinds share one table, so an id is unique within its kind only: item 5 and customer 5
    // are two rows.
    exec("CREATE TABLE IF NOT EXISTS ps_records (kind TEXT NOT NULL, id INTEGER NOT NULL, body TEXT NOT NULL, "
         "PRIMARY KEY (kind, id))");
    exec("CREATE TABLE IF NOT EXISTS ps_changes (sync_id INTEGER PRIMARY KEY AUTOINCREMENT, entity TEXT NOT NULL, "
         "entity_id INTEGER NOT NULL, body TEXT NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS ps_documents (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, "
         "uuid TEXT, body TEXT NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS ps_keys (key TEXT PRIMARY KEY, answer TEXT NOT NULL, applies INTEGER NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS ps_chain (fingerprint TEXT PRIMARY KEY, last_icv INTEGER NOT NULL)");
    // Must follow the CREATE statements, because SQLite makes sqlite_sequence along with the first
    // AUTOINCREMENT table. With 700000 as the last used number the first document gets id 700001;
    // a sequence that already exists is left as it is.
    exec("CREATE TABLE IF NOT EXISTS ps_accepted (seq INTEGER PRIMARY KEY AUTOINCREMENT, fingerprint TEXT, icv INTEGER)");
    // Back-end ids of pushed orders start well away from anything seeded.
    exec("INSERT INTO sqlite_sequence (name, seq) SELECT 'ps_documents', 700000 WHERE NOT EXISTS "
         "(SELECT 1 FROM sqlite_sequence WHERE name = 'ps_documents')");
}

void PosSyncBackend::exec(const char* sql) const
{
    char* message = nullptr;
    // The message belongs to SQLite and has to be freed by hand, hence the copy before the throw.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error("pos sync back-end SQL: " + text);
    }
}

bool PosSyncBackend::isPushRoute(const QString& path) const
{
    return path == m_routes.orders || path == m_routes.creditNotes || path == m_routes.pushCustomers;
}

// Has to name the same paths as route(): a path added to one and not the other would be claimed
// here and then get no answer, or the reverse.
bool PosSyncBackend::isSyncRoute(const QString& method, const QString& path) const
{
    if (method == QLatin1String("GET")) {
        return path == m_routes.changes || path == m_routes.categories || path == m_routes.functionTypes ||
               path == m_routes.items || path == m_routes.customers;
    }
    return method == QLatin1String("POST") && isPushRoute(path);
}

// Dispatches by method and exact path; no value means the request isn't one of these routes. The
// path has to arrive without its query, which is passed on separately.
std::optional<PosSyncBackend::Answer> PosSyncBackend::route(const QString& tenant, const QString& method,
                                                            const QString& path, const QString& query,
                                                            const QByteArray& idempotencyKey, const QByteArray& body)
{
    if (method == QLatin1String("GET")) {
        if (path == m_routes.changes) {
            return changes(query);
        }
        if (path == m_routes.categories) {
            return bootstrap(QStringLiteral("categories"), query);
        }
        if (path == m_routes.functionTypes) {
            return bootstrap(QStringLiteral("function_types"), query);
        }
        if (path == m_routes.items) {
            return bootstrap(QStringLiteral("items"), query);
        }
        if (path == m_routes.customers) {
            return bootstrap(QStringLiteral("customers"), query);
        }
        return std::nullopt;
    }
    if (method == QLatin1String("POST") && isPushRoute(path)) {
        return push(tenant, path, idempotencyKey, body);
    }
    return std::nullopt;
}

// The head of the change log, 0 while it is empty. AUTOINCREMENT never hands out a number twice,
// so a cursor a device holds can't come to mean another change.
qint64 PosSyncBackend::latestSyncId() const
{
    SyncSql sql(m_db, "SELECT COALESCE(MAX(sync_id), 0) FROM ps_changes");
    sql.step();
    return sql.integer(0);
}

void PosSyncBackend::logChange(const QString& entity, qint64 id, const json& data)
{
    SyncSql sql(m_db, "INSERT INTO ps_changes (entity, entity_id, body) VALUES (?, ?, ?)");
    sql.bind(1, entity.toStdString()).bind(2, id).bind(3, data.dump());
    sql.step();
}

// Inserts the record or replaces the whole body of the one with the same id; nothing is merged.
// Despite its name, `table` is the value of the kind column. An empty `entity` means the change
// stays out of the feed. The record must carry an integer "id", otherwise at() or get() throws.
void PosSyncBackend::put(const char* table, const QString& entity, const json& record)
{
    SyncSql sql(m_db, "INSERT INTO ps_records (kind, id, body) VALUES (?, ?, ?) ON CONFLICT (kind, id) DO UPDATE SET body = excluded.body");
    sql.bind(1, std::string(table)).bind(2, record.at("id").get<qint64>()).bind(3, record.dump());
    sql.step();
    if (!entity.isEmpty()) {
        logChange(entity, record.at("id").get<qint64>(), record);
    }
}

void PosSyncBackend::putCategory(const json& category) { put("categories", {}, category); }
void PosSyncBackend::putItem(const json& item) { put("items", QStringLiteral("item"), item); }

// Goes through putItem, so running it again rewrites the same three records but adds three more
// entries to the change log.
void PosSyncBackend::putDemoItems()
{
    for (const auto& [id, en, ar, barcode, price] :
         {std::tuple{9001, "Arabic coffee, 250 g", "قهوة عربية ٢٥٠ غ", "6281000000011", 35.0},
          std::tuple{9002, "Dates box", "علبة تمر", "6281000000028", 12.61},
          std::tuple{9003, "Cardamom", "هيل", "6281000000035", 9.5}}) {
        putItem({{"id", id},
                 {"name", {{"en", en}, {"ar", ar}}},
                 {"sku", std::string("DEMO-") + barcode},
                 {"barcode", barcode},
                 {"price", price},
                 {"tax_percent", 15},
                 {"type", "product"},
                 {"is_active", 1}});
    }
}
void PosSyncBackend::putCustomer(const json& customer) { put("customers", QStringLiteral("customer"), customer); }
void PosSyncBackend::putFunctionType(const json& functionType)
{
    put("function_types", QStringLiteral("function_type"), functionType);
}

// The row goes, and the feed gets a small tombstone instead, which is how a device that already
// downloaded the item learns of it. The tombstone is logged even if no such item was held.
void PosSyncBackend::deleteItem(qint64 id)
{
    SyncSql sql(m_db, "DELETE FROM ps_records WHERE kind = 'items' AND id = ?");
    sql.bind(1, id);
    sql.step();
    logChange(QStringLiteral("item"), id, json{{"id", id}, {"is_deleted", true}, {"deleted_at", nowIso()}});
}

void PosSyncBackend::deleteCustomer(qint64 id)
{
    SyncSql sql(m_db, "DELETE FROM ps_records WHERE kind = 'customers' AND id = ?");
    sql.bind(1, id);
    sql.step();
    // The flag is the number 1 here and the boolean true for items, so a reader of the feed meets
    // both forms.
    logChange(QStringLiteral("customer"), id, json{{"id", id}, {"is_deleted", 1}, {"deleted_at", nowIso()}});
}

std::optional<json> PosSyncBackend::item(qint64 id) const
{
    SyncSql sql(m_db, "SELECT body FROM ps_records WHERE kind = 'items' AND id = ?");
    sql.bind(1, id);
    return sql.step() ? std::optional<json>(json::parse(sql.text(0))) : std::nullopt;
}

std::optional<json> PosSyncBackend::customer(qint64 id) const
{
    SyncSql sql(m_db, "SELECT body FROM ps_records WHERE kind = 'customers' AND id = ?");
    sql.bind(1, id);
    return sql.step() ? std::optional<json>(json::parse(sql.text(0))) : std::nullopt;
}

// Fills the store in one transaction, writing straight to ps_records: none of it shows in the
// change feed, only in the paged downloads. Categories, customers and function types use fixed ids
// and are replaced on a second run, while items take ids not yet held, so that run adds more of
// them. What is seeded depends only on the arguments and the items held.
void PosSyncBackend::seedCatalog(int categories, int items, int customers)
{
    exec("BEGIN");
    try {
        // Prepared once and reused for each row. It is declared inside the try block so that an
        // exception finalizes it before ROLLBACK runs.
        SyncSql insert(m_db, "INSERT OR REPLACE INTO ps_records (kind, id, body) VALUES (?, ?, ?)");
        const auto add = [&insert](const char* kind, qint64 id, const json& body) {
            insert.bind(1, std::string(kind)).bind(2, id).bind(3, body.dump());
            insert.step();
            insert.reset();
        };
        for (int c = 1; c <= categories; ++c) {
            // The first three categories are roots and the later ones hang under them in turn: 4
            // under 2, 5 under 3, 6 under 1.
            add("categories", c,
                json{{"id", c},
                     {"name", {{"en", "Category " + std::to_string(c)}, {"ar", "صنف " + std::to_string(c)}}},
                     {"is_active", true},
                     {"parent_id", c > 3 ? json(1 + c % 3) : json(nullptr)}});
        }
        // Bilingual names from a shelf of words, a valid EAN-13 each; every
        // 25th item inactive (found by its code, never listed), every 40th a
        // voucher (a type the till hides), every 7th with a subcategory.
        static const char* const kWords[][2] = {
            {"Arabic coffee", "قهوة عربية"}, {"Sukkari dates", "تمر سكري"}, {"Karak tea", "شاي كرك"},
            {"Sidr honey", "عسل سدر"},       {"Cardamom", "هيل"},           {"Saffron", "زعفران"},
            {"Laban", "لبن"},                {"Rose water", "ماء الورد"},   {"Pistachio maamoul", "معمول بالفستق"},
            {"Frankincense", "لبان"},        {"Mint", "نعناع"},             {"Date cake", "كعكة التمر"}};
        // Items already held (the demonstration's) keep their ids: the
        // seeded ones take the ids around them.
        QSet<qint64> held;
        {
            SyncSql ids(m_db, "SELECT id FROM ps_records WHERE kind = 'items'");
            while (ids.step()) {
                held.insert(ids.integer(0));
            }
        }
        qint64 id = 0;
        for (int i = 1; i <= items; ++i) {
            // The increment sits in the condition, so the id moves on by at least one for each
            // item and further past held ones: with 2 held, the items get 1, 3 and 4.
            while (held.contains(++id)) {
            }
            // json::array is spelled out so that the braces give a list holding one object and not
            // the object itself. The max() keeps the modulo from dividing by zero when no
            // categories are asked for.
            json links = json::array({{{"id", 1 + i % std::max(categories, 1)}}});
            if (i % 5 == 0 && categories > 1) {
                // The neighbour of the first link, so the two always differ once there are two
                // categories: with 8 of them, item 5 is linked to 6 and 7.
                links.push_back({{"id", 1 + (i + 1) % categories}});
            }
            if (i % 7 == 0 && categories > 3) {
                // Picks among the categories from 4 up, the ones with a parent: with 8 categories,
                // item 7 gets 4 + 7 % 5 = 6.
                links.push_back({{"id", 4 + i % (categories - 3)}});
            }
            const auto& word = kWords[size_t(i) % std::size(kWords)];
            const std::string number = std::to_string(id);
            json body{{"id", id},
                      {"name", {{"en", std::string(word[0]) + " " + number}, {"ar", std::string(word[1]) + " " + number}}},
                      {"sku", "SKU-" + number},
                      {"barcode", test::ean13(QStringLiteral("628%1").arg(id, 9, 10, QLatin1Char('0'))).toStdString()},
                      {"price", double(100 + i % 900) / 4.0},
                      {"tax_percent", 15},
                      {"type", i % 40 == 0 ? "voucher" : "product"},
                      {"is_active", i % 25 == 0 ? 0 : 1},
                      {"quantity", 50 + i % 20},
                      {"categories", links},
                      {"image_view_url", "https://demo.zarvodesk.sa/media/item-" + number + ".png"}};
            if (i % 11 == 0) {
                body["description"] = {{"en", "Packed in Qassim"}, {"ar", "معبأ في القصيم"}};
            }
            if (i % 13 == 0) {
                body["alert_title"] = {{"en", "Check the expiry date"}, {"ar", "تحقق من تاريخ الانتهاء"}};
            }
            add("items", id, body);
        }
        // Saudi mobiles written the ways cashiers and imports write them.
        const auto phoneOf = [](int c) -> QString {
            // A 5 and eight padded digits, so customer 8 has 500000008, written as +966 50 000
            // 0008. The five spellings differ only in prefix and spacing, and phoneDigits() brings
            // them all back to the same nine digits.
            const QString local = QStringLiteral("5%1").arg(c, 8, 10, QLatin1Char('0'));
            switch (c % 5) {
            case 0: return QStringLiteral("+966") + local;
            case 1: return u'0' + local;
            case 2: return QStringLiteral("00966") + local;
            case 3: return QStringLiteral("+966 %1 %2 %3").arg(local.left(2), local.mid(2, 3), local.mid(5));
            default: return QStringLiteral("966") + local;
            }
        };
        static const char* const kFirstNames[] = {"Sara", "عبدالله", "Omar", "نورة", "Khalid", "ريم"};
        for (int c = 1; c <= customers; ++c) {
            const std::string first = kFirstNames[size_t(c) % std::size(kFirstNames)];
            const std::string last = std::to_string(c);
            // The number padded to twelve digits fills the last group of the uuid, so a customer
            // keeps the same uuid from one seeding to the next.
            json body{{"id", c},
                      {"uuid", "c0000000-0000-4000-8000-" + QString::number(c).rightJustified(12, u'0').toStdString()},
                      {"global_id", "G-" + std::to_string(c)},
                      {"full_name", first + " " + last},
                      {"first_name", first},
                      {"last_name", last},
                      {"phone_number", phoneOf(c).toStdString()},
                      {"is_active", true},
                      {"points", c % 7}};
            if (c % 3 == 0) {
                body["email"] = "customer" + last + "@example.sa";
            }
            add("customers", c, body);
        }
        add("function_types", 1,
            json{{"id", 1},
                 {"entity", "location"},
                 {"key", "shop"},
                 {"label", {{"en", "Shop"}, {"ar", "متجر"}}},
                 {"features", {{"pos_enabled", true}}},
                 {"order_index", 1}});
        add("function_types", 2,
            json{{"id", 2}, {"entity", "item"}, {"key", "product"}, {"label", {{"en", "Product"}}}, {"order_index", 2}});
        // Vouchers are sold elsewhere: the till hides them.
        add("function_types", 3,
            json{{"id", 3},
                 {"entity", "item"},
                 {"key", "voucher"},
                 {"label", {{"en", "Voucher"}, {"ar", "قسيمة"}}},
                 {"features", {{"is_available_for_pos", false}}},
                 {"order_index", 3}});
        exec("COMMIT");
    } catch (...) {
        exec("ROLLBACK");
        // Passed on after the rollback, so the caller hears of the failure and the store is left
        // without a half-written catalog.
        throw;
    }
}

// The back-end's own comparison form of a phone number: its digits without
// a leading "00", then "966", then one "0".
QString phoneDigits(const QString& phone)
{
    // Each prefix is taken off at most once and the order matters: 00966500000007 loses "00", then
    // "966", and 0500000006 only its "0", leaving nine digits both times. Only the digits 0 to 9
    // count, so a plus sign, spaces and Arabic-Indic digits drop out. A search of just "0" or
    // "966" ends up empty.
    QString digits;
    for (const QChar c : phone) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
        }
    }
    for (const QString& prefix : {QStringLiteral("00"), QStringLiteral("966"), QStringLiteral("0")}) {
        if (digits.startsWith(prefix)) {
            digits.remove(0, prefix.size());
        }
    }
    return digits;
}

// A customer search matches the name and e-mail as typed (any case) and
// the phone number by its digits; nothing else of the record.
bool customerMatches(const json& record, const QString& search)
{
    for (const char* key : {"full_name", "first_name", "last_name", "email"}) {
        if (isText(record, key) && QString::fromStdString(record.at(key).get<std::string>()).contains(search, Qt::CaseInsensitive)) {
            return true;
        }
    }
    // The record's number only has to contain these digits, so part of a number is enough. The
    // emptiness test is essential: every string contains the empty one, and a search without
    // digits, such as a name, would otherwise match every customer with a phone number.
    const QString wanted = phoneDigits(search);
    return !wanted.isEmpty() && isText(record, "phone_number") &&
           phoneDigits(QString::fromStdString(record.at("phone_number").get<std::string>())).contains(wanted);
}

qint64 PosSyncBackend::recordCount(const std::string& kind)
{
    // Counting 100,000 rows takes about 8 ms, and a first download asks for
    // the total on every one of its 1,000 pages. The counts are kept until
    // a row changes: through this connection (its change counter) or any
    // other (the database's data version, which every commit moves on).
    unsigned int dataVersion = 0;
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion);
    const std::pair<qint64, unsigned int> now{sqlite3_total_changes64(m_db), dataVersion};
    // Neither number tells which kind changed, so a difference drops the counts of all kinds. A
    // write to another table drops them too, which costs one new count and never gives a stale
    // one.
    if (now != m_recordCountsTakenAt) {
        m_recordCounts.clear();
        m_recordCountsTakenAt = now;
    }
    const auto known = m_recordCounts.find(kind);
    if (known != m_recordCounts.end()) {
        return known->second;
    }
    SyncSql count(m_db, "SELECT COUNT(*) FROM ps_records WHERE kind = ?");
    count.bind(1, kind);
    count.step();
    return m_recordCounts[kind] = count.integer(0);
}

// One page of a kind in id order, starting after the cursor. Walking by id and not by offset means
// that rows added or deleted between two pages don't shift the ones still to come.
PosSyncBackend::Answer PosSyncBackend::bootstrap(const QString& dataset, const QString& query)
{
    const QUrlQuery params(query);
    // A missing or unreadable per_page converts to 0 and is raised to 1, so such a request gets
    // pages of one record.
    const int perPage = std::clamp(params.queryItemValue(QStringLiteral("per_page")).toInt(), 1, 5000);
    // Cursors are opaque to the device: "c" and the last id sent.
    const qint64 after = params.queryItemValue(QStringLiteral("cursor")).mid(1).toLongLong();
    const QString search = params.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded);
    const std::string kind = dataset.toStdString();
    const bool customerSearch = dataset == QLatin1String("customers") && !search.isEmpty();
    // Looks at per_page as sent and not at the clamped value, and applies to customer searches
    // only: a plain customer download may ask for up to 5000.
    if (customerSearch && params.queryItemValue(QStringLiteral("per_page")).toInt() > kCustomerSearchMaxPage) {
        return syncError(422, "per_page may not be greater than 200", "لا يجوز أن يزيد عدد العناصر في الصفحة على 200");
    }

    // A record is stored as its JSON's dump, which a parse and a dump give
    // back byte for byte: a page lists the stored texts as they are and
    // parses a record only to search it (most of a page's time went to
    // parsing and dumping its records again).
    std::string records;
    int listed = 0;
    bool more = false;
    qint64 lastId = 0;
    {
        SyncSql sql(m_db, "SELECT id, body FROM ps_records WHERE kind = ? AND id > ? ORDER BY id LIMIT ?");
        // One row more than the page holds is asked for, just to learn whether anything follows.
        // Without a search, ids 5, 6 and 9 at two a page give 5 and 6, and the third row sets
        // `more` and the cursor "c6".
        sql.bind(1, kind).bind(2, after).bind(3, qint64(perPage) + 1);
        while (sql.step()) {
            if (listed == perPage) {
                more = true;
                break;
            }
            std::string body = sql.text(1);
            if (customerSearch ? !customerMatches(json::parse(body), search)
                               : !search.isEmpty() &&
                                     QString::fromStdString(body).indexOf(search, 0, Qt::CaseInsensitive) < 0) {
                continue;
            }
            lastId = sql.integer(0);
            records += listed++ == 0 ? "" : ",";
            records += body;
        }
    }
    // The total counts the whole kind, whatever the search or the cursor. The conditional needs
    // json on both sides, as a string and a null have no common type.
    const json pagination = {{"next_cursor", more ? json("c" + std::to_string(lastId)) : json(nullptr)},
                             {"has_more_pages", more},
                             {"total_" + kind + "_rows", recordCount(kind)}};
    // As json{{"status", ...}, {"latest_sync_id", ...}, {"data", {{kind, [...]}, {"pagination", ...}}}}
    // dumps it: keys in order, no spaces (every kind sorts before "pagination").
    const std::string page = R"({"data":{")" + kind + R"(":[)" + records + R"(],"pagination":)" + pagination.dump() +
                             R"(},"latest_sync_id":)" + std::to_string(latestSyncId()) + R"(,"status":"success"})";
    return {200, QByteArray::fromStdString(page)};
}

PosSyncBackend::Answer PosSyncBackend::changes(const QString& query)
{
    // Scripted faults are used up one per request, in the order they were queued, and a request
    // with none waiting is answered normally.
    std::optional<FeedFault> fault;
    if (!m_feedFaults.empty()) {
        fault = m_feedFaults.front();
        m_feedFaults.erase(m_feedFaults.begin());
    }
    // The failure is told in the body under HTTP status 200, so a client that looks at the status
    // code alone would take it for a page. It returns before the page is noted in m_servedPages.
    if (fault == FeedFault::errorPage) {
        return {200, syncBytes(json{{"status", "error"}, {"type", "server"}, {"message", "feed unavailable"}})};
    }
    const QUrlQuery params(query);
    const int limit = std::clamp(params.queryItemValue(QStringLiteral("limit")).toInt(), 1, 5000);
    // Presence is what counts: without the parameter the page is empty and points at the log's
    // head, whereas last_sync_id=0 replays the log from its beginning.
    const bool hasCursor = params.hasQueryItem(QStringLiteral("last_sync_id"));
    qint64 after = params.queryItemValue(QStringLiteral("last_sync_id")).toLongLong();
    // Notes the cursor as the device sent it, before the repeat below may move it back.
    ServedPage served{hasCursor ? std::optional<qint64>(after) : std::nullopt, std::nullopt};
    // The second half of the sendTwice fault, one request later: a device asking from 12 is served
    // from 11, so change 12 comes again. The flag is cleared at once, so it happens once, and a
    // request with cursor 0 leaves it waiting.
    if (m_repeatLastChange && after > 0) {
        --after;
        m_repeatLastChange = false;
    }
    json data = {{"items", json::array()}, {"customers", json::array()}, {"pos", json::array()},
                 {"function_types", json::array()}};
    // Starts at the cursor so that a page without changes hands the same position back and the
    // device doesn't move.
    qint64 last = hasCursor ? after : latestSyncId();
    int taken = 0;
    bool more = false;
    SyncSql sql(m_db, "SELECT sync_id, entity, body FROM ps_changes WHERE sync_id > ? ORDER BY sync_id LIMIT ?");
    sql.bind(1, hasCursor ? after : latestSyncId()).bind(2, qint64(limit) + 1);
    while (sql.step()) {
        if (taken == limit) {
            more = true;
            break;
        }
        const json body = json::parse(sql.text(2));
        const std::string key = kindOfEntity(QString::fromStdString(sql.text(1)));
        // The page has no list for categories. Such an entry is left out, yet it still counts
        // towards the limit and moves the position on, so the device gets past it.
        if (key != "categories") {
            data[key].push_back(body);
            if (fault == FeedFault::sendTwice && taken == 0) {
                data[key].push_back(body);
            }
        }
        last = sql.integer(0);
        ++taken;
    }
    if (fault == FeedFault::sendTwice) {
        m_repeatLastChange = true;
    }
    json page = {{"status", "success"}, {"has_more", more}, {"data", std::move(data)}};
    // Under this fault the position is missing from the page, and the note in m_servedPages keeps
    // its `last` empty to match.
    if (fault != FeedFault::noLastSyncId) {
        page["last_sync_id"] = last;
        served.last = last;
    }
    m_servedPages.push_back(served);
    return {200, syncBytes(page)};
}

// Queues one entry for each of the next `count` invoices to arrive. An entry with an empty code
// refuses nothing: acknowledge() then accepts the invoice, and push() holds the acknowledgement
// back from the first answer.
void PosSyncBackend::refuseNextInvoices(int count, const QString& code, bool retryable)
{
    for (int i = 0; i < count; ++i) {
        m_refusals.push_back({code, retryable});
    }
}

// Decides on one invoice block. Each certificate fingerprint has its own counter, starting at 0:
// after icv 4, a 6 is refused as a gap that expects 5, a 5 moves the counter, and a 4 or lower
// changes nothing in the tables. `refusedForNow` tells push() to store nothing, so the device can
// send the same push again.
std::optional<json> PosSyncBackend::acknowledge(const json& zatca, bool& refusedForNow)
{
    refusedForNow = false;
    const std::string chain = zatca.value("certificate_fingerprint", std::string());
    const qint64 icv = zatca.value("icv", qint64(0));
    // Noted before the decision, so arrivedIcvs() also lists invoices that were refused.
    m_arrivals.emplace_back(QString::fromStdString(chain), icv);
    std::optional<Refusal> scripted;
    if (!m_refusals.empty()) {
        scripted = m_refusals.front();
        m_refusals.erase(m_refusals.begin());
    }
    // A retryable refusal has to come before the chain is touched: the invoice will be sent again
    // with the same icv, which must still be the next one.
    if (scripted && !scripted->code.isEmpty() && scripted->retryable) {
        refusedForNow = true;
        return json{{"accepted", false}, {"code", scripted->code.toStdString()}, {"message", "scripted refusal"},
                    {"retryable", true}};
    }
    qint64 lastIcv = 0;
    {
        SyncSql sql(m_db, "SELECT last_icv FROM ps_chain WHERE fingerprint = ?");
        sql.bind(1, chain);
        if (sql.step()) {
            lastIcv = sql.integer(0);
        }
    }
    if (icv > lastIcv + 1) {
        m_icvGapRefusals.push_back({QString::fromStdString(chain), icv, lastIcv + 1});
        refusedForNow = true;
        return json{{"accepted", false},
                    {"code", "ICV_GAP"},
                    {"message", "an earlier invoice has not arrived"},
                    {"retryable", true},
                    {"next_icv_expected", lastIcv + 1}};
    }
    // The number counts as used even when a final refusal follows below, otherwise the next
    // invoice would be refused as a gap. For the same reason ps_accepted also holds the icvs of
    // finally refused invoices.
    if (icv == lastIcv + 1) {
        SyncSql sql(m_db, "INSERT INTO ps_chain (fingerprint, last_icv) VALUES (?, ?) ON CONFLICT (fingerprint) DO UPDATE "
                      "SET last_icv = excluded.last_icv");
        sql.bind(1, chain).bind(2, icv);
        sql.step();
        SyncSql accepted(m_db, "INSERT INTO ps_accepted (fingerprint, icv) VALUES (?, ?)");
        accepted.bind(1, chain).bind(2, icv);
        accepted.step();
    }
    if (scripted && !scripted->code.isEmpty()) {
        return json{{"accepted", false}, {"code", scripted->code.toStdString()}, {"message", "scripted refusal"},
                    {"retryable", false}};
    }
    json accepted = {{"accepted", true}, {"reporting_status", "REPORTED"}, {"code", "OK"}};
    if (scripted) {
        // Kept with the stored answer; this one answer goes out without it.
        accepted["_withheld"] = true;
    }
    return accepted;
}

// Handles the first payload entry of a customer, order or credit note push. Refusals with 422 and
// retryable invoice refusals leave no entry in ps_keys, so the same key can be sent again and is
// then handled afresh. Once stored, a key is bound to its answer.
PosSyncBackend::Answer PosSyncBackend::push(const QString& tenant, const QString& path, const QByteArray& idempotencyKey,
                                            const QByteArray& body)
{
    if (idempotencyKey.isEmpty()) {
        return syncError(422, "The Idempotency-Key header is required", "ترويسة مفتاح عدم التكرار مطلوبة");
    }
    const std::string key = idempotencyKey.toStdString();
    {
        SyncSql seen(m_db, "SELECT answer FROM ps_keys WHERE key = ?");
        seen.bind(1, key);
        // A known key is answered before the body is even parsed, so a resend changes nothing and
        // repeats the first result, marked "duplicate".
        if (seen.step()) {
            json answer = json::parse(seen.text(0));
            answer["results"][0]["status"] = "duplicate";
            return {200, syncBytes(answer)};
        }
    }
    // With exceptions off, a malformed body yields a discarded value, which is not an object and
    // so ends in the same 422 as a missing payload.
    const json request = json::parse(body.toStdString(), nullptr, false);
    if (!request.is_object() || !isList(request, "payload") || request.at("payload").empty() ||
        !request.at("payload")[0].is_object()) {
        return syncError(422, "The payload is missing", "البيانات مفقودة");
    }
    const json& item = request.at("payload")[0];
    json result = {{"status", "created"}};
    json stored;
    std::string kind;

    if (path == m_routes.pushCustomers) {
        // value() returns a copy or, without the key, a null; binding it to a const reference
        // keeps that temporary alive to the end of the block.
        const json& customer = item.value("customer", json());
        if (!isText(customer, "phone_number") || !isText(customer, "full_name")) {
            return syncError(422, "The customer needs a phone number and a name", "العميل يحتاج رقم هاتف واسمًا");
        }
        SyncSql next(m_db, "SELECT COALESCE(MAX(id), 0) + 1 FROM ps_records WHERE kind = 'customers'");
        next.step();
        // Pushed customers start at 900000, so the first gets 900000 and the next 900001.
        // pushedCustomers() finds them by this same bound, so the two numbers must change
        // together.
        const qint64 id = std::max<qint64>(next.integer(0), 900000);
        stored = customer;
        stored["id"] = id;
        stored["uuid"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        stored["global_id"] = "G-" + std::to_string(id);
        stored["is_active"] = true;
        stored["points"] = 0;
        stored.erase("type");
        stored["type"] = "customer";
        // Opened here and committed at the end of the method, so the customer, its feed entry and
        // the remembered key are written together.
        exec("BEGIN");
        putCustomer(stored);
        result["customer"] = stored;
    } else {
        const bool creditNote = path == m_routes.creditNotes;
        kind = creditNote ? "credit_note" : "order";
        if (creditNote) {
            if (!isText(item, "original_invoice_uuid") || !isList(item, "lines") || !isList(item, "refund_tenders")) {
                return syncError(422, "The credit note is incomplete", "إشعار الدائن غير مكتمل");
            }
            // Asked before the invoice block is acknowledged, so a refused credit note uses up no
            // icv.
            if (m_creditNoteCheck) {
                if (std::optional<Answer> refused = m_creditNoteCheck(tenant, item)) {
                    return *refused;
                }
            }
            stored = item;
        } else {
            const json& order = item.value("order", json());
            if (item.value("entity", std::string()) != "order" || !isText(order, "uuid") || !isList(item, "order_lines") ||
                !isList(item, "payment_tenders")) {
                return syncError(422, "The order is incomplete", "الطلب غير مكتمل");
            }
            // A line without an item_id, or with a null one, passes as it is; a given id must be
            // an integer and name an item still held.
            for (const json& line : item.at("order_lines")) {
                if (line.contains("item_id") && !line.at("item_id").is_null() &&
                    (!line.at("item_id").is_number_integer() || !this->item(line.at("item_id").get<qint64>()))) {
                    return syncError(422, "An order line names an unknown item", "سطر في الطلب يشير إلى منتج غير معروف");
                }
            }
            const json& customerId = order.value("customer_id", json());
            if (!customerId.is_null() &&
                (!customerId.is_number_integer() || customerId.get<qint64>() <= 0 || !customer(customerId.get<qint64>()))) {
                // Kept for later inspection, with 0 standing in where the id was not an integer.
                m_unknownCustomerRefusals.push_back({QString::fromStdString(order.value("uuid", std::string())),
                                                     customerId.is_number_integer() ? customerId.get<qint64>() : 0});
                return syncError(422, "The order names an unknown customer", "الطلب يشير إلى عميل غير معروف");
            }
            stored = order;
            stored["status"] = "completed";
            stored["order_items"] = item.at("order_lines");
            json tenders = json::array();
            // Each tender is copied because the request is const, and the card digits are taken
            // off the copy: neither the stored order nor the answer carries them.
            for (json tender : item.at("payment_tenders")) {
                tender.erase("last_four_digits_of_card_number");
                tenders.push_back(std::move(tender));
            }
            stored["payment_tenders"] = std::move(tenders);
        }
        if (item.contains("zatca") && item.at("zatca").is_object()) {
            bool refusedForNow = false;
            const std::optional<json> ack = acknowledge(item.at("zatca"), refusedForNow);
            if (ack) {
                result["zatca"] = *ack;
            }
            if (refusedForNow) {
                // Nothing is kept: the device sends it again, under the same key.
                return {200, syncBytes(json{{"status", "success"}, {"results", json::array({result})}})};
            }
        }
        exec("BEGIN");
        SyncSql insert(m_db, "INSERT INTO ps_documents (kind, uuid, body) VALUES (?, ?, ?)");
        insert.bind(1, kind).bind(2, stored.value("uuid", std::string())).bind(3, stored.dump());
        insert.step();
        // The id exists only after the insert, so the body is written twice, the second time with
        // its id inside. It must be read right after the insert, as another one on this connection
        // would replace it.
        const qint64 id = sqlite3_last_insert_rowid(m_db);
        stored["id"] = id;
        SyncSql update(m_db, "UPDATE ps_documents SET body = ? WHERE id = ?");
        update.bind(1, stored.dump()).bind(2, id);
        update.step();
        result[kind] = stored;
    }
    json answer = {{"status", "success"}, {"results", json::array({result})}};
    // Two versions of one answer: for a withheld acknowledgement the stored one keeps "zatca"
    // without its marker and the sent one has no "zatca" at all. The device sees the
    // acknowledgement once it sends the same key again.
    json sent = answer;
    if (result.contains("zatca") && result.at("zatca").value("_withheld", false)) {
        answer["results"][0]["zatca"].erase("_withheld");
        sent["results"][0].erase("zatca");
    }
    // A known key returned early above, so a new push stores 1 here. The conflict branch counts a
    // push applied a second time under its key, which appliesOf() and maxApplies() make visible.
    SyncSql remember(m_db, "INSERT INTO ps_keys (key, answer, applies) VALUES (?, ?, 1) ON CONFLICT (key) DO UPDATE SET "
                       "applies = applies + 1");
    remember.bind(1, key).bind(2, answer.dump());
    remember.step();
    exec("COMMIT");
    // Called after COMMIT, so the listener finds the document already stored. `kind` is empty for
    // a customer push, which therefore reports nothing here.
    if (!kind.empty() && m_kept) {
        m_kept(tenant, kind, item, result.contains("zatca") && result.at("zatca").value("accepted", false));
    }
    if (kind == "order" && m_orderStored) {
        // The location stands at the top of the request, beside the payload, and is passed on as 0
        // when it is missing or not an integer.
        const json& location = request.value("location_id", json());
        m_orderStored(tenant, location.is_number_integer() ? location.get<qint64>() : 0,
                      QString::fromUtf8(idempotencyKey), stored);
    }
    return {200, syncBytes(sent)};
}

// Oldest first, since document ids only grow. The bodies are the stored form, with id, status and
// order_items added.
json PosSyncBackend::orders() const
{
    json out = json::array();
    SyncSql sql(m_db, "SELECT body FROM ps_documents WHERE kind = 'order' ORDER BY id");
    while (sql.step()) {
        out.push_back(json::parse(sql.text(0)));
    }
    return out;
}

int PosSyncBackend::orderCount() const
{
    SyncSql sql(m_db, "SELECT COUNT(*) FROM ps_documents WHERE kind = 'order'");
    sql.step();
    return int(sql.integer(0));
}

json PosSyncBackend::creditNotes() const
{
    json out = json::array();
    SyncSql sql(m_db, "SELECT body FROM ps_documents WHERE kind = 'credit_note' ORDER BY id");
    while (sql.step()) {
        out.push_back(json::parse(sql.text(0)));
    }
    return out;
}

json PosSyncBackend::pushedCustomers() const
{
    json out = json::array();
    SyncSql sql(m_db, "SELECT body FROM ps_records WHERE kind = 'customers' AND id >= 900000 ORDER BY id");
    while (sql.step()) {
        out.push_back(json::parse(sql.text(0)));
    }
    return out;
}

// 0 means that no push was stored under this key, whether it was refused or never came.
int PosSyncBackend::appliesOf(const QString& idempotencyKey) const
{
    SyncSql sql(m_db, "SELECT applies FROM ps_keys WHERE key = ?");
    sql.bind(1, idempotencyKey.toStdString());
    return sql.step() ? int(sql.integer(0)) : 0;
}

std::vector<qint64> PosSyncBackend::acceptedIcvs(const QString& chain) const
{
    std::vector<qint64> out;
    SyncSql sql(m_db, "SELECT icv FROM ps_accepted WHERE fingerprint = ? ORDER BY seq");
    sql.bind(1, chain.toStdString());
    while (sql.step()) {
        out.push_back(sql.integer(0));
    }
    return out;
}

// In order of arrival, with repeats when an invoice was sent again. It reads the list in memory,
// so it knows only what reached this object, unlike acceptedIcvs(), which reads its table.
std::vector<qint64> PosSyncBackend::arrivedIcvs(const QString& chain) const
{
    std::vector<qint64> out;
    for (const auto& [arrivedChain, icv] : m_arrivals) {
        if (arrivedChain == chain) {
            out.push_back(icv);
        }
    }
    return out;
}

// 1 when each stored push was applied once, more when some key was applied again, 0 before the
// first one.
int PosSyncBackend::maxApplies() const
{
    SyncSql sql(m_db, "SELECT COALESCE(MAX(applies), 0) FROM ps_keys");
    sql.step();
    return int(sql.integer(0));
}

} // namespace zarvo::devbackend
