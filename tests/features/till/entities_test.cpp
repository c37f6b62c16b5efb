// The sale's values: line amounts in their rounding order, VAT rates, tender
// statuses, and the catalogue and configuration decoders.

#include "features/till/domain/entities/catalog_entities.h"
#include "features/till/domain/entities/configuration_entities.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till/domain/entities/pos_decode.h"
#include "features/till/domain/entities/pos_order_entity.h"
#include "features/till/domain/entities/tender_entity.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Builds a cart line with item id 1 and no name or note, so lines made here differ only in the
// four arguments. Price is in riyals as a double, and rate and discount are percentages: 15 means
// 15 %.
PosCartLineEntity line(qint64 quantity, double price, double rate, double discount)
{
    PosCartLineEntity l;
    l.itemId = 1;
    l.quantity = quantity;
    l.unitPrice = price;
    l.vatRate = rate;
    l.discountPercent = discount;
    return l;
}

// Builds a tender of 100 halalas (1.00). The method text is passed on as given, because its letter
// case decides whether the tender counts as a card.
TenderEntity tenderOf(const QString& method, TenderStatus status)
{
    TenderEntity tender;
    tender.id = QStringLiteral("t");
    tender.method = method;
    tender.amount = Halalas(100);
    tender.status = status;
    return tender;
}

// Each amount is rounded to the halala before the next is derived from it. For 3 × 3.335 the
// subtotal 10.005 becomes 10.01, 10 % of it is 1.00, the net is 9.01 and its VAT 1.35. Rounding
// only at the end would give a net of 9.00.
TEST(SaleEntities, LineAmountsRoundSubtotalThenDiscountThenNetThenVat)
{
    // Expected amounts are text with two decimals, so the comparison also covers how an amount is
    // formatted.
    struct Row {
        PosCartLineEntity line;
        const char *subtotal, *discount, *net, *vat;
    };
    // The last row multiplies before it rounds: 2 × 0.005 is 0.01, where rounding the unit price
    // up first would give 0.02. A full discount and a zero price both end in zero VAT.
    const Row rows[] = {
        {line(3, 9.99, 15, 10), "29.97", "3.00", "26.97", "4.05"},
        {line(3, 3.335, 15, 10), "10.01", "1.00", "9.01", "1.35"},
        {line(1, 20, 15, 100), "20.00", "20.00", "0.00", "0.00"},
        {line(1, 0, 15, 50), "0.00", "0.00", "0.00", "0.00"},
        {line(2, 0.005, 15, 0), "0.01", "0.00", "0.01", "0.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line.toString().toStdString());
        EXPECT_EQ(row.line.lineSubtotal().text(), QString::fromLatin1(row.subtotal));
        EXPECT_EQ(row.line.lineDiscount().text(), QString::fromLatin1(row.discount));
        EXPECT_EQ(row.line.lineTotal().text(), QString::fromLatin1(row.net));
        EXPECT_EQ(row.line.lineTax().text(), QString::fromLatin1(row.vat));
    }
}

// A rate below 1 is read as a fraction and multiplied by 100, so 0.15 gives 15 and 0.5 gives 50,
// while 1 stays 1 %. Negative, missing, NaN and infinite rates become 0 and so cannot spread into
// the totals.
TEST(SaleEntities, VatRatesAreNormalisedToPercent)
{
    const std::pair<std::optional<double>, double> rows[] = {
        {0.15, 15}, {15, 15}, {1, 1}, {0, 0}, {-5, 0}, {std::nullopt, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {0.5, 50}, {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& [in, out] : rows) {
        // Compared with a tolerance of a few units in the last place, because a fraction times 100
        // need not be exact in binary.
        EXPECT_DOUBLE_EQ(normalizeVatRate(in), out);
    }
}

TEST(SaleEntities, LinesCompareByQuantityPriceDiscountAndNote)
{
    PosCartLineEntity a = line(2, 5, 15, 0);
    PosCartLineEntity b = a;
    // VAT rate and name take no part in equality: b differs from a in both and is still equal. A
    // note alone makes the lines differ.
    b.vatRate = 0;
    b.name = QStringLiteral("other");
    EXPECT_EQ(a, b);
    b.note = QStringLiteral("gift");
    EXPECT_NE(a, b);
}

// Parsing ignores letter case but not spaces: "approved " with its trailing space is unknown and
// falls back to idle, as do null and missing text. "Failed" is read as atRisk.
TEST(SaleEntities, TenderStatusesParseLabelAndNeedRecheck)
{
    const std::pair<std::optional<QString>, TenderStatus> parsed[] = {
        {QStringLiteral("ATRISK"), TenderStatus::atRisk}, {QStringLiteral("Failed"), TenderStatus::atRisk},
        {QStringLiteral("approved "), TenderStatus::idle}, {QString(), TenderStatus::idle},
        {std::nullopt, TenderStatus::idle}, {QStringLiteral("Pending"), TenderStatus::pending},
        {QStringLiteral("DECLINED"), TenderStatus::declined},
    };
    for (const auto& [text, status] : parsed) {
        EXPECT_EQ(parseTenderStatus(text), status) << text.value_or(QStringLiteral("none")).toStdString();
    }
    // Runs through the five statuses. Cash needs no recheck in any of them, a card only while
    // pending or atRisk. With the last argument false the label is "Completed" whatever the
    // status, and nameOf must give a text that parses back to the same status.
    for (const TenderStatus status : {TenderStatus::idle, TenderStatus::pending, TenderStatus::approved,
                                      TenderStatus::declined, TenderStatus::atRisk}) {
        const TenderEntity cash = tenderOf(QStringLiteral("Cash"), status);
        const TenderEntity card = tenderOf(QStringLiteral("Card"), status);
        EXPECT_FALSE(cash.needsRecheck());
        EXPECT_EQ(card.needsRecheck(), status == TenderStatus::pending || status == TenderStatus::atRisk);
        EXPECT_EQ(localizedTenderStatus(status, true, false), QStringLiteral("Completed"));
        EXPECT_EQ(localizedTenderStatus(status, false, false), QStringLiteral("مكتمل"));
        EXPECT_EQ(parseTenderStatus(nameOf(status)), status);
    }
    // With the last argument true the status chooses the words, and the second argument chooses
    // English or Arabic.
    EXPECT_EQ(localizedTenderStatus(TenderStatus::atRisk, true, true), QStringLiteral("Check needed"));
    EXPECT_EQ(localizedTenderStatus(TenderStatus::idle, false, true), QStringLiteral("غير مرسل"));
    // "card" in lower case is cash.
    EXPECT_FALSE(tenderOf(QStringLiteral("card"), TenderStatus::pending).needsRecheck());
}

// Unusable input yields fewer fields or none, never an exception, in contrast to the strict till
// configuration below.
TEST(SaleEntities, ExtraFieldsNeverFail)
{
    // The value and labels are compared only in rows that expect one field, so rows expecting none
    // leave them empty.
    struct Row {
        std::optional<QString> text;
        size_t fields;
        QString value;
        QMap<QString, QString> labels;
    };
    // Blank labels and empty list elements are dropped, so ["M","","L"] reads "M, L". A lat/lng
    // object becomes its two numbers, another object "key: value" pairs without the empty ones. An
    // inactive entry, a blank value, a label that is not an object, or a top level that is not an
    // array gives no field.
    const Row rows[] = {
        {QStringLiteral(R"([{"label":{"en":"Size","ar":"  "},"value":["M","","L"]}])"), 1, QStringLiteral("M, L"),
         {{QStringLiteral("en"), QStringLiteral("Size")}}},
        {QStringLiteral(R"([{"label":{"en":"Pin"},"value":{"lat":24.7,"lng":46.6}}])"), 1, QStringLiteral("24.7, 46.6"),
         {{QStringLiteral("en"), QStringLiteral("Pin")}}},
        {QStringLiteral(R"([{"label":{"en":"X"},"value":{"a":"","b":2}}])"), 1, QStringLiteral("b: 2"),
         {{QStringLiteral("en"), QStringLiteral("X")}}},
        {QStringLiteral(R"([{"label":{"en":"X"},"value":true}])"), 1, QStringLiteral("true"), {{QStringLiteral("en"), QStringLiteral("X")}}},
        {QStringLiteral(R"([{"is_active":0,"label":{"en":"X"},"value":"v"}])"), 0, {}, {}},
        {QStringLiteral(R"([{"is_active":false,"label":{"en":"X"},"value":"v"}])"), 0, {}, {}},
        {QStringLiteral(R"([{"label":{"en":"X"},"value":"  "}])"), 0, {}, {}},
        {QStringLiteral(R"([{"label":"X","value":"v"}])"), 0, {}, {}},
        {QStringLiteral(R"([7, "x", null])"), 0, {}, {}},
        {QStringLiteral(R"({"label":{"en":"X"},"value":"v"})"), 0, {}, {}},
        {QStringLiteral("not json ["), 0, {}, {}},
        {QString(), 0, {}, {}},
        {std::nullopt, 0, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.value_or(QStringLiteral("none")).toStdString());
        const std::vector<ItemExtraField> fields = ItemExtraField::decode(row.text);
        // Stops this test on a wrong count, since fields[0] below would be out of range on an
        // empty list.
        ASSERT_EQ(fields.size(), row.fields);
        if (row.fields == 1) {
            EXPECT_EQ(fields[0].value, row.value);
            EXPECT_EQ(fields[0].labels, row.labels);
        }
    }
    // A language without a label falls back to English when there is one, otherwise to the Arabic
    // label.
    ItemExtraField arabicOnly{{{QStringLiteral("ar"), QStringLiteral("المقاس")}}, QStringLiteral("M")};
    EXPECT_EQ(arabicOnly.labelFor(QStringLiteral("fr")), QStringLiteral("المقاس"));
    ItemExtraField both{{{QStringLiteral("ar"), QStringLiteral("المقاس")}, {QStringLiteral("en"), QStringLiteral("Size")}}, QStringLiteral("M")};
    EXPECT_EQ(both.labelFor(QStringLiteral("fr")), QStringLiteral("Size"));
    EXPECT_EQ(both.labelFor(QStringLiteral("ar")), QStringLiteral("المقاس"));
    EXPECT_TRUE(ItemExtraField::isRightToLeft(QStringLiteral("أحمر")));
    EXPECT_FALSE(ItemExtraField::isRightToLeft(QStringLiteral("Red 42")));
}

// A value of the wrong type throws PosDecodeException rather than being dropped. Card acceptance
// depends on the exact method text: "Credit Card" counts, lower-case "card" does not.
TEST(SaleEntities, TillConfigurationDecodesStrictly)
{
    EXPECT_TRUE(PosConfigurationEntity::fromJsonString(QStringLiteral(R"({"payment_methods":["Cash","Credit Card"]})")).acceptsCard());
    EXPECT_FALSE(PosConfigurationEntity::fromJsonString(QStringLiteral(R"({"payment_methods":["card"]})")).acceptsCard());
    // List elements are treated more leniently than the fields that hold them: the number 7
    // becomes the method "7", and "x" among the rights does not make decoding fail.
    const PosConfigurationEntity full = PosConfigurationEntity::fromJsonString(QStringLiteral(
        R"({"id":4,"payment_methods":["Cash",7],"advanced_rights":[1,"2","x"],"advanced_rights_users":[{"id":3,"name":"A"}],"log_in_with_employees":true})"));
    EXPECT_EQ(full.id, 4);
    EXPECT_EQ(full.paymentMethods, (QStringList{QStringLiteral("Cash"), QStringLiteral("7")}));
    // In turn: text for a list, a number for a boolean, text for a number, a user that is not an
    // object, an array at the top level, and text that is not JSON.
    for (const char* bad : {R"({"payment_methods":"Cash"})", R"({"log_in_with_employees":1})", R"({"id":"4"})",
                            R"({"advanced_rights_users":[7]})", "[]", "nope"}) {
        EXPECT_THROW((void)PosConfigurationEntity::fromJsonString(QString::fromLatin1(bad)), PosDecodeException) << bad;
    }
}

// The record id may arrive as a number or as digits, and text that is no number leaves it unset
// instead of throwing. A numeric terminal id is kept as text.
TEST(SaleEntities, PaymentConfigurationReadsTextFormsAndMasksItsToken)
{
    const PaymentConfigEntity config = PaymentConfigEntity::fromJsonString(QStringLiteral(
        R"({"provider":"np","jwt":"eyJ.secret.token","terminal_record_id":"17","terminal_id":12345,"merchant_name":"","merchant_name_ar":"متجر"})"));
    EXPECT_EQ(config.terminalRecordId, 17);
    EXPECT_EQ(config.terminalId, QStringLiteral("12345"));
    EXPECT_EQ(config.merchantNameFor(QStringLiteral("en")), QStringLiteral("متجر"));
    // The token holds a recognisable word, so this fails if toString prints the token in full.
    EXPECT_FALSE(config.toString().contains(QStringLiteral("secret")));
    EXPECT_EQ(PaymentConfigEntity::fromJsonString(QStringLiteral(R"({"terminal_record_id":"x"})")).terminalRecordId, std::nullopt);
    EXPECT_EQ(PaymentConfigEntity::fromJsonString(QStringLiteral(R"({"terminal_record_id":17})")).terminalRecordId, 17);
    // The merchant name falls back in both directions: above, an empty English name gives the
    // Arabic one, and here an empty Arabic name gives the other.
    PaymentConfigEntity arabic;
    arabic.merchantName = QStringLiteral("Shop");
    arabic.merchantNameAr = QString();
    EXPECT_EQ(arabic.merchantNameFor(QStringLiteral("ar")), QStringLiteral("Shop"));
}

// The id is required and must be a number. Other fields may be absent, which leaves them empty,
// but a present one of the wrong type throws, such as the numeric email.
TEST(SaleEntities, CustomersDecodeWithTypesChecked)
{
    const PosCustomerEntity customer = PosCustomerEntity::fromJson(Json::parse(R"({"id":5,"phone_number":"0501"})"));
    EXPECT_EQ(customer.id, 5);
    EXPECT_EQ(customer.fullName, QString());
    EXPECT_EQ(customer.phoneNumber, QStringLiteral("0501"));
    for (const char* bad : {R"({"id":"5"})", R"({"id":5,"email":3})", R"({"full_name":"A"})"}) {
        EXPECT_THROW((void)PosCustomerEntity::fromJson(Json::parse(bad)), PosDecodeException) << bad;
    }
}

// Keys are addressed as [row][column], and column 3 of the sale keypad holds the mode keys.
// Passing false gives the Arabic captions. The row count is asserted first because the indexes
// below rely on it.
TEST(SaleEntities, KeypadsHaveTheirLayouts)
{
    const auto pos = KeypadKey::posKeypad(false);
    ASSERT_EQ(pos.size(), 4u);
    EXPECT_EQ(pos[0][3].label, QStringLiteral("الكمية"));
    EXPECT_EQ(pos[1][3].mode, KeypadMode::discount);
    EXPECT_EQ(KeypadKey::paymentKeypad()[2][3].value, 100.0);
    EXPECT_EQ(KeypadKey::scannerKeypad()[3][2].type, KeypadKeyType::backspace);
}

} // namespace
} // namespace zarvo
