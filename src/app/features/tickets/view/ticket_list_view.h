#pragma once

// The ticket list: a search bar over the paged cards of the list shown,
// one model/view list whose delegate paints each card.

#include "features/tickets/domain/ticket_entities.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>
#include <memory>

class QListView;
class QStackedWidget;

namespace zarvo {

class AppSearchBar;
class TicketChatBloc;
class TimerHandle;

class TicketListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TicketRole = Qt::UserRole + 1, SelectedRole, LoaderRole };
    using QAbstractListModel::QAbstractListModel;

    void setTickets(std::vector<Ticket> tickets, std::optional<qint64> selected, bool hasMore);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] const Ticket* ticketAt(int row) const;

private:
    std::vector<Ticket> m_tickets;
    std::optional<qint64> m_selected;
    bool m_hasMore = false;
};

// Paints one ticket card (or the loader row at the end).
class TicketCardDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The severity's and the status's colours.
[[nodiscard]] QColor severityColor(const Ticket& ticket);
[[nodiscard]] QColor statusColor(const Ticket& ticket);
// The colour of a status value (the status picker's entries).
[[nodiscard]] QColor statusColorFor(const QString& value);
// The responsible user, else the department, else the creator.
[[nodiscard]] QString assigneeLabel(const Ticket& ticket);
// The card's "Created At" line in the language around `context`: the label,
// two blanks and the ticket's time as a localized timestamp (the label alone
// when the time cannot be read).
[[nodiscard]] QString createdAtLine(const QWidget* context, const Ticket& ticket);

class TicketsList final : public QWidget {
    Q_OBJECT
public:
    TicketsList(std::shared_ptr<TicketChatBloc> bloc, AppSearchBar* search, bool desktop, QWidget* parent = nullptr);
    ~TicketsList() override;

    [[nodiscard]] QListView* view() const { return m_view; }
    [[nodiscard]] TicketListModel* model() const { return m_model; }
    // The text the body shows when there is no list (empty, error), else empty.
    [[nodiscard]] QString bodyMessage() const;

private:
    void render();
    void onScroll();
    void refresh();

    std::shared_ptr<TicketChatBloc> m_bloc;
    AppSearchBar* m_search;
    bool m_desktop;
    QStackedWidget* m_stack = nullptr;
    QListView* m_view = nullptr;
    TicketListModel* m_model = nullptr;
    QWidget* m_feedback = nullptr;
    QWidget* m_feedbackHost = nullptr;
    int m_lastTrigger = 0;
    std::shared_ptr<TimerHandle> m_trigger;
    QString m_shownError;
};

} // namespace zarvo
