/*
 * Hands out one thread pool per kind of work, made on first use, and holds the clock check by
 * which long work yields its core.
 */
#include "core/helpers/worker_pools.h"

#include "core/helpers/process_wide.h"

#include <QThreadPool>
#include <memory>
#include <thread>

namespace zarvo {

QThreadPool& workers(Workers kind)
{
    // The slots must be static, since the registered teardown keeps a reference to them. After a
    // teardown the slot is empty and the next call makes a new pool.
    static std::unique_ptr<QThreadPool> pictures;
    static std::unique_ptr<QThreadPool> catalogue;
    static std::unique_ptr<QThreadPool> replies;
    static std::unique_ptr<QThreadPool> files;
    const auto make = [] { return std::make_unique<QThreadPool>(); };
    switch (kind) {
    case Workers::pictures: return processWideInstance(pictures, "picture workers", make);
    case Workers::catalogue: return processWideInstance(catalogue, "catalogue workers", make);
    case Workers::replies: return processWideInstance(replies, "reply workers", make);
    case Workers::files: return processWideInstance(files, "file workers", make);
    }
    return processWideInstance(replies, "reply workers", make);
}

void WorkerSlices::passNow()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - m_since >= kSlice) {
        std::this_thread::yield();
        // Read again because the yield may have taken long; the new slice starts when work
        // resumes.
        m_since = std::chrono::steady_clock::now();
    }
}

} // namespace zarvo
