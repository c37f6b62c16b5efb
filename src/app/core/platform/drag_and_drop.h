#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;

namespace zarvo {

// What a drop target is told about files dragged from the desktop.
struct DropTarget {
    // Asked on every enter and drop: whether the target takes files now.
    std::function<bool()> accepts;
    // A drag carrying files entered (true) or left (false) the target.
    std::function<void(bool over)> onHover;
    // The local regular files of a drop (never empty).
    std::function<void(const QStringList& paths)> onDrop;
};

// Files dropped onto widgets from the desktop.
class DragAndDropPlugin {
public:
    virtual ~DragAndDropPlugin() = default;
    // Makes `widget` a drop target for as long as it lives.
    virtual void attach(QWidget* widget, DropTarget target) = 0;
};

// The registered implementation, or Qt's own drag and drop when none is.
[[nodiscard]] DragAndDropPlugin& dragAndDrop();

// The addresses that name local regular files (no folders, devices, pipes,
// links or remote addresses), as paths, in order.
[[nodiscard]] QStringList localRegularFiles(const QList<QUrl>& urls);

} // namespace zarvo
