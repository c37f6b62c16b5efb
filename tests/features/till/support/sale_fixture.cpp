/*
 * Builds the till's sale services over the unit fixture's database and signer, and seeds what they
 * read. The constructor prepares the preferences and the session snapshot before it calls build(),
 * which makes each service after the ones it takes. build() may run again, once push has been
 * changed or the database reopened, and replaces the services; pointers a test copied earlier
 * still lead to the old ones. The seeding methods wait for their writes, so a test can read the
 * rows as soon as they return.
 */
#include "sale_fixture.h"

#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/helpers/clock.h"

namespace zarvo::test {

TenantEntity demoTenant()
{
    TenantEntity tenant;
    tenant.id = QString::fromLatin1(kTenant);
    tenant.companyNameAr = QStringLiteral("متجر العرض");
    tenant.companyNameEn = QStringLiteral("Demo Store");
    tenant.vatNumber = QString::fromLatin1(kSellerVat);
    tenant.commercialRegistration = QStringLiteral("1010010000");
    return tenant;
}

LocationEntity location(const QString& code)
{
    LocationEntity entity;
    // The same id as OnlineTill::kLocation, so the session's branch is the one the back-end grants
    // its token for.
    entity.id = 7;
    entity.nameAr = QStringLiteral("الرياض");
    entity.nameEn = QStringLiteral("Riyadh");
    entity.code = code;
    return entity;
}

PosItemEntity catalogItem(qint64 id, const QString& name, double price, std::optional<double> taxPercent)
{
    PosItemEntity item;
    item.id = id;
    item.name = name;
    item.price = price;
    item.taxPercent = taxPercent;
    return item;
}

TenderEntity tender(const QString& id, const QString& method, double amount, TenderStatus status)
{
    TenderEntity entity;
    entity.id = id;
    entity.method = method;
    // Amounts are given in riyals and held in halalas, a hundred to the riyal: 4.5 becomes 450.
    entity.amount = Halalas::fromRiyals(amount);
    entity.status = status;
    return entity;
}

SaleTest::SaleTest() : deviceKey(makeDeviceKey())
{
    preferencesStore = waitFor(PreferencesStore::open(m_preferencesDir.filePath(QStringLiteral("preferences.json"))));
    preferences = std::make_shared<PreferencesDao>(preferencesStore);
    session.value.tenants = {demoTenant()};
    session.value.activeTenantIndex = 0;
    session.value.boundLocation = location(QStringLiteral("RYD01"));
    session.value.deviceId = QStringLiteral("7");
    session.value.deviceUuid = QStringLiteral("3f2a9c1e-0000-4000-8000-000000000001");
    build();
}

// finalize shares zatcaSale, so it goes first; otherwise the signing service would live on inside
// it.
SaleTest::~SaleTest()
{
    finalize.reset();
    zatcaSale.reset();
}

void SaleTest::build()
{
    // Reads the clock at each call, so a change of the test's time reaches services already built.
    // The full name is needed because the fixture has a clock member of its own.
    const auto now = [] { return ::zarvo::clock().now(); };
    // push is followed here and only here, so pointing it elsewhere has no effect until build()
    // runs again.
    orderRepository = std::make_shared<SyncPosOrderRepository>(db().ordersDao(), db().syncDao(), *push);
    localOrders = std::make_shared<PosOrderLocalDataSource>(db());
    repository = std::make_shared<PosOrderRepositoryImpl>(db(), localOrders, orderRepository, nullptr, now);
    createOrder = std::make_shared<CreateOrderUseCase>(repository);
    zatcaSale = std::make_shared<PosZatcaSale>(signer(), db(), session);
    referencePrefs = std::make_shared<PosReferencePrefs>(preferences);
    references = std::make_shared<ReferenceNumberGenerator>(session, now);
    finalize = std::make_shared<FinalizeSaleUseCase>(db(), createOrder, nullptr, now, zatcaSale, referencePrefs,
                                                     references, session);
}

// The signing services are let go before the database is reopened, and everything is then built
// over the new one. A holder made earlier still has the old services and must be made again.
void SaleTest::reopenAll()
{
    finalize.reset();
    zatcaSale.reset();
    reopen();
    build();
}

// With the default VAT number the session matches demoTenant(); another value makes the two
// differ.
qint64 SaleTest::seedSession(const QString& vatNumber)
{
    PosSessionsCompanion row;
    row.openedAt = clock.now();
    row.status = QStringLiteral("open");
    row.vatNumber = vatNumber;
    row.crNumber = QStringLiteral("1010010000");
    row.locationInfo = QStringLiteral(
        R"({"building_number":"1234","city_ar":"الرياض","city_en":"Riyadh","postal_code":"12345"})");
    return waitFor(db().insert(row));
}

void SaleTest::seedItem(qint64 id, const QString& name, double price, double taxPercent, const QString& category,
                        const std::optional<QString>& reasonCode, const std::optional<QString>& reasonText)
{
    ItemsCompanion row;
    row.id = id;
    row.name = name;
    row.price = price;
    row.taxPercent = taxPercent;
    row.taxCategory = category;
    row.taxExemptionReasonCode = reasonCode;
    row.taxExemptionReason = reasonText;
    row.type = QStringLiteral("product");
    waitFor(db().insert(row));
}

// The unit's row and the stored key come from the same deviceKey, so they belong together.
void SaleTest::seedSigningUnit()
{
    seedActiveUnit(deviceKey);
    storeActiveKey(deviceKey);
}

// Gives the first column of the first row as text. No row and a null value both read "NULL", which
// count() turns into 0, as toLongLong() does with text that is no number.
QString SaleTest::scalar(const QString& sql)
{
    const db::QueryResult result = waitFor(db().select(db::Statement(sql)));
    if (result.isEmpty() || result.at(0, 0).isNull()) {
        return QStringLiteral("NULL");
    }
    const db::SqlValue& value = result.at(0, 0);
    if (value.isInteger()) {
        return QString::number(*db::read<qint64>(value));
    }
    if (value.isReal()) {
        // Two decimals always, so a stored 4.5 reads "4.50" and 12 reads "12.00"; expected values
        // must be written that way, and smaller differences are rounded off.
        return QString::number(*db::read<double>(value), 'f', 2);
    }
    return db::read<QString>(value).value_or(QString());
}

} // namespace zarvo::test
