/*
 * Checks the LAN identity value types and the PEM codec by feeding them fixed inputs and comparing
 * results, texts and errors. The identity cases pass the current time in as an argument, so a
 * state depends on the inputs alone. The JSON readers are driven with odd numbers, wrong types and
 * absent keys to separate a refusal from a fallback to a default. The PEM cases end with a
 * cross-check in which the openssl command has to read the encoded text and print the same
 * fingerprint.
 */
#include "core/lan/identity/expected_master.h"
#include "core/lan/identity/identity_state.h"
#include "core/lan/identity/lan_endpoint.h"
#include "core/lan/identity/link_status.h"
#include "core/lan/identity/node_identity.h"
#include "core/lan/identity/node_role.h"
#include "core/lan/identity/pki_config.h"
#include "core/lan/lan_errors.h"
#include "core/lan/lan_readiness.h"
#include "core/zatca/pem.h"
#include "core/zatca/zatca_errors.h"

#include "support/backend/test_ca.h"
#include "support/test_dirs.h"

#include <QProcess>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// A fixed UTC instant keeps the boundaries free of the machine's clock and zone; with no daylight
// saving shift, addDays moves by exact multiples of 24 hours.
const QDateTime kStart(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);

// Sets just the two validity bounds and leaves the other fields at their defaults. addSecs counts
// in seconds, so days(10) becomes 864000 and notAfter falls on 11 January 2026.
NodeIdentity identityLasting(days lifetime)
{
    NodeIdentity identity;
    identity.notBefore = kStart;
    identity.notAfter = kStart.addSecs(duration_cast<seconds>(lifetime).count());
    return identity;
}

TEST(IdentityRecords, IdentityStateAtEachBoundary)
{
    // One row per situation. `name` is printed when a row fails, since the rows share a single
    // expectation in the loop.
    struct Case {
        const char* name;
        bool pending;
        std::optional<NodeIdentity> identity;
        QDateTime now;
        bool revoked;
        IdentityState expected;
    };
    // The lifetimes sit on either side of the point where half the life equals the 7-day window.
    // `thirty` ends on 31 January and turns to expiring on 24 January; `ten` ends on 11 January
    // and turns on 6 January, not on the 4th.
    const NodeIdentity ten = identityLasting(days(10));
    const NodeIdentity thirty = identityLasting(days(30));
    const NodeIdentity zero = identityLasting(days(0));
    const QList<Case> cases = {
        {"nothing", false, std::nullopt, kStart, false, IdentityState::notEnrolled},
        {"pending", true, std::nullopt, kStart, false, IdentityState::enrolling},
        {"absent is never revoked", true, std::nullopt, kStart, true, IdentityState::enrolling},
        {"revoked while valid", false, thirty, kStart.addDays(1), true, IdentityState::revoked},
        {"now = not before", false, thirty, kStart, false, IdentityState::active},
        {"just before not before", false, thirty, kStart.addMSecs(-1), false, IdentityState::notYetValid},
        {"now = not after", false, thirty, thirty.notAfter, false, IdentityState::expiring},
        {"just after not after", false, thirty, thirty.notAfter.addMSecs(1), false, IdentityState::expired},
        // 30 days: the 7-day window holds.
        {"30 d, 7 d before the end", false, thirty, thirty.notAfter.addDays(-7), false, IdentityState::expiring},
        {"30 d, just earlier", false, thirty, thirty.notAfter.addDays(-7).addMSecs(-1), false, IdentityState::active},
        // 10 days: half the life (5 days) is shorter than the window.
        {"10 d, 5 d before the end", false, ten, ten.notAfter.addDays(-5), false, IdentityState::expiring},
        {"10 d, just earlier", false, ten, ten.notAfter.addDays(-5).addMSecs(-1), false, IdentityState::active},
        // No lifetime: the window as given.
        {"lifetime 0", false, zero, zero.notAfter, false, IdentityState::expiring},
    };
    // The 7-day window is the same for all rows, so a different switch point comes from the
    // identity's own lifetime.
    for (const Case& c : cases) {
        EXPECT_EQ(resolveIdentityState(c.pending, c.identity, c.now, days(7), c.revoked), c.expected) << c.name;
    }
    // The window is the smaller of the given one and half the lifetime: min(7, 10 / 2) gives 5
    // days.
    EXPECT_EQ(effectiveRenewWindow(days(7), days(10)), days(5));
    // A lifetime that is not positive has no usable half, so the given window is returned
    // unchanged instead of a negative one.
    EXPECT_EQ(effectiveRenewWindow(days(7), microseconds(-5)), days(7));
    // Halving is whole-number division in microseconds: 3 / 2 gives 1.
    EXPECT_EQ(effectiveRenewWindow(days(7), microseconds(3)), microseconds(1));
}

TEST(IdentityRecords, WireTextsAndTextForms)
{
    EXPECT_EQ(nodeRoleFromWire(QStringLiteral("master")), NodeRole::master);
    EXPECT_EQ(nodeRoleFromWire(QStringLiteral("till")), NodeRole::till);
    EXPECT_EQ(leasePolicyFromWire(QStringLiteral("security")), LeasePolicy::security);
    // Matching is case-sensitive, and an empty text is refused like an unknown one. The message is
    // compared inside the catch, so ADD_FAILURE is needed to notice a call that does not throw.
    for (const auto& [text, message] : {std::pair{"Master", "unknown node role: Master"}, std::pair{"", "unknown node role: "}}) {
        try {
            (void)nodeRoleFromWire(QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const LanFormatException& error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(message));
        }
    }
    EXPECT_EQ(toString(NodeRole::master), QStringLiteral("NodeRole.master"));
    EXPECT_EQ(toString(IdentityState::notYetValid), QStringLiteral("IdentityState.notYetValid"));
    EXPECT_EQ(LanReadiness{}.toString(), QStringLiteral("LanReadiness(notApplicable identity=notEnrolled)"));
    // The idle status has no master, note or detail, and its text must not leave blanks or empty
    // brackets for them.
    EXPECT_EQ(LinkStatus::idle().toString(), QStringLiteral("LinkStatus(LinkState.unconfigured)"));
    EXPECT_EQ((LinkStatus{.state = LinkState::connected, .master = LinkMaster{QStringLiteral("m-1")},
                          .detail = QStringLiteral("slow"), .note = QStringLiteral("via mdns")})
                  .toString(),
              QStringLiteral("LinkStatus(LinkState.connected m-1 via mdns [slow])"));
    // The bytes "der" are no real certificate, so `of` has to build the identity from them without
    // parsing them.
    NodeIdentity identity = NodeIdentity::of(QByteArray("der"), QStringLiteral("dev-1"), 5, kStart, kStart,
                                             NodeRole::master, QStringLiteral("acme"));
    // The text carries just the first 12 characters of the fingerprint, followed by the single
    // character U+2026 and not by three dots.
    EXPECT_EQ(identity.toString(), QStringLiteral("NodeIdentity(master dev-1 tenant=acme loc=5 fp=") +
                                       identity.fingerprint.left(12) + QChar(0x2026) + QLatin1Char(')'));
    EXPECT_EQ((LanEndpoint{QStringLiteral("10.0.0.2"), 8443}).toString(), QStringLiteral("10.0.0.2:8443"));
}

TEST(IdentityRecords, NumbersFromTheWireStayInRange)
{
    // 1e400 does not survive the JSON reader; infinity stands for it.
    const double infinity = std::numeric_limits<double>::infinity();
    // An empty `expected` means that the port is refused by both readers.
    struct PortCase {
        const char* name;
        Json port;
        std::optional<int> expected;
    };
    // Fractions are cut off, so 8443.9 reads as 8443, and the result must lie in 1 to 65535.
    // Values such as 1e20, infinity and NaN fit no int, and converting them in C++ is undefined,
    // so the range has to be settled before the conversion. The string "8443" is refused, not
    // parsed.
    for (const PortCase& c : {PortCase{"8443", 8443, 8443}, PortCase{"8443.9", 8443.9, 8443}, PortCase{"1", 1, 1},
                              PortCase{"65535", 65535, 65535}, PortCase{"0", 0, std::nullopt},
                              PortCase{"65536", 65536, std::nullopt}, PortCase{"-5.5", -5.5, std::nullopt},
                              PortCase{"1e20", 1e20, std::nullopt}, PortCase{"inf", infinity, std::nullopt},
                              PortCase{"nan", std::nan(""), std::nullopt}, PortCase{"text", "8443", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        const Json value{{"ip", "10.0.0.2"}, {"port", c.port}};
        // Both readers get the same value and must agree on it: where maybeFrom returns nothing,
        // fromJson throws.
        const std::optional<LanEndpoint> endpoint = LanEndpoint::maybeFrom(value);
        EXPECT_EQ(endpoint ? std::optional<int>(endpoint->port) : std::nullopt, c.expected);
        if (c.expected) {
            EXPECT_EQ(LanEndpoint::fromJson(value).port, *c.expected);
        } else {
            EXPECT_THROW((void)LanEndpoint::fromJson(value), LanTypeError);
        }
    }
    // An array is not an object with an address in it, and maybeFrom answers nothing here too
    // instead of throwing.
    EXPECT_EQ(LanEndpoint::maybeFrom(Json::array()), std::nullopt);

    // An unusable number is no error here, unlike a port: the window falls back to the 7-day
    // default.
    struct DurationCase {
        const char* name;
        Json seconds;
        microseconds renewWindow;
    };
    // Fractions are cut towards zero, so 3600.9 becomes one hour and -5.5 becomes -5 seconds. A
    // negative value is kept as read; the default replaces just what is not a number or does not
    // fit.
    for (const DurationCase& c :
         {DurationCase{"3600.9", 3600.9, hours(1)}, DurationCase{"-5.5", -5.5, seconds(-5)},
          DurationCase{"1e20", 1e20, days(7)}, DurationCase{"inf", infinity, days(7)},
          DurationCase{"-inf", -infinity, days(7)}, DurationCase{"text", "60", days(7)},
          DurationCase{"null", nullptr, days(7)}}) {
        SCOPED_TRACE(c.name);
        const Json value{{"renew_window", c.seconds}};
        EXPECT_EQ(PkiConfig::fromJson(value).renewWindow, c.renewWindow);
    }
    EXPECT_EQ(PkiConfig::fromJson(Json::object()), PkiConfig{});
    // A policy of the wrong type falls back to the default, while a text that names no known
    // policy throws, as the next check shows.
    EXPECT_EQ(PkiConfig::fromJson(Json{{"lease_policy", 3}}).leasePolicy, LeasePolicy::availability);
    try {
        (void)PkiConfig::fromJson(Json{{"lease_policy", "strict"}});
        ADD_FAILURE() << "an unknown policy was taken";
    } catch (const LanFormatException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("unknown lease policy: strict"));
    }
    // 90.5 seconds are written as the whole number 90. Comparing the dumped text also pins the
    // order of the keys.
    const Json written = PkiConfig{.renewWindow = microseconds(90'500'000)}.toJson();
    EXPECT_EQ(written.dump(), R"({"cert_lifetime":2592000,"renew_window":90,"renew_jitter":21600,)"
                              R"("lease_duration":259200,"lease_policy":"availability"})");
}

TEST(IdentityRecords, ExpectedMasterBlock)
{
    // The block combines inputs that need cleaning up: one fingerprint in two letter cases, a port
    // with a fraction and a generation written as a float.
    const Json block = Json::parse(R"({"device_id":"m-1","tls_hostname":"m-1.lan","fingerprints":["AB","ab","cd"],
                                       "lan_endpoint":{"ip":"10.0.0.2","port":8443.9},"generation":3.0})");
    const ExpectedMaster master = ExpectedMaster::fromJson(block, kStart, 5, QStringLiteral("acme"));
    // Fingerprints are lowercased before they enter the set, so "AB" and "ab" become one entry and
    // three inputs leave two.
    EXPECT_EQ(master.fingerprints, (std::set<QString>{"ab", "cd"}));
    EXPECT_EQ(master.generation, std::nullopt) << "3.0 is not an integer";
    EXPECT_EQ(master.lanEndpoint, (LanEndpoint{QStringLiteral("10.0.0.2"), 8443}));
    // An absent generation is left out of the written block, not written as null, and the port is
    // written in its cut form.
    EXPECT_EQ(master.toJson().dump(), R"({"device_id":"m-1","tls_hostname":"m-1.lan","fingerprints":["ab","cd"],)"
                                      R"("lan_endpoint":{"ip":"10.0.0.2","port":8443}})");
    Json withGeneration = block;
    withGeneration["generation"] = 4;
    EXPECT_EQ(ExpectedMaster::fromJson(withGeneration, kStart, 5, QStringLiteral("acme")).generation, 4);
    // Each round starts from a fresh copy of the block, so exactly one key is absent and the error
    // can be traced to it.
    for (const char* key : {"device_id", "tls_hostname", "fingerprints"}) {
        Json broken = block;
        broken.erase(key);
        EXPECT_THROW((void)ExpectedMaster::fromJson(broken, kStart, 5, QStringLiteral("acme")), LanTypeError) << key;
    }
}

TEST(IdentityRecords, PemEdgesAndOpenSslAgreement)
{
    // An empty body still takes up a line of its own between the markers.
    EXPECT_EQ(Pem::encode(QByteArray()), QStringLiteral("-----BEGIN CERTIFICATE-----\n\n-----END CERTIFICATE-----\n"));
    // 48 bytes give exactly 64 base64 characters, one full line. The split yields BEGIN, the body,
    // END and the empty piece after the last line feed, so a stray blank line after a full body
    // line would make 5.
    const QStringList lines = Pem::encode(QByteArray(48, 'x')).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(1).size(), 64);

    // The label CERTIFICATE REQUEST begins with CERTIFICATE, so a match on the start of the label
    // would wrongly return the request as well.
    const QString request = Pem::encode(QByteArray("req"), QStringLiteral("CERTIFICATE REQUEST"));
    const QString certificate = Pem::encode(QByteArray("cert"));
    EXPECT_EQ(Pem::derBlocks(request + certificate), QList<QByteArray>{QByteArray("cert")});
    // 100 bytes encode to 136 characters on three lines (64, 64 and 8), so carriage returns also
    // stand inside the body and have to be dropped there.
    QString crlf = Pem::encode(QByteArray(100, 'y'));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(Pem::derBlocks(crlf), QList<QByteArray>{QByteArray(100, 'y')});
    // A BEGIN line without its own END line is no block, and the next block still is.
    EXPECT_EQ(Pem::derBlocks(QStringLiteral("-----BEGIN CERTIFICATE-----\nAAAA\n") + certificate),
              QList<QByteArray>{QByteArray("cert")});
    // An END line with another label does not close the block. The result is an empty list and not
    // an error.
    EXPECT_TRUE(Pem::derBlocks(QStringLiteral("-----BEGIN CERTIFICATE-----\nAAAA\n-----END PRIVATE KEY-----\n")).isEmpty());
    // Here both markers match, so it counts as a block, and padding in the middle of its body is
    // an error instead of a skipped block.
    EXPECT_THROW((void)Pem::derBlocks(QStringLiteral("-----BEGIN CERTIFICATE-----\nA=A=\n-----END CERTIFICATE-----\n")),
                 ZatcaFormatException);
    try {
        (void)Pem::firstCertificateDer(request);
        ADD_FAILURE() << "a request was taken for a certificate";
    } catch (const ZatcaFormatException& error) {
        EXPECT_STREQ(error.what(), "no CERTIFICATE block in PEM");
    }
    // A long body: no recursion depth to run out of.
    EXPECT_EQ(Pem::derBlocks(Pem::encode(QByteArray(2 * 1024 * 1024, 'z'))).value(0).size(), 2 * 1024 * 1024);

    // openssl reads our PEM and gives the same fingerprint.
    const devbackend::TestCertificates ca = devbackend::TestCertificates::make({QStringLiteral("localhost")});
    const QByteArray der = Pem::firstCertificateDer(QString::fromLatin1(ca.caCertificatePem));
    QProcess openssl;
    // Without an input file, openssl x509 reads the PEM from standard input. The command must be
    // on the path, or the test fails at waitForStarted.
    openssl.start(QStringLiteral("openssl"), {"x509", "-noout", "-fingerprint", "-sha256"});
    ASSERT_TRUE(openssl.waitForStarted());
    openssl.write(Pem::encode(der).toLatin1());
    // Signals the end of input to openssl once the written bytes have gone out.
    openssl.closeWriteChannel();
    ASSERT_TRUE(openssl.waitForFinished());
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    QString printed = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
    // Takes the hex pairs after the equals sign, then drops the colons and the capitals, so
    // "AB:CD" becomes "abcd" and matches the form of fingerprintOfDer.
    printed = printed.mid(printed.indexOf(QLatin1Char('=')) + 1).remove(QLatin1Char(':')).toLower();
    EXPECT_EQ(fingerprintOfDer(der), printed);
    EXPECT_EQ(fingerprintOfDer(der).size(), 64);
}

} // namespace
} // namespace zarvo
