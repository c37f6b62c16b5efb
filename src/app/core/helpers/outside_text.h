#pragma once

// Names and texts that come from outside (a server, a dropped or picked
// file) shown as plain text that cannot disguise itself: no embedded
// direction controls (an "invoice\u202Efdp.exe" reads as it really is), no
// control characters, and a name never shows the folders it came from.

#include <QString>

namespace zarvo {

// The text with every bidirectional embedding, override, isolate and mark
// removed, and control characters other than line breaks and tabs dropped.
[[nodiscard]] QString neutraliseBidiControls(const QString& text);

// A file name fit to show: the last segment after "/" or "\", neutralised,
// on one line, trimmed.
[[nodiscard]] QString outsideDisplayName(const QString& name);

// `text` wrapped in a first-strong isolate (U+2068 ... U+2069): a name, typed
// text or code word keeps its own order inside a sentence of either
// direction. The one such helper for every layer.
[[nodiscard]] QString isolated(const QString& text);

} // namespace zarvo
