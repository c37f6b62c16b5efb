#pragma once

#include "core/helpers/clock.h"

#include <QString>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// Times each start-up phase and writes the boot report.
class BootReport {
public:
    static constexpr int kNameWidth = 28;

    // Records now as the start time and returns it (microseconds, process
    // clock); also places the process's own start on that clock.
    qint64 start();

    // Times `step` (a callable returning a QCoro::Task) under `name`, whether
    // it completes or throws; re-timing a name keeps its first position.
    template <class Step>
    auto phase(QString name, Step step) -> decltype(step())
    {
        Stopwatch watch;
        watch.start();
        if constexpr (std::is_same_v<decltype(step()), QCoro::Task<void>>) {
            try {
                co_await step();
            } catch (...) {
                watch.stop();
                record(name, watch.elapsedMicros());
                throw;
            }
            watch.stop();
            record(name, watch.elapsedMicros());
        } else {
            std::exception_ptr failure;
            std::optional<typename decltype(step())::value_type> result;
            try {
                result.emplace(co_await step());
            } catch (...) {
                failure = std::current_exception();
            }
            watch.stop();
            record(name, watch.elapsedMicros());
            if (failure) {
                std::rethrow_exception(failure);
            }
            co_return std::move(*result);
        }
    }

    // Time from the start to now; zero when start() was never called.
    [[nodiscard]] qint64 totalMicros() const;
    [[nodiscard]] const std::vector<std::pair<QString, qint64>>& phases() const { return m_phases; }
    [[nodiscard]] bool hasPhase(const QString& name) const;

    // Time from the process's start to now on the same clock (the process
    // start placed by start(); the boot's start when it could not be read).
    [[nodiscard]] qint64 sinceProcessStartMicros() const;
    // Logs "First frame in <n>ms", measured from the process's start; only
    // the first call logs.
    void firstFrame();

    // "Boot complete in <n>ms" then one line per phase.
    [[nodiscard]] QString text() const;
    void log() const;

    void record(const QString& name, qint64 micros);

private:
    std::vector<std::pair<QString, qint64>> m_phases;
    std::optional<qint64> m_start;
    std::optional<qint64> m_processStart;
    bool m_firstFrameLogged = false;
};

// How long the process has been running, from the system's record of its
// start (0 when the system keeps none).
[[nodiscard]] qint64 processAgeMicros();

} // namespace zarvo
