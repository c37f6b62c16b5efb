#pragma once

// The chat of the open ticket: one bottom-anchored model/view list of its
// thread (older pages above, confirmed comments, then the local messages
// lowest), painted by the bubble delegate, over the message bar.

#include "features/tickets/domain/ticket_entities.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QWidget>
#include <functional>
#include <memory>

class QListView;
class QPlainTextEdit;
class QPushButton;

namespace zarvo {

class TicketChatBloc;
class TimerHandle;

class ChatThreadModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1, OwnRole, SenderRole, TimeRole, StatusRole };
    enum class Kind { more, comment, local };
    using QAbstractListModel::QAbstractListModel;

    // Rows top to bottom: the loader when older pages exist, the comments
    // oldest first, then the local messages in typing order (a confirmed one
    // takes no row).
    // Times are written in the language around `context`.
    void setThread(const Ticket& ticket, std::optional<qint64> me, const QWidget* context);
    // What a screen reader hears after a failed message's text (the status
    // line the delegate paints under it, "Error occurred  Resend").
    void setFailedNote(QString note) { m_failedNote = std::move(note); }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] const tickets::LocalMessage* localAt(int row) const;

private:
    struct Row {
        Kind kind = Kind::comment;
        QString text;
        QString sender;
        QString time;
        bool own = false;
        tickets::MessageStatus status = tickets::MessageStatus::recieved;
        QString standing;
        std::optional<tickets::LocalMessage> local;
    };
    std::vector<Row> m_rows;
    QString m_failedNote;
};

// One speech bubble: own ones on the right in both languages, the time
// always left to right, a failed one with "Error occurred" and "Resend".
class MsgBubbleDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Where a row's parts are painted, in the view's coordinates.
    struct Layout {
        QRect header;   // the name (others' messages) and the time
        QRect time;
        QTextOption timeOption;
        QRect bubble;
        QRect text;
        QRect status;   // invalid without a status line
    };
    [[nodiscard]] static Layout layoutOf(const QStyleOptionViewItem& option, const QModelIndex& index);

    explicit MsgBubbleDelegate(std::function<void(int row)> onResend, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), m_onResend(std::move(onResend))
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    std::function<void(int row)> m_onResend;
};

class ChatPane final : public QWidget {
    Q_OBJECT
public:
    ChatPane(std::shared_ptr<TicketChatBloc> bloc, std::optional<qint64> me, bool compact, QWidget* parent = nullptr);
    ~ChatPane() override;

    [[nodiscard]] QListView* thread() const { return m_thread; }
    [[nodiscard]] ChatThreadModel* model() const { return m_model; }
    [[nodiscard]] QPlainTextEdit* input() const { return m_input; }
    [[nodiscard]] QPushButton* sendButton() const { return m_send; }
    // Sends the typed text, trimmed, when it is not empty.
    void send();
    // "Resend" of the local message in that row (inert while a send runs).
    void resend(int row);

private:
    void render();
    void onScroll();

    std::shared_ptr<TicketChatBloc> m_bloc;
    std::optional<qint64> m_me;
    bool m_compact;
    QListView* m_thread = nullptr;
    ChatThreadModel* m_model = nullptr;
    QWidget* m_empty = nullptr;
    QPlainTextEdit* m_input = nullptr;
    QPushButton* m_send = nullptr;
    std::optional<qint64> m_shownTicket;
    // How far above the newest end the last older page was asked for.
    int m_lastTrigger = 0;
    std::shared_ptr<TimerHandle> m_trigger;
};

} // namespace zarvo
