// Printing a sale's receipt from the till through the print service over
// the platform's printing: without a printer it says so and sends nothing;
// a print the printer refuses is logged and flashed as failed, never shown
// as printed; one that goes through is one job of the sale's receipt, also
// for a stored order that never got a QR.

#include "../printing/printing_fixture.h"

#include "core/platform/platform_plugins.h"
#include "features/till/domain/zatca_tlv_encoder.h"
#include "features/till/view/pos_receipt_actions.h"
#include "features/till/view/receipt_pdf_service.h"
#include "plugins/printing/cups_printing.h"
#include "support/log_capture.h"
#include "support/printing/fake_network_printer.h"
#include "support/printing/pdf_tools.h"
#include "support/printing/private_cups.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace zarvo {
namespace {

using namespace zarvo::test;

class TillPrintTest : public PrintingTest {
protected:
    explicit TillPrintTest(bool arabic = false) : PrintingTest(arabic) {}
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
    void configure(bool enabled = true)
    {
        platform().printers = {{.url = QStringLiteral("roll"), .name = QStringLiteral("Counter roll"), .isDefault = true}};
        waitFor(service->saveConfig({QStringLiteral("Counter roll"), QStringLiteral("roll"), QStringLiteral("system"), enabled}));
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

class TillPrintInArabic : public TillPrintTest {
protected:
    TillPrintInArabic() : TillPrintTest(true) {}
};

// Whatever stopped the print, the flash says it in Arabic on an Arabic till;
// what the platform said is in the log.
TEST_F(TillPrintInArabic, AFailedPrintFlashesItsReasonInArabicAndLogsWhatThePlatformSaid)
{
    struct Row {
        const char* name;
        std::optional<bool> printer; // none: no printer; else whether it is enabled
        FakeAnswer direct;
        const char* flash;
        const char* logged; // the line with the cause, or none
    };
    const std::vector<Row> rows{
        {"no printer chosen", std::nullopt, FakeAnswer::yes, "الطابعة غير مهيأة", nullptr},
        {"the printer is switched off", false, FakeAnswer::yes, "لا توجد طابعة مهيأة", nullptr},
        {"the platform breaks", true, FakeAnswer::fail, "فشلت الطباعة", "Direct print on Counter roll failed: printer on fire"},
        {"the printer refuses", true, FakeAnswer::no, "فشلت الطباعة", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.printer) {
            configure(*row.printer);
        } else {
            waitFor(service->clearConfig());
        }
        platform().directDefault = row.direct;
        for (AppFlashCard* card : AppFlash::cards()) {
            card->dismiss();
        }
        drainEvents();
        LogCapture log;
        print();
        EXPECT_EQ(flashes(), QStringList{QString::fromUtf8(row.flash)});
        if (row.logged) {
            EXPECT_EQ(log.count(QString::fromUtf8(row.logged)), 1);
        }
        EXPECT_TRUE(platform().documents.isEmpty());
    }
}

// The till's receipt through the print service and the program's CUPS
// plug-in to a private print server's queues, a counter roll and an office
// A4 printer, each on loopback: one job per print, the receipt's page whole
// (71 x 200 mm, not cut to the queue's paper) and its QR read back from the
// printer's bytes to the sale's payload.
TEST_F(TillPrintTest, OnTheRollAndTheA4QueueTheReceiptArrivesAsOneWholeJobWhoseQrReads)
{
    test::PrivateCups cups;
    ZARVO_SKIP_WITHOUT_CUPS(cups);
    ZARVO_SKIP_WITHOUT_TOOLS("pdfinfo", "pdftoppm", "zbarimg");
    test::FakeNetworkPrinter roll;
    test::FakeNetworkPrinter office;
    ASSERT_TRUE(cups.addRawQueue("roll", roll.uri(), "Counter roll")) << cups.errorLog().toStdString();
    ASSERT_TRUE(cups.addRawQueue("office", office.uri(), "Office A4")) << cups.errorLog().toStdString();
    PlatformPlugins::instance().printing = std::make_shared<host::CupsPrinting>();

    ReceiptData sale = receipt();
    sale.sellerNameEn = QStringLiteral("Zarvo Coffee Roasters");
    sale.sellerNameAr = QStringLiteral("محمصة زارفو للقهوة");
    sale.vatNumber = QStringLiteral("399999999900003");
    sale.completedAt = QDateTime(QDate(2026, 12, 19), QTime(8, 30), Qt::UTC);
    sale.vatAmount = Halalas(1242);
    sale.subtotal = sale.total - sale.vatAmount;
    sale.taxableAmount = sale.subtotal;
    sale.qrPayload = ZatcaTlvEncoder::encode(sale.sellerNameAr, sale.completedAt, sale.total, sale.vatAmount, *sale.vatNumber);

    struct Row {
        const char* queue;
        const char* name;
        test::FakeNetworkPrinter* printer;
    };
    for (const Row& row : {Row{"roll", "Counter roll", &roll}, Row{"office", "Office A4", &office}}) {
        SCOPED_TRACE(row.queue);
        waitFor(service->saveConfig({QString::fromLatin1(row.name), QString::fromLatin1(row.queue), QStringLiteral("system"), true}));
        waitFor(PosReceiptActions::printReceipt(context, QByteArray(), sale, service, pdf));
        ASSERT_TRUE(waitUntil([&] { return !row.printer->jobs().isEmpty(); }, std::chrono::seconds(30)))
            << cups.errorLog().toStdString();
        drainEvents();
        EXPECT_EQ(row.printer->jobs().size(), 1);
        const QString page = test::pdf::keep(QStringLiteral("till-receipt-") + QString::fromLatin1(row.queue),
                                             row.printer->jobs().front());
        const test::pdf::Info info = test::pdf::info(page);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, 71 * 72 / 25.4, 0.5);
        EXPECT_NEAR(info.height, 200 * 72 / 25.4, 0.5);
        EXPECT_EQ(test::pdf::qrCodes(page), QStringList{sale.qrPayload});
    }
    EXPECT_EQ(roll.jobs().size(), 1) << "the second print went to the office queue only";
    PlatformPlugins::instance().printing = scope.printing;
}

} // namespace
} // namespace zarvo
