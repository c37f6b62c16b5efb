/*
 * Drives a command palette through a filtered list and a text input by replacing the whole state
 * on each event. A reset has to supply the commands first; filtering and stepping back rebuild the
 * list from that stored set. A submission with a check publishes the verifying state, waits for
 * the check or the time limit, whichever ends first, and then writes the outcome into the state
 * that is current by then, if that is still the waiting step.
 */
#include "features/landing/application/global_search_bloc.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"

#include <algorithm>
#include <coroutine>
#include <exception>

namespace zarvo {

namespace {

// The verifier takes no part, so two commands that look the same but check differently count as
// equal.
bool sameShown(const SearchCommand& a, const SearchCommand& b)
{
    return a.id == b.id && a.isQuick == b.isQuick && a.groupKey == b.groupKey && a.groupTitle == b.groupTitle &&
           a.label == b.label && a.hint == b.hint && a.placeholder == b.placeholder;
}

CommandListStep listOf(std::vector<SearchCommand> commands)
{
    return CommandListStep{QString(), 0, std::move(commands)};
}

// A check's run against its time limit: whichever ends first settles it and
// resumes the waiting submission; what the other brings later is dropped.
struct Race {
    bool settled = false;
    // Set when the check threw or ran out of time.
    bool failed = false;
    SearchVerification result = SearchVerificationError{};
    std::coroutine_handle<> waiter;
    std::shared_ptr<TimerHandle> timer;

    // An empty outcome means failure and leaves the result at its initial error. The result has to
    // be in place before the waiter resumes, because the resume runs the submission inside this
    // call.
    void settle(std::optional<SearchVerification> outcome)
    {
        if (settled) {
            return;
        }
        settled = true;
        if (outcome) {
            result = std::move(*outcome);
        } else {
            failed = true;
        }
        if (timer) {
            timer->cancel();
        }
        if (waiter) {
            // The handle is emptied before the resume, so the same suspension cannot be resumed
            // twice through it.
            std::exchange(waiter, {}).resume();
        }
    }
};

// A check that ends without suspending settles the race before anyone waits. await_ready then
// skips the suspension, since no later settle would resume the waiter.
struct RaceEnd {
    std::shared_ptr<Race> race;
    bool await_ready() const noexcept { return race->settled; }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { race->waiter = handle; }
    void await_resume() const noexcept {}
};

// Takes its arguments by value because nobody awaits it: after a timeout it may still be running
// and needs the verifier and the race in its own frame.
QCoro::Task<void> runCheck(std::shared_ptr<Race> race, SearchCommand::Verifier verifier, QString query)
{
    try {
        SearchVerification outcome = co_await verifier(std::move(query));
        race->settle(std::move(outcome));
    } catch (const std::exception& error) {
        // Only the error's kind: its text may hold what was searched for.
        logger().info(QStringLiteral("palette check threw: ") + runtimeClassName(error));
        race->settle(std::nullopt);
    }
}

// The command's check of `query`, failed (an error without a failure) when
// it throws or outlasts the limit.
QCoro::Task<SearchVerification> checkWithin(SearchCommand command, QString query, std::chrono::milliseconds limit)
{
    auto race = std::make_shared<Race>();
    // The timer goes in before the check starts, so that a check ending at once finds it and
    // cancels it.
    race->timer = clock().schedule(limit, false, nullptr, [race] { race->settle(std::nullopt); });
    fireAndForget(runCheck(race, command.verifier, std::move(query)));
    co_await RaceEnd{race};
    if (race->failed) {
        logger().debug(QStringLiteral("verification failed for \"%1\"").arg(command.id));
    }
    co_return race->result;
}

SubmitState submitOf(const SearchVerification& outcome, const QString& query)
{
    if (const auto* found = std::get_if<SearchVerificationFound>(&outcome)) {
        return SubmitSuccess{query, found->payload};
    }
    if (std::holds_alternative<SearchVerificationNotFound>(outcome)) {
        return SubmitFailure{true, std::nullopt};
    }
    return SubmitFailure{false, std::get<SearchVerificationError>(outcome).failure};
}

} // namespace

bool operator==(const CommandListStep& a, const CommandListStep& b)
{
    return a.filter == b.filter && a.focus == b.focus &&
           std::ranges::equal(a.commands, b.commands, sameShown);
}

bool operator==(const CommandInputStep& a, const CommandInputStep& b)
{
    return sameShown(a.command, b.command) && a.input == b.input && a.submit == b.submit;
}

GlobalSearchBloc::GlobalSearchBloc() : Bloc(GlobalSearchState{listOf({})})
{
    on(&GlobalSearchBloc::onReset);
    on(&GlobalSearchBloc::onFilterChanged);
    on(&GlobalSearchBloc::onFocusMoved);
    on(&GlobalSearchBloc::onCommandSelected);
    on(&GlobalSearchBloc::onInputChanged);
    // A second Enter while a check runs is not a second check.
    on(&GlobalSearchBloc::onSubmitted, EventTransformer::droppable);
    on(&GlobalSearchBloc::onBack);
}

void GlobalSearchBloc::onReset(GlobalSearchReset event, Emit& emit)
{
    m_all = std::move(event.commands);
    m_lowerLabels.clear();
    // Kept index for index with m_all: the filter reads both with the same i, so they have to be
    // rebuilt together.
    m_lowerLabels.reserve(m_all.size());
    for (const SearchCommand& command : m_all) {
        m_lowerLabels.push_back(command.label.toLower());
    }
    emit(GlobalSearchState{listOf(m_all)});
}

void GlobalSearchBloc::onFilterChanged(GlobalSearchFilterChanged event, Emit& emit)
{
    // Matching ignores case and outer blanks, while the state keeps the text as typed: " Inv"
    // finds a label "Invoices".
    const QString wanted = event.filter.toLower().trimmed();
    std::vector<SearchCommand> visible;
    for (std::size_t i = 0; i < m_all.size(); ++i) {
        if (wanted.isEmpty() || m_lowerLabels[i].contains(wanted)) {
            visible.push_back(m_all[i]);
        }
    }
    const auto* list = std::get_if<CommandListStep>(&state().step);
    // The empty list is split off because clamp needs an upper bound that is not below its lower
    // one. The focus keeps its index, not its command: index 5 with three commands left becomes 2,
    // and coming from the input step it starts at 0.
    const int focus = visible.empty() ? 0 : std::clamp(list ? list->focus : 0, 0, int(visible.size()) - 1);
    emit(GlobalSearchState{CommandListStep{event.filter, focus, std::move(visible)}});
}

void GlobalSearchBloc::onFocusMoved(GlobalSearchFocusMoved event, Emit& emit)
{
    const auto* list = std::get_if<CommandListStep>(&state().step);
    if (!list || list->commands.empty()) {
        return;
    }
    CommandListStep next = *list;
    // The focus stops at the ends instead of wrapping: with three commands, 2 plus 1 stays 2 and 0
    // minus 1 stays 0.
    next.focus = std::clamp(list->focus + event.step, 0, int(list->commands.size()) - 1);
    emit(GlobalSearchState{std::move(next)});
}

void GlobalSearchBloc::onCommandSelected(GlobalSearchCommandSelected event, Emit& emit)
{
    emit(GlobalSearchState{CommandInputStep{std::move(event.command), QString(), SubmitIdle{}}});
}

void GlobalSearchBloc::onInputChanged(GlobalSearchInputChanged event, Emit& emit)
{
    const auto* input = std::get_if<CommandInputStep>(&state().step);
    if (!input) {
        return;
    }
    CommandInputStep next = *input;
    next.input = std::move(event.input);
    emit(GlobalSearchState{std::move(next)});
}

HandlerTask GlobalSearchBloc::onSubmitted(GlobalSearchSubmitted, Emit& emit)
{
    const auto* input = std::get_if<CommandInputStep>(&state().step);
    if (!input || std::holds_alternative<SubmitVerifying>(input->submit)) {
        co_return;
    }
    // Query and command are copied out now, because input points into the current state, which the
    // emit below replaces.
    const QString query = input->input.trimmed();
    const SearchCommand command = input->command;
    // Nothing typed jumps to the page unsearched, checked or not.
    if (!command.verifier || query.isEmpty()) {
        CommandInputStep next = *input;
        next.submit = SubmitSuccess{query, nullptr};
        emit(GlobalSearchState{std::move(next)});
        co_return;
    }
    CommandInputStep verifying = *input;
    verifying.submit = SubmitVerifying{};
    emit(GlobalSearchState{std::move(verifying)});

    const SearchVerification outcome = co_await checkWithin(command, query, kVerifyLimit);

    // Only the submission's own step takes the answer: a reset, a step back
    // or another command meanwhile leaves it unused.
    emit.update([&](GlobalSearchState s) {
        // Choosing the same command again gives the same id but an idle submission, so the test
        // for verifying is what drops the old answer.
        auto* now = std::get_if<CommandInputStep>(&s.step);
        if (now && now->command.id == command.id && std::holds_alternative<SubmitVerifying>(now->submit)) {
            now->submit = submitOf(outcome, query);
        }
        return s;
    });
}

void GlobalSearchBloc::onBack(GlobalSearchBack, Emit& emit)
{
    // Works from either step and drops the filter: the full list returns with the focus at 0.
    emit(GlobalSearchState{listOf(m_all)});
}

ZARVO_BLOC_TEMPLATES(GlobalSearchState, GlobalSearchEvent);

} // namespace zarvo
