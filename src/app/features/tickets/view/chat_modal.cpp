/*
 * Shows one ticket's chat in a modal over the caller's window: a sheet on a compact page, a side
 * sheet elsewhere. ChatModal::show() asks the holder for the ticket, and the content then draws
 * itself from the holder's state at every change, as a spinner, the chat or an error with a retry.
 * Once the chat has been shown there is no way back to the spinner: when the holder's open ticket
 * is no longer this one, the modal closes.
 */
#include "features/tickets/view/chat_modal.h"

#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/view/chat_view.h"
#include "features/tickets/view/ticket_opening_error.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/kit_label.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace zarvo {

namespace E = TicketChatEvents;

TicketChatModalContent::TicketChatModalContent(ChatModalDeps deps, qint64 ticketId, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_ticketId(ticketId)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The number always shows; a long title is cut at its end.
    m_title = new KitLabel(QStringLiteral("#%1").arg(ticketId), TextRole::titleSmall, {}, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setElided(true);
    m_title->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(m_title);
    m_body = new QStackedWidget(this);
    m_loading = new QWidget(m_body);
    auto* centred = new QVBoxLayout(m_loading);
    centred->addStretch();
    centred->addWidget(new AppSpinner({.size = 28}, m_loading), 0, Qt::AlignCenter);
    centred->addStretch();
    m_body->addWidget(m_loading);
    layout->addWidget(m_body, 1);
    connect(m_deps.bloc.get(), &TicketChatBloc::stateChanged, this, [this] { render(); });
    // The first drawing is made by hand, because the ticket may already be open and then no change
    // need follow.
    render();
}

void TicketChatModalContent::render()
{
    // Set just before the modal is dismissed, so a state change that comes while it closes does
    // not dismiss it again.
    if (m_closing) {
        return;
    }
    const TicketChatFeatureState& state = m_deps.bloc->state();
    // The ids have to match: a modal for ticket 12 opened while ticket 9 is selected keeps its
    // spinner until 12 is the open one.
    const bool open = state.selectedTicket && state.selectedTicket->id == m_ticketId;
    if (open) {
        m_title->setText(QStringLiteral("#%1 ").arg(m_ticketId) + state.selectedTicket->title);
        if (!m_chat) {
            // Made once the ticket is open: the pane follows the holder's open
            // ticket, and marks it read as it draws it.
            m_chat = new ChatPane(m_deps.bloc, m_deps.me, false, m_body);
            m_body->addWidget(m_chat);
        }
        m_body->setCurrentWidget(m_chat);
        m_shown = true;
        return;
    }
    if (m_shown) {
        // Its ticket was closed elsewhere, or another one opened in its place.
        m_closing = true;
        AppModal::dismiss(this);
        return;
    }
    // Why the ticket cannot be opened: the lookup failed, or the back-end
    // answered its id with no ticket. Either offers Re-try.
    const TicketChatState& opening = state.selectTicket;
    // A failure left over from another ticket's lookup is not this modal's, hence the id test.
    const bool failed = opening.isError() && opening.failure && opening.ticketId == m_ticketId;
    // Not counted while a lookup is loading, so a retry brings the spinner back.
    const bool missing = !opening.isLoading() && state.ticketNotFound == m_ticketId;
    const Outcome outcome = failed ? Outcome::failed : missing ? Outcome::missing : Outcome::none;
    // The error is kept while the outcome stays the same and replaced when it changes. Deletion is
    // deferred, because the change may come from a press on its own retry button.
    if (m_error && outcome != m_errorFor) {
        m_body->removeWidget(m_error);
        m_error->deleteLater();
        m_error = nullptr;
    }
    if (outcome != Outcome::none) {
        if (!m_error) {
            // Captures the holder and the id by value, not this widget.
            auto retry = [bloc = m_deps.bloc, id = m_ticketId] { bloc->add(E::SelectTicketById{id}); };
            m_error = failed ? ticketOpeningError(*opening.failure, std::move(retry), m_body)
                             : new AppFeedbackState({.message = bilingualText(this, "No results", "لا توجد نتائج"),
                                                     .lottie = QStringLiteral("assets/icons/motif/cross_circle.json"),
                                                     .onRetry = std::move(retry)},
                                                    m_body);
            m_errorFor = outcome;
            m_body->addWidget(m_error);
        }
        m_body->setCurrentWidget(m_error);
        return;
    }
    m_body->setCurrentWidget(m_loading);
}

ModalRoute* ChatModal::show(QWidget* context, ChatModalDeps deps, qint64 ticketId)
{
    if (!context || !deps.bloc) {
        return nullptr;
    }
    // Has to come before the next line, which moves deps away and leaves its holder pointer empty.
    deps.bloc->add(E::SelectTicketById{ticketId});
    return present(context, new TicketChatModalContent(std::move(deps), ticketId));
}

ModalRoute* ChatModal::present(QWidget* context, QWidget* content)
{
    QColor barrier = colorScheme(context).scrim;
    // A theme without a valid scrim colour falls back to black; either is drawn at 10 % opacity.
    if (!barrier.isValid()) {
        barrier = Qt::black;
    }
    barrier.setAlphaF(0.1);
    const QString title = bilingualText(context, "Chat", "المحادثة");
    if (isCompactPage(context)) {
        SheetOptions options;
        options.setTitle(QStringLiteral("Chat"), QStringLiteral("المحادثة"));
        options.heightFraction = 0.85;
        options.barrierColor = barrier;
        options.enableDrag = false;
        return AppModal::openSheet(context, content, std::move(options));
    }
    // At the start half of the window in both languages (the left in
    // English, the right in Arabic), 1 % in from that edge.
    SideSheetOptions options;
    options.setTitle(QStringLiteral("Chat"), QStringLiteral("المحادثة"));
    options.semanticLabel = title;
    options.side = SideSheetSide::start;
    // With the margin below this makes half the window: at a width of 1400 it is 686, and the
    // margin adds 14, together 700.
    options.widthFraction = 0.49;
    // Lifts the upper limit, so the fraction also holds on very wide windows.
    options.maxWidth = std::numeric_limits<double>::infinity();
    options.heightFraction = 0.75;
    options.borderRadius = 20;
    options.margin = 0.01 * context->window()->width();
    options.barrierColor = barrier;
    return AppModal::openSideSheet(context, content, std::move(options));
}

} // namespace zarvo
