// A till that sells in a loop, for the crash tests: cash sales straight to a
// completed order, card sales through a draft and the card journal. The test
// kills it (SIGKILL) at random moments, or it kills itself right before the
// COMMIT of a chosen sale's finalisation.
//
//   sale_crash_child <db file> <keyring service> <preferences file> <first sale> <count> <die before commit of sale, or 0>
//
// Prints "ready" once the database is open, "finalising <n>" as each sale's
// finalisation begins and "sold <n> <reference>" once it returned.

#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/sync/push_waker.h"
#include "core/sync/repositories/sync_pos_order_repository.h"
#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/application/finalize_sale_use_case.h"
#include "features/point_of_sale/application/pos_zatca_sale.h"
#include "features/point_of_sale/data/pos_order_local_data_source.h"
#include "features/point_of_sale/data/pos_order_repository_impl.h"
#include "features/point_of_sale/data/reference_number_generator.h"
#include "features/point_of_sale/data/tender_payment_journal.h"
#include "features/point_of_sale/domain/sale_session.h"
#include "features/point_of_sale/application/pos_orders_state.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

using namespace zarvo;

// A fixed session: each call builds a new snapshot with the same values, so a child started again
// on the same database sells as the same tenant, location and device.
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

    // The real write is awaited first, so the order's rows are already in the caller's open
    // transaction when the process may die.
    QCoro::Task<qint64> createOrder(SqlExecutor& on, OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                    std::vector<OrderTendersCompanion> tenders) override
    {
        const qint64 id = co_await m_real.createOrder(on, std::move(order), std::move(items), std::move(tenders));
        dieHere();
        co_return id;
    }
    // Never dies, although the sale's number is already current here. With 4 as the chosen sale,
    // card sale 4 gets its draft and its journal entries, and the kill comes only in
    // finalizeDraft.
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
    // SIGKILL cannot be caught, so no destructor or rollback code runs and the open transaction is
    // simply abandoned. A chosen sale of 0 matches nothing as long as sales are numbered from 1.
    void dieHere() const
    {
        if (current == m_dieBefore) {
            std::raise(SIGKILL);
        }
    }
    PosOrderRepository& m_real;
    int m_dieBefore;
};

// The cart depends on the sale number alone, so the same number always gives the same lines. Sale
// 4 has quantities 2, 3 and 1 (1 + 4 % 3, 1 + 5 % 3, 1 + 6 % 3) at 3.335, 7.835 and 12.335, with
// 10 percent off the middle line. The third decimal makes rounding matter.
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

// Sells strictly one after another: the next sale starts only when the previous finalisation has
// returned. The shared current number relies on this, as it can name one sale at a time.
QCoro::Task<void> sellAll(AppDatabase& database, FinalizeSaleUseCase& finalize, CreateOrderUseCase& orders,
                          TenderPaymentJournal& journal, DyingRepository& dying, int first, int count)
{
    for (int n = first; n < first + count; ++n) {
        // Has to be set before the sale's first write, because the repository compares it with the
        // chosen sale while finalising.
        dying.current = n;
        FinalizeSaleParams sale;
        sale.orderId = n;
        sale.cartLines = linesOf(n);
        const SaleTotals totals = saleTotalsOf(sale.cartLines);
        sale.subtotal = totals.subtotal;
        sale.discountTotal = totals.discountTotal;
        sale.taxTotal = totals.taxTotal;
        sale.total = totals.total;
        // Even numbers pay by card and odd ones in cash, so any two sales in a row cover both
        // paths.
        const bool card = n % 2 == 0;
        TenderEntity tender;
        tender.id = QStringLiteral("intent-%1").arg(n);
        tender.method = card ? QStringLiteral("Card") : QStringLiteral("Cash");
        tender.amount = card ? totals.total : totals.total + Halalas(1000); // change handed back on cash
        sale.tenders = {tender};
        // The order of steps matters: the draft carries the tender, and the journal is then told
        // only that tender's id, first that charging began and then how it ended. The result
        // repeats the id as its intent, so draft, journal and finalisation all speak of the same
        // payment.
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
        // Comes after the draft took its copy of the tenders, so the draft is saved with the
        // tender's initial status and only the finalisation sees it approved.
        sale.tenders[0].status = TenderStatus::approved;
        std::printf("finalising %d\n", n);
        // Output to a pipe is buffered, and a killed process loses its buffer. Without the flush
        // the reader could miss a line for a step that had begun.
        std::fflush(stdout);
        const FinalizedSale done = co_await finalize(sale);
        // A kill can fall between the commit and this line, so a sale announced as finalising but
        // not as sold may or may not be in the database.
        std::printf("sold %d %s\n", n, qPrintable(done.referenceNumber));
        std::fflush(stdout);
    }
    (void)database;
}

// Takes the arguments by value because a coroutine outlives the call that started it. The objects
// below hold references to one another, so each is declared after those it uses and destroyed
// before them.
QCoro::Task<void> runChild(QStringList args)
{
    // Index 0 is the program's name: 1 is the database, 2 the keyring service, 3 the preferences
    // file, 4 the first sale, 5 the count and 6 the sale to die in.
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
    // Awaited before "ready" is printed, so a reader that waits for that word does not kill the
    // process while the database is still opening.
    co_await database.ensureOpen();
    std::printf("ready\n");
    std::fflush(stdout);
    // A failed sale ends the loop and is reported on stderr, but the database is still closed
    // below. The close stands outside the handler because co_await is not allowed in a catch
    // block.
    try {
        co_await sellAll(database, finalize, *orders, journal, *dying, args[4].toInt(), args[5].toInt());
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
    // Six arguments and the program's name.
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: sale_crash_child db service preferences first count dieBefore\n");
        return 2;
    }
    // Starts the work from inside the event loop, since a quit() called before exec() would have
    // no effect and the process would keep running.
    QTimer::singleShot(0, &app, [&app, args] {
        // Captures nothing and takes its values as parameters: those are copied into the
        // coroutine's frame, while captures would vanish with the temporary lambda at the first
        // suspension.
        [](QStringList a, QCoreApplication* application) -> QCoro::Task<void> {
            co_await runChild(std::move(a));
            application->quit();
        }(args, &app);
    });
    return app.exec();
}
