#pragma once

// The pools that run work off the screen thread. Nothing of ours runs on
// Qt's global pool: Qt's raster engine splits a large fill across that pool
// and waits for every part, so a decode or a parse queued there would hold
// the screen thread's paint for its whole length. Each pool is made on first
// use and taken down with the process's other objects, while the Qt
// application still exists.

#include <chrono>

class QThreadPool;

namespace zarvo {

enum class Workers {
    // Pictures read and scaled for the screen.
    pictures,
    // The till catalogue's search index and item lists.
    catalogue,
    // Answers of the back-end parsed and decoded into rows.
    replies,
    // Files read whole (digests).
    files,
};

[[nodiscard]] QThreadPool& workers(Workers kind);

// Long work on a worker thread gives its core up once per slice, so a
// screen thread that shares the core (a one-core machine, a process pinned
// to one) waits for it no longer than a slice. What the work does is
// unchanged; with nothing else to run on the core the yield returns at once.
class WorkerSlices {
public:
    static constexpr std::chrono::microseconds kSlice{1000};
    // Call as often as convenient: it reads the clock once in `every` calls
    // (a power of two; more for steps as short as a comparison).
    void pass(unsigned every = 64)
    {
        if ((++m_calls & (every - 1)) == 0) {
            passNow();
        }
    }
    // Reads the clock on every call, for steps that are long themselves.
    void passNow();

private:
    unsigned m_calls = 0;
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
};

} // namespace zarvo
