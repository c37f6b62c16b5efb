// The courier demo account in the composed program: it signs in by keyboard,
// lands in personal mode as a delivery driver with its own open orders, and
// the program reports its version once for that session. The account also
// joins a back-end data folder made before it.

#include "features/composed_app.h"
#include "support/backend/older_data_folder.h"

#include "features/landing/view/landing_screen.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace zarvo {
namespace {

constexpr qint64 kCourierId = 14;

class CourierTest : public test::ComposedAppTest {
public:
    // The host gives the program its version; this test stands in for it.
    void beforeCompose() override
    {
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("7.3.0"));
    }
    void TearDown() override
    {
        test::ComposedAppTest::TearDown();
        QCoreApplication::setApplicationVersion(m_version);
    }

private:
    QString m_version;
};

TEST_F(CourierTest, SignsInAsADeliveryDriverOnAPersonalDeviceAndTheProgramReportsItsVersionOnce)
{
    signInByKeyboard(QStringLiteral("courier@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() != nullptr && !view->isTransitioning(); }))
        << router->location().toStdString();
    const std::shared_ptr<AppSessionBloc> session = locator.get<AppSessionBloc>();
    // Its function type comes with the access profile, after the home shows.
    ASSERT_TRUE(untilWithClock([&] { return !session->permissionsSyncing().value() && !session->settling().value(); }));
    const AppSessionSnapshotPtr snapshot = session->state().snapshot;
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->deviceMode, DeviceMode::personal);
    EXPECT_EQ(snapshot->activeTenantId(), QStringLiteral("demo"));
    EXPECT_TRUE(snapshot->isDeliveryDriver());
    EXPECT_TRUE(snapshot->canAccessScanner());
    EXPECT_EQ(snapshot->user.phoneNumber, std::optional<QString>(QStringLiteral("+966500000014")));

    // The shell's own holder reported, once, with the user's token.
    ASSERT_TRUE(untilWithClock([this] { return !backend->versionReports().received().empty(); }));
    ASSERT_TRUE(untilWithClock([] { return !transfersUnderWay(); }));
    const auto& reports = backend->versionReports().received();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].status, 200);
    EXPECT_EQ(reports[0].userId, kCourierId);
    EXPECT_EQ(reports[0].tokenKind, QStringLiteral("user"));
    EXPECT_EQ(reports[0].body.at("session_type"), "multi-user");
    EXPECT_EQ(reports[0].body.at("version"), "7.3.0");

    // Its open orders are its own.
    const HttpResponse dashboard = test::waitFor(HttpRestClient().get(QStringLiteral("/api/driver/active/orders")));
    std::vector<qint64> ids;
    for (const Json& order : dashboard.data.at("all_orders_with_action")) {
        ids.push_back(order.at("id").get<qint64>());
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<qint64>{1401, 1402, 1403}));
}

TEST(CourierData, TheCourierJoinsADataFolderMadeBeforeIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    devbackend::DevBackend::Options options;
    options.databaseFile = folder.filePath(QStringLiteral("backend.sqlite"));
    {
        devbackend::DevBackend first(options);
        first.start();
        // The folder as an older back-end left it: no courier.
        test::forgetAccount(first, kCourierId);
    }
    devbackend::DevBackend again(options);
    again.start();
    EXPECT_EQ(again.accounts().userIdOf(QStringLiteral("courier@demo.test")), kCourierId);
    const auto signIn = again.accounts().route(
        QString(), QStringLiteral("POST"), QStringLiteral("/api/auth/login"),
        R"({"phone_number":"+966500000014","password":"demo-pass"})", QString());
    ASSERT_TRUE(signIn.has_value());
    EXPECT_EQ(signIn->status, 200) << signIn->body.toStdString();
    // Its access profile names it a driver allowed to deliver.
    const Json user = Json::parse(signIn->body.toStdString());
    const QString token = QString::fromStdString(user.at("token").get<std::string>());
    const auto profile = again.accounts().route(QStringLiteral("demo"), QStringLiteral("GET"),
                                                QStringLiteral("/api/v3/user/permissions"), {}, token);
    ASSERT_TRUE(profile.has_value());
    const Json access = Json::parse(profile->body.toStdString());
    EXPECT_EQ(access.at("function_type_option").at("key"), "driver");
    EXPECT_EQ(access.at("function_type_option").at("features").at("allow_order_delivery"), true);
    EXPECT_EQ(access.at("permissions"), (Json{"deliver orders", "scan codes"}));
}

} // namespace
} // namespace zarvo
