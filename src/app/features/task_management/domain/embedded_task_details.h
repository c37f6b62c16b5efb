#pragma once

// The details of the task the tasks holder has selected, as another page
// shows them inside itself (a ticket's tasks tab): the body of the details
// page without its own frame, commenting and the status actions following
// the task's edit right. The tasks module registers it; a page's factory
// asks it for a builder, which the page calls each time it shows a task.

#include <functional>

class QWidget;

namespace zarvo {

class PageBuild;

class EmbeddedTaskDetails {
public:
    virtual ~EmbeddedTaskDetails() = default;
    // What the details need of the page being built is read here; the
    // builder makes a fresh view under `parent` at each call.
    [[nodiscard]] virtual std::function<QWidget*(QWidget* parent)> builderFor(const PageBuild& page) = 0;
};

} // namespace zarvo
