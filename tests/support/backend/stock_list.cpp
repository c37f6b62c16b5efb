/*
 * Answers the stock routes of the test back-end from two SQLite tables: stock_items holds the item
 * rows, source_items the items that can be added and their source quantities. Constructing a
 * StockList creates both tables and fills them for the demo tenant if they have no rows for it. A
 * request enters through route, which checks the token and, except for the filter lists, the
 * location in the body before calling a handler. The two list handlers share the search clause,
 * the paging check and the row builder. addStock moves quantity from source to stock and appends a
 * record, which additions reads back.
 */
#include "stock_list.h"

#include "backend_store.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <sqlite3.h>
#include <algorithm>
#include <array>
#include <variant>
#include <stdexcept>

namespace zarvo::devbackend {

using Json = nlohmann::ordered_json;

namespace {

// Owns one prepared statement and finalizes it on destruction; copying is forbidden because two
// owners would finalize the same handle. The usual order is bind, step, read columns, then reset
// before binding again. Errors while preparing or stepping are thrown as runtime_error.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) : m_db(db)
    {
        // SQLite keeps its own copy of the SQL, so callers may pass the c_str() of a temporary
        // string. On failure the handle is left null, so throwing from the constructor leaks
        // nothing.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("stock back-end SQL: ") + sqlite3_errmsg(db));
        }
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt& bind(int i, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once. Callers bind temporaries that are
        // gone before step runs, so a mere pointer would dangle.
        sqlite3_bind_text(m_stmt, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // The argument's type picks between the integer and the double overload. A plain int converts
    // equally well to both and would not compile, hence the qint64 and double casts at the call
    // sites.
    Stmt& bind(int i, qint64 value)
    {
        sqlite3_bind_int64(m_stmt, i, value);
        return *this;
    }
    Stmt& bind(int i, double value)
    {
        sqlite3_bind_double(m_stmt, i, value);
        return *this;
    }
    // True when a row is ready to read, false when the statement has finished. An UPDATE or INSERT
    // that worked therefore returns false, which is no sign of failure.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            throw std::runtime_error(std::string("stock back-end SQL: ") + sqlite3_errmsg(m_db));
        }
        return rc == SQLITE_ROW;
    }
    // sqlite3_reset alone keeps the old bindings. Clearing them turns each parameter back to NULL,
    // so a value left unbound in the next round cannot inherit the previous row's.
    void reset()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    [[nodiscard]] sqlite3_stmt* handle() const { return m_stmt; }
    [[nodiscard]] bool isNull(int c) const { return sqlite3_column_type(m_stmt, c) == SQLITE_NULL; }
    [[nodiscard]] qint64 integer(int c) const { return sqlite3_column_int64(m_stmt, c); }
    [[nodiscard]] double real(int c) const { return sqlite3_column_double(m_stmt, c); }
    [[nodiscard]] std::string text(int c) const
    {
        // A NULL column gives a null pointer, which becomes an empty string here. The copy is
        // needed since SQLite's buffer is valid only until the statement moves on.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
        return t ? std::string(t) : std::string();
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// type has to be one of the names typeNamed returns, or the type filter cannot find the item.
// Products sharing a categoryId should share its names too, as filterLists takes them from the
// first product with that id.
struct Product {
    const char* en;
    const char* ar;
    const char* type;
    const char* categoryEn;
    const char* categoryAr;
    int categoryId;
};

// Order and length matter: seed picks the product by item number modulo the array's size, so
// moving or adding an entry renames the seeded items.
constexpr std::array<Product, 12> kProducts{{
    {"Arabic coffee", "قهوة عربية", "product", "Beverages", "مشروبات", 1},
    {"Green tea", "شاي أخضر", "product", "Beverages", "مشروبات", 1},
    {"Khalas dates", "تمر خلاص", "product", "Dates", "تمور", 2},
    {"Sukkari dates", "تمر سكري", "product", "Dates", "تمور", 2},
    {"Saffron", "زعفران", "product", "Spices", "بهارات", 3},
    {"Cardamom", "هيل", "product", "Spices", "بهارات", 3},
    {"Rose water", "ماء ورد", "product", "Pantry", "مؤونة", 4},
    {"Olive oil", "زيت زيتون", "product", "Pantry", "مؤونة", 4},
    {"Sidr honey", "عسل سدر", "product", "Pantry", "مؤونة", 4},
    {"Basmati rice", "أرز بسمتي", "product", "Pantry", "مؤونة", 4},
    {"Gift wrapping", "تغليف هدايا", "service", "Services", "خدمات", 5},
    {"Oud incense", "بخور عود", "product", "Perfumes", "عطور", 6},
}};
constexpr std::array<std::pair<const char*, const char*>, 5> kSizes{{
    {"250 g", "250 غ"}, {"500 g", "500 غ"}, {"1 kg", "1 كغ"}, {"Small box", "علبة صغيرة"}, {"Large box", "علبة كبيرة"}}};

QByteArray stockDump(const Json& value) { return QByteArray::fromStdString(value.dump()); }

QByteArray stockMessage(const char* en, const char* ar) { return stockDump(Json{{"message", en}, {"message_ar", ar}}); }

// Makes the search match literally anywhere in a column, together with the ESCAPE clause in
// kWhere. The backslash must be doubled first; done last, it would also double the ones put before
// % and _. A search for 50% becomes %50\%%.
std::string likePattern(const QString& search)
{
    QString escaped = search;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return QString(u'%' + escaped + u'%').toStdString();
}

// The wire's variety, by item number: the VAT rate as a fraction, as a
// percent or not sent; an image address of "null" beside a file name; a
// category without a name; no quantity.
Json rowOf(const Stmt& s, bool withQuantity = true)
{
    // The column numbers follow the order of kColumns, from item_id at 0 to is_active at 12, so
    // the two have to change together. Taking 5000 off the id gives back the item number that seed
    // started from.
    const qint64 id = s.integer(0);
    const qint64 n = id - 5000;
    Json category = {{"id", s.integer(9)}, {"name", {{"en", s.text(10)}, {"ar", s.text(11)}}}};
    // Only the reply is altered: item 5050 is sent with category 99, while its table row keeps the
    // seeded category, and that is what the category filter compares.
    if (n % 50 == 0) {
        category = {{"id", 99}, {"name", Json::object()}};
    }
    Json row = {{"item_id", id},
                {"name", {{"en", s.text(1)}, {"ar", s.text(2)}}},
                {"sku", s.text(3)},
                {"barcode", s.text(4)},
                {"price", s.real(5)}};
    // Item 5023, for one, is sent without a quantity whatever the table holds. listItems turns the
    // field off entirely, because its quantity comes from source_items.
    if (withQuantity && n % 23 != 0) {
        row["quantity"] = s.integer(6);
    }
    row["type"] = s.text(7);
    row["brand"] = s.text(8);
    row["category"] = std::move(category);
    row["is_active"] = s.integer(12) != 0;
    row["minimum_quantity"] = 5;
    // Items 5003, 5004 and 5005 show the three forms in turn: 0.15, 15 and no tax_percent at all.
    if (n % 3 == 0) {
        row["tax_percent"] = 0.15;
    } else if (n % 3 == 1) {
        row["tax_percent"] = 15;
    }
    if (n % 4 == 0) {
        row["image_view_url"] = "null";
        row["image"] = "item-" + std::to_string(n) + ".png";
    }
    return row;
}

constexpr auto kColumns = "item_id, name_en, name_ar, sku, barcode, price, quantity, type, brand, category_id, "
                          "category_en, category_ar, is_active";
// The search clause: English case-folded (LIKE folds ASCII), Arabic as typed.
constexpr auto kWhere = "tenant = ?1 AND (?2 = '' OR name_en LIKE ?3 ESCAPE '\\' OR name_ar LIKE ?3 ESCAPE '\\' "
                        "OR sku LIKE ?3 ESCAPE '\\' OR barcode LIKE ?3 ESCAPE '\\')";

struct DemoCode {
    qint64 itemId;
    const char* barcode;
};
// The codes a demo scans (valid EAN-13s), and one code that is an item's
// SKU and the next item's barcode.
constexpr std::array<DemoCode, 3> kDemoBarcodes{{{5012, "6281000000011"}, {5013, "6281000000028"},
                                                 {5014, "6281000000035"}}};
constexpr auto kSharedCode = "6281000000042";
constexpr qint64 kSharedSkuItem = 5015;
constexpr qint64 kSharedBarcodeItem = 5016;

// The item types the filter offers, by the id it sends.
std::optional<QString> typeNamed(qint64 id)
{
    // These ids have to agree with the item_types that filterLists sends. Any other id gives
    // nullopt, which listStock turns into a type no seeded row has.
    if (id == 1) {
        return QStringLiteral("product");
    }
    if (id == 2) {
        return QStringLiteral("service");
    }
    return std::nullopt;
}

// A query's repeated integer values; none when one is not an integer.
std::optional<std::vector<qint64>> integersOf(const QUrlQuery& params, const QString& name)
{
    // Compared decoded: a name with brackets is sent percent-encoded.
    QStringList texts;
    for (const auto& [key, value] : params.queryItems(QUrl::FullyDecoded)) {
        if (key == name) {
            texts.append(value);
        }
    }
    std::vector<qint64> values;
    for (const QString& text : texts) {
        bool ok = false;
        const qint64 value = text.trimmed().toLongLong(&ok);
        // One bad value, an empty one included, spoils the whole list. That nullopt differs from
        // an empty vector, which means the filter was not sent and must not narrow the result.
        if (!ok) {
            return std::nullopt;
        }
        values.push_back(value);
    }
    return values;
}

// The errors object maps the field to a one-element array with the English text: a bad quantity
// gives {"errors":{"quantity":["..."]}}, beside the message in both languages.
QByteArray refusal(const char* field, const char* en, const char* ar)
{
    return stockDump(Json{{"message", {{"en", en}, {"ar", ar}}}, {"errors", {{field, {en}}}}});
}

// per_page and page of a list request; an answer when one is out of range.
struct Paging {
    int perPage = 15;
    int page = 1;
};
// Returns either the paging or a finished JSON body, which the caller sends with status 422.
// Unlike the location routes' windowOf, it refuses bad values rather than clamping them.
std::variant<Paging, QByteArray> pagingOf(const QUrlQuery& params, int defaultPerPage, int maxPerPage)
{
    // The fallback applies only when the key is absent. A key that is present but empty or not a
    // number gives nullopt and is refused, as is per_page=0 by the range check below.
    auto number = [&](const char* key, int fallback) -> std::optional<int> {
        const QString name = QString::fromLatin1(key);
        if (!params.hasQueryItem(name)) {
            return fallback;
        }
        bool ok = false;
        const int value = params.queryItemValue(name, QUrl::FullyDecoded).toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    };
    const std::optional<int> perPage = number("per_page", defaultPerPage);
    const std::optional<int> page = number("page", 1);
    if (!perPage || *perPage < 1 || *perPage > maxPerPage) {
        return stockDump(Json{{"message", "The per page must be between 1 and 100."},
                              {"errors", {{"per_page", {"The per page must be between 1 and 100."}}}}});
    }
    if (!page || *page < 1) {
        return stockDump(Json{{"message", "The page must be at least 1."},
                              {"errors", {{"page", {"The page must be at least 1."}}}}});
    }
    return Paging{*perPage, *page};
}

Json stockPaginationOf(const QString& linkBase, const QString& search, const Paging& paging, int total, int rows)
{
    auto pageUrl = [&](int target) {
        QString q = QStringLiteral("page=") + QString::number(target) + QStringLiteral("&per_page=") +
                    QString::number(paging.perPage);
        if (!search.isEmpty()) {
            // Percent-encoding keeps an & or # inside the search from cutting the link's query
            // short. Its result is pure ASCII, so reading it as Latin-1 loses nothing.
            q += QStringLiteral("&search_query=") + QString::fromLatin1(QUrl::toPercentEncoding(search));
        }
        return QString(linkBase + u'?' + q).toStdString();
    };
    Json pagination = {{"total", total}, {"per_page", paging.perPage}, {"current_page", paging.page}};
    // Zero-based index of the page's first row. With 40 rows at 15 per page, page 3 has first 30
    // and 10 rows, so from is 31, to is 40, and next is null as 45 is not below 40. A page past
    // the end has null from and to but still links back to the page before it.
    const int first = (paging.page - 1) * paging.perPage;
    pagination["from"] = rows == 0 ? Json() : Json(first + 1);
    pagination["to"] = rows == 0 ? Json() : Json(first + rows);
    pagination["next_page_url"] = first + paging.perPage < total ? Json(pageUrl(paging.page + 1)) : Json();
    pagination["prev_page_url"] = paging.page > 1 ? Json(pageUrl(paging.page - 1)) : Json();
    return pagination;
}

constexpr auto kAdditionsKey = "stock.additions";

} // namespace

StockList::StockList(BackendStore& store, LocationCheck locationKnown)
    : StockList(store, std::move(locationKnown), Routes{})
{
}

StockList::StockList(BackendStore& store, LocationCheck locationKnown, Routes routes)
    : m_store(store), m_locationKnown(std::move(locationKnown)), m_routes(std::move(routes))
{
    // Creates or completes the tables before the object can be used; if that fails, the exception
    // leaves the constructor and no StockList exists.
    seed();
}

void StockList::seed()
{
    sqlite3* db = m_store.handle();
    char* error = nullptr;
    if (sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS stock_items (tenant TEXT NOT NULL, item_id INTEGER NOT NULL, "
                     "name_en TEXT, name_ar TEXT, sku TEXT, barcode TEXT, price REAL, quantity INTEGER, type TEXT, "
                     "brand TEXT, category_id INTEGER, category_en TEXT, category_ar TEXT, is_active INTEGER, "
                     "PRIMARY KEY (tenant, item_id))",
                     nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied into a string before being freed and then
        // thrown.
        const std::string why = error ? error : "";
        sqlite3_free(error);
        throw std::runtime_error("stock back-end SQL: " + why);
    }
    // Any demo row counts as a finished stock seed. Inserting again would break the primary key of
    // tenant and item_id, and would fail the start. The catalogue has its own test and is still
    // looked at.
    if (count(QStringLiteral("demo")) > 0) {
        seedCatalogue();
        return;
    }
    // One transaction around all rows, since SQLite would otherwise commit each insert by itself,
    // which is far slower.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    Stmt insert(db, "INSERT INTO stock_items VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    for (int n = 1; n <= kRows; ++n) {
        // The product changes with every item and the size after each round of twelve. Item 30 has
        // product index 30 % 12 = 6 and size index 30 / 12 = 2, so it is "Rose water 1 kg #0030".
        const Product& p = kProducts[std::size_t(n % int(kProducts.size()))];
        const auto& size = kSizes[std::size_t((n / int(kProducts.size())) % int(kSizes.size()))];
        const QString number = QString::number(n).rightJustified(4, u'0');
        const qint64 id = 5000 + n;
        // Each value is computed from n alone, so every fresh data folder holds the same rows. For
        // n = 30 the price is 1110 / 4 + 1.5 = 279 and the quantity 390 % 240 = 150. Every
        // seventeenth item is inactive.
        insert.bind(1, std::string("demo"))
            .bind(2, id)
            .bind(3, QString(QString::fromUtf8(p.en) + u' ' + QString::fromUtf8(size.first) + QStringLiteral(" #") +
                             number)
                         .toStdString())
            .bind(4, QString(QString::fromUtf8(p.ar) + u' ' + QString::fromUtf8(size.second) + QStringLiteral(" #") +
                             number)
                         .toStdString())
            .bind(5, QString(QStringLiteral("SKU-") + number).toStdString())
            .bind(6, QString(QStringLiteral("62810000") + number).toStdString())
            .bind(7, double((n * 37) % 5000) / 4.0 + 1.5)
            .bind(8, qint64((n * 13) % 240))
            .bind(9, std::string(p.type))
            .bind(10, std::string(n % 3 == 0 ? "Zarvo Farms" : "Brimvale"))
            .bind(11, qint64(p.categoryId))
            .bind(12, std::string(p.categoryEn))
            .bind(13, std::string(p.categoryAr))
            .bind(14, qint64(n % 17 == 0 ? 0 : 1));
        insert.step();
        // Needed before the next round: SQLite rejects bindings on a statement that has been
        // stepped and not reset.
        insert.reset();
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    seedCatalogue();
}

// The source location's catalogue, kept beside the stock (a data folder
// made before it gets it at its next start): every fifth item from the
// second, and the demo codes' items.
void StockList::seedCatalogue()
{
    sqlite3* db = m_store.handle();
    char* error = nullptr;
    if (sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS source_items (tenant TEXT NOT NULL, item_id INTEGER NOT NULL, "
                     "quantity INTEGER, PRIMARY KEY (tenant, item_id))",
                     nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "";
        sqlite3_free(error);
        throw std::runtime_error("stock back-end SQL: " + why);
    }
    Stmt existing(db, "SELECT COUNT(*) FROM source_items WHERE tenant = 'demo'");
    existing.step();
    if (existing.integer(0) > 0) {
        return;
    }
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    Stmt insert(db, "INSERT INTO source_items VALUES ('demo', ?1, ?2)");
    for (int n = 1; n <= kRows; ++n) {
        // Keeps the items where n % 5 is 2, such as 2, 7 and 12, and also 13 to 16. Items 5012 to
        // 5016 carry the demo and shared codes, so each of those can be found in the catalogue.
        if (n % 5 != 2 && (n < 13 || n > 16)) {
            continue;
        }
        insert.bind(1, qint64(5000 + n));
        // Three kinds of source quantity are seeded. Item 5022 has NULL, an unknown quantity; item
        // 5027 has 0; the rest get 5 to 64, such as 5 + 84 % 60 = 29 for item 5012.
        if (n % 11 == 0) {
            sqlite3_bind_null(insert.handle(), 2);
        } else {
            insert.bind(2, qint64(n % 9 == 0 ? 0 : 5 + (n * 7) % 60));
        }
        insert.step();
        insert.reset();
    }
    // Overwrites barcodes that seed has already inserted, so the stock rows must exist by now. The
    // statement is used once more below for the shared code, which works because the loop resets
    // it after each step.
    Stmt barcode(db, "UPDATE stock_items SET barcode = ?2 WHERE tenant = 'demo' AND item_id = ?1");
    for (const DemoCode& code : kDemoBarcodes) {
        barcode.bind(1, code.itemId).bind(2, std::string(code.barcode));
        barcode.step();
        barcode.reset();
    }
    // Item 5015 gets the shared code as SKU and 5016 gets it as barcode, so a search for that code
    // returns both.
    Stmt sku(db, "UPDATE stock_items SET sku = ?2 WHERE tenant = 'demo' AND item_id = ?1");
    sku.bind(1, kSharedSkuItem).bind(2, std::string(kSharedCode));
    sku.step();
    barcode.bind(1, kSharedBarcodeItem).bind(2, std::string(kSharedCode));
    barcode.step();
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Counts the tenant's items that match the search; an empty search matches them all through the ?2
// = '' branch of kWhere. COUNT yields a row even for no matches, so the result of step needs no
// check.
int StockList::count(const QString& tenant, const QString& search) const
{
    Stmt s(m_store.handle(), (std::string("SELECT COUNT(*) FROM stock_items WHERE ") + kWhere).c_str());
    s.bind(1, tenant.toStdString()).bind(2, search.toStdString()).bind(3, likePattern(search));
    s.step();
    return int(s.integer(0));
}

// Gives a null Json for an unknown item. A found one goes through rowOf, so it has the same varied
// fields as in a list; item 5023, for example, has no quantity.
Json StockList::row(const QString& tenant, qint64 itemId) const
{
    Stmt s(m_store.handle(),
           (std::string("SELECT ") + kColumns + " FROM stock_items WHERE tenant = ?1 AND item_id = ?2").c_str());
    s.bind(1, tenant.toStdString()).bind(2, itemId);
    return s.step() ? rowOf(s) : Json();
}

// Changes an existing row only; for an unknown item nothing is written and no error is raised.
void StockList::setQuantity(const QString& tenant, qint64 itemId, qint64 quantity)
{
    Stmt s(m_store.handle(), "UPDATE stock_items SET quantity = ?3 WHERE tenant = ?1 AND item_id = ?2");
    s.bind(1, tenant.toStdString()).bind(2, itemId).bind(3, quantity);
    s.step();
}

// Parsing runs without exceptions: a malformed body gives a discarded value, which is not an
// object, and so ends as nullopt. Both 7 and "7" are accepted as the location, while 7.0 is not.
std::optional<qint64> StockList::locationOf(const QByteArray& body) const
{
    const Json request = Json::parse(body.toStdString(), nullptr, false);
    if (!request.is_object() || !request.contains("location_id")) {
        return std::nullopt;
    }
    const Json& value = request.at("location_id");
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_string()) {
        bool ok = false;
        const qint64 location = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
        return ok ? std::optional<qint64>(location) : std::nullopt;
    }
    return std::nullopt;
}

// nullopt means the method and path belong to none of these routes, so the caller may try others.
// Once a route is recognised the result is an Answer, refusals included.
std::optional<StockList::Answer> StockList::route(const QString& host, const QString& tenant, const QString& method,
                                                  const QString& path, const QString& query, const QByteArray& body,
                                                  const QString& bearer)
{
    const bool get = method == QLatin1String("GET");
    const bool post = method == QLatin1String("POST");
    const bool ours = (get && (path == m_routes.listStock || path == m_routes.listItems ||
                               path == m_routes.filterLists)) ||
                      (post && path == m_routes.addStock);
    if (!ours) {
        return std::nullopt;
    }
    if (bearer.isEmpty() || !m_store.tokenValid(bearer)) {
        return Answer{401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
    }
    // Served before the location is read, because the filter lists are the same for all locations
    // and need only a valid token.
    if (path == m_routes.filterLists) {
        return filterLists();
    }
    // The location is taken from the body for the GET lists as well, not from their query.
    const std::optional<qint64> location = locationOf(body);
    if (!location || *location < 0) {
        return Answer{422, stockMessage("The location is required", "الموقع مطلوب")};
    }
    // Without a location check set, every location is refused. The check gets the tenant too, so
    // the answer can depend on whose location it is.
    if (!m_locationKnown || !m_locationKnown(tenant, *location)) {
        return Answer{403, stockMessage("This location belongs to another company", "هذا الموقع يخص شركة أخرى")};
    }
    if (path == m_routes.listStock) {
        return listStock(host, tenant, path, query);
    }
    if (path == m_routes.listItems) {
        return listItems(host, tenant, path, query);
    }
    // Only the addStock path is left here, since ours let no other through. A route added to ours
    // needs its own branch above, or it would end up adding stock.
    return addStock(tenant, *location, body, bearer);
}

StockList::Answer StockList::listStock(const QString& host, const QString& tenant, const QString& path,
                                       const QString& query) const
{
    const QUrlQuery params(query);
    const auto paging = pagingOf(params, kDefaultPerPage, kMaxPerPage);
    if (const auto* refused = std::get_if<QByteArray>(&paging)) {
        return Answer{422, *refused};
    }
    const Paging page = std::get<Paging>(paging);
    const QString search = params.queryItemValue(QStringLiteral("search_query"), QUrl::FullyDecoded).trimmed();

    // The filters: each list of values an integer list, joined as SQL
    // parameters (never as text).
    std::string where = std::string(kWhere);
    // Filter values wait here until the statements exist. Their parameters are numbered from ?10,
    // leaving ?1 to ?3 for kWhere and ?4 and ?5 for the page.
    std::vector<qint64> bound;
    std::vector<std::string> boundTexts;
    // Adds a condition only when the filter has values, as no values means no restriction. The
    // number is taken before the value is stored, so the first one gets ?10.
    const auto inList = [&](const char* column, const std::vector<qint64>& values) {
        if (values.empty()) {
            return;
        }
        where += std::string(" AND ") + column + " IN (";
        for (std::size_t i = 0; i < values.size(); ++i) {
            where += (i ? ", ?" : "?") + std::to_string(10 + bound.size());
            bound.push_back(values[i]);
        }
        where += ')';
    };
    std::vector<qint64> statuses;
    std::vector<qint64> types;
    std::vector<qint64> categories;
    for (const auto& [name, target] :
         {std::pair{"filters[is_active][]", &statuses}, std::pair{"filters[type][]", &types},
          std::pair{"filters[category_id][]", &categories}}) {
        const std::optional<std::vector<qint64>> values = integersOf(params, QString::fromLatin1(name));
        if (!values) {
            return Answer{422, refusal(name, "The filter values must be integers", "يجب أن تكون قيم التصفية أعدادًا صحيحة")};
        }
        *target = *values;
    }
    inList("is_active", statuses);
    inList("category_id", categories);
    // Has to come after both inList calls, because the text parameters are numbered on from the
    // integers. With one status, two categories and one type, the integers take ?10 to ?12 and the
    // type ?13.
    if (!types.empty()) {
        where += " AND type IN (";
        for (std::size_t i = 0; i < types.size(); ++i) {
            where += (i ? ", ?" : "?") + std::to_string(10 + bound.size() + boundTexts.size());
            // An unknown type id is not an error: it becomes "none", which no seeded row has. Ids
            // 1 and 9 together therefore still list the products.
            boundTexts.push_back(typeNamed(types[i]).value_or(QStringLiteral("none")).toStdString());
        }
        where += ')';
    }
    // Integers first, then texts, in the order their placeholders were numbered. Both statements
    // use it, so the total and the rows come from the same filter.
    const auto bindAll = [&](Stmt& s) {
        s.bind(1, tenant.toStdString()).bind(2, search.toStdString()).bind(3, likePattern(search));
        int at = 10;
        for (const qint64 value : bound) {
            s.bind(at++, value);
        }
        for (const std::string& text : boundTexts) {
            s.bind(at++, text);
        }
    };
    Stmt counted(m_store.handle(), ("SELECT COUNT(*) FROM stock_items WHERE " + where).c_str());
    bindAll(counted);
    counted.step();
    const int total = int(counted.integer(0));
    Stmt s(m_store.handle(),
           (std::string("SELECT ") + kColumns + " FROM stock_items WHERE " + where + " ORDER BY item_id LIMIT ?4 OFFSET ?5")
               .c_str());
    bindAll(s);
    // Page 3 at 15 per page skips 30 rows. The ORDER BY above keeps items from repeating or going
    // missing between pages, and widening to qint64 before multiplying keeps a high page number
    // from overflowing the offset.
    s.bind(4, qint64(page.perPage)).bind(5, qint64(page.page - 1) * page.perPage);
    Json rows = Json::array();
    while (s.step()) {
        rows.push_back(rowOf(s));
    }
    const Json pagination =
        stockPaginationOf(QStringLiteral("https://") + host + path, search, page, total, int(rows.size()));
    Json answer = {{"status", "success"},
                   {"message", {{"en", "Stock list"}, {"ar", "قائمة المخزون"}}},
                   {"data", {{"stock_list", rows}, {"pagination", pagination}}}};
    return Answer{200, stockDump(answer)};
}

StockList::Answer StockList::listItems(const QString& host, const QString& tenant, const QString& path,
                                       const QString& query) const
{
    const QUrlQuery params(query);
    const auto paging = pagingOf(params, kDefaultPerPage, kMaxPerPage);
    if (const auto* refused = std::get_if<QByteArray>(&paging)) {
        return Answer{422, *refused};
    }
    const Paging page = std::get<Paging>(paging);
    const QString search = params.queryItemValue(QStringLiteral("search_query"), QUrl::FullyDecoded).trimmed();
    // The same search as listStock, narrowed to items that have a source_items row. ?1 serves both
    // tables, so the tenant is bound once.
    const std::string where = std::string(kWhere) + " AND item_id IN (SELECT item_id FROM source_items WHERE tenant = ?1)";
    Stmt counted(m_store.handle(), ("SELECT COUNT(*) FROM stock_items WHERE " + where).c_str());
    counted.bind(1, tenant.toStdString()).bind(2, search.toStdString()).bind(3, likePattern(search));
    counted.step();
    const int total = int(counted.integer(0));
    // The source quantity is added after kColumns and so becomes column 13, leaving the positions
    // rowOf reads untouched.
    Stmt s(m_store.handle(),
           (std::string("SELECT ") + kColumns +
            ", (SELECT quantity FROM source_items AS c WHERE c.tenant = ?1 AND c.item_id = stock_items.item_id) "
            "FROM stock_items WHERE " + where + " ORDER BY item_id LIMIT ?4 OFFSET ?5")
               .c_str());
    s.bind(1, tenant.toStdString()).bind(2, search.toStdString()).bind(3, likePattern(search));
    s.bind(4, qint64(page.perPage)).bind(5, qint64(page.page - 1) * page.perPage);
    Json rows = Json::array();
    int index = 0;
    while (s.step()) {
        Json row = rowOf(s, false);
        // An unknown source quantity is left out of the row, whereas a known 0 is sent as 0.
        if (!s.isNull(13)) {
            row["quantity"] = s.integer(13);
        }
        // The third, sixth and ninth rows of a page, and so on, send their id as "id" in place of
        // "item_id". It goes by the place in the page, so one item can change key with another
        // search or page size. The value is copied before the old key is erased.
        if (index++ % 3 == 2) {
            row["id"] = row["item_id"];
            row.erase("item_id");
        }
        rows.push_back(std::move(row));
    }
    QString linkBase = QStringLiteral("https://") + host + path;
    // Only the links are affected, and both next and previous are built from this base. If both
    // faults are on, the foreign host wins and the link stays https.
    if (m_faults.foreignNextPage) {
        linkBase = QStringLiteral("https://elsewhere.example") + path;
    } else if (m_faults.insecureNextPage) {
        linkBase = QStringLiteral("http://") + host + path;
    }
    const Json pagination = stockPaginationOf(linkBase, search, page, total, int(rows.size()));
    Json answer = {{"status", "success"},
                   {"message", {{"en", "Items"}, {"ar", "المنتجات"}}},
                   {"data", {{"items", rows}, {"pagination", pagination}}}};
    return Answer{200, stockDump(answer)};
}

StockList::Answer StockList::filterLists() const
{
    Json categories = Json::array();
    for (std::size_t i = 0; i < kProducts.size(); ++i) {
        const Product& p = kProducts[i];
        // Several products share a category, so each id is added once, in order of first
        // appearance and with that product's names.
        if (std::any_of(categories.begin(), categories.end(),
                        [&](const Json& c) { return c["id"] == p.categoryId; })) {
            continue;
        }
        categories.push_back({{"id", p.categoryId}, {"name", {{"en", p.categoryEn}, {"ar", p.categoryAr}}},
                              {"parent_id", nullptr}, {"is_active", 1}});
    }
    // The nameless category that rowOf gives to every fiftieth item is offered here too.
    categories.push_back({{"id", 99}, {"name", Json::object()}});
    // The statuses hold is_active 1 twice, so a reader cannot take the entries to be unique.
    Json answer = {
        {"status", "success"},
        {"message", {{"en", "Filter lists"}, {"ar", "قوائم التصفية"}}},
        {"data",
         {{"item_types",
           {{{"id", 1}, {"value", "product"}, {"name", {{"en", "Product"}, {"ar", "منتج"}}}},
            {{"id", 2}, {"value", "service"}, {"name", {{"en", "Service"}, {"ar", "خدمة"}}}}}},
          {"item_categories", categories},
          {"item_statuses", {{{"is_active", 0}}, {{"is_active", 1}}, {{"is_active", 1}}}}}}};
    return Answer{200, stockDump(answer)};
}

StockList::Answer StockList::addStock(const QString& tenant, qint64 locationId, const QByteArray& body,
                                      const QString& bearer)
{
    // Without a permission check set, nobody may add stock. This comes before the values are
    // looked at, so a caller without the permission learns nothing about items or quantities.
    if (!m_holdsPermission || !m_holdsPermission(bearer, tenant, QStringLiteral("add location stock"))) {
        return Answer{403, stockDump(Json{{"message",
                                           {{"en", "You are not allowed to add stock"},
                                            {"ar", "غير مسموح لك بإضافة مخزون"}}}})};
    }
    const Json request = Json::parse(body.toStdString(), nullptr, false);
    // Reads a whole number sent as a JSON integer or as text. At most 15 digits are allowed, which
    // fits 64 bits, so the conversion needs no overflow check. "3.5", "+3" and an empty text give
    // nullopt, as does any key when the body is not an object.
    const auto wholeOf = [&](const char* key) -> std::optional<qint64> {
        if (!request.is_object() || !request.contains(key)) {
            return std::nullopt;
        }
        const Json& value = request.at(key);
        if (value.is_number_integer()) {
            return value.get<qint64>();
        }
        if (value.is_string()) {
            const QString text = QString::fromStdString(value.get<std::string>());
            static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,15}$"));
            if (whole.match(text).hasMatch()) {
                return text.toLongLong();
            }
        }
        return std::nullopt;
    };
    const std::optional<qint64> itemId = wholeOf("item_id");
    const std::optional<qint64> quantity = wholeOf("quantity");
    if (!quantity) {
        return Answer{422, refusal("quantity", "The quantity must be a whole number", "يجب أن تكون الكمية عددًا صحيحًا")};
    }
    if (*quantity <= 0) {
        return Answer{422, refusal("quantity", "The quantity must be greater than zero", "يجب أن تكون الكمية أكبر من صفر")};
    }
    Stmt known(m_store.handle(), "SELECT quantity FROM source_items WHERE tenant = ?1 AND item_id = ?2");
    // The -1 only gives the statement something to bind; without an item id the test below refuses
    // before stepping.
    known.bind(1, tenant.toStdString()).bind(2, itemId.value_or(-1));
    if (!itemId || !known.step()) {
        return Answer{422, refusal("item_id", "The item is not in the source location's catalogue",
                                   "المنتج غير موجود في كتالوج موقع المصدر")};
    }
    const std::optional<qint64> available = known.isNull(0) ? std::nullopt : std::optional<qint64>(known.integer(0));
    // Only a known quantity above zero sets a limit. With 29 available, 30 is refused; with 0 or
    // an unknown quantity, 30 is accepted.
    if (available && *available > 0 && *quantity > *available) {
        return Answer{422, refusal("quantity", "Quantity exceeds available stock", "الكمية أكبر من المخزون المتاح")};
    }
    const std::optional<std::pair<qint64, QString>> owner = m_store.tokenOwner(bearer);
    sqlite3* db = m_store.handle();
    // IMMEDIATE takes the write lock at the start, so no other connection can write between the
    // two updates.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    try {
        // The source never drops below zero, and an unknown quantity counts as 0. Taking 10 from
        // 29 leaves 19, while NULL turns into a known 0 after the first addition.
        Stmt source(db, "UPDATE source_items SET quantity = MAX(COALESCE(quantity, 0) - ?3, 0) "
                        "WHERE tenant = ?1 AND item_id = ?2");
        source.bind(1, tenant.toStdString()).bind(2, *itemId).bind(3, *quantity);
        source.step();
        // Stock is kept per tenant and item, not per location; the location is remembered only in
        // the addition record below.
        Stmt stock(db, "UPDATE stock_items SET quantity = COALESCE(quantity, 0) + ?3 WHERE tenant = ?1 AND item_id = ?2");
        stock.bind(1, tenant.toStdString()).bind(2, *itemId).bind(3, *quantity);
        stock.step();
        // The keys here are the ones additions reads back, so both have to change together.
        // user_id is 0 when the store names no owner for the token.
        const Json addition = {{"tenant", tenant.toStdString()}, {"location_id", locationId}, {"item_id", *itemId},
                               {"quantity", *quantity}, {"user_id", owner ? owner->first : 0}};
        m_store.appendValue(QString::fromLatin1(kAdditionsKey), QByteArray::fromStdString(addition.dump()));
    } catch (...) {
        // If an update or the append throws, the quantity changes are taken back before the
        // exception goes on, so source and stock cannot drift apart.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return Answer{200, stockDump(Json{{"status", "success"},
                                      {"message", {{"en", "Stock added"}, {"ar", "تمت إضافة المخزون"}}}})};
}

// nullopt covers both an item outside the catalogue and one whose quantity is unknown; the caller
// cannot tell the two apart.
std::optional<qint64> StockList::sourceQuantity(const QString& tenant, qint64 itemId) const
{
    Stmt s(m_store.handle(), "SELECT quantity FROM source_items WHERE tenant = ?1 AND item_id = ?2");
    s.bind(1, tenant.toStdString()).bind(2, itemId);
    if (!s.step() || s.isNull(0)) {
        return std::nullopt;
    }
    return s.integer(0);
}

// Replaces the row or creates it, so setting a quantity can also bring an item into the source
// catalogue.
void StockList::setSourceQuantity(const QString& tenant, qint64 itemId, std::optional<qint64> quantity)
{
    Stmt s(m_store.handle(), "INSERT OR REPLACE INTO source_items VALUES (?1, ?2, ?3)");
    s.bind(1, tenant.toStdString()).bind(2, itemId);
    // Without a value ?3 stays unbound, which SQLite stores as NULL, the mark of an unknown
    // quantity.
    if (quantity) {
        s.bind(3, *quantity);
    }
    s.step();
}

std::vector<StockList::Addition> StockList::additions() const
{
    std::vector<Addition> out;
    for (const QByteArray& stored : m_store.values(QString::fromLatin1(kAdditionsKey))) {
        // An entry that does not parse to an object is skipped, so one bad record does not hide
        // the others. Missing fields become 0 or empty text.
        const Json value = Json::parse(stored.toStdString(), nullptr, false);
        if (!value.is_object()) {
            continue;
        }
        out.push_back(Addition{QString::fromStdString(value.value("tenant", std::string())),
                               value.value("location_id", qint64(0)), value.value("item_id", qint64(0)),
                               value.value("quantity", qint64(0)), value.value("user_id", qint64(0))});
    }
    return out;
}

// Built from additions and not from the stored text, so skipped entries are absent here as well.
// No additions give "[]".
QString StockList::additionsText() const
{
    Json list = Json::array();
    for (const Addition& a : additions()) {
        list.push_back({{"tenant", a.tenant.toStdString()}, {"location_id", a.locationId}, {"item_id", a.itemId},
                        {"quantity", a.quantity}, {"user_id", a.userId}});
    }
    return QString::fromStdString(list.dump());
}

} // namespace zarvo::devbackend
