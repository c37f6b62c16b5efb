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

AttentionPanel::Deps attentionPanelDeps(const PageBuild& page)
{
    AttentionPanel::Deps deps;
    deps.session = page.get<AppSessionBloc>();
    deps.tasks = page.lazyIfRegistered<TasksEntry>()();
    deps.delivery = page.lazyIfRegistered<DeliveryLanding>()();
    deps.tickets = page.lazyIfRegistered<TicketsLanding>()();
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
    return [deps = attentionPanelDeps(page)](bool hideWhenNoFeeds, QWidget* parent) {
        return new AttentionPanel(deps, hideWhenNoFeeds, parent);
    };
}

} // namespace zarvo
