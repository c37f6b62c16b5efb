#pragma once

// Objects made once per process on first use (sound players, the icon
// cache and its worker, the keyboard's shared state, the camera probe).
// Each registers how it goes when it is made; the process teardown takes
// them all down, newest first, while the Qt application still exists, so
// none is left to a static destructor after it.

#include <QStringList>
#include <functional>
#include <memory>

namespace zarvo {

class ProcessWide {
public:
    // Called by the object's accessor right after it made the object.
    static void madeOnFirstUse(const char* name, std::function<void()> destroy);
    // Destroys every registered object, newest first, and forgets them.
    static void tearDown();
    // The names of the objects alive now, oldest first.
    [[nodiscard]] static QStringList alive();
};

// The accessor of a process-wide object: makes it on first use with
// `make` and registers its teardown under `name`.
template <class T, class Make>
T& processWideInstance(std::unique_ptr<T>& slot, const char* name, Make make)
{
    if (!slot) {
        slot = make();
        ProcessWide::madeOnFirstUse(name, [&slot] { slot.reset(); });
    }
    return *slot;
}

} // namespace zarvo
