// A till that signs sales in a loop, for the crash tests: the test kills it
// (SIGKILL) at random moments, or it kills itself right before a commit.
//
//   einvoicing_crash_child <db file> <keyring service> <first order> <count> <kill before commit of order, or 0>
//
// Prints "ready" once the database is open and "signed <n>" after each sale.

#include "core/components/database/app_database.h"
#include "core/helpers/money/money.h"
#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

using namespace zarvo;

// The real ledger, but the process dies right before the chosen commit.
class DyingLedger final : public ChainLedger {
public:
    // Holds a reference, so the real ledger must outlive this wrapper.
    DyingLedger(DatabaseChainLedger& real, QString dieBefore) : m_real(real), m_dieBefore(std::move(dieBefore)) {}
    QCoro::Task<ChainPosition> allocate(SqlExecutor& on, QString type, QString unitKey) override
    {
        co_return co_await m_real.allocate(on, std::move(type), std::move(unitKey));
    }
    QCoro::Task<void> commit(SqlExecutor& on, SignedDocument document) override
    {
        // An empty m_dieBefore means never die: every order made by sellAll has a non-empty uuid,
        // so none can equal it.
        if (document.orderUuid == m_dieBefore) {
            // SIGKILL cannot be caught, so no destructor runs and nothing is closed or flushed.
            // The document is signed by now but has not reached the real ledger.
            std::raise(SIGKILL);
        }
        co_await m_real.commit(on, std::move(document));
    }
    QCoro::Task<std::optional<SignedDocument>> documentForOrder(SqlExecutor& on, QString order) override
    {
        co_return co_await m_real.documentForOrder(on, std::move(order));
    }
    QCoro::Task<void> recordAck(SqlExecutor& on, std::optional<bool> a, std::optional<QString> c, QString u,
                                std::optional<QString> m, std::optional<qint64> n, std::optional<QString> r,
                                std::optional<bool> t) override
    {
        co_await m_real.recordAck(on, a, c, u, m, n, r, t);
    }
    QCoro::Task<void> recordUnanswered(SqlExecutor& on, QString u) override { co_await m_real.recordUnanswered(on, u); }
    QCoro::Task<bool> isAccepted(SqlExecutor& on, QString u) override { co_return co_await m_real.isAccepted(on, u); }

private:
    DatabaseChainLedger& m_real;
    QString m_dieBefore;
};

FiscalSnapshot saleOf(int lines)
{
    FiscalSnapshot snapshot;
    for (int i = 0; i < lines; ++i) {
        FiscalLine line;
        line.name = QStringLiteral("Item %1").arg(i + 1);
        // Quantities cycle through 1, 2 and 3 while the price rises by one riyal. Three lines give
        // 4.50, 11.00 and 19.50, a subtotal of 35.00.
        line.quantity = 1 + i % 3;
        line.unitPrice = 4.5 + i;
        line.subtotal = halalasOf(double(line.quantity) * line.unitPrice);
        line.net = line.subtotal;
        line.vatRate = 15;
        line.vatAmount = vatHalalas(line.net, 15);
        line.lineTotal = line.net + line.vatAmount;
        snapshot.subtotal += line.subtotal;
        snapshot.lines.append(line);
    }
    // The document's tax is taken from the validator's bucket calculation and not from the line
    // taxes, which are each rounded: 15 % of 4.50 is 0.675.
    snapshot.vat = FiscalSnapshotValidator::bucketedTax(snapshot.lines);
    snapshot.total = snapshot.subtotal + snapshot.vat;
    snapshot.tenders = {FiscalTender{QStringLiteral("Cash"), snapshot.total, TenderSettlement::paid}};
    snapshot.sellerName = QStringLiteral("Demo Store");
    snapshot.sellerVat = QStringLiteral("399999999900003");
    return snapshot;
}

QCoro::Task<void> sellAll(ZatcaSaleSigner& signer, int first, int count)
{
    ZatcaAddress address;
    address.buildingNumber = QStringLiteral("1234");
    address.city = QStringLiteral("Riyadh");
    address.postalCode = QStringLiteral("12345");
    const ZatcaSellerParty seller{QStringLiteral("1010010000"), address};
    // Starting at 5 with a count of 3 signs order-5 to order-7, so a later run can be given a
    // higher start and avoid repeating an order.
    for (int n = first; n < first + count; ++n) {
        SaleToSign sale;
        sale.issuedAt = QDateTime::currentDateTime();
        sale.orderUuid = QStringLiteral("order-%1").arg(n);
        sale.snapshot = saleOf(3);
        sale.seller = seller;
        sale.tenantId = QStringLiteral("demo");
        (void)co_await signer.sign(sale);
        std::printf("signed %d\n", n);
        // Output to a pipe is buffered, and a kill would lose the line. With the flush, a line
        // seen by the reader proves that sign returned; a missing line proves nothing, since the
        // kill may fall between the two.
        std::fflush(stdout);
    }
}

// Takes the arguments by value so that they live in the coroutine frame across every suspension.
QCoro::Task<void> runChild(QStringList args)
{
    // Each object below refers to earlier ones, so the declaration order matters; destruction runs
    // in reverse.
    AppDatabase database(createExecutor(args[1]));
    EgsUnitStore units(database);
    DatabaseChainLedger real(database);
    DyingLedger ledger(real, args[5] == QLatin1String("0") ? QString() : QStringLiteral("order-") + args[5]);
    ZatcaKeyStore keys(SecureIdentityVault(std::make_shared<host::QtKeychainSecureStorage>(args[2])));
    ZatcaSaleSigner signer(database, units, keys, ledger);
    co_await database.ensureOpen();
    std::printf("ready\n");
    std::fflush(stdout);
    try {
        co_await sellAll(signer, args[3].toInt(), args[4].toInt());
    } catch (const std::exception& e) {
        // A failure is reported on stderr only. The database is still closed and quit() ends the
        // process with code 0, so the exit code does not reveal it.
        std::fprintf(stderr, "failed: %s\n", e.what());
    }
    co_await database.closeForExit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name plus five arguments.
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: einvoicing_crash_child db service first count dieBefore\n");
        return 2;
    }
    // Runs once the event loop has started, because a quit() called before exec() would have no
    // effect.
    QTimer::singleShot(0, &app, [&app, args] {
        // The values are passed as parameters, which a coroutine copies into its frame. Captures
        // would belong to the temporary lambda, which is gone after the first suspension.
        [](QStringList a, QCoreApplication* application) -> QCoro::Task<void> {
            co_await runChild(std::move(a));
            application->quit();
        }(args, &app);
    });
    return app.exec();
}
