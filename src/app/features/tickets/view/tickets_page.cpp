/*
 * Two screens over one shared ticket holder, the bloc: the inbox, with its list beside the open
 * ticket, and the details page that stands alone in a narrow window. Clicks and submitted searches
 * go to the holder as events; its stateChanged signal calls render(), which draws tabs, chips,
 * errors and panes again from the state. In a wide window the inbox shows the selected ticket in
 * its own pane, while in a narrow one it pushes the details route once per run of selections. The
 * details page deselects the ticket when destroyed, and the inbox needs to see that empty
 * selection before it will push the page again.
 */
#include "features/tickets/view/tickets_page.h"

#include "core/error/rest_client_exception.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "core/helpers/async.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/domain/tickets_routes.h"
#include "features/tickets/view/chat_view.h"
#include "features/tickets/view/ticket_filter_modal.h"
#include "features/tickets/view/ticket_list_view.h"
#include "features/tickets/view/ticket_opening_error.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/kit_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zarvo {

namespace E = TicketChatEvents;

namespace {
// Qt flips a checkable button on every click, whatever the holder's state is, so the check is
// right only after render() has set it again.
QPushButton* chipButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCheckable(true);
    button->setAccessibleName(text);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}
} // namespace

TicketsScreen::TicketsScreen(TicketsPageDeps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setAccessibleName(bilingualText(this, "Ticket inbox", "صندوق التذاكر"));
    TicketChatBloc& bloc = *m_deps.bloc;
    // Paired with the destructor, which sets it back to false.
    bloc.setTicketsPageOpened(true);
    if (m_deps.metadata) {
        m_deps.metadata->resetFieldsData();
    }
    // A ticket a notification opened is taken once; the compact window then
    // opens its details page as for any selection.
    if (!m_deps.initialTicket) {
        (void)bloc.takeDeepLinkNav();
    }

    // The page stands in the kit's app bar, with its title and the way back.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    // Made without a parent: the page's layout adopts it in a sheet, and otherwise it goes to the
    // scaffold as its child.
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    // The scope tabs.
    m_tabBar = new QWidget(this);
    auto* tabRow = new QHBoxLayout(m_tabBar);
    tabRow->setContentsMargins(0, 0, 0, 0);
    // The order matters: render() reads m_tabs[0] as "My Tickets" and m_tabs[1] as "Responsible".
    for (const TicketTab tab : {TicketTab::myTickets, TicketTab::responsibles}) {
        QPushButton* button = chipButton(tab == TicketTab::myTickets ? bilingualText(this, "My Tickets", "تذاكري")
                                                                      : bilingualText(this, "Responsible", "المسؤول عنها"),
                                         m_tabBar);
        // m_search is made further down; the handler reads the member at the click, when
        // construction is over.
        connect(button, &QPushButton::clicked, this, [this, tab] {
            m_search->clearQuery();
            m_deps.bloc->add(E::SelectTab{tab});
            // A click on the current tab has just unchecked it, and the holder may have no change
            // to report, so the checks are set again here.
            render();
        });
        tabRow->addWidget(button);
        m_tabs << button;
    }
    tabRow->addStretch();
    layout->addWidget(m_tabBar);

    // The status bar: "All", the metadata's statuses, the filter chip and,
    // on wide windows, "Create Ticket".
    m_statusBar = new QWidget(this);
    m_statusRow = new QHBoxLayout(m_statusBar);
    m_statusRow->setContentsMargins(0, 0, 0, 0);
    // The chips take a second run in a narrow window rather than being
    // squeezed below their labels; "Create Ticket" keeps the end.
    auto* chips = new QWidget(m_statusBar);
    m_chipRow = new WrapLayout(6, 6, WrapLayout::Align::start, chips);
    m_statusRow->addWidget(chips, 1);
    m_filterChip = chipButton(bilingualText(this, "Filter", "تصفية"), chips);
    connect(m_filterChip, &QPushButton::clicked, this, [this] {
        render(); // the chip shows whether a filter holds, not the click
        TicketFilterModal::show(this, m_deps.bloc, m_deps.metadata);
    });
    m_create = new QPushButton(bilingualText(this, "Create Ticket", "إنشاء تذكرة"), m_statusBar);
    m_statusRow->addWidget(m_create);
    m_create->setAccessibleName(m_create->text());
    connect(m_create, &QPushButton::clicked, this, [this] {
        if (m_deps.openCreate) {
            m_deps.openCreate(this);
        }
    });
    layout->addWidget(m_statusBar);
    // m_statuses is still empty, so this first run places "All" and the filter chip. It needs
    // m_chipRow and m_filterChip to exist; loadStatuses() runs it again with the statuses.
    rebuildStatusChips();

    m_search = new AppSearchBar(AppSearchBarOptions{
        .label = bilingualText(this, "search", "بحث"),
        .hint = bilingualText(this, "search", "بحث"),
        .onSubmitted =
            [this](const QString& text) {
                // Trimming serves the blank test alone: a query of spaces sends nothing, while any
                // other text is sent as it was typed.
                if (!text.trimmed().isEmpty()) {
                    m_deps.bloc->add(E::Started{false, true});
                    m_deps.bloc->add(E::SearchTickets{text});
                }
            }});

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    m_list = new TicketsList(m_deps.bloc, m_search, true, split);
    m_detail = new QStackedWidget(split);
    m_emptyDetail = new QWidget(m_detail);
    auto* emptyLayout = new QVBoxLayout(m_emptyDetail);
    auto* emptyTitle = new QLabel(bilingualText(this, "Select a ticket", "اختر تذكرة"), m_emptyDetail);
    QFont bold = emptyTitle->font();
    bold.setBold(true);
    emptyTitle->setFont(bold);
    emptyTitle->setAlignment(Qt::AlignCenter);
    auto* emptyText = new QLabel(bilingualText(this,
                                               "Choose a ticket from the list to view the chat and open its details from the top bar.",
                                               "اختر تذكرة من القائمة لعرض المحادثة وفتح تفاصيلها من الشريط العلوي."),
                                 m_emptyDetail);
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addStretch();
    emptyLayout->addWidget(emptyTitle);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch();
    m_detail->addWidget(m_emptyDetail);
    // One chat view serves the inbox: showTicket() hands it to each new pane and takes it back
    // before the old pane is deleted.
    m_chat = new ChatPane(m_deps.bloc, m_deps.me, false, m_detail);
    m_chat->hide(); // until a ticket's pane takes it
    split->addWidget(m_list);
    split->addWidget(m_detail);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    if (m_deps.inSheet) {
        page->addWidget(body);
    } else {
        AdaptivePageParams params;
        params.title = bilingualText(this, "Ticket inbox", "صندوق التذاكر");
        params.showBack = true;
        params.onBack = [this] { m_deps.navigation.pop(); };
        params.child = body;
        params.gradient = false;
        m_scaffold = AppPageScaffold::adaptive(this, std::move(params));
        page->addWidget(m_scaffold);
    }

    // Connected once all the widgets exist, because render() uses them without null checks, and
    // before the first scope is applied, so that changes it causes are drawn.
    connect(m_deps.bloc.get(), &TicketChatBloc::stateChanged, this, [this] { render(); });
    applyInitialScope();
    fireAndForget(loadStatuses());
    // Sets m_twoPane, which render() needs for its panes. The width may still be provisional here;
    // resizeEvent() repeats the step with the real one.
    relayout();
    render();
}

TicketsScreen::~TicketsScreen()
{
    m_deps.bloc->setTicketsPageOpened(false);
}

// Chooses the tab and filter the inbox starts with. Without a ticket, a given initialTab is
// applied, except that a location queue keeps its current tab; with neither, the holder's scope
// stays as it was.
void TicketsScreen::applyInitialScope()
{
    TicketChatBloc& bloc = *m_deps.bloc;
    if (!m_deps.initialTicket) {
        if (m_deps.initialTab) {
            const TicketTab tab = bloc.isLocationQueue() ? bloc.currentTab() : *m_deps.initialTab;
            bloc.add(E::ApplyLandingScope{tab, TicketChatBloc::landingFilter()});
        }
        return;
    }
    const Ticket& ticket = *m_deps.initialTicket;
    // The scope changes only when the ticket is outside the current tab. With "Responsible"
    // current and a ticket that belongs just to "My Tickets", the loop picks "My Tickets". If
    // neither tab holds it, the current tab stays but the landing filter is still applied.
    if (!bloc.isLocationQueue() && !bloc.belongsInTab(ticket, bloc.currentTab())) {
        TicketTab tab = bloc.currentTab();
        for (const TicketTab candidate : {TicketTab::myTickets, TicketTab::responsibles}) {
            if (bloc.belongsInTab(ticket, candidate)) {
                tab = candidate;
                break;
            }
        }
        bloc.add(E::ApplyLandingScope{tab, TicketChatBloc::landingFilter()});
    }
    // Sent after the scope event, so the selection is asked for within the tab chosen above.
    bloc.add(E::SelectTicket{ticket});
}

QCoro::Task<void> TicketsScreen::loadStatuses()
{
    if (!m_deps.metadata) {
        co_return;
    }
    // A local copy keeps the source alive across the await, even if the screen and its m_deps go
    // meanwhile.
    const std::shared_ptr<TicketMetadataSource> metadata = m_deps.metadata;
    try {
        const TicketFieldsResponse fields = co_await guardedBy(this, metadata->getFieldsData());
        // The chips are rebuilt right after the statuses change, with no await between: render()
        // pairs the two by position and would read past the end of a shorter m_statuses. The new
        // chips start unchecked, so render() follows.
        m_statuses = fields.statuses;
        rebuildStatusChips();
        render();
    } catch (const HandlerCanceled&) {
        // Passed on ahead of the general catch, so a cancelled wait is not logged as missing
        // statuses.
        throw;
    } catch (const std::exception&) {
        // Without the metadata the bar offers "All" and the filter chip only.
        logger().info(QStringLiteral("ticket statuses are not available"));
    }
}

// Makes the chips anew from m_statuses. "All" takes position 0 and status i takes position i + 1,
// which render() relies on; the filter chip is kept and placed last again.
void TicketsScreen::rebuildStatusChips()
{
    for (QPushButton* chip : m_statusChips) {
        delete chip;
    }
    m_statusChips.clear();
    QPushButton* all = chipButton(bilingualText(this, "All", "الكل"), m_chipRow->parentWidget());
    connect(all, &QPushButton::clicked, this, [this] {
        m_search->clearQuery();
        // The filter is read at the click, not when the chip is made, so the change builds on
        // whatever filter holds by then.
        m_deps.bloc->add(E::UpdateFilter{m_deps.bloc->filter().withOnlyStatus(std::nullopt)});
    });
    m_statusChips << all;
    for (const TicketOptionResponse& status : m_statuses) {
        QPushButton* chip = chipButton(status.labelFor(zarvo::locale(this)), m_chipRow->parentWidget());
        // Copied for the handler, since a later load replaces the elements of m_statuses.
        const QString value = status.value;
        connect(chip, &QPushButton::clicked, this, [this, value] {
            m_search->clearQuery();
            m_deps.bloc->add(E::UpdateFilter{m_deps.bloc->filter().withOnlyStatus(value)});
        });
        m_statusChips << chip;
    }
    while (QLayoutItem* item = m_chipRow->takeAt(0)) {
        delete item; // the widgets stay; only their places go
    }
    for (QPushButton* chip : m_statusChips) {
        m_chipRow->addWidget(chip);
    }
    m_chipRow->addWidget(m_filterChip);
}

void TicketsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Must come first: openDetailsWhenCompact() decides by m_twoPane, which this brings up to the
    // new width.
    relayout();
    // The first width the page is given decides a selection made before.
    openDetailsWhenCompact();
}

// A width of exactly kTicketsTwoPaneWidth already counts as wide. "Create Ticket" needs the right
// to create and also either a wide window or a sheet.
void TicketsScreen::relayout()
{
    const bool twoPane = width() >= kTicketsTwoPaneWidth;
    m_twoPane = twoPane;
    m_create->setVisible((twoPane || m_deps.inSheet) && m_deps.canCreate);
    showPanes();
}

// A wide window shows both sides. A narrow one shows the list, or, when a ticket could not be
// opened, the detail side alone, so that the error takes the list's place.
void TicketsScreen::showPanes()
{
    const bool failed = m_openingError != nullptr;
    m_detail->setVisible(m_twoPane || failed);
    m_list->setVisible(m_twoPane || !failed);
}

// Brings every part in line with the holder's state and may run at any time after construction,
// repeatedly: what is already right is kept, and a details page is considered only when the
// selected id changes.
void TicketsScreen::render()
{
    const TicketChatBloc& bloc = *m_deps.bloc;
    const TicketChatFeatureState& state = bloc.state();
    m_tabBar->setVisible(!bloc.isLocationQueue());
    m_tabs[0]->setChecked(bloc.currentTab() == TicketTab::myTickets);
    m_tabs[1]->setChecked(bloc.currentTab() == TicketTab::responsibles);
    const std::optional<QString> sole = bloc.filter().soleStatus();
    for (int i = 0; i < m_statusChips.size(); ++i) {
        // With statuses "open" and "closed" and "closed" as the sole one, i = 2 compares with
        // m_statuses[1] and is checked. No sole status checks "All"; a sole status missing from
        // the list checks no chip.
        m_statusChips[i]->setChecked(i == 0 ? !sole : sole == m_statuses[std::size_t(i - 1)].value);
    }
    const int counter = bloc.filter().counter();
    const QString filter = bilingualText(this, "Filter", "تصفية");
    // A counter of 2 gives "Filter (2)"; 0 gives the bare word.
    m_filterChip->setText(counter < 1 ? filter : filter + QStringLiteral(" (%1)").arg(counter));
    m_filterChip->setAccessibleName(m_filterChip->text());
    m_filterChip->setChecked(counter > 0);
    // A ticket asked for by its id that could not be fetched: why, and a
    // retry that asks for it again.
    const TicketChatState& opening = state.selectTicket;
    if (opening.isError() && opening.failure && opening.ticketId) {
        // A failure already on show keeps its widget, so unrelated state changes do not rebuild
        // it.
        if (!m_openingError || m_shownOpeningFailure != opening.failure) {
            if (m_openingError) {
                // Deleted later rather than at once, because the retry button inside it may be
                // what led to this call.
                m_openingError->deleteLater();
            }
            // Copied for the retry, which runs after this state may have been replaced.
            const qint64 id = *opening.ticketId;
            m_openingError = ticketOpeningError(*opening.failure, [this, id] { m_deps.bloc->add(E::SelectTicketById{id}); },
                                                m_detail);
            m_detail->addWidget(m_openingError);
            m_shownOpeningFailure = opening.failure;
        }
    } else if (m_openingError) {
        m_openingError->deleteLater();
        m_openingError = nullptr;
        m_shownOpeningFailure.reset();
    }
    // Runs before the current widget is chosen, since it may create or drop m_pane. An opening
    // error comes before the pane, and the pane before the "Select a ticket" text.
    showTicket(state.selectedTicket);
    m_detail->setCurrentWidget(m_openingError ? static_cast<QWidget*>(m_openingError)
                               : m_pane       ? static_cast<QWidget*>(m_pane)
                                              : m_emptyDetail);
    showPanes();

    const std::optional<qint64> selected =
        state.selectedTicket ? std::optional<qint64>(state.selectedTicket->id) : std::nullopt;
    // The same id with new contents ends here: showTicket() has refreshed the pane, and no
    // navigation is due.
    if (selected == m_selectedId) {
        return;
    }
    m_selectedId = selected;
    // A new id needs a new decision, but m_navigated is cleared only when nothing is selected. In
    // a narrow window ticket 5 pushes the page; going straight to 8 pushes no second one, as the
    // open page follows the selection; after a deselection the next ticket pushes again.
    m_decided = false;
    if (!selected) {
        m_navigated = false;
        return;
    }
    openDetailsWhenCompact();
}

void TicketsScreen::openDetailsWhenCompact()
{
    // The compact window opens the details page for a selection, unless it
    // is up already; a wide one made narrow later opens none. A page not laid
    // out yet (just built, a ticket already open in the holder) does not know
    // its width: it decides once it is given one.
    if (!m_selectedId || m_decided || !testAttribute(Qt::WA_Resized)) {
        return;
    }
    // Set for the wide case too, which is why narrowing the window later opens nothing for this
    // selection.
    m_decided = true;
    if (m_twoPane || m_navigated) {
        return;
    }
    // Set before the push, so a render or resize during it finds the page already counted as open.
    m_navigated = true;
    m_deps.navigation.push(resolvePath(TicketsRoutes::ticketDetails));
}

TicketDetailDeps TicketsScreen::detailDeps() const
{
    return TicketDetailDeps{.bloc = m_deps.bloc,
                            .metadata = m_deps.metadata,
                            .me = m_deps.me,
                            .rights = m_deps.rights,
                            .tasksTab = m_deps.tasksTab,
                            .edit = m_deps.edit};
}

// Keeps the pane while the id stays the same, handing it the fresh ticket, so updates do not
// rebuild it. Another id replaces the pane, and no ticket leaves none; the caller then picks the
// widget to show.
void TicketsScreen::showTicket(const std::optional<Ticket>& ticket)
{
    if (m_pane && ticket && m_pane->ticketId() == ticket->id) {
        m_pane->setTicket(*ticket);
        return;
    }
    // Another ticket (or none): the old pane goes, the chat stays for the next.
    if (m_pane) {
        // The chat must leave the pane and get m_detail as its parent before the pane is deleted,
        // or it would be destroyed along with its old parent.
        m_chat = m_pane->takeChat();
        m_chat->setParent(m_detail);
        m_chat->hide();
        m_detail->removeWidget(m_pane);
        m_pane->hide();
        // Removing a widget from the stack does not delete it. The deletion waits for the event
        // loop, as this call may come from a handler inside the pane.
        m_pane->deleteLater();
        m_pane = nullptr;
    }
    if (!ticket) {
        return;
    }
    m_pane = new TicketDetailPane(detailDeps(), *ticket, false, {}, m_chat, m_detail);
    m_pane->setObjectName(QStringLiteral("desktop-detail-%1").arg(ticket->id));
    m_detail->addWidget(m_pane);
}

// A shorter form for callers with just the holder and the user: the other dependencies keep their
// defaults.
TicketDetailsPage::TicketDetailsPage(std::shared_ptr<TicketChatBloc> bloc, std::optional<qint64> me,
                                     PageNavigation navigation, QWidget* parent)
    : TicketDetailsPage(TicketDetailDeps{.bloc = std::move(bloc), .me = me}, std::move(navigation), parent)
{
}

TicketDetailsPage::TicketDetailsPage(TicketDetailDeps deps, PageNavigation navigation, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_navigation(std::move(navigation))
{
    // The kit's app bar: Back, and the open ticket's number and title (cut at
    // its end, so the number always shows); the ticket's pane under it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new KitLabel(QString(), TextRole::titleMedium);
    // Ticket titles are free text, so one that looks like markup is shown as written.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setElided(true);
    m_body = new QStackedWidget;
    m_empty = new QWidget(m_body);
    m_body->addWidget(m_empty);
    AdaptivePageParams params;
    params.title = bilingualText(this, "Tickets", "التذاكر");
    params.showBack = true;
    params.onBack = [this] {
        // Set before the pop, so that a deselection arriving while the page leaves does not make
        // render() pop a second time.
        m_left = true;
        m_navigation.pop();
    };
    params.compactTitleWidget = m_title;
    params.child = m_body;
    params.gradient = false;
    layout->addWidget(AppPageScaffold::adaptive(this, std::move(params)));
    connect(m_deps.bloc.get(), &TicketChatBloc::stateChanged, this, [this] { render(); });
    // Takes up a ticket that is already selected. With none, the page stays on its empty body,
    // because m_hadTicket is still false.
    render();
}

TicketDetailsPage::~TicketDetailsPage()
{
    // The page closes the ticket as it goes, and does not follow that
    // closing itself: it would take it for a closing elsewhere and pop the
    // router once more (the page below, or a router that is itself going).
    m_left = true;
    // QObject would drop the connection only after this body has run, too late for the event
    // below.
    disconnect(m_deps.bloc.get(), nullptr, this, nullptr);
    // The inbox, if it is still there, then sees an empty selection and clears m_navigated, so
    // choosing the same ticket again opens the page again.
    m_deps.bloc->add(E::DeselectTicket{});
}

// Null while no ticket is shown.
ChatPane* TicketDetailsPage::chat() const { return m_pane ? m_pane->chat() : nullptr; }

// Follows the holder's selection: the same id refreshes the pane, another id replaces it in place,
// and none shows the empty body and may leave the page.
void TicketDetailsPage::render()
{
    const std::optional<Ticket>& ticket = m_deps.bloc->state().selectedTicket;
    // Ticket 12 titled "Printer" reads "#12 Printer". This is set before the early return below,
    // so a changed title shows even when the pane is kept.
    m_title->setText(ticket ? QStringLiteral("#%1 ").arg(ticket->id) + ticket->title : QString());
    if (m_pane && ticket && m_pane->ticketId() == ticket->id) {
        m_pane->setTicket(*ticket);
        return;
    }
    if (m_pane) {
        m_body->removeWidget(m_pane);
        m_pane->hide();
        m_pane->deleteLater();
        m_pane = nullptr;
    }
    if (ticket) {
        // Tells a ticket that was closed from one that has not arrived yet; only the first makes
        // the page leave.
        m_hadTicket = true;
        // The app bar holds the way back: the pane shows none of its own.
        m_pane = new TicketDetailPane(m_deps, *ticket, true, {}, nullptr, m_body);
        m_pane->setObjectName(QStringLiteral("compact-detail-%1").arg(ticket->id));
        m_body->addWidget(m_pane);
        m_body->setCurrentWidget(m_pane);
        return;
    }
    m_body->setCurrentWidget(m_empty);
    // The ticket was closed elsewhere: the page leaves, once.
    if (m_hadTicket && !m_left) {
        m_left = true;
        m_navigation.pop();
    }
}

} // namespace zarvo
