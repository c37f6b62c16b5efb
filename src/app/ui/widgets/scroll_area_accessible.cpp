/*
 * Supplies the accessible interface for plain scroll areas through a factory registered with Qt.
 * Counting, indexing and hit testing all go through one private list builder, so they agree on
 * which children exist and in what order. The list is viewport, horizontal bar's container,
 * vertical bar's container, corner widget, with absent or hidden bars and corners left out. An
 * index is therefore good only for the moment it was asked for.
 */
#include "ui/widgets/scroll_area_accessible.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

namespace zarvo {

namespace {

class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && area() && area()->viewport(); }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QWidgetList list = children();
        if (index < 0 || index >= list.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(list.at(index));
    }

    // Gives -1 for no child, for an object that is not a widget, and for a part that is hidden
    // now; the list holds no null, so a failed cast matches nothing.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object()) {
            return -1;
        }
        return int(children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

    // x and y are screen coordinates, so each child's rectangle is moved to global position before
    // the test. The first match in list order wins.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!area()->isVisible()) {
            return nullptr;
        }
        for (QWidget* w : children()) {
            if (QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(x, y)) {
                return QAccessible::queryAccessibleInterface(w);
            }
        }
        return nullptr;
    }

private:
    // The cast holds because the constructor accepts nothing but a QAbstractScrollArea.
    QAbstractScrollArea* area() const { return static_cast<QAbstractScrollArea*>(widget()); }

    // Read afresh on every call: the bars come and go as the content changes.
    QWidgetList children() const
    {
        QWidgetList list;
        QAbstractScrollArea* a = area();
        if (!a) {
            return list;
        }
        if (QWidget* viewport = a->viewport()) {
            list.append(viewport);
        }
        // The child is the container around the bar, not the bar itself. With only the vertical
        // bar showing its container is at index 1; once the horizontal one shows too, it moves to
        // 2.
        for (QScrollBar* bar : {a->horizontalScrollBar(), a->verticalScrollBar()}) {
            if (bar && bar->isVisible() && bar->parentWidget()) {
                list.append(bar->parentWidget());
            }
        }
        if (QWidget* corner = a->cornerWidget(); corner && corner->isVisible()) {
            list.append(corner);
        }
        return list;
    }
};

// Answers only where Qt's own factory would give a plain scroll area's
// interface, so text edits, item views and the rest keep theirs.
QAccessibleInterface* scrollAreaAccessibleFactory(const QString& className, QObject* object)
{
    // Qt asks with the object's class name and then with each base class name in turn, so a
    // subclass without an interface of its own still arrives here.
    if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea")) {
        return nullptr;
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(object)) {
        return new ScrollAreaAccessible(area);
    }
    return nullptr;
}

} // namespace

// The static's initialiser runs on the first call only; later calls fall straight through.
void installScrollAreaAccessibility()
{
    // After QApplication's own factory, so this one is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(&scrollAreaAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace zarvo
