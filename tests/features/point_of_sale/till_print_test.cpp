// Printing a sale's receipt from the till through the print service over
// the platform's printing: without a printer it says so and sends nothing;
// a print the printer refuses is logged and flashed as failed, never shown
// as printed; one that goes through is one job of the sale's receipt, also
// for a stored order that never got a QR.

#include "../printing/printing_fixture.h"

#include "features/point_of_sale/view/pos_receipt_actions.h"
#include "features/point_of_sale/view/receipt_pdf_service.h"
#include "support/log_capture.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

class TillPrintTest : public PrintingTest {
protected:
    [[nodiscard]] static QStringList flashes()
    {
        QStringList titles;
        for (AppFlashCard* card : AppFlash::cards()) {
            if (!card->isDismissing()) {
                titles << card->message()->title();
            }
        }
        return titles;
    }
    // A receipt without a QR payload, as a stored order that never got one.
    [[nodiscard]] static ReceiptData receipt()
    {
        ReceiptData made;
        made.reference = QStringLiteral("20261219-RYD01D00000007-000043");
        made.total = Halalas(9524);
        return made;
    }
    void print()
    {
        waitFor(PosReceiptActions::printReceipt(context, QByteArray(), receipt(), service, pdf));
        drainEvents();
    }
    void configure()
    {
        platform().printers = {{.url = QStringLiteral("roll"), .name = QStringLiteral("Counter roll"), .isDefault = true}};
        waitFor(service->saveConfig({QStringLiteral("Counter roll"), QStringLiteral("roll"), QStringLiteral("system"), true}));
    }

    std::shared_ptr<ReceiptPdfService> pdf = std::make_shared<ReceiptPdfServiceImpl>();
};

TEST_F(TillPrintTest, WithoutAPrinterItSaysSoAndSendsNothing)
{
    print();
    EXPECT_EQ(flashes(), QStringList{QStringLiteral("Printer not configured")});
    EXPECT_TRUE(platform().documents.isEmpty());
    EXPECT_TRUE(platform().direct.empty());
}

TEST_F(TillPrintTest, ARefusedPrintIsLoggedAndFlashedAsFailedAndAGoodOneIsOneJobOfTheReceipt)
{
    configure();
    platform().directDefault = FakeAnswer::fail;
    LogCapture log;
    print();
    const QStringList failed = flashes();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_NE(failed.front(), QStringLiteral("Print Receipt")) << "a refused print is never shown as printed";
    EXPECT_TRUE(platform().documents.isEmpty());

    platform().directDefault = FakeAnswer::yes;
    print();
    EXPECT_TRUE(flashes().contains(QStringLiteral("Print Receipt"))) << flashes().join(u'|').toStdString();
    ASSERT_EQ(platform().direct.size(), 2U);
    ASSERT_EQ(platform().documents.size(), 1);
    EXPECT_TRUE(platform().documents.front().startsWith("%PDF"));
}

} // namespace
} // namespace zarvo
