#include "core/logging/app_bloc_observer.h"
#include "core/logging/redact.h"

#include <gtest/gtest.h>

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

TEST(ObserverRecords, EventIsMaskedBeforeItIsCutTo200)
{
    const QString text = QString(150, u'x') + QStringLiteral(", pin: 12345678901234567890, rest: ") + QString(400, u'y');
    const QString record = AppBlocObserver::eventRecord(QStringLiteral("PosOrdersBloc"),
                                                        EventInfo{QStringLiteral("OpenSession"), text});
    const QStringList lines = record.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Bloc: PosOrdersBloc | OpenSession"));
    ASSERT_TRUE(lines[1].startsWith(QStringLiteral("Event: ")));
    const QString body = lines[1].mid(7);
    EXPECT_EQ(body.size(), 200);
    EXPECT_TRUE(body.contains(QStringLiteral("pin: ***")));
    EXPECT_FALSE(body.contains(QStringLiteral("1234")));
}

TEST(ObserverRecords, TransitionHasThreeLinesAndCutsTheStateTo100)
{
    TransitionInfo t;
    t.eventClassName = QStringLiteral("SignIn");
    t.currentStateClassName = QStringLiteral("Initial");
    t.nextStateClassName = QStringLiteral("Authenticated");
    t.nextStateText = QStringLiteral("Authenticated(token: 'abc.def', user: ") + QString(300, u'u') + u')';
    const QString record = AppBlocObserver::transitionRecord(QStringLiteral("AuthBloc"), t);
    const QStringList lines = record.split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Bloc: AuthBloc | SignIn"));
    EXPECT_EQ(lines[1], QStringLiteral("Transition: Initial => Authenticated"));
    EXPECT_EQ(lines[2].size(), int(QStringLiteral("New State: ").size()) + 100);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("New State: Authenticated(token: ***, user: ")));
    EXPECT_FALSE(record.endsWith(u'\n'));
}

} // namespace
