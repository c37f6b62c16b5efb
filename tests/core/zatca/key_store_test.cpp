#include "core/zatca/zatca_key_store.h"

#include "support/in_memory_secure_storage.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {



const std::optional<QString> kNoDevice = std::nullopt;

TEST(ZatcaKeyStore, SlotNames)
{
    struct Case {
        QString tenant;
        QString environment;
        std::optional<QString> device;
        const char* active;
    };
    const QList<Case> cases = {
        {"acme", "simulation", std::nullopt, "zatca.key.acme.simulation"},
        {"acme", "simulation", QStringLiteral("EGS-7"), "zatca.key.acme.simulation.EGS-7"},
        {"", "simulation", std::nullopt, "zatca.key..simulation"},
        // Dots inside a part cannot make two units share a name.
        {"a.b", "c", std::nullopt, "zatca.key.a%2Eb.c"},
        {"a", "b.c", std::nullopt, "zatca.key.a.b%2Ec"},
        {"a", "b", QStringLiteral("c"), "zatca.key.a.b.c"},
        {"100%", "x", std::nullopt, "zatca.key.100%25.x"},
        // A device code "next" would otherwise be the pending slot of (a, b).
        {"a", "b", QStringLiteral("next"), "zatca.key.a.b.%6Eext"},
    };
    QSet<QString> names;
    for (const Case& c : cases) {
        const QString active = ZatcaKeyStore::activeName(c.tenant, c.environment, c.device);
        EXPECT_EQ(active, QLatin1String(c.active));
        EXPECT_EQ(ZatcaKeyStore::pendingName(c.tenant, c.environment, c.device), active + QStringLiteral(".next"));
        names.insert(active);
        names.insert(ZatcaKeyStore::pendingName(c.tenant, c.environment, c.device));
    }
    EXPECT_EQ(names.size(), cases.size() * 2);
}

class KeyStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<test::InMemorySecureStorage> storage = std::make_shared<test::InMemorySecureStorage>();
    ZatcaKeyStore store{SecureIdentityVault(storage)};
};

TEST_F(KeyStoreTest, ActiveAndPendingSlotsAreSeparate)
{
    test::waitFor(store.write(QStringLiteral("acme"), QStringLiteral("simulation"), kNoDevice, QStringLiteral("active")));
    test::waitFor(store.writePending(QStringLiteral("acme"), QStringLiteral("simulation"), kNoDevice, QStringLiteral("next")));
    EXPECT_EQ(test::waitFor(store.read(QStringLiteral("acme"), QStringLiteral("simulation"), kNoDevice)), QStringLiteral("active"));
    EXPECT_EQ(test::waitFor(store.readPending(QStringLiteral("acme"), QStringLiteral("simulation"), kNoDevice)),
              QStringLiteral("next"));
    EXPECT_EQ(storage->values.keys(),
              (QStringList{"zatca.key.acme.simulation", "zatca.key.acme.simulation.next"}));

    // Once a device code is known, the two-part key is not found.
    EXPECT_EQ(test::waitFor(store.read(QStringLiteral("acme"), QStringLiteral("simulation"), QStringLiteral("EGS-7"))),
              std::nullopt);

    test::waitFor(store.removePending(QStringLiteral("acme"), QStringLiteral("simulation"), kNoDevice));
    test::waitFor(store.removePending(QStringLiteral("acme"), QStringLiteral("simulation"), kNoDevice)); // absent: no error
    EXPECT_EQ(test::waitFor(store.readPending(QStringLiteral("acme"), QStringLiteral("simulation"), kNoDevice)), std::nullopt);
    test::waitFor(store.remove(QStringLiteral("acme"), QStringLiteral("simulation"), kNoDevice));
    EXPECT_TRUE(storage->values.isEmpty());
}

TEST_F(KeyStoreTest, PromotionMovesThePendingKey)
{
    const auto device = std::optional<QString>(QStringLiteral("EGS-7"));
    test::waitFor(store.write(QStringLiteral("acme"), QStringLiteral("core"), device, QStringLiteral("old")));

    // Nothing pending: the active key stays.
    test::waitFor(store.promotePending(QStringLiteral("acme"), QStringLiteral("core"), device));
    EXPECT_EQ(test::waitFor(store.read(QStringLiteral("acme"), QStringLiteral("core"), device)), QStringLiteral("old"));

    test::waitFor(store.writePending(QStringLiteral("acme"), QStringLiteral("core"), device, QStringLiteral("new")));
    test::waitFor(store.promotePending(QStringLiteral("acme"), QStringLiteral("core"), device));
    EXPECT_EQ(test::waitFor(store.read(QStringLiteral("acme"), QStringLiteral("core"), device)), QStringLiteral("new"));
    EXPECT_EQ(test::waitFor(store.readPending(QStringLiteral("acme"), QStringLiteral("core"), device)), std::nullopt);
}

TEST_F(KeyStoreTest, StoreFailuresReachTheCaller)
{
    storage->failing = true;
    EXPECT_THROW(test::waitFor(store.read(QStringLiteral("acme"), QStringLiteral("core"), kNoDevice)), SecureStorageException);
    EXPECT_THROW(test::waitFor(store.write(QStringLiteral("acme"), QStringLiteral("core"), kNoDevice, QStringLiteral("k"))),
                 SecureStorageException);
    EXPECT_THROW(test::waitFor(store.promotePending(QStringLiteral("acme"), QStringLiteral("core"), kNoDevice)),
                 SecureStorageException);
    EXPECT_THROW(SecureIdentityVault(nullptr), SecureStorageException);
}

} // namespace
} // namespace zarvo
