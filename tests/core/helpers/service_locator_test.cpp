/*
 * Checks when the service locator builds instances, how it keys them, and in which order it lets
 * them go on reset. Factories build on each get, lazy singletons on the first one, and eager
 * singletons arrive ready made. The release test records destructor calls in a shared list through
 * three types that own one another in a chain.
 */
#include "core/helpers/service_locator.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace zarvo::test {
// Named types (not in an anonymous namespace): the locator's own order of
// keys then differs from the order the instances came in.
QStringList released;
struct Gamma {
    ~Gamma() { released << QStringLiteral("Gamma"); }
};
// The destructor body runs before the gamma member lets go, so "Alpha" is recorded ahead of a
// Gamma that it holds last.
struct Alpha {
    std::shared_ptr<Gamma> gamma;
    ~Alpha() { released << QStringLiteral("Alpha"); }
};
struct Beta {
    std::shared_ptr<Alpha> alpha;
    ~Beta() { released << QStringLiteral("Beta"); }
};
} // namespace zarvo::test

namespace {

struct Service {
    int id;
};

TEST(ServiceLocator, FactoriesLazySingletonsAndEagerSingletons)
{
    ServiceLocator locator;
    int built = 0;
    locator.registerFactory<Service>([&] { return std::make_shared<Service>(Service{++built}); });
    locator.registerLazySingleton<int>([&] { ++built; return std::make_shared<int>(5); });
    locator.registerSingleton<QString>(std::make_shared<QString>(QStringLiteral("eager")));
    // Registering runs no builder; the count moves only with the gets below.
    EXPECT_EQ(built, 0);

    EXPECT_NE(locator.get<Service>()->id, locator.get<Service>()->id); // a new one each time
    EXPECT_EQ(locator.get<int>(), locator.get<int>());                 // built once
    // Two Services from the factory and one int: the second get<int> builds nothing.
    EXPECT_EQ(built, 3);
    EXPECT_EQ(*locator.get<QString>(), QStringLiteral("eager"));
    EXPECT_EQ(locator.count(ServiceLocator::Kind::factory), 1);
    EXPECT_EQ(locator.count(ServiceLocator::Kind::lazySingleton), 1);
    EXPECT_EQ(locator.count(ServiceLocator::Kind::singleton), 1);
}

TEST(ServiceLocator, InstanceNamesDuplicatesAndMissingServices)
{
    ServiceLocator locator;
    locator.registerSingleton<Service>(std::make_shared<Service>(Service{1}));
    // The name is part of the key, so this is a second registration of the type and not a
    // duplicate.
    locator.registerSingleton<Service>(std::make_shared<Service>(Service{2}), QStringLiteral("pos"));
    EXPECT_EQ(locator.get<Service>()->id, 1);
    EXPECT_EQ(locator.get<Service>(QStringLiteral("pos"))->id, 2);
    EXPECT_TRUE(locator.isRegistered<Service>(QStringLiteral("pos")));
    EXPECT_FALSE(locator.isRegistered<Service>(QStringLiteral("orders")));

    // The same type without a name is already taken, and a duplicate throws instead of replacing
    // the first.
    EXPECT_THROW(locator.registerSingleton<Service>(std::make_shared<Service>(Service{3})), std::logic_error);
    EXPECT_THROW((void)locator.get<int>(), ServiceNotRegistered);
    locator.reset();
    EXPECT_FALSE(locator.isRegistered<Service>());
}

TEST(ServiceLocator, ResetLetsInstancesGoNewestFirst)
{
    using namespace zarvo::test;
    // The list outlives a single test run, so a repeated run would otherwise start with old
    // entries.
    released.clear();
    ServiceLocator locator;
    locator.registerSingleton<Gamma>(std::make_shared<Gamma>());
    // Built on first use: Beta's factory builds Alpha first.
    locator.registerLazySingleton<Beta>([&locator] {
        auto beta = std::make_shared<Beta>();
        // This get runs inside get<Beta>, so the locator has to allow nested calls. Alpha is
        // looked up only then, which is why it may be registered after Beta.
        beta->alpha = locator.get<Alpha>();
        return beta;
    });
    locator.registerLazySingleton<Alpha>([&locator] {
        auto alpha = std::make_shared<Alpha>();
        alpha->gamma = locator.get<Gamma>();
        return alpha;
    });
    locator.registerFactory<Service>([] { return std::make_shared<Service>(Service{1}); });
    (void)locator.get<Beta>();
    (void)locator.get<Service>();

    locator.reset();
    // Gamma came in at registration, Alpha was finished next and Beta last, so newest first is
    // Beta, Alpha, Gamma.
    EXPECT_EQ(released, (QStringList{QStringLiteral("Beta"), QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
    EXPECT_EQ(locator.size(), 0);
}

} // namespace
