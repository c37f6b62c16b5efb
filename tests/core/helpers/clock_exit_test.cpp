// What is still sleeping on the system clock when the application ends
// unwinds with it: the sleep's timer belongs to the application, and its end
// resumes the sleep as abandoned, so the frames and what they hold are freed
// and nothing after the sleep runs.

#include "test_dirs.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(SystemClockAtExit, WorkStillSleepingWhenTheApplicationEndsUnwindsWithoutWaking)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(zarvo::test::testProgram(QStringLiteral(ZARVO_CLOCK_EXIT_CHILD)), {});
    ASSERT_TRUE(child.waitForFinished(60'000)) << "the child did not end: a sleep kept it";
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("coroutine unwound slept"), QStringLiteral("handler unwound slept")}));
}

} // namespace
