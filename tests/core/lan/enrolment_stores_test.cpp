/*
 * Checks the two stores behind enrolment: one JSON document with the identity, its pending and
 * next forms and the expected master, and a one-time nonce with a ten-minute life. Documents are
 * written straight into the vault and read back through the store, or changed by the store and
 * compared with the raw entry. Mutations of the document run one after another, each on the result
 * of the last that succeeded. Reading the nonce can also delete it, so the tests look at both the
 * answer and the entry left behind.
 */
#include "core/lan/enrollment/enroll_nonce_store.h"
#include "core/lan/enrollment/enrolled_identity_store.h"
#include "core/lan/enrollment/rest_enrollment_api.h"
#include "core/lan/lan_errors.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include "support/backend/test_ca.h"
#include "support/keyring_service.h"
#include "support/log_capture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Both stores over the session's real keyring, under a service of this
// test's own.
class EnrolmentStoresTest : public ::testing::Test {
protected:
    // The location is taken as Json and not as a number, so a test can store it with the wrong
    // type, such as the text "5".
    Json identityOf(const char* tenant, Json location, const char* device) const
    {
        const std::string pem = certificates.caCertificatePem.toStdString();
        return Json{{"tenant_id", tenant},         {"location_id", std::move(location)},    {"device_id", device},
                    {"role", "master"},            {"certificate_pem", pem},               {"chain_pem", pem},
                    {"not_before", "2025-12-01T00:00:00Z"}, {"not_after", "2026-03-01T00:00:00Z"}};
    }
    void storeDocument(const Json& document)
    {
        test::waitFor(vault.write(EnrolledIdentityStore::kEntry, QString::fromStdString(document.dump())));
    }
    void storeText(const QString& text) { test::waitFor(vault.write(EnrolledIdentityStore::kEntry, text)); }
    // Reads the raw entry without the store's parsing, so a wiped document (nullopt) can be told
    // from one that holds no identity.
    std::optional<QString> stored() { return test::waitFor(vault.read(EnrolledIdentityStore::kEntry)); }

    test::VirtualClock clock; // 2026-01-01 09:00 UTC
    SecureIdentityVault vault{std::make_shared<host::QtKeychainSecureStorage>(
        test::freshKeyringService(QStringLiteral("Zarvo Desk lan stores test")))};
    devbackend::TestCertificates certificates = devbackend::TestCertificates::make({QStringLiteral("localhost")});
    // Built from the vault and the certificates, so it has to stay declared after them: members
    // are initialised in order of declaration.
    EnrolledIdentityStore store{std::make_shared<RestEnrollmentApi>(nullptr), vault,
                                QString::fromLatin1(certificates.caCertificatePem)};
};

TEST_F(EnrolmentStoresTest, ReadsOfMissingPendingAndMixedDocuments)
{
    // With no entry at all the reads give defaults and do not throw.
    EXPECT_EQ(test::waitFor(store.state(clock.nowUtc())), IdentityState::notEnrolled);
    EXPECT_EQ(test::waitFor(store.current()), std::nullopt);
    EXPECT_EQ(test::waitFor(store.expectedMaster()), std::nullopt);
    EXPECT_EQ(test::waitFor(store.pkiConfig()), PkiConfig{});

    storeDocument(Json{{"pending", {{"tenant_id", "acme"}, {"location_id", 5}, {"device_id", "d"}}}});
    EXPECT_EQ(test::waitFor(store.state(clock.nowUtc())), IdentityState::enrolling);
    // A pending enrolment that is null counts as none.
    storeDocument(Json{{"pending", nullptr}});
    EXPECT_EQ(test::waitFor(store.state(clock.nowUtc())), IdentityState::notEnrolled);

    Json mixed{{"pending", {{"tenant_id", "acme"}}},
               {"current", identityOf("acme", 5, "dev-1")},
               {"pki_config", {{"renew_window", 60 * 86400}}},
               {"expected_master",
                {{"block", {{"device_id", "m-1"}, {"tls_hostname", "m.lan"}, {"fingerprints", {"AA"}}}},
                 {"tenant_id", "acme"},
                 {"location_id", 5},
                 {"fetched_at", "2026-01-01T08:00:00+03:00"}}}};
    storeDocument(mixed);
    // The current identity wins over the pending enrolment; the stored
    // 60-day window is cut to half its 90-day life (expiring from 15 Jan).
    EXPECT_EQ(test::waitFor(store.state(clock.nowUtc())), IdentityState::active);
    // 1 March less 45 days is 15 January 00:00, and that very instant already counts as expiring.
    // Uncut, the 60 days would reach back to 31 December, and the check at 1 January would not
    // find the identity active.
    EXPECT_EQ(test::waitFor(store.state(QDateTime(QDate(2026, 1, 15), QTime(0, 0), Qt::UTC))), IdentityState::expiring);
    EXPECT_EQ(test::waitFor(store.current())->deviceId, QStringLiteral("dev-1"));
    const std::optional<ExpectedMaster> master = test::waitFor(store.expectedMaster());
    ASSERT_TRUE(master);
    // 08:00 at +03:00 is 05:00 UTC; the offset is applied, not dropped.
    EXPECT_EQ(master->fetchedAt, QDateTime(QDate(2026, 1, 1), QTime(5, 0), Qt::UTC));
    // Stored as "AA" and read as "aa", so fingerprints compare without regard to case only against
    // lower-case text.
    EXPECT_EQ(master->fingerprints, std::set<QString>{QStringLiteral("aa")});
    // Nothing else in the document changes, so the flag alone outweighs dates that are still
    // valid.
    mixed["current"]["revoked"] = true;
    storeDocument(mixed);
    EXPECT_EQ(test::waitFor(store.state(clock.nowUtc())), IdentityState::revoked);

    struct Broken {
        const char* name;
        QString text;
    };
    // A document that cannot be understood must throw. Answering notEnrolled instead would make a
    // damaged identity look like none.
    for (const Broken& b : {Broken{"not JSON", QStringLiteral("{")}, Broken{"not an object", QStringLiteral("[1]")},
                            Broken{"current not an object", QStringLiteral(R"({"current": 3})")},
                            Broken{"unknown role", QString::fromStdString(Json{{"current", [&] {
                                                                              Json c = identityOf("a", 5, "d");
                                                                              // Only the capital letter is wrong: role names are
                                                                              // matched with their case.
                                                                              c["role"] = "Master";
                                                                              return c;
                                                                          }()}}.dump())}}) {
        SCOPED_TRACE(b.name);
        storeText(b.text);
        EXPECT_ANY_THROW(test::waitFor(store.current()));
        EXPECT_ANY_THROW(test::waitFor(store.state(clock.nowUtc())));
    }
}

TEST_F(EnrolmentStoresTest, DiscardIfNotForWipesTheWholeDocumentForAnyForeignIdentity)
{
    struct Case {
        const char* name;
        Json document;
        // Left empty, the device is not compared at all; tenant and location still are.
        std::optional<QString> device;
        bool wiped;
    };
    // Each part of the document is compared on its own, so a foreign next or pending part wipes a
    // matching current one along with it. A part that is not an object is passed over, and a
    // location stored as "5" does not equal 5.
    const QList<Case> cases = {
        {"all match", Json{{"current", identityOf("acme", 5, "dev-1")}}, QStringLiteral("dev-1"), false},
        {"other device, none given", Json{{"current", identityOf("acme", 5, "dev-2")}}, std::nullopt, false},
        {"other device given", Json{{"current", identityOf("acme", 5, "dev-2")}}, QStringLiteral("dev-1"), true},
        {"other tenant", Json{{"current", identityOf("beta", 5, "dev-1")}}, std::nullopt, true},
        {"location as text", Json{{"current", identityOf("acme", "5", "dev-1")}}, std::nullopt, true},
        {"next alone", Json{{"current", identityOf("acme", 5, "dev-1")}, {"next", identityOf("acme", 6, "dev-1")}},
         std::nullopt, true},
        {"pending", Json{{"pending", {{"tenant_id", "acme"}, {"location_id", 9}, {"device_id", "dev-1"}}}},
         std::nullopt, true},
        {"not an object is never foreign", Json{{"next", "x"}, {"pending", 3}}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeDocument(c.document);
        EXPECT_EQ(test::waitFor(store.discardIfNotFor(c.device, 5, QStringLiteral("acme"))), c.wiped);
        // A document that is kept has to stay the same text, so a check that finds nothing foreign
        // leaves the entry as it was.
        EXPECT_EQ(stored(), c.wiped ? std::nullopt : std::optional<QString>(QString::fromStdString(c.document.dump())));
    }
}

TEST_F(EnrolmentStoresTest, AFailingMutationFailsOnlyItsCallerAndTheNextStillRuns)
{
    storeDocument(Json{{"pki_config", Json::object()}});
    // The three tasks are started before any is waited for, so they overlap and the store has to
    // put them in order.
    auto first = test::StartedTask<void>(store.mutate([](Json document) {
        document["a"] = 1;
        return document;
    }));
    // The return type is spelled out because a body that only throws would be deduced as void.
    auto failing = test::StartedTask<void>(store.mutate([](Json) -> Json { throw std::runtime_error("no"); }));
    auto last = test::StartedTask<void>(store.mutate([](Json document) {
        // Gives 2 only if the first mutation's write is visible here; from the document before it,
        // the fallback 0 would give 1.
        document["b"] = document.value("a", 0) + 1;
        return document;
    }));
    ASSERT_TRUE(test::waitUntil([&] { return first.done() && failing.done() && last.done(); }));
    EXPECT_NO_THROW(first.take());
    EXPECT_THROW(failing.take(), std::runtime_error);
    EXPECT_NO_THROW(last.take());
    // The failed mutation left no trace, and the key that nobody touched is still there.
    EXPECT_EQ(Json::parse(stored()->toStdString()), (Json{{"pki_config", Json::object()}, {"a", 1}, {"b", 2}}));
    // An empty object removes the entry instead of storing "{}".
    test::waitFor(store.mutate([](Json) { return Json::object(); }));
    EXPECT_EQ(stored(), std::nullopt);
    test::waitFor(store.clear()); // nothing stored: still completes
}

TEST_F(EnrolmentStoresTest, TheNonceLastsTenMinutesInTheSecureStoreAndNeverInTheLog)
{
    // Opened before the first save, so the check at the end covers the messages of every step.
    test::LogCapture logs;
    const EnrollNonceStore nonces(vault);
    const QString secret = QStringLiteral("nonce-7f3a");
    const auto remaining = [&] { return test::waitFor(nonces.remaining()); };
    const auto entry = [&] { return test::waitFor(vault.read(EnrollNonceStore::kEntry)); };

    test::waitFor(nonces.save(secret));
    EXPECT_EQ(remaining(), std::optional<std::chrono::milliseconds>(10min));
    clock.advance(1ms);
    EXPECT_EQ(remaining(), std::optional<std::chrono::milliseconds>(10min - 1ms));
    clock.advance(10min - 1ms);
    // The limit is inclusive: at exactly ten minutes the nonce is still there with 0 ms left, and
    // one millisecond later it is gone.
    EXPECT_EQ(remaining(), std::optional<std::chrono::milliseconds>(0ms));
    clock.advance(1ms);
    EXPECT_EQ(remaining(), std::nullopt);
    EXPECT_EQ(entry(), std::nullopt) << "an expired nonce stays stored";

    // A clock set back must not stretch the nonce.
    test::waitFor(nonces.save(secret));
    clock.setNow(clock.nowUtc().addSecs(-60));
    // The save time now lies 60 seconds ahead. Counting from it would give eleven minutes, so a
    // nonce from the future is dropped like an expired one.
    EXPECT_EQ(remaining(), std::nullopt);
    EXPECT_EQ(entry(), std::nullopt);

    test::waitFor(nonces.save(secret));
    ASSERT_TRUE(entry());
    // Shows that the entry holds the nonce as plain text, so the same search is a fair test for
    // the log messages below.
    EXPECT_TRUE(entry()->contains(secret));
    test::waitFor(nonces.clear());
    EXPECT_EQ(entry(), std::nullopt);
    test::waitFor(nonces.save(secret));
    // Saving an empty nonce works as a clear; the save before it makes sure there is something to
    // remove.
    test::waitFor(nonces.save(QString()));
    EXPECT_EQ(entry(), std::nullopt);
    EXPECT_EQ(remaining(), std::nullopt);
    for (const auto& record : logs.records()) {
        EXPECT_FALSE(record.message.contains(secret));
    }
}

} // namespace
} // namespace zarvo
