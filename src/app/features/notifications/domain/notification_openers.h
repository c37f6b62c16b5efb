#pragma once

// How a notification's action opens another feature's screen: the tickets
// feature hands in how to open a ticket by its id, the tasks feature a task,
// the delivery feature a driver's order or one of its sections. An opener
// that is not set (its feature is not in the program) leaves the action out.
// `context` is the screen the action was pressed on.

#include <QObject>
#include <QtGlobal>
#include <functional>
#include <qcoro/qcorotask.h>

namespace zarvo {

class NotificationOpeners {
public:
    using Open = std::function<void(QObject* context, qint64 id)>;
    // What a delivery look-up found, as the way to open it from a screen
    // (the order's page, the delivery page, or a flash saying it is gone).
    using DeliveryOpening = std::function<void(QObject* context)>;
    // Looks an order (`subOrder` false) or a section up among the driver's
    // orders; it may wait for them to load. Nothing is opened until the
    // answer is run.
    using LookUpDelivery = std::function<QCoro::Task<DeliveryOpening>(qint64 id, bool subOrder)>;
    // The delivery page, for a notification that names no order.
    using OpenDeliveryPage = std::function<void(QObject* context)>;

    void setTicketOpener(Open open) { m_ticket = std::move(open); }
    void setTaskOpener(Open open) { m_task = std::move(open); }
    void setDeliveryOpener(LookUpDelivery lookUp, OpenDeliveryPage page)
    {
        m_lookUpDelivery = std::move(lookUp);
        m_deliveryPage = std::move(page);
    }
    [[nodiscard]] const Open& ticketOpener() const { return m_ticket; }
    [[nodiscard]] const Open& taskOpener() const { return m_task; }
    [[nodiscard]] const LookUpDelivery& deliveryLookUp() const { return m_lookUpDelivery; }
    [[nodiscard]] const OpenDeliveryPage& deliveryPage() const { return m_deliveryPage; }

private:
    Open m_ticket;
    Open m_task;
    LookUpDelivery m_lookUpDelivery;
    OpenDeliveryPage m_deliveryPage;
};

} // namespace zarvo
