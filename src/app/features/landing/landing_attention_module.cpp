/*
 * Collects what an attention panel needs from the page being built, either as a ready set of
 * services or as a factory that makes panels later. The factory takes only its navigation from the
 * ready set and resolves the feeds when it is called. Navigation reaches the router through a
 * guarded pointer, so a tap that comes after the router is gone does nothing.
 */
#include "features/landing/landing_attention_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/async.h"
#include "core/routing/app_router.h"
#include "core/routing/page_factory.h"
#include "features/orders_delivery/domain/delivery_landing.h"
#include "features/task_management/domain/tasks_entry.h"
#include "features/tickets/domain/tickets_landing.h"

#include <QPointer>

namespace zarvo {

AttentionPanel::Deps attentionPanelDeps(const PageBuild& page, bool withFeeds)
{
    AttentionPanel::Deps deps;
    deps.session = page.get<AppSessionBloc>();
    if (withFeeds) {
        // The first call gives a resolver and the second runs it at once, so asking for feeds
        // makes their holders here.
        deps.tasks = page.lazyIfRegistered<TasksEntry>()();
        deps.delivery = page.lazyIfRegistered<DeliveryLanding>()();
        deps.tickets = page.lazyIfRegistered<TicketsLanding>()();
    }
    const QPointer<AppRouter> router(page.router());
    deps.navigation.go = [router](const QString& location, NavigationExtra extra) {
        if (router) {
            fireAndForget(router->go(location, std::move(extra)));
        }
    };
    deps.navigation.push = [router](const QString& location, NavigationExtra extra) {
        if (router) {
            fireAndForget(router->push(location, std::move(extra)));
        }
    };
    return deps;
}

std::function<QWidget*(bool hideWhenNoFeeds, QWidget* parent)> attentionPanelFactory(const PageBuild& page)
{
    // The owners' entries are read when a personal home builds the panel: a
    // store terminal's home, which has none, makes none of their holders.
    const AttentionPanel::Navigation navigation = attentionPanelDeps(page, false).navigation;
    // The page is not captured: what the panels need is copied out of it now, because the factory
    // is called after this function has returned.
    return [session = page.get<AppSessionBloc>(), tasks = page.lazyIfRegistered<TasksEntry>(),
            delivery = page.lazyIfRegistered<DeliveryLanding>(), tickets = page.lazyIfRegistered<TicketsLanding>(),
            navigation](bool hideWhenNoFeeds, QWidget* parent) {
        AttentionPanel::Deps deps;
        deps.session = session;
        deps.tasks = tasks();
        deps.delivery = delivery();
        deps.tickets = tickets();
        deps.navigation = navigation;
        return new AttentionPanel(std::move(deps), hideWhenNoFeeds, parent);
    };
}

} // namespace zarvo
