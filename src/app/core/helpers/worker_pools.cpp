#include "core/helpers/worker_pools.h"

#include "core/helpers/process_wide.h"

#include <QThreadPool>
#include <memory>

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

} // namespace zarvo
