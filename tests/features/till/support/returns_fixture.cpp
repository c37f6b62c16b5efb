/*
 * Runs sales and returns against both the local database and the development back-end. A sale made
 * here is written locally and queued in the outbox, the engine from startSync() pushes it, and
 * pushed() waits for that to end; the lookup and the return holder then work on the finished sale.
 * The sale services come from the base fixture, and buildReturns() puts the returns' services on
 * top of them, so it has to run again whenever they are rebuilt. A failed expectation in a helper
 * is recorded without stopping the test, which is why the helpers still return a usable value.
 */
#include "returns_fixture.h"

#include "container_callbacks.h"
#include "core/cache/cache_manager.h"
#include "core/components/database/column_cipher.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/service_locator.h"
#include "core/sync/engine/push_engine.h"

namespace zarvo::test {

namespace {

namespace ev = PosOrdersEvents;

// The constructor's cipher and the destructor's removal must use the same name, or the key stays
// behind in the storage.
const QString kColumnKey = QStringLiteral("database.column_key.returns");

// Wraps an object owned elsewhere in a shared_ptr whose deleter does nothing. It does not extend
// the object's life, so the object must outlive every copy of the pointer.
template <class T>
std::shared_ptr<T> borrowed(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

} // namespace

// The base constructor has already run build(), so the sale services exist by now. buildReturns()
// comes last because the submitter is given the printer made just before it.
ReturnsTest::ReturnsTest()
{
    // The session's token is sealed with a column key in this test's keyring.
    db().setColumnCipher(std::make_shared<ColumnCipher>(CacheManager(storage), kColumnKey));
    printStore = waitFor(PreferencesStore::open(printDir.filePath(QStringLiteral("prefs/preferences.json"))));
    printSettings = std::make_shared<PrinterConfigPreferences>(printStore);
    printer = std::make_shared<ThermalPrinterServiceImpl>(printSettings, printStore);
    buildReturns();
}

// The base class owns the sale services, but its destructor runs only after this class's engine
// and online members are gone. What was built over them is therefore let go here, users before
// what they use, and the engine after all of them.
ReturnsTest::~ReturnsTest()
{
    // Points back at the base's counter, so that push does not dangle once the engine is reset.
    push = &pushWaker;
    submitter.reset();
    findSale.reset();
    returns.reset();
    remote.reset();
    finalize.reset();
    zatcaSale.reset();
    references.reset();
    createOrder.reset();
    repository.reset();
    orderRepository.reset();
    engine.reset();
    waitFor(CacheManager(storage).remove(kColumnKey));
}

// Runs from the constructor and again from startSync(), because build() replaces zatcaSale and a
// submitter made earlier would keep the old one.
void ReturnsTest::buildReturns()
{
    // The container's own callbacks, over a locator holding this database.
    locator = std::make_unique<ServiceLocator>();
    locator->registerSingleton<AppDatabase>(borrowed(db()));
    locator->registerSingleton<SessionDao>(borrowed(db().sessionDao()));
    remote = std::make_shared<PosReturnsRemoteDataSource>(online.client, db().sessionDao());
    returns = std::make_shared<PosReturnsRepositoryImpl>(remote, callbacks::openSessionDevice(*locator),
                                                         callbacks::localReturnsOf(*locator));
    findSale = std::make_shared<FindReturnableSaleUseCase>(returns);
    submitter = std::make_shared<SubmitReturnUseCase>(
        db(), zatcaSale, [] { return ::zarvo::clock().now(); }, session, receiptPdf, printer, [this] {
            // Counted even without an engine, so a test can check the wake-up with no sync
            // running. The engine is looked up at each call, not when the submitter is built.
            ++queued;
            if (engine) {
                engine->triggerPush();
            }
        });
}

QString ReturnsTest::openTillSession(qint64 device)
{
    sessionToken = backend->returnsDesk().openSession(QStringLiteral("demo"), device);
    PosSessionsCompanion row;
    row.openedAt = clock.now();
    row.status = QStringLiteral("open");
    // The VAT and registration numbers are those demoTenant() carries, so the stored session and
    // the tenant name the same seller.
    row.vatNumber = QString::fromLatin1(kSellerVat);
    row.crNumber = QStringLiteral("1010010000");
    row.locationInfo = QStringLiteral(
        R"({"building_number":"1234","city_ar":"الرياض","city_en":"Riyadh","postal_code":"12345"})");
    row.personalAccessToken = sessionToken;
    row.locationDeviceId = device;
    waitFor(db().sessionDao().upsertRemoteSession(row));
    return sessionToken;
}

// The order matters: push must point at the engine before build() hands it to the order
// repository, and buildReturns() must follow build() to pick up the new zatcaSale. Services a test
// took before this call keep the earlier waker.
void ReturnsTest::startSync()
{
    engine = std::make_unique<SyncEngine>(db(), db().catalogDao(), db().ordersDao(), db().sessionDao(), db().syncDao(),
                                          online.syncRemote, &online.connectivity, &online.pictures);
    push = engine.get();
    build();
    // build() makes finalize without a waker, so it is set apart. The engine stays owned by the
    // unique_ptr, hence the deleter that does nothing.
    finalize->setPushWaker(std::shared_ptr<PushWaker>(engine.get(), [](PushWaker*) {}));
    buildReturns();
}

// Needs startSync() first, as it reads the engine unchecked. Both conditions are needed: an idle
// push may not have started yet, and an empty outbox may still have a push finishing. After ten
// seconds it records a failure and returns false.
bool ReturnsTest::pushed()
{
    const bool drained = waitUntil(
        [&] {
            return !engine->pushEngine().isDraining() && count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")) == 0;
        },
        std::chrono::seconds(10));
    if (!drained) {
        // In SQL, joining a NULL last_error would make the whole entry NULL and group_concat would
        // skip it, so IFNULL keeps operations without an error in the message. If the outbox is
        // empty but the push still busy, scalar() gives "NULL" here.
        ADD_FAILURE() << "outbox: " << scalar(QStringLiteral("SELECT group_concat(type || ' ' || status || ' ' || "
                                                             "IFNULL(last_error, ''), ' | ') FROM outbox_ops"))
                                           .toStdString();
    }
    return drained;
}

// Drives the holder as a cashier would, up to approved tenders, then calls finalize directly with
// the tab's own figures. It expects a signed sale but seeds no signing unit itself.
FinalizedSale ReturnsTest::sell(std::initializer_list<std::tuple<qint64, double, double, qint64>> lines,
                          std::initializer_list<std::pair<QString, double>> tenders)
{
    AppDatabase* database = &db();
    auto bloc = makeHolder<PosOrdersBloc>(
        createOrder, [database](qint64 id) { return database->ordersDao().deleteDraftIfUntouched(id); });
    bloc->add(ev::CreateNewOrder{});
    for (const auto& [id, price, vat, units] : lines) {
        // arg() replaces both markers, so id 3 gives "Item 3" in English and the same number in
        // Arabic.
        const QString name = QStringLiteral(R"({"en":"Item %1","ar":"صنف %1"})").arg(id);
        seedItem(id, name, price, vat);
        backend->posSync().putItem(Json{{"id", id}, {"name", "item"}, {"price", price}});
        bloc->add(ev::AddItem{catalogItem(id, name, price, vat), units});
    }
    bloc->add(ev::SwitchView{PosViewMode::payment});
    int n = 0;
    for (const auto& [method, amount] : tenders) {
        // Tenders are numbered from one, so two of them become t-1 and t-2; the approval loop
        // below rebuilds the same ids from n.
        bloc->add(ev::AddTender{method, amount, QStringLiteral("t-%1").arg(++n)});
    }
    bloc->add(ev::BeginCollection{});
    EXPECT_TRUE(waitUntil([&] { return bloc->state().activeTab().viewMode == PosViewMode::collecting; }));
    for (int i = 1; i <= n; ++i) {
        bloc->add(ev::UpdateTenderStatus{QStringLiteral("t-%1").arg(i), TenderStatus::approved});
        // Each approval is awaited before the next, so the tab read afterwards holds all of them
        // as approved.
        waitFor(bloc->approvalApplied(QStringLiteral("t-%1").arg(i)));
    }
    const SectionState tab = bloc->state().activeTab();
    FinalizeSaleParams params;
    params.orderId = tab.order.id;
    params.cartLines = tab.order.items;
    params.tenders = tab.payment.tenders;
    params.subtotal = tab.subtotal();
    params.taxTotal = tab.taxTotal();
    params.discountTotal = tab.discountTotal();
    params.total = tab.total();
    params.draftOrderId = tab.order.draftOrderId;
    const FinalizedSale sale = waitFor((*finalize)(params));
    EXPECT_TRUE(sale.isSigned);
    return sale;
}

void ReturnsTest::configurePrinter()
{
    waitFor(printer->saveConfig({QStringLiteral("Counter roll"), QStringLiteral("counter"), QStringLiteral("system"), true}));
}

// Text that does not parse is recorded as a failure and then searched as an order number, so there
// is still a result to return.
Result<ReturnableSale> ReturnsTest::find(const QString& text)
{
    const std::optional<SaleQuery> query = SaleQuery::parse(text);
    EXPECT_TRUE(query) << text.toStdString();
    return waitFor((*findSale)(query.value_or(SaleQuery{SaleByOrderNumber{text}})));
}

// A failed lookup is recorded with its reason and an empty sale returned, so the caller goes on
// with no lines to work with.
ReturnableSale ReturnsTest::found(const QString& text)
{
    Result<ReturnableSale> result = find(text);
    if (!result.isSuccess()) {
        ADD_FAILURE() << text.toStdString() << ": " << result.failure().toString().toStdString();
        return {};
    }
    return result.value();
}

std::shared_ptr<PosReturnBloc> ReturnsTest::holder()
{
    return makeHolder<PosReturnBloc>(findSale, submitter);
}

std::shared_ptr<PosReturnBloc> ReturnsTest::composed(const QString& text,
                                                     std::initializer_list<std::pair<qint64, qint64>> picks,
                                                     const QString& reason)
{
    auto bloc = holder();
    bloc->add(PosReturnEvents::Searched{text});
    // Checking only for loading could end the wait before the search has begun, so the initial
    // state is ruled out too.
    EXPECT_TRUE(waitUntil([&] { return !bloc->state().lookup.isLoading() && !bloc->state().lookup.isInitial(); }));
    EXPECT_TRUE(bloc->state().sale()) << text.toStdString();
    for (const auto& [line, units] : picks) {
        bloc->add(PosReturnEvents::QuantityChanged{line, units});
    }
    bloc->add(PosReturnEvents::ReasonPicked{ReturnReason::other, QString()});
    bloc->add(PosReturnEvents::ReasonChanged{reason});
    EXPECT_TRUE(waitUntil([&] {
        // Waits for the last reason and for as many quantities as picks, so the holder is not
        // handed over half filled.
        return bloc->state().reason == reason && bloc->state().quantities.size() == picks.size();
    }, std::chrono::seconds(5))) << bloc->state().toString().toStdString();
    return bloc;
}

// The holder lives only for the first statement; the request is kept by value. When the holder has
// none to give, a failure is recorded and an empty request returned.
ReturnRequest ReturnsTest::requestFor(const QString& text, std::initializer_list<std::pair<qint64, qint64>> picks,
                                      const QString& reason)
{
    const std::optional<ReturnRequest> request = composed(text, picks, reason)->state().request();
    EXPECT_TRUE(request) << text.toStdString();
    return request.value_or(ReturnRequest{});
}

} // namespace zarvo::test
