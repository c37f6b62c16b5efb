// The fault suite: a till in its own process sells offline and drains
// against the back-end over HTTPS through dropped connections, server
// errors, time-outs, malformed answers, 401s, answers lost after the
// back-end committed and repeated change-feed deliveries; it is killed with
// SIGKILL mid-bootstrap and mid-drain (with a committed answer held back)
// and started again until it is quiet. Then nothing may be lost or doubled.
//
// The sales are finalised and signed by the till's own code, on a unit
// with a certificate from the back-end's CA.
//
// The checks of the order the till sent things in are shown to fail on a
// till made to send out of order (the driver's --misorder).
//
// ZARVO_SYNC_E2E_SALES sets the number of sales (300 by default).

#include "support/backend/dev_backend.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"
#include "unit_fixture.h"

#include "core/zatca/zatca_certificate.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <numeric>
#include <set>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

namespace zarvo::test {
namespace {

using devbackend::DevBackend;
using devbackend::Fault;
using devbackend::PosSyncBackend;
using nlohmann::json;

constexpr std::chrono::minutes kDriverGuard{3};

class Driver {
public:
    Driver(const QStringList& arguments)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            while (m_process.canReadLine()) {
                lines << QString::fromUtf8(m_process.readLine()).trimmed();
            }
        });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(test::testProgram(QStringLiteral(ZARVO_SYNC_DRIVER)), arguments);
    }
    ~Driver()
    {
        if (m_process.state() != QProcess::NotRunning) {
            kill();
        }
    }
    bool waitForLine(const QString& prefix)
    {
        return waitUntil([&] { return has(prefix) || m_process.state() == QProcess::NotRunning; }, kDriverGuard) &&
               has(prefix);
    }
    [[nodiscard]] bool has(const QString& prefix) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(prefix); });
    }
    void kill()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(30000);
    }
    int waitForExit()
    {
        waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, kDriverGuard);
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    QStringList lines;

private:
    QProcess m_process;
};

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = std::make_unique<DevBackend>(DevBackend::Options{});
        backend->start();
        backend->writeCaCertificate(dir.filePath(QStringLiteral("ca.pem")));
        token = backend->store().issueToken(1, QStringLiteral("location"));
        sales = qEnvironmentVariableIntValue("ZARVO_SYNC_E2E_SALES");
        if (sales <= 0) {
            sales = 300;
        }
        backend->posSync().seedCatalog(10, 500, 200);
        QFile unit(dir.filePath(QStringLiteral("unit.json")));
        ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
        unit.write(QByteArray::fromStdString(json{{"key", key.pair.storedText.toStdString()},
                                                  {"certificate", key.certificate.toStdString()},
                                                  {"csr_spec", demoSpecJson().toStdString()}}
                                                 .dump()));
    }
    QStringList arguments(int salesToMake, QStringList extra = {}) const
    {
        return QStringList{QStringLiteral("--db"), dbPath(), QStringLiteral("--proxy"), QString::number(backend->proxyPort()),
                           QStringLiteral("--ca"), dir.filePath(QStringLiteral("ca.pem")), QStringLiteral("--token"), token,
                           QStringLiteral("--unit"), dir.filePath(QStringLiteral("unit.json")), QStringLiteral("--sales"),
                           QString::number(salesToMake)} +
               extra;
    }
    [[nodiscard]] QString dbPath() const { return outputDir(QStringLiteral("sync")) + u'/' + m_dbName; }
    // A fresh file for this run.
    void startAfresh(const QString& name)
    {
        m_dbName = name;
        for (const char* suffix : {"", "-wal", "-shm", ".preferences.json"}) {
            QFile::remove(dbPath() + QString::fromLatin1(suffix));
        }
    }

    std::unique_ptr<DevBackend> backend;
    QTemporaryDir dir;
    QString token;
    DeviceKey key = makeDeviceKey();
    int sales = 300;

private:
    QString m_dbName = QStringLiteral("end_to_end.sqlite");
};

// Every row of a query on the till's file, columns as text.
QList<QStringList> rows(sqlite3* db, const QString& sql)
{
    QList<QStringList> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql.toStdString();
        return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            row << (text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
        }
        out << row;
    }
    sqlite3_finalize(stmt);
    return out;
}
qint64 number(sqlite3* db, const QString& sql) { return rows(db, sql).value(0).value(0).toLongLong(); }

QString captured(const QString& text, const QString& pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The fields of a QR code's tag-length-value bytes, read here on their own.
std::map<int, QString> tlvFields(const QByteArray& bytes)
{
    std::map<int, QString> fields;
    for (qsizetype at = 0; at + 2 <= bytes.size();) {
        const int tag = quint8(bytes[at]);
        const int length = quint8(bytes[at + 1]);
        fields[tag] = QString::fromUtf8(bytes.mid(at + 2, length));
        at += 2 + length;
    }
    return fields;
}

// What the back-end saw of the order the till sent things in: every order
// refused because its customer had not arrived, every document refused
// because an earlier one of its chain was missing, and a chain whose
// documents did not arrive one each in counter order 1…n. None when the
// till sent everything in order: a refusal it recovers from by sending
// again still means it sent in the wrong order.
std::vector<std::string> orderingFaults(const PosSyncBackend& server, const QString& chain, qint64 documents)
{
    std::vector<std::string> faults;
    for (const PosSyncBackend::UnknownCustomerRefusal& refusal : server.unknownCustomerRefusals()) {
        faults.push_back("order " + refusal.orderUuid.toStdString() + " arrived before its customer " +
                         std::to_string(refusal.customerId));
    }
    for (const PosSyncBackend::IcvGapRefusal& refusal : server.icvGapRefusals()) {
        faults.push_back("invoice ICV " + std::to_string(refusal.icv) + " arrived while ICV " +
                         std::to_string(refusal.expected) + " was still missing");
    }
    const std::vector<qint64> arrived = server.arrivedIcvs(chain);
    std::vector<qint64> oneToN(static_cast<size_t>(documents));
    std::iota(oneToN.begin(), oneToN.end(), qint64(1));
    if (arrived != oneToN) {
        size_t at = 0;
        while (at < arrived.size() && at < oneToN.size() && arrived[at] == oneToN[at]) {
            ++at;
        }
        std::string seen;
        for (size_t i = at; i < arrived.size() && i < at + 8; ++i) {
            seen += (seen.empty() ? "" : ", ") + std::to_string(arrived[i]);
        }
        faults.push_back("the chain's documents did not arrive once each in counter order 1.." +
                         std::to_string(documents) + ": after " + std::to_string(at) + " in order came [" + seen +
                         "] of " + std::to_string(arrived.size()) + " arrivals");
    }
    return faults;
}

// The signed documents of the till's file, in chain order.
QList<SignedDocument> documentsOf(sqlite3* db)
{
    QList<SignedDocument> documents;
    for (const QStringList& row :
         rows(db, QStringLiteral("SELECT unit_key, icv_series, icv, pih, invoice_number, invoice_uuid, document_type, "
                                 "invoice_hash, signature, qr_tlv_base64, signed_xml_base64, certificate_fingerprint, "
                                 "order_uuid FROM zatca_documents ORDER BY unit_key, icv_series, icv"))) {
        SignedDocument document;
        document.position = ChainPosition{row[0], row[1].toLongLong(), row[2].toLongLong(), row[3], row[4], row[5]};
        document.documentType = row[6];
        document.invoiceHash = row[7];
        document.signature = row[8];
        document.qrTlvBase64 = row[9];
        document.signedXmlBase64 = row[10];
        document.certificateFingerprint = row[11];
        document.orderUuid = row[12];
        documents << document;
    }
    return documents;
}

TEST_F(EndToEndTest, NothingLostOrDoubled)
{
    startAfresh(QStringLiteral("end_to_end.sqlite"));

    // 1. Killed in the middle of its first download.
    {
        backend->addFault({Fault::Kind::hold, {}, QStringLiteral("/api/pos/catalog/items")});
        Driver first(arguments(0));
        ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }, kDriverGuard));
        first.kill();
        backend->clearFaults();
        backend->releaseHeld();
    }
    // The catalogue moves on while nobody listens.
    for (qint64 id = 1; id <= 20; ++id) {
        backend->posSync().putItem({{"id", id}, {"name", "Renamed " + std::to_string(id)}, {"price", 9.5},
                                    {"quantity", 100 + id}, {"categories", json::array({{{"id", 1}}})}});
    }
    backend->posSync().deleteItem(499);

    // 2. Sells offline, then drains through every kind of fault and is
    // killed while the back-end holds an answer it has committed.
    const auto fault = [&](Fault::Kind kind, const char* path, int times, int status = 500) {
        Fault f;
        f.kind = kind;
        f.path = QString::fromUtf8(path);
        f.times = times;
        f.status = status;
        backend->addFault(f);
    };
    {
        Driver second(arguments(sales));
        ASSERT_TRUE(second.waitForLine(QStringLiteral("sold"))) << second.lines.join(u'\n').toStdString();
        fault(Fault::Kind::status, "/api/pos/sync/orders", 4, 503);
        fault(Fault::Kind::malformedJson, "/api/pos/sync/orders", 3);
        fault(Fault::Kind::commitThenDrop, "/api/pos/sync/orders", 3);
        fault(Fault::Kind::status, "/api/pos/sync/orders", 3, 401);
        fault(Fault::Kind::drop, "/api/pos/sync/orders", 4);
        fault(Fault::Kind::hang, "/api/pos/sync/orders", 1);
        fault(Fault::Kind::commitThenDrop, "/api/pos/sync/customers", 2);
        fault(Fault::Kind::status, "/api/pos/sync/customers", 2, 502);
        fault(Fault::Kind::commitThenDrop, "/api/pos/credit/notes", 2);
        backend->posSync().addFeedFault(PosSyncBackend::FeedFault::sendTwice);
        backend->posSync().addFeedFault(PosSyncBackend::FeedFault::noLastSyncId);
        ASSERT_TRUE(waitUntil([&] { return backend->posSync().orderCount() >= sales / 2; }, kDriverGuard))
            << second.lines.join(u'\n').toStdString();
        const int before = backend->countRequests(QStringLiteral("/api/pos/sync/orders"));
        fault(Fault::Kind::commitThenHang, "/api/pos/sync/orders", 1);
        ASSERT_TRUE(waitUntil([&] { return backend->countRequests(QStringLiteral("/api/pos/sync/orders")) > before; },
                              kDriverGuard));
        second.kill();
        backend->clearFaults();
    }

    // 3. Started again, it drains to quiet.
    {
        Driver third(arguments(sales));
        EXPECT_EQ(third.waitForExit(), 0) << third.lines.join(u'\n').toStdString();
        ASSERT_TRUE(third.has(QStringLiteral("quiet")));
    }

    PosSyncBackend& server = backend->posSync();
    const json orders = server.orders();
    EXPECT_EQ(server.maxApplies(), 1) << "no key applied twice";
    EXPECT_EQ(orders.size(), size_t(sales));
    EXPECT_EQ(server.creditNotes().size(), size_t(sales / 15));
    QSet<QString> uuids;
    for (const json& order : orders) {
        uuids.insert(QString::fromStdString(order.at("uuid")));
    }
    EXPECT_EQ(uuids.size(), orders.size()) << "no sale stored twice under another key";

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const QList<QStringList> chains = rows(db, QStringLiteral("SELECT DISTINCT certificate_fingerprint FROM zatca_documents"));
    ASSERT_EQ(chains.size(), 1);
    const QString chain = chains[0][0];
    const qint64 documents = sales + sales / 15;
    for (const std::string& fault : orderingFaults(server, chain, documents)) {
        ADD_FAILURE() << fault;
    }
    std::vector<qint64> oneToN(static_cast<size_t>(documents));
    std::iota(oneToN.begin(), oneToN.end(), qint64(1));
    EXPECT_EQ(server.acceptedIcvs(chain), oneToN);
    const QList<SignedDocument> signedDocuments = documentsOf(db);
    EXPECT_EQ(qint64(signedDocuments.size()), documents);
    keepAndVerifySequence(QStringLiteral("sync-end-to-end"), signedDocuments,
                          {{ZatcaCertificate::fingerprintOf(key.certificate), key.certificate}});

    // Every key the till made was applied exactly once: its sales and
    // returns by their uuids, its customers one each by phone number.
    for (const char* keys : {"SELECT uuid FROM orders", "SELECT uuid FROM pos_returns"}) {
        const QList<QStringList> local = rows(db, QString::fromLatin1(keys));
        EXPECT_FALSE(local.isEmpty()) << keys;
        for (const QStringList& key : local) {
            EXPECT_EQ(server.appliesOf(key[0]), 1) << keys << ": " << key[0].toStdString();
        }
    }
    std::map<std::string, int> customersByPhone;
    for (const json& customer : server.pushedCustomers()) {
        ++customersByPhone[customer.at("phone_number").get<std::string>()];
    }
    const QList<QStringList> localCustomers =
        rows(db, QStringLiteral("SELECT phone_number FROM customers WHERE first_name = 'Guest'"));
    EXPECT_EQ(localCustomers.size(), sales / 10);
    for (const QStringList& phone : localCustomers) {
        EXPECT_EQ(customersByPhone[phone[0].toStdString()], 1) << phone[0].toStdString();
    }
    EXPECT_EQ(customersByPhone.size(), size_t(sales / 10));

    EXPECT_EQ(number(db, QStringLiteral("SELECT COUNT(*) FROM outbox_ops")), 0);
    for (const char* leftover : {"SELECT COUNT(*) FROM orders WHERE id < 0", "SELECT COUNT(*) FROM order_items WHERE order_id < 0",
                                 "SELECT COUNT(*) FROM order_tenders WHERE order_id < 0",
                                 "SELECT COUNT(*) FROM orders WHERE customer_id < 0",
                                 "SELECT COUNT(*) FROM customers WHERE id < 0"}) {
        EXPECT_EQ(number(db, QString::fromUtf8(leftover)), 0) << leftover;
    }
    // Signed figures unchanged: the stored invoice of every order the
    // back-end holds (its XML and its QR code) carries the order's total and
    // VAT as the back-end received them.
    int checkedInvoices = 0;
    for (const json& order : orders) {
        const QString uuid = QString::fromStdString(order.at("uuid"));
        const QList<QStringList> stored =
            rows(db, QStringLiteral("SELECT signed_xml_base64, qr_tlv_base64 FROM zatca_documents WHERE order_uuid = '%1' "
                                    "AND document_type = 'simplified_invoice'")
                         .arg(uuid));
        ASSERT_EQ(stored.size(), 1) << uuid.toStdString();
        const QString xml = QString::fromUtf8(QByteArray::fromBase64(stored[0][0].toLatin1()));
        const std::map<int, QString> qr = tlvFields(QByteArray::fromBase64(stored[0][1].toLatin1()));
        const QString total = QString::number(order.at("total_price").get<double>(), 'f', 2);
        const QString vat = QString::number(order.at("tax_amount").get<double>(), 'f', 2);
        const std::string where = uuid.toStdString();
        EXPECT_EQ(captured(xml, QStringLiteral("<cbc:TaxInclusiveAmount[^>]*>([^<]+)<")).toStdString(),
                  total.toStdString())
            << where;
        EXPECT_EQ(captured(xml, QStringLiteral("<cac:TaxTotal>\\s*<cbc:TaxAmount[^>]*>([^<]+)<")).toStdString(),
                  vat.toStdString())
            << where;
        EXPECT_EQ(qr.count(4) ? qr.at(4).toStdString() : std::string(), total.toStdString()) << where << " (QR)";
        EXPECT_EQ(qr.count(5) ? qr.at(5).toStdString() : std::string(), vat.toStdString()) << where << " (QR)";
        ++checkedInvoices;
    }
    EXPECT_EQ(checkedInvoices, sales);

    for (const json& order : orders) {
        const qint64 id = order.at("id");
        const QList<QStringList> local = rows(db, QStringLiteral("SELECT uuid, printf('%.2f', total_price), "
                                                                 "COALESCE(customer_id, 'NULL'), (SELECT COUNT(*) FROM "
                                                                 "order_items WHERE order_id = o.id), (SELECT COUNT(*) "
                                                                 "FROM order_tenders WHERE order_id = o.id) FROM orders o "
                                                                 "WHERE id = %1").arg(id));
        ASSERT_EQ(local.size(), 1) << id;
        const json& customerId = order.value("customer_id", json());
        EXPECT_EQ(local[0], (QStringList{QString::fromStdString(order.at("uuid")),
                                         QString::number(order.at("total_price").get<double>(), 'f', 2),
                                         customerId.is_null() ? QStringLiteral("NULL") : QString::number(customerId.get<qint64>()),
                                         QString::number(order.at("order_items").size()),
                                         QString::number(order.at("payment_tenders").size())}));
    }
    for (const json& customer : server.pushedCustomers()) {
        EXPECT_EQ(rows(db, QStringLiteral("SELECT full_name, phone_number FROM customers WHERE id = %1")
                               .arg(customer.at("id").get<qint64>())),
                  (QList<QStringList>{{QString::fromStdString(customer.at("full_name")),
                                       QString::fromStdString(customer.at("phone_number"))}}));
    }
    for (qint64 id = 1; id <= 500; ++id) {
        const std::optional<json> item = server.item(id);
        const QList<QStringList> local = rows(db, QStringLiteral("SELECT quantity, deleted_at IS NOT NULL FROM items WHERE id = %1").arg(id));
        if (!item) {
            EXPECT_TRUE(local.isEmpty() || local[0][1] == QLatin1String("1")) << "item " << id << " was deleted";
        } else {
            ASSERT_EQ(local.size(), 1) << id;
            EXPECT_EQ(local[0], (QStringList{QString::number(item->at("quantity").get<qint64>()), QStringLiteral("0")})) << id;
        }
    }
    EXPECT_EQ(rows(db, QStringLiteral("SELECT last_cursor FROM sync_state")),
              (QList<QStringList>{{QString::number(server.latestSyncId())}}));
    // The till asks from the feed's position at its first download (none
    // was logged then) or from the end of a page it was served: no page is
    // skipped, and no position comes from anywhere else.
    std::set<qint64> positions{0};
    ASSERT_FALSE(server.servedPages().empty());
    for (const PosSyncBackend::ServedPage& page : server.servedPages()) {
        ASSERT_TRUE(page.after.has_value()) << "a pull without a cursor restarts the feed";
        EXPECT_TRUE(positions.contains(*page.after)) << "asked from " << *page.after;
        if (page.last) {
            positions.insert(*page.last);
        }
    }
    sqlite3_close_v2(db);
}

// The checks above fail on a till that sends out of order: the driver's
// queue sends one order before the customer it names and holds the second
// invoice back until the first drain has ended. The back-end ends up with
// everything all the same (its refusals make the till send again), so only
// what it saw arrive shows the fault.
TEST_F(EndToEndTest, ATillSendingOutOfOrderIsCaughtByTheOrderingChecks)
{
    startAfresh(QStringLiteral("end_to_end_misordered.sqlite"));
    const int misorderedSales = 20;
    {
        Driver broken(arguments(misorderedSales, {QStringLiteral("--misorder")}));
        EXPECT_EQ(broken.waitForExit(), 0) << broken.lines.join(u'\n').toStdString();
        ASSERT_TRUE(broken.has(QStringLiteral("quiet"))) << broken.lines.join(u'\n').toStdString();
    }
    PosSyncBackend& server = backend->posSync();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const QList<QStringList> chains = rows(db, QStringLiteral("SELECT DISTINCT certificate_fingerprint FROM zatca_documents"));
    sqlite3_close_v2(db);
    ASSERT_EQ(chains.size(), 1);
    const qint64 documents = misorderedSales + misorderedSales / 15;
    const std::vector<std::string> faults = orderingFaults(server, chains[0][0], documents);
    const auto reported = [&faults](const std::string& text) {
        return std::any_of(faults.begin(), faults.end(),
                           [&text](const std::string& fault) { return fault.find(text) != std::string::npos; });
    };
    std::string all;
    for (const std::string& fault : faults) {
        all += "\n  " + fault;
    }
    EXPECT_TRUE(reported("arrived before its customer -")) << "the order sent before its customer:" << all;
    EXPECT_TRUE(reported("invoice ICV 3 arrived while ICV 2 was still missing")) << all;
    EXPECT_TRUE(reported("did not arrive once each in counter order")) << all;
    // What the back-end holds in the end hides it.
    std::vector<qint64> oneToN(static_cast<size_t>(documents));
    std::iota(oneToN.begin(), oneToN.end(), qint64(1));
    EXPECT_EQ(server.acceptedIcvs(chains[0][0]), oneToN);
    EXPECT_EQ(server.orders().size(), size_t(misorderedSales));
}

} // namespace
} // namespace zarvo::test
