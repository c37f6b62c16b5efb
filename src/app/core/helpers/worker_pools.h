#pragma once

// The pools that run work off the screen thread. Nothing of ours runs on
// Qt's global pool: Qt's raster engine splits a large fill across that pool
// and waits for every part, so a decode or a parse queued there would hold
// the screen thread's paint for its whole length. Each pool is made on first
// use and taken down with the process's other objects, while the Qt
// application still exists.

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

} // namespace zarvo
