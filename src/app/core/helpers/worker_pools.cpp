#include "core/helpers/worker_pools.h"

#include "core/helpers/process_wide.h"

#include <QThreadPool>
#include <memory>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace zarvo {

QThreadPool& workers(Workers kind)
{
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

void yieldToScreenThread()
{
#ifdef Q_OS_LINUX
    // Qt's thread priorities change nothing under Linux's default policy, so
    // the thread's own nice value is raised (a thread may always lower
    // itself). Ten gives the screen thread about nine tenths of a shared core.
    constexpr int kNice = 10;
    thread_local bool lowered = false;
    if (lowered) {
        return;
    }
    lowered = true;
    const auto thread = id_t(syscall(SYS_gettid));
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && now < kNice) {
        setpriority(PRIO_PROCESS, thread, kNice);
    }
#endif
}

} // namespace zarvo
