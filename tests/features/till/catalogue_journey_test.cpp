// The catalogue from the back-end to a finished sale, through the real sync
// engine over HTTPS, database file, catalogue holder and pane, sale holder
// and checkout panes: the first download brings the back-end's items down,
// the pane shows them, a card's stepper puts one in the open tab, and the
// cash sale is stored with that item.

#include "online_checkout.h"
#include "support/log_capture.h"

#include "core/sync/engine/pull_engine.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/repositories/sync_customer_repository.h"
#include "core/sync/engine/sync_engine.h"
#include "features/till/application/pos_order_entry.h"
#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till_catalog/domain/pos_customer_use_case.h"
#include "features/till_catalog/application/pos_customers_bloc.h"
#include "features/till_catalog/application/pos_scanner_bloc.h"
#include "features/till_catalog/domain/watch_catalog_use_case.h"
#include "features/till_catalog/data/pos_catalog_repository_impl.h"
#include "features/till_catalog/data/pos_locale_data_source.h"
#include "features/till_catalog/view/catalog_pane.h"
#include "features/till_catalog/view/customer_selection_flow.h"
#include "features/till/view/order_pane.h"
#include "features/till_catalog/view/product_card.h"
#include "features/till_catalog/view/till_scan_input.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/app_search_field.h"

#include <QApplication>
#include <QUrlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace ev = PosOrdersEvents;

class CatalogueJourneyTest : public OnlineCheckoutTest {
protected:
    ~CatalogueJourneyTest() override
    {
        delete pane;
        drainEvents();
        catalogBloc.reset();
    }

    // The catalogue holder over `catalog`, started, an open tab, and the wide
    // pane over both in the till's window.
    void placePane(const std::shared_ptr<WatchCatalogUseCase>& catalog)
    {
        catalogBloc = makeHolder<PosCatalogBloc>(catalog);
        catalogBloc->add(PosCatalogEvents::Started{});
        send(ev::CreateNewOrder{});
        showHost();
        pane = new CatalogPane(TillCatalogServices{.orders = std::make_shared<PosOrderEntry>(orders), .catalog = catalogBloc, .catalogLookup = catalog}, false,
                               {}, window.get());
        pane->setGeometry(0, 0, 900, 700);
        pane->show();
    }

    // The open tab through checkout, paid in cash, to the success pane.
    void payInCash()
    {
        host->order()->checkoutButton()->click();
        ASSERT_TRUE(settle([this] { return paymentPane() && paymentPane()->configurationLoaded(); }));
        paymentPane()->cashTile()->activate();
        idle();
        paymentPane()->validateButton()->click();
        ASSERT_TRUE(settle([this] { return collectionPane() && collectionPane()->stepKind() == QLatin1String("cash"); }));
        ASSERT_TRUE(pressStep(QStringLiteral("cashConfirm")));
        ASSERT_TRUE(settle([this] { return collectionPane()->stepKind() == QLatin1String("success"); }, 10s));
    }

    std::shared_ptr<PosCatalogBloc> catalogBloc;
    CatalogPane* pane = nullptr;
};

TEST_F(CatalogueJourneyTest, ItemsFromTheBackEndAreShownPutInTheTabFromTheirCardAndSold)
{
    backend->posSync().seedCatalog(2, 12, 0);
    startSync();
    seedSigningUnit();
    seedSession();
    ASSERT_TRUE(waitFor(engine->initialize())) << "the first start downloads the catalogue";
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM items")), 12);

    auto catalog = std::make_shared<WatchCatalogUseCase>(
        std::make_shared<PosCatalogRepositoryImpl>(std::make_shared<POSLocaleDataSource>(db())));
    placePane(catalog);
    ASSERT_TRUE(settle([&] { return pane->model()->rowCount() > 0; })) << "the downloaded items reach the pane";
    const PosItemEntity shown = pane->model()->items()[0];
    const QString english = QString::fromStdString(backend->posSync().item(shown.id)->at("name").at("en").get<std::string>());
    EXPECT_EQ(PosCatalogBloc::displayName(shown.name, QStringLiteral("en")), english);

    // The card's stepper from nothing to one.
    pane->changeQuantity(0, 1);
    ASSERT_TRUE(settle([&] { return orders->getItemQty(shown.id) == 1; }));
    ASSERT_EQ(tab().order.items.size(), 1U);

    payInCash();
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'completed'")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(i.item_id) FROM order_items i JOIN orders o ON o.id = i.order_id "
                                    "WHERE o.status = 'completed'")),
              QString::number(shown.id))
        << "the sale holds the tapped item";
}

// An item a later sync page writes is found by its Arabic name typed into
// the pane's search, as written.
TEST_F(CatalogueJourneyTest, AnItemASyncPageWritesIsFoundByItsArabicNameTypedIntoThePane)
{
    backend->posSync().seedCatalog(2, 12, 0);
    startSync();
    ASSERT_TRUE(waitFor(engine->initialize()));
    auto local = std::make_shared<POSLocaleDataSource>(db());
    auto catalog = std::make_shared<WatchCatalogUseCase>(std::make_shared<PosCatalogRepositoryImpl>(local));
    placePane(catalog);
    ASSERT_TRUE(settle([&] { return pane->model()->rowCount() > 0 && local->index().isCurrent(); }));

    backend->posSync().putItem({{"id", 9101}, {"name", {{"en", "Saffron milk"}, {"ar", "حليب بالزعفران"}}}, {"price", 9},
                                {"quantity", 3}, {"barcode", "6289990091018"}});
    waitFor(engine->pullEngine().pull());
    pane->searchBar()->setFocus();
    // Typed a letter at a time (QTest's clicks take ASCII only).
    for (const QChar letter : QStringLiteral("بالزعفران")) {
        for (const QTest::KeyAction action : {QTest::Press, QTest::Release}) {
            QTest::sendKeyEvent(action, pane->searchBar(), Qt::Key_unknown, QString(letter), Qt::NoModifier);
        }
    }
    ASSERT_TRUE(settle([&] {
        return pane->model()->rowCount() == 1 && pane->model()->items()[0].id == 9101;
    })) << "the synced item is the one match";
    EXPECT_EQ(PosCatalogBloc::displayName(pane->model()->items()[0].name, QStringLiteral("ar")),
              QStringLiteral("حليب بالزعفران"));
}

// An item the back-end deletes leaves the till: the pane's whole-catalogue
// list, an open search, both the table's and the index's answers, and the
// scan, which finds nothing. The tab that already holds it keeps it, and
// its row still resolves by id.
TEST_F(CatalogueJourneyTest, AnItemASyncPageDeletesIsNoLongerListedFoundOrScannedButStillResolvesById)
{
    const qint64 gone = 9201;
    const QString code = QStringLiteral("6289990092015");
    const QString name = QStringLiteral("mastic");
    backend->posSync().seedCatalog(2, 12, 0);
    backend->posSync().putItem({{"id", gone}, {"name", {{"en", "Mastic tea"}, {"ar", "شاي بالمستكة"}}}, {"price", 9},
                                {"quantity", 3}, {"barcode", code.toStdString()}});
    startSync();
    ASSERT_TRUE(waitFor(engine->initialize()));
    auto local = std::make_shared<POSLocaleDataSource>(db());
    auto catalog = std::make_shared<WatchCatalogUseCase>(std::make_shared<PosCatalogRepositoryImpl>(local));
    placePane(catalog);
    auto scanner = makeHolder<PosScannerBloc>(std::make_shared<PosOrderEntry>(orders), catalog);
    QObject context;
    std::optional<PosItemList> searched;
    const std::shared_ptr<PosItemsStream> search = local->searchItems(name);
    search->listen(&context, [&](const PosItemList& items) { searched = items; });
    const auto paneHolds = [&] { return pane->model()->rowOf(gone) >= 0; };
    ASSERT_TRUE(settle([&] { return paneHolds() && searched && searched->size() == 1 && local->index().isCurrent(); }));
    scanner->add(PosScannerEvents::BarcodeReceived{code});
    ASSERT_TRUE(settle([&] { return orders->getItemQty(gone) == 1; })) << "scanned while it is sold";

    backend->posSync().deleteItem(gone);
    waitFor(engine->pullEngine().pull());
    // Straight after the write the index is behind: the table answers.
    EXPECT_FALSE(waitFor(db().catalogDao().findItemByBarcode(code, {})).has_value()) << "the table's code lookup";
    EXPECT_TRUE(waitFor(db().select(CatalogDao::searchQuery(name, {}).statement)).isEmpty()) << "the table's search";
    ASSERT_TRUE(settle([&] { return local->index().isCurrent(); }));
    EXPECT_TRUE(settle([&] { return !paneHolds(); })) << "the pane's whole-catalogue list";
    EXPECT_TRUE(settle([&] { return searched && searched->empty(); })) << "the open search";
    EXPECT_EQ(waitFor(local->index().search(name, {})), QList<qint64>{}) << "the index's search";
    EXPECT_EQ(local->index().findByCode(code, {}), std::nullopt) << "the index's code lookup";

    clock.advance(2s);
    scanner->add(PosScannerEvents::BarcodeReceived{code});
    ASSERT_TRUE(settle([&] { return std::holds_alternative<PosScannerStates::NotFound>(scanner->state()); }))
        << scanner->state().index();
    EXPECT_EQ(orders->getItemQty(gone), 1) << "the scan added nothing";
    const std::optional<Item> stored = waitFor(db().catalogDao().findItemById(gone));
    ASSERT_TRUE(stored.has_value()) << "the sale's item still resolves";
    EXPECT_TRUE(stored->deletedAt.has_value());
    scanner.reset();
}

// A keyboard wedge typing into the till's window: the burst goes through
// the real adapter and arbiter to the scanner holder, which finds the item
// a sync page brought down and puts it in the active tab as a line. The
// same code again inside the repeat window is dropped; after it, it counts.
TEST_F(CatalogueJourneyTest, AWedgeBurstInTheTillWindowPutsASyncedItemInTheTabAndARepeatInsideTheWindowIsDropped)
{
    const qint64 scanned = 9301;
    const QString code = QStringLiteral("6289990093012");
    backend->posSync().seedCatalog(2, 12, 0);
    backend->posSync().putItem({{"id", scanned}, {"name", {{"en", "Cardamom coffee"}, {"ar", "قهوة بالهيل"}}}, {"price", 12},
                                {"quantity", 5}, {"barcode", code.toStdString()}});
    startSync();
    ASSERT_TRUE(waitFor(engine->initialize()));
    auto catalog = std::make_shared<WatchCatalogUseCase>(
        std::make_shared<PosCatalogRepositoryImpl>(std::make_shared<POSLocaleDataSource>(db())));
    placePane(catalog);
    auto scanner = makeHolder<PosScannerBloc>(std::make_shared<PosOrderEntry>(orders), catalog);
    auto input = std::make_unique<TillScanInput>(scanner);
    ASSERT_TRUE(settle([&] { return pane->model()->rowCount() > 0; }));
    // The cashier last touched the cards.
    QApplication::setActiveWindow(window.get());
    pane->cards()->setFocus();
    idle();
    ASSERT_EQ(QApplication::focusWidget(), pane->cards());

    const auto burst = [&] {
        for (const QChar c : code) {
            clock.advance(std::chrono::milliseconds(6));
            QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), Qt::Key(Qt::Key_0 + c.digitValue()), QString(c),
                                Qt::NoModifier);
        }
        clock.advance(std::chrono::milliseconds(6));
        QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
        drainEvents();
    };
    const auto lineQuantity = [&]() -> std::optional<qint64> {
        if (!host->order() || host->order()->linesModel()->rowCount() != 1 || tab().order.items.size() != 1) {
            return std::nullopt;
        }
        return tab().order.items[0].itemId == scanned ? std::optional<qint64>(orders->getItemQty(scanned)) : std::nullopt;
    };
    burst();
    ASSERT_TRUE(settle([&] { return lineQuantity() == 1; })) << "the scan reached the tab as a line";
    EXPECT_TRUE(std::holds_alternative<PosScannerStates::Found>(scanner->state()));

    // 300 ms after the first code came, the same code: one scan.
    clock.advance(std::chrono::milliseconds(300) - 14 * std::chrono::milliseconds(6));
    burst();
    idle();
    EXPECT_EQ(lineQuantity(), 1) << "a repeat inside the window";

    clock.advance(std::chrono::seconds(1));
    burst();
    EXPECT_TRUE(settle([&] { return lineQuantity() == 2; })) << "the same code after the window";
    EXPECT_EQ(tab().viewMode, PosViewMode::order) << "the scans' Enter pressed nothing";
    input.reset();
    drainEvents();
    scanner.reset();
}

// Customers over HTTPS, from the picker to the back-end: one the device has
// never heard of is found by a typed "+966 5…" number through the live
// search and attached; the form given that customer's number in another
// form finds it rather than making it again; another is made in the form
// from "050 123-4567" and attached instead; the finished sale reaches the
// back-end naming the customer the back-end made of it.
TEST_F(CatalogueJourneyTest, ABackEndCustomerIsFoundByPhoneNotMadeAgainAnotherIsMadeInTheFormAndTheSaleCarriesItsId)
{
    LogCapture logs;
    backend->posSync().putCustomer({{"id", 77}, {"global_id", "G-77"}, {"full_name", "Huda Karim"},
                                    {"phone_number", "0551239876"}});
    backend->posSync().putItem({{"id", 1}, {"name", {{"en", "Dates"}, {"ar", "تمر"}}}, {"price", 20}});
    startSync();
    seedSigningUnit();
    seedSession();
    seedItem(1, QStringLiteral(R"({"en":"Dates","ar":"تمر"})"), 20, 15);
    auto customerUseCase = std::make_shared<PosCustomerUseCase>(std::make_shared<PosOrderRepositoryImpl>(
        db(), localOrders, orderRepository, std::make_shared<SyncCustomerRepository>(db(), online.syncRemote),
        [] { return QDateTime::currentDateTimeUtc(); }));
    auto customers = makeHolder<PosCustomersBloc>(customerUseCase);
    customers->add(PosCustomersEvents::Started{});
    openTabWith({{1, 20.0, 15.0}});
    showHost();
    ASSERT_TRUE(settle([&] { return customers->state().kind == PosCustomersState::Kind::loaded; }));
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), 0) << "the device knows no customer";

    std::unique_ptr<StartedTask<void>> flow;
    const auto open = [&] {
        flow = std::make_unique<StartedTask<void>>(PosCustomerSelectionFlow::onSelectCustomerTap(
            window.get(), {.orders = std::make_shared<PosOrderEntry>(orders), .customers = customers, .customerSearch = customerUseCase}));
        return settle([&] { return window->findChild<PosSelectCustomerPage*>() != nullptr; });
    };
    const auto page = [&] { return window->findChild<PosSelectCustomerPage*>(); };
    const auto tabCustomer = [&]() -> std::optional<qint64> {
        const auto& customer = tab().order.selectedCustomer;
        return customer ? std::optional<qint64>(customer->id) : std::nullopt;
    };

    // Typed as a customer says it; the live search asks the back-end for
    // the number's phone key, as the customers list would.
    ASSERT_TRUE(open());
    backend->clearRequests();
    QTest::keyClicks(page()->field()->input()->lineEdit(), QStringLiteral("+966 55 123 9876"));
    ASSERT_TRUE(settle([&] { return page()->field()->shownCount() > 0 && !page()->field()->isLoading(); }))
        << "the back-end's customer is offered";
    QStringList asked;
    for (const auto& request : backend->requests()) {
        if (request.path.startsWith(QStringLiteral("/api/pos/catalog/customers"))) {
            asked << QUrlQuery(request.query).queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded);
        }
    }
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.back().toStdString(), "551239876");
    for (const QString& query : asked) {
        EXPECT_FALSE(query.contains(u'+') || query.contains(u' ')) << "sent as typed: " << query.toStdString();
    }
    const QList<PosCustomerEntity> offered = page()->field()->results();
    const auto huda = std::find_if(offered.begin(), offered.end(), [](const PosCustomerEntity& c) { return c.id == 77; });
    ASSERT_NE(huda, offered.end());
    page()->field()->choose(int(huda - offered.begin()));
    page()->pressContinue();
    ASSERT_TRUE(settle([&] { return flow->done(); }));
    EXPECT_EQ(tabCustomer(), std::optional<qint64>(77));

    const auto flashes = [] {
        QStringList titles;
        for (AppFlashCard* flash : AppFlash::cards()) {
            titles << flash->message()->title();
        }
        return titles;
    };
    // A new number goes on to the form; what the form is then given decides.
    struct Made {
        const char* name;
        QString typed;      // on the first page
        QString formPhone;  // none: kept as typed
        const char* first;
        const char* last;
        const char* flash;
        qint64 attached; // 0: the customer made
    };
    for (const Made& c : {Made{"a number the back-end's customer has, in another form", QStringLiteral("0567777777"),
                               QStringLiteral("+966551239876"), "Other", "Name", "Customer already exists", 77},
                          Made{"a new customer", QStringLiteral("050 123-4567"), QString(), "Noura", "Saleh",
                               "Customer created successfully", 0}}) {
        ASSERT_TRUE(open()) << c.name;
        QTest::keyClicks(page()->field()->input()->lineEdit(), c.typed);
        page()->pressContinue();
        PosCustomerForm* form = nullptr;
        ASSERT_TRUE(settle([&] {
            form = window->findChild<PosCustomerForm*>();
            return form && PagedModal::of(form)->pageIndex() == 1;
        })) << c.name << ": nobody has the number";
        EXPECT_EQ(form->phoneField()->text(), c.typed) << c.name;
        if (!c.formPhone.isEmpty()) {
            form->phoneField()->setText(c.formPhone);
        }
        form->firstNameField()->setText(QString::fromLatin1(c.first));
        form->lastNameField()->setText(QString::fromLatin1(c.last));
        form->submitButton()->click();
        ASSERT_TRUE(settle([&] { return flow->done(); })) << c.name;
        EXPECT_TRUE(flashes().contains(QString::fromLatin1(c.flash))) << c.name << ": " << flashes().join(u'|').toStdString();
        if (c.attached != 0) {
            EXPECT_EQ(tabCustomer(), std::optional<qint64>(c.attached)) << c.name;
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers WHERE full_name = 'Other Name'")), 0)
        << "the back-end's customer was not made again";
    const qint64 made = count(QStringLiteral("SELECT id FROM customers WHERE full_name = 'Noura Saleh'"));
    EXPECT_EQ(tabCustomer(), std::optional<qint64>(made));

    payInCash();
    ASSERT_FALSE(HasFatalFailure());

    // The push takes the customer first, then the sale under the id the
    // back-end gave the customer.
    ASSERT_TRUE(waitUntil([&] {
        return backend->posSync().orderCount() == 1 && !engine->pushEngine().isDraining()
               && count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")) == 0;
    }, 5s)) << scalar(QStringLiteral("SELECT group_concat(type || ': ' || coalesce(last_error, ''), ' | ') FROM outbox_ops"))
                    .toStdString();
    const Json pushed = backend->posSync().pushedCustomers();
    ASSERT_EQ(pushed.size(), 1U) << pushed.dump();
    EXPECT_EQ(pushed[0].value("full_name", std::string()), "Noura Saleh");
    EXPECT_EQ(pushed[0].value("phone_number", std::string()), "0501234567") << "as the back-end keeps it";
    const Json order = backend->posSync().orders()[0];
    EXPECT_EQ(order.value("customer_id", Json()), pushed[0].at("id")) << order.value("customer_id", Json()).dump();
    EXPECT_TRUE(backend->posSync().unknownCustomerRefusals().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT customer_id FROM orders WHERE status = 'completed'")),
              pushed[0].at("id").get<qint64>())
        << "the stored sale names the back-end's id too";
    EXPECT_FALSE(logs.records().empty()) << "nothing was logged to look through";
    for (const LogMessage& record : logs.records()) {
        for (const char* personal : {"Huda", "Noura", "Saleh", "551239876", "123 9876", "501234567", "123-4567", "567777777"}) {
            EXPECT_FALSE(record.message.contains(QString::fromLatin1(personal))) << record.message.toStdString();
        }
    }
    customers.reset();
}

} // namespace
} // namespace zarvo
