#pragma once

class QWidget;

namespace zarvo {

class AppFlashMessage;

// Sizes a status card of the till: 420 wide, or the window less 32 when that
// is narrower, and exactly as tall as its wrapped texts at that width (a
// column laying it out would measure the wrapping at its own, wider width
// and cut the card's second line).
void fitTillNotice(AppFlashMessage* card, const QWidget* context);

} // namespace zarvo
