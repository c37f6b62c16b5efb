// The customer search the till sends the development back-end over HTTPS:
// a text finds customers by name, e-mail or phone number and by nothing
// else of their records, a typed phone in any form finds its customer
// through the query the till makes of it, and an oversized page is refused;
// the customers page shows such a search still under way.

#include "core/error/rest_client_exception.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/repositories/sync_customer_repository.h"
#include "features/till_catalog/domain/pos_customer_use_case.h"
#include "features/till_catalog/application/pos_customers_bloc.h"
#include "features/till_catalog/view/customers_page.h"
#include "ui/widgets/app_search_bar.h"
#include "support/log_capture.h"
#include "features/till_catalog/domain/customer_phone.h"
#include "online_till.h"
#include "sale_fixture.h"
#include "support/backend/dev_backend.h"

#include <gtest/gtest.h>

#include <tuple>

namespace zarvo {
namespace {

using namespace zarvo::test;

class CustomerSearchTest : public SaleTest {
protected:
    CustomerSearchTest()
    {
        online.backend->posSync().putCustomer({{"id", 12}, {"global_id", "G-12"}, {"full_name", "Sara Ali"},
                                               {"email", "sara.ali@example.sa"}, {"phone_number", "+966 50 123 4567"}});
        online.backend->posSync().putCustomer({{"id", 13}, {"global_id", "G-13"}, {"full_name", "Omar Haddad"},
                                               {"phone_number", "0551234567"}, {"address", "Sara street 50123"}});
    }
    QList<qint64> idsFor(const QString& typed)
    {
        const Json hits = waitFor(online.syncRemote.searchCustomers(customerRemoteQuery(typed)));
        QList<qint64> ids;
        for (const Json& hit : hits) {
            ids << hit.value("id", qint64(0));
        }
        return ids;
    }

    OnlineTill online;
};

TEST_F(CustomerSearchTest, TextFindsNamesEmailsAndPhonesOnlyAndAnyPhoneFormFindsItsCustomer)
{
    struct Case {
        QString typed;
        QList<qint64> found;
    };
    for (const Case& c : {Case{QStringLiteral("sara"), {12}}, Case{QStringLiteral("example.sa"), {12}},
                          Case{QStringLiteral("+966 50 123"), {12}}, Case{QStringLiteral("050-123-4567"), {12}},
                          Case{QStringLiteral("00966551234567"), {13}}, Case{QStringLiteral("street"), {}},
                          Case{QStringLiteral("Haddad"), {13}}}) {
        EXPECT_EQ(idsFor(c.typed), c.found) << c.typed.toStdString();
    }
}

TEST_F(CustomerSearchTest, TheSeededCatalogueHasValidCodesBothLanguagesHiddenAndInactiveItemsAndMixedPhoneForms)
{
    online.backend->posSync().seedCatalog(6, 200, 10);
    int inactive = 0;
    int vouchers = 0;
    for (qint64 id = 1; id <= 200; ++id) {
        const Json item = *online.backend->posSync().item(id);
        const QString code = QString::fromStdString(item.at("barcode").get<std::string>());
        ASSERT_EQ(code.size(), 13) << id;
        // With the check digit, the weighted sum of all thirteen is a multiple of ten.
        int sum = 0;
        for (int i = 0; i < 13; ++i) {
            sum += code.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
        }
        EXPECT_EQ(sum % 10, 0) << code.toStdString();
        const QString arabic = QString::fromStdString(item.at("name").at("ar").get<std::string>());
        EXPECT_TRUE(std::any_of(arabic.begin(), arabic.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; })) << id;
        EXPECT_FALSE(item.at("name").at("en").get<std::string>().empty());
        inactive += item.at("is_active").get<int>() == 0 ? 1 : 0;
        vouchers += item.at("type").get<std::string>() == "voucher" ? 1 : 0;
    }
    EXPECT_EQ(inactive, 8);
    EXPECT_EQ(vouchers, 5);
    // Each customer's stored form differs; the local form of its number finds it.
    QStringList forms;
    for (qint64 id = 1; id <= 10; ++id) {
        const Json customer = *online.backend->posSync().customer(id);
        forms << QString::fromStdString(customer.at("phone_number").get<std::string>()).left(2);
        EXPECT_EQ(idsFor(QStringLiteral("05%1").arg(id, 8, 10, QLatin1Char('0'))), QList<qint64>{id}) << id;
    }
    forms.removeDuplicates();
    EXPECT_GE(forms.size(), 4) << forms.join(u' ').toStdString();
}

// A large seed beside the demonstration's three items (9001-9003) leaves
// them as they are and still seeds as many items as asked, around them.
TEST_F(CustomerSearchTest, ASeedOfMoreThan9000ItemsLeavesTheDemonstrationItemsAsTheyAre)
{
    devbackend::PosSyncBackend& store = online.backend->posSync();
    store.putDemoItems();
    store.seedCatalog(2, 9005, 0);
    for (const auto& [id, en, barcode] : {std::tuple{9001, "Arabic coffee, 250 g", "6281000000011"},
                                          std::tuple{9002, "Dates box", "6281000000028"},
                                          std::tuple{9003, "Cardamom", "6281000000035"}}) {
        const std::optional<Json> item = store.item(id);
        ASSERT_TRUE(item.has_value()) << id;
        EXPECT_EQ(item->at("name").at("en").get<std::string>(), en) << id;
        EXPECT_EQ(item->at("barcode").get<std::string>(), barcode) << id;
    }
    // 9,000 below the demonstration's ids, 5 after them.
    EXPECT_EQ(store.item(9000)->at("sku").get<std::string>(), "SKU-9000");
    EXPECT_EQ(store.item(9004)->at("sku").get<std::string>(), "SKU-9004");
    EXPECT_TRUE(store.item(9008).has_value());
    EXPECT_FALSE(store.item(9009).has_value());
}

TEST_F(CustomerSearchTest, APageOfMoreThan200IsRefused)
{
    for (const auto& [perPage, refused] : {std::pair{200, false}, std::pair{201, true}}) {
        RestGetOptions options;
        options.useLocationToken = true;
        options.queryParams = Json{{"search", "sara"}, {"per_page", std::to_string(perPage)}};
        try {
            waitFor(online.client.get(ApiRoutes::pos_catalog_customers(), std::move(options)));
            EXPECT_FALSE(refused) << perPage;
        } catch (const RestClientException& error) {
            EXPECT_TRUE(refused) << perPage;
            EXPECT_EQ(error.statusCode(), std::optional<int>(422)) << perPage;
        }
    }
}

// The customers holder over the device's rows and this back-end.
class CustomersHolderTest : public CustomerSearchTest {
protected:
    CustomersHolderTest()
    {
        customerRemote = std::make_shared<SyncCustomerRepository>(db(), online.syncRemote);
        auto remoteAware = std::make_shared<PosOrderRepositoryImpl>(db(), localOrders, orderRepository, customerRemote,
                                                                    [] { return QDateTime::currentDateTimeUtc(); });
        customers = makeHolder<PosCustomersBloc>(std::make_shared<PosCustomerUseCase>(remoteAware));
        customers->add(PosCustomersEvents::Started{});
        waitUntil([&] { return customers->state().kind == PosCustomersState::Kind::loaded; });
    }
    ~CustomersHolderTest() override
    {
        customers.reset();
        drainEvents();
    }
    int searchesSent() const
    {
        int sent = 0;
        for (const auto& request : online.backend->requests()) {
            sent += request.path.startsWith(QStringLiteral("/api/pos/catalog/customers")) ? 1 : 0;
        }
        return sent;
    }
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const PosCustomerEntity& customer : customers->state().customers) {
            ids << customer.id;
        }
        return ids;
    }

    std::shared_ptr<SyncCustomerRepository> customerRemote;
    std::shared_ptr<PosCustomersBloc> customers;
};

TEST_F(CustomersHolderTest, KeystrokesWithin400MsAreOneSearchAndAHeldAnswerIsDroppedForTheNewerOne)
{
    LogCapture logs;
    online.backend->clearRequests();
    customers->searchDebounced(QStringLiteral("05"));
    clock.advance(std::chrono::milliseconds(399));
    customers->searchDebounced(QStringLiteral("050"));
    clock.advance(std::chrono::milliseconds(399));
    drainEvents();
    EXPECT_EQ(searchesSent(), 0) << "still typing";
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return customers->state().kind == PosCustomersState::Kind::loaded; }));
    EXPECT_EQ(searchesSent(), 1);
    EXPECT_EQ(shownIds(), QList<qint64>{12});

    // "Sara" is held at the back-end; "Omar" overtakes it.
    online.backend->posSync().putCustomer(
        {{"id", 14}, {"global_id", "G-14"}, {"full_name", "Sara Nasser"}, {"phone_number", "0561112233"}});
    online.backend->addFault({.kind = devbackend::Fault::Kind::hold, .query = QStringLiteral("search=Sara")});
    customers->add(PosCustomersEvents::Searched{QStringLiteral("Sara")});
    ASSERT_TRUE(waitUntil([&] { return searchesSent() == 2; }));
    customers->add(PosCustomersEvents::Searched{QStringLiteral("Omar")});
    ASSERT_TRUE(waitUntil([&] { return customers->state().kind == PosCustomersState::Kind::loaded; }));
    EXPECT_EQ(shownIds(), QList<qint64>{13});
    online.backend->releaseHeld();
    // The held answer arrives (its hit is stored) but shows nothing.
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("SELECT COUNT(*) FROM customers WHERE id = 14")) == 1; }));
    drainEvents();
    EXPECT_EQ(shownIds(), QList<qint64>{13}) << "the late answer for Sara stays dropped";
    EXPECT_EQ(customers->currentQuery(), QStringLiteral("Omar"));

    // The back-end's hit is stored and found again locally: shown once.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers WHERE id = 12")), 1);
    customers->add(PosCustomersEvents::Searched{QStringLiteral("sara")});
    ASSERT_TRUE(waitUntil([&] { return customers->state().kind == PosCustomersState::Kind::loaded && !shownIds().isEmpty(); }));
    EXPECT_EQ(shownIds().count(12), 1) << "a hit found on the back-end and on the device is shown once";
    EXPECT_TRUE(shownIds().contains(14));

    for (const LogMessage& record : logs.records()) {
        for (const char* personal : {"Sara", "sara", "Omar", "050", "501234567"}) {
            EXPECT_FALSE(record.message.contains(QString::fromLatin1(personal))) << record.message.toStdString();
        }
    }
}

// The customers page opened with a query (from the command palette) shows
// it and asks the back-end at once, with no pause for typing. While the
// back-end holds its answer the page says it is still looking: a spinner,
// not "No customers found", when the device has no match, or the device's
// matches with a small spinner under them; the answer's hits then join.
TEST_F(CustomersHolderTest, APageOpenedWithAQueryAsksAtOnceAndShowsItIsLookingWhileTheBackEndHoldsTheAnswer)
{
    struct Case {
        const char* name;
        CustomersPage::Shown whileHeld;
        bool smallSpinnerWhileHeld;
        QList<qint64> answered;
    };
    const Case cases[] = {
        {"nothing on the device", CustomersPage::Shown::spinner, false, {12}},
        {"a match on the device", CustomersPage::Shown::list, true, {12, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        online.backend->addFault({.kind = devbackend::Fault::Kind::hold, .query = QStringLiteral("search=Sara")});
        CustomersPage page(TillCatalogServices{.customers = customers}, QStringLiteral("Sara"));
        EXPECT_EQ(page.searchBar()->text(), QStringLiteral("Sara"));
        ASSERT_TRUE(waitUntil([&] { return online.backend->heldCount() == 1; })) << "asked without waiting for more typing";
        drainEvents();
        EXPECT_EQ(page.shown(), c.whileHeld);
        EXPECT_EQ(page.showsMoreSpinner(), c.smallSpinnerWhileHeld);
        online.backend->releaseHeld();
        ASSERT_TRUE(waitUntil([&] { return customers->state().kind == PosCustomersState::Kind::loaded; }));
        drainEvents();
        EXPECT_EQ(page.shown(), CustomersPage::Shown::list);
        EXPECT_FALSE(page.showsMoreSpinner());
        QList<qint64> shown;
        for (int row = 0; row < page.model()->rowCount(); ++row) {
            shown << page.model()->customer(row).id;
        }
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.answered);
        // The hits are kept on the device, where the next page finds them.
        ASSERT_TRUE(waitUntil([&] { return customers->fullList().size() == size_t(c.answered.size()); }));
        // The next page's search finds another the back-end has.
        online.backend->posSync().putCustomer(
            {{"id", 14}, {"global_id", "G-14"}, {"full_name", "Sara Nasser"}, {"phone_number", "0561112233"}});
        customers->add(PosCustomersEvents::SearchCleared{});
    }
}

} // namespace
} // namespace zarvo
