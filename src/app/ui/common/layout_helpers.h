#pragma once

class QLayout;

namespace zarvo {

// Empties a layout, nested layouts included; its widgets are hidden at once
// and deleted once the event that asked is over (a tap inside one may be
// what asked).
void clearLayout(QLayout* layout);

} // namespace zarvo
