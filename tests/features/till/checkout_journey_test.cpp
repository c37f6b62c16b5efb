// A cashier's sale from the first scan to the back-end, through the real
// widgets, database file, signer, tender journal, sync engine and the
// HTTPS back-end: three barcodes scanned by a keyboard wedge, the sale
// split into cash and card on the payment pane, the cash confirmed, the
// card approved by the scripted reader, the success pane, and the pushed
// sale found by the location's order search with the same totals. The
// receipt's QR carries the stored invoice hash.

#include "online_checkout.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/helpers/async.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_arbiter.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/engine/sync_engine.h"
#include "features/till/data/pos_row_mappings.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace ev = PosOrdersEvents;

// The TLV fields of a QR payload, by tag.
std::map<int, QByteArray> tlvFields(const QString& base64)
{
    const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    std::map<int, QByteArray> fields;
    for (qsizetype at = 0; at + 2 <= bytes.size();) {
        const int tag = quint8(bytes[at]);
        const int length = quint8(bytes[at + 1]);
        fields[tag] = bytes.mid(at + 2, length);
        at += 2 + length;
    }
    return fields;
}

class JourneyTest : public OnlineCheckoutTest {
protected:
    void scan(const QString& code)
    {
        scanBurst(code);
        // A cashier scans the next item after the arbiter's cooldown.
        clock.advance(1500ms);
    }

    QStringList scanned;
};

TEST_F(JourneyTest, ThreeScansSplitIntoCashAndCardAreSoldOnceSignedAndFoundOnTheBackEnd)
{
    const QStringList codes = {QStringLiteral("6281000000011"), QStringLiteral("6281000000028"), QStringLiteral("6281000000035")};
    for (qint64 id = 1; id <= 3; ++id) {
        backend->posSync().putItem(Json{{"id", id}, {"name", "item"}, {"price", 1}});
    }
    startSync();
    seedSigningUnit();
    seedSession();
    seedItem(1, QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})"), 35, 15);
    seedItem(2, QStringLiteral(R"({"en":"Dates","ar":"تمر"})"), 12.61, 15);
    seedItem(3, QStringLiteral(R"({"en":"Cardamom","ar":"هيل"})"), 9.5, 15);
    for (qint64 id = 1; id <= 3; ++id) {
        waitFor(db().execute(db::Statement(QStringLiteral("UPDATE items SET barcode = ? WHERE id = ?"), {codes[int(id - 1)], id})));
    }
    send(ev::CreateNewOrder{});
    showHost();
    auto wedge = std::make_shared<KeyboardWedgeAdapter>();
    auto arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{wedge});
    QObject::connect(arbiter.get(), &ScanArbiter::scanned, arbiter.get(),
                     [this](const ScannerResult& r) {
                         scanned << r.value;
                         fireAndForget(addScanned(r.value));
                     });
    waitFor(arbiter->start());
    // The cashier last touched the keypad: its key holds the focus.
    host->order()->keypad()->keyLabelled(QStringLiteral("1"))->setFocus();
    for (const QString& code : codes) {
        scan(code);
    }
    ASSERT_TRUE(settle([this] { return host->order() && host->order()->linesModel()->rowCount() == 3; }))
        << "scanned: " << scanned.join(u',').toStdString();
    EXPECT_EQ(tab().viewMode, PosViewMode::order) << "the scans' Enter pressed nothing";
    waitFor(arbiter->dispose());
    // 35 + 12.61 + 9.5 = 57.11, VAT 8.57: 65.68.
    EXPECT_EQ(tab().total(), Halalas(6568));
    host->order()->checkoutButton()->click();
    ASSERT_TRUE(settle([this] { return paymentPane() && paymentPane()->configurationLoaded(); }));

    // Cash 20.00 typed over the pre-filled total, the card takes the rest.
    paymentPane()->cashTile()->activate();
    idle();
    paymentPane()->keypad()->press(QStringLiteral("2"));
    idle();
    paymentPane()->keypad()->press(QStringLiteral("0"));
    idle();
    EXPECT_EQ(paymentPane()->balanceAmount(), QStringLiteral("45.68"));
    ASSERT_TRUE(paymentPane()->cardTile()->isEnabled());
    paymentPane()->cardTile()->activate();
    idle();
    ASSERT_EQ(tab().payment.tenders.size(), 2U);
    EXPECT_EQ(tab().payment.tenders[1].amount, Halalas(4568));
    EXPECT_EQ(paymentPane()->balanceLabel(), QStringLiteral("Remaining"));
    EXPECT_EQ(paymentPane()->balanceAmount(), QStringLiteral("0.00"));
    paymentPane()->validateButton()->click();
    ASSERT_TRUE(settle([this] { return collectionPane() && collectionPane()->stepKind() == QLatin1String("cash"); }));
    ASSERT_TRUE(pressStep(QStringLiteral("cashConfirm")));
    ASSERT_TRUE(settle([this] { return collectionPane()->stepKind() == QLatin1String("success"); }, 10s));
    EXPECT_EQ(terminal->calls.size(), 1);
    const PaymentSuccessPane* success = collectionPane()->successPane();
    EXPECT_EQ(success->breakdownRows(), (QStringList{QStringLiteral("Cash 20.00"), QStringLiteral("Credit Card 45.68")}))
        << "no change is due";

    const QString reference = tab().payment.completedReceiptData->reference;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'completed'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zatca_documents")), 1);
    // The receipt's QR holds the hash of the invoice as stored and chained.
    const std::map<int, QByteArray> qr = tlvFields(tab().payment.completedReceiptData->qrPayload);
    ASSERT_TRUE(qr.count(6));
    EXPECT_EQ(QString::fromLatin1(qr.at(6)), scalar(QStringLiteral("SELECT invoice_hash FROM zatca_documents")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT pos_order_qr_code FROM orders WHERE status = 'completed'")),
              tab().payment.completedReceiptData->qrPayload);

    // The push went by itself; the location's search finds the sale once,
    // with the till's totals.
    ASSERT_TRUE(waitUntil([&] {
        return backend->posSync().orderCount() == 1 && !engine->pushEngine().isDraining()
               && count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")) == 0;
    }));
    EXPECT_EQ(backend->posSync().appliesOf(reference), 1);
    const std::vector<PosServerOrder> found = waitFor(online.remote.search(reference));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].order.totalPrice, Halalas(6568));
    EXPECT_EQ(found[0].order.taxAmount, tab().payment.completedReceiptData->vatAmount);
    EXPECT_EQ(found[0].lines.size(), 3u);
}

} // namespace
} // namespace zarvo
