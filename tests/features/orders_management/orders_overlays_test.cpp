// The orders screens' overlays over the real orders holder and the
// development back-end: the pickup code's dialog read back by an independent
// QR reader, and the kitchen card's in-place item editor.

#include "orders_holder_fixture.h"

#include "features/orders_management/view/order_qr_dialog.h"
#include "support/printing/pdf_tools.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/kit_tap_target.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::waitUntil;

constexpr qint64 kLocation = test::kOrdersLocation;
const QString kTenant = test::kOrdersTenant;

OrderRef qrOrder(qint64 id, const char* status, std::optional<QString> qr, std::optional<QString> link,
                 OrderType type = OrderType::order)
{
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->type = type;
    order->status = QString::fromLatin1(status);
    order->createdAt = QDateTime(QDate(2026, 5, 14), QTime(10, 0));
    order->qrData = std::move(qr);
    if (type == OrderType::order) {
        MainOrderDetails main;
        main.shippingMethod = QStringLiteral("Home Delivery");
        main.waybillFileLink = std::move(link);
        order->details = main;
    } else {
        SubOrderDetails sub;
        sub.waybillFileLink = std::move(link);
        order->details = sub;
    }
    return order;
}

class OrdersOverlaysTest : public test::OrdersBackendTest {
protected:
    void SetUp() override
    {
        OrdersBackendTest::SetUp();
        terminal = std::make_unique<test::OrdersTerminal>(kLocation);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1200, 900);
        window.show();
        test::drainEvents();
    }
    void TearDown() override
    {
        ModalHost::of(&window)->dismissAll();
        test::drainEvents();
        terminal.reset();
        test::drainEvents();
        OrdersBackendTest::TearDown();
    }
    void speak(QLocale::Language language) { LocaleScope::install(&window, QLocale(language)); }
    ModalRoute* topRoute() { return ModalHost::of(&window)->top(); }

    test::VirtualClock clock;
    QWidget window;
    std::unique_ptr<test::OrdersTerminal> terminal;
};

// What an independent reader decodes from the code as it is drawn on screen.
QStringList decodeShown(OrderQrCode* code, const QString& name)
{
    const QString path = QDir(test::outputDir(QStringLiteral("orders"))).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(code->grab().toImage().save(path));
    return test::pdf::run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                                      QStringLiteral("-Sqrcode.enable"), path})
        .split(u'\n', Qt::SkipEmptyParts);
}

TEST(OrdersQrRules, TheDialogShowsAnOrdersQrDataWithItsOwnDocumentLink)
{
    const QString link = QStringLiteral("https://files.example.test/w/1.pdf");
    struct Case {
        const char* name;
        OrderRef order;
        std::optional<OrderQrPair> pair;
    };
    const Case cases[] = {
        {"no qr data", qrOrder(1, "processing", std::nullopt, link), std::nullopt},
        {"empty qr data", qrOrder(1, "processing", QString(), link), std::nullopt},
        {"main order with waybill", qrOrder(1, "processing", QStringLiteral("order:1"), link),
         OrderQrPair{QStringLiteral("order:1"), link}},
        {"empty link is none", qrOrder(1, "processing", QStringLiteral("order:1"), QString()),
         OrderQrPair{QStringLiteral("order:1"), std::nullopt}},
        {"sub-order's own link", qrOrder(2, "sub-pending", QStringLiteral("sub:2"), link, OrderType::subOrder),
         OrderQrPair{QStringLiteral("sub:2"), link}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orderQrOf(*c.order), c.pair);
    }
}

TEST_F(OrdersOverlaysTest, TheHeadersQrCodeReadsBackAsTheOrdersDataAndItsInvoiceOpensAfterTheDialogCloses)
{
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("zbarimg"));
    struct Opened {
        QUrl url;
        QString title;
        bool dialogOpen;
    };
    std::vector<Opened> opened;
    auto services = std::make_shared<OrdersPageServices>();
    services->openDocument = [&](QWidget*, const QUrl& url, const QString& title) {
        opened.push_back({url, title, topRoute() != nullptr});
    };
    const OrdersViewContext view{terminal->bloc, services};
    const QString link = QStringLiteral("https://files.example.test/w/1001.pdf");
    struct Case {
        const char* name;
        QLocale::Language language;
        OrderRef order;
        QString tooltip;
        QString invoice; // empty: no button
    };
    const Case cases[] = {
        {"english, with waybill", QLocale::English,
         qrOrder(1001, "processing", QStringLiteral("order:1001|pickup|7"), link), QStringLiteral("Show QR code"),
         QStringLiteral("view Invoice")},
        {"arabic, long data, no waybill", QLocale::Arabic,
         qrOrder(1002, "ready for pickup", QStringLiteral("طلب ١٠٠٢ — استلام من الفرع|") + QString(120, u'x'),
                 std::nullopt),
         QStringLiteral("عرض رمز QR"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        speak(c.language);
        opened.clear();
        auto* row = new OrderActionRow({.view = view}, &window);
        row->setOrder(c.order);
        row->show();
        test::drainEvents();
        ASSERT_TRUE(row->iconGroup());
        KitTapTarget* showQr = row->iconGroup()->segments().back();
        EXPECT_EQ(showQr->toolTip(), c.tooltip);
        QTest::mouseClick(showQr, Qt::LeftButton);
        test::drainEvents();
        ModalRoute* route = topRoute();
        ASSERT_TRUE(route);
        EXPECT_EQ(route->title(), orderRef(*c.order, c.language == QLocale::Arabic));
        auto* code = route->panel()->findChild<OrderQrCode*>();
        ASSERT_TRUE(code);
        EXPECT_EQ(code->size(), QSize(OrderQrDialog::kSide, OrderQrDialog::kSide));
        EXPECT_EQ(decodeShown(code, QString::fromLatin1(c.name).replace(u' ', u'_').remove(u',')),
                  QStringList{*c.order->qrData});
        auto* invoice = route->panel()->findChild<AppActionButton*>(QStringLiteral("orderQrInvoice"));
        if (c.invoice.isEmpty()) {
            EXPECT_FALSE(invoice);
            route->close();
        } else {
            ASSERT_TRUE(invoice);
            EXPECT_EQ(invoice->text(), c.invoice);
            QTest::mouseClick(invoice, Qt::LeftButton);
            test::drainEvents();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_FALSE(opened[0].dialogOpen) << "the dialog closes before the viewer opens";
            EXPECT_EQ(opened[0].url, QUrl(link));
            EXPECT_EQ(opened[0].title, orderDocumentTitle(*c.order, false));
        }
        clock.advance(std::chrono::seconds(1));
        test::drainEvents();
        delete row;
    }
}

} // namespace
} // namespace zarvo
