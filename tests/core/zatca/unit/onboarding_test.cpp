/*
 * Drives an onboarding driver against the development back-end and judges it by the returned
 * stage, the stored unit row, the key store and the POSTs the back-end counted. The plain path is
 * autoStep() sending the CSR, an OTP entered on the back-end, then autoStep() sending the signed
 * probes and ending at ready. Other tests leave that path by adding a fault or patching the
 * back-end's unit between two calls. In them peek() reads the status, autoStep() goes on
 * unattended but stops where a person must decide, and step() is that person's decision. Order
 * matters: the driver learns of a change on the back-end from its next call.
 */
#include "core/zatca/egs/onboarding_driver.h"

#include "core/zatca/egs/compliance_probe_check.h"
#include "core/zatca/zatca_certificate.h"
#include "online_fixture.h"
#include "support/log_capture.h"
#include "zatca_fixtures.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
using nlohmann::json;

// The same constants aim the faults and feed posts(), so a fault and its count always speak of one
// endpoint.
const QString kCsrPath = QStringLiteral("/api/zatca/egs/csr");
const QString kProbesPath = QStringLiteral("/api/zatca/egs/compliance/probes");

class OnboardingTest : public OnlineUnitTest {
protected:
    OnboardingResult autoStep() { return run(driver->autoStep()); }
    // Registration up to the probes.
    void registerUntilProbes()
    {
        // ASSERT macros return from the enclosing function without a value, which is why this
        // helper has to be void.
        ASSERT_EQ(autoStep().stage, OnboardingStage::csrSubmitted);
        ASSERT_TRUE(backend->einvoicing().enterOtp(QString::fromLatin1(kTenant)));
    }
    // Initialised after the base constructor has run, so the api, the rows and the key store it is
    // given already exist; it is also released before them.
    std::shared_ptr<OnboardingDriver> driver = driverFor();
};

TEST_F(OnboardingTest, RegistersOverHttpsAndSignsASale)
{
    // One call makes the key and sends the CSR. The private key is therefore already the active
    // one while the row still waits for its certificate.
    EXPECT_EQ(autoStep().stage, OnboardingStage::csrSubmitted);
    EXPECT_EQ(unitRow().state, QStringLiteral("awaiting_otp"));
    EXPECT_TRUE(unitRow().pendingCsrSha256);
    EXPECT_TRUE(activeKey());
    // Waiting for the accountant's OTP: nothing more is sent.
    EXPECT_EQ(autoStep().stage, OnboardingStage::awaitingOtp);
    EXPECT_EQ(posts(kCsrPath), 1);

    ASSERT_TRUE(backend->einvoicing().enterOtp(QString::fromLatin1(kTenant)));
    // A single call covers everything after the OTP: the certificate is stored, the probes are
    // signed and sent in one POST, and the unit becomes active.
    const OnboardingResult ready = autoStep();
    EXPECT_EQ(ready.stage, OnboardingStage::ready) << ready.toString().toStdString();
    EXPECT_EQ(posts(kProbesPath), 1);
    const ZatcaUnit row = unitRow();
    EXPECT_EQ(row.state, QStringLiteral("active"));
    EXPECT_EQ(row.unitKey, QStringLiteral("unit-demo"));
    ASSERT_TRUE(row.certificate);
    // The stored key must be the private half of the certificate's public key, otherwise
    // signatures made with it would not verify under that certificate.
    EXPECT_TRUE(ZatcaKeys::matchesSpki(ZatcaKeys::parsePrivateKey(*activeKey()),
                                       ZatcaCertificate::parse(*row.certificate).publicKeyInfo));

    SaleToSign sale;
    sale.issuedAt = clock.now();
    sale.orderUuid = QStringLiteral("20260310-RUH1-000001");
    sale.snapshot = multiBucketSale();
    sale.seller = sampleSeller();
    sale.tenantId = QString::fromLatin1(kTenant);
    const auto document = run(signer().sign(sale));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->position.invoiceNumber, QStringLiteral("INV-1"));
    // Certificates are passed keyed by fingerprint, which lets a sequence that spans several
    // certificates be handed over in the same form.
    keepAndVerifySequence(QStringLiteral("onboarding-first-sale"), {*document},
                          {{ZatcaCertificate::fingerprintOf(*row.certificate), *row.certificate}});
}

TEST_F(OnboardingTest, ABackEndClockBehindStopsSigningBeforePayment)
{
    registerUntilProbes();
    ASSERT_EQ(autoStep().stage, OnboardingStage::ready);
    // The offset is in milliseconds and negative when the back-end is behind. The row stores the
    // opposite sign, how far the till is ahead: -150000 becomes a skew of +150000.
    backend->einvoicing().setServerTimeOffset(-150000);
    (void)run(driver->peek());
    EXPECT_EQ(unitRow().clockSkewMs, 150000);
    const ZatcaCheckout checkout =
        run(signer().check(clock.now(), multiBucketSale(), sampleSeller(), QString::fromLatin1(kTenant)));
    // The refusal carries the skew in whole seconds: 150000 ms gives "150".
    EXPECT_EQ(checkout, ZatcaCheckout(ZatcaRefused{ZatcaRefusal::clockAhead, QStringLiteral("150"), {}}));
    // 90 s ahead is tolerated where 150 s was not. The second peek is needed because the check
    // works from the skew of the last status, not from a fresh request.
    backend->einvoicing().setServerTimeOffset(-90000);
    (void)run(driver->peek());
    EXPECT_EQ(run(signer().check(clock.now(), multiBucketSale(), sampleSeller(), QString::fromLatin1(kTenant))),
              ZatcaCheckout(ZatcaSellSigned{}));
}

TEST_F(OnboardingTest, ARefusedRequestIsNotResentUntilTheStepChanges)
{
    // The fault is used up by the first matching request. The next CSR would be accepted, so the
    // silence that follows is the driver's own doing.
    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("POST"), kCsrPath, 422,
                       R"({"message":"csr_subject_mismatch"})"});
    const OnboardingResult refused = autoStep();
    EXPECT_EQ(refused.stage, OnboardingStage::csrRejected);
    EXPECT_EQ(refused.codes, QStringList{QStringLiteral("csr_subject_mismatch")});
    // The whole result is compared, codes included: the remembered refusal is returned again and
    // the POST count stays at one.
    EXPECT_EQ(autoStep(), refused);
    EXPECT_EQ(posts(kCsrPath), 1);

    // New details are another step: the request goes out again.
    json wanted = backend->einvoicing().unit(QString::fromLatin1(kTenant)).at("csr_spec");
    // The spec is copied, changed in one field and written back whole, so the common name is the
    // sole difference that makes this a new step.
    wanted["common_name"] = "EGS-demo-1b";
    backend->einvoicing().patch(QString::fromLatin1(kTenant), json{{"csr_spec", wanted}});
    EXPECT_EQ(autoStep().stage, OnboardingStage::csrSubmitted);
    EXPECT_EQ(posts(kCsrPath), 2);
}

TEST_F(OnboardingTest, ServerErrorsAndTimeOutsLeaveTheRow)
{
    registerUntilProbes();
    (void)run(driver->peek());
    // Taken after a peek has recorded the status that follows the OTP. The next successful step
    // would send the probes, which gives the zero count at the end its meaning.
    const ZatcaUnit before = unitRow();

    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("GET"), QStringLiteral("/api/zatca/egs"), 503});
    // A 503 surfaces as an exception, whereas a 422 is turned into a stage such as csrRejected. It
    // says nothing about the unit, so the row must stay as it was.
    EXPECT_THROW(autoStep(), RestClientException);
    EXPECT_EQ(unitRow(), before);

    backend->addFault({devbackend::Fault::Kind::hang, QStringLiteral("GET"), QStringLiteral("/api/zatca/egs")});
    StartedTask<OnboardingResult> hanging(driver->autoStep());
    ASSERT_TRUE(waitUntil([&] { return backend->countRequests(QStringLiteral("/api/zatca/egs")) >= 3; }));
    // The receive time-out runs on the virtual clock; one second past the limit ends the hanging
    // request without a real wait.
    clock.advance(RestEgsApi::kReceiveTimeout + std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return hanging.done(); }));
    EXPECT_THROW(hanging.take(), RestClientException);
    EXPECT_EQ(unitRow(), before);
    EXPECT_EQ(posts(kProbesPath), 0);
}

TEST_F(OnboardingTest, ALostKeyIsReportedAndOnlyAManualStepRegistersAgain)
{
    ASSERT_EQ(autoStep().stage, OnboardingStage::csrSubmitted);
    // Removes the private key but leaves the unit row, so the two stores disagree as they would
    // after a lost key store.
    run(keys.remove(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment), QString::fromLatin1(kDevice)));
    EXPECT_EQ(run(driver->peek()).stage, OnboardingStage::notRegistered);
    EXPECT_EQ(autoStep().stage, OnboardingStage::notRegistered);
    EXPECT_EQ(posts(kCsrPath), 1);
    // The manual step makes a new key and sends a second CSR; peek() and autoStep() above reported
    // the loss and sent nothing.
    EXPECT_EQ(run(driver->step()).stage, OnboardingStage::csrSubmitted);
    EXPECT_EQ(posts(kCsrPath), 2);
    EXPECT_TRUE(activeKey());
}

TEST_F(OnboardingTest, DecommissionDeletesTheKeysOnlyOnAManualStep)
{
    registerUntilProbes();
    ASSERT_EQ(autoStep().stage, OnboardingStage::ready);
    backend->einvoicing().decommission(QString::fromLatin1(kTenant));
    // The unattended step reports the order and keeps the key. Deleting it cannot be undone, so
    // that is left to step(), which also sends the acknowledgement.
    EXPECT_EQ(autoStep().stage, OnboardingStage::decommissionPending);
    EXPECT_TRUE(activeKey());
    EXPECT_EQ(run(driver->step()).stage, OnboardingStage::decommissioned);
    EXPECT_FALSE(activeKey());
    EXPECT_EQ(posts(QStringLiteral("/api/zatca/egs/decommission/ack")), 1);
    EXPECT_TRUE(backend->einvoicing().unit(QString::fromLatin1(kTenant)).value("_acknowledged", false));
}

// A request with a bad bearer is refused before the back-end carries it out:
// the unit's decommission stays unacknowledged.
TEST_F(OnboardingTest, AForgedBearerChangesNoUnit)
{
    registerUntilProbes();
    ASSERT_EQ(autoStep().stage, OnboardingStage::ready);
    backend->einvoicing().decommission(QString::fromLatin1(kTenant));
    // Set after the registration, whose requests need the genuine token. The next fixture issues a
    // new one, so the forged value does not carry over.
    HttpClientManager::instance().setLocationToken(QStringLiteral("forged"));
    int status = 0;
    try {
        status = run(client.post(QStringLiteral("/api/zatca/egs/decommission/ack"))).statusCode;
    } catch (const std::exception&) {
        status = 401; // a refusal may also arrive as an error
    }
    EXPECT_EQ(status, 401);
    // Read from the back-end itself, not from the response: an accepted acknowledgement would have
    // set the flag, and the decommission order would no longer be open.
    const json unit = backend->einvoicing().unit(QString::fromLatin1(kTenant));
    EXPECT_FALSE(unit.value("_acknowledged", false));
    EXPECT_EQ(unit.value("pending_action", ""), "decommissioned");
}

// Probes are outside input: only a document that is exactly a compliance
// check of this seller is signed; anything else fails the step, naming the
// probe and the check, and nothing is sent.
TEST_F(OnboardingTest, ProbesAreCheckedBeforeTheyAreSigned)
{
    registerUntilProbes();
    const json unit = backend->einvoicing().unit(QString::fromLatin1(kTenant));
    const json probes = unit.at("compliance_probes");
    const auto xmlOf = [](const json& probe) {
        return QByteArray::fromBase64(QByteArray::fromStdString(probe.at("xml_base64").get<std::string>()));
    };
    // The tamper function edits one probe in place. The check is compared as a prefix, so the
    // reported text may go on with details.
    struct Case {
        const char* name;
        std::function<void(json&)> tamper;
        const char* check;
    };
    // Decodes the probe's XML, applies the edit and encodes it again. The returned function
    // outlives this call, so it captures the edit by value; a reference would dangle.
    const auto editXml = [&](std::function<QByteArray(QByteArray)> edit) {
        return [edit, xmlOf](json& probe) { probe["xml_base64"] = edit(xmlOf(probe)).toBase64().toStdString(); };
    };
    // The replacements rely on these literal texts being in the probe, since replacing an absent
    // text changes nothing. Appending 1048576 spaces to a document that is not empty takes it past
    // 1 MiB, and white space after the root element is still legal XML, so size is the one thing
    // wrong there.
    const QList<Case> cases = {
        {"another seller's VAT number",
         editXml([](QByteArray x) { return x.replace("399999999900003", "311111111100003"); }), "seller VAT number"},
        {"another seller's name", editXml([](QByteArray x) { return x.replace("Demo Store", "Other Store"); }),
         "seller name"},
        {"another UUID", [](json& probe) { probe["uuid"] = "00000000-0000-4000-8000-000000000001"; }, "uuid"},
        {"another type", [](json& probe) { probe["document_type"] = "credit_note"; }, "document type"},
        {"a DOCTYPE",
         editXml([](QByteArray x) {
             // The declaration goes directly before the root's start tag, where XML allows a
             // DOCTYPE, so it is not refused merely for being misplaced.
             return x.replace("<Invoice ", "<!DOCTYPE Invoice [<!ENTITY e \"x\">]>\n<Invoice ");
         }),
         "not acceptable XML"},
        {"a signature already",
         editXml([](QByteArray x) {
             return x.replace("<ext:UBLExtensions></ext:UBLExtensions>",
                              "<ext:UBLExtensions><ext:UBLExtension><ds:Signature "
                              "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></ext:UBLExtension></ext:UBLExtensions>");
         }),
         "already signed"},
        {"more than 1 MiB", editXml([](QByteArray x) { return x.append(QByteArray(1024 * 1024, ' ')); }),
         "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        // Each case starts from the probes as issued, so edits do not add up. Just the first probe
        // is altered; the others are intact and must still be held back.
        json tampered = probes;
        c.tamper(tampered[0]);
        backend->einvoicing().patch(QString::fromLatin1(kTenant), json{{"compliance_probes", tampered}});
        const QString probeId = QString::fromStdString(tampered[0].at("probe_id").get<std::string>());
        try {
            (void)autoStep();
            // Reached when autoStep() returned instead of throwing. A non-fatal failure lets the
            // remaining cases run.
            ADD_FAILURE() << c.name << ": signed";
        } catch (const ComplianceProbeRefused& e) {
            EXPECT_EQ(e.probeId(), probeId) << c.name;
            EXPECT_TRUE(e.check().startsWith(QLatin1String(c.check))) << c.name << ": " << e.check().toStdString();
            EXPECT_TRUE(e.message().contains(probeId)) << c.name;
        }
        EXPECT_EQ(posts(kProbesPath), 0) << c.name;
    }
    // The probes as issued: signed exactly as received, and accepted (the
    // back-end compares the signed documents with what it issued).
    backend->einvoicing().patch(QString::fromLatin1(kTenant), json{{"compliance_probes", probes}});
    // Capturing starts after the refused cases, so the lines found below come from the accepted
    // run.
    LogCapture logs;
    EXPECT_EQ(autoStep().stage, OnboardingStage::ready);
    for (const json& probe : probes) {
        EXPECT_TRUE(logs.contains(QStringLiteral("signed compliance probe ") +
                                  QString::fromStdString(probe.at("probe_id").get<std::string>())));
    }
}

TEST_F(OnboardingTest, ARefusedProbeIsRememberedUntilTheStatusChanges)
{
    registerUntilProbes();
    // One rejection, then the back-end behaves normally again; a second POST would succeed.
    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("POST"), kProbesPath, 422,
                       R"({"message":"probe_rejected:p:hash"})"});
    const OnboardingResult refused = autoStep();
    EXPECT_EQ(refused.stage, OnboardingStage::probesRejected);
    EXPECT_EQ(autoStep().stage, OnboardingStage::probesRejected);
    EXPECT_EQ(posts(kProbesPath), 1);
    // The status has not changed here, yet the manual step sends the probes in spite of the
    // remembered refusal, and this time they pass.
    EXPECT_EQ(run(driver->step()).stage, OnboardingStage::ready);
}

} // namespace
} // namespace zarvo
