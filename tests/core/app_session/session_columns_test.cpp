// The tenant row's JSON columns read straight from their text must read
// exactly what the parsed document reads: every row below is decoded both
// ways and the two results compared in full (key order of kept objects
// included). `straight` says whether the one-pass reader reads the text
// itself; where it does not, the decoder's answer is the document's.

#include "core/app_session/data/session_mappers.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::session_columns;

namespace {

// One stored text and what to expect of it. `straight` says only that the one-pass reader deals
// with the text itself, not that the mapping accepts it: "the key missing" is marked true,
// although a solution without its key is refused and logged in the last test.
struct Row {
    const char* name;
    QString text;
    bool straight;
};

// The textOf overloads turn each kind of result into one string, so a single comparison covers all
// the printed fields and a failure shows both sides. Here the order of elements and the key order
// of kept objects are part of the text; no solutions give "[]".
QString textOf(const TenantSolutions& solutions)
{
    QStringList parts;
    for (const TenantSolution& solution : solutions) {
        parts << solution.toJson();
    }
    return QStringLiteral("[%1]").arg(parts.join(u','));
}

// An empty result prints as "none", which no JSON object can equal, so a refused type is not
// mistaken for one with default values.
QString textOf(const std::optional<FunctionTypeOption>& type)
{
    return type ? type->toJson() : QStringLiteral("none");
}

QString textOf(const std::vector<DepartmentEntity>& departments)
{
    QStringList parts;
    for (const DepartmentEntity& department : departments) {
        parts << QStringLiteral("%1|%2|%3").arg(department.id).arg(department.name).arg(department.isLeader);
    }
    return parts.join(u';');
}

QString textOf(const PerTenantUser& user)
{
    // The two texts go in through one arg call, so a "%3" inside an employee number stays as it is
    // and is not replaced by the role.
    return QStringLiteral("%1|%2|%3")
        .arg(user.userId)
        .arg(user.employeeIdNumber.value_or(QStringLiteral("none")), user.role.value_or(QStringLiteral("none")));
}

// Runs each text through three routes: the document reader gives the reference, the public decoder
// must equal it, and the one-pass reader must too whenever it returns a value. The result types
// are left open; a new column needs only a textOf overload and its three functions.
template <class Straight, class Document, class Decode>
void expectAgreement(const std::vector<Row>& rows, Straight straight, Document document, Decode decode)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString expected = textOf(document(row.text));
        // Checked for rows the one-pass reader declines as well, which covers the decoder's way
        // back to the document.
        EXPECT_EQ(textOf(decode(row.text)), expected);
        const auto read = straight(row.text);
        // Without this check, a one-pass reader that declined everything would still pass, since
        // the decoder would quietly give the document's answer each time.
        EXPECT_EQ(read.has_value(), row.straight);
        if (read) {
            EXPECT_EQ(textOf(*read), expected);
        }
    }
}

// An extra value nested so that the whole text is `depth` levels deep.
QString nestedTo(int depth)
{
    // The outer list and its object take two levels. A depth of 128 therefore needs 126 inner
    // lists, and 129 needs 127.
    const int lists = depth - 2;
    return QStringLiteral(R"([{"key":"a","x":%1%2}])").arg(QString(lists, u'['), QString(lists, u']'));
}

const QString kByteOrderMark = QString(QChar(0xFEFF));
// The first half of a surrogate pair with no second half. It is built from its code unit because a
// string literal cannot name a lone surrogate.
const QString kLoneHalf = QString(QChar(0xD83D));

} // namespace

TEST(SessionColumns, SolutionsReadStraightAsTheDocumentReadsThem)
{
    const std::vector<Row> rows{
        {"as stored", QStringLiteral(R"([{"key":"pos","name":{"en":"Point of sale","ar":"نقاط البيع"}},{"key":"orders","name":{}}])"), true},
        {"escapes", QStringLiteral(R"([{"key":"a\"b\\c\/d\u0041\n","name":{"en":"tab\there","ar":"\u0646\u0642\u0627\u0637"}}])"), true},
        {"an escaped pair of halves", QStringLiteral(R"([{"key":"\ud83d\ude00","name":{"\ud83d\ude00":"x"}}])"), true},
        {"a pair as it is", QStringLiteral(R"([{"key":"😀","name":{"ar":"حل 😀"}}])"), true},
        {"blanks everywhere", QStringLiteral(" [ { \"key\" : \"a\" ,\t\"name\" :\r\n{ \"en\" : \"A\" } } ] \n"), true},
        {"a key with an escape", QStringLiteral(R"([{"k\u0065y":"a"}])"), true},
        {"the key missing", QStringLiteral(R"([{"key":"a"},{"name":{"en":"B"}}])"), true},
        {"the key null", QStringLiteral(R"([{"key":null,"name":{}}])"), true},
        {"keys of other kinds", QStringLiteral(R"([{"key":7},{"key":1.5},{"key":true},{"key":{"b":1,"a":[2]}}])"), true},
        {"the name missing or null", QStringLiteral(R"([{"key":"a"},{"key":"b","name":null}])"), true},
        {"a name that is a text", QStringLiteral(R"([{"key":"a","name":"POS"}])"), true},
        {"a name that is a list", QStringLiteral(R"([{"key":"a","name":["POS"]}])"), true},
        {"a name of mixed values", QStringLiteral(R"([{"key":"a","name":{"en":"A","n":1.5e2,"o":{"z":[1,null,false]},"t":true}}])"), true},
        {"a name repeating a key", QStringLiteral(R"([{"key":"a","name":{"en":"A","ar":"ب","en":"C"}}])"), true},
        {"extra keys", QStringLiteral(R"([{"extra":[1,{"x":null},"y"],"key":"a","more":-0.5e-3,"name":{}}])"), true},
        {"other elements passed over", QStringLiteral(R"(["x",1,null,true,[{"key":"no"}],{"key":"a"}])"), true},
        {"an integer past 64 bits", QStringLiteral(R"([{"key":"a","n":123456789012345678901234567890}])"), true},
        {"nested to the limit", nestedTo(128), true},
        {"nested past the limit", nestedTo(129), false},
        {"a repeated key", QStringLiteral(R"([{"key":"a","key":"b"}])"), false},
        {"a trailing comma", QStringLiteral(R"([{"key":"a"},])"), false},
        {"unclosed", QStringLiteral(R"([{"key":"a"})"), false},
        {"something after", QStringLiteral(R"([{"key":"a"}] x)"), false},
        {"an object, not a list", QStringLiteral(R"({"key":"a"})"), false},
        {"no text", QString(), false},
        {"a number past a double", QStringLiteral(R"([{"key":"a","n":1e400}])"), false},
        {"a lone escaped half", QStringLiteral(R"([{"key":"\ud83d"}])"), false},
        {"a lone half as it is", QStringLiteral(R"([{"key":"%1"}])").arg(kLoneHalf), false},
        {"a raw line break in a text", QStringLiteral("[{\"key\":\"a\nb\"}]"), false},
        {"a leading zero", QStringLiteral(R"([{"key":"a","n":01}])"), false},
        {"a misspelt literal", QStringLiteral(R"([{"key":"a","n":nul}])"), false},
        {"a byte-order mark", kByteOrderMark + QStringLiteral(R"([{"key":"a"}])"), false},
    };
    // A new row needs the right `straight` value, but no expected result: that is worked out from
    // the document reader at run time.
    expectAgreement(rows, &solutionsStraight, &solutionsFromDocument, &decodeSolutions);
}

TEST(SessionColumns, FunctionTypesReadStraightAsTheDocumentReadsThem)
{
    // The first row is written by the type's own toJson, so it follows the stored form when fields
    // change. The label puts "en" before "ar", so a reader that sorted the keys would show up in
    // the comparison.
    FunctionTypeOption stored;
    stored.key = QStringLiteral("cashier");
    stored.label = Json{{"en", "Cashier"}, {"ar", "كاشير"}};
    stored.features.posEnabled = true;
    stored.features.availableShippingMethods = ShippingMethodsAvailability{true, false, true};
    // Flags and texts of the wrong kind are still marked true: the one-pass reader must treat 1,
    // "yes", 2.5 or a list just as the document reader does, whether that means converting or
    // refusing. Unknown keys are passed over at the top, in the features and in the shipping
    // methods. A switch repeated inside `features` makes the reader decline, so the rule on
    // repeated keys reaches nested objects whose fields are mapped.
    const std::vector<Row> rows{
        {"as stored", stored.toJson(), true},
        {"Arabic and escapes", QStringLiteral(R"({"key":"كاشير","label":{"ar":"\u0643\u0627\u0634","en":"Cash\"ier"}})"), true},
        {"flags of every kind", QStringLiteral(R"({"key":"k","features":{"has_pin_code":1,"allow_order_delivery":"true","pos_enabled":0,"allow_source_location":"yes","allow_fulfilling_order":2.5}})"), true},
        {"a flag that is a list", QStringLiteral(R"({"key":"k","features":{"pos_enabled":[]}})"), true},
        {"texts of other kinds", QStringLiteral(R"({"key":5,"features":{"inventory_handling":12,"on_site_delivery_visibility":{"a":true}}})"), true},
        {"features null", QStringLiteral(R"({"key":"k","features":null})"), true},
        {"features missing", QStringLiteral(R"({"key":"k"})"), true},
        {"features that are a text", QStringLiteral(R"({"key":"k","features":"all"})"), true},
        {"shipping methods", QStringLiteral(R"({"key":"k","features":{"available_shipping_methods":{"home_delivery":true,"store_pickup":null,"on_site_delivery":"true"}}})"), true},
        {"shipping methods null", QStringLiteral(R"({"key":"k","features":{"available_shipping_methods":null}})"), true},
        {"shipping methods that are a list", QStringLiteral(R"({"key":"k","features":{"available_shipping_methods":[1]}})"), true},
        {"a label that is a text", QStringLiteral(R"({"key":"k","label":"Cashier"})"), true},
        {"the key missing", QStringLiteral(R"({"label":{}})"), true},
        {"the key null", QStringLiteral(R"({"key":null})"), true},
        {"extra keys at each level", QStringLiteral(R"({"x":[{}],"key":"k","features":{"new_switch":true,"available_shipping_methods":{"drone":true}}})"), true},
        {"a repeated switch", QStringLiteral(R"({"key":"k","features":{"pos_enabled":true,"pos_enabled":false}})"), false},
        {"a list, not an object", QStringLiteral(R"([{"key":"k"}])"), false},
        {"something after", QStringLiteral(R"({"key":"k"} {})"), false},
        {"unclosed", QStringLiteral(R"({"key":"k","label":{})"), false},
    };
    expectAgreement(
        rows, &functionTypeStraight, &functionTypeFromDocument,
        [](const QString& text) { return decodeFunctionType(text); });
}

TEST(SessionColumns, DepartmentsAndTheTenantsUserReadStraightAsTheDocumentReadsThem)
{
    // The two large ids lie on either side of a limit. 9223372036854775808 is one more than the
    // largest signed 64-bit integer, while the same digits with a minus sign are exactly the
    // smallest one and fit. Reading the digits as a positive number first and negating afterwards
    // would overflow on that value.
    const std::vector<Row> departments{
        {"as stored", QStringLiteral(R"([{"id":3,"name":"Sales","is_leader":false},{"id":4,"name":"المبيعات","is_leader":true}])"), true},
        {"escapes", QStringLiteral(R"([{"id":3,"name":"\u0627\u0644 \"A\""}])"), true},
        {"the leader null", QStringLiteral(R"([{"id":3,"name":"S","is_leader":null}])"), true},
        {"a leader that is a text", QStringLiteral(R"([{"id":3,"name":"S","is_leader":"yes"}])"), true},
        {"an id with a point", QStringLiteral(R"([{"id":3.0,"name":"S"}])"), true},
        {"an id that is a text", QStringLiteral(R"([{"id":"3","name":"S"}])"), true},
        {"an id past 64 bits", QStringLiteral(R"([{"id":9223372036854775808,"name":"S"}])"), true},
        {"the least id", QStringLiteral(R"([{"id":-9223372036854775808,"name":"S"}])"), true},
        {"a name that is a number", QStringLiteral(R"([{"id":3,"name":7}])"), true},
        {"the name null", QStringLiteral(R"([{"id":3,"name":null}])"), true},
        {"extra keys and other elements", QStringLiteral(R"([1,"x",{"id":3,"name":"S","extra":{"a":[]}}])"), true},
        {"a repeated id", QStringLiteral(R"([{"id":3,"id":4,"name":"S"}])"), false},
        {"unclosed", QStringLiteral(R"([{"id":3,"name":"S"})"), false},
    };
    expectAgreement(departments, &departmentsStraight, &departmentsFromDocument, &decodeDepartments);

    // In "extra keys" a `role` also appears inside the skipped list. It must neither count as a
    // repeat nor replace the outer role: repeats are judged within one object, as the row with two
    // roles side by side shows.
    const std::vector<Row> users{
        {"as stored", QStringLiteral(R"({"user_id":7,"employee_id_number":"E-1","role":"مدير"})"), true},
        {"nulls and missing keys", QStringLiteral(R"({"user_id":null,"role":null})"), true},
        {"an id that is a text", QStringLiteral(R"({"user_id":"7","role":"r"})"), true},
        {"an id with a fraction", QStringLiteral(R"({"user_id":7.5,"role":"r"})"), true},
        {"a role that is a number", QStringLiteral(R"({"user_id":7,"role":1})"), true},
        {"extra keys", QStringLiteral(R"({"user_id":7,"extra":[{"role":1}],"role":"r\u00e9"})"), true},
        {"a repeated role", QStringLiteral(R"({"role":"a","role":"b"})"), false},
        {"a list", QStringLiteral(R"([{"user_id":7}])"), false},
    };
    expectAgreement(users, &perTenantUserStraight, &perTenantUserFromDocument,
                    [](const QString& text) { return decodePerTenantUser(text); });
}

// A stored column a mapping rule refuses reads as empty, and the log says
// which column and why, once, whichever reader refused it.
TEST(SessionColumns, ARefusedColumnIsLoggedOnceWithItsCause)
{
    // The decoders return different types, so each is wrapped in a function that drops its result;
    // what is compared here is the log alone.
    struct Case {
        const char* name;
        std::function<void(const QString&)> decode;
        QString text;
        const char* line; // none: the column reads, nothing is logged
    };
    // The first two cases break the same rule by different routes. In the second, the element
    // without a key comes first and the repeated key after it sends the text to the document
    // reader. A one-pass reader that logged the missing key before declining would produce the
    // line twice. The departments are paired in the same way, with a repeated id forcing the
    // document route.
    const std::vector<Case> cases{
        {"solutions read straight", [](const QString& t) { (void)decodeSolutions(t); },
         QStringLiteral(R"([{"key":"a"},{"name":{"en":"B"}}])"),
         R"(The stored tenant solutions does not decode: "key" is required)"},
        {"solutions read as a document", [](const QString& t) { (void)decodeSolutions(t); },
         QStringLiteral(R"([{"name":{"en":"B"}},{"key":"a","key":"b"}])"),
         R"(The stored tenant solutions does not decode: "key" is required)"},
        {"solutions that read", [](const QString& t) { (void)decodeSolutions(t); },
         QStringLiteral(R"([{"key":"a"}])"), nullptr},
        {"a function type without its key", [](const QString& t) { (void)decodeFunctionType(t); },
         QStringLiteral(R"({"label":{}})"), R"(The stored function type does not decode: "key" is required)"},
        {"a department read straight", [](const QString& t) { (void)decodeDepartments(t); },
         QStringLiteral(R"([{"id":3,"name":"S","is_leader":"yes"}])"),
         R"(The stored departments does not decode: "is_leader" is not a flag)"},
        {"a department read as a document", [](const QString& t) { (void)decodeDepartments(t); },
         QStringLiteral(R"([{"id":3,"id":4}])"), "The stored departments does not decode: a department needs its id and name"},
        {"a user whose role is a number", [](const QString& t) { (void)decodePerTenantUser(t); },
         QStringLiteral(R"({"user_id":7,"role":1})"), "The stored per-tenant user does not decode: not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, set up before decoding, keeps the counts of one case out of
        // the next.
        test::LogCapture log;
        c.decode(c.text);
        if (!c.line) {
            EXPECT_EQ(log.count(QStringLiteral("does not decode")), 0);
            continue;
        }
        // The general phrase is counted first, so a second refusal line with some other cause
        // fails too; the full line then pins the column and the reason.
        EXPECT_EQ(log.count(QStringLiteral("does not decode")), 1);
        EXPECT_EQ(log.count(QString::fromUtf8(c.line)), 1);
    }
}
