/*
 * Shows the open ticket's thread and turns typing, clicks and scrolling into events for the bloc.
 * Nothing here edits the thread directly: send(), resend() and onScroll() add an event, and when
 * the bloc signals a new state, render() rebuilds the model's rows and puts the scroll position
 * back. The delegate reads those rows through the model's roles, and painting, sizing and click
 * testing share layoutOf(), so they agree on where a part lies. The failed note has to be set
 * before the rows are rebuilt, and the list laid out before its position is restored.
 */
#include "features/tickets/view/chat_view.h"

#include "core/helpers/clock.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "ui/layout/app_fonts.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zarvo {

namespace E = TicketChatEvents;

namespace {
// Widest bubble, padding included: layoutOf() wraps text at 420 - 2 * 10 = 400 pixels once three
// quarters of the row exceed this.
constexpr int kBubbleMaxWidth = 420;
constexpr int kPad = 10;
constexpr int kStatusLine = 20;
// How long onScroll() waits at the oldest end before it asks for more; scroll signals that arrive
// during the wait start no second one.
constexpr std::chrono::milliseconds kChatTriggerDelay{500};

// The English words end in two blanks and the Arabic ones in none, so callers trim the text and,
// where the link follows, add the gap themselves.
QString failureText(const QWidget* w) { return bilingualText(w, "Error occurred  ", "حدث خطأ"); }
QString resendText(const QWidget* w) { return bilingualText(w, "Resend", "إعادة الإرسال"); }
QString sendingText(const QWidget* w) { return bilingualText(w, "sending ...", "جاري الإرسال ..."); }

// The header's type: 0.8 of the view's font.
QFont smallFont(const QFont& font)
{
    return AppFonts::scaled(font, 0.8);
}

} // namespace

// Works out one row's geometry from its data and the option's rectangle and font, without a
// painter, so the same call serves paint(), sizeHint() and editorEvent(). A change here moves the
// painted part, the row's height and the clickable area together.
MsgBubbleDelegate::Layout MsgBubbleDelegate::layoutOf(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool own = index.data(ChatThreadModel::OwnRole).toBool();
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    // A row 400 wide gives min(420, 300) - 20 = 280 pixels for the text; a row 800 wide gives 420
    // - 20 = 400. The next line keeps at least 40, so a very narrow view does not wrap at a
    // negative width.
    const int maxText = std::min(kBubbleMaxWidth, option.rect.width() * 3 / 4) - 2 * kPad;
    const QRect measured = metrics.boundingRect(QRect(0, 0, std::max(40, maxText), 10000), Qt::TextWordWrap, text);
    const int lineHeight = int(metrics.height() * 1.7);
    // With a font 16 high, text measured at 32 is two lines of int(16 * 1.7) = 27 each, 54
    // together. The lower bounds still give an empty text one line and a width of 24.
    const int lines = std::max(1, measured.height() / std::max(1, metrics.height()));
    const QSize textSize(std::max(measured.width(), 24), lines * lineHeight);
    const int header = 18;
    const int top = option.rect.top() + 7;
    const int width = textSize.width() + 2 * kPad;
    // Own messages sit on the right in both languages.
    const int left = own ? option.rect.right() - 12 - width : option.rect.left() + 12;
    Layout g;
    g.header = QRect(left, top, width, header);
    // The extra spacing counts between lines, not after the last one: for the two lines above, 54
    // + 20 - 27 + 16 = 63.
    g.bubble = QRect(left, top + header, width, textSize.height() + 2 * kPad - lineHeight + metrics.height());
    g.text = g.bubble.adjusted(kPad, kPad, -kPad, -kPad);
    // The time is written left to right in both languages (its digits and its
    // AM/PM marker keep their order), beside the name of another person's
    // message, else at the bubble's outer side.
    const QString sender = index.data(ChatThreadModel::SenderRole).toString();
    if (!own && !sender.isEmpty()) {
        const int nameWidth = QFontMetrics(smallFont(option.font)).horizontalAdvance(sender) + 8;
        // A short message makes a narrow bubble, so the time's box runs 200 past the bubble's
        // right edge instead of being cut there. Its left edge is also where paint() ends the
        // name.
        g.time = g.header.adjusted(nameWidth, 0, 200, 0);
        g.timeOption = paragraphOption(Qt::AlignLeft | Qt::AlignVCenter, false);
    } else {
        g.time = g.header.adjusted(-200, 0, 0, 0);
        g.timeOption = paragraphOption((own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, false);
    }
    const auto status = tickets::MessageStatus(index.data(ChatThreadModel::StatusRole).toInt());
    const bool local = ChatThreadModel::Kind(index.data(ChatThreadModel::KindRole).toInt()) == ChatThreadModel::Kind::local;
    // A pending message gets no line. The line spans the row, not the bubble, so its words fit
    // under a short message; without one g.status stays a default QRect, for which isValid() is
    // false.
    if (local && (status == tickets::MessageStatus::failed || status == tickets::MessageStatus::sending)) {
        g.status = QRect(option.rect.left() + 12, g.bubble.bottom() + 4, option.rect.width() - 24, kStatusLine);
    }
    return g;
}

// Rebuilds the rows from scratch inside a model reset. Pointers taken from localAt() end here, and
// the list has to be laid out anew, which is why render() notes the scroll position beforehand.
void ChatThreadModel::setThread(const Ticket& ticket, std::optional<qint64> me, const QWidget* context)
{
    // A comment's time as the back-end wrote it; a local message's in device time.
    const auto written = [context](const QDateTime& time, const QString& fallback) {
        // An invalid time falls back to the text stored beside it, so the row is not left without
        // one.
        return time.isValid() ? localizedShortDateTime(context, time) : fallback;
    };
    // What a screen reader hears of where an own message stands; a bubble
    // paints it as its ticks and its status line.
    const auto standing = [context](bool own, bool local, tickets::MessageStatus status) -> QString {
        if (!own) {
            return {};
        }
        // What the back-end lists as a comment has arrived there, so its status is not looked at.
        if (!local) {
            return bilingualText(context, "Delivered", "تم التسليم");
        }
        switch (status) {
        case tickets::MessageStatus::pending:
            return bilingualText(context, "Waiting to be sent", "بانتظار الإرسال");
        case tickets::MessageStatus::sending:
            return sendingText(context);
        case tickets::MessageStatus::failed:
            return failureText(context).trimmed();
        case tickets::MessageStatus::recieved:
            break;
        }
        return {};
    };
    beginResetModel();
    m_rows.clear();
    if (ticket.msgs.pagination.hasMorePages) {
        m_rows.push_back(Row{.kind = Kind::more});
    }
    // The ticket holds its comments newest first; walking them backwards puts the oldest on top.
    for (auto it = ticket.msgs.comments.rbegin(); it != ticket.msgs.comments.rend(); ++it) {
        // Without a known user id no comment counts as own: `me` is tested first, so two absent
        // ids cannot match each other.
        m_rows.push_back(Row{.kind = Kind::comment,
                             .text = it->text,
                             .sender = it->commentator.name,
                             .time = written(it->createdAtTime, it->createdAt),
                             .own = me && it->commentator.id == me});
        m_rows.back().standing = standing(m_rows.back().own, false, tickets::MessageStatus::recieved);
    }
    for (const tickets::LocalMessage& message : ticket.msgs.localeMsg) {
        if (message.status == tickets::MessageStatus::recieved) {
            continue;
        }
        // Local rows carry no sender, so no name is drawn or read out for them. The message itself
        // is kept in the row because resend() hands it back to the bloc. An invalid time is passed
        // on as a null QDateTime, which makes written() use the stored text.
        m_rows.push_back(Row{.kind = Kind::local,
                             .text = message.message,
                             .time = written(message.createdAtTime.isValid() ? toDeviceTime(message.createdAtTime) : QDateTime(),
                                             message.createdAt),
                             .own = true,
                             .status = message.status,
                             .standing = standing(true, true, message.status),
                             .local = message});
    }
    endResetModel();
}

int ChatThreadModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

// Null for a row out of range and for loader and comment rows, which hold no local message. The
// pointer leads into m_rows, so it is good until the next setThread().
const tickets::LocalMessage* ChatThreadModel::localAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) && m_rows[std::size_t(row)].local ? &*m_rows[std::size_t(row)].local : nullptr;
}

QVariant ChatThreadModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.row() >= int(m_rows.size())) {
        return {};
    }
    const Row& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    case Qt::AccessibleTextRole:
        // The status line is painted, not exposed as text, so a failed message is read together
        // with its note, as in "Hello · Error occurred  Resend".
        if (row.kind == Kind::local && row.status == tickets::MessageStatus::failed && !m_failedNote.isEmpty()) {
            return QString(row.text + QStringLiteral(" · ") + m_failedNote);
        }
        // Another person's message is read with the name in front, because the side and colour
        // that mark it on screen are not heard.
        return row.own || row.sender.isEmpty() ? row.text : row.sender + QStringLiteral(": ") + row.text;
    case Qt::AccessibleDescriptionRole:
        return row.standing;
    case KindRole:
        return int(row.kind);
    case OwnRole:
        return row.own;
    case SenderRole:
        return row.sender;
    case TimeRole:
        return row.time;
    case StatusRole:
        return int(row.status);
    default:
        return {};
    }
}

QSize MsgBubbleDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (ChatThreadModel::Kind(index.data(ChatThreadModel::KindRole).toInt()) == ChatThreadModel::Kind::more) {
        return QSize(option.rect.width(), 28);
    }
    QStyleOptionViewItem sized = option;
    // With the top at 0, a bottom edge can be read as a height. For the 63 high bubble worked out
    // in layoutOf(): it starts at 7 + 18 = 25 and its bottom is 87, so the row is 95 high; a
    // status line ends at 110 and makes it 118.
    sized.rect.setTop(0);
    const Layout g = layoutOf(sized, index);
    const int bottom = g.status.isValid() ? g.status.bottom() : g.bubble.bottom();
    return QSize(option.rect.width(), bottom + 8);
}

// ┌ name (others) ┐
// │ time (LTR)    │
// ┌───────────────┐
// │ text          │  own: primary / on-primary, right; others: high surface, left
// └───────────────┘◣
//  Error occurred  Resend   (failed) · sending ... (sending)
void MsgBubbleDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ColorScheme scheme = colorScheme(option.widget);
    // The view goes on using this painter for other rows, so both ways out of this method restore
    // the pen, font, brush and direction changed below.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const auto kind = ChatThreadModel::Kind(index.data(ChatThreadModel::KindRole).toInt());
    if (kind == ChatThreadModel::Kind::more) {
        p->setPen(scheme.primary);
        p->drawText(option.rect, Qt::AlignCenter, QStringLiteral("…"));
        p->restore();
        return;
    }
    const bool own = index.data(ChatThreadModel::OwnRole).toBool();
    const Layout g = layoutOf(option, index);
    const QFont small = smallFont(option.font);
    p->setFont(small);
    const QString sender = index.data(ChatThreadModel::SenderRole).toString();
    // Own messages sit on the right in both languages, so the sides are
    // absolute; a name reads in its own direction.
    if (!own && !sender.isEmpty()) {
        p->setPen(scheme.secondary);
        p->drawText(QRectF(g.header.left(), g.header.top(), g.time.left() - g.header.left(), g.header.height()), sender,
                    paragraphOption(Qt::AlignLeft | Qt::AlignVCenter, sender.isRightToLeft()));
    }
    p->setPen(scheme.onSurfaceVariantOr());
    p->drawText(QRectF(g.time), index.data(ChatThreadModel::TimeRole).toString(), g.timeOption);
    QPainterPath bubble;
    bubble.addRoundedRect(g.bubble, 14, 14);
    QPainterPath tail;
    // The tail starts 4 pixels inside the bubble and its tip ends 4 outside, within the row's
    // margin of 12. It reaches 2 below the bubble, short of the status line, which begins 4 below.
    const int tailX = own ? g.bubble.right() - 4 : g.bubble.left() + 4;
    tail.moveTo(tailX, g.bubble.bottom() - 12);
    tail.lineTo(own ? tailX + 8 : tailX - 8, g.bubble.bottom() + 2);
    tail.lineTo(own ? tailX - 10 : tailX + 10, g.bubble.bottom() - 2);
    tail.closeSubpath();
    p->setPen(Qt::NoPen);
    p->setBrush(own ? scheme.primary : scheme.surfaceContainerHighOr());
    // United rather than added to one path: with the default odd-even fill the overlap of tail and
    // bubble would come out as a hole.
    p->drawPath(bubble.united(tail));
    p->setFont(option.font);
    p->setPen(own ? scheme.onPrimary : scheme.onSurface);
    // A message reads in its own direction, whatever the page's language:
    // an English comment on an Arabic page keeps its full stop at its end.
    const QString body = index.data(Qt::DisplayRole).toString();
    const bool rightToLeft = body.isRightToLeft();
    p->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // AlignAbsolute keeps Qt from swapping left and right under the right-to-left direction set
    // above, since the side is already chosen here.
    p->drawText(g.text, Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                body);
    // The status line sits under the bubble on the same side in both languages.
    p->setLayoutDirection(option.direction);
    if (g.status.isValid()) {
        const auto status = tickets::MessageStatus(index.data(ChatThreadModel::StatusRole).toInt());
        p->setFont(small);
        if (status == tickets::MessageStatus::sending) {
            p->setPen(scheme.onSurfaceVariantOr());
            p->drawText(g.status, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, sendingText(option.widget));
        } else {
            QFont bold = small;
            bold.setBold(true);
            bold.setUnderline(true);
            const QString link = resendText(option.widget);
            const int linkWidth = QFontMetrics(bold).horizontalAdvance(link) + 4;
            // The link takes the right end at its measured width and the failure words are
            // right-aligned in what remains, so they end just before it. Clicks are tested against
            // the whole status line, not this rectangle.
            const QRect linkRect(g.status.right() - linkWidth, g.status.top(), linkWidth, g.status.height());
            p->setFont(bold);
            p->setPen(scheme.primary);
            p->drawText(linkRect, Qt::AlignCenter, link);
            p->setFont(small);
            p->setPen(scheme.error);
            // Two blanks' width between the words and the link in both
            // languages (the English text carries them, the Arabic not).
            const int gap = QFontMetrics(small).horizontalAdvance(QStringLiteral("  "));
            p->drawText(QRect(g.status.left(), g.status.top(), g.status.width() - linkWidth - gap, g.status.height()),
                        Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, failureText(option.widget).trimmed());
        }
    }
    p->restore();
}

bool MsgBubbleDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    // A release on the status line of a failed message is used up here. A message being sent has
    // the same line, but its clicks go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Layout g = layoutOf(option, index);
        if (g.status.isValid() && g.status.contains(mouse->position().toPoint()) &&
            tickets::MessageStatus(index.data(ChatThreadModel::StatusRole).toInt()) == tickets::MessageStatus::failed) {
            if (m_onResend) {
                m_onResend(index.row());
            }
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// Builds the thread and its empty notice as two pages of one stack, above the message bar.
// render() comes last because it needs these widgets and because the bloc may already hold a
// ticket, for which no signal would come.
ChatPane::ChatPane(std::shared_ptr<TicketChatBloc> bloc, std::optional<qint64> me, bool compact, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_me(me), m_compact(compact)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* stackHost = new QWidget(this);
    auto* stack = new QStackedLayout(stackHost);
    m_thread = new QListView(stackHost);
    m_thread->setObjectName(QStringLiteral("chat-thread"));
    useKitScrollBars(m_thread);
    m_thread->setAccessibleName(bilingualText(this, "Chat", "المحادثة"));
    m_thread->setFrameShape(QFrame::NoFrame);
    // Pixel steps, because render() and onScroll() treat the bar's values as distances in pixels.
    m_thread->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_thread->setSelectionMode(QAbstractItemView::NoSelection);
    // The bar is hidden but still holds the position: its value and maximum are read and set
    // below, and its signal drives onScroll().
    m_thread->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_thread->setWordWrap(true);
    m_model = new ChatThreadModel(m_thread);
    m_thread->setModel(m_model);
    m_thread->setItemDelegate(new MsgBubbleDelegate([this](int row) { resend(row); }, m_thread));
    stack->addWidget(m_thread);
    m_empty = new QWidget(stackHost);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    auto* title = new QLabel(bilingualText(this, "No chats yet", "لا توجد محادثات بعد"), m_empty);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* line = new QLabel(bilingualText(this, "Start the conversation from the message bar below.",
                                          "ابدأ المحادثة من شريط الرسائل بالأسفل."),
                            m_empty);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    emptyLayout->addStretch();
    emptyLayout->addWidget(title);
    emptyLayout->addWidget(line);
    emptyLayout->addStretch();
    stack->addWidget(m_empty);
    layout->addWidget(stackHost, 1);

    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 4, 8, 8);
    m_input = new QPlainTextEdit(bar);
    m_input->setObjectName(QStringLiteral("chat-input"));
    useKitScrollBars(m_input);
    const QString hint = bilingualText(this, "  Type your message", "اكتب رسالتك");
    m_input->setPlaceholderText(hint);
    m_input->setAccessibleName(hint.trimmed());
    m_input->setTabChangesFocus(true);
    m_input->setMaximumHeight(QFontMetrics(m_input->font()).lineSpacing() * 3 + 16);
    m_send = new QPushButton(bar);
    m_send->setText(QStringLiteral("➤"));
    m_send->setAccessibleName(bilingualText(this, "Send", "إرسال"));
    m_send->setFixedSize(40, 40);
    barLayout->addWidget(m_input, 1);
    barLayout->addWidget(m_send);
    layout->addWidget(bar);
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    connect(m_thread->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    connect(m_bloc.get(), &TicketChatBloc::stateChanged, this, [this] { render(); });
    render();
}

ChatPane::~ChatPane()
{
    // The scheduled callback uses this pane, so a fetch still waiting out its delay is dropped
    // with it.
    if (m_trigger) {
        m_trigger->cancel();
    }
}

void ChatPane::send()
{
    const std::optional<Ticket>& ticket = m_bloc->state().selectedTicket;
    const QString text = m_input->toPlainText().trimmed();
    // With no ticket open the typed text stays in the box. After a send the message reaches the
    // thread through the bloc's state, not from here.
    if (!ticket || text.isEmpty()) {
        return;
    }
    m_bloc->add(E::SendChat{SendChatParams{text, ticket->id}});
    m_input->clear();
}

void ChatPane::resend(int row)
{
    // A send under way makes the link inert: the message would go twice.
    if (m_bloc->state().sendChat.isLoading()) {
        return;
    }
    // The status is read again at the click, so a row that is no longer failed does nothing. The
    // event carries the local message itself, where send() passes just the text and the ticket's
    // id.
    if (const tickets::LocalMessage* local = m_model->localAt(row); local && local->status == tickets::MessageStatus::failed) {
        m_bloc->add(E::SendChat{*local});
    }
}

void ChatPane::render()
{
    const TicketChatFeatureState& state = m_bloc->state();
    // Relies on the constructor's set-up: the list's parent is the host widget whose layout is the
    // stack. Putting the list elsewhere would make this cast wrong.
    auto* stack = static_cast<QStackedLayout*>(m_thread->parentWidget()->layout());
    if (!state.selectedTicket) {
        m_model->setThread(Ticket{}, m_me, this);
        stack->setCurrentWidget(m_empty);
        // Forgotten, so that even the same ticket, when opened again, starts at its newest
        // message.
        m_shownTicket.reset();
        return;
    }
    const Ticket& ticket = *state.selectedTicket;
    // The holder asks the back-end once per unread count.
    m_bloc->add(E::MarkAsRead{ticket});
    QScrollBar* bar = m_thread->verticalScrollBar();
    // Within 4 pixels of the end counts as being there. A ticket not shown before also goes to its
    // end, whatever position the previous one left in the bar.
    const bool atBottom = bar->value() >= bar->maximum() - 4 || m_shownTicket != ticket.id;
    // Measured before the rows change, since the maximum changes with them. At value 100 of 1000
    // this is 900; if older comments add 600, the value becomes 1600 - 900 = 700 and the same
    // messages stay in view.
    const int fromBottom = bar->maximum() - bar->value();
    // Comes before setThread(), because setFailedNote() sends no signal of its own; the model
    // reset that follows makes readers ask again.
    m_model->setFailedNote(failureText(this).trimmed() + QStringLiteral("  ") + resendText(this));
    m_model->setThread(ticket, m_me, this);
    stack->setCurrentWidget(ticket.msgs.comments.empty() && ticket.msgs.localeMsg.empty() ? m_empty : m_thread);
    // Laid out now rather than later, so that the bar's maximum already counts the new rows when
    // the value is set from it.
    m_thread->doItemsLayout();
    // The thread keeps its bottom anchored: new messages appear just above
    // the bar, and an older page loaded above leaves the view where it was.
    bar->setValue(atBottom ? bar->maximum() : bar->maximum() - fromBottom);
    m_shownTicket = ticket.id;
}

void ChatPane::onScroll()
{
    QScrollBar* bar = m_thread->verticalScrollBar();
    // Positions are measured from the newest end, the bottom the list is
    // anchored to (0 while it shows the latest message): the oldest end is
    // the top, 95 % of the way up.
    const int fromBottom = bar->maximum() - bar->value();
    // A maximum of 0 means the thread fits and there is nothing to scroll. With a maximum of 2000
    // the fetch needs 1900 or more from the bottom, which is a value of 100 or less.
    if (bar->maximum() <= 0 || fromBottom < 0.95 * bar->maximum()) {
        return;
    }
    // Small movements around the place of the last request do not ask again, nor does scrolling
    // during a wait. Once an older page has made the thread longer, its top lies further from the
    // bottom and passes this test.
    if (std::abs(fromBottom - m_lastTrigger) <= 95 || (m_trigger && m_trigger->isActive())) {
        return;
    }
    m_lastTrigger = fromBottom;
    m_trigger = clock().schedule(kChatTriggerDelay, false, this, [this] { m_bloc->add(E::FetchChat{}); });
}

} // namespace zarvo
