#pragma once

namespace zarvo {

// Gives every scroll area an accessible interface whose children are looked up
// with their bounds checked. Qt 6.4's own reads its list of children (viewport,
// the visible scroll bars' containers, the corner widget) at whatever index a
// screen reader asks for; a reader that counted the children while a scroll
// bar showed and asks for the last one after it hid made it read past the list
// and crash the program. Idempotent; call it once a QApplication exists.
void installScrollAreaAccessibility();

} // namespace zarvo
