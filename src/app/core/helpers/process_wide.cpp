#include "core/helpers/process_wide.h"

#include <vector>

namespace zarvo {

namespace {

struct Entry {
    const char* name;
    std::function<void()> destroy;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

} // namespace

void ProcessWide::madeOnFirstUse(const char* name, std::function<void()> destroy)
{
    entries().push_back({name, std::move(destroy)});
}

void ProcessWide::tearDown()
{
    // A destructor may make or use another object: take one at a time.
    while (!entries().empty()) {
        Entry last = std::move(entries().back());
        entries().pop_back();
        last.destroy();
    }
}

QStringList ProcessWide::alive()
{
    QStringList names;
    for (const Entry& entry : entries()) {
        names << QString::fromLatin1(entry.name);
    }
    return names;
}

} // namespace zarvo
