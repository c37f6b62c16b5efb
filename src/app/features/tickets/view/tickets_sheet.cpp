#include "features/tickets/view/tickets_sheet.h"

#include "features/tickets/view/chat_modal.h"
#include "ui/extensions/context_extension.h"

#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zarvo {

TicketsSheet::TicketsSheet(TicketsPageDeps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setAccessibleName(bilingualText(this, "Tickets", "التذاكر"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);
    // The sheet's pages move by themselves: the inbox's "push" of a ticket's
    // details is the sheet's second page, and leaving it comes back here.
    TicketsPageDeps inbox = m_deps;
    inbox.inSheet = true;
    inbox.navigation = PageNavigation{
        .push = [this](const QString&) { openDetails(); },
        .pop = [] {},
        .canPop = [] { return false; },
    };
    m_inbox = new TicketsScreen(std::move(inbox), m_pages);
    m_pages->addWidget(m_inbox);
}

TicketsSheet::~TicketsSheet()
{
    // The details page closes its ticket as it goes; it goes first, and the
    // inbox (going with the sheet, perhaps with the whole window) no longer
    // follows the holder, so that closing moves no widget of a tree being
    // torn down.
    disconnect(m_deps.bloc.get(), nullptr, m_inbox, nullptr);
    delete m_details;
    m_details = nullptr;
}

void TicketsSheet::openDetails()
{
    if (m_details) {
        return;
    }
    PageNavigation back{
        .pop = [this] { closeDetails(); },
        .canPop = [] { return true; },
    };
    m_details = new TicketDetailsPage(TicketDetailDeps{.bloc = m_deps.bloc,
                                                       .metadata = m_deps.metadata,
                                                       .me = m_deps.me,
                                                       .rights = m_deps.rights,
                                                       .tasksTab = m_deps.tasksTab,
                                                       .edit = m_deps.edit},
                                      std::move(back), m_pages);
    m_pages->addWidget(m_details);
    m_pages->setCurrentWidget(m_details);
}

void TicketsSheet::closeDetails()
{
    if (!m_details) {
        return;
    }
    // Called from the page's own Back or render: it goes once that returns,
    // closing its ticket then, on the next turn of the event loop (before any
    // tap could choose another ticket for it to close).
    TicketDetailsPage* leaving = m_details;
    m_details = nullptr;
    m_pages->setCurrentWidget(m_inbox);
    m_pages->removeWidget(leaving);
    leaving->hide();
    QTimer::singleShot(0, this, [leaving] { delete leaving; });
}

ModalRoute* ChatModal::showTickets(QWidget* context, TicketsPageDeps deps)
{
    if (!context || !deps.bloc) {
        return nullptr;
    }
    return ChatModal::present(context, new TicketsSheet(std::move(deps)));
}

} // namespace zarvo
