#include "core/logging/app_bloc_observer.h"

#include "core/logging/logger.h"
#include "core/logging/redact.h"
#include "core/state/bloc.h"

namespace zarvo {

// The log keeps an event's or a state's shape (its class, its field names and
// the size of each value), never what was typed into it: a search for a
// customer's phone number leaves no digit of it. Fields a type marks safe
// keep their values; secrets are masked before anything else.
QString AppBlocObserver::eventRecord(const QString& blocName, const EventInfo& event)
{
    return QStringLiteral("Bloc: ") + blocName + QStringLiteral(" | ") + event.className + QStringLiteral("\nEvent: ")
        + cutText(shapeOf(redactSecrets(event.text), event.loggedFields), 200);
}

QString AppBlocObserver::transitionRecord(const QString& blocName, const TransitionInfo& transition)
{
    return QStringLiteral("Bloc: ") + blocName + QStringLiteral(" | ") + transition.eventClassName
        + QStringLiteral("\nTransition: ") + transition.currentStateClassName + QStringLiteral(" => ")
        + transition.nextStateClassName + QStringLiteral("\nNew State: ")
        + cutText(shapeOf(redactSecrets(transition.nextStateText), transition.loggedFields), 100);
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
