// Finding the sale a return starts from: what the cashier typed or scanned,
// the request the till sends over HTTPS to the development back-end, and
// what each answer becomes.

#include "core/error/failure.h"
#include "core/sync/dtos/wire_decoding.h"
#include "returns_fixture.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// A receipt QR: TLV records (tag, length, value), Base64.
QString qrOf(std::initializer_list<std::pair<int, QByteArray>> records)
{
    QByteArray tlv;
    // Each record is one tag byte, one length byte, then the value, so a value must stay under 256
    // bytes or its length would wrap. Tag 6 with the 3-byte value "abc" becomes 06 03 61 62 63.
    for (const auto& [tag, value] : records) {
        tlv.append(char(tag)).append(char(value.size())).append(value);
    }
    return QString::fromLatin1(tlv.toBase64());
}

// Tags 1 and 2 go in along with the hash because parse takes Base64 without them for an order
// number, as the last row of the parse test shows.
QString qrWithHash(const QByteArray& hash)
{
    return qrOf({{1, "Zarvo Demo"}, {2, "300000000000003"}, {6, hash}});
}

TEST(ReturnsQuery, TypedNumbersAndReceiptQrsAreToldApart)
{
    // The hash holds +, / and = on purpose: they must come out of the QR unchanged. The records
    // take 12, 17 and 16 bytes, 45 in all, which is 60 Base64 characters without padding.
    const QString full = qrWithHash("h1001+demo/QR=");
    struct Row {
        const char* name;
        QString text;
        std::optional<SaleQuery> expected;
    };
    // Only blank text gives no query; text that doesn't read as a receipt QR falls back to an
    // order number. The truncated row keeps 52 of 60 characters, still valid Base64 for 39 bytes,
    // but its tag 6 record announces 14 bytes and only 8 follow. A QR that is whole but has no
    // hash is a case of its own, SaleByOldQr, not an order number.
    const Row rows[] = {
        {"blank", QStringLiteral("   "), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"padded number", QStringLiteral("  DEMO-RET-1001 \n"), SaleQuery{SaleByOrderNumber{QStringLiteral("DEMO-RET-1001")}}},
        {"QR with its hash", QStringLiteral(" ") + full, SaleQuery{SaleByInvoiceHash{QStringLiteral("h1001+demo/QR=")}}},
        {"QR without tag 6", qrOf({{1, "Zarvo Demo"}, {2, "300000000000003"}, {3, "2026-09-30T10:15:00"}}),
         SaleQuery{SaleByOldQr{}}},
        {"QR with an empty tag 6", qrOf({{1, "Zarvo Demo"}, {2, "300000000000003"}, {6, ""}}), SaleQuery{SaleByOldQr{}}},
        {"truncated QR", full.left(full.size() - 8), SaleQuery{SaleByOrderNumber{full.left(full.size() - 8)}}},
        {"not Base64", QStringLiteral("%%%not-base64%%%"), SaleQuery{SaleByOrderNumber{QStringLiteral("%%%not-base64%%%")}}},
        {"Base64 without tags 1 and 2", qrOf({{6, "abc"}}), SaleQuery{SaleByOrderNumber{qrOf({{6, "abc"}})}}},
    };
    for (const Row& row : rows) {
        const std::optional<SaleQuery> parsed = SaleQuery::parse(row.text);
        EXPECT_EQ(parsed.has_value(), row.expected.has_value()) << row.name;
        // Both sides must hold a query before they are dereferenced; a mismatch in presence has
        // already been reported by the check above.
        if (parsed && row.expected) {
            EXPECT_EQ(*parsed, *row.expected) << row.name << ": " << parsed->toString().toStdString();
        }
    }
}

class ReturnsLookup : public ReturnsTest {
protected:
    // The session is opened before each test body, so lookups carry its token and a test may count
    // requests from a state where the session already exists.
    ReturnsLookup() { openTillSession(); }
};

TEST_F(ReturnsLookup, TheRequestCarriesTheEncodedNumberOrHashAndTheSessionTokenButNoLocation)
{
    // The uuid and the hash contain characters with a meaning of their own in a URL: a bare /
    // would split the path, and a bare + in a query is often read as a space. A lookup that forgot
    // to encode them would ask for another sale.
    const Json sale = Json::parse(R"({
        "order": {"uuid": "R+1/2=3", "reference_number": "R-123", "total_price": 11.5,
                  "payments": [{"payment_method": "cash", "amount": 11.5}]},
        "invoice": {"invoice_uuid": "inv-r123", "invoice_number": "INV-R123", "invoice_hash": "x+y/z=",
                    "creditable_at_till": true, "zatca_status": "reported",
                    "lines": [{"line_number": 1, "description": "Tea", "quantity": 1, "unit_price": 10,
                               "tax_rate": 15, "total_amount": 11.5}]}})");
    backend->returnsDesk().putSale(QStringLiteral("demo"), sale);
    struct Row {
        const char* name;
        QString text;
        QString rawPath;
        QString query; // what the query must hold
    };
    // The raw path is compared, before any decoding, since a decoded one would look right whether
    // or not the till had escaped it. R+1/2=3 must travel as R%2B1%2F2%3D3, a single path segment.
    const Row rows[] = {
        {"order number", QStringLiteral("R+1/2=3"), QStringLiteral("/api/pos/orders/R%2B1%2F2%3D3"), QString()},
        {"receipt QR", qrWithHash("x+y/z="), QStringLiteral("/api/pos/order/by/invoice/hash"),
         QStringLiteral("invoice_hash=x%2By%2Fz%3D")},
    };
    for (const Row& row : rows) {
        // The this-> is needed: the new variable is already in scope in its own initializer and
        // hides the fixture's method of the same name.
        const ReturnableSale found = this->found(row.text);
        EXPECT_EQ(found.uuid, QStringLiteral("R+1/2=3")) << row.name;
        EXPECT_EQ(found.displayNumber(), QStringLiteral("R-123")) << row.name;
        // This must follow the lookup directly, as another request in between would take its place
        // as the last one.
        const auto request = backend->lastRequest();
        ASSERT_TRUE(request) << row.name;
        EXPECT_EQ(request->rawPath, row.rawPath) << row.name;
        EXPECT_TRUE(request->query.contains(row.query)) << row.name << ": " << request->query.toStdString();
        EXPECT_FALSE(request->query.contains(QStringLiteral("location_id"))) << row.name;
        EXPECT_EQ(request->header("authorization"), "Bearer " + sessionToken.toUtf8()) << row.name;
    }
}

TEST_F(ReturnsLookup, ANumberThatCouldLeaveItsPathSegmentIsNotSent)
{
    // The failure is the same one an unknown number gets, so it can't show that nothing was sent.
    // The request count taken here does.
    const std::size_t before = backend->requests().size();
    // "." and ".." are dot segments, which URL handling may resolve to another path. The \x01
    // escape ends at the R, which is no hex digit, so the text holds one control character. The
    // last text is one character over the limit of 100.
    for (const QString& text : {QStringLiteral("."), QStringLiteral(".."), QStringLiteral("DEMO\x01RET"),
                                QString(101, u'7')}) {
        const Result<ReturnableSale> result = find(text);
        ASSERT_TRUE(result.isFailure()) << text.toStdString();
        EXPECT_EQ(lookupErrorOf(result.failure()), ReturnLookupError::notOnServerYet) << text.toStdString();
    }
    EXPECT_EQ(backend->requests().size(), before);
    // 100 characters still go.
    EXPECT_TRUE(find(QString(100, u'7')).isFailure());
    // Exactly one more request: the limit includes 100, and the failed lookup was not repeated.
    EXPECT_EQ(backend->requests().size(), before + 1);
}

TEST_F(ReturnsLookup, EachFailureIsToldApart)
{
    struct Row {
        const char* name;
        std::function<void()> arrange;
        QString text;
        ReturnLookupError expected;
    };
    // This sale can be found when nothing is arranged, so a failure on it comes from what its row
    // set up.
    const QString known = QStringLiteral("DEMO-RET-1001");
    const Row rows[] = {
        {"unknown number", [] {}, QStringLiteral("NOPE-1"), ReturnLookupError::notOnServerYet},
        {"unknown QR", [] {}, qrWithHash("unknown"), ReturnLookupError::notOnServerYet},
        {"sold unsigned: no invoice", [] {}, QStringLiteral("DEMO-RET-1005"), ReturnLookupError::notOnServerYet},
        {"accounting off", [&] { backend->returnsDesk().setAccounting(QStringLiteral("demo"), false); }, known,
         ReturnLookupError::accountingDisabled},
        {"server error", [&] { backend->addFault({.path = QStringLiteral("/api/pos/*"), .status = 500}); }, known,
         ReturnLookupError::unexpected},
        {"a missing key",
         [&] {
             // The status is 200, so the failure has to come from decoding: the order has no uuid
             // and no payments.
             backend->addFault({.path = QStringLiteral("/api/pos/*"), .status = 200,
                                .body = R"({"order":{"reference_number":"X"},"invoices":[]})"});
         },
         known, ReturnLookupError::unexpected},
        {"not JSON", [&] { backend->addFault({.kind = devbackend::Fault::Kind::malformedJson, .path = QStringLiteral("/api/pos/*")}); },
         known, ReturnLookupError::unexpected},
        {"connection dropped", [&] { backend->addFault({.kind = devbackend::Fault::Kind::drop, .path = QStringLiteral("/api/pos/*"), .times = -1}); },
         known, ReturnLookupError::offline},
        // Last: the session does not come back.
        {"session closed on the back-end", [&] { backend->returnsDesk().closeSession(sessionToken); }, known,
         ReturnLookupError::noOpenSession},
    };
    for (const Row& row : rows) {
        // The switch and the faults are reset before arrange runs; the other way round, the row's
        // own setup would be wiped. The session is not restored here, which is why the row that
        // closes it has to stay last.
        backend->returnsDesk().setAccounting(QStringLiteral("demo"), true);
        backend->clearFaults();
        row.arrange();
        const Result<ReturnableSale> result = find(row.text);
        ASSERT_TRUE(result.isFailure()) << row.name;
        EXPECT_EQ(lookupErrorOf(result.failure()), row.expected) << row.name << ": "
                                                                 << result.failure().toString().toStdString();
    }
}

TEST_F(ReturnsLookup, FiguresNoTillCanHoldAreRefusedAtDecodeAsAnUnreadableAnswer)
{
    // A sale of 3 × 10.00 at 15 %, one line; each row spoils one figure.
    const auto body = [](const std::function<void(Json&)>& spoil) {
        // The text is parsed anew on each call, so a figure spoiled by one row doesn't reach the
        // next. Unspoiled, the figures agree: 3 × 10.00 is 30.00, plus 4.50 VAT gives 34.50.
        Json sale = Json::parse(R"({"order":{"uuid":"S-1","reference_number":"S-1","total_price":34.5,
            "payments":[{"payment_method":"cash","amount":34.5}]},
          "invoices":[{"invoice_uuid":"u-1","invoice_number":"INV-1","document_type":"invoice",
            "creditable_at_till":true,"remaining_creditable":34.5,
            "lines":[{"line_number":1,"description":"Coffee","quantity":3,"returned_quantity":0,
              "returnable_quantity":3,"unit_price":10,"tax_rate":15,"total_amount":34.5}]}],
          "credit_notes":[]})");
        spoil(sale);
        return sale.dump();
    };
    struct Row {
        const char* name;
        std::function<void(Json&)> spoil;
        bool refused;
    };
    // The row "as sent" is the control: it shows that the body decodes, so the refusals are due to
    // the one spoiled figure. 1e300 is a valid, finite JSON number, but far beyond a 64-bit count
    // of halalas, which ends near 9.2e18. The payment row spoils an amount sent as text, a form
    // the till also accepts.
    const Row rows[] = {
        {"as sent", [](Json&) {}, false},
        {"returnable 1e300", [](Json& j) { j["invoices"][0]["lines"][0]["returnable_quantity"] = 1e300; }, true},
        {"sold 1e300", [](Json& j) { j["invoices"][0]["lines"][0]["quantity"] = 1e300; }, true},
        {"returned -1e300", [](Json& j) { j["invoices"][0]["lines"][0]["returned_quantity"] = -1e300; }, true},
        {"a line total of 1e300", [](Json& j) { j["invoices"][0]["lines"][0]["total_amount"] = 1e300; }, true},
        {"a unit price of 1e300", [](Json& j) { j["invoices"][0]["lines"][0]["unit_price"] = 1e300; }, true},
        {"a discount of 1e300", [](Json& j) { j["invoices"][0]["lines"][0]["discount_amount"] = 1e300; }, true},
        {"creditable -1e300", [](Json& j) { j["invoices"][0]["remaining_creditable"] = -1e300; }, true},
        {"an order total of 1e300", [](Json& j) { j["order"]["total_price"] = 1e300; }, true},
        {"a payment of \"1e300\"", [](Json& j) { j["order"]["payments"][0]["amount"] = "1e300"; }, true},
    };
    for (const Row& row : rows) {
        backend->clearFaults();
        // The fault stands in for the back-end's answer, so S-1 need not exist there.
        backend->addFault({.path = QStringLiteral("/api/pos/*"), .status = 200, .body = QByteArray::fromStdString(body(row.spoil))});
        const Result<ReturnableSale> result = find(QStringLiteral("S-1"));
        if (!row.refused) {
            ASSERT_FALSE(result.isFailure()) << row.name << ": " << result.failure().toString().toStdString();
            EXPECT_EQ(result.value().invoice.lines.at(0).unitsLeft(), 3) << row.name;
            continue;
        }
        ASSERT_TRUE(result.isFailure()) << row.name;
        EXPECT_EQ(lookupErrorOf(result.failure()), ReturnLookupError::unexpected) << row.name;
        // A decode refusal, never the money helper's own failure escaping.
        try {
            // Rethrowing is the way to learn the type held by the cause, which must not be null.
            // The two empty handlers are the accepted outcomes. The std::exception handler has to
            // come last, since it would also catch the types before it; a std::overflow_error, for
            // example, ends there and fails the row.
            std::rethrow_exception(result.failure().cause());
        } catch (const wire::WireDecodeException&) {
        } catch (const std::invalid_argument&) {
        } catch (const std::exception& other) {
            ADD_FAILURE() << row.name << ": " << typeid(other).name() << " " << other.what();
        }
    }
}

TEST_F(ReturnsLookup, TheDemoSalesShowTheirFiguresAndRefusals)
{
    const ReturnableSale mixed = found(QStringLiteral("DEMO-RET-1001"));
    EXPECT_EQ(mixed.payments.size(), 2u);
    // Amounts are compared as whole halalas, here 3050, so no floating-point tolerance is needed.
    EXPECT_EQ(mixed.payments[1].amount, Halalas::fromRiyals(30.5)); // sent as text
    EXPECT_EQ(mixed.soldHere, false); // device 1, this till is 31
    EXPECT_EQ(mixed.customerPhone, QStringLiteral("+966501234567"));
    EXPECT_EQ(returnRefusal(mixed.invoice), std::nullopt);

    const ReturnableSale partly = found(QStringLiteral("DEMO-RET-1002"));
    // The size is asserted, not just expected, because the lines below index the list; likewise
    // the null check guards the line pointer.
    ASSERT_EQ(partly.earlierCreditNotes.size(), 1u);
    EXPECT_EQ(partly.earlierCreditNotes[0].number, QStringLiteral("CRN-OTHER-000007"));
    EXPECT_EQ(partly.earlierCreditNotes[0].status, QStringLiteral("reported"));
    ASSERT_NE(partly.invoice.lineOf(1), nullptr);
    EXPECT_EQ(partly.invoice.lineOf(1)->remaining, 3.0);
    EXPECT_EQ(partly.customerPhone, std::nullopt); // a placeholder, not a phone
    EXPECT_EQ(partly.total, Halalas::fromRiyals(69.6));

    // Sales that can't be returned are still found: the lookup succeeds, and the refusal is worked
    // out afterwards from the invoice alone.
    EXPECT_EQ(returnRefusal(found(QStringLiteral("DEMO-RET-1003")).invoice), ReturnRefusal::notAtTill);
    EXPECT_EQ(returnRefusal(found(QStringLiteral("DEMO-RET-1004")).invoice), ReturnRefusal::nothingLeft);
    // By the QR printed on its receipt, as the README gives them to type.
    EXPECT_EQ(found(qrWithHash("h1001+demo/QR=")).uuid, QStringLiteral("DEMO-RET-1001"));
    // These QRs are fixed strings, not built by qrOf, so they also check the parser against input
    // this file's helper did not make. They are tied to the demo sales: if a sale's invoice hash
    // changes, its string here must change too.
    for (const auto& [qr, uuid] : std::initializer_list<std::pair<const char*, const char*>>{
             {"AQpEZW1vIFN0b3JlAg8zOTk5OTk5OTk5MDAwMDMGDmgxMDAxK2RlbW8vUVI9", "DEMO-RET-1001"},
             {"AQpEZW1vIFN0b3JlAg8zOTk5OTk5OTk5MDAwMDMGDmgxMDAyK2RlbW8vUVI9", "DEMO-RET-1002"},
             {"AQpEZW1vIFN0b3JlAg8zOTk5OTk5OTk5MDAwMDMGDmgxMDAzK2RlbW8vUVI9", "DEMO-RET-1003"},
             {"AQpEZW1vIFN0b3JlAg8zOTk5OTk5OTk5MDAwMDMGDmgxMDA0K2RlbW8vUVI9", "DEMO-RET-1004"}}) {
        EXPECT_EQ(found(QString::fromLatin1(qr)).uuid, QString::fromLatin1(uuid));
    }
}

} // namespace
} // namespace zarvo
