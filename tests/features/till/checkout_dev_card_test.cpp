// The development card reader preload: with ZARVO_DEV_CARD=scripted it
// stands in a scripted reader (outcomes in their cycle, re-checks of its own
// charges); without it the library's own reader stays, which takes no card.

#include "core/payments/card_terminal.h"
#include "core/payments/device_card_terminal.h"
#include "support/test_dirs.h"
#include "wait_for.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using Factory = std::shared_ptr<CardTerminal> (*)();

class DevCardTest : public ::testing::Test {
protected:
    DevCardTest()
    {
        handle = dlopen(ZARVO_DEV_CARD_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        if (handle) {
            factory = reinterpret_cast<Factory>(dlsym(handle, "_ZN5zarvo18deviceCardTerminalEv"));
        }
        qputenv("ZARVO_DEV_CARD_DELAY_MS", "1");
    }
    ~DevCardTest() override
    {
        qunsetenv("ZARVO_DEV_CARD");
        qunsetenv("ZARVO_DEV_CARD_OUTCOMES");
        qunsetenv("ZARVO_DEV_CARD_DELAY_MS");
    }
    CardPaymentResult charge(CardTerminal& terminal, const char* intent)
    {
        return test::waitFor(terminal.charge({QString::fromLatin1(intent), 7500, QString::fromLatin1(intent)}, {}));
    }
    void* handle = nullptr;
    Factory factory = nullptr;
};

TEST_F(DevCardTest, WithoutTheSwitchTheDevicesOwnReaderStays)
{
    ASSERT_NE(factory, nullptr);
    const std::shared_ptr<CardTerminal> terminal = factory();
    ASSERT_NE(terminal, nullptr);
    EXPECT_FALSE(terminal->isSupported());
    EXPECT_FALSE(deviceCardTerminal()->isSupported()) << "the library's own reader takes no card";
}

TEST_F(DevCardTest, TheScriptedReaderAnswersInItsCycleAndVouchesOnlyForItsOwnCharges)
{
    ASSERT_NE(factory, nullptr);
    qputenv("ZARVO_DEV_CARD", "scripted");
    qputenv("ZARVO_DEV_CARD_OUTCOMES", "approved,declined");
    const std::shared_ptr<CardTerminal> terminal = factory();
    ASSERT_TRUE(terminal->isSupported());
    const CardPaymentResult first = charge(*terminal, "k1");
    EXPECT_EQ(first.outcome, CardOutcome::approved);
    EXPECT_EQ(first.intentUuid, QStringLiteral("k1"));
    EXPECT_EQ(charge(*terminal, "k2").outcome, CardOutcome::declined);
    EXPECT_EQ(charge(*terminal, "k3").outcome, CardOutcome::approved);
    const CardVerification approved = test::waitFor(terminal->verify(QStringLiteral("k1")));
    EXPECT_EQ(approved.verdict, CardVerdict::approved);
    ASSERT_TRUE(approved.result.has_value());
    EXPECT_EQ(approved.result->intentUuid, QStringLiteral("k1"));
    EXPECT_EQ(test::waitFor(terminal->verify(QStringLiteral("k2"))).verdict, CardVerdict::declined);
    EXPECT_EQ(test::waitFor(terminal->verify(QStringLiteral("older"))).verdict, CardVerdict::unknown);
}

// Preloaded into a program of the library, the scripted reader stands in
// for the library's own, as in a development run.
TEST_F(DevCardTest, PreloadedIntoTheProgramItStandsInForTheDevicesReaderOnlyWhenAsked)
{
    const auto probe = [](bool scripted) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZARVO_DEV_CARD_LIBRARY));
        // A sanitizer build wants its runtime first; the preload is not it.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        if (!asan.isEmpty()) {
            env.insert(QStringLiteral("ASAN_OPTIONS"), asan + QStringLiteral(":verify_asan_link_order=0"));
        }
        if (scripted) {
            env.insert(QStringLiteral("ZARVO_DEV_CARD"), QStringLiteral("scripted"));
        } else {
            env.remove(QStringLiteral("ZARVO_DEV_CARD"));
        }
        child.setProcessEnvironment(env);
        child.start(test::testProgram(QStringLiteral(ZARVO_DEV_CARD_PROBE)), {});
        EXPECT_TRUE(child.waitForFinished(60000));
        return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    };
    EXPECT_EQ(probe(true), QStringLiteral("supported"));
    EXPECT_EQ(probe(false), QStringLiteral("unsupported"));
}

} // namespace
} // namespace zarvo
