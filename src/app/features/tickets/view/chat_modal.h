#pragma once

// One ticket's chat over another screen (the landing, the attendance
// screens, the scanner desk): the ticket is asked for by its id through the
// ticket holder, which opens it, and its chat is the chat tab's own pane, so
// a message shows at once, is confirmed once and a failed one keeps its
// Resend. On a window of 920 or more it floats at the start half of the
// window; below, it rises from the bottom.
//
// The modal keeps nothing: closing it leaves the holder as it is (the ticket
// stays open, a send under way goes on there). It closes by itself when its
// ticket is closed elsewhere (deselected, or deleted by a realtime frame).

#include <QWidget>
#include <memory>
#include <optional>

class QStackedWidget;

namespace zarvo {

class AppFeedbackState;
class ChatPane;
class KitLabel;
class ModalRoute;
class TicketChatBloc;

struct ChatModalDeps {
    std::shared_ptr<TicketChatBloc> bloc;
    // The user's id on this device (whose comments are one's own).
    std::optional<qint64> me;
};

// The modal's content: the ticket's number and title over a spinner while it
// is read, why it could not be (with Re-try; "No results" when the back-end
// has no such ticket), or its chat.
class TicketChatModalContent final : public QWidget {
    Q_OBJECT
public:
    TicketChatModalContent(ChatModalDeps deps, qint64 ticketId, QWidget* parent = nullptr);

    [[nodiscard]] qint64 ticketId() const { return m_ticketId; }
    // The chat, made once the ticket is open; none before.
    [[nodiscard]] ChatPane* chat() const { return m_chat; }
    // Why the ticket could not be opened, while that stands.
    [[nodiscard]] AppFeedbackState* openingError() const { return m_error; }
    [[nodiscard]] KitLabel* title() const { return m_title; }

private:
    void render();
    enum class Outcome { none, failed, missing };

    ChatModalDeps m_deps;
    qint64 m_ticketId;
    KitLabel* m_title = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_loading = nullptr;
    ChatPane* m_chat = nullptr;
    AppFeedbackState* m_error = nullptr;
    Outcome m_errorFor = Outcome::none;
    bool m_shown = false;
    bool m_closing = false;
};

namespace ChatModal {
// Asks the holder for ticket `ticketId` and opens its chat over `context`'s
// window; returns at once, with the modal's route.
ModalRoute* show(QWidget* context, ChatModalDeps deps, qint64 ticketId);
// The sheet both openings stand in, with `content` (which it takes).
ModalRoute* present(QWidget* context, QWidget* content);
} // namespace ChatModal

} // namespace zarvo
