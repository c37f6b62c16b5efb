/*
 * Fixes the card's width first, then asks the card for its height at that width, so width and
 * height agree.
 */
#include "features/till/view/till_notice.h"

#include "ui/widgets/app_flash_message.h"

#include <QLayout>
#include <algorithm>

namespace zarvo {

void fitTillNotice(AppFlashMessage* card, const QWidget* context)
{
    const QWidget* window = context ? context->window() : nullptr;
    // A 400 wide window gives 368; without a window the sum 452 - 32 gives 420; below 32 the
    // result is 0.
    const int width = std::max(0, std::min(420, (window ? window->width() : 420 + 32) - 32));
    card->setFixedWidth(width);
    card->setFixedHeight(card->heightForWidth(width));
}

} // namespace zarvo
