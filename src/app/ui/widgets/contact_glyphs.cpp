/*
 * Builds each icon afresh on every call from a name of its own and two SVG path strings; no state
 * is shared, so the calls can come in any order.
 */
#include "ui/widgets/contact_glyphs.h"

namespace zarvo {

StrokeIcon ContactGlyphs::envelope()
{
    return StrokeIcon{QStringLiteral("contact-envelope"), {}, {QStringLiteral("M3 5.5h18v13H3z"), QStringLiteral("M3.5 6l8.5 7 8.5-7")}};
}

StrokeIcon ContactGlyphs::chatPhone()
{
    return StrokeIcon{QStringLiteral("contact-chat-phone"),
                      {},
                      {QStringLiteral("M20.5 11.5a8.5 8.5 0 0 1-12.6 7.4L3.5 20.5l1.6-4.3A8.5 8.5 0 1 1 20.5 11.5z"),
                       QStringLiteral("M9 8.5c0 3.6 2.9 6.5 6.5 6.5l1-1.6-2-1-1 .9a4.2 4.2 0 0 1-2.3-2.3l.9-1-1-2z")}};
}

} // namespace zarvo
