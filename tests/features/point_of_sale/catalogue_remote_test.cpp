// The customer search the till sends the development back-end over HTTPS:
// a text finds customers by name, e-mail or phone number and by nothing
// else of their records, a typed phone in any form finds its customer
// through the query the till makes of it, and an oversized page is refused.

#include "core/error/rest_client_exception.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "features/point_of_sale/domain/customer_phone.h"
#include "online_till.h"
#include "sale_fixture.h"
#include "support/backend/dev_backend.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace zarvo
