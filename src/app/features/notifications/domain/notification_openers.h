#pragma once

// How a notification's action opens another feature's screen: the tickets
// feature hands in how to open a ticket by its id, the tasks feature a task.
// An opener that is not set (its feature is not in the program) leaves the
// action out. `context` is the screen the action was pressed on.

#include <QObject>
#include <QtGlobal>
#include <functional>

namespace zarvo {

class NotificationOpeners {
public:
    using Open = std::function<void(QObject* context, qint64 id)>;
    void setTicketOpener(Open open) { m_ticket = std::move(open); }
    void setTaskOpener(Open open) { m_task = std::move(open); }
    [[nodiscard]] const Open& ticketOpener() const { return m_ticket; }
    [[nodiscard]] const Open& taskOpener() const { return m_task; }

private:
    Open m_ticket;
    Open m_task;
};

} // namespace zarvo
