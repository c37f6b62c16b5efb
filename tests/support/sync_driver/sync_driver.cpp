// A till in its own process, for the sync fault suite: it runs the sync
// engine on a database file against the development back-end (through its
// proxy, trusting its test CA), sells offline and drains, so a test can kill
// it at any moment and start it again.
//
//   zarvo_sync_driver --db FILE --proxy PORT --ca FILE --token TOKEN [--sales N]
//
// Prints one line per milestone: "bootstrapped", "sold <n>", "remaining <n>",
// "quiet". It does not sit out retry delays: once a drain ends with
// operations left, it makes them due at once; a request that hangs gives up
// after a few seconds.

#include "core/cache/cache_manager.h"
#include "core/components/database/app_database.h"
#include "core/components/database/column_cipher.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/tables/zatca/zatca_egs_table.h"
#include "core/helpers/clock.h"
#include "core/helpers/money/money.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/helpers/service_locator.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "core/platform/secure_storage.h"
#include "core/sync/connectivity.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/engine/sync_engine.h"
#include "core/sync/item_pictures.h"
#include "core/sync/repositories/sync_pos_order_repository.h"
#include "core/zatca/chain/chain_ledger.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMap>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <cstdio>

using namespace zarvo;

namespace {

class Session final : public SessionContextSource {
public:
    [[nodiscard]] RequestSessionContext currentRequestContext() const override
    {
        RequestSessionContext context;
        context.activeTenantId = QStringLiteral("demo");
        context.tenantIds = {QStringLiteral("demo")};
        context.boundLocationId = 7;
        return context;
    }
};

class MemoryStore final : public SecureStoragePlugin {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        const auto it = m_values.constFind(key);
        co_return it == m_values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        m_values.insert(key, value);
        co_return;
    }
    QCoro::Task<void> remove(QString key) override
    {
        m_values.remove(key);
        co_return;
    }
    QCoro::Task<bool> containsKey(QString key) override { co_return m_values.contains(key); }

private:
    QMap<QString, QString> m_values;
};

class NoPictures final : public ItemPictures {
public:
    void evict(qint64) override {}
    void preWarm(std::map<QString, std::optional<QString>>) override {}
};

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

struct Driver {
    AppDatabase& db;
    SyncEngine& engine;
    SyncPosOrderRepository repository;
    DatabaseChainLedger ledger;
    Clock& clock;
    int sales;

    QCoro::Task<qint64> scalar(const QString& sql)
    {
        const db::QueryResult result = co_await db.select(db::Statement(sql));
        co_return result.isEmpty() || result.at(0, 0).isNull() ? 0 : result.at(0, 0).integer();
    }

    // The invoice's figures go into its signature, so the test can tell
    // whether the order still carries what was signed.
    QCoro::Task<void> sign(Transaction& tx, const QString& type, const QString& orderUuid, Halalas total)
    {
        SignedDocument document;
        document.position = co_await ledger.allocate(tx, type, QStringLiteral("U1"));
        document.documentType = type;
        document.invoiceHash = QStringLiteral("hash-") + QString::number(document.position.icv);
        document.signature = QStringLiteral("total=") + total.text();
        document.qrTlvBase64 = QStringLiteral("qr-") + orderUuid;
        document.signedXmlBase64 = QStringLiteral("PHhtbC8+");
        document.issuedAtUtc = clock.nowUtc();
        document.certificateFingerprint = QStringLiteral("fp-driver");
        document.orderUuid = orderUuid;
        co_await ledger.commit(tx, document);
    }

    QCoro::Task<void> ensureUnit()
    {
        if (co_await scalar(QStringLiteral("SELECT COUNT(*) FROM zatca_egs")) > 0) {
            co_return;
        }
        ZatcaEgsCompanion unit = ZatcaEgsCompanion::insert(QStringLiteral("demo"), QStringLiteral("simulation"),
                                                           QStringLiteral("active"), QStringLiteral("none"));
        unit.unitKey = QStringLiteral("U1");
        unit.invoiceNumberPrefixes = QStringLiteral(R"({"simplified_invoice":"INV-","credit_note":"CN-"})");
        co_await db.insert(unit);
    }

    QCoro::Task<void> sell()
    {
        co_await ensureUnit();
        const qint64 sold = co_await scalar(QStringLiteral("SELECT COUNT(*) FROM zatca_documents WHERE document_type = 'simplified_invoice'"));
        for (int n = int(sold) + 1; n <= sales; ++n) {
            const QString reference = QStringLiteral("S-%1").arg(n, 5, 10, QLatin1Char('0'));
            std::optional<qint64> customerId;
            if (n % 10 == 0) {
                const Customer customer = co_await repository.createCustomer(
                    std::nullopt, QStringLiteral("Guest"), QString::number(n), QStringLiteral("05%1").arg(n, 8, 10, QLatin1Char('0')));
                customerId = customer.id;
            } else if (n % 3 == 0) {
                customerId = 1 + n % 50;
            }
            std::vector<OrderItemsCompanion> lines;
            Halalas net;
            Halalas vat;
            for (int l = 0; l <= n % 3; ++l) {
                const qint64 itemId = 1 + (n * 7 + l) % 400;
                const Halalas price(100 + (n * 13 + l * 5) % 900);
                const qint64 quantity = 1 + (n + l) % 3;
                const Halalas row = price * quantity;
                const Halalas tax = vatHalalas(row, 15);
                net += row;
                vat += tax;
                OrderItemsCompanion line = OrderItemsCompanion::insert(quantity);
                line.itemId = itemId;
                line.name = QStringLiteral("Item ") + QString::number(itemId);
                line.price = price.toRiyals();
                line.taxPercent = 15.0;
                line.taxAmount = tax.toRiyals();
                line.subtotal = row.toRiyals();
                line.rowTotal = row.toRiyals();
                line.rowTotalInclTax = (row + tax).toRiyals();
                lines.push_back(line);
            }
            const Halalas total = net + vat;
            OrdersCompanion order;
            order.referenceNumber = reference;
            order.status = QStringLiteral("completed");
            order.paymentMethod = n % 2 ? QStringLiteral("cash") : QStringLiteral("card");
            order.subtotal = net.toRiyals();
            order.taxAmount = vat.toRiyals();
            order.discountAmount = 0.0;
            order.totalPrice = total.toRiyals();
            order.totalDue = total.toRiyals();
            order.customerId = customerId;
            order.posSessionId = 1;
            order.createdAt = clock.now();
            order.completedAt = clock.now();
            OrderTendersCompanion tender =
                OrderTendersCompanion::insert(0, *order.paymentMethod.get(), total.toRiyals(), QStringLiteral("approved"));
            tender.intentUuid = QStringLiteral("intent-") + reference;
            if (n % 2 == 0) {
                tender.receiptData = QStringLiteral(R"({"pan": "4111 11** **** %1"})").arg(1000 + n % 9000);
            }
            if (n % 7 == 0) {
                OrdersCompanion draft = order;
                draft.referenceNumber = std::nullopt;
                const qint64 draftId = co_await repository.createDraft(db, std::nullopt, draft, lines, {});
                co_await db.transaction([&](Transaction& tx) -> QCoro::Task<void> {
                    co_await sign(tx, QStringLiteral("simplified_invoice"), reference, total);
                    co_await repository.finalizeDraft(tx, customerId, draftId, reference, {tender}, order);
                });
            } else {
                co_await db.transaction([&](Transaction& tx) -> QCoro::Task<void> {
                    co_await sign(tx, QStringLiteral("simplified_invoice"), reference, total);
                    co_await repository.createOrder(tx, order, lines, {tender});
                });
            }
            if (n % 15 == 0) {
                const QString returnUuid = QStringLiteral("CN-UUID-") + reference;
                const Halalas refund = lines.empty() ? Halalas() : Halalas::fromRiyals(*lines[0].rowTotalInclTax.get());
                PosReturnsCompanion header = PosReturnsCompanion::insert(
                    returnUuid, reference, QStringLiteral("inv-") + reference, reference, QStringLiteral("CN-") + reference,
                    QStringLiteral("damaged"), 1, refund.toRiyals(), 0.0, refund.toRiyals(), 0.0, refund.toRiyals(), clock.now());
                PosReturnLinesCompanion line = PosReturnLinesCompanion::insert(
                    0, 1, QStringLiteral("Item"), 1, refund.toRiyals(), 0.0, refund.toRiyals(), 0.0, refund.toRiyals(), 15.0,
                    QStringLiteral("S"));
                PosReturnRefundsCompanion cash = PosReturnRefundsCompanion::insert(0, QStringLiteral("cash"), refund.toRiyals());
                cash.source = QStringLiteral("drawer");
                co_await db.transaction([&](Transaction& tx) -> QCoro::Task<void> {
                    co_await sign(tx, QStringLiteral("credit_note"), returnUuid, refund);
                    co_await db.returnsDao().on(tx).createReturn({line}, {cash}, header);
                });
            }
        }
        say(QStringLiteral("sold %1").arg(sales));
    }

    QCoro::Task<void> drainToQuiet()
    {
        for (;;) {
            co_await engine.pushEngine().drain();
            const qint64 remaining = co_await scalar(QStringLiteral("SELECT COUNT(*) FROM outbox_ops"));
            say(QStringLiteral("remaining %1").arg(remaining));
            if (qEnvironmentVariableIsSet("ZARVO_SYNC_DRIVER_LOG")) {
                const db::QueryResult ops = co_await db.select(db::Statement(QStringLiteral(
                    "SELECT id, type, status, attempts, next_retry_at, last_error, depends_on_local_id FROM outbox_ops LIMIT 3")));
                for (int i = 0; i < ops.size(); ++i) {
                    QStringList cells;
                    for (int c = 0; c < 7; ++c) {
                        cells << (ops.at(i, c).isNull() ? QStringLiteral("NULL") : db::read<QString>(ops.at(i, c)).value_or(QString()));
                    }
                    say(QStringLiteral("  op ") + cells.join(QStringLiteral(" | ")));
                }
            }
            if (remaining == 0) {
                break;
            }
            co_await db.execute(db::Statement(QStringLiteral("UPDATE outbox_ops SET next_retry_at = 0")));
        }
        for (;;) {
            bool pulled = false;
            try {
                co_await engine.triggerPull();
                pulled = true;
            } catch (...) {
            }
            if (pulled) {
                break;
            }
            co_await clock.sleep(std::chrono::milliseconds(200));
        }
        say(QStringLiteral("quiet"));
    }

    QCoro::Task<int> main()
    {
        for (;;) {
            try {
                co_await engine.initialize();
            } catch (const std::exception& error) {
                say(QStringLiteral("start-up failed: ") + QString::fromUtf8(error.what()));
            }
            if (co_await db.syncDao().getBootstrapPhase() == QLatin1String("completed")) {
                break;
            }
            co_await clock.sleep(std::chrono::milliseconds(200));
        }
        say(QStringLiteral("bootstrapped"));
        co_await sell();
        co_await drainToQuiet();
        co_return 0;
    }
};

QCoro::Task<void> runDriver(Driver& driver, int& exitCode)
{
    try {
        exitCode = co_await driver.main();
    } catch (const std::exception& error) {
        say(QStringLiteral("failed: ") + QString::fromUtf8(error.what()));
        exitCode = 2;
    }
    co_await driver.db.closeForExit();
    QCoreApplication::exit(exitCode);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("db"), QStringLiteral("database file"), QStringLiteral("file")});
    parser.addOption({QStringLiteral("proxy"), QStringLiteral("proxy port"), QStringLiteral("port")});
    parser.addOption({QStringLiteral("ca"), QStringLiteral("test CA"), QStringLiteral("file")});
    parser.addOption({QStringLiteral("token"), QStringLiteral("location token"), QStringLiteral("token")});
    parser.addOption({QStringLiteral("sales"), QStringLiteral("sales to make"), QStringLiteral("n"), QStringLiteral("0")});
    parser.process(app);
    logger().setEchoToStandardError(qEnvironmentVariableIsSet("ZARVO_SYNC_DRIVER_LOG"));
    DevLog::setEnabled(qEnvironmentVariableIsSet("ZARVO_SYNC_DRIVER_LOG"));

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(parser.value(QStringLiteral("ca")), QSsl::Pem));
    QSslConfiguration::setDefaultConfiguration(tls);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                                     quint16(parser.value(QStringLiteral("proxy")).toUInt())));
    // Held for the run: the transport keeps only a weak reference.
    const auto session = std::make_shared<Session>();
    installSessionContextSource(session);
    HttpClientManager::instance().setLocationToken(parser.value(QStringLiteral("token")));
    HttpClientManager::instance().setDeviceMode(DeviceMode::store);

    AppDatabase database(createExecutor(parser.value(QStringLiteral("db"))));
    database.setColumnCipher(std::make_shared<ColumnCipher>(CacheManager(std::make_shared<MemoryStore>()),
                                                            QStringLiteral("driver-key")));
    HttpRestClient client;
    SyncRemoteDataSource remote(client, std::chrono::seconds(3));
    Connectivity connectivity;
    NoPictures pictures;
    SyncEngine engine(database, database.catalogDao(), database.ordersDao(), database.sessionDao(), database.syncDao(),
                      remote, &connectivity, &pictures);
    Driver driver{database,
                  engine,
                  SyncPosOrderRepository(database.ordersDao(), database.syncDao(), engine),
                  DatabaseChainLedger(database),
                  zarvo::clock(),
                  parser.value(QStringLiteral("sales")).toInt()};

    int exitCode = 0;
    runDriver(driver, exitCode);
    return app.exec();
}
