/*
 * Supplies the icons of the printing screens as named stroke paths, and aligns labels by the
 * page's language. The drawings are built afresh on each call and share no state; a few are passed
 * on from the app bar's set. One function picks among them by a printer's connection type.
 */
#include "features/printing/view/printing_glyphs.h"

#include "features/printing/domain/printer_config.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/bar_style.h"

#include <QLabel>

namespace zarvo {

// The side comes from the context's language, not from the label's text. AlignAbsolute is needed
// because Qt otherwise swaps left and right in a right-to-left layout, which would turn the
// computed right back into left.
void alignAtStart(QLabel* label, const QWidget* context)
{
    const bool rtl = isAr(context);
    label->setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
}

StrokeIcon PrintingGlyphs::printer()
{
    return StrokeIcon{QStringLiteral("printer"), {}, {"M7 8V3h10v5", "M5 8h14a2 2 0 0 1 2 2v6h-4", "M7 16H3v-6a2 2 0 0 1 2-2", "M7 13h10v8H7z"}};
}

StrokeIcon PrintingGlyphs::printerOff()
{
    // The first four paths repeat those of printer(), so a change to that drawing belongs here
    // too. The last adds the slash, from 3,3 by 18,18 to 21,21.
    return StrokeIcon{QStringLiteral("printer-off"), {}, {"M7 8V3h10v5", "M5 8h14a2 2 0 0 1 2 2v6h-4", "M7 16H3v-6a2 2 0 0 1 2-2",
                                 "M7 13h10v8H7z", "M3 3l18 18"}};
}

StrokeIcon PrintingGlyphs::wireless()
{
    return StrokeIcon{QStringLiteral("wireless"), {}, {"M2 9a15 15 0 0 1 20 0", "M5 12.5a10 10 0 0 1 14 0", "M8.5 16a5 5 0 0 1 7 0",
                              "M12 19.5h.01"}};
}

StrokeIcon PrintingGlyphs::usb()
{
    return StrokeIcon{QStringLiteral("usb"), {}, {"M12 3v15", "M12 3l-2 3h4z", "M12 12l-4-2V8", "M12 14l4-2V9.5", "M7 7h2v1H7z",
                         "M16 8.5a.8.8 0 1 0 0 1.6a.8.8 0 1 0 0-1.6z", "M12 18a2 2 0 1 0 0 4a2 2 0 1 0 0-4z"}};
}

StrokeIcon PrintingGlyphs::network()
{
    return StrokeIcon{QStringLiteral("network"), {}, {"M9 3h6v5H9z", "M12 8v4", "M5 12h14", "M5 12v4", "M19 12v4", "M2 16h6v5H2z",
                             "M16 16h6v5h-6z"}};
}

StrokeIcon PrintingGlyphs::repeat()
{
    return StrokeIcon{QStringLiteral("repeat"), {}, {"M17 2l3 3-3 3", "M4 11V9a4 4 0 0 1 4-4h12", "M7 22l-3-3 3-3", "M20 13v2a4 4 0 0 1-4 4H4"}};
}

StrokeIcon PrintingGlyphs::pencil() { return StrokeIcon{QStringLiteral("pencil"), {}, {"M4 20h4L19 9l-4-4L4 16z", "M13.5 6.5l4 4"}}; }

StrokeIcon PrintingGlyphs::plus() { return BarGlyphs::plus(); }

StrokeIcon PrintingGlyphs::refresh() { return BarGlyphs::refresh(); }

StrokeIcon PrintingGlyphs::back() { return BarGlyphs::back(); }

// Compares the exact strings, case included. Network printers get the wireless glyph, and whatever
// matches none of the three types, an empty string too, ends at usb.
StrokeIcon PrintingGlyphs::forConnection(const QString& connectionType)
{
    if (connectionType == QLatin1String(connection_types::kBuiltin)
        || connectionType == QLatin1String(connection_types::kSystem)) {
        return printer();
    }
    if (connectionType == QLatin1String(connection_types::kNetwork)) {
        return wireless();
    }
    return usb();
}

} // namespace zarvo
