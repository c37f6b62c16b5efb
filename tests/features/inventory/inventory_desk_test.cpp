// The development back-end's stock routes as a client meets them over
// HTTPS: filter values that are no integers and quantities that are not
// whole are refused in both languages with nothing moved, the filters
// narrow the rows, additions are recorded and listed on the control
// channel, and the stock clerk exists in a data folder made before it.

#include "support/backend/backend_fixture.h"
#include "support/backend/dev_commands.h"
#include "support/backend/older_data_folder.h"
#include "support/wait_for.h"

#include "core/error/rest_client_exception.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"

#include <QTemporaryDir>

namespace zarvo {
namespace {

class InventoryDeskTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        session->context.boundLocationId = 11;
        HttpClientManager::instance().setUserToken(backend->store().issueToken(18, QStringLiteral("user")));
    }
    void TearDown() override
    {
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }
    // The status of a GET of the stock list with these query items.
    int listStatus(Json query)
    {
        RestGetOptions options;
        options.queryParams = std::move(query);
        try {
            return test::waitFor(rest.get(ApiRoutes::list_stock(), options)).statusCode;
        } catch (const RestClientException& e) {
            return e.statusCode().value_or(-1);
        }
    }
    // The exception of a refused add (none when it was accepted).
    std::optional<BilingualText> addRefusal(Json body)
    {
        RestPostOptions options;
        options.body = std::move(body);
        try {
            (void)test::waitFor(rest.post(ApiRoutes::add_stock(), options));
            return std::nullopt;
        } catch (const RestClientException& e) {
            return e.message();
        }
    }

    HttpRestClient rest;
};

TEST_F(InventoryDeskTest, FiltersNarrowTheRowsAndRefuseValuesThatAreNoIntegers)
{
    EXPECT_EQ(listStatus(Json{{"filters[type][]", {"x"}}}), 422);
    EXPECT_EQ(listStatus(Json{{"filters[is_active][]", {"1.5"}}}), 422);
    EXPECT_EQ(listStatus(Json{{"filters[category_id][]", {"3", "4"}}, {"filters[is_active][]", {"0"}}}), 200);

    RestGetOptions options;
    options.queryParams = Json{{"filters[type][]", {"2"}}, {"filters[is_active][]", {"1"}}, {"per_page", 100}};
    const HttpResponse answer = test::waitFor(rest.get(ApiRoutes::list_stock(), options));
    const Json& rows = answer.data.at("data").at("stock_list");
    ASSERT_FALSE(rows.empty());
    for (const Json& row : rows) {
        EXPECT_EQ(row.at("type"), "service");
        EXPECT_EQ(row.at("is_active"), true);
    }
}

TEST_F(InventoryDeskTest, AnAddThatIsNotWholeOrAboveTheSourceMovesNothing)
{
    const qint64 source = *backend->stock().sourceQuantity(QStringLiteral("demo"), 5012);
    struct Case {
        Json body;
        const char* en;
    };
    const std::vector<Case> cases{
        {Json{{"item_id", "5012"}, {"quantity", "1.5"}}, "The quantity must be a whole number"},
        {Json{{"item_id", "5012"}, {"quantity", "12.0"}}, "The quantity must be a whole number"},
        {Json{{"item_id", "5012"}, {"quantity", "0"}}, "The quantity must be greater than zero"},
        {Json{{"item_id", "5012"}, {"quantity", std::to_string(source + 1)}}, "Quantity exceeds available stock"},
        {Json{{"item_id", "5001"}, {"quantity", "1"}}, "The item is not in the source location's catalogue"},
    };
    for (const Case& c : cases) {
        const std::optional<BilingualText> refusal = addRefusal(c.body);
        ASSERT_TRUE(refusal.has_value()) << c.body.dump();
        EXPECT_EQ(refusal->en, QString::fromLatin1(c.en));
        EXPECT_FALSE(refusal->ar.isEmpty()) << c.en;
    }
    EXPECT_EQ(backend->stock().sourceQuantity(QStringLiteral("demo"), 5012), source);
    EXPECT_TRUE(backend->stock().additions().empty());

    // A source without a quantity sets no limit.
    backend->stock().setSourceQuantity(QStringLiteral("demo"), 5013, std::nullopt);
    EXPECT_FALSE(addRefusal(Json{{"item_id", "5013"}, {"quantity", "500"}}).has_value());
    EXPECT_FALSE(addRefusal(Json{{"item_id", "5012"}, {"quantity", "2"}}).has_value());
    const devbackend::DevCommandReply listed = devbackend::runDevCommand(*backend, QStringLiteral("stock-additions"));
    ASSERT_TRUE(listed.ok);
    const Json additions = Json::parse(listed.text.toStdString());
    ASSERT_EQ(additions.size(), 2u);
    EXPECT_EQ(additions[0].at("item_id"), 5013);
    EXPECT_EQ(additions[1].at("quantity"), 2);
    EXPECT_EQ(additions[1].at("user_id"), 18);
}

TEST(InventoryDeskData, TheStockClerkJoinsADataFolderMadeBeforeIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    devbackend::DevBackend::Options options;
    options.databaseFile = folder.filePath(QStringLiteral("backend.sqlite"));
    {
        devbackend::DevBackend first(options);
        first.start();
        // The folder as an older back-end left it: no clerk.
        test::forgetAccount(first, 18);
        EXPECT_FALSE(first.accounts().userIdOf(QStringLiteral("stock@demo.test")).has_value());
    }
    devbackend::DevBackend again(options);
    again.start();
    EXPECT_EQ(again.accounts().userIdOf(QStringLiteral("stock@demo.test")), 18);
}

} // namespace
} // namespace zarvo
