#include "stock_list.h"

#include "backend_store.h"

#include <QUrlQuery>
#include <sqlite3.h>
#include <array>
#include <stdexcept>

namespace zarvo::devbackend {

using json = nlohmann::ordered_json;

namespace {

class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("stock back-end SQL: ") + sqlite3_errmsg(db));
        }
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt& bind(int i, const std::string& text)
    {
        sqlite3_bind_text(m_stmt, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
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
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            throw std::runtime_error(std::string("stock back-end SQL: ") + sqlite3_errmsg(m_db));
        }
        return rc == SQLITE_ROW;
    }
    void reset() { sqlite3_reset(m_stmt); }
    [[nodiscard]] qint64 integer(int c) const { return sqlite3_column_int64(m_stmt, c); }
    [[nodiscard]] double real(int c) const { return sqlite3_column_double(m_stmt, c); }
    [[nodiscard]] std::string text(int c) const
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
        return t ? std::string(t) : std::string();
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

struct Product {
    const char* en;
    const char* ar;
    const char* type;
    const char* categoryEn;
    const char* categoryAr;
    int categoryId;
};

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

QByteArray dump(const json& value) { return QByteArray::fromStdString(value.dump()); }

QByteArray message(const char* en, const char* ar) { return dump(json{{"message", en}, {"message_ar", ar}}); }

std::string likePattern(const QString& search)
{
    QString escaped = search;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return QString(u'%' + escaped + u'%').toStdString();
}

json rowOf(const Stmt& s)
{
    return json{{"item_id", s.integer(0)},
                {"name", {{"en", s.text(1)}, {"ar", s.text(2)}}},
                {"sku", s.text(3)},
                {"barcode", s.text(4)},
                {"price", s.real(5)},
                {"quantity", s.integer(6)},
                {"type", s.text(7)},
                {"brand", s.text(8)},
                {"category", {{"id", s.integer(9)}, {"name", {{"en", s.text(10)}, {"ar", s.text(11)}}}}},
                {"is_active", s.integer(12) != 0},
                {"minimum_quantity", 5}};
}

constexpr auto kColumns = "item_id, name_en, name_ar, sku, barcode, price, quantity, type, brand, category_id, "
                          "category_en, category_ar, is_active";
// The search clause: English case-folded (LIKE folds ASCII), Arabic as typed.
constexpr auto kWhere = "tenant = ?1 AND (?2 = '' OR name_en LIKE ?3 ESCAPE '\\' OR name_ar LIKE ?3 ESCAPE '\\' "
                        "OR sku LIKE ?3 ESCAPE '\\' OR barcode LIKE ?3 ESCAPE '\\')";

} // namespace

StockList::StockList(BackendStore& store, LocationCheck locationKnown)
    : StockList(store, std::move(locationKnown), Routes{})
{
}

StockList::StockList(BackendStore& store, LocationCheck locationKnown, Routes routes)
    : m_store(store), m_locationKnown(std::move(locationKnown)), m_routes(std::move(routes))
{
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
        const std::string why = error ? error : "";
        sqlite3_free(error);
        throw std::runtime_error("stock back-end SQL: " + why);
    }
    if (count(QStringLiteral("demo")) > 0) {
        return;
    }
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    Stmt insert(db, "INSERT INTO stock_items VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    for (int n = 1; n <= kRows; ++n) {
        const Product& p = kProducts[std::size_t(n % int(kProducts.size()))];
        const auto& size = kSizes[std::size_t((n / int(kProducts.size())) % int(kSizes.size()))];
        const QString number = QString::number(n).rightJustified(4, u'0');
        const qint64 id = 5000 + n;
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
        insert.reset();
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

int StockList::count(const QString& tenant, const QString& search) const
{
    Stmt s(m_store.handle(), (std::string("SELECT COUNT(*) FROM stock_items WHERE ") + kWhere).c_str());
    s.bind(1, tenant.toStdString()).bind(2, search.toStdString()).bind(3, likePattern(search));
    s.step();
    return int(s.integer(0));
}

json StockList::row(const QString& tenant, qint64 itemId) const
{
    Stmt s(m_store.handle(),
           (std::string("SELECT ") + kColumns + " FROM stock_items WHERE tenant = ?1 AND item_id = ?2").c_str());
    s.bind(1, tenant.toStdString()).bind(2, itemId);
    return s.step() ? rowOf(s) : json();
}

void StockList::setQuantity(const QString& tenant, qint64 itemId, qint64 quantity)
{
    Stmt s(m_store.handle(), "UPDATE stock_items SET quantity = ?3 WHERE tenant = ?1 AND item_id = ?2");
    s.bind(1, tenant.toStdString()).bind(2, itemId).bind(3, quantity);
    s.step();
}

std::optional<StockList::Answer> StockList::route(const QString& host, const QString& tenant, const QString& method,
                                                  const QString& path, const QString& query, const QByteArray& body,
                                                  const QString& bearer) const
{
    if (method != QLatin1String("GET") || path != m_routes.listStock) {
        return std::nullopt;
    }
    if (bearer.isEmpty() || !m_store.tokenValid(bearer)) {
        return Answer{401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
    }
    const json request = json::parse(body.toStdString(), nullptr, false);
    qint64 location = -1;
    if (request.is_object() && request.contains("location_id")) {
        const json& value = request.at("location_id");
        if (value.is_number_integer()) {
            location = value.get<qint64>();
        } else if (value.is_string()) {
            bool ok = false;
            location = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
            location = ok ? location : -1;
        }
    }
    if (location < 0) {
        return Answer{422, message("The location is required", "الموقع مطلوب")};
    }
    if (!m_locationKnown || !m_locationKnown(tenant, location)) {
        return Answer{403, message("This location belongs to another company", "هذا الموقع يخص شركة أخرى")};
    }

    const QUrlQuery params(query);
    auto number = [&](const char* key, int fallback) -> std::optional<int> {
        const QString name = QString::fromLatin1(key);
        if (!params.hasQueryItem(name)) {
            return fallback;
        }
        bool ok = false;
        const int value = params.queryItemValue(name, QUrl::FullyDecoded).toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    };
    const std::optional<int> perPage = number("per_page", kDefaultPerPage);
    const std::optional<int> page = number("page", 1);
    if (!perPage || *perPage < 1 || *perPage > kMaxPerPage) {
        return Answer{422, dump(json{{"message", "The per page must be between 1 and 100."},
                                     {"errors", {{"per_page", {"The per page must be between 1 and 100."}}}}})};
    }
    if (!page || *page < 1) {
        return Answer{422, dump(json{{"message", "The page must be at least 1."},
                                     {"errors", {{"page", {"The page must be at least 1."}}}}})};
    }
    const QString search = params.queryItemValue(QStringLiteral("search_query"), QUrl::FullyDecoded).trimmed();

    const int total = count(tenant, search);
    Stmt s(m_store.handle(), (std::string("SELECT ") + kColumns + " FROM stock_items WHERE " + kWhere +
                              " ORDER BY item_id LIMIT ?4 OFFSET ?5")
                                 .c_str());
    s.bind(1, tenant.toStdString())
        .bind(2, search.toStdString())
        .bind(3, likePattern(search))
        .bind(4, qint64(*perPage))
        .bind(5, qint64(*page - 1) * *perPage);
    json rows = json::array();
    while (s.step()) {
        rows.push_back(rowOf(s));
    }
    auto pageUrl = [&](int target) {
        QString q = QStringLiteral("page=") + QString::number(target) + QStringLiteral("&per_page=") +
                    QString::number(*perPage);
        if (!search.isEmpty()) {
            q += QStringLiteral("&search_query=") + QString::fromLatin1(QUrl::toPercentEncoding(search));
        }
        return QString(QStringLiteral("https://") + host + path + u'?' + q).toStdString();
    };
    json pagination = {{"total", total}, {"per_page", *perPage}, {"current_page", *page}};
    const int first = (*page - 1) * *perPage;
    pagination["from"] = rows.empty() ? json() : json(first + 1);
    pagination["to"] = rows.empty() ? json() : json(first + int(rows.size()));
    pagination["next_page_url"] = first + *perPage < total ? json(pageUrl(*page + 1)) : json();
    pagination["prev_page_url"] = *page > 1 ? json(pageUrl(*page - 1)) : json();
    json answer = {{"status", "success"},
                   {"message", {{"en", "Stock list"}, {"ar", "قائمة المخزون"}}},
                   {"data", {{"stock_list", rows}, {"pagination", pagination}}}};
    return Answer{200, dump(answer)};
}

} // namespace zarvo::devbackend
