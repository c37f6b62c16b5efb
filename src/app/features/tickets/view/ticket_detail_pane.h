#pragma once

// One ticket: a header with its title, number and status (a status picker
// for those who may edit tickets) over the tabs Chat, Ticket Details and,
// where the tasks side supplies it and the user may work with tasks, Tasks.
// The wide inbox shows it beside the list; the compact details page fills
// the screen with it. A pane belongs to one ticket id: its host builds a
// fresh one for another ticket and hands a changed ticket of the same id
// to setTicket.

#include "features/tickets/domain/ticket_entities.h"

#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QStackedWidget;
class QTabWidget;

namespace zarvo {

class AppSectionCard;
class AppSpinner;
class AppStatusChip;
class ChatPane;
class KitLabel;
class KitTapTarget;
class TicketChatBloc;
class TicketMetadataSource;

// What the session lets the user do with a ticket, read when a pane is made.
struct TicketDetailRights {
    bool canEdit = false;
    // May view or create tasks.
    bool showTasks = false;
    // A store terminal (where "Via" tells who typed a ticket in).
    bool storeDevice = false;
};

// The details rows that open an edit dialog.
enum class TicketEditRow { description, category, type, priority, assignee };

struct TicketDetailDeps {
    std::shared_ptr<TicketChatBloc> bloc;
    std::shared_ptr<TicketMetadataSource> metadata;
    // The user's id on this device (whose comments are one's own).
    std::optional<qint64> me;
    TicketDetailRights rights;
    // The related tasks of a ticket, built by the tasks side; without it
    // there is no Tasks tab.
    std::function<QWidget*(qint64 ticketId)> tasksTab;
    // Opens the edit dialog of a row over `context`; without it the rows
    // are read-only whatever the rights say.
    std::function<void(TicketEditRow row, const Ticket& ticket, QWidget* context)> edit;
};

// One label and value row of the details tab; editable rows are one button.
class TicketDetailsRow final : public QWidget {
    Q_OBJECT
public:
    TicketDetailsRow(const QString& label, std::function<void()> onEdit, QWidget* parent = nullptr);
    void setValue(const QString& value);
    [[nodiscard]] QString label() const;
    [[nodiscard]] QString value() const;
    // The value and the pencil as one tap target; none on a read-only row.
    [[nodiscard]] KitTapTarget* editTarget() const { return m_target; }

private:
    KitLabel* m_label = nullptr;
    KitLabel* m_value = nullptr;
    KitTapTarget* m_target = nullptr;
};

class TicketDetails final : public QWidget {
    Q_OBJECT
public:
    TicketDetails(const Ticket& ticket, TicketDetailRights rights, std::function<void(TicketEditRow)> onEdit,
                  QWidget* parent = nullptr);
    void setTicket(const Ticket& ticket);

    // The rows shown now, top to bottom.
    [[nodiscard]] std::vector<TicketDetailsRow*> rows() const;
    [[nodiscard]] TicketDetailsRow* row(const QString& label) const;
    [[nodiscard]] const std::vector<AppSectionCard*>& sections() const { return m_sections; }

private:
    TicketDetailRights m_rights;
    std::vector<AppSectionCard*> m_sections;
    TicketDetailsRow* m_title = nullptr;
    TicketDetailsRow* m_description = nullptr;
    TicketDetailsRow* m_category = nullptr;
    TicketDetailsRow* m_type = nullptr;
    TicketDetailsRow* m_priority = nullptr;
    TicketDetailsRow* m_createdAt = nullptr;
    TicketDetailsRow* m_updatedAt = nullptr;
    TicketDetailsRow* m_assignee = nullptr;
    TicketDetailsRow* m_department = nullptr;
    TicketDetailsRow* m_creator = nullptr;
    TicketDetailsRow* m_via = nullptr;
    TicketDetailsRow* m_participants = nullptr;
    std::vector<TicketDetailsRow*> m_order;
};

class TicketDetailPane final : public QWidget {
    Q_OBJECT
public:
    // `chat`: the chat to show in the Chat tab (taken over); none makes one.
    TicketDetailPane(TicketDetailDeps deps, const Ticket& ticket, bool compact, std::function<void()> onBack,
                     ChatPane* chat = nullptr, QWidget* parent = nullptr);
    ~TicketDetailPane() override;

    // The same ticket changed (an edit, a realtime update).
    void setTicket(const Ticket& ticket);
    [[nodiscard]] qint64 ticketId() const { return m_ticket.id; }
    [[nodiscard]] const Ticket& ticket() const { return m_ticket; }
    // Gives the chat back to the host, out of the pane.
    [[nodiscard]] ChatPane* takeChat();

    [[nodiscard]] QTabWidget* tabs() const { return m_tabs; }
    [[nodiscard]] ChatPane* chat() const { return m_chat; }
    [[nodiscard]] TicketDetails* details() const { return m_details; }
    [[nodiscard]] KitTapTarget* backButton() const { return m_back; }
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    [[nodiscard]] KitLabel* numberLabel() const { return m_number; }
    // The status control: the read-only chip, or the picker, or the spinner
    // while an edit runs; only one of them shows.
    [[nodiscard]] AppStatusChip* statusChip() const { return m_statusChip; }
    [[nodiscard]] QComboBox* statusPicker() const { return m_statusPicker; }
    [[nodiscard]] AppSpinner* statusSpinner() const { return m_spinner; }
    [[nodiscard]] bool statusesLoaded() const { return m_statusesLoaded; }

private:
    QCoro::Task<void> loadStatuses();
    void renderHeader();
    void renderStatus();
    void onPicked(int index);

    TicketDetailDeps m_deps;
    Ticket m_ticket;
    bool m_compact;
    std::vector<TicketOptionResponse> m_statuses;
    bool m_statusesLoaded = false;
    KitTapTarget* m_back = nullptr;
    KitLabel* m_title = nullptr;
    KitLabel* m_number = nullptr;
    QStackedWidget* m_statusStack = nullptr;
    AppStatusChip* m_statusChip = nullptr;
    QWidget* m_pickerChip = nullptr;
    QComboBox* m_statusPicker = nullptr;
    AppSpinner* m_spinner = nullptr;
    QTabWidget* m_tabs = nullptr;
    ChatPane* m_chat = nullptr;
    TicketDetails* m_details = nullptr;
};

} // namespace zarvo
