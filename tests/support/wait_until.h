#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>

// Waiting in the event loop, for the tests and for the benchmarks (which have
// no test runner).
namespace zarvo::test {

// A guard against hangs, not a timing assertion: a task that does not finish
// within this time fails the test.
inline constexpr std::chrono::seconds kHangGuard{60};

// Runs the event loop until `condition` holds; false when the guard ran out.
// Between two looks it sleeps until an event comes, or at most a couple of
// milliseconds (for a condition another thread changes without an event), so
// a waiting test leaves the processor to the back-end and the tests beside
// it. (processEvents with a time limit returns at once when nothing is
// pending: a loop of it spins a whole core for as long as the wait lasts.)
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds guard = kHangGuard)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setInterval(2);
    wake.start();
    while (!condition()) {
        if (elapsed.elapsed() > guard.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace zarvo::test
