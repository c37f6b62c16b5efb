/*
 * Runs one loop coroutine beside its service. Kicks wake it through one completer, and a second
 * one tells halt() that it ended or how it failed.
 */
#include "core/lan/master/service_loop.h"

namespace zarvo {

namespace {
QCoro::Task<void> runLoop(QCoro::Task<void> loop, std::shared_ptr<LanCompleter> done)
{
    try {
        co_await loop;
        done->complete();
    } catch (...) {
        done->fail(std::current_exception());
    }
}
} // namespace

QCoro::Task<void> ServiceLoop::nextKick()
{
    const std::shared_ptr<LanCompleter> wake = m_wake;
    co_await wake->wait();
    // Replaced only if it is still the completer waited on: when two waiters wake together, the
    // second keeps the first one's fresh completer.
    if (m_wake == wake) {
        m_wake = std::make_shared<LanCompleter>();
    }
}

void ServiceLoop::attach(QCoro::Task<void> loop)
{
    m_running = true;
    m_loop = std::make_shared<LanCompleter>();
    runLoop(std::move(loop), m_loop); // runs on; its end completes m_loop
}

QCoro::Task<void> ServiceLoop::halt(bool moveGeneration)
{
    m_running = false;
    if (moveGeneration) {
        ++m_generation;
    }
    kick();
    if (const std::shared_ptr<LanCompleter> loop = std::exchange(m_loop, nullptr)) {
        co_await loop->wait();
    }
}

} // namespace zarvo
