// The fault suite: a till in its own process sells offline and drains
// against the back-end over HTTPS through dropped connections, server
// errors, time-outs, malformed answers, 401s, answers lost after the
// back-end committed and repeated change-feed deliveries; it is killed with
// SIGKILL mid-bootstrap and mid-drain (with a committed answer held back)
// and started again until it is quiet. Then nothing may be lost or doubled.
//
// ZARVO_SYNC_E2E_SALES sets the number of sales (300 by default).

#include "support/backend/dev_backend.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"

#include <QProcess>
#include <QTemporaryDir>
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
        m_process.start(QStringLiteral(ZARVO_SYNC_DRIVER), arguments);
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
    }
    QStringList arguments(int salesToMake) const
    {
        return {QStringLiteral("--db"), dbPath(), QStringLiteral("--proxy"), QString::number(backend->proxyPort()),
                QStringLiteral("--ca"), dir.filePath(QStringLiteral("ca.pem")), QStringLiteral("--token"), token,
                QStringLiteral("--sales"), QString::number(salesToMake)};
    }
    [[nodiscard]] QString dbPath() const { return outputDir(QStringLiteral("sync")) + QStringLiteral("/end_to_end.sqlite"); }

    std::unique_ptr<DevBackend> backend;
    QTemporaryDir dir;
    QString token;
    int sales = 300;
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

TEST_F(EndToEndTest, NothingLostOrDoubled)
{
    QFile::remove(dbPath());
    QFile::remove(dbPath() + QStringLiteral("-wal"));
    QFile::remove(dbPath() + QStringLiteral("-shm"));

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
    EXPECT_EQ(server.maxApplies(), 1) << "every key applied once";
    EXPECT_EQ(orders.size(), size_t(sales));
    EXPECT_EQ(server.creditNotes().size(), size_t(sales / 15));
    QSet<QString> uuids;
    for (const json& order : orders) {
        uuids.insert(QString::fromStdString(order.at("uuid")));
        const json& customerId = order.value("customer_id", json());
        EXPECT_TRUE(customerId.is_null() || server.customer(customerId.get<qint64>()).has_value())
            << "an order reached the back-end before its customer";
    }
    EXPECT_EQ(uuids.size(), orders.size()) << "no sale stored twice under another key";
    const std::vector<qint64> icvs = server.acceptedIcvs(QStringLiteral("fp-driver"));
    ASSERT_EQ(icvs.size(), size_t(sales + sales / 15));
    for (size_t i = 0; i < icvs.size(); ++i) {
        ASSERT_EQ(icvs[i], qint64(i + 1)) << "no invoice before its predecessor";
    }

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(number(db, QStringLiteral("SELECT COUNT(*) FROM outbox_ops")), 0);
    for (const char* leftover : {"SELECT COUNT(*) FROM orders WHERE id < 0", "SELECT COUNT(*) FROM order_items WHERE order_id < 0",
                                 "SELECT COUNT(*) FROM order_tenders WHERE order_id < 0",
                                 "SELECT COUNT(*) FROM orders WHERE customer_id < 0",
                                 "SELECT COUNT(*) FROM customers WHERE id < 0"}) {
        EXPECT_EQ(number(db, QString::fromUtf8(leftover)), 0) << leftover;
    }
    EXPECT_EQ(number(db, QStringLiteral("SELECT COUNT(*) FROM zatca_documents d JOIN orders o ON o.uuid = d.order_uuid "
                                        "WHERE d.document_type = 'simplified_invoice' AND d.signature = 'total=' || "
                                        "printf('%.2f', o.total_price)")),
              sales)
        << "every order still carries the figures it was signed with";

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

} // namespace
} // namespace zarvo::test
