// A till in its own process, for the sync fault suite: it runs the sync
// engine on a database file against the development back-end (through its
// proxy, trusting its test CA), sells offline and drains, so a test can kill
// it at any moment and start it again.
//
//   zarvo_sync_driver --db FILE --proxy PORT --ca FILE --token TOKEN --unit FILE [--sales N] [--misorder]
//
// Its sales go through the till's own finalisation and are signed by the
// e-invoicing signer of a unit seeded from the --unit file (a JSON object
// with the key's stored text, the certificate and the unit's CSR fields);
// every fifteenth sale is returned, the credit note signed by the same unit.
// The reference sequence lives in FILE.preferences.json next to the database.
//
// --misorder makes it a broken till, for the suite's check of its own
// ordering checks: nothing is sent while it sells, then its queue is changed
// so that one order goes without waiting for the customer it names (every
// customer goes last) and the second invoice is held back until the first
// drain has ended. Only this program's queue is changed; the till's code
// runs as it is.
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
#include "core/sync/domain/push_waker.h"
#include "core/sync/repositories/sync_pos_order_repository.h"
#include "core/cache/preferences_store.h"
#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "core/zatca/zatca_certificate.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/finalize_sale_use_case.h"
#include "features/till/application/pos_orders_state.h"
#include "features/till/application/pos_zatca_sale.h"
#include "features/till/data/pos_order_local_data_source.h"
#include "features/till/data/pos_order_repository_impl.h"
#include "features/till/data/reference_number_generator.h"
#include "features/till/domain/sale_session.h"

#include <QCommandLineParser>
#include <QFile>
#include <QCoreApplication>
#include <QMap>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <cstdio>

using namespace zarvo;

namespace {

// Names the same tenant and location as SessionSnapshot below, with the values written out a
// second time. Change both together, or the requests and the signed documents speak for different
// tills.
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

constexpr auto kTenant = "demo";
constexpr auto kEnvironment = "simulation";
// Together with kTenant and kEnvironment this forms the triple that ensureUnit uses both to store
// the private key and to fill the unit row. Both must carry the same three values to mean the same
// unit.
constexpr auto kDevice = "EGS-demo-1";
// Used for the tenant, the open till session and the credit note's snapshot, so that a document
// has one seller number wherever it is taken from.
constexpr auto kSellerVat = "399999999900003";

// The till session as the session holder hands it over: the demo seller,
// bound to location 7.
class SessionSnapshot final : public AppSessionReader {
public:
    QCoro::Task<StoredDevice> storedDevice() override { co_return StoredDevice{}; }
    // Builds a new snapshot on each call from constants, so a caller may keep one across a
    // suspension and still agree with a later call.
    AppSessionSnapshotPtr sessionSnapshot() const override
    {
        auto snapshot = std::make_shared<AppSessionSnapshot>();
        TenantEntity tenant;
        tenant.id = QString::fromLatin1(kTenant);
        tenant.companyNameAr = QStringLiteral("متجر العرض");
        tenant.companyNameEn = QStringLiteral("Demo Store");
        tenant.vatNumber = QString::fromLatin1(kSellerVat);
        snapshot->tenants = {tenant};
        snapshot->activeTenantIndex = 0;
        LocationEntity location;
        location.id = 7;
        location.code = QStringLiteral("RYD01");
        snapshot->boundLocation = location;
        snapshot->deviceId = QStringLiteral("T7");
        snapshot->deviceUuid = QStringLiteral("3f2a9c1e");
        return snapshot;
    }
};

// Lives as long as the process. main makes two separate instances, one behind the column cipher
// and one behind the signing keys, so neither sees the other's entries.
class MemoryStore final : public SecureStoragePlugin {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // The iterator tells a key that was never written, which gives nullopt, from one stored
        // with an empty string, which gives that string.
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
    // Output to a pipe is block-buffered, so without the flush a test would see milestones late,
    // and a killed process would lose those still in the buffer.
    std::fflush(stdout);
}

// The signing unit from the --unit file.
struct UnitSeed {
    QString keyText;
    QString certificate;
    QString csrSpec;
};

// Holds references to objects that main owns on its stack. They stay valid while the coroutines
// run because main sits in app.exec() until runDriver ends it.
struct Driver {
    AppDatabase& db;
    SyncEngine& engine;
    SyncPosOrderRepository& repository;
    DatabaseChainLedger& ledger;
    ZatcaSaleSigner& signer;
    ZatcaKeyStore& keys;
    FinalizeSaleUseCase& finalize;
    CreateOrderUseCase& orders;
    AppSessionReader& session;
    UnitSeed unit;
    Clock& clock;
    // The number of the last sale to reach, counting those already in the database, not how many
    // this run adds. With 20 asked for and 12 on file, sales 13 to 20 are made.
    int sales;
    bool misorder = false;

    // Reads the first cell of the first row as an integer. No row and a NULL both give 0, so a
    // caller can't tell them from a stored zero.
    QCoro::Task<qint64> scalar(const QString& sql)
    {
        const db::QueryResult result = co_await db.select(db::Statement(sql));
        co_return result.isEmpty() || result.at(0, 0).isNull() ? 0 : result.at(0, 0).integer();
    }

    // The unit row and its open till session once; the key every start (the
    // keyring of this process lives in memory).
    QCoro::Task<void> ensureUnit()
    {
        // Written before the check below, because after a restart the unit row is still in the
        // database while the in-memory key store is empty again. After an early return the signer
        // would have no key.
        co_await keys.write(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment), QString::fromLatin1(kDevice),
                            unit.keyText);
        if (co_await scalar(QStringLiteral("SELECT COUNT(*) FROM zatca_egs")) > 0) {
            co_return;
        }
        ZatcaEgsCompanion row = ZatcaEgsCompanion::insert(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment),
                                                          QStringLiteral("active"), QStringLiteral("none"));
        row.unitKey = QStringLiteral("U1");
        row.deviceCode = QString::fromLatin1(kDevice);
        row.certificate = unit.certificate;
        // Derived from the same text that goes into the certificate column, so the two can't
        // disagree whatever the seed file holds.
        row.certificateFingerprint = ZatcaCertificate::fingerprintOf(unit.certificate);
        row.invoiceNumberPrefixes = QStringLiteral(R"({"simplified_invoice":"INV","credit_note":"CRN"})");
        row.csrSpec = unit.csrSpec;
        row.updatedAt = clock.now();
        co_await db.insert(row);
        PosSessionsCompanion till;
        till.openedAt = clock.now();
        till.status = QStringLiteral("open");
        till.vatNumber = QString::fromLatin1(kSellerVat);
        till.crNumber = QStringLiteral("1010010000");
        till.locationInfo =
            QStringLiteral(R"({"building_number":"1234","city_ar":"الرياض","city_en":"Riyadh","postal_code":"12345"})");
        co_await db.insert(till);
    }

    // Depends on nothing but n, so a sale has the same cart whichever run makes it. Sale 8 gets
    // items 57, 58 and 59 at 2.04, 2.09 and 2.14, in quantities 3, 1 and 2, the second at 10 %
    // off.
    static std::vector<PosCartLineEntity> linesOf(int n)
    {
        std::vector<PosCartLineEntity> lines;
        // Gives one to three lines, never none, which sell() relies on when it takes the front
        // line of a returned sale.
        for (int l = 0; l <= n % 3; ++l) {
            PosCartLineEntity line;
            line.itemId = 1 + (n * 7 + l) % 400;
            line.name = QStringLiteral("Item ") + QString::number(line.itemId);
            // The price is worked out in whole hundredths and divided last, so it has two decimals
            // and stays between 1.00 and 9.99.
            line.unitPrice = double(100 + (n * 13 + l * 5) % 900) / 100.0;
            line.quantity = 1 + (n + l) % 3;
            line.vatRate = 15;
            // Only a second line is discounted, so sales whose number divides by three, which have
            // a single line, carry no discount.
            line.discountPercent = l == 1 ? 10 : 0;
            lines.push_back(line);
        }
        return lines;
    }

    // The return of a sale's first line, signed as a credit note of the
    // sale's invoice in the same transaction as the return's rows.
    QCoro::Task<void> giveBack(const QString& reference, const PosCartLineEntity& line)
    {
        // Built from the sale's reference and used both as the document's order id and as the key
        // of the return header, which is what ties the signed note to its rows.
        const QString returnUuid = QStringLiteral("CN-UUID-") + reference;
        // The credit note has to quote the invoice's number and uuid, so the sale must have been
        // finalised and signed before this is called.
        const std::optional<SignedDocument> invoice = co_await ledger.documentForOrder(reference);
        if (!invoice) {
            throw std::runtime_error("the returned sale has no signed invoice");
        }
        // These totals cover the one returned line and feed the refund tender, the signed snapshot
        // and the return header alike, so the three amounts agree.
        const SaleTotals totals = saleTotalsOf({line});
        const std::optional<PosSession> till = co_await db.sessionDao().getActiveSession();
        const AppSessionSnapshotPtr snapshot = session.sessionSnapshot();
        const TenantEntity tenant = snapshot->tenants.at(0);
        TenderEntity cash;
        cash.id = QStringLiteral("refund-") + reference;
        cash.method = QStringLiteral("Cash");
        cash.amount = totals.total;
        cash.status = TenderStatus::approved;
        SaleToSign toSign;
        toSign.issuedAt = clock.nowUtc();
        toSign.orderUuid = returnUuid;
        // The amounts keep the sign they have in a sale. What makes the document a credit note is
        // the kind set below, not negative figures.
        toSign.snapshot = PosZatcaSale::snapshotOf({line}, tenant.companyNameAr, QString::fromLatin1(kSellerVat), {cash},
                                                   {}, totals.discountTotal, totals.subtotal, totals.taxTotal, totals.total);
        toSign.seller = PosZatcaSale::sellerPartyOf(till, tenant);
        toSign.tenantId = tenant.id;
        toSign.kind = ZatcaCreditNote{invoice->position.invoiceNumber, QStringLiteral("damaged")};
        // The keys are fetched before the transaction opens and handed to sign(), so the lookup
        // doesn't run inside it.
        const SigningKeys signingKeys = co_await signer.keysFor(tenant.id);
        const double refund = totals.total.toRiyals();
        // The net amount is the total less the tax, not the subtotal less the discount, so in
        // halalas net and tax add up to the refund. Without an active till session the header
        // names session 1.
        PosReturnsCompanion header = PosReturnsCompanion::insert(
            returnUuid, reference, invoice->position.invoiceUuid, invoice->position.invoiceNumber,
            QStringLiteral("CN-") + reference, QStringLiteral("damaged"), till ? till->id : 1,
            totals.subtotal.toRiyals(), totals.discountTotal.toRiyals(), (totals.total - totals.taxTotal).toRiyals(),
            totals.taxTotal.toRiyals(), refund, clock.now());
        PosReturnLinesCompanion returned = PosReturnLinesCompanion::insert(
            0, 1, line.name, line.quantity, line.unitPrice, line.lineDiscount().toRiyals(),
            line.lineTotal().toRiyals(), line.lineTax().toRiyals(), (line.lineTotal() + line.lineTax()).toRiyals(), 15.0,
            QStringLiteral("S"));
        PosReturnRefundsCompanion refundRow = PosReturnRefundsCompanion::insert(0, QStringLiteral("cash"), refund);
        refundRow.source = QStringLiteral("drawer");
        co_await db.transaction([&](Transaction& tx) -> QCoro::Task<void> {
            const std::optional<SignedDocument> signedNote = co_await signer.sign(toSign, signingKeys, tx);
            // Throwing here skips createReturn and leaves the transaction with an exception, so no
            // return is recorded without its signed note.
            if (!signedNote) {
                throw std::runtime_error("the credit note was not signed");
            }
            // The DAO is bound to the transaction that sign() wrote through. Calling it without
            // on(tx) would take the return's rows out of that unit of work.
            co_await db.returnsDao().on(tx).createReturn({returned}, {refundRow}, header);
        });
    }

    QCoro::Task<void> sell()
    {
        co_await ensureUnit();
        // Counts invoices only, so credit notes don't shift the numbering. After 17 sales the
        // chain also holds the note for sale 15, yet the count is 17 and a restarted run goes on
        // with sale 18.
        const qint64 sold = co_await scalar(QStringLiteral("SELECT COUNT(*) FROM zatca_documents WHERE document_type = 'simplified_invoice'"));
        for (int n = int(sold) + 1; n <= sales; ++n) {
            FinalizeSaleParams sale;
            sale.orderId = n;
            sale.cartLines = linesOf(n);
            // The test for ten comes first, so sale 30 gets a new customer although it divides by
            // three. Sale 10 creates one with phone 0590000010, sale 12 names existing customer
            // 13, and sale 11 names none.
            if (n % 10 == 0) {
                const Customer customer = co_await repository.createCustomer(
                    std::nullopt, QStringLiteral("Guest"), QString::number(n), QStringLiteral("059%1").arg(n, 7, 10, QLatin1Char('0')));
                sale.customerId = customer.id;
            } else if (n % 3 == 0) {
                sale.customerId = 1 + n % 50;
            }
            const SaleTotals totals = saleTotalsOf(sale.cartLines);
            sale.subtotal = totals.subtotal;
            sale.discountTotal = totals.discountTotal;
            sale.taxTotal = totals.taxTotal;
            sale.total = totals.total;
            const bool card = n % 2 == 0;
            TenderEntity tender;
            tender.id = QStringLiteral("intent-%1").arg(n);
            tender.method = card ? QStringLiteral("Card") : QStringLiteral("Cash");
            tender.amount = totals.total;
            tender.status = TenderStatus::approved;
            // Even-numbered sales are paid by card. The last four digits run from 1000 to 9999, so
            // they are always four characters long; sale 2 gives 1002.
            if (card) {
                tender.receiptData = QStringLiteral(R"({"pan": "4111 11** **** %1"})").arg(1000 + n % 9000);
            }
            sale.tenders = {tender};
            // Every seventh sale is parked as a draft first and its id passed on to the
            // finalisation. This has to follow the choice of customer and tender, because the
            // draft copies both from the sale.
            if (n % 7 == 0) {
                DraftParams draft;
                draft.cartLines = sale.cartLines;
                draft.tenders = sale.tenders;
                draft.subtotal = totals.subtotal;
                draft.discountTotal = totals.discountTotal;
                draft.taxTotal = totals.taxTotal;
                draft.total = totals.total;
                draft.customerId = sale.customerId;
                sale.draftOrderId = co_await orders.createDraft(draft);
            }
            const FinalizedSale done = co_await finalize(sale);
            // An unsigned sale ends the whole run. Later checks count and chain signed invoices,
            // so going on would leave a sale that the numbering above doesn't know of.
            if (!done.isSigned) {
                throw std::runtime_error("sale " + std::to_string(n) + " was not signed: " +
                                         done.unsignedReason.value_or(QString()).toStdString());
            }
            // A multiple of fifteen is also one of three, so such a sale has a single line of one
            // unit without discount, and returning its first line returns the whole sale.
            if (n % 15 == 0) {
                co_await giveBack(done.referenceNumber, sale.cartLines.front());
            }
        }
        // Reports the target number, so a restart that finds all sales already made prints the
        // same line as the run that made them.
        say(QStringLiteral("sold %1").arg(sales));
    }

    // See --misorder above: the second invoice waits out the first drain;
    // the customer of the first order that names a new one waits out the
    // second, and that order no longer waits for it.
    QCoro::Task<void> sendOutOfOrder()
    {
        // The number in the status is the drain after which drainToQuiet sets the operation back
        // to pending. The document with icv 2 is found in the queue through its order uuid, which
        // serves as the idempotency key.
        co_await db.execute(db::Statement(QStringLiteral(
            "UPDATE outbox_ops SET status = 'held 1' WHERE idempotency_key = "
            "(SELECT order_uuid FROM zatca_documents WHERE icv = 2)")));
        // Columns 1 and 2 of the result identify the customer's own queue entry, column 0 the
        // order's. On a fresh database the first match comes from sale 10, so a shorter run finds
        // none and fails below.
        const db::QueryResult first = co_await db.select(db::Statement(QStringLiteral(
            "SELECT id, depends_on_type, depends_on_local_id FROM outbox_ops WHERE type = 'order' "
            "AND depends_on_type = 'customer' ORDER BY id LIMIT 1")));
        if (first.isEmpty()) {
            throw std::runtime_error("no sale names a new customer");
        }
        // Held one drain longer than the invoice: the order goes out in the first drain, and the
        // customer can go in the third at the earliest.
        co_await db.execute(db::Statement(
            QStringLiteral("UPDATE outbox_ops SET status = 'held 2' WHERE type = ? AND entity_id = ?"),
            {first.at(0, 1), first.at(0, 2)}));
        // Both columns are cleared, since together they name the entry to wait for. The customer
        // was found through them, so they had to be read before this.
        co_await db.execute(db::Statement(
            QStringLiteral("UPDATE outbox_ops SET depends_on_type = NULL, depends_on_local_id = NULL WHERE id = ?"),
            {first.at(0, 0)}));
    }

    // Runs in two phases: drain until the queue table is empty, then pull until one pull succeeds.
    // Neither has a limit on its rounds, so it's up to the caller's test to bound the time.
    QCoro::Task<void> drainToQuiet()
    {
        if (misorder) {
            co_await sendOutOfOrder();
        }
        for (int drains = 1;; ++drains) {
            co_await engine.pushEngine().drain();
            if (misorder) {
                // Comes after the drain and before the next one, so "held 1" is released once
                // drain 1 has ended and "held 2" once drain 2 has. From the third round on it
                // matches no row.
                co_await db.execute(db::Statement(QStringLiteral("UPDATE outbox_ops SET status = 'pending' WHERE status = ?"),
                                                  {QStringLiteral("held %1").arg(drains)}));
            }
            // Counts rows of every status, held ones included, so the loop can't finish while
            // something is still held back.
            const qint64 remaining = co_await scalar(QStringLiteral("SELECT COUNT(*) FROM outbox_ops"));
            say(QStringLiteral("remaining %1").arg(remaining));
            if (qEnvironmentVariableIsSet("ZARVO_SYNC_DRIVER_LOG")) {
                const db::QueryResult ops = co_await db.select(db::Statement(QStringLiteral(
                    "SELECT id, type, status, attempts, next_retry_at, last_error, depends_on_local_id FROM outbox_ops LIMIT 3")));
                for (int i = 0; i < ops.size(); ++i) {
                    QStringList cells;
                    // The seven cells match the seven columns of the SELECT above; a column added
                    // there needs this bound raised too. NULL is printed as a word to tell it from
                    // an empty text.
                    for (int c = 0; c < 7; ++c) {
                        cells << (ops.at(i, c).isNull() ? QStringLiteral("NULL") : db::read<QString>(ops.at(i, c)).value_or(QString()));
                    }
                    say(QStringLiteral("  op ") + cells.join(QStringLiteral(" | ")));
                }
            }
            if (remaining == 0) {
                break;
            }
            // Zero lies before any present time, so whatever is left is due in the next round.
            // Status and attempt count stay as the engine set them.
            co_await db.execute(db::Statement(QStringLiteral("UPDATE outbox_ops SET next_retry_at = 0")));
        }
        for (;;) {
            // C++ doesn't allow co_await inside a catch handler, so the outcome is carried out in
            // a flag and the pause before the next try happens after the block.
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

    // The order matters: the sales need the bootstrapped database, and sendOutOfOrder, which the
    // draining begins with, needs the sales already queued.
    QCoro::Task<int> main()
    {
        for (;;) {
            try {
                co_await engine.initialize();
            } catch (const std::exception& error) {
                say(QStringLiteral("start-up failed: ") + QString::fromUtf8(error.what()));
            }
            // The stored phase decides, not whether initialize() threw. A restart on a database
            // that was bootstrapped earlier goes on even if this start-up failed, and a start that
            // returned early is tried again.
            if (co_await db.syncDao().getBootstrapPhase() == QLatin1String("completed")) {
                break;
            }
            co_await clock.sleep(std::chrono::milliseconds(200));
        }
        say(QStringLiteral("bootstrapped"));
        if (misorder) {
            // No drain of its own until the queue has been changed.
            engine.stop(false);
        }
        co_await sell();
        co_await drainToQuiet();
        co_return 0;
    }
};

// The one place where a run ends. Success and a caught failure both go on to the close below,
// which stands outside the handler because a handler can't co_await.
QCoro::Task<void> runDriver(Driver& driver, int& exitCode)
{
    try {
        exitCode = co_await driver.main();
    } catch (const std::exception& error) {
        say(QStringLiteral("failed: ") + QString::fromUtf8(error.what()));
        // The same code main returns when the unit file can't be opened, so a test sees 2 for
        // either failure and reads the reason from the "failed:" line.
        exitCode = 2;
    }
    co_await driver.db.closeForExit();
    // Ends the event loop that main runs, which then returns this code. It comes after the awaited
    // close, so the database is shut before main's objects are destroyed.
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
    parser.addOption({QStringLiteral("unit"), QStringLiteral("signing unit"), QStringLiteral("file")});
    // With the default of 0 no sale is made, but the unit is still set up and the queue drained,
    // so a test can restart the driver just to send what is left.
    parser.addOption({QStringLiteral("sales"), QStringLiteral("sales to make"), QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("misorder"), QStringLiteral("send a customer after its order and an invoice early")});
    // Ends the program by itself on an unknown option or one without its value. An option left out
    // reads as an empty string below, except for the sales count.
    parser.process(app);
    logger().setEchoToStandardError(qEnvironmentVariableIsSet("ZARVO_SYNC_DRIVER_LOG"));
    DevLog::setEnabled(qEnvironmentVariableIsSet("ZARVO_SYNC_DRIVER_LOG"));

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Adds the test CA to the default list instead of replacing it. The default configuration is
    // set before the REST client exists, so that its connections pick it up.
    tls.addCaCertificates(QSslCertificate::fromPath(parser.value(QStringLiteral("ca")), QSsl::Pem));
    QSslConfiguration::setDefaultConfiguration(tls);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                                     quint16(parser.value(QStringLiteral("proxy")).toUInt())));
    // Held for the run: the transport keeps only a weak reference.
    const auto session = std::make_shared<Session>();
    installSessionContextSource(session);
    HttpClientManager::instance().setLocationToken(parser.value(QStringLiteral("token")));
    HttpClientManager::instance().setDeviceMode(DeviceMode::store);

    const QString dbFile = parser.value(QStringLiteral("db"));
    // Declared before everything that refers to it, so it is destroyed after them. Keep that order
    // when adding objects below.
    AppDatabase database(createExecutor(dbFile));
    database.setColumnCipher(std::make_shared<ColumnCipher>(CacheManager(std::make_shared<MemoryStore>()),
                                                            QStringLiteral("driver-key")));
    UnitSeed unit;
    {
        QFile file(parser.value(QStringLiteral("unit")));
        if (!file.open(QIODevice::ReadOnly)) {
            say(QStringLiteral("failed: no unit file"));
            return 2;
        }
        const nlohmann::json seed = nlohmann::json::parse(file.readAll().toStdString());
        unit.keyText = QString::fromStdString(seed.at("key").get<std::string>());
        unit.certificate = QString::fromStdString(seed.at("certificate").get<std::string>());
        unit.csrSpec = QString::fromStdString(seed.at("csr_spec").get<std::string>());
    }
    HttpRestClient client;
    // The three seconds are what lets a drain get past a request that never answers.
    SyncRemoteDataSource remote(client, std::chrono::seconds(3));
    Connectivity connectivity;
    NoPictures pictures;
    SyncEngine engine(database, database.catalogDao(), database.ordersDao(), database.sessionDao(), database.syncDao(),
                      remote, &connectivity, &pictures);

    EgsUnitStore units(database);
    DatabaseChainLedger ledger(database);
    ZatcaKeyStore keys(SecureIdentityVault(std::make_shared<MemoryStore>()));
    ZatcaSaleSigner signer(database, units, keys, ledger);
    SessionSnapshot till;
    const auto now = [] { return zarvo::clock().now(); };
    // In a misordered run the repository gets this in place of the engine, so recording a sale
    // doesn't start a push before the queue has been changed.
    struct NoPush final : PushWaker {
        void triggerPush() override {}
    } noPush;
    const bool misorder = parser.isSet(QStringLiteral("misorder"));
    // The cast gives both branches a common type, since NoPush and SyncEngine are related only
    // through PushWaker.
    auto repository = std::make_shared<SyncPosOrderRepository>(database.ordersDao(), database.syncDao(),
                                                               misorder ? static_cast<PushWaker&>(noPush) : engine);
    auto orderRepository = std::make_shared<PosOrderRepositoryImpl>(
        database, std::make_shared<PosOrderLocalDataSource>(database), repository, nullptr, now);
    auto orders = std::make_shared<CreateOrderUseCase>(orderRepository);
    // main is no coroutine, so waitFor spins an event loop of its own here until the file is open;
    // app.exec() starts only later.
    const std::shared_ptr<PreferencesStore> preferencesStore =
        QCoro::waitFor(PreferencesStore::open(dbFile + QStringLiteral(".preferences.json")));
    FinalizeSaleUseCase finalize(database, orders, nullptr, now, std::make_shared<PosZatcaSale>(signer, database, till),
                                 std::make_shared<PosReferencePrefs>(std::make_shared<PreferencesDao>(preferencesStore)),
                                 std::make_shared<ReferenceNumberGenerator>(till, now), till);
    // Aggregate initialisation goes by position, so this list must follow the order of Driver's
    // members. A sales value that isn't a number becomes 0.
    Driver driver{database, engine, *repository, ledger, signer, keys, finalize, *orders, till, unit,
                  zarvo::clock(), parser.value(QStringLiteral("sales")).toInt(), misorder};

    int exitCode = 0;
    // The task starts running at once and isn't awaited; it goes on from the event loop below.
    // driver and exitCode are passed by reference and must outlive it, which they do as locals of
    // main.
    runDriver(driver, exitCode);
    return app.exec();
}
