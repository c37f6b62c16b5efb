#pragma once

// The ticket inbox: the scope tabs (not on a store terminal), the status
// bar, the list, and on windows of 920 or more the open ticket's chat
// beside it; below 920 a selected ticket opens the details page.

#include "features/tickets/domain/ticket_entities.h"
#include "features/tickets/view/ticket_detail_pane.h"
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
    // What the open ticket's pane offers (its rights, its tasks tab, its edit dialogs).
    TicketDetailRights rights;
    std::function<QWidget*(qint64 ticketId)> tasksTab;
    std::function<void(TicketEditRow row, const Ticket& ticket, QWidget* context)> edit;
    // Inside the tickets sheet: no app bar of its own, and "Create Ticket"
    // in one pane too (the sheet has no shell to float it).
    bool inSheet = false;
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
    // The open ticket's pane beside the list; none while nothing is open.
    [[nodiscard]] TicketDetailPane* detailPane() const { return m_pane; }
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
    void showTicket(const std::optional<Ticket>& ticket);
    [[nodiscard]] TicketDetailDeps detailDeps() const;
    void openDetailsWhenCompact();

    TicketsPageDeps m_deps;
    bool m_twoPane = false;
    // Whether the details page was opened since a ticket was last selected
    // from none.
    bool m_navigated = false;
    // Whether the page has decided on the details page for the selection.
    bool m_decided = false;
    std::optional<qint64> m_selectedId;
    AppPageScaffold* m_scaffold = nullptr;
    AppSearchBar* m_search = nullptr;
    TicketsList* m_list = nullptr;
    // One chat for every ticket: it follows the holder's open ticket and
    // moves into each new pane.
    ChatPane* m_chat = nullptr;
    TicketDetailPane* m_pane = nullptr;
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

// The open ticket's page on a compact window: the kit's app bar with its
// number, title and the way back over the ticket's pane. It leaves when the
// ticket is closed elsewhere (deselected, or deleted by a realtime frame)
// and closes the ticket when it goes.
class TicketDetailsPage final : public QWidget {
    Q_OBJECT
public:
    TicketDetailsPage(std::shared_ptr<TicketChatBloc> bloc, std::optional<qint64> me, PageNavigation navigation,
                      QWidget* parent = nullptr);
    TicketDetailsPage(TicketDetailDeps deps, PageNavigation navigation, QWidget* parent = nullptr);
    ~TicketDetailsPage() override;

    [[nodiscard]] ChatPane* chat() const;
    [[nodiscard]] TicketDetailPane* pane() const { return m_pane; }

private:
    void render();

    TicketDetailDeps m_deps;
    PageNavigation m_navigation;
    KitLabel* m_title = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_empty = nullptr;
    TicketDetailPane* m_pane = nullptr;
    bool m_hadTicket = false;
    bool m_left = false;
};

} // namespace zarvo
