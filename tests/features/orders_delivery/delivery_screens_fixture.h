#pragma once

// The delivery screens in a shown window over the state holder and its
// HTTPS repositories, against the development back-end signed in as the
// demo driver; the navigation the screens ask for is written down, the
// camera is a scripted one, and motion is off so modals open at once.

#include "support/backend/backend_fixture.h"
#include "support/fakes/scripted_image_capture.h"
#include "support/wait_for.h"

#include "core/networking/http_rest_client.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"
#include "features/orders_delivery/data/driver_repositories_impl.h"
#include "features/orders_delivery/view/delivery_view_support.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo::test {

class DeliveryDriverSession final : public DeliverySessionAccess {
public:
    SessionResettable* listener = nullptr;
    Subscription registerResettable(SessionResettable* l) override
    {
        listener = l;
        return {};
    }
    bool canDeliver() const override { return deliver; }
    bool isSettled() const override { return deliver && settled; }
    bool deliver = true; // false: the session may no longer deliver
    bool settled = true; // false: its sign-in or set-up work is still under way
};

class DeliveryScreensTest : public BackendTest {
protected:
    using DriverDesk = devbackend::DriverDesk;

    void SetUp() override
    {
        BackendTest::SetUp();
        AppMotion::setAnimationsDisabled(true);
        HttpClientManager::instance().setUserToken(backend->store().issueToken(DriverDesk::kDemoDriver, QStringLiteral("user")));
        window.resize(412, 860);
        column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        ModalHost::install(&window, true);
        window.show();
        QApplication::setActiveWindow(&window);
        drainEvents();
    }
    void TearDown() override
    {
        for (ModalRoute* route : std::vector<ModalRoute*>(host()->routes())) {
            route->close();
        }
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (bloc) {
            bloc->close();
        }
        drainEvents();
        AppMotion::setAnimationsDisabled(false);
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }

    // The state holder over the HTTPS repositories; `loaded`: wait for its dashboard.
    void startHolder(bool loaded = true)
    {
        DeliveryUseCases useCases = DeliveryUseCases::over(orders, wallet);
        bloc = makeHolder<OrdersDeliveryBloc>(std::move(useCases), driverSession,
                                                        std::make_shared<DeliveryRealtimeService>());
        driverSession->listener->onSessionReset(true);
        if (loaded) {
            ASSERT_TRUE(waitUntil([this] { return bloc->state().activeOrders.isLoaded(); }));
        }
    }

    // What the screens see; each navigation they ask for is written down.
    DeliveryScreenDeps deps()
    {
        DeliveryScreenDeps d;
        d.bloc = bloc;
        d.imageCapture = camera;
        d.mapsHost = QStringLiteral("maps.example.com");
        d.navigation.openDetails = [this](const delivery::OrderDetailsPageArgs& args) {
            trail << (args.order ? QStringLiteral("details:%1").arg(args.order->id)
                                 : QStringLiteral("details:sub:%1").arg(args.subOrder ? args.subOrder->id : 0));
        };
        d.navigation.openOnSite = [this](const delivery::OnSiteOrderDetailsArgs& args) {
            trail << QStringLiteral("onsite:%1").arg(args.order ? args.order->id : 0);
        };
        d.navigation.openScan = [this](bool single) { trail << (single ? QStringLiteral("scan:single") : QStringLiteral("scan")); };
        d.navigation.openWallet = [this] { trail << QStringLiteral("wallet"); };
        d.navigation.openTransfer = [this] { trail << QStringLiteral("transfer"); };
        d.navigation.openAttendance = [this] { trail << QStringLiteral("attendance"); };
        d.navigation.openDashboard = [this](bool) { trail << QStringLiteral("dashboard"); };
        d.navigation.pop = [this] { trail << QStringLiteral("pop"); };
        d.navigation.canPop = [] { return true; };
        d.navigation.isTop = [this](const QObject*) { return onTop; };
        return d;
    }

    // Puts `widget` in the window and lets it settle.
    template <class W>
    W* place(W* widget)
    {
        column->addWidget(widget);
        drainEvents();
        return widget;
    }
    void resizeWindow(int width)
    {
        window.resize(width, window.height());
        drainEvents();
    }

    [[nodiscard]] ModalHost* host() { return ModalHost::of(&window); }
    // The open modal whose panel holds a T, if any.
    template <class T>
    [[nodiscard]] T* inModal()
    {
        for (ModalRoute* route : host()->routes()) {
            if (!route->isClosing() && route->panel()) {
                if (auto* found = route->panel()->findChild<T*>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    [[nodiscard]] int openModals()
    {
        int n = 0;
        for (ModalRoute* route : host()->routes()) {
            n += !route->isClosing();
        }
        return n;
    }
    [[nodiscard]] delivery::OrderPtr order(qint64 id) const { return bloc->state().heldOrder(id); }
    [[nodiscard]] int operationsOn(const char* path, const QString& entry) const
    {
        return backend->driverDesk().operationsOn(QString::fromLatin1(path), entry);
    }
    [[nodiscard]] int requestsTo(const char* path) const { return backend->countRequests(QString::fromLatin1(path)); }
    void hold(const char* path)
    {
        backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::hold, .path = QString::fromLatin1(path)});
    }

    // ORD-1004 with the second driver's section 1042 still on its way, so
    // that the demo driver's 1043 is not the order's last open section.
    void keepSecondDriversSectionOpen()
    {
        nlohmann::json split = backend->driverDesk().order(DriverDesk::kOnSiteSplit);
        for (nlohmann::json& sub : split["sub_orders"]) {
            if (sub["id"] == 1042) {
                sub["localized_status"] = {{"en", "on the way"}, {"ar", "في الطريق"}};
            }
        }
        backend->driverDesk().putOrder(DriverDesk::kDemoDriver, split);
        bloc->add(delivery::DeliveryEvents::ListActiveOrders{});
        ASSERT_TRUE(waitUntil([this] {
            const delivery::SubOrderPtr open = section(1042);
            return open && statusEn(*open) == QStringLiteral("on the way");
        }));
    }
    // A section of ORD-1004 as the screens show it (its own newer copy, else the order's).
    [[nodiscard]] delivery::SubOrderPtr section(qint64 id) const
    {
        const delivery::OrderPtr main = order(DriverDesk::kOnSiteSplit);
        for (const delivery::SubOrderPtr& sub : main ? bloc->state().shownSubsOf(*main) : delivery::SubOrderList{}) {
            if (sub->id == id) {
                return sub;
            }
        }
        return nullptr;
    }

    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<DriverOrdersRepositoryImpl> orders =
        std::make_shared<DriverOrdersRepositoryImpl>(std::make_shared<DriverOrdersDataSourceImpl>(client));
    std::shared_ptr<DriverWalletRepositoryImpl> wallet =
        std::make_shared<DriverWalletRepositoryImpl>(std::make_shared<DriverWalletDataSourceImpl>(client));
    std::shared_ptr<DeliveryDriverSession> driverSession = std::make_shared<DeliveryDriverSession>();
    std::shared_ptr<OrdersDeliveryBloc> bloc;
    std::shared_ptr<ScriptedImageCapture> camera = std::make_shared<ScriptedImageCapture>();
    QWidget window;
    QVBoxLayout* column = nullptr;
    QStringList trail;
    bool onTop = true;
};

} // namespace zarvo::test
