#pragma once

// The glyphs of the printing screens, on the kit's 24 grid.

#include "ui/widgets/icon_helper.h"

class QLabel;

namespace zarvo {

// A printer's name reads from the start side of the page, whatever script
// it is written in (QLabel would align a Latin name left in Arabic).
void alignAtStart(QLabel* label, const QWidget* context);

struct PrintingGlyphs {
    static StrokeIcon printer();
    static StrokeIcon printerOff();
    static StrokeIcon wireless();
    static StrokeIcon usb();
    static StrokeIcon network();
    static StrokeIcon repeat();
    static StrokeIcon pencil();
    static StrokeIcon plus();
    static StrokeIcon refresh();
    static StrokeIcon back();
    // A printer's glyph by its connection type.
    static StrokeIcon forConnection(const QString& connectionType);
};

} // namespace zarvo
