// Awaiting a signal: the waiter resumes once per await on a later turn, a
// second emission posted in the same turn reaches nothing that is gone, and
// a sender that goes ends the wait.

#include "core/helpers/async.h"
#include "core/state/next_emission.h"

#include "wait_for.h"

#include <QObject>
#include <memory>

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::test;

namespace {

QCoro::Task<void> awaitRename(QObject* sender, int* resumed)
{
    co_await nextEmission(sender, &QObject::objectNameChanged);
    ++*resumed;
}

TEST(NextEmission, EachAwaitResumesOnceEvenWhenTheSignalFiresTwiceInOneTurn)
{
    QObject sender;
    int resumed = 0;
    // The coroutine, its awaiter and everything it holds end with the first
    // delivery; the second one was posted before that and must find nothing.
    fireAndForget(awaitRename(&sender, &resumed));
    sender.setObjectName(QStringLiteral("a"));
    sender.setObjectName(QStringLiteral("b"));
    EXPECT_EQ(resumed, 0) << "resumes on a later turn, not inside the emission";
    drainEvents();
    EXPECT_EQ(resumed, 1);

    // A wait in a loop sees each later turn's emission.
    fireAndForget(awaitRename(&sender, &resumed));
    drainEvents();
    EXPECT_EQ(resumed, 1) << "nothing emitted yet";
    sender.setObjectName(QStringLiteral("c"));
    drainEvents();
    EXPECT_EQ(resumed, 2);
}

TEST(NextEmission, ASenderThatGoesEndsTheWait)
{
    auto sender = std::make_unique<QObject>();
    int resumed = 0;
    fireAndForget(awaitRename(sender.get(), &resumed));
    sender.reset();
    drainEvents();
    EXPECT_EQ(resumed, 1);

    fireAndForget(awaitRename(nullptr, &resumed));
    EXPECT_EQ(resumed, 2) << "no sender: nothing to wait for";
}

} // namespace
