/*
 * Pins how text is made fit for the log: redactSecrets masks the values of secret keys inside free
 * text, and AppBlocObserver turns events and state changes into short records. The first half runs
 * a table of inputs and expected outputs, one test per pair. The second half feeds text such as
 * Name(field: value) and expects values to become their lengths unless the field is listed as
 * loggable. Together the cases fix the order of the steps: secrets are masked first, the text is
 * then shaped, and the result is cut to its limit last.
 */
#include "core/logging/app_bloc_observer.h"
#include "core/logging/redact.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zarvo;

namespace {

struct Case {
    const char* input;
    const char* expected;
};

// Keeps the discovered test names readable: the start of the input.
void PrintTo(const Case& c, std::ostream* out)
{
    std::string label;
    for (const char* p = c.input; *p && label.size() < 32; ++p) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes. PIN=4321 is labelled PIN_4321.
        label += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    *out << label;
}

class RedactSecrets : public ::testing::TestWithParam<Case> {};

TEST_P(RedactSecrets, MasksOnlySecretValues)
{
    EXPECT_EQ(redactSecrets(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedactSecrets,
    ::testing::Values(
        // only the pin's value goes; the comma and the next pair stay
        Case{"OpenSession(pin: 1234, employeeId: 7)", "OpenSession(pin: ***, employeeId: 7)"},
        // single-quoted value after api_key= is replaced with its quotes
        Case{"config(api_key='k-998877' region: eu)", "config(api_key=*** region: eu)"},
        // a quoted key keeps its quotes; a quoted value goes with its quotes
        Case{R"({"password":"hunter2","user":"sara"})", R"({"password":***,"user":"sara"})"},
        // unquoted value runs up to, not including, the closing parenthesis
        Case{"Unlock(passcode: 9911)", "Unlock(passcode: ***)"},
        Case{"Save(secret=abc def}", "Save(secret=***}"},
        // a key that only begins with a secret word is not a secret
        Case{"Page(tokens: 5, pinned: true)", "Page(tokens: 5, pinned: true)"},
        // camelCase and snake_case keys
        Case{"Session(userToken: eyJhbGciOi, name: x)", "Session(userToken: ***, name: x)"},
        Case{"reply {access_token: abc.def, expires: 3600}", "reply {access_token: ***, expires: 3600}"},
        Case{"Card(jwt: aaa.bbb.ccc)", "Card(jwt: ***)"},
        Case{"Verify(otp: 482913)", "Verify(otp: ***)"},
        Case{"Tenant(apiKey: \"zz\", API_KEY=yy, api key: qq)", "Tenant(apiKey: ***, API_KEY=***, api key: ***)"},
        Case{"Authorization: Bearer abc.def.ghi\nAccept: */*", "Authorization: ***\nAccept: */*"},
        Case{"PIN=4321", "PIN=***"},
        // a secret nested inside a harmless key's value is still found
        Case{"error: request failed, body: password=abc", "error: request failed, body: password=***"},
        Case{"message: login with password: abc", "message: login with password: ***"},
        Case{"no secrets here: 12", "no secrets here: 12"}));

TEST(ObserverRecords, AnEventIsLoggedByItsShapeNeverByWhatWasTyped)
{
    struct Row {
        const char* name;
        const char* text;
        // Fields whose values may be logged as text. Listing a secret does not reveal it: pin is
        // listed in one row and still comes out as ***.
        QStringList loggedFields;
        const char* logged;
    };
    // A size counts the characters of one top-level value, so LoginParams(phone: 0551234567, kind:
    // phone) gives 43 with its inner comma included. Text that does not have the form of a class
    // is replaced whole: Search:0551234567 becomes <17>, 7 characters before the number and 10 in
    // it. A comma typed into a value does split it, but both parts are still reduced to sizes.
    const std::vector<Row> rows{
        {"every value becomes its size", "OrdersEvent.search(query: 0551234567, page: 2)", {},
         "OrdersEvent.search(query: <10>, page: <1>)"},
        {"a field marked safe keeps its value", "OrdersEvent.search(query: 0551234567, page: 2)",
         {QStringLiteral("page")}, "OrdersEvent.search(query: <10>, page: 2)"},
        {"a nested value is one value", "Login(params: LoginParams(phone: 0551234567, kind: phone), remember: true)", {},
         "Login(params: <43>, remember: <4>)"},
        {"a secret is masked before it is measured", "Unlock(pin: 4321, employeeId: 7)", {QStringLiteral("pin")},
         "Unlock(pin: ***, employeeId: <1>)"},
        {"an event without fields keeps its name", "CardPaymentEvent.connect()", {}, "CardPaymentEvent.connect()"},
        {"text that is not a class's form is its size", "0551234567, 966", {}, "<15>"},
        {"a typed comma does not open a field", "Search(query: 05, 51234567)", {}, "Search(query: <2>, <8>)"},
        {"a qualified class name stays", "zarvo::OrdersEvent.reload()", {}, "zarvo::OrdersEvent.reload()"},
        {"a value after a colon is no class name", "Search:0551234567", {}, "<17>"},
        {"a value after a point is no class name", "query.0551234567", {}, "<16>"},
        {"nor is a value in a head", "Search:0551234567(page: 2)", {QStringLiteral("page")}, "<26>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString record = AppBlocObserver::eventRecord(
            QStringLiteral("OrdersBloc"), EventInfo{QStringLiteral("Search"), QString::fromUtf8(row.text), row.loggedFields});
        const QStringList lines = record.split(u'\n');
        // Stops the test on a wrong count, because the checks below index both lines.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral("Bloc: OrdersBloc | Search"));
        EXPECT_EQ(lines[1], QStringLiteral("Event: ") + QString::fromUtf8(row.logged));
    }
}

TEST(ObserverRecords, ALongEventIsCutTo200AfterItIsShaped)
{
    QString text = QStringLiteral("Bulk(");
    // Each pair shrinks from 19 characters to the 13 of "field: <10>, ", so the shaped text is
    // still 795 characters long and has to be cut.
    for (int i = 0; i < 60; ++i) {
        text += QStringLiteral("field: 0551234567, ");
    }
    text += QStringLiteral("last: 1)");
    const QString record = AppBlocObserver::eventRecord(QStringLiteral("PosOrdersBloc"),
                                                        EventInfo{QStringLiteral("Bulk"), text});
    // Drops the 7 characters of "Event: ". value(1) gives an empty string when there is no second
    // line, so the size check fails without an index out of range.
    const QString body = record.split(u'\n').value(1).mid(7);
    EXPECT_EQ(body.size(), 200);
    EXPECT_FALSE(body.contains(QStringLiteral("55")));
}

TEST(ObserverRecords, TransitionHasThreeLinesAndTheStateByItsShapeCutTo100)
{
    TransitionInfo t;
    t.eventClassName = QStringLiteral("SignIn");
    t.currentStateClassName = QStringLiteral("Initial");
    t.nextStateClassName = QStringLiteral("Authenticated");
    // The raw text is over 300 characters long, yet step at its end is still logged, because the
    // limit of 100 applies to the shaped text, here 60 characters. The token gives <3> because its
    // value became *** before it was measured and the field is not listed.
    t.nextStateText = QStringLiteral("Authenticated(token: 'abc.def', phone: 0551234567, user: ") + QString(300, u'u') +
                      QStringLiteral(", step: 3)");
    t.loggedFields = QStringList{QStringLiteral("step")};
    const QString record = AppBlocObserver::transitionRecord(QStringLiteral("AuthBloc"), t);
    const QStringList lines = record.split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Bloc: AuthBloc | SignIn"));
    EXPECT_EQ(lines[1], QStringLiteral("Transition: Initial => Authenticated"));
    EXPECT_EQ(lines[2], QStringLiteral("New State: Authenticated(token: <3>, phone: <10>, user: <300>, step: 3)"));
    // Forty pairs of "x: 1, " keep the shaped text well past 100 characters. The limit covers the
    // state's text alone, so the whole line is 11 + 100 = 111 characters long.
    t.nextStateText = QStringLiteral("Big(") + QString(40, u'a').replace(u'a', QStringLiteral("x: 1, ")) + QStringLiteral("y: 2)");
    EXPECT_EQ(AppBlocObserver::transitionRecord(QStringLiteral("AuthBloc"), t).split(u'\n')[2].size(),
              int(QStringLiteral("New State: ").size()) + 100);
}

} // namespace
