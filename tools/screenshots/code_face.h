#pragma once

// What the language check reads as code: a text drawn in a fixed-pitch face
// (a class's name, a header's path, a usage sample) is shown as typed on an
// Arabic page too. A text in the page's own faces is read as words.

#include <QFontInfo>
#include <QWidget>

namespace zarvo::gallery {

[[nodiscard]] inline bool showsCode(const QWidget& widget)
{
    return QFontInfo(widget.font()).fixedPitch();
}

} // namespace zarvo::gallery
