/*
 * Shows the landing feeds the session may see as sections of cards scrolled sideways, or a
 * skeleton, an all-clear notice or nothing. Changes in the session, the feeds, the tasks' dropdown
 * lists or the scopes go to scheduleRedraw, which folds a burst into one queued redraw. That
 * redraw drops the old content and builds it anew from feedPlans, carrying over only the scroll
 * places. Fetching is separate: the first show leads to firstRefresh, and what it fetches comes
 * back through the same listeners.
 */
#include "features/landing/view/attention_panel.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/view/attention_card.h"
#include "features/landing/view/attention_glyphs.h"
#include "features/landing/view/attention_items.h"
#include "features/landing/view/landing_empty_state.h"
#include "features/orders_delivery/domain/delivery_landing.h"
#include "features/orders_delivery/domain/delivery_routes.h"
#include "features/task_management/domain/task_routes.h"
#include "features/task_management/domain/tasks_entry.h"
#include "features/tickets/domain/tickets_landing.h"
#include "features/tickets/domain/tickets_routes.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_count_badge.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace zarvo {

namespace {

constexpr int kAttentionStripHeight = 140;
constexpr int kAttentionCardGap = 12;
constexpr int kAttentionSectionGap = 16;
constexpr const char* kAttentionAllClearLottie = "assets/icons/motif/approved_checked.json";

// The strip of one feed: its cards side by side, scrolled sideways. It
// stands 20 narrower than the feed's body, centred, and each card is 20
// narrower than the strip, so the next card shows at the edge.
class AttentionStrip final : public QScrollArea {
public:
    explicit AttentionStrip(std::vector<QWidget*> cards, QWidget* parent = nullptr) : QScrollArea(parent), m_cards(std::move(cards))
    {
        setFrameShape(QFrame::NoFrame);
        setFixedHeight(kAttentionStripHeight);
        // The row fills the viewport but does not go below its minimum width, which the fixed card
        // widths set; once the cards need more room than there is, the strip scrolls.
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        useKitScrollBars(this);
        auto* row = new QWidget;
        row->setAutoFillBackground(false);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kAttentionCardGap);
        for (QWidget* card : m_cards) {
            layout->addWidget(card);
        }
        // Keeps a few cards together at the start edge instead of spreading them over the strip.
        layout->addStretch(1);
        setWidget(row);
        viewport()->setAutoFillBackground(false);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // A viewport of 340 gives cards of 320; after the gap of 12, the last 8 show the edge of
        // the next card. Below a viewport of 180 the floor of 160 holds, so cards stay readable
        // and may be wider than the strip.
        const int width = std::max(160, viewport()->width() - 20);
        for (QWidget* card : m_cards) {
            // The View All card has set its own fixed width of 96 and must keep it.
            if (!qobject_cast<AttentionViewAllCard*>(card)) {
                card->setFixedWidth(width);
            }
        }
        QScrollArea::resizeEvent(event);
    }

private:
    std::vector<QWidget*> m_cards;
};

// The body of a feed's section card: the strip, 10 in from either side.
QWidget* attentionStripBody(AttentionStrip* strip)
{
    auto* body = new QWidget;
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(strip);
    return body;
}

// A short bar for the title above a block as high as the strip, shimmering.
QWidget* attentionFeedSkeleton()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(AppSkeleton::line(16, 140), 0, Qt::AlignLeading);
    layout->addWidget(AppSkeleton::box(std::nullopt, kAttentionStripHeight, 14));
    SkeletonWrap* wrap = AppSkeleton::wrap(column);
    wrap->setObjectName(QStringLiteral("attentionFeedSkeleton"));
    return wrap;
}

// The feed's colour: a pastel fixed by its title, darker on a light theme.
QColor attentionFeedColor(const QWidget* context, const QString& seed)
{
    const bool dark = isDark(context);
    const QColor base = getRandomLightColor(context, seed).toHsl();
    // Only the lightness is replaced, 0.75 on a dark theme and 0.35 on a light one; hue and
    // saturation stay those of the seed, so a feed is recognisable in both.
    return QColor::fromHslF(base.hslHueF(), base.hslSaturationF(), dark ? 0.75 : 0.35).toRgb();
}

// The tap handlers call this with the tapped card, so the window's width at the moment of the tap
// decides, not the width when the card was built.
bool attentionWideWindow(const QWidget* context) { return responsive(context).width() >= AppBreakpoints::medium; }

} // namespace

// One feed's section as data and closures. The closures hold the services and the navigation by
// value and not the panel or the plan, so a viewAll copied into a card keeps working after the
// list of plans is gone.
struct AttentionPanel::FeedPlan {
    Feed feed;
    const char* titleEn;
    const char* titleAr;
    StrokeIcon icon;
    std::function<std::vector<AttentionItem>(const QWidget* context)> build;
    std::function<bool()> loading;
    std::function<FeedMeta()> meta;
    std::function<void(QWidget* context)> viewAll;
};

AttentionPanel::AttentionPanel(Deps deps, bool hideWhenNoFeeds, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_hideWhenNoFeeds(hideWhenNoFeeds)
{
    setObjectName(QStringLiteral("AttentionPanel"));
    // The column holds one child at a time that counts, the content of the latest redraw; sections
    // and their spacing belong to that content.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    if (m_deps.session) {
        // A change of rights or solutions changes the feeds; the settling
        // flag decides between waiting and all clear.
        connect(m_deps.session.get(), &BlocBase::stateChanged, this, &AttentionPanel::scheduleRedraw);
        connect(&m_deps.session->settling(), &BoolNotifier::changed, this, &AttentionPanel::scheduleRedraw);
    }
    if (m_deps.tasks) {
        // The tasks' labels come with their dropdown lists.
        m_hadDropdowns = m_deps.tasks->dropdownsLists().has_value();
        m_tasksWatch = m_deps.tasks->watch([this] {
            // The watch may report changes that do not matter here, so a redraw follows only when
            // the lists appear or disappear. The flag is flipped before the redraw is queued,
            // which makes the next comparison start from the new state.
            if (m_deps.tasks->dropdownsLists().has_value() != m_hadDropdowns) {
                m_hadDropdowns = !m_hadDropdowns;
                scheduleRedraw();
            }
        });
    }
    listenToFeeds();
    watchScopes(this, [this](int) { scheduleRedraw(); });
    // Called directly rather than queued, so the panel already has its content when the
    // constructor returns.
    redraw();
}

// The feeds can outlive the panel, and their listeners hold `this`; left registered, they would
// call into a destroyed panel. The Qt connections need no such step, since they end with the
// receiver.
AttentionPanel::~AttentionPanel()
{
    for (const std::function<void()>& unlisten : m_unlisten) {
        unlisten();
    }
}

void AttentionPanel::listenToFeeds()
{
    // Registers for a feed's items, loading flag and meta, and stores one closure that undoes all
    // three. The feed is captured by reference, so stillThere has to be asked before the feed is
    // touched.
    const auto follow = [this]<class T>(LandingFeed<T>& feed, std::function<bool()> stillThere) {
        const int items = feed.items().listen([this](const auto&) { scheduleRedraw(); });
        const int loading = feed.loading().listen([this](bool) { scheduleRedraw(); });
        const int meta = feed.meta().listen([this](const FeedMeta&) { scheduleRedraw(); });
        m_unlisten.push_back([&feed, items, loading, meta, stillThere = std::move(stillThere)] {
            if (stillThere()) {
                feed.items().unlisten(items);
                feed.loading().unlisten(loading);
                feed.meta().unlisten(meta);
            }
        });
    };
    if (m_deps.tasks) {
        if (LandingFeed<TaskEntity>* feed = m_deps.tasks->landingPriority()) {
            // The tasks' holder belongs to the shell, which may go first.
            follow(*feed, [tasks = m_deps.tasks, feed] { return tasks->landingPriority() == feed; });
        }
    }
    if (m_deps.delivery) {
        // m_deps shares ownership of the delivery and ticket services, and members are destroyed
        // after the destructor's body has run, so these feeds are still there when the closure
        // runs.
        follow(m_deps.delivery->landingOrders(), [] { return true; });
    }
    if (m_deps.tickets) {
        follow(m_deps.tickets->landingTickets(), [] { return true; });
    }
}

// Worked out afresh on each call from the current rights. The order in which plans are added is
// the order of the sections on screen.
std::vector<AttentionPanel::FeedPlan> AttentionPanel::feedPlans() const
{
    std::vector<FeedPlan> list;
    const AppSessionSnapshot* snapshot = m_deps.session ? m_deps.session->state().snapshot.get() : nullptr;
    // No session, or a session without a snapshot, gives no plans at all. The snapshot pointer is
    // used only within this call; the closures do not capture it.
    if (!snapshot) {
        return list;
    }
    const Navigation navigation = m_deps.navigation;
    // The navigation callbacks may be empty, so both wrappers check first and a tap then leads
    // nowhere.
    const auto push = [navigation](const QString& location, NavigationExtra extra) {
        if (navigation.push) {
            navigation.push(location, std::move(extra));
        }
    };
    const auto go = [navigation](const QString& location, NavigationExtra extra) {
        if (navigation.go) {
            navigation.go(location, std::move(extra));
        }
    };

    // A feed needs both the right and its service, the same pair of conditions firstRefresh uses.
    // Keep the two in step, or a feed is shown without being asked for.
    if (snapshot->canAccessTasks() && m_deps.tasks) {
        const std::shared_ptr<TasksEntry> tasks = m_deps.tasks;
        AttentionOpeners open;
        open.task = [tasks, push](QWidget* context, const TaskEntity& task) {
            // The selection has to come before the push: the route gets an empty extra, so this
            // call is what hands over the task. A window at least medium wide opens the landing
            // page, a narrower one the details page.
            tasks->selectTask(task, false, true);
            push(resolvePath(attentionWideWindow(context) ? TasksRoutes::tasksLanding : TasksRoutes::taskDetails), {});
        };
        list.push_back(FeedPlan{
            .feed = Feed::tasks,
            .titleEn = "My Tasks",
            .titleAr = "مهامي",
            .icon = AttentionGlyphs::clipboardCheck(),
            .build =
                [tasks, open](const QWidget* context) {
                    // The holder's feed can be null, so it is asked for on each call instead of
                    // being kept. Without it the plan reports no items, no loading and an empty
                    // meta.
                    LandingFeed<TaskEntity>* feed = tasks->landingPriority();
                    return feed ? attentionTaskItems(context, *feed->items().value(), tasks->dropdownsLists(), open)
                                : std::vector<AttentionItem>{};
                },
            .loading = [tasks] { return tasks->landingPriority() && tasks->landingPriority()->loading().value(); },
            .meta = [tasks] { return tasks->landingPriority() ? tasks->landingPriority()->meta().value() : FeedMeta{}; },
            .viewAll =
                [tasks, push](QWidget*) {
                    tasks->initialEvent();
                    push(resolvePath(TasksRoutes::tasksLanding),
                         makeExtra(TasksLandingArgs{TaskTab::assigned, TasksEntry::landingFilter()}));
                },
        });
    }
    if (snapshot->canAccessOrderDelivery() && m_deps.delivery) {
        const std::shared_ptr<DeliveryLanding> delivery = m_deps.delivery;
        // The delivery side chooses the location and the kind of navigation, given the order and
        // whether the window is wide; this only carries the choice out.
        const auto follow = [go, push](const DeliveryOpening& opening) {
            if (opening.kind == DeliveryOpening::Kind::go) {
                go(opening.location, opening.extra);
            } else {
                push(opening.location, opening.extra);
            }
        };
        AttentionOpeners open;
        open.order = [delivery, follow](QWidget* context, const delivery::OrderPtr& order) {
            follow(delivery->openOrder(order, attentionWideWindow(context)));
        };
        open.subOrder = [delivery, follow](QWidget* context, const delivery::SubOrderPtr& sub) {
            follow(delivery->openSubOrder(sub, attentionWideWindow(context)));
        };
        list.push_back(FeedPlan{
            .feed = Feed::orders,
            .titleEn = "Orders",
            .titleAr = "الطلبات",
            .icon = AttentionGlyphs::packageOpen(),
            .build =
                [delivery, open](const QWidget* context) {
                    return attentionOrderItems(context, *delivery->landingOrders().items().value(), open);
                },
            .loading = [delivery] { return delivery->landingOrders().loading().value(); },
            .meta = [delivery] { return delivery->landingOrders().meta().value(); },
            .viewAll = [go](QWidget*) { go(resolvePath(DeliveryRoutes::ordersDelivery), {}); },
        });
    }
    if (snapshot->canAccessTickets() && m_deps.tickets) {
        const std::shared_ptr<TicketsLanding> tickets = m_deps.tickets;
        AttentionOpeners open;
        // View All below uses the same route; the type of the extra tells the two apart, a Ticket
        // here and a TicketTab there.
        open.ticket = [push](QWidget*, const Ticket& ticket) { push(resolvePath(TicketsRoutes::tickets), makeExtra(ticket)); };
        list.push_back(FeedPlan{
            .feed = Feed::tickets,
            .titleEn = "Open Tickets",
            .titleAr = "التذاكر المفتوحة",
            .icon = AttentionGlyphs::ticket(),
            .build =
                [tickets, open](const QWidget* context) {
                    return attentionTicketItems(context, *tickets->landingTickets().items().value(), open);
                },
            .loading = [tickets] { return tickets->landingTickets().loading().value(); },
            .meta = [tickets] { return tickets->landingTickets().meta().value(); },
            .viewAll =
                [push](QWidget*) { push(resolvePath(TicketsRoutes::tickets), makeExtra(TicketTab::responsibles)); },
        });
    }
    return list;
}

// Answers from rights and services, not from content: a feed without items is listed although it
// may have no section on screen.
std::vector<AttentionPanel::Feed> AttentionPanel::visibleFeeds() const
{
    std::vector<Feed> feeds;
    for (const FeedPlan& plan : feedPlans()) {
        feeds.push_back(plan.feed);
    }
    return feeds;
}

void AttentionPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // exchange returns the old value, so only the first show gets through and later ones find the
    // flag set.
    if (!std::exchange(m_firstShown, true)) {
        // After the first frame, once.
        QTimer::singleShot(0, this, &AttentionPanel::firstRefresh);
    }
}

void AttentionPanel::firstRefresh()
{
    // The panel may have been hidden again between the show event and the timer.
    if (!isVisible() || !m_deps.session) {
        return;
    }
    const AppSessionBloc& session = *m_deps.session;
    // A session on its way somewhere is asked nothing: its owners refresh
    // their feeds themselves once it has arrived.
    if (session.awaitingRelogin().value() || session.state().status == AppSessionStatus::processing
        || session.settling().value()) {
        return;
    }
    const AppSessionSnapshot* snapshot = session.state().snapshot.get();
    if (!snapshot) {
        return;
    }
    m_asked = true;
    if (snapshot->canAccessTasks() && m_deps.tasks) {
        // The dropdown lists and the tasks are asked for independently. If the tasks come first,
        // their cards show raw values until the watch set up in the constructor brings a redraw
        // with the labels.
        m_deps.tasks->ensureDropdowns();
        m_deps.tasks->refreshLandingPriority();
    }
    if (snapshot->canAccessOrderDelivery() && m_deps.delivery) {
        m_deps.delivery->ensureLandingOrders();
    }
    if (snapshot->canAccessTickets() && m_deps.tickets) {
        m_deps.tickets->refreshLandingTickets();
    }
}

void AttentionPanel::scheduleRedraw()
{
    // When loading, items and meta change one after another, the first call queues a redraw and
    // the other two return here. Queuing also lets the notifier finish its round before the
    // widgets are replaced, and Qt drops the call if the panel is destroyed first.
    if (std::exchange(m_redrawQueued, true)) {
        return;
    }
    QMetaObject::invokeMethod(this, &AttentionPanel::redraw, Qt::QueuedConnection);
}

std::vector<AttentionCard*> AttentionPanel::cards(Feed feed) const
{
    std::vector<AttentionCard*> found;
    for (const Drawn& drawn : m_drawn) {
        if (drawn.feed == feed) {
            for (const QPointer<AttentionCard>& card : drawn.cards) {
                // The pointers turn null when a card is destroyed, so only living cards are
                // returned.
                if (card) {
                    found.push_back(card);
                }
            }
        }
    }
    return found;
}

// Null has two meanings: the feed has no entry in the last redraw, or it has one without a View
// All card.
AttentionViewAllCard* AttentionPanel::viewAll(Feed feed) const
{
    for (const Drawn& drawn : m_drawn) {
        if (drawn.feed == feed) {
            return drawn.viewAll;
        }
    }
    return nullptr;
}

bool AttentionPanel::showsSkeleton(Feed feed) const
{
    return std::any_of(m_drawn.begin(), m_drawn.end(), [feed](const Drawn& d) { return d.feed == feed && d.skeleton; });
}

// The pair is the number of cards and whether the feed has more beyond them. A feed that drew a
// skeleton or nothing has no badge.
std::optional<std::pair<int, bool>> AttentionPanel::badge(Feed feed) const
{
    for (const Drawn& drawn : m_drawn) {
        if (drawn.feed == feed) {
            return drawn.badge;
        }
    }
    return std::nullopt;
}

void AttentionPanel::redraw()
{
    // Cleared first, so a change that arrives while the content is being built queues another
    // redraw instead of being lost.
    m_redrawQueued = false;
    // The strips' places, so a redraw leaves each where the user scrolled it.
    if (m_content) {
        // This has to happen before the old content goes. A feed without a strip this time keeps
        // its earlier place in m_scrolled, ready for when its cards return.
        for (auto* strip : m_content->findChildren<QScrollArea*>(QStringLiteral("attentionStrip"))) {
            m_scrolled[Feed(strip->property("attentionFeed").toInt())] = strip->horizontalScrollBar()->value();
        }
        // Later, so a tap inside the old content finishes first.
        m_content->hide();
        m_content->deleteLater();
    }
    m_drawn.clear();

    const std::vector<FeedPlan> list = feedPlans();
    const bool settling = m_deps.session && m_deps.session->settling().value();
    // Holds a pointer into `list`, which therefore has to stay unchanged until the sections are
    // built. Items and loading are gathered for all feeds first, because the choice of state below
    // depends on all of them.
    struct Built {
        const FeedPlan* plan;
        std::vector<AttentionItem> items;
        bool loading;
    };
    std::vector<Built> built;
    bool anyItems = false;
    bool anyLoading = false;
    for (const FeedPlan& plan : list) {
        Built one{&plan, plan.build(this), plan.loading()};
        anyItems = anyItems || !one.items.empty();
        anyLoading = anyLoading || one.loading;
        built.push_back(std::move(one));
    }

    // Applies only when there is no feed to show at all. Feeds that are merely empty go on to the
    // all-clear notice.
    if (list.empty() && m_hideWhenNoFeeds) {
        m_shown = Shown::nothing;
        updateGeometry();
        return;
    }
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("attentionContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kAttentionSectionGap);
    auto* header = new AppSectionHeader(bilingualText(this, "Attention Required", "يلزم الانتباه"));
    header->setObjectName(QStringLiteral("attentionHeader"));
    column->addWidget(header);

    // One feed with items or still loading is enough to leave this branch. If tasks are empty and
    // done while orders are empty and loading, the tasks draw nothing and the orders draw a
    // skeleton; once the orders end empty too, the next redraw comes here.
    if (!anyItems && !anyLoading) {
        // While the session is settling, an empty result says nothing yet, so a skeleton is shown
        // instead of the all-clear.
        m_shown = settling ? Shown::awaiting : Shown::allClear;
        if (settling) {
            column->addWidget(attentionFeedSkeleton());
        } else {
            const QString lottie = QString::fromLatin1(kAttentionAllClearLottie);
            const QString text = bilingualText(this, "Nothing requires your attention right now.", "لا يوجد ما يتطلب انتباهك حالياً.");
            auto* empty = new LandingEmptyState({.animationAsset = lottie, .title = text});
            empty->setObjectName(QStringLiteral("attentionAllClear"));
            column->addWidget(empty);
        }
    } else {
        m_shown = Shown::feeds;
        for (Built& one : built) {
            const FeedPlan& plan = *one.plan;
            Drawn drawn{.feed = plan.feed};
            // The loading flag counts only for an empty feed: cards already there stay on screen
            // during a refresh and do not give way to a skeleton.
            if (one.items.empty()) {
                if (one.loading) {
                    drawn.skeleton = true;
                    column->addWidget(attentionFeedSkeleton());
                }
                // Recorded even if nothing was drawn, so the lookups by feed find an entry without
                // cards.
                m_drawn.push_back(std::move(drawn));
                continue;
            }
            const FeedMeta meta = plan.meta();
            // The English title is the seed in both languages, so the feed keeps its colour on an
            // Arabic screen.
            const QColor color = attentionFeedColor(this, QString::fromUtf8(plan.titleEn));
            std::vector<QWidget*> cards;
            for (AttentionItem& item : one.items) {
                // The item is moved into its card, so from here on the feed is counted through
                // drawn.cards, not through the emptied items.
                auto* card = new AttentionCard(std::move(item), plan.icon, color);
                drawn.cards.emplace_back(card);
                cards.push_back(card);
            }
            // View All joins the strip but not drawn.cards, so it is not counted: five cards with
            // more behind them give a badge of 5 with the overflow mark.
            if (meta.hasMore) {
                auto* more = new AttentionViewAllCard(plan.viewAll);
                drawn.viewAll = more;
                cards.push_back(more);
            }
            auto* strip = new AttentionStrip(std::move(cards));
            strip->setObjectName(QStringLiteral("attentionStrip"));
            // The feed is stored as a number on the strip, which is how the next redraw knows
            // whose scroll place it reads.
            strip->setProperty("attentionFeed", int(plan.feed));
            QColor faint = color;
            faint.setAlphaF(0.14);
            drawn.badge = std::pair{int(drawn.cards.size()), meta.hasMore};
            AppSectionCard* section = AppSectionCard::iconed({.icon = plan.icon,
                                                              .title = bilingualText(this, plan.titleEn, plan.titleAr),
                                                              .body = attentionStripBody(strip),
                                                              .count = int(drawn.cards.size()),
                                                              .countOverflow = meta.hasMore,
                                                              .iconColor = color,
                                                              .iconBgColor = faint});
            section->setObjectName(QStringLiteral("attentionFeed"));
            column->addWidget(section);
            if (const auto at = m_scrolled.find(plan.feed); at != m_scrolled.end()) {
                const int value = at->second;
                // The new strip has no scroll range before it is laid out, and a value set now
                // would be cut to 0; waiting for the event loop gives the layout time. If there
                // are fewer cards than before, the scroll bar limits the old place to its new
                // range.
                QTimer::singleShot(0, strip, [strip = QPointer<QScrollArea>(strip), value] {
                    if (strip) {
                        strip->horizontalScrollBar()->setValue(value);
                    }
                });
            }
            m_drawn.push_back(std::move(drawn));
        }
    }
    m_content = content;
    m_column->addWidget(content);
    updateGeometry();
}

} // namespace zarvo
