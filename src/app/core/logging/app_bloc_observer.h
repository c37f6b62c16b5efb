#pragma once

#include "core/state/bloc_observer.h"

namespace zarvo {

// Logs every event and transition of every state holder at info level: the
// kind and the size of each field, never a field's text unless the type marks
// the field safe (`kLoggedFields`), with secrets masked before the text is cut.
class AppBlocObserver : public BlocObserver {
public:
    void onEvent(const BlocBase& bloc, const EventInfo& event) override;
    void onTransition(const BlocBase& bloc, const TransitionInfo& transition) override;

    static QString eventRecord(const QString& blocName, const EventInfo& event);
    static QString transitionRecord(const QString& blocName, const TransitionInfo& transition);
};

} // namespace zarvo
