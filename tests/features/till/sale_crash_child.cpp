// A till that sells or takes returns in a loop, for the crash tests. The
// test kills it (SIGKILL) at random moments, or it kills itself at a chosen
// point. Prints "ready" once the database is open.
//
// Sales: cash sales straight to a completed order, card sales through a
// draft and the card journal; the child may kill itself right before the
// COMMIT of a chosen sale's finalisation. Prints "finalising <n>" as each
// sale's finalisation begins and "sold <n> <reference>" once it returned.
//
//   sale_crash_child <db file> <keyring service> <preferences file> <first sale> <count> <die before commit of sale, or 0>
//
// Returns: return n gives back the whole of an invoice of its own, so a
// second credit note for it would give back more than was sold. The child
// may kill itself right before the COMMIT of a chosen return's submission,
// or right after it (as the push is woken). Prints "submitting <n>" as each
// submission begins, then "returned <n> <credit note>", "refused <n>" (the
// till's check, nothing written) or "failed <n>".
//
//   sale_crash_child return <db file> <keyring service> <first return> <count> <die before commit of return, or 0>
//                    <die after commit of return, or 0>

#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/sync/domain/push_waker.h"
#include "core/sync/repositories/sync_pos_order_repository.h"
#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/finalize_sale_use_case.h"
#include "features/till/application/pos_zatca_sale.h"
#include "features/till/data/pos_order_local_data_source.h"
#include "features/till/data/pos_order_repository_impl.h"
#include "features/till/data/reference_number_generator.h"
#include "features/till/data/tender_payment_journal.h"
#include "features/till/domain/sale_session.h"
#include "features/till/application/pos_orders_state.h"
#include "features/till_returns/application/submit_return_use_case.h"
#include "core/components/database/executor/background_executor.h"
#include "core/logging/logger.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"
#include "support/sample_returns.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

#include <sqlite3.h>

namespace {

using namespace zarvo;

class ChildSession final : public AppSessionReader {
public:
    QCoro::Task<StoredDevice> storedDevice() override { co_return StoredDevice{}; }
    AppSessionSnapshotPtr sessionSnapshot() const override
    {
        auto s = std::make_shared<AppSessionSnapshot>();
        TenantEntity tenant;
        tenant.id = QStringLiteral("demo");
        tenant.companyNameAr = QStringLiteral("متجر العرض");
        tenant.companyNameEn = QStringLiteral("Demo Store");
        tenant.vatNumber = QStringLiteral("399999999900003");
        s->tenants = {tenant};
        s->activeTenantIndex = 0;
        LocationEntity location;
        location.id = 7;
        location.code = QStringLiteral("RYD01");
        s->boundLocation = location;
        s->deviceId = QStringLiteral("7");
        s->deviceUuid = QStringLiteral("3f2a9c1e");
        return s;
    }
};

// The sync side's writes, but the process dies once the chosen sale's order
// is written, before its transaction commits.
class DyingRepository final : public PosOrderRepository {
public:
    DyingRepository(PosOrderRepository& real, int dieBefore) : m_real(real), m_dieBefore(dieBefore) {}
    int current = 0;

    QCoro::Task<qint64> createOrder(SqlExecutor& on, OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                    std::vector<OrderTendersCompanion> tenders) override
    {
        const qint64 id = co_await m_real.createOrder(on, std::move(order), std::move(items), std::move(tenders));
        dieHere();
        co_return id;
    }
    QCoro::Task<qint64> createDraft(SqlExecutor& on, std::optional<qint64> draftId, OrdersCompanion order,
                                    std::vector<OrderItemsCompanion> items, std::vector<OrderTendersCompanion> tenders) override
    {
        co_return co_await m_real.createDraft(on, draftId, std::move(order), std::move(items), std::move(tenders));
    }
    QCoro::Task<void> finalizeDraft(SqlExecutor& on, std::optional<qint64> customerId, qint64 draftId, QString reference,
                                    std::vector<OrderTendersCompanion> tenders, OrdersCompanion order) override
    {
        co_await m_real.finalizeDraft(on, customerId, draftId, std::move(reference), std::move(tenders), std::move(order));
        dieHere();
    }
    QCoro::Task<CustomerCreation> createOrFindCustomer(std::optional<QString> e, QString f, QString l,
                                                       QString p) override
    {
        co_return co_await m_real.createOrFindCustomer(std::move(e), std::move(f), std::move(l), std::move(p));
    }

private:
    void dieHere() const
    {
        if (current == m_dieBefore) {
            std::raise(SIGKILL);
        }
    }
    PosOrderRepository& m_real;
    int m_dieBefore;
};

std::vector<PosCartLineEntity> linesOf(int sale)
{
    std::vector<PosCartLineEntity> lines;
    for (int i = 0; i < 3; ++i) {
        PosCartLineEntity line;
        line.itemId = i + 1;
        line.name = QStringLiteral("Item %1").arg(i + 1);
        line.quantity = 1 + (sale + i) % 3;
        line.unitPrice = 3.335 + i * 4.5;
        line.vatRate = 15;
        line.discountPercent = i == 1 ? 10 : 0;
        lines.push_back(line);
    }
    return lines;
}

QCoro::Task<void> sellAll(AppDatabase& database, FinalizeSaleUseCase& finalize, CreateOrderUseCase& orders,
                          TenderPaymentJournal& journal, DyingRepository& dying, int first, int count)
{
    for (int n = first; n < first + count; ++n) {
        dying.current = n;
        FinalizeSaleParams sale;
        sale.orderId = n;
        sale.cartLines = linesOf(n);
        const SaleTotals totals = saleTotalsOf(sale.cartLines);
        sale.subtotal = totals.subtotal;
        sale.discountTotal = totals.discountTotal;
        sale.taxTotal = totals.taxTotal;
        sale.total = totals.total;
        const bool card = n % 2 == 0;
        TenderEntity tender;
        tender.id = QStringLiteral("intent-%1").arg(n);
        tender.method = card ? QStringLiteral("Card") : QStringLiteral("Cash");
        tender.amount = card ? totals.total : totals.total + Halalas(1000); // change handed back on cash
        sale.tenders = {tender};
        if (card) {
            DraftParams draft;
            draft.cartLines = sale.cartLines;
            draft.tenders = sale.tenders;
            draft.subtotal = totals.subtotal;
            draft.discountTotal = totals.discountTotal;
            draft.taxTotal = totals.taxTotal;
            draft.total = totals.total;
            sale.draftOrderId = co_await orders.createDraft(draft);
            (void)co_await journal.markCharging(tender.id);
            CardPaymentResult result;
            result.outcome = CardOutcome::approved;
            result.intentUuid = tender.id;
            co_await journal.recordOutcome(tender.id, result);
        }
        sale.tenders[0].status = TenderStatus::approved;
        std::printf("finalising %d\n", n);
        std::fflush(stdout);
        const FinalizedSale done = co_await finalize(sale);
        std::printf("sold %d %s\n", n, qPrintable(done.referenceNumber));
        std::fflush(stdout);
    }
    (void)database;
}

QCoro::Task<void> runChild(QStringList args)
{
    AppDatabase database(createExecutor(args[1]));
    EgsUnitStore units(database);
    DatabaseChainLedger ledger(database);
    ZatcaKeyStore keys(SecureIdentityVault(std::make_shared<host::QtKeychainSecureStorage>(args[2])));
    ZatcaSaleSigner signer(database, units, keys, ledger);
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(args[3]);
    auto preferences = std::make_shared<PreferencesDao>(store);
    ChildSession session;
    const auto now = [] { return QDateTime::currentDateTime(); };
    // Nothing is sent from this process; the outbox is what the test reads.
    struct NoPush final : PushWaker {
        void triggerPush() override {}
    } noPush;
    SyncPosOrderRepository real(database.ordersDao(), database.syncDao(), noPush);
    auto dying = std::make_shared<DyingRepository>(real, args[6].toInt());
    auto repository = std::make_shared<PosOrderRepositoryImpl>(database, std::make_shared<PosOrderLocalDataSource>(database),
                                                               dying, nullptr, now);
    auto orders = std::make_shared<CreateOrderUseCase>(repository);
    auto zatcaSale = std::make_shared<PosZatcaSale>(signer, database, session);
    FinalizeSaleUseCase finalize(database, orders, nullptr, now, zatcaSale, std::make_shared<PosReferencePrefs>(preferences),
                                 std::make_shared<ReferenceNumberGenerator>(session, now), session);
    TenderPaymentJournal journal(database.ordersDao());
    co_await database.ensureOpen();
    std::printf("ready\n");
    std::fflush(stdout);
    try {
        co_await sellAll(database, finalize, *orders, journal, *dying, args[4].toInt(), args[5].toInt());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
    }
    co_await database.closeForExit();
}


// ---- returns ----

// The return being submitted and the one whose COMMIT kills the process;
// read on the database's worker thread.
std::atomic<int> g_currentReturn{0};
std::atomic<int> g_dieBeforeCommitOf{0};
std::atomic<bool> g_armed{false};

// A return's outbox operation is the last write of its transaction: once it
// is written for the chosen return, the next COMMIT is that return's.
void returnWritten(sqlite3_context* context, int, sqlite3_value**)
{
    if (g_currentReturn.load() == g_dieBeforeCommitOf.load()) {
        g_armed = true;
    }
    sqlite3_result_null(context);
}

int beforeCommit(void*)
{
    if (g_armed.load()) {
        std::raise(SIGKILL);
    }
    return 0;
}

void dieBeforeCommit(sqlite3* connection)
{
    sqlite3_create_function(connection, "crash_return_written", 0, SQLITE_UTF8, nullptr, &returnWritten, nullptr,
                            nullptr);
    sqlite3_commit_hook(connection, &beforeCommit, nullptr);
    char* error = nullptr;
    if (sqlite3_exec(connection,
                     "CREATE TEMP TRIGGER crash_return_written AFTER INSERT ON main.outbox_ops "
                     "WHEN NEW.type = 'credit_note' BEGIN SELECT crash_return_written(); END",
                     nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "trigger: %s\n", error);
        sqlite3_free(error);
        std::abort();
    }
}

// Return n: the whole of sale n, two lines paid by card and cash, so the
// refunds split card first.
ReturnRequest returnOf(int n)
{
    const std::optional<ReturnRequest> request = test::wholeReturnOf(test::sampleReturnableSale(n, 2));
    if (!request) {
        std::fprintf(stderr, "return %d makes no request\n", n);
        std::abort();
    }
    return *request;
}

QCoro::Task<void> submitAll(SubmitReturnUseCase& submitter, int first, int count)
{
    for (int n = first; n < first + count; ++n) {
        g_currentReturn = n;
        std::printf("submitting %d\n", n);
        std::fflush(stdout);
        try {
            const ReturnOutcome outcome = co_await submitter.submit(returnOf(n));
            if (const auto* done = std::get_if<ReturnDone>(&outcome)) {
                std::printf("returned %d %s\n", n, qPrintable(done->creditNoteNumber));
            } else {
                std::printf("failed %d %s\n", n, qPrintable(toString(outcome)));
            }
        } catch (const ReturnNotRecorded& e) {
            std::printf("refused %d %s\n", n, e.what());
        }
        std::fflush(stdout);
    }
}

QCoro::Task<void> runReturns(QStringList args)
{
    std::unique_ptr<BackgroundExecutor> executor = createExecutor(args[2]);
    BackgroundExecutor& connection = *executor;
    AppDatabase database(std::move(executor));
    EgsUnitStore units(database);
    DatabaseChainLedger ledger(database);
    ZatcaKeyStore keys(SecureIdentityVault(std::make_shared<host::QtKeychainSecureStorage>(args[3])));
    ZatcaSaleSigner signer(database, units, keys, ledger);
    ChildSession session;
    const int dieAfter = args[7].toInt();
    auto submitter = std::make_shared<SubmitReturnUseCase>(
        database, std::make_shared<PosZatcaSale>(signer, database, session), [] { return QDateTime::currentDateTime(); },
        session, nullptr, nullptr, [dieAfter] {
            // Woken right after the COMMIT.
            if (g_currentReturn.load() == dieAfter) {
                std::raise(SIGKILL);
            }
        });
    // No printer here: the receipt's failure to print is not this test's.
    logger().setEchoToStandardError(false);
    co_await database.ensureOpen();
    g_dieBeforeCommitOf = args[6].toInt();
    co_await connection.runOnConnection(&dieBeforeCommit);
    std::printf("ready\n");
    std::fflush(stdout);
    try {
        co_await submitAll(*submitter, args[4].toInt(), args[5].toInt());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
    }
    co_await database.closeForExit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool returns = args.size() == 8 && args[1] == QLatin1String("return");
    if (args.size() != 7 && !returns) {
        std::fprintf(stderr, "usage: sale_crash_child db service preferences first count dieBefore\n"
                             "       sale_crash_child return db service first count dieBefore dieAfter\n");
        return 2;
    }
    QTimer::singleShot(0, &app, [&app, args, returns] {
        [](QStringList a, bool returning, QCoreApplication* application) -> QCoro::Task<void> {
            if (returning) {
                co_await runReturns(std::move(a));
            } else {
                co_await runChild(std::move(a));
            }
            application->quit();
        }(args, returns, &app);
    });
    return app.exec();
}
