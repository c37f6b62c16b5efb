/*
 * Checks the pure functions that tell a cashier where an invoice stands and how urgent the unsent
 * ones are. One resolves an order's record into a single server status by fixed precedence, one
 * reads the reporting text, and one turns a count and the oldest issue time into a warning level
 * and a key. The current time is passed in as a constant, so every limit can be hit to the second.
 */
#include "core/zatca/sale/invoice_status.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// All times in these tests are offsets from this instant; the system clock plays no part.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// The starting point for the cases: an operation still pending after two attempts and no answer
// from the server. A case changes only the fields that matter to it, and the 2 in the expected
// InvoiceNotSent values is the attempt count set here.
OrderInvoiceRecord record()
{
    OrderInvoiceRecord r;
    r.invoiceNumber = QStringLiteral("INV-7");
    r.icv = 7;
    r.invoiceUuid = QStringLiteral("u-7");
    r.issuedAtUtc = kNow.addSecs(-600);
    r.outboxStatus = QStringLiteral("pending");
    r.attempts = 2;
    return r;
}

TEST(OrderInvoiceStatus, ServerStatusPrecedence)
{
    struct Case {
        const char* name;
        std::function<void(OrderInvoiceRecord&)> arrange;
        InvoiceServerStatus expected;
    };
    // The list shows which fact wins when several are present. An acceptance beats everything,
    // being held beats a refusal, and a refusal beats the state of the operation. Only without an
    // answer does the operation decide.
    const QList<Case> cases = {
        {"accepted whatever the operation says",
         [](OrderInvoiceRecord& r) {
             // A failed operation and a hold are set as well, to prove that neither can hide the
             // acceptance.
             r.accepted = true;
             r.outboxStatus = QStringLiteral("failed");
             r.heldBy = QStringLiteral("INV-6");
         },
         InvoiceAccepted{}},
        {"refused and held: waits",
         [](OrderInvoiceRecord& r) {
             r.accepted = false;
             r.code = QStringLiteral("E1");
             r.outboxStatus = QStringLiteral("failed");
             // The same hold as above, but with a refusal: the result names INV-6 as what it waits
             // for, and code E1 is not shown.
             r.heldBy = QStringLiteral("INV-6");
         },
         InvoiceWaiting{QStringLiteral("INV-6")}},
        {"refused, not held",
         [](OrderInvoiceRecord& r) {
             r.accepted = false;
             r.code = QStringLiteral("E1");
             r.message = QStringLiteral("bad");
             r.outboxStatus = QStringLiteral("failed");
         },
         InvoiceRefused{QStringLiteral("E1"), QStringLiteral("bad")}},
        {"refused, operation gone",
         [](OrderInvoiceRecord& r) {
             r.accepted = false;
             r.code = QStringLiteral("E1");
             // The refusal outlives its operation. The missing message stays missing and is not
             // filled in.
             r.outboxStatus = std::nullopt;
         },
         InvoiceRefused{QStringLiteral("E1"), std::nullopt}},
        {"dropped from the queue without an answer", [](OrderInvoiceRecord& r) { r.outboxStatus = QStringLiteral("done"); },
         InvoiceNoAnswer{}},
        {"no operation, no answer", [](OrderInvoiceRecord& r) { r.outboxStatus = std::nullopt; }, InvoiceNoAnswer{}},
        {"sending", [](OrderInvoiceRecord& r) { r.outboxStatus = QStringLiteral("sending"); }, InvoiceSending{}},
        {"queued", [](OrderInvoiceRecord& r) { r.unreachable = true; }, InvoiceNotSent{2, std::nullopt, true}},
        {"failed, retry in the past",
         [](OrderInvoiceRecord& r) {
             r.outboxStatus = QStringLiteral("failed");
             // One second past is enough to drop the retry time, because it no longer announces
             // anything to come. The next case, 60 s ahead, keeps it.
             r.nextRetryAt = kNow.addSecs(-1);
         },
         InvoiceNotSent{2, std::nullopt, false}},
        {"failed, retry ahead",
         [](OrderInvoiceRecord& r) {
             r.outboxStatus = QStringLiteral("failed");
             r.nextRetryAt = kNow.addSecs(60);
         },
         InvoiceNotSent{2, kNow.addSecs(60), false}},
        {"pending keeps no retry time",
         [](OrderInvoiceRecord& r) { r.nextRetryAt = kNow.addSecs(60); }, InvoiceNotSent{2, std::nullopt, false}},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so that no change leaks into the next one.
        OrderInvoiceRecord r = record();
        c.arrange(r);
        const auto status = resolveOrderInvoiceStatus(r, kNow);
        // Must stop the test here, since the lines below read through the optional.
        ASSERT_TRUE(status) << c.name;
        EXPECT_TRUE(status->server == c.expected) << c.name;
        EXPECT_EQ(status->invoiceNumber, QStringLiteral("INV-7")) << c.name;
    }
    // An order without an invoice record has no status at all, which differs from having no
    // answer.
    EXPECT_FALSE(resolveOrderInvoiceStatus(std::nullopt, kNow));
}

TEST(OrderInvoiceStatus, ReportingStatusTexts)
{
    // Case and surrounding spaces are ignored. A failed report counts as pending, while an
    // unlisted word and a missing text both give unknown.
    const QList<QPair<std::optional<QString>, InvoiceReporting>> cases = {
        {QStringLiteral("pending"), InvoiceReporting::pending},
        {QStringLiteral(" FAILED "), InvoiceReporting::pending},
        {QStringLiteral("Accepted"), InvoiceReporting::reported},
        {QStringLiteral("accepted_with_warning"), InvoiceReporting::reportedWithWarnings},
        {QStringLiteral("REJECTED"), InvoiceReporting::rejected},
        {QStringLiteral("cleared"), InvoiceReporting::unknown},
        {std::nullopt, InvoiceReporting::unknown},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(invoiceReportingFrom(text), expected) << text.value_or(QStringLiteral("null")).toStdString();
    }
}

TEST(UnsentInvoices, LevelsAgainstTheDayLongDeadline)
{
    struct Case {
        qint64 count;
        std::optional<qint64> waitedSeconds;
        UnsentInvoicesLevel level;
        qint64 hoursWaited;
        qint64 hoursLeft;
        bool passed;
    };
    const qint64 minute = 60;
    const qint64 hour = 3600;
    // Info starts at exactly 5 minutes, warning at 12 hours, and 20 hours is urgent. Waited and
    // left are each cut to whole hours: one second short of 12 hours gives 11 waited and, with 12
    // h 1 s to go, 12 left, so the two needn't add up to 24. After the deadline the hours left
    // stop at 0. With a count of 0 the level is none however old the time is.
    const QList<Case> cases = {
        {3, 4 * minute, UnsentInvoicesLevel::none, 0, 23, false},
        {3, 5 * minute, UnsentInvoicesLevel::info, 0, 23, false},
        {3, 6 * minute, UnsentInvoicesLevel::info, 0, 23, false},
        {3, 12 * hour - 1, UnsentInvoicesLevel::info, 11, 12, false},
        {3, 12 * hour, UnsentInvoicesLevel::warning, 12, 12, false},
        {3, 20 * hour, UnsentInvoicesLevel::urgent, 20, 4, false},
        {3, 21 * hour, UnsentInvoicesLevel::urgent, 21, 3, false},
        {3, 25 * hour, UnsentInvoicesLevel::urgent, 25, 0, true},
        {0, 25 * hour, UnsentInvoicesLevel::none, 25, 0, true},
        {2, std::nullopt, UnsentInvoicesLevel::none, 0, 24, false},
    };
    for (const Case& c : cases) {
        // No waiting time means no oldest invoice; the full 24 hours are then left.
        const std::optional<QDateTime> oldest =
            c.waitedSeconds ? std::optional<QDateTime>(kNow.addSecs(-*c.waitedSeconds)) : std::nullopt;
        const UnsentInvoicesWarning warning = unsentInvoicesWarning(c.count, kNow, oldest);
        // Labels a failing case; -1 marks the one without a waiting time.
        const std::string name = std::to_string(c.count) + " / " + std::to_string(c.waitedSeconds.value_or(-1));
        EXPECT_EQ(warning.level, c.level) << name;
        EXPECT_EQ(warning.hoursWaited(), c.hoursWaited) << name;
        EXPECT_EQ(warning.hoursLeft(), c.hoursLeft) << name;
        EXPECT_EQ(warning.deadlinePassed(), c.passed) << name;
    }
    // The key changes with the hours left only at the urgent level.
    const auto urgent = unsentInvoicesWarning(3, kNow, kNow.addSecs(-21 * hour));
    // 21 of 24 hours are gone, so the key holds 3. The info case has 23 hours left but leaves them
    // out, and its key stays equal while the hours pass. The flag passed in comes back as the
    // third field.
    EXPECT_EQ(unsentWarningKey(urgent, true), (UnsentWarningKey{UnsentInvoicesLevel::urgent, false, true, 3}));
    const auto info = unsentInvoicesWarning(3, kNow, kNow.addSecs(-hour));
    EXPECT_EQ(unsentWarningKey(info, false), (UnsentWarningKey{UnsentInvoicesLevel::info, false, false, std::nullopt}));
}

} // namespace
} // namespace zarvo
