/*
 * Takes a unit's renewal from the entered code to the new certificate, and through the ways it can
 * wait, stop or be put off. The fixture brings each test to the same point: first certificate
 * active, one sale signed, new key pending, code entered. A test then changes the till double, the
 * back-end or the virtual clock and calls evaluate(), which moves the engine on and returns the
 * view to check. Statuses reach the engine through the driver's callback, so a change on the
 * back-end needs a peek() before the engine can see it.
 */
#include "core/zatca/renewal/renewal_engine.h"

#include "core/zatca/zatca_certificate.h"
#include "online_fixture.h"
#include "renewal_till_double.h"
#include "support/log_capture.h"
#include "zatca_fixtures.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
using nlohmann::json;

const QString kEngineProbesPath = QStringLiteral("/api/zatca/egs/compliance/probes");

// A registered unit that signed one sale, whose renewal was requested and
// whose new code the accountant has entered.
class RenewalEngineTest : public OnlineUnitTest {
protected:
    RenewalEngineTest()
    {
        // Driver and engine need each other. The callback shares this holder, which is filled once
        // the engine exists. It holds a weak pointer because the engine keeps the driver, and a
        // strong one would close a cycle that frees neither.
        auto engineRef = std::make_shared<std::weak_ptr<RenewalEngine>>();
        driver = std::make_shared<OnboardingDriver>(api, units(), keys, QString::fromLatin1(kTenant),
                                                    [engineRef](const EgsStatus& status) {
                                                        // Empty until the engine has been assigned and after
                                                        // it is gone; such statuses are skipped.
                                                        if (auto e = engineRef->lock()) {
                                                            e->onStatus(status);
                                                        }
                                                    });
        engine = std::make_shared<RenewalEngine>(driver, [this] { ++pauses; }, till, units(), keys);
        *engineRef = engine;

        // EXPECT rather than ASSERT, since a fatal assertion returns a value-like statement that a
        // constructor does not allow.
        EXPECT_EQ(run(driver->autoStep()).stage, OnboardingStage::csrSubmitted);
        EXPECT_TRUE(backend->einvoicing().enterOtp(QString::fromLatin1(kTenant)));
        EXPECT_EQ(run(driver->autoStep()).stage, OnboardingStage::ready);
        firstCertificate = *unitRow().certificate;
        documents << sign(QStringLiteral("20260310-RUH1-000001"));

        backend->einvoicing().offerRenewal(QString::fromLatin1(kTenant));
        // The new key goes into the pending slot beside the active one, so selling can go on under
        // the old certificate meanwhile.
        EXPECT_EQ(run(driver->autoStep()).stage, OnboardingStage::renewalPending);
        EXPECT_TRUE(run(keys.readPending(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment),
                                         QString::fromLatin1(kDevice))));
        EXPECT_EQ(evaluate().phase, RenewalPhase::waitingForCode);

        const ZatcaUnit row = unitRow();
        // Tells the back-end the last counter used, one below the next, and the last hash. If they
        // differ from the till's, the renewal stops with chainMismatch, as a test below shows.
        backend->einvoicing().setKnownChain(QString::fromLatin1(kTenant), row.nextIcv - 1, row.lastIssuedHash);
        EXPECT_TRUE(backend->einvoicing().enterOtp(QString::fromLatin1(kTenant)));
        (void)run(driver->peek());
        // Taken last, so that checksSent() starts from zero in each test.
        registrationProbes = posts(kEngineProbesPath);
    }

    RenewalView evaluate() { return run(engine->evaluate()); }
    // Renewal checks sent (the registration's probes not counted).
    int checksSent() const { return posts(kEngineProbesPath) - registrationProbes; }
    SignedDocument sign(const QString& order)
    {
        SaleToSign sale;
        sale.issuedAt = clock.now();
        sale.orderUuid = order;
        sale.snapshot = saleWithLines(3);
        sale.seller = sampleSeller();
        sale.tenantId = QString::fromLatin1(kTenant);
        const auto document = run(signer().sign(sale));
        EXPECT_TRUE(document);
        // The failed EXPECT does not leave the function; an empty document avoids reading an
        // optional without a value.
        return document.value_or(SignedDocument{});
    }
    // Counts down and opens the pause window.
    RenewalView openWindow()
    {
        // Two evaluations are needed: the first starts the 60 s countdown, the second, after it
        // has run out, opens the window. What the second returns depends on what the test has set
        // up.
        const RenewalView soon = evaluate();
        EXPECT_EQ(soon.phase, RenewalPhase::startingSoon);
        clock.advance(std::chrono::seconds(60));
        return evaluate();
    }

    RenewalTillDouble till;
    std::shared_ptr<OnboardingDriver> driver;
    std::shared_ptr<RenewalEngine> engine;
    int pauses = 0;
    int registrationProbes = 0;
    QString firstCertificate;
    QList<SignedDocument> documents;
};

TEST_F(RenewalEngineTest, WaitsForUnsentSalesThenRenewsAndTheNextSaleStartsSeriesTwo)
{
    const RenewalView soon = evaluate();
    EXPECT_EQ(soon.phase, RenewalPhase::startingSoon);
    EXPECT_EQ(soon.startsAt, clock.now().addSecs(60));
    EXPECT_TRUE(soon.newKeyReady);
    // Still the current series: INV-1 was signed in the constructor and the certificate has not
    // changed yet.
    EXPECT_EQ(soon.nextInvoiceNumber, QStringLiteral("INV-2"));

    // One unsent sale holds the run at syncing. Checkout is already paused, but no check goes out
    // before the old series has been delivered.
    till.unsent = 1;
    clock.advance(std::chrono::seconds(60));
    const RenewalView syncing = evaluate();
    EXPECT_EQ(syncing.phase, RenewalPhase::running);
    EXPECT_EQ(syncing.step, RenewalStep::syncing);
    EXPECT_TRUE(syncing.pausesCheckout);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(checksSent(), 0);

    till.unsent = 0;
    clock.advance(std::chrono::seconds(5));
    // With nothing unsent, one evaluation sends the check, takes over the new certificate and ends
    // the pause.
    const RenewalView done = evaluate();
    EXPECT_EQ(done.phase, RenewalPhase::done);
    EXPECT_EQ(checksSent(), 1);
    EXPECT_FALSE(done.pausesCheckout);
    EXPECT_EQ(done.nextInvoiceNumber, QStringLiteral("INV-S2-1"));

    // The new key was promoted, the pending slot is empty.
    const ZatcaUnit row = unitRow();
    // Certificate and key must change together. If just one did, the next sale would be signed
    // with a key its certificate does not contain.
    EXPECT_NE(*row.certificate, firstCertificate);
    EXPECT_TRUE(ZatcaKeys::matchesSpki(ZatcaKeys::parsePrivateKey(*activeKey()),
                                       ZatcaCertificate::parse(*row.certificate).publicKeyInfo));
    EXPECT_FALSE(run(keys.readPending(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment),
                                      QString::fromLatin1(kDevice))));

    documents << sign(QStringLiteral("20260310-RUH1-000002"));
    EXPECT_EQ(documents.last().position.invoiceNumber, QStringLiteral("INV-S2-1"));
    // The sequence spans both certificates: the first document belongs to the old one, the last to
    // the new.
    keepAndVerifySequence(QStringLiteral("renewal-run"), documents,
                          {{ZatcaCertificate::fingerprintOf(firstCertificate), firstCertificate},
                           {ZatcaCertificate::fingerprintOf(*row.certificate), *row.certificate}});
}

TEST_F(RenewalEngineTest, APaymentUnderWayIsFinishedFirst)
{
    // A held payment comes before the pause: even with the countdown over, no check is sent until
    // it is released.
    till.held = 1;
    EXPECT_EQ(openWindow().phase, RenewalPhase::finishingSale);
    clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(evaluate().phase, RenewalPhase::finishingSale);
    EXPECT_EQ(checksSent(), 0);
    till.held = 0;
    // Needs no further clock step; releasing the payment is enough for the next evaluation to
    // finish.
    EXPECT_EQ(evaluate().phase, RenewalPhase::done);
}

TEST_F(RenewalEngineTest, ARejectedProbeIsSentAgainOnlyAMinuteLater)
{
    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("POST"), kEngineProbesPath, 422,
                       R"({"message":"probe_rejected:p:hash"})"});
    const RenewalView waiting = openWindow();
    EXPECT_EQ(waiting.phase, RenewalPhase::running);
    EXPECT_EQ(waiting.step, RenewalStep::waitingForZatca);
    EXPECT_EQ(waiting.lastAnswer, QStringLiteral("probe_rejected:p:hash"));
    // The wait after a rejection has a deadline, unlike the missing answer in the next test.
    EXPECT_TRUE(waiting.windowUntil);
    EXPECT_EQ(checksSent(), 1);
    clock.advance(std::chrono::seconds(30));
    EXPECT_EQ(evaluate().step, RenewalStep::waitingForZatca);
    EXPECT_EQ(checksSent(), 1);
    // 30 s + 31 s = 61 s since the rejection, just past the minute; at 30 s the count was still
    // one.
    clock.advance(std::chrono::seconds(31));
    EXPECT_EQ(evaluate().phase, RenewalPhase::done);
    EXPECT_EQ(checksSent(), 2);
}

TEST_F(RenewalEngineTest, NoAnswerKeepsCheckoutPaused)
{
    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("POST"), kEngineProbesPath, 503});
    const RenewalView noAnswer = openWindow();
    EXPECT_EQ(noAnswer.phase, RenewalPhase::zatcaNoAnswer);
    EXPECT_EQ(noAnswer.lastAnswer, QStringLiteral("no_answer"));
    // No end is set for the pause, because without an answer the outcome is unknown. It takes a
    // fresh status to go on.
    EXPECT_FALSE(noAnswer.windowUntil);
    EXPECT_TRUE(noAnswer.pausesCheckout);
    // A fresh status starts a new window at once.
    clock.advance(std::chrono::seconds(61));
    (void)run(driver->peek());
    EXPECT_EQ(evaluate().phase, RenewalPhase::done);
}

TEST_F(RenewalEngineTest, AWindowThatRunsOutLetsSellingResumeAndPlansTheNextTry)
{
    // Two unsent sales that are never delivered keep the run at syncing until its time is up.
    till.unsent = 2;
    EXPECT_EQ(openWindow().step, RenewalStep::syncing);
    // Counted from the opening of the window, so this lands exactly on its deadline, which already
    // counts as run out.
    clock.advance(std::chrono::seconds(RenewalRules::kWindowSeconds));
    LogCapture logs;
    const RenewalView retry = evaluate();
    EXPECT_EQ(retry.phase, RenewalPhase::retryAt);
    ASSERT_TRUE(retry.retryAt);
    EXPECT_FALSE(retry.windowUntil);
    EXPECT_FALSE(retry.pausesCheckout);
    EXPECT_TRUE(logs.contains(QStringLiteral("the renewal did not finish within 10 min; selling resumes")));
    // Until then the pause does not start again.
    clock.advance(std::chrono::seconds(60));
    // Another 60 s would have been enough for a first countdown, but the planned retry lies
    // further ahead.
    EXPECT_EQ(evaluate().phase, RenewalPhase::retryAt);
}

TEST_F(RenewalEngineTest, AChainTheBackEndDoesNotKnowStopsTheRenewal)
{
    // Replaces the matching chain set by the constructor. The countdown still begins as usual; the
    // mismatch shows in the second evaluation of openWindow(). The old key and certificate stay in
    // force, so the next sale continues with INV-2.
    backend->einvoicing().setKnownChain(QString::fromLatin1(kTenant), 7, QStringLiteral("other"));
    LogCapture logs;
    const RenewalView stopped = openWindow();
    EXPECT_EQ(stopped.phase, RenewalPhase::stopped);
    EXPECT_EQ(stopped.stopReason, RenewalStopReason::chainMismatch);
    EXPECT_FALSE(stopped.pausesCheckout);
    EXPECT_TRUE(logs.contains(QStringLiteral("[ZatcaRenewal] unit-demo: renewal stopped (chain_mismatch); selling goes "
                                             "on under the current certificate")));
    // The sale still signs under the current certificate.
    EXPECT_EQ(sign(QStringLiteral("20260310-RUH1-000002")).position.invoiceNumber, QStringLiteral("INV-2"));
}

TEST_F(RenewalEngineTest, AnExpiredCodeWaitsForANewOneAndStartsOver)
{
    backend->einvoicing().expireRenewalOtp(QString::fromLatin1(kTenant));
    (void)run(driver->peek());
    // The countdown starts in spite of the expired code; the refusal comes once the window opens,
    // and checkout is released again.
    const RenewalView waiting = openWindow();
    EXPECT_EQ(waiting.phase, RenewalPhase::waitingForCode);
    EXPECT_EQ(waiting.lastAnswer, QStringLiteral("renewal_otp_expired"));
    EXPECT_FALSE(waiting.pausesCheckout);
    // The accountant enters a new code: the round starts over.
    clock.advance(std::chrono::seconds(5));
    ASSERT_TRUE(backend->einvoicing().enterOtp(QString::fromLatin1(kTenant)));
    (void)run(driver->peek());
    const RenewalView again = evaluate();
    EXPECT_EQ(again.phase, RenewalPhase::startingSoon);
    EXPECT_FALSE(again.lastAnswer);
    // The clock does not move between entering the code and this check, so the new code's time
    // equals now, not that of the code entered in the constructor.
    EXPECT_EQ(again.codeReceivedAt, clock.now());
}

TEST_F(RenewalEngineTest, TheStartIsPutOffWhileTheTillIsInUse)
{
    // An open till with a cashier gives scheduled with a pause time, where the idle till of the
    // other tests gives startingSoon.
    till.open = true;
    till.cashier = true;
    const RenewalView scheduled = evaluate();
    EXPECT_EQ(scheduled.phase, RenewalPhase::scheduled);
    ASSERT_TRUE(scheduled.pauseAt);
    // Start now skips the deferral and the countdown.
    const RenewalView started = run(engine->startNow());
    // Nothing is unsent or held, so the one call runs through to the end.
    EXPECT_EQ(started.phase, RenewalPhase::done);
}

} // namespace
} // namespace zarvo
