// What the back-end receives for each kind of operation, key order included.

#include "core/components/database/daos/dao_fixture.h"

#include "core/components/database/daos/sync_dao.h"
#include "core/sync/engine/payload_builder.h"

#include <QProcess>

namespace zarvo::test {
namespace {

// Stores orders, returns and customers with their related rows, builds the payload by id and type,
// and checks it in two ways. Values are read straight from the Json, while key order is checked by
// a Python process that reads the dumped text. The rows have to be in the database before the
// build, since the builder works from what is stored. Rows are tied together by ids and by text
// keys such as the reference number, so these must match across the inserts.
class PayloadTest : public DaoTest {
protected:
    PayloadBuilder builder() { return PayloadBuilder(db(), db().syncDao()); }
    // The builder takes the id as text. A missing payload is reported without stopping, and the
    // null Json returned then makes the caller's first at() throw, which ends that test.
    Json build(qint64 id, const QString& type)
    {
        const std::optional<Json> payload = run(builder().build(QString::number(id), type));
        EXPECT_TRUE(payload.has_value());
        return payload.value_or(Json());
    }

    // Python reads the text as sent, keeping each object's keys in order.
    void expectKeyOrders(const Json& payload, const QString& name, const QString& checks)
    {
        const QString file = outputDir(QStringLiteral("sync")) + u'/' + name + QStringLiteral(".json");
        QFile out(file);
        // The fatal checks in this helper return from the helper, not from the test that called
        // it.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray::fromStdString(payload.dump(2)));
        // Closing flushes the buffered text, so Python finds the complete file.
        out.close();
        // The hook turns each object into a list of key and value pairs, so order survives
        // parsing. A path such as ["order_lines", 0] looks up the name, then takes element 0, and
        // the keys there are compared as a whole list: a missing, extra or moved key fails. The
        // empty path means the root.
        const QString script = QStringLiteral(
            "import json, sys\n"
            "doc = json.load(open(sys.argv[1]), object_pairs_hook=lambda pairs: pairs)\n"
            "def get(node, path):\n"
            "    for part in path:\n"
            "        node = node[part] if isinstance(part, int) else dict(node)[part]\n"
            "    return [k for k, _ in node]\n"
            "checks = json.loads(sys.argv[2])\n"
            "bad = [(path, keys, get(doc, path)) for path, keys in checks if get(doc, path) != keys]\n"
            "print(bad)\n"
            "sys.exit(1 if bad else 0)\n");
        QProcess python;
        // Arguments go as a list without a shell, so the quotes and line breaks in the checks need
        // no escaping. The script sees the file as argv[1] and the checks as argv[2].
        python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file, checks});
        // Also false when python3 cannot be started, so the test needs it on the path.
        ASSERT_TRUE(python.waitForFinished(30000));
        // A mismatch exits with 1 and prints the differing paths to standard output; a path that
        // does not exist raises an error whose trace goes to standard error, so both are shown.
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardOutput().toStdString()
                                        << python.readAllStandardError().toStdString();
    }
};

TEST_F(PayloadTest, SignedSaleWithLinesAndTenders)
{
    OrdersCompanion order = OrdersCompanion::insert(QStringLiteral("R-100"), QStringLiteral("completed"));
    order.id = -5;
    order.referenceNumber = QStringLiteral("R-100");
    order.paymentMethod = QStringLiteral("card");
    // Chosen for rounding: in doubles 0.3 - 0.1 gives 0.19999999999999998, while 30 - 10 halalas
    // gives 20, sent as 0.2.
    order.subtotal = 0.3;
    order.discountAmount = 0.1;
    order.taxableAmount = 99.0; // never sent
    order.totalPrice = 0.23;
    order.customerId = -4;
    order.posSessionId = 3;
    order.createdAt = QDateTime(QDate(2025, 3, 1), QTime(9, 59, 58), Qt::UTC);
    // The two times differ so the test can tell their sources apart: completion at 10:00 UTC
    // becomes client_created_at 13:00+03:00, and creation at 09:59:58 UTC becomes created_at, kept
    // in UTC.
    order.completedAt = QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC);
    run(db().insert(order));
    OrderItemsCompanion line = OrderItemsCompanion::insert(2);
    line.orderId = -5;
    line.itemId = 11;
    line.name = QStringLiteral("Tea");
    line.price = 0.15;
    run(db().insert(line));
    // In order, the expected last four digits are 0000 without a receipt, 1234 from the masked
    // pan, 0000 for a pan of two digits, 9876 from card_number when pan is null, and 0000 for text
    // that is not JSON.
    const std::pair<const char*, const char*> tenders[] = {
        {"Cash", nullptr}, {"card", R"({"pan": "4111 11** **** 1234"})"}, {"card", R"({"pan": "12"})"},
        {"card", R"({"pan": null, "card_number": "5555444433339876"})"}, {"card", "not json"}};
    for (const auto& [method, receipt] : tenders) {
        OrderTendersCompanion tender = OrderTendersCompanion::insert(-5, QString::fromUtf8(method), 0.23, QStringLiteral("approved"));
        if (receipt) {
            tender.receiptData = QString::fromUtf8(receipt);
        }
        run(db().insert(tender));
    }
    // Maps the order's local customer -4 to the back-end id. It is stored as the text '812' but
    // must be sent as the number 812, since a Json string would not equal it.
    sql(QStringLiteral("INSERT INTO id_map (entity_type, local_id, backend_id) VALUES ('customer', '-4', '812')"));
    // The last argument equals the order's reference number, which links the signed document to
    // the sale and gives the payload its zatca part.
    addDocument(QStringLiteral("U1"), 1, 7, QStringLiteral("R-100"));

    const Json payload = build(-5, QStringLiteral("order"));
    const Json& head = payload.at("order");
    // Comparing the dumped text shows the digits that are really sent.
    EXPECT_EQ(head.at("taxable_amount").dump(), "0.2") << "riyals through halalas, not 0.19999…";
    EXPECT_EQ(head.at("customer_id"), 812);
    EXPECT_EQ(head.at("client_created_at"), "2025-03-01T13:00:00+03:00");
    EXPECT_EQ(head.at("created_at"), "2025-03-01T09:59:58.000Z");
    EXPECT_EQ(head.at("source"), "pos");
    std::vector<std::string> lastFour;
    std::vector<Json> schemes;
    for (const Json& tender : payload.at("payment_tenders")) {
        // The conversion to std::string throws unless the value is a string, so a null or a number
        // would fail here.
        lastFour.push_back(tender.at("last_four_digits_of_card_number"));
        schemes.push_back(tender.at("card_scheme"));
    }
    EXPECT_EQ(lastFour, (std::vector<std::string>{"0000", "1234", "0000", "9876", "0000"}));
    // The cash tender gets "N/A" although its method is written "Cash"; a card whose receipt names
    // no scheme gets null.
    EXPECT_EQ(schemes[0], "N/A");
    EXPECT_TRUE(schemes[1].is_null());
    EXPECT_TRUE(QString::fromStdString(payload.at("zatca").at("issued_at")).endsWith(QStringLiteral("+03:00")));

    // For lists, the key order is checked on the first element.
    expectKeyOrders(payload, QStringLiteral("signed_sale"), QStringLiteral(R"([
        [[], ["zatca", "order", "order_lines", "payment_tenders"]],
        [["zatca"], ["invoice_uuid", "invoice_number", "document_type", "icv", "pih", "invoice_hash", "signature",
                     "qr_tlv_base64", "signed_xml_base64", "certificate_fingerprint", "issued_at", "xml_profile_version"]],
        [["order"], ["uuid", "reference_number", "status", "payment_method", "total_price", "total_due", "subtotal",
                     "taxable_amount", "subtotal_incl_tax", "tax_amount", "discount_amount", "pos_order_qr_code",
                     "customer_id", "pos_session_id", "source", "send_to_pos", "note", "created_at", "client_created_at"]],
        [["order_lines", 0], ["item_id", "name", "price", "price_incl_tax", "quantity", "tax_percent", "tax_amount",
                              "subtotal", "discount_amount", "taxable_amount", "row_total", "row_total_incl_tax",
                              "standard_code"]],
        [["payment_tenders", 0], ["method", "amount", "status", "customer_ref", "intent_uuid", "transaction_uuid",
                                  "approval_code", "last_four_digits_of_card_number", "card_scheme", "meta"]]])"));
}

TEST_F(PayloadTest, UnsignedSaleCreditNoteAndCustomer)
{
    addOrder(-6, QStringLiteral("R-101"));
    // No document was added for R-101, so the zatca key must be absent altogether, not null.
    const Json unsignedSale = build(-6, QStringLiteral("order"));
    EXPECT_FALSE(unsignedSale.contains("zatca"));
    EXPECT_EQ(unsignedSale.at("order").at("taxable_amount"), 0.0);

    // The return's id 4 ties the line, the refund and the build call together, while its CN-UUID
    // is what the signed document refers to.
    addReturn(4, QStringLiteral("CN-UUID"), QStringLiteral("R-101"), 3);
    PosReturnLinesCompanion line = PosReturnLinesCompanion::insert(4, 2, QStringLiteral("Tea"), 1, 10.0, 0.0, 10.0, 1.5,
                                                                   11.5, 15.0, QStringLiteral("S"));
    run(db().insert(line));
    PosReturnRefundsCompanion refund = PosReturnRefundsCompanion::insert(4, QStringLiteral("cash"), 11.5);
    refund.source = QStringLiteral("drawer");
    run(db().insert(refund));
    addDocument(QStringLiteral("U1"), 1, 8, QStringLiteral("CN-UUID"), QStringLiteral("credit_note"));
    const Json creditNote = build(4, QStringLiteral("credit_note"));
    // The name and amounts of the stored line are not sent, just its original line number 2 and
    // the quantity. The text comparison also fixes the key order and the whole number 1 rather
    // than 1.0.
    EXPECT_EQ(creditNote.at("lines").dump(), R"([{"original_line_number":2,"quantity":1}])");

    CustomersCompanion customer = CustomersCompanion::insert(QStringLiteral("c-uuid"), QStringLiteral("g"),
                                                             QStringLiteral("Sara A"), QStringLiteral("0501234567"));
    customer.id = -2;
    // Built without a time zone, so it is local time; the expected text carries neither Z nor an
    // offset, which keeps the birth date from shifting by a day.
    customer.dateOfBirth = QDateTime(QDate(1990, 5, 1), QTime(0, 0));
    run(db().insert(customer));
    const Json customerPayload = build(-2, QStringLiteral("customer"));
    EXPECT_EQ(customerPayload.at("customer").at("date_of_birth"), "1990-05-01T00:00:00.000");
    // Wrapping both payloads lets one Python run check them. In the path "customer", "customer"
    // the first name is this wrapper's and the second is the payload's own.
    Json both = Json::object();
    both["credit_note"] = creditNote;
    both["customer"] = customerPayload;
    expectKeyOrders(both, QStringLiteral("credit_note_and_customer"), QStringLiteral(R"([
        [["credit_note"], ["original_invoice_uuid", "reason", "lines", "refund_tenders", "zatca"]],
        [["credit_note", "refund_tenders", 0], ["method", "source", "amount"]],
        [["customer", "customer"], ["phone_number", "full_name", "first_name", "last_name", "email", "language",
                                    "gender", "date_of_birth", "national_id", "type", "main_location_id"]]])"));

    // An id with no row gives no payload, and so does an unknown type even though order -6 exists.
    // An id that is not a number throws instead. These call the builder directly because the
    // helper expects a payload.
    EXPECT_EQ(run(builder().build(QStringLiteral("-99"), QStringLiteral("order"))), std::nullopt);
    EXPECT_EQ(run(builder().build(QStringLiteral("-6"), QStringLiteral("refund"))), std::nullopt);
    EXPECT_THROW(run(builder().build(QStringLiteral("abc"), QStringLiteral("order"))), std::invalid_argument);
}

} // namespace
} // namespace zarvo::test
