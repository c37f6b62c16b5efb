/*
 * Draws the notification centre: a page with tabs and a list in day groups, a detail pane beside
 * the list on wide windows, and a side sheet holding the unread list. State comes in through
 * stateChanged of the list and operations holders, and the widgets draw themselves from it; taps
 * go back as events, as markRead, or through runAction. A button for an action is made only after
 * offeredAction has found that the action can be carried out. The page's list and pane share one
 * OptionNotifier, so one option footer at a time waits for confirmation. Rows are made in portions
 * while scrolling, and an arrival is put in place without building the others again.
 */
#include "features/notifications/view/notification_views.h"
#include "features/notifications/view/notification_view_parts.h"
#include "features/notifications/view/selection_notification_modal.h"
#include "features/notifications/view/upload_files_notification_modal.h"
#include "ui/layout/mirroring.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/notifications/application/notification_operations_bloc.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/desktop_split_view.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/modal_host.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <set>

namespace zarvo {

namespace {
namespace O = NotificationOperationsEvents;
namespace S = NotificationsStreamEvents;

// The page width from which list and detail pane stand side by side: at 919 the list is alone, at
// 920 the pane joins it.
constexpr int kWide = 920;

// An option's colour; one that does not parse takes the primary colour, so
// one bad colour cannot break the footer.
QColor optionColor(const QWidget* context, const QString& text)
{
    // A value without a leading hash gets one, so "1A2B3C" and "#1A2B3C" give the same colour.
    QColor color = QColor::fromString(text.startsWith(u'#') ? text : u'#' + text);
    return color.isValid() ? color : colorScheme(context).primary;
}

// An option's colour as the ink of its label and outline: the server's
// colour, made lighter on a dark ground or darker on a light one until it
// reads there.
QColor optionInk(const QWidget* context, const QString& text)
{
    return WcagContrast::readableOn(optionColor(context, text), colorScheme(context).surface);
}

// The accent of a tile's strip and of the pane's date line. Critical takes the scheme's tertiary
// colour where it is valid and the secondary one otherwise; unknown leaves the switch and takes
// the outline colour.
QColor urgencyColor(const QWidget* context, const MetadataEntity& metadata)
{
    const ColorScheme scheme = colorScheme(context);
    switch (urgencyOf(metadata)) {
    case Urgency::low: return colors(context).success;
    case Urgency::medium: return colors(context).warning;
    case Urgency::high: return scheme.error;
    case Urgency::critical: return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    case Urgency::unknown: break;
    }
    return scheme.outline;
}

// Wraps, because titles and messages can be longer than a line. Texts that should stay on one
// line, such as a tile's time, are made as a KitLabel directly.
KitLabel* label(const QString& text, TextRole role, QWidget* parent = nullptr)
{
    auto* out = new KitLabel(text, role, {}, parent);
    out->setWordWrap(true);
    return out;
}

QString dayLabel(const QWidget* context, const QDate& day)
{
    // Noon stands for the whole day: it is far from both midnights, so a clock change near
    // midnight cannot move the label to the day before or after. Where relativeDay has no word for
    // the day, the date is written out as day, month and year.
    if (const std::optional<QString> relative = relativeDay(context, QDateTime(day, QTime(12, 0)))) {
        return *relative;
    }
    return localizedDate(context, QDateTime(day, QTime(12, 0)), {QStringLiteral("d"), QStringLiteral(" "),
                                                                   QStringLiteral("M"), QStringLiteral(" "),
                                                                   QStringLiteral("yyyy")});
}

// Each scope has its own words, so an empty Unread tab does not say that there are no
// notifications at all.
QString emptyText(const QWidget* context, NotifScope scope)
{
    switch (scope) {
    case NotifScope::all: return words(context, "No notifications yet", "لا توجد إشعارات");
    case NotifScope::unread: return words(context, "No unread notifications", "لا توجد إشعارات غير مقروءة");
    case NotifScope::read: return words(context, "No read notifications", "لا توجد إشعارات مقروءة");
    }
    return {};
}
} // namespace

// Narrows the action these rights allow to one this screen can carry out. A missing callback or
// holder gives nothing, and the tile and the pane then draw no button. Uploading needs two things
// at once: with operations present but upload null, nothing is offered.
std::optional<NotificationAction> offeredAction(const NotificationScreenDeps& deps,
                                                const BaseNotificationEntity& notification)
{
    std::optional<NotificationAction> action = notificationActionFor(notification, deps.rights());
    if (!action) {
        return std::nullopt;
    }
    switch (action->kind) {
    case NotificationAction::Kind::ticket:
        return deps.openTicket ? action : std::nullopt;
    case NotificationAction::Kind::task:
        return deps.openTask ? action : std::nullopt;
    case NotificationAction::Kind::selection:
        return deps.operations ? action : std::nullopt;
    case NotificationAction::Kind::uploadFiles:
        return deps.operations && deps.upload ? action : std::nullopt;
    case NotificationAction::Kind::deliveryOrder:
    case NotificationAction::Kind::deliverySubOrder:
        return deps.openDeliveryPage ? action : std::nullopt;
    }
    return std::nullopt;
}

namespace {
// The screen an action was pressed on, as a late answer finds it: the
// modal it stands in, or else the page (a list makes its tiles anew as
// it changes, so the tile itself may be gone while its screen stays).
struct PressedOn {
    // QPointers, because the answer may come after the modal or the page was deleted; each then
    // reads as null.
    QPointer<ModalRoute> route;
    QPointer<QWidget> page;

    // The page starts as the pressed widget and moves up to the NotificationsPage above it, so a
    // tile replaced by a new build of the list does not count as a screen that was left. Without
    // such a page the pressed widget itself stands for the screen. Inside a modal the loop does
    // not run, since the route is what counts there.
    explicit PressedOn(QWidget* from) : route(ModalRoute::of(from)), page(from)
    {
        for (QWidget* w = from; w && !route; w = w->parentWidget()) {
            if (qobject_cast<NotificationsPage*>(w)) {
                page = w;
            }
        }
    }
    // Still the one shown: its modal on top, or its page with no modal over it.
    [[nodiscard]] bool stillCurrent() const
    {
        if (route) {
            return route->isCurrent() && !route->isClosing();
        }
        if (!page || !page->isVisible()) {
            return false;
        }
        // Where no modal host is found above the page, the page counts as current as long as it is
        // visible.
        const ModalHost* host = ModalHost::of(page);
        return !host || !host->top();
    }
    // The widget the looked-up screen opens from. It is null once both the route and the page are
    // gone, so openDelivery reads it only after stillCurrent has held.
    [[nodiscard]] QWidget* context() const { return route ? route->panel() : page.data(); }
};

// The delivery look-ups running, one per order or section (the whole
// program's): a second press on a target being looked up does nothing.
std::set<std::pair<qint64, bool>>& deliveryLookUps()
{
    // One set for the whole program, without a lock: it has to be used from the user interface's
    // thread only.
    static std::set<std::pair<qint64, bool>> running;
    return running;
}

// The parameters are taken by value because the coroutine lives on after its caller returned.
// During the wait the tile that started it may be deleted, and a reference to its notification or
// to the caller's deps would then point to nothing.
QCoro::Task<void> openDelivery(NotificationScreenDeps deps, NotificationPtr notification, qint64 id, bool subOrder,
                               PressedOn from)
{
    // The flag keeps an order and a section with the same number apart: (42, false) and (42, true)
    // may run side by side, while a second (42, true) returns at once.
    const std::pair<qint64, bool> target{id, subOrder};
    if (!deliveryLookUps().insert(target).second) {
        co_return;
    }
    // Read before the wait and compared after it: an answer that arrives under another session key
    // opens nothing, even if the screen is still shown.
    const QString session = deps.sessionKey();
    std::function<void(QObject*)> opening;
    try {
        opening = co_await deps.lookUpDelivery(id, subOrder);
    } catch (...) {
        // The target has to leave the set on failure too. Otherwise later presses on it would find
        // it still running and do nothing until the program ends.
        deliveryLookUps().erase(target);
        throw;
    }
    deliveryLookUps().erase(target);
    if (!from.stillCurrent() || deps.sessionKey() != session) {
        logger().info(QStringLiteral("a delivery look-up for %1 %2 answered after its screen was left opened nothing")
                          .arg(subOrder ? QStringLiteral("section") : QStringLiteral("order"))
                          .arg(id));
        co_return;
    }
    // Marked read only here, after the checks: a look-up that failed, or was answered too late,
    // leaves the notification as it was.
    if (deps.operations) {
        deps.operations->markRead(notification, true);
    }
    // The look-up may answer with an empty function. Nothing opens then, though the notification
    // has been marked read.
    if (opening) {
        opening(from.context());
    }
}
} // namespace

// Carries out an action, where `from` is the widget pressed. The branches differ in when the
// notification becomes read: selection and upload return before any mark, a delivery with a
// look-up is marked once its answer is accepted, and the others are marked just before their page
// opens. A new kind needs its place in this order.
void runAction(const NotificationScreenDeps& deps, const NotificationPtr& notification, const NotificationAction& action,
               QWidget* from)
{
    if (!notification) {
        return;
    }
    // The answers open their modal and leave the notification as it is: the
    // answer itself marks it read.
    if (action.kind == NotificationAction::Kind::selection) {
        showSelectionNotification(from, deps, std::dynamic_pointer_cast<DynamicSelectionNotificationEntity>(notification));
        return;
    }
    if (action.kind == NotificationAction::Kind::uploadFiles) {
        showUploadFilesNotification(from, deps, std::dynamic_pointer_cast<DynamicUploadFilesNotificationEntity>(notification));
        return;
    }
    if (action.kind == NotificationAction::Kind::deliveryOrder || action.kind == NotificationAction::Kind::deliverySubOrder) {
        if (!deps.openDeliveryPage) {
            return;
        }
        // Without a target id, or without a look-up to ask, there is nothing to wait for: the
        // general delivery page opens at once.
        if (!action.targetId || !deps.lookUpDelivery) {
            if (deps.operations) {
                deps.operations->markRead(notification, true);
            }
            deps.openDeliveryPage();
            return;
        }
        // PressedOn is built here, while `from` is still alive, and travels by value into the
        // coroutine.
        fireAndForget(openDelivery(deps, notification, *action.targetId,
                                   action.kind == NotificationAction::Kind::deliverySubOrder, PressedOn(from)));
        return;
    }
    // A ticket or task without an id has nowhere to lead, so it returns before the mark and stays
    // unread.
    if (!action.targetId) {
        return;
    }
    if (deps.operations) {
        deps.operations->markRead(notification, true);
    }
    if (action.kind == NotificationAction::Kind::ticket && deps.openTicket) {
        deps.openTicket(*action.targetId);
    } else if (action.kind == NotificationAction::Kind::task && deps.openTask) {
        deps.openTask(*action.targetId);
    }
}

// ---- OptionNotifier ----

void OptionNotifier::setArmed(std::optional<QString> id)
{
    // Told only on a real change, so choosing again within the same notification does not disturb
    // the other footers.
    if (m_armed != id) {
        m_armed = std::move(id);
        Q_EMIT changed();
    }
}

// ---- NotificationOptionActions ----

NotificationOptionActions::NotificationOptionActions(std::shared_ptr<DynamicOptionNotificationEntity> notification,
                                                     std::shared_ptr<NotificationOperationsBloc> operations,
                                                     OptionNotifier* notifier, QWidget* parent)
    : QWidget(parent), m_notification(std::move(notification)), m_operations(std::move(operations)),
      m_notifier(notifier), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    if (m_notifier) {
        connect(m_notifier, &OptionNotifier::changed, this, [this] {
            // Arming an option anywhere disarms every other footer.
            if (m_armed && m_notifier->armed() != m_notification->notificationId) {
                // The armed option is forgotten before the rebuild, which reads it to decide what
                // to draw.
                m_armed = nullptr;
                rebuild();
            }
        });
    }
    if (m_operations) {
        connect(m_operations.get(), &BlocBase::stateChanged, this, [this] { onOperations(); });
    }
    followScopes(this, [this] { rebuild(); });
    rebuild();
}

void NotificationOptionActions::arm(int optionIndex)
{
    // An index outside the options is refused. So is a choice while a request is in flight,
    // because m_armed must stay the option that request was sent for.
    if (optionIndex < 0 || optionIndex >= int(m_notification->optionsDetails.size()) || m_pending) {
        return;
    }
    // The notifier's signal reaches this footer as well. It carries this notification's own id, so
    // the footer that is arming does not disarm itself.
    if (m_notifier) {
        m_notifier->setArmed(m_notification->notificationId);
    }
    // Points into the notification's own vector, which m_notification keeps alive. The vector must
    // not grow, shrink or be replaced while m_armed or m_sent points into it.
    m_armed = &m_notification->optionsDetails[std::size_t(optionIndex)];
    rebuild();
}

void NotificationOptionActions::cancel()
{
    // The shared mark is cleared only if it is this notification's; otherwise cancelling here
    // would disarm a footer somewhere else.
    if (m_notifier && m_notifier->armed() == m_notification->notificationId) {
        m_notifier->setArmed(std::nullopt);
    }
    m_armed = nullptr;
    rebuild();
}

void NotificationOptionActions::confirm()
{
    if (!m_armed || m_pending || !m_operations) {
        return;
    }
    // The id is taken and stored before the event is added, so an answer that comes back at once
    // is already recognised by onOperations. A second press meanwhile returns at the check on
    // m_pending.
    const quint64 id = m_operations->nextRequestId();
    m_pending = id;
    rebuild();
    m_operations->add(O::SendResponse{m_notification->toParams(m_armed->value), m_notification, false, id});
}

void NotificationOptionActions::onOperations()
{
    if (!m_pending) {
        return;
    }
    const NotificationOperationsState& history = m_operations->state().historyState;
    // Only the outcome of this footer's own request counts.
    if (history.requestId != *m_pending || history.isLoading()) {
        return;
    }
    // Read before m_armed is cleared below. A loaded outcome keeps the option as the answer sent;
    // with an outcome of another kind it is dropped, and the options are offered again unless an
    // answer is already known.
    const OptionDetailEntity* outcome = history.isLoaded() ? m_armed : nullptr;
    m_pending.reset();
    if (m_notifier && m_notifier->armed() == m_notification->notificationId) {
        m_notifier->setArmed(std::nullopt);
    }
    m_armed = nullptr;
    if (outcome) {
        m_sent = outcome;
    }
    rebuild();
}

// Draws one of three states, tested in this order: an armed option with Cancel and Confirm, an
// answer already given, or one button for each option. The old widgets are thrown away first, so
// whatever must survive a rebuild belongs in m_armed, m_pending and m_sent, not in a widget.
void NotificationOptionActions::rebuild()
{
    clearLayout(m_layout);
    const QString language = zarvo::locale(this);
    const auto optionLabel = [&](const OptionDetailEntity& option) { return textIn(option.display, language); };
    // The answer sent from this footer comes before the one the notification carries, so it shows
    // even if the notification has not been updated yet.
    const OptionDetailEntity* answered = m_sent ? m_sent : (m_armed ? nullptr : m_notification->respondedOption());
    if (m_armed) {
        const QString name = optionLabel(*m_armed);
        m_layout->addWidget(label(isAr(this) ? QStringLiteral("إرسال \"") + name + QStringLiteral("\" كرد؟")
                                             : QStringLiteral("Send \"") + name + QStringLiteral("\" as your response?"),
                                  TextRole::bodyMedium));
        m_layout->addWidget(label(words(this, "This can't be undone.", "لا يمكن التراجع عن هذا الإجراء."), TextRole::bodySmall));
        auto* row = new QHBoxLayout;
        auto* cancelButton = new AppActionButton(
            AppActionButton::Args{.label = words(this, "Cancel", "إلغاء"), .onTap = [this] { cancel(); }, .primary = false,
                                  .enabled = !m_pending});
        // The option's colour is used as it came because it is the button's ground here. As text
        // or outline it goes through optionInk. While the request is pending this button shows as
        // loading and Cancel is disabled.
        auto* confirmButton = new AppActionButton(
            AppActionButton::Args{.label = words(this, "Confirm", "تأكيد"), .onTap = [this] { confirm(); }, .primary = true,
                                  .loading = m_pending.has_value(), .backgroundColor = optionColor(this, m_armed->color)});
        row->addStretch();
        row->addWidget(cancelButton);
        row->addWidget(confirmButton);
        m_layout->addLayout(row);
        return;
    }
    if (answered) {
        auto* row = new QHBoxLayout;
        row->addWidget(label(words(this, "Sent Response", "الرد المرسل :"), TextRole::labelLarge));
        // The ink is given as a function, so it can be worked out again from the scheme of the
        // widget it is asked for. It holds its own copy of the colour's text and does not depend
        // on the option.
        auto* chosen = new KitLabel(optionLabel(*answered), TextRole::labelLarge,
                                    [color = answered->color](const QWidget* w) { return optionInk(w, color); });
        chosen->setElided(true);
        row->addWidget(chosen, 1);
        m_layout->addLayout(row);
        return;
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (std::size_t i = 0; i < m_notification->optionsDetails.size(); ++i) {
        const OptionDetailEntity& option = m_notification->optionsDetails[i];
        const QColor color = optionInk(this, option.color);
        // The button remembers the option's index, and arm checks it against the options at the
        // moment of the press.
        row->addWidget(new AppActionButton(AppActionButton::Args{.label = optionLabel(option),
                                                                 .onTap = [this, i] { arm(int(i)); },
                                                                 .primary = false,
                                                                 .foregroundColor = color,
                                                                 .borderColor = color}));
    }
    m_layout->addLayout(row);
}

// ---- NotificationTile ----

NotificationTile::NotificationTile(NotificationPtr notification, const NotificationScreenDeps& deps,
                                   OptionNotifier* notifier, bool showFooter, bool selected, std::function<void()> onTap,
                                   QWidget* parent)
    : QFrame(parent), m_notification(std::move(notification)), m_onTap(std::move(onTap)), m_selected(selected)
{
    // The texts are fixed here: a tile does not follow the language or theme itself, its list
    // makes new tiles instead. The parent has to be given to the constructor, because the language
    // is read from the widgets above.
    const QString language = zarvo::locale(this);
    const bool read = m_notification->isRead();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 12, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    const QString titleText = textIn(m_notification->title, language);
    auto* title = label(titleText, TextRole::bodyMedium);
    title->setWeight(read ? 400 : 500);
    head->addWidget(title, 1);
    // A notification whose metadata gives no time simply has no time label; the title then has the
    // row to itself.
    if (const std::optional<QDateTime> sent = notificationSentAt(*m_notification->metadata)) {
        auto* time = new KitLabel(localizedRelativeOrDate(this, *sent), TextRole::labelSmall,
                                  [](const QWidget* w) { return colorScheme(w).outline; });
        head->addWidget(time, 0, Qt::AlignTop);
    }
    column->addLayout(head);
    // The title is passed along with the message, and the answer may be empty. The tile then has
    // no message row and its accessible description is empty.
    const std::optional<QString> body = notificationBody(textIn(m_notification->message, language), titleText);
    if (body) {
        auto* message = label(*body, TextRole::bodySmall);
        message->setLineHeight(1.5);
        column->addWidget(message);
    }
    QWidget* footer = nullptr;
    if (showFooter) {
        // An option notification is tested first and gets its own footer without asking
        // offeredAction. That footer shows an answer already given as well as the options.
        if (auto option = std::dynamic_pointer_cast<DynamicOptionNotificationEntity>(m_notification)) {
            footer = new NotificationOptionActions(option, deps.operations, notifier, this);
        } else if (const std::optional<NotificationAction> action = offeredAction(deps, *m_notification)) {
            // The tap keeps its own copies of deps, notification and action. The constructor's
            // deps is a reference and the action a local, and neither may be relied on by the time
            // of the press.
            m_action = new AppActionButton(AppActionButton::Args{
                .label = words(this, action->label),
                .onTap = [this, deps, n = m_notification, a = *action] { runAction(deps, n, a, this); },
                .primary = false}, this);
            footer = m_action;
        }
    }
    if (footer) {
        column->addWidget(footer);
    } else if (!m_onTap && !read) {
        // An unread notification without a footer is read by tapping it.
        m_onTap = [operations = deps.operations, n = m_notification] {
            if (operations) {
                operations->markRead(n);
            }
        };
    }
    setAccessibleName(titleText);
    setAccessibleDescription(body.value_or(QString()));
    // A tile that does nothing when tapped takes no keyboard focus.
    setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
}

void NotificationTile::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // A press that was dragged off the tile before its release does not count as a tap.
    if (m_onTap && rect().contains(event->position().toPoint())) {
        m_onTap();
    }
}

void NotificationTile::paintEvent(QPaintEvent*)
{
    // ┌─┬──────────────────────────┐  the start strip (accent) only while
    // │▌│ title            time    │  unread; the ring in the primary
    // │▌│ body                     │  colour when selected
    // └─┴──────────────────────────┘
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const bool read = m_notification->isRead();
    // Drawn in by 1 on each side: the ring of a selected tile is 2 wide and centred on this path,
    // so 1 of it lies outside and would be cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath card;
    card.addRoundedRect(box, 12, 12);
    painter.fillPath(card, read ? scheme.surfaceContainerLowOr() : scheme.surface);
    if (!read) {
        const QColor accent = urgencyColor(this, *m_notification->metadata);
        // The strip stands where reading starts. In a right-to-left layout it begins at
        // box.right() - 4 and fills the last 4 of the card.
        const QRectF strip = isRightToLeft() ? QRectF(box.right() - 4, box.top(), 4, box.height())
                                             : QRectF(box.left(), box.top(), 4, box.height());
        painter.save();
        // The clip makes the strip follow the card's rounded corners. It has to be lifted again by
        // restore before the ring is drawn, or the outer half of the ring would be cut away.
        painter.setClipPath(card);
        painter.fillRect(strip, accent);
        painter.restore();
    }
    painter.setPen(QPen(m_selected ? scheme.primary : withAlpha(scheme.outline, 0.3), m_selected ? 2 : 1));
    painter.drawPath(card);
}

// ---- NotificationListContent ----

NotificationListContent::NotificationListContent(NotificationScreenDeps deps, OptionNotifier* notifier, Options options,
                                                 QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_notifier(notifier), m_options(std::move(options)),
      m_scroll(new QScrollArea(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    useKitScrollBars(m_scroll);
    layout->addWidget(m_scroll);
    if (m_deps.list) {
        connect(m_deps.list.get(), &BlocBase::stateChanged, this, [this] { render(); });
    }
    // The next page near the end, at most once in 800 ms.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        QScrollBar* bar = m_scroll->verticalScrollBar();
        // Rows already planned come before another page is asked for. With a maximum of 1000, a
        // scroll to 700 or beyond makes the next portion and returns; once every planned row is
        // made, the same place asks for the next page.
        if (bar->maximum() - value <= 300 && m_made < m_plan.size()) {
            makeMoreRows();
            return;
        }
        const NotificationsStreamState state = m_deps.list->state().listFor(m_options.scope);
        // Counted in microseconds, so 800'000 is the 800 ms: after an ask at 5,000,000 the next
        // may go out at 5,800,000. The clock is monotonic, so setting the system time cannot
        // shorten or stretch the pause.
        const qint64 now = clock().monotonicMicros();
        if (bar->maximum() - value <= 300 && state.isLoaded() && state.nextPageUrl && !state.isLoadingMore &&
            (!m_lastPageAsk || now - *m_lastPageAsk >= 800'000)) {
            m_lastPageAsk = now;
            m_deps.list->add(S::GetNotifications{m_options.scope});
        }
    });
    // Words are set when the rows are made. Forgetting m_shown forces a full build, which render
    // would otherwise skip because the state itself is unchanged.
    followScopes(this, [this] {
        m_shown.reset();
        render();
    });
    render();
    // Queued, so the request goes out after the constructor has returned and not in the middle of
    // building the screen.
    QMetaObject::invokeMethod(this, [this] { ensureRequested(); }, Qt::QueuedConnection);
}

void NotificationListContent::setScope(NotifScope scope)
{
    if (scope == m_options.scope) {
        return;
    }
    // The scope is set first because render and ensureRequested both read it. m_shown is dropped
    // so that the new scope's rows are not compared with those of the old one.
    m_options.scope = scope;
    m_shown.reset();
    render();
    ensureRequested();
}

QList<NotificationTile*> NotificationListContent::tiles() const
{
    // Finds only the tiles made so far. Planned rows that were not yet scrolled to have no widget
    // and are missing here.
    return m_rows ? m_rows->findChildren<NotificationTile*>() : QList<NotificationTile*>{};
}

void NotificationListContent::ensureRequested()
{
    if (!m_deps.list || m_requested[m_options.scope]) {
        return;
    }
    // Marked before asking, so coming back to a tab does not ask again by itself. The marks last
    // until Re-try clears them.
    m_requested[m_options.scope] = true;
    const NotificationsStreamState state = m_deps.list->state().listFor(m_options.scope);
    // The holder is shared, so another screen may have filled the list already. Loaded with items,
    // or loading now, needs no request; an untouched, failed or empty list does.
    if (state.isInitial() || state.isError() || (state.isLoaded() && state.items().empty())) {
        m_deps.list->add(S::GetNotifications{m_options.scope});
    }
}

std::vector<NotificationListRow> NotificationListContent::rowsOf(const NotificationsStreamState& state)
{
    // A day is read from the notification's times once: a list of
    // thousands is laid out again on every arrival.
    return withDaySeparators(state.items(), [this](const BaseNotificationEntity& notification) {
        // Both times make up the key: notifications with equal times share one entry, and one
        // whose times changed is worked out afresh. A missing day is stored too, so times that
        // give no date are not read again.
        const QString key = notification.metadata->createdAt + QLatin1Char('|') + notification.metadata->updatedAt;
        if (const auto known = m_days.constFind(key); known != m_days.cend()) {
            return *known;
        }
        const std::optional<QDateTime> sent = notificationSentAt(*notification.metadata);
        const std::optional<QDate> day = sent ? std::optional(sent->date()) : std::nullopt;
        m_days.insert(key, day);
        return day;
    });
}

// Makes the widget for one planned row and leaves placing it to the caller. A row with a day is a
// heading, and its notification is not looked at.
QWidget* NotificationListContent::makeRow(const NotificationListRow& row, QWidget* rows,
                                          const std::optional<QString>& selection)
{
    if (row.day) {
        auto* day = new KitLabel(dayLabel(this, *row.day), TextRole::labelSmall,
                                 [](const QWidget* w) { return colorScheme(w).outline; }, rows);
        if (!m_options.inSplitView) {
            day->setAlignment(Qt::AlignCenter);
        }
        return day;
    }
    const NotificationPtr notification = row.notification;
    std::function<void()> onTap;
    // The tap holds the notification itself, so it stays alive and correct even when the plan it
    // came from has been replaced.
    if (m_options.onSelect) {
        onTap = [select = m_options.onSelect, notification] { select(notification); };
    }
    // In the split view the tiles have no footer, because the pane offers the action. An empty
    // selection equals no id, so no tile is then drawn as selected.
    return new NotificationTile(notification, m_deps, m_notifier, !m_options.inSplitView,
                                selection == notification->notificationId, std::move(onTap), rows);
}

// Tries to show an arrival without building the list again. Nothing on the screen is touched until
// every test has passed, so on false render can go on to a full build. m_shown must be set; render
// checks that before calling.
bool NotificationListContent::insertArrivals(const NotificationsStreamState& state, const std::optional<QString>& selection)
{
    const NotificationsStreamState& shown = *m_shown;
    // Whatever is drawn besides the rows has to be unchanged: the page fields decide on "Load
    // more", and the selection marks a tile. A difference in one of them needs the full build.
    if (!m_column || !m_rows || !state.isLoaded() || !shown.isLoaded() || selection != m_shownSelection ||
        state.nextPageUrl != shown.nextPageUrl || state.isLoadingMore != shown.isLoadingMore ||
        state.hasReachedMax != shown.hasReachedMax || state.failure != shown.failure) {
        return false;
    }
    // A notification that arrived (realtime) leaves every row shown as it
    // was: only its own row, and its day's when that is new, go in.
    const std::vector<NotificationListRow> plan = rowsOf(state);
    // One arrival adds one row, or two when its day needs a heading. An equal or smaller plan
    // means that something was changed or removed, and that cannot be solved by inserting.
    if (plan.size() <= m_plan.size() || plan.size() > m_plan.size() + 2) {
        return false;
    }
    // Notifications are compared by pointer, so one replaced by a new object with the same id
    // counts as changed and leads to a full build.
    const auto same = [](const NotificationListRow& a, const NotificationListRow& b) {
        return a.notification == b.notification && a.day == b.day;
    };
    const std::size_t added = plan.size() - m_plan.size();
    std::size_t at = 0;
    // Finds where the plans part. From [day, n1, n2] to [day, n0, n1, n2], `at` becomes 1 and
    // `added` is 1; the loop below then compares the new n1 and n2, at 2 and 3, with the old ones
    // at 1 and 2.
    while (at < m_plan.size() && same(plan[at], m_plan[at])) {
        ++at;
    }
    // Beyond the rows made there is no neighbour to insert next to. Equal is still fine: the row
    // then goes right after the last one made.
    if (at > m_made) {
        return false;
    }
    for (std::size_t i = at; i < m_plan.size(); ++i) {
        if (!same(plan[i + added], m_plan[i])) {
            return false;
        }
    }
    // A row's place in the plan is also its place in the column. That holds because both states
    // are loaded: the refresh line, which would move the rows down by one, is drawn only in a
    // loading state.
    for (std::size_t i = 0; i < added; ++i) {
        QWidget* row = makeRow(plan[at + i], m_rows, selection);
        m_column->insertWidget(int(at + i), row);
        row->show();
    }
    m_plan = plan;
    // Grows with the plan, so scrolling goes on with the same unmade row as before.
    m_made += added;
    return true;
}

void NotificationListContent::makeMoreRows()
{
    if (!m_column || !m_rows || m_made >= m_plan.size()) {
        return;
    }
    // The new rows go after the ones made, before the list's end (its
    // stretch, and "Load more" once every row is made).
    int at = m_column->count();
    while (at > 0 && !m_column->itemAt(at - 1)->widget()) {
        --at;
    }
    // The last portion may be smaller than the others: with 5 planned rows left, only 5 are made.
    const std::size_t until = std::min(m_plan.size(), m_made + kRowsAtOnce);
    for (; m_made < until; ++m_made) {
        QWidget* row = makeRow(m_plan[m_made], m_rows, m_shownSelection);
        m_column->insertWidget(at++, row);
        row->show();
    }
    if (m_made == m_plan.size() && m_shown) {
        // Every row made: the last page's "Load more" is offered now.
        if (QWidget* more = loadMoreButton(*m_shown)) {
            m_column->insertWidget(at, more, 0, Qt::AlignHCenter);
            more->show();
        }
    }
}

// Null unless the list is loaded, has a next page and is not fetching it yet. Callers ask only
// when every planned row is made, so the button cannot stand above rows still to come. A list too
// short to scroll has no scrolling to trigger the next page, so this button is its way there.
QWidget* NotificationListContent::loadMoreButton(const NotificationsStreamState& state)
{
    if (!state.isLoaded() || !state.nextPageUrl || state.isLoadingMore) {
        return nullptr;
    }
    return new AppActionButton(AppActionButton::Args{
        .label = words(this, "Load more", "تحميل المزيد"),
        .onTap = [this, scope = m_options.scope] { m_deps.list->add(S::GetNotifications{scope}); },
        .primary = false});
}

// Brings the screen in line with the list by the least work that will do: nothing if state and
// selection are those shown, an insertion for an arrival, or else a full build. An empty m_shown
// always leads to the full build.
void NotificationListContent::render()
{
    if (!m_deps.list) {
        return;
    }
    const NotificationsStreamState state = m_deps.list->state().listFor(m_options.scope);
    const std::optional<QString> selection = m_options.selectedId();
    if (m_shown == state && m_shownSelection == selection) {
        return;
    }
    if (m_shown && insertArrivals(state, selection)) {
        m_shown = state;
        return;
    }
    // The rows made stay as many as were made before (the place scrolled
    // to stays), a screenful at first and after a change of scope or look.
    const std::size_t made = m_shown ? std::max(m_made, kRowsAtOnce) : kRowsAtOnce;
    m_shown = state;
    m_shownSelection = selection;
    m_plan.clear();
    m_made = 0;
    // Stays null in the error and empty views, which keeps insertArrivals and makeMoreRows from
    // adding rows to them.
    m_column = nullptr;
    // Read while the old rows are still in place and set again at the end, where the scroll bar
    // keeps it within the new range.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // Parented at once, so every row reads the language of the screen.
    auto* rows = new QWidget(m_scroll->viewport());
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(12);
    const NotifScope scope = m_options.scope;
    if (state.isError()) {
        // The failure's own text is preferred; a missing failure or an empty text gets the general
        // line instead.
        const QString text = state.failure ? state.failure->text().of(isAr(this) ? QStringLiteral("ar") : QStringLiteral("en"))
                                           : QString();
        auto* message = label(text.isEmpty() ? words(this, "Something went wrong!", "حدث خطأ ما !") : text,
                              TextRole::bodyMedium);
        message->setAlignment(Qt::AlignCenter);
        column->addStretch();
        column->addWidget(new AppLottie(AppLottie::Args{.asset = QStringLiteral("assets/icons/motif/bell.json"), .size = 80}),
                          0, Qt::AlignHCenter);
        column->addWidget(message);
        column->addWidget(new AppActionButton(AppActionButton::Args{
            .label = words(this, "Re-try", "إعادة المحاولة"),
            .onTap = [this, scope] {
                // Clearing every mark lets the other tabs ask again when they are opened. This
                // scope is marked at once because its request is sent right here.
                m_requested.clear();
                m_requested[scope] = true;
                m_deps.list->add(S::Initialize{scope});
            },
            .primary = false}), 0, Qt::AlignHCenter);
        column->addStretch();
    } else if (state.isLoaded() && state.items().empty()) {
        auto* empty = label(emptyText(this, scope), TextRole::bodyMedium);
        empty->setAlignment(Qt::AlignCenter);
        column->addStretch();
        column->addWidget(new AppLottie(AppLottie::Args{.asset = QStringLiteral("assets/icons/motif/bell.json"), .size = 80}),
                          0, Qt::AlignHCenter);
        column->addWidget(empty);
        column->addStretch();
    } else {
        // A reload that still has its earlier notifications keeps showing them, under this line.
        if (state.isLoading() && state.notifications) {
            column->addWidget(label(words(this, "Refresh The Page", "تحديث الصفحة"), TextRole::labelSmall));
        }
        m_plan = rowsOf(state);
        m_made = 0;
        m_column = column;
        for (const NotificationListRow& row : m_plan) {
            // Rows past this number stay in m_plan without a widget until makeMoreRows reaches
            // them. If 60 of 500 were made before and a portion is smaller than that, 60 are made
            // again.
            if (m_made >= made) {
                break;
            }
            column->addWidget(makeRow(row, rows, selection));
            ++m_made;
        }
        if (QWidget* more = m_made == m_plan.size() ? loadMoreButton(state) : nullptr) {
            column->addWidget(more, 0, Qt::AlignHCenter);
        }
        column->addStretch();
    }
    // The old rows go a turn later: a tile may be inside its own tap.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // The old rows had to be taken out first, because setWidget deletes the widget it replaces at
    // once.
    m_scroll->setWidget(rows);
    m_rows = rows;
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// ---- NotificationDetailPane ----

NotificationDetailPane::NotificationDetailPane(NotificationScreenDeps deps, OptionNotifier* notifier, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_notifier(notifier)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    followScopes(this, [this] { rebuild(); });
    rebuild();
}

void NotificationDetailPane::setNotification(NotificationPtr notification)
{
    // Compared by id: a fresh object for the notification already shown is stored, but the pane is
    // not drawn again. A null is never the same, so passing one draws the empty pane, even twice
    // in a row.
    const bool same = notification && m_notification && notification->notificationId == m_notification->notificationId;
    m_notification = std::move(notification);
    if (!same) {
        rebuild();
    }
}

void NotificationDetailPane::rebuild()
{
    // The option footer of the same notification lives on (a language or
    // theme change): an option waiting for Confirm stays armed and an answer
    // in flight stays pending, never offered again.
    QPointer<NotificationOptionActions> kept;
    if (m_options && m_notification && m_options->notificationId() == m_notification->notificationId) {
        kept = m_options;
        // Without a parent the footer is out of the layout and survives clearLayout.
        kept->setParent(nullptr);
    }
    clearLayout(layout());
    // Both widgets went with the layout or are held in `kept`; the branches below set the pointer
    // they fill.
    m_options = nullptr;
    m_action = nullptr;
    if (!m_notification) {
        layout()->addWidget(new DesktopEmptyPane(DesktopEmptyPane::Args{
            .title = words(this, "No notification selected", "لم يتم تحديد إشعار"),
            .subtitle = words(this, "Pick one from the list to read it and act on it.",
                              "اختر إشعارًا من القائمة لقراءته والتعامل معه."),
            .icon = new AppLottie(AppLottie::Args{.asset = QStringLiteral("assets/icons/motif/message_bell.json"), .size = 100})}));
        return;
    }
    const QString language = zarvo::locale(this);
    // The body has no parent until it is added to the layout at the end. Words, dates and language
    // are therefore asked of the pane, which already stands under the scopes.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto* title = label(textIn(m_notification->title, language), TextRole::titleMedium);
    column->addWidget(title);
    QStringList meta;
    if (const std::optional<QDateTime> sent = notificationSentAt(*m_notification->metadata)) {
        meta << localizedDate(this, *sent,
                              {QStringLiteral("d"), QStringLiteral(" "), QStringLiteral("M"), QStringLiteral(" "),
                               QStringLiteral("yyyy"), QStringLiteral(" · "), QStringLiteral("h"), QStringLiteral(":"),
                               QStringLiteral("nn"), QStringLiteral(" "), QStringLiteral("am")});
    }
    if (m_notification->metadata->priority) {
        meta << words(this, priorityLabel(*m_notification->metadata));
    }
    const QString metaText = meta.join(QStringLiteral(" · "));
    // With both parts the line reads "date · priority". A priority without a date keeps its dot in
    // front, as "· priority"; without either the line is empty.
    column->addWidget(new KitLabel(m_notification->metadata->priority && meta.size() == 1 ? QStringLiteral("· ") + metaText
                                                                                         : metaText,
                                   TextRole::labelMedium,
                                   [metadata = m_notification->metadata](const QWidget* w) { return urgencyColor(w, *metadata); }));
    // Only a read upload notification takes this path, and only with both upload and operations at
    // hand. An unread one goes on to its message and its button.
    const auto upload = std::dynamic_pointer_cast<DynamicUploadFilesNotificationEntity>(m_notification);
    if (upload && upload->isRead() && m_deps.upload && m_deps.operations) {
        // What was uploaded takes the place of the message and the action.
        column->addWidget(new UploadFileNotificationPageContent(m_deps, upload, true));
        column->addStretch();
        layout()->addWidget(body);
        return;
    }
    column->addWidget(label(textIn(m_notification->message, language), TextRole::bodyMedium));
    column->addStretch();
    if (auto option = std::dynamic_pointer_cast<DynamicOptionNotificationEntity>(m_notification)) {
        m_options = kept ? kept.data() : new NotificationOptionActions(option, m_deps.operations, m_notifier);
        column->addWidget(m_options);
        // A footer that was kept has been hidden by setParent, so it has to be shown again.
        m_options->show();
    } else if (const std::optional<NotificationAction> action = offeredAction(m_deps, *m_notification)) {
        m_action = new AppActionButton(AppActionButton::Args{
            .label = words(this, action->label),
            .onTap = [this, deps = m_deps, n = m_notification, a = *action] { runAction(deps, n, a, this); },
            .primary = true});
        column->addWidget(m_action, 0, endAlignment(isRightToLeft()));
    }
    layout()->addWidget(body);
}

// ---- NotificationsMarkAllAction ----

NotificationsMarkAllAction::NotificationsMarkAllAction(NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new AppActionButton(AppActionButton::Args{
        .label = words(this, "Mark all as read", "تحديد الكل كمقروء"),
        .onTap =
            [this] {
                // The widget is handed over as a parameter and not captured: a coroutine keeps its
                // parameters in its own frame, while the captures of this temporary lambda would
                // be gone after the first wait.
                fireAndForget([](NotificationsMarkAllAction* self) -> QCoro::Task<void> {
                    const auto confirmed = co_await guardedQuietly(self, showAppConfirmModal(
                        self, AppConfirmModalArgs{
                                  .lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
                                  .title = words(self, "Mark all as read", "تحديد الكل كمقروء"),
                                  .message = words(self,
                                                   "This will only clear the «unread» badge. Any notifications awaiting "
                                                   "your response will stay pending until you take action.",
                                                   "سيؤدي هذا الإجراء إلى إزالة علامة «غير مقروء» فقط. أمّا الإشعارات "
                                                   "التي تتطلب ردّك, فستظل معلّقة إلى أن تقوم بالإجراء المطلوب."),
                                  .confirmLabel = words(self, "Confirm", "تأكيد")}));
                    // Both no answer and an answer other than true leave everything as it was.
                    if (confirmed && *confirmed == true && self->m_deps.operations) {
                        // The request id lets the page and the sheet tell a newly finished run
                        // from one they have already reloaded for.
                        self->m_deps.operations->add(O::MarkAllRead{self->m_deps.operations->nextRequestId()});
                    }
                }(this));
            },
        .primary = false});
    layout->addWidget(m_button);
    if (m_deps.list) {
        connect(m_deps.list.get(), &BlocBase::stateChanged, this, [this] { sync(); });
    }
    if (m_deps.operations) {
        connect(m_deps.operations.get(), &BlocBase::stateChanged, this, [this] { sync(); });
    }
    followScopes(this, [this] { m_button->setLabel(words(this, "Mark all as read", "تحديد الكل كمقروء")); });
    sync();
}

// Runs on changes of either holder. The button hides while historyState is loading, whichever
// operation that is for, and comes back afterwards if something is still unread.
void NotificationsMarkAllAction::sync()
{
    const bool unread = m_deps.list && m_deps.list->state().unreadCount > 0;
    const bool busy = m_deps.operations && m_deps.operations->state().historyState.isLoading();
    m_button->setVisible(unread && !busy);
}

// ---- NotificationsPage ----

NotificationsPage::NotificationsPage(NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_notifier(new OptionNotifier)
{
    // Owned by the page and not by its body, so it outlives the lists and panes that rebuild
    // replaces.
    m_notifier->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto* head = new QHBoxLayout;
    auto* title = new KitLabel(words(this, "Notifications", "الإشعارات"), TextRole::titleLarge);
    head->addWidget(title, 1);
    head->addWidget(new NotificationsMarkAllAction(m_deps));
    layout->addLayout(head);
    // A slot of their own lets rebuildTabs replace the tabs without losing their place between the
    // title and the list.
    m_tabsSlot = new QWidget;
    auto* tabsLayout = new QVBoxLayout(m_tabsSlot);
    tabsLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabsSlot);
    m_body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body, 1);
    if (m_deps.list) {
        // Remembered so that only going from some lists to none counts as a reset. A page opened
        // before anything was loaded starts without lists and must not react to that.
        m_hadLists = !m_deps.list->state().lists.empty();
        connect(m_deps.list.get(), &BlocBase::stateChanged, this, [this] {
            // The count is all the tabs show of this state, so other changes leave them alone.
            if (m_deps.list->state().unreadCount != m_shownCount) {
                rebuildTabs();
            }
            // A session reset empties the lists: nothing stays selected.
            const bool has = !m_deps.list->state().lists.empty();
            if (m_hadLists && !has) {
                m_notifier->setArmed(std::nullopt);
                select(nullptr);
            }
            m_hadLists = has;
        });
    }
    if (m_deps.operations) {
        // The lambda keeps the id it last reloaded for. The history stays loaded while other parts
        // of the state change, and without this check each such change would reload the list. The
        // starting 0 must not be a real request's id.
        connect(m_deps.operations.get(), &BlocBase::stateChanged, this, [this, lastMarkAll = quint64(0)]() mutable {
            const NotificationOperationsState& history = m_deps.operations->state().historyState;
            if (history.isLoaded() && history.isMarkAll && history.requestId != lastMarkAll) {
                lastMarkAll = history.requestId;
                m_deps.list->add(S::Initialize{m_scope});
            }
        });
    }
    // Only the title and the tabs are renewed here; the list, the pane and the mark-all button
    // follow the scopes themselves.
    followScopes(this, [this, title] {
        title->setText(words(this, "Notifications", "الإشعارات"));
        rebuildTabs();
    });
    rebuildTabs();
    // The width may not be final yet. If the page is then given a size on the other side of kWide,
    // resizeEvent builds the body again.
    rebuild();
}

void NotificationsPage::rebuildTabs()
{
    const int count = m_deps.list ? m_deps.list->state().unreadCount : 0;
    m_shownCount = count;
    if (m_tabs) {
        // Deleted a turn later because this can run inside a tap on these very tabs, by way of
        // selectScope.
        m_tabs->hide();
        m_tabs->deleteLater();
    }
    m_tabs = new AppStatusTabs(
        {AppStatusTab{.key = QStringLiteral("all"), .label = words(this, "All", "الكل")},
         AppStatusTab{.key = QStringLiteral("unread"), .label = words(this, "Unread", "غير مقروء"), .count = count},
         AppStatusTab{.key = QStringLiteral("read"), .label = words(this, "Read", "مقروء")}},
        nameOf(m_scope), [this](const QString& key) {
            if (const std::optional<NotifScope> scope = notifScopeNamed(key)) {
                selectScope(*scope);
            }
        });
    m_tabsSlot->layout()->addWidget(m_tabs);
}

void NotificationsPage::selectScope(NotifScope scope)
{
    if (scope == m_scope) {
        return;
    }
    // Stored first, because the new tabs are made with m_scope as the chosen one. The selection is
    // dropped so that the pane does not go on showing a notification picked in another tab.
    m_scope = scope;
    select(nullptr);
    m_list->setScope(scope);
    rebuildTabs();
}

void NotificationsPage::select(const NotificationPtr& chosen)
{
    // A copy: the row that holds `chosen` is built again below.
    const NotificationPtr notification = chosen;
    // Set before the list refreshes: the list asks for the selected id through a callback that
    // reads m_selected.
    m_selected = notification;
    if (m_pane) {
        m_pane->setNotification(notification);
    }
    if (m_list) {
        m_list->refresh();
    }
    // Choosing an unread notification marks it read; one already read sends nothing. A null only
    // clears the selection and the pane.
    if (notification && !notification->isRead() && m_deps.operations) {
        m_deps.operations->markRead(notification);
    }
}

void NotificationsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Builds again only when the width crosses the limit: from 1000 to 950 nothing happens, from
    // 950 to 900 the pane goes.
    if ((width() >= kWide) != m_wide) {
        rebuild();
    }
}

void NotificationsPage::rebuild()
{
    m_wide = width() >= kWide;
    clearLayout(m_body->layout());
    // The old pane went with the layout, and the narrow page makes no new one. A null here is how
    // select knows that there is no pane to fill.
    m_pane = nullptr;
    NotificationListContent::Options options{.scope = m_scope, .inSplitView = m_wide};
    if (m_wide) {
        // A function and not a value, so each render of the list sees the selection as it is at
        // that moment.
        options.selectedId = [this]() -> std::optional<QString> {
            return m_selected ? std::optional(m_selected->notificationId) : std::nullopt;
        };
        options.onSelect = [this](const NotificationPtr& notification) { select(notification); };
    }
    m_list = new NotificationListContent(m_deps, m_notifier, options, m_body);
    if (m_wide) {
        m_pane = new NotificationDetailPane(m_deps, m_notifier, m_body);
        m_pane->setNotification(m_selected);
        m_body->layout()->addWidget(DesktopSplitView::masterDetail(this, {.leftChild = m_list, .rightChild = m_pane}));
    } else {
        // Nothing is selected without a pane, so a page made narrow and then wide again starts
        // with the empty pane.
        m_selected.reset();
        m_body->layout()->addWidget(m_list);
    }
}

// ---- the side sheet ----

NotificationsSheetContent::NotificationsSheetContent(NotificationScreenDeps deps, std::function<void()> closeSheet,
                                                     QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    auto* head = new QHBoxLayout;
    auto* count = new KitLabel(QString(), TextRole::labelLarge);
    const auto syncCount = [count, list = deps.list] {
        const int unread = list ? list->state().unreadCount : 0;
        count->setText(unread > 0 ? QString::number(unread) + bilingualText(count, " unread", " غير مقروء") : QString());
    };
    syncCount();
    if (deps.list) {
        // The label is the connection's context, so the count is no longer synced once the label
        // is deleted.
        connect(deps.list.get(), &BlocBase::stateChanged, count, syncCount);
    }
    head->addWidget(count, 1);
    head->addWidget(new NotificationsMarkAllAction(deps));
    layout->addLayout(head);
    // The sheet has a notifier of its own: arming an option here does not disarm one on the page,
    // nor the other way round.
    auto* notifier = new OptionNotifier;
    notifier->setParent(this);
    m_list = new NotificationListContent(deps, notifier, {.scope = NotifScope::unread});
    layout->addWidget(m_list, 1);
    if (deps.operations) {
        // Reloads once for each finished mark-all, as the page does, but for the unread scope, the
        // one this sheet lists.
        connect(deps.operations.get(), &BlocBase::stateChanged, this, [deps, lastMarkAll = quint64(0)]() mutable {
            const NotificationOperationsState& history = deps.operations->state().historyState;
            if (history.isLoaded() && history.isMarkAll && history.requestId != lastMarkAll) {
                lastMarkAll = history.requestId;
                deps.list->add(S::Initialize{NotifScope::unread});
            }
        });
    }
    layout->addWidget(new AppActionButton(AppActionButton::Args{
        .label = bilingualText(this, "View all notifications", "عرض كل الإشعارات"),
        .onTap = [this, closeSheet, open = deps.openPage] {
            // The sheet is told to close before the page is opened. Without a closing function, as
            // when showNotificationList makes the sheet, the modal around it is looked up and
            // closed instead.
            if (closeSheet) {
                closeSheet();
            } else if (ModalRoute* route = ModalRoute::of(this)) {
                route->close();
            }
            if (open) {
                open();
            }
        },
        .primary = false}));
}

void showNotificationList(QWidget* context, NotificationScreenDeps deps)
{
    auto* content = new NotificationsSheetContent(std::move(deps), {});
    SideSheetOptions options;
    options.setTitle(QStringLiteral("Notifications"), QStringLiteral("الإشعارات"));
    options.semanticLabel = bilingualText(context, "Notifications", "الإشعارات");
    // The fraction is of the available width and maxWidth caps the result: 1000 wide gives 400,
    // while 1600 would give 640 and is held to 480.
    options.widthFraction = isCompactLayout(context) ? 0.86 : 0.4;
    options.maxWidth = 480;
    // The values are parameters so that they live in the coroutine's frame as long as the sheet is
    // awaited; the function itself returns without waiting for it to close.
    fireAndForget([](QWidget* at, QWidget* child, SideSheetOptions sheet) -> QCoro::Task<void> {
        co_await AppModal::sideSheet(at, child, std::move(sheet));
    }(context, content, std::move(options)));
}

} // namespace zarvo
