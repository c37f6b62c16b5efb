#include "core/logging/app_bloc_observer.h"

#include "core/logging/logger.h"
#include "core/logging/redact.h"
#include "core/state/bloc.h"

namespace zarvo {

QString AppBlocObserver::eventRecord(const QString& blocName, const EventInfo& event)
{
    return QStringLiteral("Bloc: ") + blocName + QStringLiteral(" | ") + event.className + QStringLiteral("\nEvent: ")
        + cutText(redactSecrets(event.text), 200);
}

QString AppBlocObserver::transitionRecord(const QString& blocName, const TransitionInfo& transition)
{
    return QStringLiteral("Bloc: ") + blocName + QStringLiteral(" | ") + transition.eventClassName
        + QStringLiteral("\nTransition: ") + transition.currentStateClassName + QStringLiteral(" => ")
        + transition.nextStateClassName + QStringLiteral("\nNew State: ")
        + cutText(redactSecrets(transition.nextStateText), 100);
}

void AppBlocObserver::onEvent(const BlocBase& bloc, const EventInfo& event)
{
    logger().info(eventRecord(bloc.blocName(), event));
}

void AppBlocObserver::onTransition(const BlocBase& bloc, const TransitionInfo& transition)
{
    logger().info(transitionRecord(bloc.blocName(), transition));
}

} // namespace zarvo
