// Reference numbers: date, location code with the device's tag, sequence;
// unique per device and never reused for a prefix.

#include "core/components/database/app_database.h"
#include "sale_fixture.h"
#include "support/log_capture.h"

#include <QSet>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// Checks how a sale reference is built from the local date, the cleaned location code with a
// device tag, and a running number. The helpers write order and document rows straight into the
// test database, and next() then asks the generator for the reference that follows from those
// rows, an optional last minted reference and the daily-restart switch. Rows and session snapshot
// are the inputs, so a test changes them before it asks. Asking stores nothing: a number counts as
// used once a row holds it or it is passed in as the last minted one.
class ReferenceNumberTest : public SaleTest {
protected:
    QString today() const { return clock.now().toLocalTime().toString(QStringLiteral("yyyyMMdd")); }
    QString yesterday() const { return clock.now().toLocalTime().addDays(-1).toString(QStringLiteral("yyyyMMdd")); }

    // Ids count down from -1, so each stored row gets its own negative key. The uuid column takes
    // the reference itself, and that is where the generator finds the numbers in use.
    void storeOrder(const QString& uuid)
    {
        OrdersCompanion row = OrdersCompanion::insert(uuid, QStringLiteral("completed"));
        row.id = --m_nextId;
        waitFor(db().insert(row));
    }
    // Marks a reference as used through a document's order_uuid alone, with no order row behind
    // it. The negated counter supplies icv and the invoice uuid and then moves on, so two
    // documents in a row do not collide: after five stored orders the document gets icv 5 and
    // inv-5.
    void storeDocumentFor(const QString& orderUuid)
    {
        waitFor(db().execute(db::Statement(
            QStringLiteral("INSERT INTO zatca_documents (unit_key, icv_series, icv, invoice_uuid, invoice_number, "
                           "document_type, pih, invoice_hash, signature, qr_tlv_base64, signed_xml_base64, issued_at_utc, "
                           "certificate_fingerprint, order_uuid) VALUES ('u', 1, ?, ?, 'INV', 'simplified_invoice', 'p', "
                           "'h', 's', 'q', 'x', 0, 'f', ?)"),
            {-m_nextId, QStringLiteral("inv-%1").arg(-m_nextId), orderUuid})));
        --m_nextId;
    }
    QString next(std::optional<QString> lastMinted = std::nullopt, bool restartsDaily = true)
    {
        return waitFor(references->next(db(), std::move(lastMinted), restartsDaily));
    }

private:
    qint64 m_nextId = 0;
};

TEST_F(ReferenceNumberTest, TheSequenceFollowsTheDayTheLocationAndWhatThisDeviceMinted)
{
    const QString prefix = today() + QStringLiteral("-RYD01D00000007-");
    const QString earlier = yesterday() + QStringLiteral("-RYD01D00000007-");
    storeOrder(earlier + QStringLiteral("000173"));
    // This number and the next are higher than 000173, so a lookup that ignored the location or
    // the till would go on from 400 or 300.
    storeOrder(today() + QStringLiteral("-JED02D00000007-000400")); // another location
    storeOrder(today() + QStringLiteral("-RYD01D00000009-000300")); // another till
    storeOrder(QStringLiteral("draft-1b2c"));
    struct Row {
        const char* name;
        std::optional<QString> lastMinted;
        bool restartsDaily;
        const char* sequence;
    };
    const Row rows[] = {
        {"a new day starts at 1", std::nullopt, true, "000001"},
        {"without the daily restart it runs on", std::nullopt, false, "000174"},
        {"the last minted reference counts", prefix + QStringLiteral("000050"), true, "000051"},
        {"another location's last reference is ignored", today() + QStringLiteral("-JED02D00000007-000090"), true, "000001"},
        {"yesterday's last reference is ignored on a daily restart", earlier + QStringLiteral("000200"), true, "000001"},
        {"yesterday's last reference counts when it runs on", earlier + QStringLiteral("000200"), false, "000201"},
        {"a last reference that is no number is ignored", prefix + QStringLiteral("x1"), true, "000001"},
    };
    // The rows share the orders stored above and next() adds none, so their sequence does not
    // matter. Yesterday's 000173 counts only when the numbers run on across days, which gives
    // 000174.
    for (const Row& row : rows) {
        EXPECT_EQ(next(row.lastMinted, row.restartsDaily), prefix + QString::fromLatin1(row.sequence)) << row.name;
    }
    // An order holds 48 and a document holds 49; the higher of the two sources decides, so the
    // next number is 50. The abc entry has the right prefix but no number and is skipped.
    storeOrder(prefix + QStringLiteral("000048"));
    storeDocumentFor(prefix + QStringLiteral("000049"));
    storeOrder(prefix + QStringLiteral("abc"));
    EXPECT_EQ(next(), prefix + QStringLiteral("000050"));
    // No row holds 50 yet; passing it as the last minted reference is what moves the result to 51.
    EXPECT_EQ(next(prefix + QStringLiteral("000050")), prefix + QStringLiteral("000051"));
    // Six digits are a minimum width, not a limit, so 999999 is followed by a seven-digit number.
    storeOrder(prefix + QStringLiteral("999999"));
    EXPECT_EQ(next(), prefix + QStringLiteral("1000000"));
    // The tab counter starts above today's sequence, whatever the entries say.
    EXPECT_EQ(waitFor(references->lastSequence(db())), 999999);
}

TEST_F(ReferenceNumberTest, LocationCodesAndDeviceTagsAreLettersAndDigits)
{
    struct Row {
        std::optional<QString> code;
        std::optional<QString> deviceId;
        const char* middle;
        bool fallbackLogged;
    };
    // Codes are upper-cased and stripped to letters and digits. An id of up to eight digits
    // becomes D and eight digits padded with zeros; a missing, non-numeric or longer id gives U
    // and the first eight hex digits of the device uuid. A missing code falls back to POS with a
    // log entry, while "#-!", which strips to nothing, just leaves the code out.
    const Row rows[] = {
        {QStringLiteral("ryd-01 "), QStringLiteral("7"), "RYD01D00000007", false},
        {QStringLiteral("#-!"), QStringLiteral("7"), "D00000007", false},
        {std::nullopt, QStringLiteral("7"), "POSD00000007", true},
        {QString(), QStringLiteral("7"), "POSD00000007", true},
        {QStringLiteral("RYD01"), QStringLiteral("12345678"), "RYD01D12345678", false},
        {QStringLiteral("RYD01"), std::nullopt, "RYD01U3F2A9C1E", false},
        {QStringLiteral("RYD01"), QStringLiteral("--"), "RYD01U3F2A9C1E", false},
        {QStringLiteral("RYD01"), QStringLiteral("t-7"), "RYD01U3F2A9C1E", false},
        {QStringLiteral("RYD01"), QStringLiteral("123456789"), "RYD01U3F2A9C1E", false},
    };
    for (const Row& row : rows) {
        session.value.boundLocation = row.code ? std::optional(location(*row.code)) : std::nullopt;
        session.value.deviceId = row.deviceId;
        LogCapture logs;
        EXPECT_EQ(references->prefix(), today() + u'-' + QString::fromLatin1(row.middle) + u'-') << row.middle;
        EXPECT_EQ(logs.contains(QStringLiteral("fallback \"POS\"")), row.fallbackLogged) << row.middle;
    }
}

// Each pair minted one prefix when the tag was the bare id or uuid start.
TEST_F(ReferenceNumberTest, CodesAndTagsThatReadAlikeGiveDifferentPrefixes)
{
    struct Till {
        const char* code;
        std::optional<QString> deviceId;
        const char* uuid;
    };
    struct Pair {
        Till one;
        Till other;
    };
    const char* anyUuid = "3f2a9c1e-0000-4000-8000-000000000001";
    // The letter and the fixed eight characters after it show where the code ends: RYD1 with 23
    // gives RYD1D00000023, RYD12 with 3 gives RYD12D00000003. In the last pair the code and the
    // eight characters agree, so the letter alone tells the tills apart.
    const Pair pairs[] = {
        {{"RYD1", QStringLiteral("23"), anyUuid}, {"RYD12", QStringLiteral("3"), anyUuid}},
        {{"RYD", QStringLiteral("123"), anyUuid}, {"RYD1", QStringLiteral("23"), anyUuid}},
        {{"RYD1", std::nullopt, "23abcdef-0000-4000-8000-000000000001"},
         {"RYD12", std::nullopt, "3abcdef0-0000-4000-8000-000000000001"}},
        {{"RYD1", std::nullopt, "2345678a-0000-4000-8000-000000000001"}, {"RYD12", QStringLiteral("345678"), anyUuid}},
        {{"RYD", QStringLiteral("12345678"), anyUuid},
         {"RYD", std::nullopt, "12345678-0000-4000-8000-000000000001"}},
    };
    for (const Pair& pair : pairs) {
        QStringList prefixes;
        for (const Till& till : {pair.one, pair.other}) {
            // prefix() reads the session when it is called, so one generator can play both tills
            // in turn.
            session.value.boundLocation = location(QString::fromLatin1(till.code));
            session.value.deviceId = till.deviceId;
            session.value.deviceUuid = QString::fromLatin1(till.uuid);
            prefixes << references->prefix();
        }
        EXPECT_NE(prefixes.at(0), prefixes.at(1)) << prefixes.join(u' ').toStdString();
    }
}

TEST_F(ReferenceNumberTest, NoReferenceIsMintedWithoutADeviceTag)
{
    session.value.deviceId = std::nullopt;
    session.value.deviceUuid = QString();
    EXPECT_THROW(next(), std::runtime_error);
    // Six hex digits are too few for the eight the tag needs, so minting throws instead of using a
    // shorter tag.
    session.value.deviceUuid = QStringLiteral("3f2a-9c");
    EXPECT_THROW(next(), std::runtime_error);
}

TEST_F(ReferenceNumberTest, TwoTillsOfOneLocationNeverShareAReference)
{
    // Codes and ids that once joined into one text: RYD1 + 23 and RYD12 + 3.
    session.value.boundLocation = location(QStringLiteral("RYD1"));
    session.value.deviceId = QStringLiteral("23");
    // The second till has its own session copy and database, so neither generator sees the numbers
    // the other has used. Both reach the same sequence number in each pass, and the prefix alone
    // keeps the references apart.
    SessionSnapshotHolder otherTill;
    otherTill.value = session.value;
    otherTill.value.boundLocation = location(QStringLiteral("RYD12"));
    otherTill.value.deviceId = QStringLiteral("3");
    TempDir otherDir;
    AppDatabase other(createExecutor(otherDir.filePath(QStringLiteral("db.sqlite"))));
    // The fixture's member named clock hides the function of that name, hence the qualified call.
    ReferenceNumberGenerator otherReferences(otherTill, [] { return ::zarvo::clock().now(); });
    QSet<QString> seen;
    for (int sale = 0; sale < 5; ++sale) {
        const QString mine = next();
        const QString theirs = waitFor(otherReferences.next(other, std::nullopt, true));
        EXPECT_FALSE(seen.contains(mine));
        EXPECT_FALSE(seen.contains(theirs));
        EXPECT_NE(mine, theirs);
        seen << mine << theirs;
        // No last minted reference is passed in this loop, so storing the order is what moves the
        // following pass on by one.
        storeOrder(mine);
        OrdersCompanion row = OrdersCompanion::insert(theirs, QStringLiteral("completed"));
        row.id = -100 - sale;
        waitFor(other.insert(row));
    }
    EXPECT_EQ(seen.size(), 10);
    waitFor(other.closeForExit());
}

} // namespace
} // namespace zarvo
