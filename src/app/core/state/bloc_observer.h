#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

namespace zarvo {

class BlocBase;

// How much of a state's or event's text observers get. The log keeps far
// less (100 or 200 units, after masking secrets), so a state holding a long
// list never writes its whole text on every change.
inline constexpr int kObservedTextUnits = 1000;

struct EventInfo {
    QString className;
    QString text;
    // The fields whose values the log may keep (the event's kLoggedFields).
    QStringList loggedFields = {};
};

struct TransitionInfo {
    QString eventClassName;
    QString currentStateClassName;
    QString currentStateText;
    QString nextStateClassName;
    QString nextStateText;
    // The fields of the next state whose values the log may keep.
    QStringList loggedFields = {};
};

struct ChangeInfo {
    QString currentStateClassName;
    QString nextStateClassName;
    QString nextStateText;
};

// Global observer of every state holder.
class BlocObserver {
public:
    virtual ~BlocObserver() = default;
    virtual void onCreate(const BlocBase&) {}
    virtual void onEvent(const BlocBase&, const EventInfo&) {}
    virtual void onChange(const BlocBase&, const ChangeInfo&) {}
    virtual void onTransition(const BlocBase&, const TransitionInfo&) {}
    virtual void onError(const BlocBase&, std::exception_ptr) {}
    virtual void onClose(const BlocBase&) {}
};

// How a handler takes the events of its kind.
enum class EventTransformer {
    // One at a time across the whole holder, in arrival order (the default).
    sequential,
    // One queue per event kind: events of this kind one at a time; other kinds
    // are not held back.
    perKind,
    // Every event of this kind at once.
    concurrent,
    // While a handler of this kind runs, new events of the kind are dropped.
    droppable,
    // A new event of this kind supersedes the running handler, whose later
    // emissions are ignored.
    restartable,
    // Events of this kind grouped by a key the handler's registration gives:
    // one at a time within a group, in arrival order; groups side by side.
    // Registered with Bloc::onKeyed.
    keyed,
};

class BlocRuntime {
public:
    static void setObserver(std::shared_ptr<BlocObserver> observer);
    static BlocObserver* observer();
    static void setDefaultTransformer(EventTransformer transformer);
    static EventTransformer defaultTransformer();
};

} // namespace zarvo
