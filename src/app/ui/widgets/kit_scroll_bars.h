#pragma once

// The kit's scroll bars: a thin 8 px track with no arrow buttons and a
// rounded thumb in the muted text colour of the bar's own theme, a little
// stronger under the pointer. Like every Qt scroll bar they show only while
// the content overflows (the area's "as needed" policy).

class QAbstractScrollArea;
class QScrollBar;
class QStyle;

namespace zarvo {

// Gives `area`'s two scroll bars the kit's look; a plain scroll area (a
// page of controls) takes no focus of its own.
void useKitScrollBars(QAbstractScrollArea* area);
void useKitScrollBar(QScrollBar* bar);

// The style behind them (one for the application).
[[nodiscard]] QStyle* kitScrollBarStyle();

} // namespace zarvo
