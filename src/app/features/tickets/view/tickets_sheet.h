#pragma once

// The tickets with their chat in a sheet over another screen (the landing's
// Support): the inbox as the tickets page shows it, without the page's app
// bar; a ticket chosen where the list and the chat cannot stand side by side
// opens its details on a second page inside the sheet, whose Back returns to
// the list. The sheet floats at the start half of a window of 920 or more,
// and rises from the bottom below.
//
// Closing it leaves the holder's list, tab and filter as they were; a ticket
// opened in it is closed with it.

#include "features/tickets/view/tickets_page.h"

#include <QWidget>

class QStackedWidget;

namespace zarvo {

class ModalRoute;

class TicketsSheet final : public QWidget {
    Q_OBJECT
public:
    explicit TicketsSheet(TicketsPageDeps deps, QWidget* parent = nullptr);
    ~TicketsSheet() override;

    [[nodiscard]] TicketsScreen* inbox() const { return m_inbox; }
    // The open ticket's page inside the sheet; none while the list shows.
    [[nodiscard]] TicketDetailsPage* details() const { return m_details; }

private:
    void openDetails();
    void closeDetails();

    TicketsPageDeps m_deps;
    QStackedWidget* m_pages = nullptr;
    TicketsScreen* m_inbox = nullptr;
    TicketDetailsPage* m_details = nullptr;
};

namespace ChatModal {
// The tickets and their chat over `context`'s window; returns at once, with
// the sheet's route. `deps.navigation` is the sheet's own.
ModalRoute* showTickets(QWidget* context, TicketsPageDeps deps);
} // namespace ChatModal

} // namespace zarvo
