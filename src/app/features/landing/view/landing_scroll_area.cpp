/*
 * Returns an area without a parent that owns its content; the caller has to place it.
 */
#include "features/landing/view/landing_scroll_area.h"

#include "ui/widgets/kit_scroll_bars.h"

#include <QScrollArea>

namespace zarvo {

QScrollArea* landingScrollArea(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useKitScrollBars(area);
    area->setWidget(content);
    // Has to follow setWidget(), which turns the content's background filling on.
    content->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

} // namespace zarvo
