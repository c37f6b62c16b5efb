#pragma once

// The personal home's "Attention Required" column: up to three feeds of
// what waits for the user (their open tasks, the driver's active orders,
// the open tickets), each a strip of cards that scrolls sideways. The panel
// owns no data: each feed belongs to its feature's holder, which refreshes
// it on its own events; the panel asks each once after it is first shown,
// then follows the feeds. A card opens its item; View All opens the list.

#include "core/routing/in_memory_extra_codec.h"
#include "core/helpers/subscription.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace zarvo {

class AppSessionBloc;
class AttentionCard;
class AttentionViewAllCard;
class DeliveryLanding;
class TasksEntry;
class TicketsLanding;

class AttentionPanel : public QWidget {
    Q_OBJECT
public:
    // How the panel moves on; each does nothing once the router is gone.
    struct Navigation {
        std::function<void(const QString& location, NavigationExtra extra)> go;
        std::function<void(const QString& location, NavigationExtra extra)> push;
    };
    struct Deps {
        std::shared_ptr<AppSessionBloc> session;
        // A feature left out of the program leaves its feed out.
        std::shared_ptr<TasksEntry> tasks;
        std::shared_ptr<DeliveryLanding> delivery;
        std::shared_ptr<TicketsLanding> tickets;
        Navigation navigation;
    };

    // `hideWhenNoFeeds`: a session that may see none of the feeds gets an
    // empty panel of no size (the compact home), else the waiting or the
    // all-clear state (the wide home).
    AttentionPanel(Deps deps, bool hideWhenNoFeeds, QWidget* parent = nullptr);
    ~AttentionPanel() override;

    enum class Feed { tasks, orders, tickets };
    enum class Shown { nothing, awaiting, allClear, feeds };

    // What the panel draws now (after the pending redraw).
    [[nodiscard]] Shown shown() const { return m_shown; }
    // The feeds the session may see, in order.
    [[nodiscard]] std::vector<Feed> visibleFeeds() const;
    // A feed's cards and View All card as drawn now (none while it draws its
    // skeleton or nothing).
    [[nodiscard]] std::vector<AttentionCard*> cards(Feed feed) const;
    [[nodiscard]] AttentionViewAllCard* viewAll(Feed feed) const;
    [[nodiscard]] bool showsSkeleton(Feed feed) const;
    // The number the feed's count badge shows, and whether it marks more.
    [[nodiscard]] std::optional<std::pair<int, bool>> badge(Feed feed) const;
    // Whether the one-shot first refresh has asked the owners.
    [[nodiscard]] bool askedOwners() const { return m_asked; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What a redraw made of one feed.
    struct Drawn {
        Feed feed;
        std::vector<QPointer<AttentionCard>> cards;
        QPointer<AttentionViewAllCard> viewAll;
        bool skeleton = false;
        std::optional<std::pair<int, bool>> badge;
    };
    struct FeedPlan;

    void firstRefresh();
    void scheduleRedraw();
    void redraw();
    [[nodiscard]] std::vector<FeedPlan> feedPlans() const;
    void listenToFeeds();

    Deps m_deps;
    bool m_hideWhenNoFeeds;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_content;
    std::vector<Drawn> m_drawn;
    // Where each feed's strip was scrolled, kept across redraws.
    std::map<Feed, int> m_scrolled;
    std::vector<std::function<void()>> m_unlisten;
    Subscription m_tasksWatch;
    Shown m_shown = Shown::nothing;
    bool m_firstShown = false;
    bool m_asked = false;
    bool m_redrawQueued = false;
    bool m_hadDropdowns = false;
};

} // namespace zarvo
