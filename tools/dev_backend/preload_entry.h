// Development-only, for the libraries the development runs preload into the
// program: takes a library's own entry out of LD_PRELOAD once it is loaded,
// so that programs the program starts in turn (a print command, the
// sanitizers' symbolizer) run without it. A sanitizer-built library cannot
// load into a program built without the sanitizers, and a symbolizer that
// cannot start leaves a crash report without its frames.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zarvo::dev {

// Call from the library's load-time constructor, before any thread runs.
inline void dropFromPreload(const std::string& libraryName)
{
    const char* preload = std::getenv("LD_PRELOAD");
    if (!preload) {
        return;
    }
    std::string kept;
    const std::string all = preload;
    std::size_t at = 0;
    while (at <= all.size()) {
        const std::size_t end = std::min(all.find_first_of(": ", at), all.size());
        const std::string entry = all.substr(at, end - at);
        const std::size_t slash = entry.rfind('/');
        const std::string base = slash == std::string::npos ? entry : entry.substr(slash + 1);
        if (!entry.empty() && base != libraryName) {
            kept += (kept.empty() ? "" : ":") + entry;
        }
        at = end + 1;
    }
    if (kept.empty()) {
        unsetenv("LD_PRELOAD");
    } else {
        setenv("LD_PRELOAD", kept.c_str(), 1);
    }
}

} // namespace zarvo::dev
