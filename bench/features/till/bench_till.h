/*
 * Supplies point-of-sale benchmarks with clocks, a percentile report, a themed window and a
 * working till. The clock helpers return running totals in milliseconds, so a caller reads one
 * before and after the work and takes the difference; CPU time, run-queue delay and steal help
 * tell slow code from a busy machine. Till opens a new database, stores a certified signing key
 * and an open session in it, then builds the sale use case over them. The session reader and the
 * stored rows share the same tenant and VAT number, and must keep doing so for a sale to find its
 * signing unit.
 */
#pragma once

// A till for the point-of-sale benchmarks: a database file in a temporary
// folder, a signing unit with its key (the secure store in memory: the
// keyring is a platform edge, and a benchmark runs outside the tests'
// keyring session), an open till session and the sale services over them.

#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/platform/secure_storage.h"
#include "core/sync/pos_order_repository.h"
#include "core/sync/domain/push_waker.h"
#include "core/sync/repositories/sync_pos_order_repository.h"
#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "core/zatca/zatca_keys.h"
#include "einvoicing_ca.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/finalize_sale_use_case.h"
#include "features/till/application/pos_zatca_sale.h"
#include "features/till/data/pos_order_local_data_source.h"
#include "features/till/data/pos_order_repository_impl.h"
#include "features/till/data/reference_number_generator.h"
#include "features/till/domain/sale_session.h"
#include "app_setup/material_context.h"
#include "in_memory_secure_storage.h"
#include "support/bench_await.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"

#include <QDir>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sched.h>
#include <unistd.h>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

namespace zarvo::bench {

using Clock = std::chrono::steady_clock;

inline double millisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The calling thread's CPU time, in milliseconds: on a loaded machine the
// wall time also counts the time the scheduler gave to others.
inline double threadCpuMillis()
{
    // Zeroed first, so the result is 0 if the clock cannot be read.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

// How long the calling thread has waited, runnable, for a core (ms): the
// kernel's run-queue delay, which grows while other threads hold the core.
inline double threadRunDelayMillis()
{
    FILE* stat = std::fopen("/proc/thread-self/schedstat", "r");
    if (!stat) {
        return 0;
    }
    unsigned long long ran = 0;
    unsigned long long waited = 0;
    // The first two numbers are nanoseconds spent running and nanoseconds spent waiting in the run
    // queue; only the second is used. If the file is absent or does not parse, the result is 0,
    // which reads the same as no waiting.
    const int read = std::fscanf(stat, "%llu %llu", &ran, &waited);
    std::fclose(stat);
    return read == 2 ? double(waited) / 1.0e6 : 0;
}

// The time the host took the cores this process may run on away from this
// machine (ms, in the kernel's 10 ms ticks): a virtual machine's steal.
inline double stolenMillisOnOurCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Steal on cores this process may not use says nothing about its own delay, so the affinity
    // mask picks the lines to add up.
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) {
        return 0;
    }
    FILE* stat = std::fopen("/proc/stat", "r");
    if (!stat) {
        return 0;
    }
    double stolen = 0;
    char line[512];
    while (std::fgets(line, sizeof(line), stat)) {
        int cpu = -1;
        unsigned long long f[8] = {};
        if (std::sscanf(line, "cpu%d %llu %llu %llu %llu %llu %llu %llu %llu", &cpu, &f[0], &f[1], &f[2], &f[3], &f[4],
                &f[5], &f[6], &f[7]) == 9 &&
            cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &allowed)) {
            // The eighth value on a core's line is its steal time in clock ticks: at 100 ticks a
            // second, 25 ticks are 250 ms. The cores are summed, so steal on two cores at once
            // counts twice and the total can exceed the elapsed time.
            stolen += double(f[7]) * 1000.0 / double(sysconf(_SC_CLK_TCK));
        }
    }
    std::fclose(stat);
    return stolen;
}

// The CPU time of every thread of the process together.
inline double processCpuMillis()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

// Takes the samples by value because it sorts them, leaving the caller's order alone. There must
// be at least one sample, as the median and the maximum are read without a check. Samples are
// always passed in milliseconds: "us" multiplies them by 1000, and any other unit only changes the
// counter's name. A prefix lets one benchmark report several series.
inline void percentiles(benchmark::State& state, std::vector<double> millis, const char* unit = "ms", const char* prefix = "")
{
    std::sort(millis.begin(), millis.end());
    const double scale = std::string(unit) == "us" ? 1000 : 1;
    const std::string p(prefix);
    state.counters[p + "p50_" + unit] = millis[millis.size() / 2] * scale;
    // With 200 samples this is index 198, the second largest. With 100 or fewer it is the last
    // one, so p99 and max are then equal.
    state.counters[p + "p99_" + unit] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)] * scale;
    state.counters[p + "max_" + unit] = millis.back() * scale;
}

using MemoryStore = zarvo::test::InMemorySecureStorage;

// A window in English with the application's theme, animations off.
inline std::unique_ptr<QWidget> themedWindow(QSize size = {1400, 860})
{
    // The caller owns the window and has to show it; the layout belongs to the widget and is ready
    // for content. Animations are switched off by a static call that is not undone here, so the
    // setting outlives the window.
    auto top = std::make_unique<QWidget>();
    const QLocale locale(QLocale::English);
    LocaleScope::install(top.get(), locale);
    ThemeScope::install(top.get(), MaterialContext::buildDynamicTheme(top.get(), locale, false, std::nullopt, false));
    new QVBoxLayout(top.get());
    top->resize(size);
    AppMotion::setAnimationsDisabled(true);
    return top;
}

class BenchSession final : public AppSessionReader {
public:
    QCoro::Task<StoredDevice> storedDevice() override { co_return StoredDevice{}; }
    // Builds a new snapshot on every call, so its small cost is part of any measured code that
    // asks for it. The tenant id matches the one Till stores its signing unit and key under.
    AppSessionSnapshotPtr sessionSnapshot() const override
    {
        auto s = std::make_shared<AppSessionSnapshot>();
        TenantEntity tenant;
        tenant.id = QStringLiteral("demo");
        tenant.companyNameAr = QStringLiteral("متجر العرض");
        tenant.vatNumber = QStringLiteral("399999999900003");
        s->tenants = {tenant};
        s->activeTenantIndex = 0;
        LocationEntity location;
        location.code = QStringLiteral("RYD01");
        s->boundLocation = location;
        s->deviceId = QStringLiteral("7");
        return s;
    }
};

// Nothing is sent while measuring; the outbox keeps the operations.
class NoPush final : public PushWaker {
public:
    void triggerPush() override {}
};

// Members are initialised in the order they are declared and destroyed in reverse, and each is
// built from those above it: the database needs the folder, the signer needs the units, keys and
// ledger, and the orders need the outbox and the clock. Moving a member up can hand an unbuilt
// object to another. The folder comes first so that it is removed last.
struct Till {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db =
        std::make_unique<AppDatabase>(createExecutor(QDir(dir.path()).filePath(QStringLiteral("db.sqlite"))));
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    ZatcaKeyStore keys{SecureIdentityVault(store)};
    EgsUnitStore units{*db};
    DatabaseChainLedger ledger{*db};
    ZatcaSaleSigner signer{*db, units, keys, ledger};
    BenchSession session;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    NoPush noPush;
    std::shared_ptr<SyncPosOrderRepository> outbox =
        std::make_shared<SyncPosOrderRepository>(db->ordersDao(), db->syncDao(), noPush);
    std::shared_ptr<CreateOrderUseCase> orders = std::make_shared<CreateOrderUseCase>(std::make_shared<PosOrderRepositoryImpl>(
        *db, std::make_shared<PosOrderLocalDataSource>(*db), outbox, nullptr, now));
    std::shared_ptr<PreferencesStore> preferences =
        zarvo::bench::await(PreferencesStore::open(QDir(dir.path()).filePath(QStringLiteral("preferences.json"))));
    // Left empty here and filled at the end of the constructor, once the rows and the key it works
    // with are stored.
    std::unique_ptr<FinalizeSaleUseCase> finalize;

    Till()
    {
        const ZatcaKeyPair pair = ZatcaKeys::generate();
        const devbackend::EinvoicingCa ca;
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        // The certificate is issued for the public half of the pair generated above, so signatures
        // made with the stored key match it. It is valid from yesterday for a year, which keeps
        // the present moment well inside the period.
        const QString certificate = QString::fromLatin1(
            ca.issue(ZatcaKeys::publicKeySpkiDer(pair.publicKey), QStringLiteral("EGS-bench"), utc.addDays(-1), utc.addYears(1))
                .toBase64());
        ZatcaEgsCompanion row = ZatcaEgsCompanion::insert(QStringLiteral("demo"), QStringLiteral("simulation"),
                                                          QStringLiteral("active"), QStringLiteral("none"));
        row.unitKey = QStringLiteral("unit-demo");
        row.deviceCode = QStringLiteral("EGS-1");
        row.certificate = certificate;
        row.invoiceNumberPrefixes = QStringLiteral(R"({"simplified_invoice":"INV","credit_note":"CRN"})");
        zarvo::bench::await(db->insert(row));
        // Tenant, environment and device code must equal those in the unit's row, because the key
        // is stored under these three values and not in the database.
        zarvo::bench::await(keys.write(QStringLiteral("demo"), QStringLiteral("simulation"), QStringLiteral("EGS-1"), pair.storedText));
        PosSessionsCompanion till;
        till.openedAt = QDateTime::currentDateTime();
        till.status = QStringLiteral("open");
        till.vatNumber = QStringLiteral("399999999900003");
        till.crNumber = QStringLiteral("1010010000");
        till.locationInfo = QStringLiteral(R"({"building_number":"1234","city_en":"Riyadh","postal_code":"12345"})");
        zarvo::bench::await(db->insert(till));
        finalize = std::make_unique<FinalizeSaleUseCase>(
            *db, orders, nullptr, now, std::make_shared<PosZatcaSale>(signer, *db, session),
            std::make_shared<PosReferencePrefs>(std::make_shared<PreferencesDao>(preferences)),
            std::make_shared<ReferenceNumberGenerator>(session, now), session);
    }
    ~Till()
    {
        // The use case was built on the database and goes first. Waiting for the close lets it
        // finish before the members are destroyed and the temporary folder with the database file
        // is deleted.
        finalize.reset();
        zarvo::bench::await(db->closeForExit());
    }
};

} // namespace zarvo::bench
