#pragma once

// What the sale tests share: the e-invoicing unit fixture's real database
// file, keyring and signer, plus the till's preferences, a session snapshot,
// the order repository and every sale service over them.

#include "core/cache/preferences_dao.h"
#include "core/components/database/tables/all_tables.h"
#include "core/sync/domain/push_waker.h"
#include "core/sync/repositories/sync_pos_order_repository.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/finalize_sale_use_case.h"
#include "features/till/application/pos_zatca_sale.h"
#include "features/till/data/pos_order_local_data_source.h"
#include "features/till/data/pos_order_repository_impl.h"
#include "features/till/data/reference_number_generator.h"
#include "features/till/domain/sale_session.h"
#include "features/till/application/pos_orders_bloc.h"
#include "unit_fixture.h"

#include <memory>

namespace zarvo::test {

// A session snapshot of the test's choosing, read as the session holder
// hands it over.
class SessionSnapshotHolder final : public AppSessionReader {
public:
    AppSessionSnapshot value;
    [[nodiscard]] AppSessionSnapshotPtr sessionSnapshot() const override
    {
        return std::make_shared<const AppSessionSnapshot>(value);
    }
    QCoro::Task<StoredDevice> storedDevice() override { co_return StoredDevice{}; }
};

// The push side as the order writes see it: each write wakes it once.
class CountingPushWaker final : public PushWaker {
public:
    int wakeUps = 0;
    void triggerPush() override { ++wakeUps; }
};

TenantEntity demoTenant();
LocationEntity location(const QString& code);
PosItemEntity catalogItem(qint64 id, const QString& name, double price, std::optional<double> taxPercent);
TenderEntity tender(const QString& id, const QString& method, double amount, TenderStatus status = TenderStatus::idle);

class SaleTest : public UnitTest {
protected:
    SaleTest();
    ~SaleTest() override;

    // (Re)builds the services over the current database.
    void build();
    void reopenAll();

    // An open till session with the demo seller's numbers and branch.
    qint64 seedSession(const QString& vatNumber = QString::fromLatin1(kSellerVat));
    // A catalogue item row.
    void seedItem(qint64 id, const QString& name, double price, double taxPercent, const QString& category = QStringLiteral("S"),
                  const std::optional<QString>& reasonCode = std::nullopt,
                  const std::optional<QString>& reasonText = std::nullopt);
    // A signing unit and its key in the keyring.
    void seedSigningUnit();

    QString scalar(const QString& sql);
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }

    std::shared_ptr<PreferencesStore> preferencesStore;
    std::shared_ptr<PreferencesDao> preferences;
    SessionSnapshotHolder session;
    CountingPushWaker pushWaker;
    // What the order writes wake; a test with the sync engine puts it here
    // and builds again.
    PushWaker* push = &pushWaker;
    std::shared_ptr<SyncPosOrderRepository> orderRepository;
    std::shared_ptr<PosOrderLocalDataSource> localOrders;
    std::shared_ptr<PosOrderRepositoryImpl> repository;
    std::shared_ptr<CreateOrderUseCase> createOrder;
    std::shared_ptr<PosZatcaSale> zatcaSale;
    std::shared_ptr<PosReferencePrefs> referencePrefs;
    std::shared_ptr<ReferenceNumberGenerator> references;
    std::shared_ptr<FinalizeSaleUseCase> finalize;
    DeviceKey deviceKey;

private:
    TempDir m_preferencesDir;
};

} // namespace zarvo::test
