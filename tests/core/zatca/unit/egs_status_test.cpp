/*
 * Checks how a back-end answer about a signing unit turns into the row the till signs from. The
 * first tests need no database: they parse JSON into EgsStatus, compare device and server time in
 * ClockGuard, and map REST exceptions to refusals. The store tests then send parsed statuses
 * through applyStatus one after another, so each result depends on the row the call before it
 * left. The rule they guard is who owns the chain: a new unit takes the server's counter and hash,
 * and from then on the till's own position and stored documents win.
 */
#include "core/zatca/egs/clock_guard.h"
#include "core/zatca/egs/egs_api.h"
#include "core/zatca/egs/egs_status.h"
#include "core/zatca/egs/egs_unit_store.h"

#include "core/error/rest_client_exception.h"
#include "core/zatca/zatca_certificate.h"
#include "support/log_capture.h"
#include "unit_fixture.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// Parsed afresh on each call, so a test can change or erase a field without affecting another
// test's copy.
Json specJson() { return Json::parse(demoSpecJson().toStdString()); }

TEST(EgsStatus, Parsing)
{
    // An empty object is a valid status and gives defaults. A null state counts as a missing one.
    const EgsStatus empty = EgsStatus::fromJson(Json::object());
    EXPECT_EQ(empty.state, EgsState::notApplicable);
    EXPECT_EQ(empty.stateText, QStringLiteral("not_applicable"));
    EXPECT_EQ(empty.pendingAction, EgsPendingAction::none);
    EXPECT_EQ(empty.environment, QStringLiteral("simulation"));
    EXPECT_EQ(EgsStatus::fromJson(Json{{"state", nullptr}}).stateText, QStringLiteral("not_applicable"));

    // A state this device does not know is kept, not taken for "not applicable".
    const EgsStatus unknown = EgsStatus::fromJson(Json{{"state", "suspended"}, {"pending_action", "wiggle"}});
    // The original text survives although the enum has no value for it, and knowsState() tells the
    // two situations apart. An unknown action is treated differently: it falls back to none.
    EXPECT_EQ(unknown.stateText, QStringLiteral("suspended"));
    EXPECT_FALSE(unknown.knowsState());
    EXPECT_EQ(unknown.pendingAction, EgsPendingAction::none);

    // Optional parts are read leniently. A blank environment gives way to the one inside csr_spec,
    // an unreadable server_time becomes no time, and a probe list that is an object instead of an
    // array reads as empty.
    Json withSpec = {{"environment", ""}, {"csr_spec", specJson()}, {"server_time", "not a date"},
                     {"compliance_probes", Json::object()}, {"invoice_number_prefixes", {{"simplified_invoice", "INV"}}}};
    withSpec["csr_spec"]["environment"] = "production";
    const EgsStatus parsed = EgsStatus::fromJson(withSpec);
    EXPECT_EQ(parsed.environment, QStringLiteral("production"));
    EXPECT_FALSE(parsed.serverTime);
    EXPECT_TRUE(parsed.complianceProbes.isEmpty());
    EXPECT_EQ(parsed.invoiceNumberPrefixes.value(QStringLiteral("simplified_invoice")), QStringLiteral("INV"));
    // The offset is honoured: 09:00 at +03:00 is 06:00 UTC.
    EXPECT_EQ(EgsStatus::fromJson(Json{{"server_time", "2026-03-10T09:00:00+03:00"}}).serverTime,
              QDateTime(QDate(2026, 3, 10), QTime(6, 0), Qt::UTC));

    // Here leniency ends. Text where a number or a boolean belongs, a number where text belongs, a
    // probe with nothing but its id and a probe that is no object must each throw, so that a
    // malformed status is not stored half read.
    const QList<Json> failing = {
        Json{{"next_icv_expected", "7"}},
        Json{{"renewal", "yes"}},
        Json{{"device_code", 7}},
        Json{{"compliance_probes", Json::array({Json{{"probe_id", "p"}}})}},
        Json{{"compliance_probes", Json::array({7})}},
    };
    for (const Json& json : failing) {
        EXPECT_THROW((void)EgsStatus::fromJson(json), ZatcaFormatException) << json.dump();
    }
    Json noCurve = specJson();
    noCurve.erase("curve");
    try {
        (void)EgsStatus::fromJson(Json{{"csr_spec", noCurve}});
        // Reached only when nothing was thrown. Without it a parser that accepts the incomplete
        // spec would pass, since the check on the message sits in the handler.
        ADD_FAILURE();
    } catch (const ZatcaFormatException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("csr_spec is missing \"curve\""));
    }
    EXPECT_EQ(EgsStatus::fromJson(Json{{"state", "active"}, {"pending_action", "none"}, {"renewal", true},
                                       {"next_icv_expected", 7}})
                  .toString(),
              QStringLiteral("EgsStatus(active, none, renewal, icv=7, probes=0)"));
}

TEST(ClockGuard, Limits)
{
    // Server time is the fixed side. Each case moves the device clock by aheadMs, so a negative
    // value is a device running behind.
    const QDateTime server(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    struct Case {
        qint64 aheadMs;
        bool maySign;
        const char* note;
    };
    // The cases sit close to the limits. 59999 ms ahead still gives no note, 119900 ms gives a
    // note but may sign, and 120000 ms is refused. Milliseconds are cut, not rounded: 119900 reads
    // as 119 seconds, so the tolerant note doesn't show the figure at which signing stops.
    const QList<Case> cases = {
        {-5000, true, ""},
        {59999, true, ""},
        {90000, true, "This device is 90 seconds ahead of the server. Still within tolerance, but correct it soon."},
        {119900, true, "This device is 119 seconds ahead of the server. Still within tolerance, but correct it soon."},
        {120000, false,
         "This device is 120 seconds ahead of the server. ZATCA rejects an invoice dated more than 300 seconds in the "
         "future, and a rejected invoice cannot be re-issued under the same number. Correct the device clock before "
         "selling."},
    };
    for (const Case& c : cases) {
        const ClockVerdict verdict = ClockGuard::check(server.addMSecs(c.aheadMs), server);
        EXPECT_EQ(verdict.maySign, c.maySign) << c.aheadMs;
        EXPECT_EQ(verdict.note, QString::fromUtf8(c.note)) << c.aheadMs;
    }
    // With no server time there is nothing to compare, so the verdict allows signing with a skew
    // of 0 s and leaves the warning to its note.
    const ClockVerdict unknown = ClockGuard::check(server, std::nullopt);
    EXPECT_TRUE(unknown.maySign);
    EXPECT_EQ(unknown.toString(), QStringLiteral("ClockVerdict(0s, maySign: true, The server clock has not been read "
                                                 "and NTP has never synced. Invoice timestamps are the device clock "
                                                 "as-is.)"));
}

// Refusal mapping of the unit API, on the REST client's own exceptions.
TEST(EgsApi, RefusalCodesComeFromTheErrorBody)
{
    // Runs one exception through the mapper and returns either the refusal or the type name of
    // what came out unchanged. The mapper takes no argument and works on the exception being
    // handled, so it has to be called from inside a catch block; the outer try then receives what
    // it throws.
    const auto mapped = [](const RestClientException& error) -> std::variant<EgsRefused, QString> {
        try {
            try {
                // The parameter is a base reference, and a plain throw of it would slice the
                // object down to the base. raise() throws the concrete type, which the type names
                // expected below depend on.
                error.raise();
            } catch (...) {
                RestEgsApi::rethrowMapped();
            }
        } catch (const EgsRefused& refused) {
            return refused;
        } catch (const RestClientException& same) {
            return same.typeName();
        }
        return QString();
    };
    const BilingualText text{QStringLiteral("x"), QStringLiteral("x")};
    // The message is split at commas and trimmed, giving two codes from one text.
    const auto refusal = mapped(CustomBackendException(text, 422, Json{{"message", "chain_mismatch, key_missing"}}));
    ASSERT_TRUE(std::holds_alternative<EgsRefused>(refusal));
    EXPECT_EQ(std::get<EgsRefused>(refusal).toString(), QStringLiteral("EgsRefused(422: chain_mismatch, key_missing)"));
    EXPECT_EQ(std::get<EgsRefused>(refusal).codes(), (QStringList{"chain_mismatch", "key_missing"}));
    // A null message is no message, so the separate code field is used. The status is the one the
    // exception carries.
    const auto byCode = mapped(CustomBackendException(text, 409, Json{{"message", nullptr}, {"code", "probe_unknown"}}));
    ASSERT_TRUE(std::holds_alternative<EgsRefused>(byCode));
    EXPECT_EQ(std::get<EgsRefused>(byCode).status(), 409);
    // Not refusals: only commas, a bilingual message (code not consulted), no status.
    EXPECT_EQ(std::get<QString>(mapped(CustomBackendException(text, 422, Json{{"message", " , ,"}}))),
              QStringLiteral("CustomBackendException"));
    EXPECT_EQ(std::get<QString>(mapped(CustomBackendException(
                  text, 422, Json{{"message", {{"en", "a"}, {"ar", "b"}}}, {"code", "probe_unknown"}}))),
              QStringLiteral("CustomBackendException"));
    EXPECT_EQ(std::get<QString>(mapped(ConnectionException(text, std::nullopt, QStringLiteral("down"),
                                                           Json{{"message", "probe_unknown"}}))),
              QStringLiteral("ConnectionException"));
    // The answer's status: inside "data" when that is an object.
    EXPECT_EQ(RestEgsApi::statusOfBody(Json{{"data", {{"state", "active"}}}}).state, EgsState::active);
    // A "data" that is not an object is passed over and the status is read from the top level. An
    // array has no fields to read and throws.
    EXPECT_EQ(RestEgsApi::statusOfBody(Json{{"data", "x"}, {"state", "revoked"}}).state, EgsState::revoked);
    EXPECT_THROW((void)RestEgsApi::statusOfBody(Json::array()), ZatcaFormatException);
    // The text gives the length of the request, 3 for "abc", and not its content.
    EXPECT_EQ(CsrSubmission({QStringLiteral("abc"), QStringLiteral("k"), true}).toString(),
              QStringLiteral("CsrSubmission(3 bytes, rotate: true)"));
}

class UnitStoreTest : public UnitTest {
protected:
    // Parses and stores in one step and returns the resulting row. Time comes from the fixture's
    // clock, so stored times can be compared exactly and moved forward by a test.
    ZatcaUnit apply(const Json& json)
    {
        return run(units().applyStatus(EgsStatus::fromJson(json), clock.now(), QString::fromLatin1(kTenant)));
    }
    // The status of a registered unit whose next number is 5. Tests copy it and change single
    // fields, so whatever they leave alone matches the status applied before.
    Json active() const
    {
        return Json{{"state", "active"},       {"pending_action", "none"}, {"device_code", "EGS-demo-1"},
                    {"unit_key", "unit-demo"}, {"next_icv_expected", 5},  {"previous_invoice_hash", "SDQ="},
                    {"icv_series", 1},         {"certificate", key.certificate.toStdString()},
                    {"invoice_number_prefixes", {{"simplified_invoice", "INV"}}}, {"csr_spec", specJson()}};
    }
    // One key for the whole test: every status from active() carries the same certificate, and its
    // fingerprint can be compared with the stored one.
    DeviceKey key = makeDeviceKey();
};

TEST_F(UnitStoreTest, TheFirstStatusAdoptsTheBackEndsChainAndLaterOnesKeepTheTills)
{
    // Before registration there is no unit key, and the chain rests at its start: number 1 in
    // series 1.
    const ZatcaUnit first = apply(Json{{"state", "not_started"}, {"pending_action", "generate_key"}});
    EXPECT_EQ(first.nextIcv, 1);
    EXPECT_EQ(first.icvSeries, 1);
    EXPECT_FALSE(first.unitKey);

    // The first unit key adopts the back-end's chain, without a warning.
    LogCapture logs;
    ZatcaUnit adopted = apply(active());
    EXPECT_EQ(adopted.unitKey, QStringLiteral("unit-demo"));
    EXPECT_EQ(adopted.nextIcv, 5);
    EXPECT_EQ(adopted.lastIssuedHash, QStringLiteral("SDQ="));
    EXPECT_EQ(adopted.seriesCertificateFingerprint, ZatcaCertificate::fingerprintOf(key.certificate));
    EXPECT_FALSE(logs.contains(QStringLiteral("unit changed")));

    // The till moved on; a status that only changes the action leaves its chain.
    ZatcaEgsCompanion till;
    // Stands for four sales, numbers 5 to 8, made since the status was adopted.
    till.nextIcv = 9;
    till.lastIssuedHash = QStringLiteral("SDg=");
    updateUnit(till);
    Json offered = active();
    offered["pending_action"] = "renewal_available";
    // Set apart from the till's 9 on purpose. Taking over 11 would leave 9 and 10 unused in the
    // chain, so the difference is only logged.
    offered["next_icv_expected"] = 11;
    const ZatcaUnit kept = apply(offered);
    EXPECT_EQ(kept.nextIcv, 9);
    EXPECT_EQ(kept.lastIssuedHash, QStringLiteral("SDg="));
    EXPECT_EQ(kept.pendingAction, QStringLiteral("renewal_available"));
    EXPECT_TRUE(logs.contains(QStringLiteral("[EgsUnitStore] unit-demo: server expects icv 11, device is at 9")));

    // A status in a registering state drops the certificate it does not carry.
    Json registering = active();
    registering["state"] = "awaiting_otp";
    registering.erase("certificate");
    EXPECT_FALSE(apply(registering).certificate);
}

TEST_F(UnitStoreTest, ANewUnitStartsItsOwnChainButNeverGoesBackOverStoredDocuments)
{
    // Puts a row with the first device code in place; without it the later status would be a first
    // adoption and not a change of unit.
    apply(active());
    // The till signed up to ICV 8 under this unit key.
    run(db().execute(db::Statement(QStringLiteral(
        "INSERT INTO zatca_documents (unit_key, icv_series, icv, invoice_uuid, invoice_number, document_type, pih, "
        "invoice_hash, signature, qr_tlv_base64, signed_xml_base64, issued_at_utc, certificate_fingerprint, "
        "order_uuid) VALUES ('unit-demo', 1, 8, 'u8', 'INV-8', 'simplified_invoice', 'p', 'SDg=', 's', 'q', 'x', 0, "
        "'f', 'o8')"))));
    LogCapture logs;
    // The device code changes but the unit key stays, so document 8 still belongs to this chain.
    // Starting at the server's 3 would sign numbers 3 to 8 again; the row goes on at 9 with the
    // hash of document 8.
    Json moved = active();
    moved["device_code"] = "EGS-demo-2";
    moved["next_icv_expected"] = 3;
    const ZatcaUnit row = apply(moved);
    EXPECT_TRUE(logs.contains(QStringLiteral("[EgsUnitStore] unit changed EGS-demo-1 → EGS-demo-2; starting its own chain")));
    EXPECT_EQ(row.nextIcv, 9);
    EXPECT_EQ(row.lastIssuedHash, QStringLiteral("SDg="));
    EXPECT_TRUE(logs.contains(QStringLiteral("server expects icv 3 but this device has signed up to icv 8")));

    // Another unit key is a new unit even with the same device code.
    Json other = moved;
    // No document is stored under this key, so nothing outranks the server's number and 4 is taken
    // as sent.
    other["unit_key"] = "unit-other";
    other["next_icv_expected"] = 4;
    EXPECT_EQ(apply(other).nextIcv, 4);
}

TEST_F(UnitStoreTest, RenewalColumnsAndClockSkew)
{
    Json renewing = active();
    renewing["renewal"] = true;
    renewing["pending_action"] = "sign_probes";
    // The server is 150 s behind the device, which is stored as a positive skew of 150000 ms:
    // positive means the device is ahead.
    renewing["server_time"] = clock.nowUtc().addSecs(-150).toString(Qt::ISODate).toStdString();
    const ZatcaUnit first = apply(renewing);
    // The expected time has its milliseconds removed, because the row gives this moment back in
    // whole seconds.
    EXPECT_EQ(first.renewalFirstSeenProbesAt, clock.now().addMSecs(-clock.now().time().msec()));
    EXPECT_EQ(first.clockSkewMs, 150000);
    // Time passes before the same action is seen again, so a store that overwrote the first
    // sighting would give a value five minutes later.
    clock.advance(std::chrono::minutes(5));
    RenewalColumns columns;
    columns.windowUntil = clock.now().addSecs(600);
    run(units().writeRenewal(first.id, columns));
    // A status without a server time measures nothing, and the last known skew has to stay.
    renewing.erase("server_time");
    const ZatcaUnit second = apply(renewing);
    EXPECT_EQ(second.renewalFirstSeenProbesAt, first.renewalFirstSeenProbesAt);
    EXPECT_TRUE(second.renewalWindowUntil);
    EXPECT_EQ(second.clockSkewMs, 150000);
    // A plain active status ends the renewal and clears both columns, so a later renewal doesn't
    // start with the old times.
    const ZatcaUnit done = apply(active());
    EXPECT_FALSE(done.renewalFirstSeenProbesAt);
    EXPECT_FALSE(done.renewalWindowUntil);
}

} // namespace
} // namespace zarvo
