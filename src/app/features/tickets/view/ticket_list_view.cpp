/*
 * Shows the bloc's tickets as a scrolling list of painted cards and sends taps, scrolling and
 * retries back to the bloc as events. TicketsList redraws on stateChanged: it either fills the
 * model and shows the list page, or swaps in a feedback page for an error or an empty result.
 * While more pages may follow, the model reports one row beyond its tickets, which the delegate
 * sizes and paints as a loader. The colour, assignee and date helpers are free functions that the
 * delegate calls while painting.
 */
#include "features/tickets/view/ticket_list_view.h"

#include "core/helpers/clock.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "ui/common/date_helpers.h"
#include "ui/layout/app_fonts.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_search_bar.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zarvo {

namespace E = TicketChatEvents;

namespace {
constexpr int kCardHeight = 118;
constexpr int kCardGap = 8;
// The wait between reaching the end of the list and asking for the next page.
constexpr std::chrono::milliseconds kListTriggerDelay{500};
} // namespace

QColor severityColor(const Ticket& ticket)
{
    // Lower-cased first, so "High" and "high" share a colour. A value outside the four gets the
    // grey at the end.
    const QString value = ticket.severity.value.toLower();
    if (value == QLatin1String("critical")) {
        return QColor(0xF4, 0x43, 0x36);
    }
    if (value == QLatin1String("high")) {
        return QColor(0xFF, 0x57, 0x22);
    }
    if (value == QLatin1String("medium")) {
        return QColor(0xFF, 0xC1, 0x07);
    }
    if (value == QLatin1String("low")) {
        return QColor(0x60, 0x7D, 0x8B);
    }
    return QColor(0x9E, 0x9E, 0x9E);
}

QColor statusColor(const Ticket& ticket) { return statusColorFor(ticket.status.value); }

QColor statusColorFor(const QString& value)
{
    // Compared exactly as given, unlike the severity: a value in another case falls through to the
    // grey.
    if (value == QLatin1String("complete")) {
        return QColor(0x00, 0x96, 0x88);
    }
    if (value == QLatin1String("open")) {
        return QColor(0x44, 0x8A, 0xFF);
    }
    if (value == QLatin1String("processing")) {
        return QColor(0xFF, 0xC1, 0x07);
    }
    return QColor(0x9E, 0x9E, 0x9E);
}

QString assigneeLabel(const Ticket& ticket)
{
    // A name of blanks counts as missing, so a user named " " gives way to the department. The
    // creator's name is the last resort and is not tested, so the label can be empty.
    if (ticket.responsibleUser && !ticket.responsibleUser->name.trimmed().isEmpty()) {
        return ticket.responsibleUser->name.trimmed();
    }
    if (ticket.responsibleDepartment && !ticket.responsibleDepartment->name.trimmed().isEmpty()) {
        return ticket.responsibleDepartment->name.trimmed();
    }
    return ticket.creatorUser.name.trimmed();
}

void TicketListModel::setTickets(std::vector<Ticket> tickets, std::optional<qint64> selected, bool hasMore)
{
    // The reset makes old model indexes invalid, and moving the new vector in ends the life of the
    // pointers ticketAt() gave out. Don't keep either across this call.
    beginResetModel();
    m_tickets = std::move(tickets);
    m_selected = selected;
    m_hasMore = hasMore;
    endResetModel();
}

int TicketListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children. With 20 tickets and more to come there
    // are 21 rows, and row 20 is the loader.
    return parent.isValid() ? 0 : int(m_tickets.size()) + (m_hasMore ? 1 : 0);
}

const Ticket* TicketListModel::ticketAt(int row) const
{
    // Null for a row outside the tickets is how the rest of the code recognises the loader row.
    // The pointer refers into m_tickets and lasts until the next setTickets().
    return row >= 0 && row < int(m_tickets.size()) ? &m_tickets[std::size_t(row)] : nullptr;
}

QVariant TicketListModel::data(const QModelIndex& index, int role) const
{
    const Ticket* ticket = ticketAt(index.row());
    // Answered before the null check, because the loader row has no ticket and would otherwise
    // return an empty value.
    if (role == LoaderRole) {
        return ticket == nullptr;
    }
    if (!ticket) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // What a screen reader says of the card: its number, its title and
        // whether it has unread news.
        return QString(ticket->title + (ticket->unreadComments != 0 ? QStringLiteral(" •") : QString()));
    case SelectedRole:
        // An empty optional equals no id, so with nothing selected each card answers false.
        return m_selected == ticket->id;
    default:
        return {};
    }
}

QSize TicketCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(TicketListModel::LoaderRole).toBool()) {
        return QSize(option.rect.width(), 40);
    }
    return QSize(option.rect.width(), kCardHeight + kCardGap);
}

QString createdAtLine(const QWidget* context, const Ticket& ticket)
{
    return bilingualText(context, "Created At", "تاريخ الإنشاء") + QStringLiteral("  ") +
           localizedTimestamp(context, ticket.createdAt).value_or(QString());
}

// ┌─ card (radius 12, border 1 / 1.5 selected) ───────────────────┐
// │ ● #id                                     [status] [severity] │
// │ Title, bold, two lines at most                                │
// │ description, one line                                         │
// │ 👤 assignee                      Created At  date             │
// └───────────────────────────────────────────────────────────────┘
void TicketCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* view = option.widget;
    const ColorScheme scheme = colorScheme(view);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The loader row must leave here, before a ticket is read: ticketAt() returns null for it. The
    // painter is restored on this path as well, to match the save above.
    if (index.data(TicketListModel::LoaderRole).toBool()) {
        p->setPen(scheme.primary);
        p->drawText(option.rect, Qt::AlignCenter, QStringLiteral("…"));
        p->restore();
        return;
    }
    // The cast holds only while the view uses a TicketListModel directly. With a proxy model in
    // between, index.model() would be the proxy.
    const auto* model = static_cast<const TicketListModel*>(index.model());
    const Ticket& ticket = *model->ticketAt(index.row());
    const bool selected = index.data(TicketListModel::SelectedRole).toBool();
    const bool rtl = view && view->isRightToLeft();
    const QString lang = locale(view);
    // The gap between cards is cut from the bottom of the row, so a 126-high row gives a 116-high
    // card. The margin of 1 keeps the border, up to 1.5 wide, inside the row.
    const QRectF card = QRectF(option.rect).adjusted(1, 1, -1, -kCardGap - 1);
    // Selection wins over unread comments, and those win over the plain outline.
    QColor border = selected ? scheme.primary
                    : ticket.unreadComments != 0 ? withAlpha(scheme.primary, 0.26)
                                                 : scheme.outlineVariant.isValid() ? scheme.outlineVariant : QColor(0xE0, 0xE0, 0xE0);
    p->setPen(QPen(border, selected ? 1.5 : 1.0));
    p->setBrush(scheme.surfaceContainerLowestOr());
    p->drawRoundedRect(card, 12, 12);

    const QRectF inner = card.adjusted(14, 10, -14, -10);
    // Start/end in reading order: geometry is written left to right and mirrored once.
    const auto place = [&](const QRectF& r) {
        // Mirrors a box inside the card. With inner running from 14 to 314, a box from 14 to 94
        // lands on 14 + 314 - 94 = 234 and ends at 314. Geometry passed in must still be in
        // left-to-right form, or it is mirrored twice.
        return rtl ? QRectF(inner.left() + inner.right() - r.right(), r.top(), r.width(), r.height()) : r;
    };
    const QFont small = AppFonts::scaled(option.font, 0.85);
    QFont bold = option.font;
    bold.setBold(true);

    double x = inner.left();
    if (ticket.unreadComments != 0) {
        p->setPen(Qt::NoPen);
        p->setBrush(scheme.error);
        p->drawEllipse(place(QRectF(x, inner.top() + 6, 7, 7)));
        // Makes room for the dot: 7 wide plus a gap of 6. Without unread comments the number
        // starts at the edge.
        x += 13;
    }
    p->setFont(small);
    p->setPen(scheme.onSurfaceVariantOr());
    p->drawText(place(QRectF(x, inner.top(), 80, 20)), Qt::AlignVCenter | startAlignment(rtl), QStringLiteral("#%1").arg(ticket.id));

    // The two chips at the end of the first row.
    double end = inner.right();
    const auto chip = [&](const QString& text, const QColor& color) {
        // Each call takes its width from the end of the row and moves `end` towards the start. A
        // text 40 wide makes a chip of 56, and the next chip ends 62 further in.
        const double w = QFontMetricsF(small).horizontalAdvance(text) + 16;
        const QRectF r(end - w, inner.top(), w, 20);
        p->setPen(Qt::NoPen);
        p->setBrush(withAlpha(color, 0.16));
        p->drawRoundedRect(place(r), 10, 10);
        p->setPen(chipInkOnTint(view, color.darker(130), 0.16));
        p->drawText(place(r), Qt::AlignCenter, text);
        end -= w + 6;
    };
    // The order of the calls sets the order on screen: the first chip gets the outermost place, so
    // the severity stands at the end and the status before it.
    chip(ticket.severity.labelFor(lang), severityColor(ticket));
    chip(ticket.status.labelFor(lang), statusColor(ticket));

    // Aligned by the row's reading direction (absolute: the painter takes the
    // application's direction and would mirror it back), each text in its
    // own direction: an English title keeps its full stop at its end.
    const Qt::Alignment start = Qt::AlignVCenter | startAlignment(rtl);
    const auto ownText = [&](const QRectF& box, const QString& text) {
        p->drawText(box, text, paragraphOption(start, text.isRightToLeft()));
    };
    p->setFont(bold);
    p->setPen(selected ? scheme.primary : scheme.onSurface);
    const QFontMetricsF boldMetrics(bold);
    // Measured with the bold font it is drawn in. With the normal font's metrics a long title
    // could come out wider than its box.
    ownText(place(QRectF(inner.left(), inner.top() + 24, inner.width(), 22)),
            boldMetrics.elidedText(ticket.title, Qt::ElideRight, inner.width()));
    p->setFont(option.font);
    p->setPen(scheme.onSurfaceVariantOr());
    // Trimming first keeps leading blank lines from hiding the text: "\n\nHello\nmore" gives
    // "Hello". An empty description leaves its space blank, since the other lines have fixed
    // places.
    const QString description = ticket.description.trimmed().section(u'\n', 0, 0);
    if (!description.isEmpty()) {
        ownText(place(QRectF(inner.left(), inner.top() + 48, inner.width(), 20)),
                QFontMetricsF(option.font).elidedText(description, Qt::ElideRight, inner.width()));
    }
    p->setFont(small);
    const QString created = createdAtLine(view, ticket);
    // The date is measured first and keeps its full width, and the assignee is elided into the
    // rest. With 300 inside and a date box of 124, the name gets 300 - 124 - 8 = 168.
    const double createdWidth = QFontMetricsF(small).horizontalAdvance(created) + 4;
    p->drawText(place(QRectF(inner.left(), inner.bottom() - 20, inner.width() - createdWidth - 8, 20)), start,
                QFontMetricsF(small).elidedText(assigneeLabel(ticket), Qt::ElideRight, inner.width() - createdWidth - 8));
    p->drawText(place(QRectF(inner.right() - createdWidth, inner.bottom() - 20, createdWidth, 20)), start, created);
    p->restore();
}

TicketsList::TicketsList(std::shared_ptr<TicketChatBloc> bloc, AppSearchBar* search, bool desktop, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_search(search), m_desktop(desktop)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The search bar is optional, so later uses check it too. Adding it to the layout makes this
    // widget its parent.
    if (m_search) {
        layout->addWidget(m_search);
        m_search->setOnChanged([this](const QString& text) {
            // Only clearing the field acts here. Typed text sends no event from this handler.
            if (text.isEmpty()) {
                m_bloc->add(E::ReturnMainList{});
            }
        });
    }
    m_stack = new QStackedWidget(this);
    m_view = new QListView(m_stack);
    m_view->setObjectName(QStringLiteral("ticket-list"));
    useKitScrollBars(m_view);
    m_view->setAccessibleName(bilingualText(this, "Tickets", "التذاكر"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Cards are 126 high and the loader row 40, so the view has to ask for the size of each row.
    m_view->setUniformItemSizes(false);
    // Cards take the viewport's width: nothing to scroll sideways, and no bar
    // that comes and goes with the vertical one.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setResizeMode(QListView::Adjust);
    m_model = new TicketListModel(m_view);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new TicketCardDelegate(m_view));
    m_stack->addWidget(m_view);
    m_feedbackHost = new QWidget(m_stack);
    // A layout built with the host as its parent installs itself there; render() reaches it again
    // through layout().
    new QVBoxLayout(m_feedbackHost);
    m_stack->addWidget(m_feedbackHost);
    layout->addWidget(m_stack, 1);

    connect(m_view, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A click on the loader row finds no ticket and sends nothing.
        if (const Ticket* ticket = m_model->ticketAt(index.row())) {
            m_bloc->add(E::SelectTicket{*ticket});
            if (!m_desktop) {
                m_bloc->add(E::TicketInfoShow{false});
            }
        }
    });
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    // With `this` as the context the connection ends with the widget, though the shared bloc may
    // live on.
    connect(m_bloc.get(), &TicketChatBloc::stateChanged, this, [this] { render(); });

    // Opening: the held list stays when nothing asked for a fresh one.
    const TicketChatFeatureState& state = m_bloc->state();
    if (!state.triggerRebuild && m_bloc->mainList()) {
        if (state.isSearch() && m_search) {
            m_search->setText(m_bloc->searchQuery().value_or(QString()));
        }
    } else {
        refresh();
    }
    // Drawn once by hand: a list that is already loaded need not send a change.
    render();
}

TicketsList::~TicketsList()
{
    // The pending callback reads m_bloc through `this`, so it must not fire once the widget is
    // gone.
    if (m_trigger) {
        m_trigger->cancel();
    }
}

void TicketsList::refresh()
{
    m_bloc->add(E::Started{false, true});
    m_bloc->add(E::FetchTickets{true, false});
}

QString TicketsList::bodyMessage() const
{
    // The feedback widget is kept after the list comes back, so its text counts only while its
    // page is the one shown. A null m_feedback gives an empty text.
    const auto* feedback = qobject_cast<const AppFeedbackState*>(m_feedback);
    return m_stack->currentWidget() == m_feedbackHost && feedback ? feedback->message() : QString();
}

void TicketsList::render()
{
    const TicketChatFeatureState& state = m_bloc->state();
    const TicketChatState& streaming = state.streaming;
    // Before the first load there is nothing to draw, and the page shown stays as it is.
    if (streaming.isInitial()) {
        return;
    }
    const auto showFeedback = [&](AppFeedbackState::Args args) {
        delete m_feedback;
        m_feedback = new AppFeedbackState(std::move(args), m_feedbackHost);
        m_feedbackHost->layout()->addWidget(m_feedback);
        m_stack->setCurrentWidget(m_feedbackHost);
    };
    if (streaming.isError()) {
        // Reads the failure without a check, so an error state has to carry one.
        const QString message = streaming.failure->messageFor(zarvo::locale(this));
        // One flash per failure, however often the state is drawn.
        if (m_shownError != streaming.failure->toString()) {
            m_shownError = streaming.failure->toString();
            AppFlash::show(this, AppFlash::Args{.status = AppFlashStatus::error, .title = message});
        }
        showFeedback({.message = message, .lottie = QStringLiteral("assets/icons/motif/cross_circle.json"), .isError = true,
                      .onRetry = [this] { refresh(); }});
        return;
    }
    if (!streaming.isLoaded()) {
        // Neither failed nor loaded: the old cards go, and with hasMore false there is no loader
        // row either.
        m_model->setTickets({}, std::nullopt, false);
        m_stack->setCurrentWidget(m_view);
        return;
    }
    const std::vector<Ticket> tickets = streaming.tickets ? streaming.tickets->tickets : std::vector<Ticket>{};
    if (tickets.empty()) {
        // A search decides the text before the filter does, so a search without hits reads "No
        // Results Found" even when a filter is set.
        const QString text = streaming.isSearch ? bilingualText(this, "No Results Found", "لم يتم العثور على نتائج للبحث")
                             : m_bloc->filter().isEmpty()
                                 ? bilingualText(this, "No tickets yet", "لا توجد تذاكر")
                                 : bilingualText(this, "No tickets match this filter", "لا توجد تذاكر مطابقة للتصفية");
        showFeedback({.message = text, .lottie = QStringLiteral("assets/icons/motif/ticket_perforated.json")});
        return;
    }
    const std::optional<qint64> selected =
        state.selectedTicket ? std::optional<qint64>(state.selectedTicket->id) : std::nullopt;
    // Read before the model's reset and put back after it, so a redraw for a new page or selection
    // keeps the reader's place. setValue() holds it within the bar's range.
    const int scroll = m_view->verticalScrollBar()->value();
    m_model->setTickets(tickets, selected, !streaming.hasReachedMax);
    m_view->verticalScrollBar()->setValue(scroll);
    m_stack->setCurrentWidget(m_view);
}

void TicketsList::onScroll()
{
    QScrollBar* bar = m_view->verticalScrollBar();
    // Acts in the last 15 % of the way: with a maximum of 2000, from 1700 on. A maximum of 0 means
    // that all rows fit.
    if (bar->maximum() <= 0 || bar->value() < 0.85 * bar->maximum()) {
        return;
    }
    // Asks again only when the bar has moved more than 95 from the last trigger and no request is
    // waiting. After one at 1700, 1795 is ignored and 1796 counts.
    if (std::abs(bar->value() - m_lastTrigger) <= 95 || (m_trigger && m_trigger->isActive())) {
        return;
    }
    m_lastTrigger = bar->value();
    m_trigger = clock().schedule(kListTriggerDelay, false, this, [this] {
        // Decided when the delay ends, not when it starts, so a search opened or left in between
        // gets the matching request.
        if (m_bloc->state().isSearch()) {
            m_bloc->add(E::SearchTickets{});
        } else {
            m_bloc->add(E::FetchTickets{false, false});
        }
    });
}

} // namespace zarvo
