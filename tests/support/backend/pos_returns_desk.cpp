/*
 * Answers a till's lookup of an earlier sale with what can still be returned on it, and records
 * the sales and credit notes that tills push. Sales, credit notes, open sessions and the tenants
 * without accounting live in four tables on the store's SQLite handle. A pushed order becomes a
 * sale and a pushed credit note is appended beside it, while the sale itself stays unchanged. What
 * is left is worked out from those notes at each lookup and each admission check, so both follow
 * the same figures.
 */
#include "pos_returns_desk.h"

#include "backend_store.h"

#include <QUrl>
#include <QUrlQuery>

#include <cmath>
#include <map>
#include <sqlite3.h>
#include <stdexcept>

namespace zarvo::devbackend {

using nlohmann::json;

namespace {

// Owns one prepared statement and finalizes it when it goes out of scope. Use it as bind, then
// step, then read the columns; parameters count from 1 and columns from 0.
class ReturnsSql {
public:
    ReturnsSql(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("returns back-end SQL: ") + sqlite3_errmsg(db));
        }
    }
    ~ReturnsSql() { sqlite3_finalize(m_stmt); }
    ReturnsSql& bind(int index, const QString& text)
    {
        const std::string utf8 = text.toStdString();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone when
        // this method returns. A null QString is stored as empty text, not as SQL NULL.
        sqlite3_bind_text(m_stmt, index, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    ReturnsSql& bind(int index, qint64 value)
    {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    bool step()
    {
        // True means a row is ready to read and false means the statement has finished, which is
        // the normal result of an insert or delete. Any other code, such as a broken constraint,
        // becomes an exception.
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            throw std::runtime_error(std::string("returns back-end SQL: ") + sqlite3_errmsg(m_db));
        }
        return rc == SQLITE_ROW;
    }
    [[nodiscard]] qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    [[nodiscard]] std::string text(int column) const
    {
        // The text is fetched before its byte count, since the count belongs to the UTF-8 form
        // that the first call produces. SQL NULL comes back as an empty string.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return data ? std::string(data, size_t(sqlite3_column_bytes(m_stmt, column))) : std::string();
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

QByteArray returnsBytes(const json& value) { return QByteArray::fromStdString(value.dump()); }

PosReturnsDesk::Answer returnsError(int status, const char* en, const char* ar)
{
    return {status, returnsBytes(json{{"message", {{"en", en}, {"ar", ar}}}})};
}

// Reads a field as text whatever its JSON type: a string comes without quotes, a number as its
// digits, and a missing or null field as a null QString.
QString returnsTextOf(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return {};
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

// Numbers the seeds and pushes hold as numbers or numeric texts.
double numberOf(const json& object, const char* key)
{
    // Anything that gives no number, such as a missing field, null or unreadable text, counts as
    // 0, so callers need no checks of their own.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return 0;
    }
    if (it->is_number()) {
        return it->get<double>();
    }
    if (it->is_string()) {
        return QString::fromStdString(it->get<std::string>()).toDouble();
    }
    return 0;
}

// Money is added and compared in whole hundredths to keep floating-point remainders out of the
// sums; 12.65 becomes 1265. Rounding rather than truncating matters, because a product just below
// a whole number would otherwise lose one unit.
qint64 halalas(double riyals) { return qint64(std::llround(riyals * 100.0)); }
double returnsRiyals(qint64 halalas) { return double(halalas) / 100.0; }

// The units of each line a list of credit notes gave back.
std::map<qint64, double> returnedBy(const std::vector<json>& notes)
{
    std::map<qint64, double> returned;
    for (const json& note : notes) {
        for (const json& line : note.value("lines", json::array())) {
            // The key is the line number on the original invoice, not the position in the note,
            // and quantities add up when several notes touch the same line.
            returned[qint64(numberOf(line, "original_line_number"))] += numberOf(line, "quantity");
        }
    }
    return returned;
}

// The status of a note is not looked at, so a pending note reduces what is left just as a reported
// one does.
qint64 totalOf(const std::vector<json>& notes)
{
    qint64 sum = 0;
    for (const json& note : notes) {
        sum += halalas(numberOf(note, "total_amount"));
    }
    return sum;
}

} // namespace

PosReturnsDesk::PosReturnsDesk(BackendStore& store, Routes routes)
    : m_store(store), m_db(store.handle()), m_routes(std::move(routes))
{
    // The primary key on tenant and uuid is what lets putSale replace a sale that is pushed again.
    // The invoice columns repeat values from the body so that a sale can be found by them.
    exec("CREATE TABLE IF NOT EXISTS pr_sales (tenant TEXT NOT NULL, uuid TEXT NOT NULL, invoice_uuid TEXT, "
         "invoice_hash TEXT, body TEXT NOT NULL, PRIMARY KEY (tenant, uuid))");
    exec("CREATE TABLE IF NOT EXISTS pr_credit_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, tenant TEXT NOT NULL, "
         "invoice_uuid TEXT NOT NULL, body TEXT NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS pr_sessions (token TEXT PRIMARY KEY, tenant TEXT NOT NULL, device_id INTEGER NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS pr_accounting_off (tenant TEXT PRIMARY KEY)");
    ReturnsSql seeded(m_db, "SELECT COUNT(*) FROM pr_sales");
    seeded.step();
    // The demo sales are written when the table holds no sale of any tenant, so reopening a filled
    // database neither repeats them nor adds their credit notes twice.
    if (seeded.integer(0) == 0) {
        seedDemo();
    }
}

void PosReturnsDesk::exec(const char* sql) const
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is allocated by SQLite, so it is copied and then released with sqlite3_free
        // before the exception leaves.
        const std::string text = message ? message : "unknown";
        sqlite3_free(message);
        throw std::runtime_error("returns back-end SQL: " + text);
    }
}

// Opens a session in two places: the store learns the token and its kind, and pr_sessions ties it
// to the tenant and the device. A lookup in route needs both. The token ends in 40 hex digits from
// 20 random bytes.
QString PosReturnsDesk::openSession(const QString& tenant, qint64 locationDeviceId, qint64 cashierId)
{
    // The store's token: the sync pushes made under it pass its check.
    ReturnsSql token(m_db, "SELECT lower(hex(randomblob(20)))");
    token.step();
    const QString value = QStringLiteral("pos-session-") + QString::fromStdString(token.text(0));
    m_store.addToken(value, cashierId, QStringLiteral("pos_session"));
    ReturnsSql session(m_db, "INSERT INTO pr_sessions (token, tenant, device_id) VALUES (?, ?, ?)");
    session.bind(1, value).bind(2, tenant).bind(3, locationDeviceId);
    session.step();
    return value;
}

// Ties a token made elsewhere to a tenant and device. It does not register the token with the
// store, so route accepts it just when the store already knows it as a session token. Adopting the
// same token again moves it to the new tenant and device.
void PosReturnsDesk::adoptSession(const QString& tenant, const QString& token, qint64 locationDeviceId)
{
    ReturnsSql session(m_db, "INSERT OR REPLACE INTO pr_sessions (token, tenant, device_id) VALUES (?, ?, ?)");
    session.bind(1, token).bind(2, tenant).bind(3, locationDeviceId);
    session.step();
}

// Removes the session row and leaves the store's token alone. While the store still knows the
// token, a lookup with it is answered with 403 rather than 401.
void PosReturnsDesk::closeSession(const QString& token)
{
    ReturnsSql close(m_db, "DELETE FROM pr_sessions WHERE token = ?");
    close.bind(1, token);
    close.step();
}

void PosReturnsDesk::setAccounting(const QString& tenant, bool on)
{
    // A row means that accounting is off, so a tenant that was never set has it on. Repeating
    // either setting changes nothing. Both statements take the tenant as their one parameter,
    // which lets them share the bind below.
    ReturnsSql change(m_db, on ? "DELETE FROM pr_accounting_off WHERE tenant = ?"
                        : "INSERT OR IGNORE INTO pr_accounting_off (tenant) VALUES (?)");
    change.bind(1, tenant);
    change.step();
}

// Stores the sale under its order's uuid, replacing an earlier one of the same tenant. Its credit
// notes are kept in their own table by invoice uuid, so they still count after a replacement that
// keeps that uuid. The sale must have an "order", or at() throws.
void PosReturnsDesk::putSale(const QString& tenant, const json& sale)
{
    const json invoice = sale.value("invoice", json());
    ReturnsSql put(m_db, "INSERT OR REPLACE INTO pr_sales (tenant, uuid, invoice_uuid, invoice_hash, body) VALUES (?, ?, ?, ?, ?)");
    put.bind(1, tenant)
        .bind(2, returnsTextOf(sale.at("order"), "uuid"))
        .bind(3, invoice.is_object() ? returnsTextOf(invoice, "invoice_uuid") : QString())
        .bind(4, invoice.is_object() ? returnsTextOf(invoice, "invoice_hash") : QString())
        .bind(5, QString::fromStdString(sale.dump()));
    put.step();
}

void PosReturnsDesk::putCreditNote(const QString& tenant, const json& note)
{
    ReturnsSql put(m_db, "INSERT INTO pr_credit_notes (tenant, invoice_uuid, body) VALUES (?, ?, ?)");
    put.bind(1, tenant).bind(2, returnsTextOf(note, "invoice_uuid")).bind(3, QString::fromStdString(note.dump()));
    put.step();
}

std::vector<json> PosReturnsDesk::creditNotesOf(const QString& tenant, const QString& invoiceUuid) const
{
    std::vector<json> notes;
    // Ordering by the growing id returns the notes in the order they were stored, oldest first.
    ReturnsSql read(m_db, "SELECT body FROM pr_credit_notes WHERE tenant = ? AND invoice_uuid = ? ORDER BY id");
    read.bind(1, tenant).bind(2, invoiceUuid);
    while (read.step()) {
        notes.push_back(json::parse(read.text(0)));
    }
    return notes;
}

std::optional<json> PosReturnsDesk::saleWhere(const QString& tenant, const char* column, const QString& value) const
{
    // A column name cannot be bound as a parameter, so it is joined into the statement. Callers
    // must pass a fixed column name and leave request data to the bound value.
    const std::string sql = std::string("SELECT body FROM pr_sales WHERE tenant = ? AND ") + column + " = ? LIMIT 1";
    ReturnsSql read(m_db, sql.c_str());
    read.bind(1, tenant).bind(2, value);
    if (!read.step()) {
        return std::nullopt;
    }
    return json::parse(read.text(0));
}

json PosReturnsDesk::responseOf(const QString& tenant, const json& sale) const
{
    json response = {{"order", sale.at("order")}, {"invoices", json::array()}, {"credit_notes", json::array()}};
    const json invoice = sale.value("invoice", json());
    // A sale without an invoice is still answered with its order, but both lists stay empty and
    // nothing on it is offered for return.
    if (!invoice.is_object()) {
        return response;
    }
    const std::vector<json> notes = creditNotesOf(tenant, returnsTextOf(invoice, "invoice_uuid"));
    const std::map<qint64, double> returned = returnedBy(notes);
    json lines = json::array();
    qint64 sold = 0;
    // The line is taken by value because the two quantities are added to it for the answer; the
    // stored sale keeps the line as it was sold.
    for (json line : invoice.value("lines", json::array())) {
        const qint64 number = qint64(numberOf(line, "line_number"));
        const double quantity = numberOf(line, "quantity");
        const auto back = returned.find(number);
        const double given = back != returned.end() ? back->second : 0.0;
        line["returned_quantity"] = given;
        line["returnable_quantity"] = std::max(quantity - given, 0.0);
        sold += halalas(numberOf(line, "total_amount"));
        lines.push_back(std::move(line));
    }
    json out = {{"invoice_uuid", invoice.at("invoice_uuid")},
                {"invoice_number", invoice.at("invoice_number")},
                {"document_type", invoice.value("document_type", json("simplified_invoice"))},
                {"creditable_at_till", invoice.value("creditable_at_till", json(true))},
                {"remaining_creditable", returnsRiyals(std::max<qint64>(sold - totalOf(notes), 0))},
                {"lines", std::move(lines)}};
    if (invoice.contains("zatca_status")) {
        out["zatca_status"] = invoice.at("zatca_status");
    }
    response["invoices"].push_back(std::move(out));
    for (const json& note : notes) {
        response["credit_notes"].push_back({{"invoice_number", note.at("invoice_number")},
                                            {"issued_at", note.value("issued_at", json())},
                                            {"zatca_status", note.value("zatca_status", json())},
                                            {"total_amount", note.value("total_amount", json())}});
    }
    return response;
}

// Gives no answer for a request that belongs to another route. For its own paths the checks run in
// a fixed order: an unknown token gets 401, a missing session 403, accounting turned off 422 and
// an unknown sale 404. A till without a session therefore learns nothing about which sales exist.
std::optional<PosReturnsDesk::Answer> PosReturnsDesk::route(const QString& tenant, const QString& method,
                                                            const QString& rawPath, const QString& query,
                                                            const QString& bearer)
{
    const bool byOrder = rawPath.startsWith(m_routes.orderPrefix) && rawPath.size() > m_routes.orderPrefix.size();
    const bool byHash = rawPath == m_routes.byInvoiceHash;
    if (method != QLatin1String("GET") || (!byOrder && !byHash)) {
        return std::nullopt;
    }
    const QString encodedUuid = byOrder ? rawPath.mid(m_routes.orderPrefix.size()) : QString();
    // The path is still percent-encoded here, so a slash inside a uuid arrives as %2F and passes
    // this test. It is decoded after the route has been chosen.
    if (byOrder && encodedUuid.contains(u'/')) {
        return std::nullopt; // another route under the prefix
    }
    const auto owner = bearer.isEmpty() ? std::nullopt : m_store.tokenOwner(bearer);
    if (!owner) {
        return Answer{401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
    }
    ReturnsSql session(m_db, "SELECT tenant FROM pr_sessions WHERE token = ?");
    session.bind(1, bearer);
    const bool sessionToken = owner->second == QLatin1String("pos_session") || owner->second == QLatin1String("session");
    // The token's kind is tested first, and the tenant column is read after step has found a row.
    // A session opened for one tenant is refused on another.
    if (!sessionToken || !session.step() ||
        QString::fromStdString(session.text(0)) != tenant) {
        return returnsError(403, "There is no open session for this till.", "لا توجد جلسة مفتوحة لنقطة البيع هذه.");
    }
    {
        ReturnsSql off(m_db, "SELECT 1 FROM pr_accounting_off WHERE tenant = ?");
        off.bind(1, tenant);
        if (off.step()) {
            return returnsError(422, "Accounting is not turned on for this business.", "المحاسبة غير مفعلة لهذا النشاط.");
        }
    }
    std::optional<json> sale;
    if (byOrder) {
        sale = saleWhere(tenant, "uuid", QUrl::fromPercentEncoding(encodedUuid.toUtf8()));
    } else {
        const QString hash = QUrlQuery(query).queryItemValue(QStringLiteral("invoice_hash"), QUrl::FullyDecoded);
        // Sales without an invoice are stored with an empty hash, so an empty search value would
        // match one of them. It is treated as not found instead.
        sale = hash.isEmpty() ? std::nullopt : saleWhere(tenant, "invoice_hash", hash);
    }
    if (!sale) {
        return returnsError(404, "No such sale.", "لا توجد عملية بيع كهذه.");
    }
    return Answer{200, returnsBytes(responseOf(tenant, *sale))};
}

// Turns a pushed order into the same shape as the seeded sales, so that responseOf reads both
// alike. A later push of the same uuid replaces the sale, which is how its status can go from
// pending to reported.
void PosReturnsDesk::orderPushed(const QString& tenant, const json& item, bool accepted)
{
    const json order = item.value("order", json::object());
    json head = {{"uuid", order.value("uuid", json())},
                 {"reference_number", order.value("reference_number", json())},
                 {"created_at", order.value("client_created_at", order.value("created_at", json()))},
                 {"total_price", order.value("total_price", json())}};
    {
        ReturnsSql device(m_db, "SELECT device_id FROM pr_sessions WHERE token = ?");
        device.bind(1, m_pusher);
        // The device comes from the session of the token in m_pusher. With no token or no session
        // row, the sale is stored without a device.
        if (!m_pusher.isEmpty() && device.step()) {
            head["location_device_id"] = device.integer(0);
        }
    }
    json payments = json::array();
    for (const json& tender : item.value("payment_tenders", json::array())) {
        json payment = {{"payment_method", tender.value("method", json())}, {"amount", tender.value("amount", json())}};
        // "N/A" and, below, "0000" stand for no card details. They are dropped so that a lookup
        // shows the fields just for payments that have them.
        if (tender.contains("card_scheme") && tender.at("card_scheme").is_string() &&
            tender.at("card_scheme") != "N/A") {
            payment["card_scheme"] = tender.at("card_scheme");
        }
        const std::string last4 = tender.value("last_four_digits_of_card_number", std::string());
        if (!last4.empty() && last4 != "0000") {
            payment["last_four_digits_of_card_number"] = last4;
        }
        payments.push_back(std::move(payment));
    }
    head["payments"] = std::move(payments);
    json sale = {{"order", std::move(head)}};
    const json zatca = item.value("zatca", json());
    // Without a zatca object the sale gets no invoice, so a lookup shows the order alone and
    // admitCreditNote has nothing to check against.
    if (zatca.is_object()) {
        json lines = json::array();
        qint64 number = 0;
        for (const json& line : item.value("order_lines", json::array())) {
            // Lines are numbered from 1 in the order they were pushed. A credit note refers to
            // these numbers in original_line_number, so changing the order or skipping a line
            // would book returns on the wrong one.
            ++number;
            json out = {{"line_number", number},
                        {"description", line.value("name", json(""))},
                        {"quantity", line.value("quantity", json(0))},
                        {"unit_price", line.value("price", json(0))},
                        {"tax_rate", line.value("tax_percent", json(15))},
                        {"total_amount", line.value("row_total_incl_tax", json(0))},
                        {"discount_amount", line.value("discount_amount", json(0))},
                        {"taxable_amount", line.value("taxable_amount", json())},
                        {"tax_amount", line.value("tax_amount", json())},
                        {"tax_category", "S"}};
            if (line.contains("item_id") && !line.at("item_id").is_null()) {
                out["item_id"] = line.at("item_id");
            }
            lines.push_back(std::move(out));
        }
        sale["invoice"] = {{"invoice_uuid", zatca.value("invoice_uuid", json())},
                           {"invoice_number", zatca.value("invoice_number", json())},
                           {"invoice_hash", zatca.value("invoice_hash", json())},
                           {"document_type", zatca.value("document_type", json("simplified_invoice"))},
                           {"creditable_at_till", true},
                           {"zatca_status", accepted ? "reported" : "pending"},
                           {"lines", std::move(lines)}};
    }
    putSale(tenant, sale);
}

// No value means the note may go ahead, and an answer is the refusal to send back. Nothing is
// stored here; creditNotePushed does that. A note for a sale this desk does not hold, or one
// without an invoice, is let through unchecked.
std::optional<PosReturnsDesk::Answer> PosReturnsDesk::admitCreditNote(const QString& tenant, const json& item) const
{
    const QString invoiceUuid = returnsTextOf(item, "original_invoice_uuid");
    const std::optional<json> sale = saleWhere(tenant, "invoice_uuid", invoiceUuid);
    if (!sale || !sale->contains("invoice")) {
        return std::nullopt;
    }
    const std::vector<json> notes = creditNotesOf(tenant, invoiceUuid);
    std::map<qint64, double> returned = returnedBy(notes);
    std::map<qint64, double> sold;
    qint64 soldTotal = 0;
    for (const json& line : sale->at("invoice").value("lines", json::array())) {
        sold[qint64(numberOf(line, "line_number"))] = numberOf(line, "quantity");
        soldTotal += halalas(numberOf(line, "total_amount"));
    }
    for (const json& line : item.value("lines", json::array())) {
        const qint64 number = qint64(numberOf(line, "original_line_number"));
        const auto found = sold.find(number);
        // A line number that is not on the invoice is refused. With 4 sold and 1 already returned,
        // 3 more pass and 4 do not. The small tolerance is for fractional quantities: 0.1 returned
        // plus 0.2 comes out slightly above 0.3 in floating point.
        if (found == sold.end() || returned[number] + numberOf(line, "quantity") > found->second + 1e-9) {
            return returnsError(422, "The credit note gives back more than is left on the sale.",
                                "إشعار الدائن يعيد أكثر مما تبقى من عملية البيع.");
        }
    }
    qint64 refunded = 0;
    for (const json& refund : item.value("refund_tenders", json::array())) {
        refunded += halalas(numberOf(refund, "amount"));
    }
    // The money has its own limit beside the quantities, and refunding exactly what is left is
    // allowed. For DEMO-RET-1002 that is 6960 less 1265, so up to 5695 hundredths pass.
    if (totalOf(notes) + refunded > soldTotal) {
        return returnsError(422, "The credit note gives back more than is left on the sale.",
                            "إشعار الدائن يعيد أكثر مما تبقى من عملية البيع.");
    }
    return std::nullopt;
}

// Appends the note, after which its units and money count against the sale, whether accepted or
// not. Its total is the sum of the refund tenders, the same figure that admitCreditNote compares.
// The original invoice's uuid is stored as invoice_uuid, the key by which creditNotesOf finds the
// note.
void PosReturnsDesk::creditNotePushed(const QString& tenant, const json& item, bool accepted)
{
    const json zatca = item.value("zatca", json::object());
    qint64 refunded = 0;
    for (const json& refund : item.value("refund_tenders", json::array())) {
        refunded += halalas(numberOf(refund, "amount"));
    }
    putCreditNote(tenant, {{"invoice_uuid", item.value("original_invoice_uuid", json())},
                           {"invoice_number", zatca.value("invoice_number", json())},
                           {"issued_at", zatca.value("issued_at", json())},
                           {"zatca_status", accepted ? "reported" : "pending"},
                           {"total_amount", returnsRiyals(refunded)},
                           {"lines", item.value("lines", json::array())}});
}

void PosReturnsDesk::seedDemo()
{
    const QString tenant = QStringLiteral("demo");
    const auto line = [](qint64 number, const char* en, const char* ar, double quantity, double unitPrice, double discount,
                         bool free = false) {
        if (free) {
            // A free line is given its whole price as discount, so its net, tax and total are 0
            // while its quantity can still be returned.
            discount = quantity * unitPrice;
        }
        const double net = std::max(quantity * unitPrice - discount, 0.0);
        // Multiplying by 15 and dividing by 100 after rounding gives 15 percent to two decimals.
        // Two at 8.26 make 16.52 net, 247.8 rounds to 248, so the tax is 2.48 and the total 19.00.
        const double vat = std::round(net * 15.0) / 100.0;
        // The description is a JSON object written out as text, holding both languages, so a
        // reader has to parse it a second time.
        json out = {{"line_number", number},
                    {"description", json{{"en", en}, {"ar", ar}}.dump()},
                    {"quantity", quantity},
                    {"unit_price", unitPrice},
                    {"tax_rate", 15},
                    {"total_amount", std::round((net + vat) * 100.0) / 100.0},
                    {"taxable_amount", net},
                    {"tax_amount", vat},
                    {"tax_category", "S"}};
        if (discount > 0) {
            out["discount_amount"] = discount;
        }
        if (free) {
            out["is_free"] = true;
        }
        return out;
    };
    const auto invoice = [](const char* number, const char* hash, json lines, bool atTill = true) {
        // Adding 9 to the pointer skips "INV-DEMO-", so INV-DEMO-001002 gives a uuid ending in
        // 001002. The credit notes below spell out the same uuids, and the number must have at
        // least nine characters. A single line is passed as json::array, because braces around one
        // JSON value may copy it instead of making a list.
        return json{{"invoice_uuid", std::string("9b1c0c5e-demo-4000-8000-") + (number + 9)},
                    {"invoice_number", number},
                    {"invoice_hash", hash},
                    {"document_type", "simplified_invoice"},
                    {"creditable_at_till", atTill},
                    {"zatca_status", "reported"},
                    {"lines", std::move(lines)}};
    };

    // Paid two ways, on this till, with a free line.
    putSale(tenant, {{"order",
                      {{"uuid", "DEMO-RET-1001"},
                       {"reference_number", "DEMO-RET-1001"},
                       {"created_at", "2026-09-30T10:15:00+03:00"},
                       {"total_price", 80.5},
                       {"location_device_id", 1},
                       {"customer", {{"full_name", "Sara Al-Qahtani"}, {"phone_number", "+966501234567"}}},
                       {"payments",
                        {{{"payment_method", "card"}, {"amount", 50}, {"card_scheme", "mada"},
                          {"last_four_digits_of_card_number", "4242"}},
                         {{"payment_method", "cash"}, {"amount", "30.50"}}}}}},
                     {"invoice", invoice("INV-DEMO-001001", "h1001+demo/QR=",
                                         {line(1, "Arabic coffee", "قهوة عربية", 2, 20, 0),
                                          line(2, "Dates box", "علبة تمر", 3, 10, 0),
                                          line(3, "Gift bag", "كيس هدايا", 1, 2, 0, true)})}});
    // Partly returned at another till; numbers as texts, a placeholder phone.
    putSale(tenant, {{"order",
                      {{"uuid", "DEMO-RET-1002"},
                       {"reference_number", "DEMO-RET-1002"},
                       {"created_at", "2026-09-29T18:40:00+03:00"},
                       {"total_price", "69.60"},
                       {"location_device_id", "2"},
                       {"customer", {{"phone_number", "__walk-in"}}},
                       {"payments", {{{"payment_method", "cash"}, {"amount", "69.60"}}}}}},
                     {"invoice", invoice("INV-DEMO-001002", "h1002+demo/QR=",
                                         {line(1, "Dates box", "علبة تمر", 4, 12, 4),
                                          line(2, "Cardamom", "هيل", 2, 8.26, 0)})}});
    // One of the four boxes is returned: a quarter of the 44.00 net is 11.00, and with 15 percent
    // tax that is 12.65.
    putCreditNote(tenant, {{"invoice_uuid", "9b1c0c5e-demo-4000-8000-001002"},
                           {"invoice_number", "CRN-OTHER-000007"},
                           {"issued_at", "2026-09-29T19:05:00+03:00"},
                           {"zatca_status", "reported"},
                           {"total_amount", 12.65},
                           {"lines", {{{"original_line_number", 1}, {"quantity", 1}}}}});
    // An invoice the back office must credit.
    putSale(tenant, {{"order",
                      {{"uuid", "DEMO-RET-1003"},
                       {"reference_number", "DEMO-RET-1003"},
                       {"created_at", "2026-09-28T12:00:00+03:00"},
                       {"total_price", 23},
                       {"location_device_id", 1},
                       {"payments", {{{"payment_method", "card"}, {"amount", 23}, {"card_scheme", "VISA"}}}}}},
                     {"invoice", invoice("INV-DEMO-001003", "h1003+demo/QR=", json::array({line(1, "Arabic coffee", "قهوة عربية", 1, 20, 0)}),
                                         false)}});
    // Everything already given back.
    putSale(tenant, {{"order",
                      {{"uuid", "DEMO-RET-1004"},
                       {"reference_number", "DEMO-RET-1004"},
                       {"created_at", "2026-09-27T09:30:00+03:00"},
                       {"total_price", 11.5},
                       {"location_device_id", 1},
                       {"payments", {{{"payment_method", "cash"}, {"amount", 11.5}}}}}},
                     {"invoice", invoice("INV-DEMO-001004", "h1004+demo/QR=", json::array({line(1, "Dates box", "علبة تمر", 1, 10, 0)}))}});
    // This note covers the single unit and the full 11.50, so a lookup shows nothing returnable
    // and any further refund on the sale is refused.
    putCreditNote(tenant, {{"invoice_uuid", "9b1c0c5e-demo-4000-8000-001004"},
                           {"invoice_number", "CRN-OTHER-000003"},
                           {"issued_at", "2026-09-27T11:00:00+03:00"},
                           {"zatca_status", "cleared"},
                           {"total_amount", 11.5},
                           {"lines", {{{"original_line_number", 1}, {"quantity", 1}}}}});
    // Sold unsigned: no invoice on the server.
    putSale(tenant, {{"order",
                      {{"uuid", "DEMO-RET-1005"},
                       {"reference_number", "DEMO-RET-1005"},
                       {"total_price", 9.5},
                       {"payments", {{{"payment_method", "cash"}, {"amount", 9.5}}}}}}});
}

} // namespace zarvo::devbackend
