#pragma once

// The answer to a selection notification: which items of an order are
// there and how many. The modal shows the notification's message and its
// rows, as a table from 520 wide and as cards below; while the notification
// is unread each row can be unticked and its quantity lowered (never above
// what was asked), and Confirm sends the choices to the address the
// notification named. The modal closes on the success of its own answer
// only; a refusal shows the back-end's message under the bar and keeps the
// choices as they were.

#include "features/notifications/domain/notification_entities.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class NotificationOperationsBloc;
class ZarvoBanner;
struct NotificationScreenDeps;

// The rows of a selection notification with the user's choices. Opening it
// rebuilds the notification's working rows from the rows as received (all
// ticked, the quantities asked); every change writes the choices back into
// them.
class SelectionAvailabilityList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTableWidth = 520;
    SelectionAvailabilityList(std::shared_ptr<DynamicSelectionNotificationEntity> notification,
                              std::function<void()> onChanged = {}, QWidget* parent = nullptr);

    [[nodiscard]] bool isEditable() const { return m_editable; }
    // Laid out as the table (from 520 wide), else as cards.
    [[nodiscard]] bool isTable() const { return m_table; }
    [[nodiscard]] const std::vector<int>& requested() const { return m_requested; }
    [[nodiscard]] const std::vector<int>& quantities() const { return m_quantities; }
    [[nodiscard]] const std::vector<bool>& checked() const { return m_checked; }
    [[nodiscard]] bool allSelected() const;
    // What a tap on a row, a stepper and the select-all box do.
    void toggle(int row);
    void setQuantity(int row, int value);
    void toggleAll(bool value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void changed();
    [[nodiscard]] QWidget* buildTable();
    [[nodiscard]] QWidget* buildCards();
    [[nodiscard]] QWidget* stepper(int row, bool fill);
    [[nodiscard]] QString rowName(int row) const;

    std::shared_ptr<DynamicSelectionNotificationEntity> m_notification;
    std::function<void()> m_onChanged;
    bool m_editable = false;
    std::optional<SelectionDetailEntity> m_quantity;
    std::vector<SelectionDetailEntity> m_context;
    std::vector<int> m_requested;
    std::vector<int> m_quantities;
    std::vector<bool> m_checked;
    bool m_table = false;
    QVBoxLayout* m_layout;
};

// Confirm and, after a refused answer, the refusal. Follows the outcome of
// its own request only.
class SelectionSubmitBar : public QWidget {
    Q_OBJECT
public:
    SelectionSubmitBar(std::shared_ptr<DynamicSelectionNotificationEntity> notification,
                       std::shared_ptr<NotificationOperationsBloc> operations, std::function<void()> onDone,
                       QWidget* parent = nullptr);
    [[nodiscard]] AppActionButton* confirmButton() const { return m_confirm; }
    // The refusal shown; none before one.
    [[nodiscard]] ZarvoBanner* banner() const { return m_banner; }
    [[nodiscard]] std::optional<quint64> request() const { return m_request; }
    void submit();

private:
    void sync();
    std::shared_ptr<DynamicSelectionNotificationEntity> m_notification;
    std::shared_ptr<NotificationOperationsBloc> m_operations;
    std::function<void()> m_onDone;
    std::optional<quint64> m_request;
    QWidget* m_problem;
    ZarvoBanner* m_banner = nullptr;
    AppActionButton* m_confirm;
};

// The modal's body: the message, the "Order Items" section with the list,
// and, while the notification is unread, the submit bar. Stops the
// notification alarm when it goes.
class SelectionNotificationBody : public QWidget {
    Q_OBJECT
public:
    SelectionNotificationBody(const NotificationScreenDeps& deps,
                              std::shared_ptr<DynamicSelectionNotificationEntity> notification,
                              std::function<void()> onDone = {}, QWidget* parent = nullptr);
    ~SelectionNotificationBody() override;
    [[nodiscard]] SelectionAvailabilityList* list() const { return m_list; }
    // None when the notification is answered already.
    [[nodiscard]] SelectionSubmitBar* submitBar() const { return m_bar; }

private:
    std::function<void()> m_stopAlarm;
    SelectionAvailabilityList* m_list;
    SelectionSubmitBar* m_bar = nullptr;
};

// Opens the modal (a side sheet at most 640 wide, a bottom sheet on a
// compact window) and returns at once.
void showSelectionNotification(QWidget* context, const NotificationScreenDeps& deps,
                               std::shared_ptr<DynamicSelectionNotificationEntity> notification);

} // namespace zarvo
