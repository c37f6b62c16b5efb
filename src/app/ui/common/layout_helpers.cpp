/*
 * Takes a layout apart item by item and leaves the passed layout itself alive and empty.
 */
#include "ui/common/layout_helpers.h"

#include <QLayout>
#include <QWidget>

namespace zarvo {

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // The nested layout is its own item, so the delete below frees it once it is emptied.
            clearLayout(inner);
        }
        delete item;
    }
}

} // namespace zarvo
