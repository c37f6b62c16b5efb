// The close sheet's figures: the back-end's summary against the device's
// own, the float to the halala, the difference's text, the typed amounts,
// and when the summary page lets the close go on.

#include "features/till_sessions/application/close_session_flow.h"
#include "features/till_sessions/view/close_session_modal.h"
#include "features/till_sessions/view/close_session_summary_page.h"
#include "features/till_sessions/view/open_session_modal.h"
#include "ui/common/date_helpers.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/inputs/app_input.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

CloseSessionLocalFigures local()
{
    CloseSessionLocalFigures figures;
    figures.sessionId = 512;
    figures.openingCash = Halalas(25075);
    figures.orderCount = 12;
    figures.totalSales = Halalas(10000);
    figures.cashPayments = Halalas(4000);
    figures.cardPayments = Halalas(6000);
    figures.refundsCashDrawer = Halalas(500);
    figures.refundsCashElsewhere = Halalas(700);
    figures.refundsCard = Halalas(900);
    return figures;
}

Json summary()
{
    return Json{{"opening_cash_amount", 250.75}, {"cash_payments_total", 40},     {"card_payments_total", 60},
                {"total_sales_count", 12},      {"gross_sales_amount", 100.00}, {"cash_refunds_total", 5}};
}

TEST(CloseFigures, TheSummaryIsComparedWithTheDeviceToTheHalala)
{
    struct Case {
        const char* name;
        const char* key;
        Json value;
        std::vector<SessionFigureMismatch> mismatches;
    };
    const Case cases[] = {
        {"the same", "total_sales_count", 12, {}},
        // A float with halalas agrees with the device's: nothing is cut to riyals.
        {"float 250.75", "opening_cash_amount", 250.75, {}},
        {"float 250", "opening_cash_amount", 250, {{SessionFigure::openingCash, 25000, 25075}}},
        {"a halala apart", "gross_sales_amount", 99.99, {{SessionFigure::grossSales, 9999, 10000}}},
        {"below a halala", "gross_sales_amount", 100.004, {}},
        {"one order more", "total_sales_count", 13, {{SessionFigure::orderCount, 13, 12}}},
        {"card", "card_payments_total", 61.5, {{SessionFigure::cardPayments, 6150, 6000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json answer = summary();
        answer[c.key] = c.value;
        const CloseSessionData data = closeSessionDataFrom(answer, local());
        EXPECT_FALSE(data.isLocalOnly);
        EXPECT_EQ(data.mismatches, c.mismatches);
    }
    // Expected cash: the float, plus cash taken, less cash paid back from the drawer only.
    const CloseSessionData data = closeSessionDataFrom(summary(), local());
    EXPECT_EQ(data.expectedCash().text(), QStringLiteral("285.75"));
    // The summary's refunds where it has them, the device's where it has not.
    EXPECT_EQ(data.cashRefundsTotal, Halalas(500));
    EXPECT_EQ(data.cardRefundsTotal, Halalas(900));

    const CloseSessionData offline = closeSessionDataFrom(std::nullopt, local());
    EXPECT_TRUE(offline.isLocalOnly);
    EXPECT_TRUE(offline.mismatches.empty());
    EXPECT_EQ(offline.expectedCash(), data.expectedCash());

    Json missing = summary();
    missing.erase("gross_sales_amount");
    EXPECT_THROW((void)closeSessionDataFrom(missing, local()), SessionSummaryException);
}

TEST(CloseFigures, TypedAmountsAndTheDifferenceReadAsTheSheetShowsThem)
{
    struct Diff {
        qint64 halalas;
        const char* text;
    };
    for (const Diff& d : {Diff{1250, "+12.50"}, Diff{-300, "-3.00"}, Diff{0, "0.00"}, Diff{1, "+0.01"}}) {
        EXPECT_EQ(CloseSessionSummaryPage::fmtDiff(Halalas(d.halalas)), QString::fromLatin1(d.text)) << d.halalas;
    }
    struct Typed {
        const char* text;
        std::optional<qint64> halalas;
    };
    for (const Typed& t : {Typed{"250.75", 25075}, Typed{"12.", 1200}, Typed{".5", 50}, Typed{"", std::nullopt},
                           Typed{"12.345", std::nullopt}, Typed{"1,000", std::nullopt}, Typed{"-3", std::nullopt}}) {
        const std::optional<Halalas> read = CloseSessionSummaryPage::enteredCashOf(QString::fromLatin1(t.text));
        EXPECT_EQ(read ? std::optional<qint64>(read->count()) : std::nullopt, t.halalas) << t.text;
    }
    // The open page keeps what reads as an amount of what is typed.
    for (const auto& [typed, kept] : {std::pair{"12.345", "12.34"}, std::pair{"250.75", "250.75"},
                                      std::pair{"7.5.1", "7.5"}, std::pair{"abc", ""}}) {
        EXPECT_EQ(OpenSessionBody::cashPrefix(QString::fromLatin1(typed)), QString::fromLatin1(kept)) << typed;
    }
    // Quick amounts without grouping, as every amount is written.
    EXPECT_EQ(OpenSessionBody::formatCashPill(5000), QStringLiteral("5000"));
    EXPECT_EQ(OpenSessionBody::formatCashPill(500), QStringLiteral("500"));
}

// The opening sheet's clock tells the device's time in the window's
// language, as the other screens do: its own word for the time of day,
// Western digits.
TEST(CloseFigures, TheOpeningClockTellsTheTimeInTheWindowsLanguage)
{
    setDeviceTimeZone(QTimeZone(QByteArrayLiteral("Asia/Riyadh")));
    const QDateTime at(QDate(2026, 3, 10), QTime(11, 7), Qt::UTC); // 14:07 in Riyadh
    for (const auto& [language, shown] : {std::pair{QLocale::English, "2:07 PM"}, std::pair{QLocale::Arabic, "2:07 م"}}) {
        QWidget window;
        LocaleScope::install(&window, QLocale(language));
        QString clock = OpenSessionBody::clockText(&window, at);
        // ICU spaces the time of day with a no-break space of its own.
        clock.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
        EXPECT_EQ(clock, QString::fromUtf8(shown)) << QLocale::languageToString(language).toStdString();
    }
    setDeviceTimeZone(std::nullopt);
}

// A live count the test sets; none until it is set (the watch has not answered).
class Count : public QObject {
public:
    std::optional<qint64> value;
    std::vector<std::function<void(const qint64&)>> listeners;
    ValueStream<qint64> stream()
    {
        return [this](QObject*, std::function<void(const qint64&)> onValue) {
            if (value) {
                onValue(*value);
            }
            listeners.push_back(std::move(onValue));
        };
    }
    void set(qint64 count)
    {
        value = count;
        for (const auto& listener : listeners) {
            listener(count);
        }
    }
};

// The summary page's inputs over the server's figures: the unsent and held
// counts the test sets, no refused sales.
CloseSessionSummaryPage::Inputs summaryInputs(const Json& server, Count& pending, Count& held)
{
    CloseSessionSummaryPage::Inputs inputs;
    inputs.figures = std::make_shared<CloseSessionFigures>(closeSessionDataFrom(server, local()));
    inputs.blockingCount = [stream = pending.stream()](QObject* context, std::function<void(const qint64&)> onValue, auto) {
        stream(context, std::move(onValue));
    };
    inputs.heldSaleCount = [stream = held.stream()](QObject* context, std::function<void(const qint64&)> onValue, auto) {
        stream(context, std::move(onValue));
    };
    inputs.refusedSales = [](QObject*, std::function<void(const std::vector<RefusedSignedSale>&)> onValue) { onValue({}); };
    return inputs;
}

TEST(CloseFigures, TheCloseGoesOnOnlyWithACountNothingUnsentOrHeldAndAnyDifferenceExplained)
{
    struct Case {
        const char* name;
        const char* counted;
        std::optional<qint64> pending;
        qint64 held;
        bool allow;
        const char* note;
        bool canClose;
    };
    // Expected cash is 285.75.
    const Case cases[] = {
        {"counted as expected", "285.75", 0, 0, false, "", true},
        {"no count", "", 0, 0, false, "", false},
        {"unsent orders not counted yet", "285.75", std::nullopt, 0, false, "", false},
        {"two orders still sending", "285.75", 2, 0, false, "", false},
        {"a sale being paid for", "285.75", 0, 1, false, "", false},
        {"a difference", "280", 0, 0, false, "", false},
        {"a difference allowed, no note", "280", 0, 0, true, "   ", false},
        {"a difference allowed and explained", "280", 0, 0, true, "Change given twice", true},
        {"a halala short", "285.74", 0, 0, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseSessionDraft draft;
        Count pending;
        Count held;
        CloseSessionSummaryPage page(summaryInputs(summary(), pending, held), draft);
        page.cashInput()->setText(QString::fromLatin1(c.counted));
        page.noteInput()->setText(QString::fromLatin1(c.note));
        page.setAllowDifference(c.allow);
        if (c.pending) {
            pending.set(*c.pending);
        }
        held.set(c.held);
        EXPECT_EQ(page.canClose(), c.canClose);
        EXPECT_EQ(page.closeButton()->isTappable(), c.canClose);
        // What the PIN page will send is what the sheet shows.
        if (page.enteredCash()) {
            EXPECT_EQ(draft.closingCash(), *page.enteredCash());
        }
    }
}

// The closing summary writes its amounts as every screen does, in each
// language: in its sentences (the header, the server's differing records,
// the difference bar) with the currency at the reading end, at a row's end
// beside the riyal sign; never a bare figure, never grouped.
// The cashier stored with the session, as the X-report and the close sheet
// name them: a text as it is, an id sent as a number by its own digits (past
// the 2^53 a double holds exactly too), anything else or a broken copy none.
TEST(CloseFigures, TheStoredCashierIsReadByItsOwnTextsAndDigits)
{
    struct Case {
        const char* stored;
        const char* name;
        const char* employeeId;
    };
    const Case cases[] = {
        {R"({"name":"سارة الحربي","employee_id":"EMP-7","id":3})", "سارة الحربي", "EMP-7"},
        {R"({"name":"Sara","id":42})", "Sara", "42"},
        {R"({"name":null,"employee_id":null,"id":7})", "", "7"},
        {R"({"employee_id":9007199254740993})", "", "9007199254740993"},
        {R"({"employee_id":12345678901234567})", "", "12345678901234567"},
        {R"({"employee_id":12.5})", "", "12.5"},
        {R"({"name":true,"employee_id":{"code":1},"id":[1]})", "", ""},
        {R"([{"name":"Sara"}])", "", ""},
        {R"({"name":"Sara")", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const CashierIdentity cashier = cashierIdentityOf(QString::fromUtf8(c.stored));
        EXPECT_EQ(cashier.name, QString::fromUtf8(c.name)) << c.stored;
        EXPECT_EQ(cashier.employeeId, QString::fromUtf8(c.employeeId)) << c.stored;
    }
    EXPECT_EQ(cashierIdentityOf(std::nullopt).employeeId, QString());
}

TEST(CloseFigures, TheSummaryWritesItsAmountsAsEveryScreenDoesInEachLanguage)
{
    Json server = summary();
    server["gross_sales_amount"] = 1234.5;
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const QString currency = arabic ? QStringLiteral("ر.س") : QStringLiteral("SAR");
        QWidget window;
        LocaleScope::install(&window, QLocale(arabic ? QLocale::Arabic : QLocale::English));
        CloseSessionDraft draft;
        Count pending;
        Count held;
        auto* page = new CloseSessionSummaryPage(summaryInputs(server, pending, held), draft, &window);
        pending.set(0);
        held.set(0);
        page->cashInput()->setText(QStringLiteral("280"));

        const auto* header = page->findChild<KitLabel*>(QStringLiteral("summaryHeaderAction"));
        ASSERT_TRUE(header);
        EXPECT_TRUE(header->text().endsWith(QStringLiteral("\u20661234.50\u2069 ") + currency)) << header->text().toStdString();
        EXPECT_TRUE(page->differenceBarText().endsWith(QStringLiteral("\u2066-5.75\u2069 ") + currency))
            << page->differenceBarText().toStdString();
        QStringList shown;
        for (const KitLabel* label : page->findChildren<KitLabel*>()) {
            shown << label->text();
        }
        const QString all = shown.join(u'|');
        EXPECT_TRUE(all.contains(QStringLiteral("\u20661234.50\u2069 ") + currency) && all.contains(QStringLiteral("\u2066100.00\u2069 ") + currency))
            << "the server's differing records: " << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("1,234"))) << all.toStdString();
        static const QRegularExpression bare(QStringLiteral("^\u2066?[-+]? ?\\d+\\.\\d\\d\u2069?$"));
        for (const QString& text : shown) {
            EXPECT_FALSE(bare.match(text).hasMatch()) << "a bare amount: " << text.toStdString();
        }
        EXPECT_GE(page->findChildren<SarPrice*>().size(), 8) << "the rows' amounts beside the riyal sign";
    }
}

} // namespace
} // namespace zarvo
