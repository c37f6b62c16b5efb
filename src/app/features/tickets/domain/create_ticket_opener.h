#pragma once

// How a feature outside the tickets pages opens the form that raises a
// ticket (the command palette's "Create Ticket"): over `context`'s window,
// returning at once.

class QWidget;

namespace zarvo {

class CreateTicketOpener {
public:
    virtual ~CreateTicketOpener() = default;
    virtual void open(QWidget* context) = 0;
};

} // namespace zarvo
