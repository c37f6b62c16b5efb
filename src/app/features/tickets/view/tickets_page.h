#pragma once

// The ticket inbox: the scope tabs (not on a store terminal), the status
// bar, the list, and on windows of 920 or more the open ticket's chat
// beside it; below 920 a selected ticket opens the details page.

#include "features/tickets/domain/ticket_entities.h"
#include "core/routing/page_factory.h"
#include "core/error/failure.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace zarvo {

class AppFeedbackState;
class AppPageScaffold;
class AppSearchBar;
class KitLabel;
class ChatPane;
class WrapLayout;
class TicketChatBloc;
class TicketMetadataSource;
class TicketsList;

struct TicketsPageDeps {
    std::shared_ptr<TicketChatBloc> bloc;
    std::shared_ptr<TicketMetadataSource> metadata;
    // The user's id on this device (for whose comments are one's own).
    std::optional<qint64> me;
    bool canCreate = false;
    PageNavigation navigation;
    std::optional<TicketTab> initialTab;
    std::optional<Ticket> initialTicket;
    std::function<void(QWidget* context)> openCreate;
};

// The width from which the list and the chat share the page.
inline constexpr int kTicketsTwoPaneWidth = 920;

class TicketsScreen final : public QWidget {
    Q_OBJECT
public:
    explicit TicketsScreen(TicketsPageDeps deps, QWidget* parent = nullptr);
    ~TicketsScreen() override;

    [[nodiscard]] bool isTwoPane() const { return m_twoPane; }
    [[nodiscard]] TicketsList* list() const { return m_list; }
    [[nodiscard]] ChatPane* chat() const { return m_chat; }
    [[nodiscard]] QList<QPushButton*> tabButtons() const { return m_tabs; }
    [[nodiscard]] QList<QPushButton*> statusChips() const { return m_statusChips; }
    [[nodiscard]] QPushButton* filterChip() const { return m_filterChip; }
    [[nodiscard]] QPushButton* createButton() const { return m_create; }
    // The kit's page around the inbox: its app bar holds the title and Back.
    [[nodiscard]] AppPageScaffold* scaffold() const { return m_scaffold; }
    // The pane that tells why a ticket asked for by its id could not be
    // opened, with a retry; absent otherwise.
    [[nodiscard]] AppFeedbackState* openingError() const { return m_openingError; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyInitialScope();
    void relayout();
    void render();
    // Which of the list and the detail show: both from 920; below, the
    // list, or in its place the pane of a ticket that could not be opened.
    void showPanes();
    void rebuildStatusChips();
    QCoro::Task<void> loadStatuses();

    TicketsPageDeps m_deps;
    bool m_twoPane = false;
    bool m_navigated = false;
    std::optional<qint64> m_selectedId;
    AppPageScaffold* m_scaffold = nullptr;
    AppSearchBar* m_search = nullptr;
    TicketsList* m_list = nullptr;
    ChatPane* m_chat = nullptr;
    QWidget* m_tabBar = nullptr;
    QList<QPushButton*> m_tabs;
    QWidget* m_statusBar = nullptr;
    QHBoxLayout* m_statusRow = nullptr;
    // The status chips and the filter chip, wrapping onto further runs.
    WrapLayout* m_chipRow = nullptr;
    QList<QPushButton*> m_statusChips;
    QPushButton* m_filterChip = nullptr;
    QPushButton* m_create = nullptr;
    QStackedWidget* m_detail = nullptr;
    QWidget* m_emptyDetail = nullptr;
    AppFeedbackState* m_openingError = nullptr;
    std::optional<Failure> m_shownOpeningFailure;
    std::vector<TicketOptionResponse> m_statuses;
};

// The open ticket's page on a compact window: its title, the way back and its chat.
class TicketDetailsPage final : public QWidget {
    Q_OBJECT
public:
    TicketDetailsPage(std::shared_ptr<TicketChatBloc> bloc, std::optional<qint64> me, PageNavigation navigation,
                      QWidget* parent = nullptr);
    ~TicketDetailsPage() override;

    [[nodiscard]] ChatPane* chat() const { return m_chat; }

private:
    std::shared_ptr<TicketChatBloc> m_bloc;
    PageNavigation m_navigation;
    KitLabel* m_title = nullptr;
    ChatPane* m_chat = nullptr;
};

} // namespace zarvo
