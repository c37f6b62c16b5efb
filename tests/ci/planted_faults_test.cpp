// Faults planted on purpose, one in each test: a widget used after its parent
// deleted it, an object nothing frees, a signed overflow. The sanitizer build
// must turn each into a failed run, so these are registered only as tests that
// have to fail with the sanitizer's report (tests/ci/tests.cmake): a CI build
// or environment that stopped catching them (a sanitizer or an option
// dropped, a report that no longer stops the program) fails CI instead.
// Never an ordinary test: run as one, each of them fails.

#include <QLabel>
#include <QObject>
#include <QWidget>

#include <climits>

#include <gtest/gtest.h>

namespace {

TEST(PlantedFault, AWidgetReadAfterItsParentDeletedIt)
{
    auto* window = new QWidget;
    auto* total = new QLabel(QStringLiteral("SAR 12.50"), window);
    delete window; // and with it the label
    EXPECT_FALSE(total->text().isEmpty());
}

TEST(PlantedFault, AnObjectNothingFrees)
{
    // No parent, and no pointer kept: nothing reaches it at exit.
    QObject* volatile lost = new QObject;
    lost->setObjectName(QStringLiteral("lost"));
    lost = nullptr;
    EXPECT_EQ(lost, nullptr);
}

TEST(PlantedFault, ASignedOverflow)
{
    volatile int largest = INT_MAX;
    EXPECT_NE(largest + 1, 0);
}

} // namespace
