#pragma once

class QScrollArea;
class QWidget;

namespace zarvo {

// A frameless vertical scroll area over `content`, on the ground below it,
// with the kit's scroll bars.
[[nodiscard]] QScrollArea* landingScrollArea(QWidget* content);

} // namespace zarvo
