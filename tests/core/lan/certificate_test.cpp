/*
 * Loads the store-network certificate state through its cubit and checks what is shown for a
 * missing trust anchor, an identity of another location and an unreadable document. Each test puts
 * its document straight into the keyring entry that the identity store reads, then waits for a
 * load and compares the published state. The virtual clock fixes the time, so identity states and
 * the remaining nonce life come out exact.
 */
#include "features/lan_trust/application/lan_certificate_cubit.h"

#include "core/lan/enrollment/enroll_nonce_store.h"
#include "core/lan/enrollment/enrolled_identity_store.h"
#include "core/lan/enrollment/trusted_roots.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include "support/backend/test_ca.h"
#include "support/keyring_service.h"
#include "support/log_capture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Over the session's real keyring, under a service of this test's own.
class CertificateTest : public ::testing::Test {
protected:
    // The anchor is passed as a callable, so a test can choose one that supplies the test root or
    // one that makes the load fail.
    std::shared_ptr<LanCertificateCubit> holder(LanCertificateCubit::TrustAnchor anchor)
    {
        return makeHolder<LanCertificateCubit>(nullptr, nullptr, vault, std::move(anchor));
    }
    // Writes the document without going through the identity store. One CA certificate serves as
    // both certificate and chain, and the validity of 1 December to 1 March puts the tests' clock
    // inside it.
    void storeIdentityOfLocation(qint64 location)
    {
        const std::string pem = certificates.caCertificatePem.toStdString();
        const Json current{{"tenant_id", "acme"},     {"location_id", location},        {"device_id", "dev-1"},
                           {"role", "till"},          {"certificate_pem", pem},         {"chain_pem", pem},
                           {"not_before", "2025-12-01T00:00:00Z"}, {"not_after", "2026-03-01T00:00:00Z"}};
        test::waitFor(vault.write(EnrolledIdentityStore::kEntry,
                                  QString::fromStdString(Json{{"current", current}}.dump())));
    }

    // No test hands the clock to the cubit or the nonce store, yet advancing it moves the time
    // they see. It is declared first and so lives longer than the other members.
    test::VirtualClock clock;
    SecureIdentityVault vault{std::make_shared<host::QtKeychainSecureStorage>(
        test::freshKeyringService(QStringLiteral("Zarvo Desk lan certificate test")))};
    devbackend::TestCertificates certificates = devbackend::TestCertificates::make({QStringLiteral("localhost")});
};

TEST_F(CertificateTest, WithoutATrustAnchorEveryLoadEndsInTheSameFailure)
{
    const auto cubit = holder(&TrustedRoots::current);
    // Counts published states, to tell a load that changes nothing from one that does.
    int published = 0;
    QObject::connect(cubit.get(), &BlocBase::stateChanged, [&] { ++published; });
    LanCertificateState expected;
    expected.loading = false;
    expected.failure = LanCertificateFailure::unknown;
    expected.detail = QStringLiteral("Bad state: no production root CA yet — this build cannot anchor LAN trust");
    for (int load = 1; load <= 2; ++load) {
        test::waitFor(cubit->load(QStringLiteral("acme"), 7, QStringLiteral("dev-1")));
        EXPECT_EQ(cubit->state(), expected) << "load " << load;
    }
    // The second load ends in the state already shown, so nothing is published for it, not even a
    // passing loading state.
    EXPECT_EQ(published, 1);
}

TEST_F(CertificateTest, AnIdentityOfAnotherLocationIsWipedOnlyWhenTenantAndLocationAreBothGiven)
{
    storeIdentityOfLocation(7);
    test::waitFor(EnrollNonceStore(vault).save(QStringLiteral("n-1")));
    // The nonce lasts ten minutes, so six remain at each load below; the clock does not move
    // again.
    clock.advance(4min);
    const auto cubit = holder([this] { return QString::fromLatin1(certificates.caCertificatePem); });

    struct Case {
        std::optional<QString> tenant;
        std::optional<qint64> location;
        IdentityState shown;
    };
    // The cases share one stored document, so the order matters: the one that wipes it must come
    // last. Location 8 without a tenant, or a tenant without a location, is not enough to call the
    // identity foreign.
    for (const Case& c : {Case{std::nullopt, 8, IdentityState::active},
                          Case{QStringLiteral("acme"), std::nullopt, IdentityState::active},
                          Case{QStringLiteral("acme"), 7, IdentityState::active},
                          Case{QStringLiteral("acme"), 8, IdentityState::notEnrolled}}) {
        // -1 marks the case without a location in a failure message.
        SCOPED_TRACE(c.location.value_or(-1));
        test::waitFor(cubit->load(c.tenant, c.location, QStringLiteral("dev-1")));
        const LanCertificateState& s = cubit->state();
        EXPECT_FALSE(s.loading);
        EXPECT_EQ(s.failure, std::nullopt) << s.detail.value_or(QString()).toStdString();
        EXPECT_EQ(s.identityState, c.shown);
        // A wiped identity is not shown from the load before.
        EXPECT_EQ(s.identity.has_value(), c.shown == IdentityState::active);
        // The nonce has an entry of its own and survives the wipe of the identity.
        EXPECT_EQ(s.nonceRemaining, std::optional<std::chrono::milliseconds>(6min));
    }
    // The wipe reaches the keyring too, not only the state shown.
    EXPECT_EQ(test::waitFor(vault.read(EnrolledIdentityStore::kEntry)), std::nullopt);
}

TEST_F(CertificateTest, AnUnreadableDocumentFailsTheLoadAndTheNextGoodLoadClearsTheFailure)
{
    // The text breaks off before any valid JSON, so the load fails on parsing and not on a missing
    // field.
    test::waitFor(vault.write(EnrolledIdentityStore::kEntry, QStringLiteral("{not json")));
    const auto cubit = holder([this] { return QString::fromLatin1(certificates.caCertificatePem); });
    // The capture has to exist before the load, or the line it logs would be missed.
    test::LogCapture log;
    // With no tenant, location or device given there is nothing to compare, so the failure can
    // only come from reading the document.
    test::waitFor(cubit->load(std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(cubit->state().failure, LanCertificateFailure::unknown);
    EXPECT_EQ(cubit->state().detail, QStringLiteral("the store-network identity document is not JSON"));
    // The cause is in the log too, not only in the state.
    EXPECT_EQ(log.count(QStringLiteral(
                  "The store-network certificate did not load: the store-network identity document is not JSON")),
              1);

    // Overwrites the broken text under the same key; the same cubit then has to drop both the
    // failure and its detail.
    storeIdentityOfLocation(7);
    test::waitFor(cubit->load(std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(cubit->state().failure, std::nullopt);
    EXPECT_EQ(cubit->state().detail, std::nullopt);
    EXPECT_EQ(cubit->state().identityState, IdentityState::active);
}

} // namespace
} // namespace zarvo
